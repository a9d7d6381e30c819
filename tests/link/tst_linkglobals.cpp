// Program-wide objects of the link as the program finds them at its entry
// point, the transport interface's defaults, and opening the FPGA node.
#include "CCommandRunner.h"
#include "CFpgaDevice.h"
#include "CGPRS.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "QCom.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <unistd.h>

namespace {
// Counts the entries under /proc/self/fd. The number includes descriptors opened for other
// reasons, such as the standard streams, so it is compared with an earlier count and never taken
// by itself.
int OpenDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}
} // namespace

// Checks the link's global objects, the base transport class and the opening of serial and FPGA
// nodes. Qt Test runs the slots in the order declared here, and the first one looks at untouched
// globals, so it has to stay first. Tests that fill a global afterwards delete or detach the
// object and reset the pointer or descriptor. Device paths are redirected below a TestRoot, with a
// CPtyPeer acting as the serial line.
class TestLinkGlobals : public QObject
{
    Q_OBJECT

private slots:
    void atEntry_objectsHaveTheirInitialValues();
    void defaults_data();
    void defaults();
    void defaults_settersStoreTheirFields();
    void getCS_sumsModulo256();
    void qcom_constructedClosedWithPortDefaults();
    void ensureDataCom_createsOnceAndKeeps();
    void releaseDataCom_closesAndDropsTheLine();
    void qcom_destructorReleasesDescriptor();
    void openGpsCom_gpsLinkAt9600_reopenedInPlace();
    void openGpsCom_noDevice_zeroAndClosed();
    void openNode_createsAndOpensNodeUnderRoot();
    void openNode_missingNode_leavesNoDevice();
    void recordingFpga_installsAndRestores();
};

void TestLinkGlobals::atEntry_objectsHaveTheirInitialValues()
{
    // Runs first: nothing in this program has touched the globals yet.
    QCOMPARE(fdgpmc, -1);
    QVERIFY(myDataCom == nullptr);
    QVERIFY(myGpsCom == nullptr);
    QVERIFY(myInistCom == nullptr);
    QVERIFY(myGprsCom != nullptr);
    // The GPRS object exists from the start, but it has no serial line of its own yet.
    QCOMPARE(myGprsCom->MyQCom(), static_cast<QCom*>(nullptr));
    QVERIFY(m_strHardVar.isEmpty());
    QCOMPARE(TOTALCOLS, 15);
    QVERIFY(m_pGPSWorkThread == nullptr);
    QVERIFY(m_pWarnThread == nullptr);
    QVERIFY(m_pConnectThread == nullptr);
    QVERIFY(m_pSenseThread == nullptr);
    QVERIFY(m_pYuYaThread == nullptr);
}

void TestLinkGlobals::defaults_data()
{
    QTest::addColumn<QString>("operation");
    // The text must match the debug message exactly; the digit at the end of SendData tells the
    // two overloads apart.
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("result");
    QTest::newRow("SendData send only") << "SendData1"
                                        << "CGPRS:SendData1" << 1;
    QTest::newRow("SendData with reply") << "SendData2"
                                         << "CGPRS:SendData2" << 1;
    QTest::newRow("RecvData") << "RecvData"
                              << "CGPRS:RecvData" << 1;
    QTest::newRow("ClosePort") << "ClosePort"
                               << "CGPRS:ClosePort" << 1;
    QTest::newRow("OpenPort") << "OpenPort"
                              << "CGPRS:OpenPort" << 1;
    QTest::newRow("ComClearBuf") << "ComClearBuf"
                                 << "CGPRS:ComClearBuf" << 1;
    QTest::newRow("IsOpen") << "IsOpen"
                            << "CGPRS:IsOpen:false" << 0;
}

