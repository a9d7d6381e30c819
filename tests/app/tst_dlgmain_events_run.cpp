/*
 * Runs CDlgMain against one simulated box and checks what its handlers show, store and log. Each
 * test starts with Build(), which makes the harness, then the window, then adopts test 0. It next
 * queues replies in a CModalAnswerer, in the order the dialogues will open, and calls a window
 * handler directly. Values that hold only while a dialogue is up are captured inside the queued
 * reply and checked once the handler is back. The settings and wizard tests also let threads run,
 * advancing the harness clock with RunUntil(). cleanup() then takes down the window and harness
 * and resets the shared globals.
 */
#include "AcqHarness.h"
#include "CDlgMain.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSet.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CSimBox.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "SenseThread.h"
#include "WarnThread.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// The real window with its test on the simulated box, on the virtual clock:
// the range-end dialogue with the gauge-resetting exchanges, the pressure
// over the limit, the end of a test that is still uploading, a settings
// change while the test runs, and the new-test wizard offered after the
// first detection, run through its pages to the start of the test.
class TestDlgMainEventsRun : public QObject
{
    Q_OBJECT

private slots:
    // One player serves the whole run and outlives the windows; Build() points m_pWarnThread at it
    // anew for each test.
    void initTestCase() { m_pPlayer = new WarnThread(nullptr); }
    void cleanup();

    void rangeEnd_resetAndContinue();
    void rangeEnd_cancelled_staysPausedResetting();
    void rangeEnd_boxSilent_connectionError();
    void pressureOverLimit_data();
    void pressureOverLimit();
    void lowBattery_beepsWhileShown();
    void endWhileUploading_data();
    void endWhileUploading();
    void settings_whileRunning_landAndLoopGoesOn();
    void wizard_afterDetection_startsTest();

private:
    CZEVExp* Build();
    QStringList Texts(const CModalAnswerer& answers) const;
    QStringList LogTexts(CZEVExp* exp) const;
    // Lets the test's thread return (it is served by the clock per sleep only).

    std::unique_ptr<CAcqHarness> m_harness;
    // Made in Build() and deleted in cleanup(). Null means Build() stopped before reaching the
    // window, so there is nothing to release.
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
};

// Qt Test calls this after each test function and each data row, also when a check failed halfway,
// so it must cope with a partly built fixture. Test 0 is released first, then the window goes, and
// the harness last, since Release() still needs it.
void TestDlgMainEventsRun::cleanup()
{
    if (m_pWindow) {
        m_harness->Release(0);
        CModalAnswerer answers;
        delete m_pWindow;
        m_pWindow = nullptr;
    }
    m_harness.reset();
    // These globals outlive the window. A wizard test that fails while gbLock is set would
    // otherwise hand the lock on to the next test.
    gbLock = false;
    gCtrlInfo.m_bAutoRecover = false;
}

// Returns test 0, or null if the harness is not valid or the adoption fails, so callers check the
// result before using it. In the second case the window already exists and is left to cleanup().
// The caller does not own the returned pointer.
CZEVExp* TestDlgMainEventsRun::Build()
{
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    // The harness is asked for no tests of its own; slot 0 is filled by Adopt(0) once the window
    // exists, and pZEVExp[0] is read only after that.
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    if (!m_harness->IsValid())
        return nullptr;
    // Set again after the harness is constructed, so that the window is sure to be built with this
    // player in place.
    m_pWarnThread = m_pPlayer;
    gSoftwareType = 0;
    gCtrlInfo.m_bAutoRecover = false;
    {
        CModalAnswerer answers;
        m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    }
    // With the timer stopped, its ticks cannot change states between a test's own calls.
    m_pWindow->m_pTimer->stop();
    if (!m_harness->Adopt(0))
        return nullptr;
    CZEVExp* exp = pZEVExp[0];
    // The name turns up in the expected dialogue texts, as in "桩R1".
    exp->m_SetInit.m_strPile = QStringLiteral("R1");
    return exp;
}

QStringList TestDlgMainEventsRun::Texts(const CModalAnswerer& answers) const
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strText;
    return out;
}

// Copies the texts under the data mutex, because the test's thread may be adding entries. The
// checks then work on the copy without holding the lock.
QStringList TestDlgMainEventsRun::LogTexts(CZEVExp* exp) const
{
    QStringList out;
    QMutexLocker data(&exp->m_DataMutex);
    for (const Log_Struct& l : exp->m_Data.m_vecLog)
        out << l.strText;
    return out;
}

