// Slots and operations of the main window whose behaviour is still to come.
// Each group is one area of the window; the issue that builds an area moves
// its group into a source file of its own (CDlgMainTick.cpp,
// CDlgMainTables.cpp, ...) and fills the bodies. Until then every slot is
// connected and changes nothing visible, and every operation reports the
// outcome of "nothing done".

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

// ---- events from running tests ----
void CDlgMain::UpdateWaring(int, int, bool) {}
void CDlgMain::OnMessageBox(int, QString, int) {}
void CDlgMain::UpdateSensorLost(int, int, int) {}
void CDlgMain::UpdateSensorAdjust(int, int) {}
void CDlgMain::UpdateBattery(int, int) {}
void CDlgMain::OnLog(int, QString, float, float) {}
void CDlgMain::OnYaLiMax(int) {}
void CDlgMain::OnCurBattery(int) {}

// ---- test slots ----
void CDlgMain::on_btnExp1_clicked() {}
void CDlgMain::on_btnExp2_clicked() {}
void CDlgMain::on_btnExp3_clicked() {}
void CDlgMain::on_btnExpAdd_clicked() {}
void CDlgMain::on_btnID_clicked() {}
void CDlgMain::UpdateChangeID(int) {}
void CDlgMain::ChangeID(int) {}

// ---- recovering and opening test files (the file manager CDlgExportFile
// opens from on_btnResuseExp_clicked) ----
void CDlgMain::on_btnResuseExp_clicked() {}
int CDlgMain::RecoverFile(QString)
{
    return 0;
}
void CDlgMain::AutoRecoverFile(int) {}
void CDlgMain::OpenFile(QString) {}

// ---- test settings and sensor detection (the set-up dialog CDlgSet) ----
void CDlgMain::on_btnSet_clicked() {}
void CDlgMain::on_btnSense_clicked() {}
void CDlgMain::UndateSense(bool, QVector<bool>, QVector<float>) {}
void CDlgMain::UpdateSetDlgData() {}

// The set-up wizard and the test-state panel are built by their own areas,
// which delete them here (m_pDlgSet, m_pDlgShowStates) with their classes
// in view; until then nothing builds either and both stay null.
void CDlgMain::DeleteDialogs()
{
    Q_ASSERT(!m_pDlgSet && !m_pDlgShowStates);
    m_pDlgSet = nullptr;
    m_pDlgShowStates = nullptr;
}

// ---- leaving the main window (the file manager in file viewing) ----
void CDlgMain::on_btnFile_clicked() {}
void CDlgMain::OnBtnFile() {}

// ---- clock and screen lock ----
void CDlgMain::on_btnLock_clicked() {}
void CDlgMain::on_btnTime_clicked() {}

// ---- remote upload (the upload menus open from on_btnDataUp_clicked) ----
void CDlgMain::UpdateGPRS() {}
void CDlgMain::UpdateMsgGPRS(int) {}
void CDlgMain::onDataUpBT() {}
