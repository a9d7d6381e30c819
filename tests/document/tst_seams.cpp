/*
 * Checks the replaceable parts under the rest of the program: the paths with their movable root,
 * the clock and the command runner. Root, clock and runner are process-wide settings, so a test
 * that installs its own puts the former or the default one back at its end. The data functions
 * list the inputs with their expected results; the manual clock and the recording runner are tried
 * through the same global calls that other code uses.
 */
#include "CClock.h"
#include "CCommandRunner.h"
#include "CPaths.h"
#include "TestRoot.h"

#include <QFileInfo>
#include <QtTest>

class TestSeams : public QObject
{
    Q_OBJECT

private slots:
    void appDir_beforeApplication_isExecutableFolder();
    void fixed_movesAbsolutePathsUnderRoot_data();
    void fixed_movesAbsolutePathsUnderRoot();
    void safeComponent_data();
    void safeComponent();
    void manualClock_sleepAdvancesWithoutWaiting();
    void recordingRunner_recordsArgumentListsAndScriptedResults();
    void processRunner_passesArgumentsUnparsed();
};

void TestSeams::appDir_beforeApplication_isExecutableFolder()
{
    // The application object exists here, but the path comes from /proc/self/exe
    // and must agree with Qt's own answer.
    QCOMPARE(CPaths::AppDir(), QCoreApplication::applicationDirPath());
}

void TestSeams::fixed_movesAbsolutePathsUnderRoot_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The root "/" must leave the path alone and not give "//dev/ttyS1".
    QTest::newRow("default root") << "/"
                                  << "/dev/ttyS1"
                                  << "/dev/ttyS1";
    QTest::newRow("temp root") << "/tmp/x"
                               << "/dev/ttyS1"
                               << "/tmp/x/dev/ttyS1";
    // The slash ending the root and the one starting the path become one: "/tmp/x/" and "/mnt"
    // give "/tmp/x/mnt".
    QTest::newRow("trailing slash") << "/tmp/x/"
                                    << "/mnt"
                                    << "/tmp/x/mnt";
    // The blank stays as it is, without quotes or escapes; the result is a file name and not a
    // piece of a command line.
    QTest::newRow("folder with blank") << "/tmp/a b"
                                       << "/opt/DWVAR.ini"
                                       << "/tmp/a b/opt/DWVAR.ini";
}

void TestSeams::fixed_movesAbsolutePathsUnderRoot()
{
    QFETCH(QString, root);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QString old = CPaths::Root();
    CPaths::SetRoot(root);
    QCOMPARE(CPaths::Fixed(path), expected);
    CPaths::SetRoot(old);
}

// A name passes when it can stand as a single folder or file name. "", "." and ".." would lead to
// the folder itself or its parent, and a separator would add a level.
void TestSeams::safeComponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "Pile12" << true;
    QTest::newRow("chinese") << QStringLiteral("桩基检测") << true;
    QTest::newRow("blank inside") << "my project" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dotdot") << ".." << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    // The length 3 keeps the NUL inside the string. Without it the text would end at "a", a name
    // that passes.
    QTest::newRow("nul") << QString::fromLatin1("a\0b", 3) << false;
}

void TestSeams::safeComponent()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(CPaths::IsSafeComponent(name), safe);
}

void TestSeams::manualClock_sleepAdvancesWithoutWaiting()
{
    // One minute before midnight, so that the hour slept also has to carry into the next day:
    // 23:59 on 1 May becomes 0:59 on 2 May.
    CManualClock clock(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 0)));
    CClock::Set(&clock);
    // QElapsedTimer does not go through CClock, so it shows the time that really passed.
    QElapsedTimer real;
    real.start();
    ZevSleep(3600 * 1000);
    QVERIFY(real.elapsed() < 1000);
    QCOMPARE(ZevMsecs(), qint64(3600 * 1000));
    QCOMPARE(ZevNow(), QDateTime(QDate(2024, 5, 2), QTime(0, 59, 0)));
    // Advance() moves the time but is not counted as sleep: ZevMsecs() goes to 3600500 while
    // Slept() stays at 3600000.
    clock.Advance(500);
    QCOMPARE(clock.Slept(), qint64(3600 * 1000));
    QCOMPARE(ZevMsecs(), qint64(3600 * 1000 + 500));
    CClock::Set(nullptr);
    // Without an installed clock the system time is back; a few seconds are allowed between the
    // two readings.
    QVERIFY(qAbs(ZevNow().secsTo(QDateTime::currentDateTime())) < 5);
}

void TestSeams::recordingRunner_recordsArgumentListsAndScriptedResults()
{
    CRecordingRunner rec;
    CCommandRunner::Set(&rec);
    CCommandRunner::Result fail;
    fail.exitCode = 1;
    fail.output = "no";
    // The result is filed under the program name alone and applies whatever the arguments are. A
    // program without one, such as sync below, answers 0.
    rec.SetResult("mount", fail);
    QCOMPARE(CCommandRunner::Get()->Exec("sync"), 0);
    auto r = CCommandRunner::Get()->Run("mount", {"/dev/sda1", "/mnt"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.output, QByteArray("no"));
    QCOMPARE(rec.CallLines(), QStringList({"sync", "mount /dev/sda1 /mnt"}));
    // rec is a local object, so it must not stay installed once this function ends.
    CCommandRunner::Set(nullptr);
}

void TestSeams::processRunner_passesArgumentsUnparsed()
{
    TestRoot root;
    // A shell would split the first into two commands and expand the others;
    // the runner hands each to the program as it is.
    const QStringList args{root.Root() + "/x; touch pwned", "$HOME", "a  b", "*", "'quoted'"};
    CProcessRunner runner;
    // The echo program writes one argument per line, so an argument split, expanded or stripped of
    // its quotes or double blank would change the output.
    auto r = runner.Run(QStringLiteral(ZEV_ARGECHO), args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QString::fromLocal8Bit(r.output), args.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // "touch pwned" would have made its file in the current folder, hence the relative name.
    QVERIFY(!QFileInfo::exists("pwned"));
    QVERIFY(!QFileInfo::exists(root.Root() + "/x"));
    // A program that is not there could not start.
    QCOMPARE(runner.Run(QStringLiteral(ZEV_BUILD_DIR "/no-such-program"), {}).exitCode, -1);
}

// The macro creates a QCoreApplication without a GUI; applicationDirPath() in the first test needs
// it.
QTEST_GUILESS_MAIN(TestSeams)
#include "tst_seams.moc"
