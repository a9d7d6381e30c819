/*
 * Only forward-declares MidDlg, so includers can use just pointers and references.
 */
#pragma once

class MidDlg;
