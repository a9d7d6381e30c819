// Slots and operations of the main window whose behaviour is still to come.
// Each group is one area of the window; the issue that builds an area moves
// its group into a source file of its own (CDlgMainTick.cpp,
// CDlgMainTables.cpp, ...) and fills the bodies. Until then every slot is
// connected and changes nothing visible, and every operation reports the
// outcome of "nothing done".

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

// ---- remote upload (the upload menus open from on_btnDataUp_clicked) ----
void CDlgMain::UpdateGPRS() {}
void CDlgMain::UpdateMsgGPRS(int) {}
