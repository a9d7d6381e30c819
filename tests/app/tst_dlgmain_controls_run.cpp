#include "CDlgMain.h"

#include "AcqHarness.h"
#include "CDlgMainFlags.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "RunWindowFixture.h"
#include "WarnThread.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <memory>

// The controls of the real window on a running test against the simulated
// field on the virtual clock: pause stops the pump, forced record, next
// stage, finish; and gauge resetting against the box's gauges, with a box
// that stops answering at the end of the resetting.
class TestDlgMainControlsRun : public QObject, private CRunWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pause_stopsThePump_andTheReadings_continueResumes();
    void forcedRecord_addsARecordAtOnce();
    void nextStage_movesToTheNextLoad();
    void finish_endsTheTest();
    void end_fileRefused_nothingSaysSuccess_savedLater_data();
    void end_fileRefused_nothingSaysSuccess_savedLater();
    void finish_questionLeavesTheScreenBeforeTheStopCommand();
    void gaugeResetting_shiftsTheBase();
    void gaugeResetting_failedEndReading_staysPausedUntilAGoodOne();

private:
    // Started, and holding its first stage.
    void StartHolding();
};

void TestDlgMainControlsRun::initTestCase()
{
    m_pPlayer = new WarnThread(nullptr);
}

void TestDlgMainControlsRun::cleanup()
{
    ReleaseWindow();
    gbAllow = false;
}

void TestDlgMainControlsRun::StartHolding()
{
    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil(
        [this] { return m_harness->ShownStates(0).contains(QueryThread::STATE_HOLDING); }, 30 * 60 * 1000));
    m_harness->RunFor(20 * 1000);
}

void TestDlgMainControlsRun::pause_stopsThePump_andTheReadings_continueResumes()
{
    Build();
    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->ReadingTimes(0).size() >= 3; }, 10 * 60 * 1000));
    const int stops = m_harness->Commands(0, 4);
    m_pWindow->on_btnPauseExp_clicked();
    // The stop goes out at once from the window.
    QVERIFY(m_harness->Commands(0, 4) > stops);
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 0);
    QVERIFY(LogTexts().contains(QStringLiteral("手动暂停试验!")));
    QCOMPARE(m_pExp->m_ExpParaTmp.m_nRun10 == 1 || m_pExp->m_ExpParaTmp.m_nRun10 == -1, true);
    m_harness->RunFor(5000);
    QVERIFY(m_harness->ShownStates(0).contains(QueryThread::STATE_PAUSED));
    QVERIFY(!CDlgMainFlags::StopRequest(m_pExp->m_ExpParaTmp)); // the loop sent it
    const int readings = m_harness->ReadingTimes(0).size();
    double pressure = 0;
    m_harness->Box(0, [&](CSimBox& b) { pressure = b.Value(); });
    m_harness->RunFor(60 * 1000);
    QCOMPARE(m_harness->ReadingTimes(0).size(), readings);
    m_harness->Box(0, [&](CSimBox& b) {
        QCOMPARE(b.PumpState(), 0);
        QVERIFY(b.Value() <= pressure + 1e-6);
    });

    // Continuing (the start button's resume) brings the readings back.
    m_pExp->m_pQueryThread->Continue();
    m_pExp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
    QVERIFY(m_harness->RunUntil([&] { return m_harness->ReadingTimes(0).size() > readings + 2; }, 60 * 1000));
}

void TestDlgMainControlsRun::forcedRecord_addsARecordAtOnce()
{
    Build();
    StartHolding();
    const int before = m_harness->Readings(0).size();
    CModalAnswerer answers;
    answers.PushAccept();
    m_pWindow->on_btnNextData_clicked();
    QVERIFY(m_pExp->m_ExpParaTmp.m_bNextData);
    const qint64 pressed = m_harness->Now();
    QVERIFY(m_harness->RunUntil([this] { return !m_pExp->m_ExpParaTmp.m_bNextData; }, 60 * 1000));
    QVERIFY(m_harness->Now() - pressed < 10 * 1000);
    QCOMPARE(m_harness->Readings(0).size(), before + 1);
    QVERIFY(LogTexts().contains(QStringLiteral("强制计数.")));
}

void TestDlgMainControlsRun::nextStage_movesToTheNextLoad()
{
    Build();
    StartHolding();
    const float level = m_pExp->m_ExpParaTmp.m_fCurJi;
    const float next = m_pExp->GetNextLoad();
    QVERIFY(next > level);
    m_pWindow->m_timeNext[0] = ZevNow().addSecs(-400);
    CModalAnswerer answers;
    answers.PushAccept();
    m_pWindow->on_btnNext_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
    QVERIFY(m_pExp->m_ExpParaTmp.m_bNextStep);
    QVERIFY(m_harness->RunUntil([&] { return m_pExp->m_ExpParaTmp.m_fCurJi > level + 0.5f; }, 60 * 1000));
    QCOMPARE(m_pExp->m_ExpParaTmp.m_fCurJi, next);
    QVERIFY(!m_pExp->m_ExpParaTmp.m_bNextStep);
    QVERIFY(LogTexts().contains(QStringLiteral("强制下一级.")));
    // Within five minutes of it the next press is refused.
    m_harness->RunUntil([this] { return m_harness->ShownStates(0).last() == QueryThread::STATE_HOLDING; },
                        10 * 60 * 1000);
    m_pWindow->on_btnNext_clicked();
    QVERIFY(answers.Seen().last().strText.startsWith(QStringLiteral("操作太频繁")));
}

