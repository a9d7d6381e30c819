#include "MidDlg.h"
#include "Kit.h"
#include "LowDlg.h"
#include "Mid.h"