void TestLinkGlobals::defaults()
{
    QFETCH(QString, operation);
    QFETCH(QString, trace);
    QFETCH(int, result);
    CGPRS gprs;
    unsigned char buf[8] = {1, 2, 3};
    int len = -1;
    // Has to be announced before the call. Qt Test also fails the test if the announced message
    // does not come, so this line checks the trace as well as silencing it.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(trace));
    int got = -99;
    if (operation == "SendData1")
        got = gprs.SendData(buf, 3);
    else if (operation == "SendData2")
        got = gprs.SendData(buf, 3, buf, &len, 100);
    else if (operation == "RecvData")
        got = gprs.RecvData(buf, &len);
    else if (operation == "ClosePort")
        got = gprs.ClosePort();
    else if (operation == "OpenPort")
        got = gprs.OpenPort("/dev/ttyS1", 9600);
    else if (operation == "ComClearBuf")
        got = gprs.ComClearBuf();
    else if (operation == "IsOpen")
        got = gprs.IsOpen();
    QCOMPARE(got, result);
    // The defaults report success without touching the caller's length, and OpenPort returns 1
    // while m_bOpen stays false.
    QCOMPARE(len, -1);
    QVERIFY(!gprs.m_bOpen);
}

void TestLinkGlobals::defaults_settersStoreTheirFields()
{
    CGPRS gprs;
    QCOMPARE(gprs.m_nLinkType, 1);
    QCOMPARE(gprs.m_nSendType, 0);
    QCOMPARE(gprs.m_nProtocol, 0);
    QVERIFY(gprs.m_pTcpSocket == nullptr);
    QVERIFY(!gprs.m_bTrace);
    QTest::ignoreMessage(QtDebugMsg, "CGPRS:SetType");
    QCOMPARE(gprs.SetType(3), 1);
    QTest::ignoreMessage(QtDebugMsg, "CGPRS:SetSendType");
    QCOMPARE(gprs.SetSendType(1), 1);
    QTest::ignoreMessage(QtDebugMsg, "CGPRS:SetGPRSType");
    QCOMPARE(gprs.SetGPRSType(7), 1);
    QCOMPARE(gprs.m_nLinkType, 3);
    QCOMPARE(gprs.m_nSendType, 1);
    QCOMPARE(gprs.m_nProtocol, 7);
    // Set by hand because the default OpenPort leaves it false; ClosePort then has something to
    // clear.
    gprs.m_bOpen = true;
    QTest::ignoreMessage(QtDebugMsg, "CGPRS:IsOpen:true");
    QVERIFY(gprs.IsOpen());
    QTest::ignoreMessage(QtDebugMsg, "CGPRS:ClosePort");
    gprs.ClosePort();
    QVERIFY(!gprs.m_bOpen);
    // The TCP-only operations do nothing here.
    gprs.SetIPAndPort(QStringLiteral("127.0.0.1"), 5005);
    gprs.SetSockNULL();
    gprs.InitSock();
}

void TestLinkGlobals::getCS_sumsModulo256()
{
    const unsigned char bytes[] = {0x43, 0x01, 0x00, 0xFF, 0x02};
    QCOMPARE(int(CGPRS::GetCS(bytes, 3)), 0x44);
    // The sum is 0x145, of which the low byte 0x45 remains.
    QCOMPARE(int(CGPRS::GetCS(bytes, 5)), (0x43 + 0x01 + 0xFF + 0x02) & 0xFF);
    QCOMPARE(int(CGPRS::GetCS(bytes, 0)), 0);
    // A negative length counts as empty, and a null pointer gives 0 even with a positive length.
    QCOMPARE(int(CGPRS::GetCS(bytes, -4)), 0);
    QCOMPARE(int(CGPRS::GetCS(nullptr, 4)), 0);
}