// The path where all three prompts are accepted. The flags count from 0 and the text from 1, so
// m_bAdjust[0] and [2] are shown as "1# 3#". The run word ends at 290, where it began, and the
// query thread's state is 1.
void TestDlgMainEventsRun::rangeEnd_resetAndContinue()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    t.m_bAdjust[0] = true;
    t.m_bAdjust[2] = true;
    bool warnedWhileAsked = false;
    CModalAnswerer answers;
    // The warning flag is up only while the question is open, so it has to be read in the reply;
    // after the handler it is already down.
    answers.Push([&](QDialog* d) {
        warnedWhileAsked = CDlgMainFlags::GaugeResetWarning(t);
        d->accept();
    });
    answers.PushAccept();
    answers.PushAccept();
    m_pWindow->UpdateSensorAdjust(0, 1);
    QCOMPARE(Texts(answers),
             (QStringList{QStringLiteral("桩R1:1# 3# 传感器已达量程,请进行调表!点击确定后进入调表状态!"),
                          QStringLiteral("已进入调表状态,调表完成后请点击\"确定\"按钮!"),
                          QStringLiteral("调表已完成,是否继续试验?")}));
    QVERIFY(warnedWhileAsked);
    QVERIFY(!CDlgMainFlags::GaugeResetWarning(t));
    QVERIFY(!CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QCOMPARE(exp->m_pQueryThread->GetState(), 1);
    const QStringList log = LogTexts(exp);
    // indexOf() on a string list matches whole entries, so "调表" does not hit "调表结束". This check
    // must come first: with a missing begin entry, -1 would still let the order check below pass.
    QVERIFY(log.indexOf(QStringLiteral("调表")) >= 0);
    QVERIFY(log.indexOf(QStringLiteral("调表结束")) > log.indexOf(QStringLiteral("调表")));
    // Exchanges were made for the begin and end readings.
    QVERIFY(m_harness->Exchanges(0, 'K').size() >= 4);
}

// Refusing the third prompt leaves the resetting flag set, the run word at 291 and the query
// thread's state at 0, and no end entry is logged.
void TestDlgMainEventsRun::rangeEnd_cancelled_staysPausedResetting()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    t.m_bAdjust[1] = true;
    CModalAnswerer answers;
    answers.PushAccept();
    answers.PushAccept();
    answers.PushReject();
    m_pWindow->UpdateSensorAdjust(0, 1);
    QCOMPARE(answers.Seen().size(), 3);
    QVERIFY(answers.Seen()[0].strText.contains(QStringLiteral(":2# 传感器已达量程")));
    QVERIFY(CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
    QCOMPARE(exp->m_pQueryThread->GetState(), 0);
    QVERIFY(!LogTexts(exp).contains(QStringLiteral("调表结束")));
    // A second report while the resetting stands asks nothing.
    m_pWindow->UpdateSensorAdjust(0, 1);
    QCOMPARE(answers.Seen().size(), 3);
}

// With no answer from the box, the error is the only dialogue: the range-end question is never
// reached. The run word and query state end as in the cancelled case, but here the resetting flag
// is down, which tells the two apart.
void TestDlgMainEventsRun::rangeEnd_boxSilent_connectionError()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    t.m_bAdjust[0] = true;
    m_harness->Box(0, [](CSimBox& b) { b.m_bSilent = true; });
    CModalAnswerer answers;
    answers.PushAccept();
    m_pWindow->UpdateSensorAdjust(0, 1);
    QCOMPARE(Texts(answers), QStringList{QStringLiteral("连接错误,无法完成调表！")});
    QVERIFY(!CDlgMainFlags::GaugeResetting(t));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 291);
    QCOMPARE(exp->m_pQueryThread->GetState(), 0);
}

void TestDlgMainEventsRun::pressureOverLimit_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("continue") << true;
    QTest::newRow("stay paused") << false;
}

void TestDlgMainEventsRun::pressureOverLimit()
{
    QFETCH(bool, yes);
    CZEVExp* exp = Build();
    QVERIFY(exp);
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
    // Set beforehand so that the result shows the choice: continuing clears it, staying paused
    // leaves it set.
    CDlgMainFlags::StopAtMaximum(t) = true;
    bool flaggedWhileAsked = false;
    int runWordWhileAsked = 0;
    QStringList keys;
    CModalAnswerer answers;
    // Reads the state behind the open question: the run word is already 291 here, so the pause
    // comes before the answer. Only buttons visible within the dialogue are collected, so hidden
    // ones do not upset the comparison.
    answers.Push([&](QDialog* d) {
        flaggedWhileAsked = CDlgMainFlags::PressureOverLimit(t);
        runWordWhileAsked = exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisibleTo(d))
                keys << b->text();
        // Calling the slot by name goes through the meta-object, so it works on a plain QDialog
        // pointer and whatever the slot's access. Both sides live in one thread, so it runs at
        // once.
        QMetaObject::invokeMethod(d, yes ? "on_BtnOK_clicked" : "on_BtnCancle_clicked");
    });
    m_pWindow->OnYaLiMax(0);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].strText, QStringLiteral("压力超值，是否继续试验?"));
    QCOMPARE(answers.Seen()[0].strTitle, QStringLiteral("提示"));
    // Sorting makes the check independent of the order in which the child buttons are found; "否"
    // sorts before "是" by character code.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    QVERIFY(flaggedWhileAsked);
    QCOMPARE(runWordWhileAsked, 291);
    QVERIFY(!CDlgMainFlags::PressureOverLimit(t));
    // The cast gives QCOMPARE a plain bool on both sides, as it needs matching types.
    QCOMPARE(bool(CDlgMainFlags::StopAtMaximum(t)), !yes);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), yes ? 290 : 291);
    QCOMPARE(exp->m_pQueryThread->GetState(), yes ? 1 : 0);
    const QStringList log = LogTexts(exp);
    QVERIFY(log.contains(QStringLiteral("暂停试验")));
    QCOMPARE(log.contains(QStringLiteral("继续试验")), yes);
}

