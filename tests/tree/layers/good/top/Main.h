/*
 * Only forward-declares MainWindow, so includers can use just pointers and references.
 */
#pragma once

class MainWindow;