void TestDlgMainControlsRun::finish_endsTheTest()
{
    Build();
    StartHolding();
    const int stops = m_harness->Commands(0, 4);
    CModalAnswerer answers;
    answers.PushAccept();
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_pWindow->on_btnFinishExp_clicked();
    QVERIFY(m_harness->RunUntilEnded(0, 10 * 60 * 1000));
    QVERIFY(m_harness->Commands(0, 4) > stops);
    // Ended (262), then closed by the window's end processing (263).
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);
    QVERIFY(LogTexts().contains(QStringLiteral("手动结束试验!")));
}

// A test ends while its project folder is a file: the end's save is
// refused, and the loop's end message, which follows, says nothing of
// success. With the folder back, the window's save tick writes the ended
// test whole, with no new start. The one-way cyclic test ends through a
// sequence of its own, by hand and after its last cycle.
void TestDlgMainControlsRun::end_fileRefused_nothingSaysSuccess_savedLater_data()
{
    QTest::addColumn<bool>("cyclic");
    QTest::addColumn<bool>("byHand");
    QTest::newRow("finished by hand") << false << true;
    QTest::newRow("cyclic finished by hand") << true << true;
    QTest::newRow("cyclic after its last cycle") << true << false;
}

void TestDlgMainControlsRun::end_fileRefused_nothingSaysSuccess_savedLater()
{
    QFETCH(bool, cyclic);
    QFETCH(bool, byHand);
    Build();
    m_pExp->m_SetInit.m_strProject = QStringLiteral("P1");
    m_pExp->m_SetInit.m_strPile = QStringLiteral("R1");
    // Every question the run asks (the pump position of each cycle, the
    // finish) is answered yes.
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    if (cyclic) {
        // Two levels of one cycle each: a four-minute loaded hold and a
        // two-minute hold at zero.
        m_pExp->m_SetInit.m_nExpType = 10;
        CSetData& d = m_pExp->m_SetData;
        d.m_nCycleMode = 0;
        d.m_nCycleNum = 1;
        d.m_nCycle = 0;
        d.m_fMaxLoad = 200;
        d.m_fFirstLoad = 100;
        d.m_fStep = 100;
        d.m_nJiaZaiTime[0] = 4;
        d.m_nJiaZaiTime[1] = 2;
        d.m_nXieJiNum = 5;
        m_pExp->m_ExpPara.m_bProtect = false;
        m_pExp->m_ExpParaTmp.m_fCurJi = 100;
        m_pExp->m_ExpParaTmp.m_nXieChoice = 1;
        m_harness->Start(0);
        QVERIFY(m_harness->RunUntil([this] { return m_harness->Readings(0).size() >= 3; }, 30 * 60 * 1000));
    } else {
        StartHolding();
    }
    const QString file = m_pExp->GetFilePath(false, true);
    QCOMPARE(m_pExp->SaveFile(false), 0);
    QCOMPARE(m_pExp->SaveFile(true), 0);
    const QString folder = QFileInfo(file).absolutePath();
    const QString aside = folder + QStringLiteral(".aside");
    QVERIFY(QDir().rename(folder, aside));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const int onDisk = m_harness->Readings(0).size();
    if (byHand) {
        m_harness->RunFor((cyclic ? 3 : 20) * 60 * 1000); // more records, held only in memory
        m_pWindow->on_btnFinishExp_clicked();
    }
    QVERIFY(m_harness->RunUntilEnded(0, 2 * 3600 * 1000));
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);
    QVERIFY(m_pWindow->EndUnsaved(0));
    QCoreApplication::processEvents();
    QStringList texts;
    for (const CModalRecord& r : answers.Seen())
        texts << r.strText;
    QVERIFY2(texts.filter(QStringLiteral("成功")).isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(texts.filter(QStringLiteral("无法写入")).size(), 1);
    const int memory = m_harness->Readings(0).size();
    QVERIFY2(memory > onDisk, qPrintable(QStringLiteral("%1 %2").arg(memory).arg(onDisk)));

    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(aside, folder));
    for (int k = 0; k < 120; ++k)
        m_pWindow->UpdateTime();
    m_pWindow->WaitForSaves();
    QVERIFY(QTest::qWaitFor([this] { return !m_pWindow->EndUnsaved(0); }, 60 * 1000));
    CZEVExp back(1);
    QCOMPARE(back.OpenFile(file, true), 0);
    QCOMPARE(back.m_Data.m_vecData.size(), memory);
    QVERIFY(!QFile::exists(m_pExp->GetFilePath(true, false)));
}