void TestLinkGlobals::qcom_constructedClosedWithPortDefaults()
{
    QCom com;
    QCOMPARE(com.m_fd, -1);
    QVERIFY(!com.m_bOpen);
    QCOMPARE(com.m_nBaud, 9600);
    QCOMPARE(com.m_nLinkType, 1);
    QCOMPARE(com.m_time.nSendWait, 800);
    QCOMPARE(com.m_time.nRetryWait, 50);
    QVERIFY(com.m_vecNodeStat.isEmpty());
    QCOMPARE(int(com.m_pool.nCount), 0);
    // The first argument is the send wait and the second the retry wait; the third affects
    // neither.
    com.m_time.SetTime(900, 800, 12345);
    QCOMPARE(com.m_time.nSendWait, 900);
    QCOMPARE(com.m_time.nRetryWait, 800);
}

void TestLinkGlobals::ensureDataCom_createsOnceAndKeeps()
{
    QVERIFY(myDataCom == nullptr);
    QCom* first = EnsureDataCom();
    QVERIFY(first != nullptr);
    QCOMPARE(myDataCom, first);
    QCOMPARE(EnsureDataCom(), first);
    QVERIFY(!first->IsOpen());
    // The test takes over ownership: the global is cleared so that later tests find no line and no
    // dangling pointer.
    myDataCom = nullptr;
    delete first;
}

void TestLinkGlobals::releaseDataCom_closesAndDropsTheLine()
{
    // The line the link made is closed and deleted (a leak sanitizer run
    // sees it otherwise); the next networking makes a fresh one.
    TestRoot root;
    CPtyPeer peer;
    QVERIFY(peer.LinkAs(QStringLiteral("/dev/ttyS1")));
    // Taken once the peer is up, so the peer's own descriptors are already in the count.
    const int before = OpenDescriptors();
    QCOMPARE(EnsureDataCom()->OpenPort("/dev/ttyS1", 9600), 1);
    ReleaseDataCom();
    QVERIFY(myDataCom == nullptr);
    QCOMPARE(OpenDescriptors(), before);
    // A fresh line is made on demand, and it starts out closed.
    QVERIFY(!EnsureDataCom()->IsOpen());
    ReleaseDataCom();

    // A line somebody else installed is closed and let go, never deleted.
    QCom installed;
    QCOMPARE(installed.OpenPort("/dev/ttyS1", 9600), 1);
    // This object lives on the stack, so deleting it would be fatal. ReleaseDataCom must tell a
    // line made by EnsureDataCom from one put in here.
    myDataCom = &installed;
    ReleaseDataCom();
    QVERIFY(myDataCom == nullptr);
    QVERIFY(!installed.IsOpen());
}

void TestLinkGlobals::qcom_destructorReleasesDescriptor()
{
    TestRoot root;
    CPtyPeer peer;
    QVERIFY(peer.LinkAs(QStringLiteral("/dev/ttyS2")));
    const int before = OpenDescriptors();
    QCom* com = new QCom;
    QCOMPARE(com->OpenPort("/dev/ttyS2", 9600), 1);
    // An open port costs exactly one descriptor, and closing and deleting the object must give it
    // back.
    QCOMPARE(OpenDescriptors(), before + 1);
    com->ClosePort();
    delete com;
    QCOMPARE(OpenDescriptors(), before);
}

void TestLinkGlobals::openGpsCom_gpsLinkAt9600_reopenedInPlace()
{
    TestRoot root;
    CPtyPeer peer;
    QVERIFY(peer.LinkAs(QStringLiteral("/dev/ttyS2")));
    const int before = OpenDescriptors();
    QCOMPARE(OpenGpsCom(), 1);
    QCom* com = myGpsCom;
    QVERIFY(com != nullptr);
    QVERIFY(com->IsOpen());
    QCOMPARE(com->m_nLinkType, 2);
    QCOMPARE(com->m_nBaud, 9600);
    QCOMPARE(com->m_time.nSendWait, 900);
    QCOMPARE(com->m_time.nRetryWait, 800);
    QCOMPARE(OpenDescriptors(), before + 1);

    // A second acquisition: the same object, one descriptor, the GPS settings
    // again even when someone changed them meanwhile.
    com->SetType(0);
    com->m_time.SetTime(1, 1);
    QCOMPARE(OpenGpsCom(), 1);
    QCOMPARE(myGpsCom, com);
    QCOMPARE(com->m_nLinkType, 2);
    QCOMPARE(com->m_time.nSendWait, 900);
    // Still one more than before: the earlier descriptor was closed when the port was opened
    // again.
    QCOMPARE(OpenDescriptors(), before + 1);

    myGpsCom = nullptr;
    delete com;
    QCOMPARE(OpenDescriptors(), before);
}

