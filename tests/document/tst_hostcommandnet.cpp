// Every test program starts with a recording runner as the default, a process
// runner that starts only programs of the build or of the temporary folder,
// and stand-ins for the instrument's system tools in front of its search
// path. What the net must refuse is tried in a child run of this program
// (--net-child), whose output the test reads; the reports would otherwise
// fail this very test.
#include "CCommandRunner.h"
#include "NetChildRun.h"
#include "TestRoot.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

const char* const kChildName = "test_hostcommandnet child";

QStringList Tools()
{
    return QStringLiteral(ZEV_HOSTNET_TOOLS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The child: starts the program through a process runner and prints the exit
// code and what the program wrote on both channels.
int Child(const QStringList& command)
{
    CProcessRunner runner;
    const CCommandRunner::Result r = runner.Run(command.first(), command.mid(1), 60000);
    std::printf("exit %d\n%s%s", r.exitCode, r.output.constData(), r.errors.constData());
    std::fflush(stdout);
    return 0;
}

ChildRun RunChild(const QStringList& command)
{
    return RunNetChild(kChildName, command);
}

} // namespace

class TestHostCommandNet : public QObject
{
    Q_OBJECT

private slots:
    void defaultRunner_recordsWhatNoTestInstalled();
    void processRunner_refusesMachineTools_data();
    void processRunner_refusesMachineTools();
    void processRunner_startsTheTestsOwnScript();
    void standIns_refuseAndNameTheTest_data();
    void standIns_refuseAndNameTheTest();
    void searchPath_findsTheStandInsFirst();
};

void TestHostCommandNet::defaultRunner_recordsWhatNoTestInstalled()
{
    auto* recorder = dynamic_cast<CRecordingRunner*>(CCommandRunner::Get());
    QVERIFY(recorder);
    recorder->Clear();
    QCOMPARE(CCommandRunner::Get()->Exec(QStringLiteral("ifconfig"),
                                         {QStringLiteral("ra0"), QStringLiteral("up")}),
             0);
    QCOMPARE(recorder->CallLines(), QStringList{QStringLiteral("ifconfig ra0 up")});

    // A test's own runner in between; clearing it goes back to the recorder,
    // not to the process runner.
    CRecordingRunner own;
    CCommandRunner::Set(&own);
    QCOMPARE(CCommandRunner::Get(), static_cast<CCommandRunner*>(&own));
    CCommandRunner::Set(nullptr);
    QCOMPARE(CCommandRunner::Get(), static_cast<CCommandRunner*>(recorder));
    recorder->Clear();
}

void TestHostCommandNet::processRunner_refusesMachineTools_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("link"); // made in a temporary folder, leading to the first word

    // true answers 0 when it runs: -1 shows it did not.
    QTest::newRow("tool by name") << QStringList{QStringLiteral("ifconfig"), QStringLiteral("ra0"),
                                                 QStringLiteral("up")}
                                  << QString();
    QTest::newRow("tool by path") << QStringList{QStringLiteral("/usr/sbin/ifconfig"), QStringLiteral("ra0"),
                                                 QStringLiteral("up")}
                                  << QString();
    QTest::newRow("harmless tool by name") << QStringList{QStringLiteral("true")} << QString();
    QTest::newRow("harmless tool by path") << QStringList{QStringLiteral("/bin/true")} << QString();
    QTest::newRow("out of the build by ..")
        << QStringList{QStringLiteral(ZEV_BUILD_DIR "/../../../../../../../../bin/true")} << QString();
    QTest::newRow("link in the temporary folder")
        << QStringList{QStringLiteral("/bin/true")} << QStringLiteral("true-link");
}

void TestHostCommandNet::processRunner_refusesMachineTools()
{
    QFETCH(QStringList, command);
    QFETCH(QString, link);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!link.isEmpty()) {
        QVERIFY(QFile::link(command.first(), dir.filePath(link)));
        command.first() = dir.filePath(link);
    }
    const ChildRun run = RunChild(command);
    const QString report =
        QStringLiteral("ZEV-HOST-COMMAND-REFUSED: %1 ran '%2' through the process runner; not started.")
            .arg(QLatin1String(kChildName), command.join(QLatin1Char(' ')));
    QVERIFY2(run.output.startsWith(QStringLiteral("exit -1\n")), qPrintable(run.output + run.errors));
    QVERIFY2(run.errors.contains(report), qPrintable(run.errors));
    // The program fails as a whole, whatever its tests said.
    QCOMPARE(run.exitCode, 70);
}

void TestHostCommandNet::processRunner_startsTheTestsOwnScript()
{
    TestRoot root;
    QVERIFY(root.IsValid());
    const QString script = root.AppDir() + QStringLiteral("/own");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho \"$1\"\nexit 4\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    CProcessRunner runner;
    const CCommandRunner::Result r = runner.Run(script, {QStringLiteral("a b")}, 60000);
    QCOMPARE(r.exitCode, 4);
    QCOMPARE(r.output, QByteArray("a b\n"));
}

void TestHostCommandNet::standIns_refuseAndNameTheTest_data()
{
    QTest::addColumn<QString>("tool");
    for (const QString& tool : Tools())
        QTest::newRow(qPrintable(tool)) << tool;
}

void TestHostCommandNet::standIns_refuseAndNameTheTest()
{
    // The child is a program of the build: cp and sync, which pass a script's
    // uses on, refuse it as well.
    QFETCH(QString, tool);
    const QStringList command{QStringLiteral(ZEV_HOSTNET_BIN "/") + tool, QStringLiteral("ra0"),
                              QStringLiteral("up")};
    const ChildRun run = RunChild(command);
    const QString report =
        QStringLiteral("ZEV-HOST-COMMAND-REFUSED: %1 ran '%2 ra0 up' from the search path;")
            .arg(QLatin1String(kChildName), tool);
    // Refused as a missing tool, and reported both to the caller and on the
    // child's own output, where the test pass would see it.
    QVERIFY2(run.output.startsWith(QStringLiteral("exit 127\n")), qPrintable(run.output + run.errors));
    QVERIFY2(run.output.contains(report), qPrintable(run.output));
    QVERIFY2(run.errors.contains(report), qPrintable(run.errors));
    QCOMPARE(run.exitCode, 0);
}

void TestHostCommandNet::searchPath_findsTheStandInsFirst()
{
    if (qEnvironmentVariableIsEmpty("ZEV_TEST_NAME"))
        QSKIP("not started by the test pass: the search path is the caller's");
    for (const QString& tool : Tools())
        QCOMPARE(QStandardPaths::findExecutable(tool), QStringLiteral(ZEV_HOSTNET_BIN "/") + tool);
}

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--net-child") == 0) {
        QCoreApplication app(argc, argv);
        return Child(QCoreApplication::arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TestHostCommandNet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostcommandnet.moc"