// The beep flag follows the dialogue: set while it is shown, cleared once it is accepted. The
// reported level stays stored in m_nBattery[0].
void TestDlgMainEventsRun::lowBattery_beepsWhileShown()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    CExpParaTmp& t = exp->m_ExpParaTmp;
    bool beepWhileShown = false;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        beepWhileShown = CDlgMainFlags::SensorBeep(t);
        d->accept();
    });
    m_pWindow->UpdateBattery(0, 1);
    QCOMPARE(Texts(answers),
             QStringList{QStringLiteral("提示: 桩R1数据盒电量不足，为不影响试验，请及时充电！")});
    QVERIFY(beepWhileShown);
    QVERIFY(!CDlgMainFlags::SensorBeep(t));
    QCOMPARE(t.m_nBattery[0], 1);
    // Low is no reason to stop the box.
    QVERIFY(!CDlgMainFlags::StopRequest(t));
    QCOMPARE(m_harness->Commands(0, 4), 0);
}

void TestDlgMainEventsRun::endWhileUploading_data()
{
    QTest::addColumn<bool>("send");
    QTest::newRow("send the end packet") << true;
    QTest::newRow("keep for recovery") << false;
}

// m_nGprsEnd is 2 while the question is open, then 1 if the packet is to be sent or 0 if not.
// Sending leads to a second, timed dialogue with the full message; declining leads to a plain box
// with the message cut before "请等待".
void TestDlgMainEventsRun::endWhileUploading()
{
    QFETCH(bool, send);
    CZEVExp* exp = Build();
    QVERIFY(exp);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
    const QString msg = QStringLiteral("恭喜，试验已成功结束!请等待仪器发送GPRS上传结束包后再关闭主机！");
    // The -1 values make a reply that never ran fail the checks below. That matters because
    // QVERIFY inside a lambda leaves only the lambda, not the test.
    int decisionWhileAsked = -1;
    int waitKind = -1;
    int waitSeconds = -1;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        decisionWhileAsked = exp->m_nGprsEnd;
        QMetaObject::invokeMethod(d, send ? "on_BtnOK_clicked" : "on_BtnCancle_clicked");
    });
    if (send) {
        answers.Push([&](QDialog* d) {
            auto* wait = qobject_cast<CDlgMsgQuestion*>(d);
            QVERIFY(wait);
            waitKind = wait->m_nType;
            waitSeconds = wait->m_nTime;
            d->reject();
        });
    } else {
        answers.PushAccept();
    }
    m_pWindow->OnMessageBox(0, msg, 0);
    QCOMPARE(decisionWhileAsked, 2);
    QCOMPARE(answers.Seen().size(), 2);
    QVERIFY(answers.Seen()[0].strText.startsWith(QStringLiteral("恭喜，试验已成功结束！\n若试验完成")));
    QCOMPARE(exp->m_nGprsEnd, send ? 1 : 0);
    if (send) {
        QCOMPARE(answers.Seen()[1].strText, msg);
        QCOMPARE(waitKind, 3);
        QCOMPARE(waitSeconds, 600);
    } else {
        QCOMPARE(answers.Seen()[1].strClass, QStringLiteral("CDlgMsgBox"));
        QCOMPARE(answers.Seen()[1].strText, QStringLiteral("恭喜，试验已成功结束!"));
    }
}