void TestDlgMainControlsRun::finish_questionLeavesTheScreenBeforeTheStopCommand()
{
    // The stop command holds the GUI thread for a bus exchange: the question
    // must be off the screen first. Its closing is painted by the event loop,
    // so work posted as the question closes runs before the command goes out.
    Build();
    StartHolding();
    const int stops = m_harness->Commands(0, 4);
    int stopsWhenPainted = -1;
    bool questionShownThen = true;
    QObject marker; // what is posted ends with the test
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        d->accept();
        QPointer<QDialog> question(d);
        QTimer::singleShot(0, &marker, [&, question] {
            stopsWhenPainted = m_harness->Commands(0, 4);
            questionShownThen = question && question->isVisible();
        });
    });
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_pWindow->on_btnFinishExp_clicked();
    QCOMPARE(stopsWhenPainted, stops);
    QVERIFY(!questionShownThen);
    QVERIFY(m_harness->Commands(0, 4) > stops);
    QVERIFY(m_harness->RunUntilEnded(0, 10 * 60 * 1000));
}

void TestDlgMainControlsRun::gaugeResetting_shiftsTheBase()
{
    Build();
    m_pExp->m_ExpPara.m_fBase[0] = 10.0f;
    m_harness->Box(0, [](CSimBox& b) { b.Configure().start[0] = 47.5; });
    m_pExp->m_pQueryThread->Pause(); // a paused test stays paused afterwards
    CModalAnswerer answers;
    answers.PushAccept(); // enter?
    answers.PushAccept(); // entered
    m_pWindow->on_btnTiaoBiao_clicked();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    QVERIFY(CDlgMainFlags::GaugeResetting(t));
    QVERIFY(!CDlgMainFlags::ResumeAfterReset(t));
    QVERIFY(qAbs(t.m_fRefRun[0] - 47.5f) < 0.002f);
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen()[1].strText,
             QStringLiteral("已进入调表状态,请人工进行调表,调表结束后请点击\"调表结束\"按钮!"));

    m_harness->Box(0, [](CSimBox& b) { b.Configure().start[0] = 2.3; });
    answers.PushAccept(); // reset done
    m_pWindow->on_btnTiaoBiao_clicked();
    QVERIFY(!CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("调表成功,继续试验!"));
    QVERIFY(qAbs(m_pExp->m_ExpPara.m_fBase[0] - -35.2f) < 0.003f);
    QVERIFY(qAbs(m_pExp->m_ExpPara.m_fRef[0] - 2.3f) < 0.002f);
    // 2.30 now reads the same 37.50 mm that 47.50 did.
    QVERIFY(qAbs((2.3f - m_pExp->m_ExpPara.m_fBase[0]) - 37.5f) < 0.003f);
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 0);
    const QStringList log = LogTexts();
    QVERIFY(log.indexOf(QStringLiteral("手动调表")) < log.indexOf(QStringLiteral("调表")));
    QVERIFY(log.contains(QStringLiteral("调表结束")));
}

void TestDlgMainControlsRun::gaugeResetting_failedEndReading_staysPausedUntilAGoodOne()
{
    Build();
    StartHolding();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushAccept();
    m_pWindow->on_btnTiaoBiao_clicked();
    QVERIFY(CDlgMainFlags::GaugeResetting(t));
    QVERIFY(CDlgMainFlags::ResumeAfterReset(t));
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 0);
    float base[4];
    for (int k = 0; k < 4; ++k)
        base[k] = m_pExp->m_ExpPara.m_fBase[k];

    m_harness->Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    answers.PushAccept(); // read again? yes: fails again
    answers.PushReject(); // read again? no
    m_pWindow->on_btnTiaoBiao_clicked();
    QCOMPARE(answers.Seen().size(), 4);
    QCOMPARE(answers.Seen()[2].strText, QStringLiteral("连接中断,调表未完成,是否重新读取?"));
    QVERIFY(CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 0);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(m_pExp->m_ExpPara.m_fBase[k], base[k]);
    const int readings = m_harness->ReadingTimes(0).size();
    m_harness->RunFor(30 * 1000);
    QCOMPARE(m_harness->ReadingTimes(0).size(), readings);

    m_harness->Box(0, [](CSimBox& b) { b.m_bSilent = false; });
    answers.PushAccept(); // reset done
    m_pWindow->on_btnTiaoBiao_clicked();
    QVERIFY(!CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("调表成功,继续试验!"));
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 1);
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QVERIFY(m_harness->RunUntil([&] { return m_harness->ReadingTimes(0).size() > readings + 2; }, 60 * 1000));
}

QTEST_MAIN(TestDlgMainControlsRun)
#include "tst_dlgmain_controls_run.moc"
