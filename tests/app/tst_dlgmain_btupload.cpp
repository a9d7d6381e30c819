// The main window's upload button under the Wi-Fi method, end to end: the
// menu, the set-up with its link check and announcement to the hand-held
// transfer program (the simulated platform on 127.0.0.1), the confirmed start,
// the live upload through the peer and its end from the menu, on the virtual
// clock. And the assistant edition's menu: every sending thread is finished
// and waited for before it goes.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgDataUpBT1.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyGPRS.h"
#include "CScreenSize.h"
#include "CSimPlatform.h"
#include "CThreadStates.h"
#include "CVirtualClock.h"
#include "CWifiLinkState.h"
#include "CZEVExp.h"
#include "DataUpSteps.h"
#include "GPRSWorkThread.h"
#include "QAssitantThread.h"
#include "TestRoot.h"

#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<CDlgMain> OpenWindow()
{
    // The window asks for the data-box network at its start: declined.
    CModalAnswerer start;
    return std::make_unique<CDlgMain>(0);
}

} // namespace

class TestDlgMainBtUpload : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void wifi_setUpStartUploadEnd();
    void assistant_threadsFinishedBeforeReplaced();

private:
    std::unique_ptr<TestRoot> m_root;
};

void TestDlgMainBtUpload::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    CScreenSize::Set(QSize(800, 480));
    SENSORNUM = 8;
    gGPRSHead = 0;
    gCtrlInfo.m_bAutoRecover = false;
    gCtrlInfo.SetFont();
    gCtrlInfo.SaveYQBH(QStringLiteral("YQ2021"));
}

void TestDlgMainBtUpload::cleanup()
{
    CScreenSize::Set(QSize());
    CWifiLinkState::Reset();
    gSoftwareType = 0;
    m_root.reset();
}

void TestDlgMainBtUpload::wifi_setUpStartUploadEnd()
{
    gSoftwareType = 0;
    gGPRSType = 1;
    CVirtualClock clock;
    CClock::Set(&clock);
    clock.RegisterCurrent();

    CSimPlatform sim(0, CSimPlatformCore::RelayStyle);
    CSimPlatformCore::PeerState peer;
    peer.gps = 1;
    peer.longitude = 113.25f;
    peer.latitude = 23.5f;
    sim.SetPeerState(peer);
    QVERIFY(sim.Start());
    CSimPlatformWifi wifi(sim.Port());
    // The network was joined earlier: the transport points at its gateway.
    CWifiLinkState::SetLinkSuc(CWifiLinkState::UploadSetUp, QStringLiteral("\"site\""));
    CMyGPRS* savedGprs = myGprsCom;
    myGprsCom = new CMyGPRS;
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp);
    myGprsCom->SetIPAndPort(QStringLiteral("127.0.0.1"), sim.Port());
    myGprsCom->SetType(1);

    {
        std::unique_ptr<CDlgMain> window = OpenWindow();
        CDlgMain& w = *window;
        CZEVExp* exp = pZEVExp[0];
        QVERIFY(exp);
        exp->m_SetInit.m_strProject = QStringLiteral("Prj");
        exp->m_SetInit.m_strPile = QStringLiteral("P7");
        exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
        sTSAddress server;
        server.strName = QStringLiteral("own");
        server.nIP[0] = 10, server.nIP[1] = 1, server.nIP[2] = 2, server.nIP[3] = 3;
        server.nPort = 9000;
        server.nProtocol = 0;
        exp->m_vecTSAddress = {server};
        exp->m_nTSAddress = 0;
        exp->m_nGprsEnd = 1;
        exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
        exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
        gCtrlInfo.m_nPairState = -1;
        for (int i = 0; i < 3; ++i) {
            Data_Struct d;
            d.fKongZai = d.fHeZai = 100.0f * i;
            d.strTime = QStringLiteral("2024-03-01 09:%1:00").arg(i * 10, 2, 10, QLatin1Char('0'));
            QMutexLocker lock(&exp->m_DataMutex);
            exp->m_Data.m_vecData.append(d);
        }
        GPRSWorkThread* thread = exp->m_pGPRSWorkThread;

        // Set-up: the menu's settings key; the set-up checks the link as it
        // opens (the peer's states unknown), then OK announces the test and
        // checks again.
        CModalAnswerer answers;
        answers.Push([](QDialog* menu) {
            QVERIFY(menu->findChild<QPushButton*>(QStringLiteral("btnGprs"))->isEnabled());
            QVERIFY(!menu->findChild<QPushButton*>(QStringLiteral("btnStartGprs"))->isEnabled());
            menu->findChild<QPushButton*>(QStringLiteral("btnGprs"))->click();
        });
        answers.Push([](QDialog* setup) {
            QCOMPARE(setup->findChild<QLabel*>(QStringLiteral("lbBT"))->text(), QStringLiteral("已成功配对"));
            QCOMPARE(setup->findChild<QLabel*>(QStringLiteral("lbSock"))->text(),
                     QStringLiteral("已成功连接"));
            QCOMPARE(setup->findChild<QLineEdit*>(QStringLiteral("edX"))->text(),
                     QStringLiteral("113.250000"));
            setup->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        Press(w);
        QCOMPARE(answers.Unanswered(), 0);
        QCOMPARE(sim.Kinds(), QStringList({"server", "status", "info", "server", "status"}));
        const auto packets = sim.Packets();
        QCOMPARE(packets.at(0).fields, QStringList({"10.1.2.3", "9000"}));
        QCOMPARE(packets.at(2).mode, 0);
        QCOMPARE(packets.at(2).fields, QStringList({"YQ2021", "SN0001", "Prj", "P7"}));
        QCOMPARE(gCtrlInfo.m_nSendMode, 0);
        QCOMPARE(exp->m_nGprsRecord.load(), -1);
        QCOMPARE(exp->m_SetInit.m_fLatitude, 23.5f);

        // Start: the confirmation names the server the peer was told. The
        // thread is served by the clock from its start on (before, the
        // clock would wait for a thread that never sleeps).
        clock.Register(thread);
        answers.Push(Click("btnStartGprs"));
        answers.PushAccept();
        Press(w);
        const QString confirmation = answers.Seen().last().strText;
        QVERIFY2(confirmation.contains(QStringLiteral("       IP地址 ：10.1.2.3\n")),
                 qPrintable(confirmation));
        QVERIFY(confirmation.contains(QStringLiteral("       端口号 ：9000\n")));
        QVERIFY(thread->isRunning());
        QCOMPARE(exp->m_nGprsResume.load(), 2);
        QVERIFY2(RunUntil([&] { return exp->m_nGprsRecord.load() >= 2; }, 600 * 1000),
                 qPrintable(sim.Kinds().join(' ') + " record " + QString::number(exp->m_nGprsRecord.load()) +
                            " word " +
                            QString::number(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS))));
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 322);

        // End from the menu, after its question.
        answers.Push(Click("btnFinishGprs"));
        answers.PushAccept();
        Press(w);
        QCOMPARE(answers.Seen().last().strText, QStringLiteral("确定要结束GPRS吗?"));
        QVERIFY(RunUntil([&] { return !thread->isRunning(); }, 600 * 1000));
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 325);

        const QStringList kinds = sim.Kinds();
        QCOMPARE(kinds.count(QStringLiteral("project")), 1);
        QVERIFY(kinds.count(QStringLiteral("record")) >= 2);
        QCOMPARE(kinds.last(), QStringLiteral("end"));
        for (const auto& p : sim.Packets())
            QVERIFY2(p.ok, qPrintable(p.problem));
    }

    delete myGprsCom;
    myGprsCom = savedGprs;
    clock.UnregisterCurrent();
    CClock::Set(nullptr);
}

