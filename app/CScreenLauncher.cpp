/*
 * Builds each window of the start screen as a local object, runs it modally and hands its result
 * back, counting the openings in one shared record. The calibration path first installs three
 * callbacks in the calibration screen, which through them opens dialogs it does not have to name
 * itself.
 */
#include "CScreenLauncher.h"

#include "CDlgBD.h"
#include "CDlgBiaoDing.h"
#include "CDlgConnect.h"
#include "CDlgMain.h"
#include "CDlgSense.h"
#include "CDlgSensorFiles.h"
#include "CDlgSetSystem.h"

namespace {
CScreenLauncher::Counts g_counts;
} // namespace

namespace CScreenLauncher {

int RunMainWindow(int mode)
{
    // Counted before exec(), which blocks until the window closes, so the record is already right
    // while the window is open.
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
    // The flag has to be read after exec() returns and before the dialog leaves scope.
    restoredDefaults = dialog.m_bSetDefault;
    return result;
}

void InstallCalibrationScreens()
{
    // The chosen mode counts only when the dialog was accepted; a cancelled choice gives 0.
    CDlgBD::SetLinkChooser([] {
        CDlgConnect mode;
        return mode.exec() == QDialog::Accepted ? mode.m_nConnectMode : 0;
    });
    CDlgBD::SetSenseSheet(
        [](bool frequency, const QVector<bool>& present, const QVector<float>& values, SenseThread* thread) {
            CDlgSense sheet(frequency);
            for (int i = 0; i < CDlgSense::CHANNELS; ++i) {
                // Either list may be shorter than CHANNELS: a channel past its end counts as
                // absent with value 0.
                sheet.m_bExist[i] = i < present.size() && present[i];
                sheet.m_fValue[i] = i < values.size() ? values[i] : 0.0f;
            }
            // The sheet takes its values and is attached to the thread before UpDate() is called,
            // and exec() blocks, so that call has to come before it.
            sheet.Init();
            sheet.Attach(thread);
            thread->UpDate();
            return sheet.exec();
        });
    CDlgBD::SetFileBrowser(
        [](const QString& dir, const QString& title, const QString& ext, int& action, QString& path) {
            CDlgSensorFiles browser(2, dir, title, ext);
            const int result = browser.exec();
            action = browser.m_nAction;
            path = browser.m_strPath;
            return result;
        });
}

int RunCalibration()
{
    ++g_counts.nCalibration;
    InstallCalibrationScreens();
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
