#include "Main.h"
#include "MidDlg.h"
