// Every test program that links the network library scans through a stand-in
// driver unless a test installs its own, and the machine's driver opens
// nothing. The refusals are tried in a child run of this program
// (--net-child), whose output the test reads; the reports would otherwise
// fail this very test.
#include "CIwScanDriver.h"
#include "CWifiScanDriver.h"
#include "iwlist.h"
#include "ScanEvents.h"

#include "NetChildRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstdio>

namespace {

const char* const kChildName = "test_hostscannet child";

// A test of the child run that reaches the machine's driver the way a Wi-Fi
// dialog does.
class ChildTests : public QObject
{
    Q_OBJECT

private slots:
    void scansOnTheMachine()
    {
        CIwScanDriver iw;
        CWifiScanDriver::Set(&iw);
        const int result = iwlist_scan();
        CWifiScanDriver::Set(nullptr);
        std::printf("scan %d\n", result);
        std::fflush(stdout);
    }
};

// The child: "open" opens the machine's driver outside any test, "scan" scans
// through it the way a dialog does, "test" does that inside a test function.
int Child(char** argv)
{
    const QByteArray how = argv[2];
    if (how == "test") {
        ChildTests tests;
        char* args[] = {argv[0]};
        return QTest::qExec(&tests, 1, args);
    }
    CIwScanDriver iw;
    int result = 0;
    if (how == "open") {
        errno = 0;
        result = iw.Open();
        std::printf("open %d errno %d\n", result, errno);
    } else {
        CWifiScanDriver::Set(&iw);
        result = iwlist_scan();
        CWifiScanDriver::Set(nullptr);
        std::printf("scan %d\n", result);
    }
    std::fflush(stdout);
    return 0;
}

ChildRun RunChild(const QString& how)
{
    return RunNetChild(kChildName, QStringList{how});
}

} // namespace

class TestHostScanNet : public QObject
{
    Q_OBJECT

private slots:
    void defaultDriver_standInThatFindsNothing();
    void machinesDriver_refusedAndNamesTheTest_data();
    void machinesDriver_refusedAndNamesTheTest();
};

void TestHostScanNet::defaultDriver_standInThatFindsNothing()
{
    // This program links the network library only through its dialogs' library.
    auto* standIn = dynamic_cast<ResultsScanDriver*>(CWifiScanDriver::Get());
    QVERIFY(standIn);
    const int before = standIn->scans;
    std::snprintf(myInfo[0].strEssid, sizeof myInfo[0].strEssid, "Left over");
    totalInfo = 1;
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(standIn->scans, before + 1);
    QCOMPARE(totalInfo, 0);

    // A test's own driver in between; clearing it goes back to the stand-in,
    // not to the machine's driver.
    ResultsScanDriver own;
    own.results = ScanEvents().network(QByteArray::fromHex("001122334455"), "Office", 70).bytes();
    CWifiScanDriver::Set(&own);
    QCOMPARE(CWifiScanDriver::Get(), static_cast<CWifiScanDriver*>(&own));
    QCOMPARE(iwlist_scan(), 0);
    CWifiScanDriver::Set(nullptr);
    QCOMPARE(own.scans, 1);
    QCOMPARE(totalInfo, 1);
    QCOMPARE(QByteArray(myInfo[0].strEssid), QByteArray("Office"));
    QCOMPARE(CWifiScanDriver::Get(), static_cast<CWifiScanDriver*>(standIn));
    QCOMPARE(standIn->scans, before + 1);
}

void TestHostScanNet::machinesDriver_refusedAndNamesTheTest_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer"); // what the child printed first
    QTest::addColumn<QString>("who");    // the test as the report names it

    QTest::newRow("opened outside a test")
        << "open" << QString("open -1 errno %1\n").arg(EPERM) << kChildName;
    QTest::newRow("scan outside a test") << "scan"
                                         << "scan -1\n"
                                         << kChildName;
    QTest::newRow("scan in a test") << "test"
                                    << "scan -1\n"
                                    << QString("%1 (scansOnTheMachine)").arg(kChildName);
}

void TestHostScanNet::machinesDriver_refusedAndNamesTheTest()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QFETCH(QString, who);
    const ChildRun run = RunChild(how);
    const QString report = QStringLiteral("ZEV-HOST-COMMAND-REFUSED: %1 opened the machine's Wi-Fi driver "
                                          "(CIwScanDriver) to scan; not opened.")
                               .arg(who);
    QVERIFY2(run.errors.contains(report), qPrintable(run.errors));
    QVERIFY2(run.output.contains(answer), qPrintable(run.output + run.errors));
    if (how == QLatin1String("test")) {
        // The test function that scanned fails, under its own name.
        QVERIFY2(run.output.contains(QLatin1String("FAIL!  : ChildTests::scansOnTheMachine()")),
                 qPrintable(run.output));
    }
    // The program fails as a whole, whatever its tests said.
    QCOMPARE(run.exitCode, 70);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--net-child") == 0)
        return Child(argv);
    TestHostScanNet test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostscannet.moc"