void TestLinkGlobals::openGpsCom_noDevice_zeroAndClosed()
{
    TestRoot root;
    // The root has no ttyS2, so opening fails, but the object is created all the same. Callers
    // therefore have to look at the result or at IsOpen, not at the pointer.
    QCOMPARE(OpenGpsCom(), 0);
    QVERIFY(myGpsCom != nullptr);
    QVERIFY(!myGpsCom->IsOpen());
    unsigned char packet[4] = {0x10, 0x21, 0x10, 0x03};
    // Sending on a closed line returns -1.
    QCOMPARE(myGpsCom->SendData(packet, 4), -1);
    delete myGpsCom;
    myGpsCom = nullptr;
}

void TestLinkGlobals::openNode_createsAndOpensNodeUnderRoot()
{
    TestRoot root;
    CRecordingRunner runner;
    CCommandRunner::Set(&runner);
    // The recording runner makes no node: a file stands in for it.
    QDir().mkpath(root.Root() + "/dev");
    QFile node(root.Root() + "/dev/brevantofpga");
    QVERIFY(node.open(QIODevice::WriteOnly));
    node.close();
    QCOMPARE(CFpgaDevice::NodePath(), root.Root() + "/dev/brevantofpga");

    const int fd = CFpgaDevice::OpenNode();
    // The runner is a local object, so it is taken out before the first check that could leave the
    // function early.
    CCommandRunner::Set(nullptr);
    QVERIFY(fd >= 0);
    QCOMPARE(fdgpmc, fd);
    // The node is requested through the command runner before it is opened; the recorded line
    // shows the program and its arguments.
    QCOMPARE(runner.CallLines(),
             QStringList{QStringLiteral("mknod ") + root.Root() + "/dev/brevantofpga c 201 0"});
    ::close(fdgpmc);
    fdgpmc = -1;
}

void TestLinkGlobals::openNode_missingNode_leavesNoDevice()
{
    TestRoot root;
    CRecordingRunner runner;
    CCommandRunner::Set(&runner);
    // The recorded mknod creates nothing and no file was put in place, so the open fails and
    // fdgpmc stays negative.
    QVERIFY(CFpgaDevice::OpenNode() < 0);
    CCommandRunner::Set(nullptr);
    QVERIFY(fdgpmc < 0);
    fdgpmc = -1;
}

void TestLinkGlobals::recordingFpga_installsAndRestores()
{
    CFpgaDevice* kernel = CFpgaDevice::Get();
    {
        // The constructor installs the recorder and the destructor puts the former device back,
        // hence the inner block.
        CRecordingFpga fpga;
        QCOMPARE(CFpgaDevice::Get(), static_cast<CFpgaDevice*>(&fpga));
        int value = -1;
        // The descriptor 5 need not exist, since the recorder answers by itself. Without a
        // prepared answer it returns 0 and writes 0 over the -1.
        QCOMPARE(CFpgaDevice::Get()->Read(5, 17, &value), 0);
        QCOMPARE(value, 0);
        QCOMPARE(fpga.Calls().size(), 1);
    }
    QCOMPARE(CFpgaDevice::Get(), kernel);
}

QTEST_GUILESS_MAIN(TestLinkGlobals)
#include "tst_linkglobals.moc"
