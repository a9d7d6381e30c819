// The main window's upload button under the terminal method, end to end: the
// menu, the set-up and its summary, the upload started on "/dev/ttyS2" (a
// pty answered by the simulated platform), paused by two unanswered project
// packets, resumed from the menu and ended from it, on the virtual clock.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyGPRS.h"
#include "CPtyPeer.h"
#include "CScreenSize.h"
#include "CSimPlatform.h"
#include "CThreadStates.h"
#include "CVirtualClock.h"
#include "CZEVExp.h"
#include "DataUpSteps.h"
#include "GPRSWorkThread.h"
#include "QCom.h"
#include "TestRoot.h"

#include <QtTest>

#include <functional>
#include <memory>

using Action = CSimPlatformCore::Action;

class TestDlgMainDataUp : public QObject
{
    Q_OBJECT

private slots:
    void terminal_startPauseResumeEnd();
};

void TestDlgMainDataUp::terminal_startPauseResumeEnd()
{
    TestRoot root;
    QVERIFY(root.IsValid());
    CScreenSize::Set(QSize(800, 480));
    SENSORNUM = 8;
    gSoftwareType = 0;
    gGPRSType = 2;
    gGPRSHead = 0;
    gCtrlInfo.m_bAutoRecover = false;
    gCtrlInfo.SetFont();
    gCtrlInfo.SaveYQBH(QStringLiteral("YQ2021"));

    CVirtualClock clock;
    CClock::Set(&clock);
    clock.RegisterCurrent();

    CSimPlatform sim(0, CSimPlatformCore::ServerStyle);
    // Two project packets go unanswered, each through its three tries.
    sim.Script("project", QVector<Action>(6, Action{CSimPlatformCore::Silent, 0}));
    CPtyPeer peer;
    QVERIFY(peer.LinkAs("/dev/ttyS2"));
    CSimPlatformCore& core = sim;
    peer.SetFramer([&core](const QByteArray& b) { return core.Frame(b); });
    peer.SetResponder([&core](const QByteArray& packet) { return core.Answer(packet); });
    peer.Start();
    CMyGPRS* savedGprs = myGprsCom;
    myGprsCom = new CMyGPRS;
    myGprsCom->SetMyGPRSType(CMyGPRS::TypeSerial);

    {
        std::unique_ptr<CDlgMain> window;
        {
            // The window asks for the data-box network at its start: declined.
            CModalAnswerer start;
            window = std::make_unique<CDlgMain>(0);
        }
        CDlgMain& w = *window;
        CModalAnswerer answers;
        CZEVExp* exp = pZEVExp[0];
        QVERIFY(exp);
        exp->m_SetInit.m_strProject = QStringLiteral("Prj");
        exp->m_SetInit.m_strPile = QStringLiteral("P7");
        exp->m_SetGPRS.m_nProtocol = 0;
        exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
        exp->m_nGprsEnd = 1;
        exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
        exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 320, false);
        for (int i = 0; i < 3; ++i) {
            Data_Struct d;
            d.fKongZai = d.fHeZai = 100.0f * i;
            d.strTime = QStringLiteral("2024-03-01 09:%1:00").arg(i * 10, 2, 10, QLatin1Char('0'));
            QMutexLocker lock(&exp->m_DataMutex);
            exp->m_Data.m_vecData.append(d);
        }
        GPRSWorkThread* thread = exp->m_pGPRSWorkThread;
        clock.Register(thread);

        // Start: the menu's upload key, the set-up's OK, the summary's OK.
        answers.Push(Click("btnGprs"));
        answers.Push(Click("btnOK"));
        answers.PushAccept();
        Press(w);
        QCOMPARE(answers.Unanswered(), 0);
        QCOMPARE(answers.Seen().at(2).strClass, QStringLiteral("CDlgMsgQuestion"));
        QVERIFY(answers.Seen().at(2).strText.contains(QStringLiteral("     设备编号：YQ2021\n")));
        QVERIFY(thread->isRunning());
        QCOMPARE(myGprsCom->MyQCom()->m_nBaud, 57600);
        QCOMPARE(gCtrlInfo.m_nSendMode, 1);
        QCOMPARE(exp->m_nGprsResume.load(), 2);
        // The press is logged, never uploaded.
        QCOMPARE(exp->m_Data.m_vecLog.last().nType, 5);
        QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("上传"));

        // Paused by the failure: the project went twice unanswered.
        QVERIFY(RunUntil([&] { return exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) == 323; },
                         600 * 1000));
        QVERIFY(thread->m_bPause.load());
        QCOMPARE(w.ui->lbGPRSInfo->text(),
                 QStringLiteral("<b><font color=red>服务器无响应,传输中止!</font></b>"));

        // Resume from the menu: its resume key is offered now.
        answers.Push([](QDialog* d) {
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("btnReGprs"))->isEnabled());
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("btnFinishGprs"))->isEnabled());
            d->findChild<QPushButton*>(QStringLiteral("btnReGprs"))->click();
        });
        Press(w);
        QVERIFY(RunUntil([&] { return exp->m_nGprsRecord.load() >= 2; }, 600 * 1000));
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 322);

        // End from the menu, after its question.
        answers.Push(Click("btnFinishGprs"));
        answers.PushAccept();
        Press(w);
        QCOMPARE(answers.Seen().last().strText,
                 QStringLiteral("请确保试验完成,后续不会再上传此编号试验的数据!"));
        QVERIFY(RunUntil([&] { return !thread->isRunning(); }, 600 * 1000));
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 325);
        QVERIFY(exp->m_bGprsEndDone.load());

        const QStringList kinds = sim.Kinds();
        QCOMPARE(kinds.count(QStringLiteral("project")), 7); // 2 x 3 silent tries, then taken
        QVERIFY(kinds.count(QStringLiteral("record")) >= 2);
        QCOMPARE(kinds.last(), QStringLiteral("end"));
        for (const auto& p : sim.Packets())
            QVERIFY2(p.ok, qPrintable(p.problem));
    }

    peer.Stop();
    delete myGprsCom;
    myGprsCom = savedGprs;
    clock.UnregisterCurrent();
    CClock::Set(nullptr);
    CScreenSize::Set(QSize());
}

QTEST_MAIN(TestDlgMainDataUp)
#include "tst_dlgmain_dataup.moc"
