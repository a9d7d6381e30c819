#include "Main.h"
#include "Kit.h"
#include "MidDlg.h"
