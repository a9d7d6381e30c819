#include "CScreenLauncher.h"

#include "CDlgBD.h"
#include "CDlgBiaoDing.h"
#include "CDlgConnect.h"
#include "CDlgMain.h"
#include "CDlgSetSystem.h"

namespace {
CScreenLauncher::Counts g_counts;
} // namespace

namespace CScreenLauncher {

int RunMainWindow(int mode)
{
    ++g_counts.nMainWindow;
    g_counts.nLastMode = mode;
    CDlgMain window(mode);
    return window.exec();
}

int RunSystemSettings(bool& restoredDefaults)
{
    ++g_counts.nSystemSettings;
    CDlgSetSystem dialog;
    const int result = dialog.exec();
    restoredDefaults = dialog.m_bSetDefault;
    return result;
}

int RunCalibration()
{
    ++g_counts.nCalibration;
    CDlgBD::SetLinkChooser([] {
        CDlgConnect mode;
        return mode.exec() == QDialog::Accepted ? mode.m_nConnectMode : 0;
    });
    CDlgBiaoDing dialog;
    return dialog.exec();
}

const Counts& Opened()
{
    return g_counts;
}

void ResetCounts()
{
    g_counts = Counts();
}

} // namespace CScreenLauncher
