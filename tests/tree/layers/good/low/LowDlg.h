/*
 * Forward-declares LowDlg, which is enough for pointers and references to it.
 */
#pragma once

class LowDlg;
