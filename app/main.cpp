// The instrument's program: prepares the toolkit, chooses the language, opens
// the FPGA device and shows the start screen.
#include "CAppStart.h"
#include "CDemoWalk.h"
#include "CDlgZEV.h"
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CHotspotJoinDlg.h"
#include "CTouchCatcher.h"
#include "CWidgetMap.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>

int main(int argc, char** argv)
{
    CAppStart::LimitHeap();
    CAppStart::PrepareToolkit();
    QApplication app(argc, argv);
    CAppStart::ApplyEnvironment();
    // A walk from outside the program finds the keys here (ZEV_WIDGET_MAP).
    CWidgetMap::InstallFromEnvironment();

    CAppStart::SelectLanguage();
    gCtrlInfo.SetFont();
    CAppStart::LoadCatalogue();

    // Without the device every hardware service stays silent; the program
    // goes on all the same.
    CFpgaDevice::OpenNode();

    QApplication::setStyle(QStringLiteral("windows"));
    // The instrument is worked by touch.
    QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    // A touch reaches only what was on the screen when it was made.
    CTouchCatcher::Install();

    // The assistant link joins the phone's hotspot through the Wi-Fi set-up.
    CHotspotJoinDlg::Install();

    CAppStart::HandleOptions(CAppStart::ProgramArguments(QApplication::arguments()));

    CDemoWalk walk(qEnvironmentVariable("ZEV_DEMO_WALK"));
    CDlgZEV screen;
    screen.show();
    if (walk.IsActive())
        QTimer::singleShot(0, &screen, [&walk, &screen] { QApplication::exit(walk.Run(&screen)); });
    const int code = app.exec();
    return code;
}
