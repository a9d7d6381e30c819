// The demo's seeding, and the demo run headless: scripts/demo.sh on the
// built tree seeds the program folder, starts the simulated data box and
// control box on a pty and the program with its scripted walk; the walk's
// pictures and test file must be there, and the program's own reader must
// accept the test file. None of the instrument's system tools may start on
// this machine: every one the seeding or the program runs goes to the demo's
// command log.
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class tst_DemoRun : public QObject
{
    Q_OBJECT

private slots:
    void seeding_commandsGoToTheDemoLog();
    void headless_walkWritesPicturesAndReadableTestFile();
};

namespace {

// The instrument's system tools on the search path in front of the machine's:
// each notes in ran when it is started with ZEV_ROOT set (by the program or
// the seeding), or at all when always is set, and passes the script's own uses
// through.
bool MakeTrap(const QString& folder, const QString& ran, bool always)
{
    const QByteArray when = always ? "true" : "[ -n \"$ZEV_ROOT\" ]";
    for (const char* name : {"date", "hwclock", "sync", "mknod", "insmod", "ifconfig", "iwpriv", "iwlist",
                             "udhcpc", "ps", "mount", "mountpoint", "umount", "cp", "rm", "touch"}) {
        QFile tool(folder + QLatin1Char('/') + QLatin1String(name));
        if (!tool.open(QIODevice::WriteOnly))
            return false;
        tool.write("#!/bin/sh\n"
                   "if " +
                   when + "; then echo \"$0 $*\" >> '" + QFile::encodeName(ran) +
                   "'; exit 0; fi\n"
                   "PATH=${PATH#*:}\n"
                   "exec \"${0##*/}\" \"$@\"\n");
        tool.close();
        if (!tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner))
            return false;
    }
    return true;
}

QString Started(const QString& ran)
{
    QFile started(ran);
    return started.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(started.readAll()) : QString();
}

} // namespace

void tst_DemoRun::seeding_commandsGoToTheDemoLog()
{
    QTemporaryDir demo;
    QVERIFY(demo.isValid());
    const QString ran = demo.filePath(QStringLiteral("ran"));
    QVERIFY(QDir().mkpath(demo.filePath(QStringLiteral("trap"))));
    QVERIFY(MakeTrap(demo.filePath(QStringLiteral("trap")), ran, true));
    const QString app = demo.filePath(QStringLiteral("root/opt"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"),
               demo.filePath(QStringLiteral("trap")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    env.remove(QStringLiteral("ZEV_ROOT"));
    const QString seed = QStringLiteral(ZEV_BUILD_DIR "/tools/demoseed/zev-demoseed");

    // The machine's own root as the demo's is refused, with nothing written.
    QProcess refused;
    QProcessEnvironment machine = env;
    machine.insert(QStringLiteral("ZEV_ROOT"), QStringLiteral("/"));
    refused.setProcessEnvironment(machine);
    refused.start(seed, {QStringLiteral("--app-dir"), app});
    QVERIFY(refused.waitForFinished(60000));
    QCOMPARE(refused.exitCode(), 2);
    QVERIFY(!QFileInfo::exists(app));

    // The root from ZEV_ROOT, or else the folder above the program folder.
    for (bool named : {false, true}) {
        if (named)
            env.insert(QStringLiteral("ZEV_ROOT"), demo.filePath(QStringLiteral("root")));
        QFile::remove(demo.filePath(QStringLiteral("commands.log")));
        QProcess seeding;
        seeding.setProcessEnvironment(env);
        seeding.setProcessChannelMode(QProcess::MergedChannels);
        seeding.start(seed, {QStringLiteral("--app-dir"), app});
        QVERIFY(seeding.waitForFinished(60000));
        const QByteArray output = seeding.readAll();
        QVERIFY2(seeding.exitStatus() == QProcess::NormalExit && seeding.exitCode() == 0, output.constData());
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/Software.ini")));
        QCOMPARE(Started(ran), QString());
        QFile commands(demo.filePath(QStringLiteral("commands.log")));
        QVERIFY2(commands.open(QIODevice::ReadOnly), output.constData());
        const QString logged = QString::fromLocal8Bit(commands.readAll());
        QVERIFY2(logged.contains(QStringLiteral(" sync")), qPrintable(logged));
    }
}

void tst_DemoRun::headless_walkWritesPicturesAndReadableTestFile()
{
    const QString demo = QStringLiteral(ZEV_BUILD_DIR "/test-artifacts/demo-run");
    // The tools on the search path note when the seeding or the program
    // (both run with ZEV_ROOT set) start them.
    QVERIFY(QDir().mkpath(QStringLiteral(ZEV_BUILD_DIR "/test-artifacts")));
    QTemporaryDir trap(QStringLiteral(ZEV_BUILD_DIR "/test-artifacts/demo-trap-XXXXXX"));
    QVERIFY(trap.isValid());
    const QString ran = trap.path() + QStringLiteral("/ran");
    QVERIFY(MakeTrap(trap.path(), ran, false));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("ZEV_DEMO_DIR"), demo);
    env.insert(QStringLiteral("PATH"), trap.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"),
              {QStringLiteral(ZEV_SOURCE_DIR "/scripts/demo.sh"), QStringLiteral(ZEV_BUILD_DIR)});
    QVERIFY(run.waitForFinished(200000));
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());

    // No tool started on the machine; the program's commands are in the log.
    QVERIFY2(!QFileInfo::exists(ran), qPrintable(Started(ran)));
    QFile commands(demo + QStringLiteral("/commands.log"));
    QVERIFY2(commands.open(QIODevice::ReadOnly), output.constData());
    const QString logged = QString::fromLocal8Bit(commands.readAll());
    QVERIFY2(logged.contains(QStringLiteral(" mknod ")), qPrintable(logged));

    const QDir walk(demo + QStringLiteral("/walk"));
    QFile report(walk.filePath(QStringLiteral("walk.txt")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.contains(QStringLiteral("\nwalk done\n")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("FAILED")), qPrintable(text));
    // The test was set up and started by the wizard after the detection.
    QVERIFY2(text.contains(QStringLiteral("\n  started by the wizard\n")), qPrintable(text));

    const QStringList pictures{
        QStringLiteral("01-start-screen.png"), QStringLiteral("02-system-settings.png"),
        QStringLiteral("03-calibration.png"),  QStringLiteral("04-file-viewing.png"),
        QStringLiteral("05-acquisition.png"),  QStringLiteral("06-start-screen-en.png")};
    for (const QString& name : pictures) {
        const QImage image(walk.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY(image.width() >= 640 && image.height() >= 400);
        // Something was drawn: more than one colour on the picture.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != first;
        QVERIFY2(varied, qPrintable(name));
    }

    // The program's reader, on a copy in a folder of its own.
    TestRoot root;
    const QString file = walk.filePath(QStringLiteral("PileD1.org"));
    QVERIFY2(QFile::exists(file), qPrintable(walk.entryList().join(' ')));
    CZEVExp back(0);
    QCOMPARE(back.OpenFile(file, true), 0);
    QCOMPARE(back.m_SetInit.m_strPile, QStringLiteral("D1"));
    QCOMPARE(back.m_SetInit.m_strProject, QStringLiteral("DEMO"));
    QVERIFY(back.m_Data.m_vecData.size() >= 1);
}

QTEST_MAIN(tst_DemoRun)
#include "tst_demorun.moc"