void TestDlgMainBtUpload::assistant_threadsFinishedBeforeReplaced()
{
    gSoftwareType = 3;
    std::unique_ptr<CDlgMain> window = OpenWindow();
    CDlgMain& w = *window;
    CModalAnswerer answers;
    const auto choose = [](int result) {
        return [result](QDialog* d) {
            static_cast<CDlgDataUpBT1*>(d)->m_nResult = result;
            d->accept();
        };
    };

    answers.Push(choose(CDlgDataUpBT1::RESULT_CONNECT));
    Press(w);
    QPointer<QAssitantThread> first = w.m_pAssistantThread;
    QVERIFY(first);
    QVERIFY(first->isRunning());
    bool finishedFirst = false;
    bool endedBeforeDeleted = false;
    connect(
        first, &QThread::finished, this, [&] { finishedFirst = true; }, Qt::DirectConnection);
    connect(first, &QObject::destroyed, this, [&] { endedBeforeDeleted = finishedFirst; });

    // Connect again: the first thread has ended before it is deleted.
    answers.Push(choose(CDlgDataUpBT1::RESULT_CONNECT));
    Press(w);
    QVERIFY(!first);
    QVERIFY(endedBeforeDeleted);
    QVERIFY(w.m_pAssistantThread);
    QVERIFY(w.m_pAssistantThread->isRunning());

    // End: finished and waited for, the stopped object kept.
    answers.Push(choose(CDlgDataUpBT1::RESULT_END));
    Press(w);
    QVERIFY(w.m_pAssistantThread);
    QVERIFY(w.m_pAssistantThread->isFinished());
    QCOMPARE(w.ui->lbGPRSInfo->text(), QStringLiteral("结束上传"));
    QCOMPARE(answers.Unanswered(), 0);
}

QTEST_MAIN(TestDlgMainBtUpload)
#include "tst_dlgmain_btupload.moc"
