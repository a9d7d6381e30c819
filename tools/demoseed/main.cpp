// zev-demoseed: prepares a program folder for the demo run with the program's
// own writers: the software settings (one test, upload through the serial
// modem, the first project kind, eight channels), the public settings and the
// first test's settings file (pile and project of the demo, wired link to the
// data box at address 3, gauges 1 to 4).
//
//   [ZEV_ROOT=ROOT] zev-demoseed --app-dir DIR
//
// ROOT is the demo's path root, as for the program; without ZEV_ROOT it is
// the folder above DIR (the demo keeps the program folder at ROOT/opt). The
// writers' system commands (the sync after a settings file) go to the demo's
// own tools, as the program's do, and are logged in commands.log beside ROOT;
// nothing is started on the machine. Existing files are replaced, so every
// demo run starts alike.
#include "CCommandRunner.h"
#include "CDemoRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CZEVExp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--app-dir"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: [ZEV_ROOT=ROOT] zev-demoseed --app-dir DIR\n");
        return 2;
    }
    const QString dir = QDir(args[at + 1]).absolutePath();
    const QString given = qEnvironmentVariable("ZEV_ROOT");
    const QString root =
        QDir::cleanPath(given.isEmpty() ? QFileInfo(dir).absolutePath() : QDir(given).absolutePath());
    // The machine's own root would let the writers' commands reach it.
    if (root == QLatin1String("/")) {
        std::fprintf(stderr, "the demo's path root must not be /: set ZEV_ROOT\n");
        return 2;
    }
    CPaths::SetRoot(root);
    CDemoRunner runner(CPaths::Root(),
                       QFileInfo(CPaths::Root()).absolutePath() + QStringLiteral("/commands.log"));
    CCommandRunner::Set(&runner);
    struct CRestore
    {
        ~CRestore() { CCommandRunner::Set(nullptr); }
    } restore;

    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    CPaths::SetAppDir(dir);
    // The document was built before main, beside this tool; its paths follow
    // the program folder from here on.
    gCtrlInfo.m_strDataPath = gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strDataFolder;
    QDir().mkpath(gCtrlInfo.m_strDataPath);

    SENSORNUM = 8;
    gSoftwareType = 0;
    gGPRSType = 0;
    gGPRSHead = 0;
    gCtrlInfo.GetSoftVer();
    if (gCtrlInfo.SavePublicINIFile() != 1) {
        std::fprintf(stderr, "cannot write the settings files in %s\n", qPrintable(dir));
        return 1;
    }

    CZEVExp exp(0);
    exp.m_SetInit.m_strProject = QStringLiteral("DEMO");
    exp.m_SetInit.m_strPile = QStringLiteral("D1");
    exp.m_byAddr = 3;
    exp.m_ExpPara.m_nLinkType = 1;
    for (int ch = 0; ch < 16; ++ch)
        exp.m_ExpPara.m_bSwitch[ch] = ch < 4;
    if (exp.SaveINIFile() != 1) {
        std::fprintf(stderr, "cannot write the test's settings file in %s\n", qPrintable(dir));
        return 1;
    }
    std::printf("SEEDED %s\n", qPrintable(dir));
    return 0;
}
