// Remote-upload slots of the main window that nothing in the program triggers:
// MsgGPRS is connected to UpdateMsgGPRS but never emitted, and UpdateGPRS has
// no caller. They stay as connection targets and change nothing.

#include "CDlgMain.h"

void CDlgMain::UpdateGPRS() {}
void CDlgMain::UpdateMsgGPRS(int) {}
