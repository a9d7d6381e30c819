#include "LowDlg.h"
#include "Kit.h"
#include "Low.h"