// Changes an offset while the test's thread is taking readings, then checks that the value is
// stored and logged and that at least three more readings follow. The limits of 5 * 60 * 1000 are
// milliseconds on the harness clock.
void TestDlgMainEventsRun::settings_whileRunning_landAndLoopGoesOn()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    exp->m_ExpParaTmp.m_fCurJi = 200;
    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([&] { return m_harness->ReadingTimes(0).size() >= 3; }, 5 * 60 * 1000));
    const int readings = m_harness->ReadingTimes(0).size();
    const float before = exp->m_SetSensor.m_fOffset[1];
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        auto* dlg = qobject_cast<CDlgSet*>(d);
        QVERIFY(dlg);
        dlg->m_SetSensor.m_fOffset[1] = before + 0.25f;
        dlg->accept();
    });
    // Dialogues after the settings page are accepted whatever their number; the loop below then
    // makes sure none of them reported a failed write.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_pWindow->on_btnSet_clicked();
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgSet"));
    for (const CModalRecord& r : answers.Seen())
        QVERIFY2(!r.strText.contains(QStringLiteral("本次设置未能写入")), qPrintable(r.strText));
    QCOMPARE(exp->m_SetSensor.m_fOffset[1], before + 0.25f);
    bool logged = false;
    {
        QMutexLocker data(&exp->m_DataMutex);
        // The offset index counts from 0 and the log text from 1, so m_fOffset[1] is logged as
        // "位移值修订2.".
        for (const Log_Struct& l : exp->m_Data.m_vecLog)
            logged = logged || (l.nType == 1 && l.strText == QStringLiteral("位移值修订2."));
    }
    QVERIFY(logged);
    QVERIFY(m_harness->RunUntil([&] { return m_harness->ReadingTimes(0).size() >= readings + 3; },
                                5 * 60 * 1000));
    QVERIFY(m_harness->StopThread(exp));
}

void TestDlgMainEventsRun::wizard_afterDetection_startsTest()
{
    CZEVExp* exp = Build();
    QVERIFY(exp);
    QVERIFY(m_pSenseThread);
    // Registered so that the harness clock also drives the sense thread; the RunUntil() calls
    // below rely on it.
    m_harness->Clock().Register(m_pSenseThread);
    exp->m_ExpParaTmp.m_bConnected = true;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, false);
    for (int k = 0; k < 4; ++k)
        exp->m_ExpPara.m_bSwitch[k] = true;
    m_pWindow->SetBtnStates();

    bool lockedDuringWizard = false;
    CModalAnswerer answers;
    answers.PushReject(); // the detection sheet: closed
    answers.Push([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("BtnNoLine"))->click(); });
    // Runs while the settings dialogue is open and queues the replies for the dialogues it will
    // open in turn. The three replies queued outside are used up by then, so these come next in
    // line.
    answers.Push([&](QDialog* d) {
        lockedDuringWizard = gbLock;
        auto next = [](QDialog* page) { page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click(); };
        // Information: the pile typed on the keypad, then the standard page.
        answers.PushText(QStringLiteral("WZ9"));
        QLineEdit* pile = d->findChild<QLineEdit*>(QStringLiteral("edInitPile"));
        QVERIFY(pile);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pile, &in);
        next(d);
        answers.Push(next);   // conversion
        answers.Push(next);   // load plan
        answers.Push(next);   // sensors: start the test
        answers.PushReject(); // the window's start: no pre-loading
        answers.Push(
            [](QDialog* options) { options->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
        // This click opens the remaining dialogues from within the call, so all their replies have
        // to be in the queue before it.
        next(d);
    });
    m_pWindow->on_btnSense_clicked();
    QVERIFY(m_harness->RunUntil([&] { return answers.Seen().size() >= 3; }, 60 * 1000));
    // Both conditions are needed: an empty queue alone could be seen while the wizard still holds
    // the lock.
    QVERIFY(m_harness->RunUntil([&] { return !gbLock && answers.Pending() == 0; }, 60 * 1000));
    QStringList classes;
    for (const CModalRecord& r : answers.Seen())
        classes << r.strClass;
    // Only the first three classes are fixed in order; the start dialogue comes later, after the
    // keypad and the wizard's pages, and need only be present.
    QVERIFY2(classes.mid(0, 3) == (QStringList{"CDlgSense", "CDlgConnect", "CDlgSet"}),
             qPrintable(classes.join(' ')));
    QVERIFY(classes.contains(QStringLiteral("CDlgStartExpType")));
    QVERIFY(lockedDuringWizard);
    QVERIFY(!gbLock);
    QCOMPARE(exp->m_SetInit.m_strPile, QStringLiteral("WZ9"));
    QVERIFY(LogTexts(exp).contains(QStringLiteral("试验向导")));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 261);
    QVERIFY(exp->m_pQueryThread->isRunning());
    // Both threads are brought to an end here, while the clock can still serve them, before
    // cleanup() deletes the window.
    m_pSenseThread->Finish();
    QVERIFY(m_harness->RunUntil([] { return !m_pSenseThread->isRunning(); }, 60 * 1000));
    QVERIFY(m_harness->StopThread(exp));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestDlgMainEventsRun)
#include "tst_dlgmain_events_run.moc"
