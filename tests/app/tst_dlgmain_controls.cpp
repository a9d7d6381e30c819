/*
 * Drives the main window's control buttons and prompt handlers directly and compares three kinds
 * of result: the texts of the modal dialogs, the request flags in m_ExpParaTmp and on the query
 * thread, and the log rows. A window case first calls Build(), which opens the window and points
 * m_pExp at its test. It then sets the load, stage or time stamp it needs and queues its answers
 * in a CModalAnswerer before the click, because a modal dialog blocks the call that opens it. The
 * clock stands still between Advance() calls, so time stamps can be compared exactly with
 * ZevNow().
 */
#include "CDlgMain.h"

#include "DlgMainBench.h"

#include "CClock.h"
#include "CDlgEnterXieZai.h"
#include "CDlgMainFlags.h"
#include "CDlgPumpStates.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// The test controls' rules on a test whose thread is not running (its flags
// are what the controls write), the unloading and pump prompts with their
// dialogs, on a manual clock.
class TestDlgMainControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // QtTest calls the slot ending in _data first and then the slot of the same name once per row,
    // with init() and cleanup() round each row, so a row starts on a freshly opened bench.
    void next_rateLimit_data();
    void next_rateLimit();
    void next_clockSetBack_refusesFor300s();
    void next_loadChange_data();
    void next_loadChange();
    void next_lastLoadingStage_data();
    void next_lastLoadingStage();
    void next_kPaQuestion_areaZeroBecomesOne();
    void next_lastUnloadingStage_finishes();
    void nextData_twice_onlyOneRequest();
    void finish_cancel_changesNothing();
    void enterXieZai_form();
    void enterXieZai_accepted_data();
    void enterXieZai_accepted();
    void enterXieZai_noThenCancel_staysOpen_thenOk_finishes();
    void enterXieZai_escape_asksFirst();
    void pumpStates_data();
    void pumpStates();

private:
    void Build();
    QStringList Texts(const CModalAnswerer& a) const;
    QStringList LogTexts() const;

    CDlgMainBench m_bench;
    // These references must stay declared after m_bench, since members are initialised in
    // declaration order. They refer to the bench's own pointers, so a window or clock the bench
    // creates later is seen here, and ownership stays with the bench.
    std::unique_ptr<CDlgMain>& m_window = m_bench.window;
    CSilentPlayer& m_player = m_bench.player;
    std::unique_ptr<CManualClock>& m_clock = m_bench.clock;
    // Not owned; taken from pZEVExp[0] by Build(). QtTest uses one object for all cases, so the
    // pointer of an earlier case stays here until Build() runs again: call Build() before using
    // it.
    CZEVExp* m_pExp = nullptr;
};

void TestDlgMainControls::init()
{
    QVERIFY(m_bench.Open());
}

// QtTest runs this also after a failed check has returned early from the test body, which is why
// closing the bench is not left to the tests.
void TestDlgMainControls::cleanup()
{
    m_bench.Close();
}

void TestDlgMainControls::Build()
{
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
    m_pExp = pZEVExp[0];
    QVERIFY(m_pExp);
    // The stage tables count on this maximum: 2000 makes stage 200 an ordinary one and 1999 the
    // last. The load unit is kN unless a test switches m_bKPa on.
    m_pExp->m_SetData.m_fMaxLoad = 2000;
    m_pExp->m_SetData.m_bKPa = false;
    // Past the rate limit of the window's opening.
    m_clock->Advance(301 * 1000);
}

// Texts of the dialogs seen so far, in the order they were recorded, so one comparison checks the
// wording, the number and the order of the prompts.
QStringList TestDlgMainControls::Texts(const CModalAnswerer& a) const
{
    QStringList out;
    for (const CModalRecord& r : a.Seen())
        out << r.strText;
    return out;
}

QStringList TestDlgMainControls::LogTexts() const
{
    QStringList out;
    // Read without a lock, which holds only because the test's thread is not running here.
    for (const Log_Struct& l : m_pExp->m_Data.m_vecLog)
        out << l.strText;
    return out;
}

// The expected minutes fit (300 - seconds) / 60 + 1 in whole numbers: 0 gives 6, 240 gives 60 / 60
// + 1 = 2, and 299 gives 0 + 1 = 1. At exactly 300 the limit is over and the question appears.
void TestDlgMainControls::next_rateLimit_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("notice"); // empty: passes on to the question
    QTest::newRow("0") << 0 << "操作太频繁，请6分钟后再试!";
    QTest::newRow("240") << 240 << "操作太频繁，请2分钟后再试!";
    QTest::newRow("299") << 299 << "操作太频繁，请1分钟后再试!";
    QTest::newRow("300") << 300 << "";
}

void TestDlgMainControls::next_rateLimit()
{
    QFETCH(int, seconds);
    QFETCH(QString, notice);
    Build();
    m_pExp->m_ExpParaTmp.m_fCurJi = 200;
    // The stamp of the last step is moved back instead of the clock forward, so the age is exact
    // whatever Build() has already advanced.
    m_window->m_timeNext[0] = ZevNow().addSecs(-seconds);
    CModalAnswerer answers;
    // Refusing keeps the last check valid for every row: neither a notice nor a declined question
    // may leave a step request behind.
    answers.PushReject();
    m_window->on_btnNext_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    if (notice.isEmpty()) {
        QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
    } else {
        QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgBox"));
        QCOMPARE(answers.Seen()[0].strText, notice);
    }
    QVERIFY(!m_pExp->m_ExpParaTmp.m_bNextStep);
}

// A stamp in the future must not block the button until the clock catches up. The first press
// counts as an age of 0 (6 minutes) and stamps the current time, so the wait is 300 s instead of
// 3600 + 300 s; at 299 s one minute is still left.
void TestDlgMainControls::next_clockSetBack_refusesFor300s()
{
    Build();
    m_window->m_timeNext[0] = ZevNow().addSecs(3600); // the clock went back an hour
    CModalAnswerer answers;
    m_window->on_btnNext_clicked();
    QCOMPARE(m_window->m_timeNext[0], ZevNow());
    m_clock->Advance(299 * 1000);
    m_window->on_btnNext_clicked();
    QCOMPARE(Texts(answers), (QStringList{"操作太频繁，请6分钟后再试!", "操作太频繁，请1分钟后再试!"}));
}

// The difference between the two newest records decides: up to 0.001 the load counts as steady,
// while 0.01 up or down means that pressure is still being changed, and the sign selects the
// wording.
void TestDlgMainControls::next_loadChange_data()
{
    QTest::addColumn<float>("previous");
    QTest::addColumn<float>("newest");
    QTest::addColumn<QString>("notice");
    QTest::newRow("equal") << 200.0f << 200.0f << "";
    QTest::newRow("within 0.001") << 200.0f << 200.0009f << "";
    QTest::newRow("rise 0.01") << 200.0f << 200.01f << "正在进行加压控制中，暂时无法执行此操作，请稍候再试!";
    QTest::newRow("fall 0.01") << 200.0f << 199.99f << "正在进行减压控制中，暂时无法执行此操作，请稍候再试!";
}

void TestDlgMainControls::next_loadChange()
{
    QFETCH(float, previous);
    QFETCH(float, newest);
    QFETCH(QString, notice);
    Build();
    m_pExp->m_ExpParaTmp.m_fCurJi = 200;
    Data_Struct a;
    a.fKongZai = previous;
    Data_Struct b;
    b.fKongZai = newest;
    // Order matters: the record appended last is the newest, so swapping the two would turn a rise
    // into a fall.
    m_pExp->m_Data.m_vecData << a << b;
    CModalAnswerer answers;
    answers.PushReject();
    m_window->on_btnNext_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    if (notice.isEmpty())
        QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
    else
        QCOMPARE(answers.Seen()[0].strText, notice);
}

// With the maximum of 2000, a stage 1 below it still counts as the last one, and a stage 1.5 below
// does not.
void TestDlgMainControls::next_lastLoadingStage_data()
{
    QTest::addColumn<float>("stage");
    QTest::addColumn<bool>("last");
    QTest::newRow("1999 of 2000") << 1999.0f << true;
    QTest::newRow("1998.5 of 2000") << 1998.5f << false;
}

void TestDlgMainControls::next_lastLoadingStage()
{
    QFETCH(float, stage);
    QFETCH(bool, last);
    Build();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    t.m_fCurJi = stage;
    CModalAnswerer answers;
    answers.PushAccept();
    m_window->on_btnNext_clicked();
    QCOMPARE(answers.Seen().size(), 1);
    if (last) {
        QCOMPARE(answers.Seen()[0].strText, QStringLiteral("这是加载的最后一级, 确定要进入下级荷载？"));
        QVERIFY(t.m_bRun0);
        // The last loading stage writes two rows, the switch to unloading before the step itself.
        // Only the tail is compared, so earlier rows do not matter.
        QCOMPARE(LogTexts().mid(LogTexts().size() - 2), (QStringList{"强制卸载.", "强制下一级."}));
    } else {
        // An ordinary stage warns that the load is not yet stable and names the next load, rounded
        // to whole kN. The expected text takes the figure from GetNextLoad() rather than repeating
        // the stage calculation.
        QCOMPARE(answers.Seen()[0].strText,
                 QStringLiteral("本级未达到维稳要求，此操作为违规操作，下级荷载为%1kN，确定要进入下一级?")
                     .arg(QString::number(double(m_pExp->GetNextLoad()), 'f', 0)));
        QVERIFY(!t.m_bRun0);
        QCOMPARE(LogTexts().last(), QStringLiteral("强制下一级."));
    }
    QVERIFY(t.m_bNextStep);
    QCOMPARE(m_window->m_timeNext[0], ZevNow());
    // The forced rows are plain events: type 0, with no old or new value. Other rows may carry
    // values and are passed over.
    for (const Log_Struct& l : m_pExp->m_Data.m_vecLog)
        if (l.strText.startsWith(QStringLiteral("强制")))
            QVERIFY(l.nType == 0 && l.fOld == 0 && l.fNew == 0);

    // A second press is refused while the loop has not taken the request.
    m_window->on_btnNext_clicked();
    // The accepted step has just been stamped, so the rate limit would refuse as well, with 6
    // minutes. The expected text shows that the pending request is checked before the rate limit.
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("操作正在进行中，请稍候!"));
}

// An area of 0 is replaced by 1 before the question in kPa is shown, and the replacement stays in
// the set-up even though the question is refused.
void TestDlgMainControls::next_kPaQuestion_areaZeroBecomesOne()
{
    Build();
    m_pExp->m_SetData.m_bKPa = true;
    m_pExp->m_SetInit.m_fArea = 0;
    m_pExp->m_ExpParaTmp.m_fCurJi = 200;
    CModalAnswerer answers;
    answers.PushReject();
    m_window->on_btnNext_clicked();
    QCOMPARE(m_pExp->m_SetInit.m_fArea, 1.0f);
    QVERIFY(answers.Seen()[0].strText.endsWith(QStringLiteral("kPa，确定要进入下一级?")));
    QVERIFY(!m_pExp->m_ExpParaTmp.m_bNextStep);
}

void TestDlgMainControls::next_lastUnloadingStage_finishes()
{
    Build();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    t.m_bRun0 = true;
    // Unloading is at stage 4 of 4, so the same button offers to end the test instead of going one
    // stage further.
    t.m_nCurXie = 400;
    t.m_nXieNum = 4;
    t.m_nXieCount = 4;
    // Kept from before the click, to show that ending the test leaves the rate-limit stamp as it
    // was.
    const QDateTime rate = m_window->m_timeNext[0];
    CModalAnswerer answers;
    answers.PushAccept();
    m_window->on_btnNext_clicked();
    QCOMPARE(Texts(answers), QStringList{"这是卸载最后一级，确定要结束实验吗？"});
    QVERIFY(m_pExp->m_pQueryThread->m_bFinish);
    QCOMPARE(t.m_fRun16, -1.0f);
    QVERIFY(!t.m_bPause); // no stop request, no rate-limit stamp
    QCOMPARE(m_window->m_timeNext[0], rate);
    QVERIFY(!t.m_bNextStep);
    QVERIFY(!m_window->findChild<QPushButton*>("btnNext")->isEnabled());
    QCOMPARE(LogTexts().last(), QStringLiteral("手动结束试验!"));
}

// With no loop running to take the request, m_bNextData stays set after the first press. The
// second press must therefore get the notice instead of the question, and must not log a second
// row.
void TestDlgMainControls::nextData_twice_onlyOneRequest()
{
    Build();
    CModalAnswerer answers;
    answers.PushAccept();
    m_window->on_btnNextData_clicked();
    m_window->on_btnNextData_clicked();
    QCOMPARE(Texts(answers),
             (QStringList{"记数时间未到，是否需要进行强制记数？", "操作正在进行中，请稍候!"}));
    QVERIFY(m_pExp->m_ExpParaTmp.m_bNextData);
    QVERIFY(CDlgMainFlags::RecordBeep(m_pExp->m_ExpParaTmp));
    QCOMPARE(LogTexts().count(QStringLiteral("强制计数.")), 1);
}

void TestDlgMainControls::finish_cancel_changesNothing()
{
    Build();
    // Counted after Build(), because opening the window may already have written log rows.
    const int logRows = m_pExp->m_Data.m_vecLog.size();
    CModalAnswerer answers;
    answers.PushReject();
    m_window->on_btnFinishExp_clicked();
    QCOMPARE(Texts(answers), QStringList{"试验进行中，请确定是否结束试验？"});
    QVERIFY(!m_pExp->m_pQueryThread->m_bFinish);
    QVERIFY(!m_pExp->m_ExpParaTmp.m_bPause);
    QCOMPARE(m_pExp->m_Data.m_vecLog.size(), logRows);
}

// Checks the freshly built dialogs without running them: manual unloading is preselected (mode 0),
// the close button is absent and the size is fixed. For the pump dialog, true selects the loading
// text and false the unloading text.
void TestDlgMainControls::enterXieZai_form()
{
    CDlgEnterXieZai dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("卸载确认"));
    QVERIFY(dlg.findChild<QRadioButton*>("rBtnHandle")->isChecked());
    QVERIFY(!dlg.findChild<QRadioButton*>("rBtnAuto")->isChecked());
    QCOMPARE(dlg.findChild<QPushButton*>("btnOK")->text(), QStringLiteral("是"));
    QCOMPARE(dlg.findChild<QPushButton*>("btnCancel")->text(), QStringLiteral("否"));
    QCOMPARE(dlg.findChild<QPushButton*>("btnOK")->minimumSize(), QSize(100, 50));
    QCOMPARE(dlg.m_nMode, 0);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    CDlgPumpStates pump(true);
    QCOMPARE(pump.findChild<QLabel*>("lbHint")->text(), QStringLiteral("请确认油泵处于加载档位(出油)!"));
    QCOMPARE(pump.findChild<QPushButton*>("btnOK")->text(), QStringLiteral("确认"));
    CDlgPumpStates pump2(false);
    QCOMPARE(pump2.findChild<QLabel*>("lbHint")->text(), QStringLiteral("请确认油泵处于卸载档位(回油)!"));
    dlg.grab().save(TestArtifactPath(QStringLiteral("CDlgEnterXieZai.png")));
    pump.grab().save(TestArtifactPath(QStringLiteral("CDlgPumpStates.png")));
}

// Manual unloading shows no second notice. For automatic, a restored test comes first: "auto
// restored" and "auto horizontal cyclic" share type 10 and method 0 and differ only in the
// restored flag. After that, only type 10 with method 0 gets the wording without the start
// confirmation.
void TestDlgMainControls::enterXieZai_accepted_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("notice");
    QTest::newRow("manual") << false << false << 0 << 0 << "";
    QTest::newRow("auto restored") << true << true << 10 << 0
                                   << "已处于卸载中，请检查油泵的控向阀在卸载档，然后点击确定按钮开始试验！";
    QTest::newRow("auto horizontal cyclic")
        << true << false << 10 << 0 << "已选择了自动卸载，请在卸载时把转换阀门打到回油管上！";
    QTest::newRow("auto horizontal maintained")
        << true << false << 10 << 1
        << "已选择了自动卸载，请把转换阀门打到回油管上，然后点击确定按钮开始试验！";
    QTest::newRow("auto vertical")
        << true << false << 0 << 0
        << "已选择了自动卸载，请把转换阀门打到回油管上，然后点击确定按钮开始试验！";
}

void TestDlgMainControls::enterXieZai_accepted()
{
    QFETCH(bool, automatic);
    QFETCH(bool, restored);
    QFETCH(int, type);
    QFETCH(int, method);
    QFETCH(QString, notice);
    Build();
    m_pExp->m_bRecover = restored;
    m_pExp->m_SetInit.m_nExpType = type;
    m_pExp->m_SetData.m_nCycleMode = method;
    // Paused first, so that state 1 at the end proves that accepting the prompt continued the
    // thread.
    m_pExp->m_pQueryThread->Pause();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    bool beepWhileOpen = false;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        // Sampled inside the handler, while the prompt is open; once OnEnterXieZai() returns the
        // flag is already cleared.
        beepWhileOpen = CDlgMainFlags::UnloadPromptBeep(t);
        if (automatic)
            QTest::mouseClick(d->findChild<QRadioButton*>("rBtnAuto"), Qt::LeftButton);
        d->findChild<QPushButton*>("btnOK")->click();
    });
    // Answers the notice that follows automatic unloading; the manual row shows none and leaves
    // this answer unused.
    answers.PushAccept();
    m_window->OnEnterXieZai(0);
    QVERIFY(beepWhileOpen);
    QVERIFY(!CDlgMainFlags::UnloadPromptBeep(t));
    QCOMPARE(t.m_nXieChoice, automatic ? 1 : 0);
    QStringList expected{QStringLiteral(
        "加载已结束，是否进入卸载？是=进入 否=不进入\n 如果进入请选择卸载(选择好后不可以进行更改)")};
    if (!notice.isEmpty())
        expected << notice;
    QCOMPARE(Texts(answers), expected);
    const Log_Struct& row = m_pExp->m_Data.m_vecLog.last();
    QCOMPARE(row.strText, automatic ? QStringLiteral("自动卸载!") : QStringLiteral("手动卸载!"));
    QCOMPARE(row.fNew, automatic ? 1.0f : 0.0f);
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), 1); // continued
    QVERIFY(!m_pExp->m_pQueryThread->m_bFinish);
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
}

// The first queued answer handles the unloading prompt, and its two clicks on Cancel each open a
// nested question, which take the next two answers in order. The question appearing twice shows
// that the refused one left the prompt open.
void TestDlgMainControls::enterXieZai_noThenCancel_staysOpen_thenOk_finishes()
{
    Build();
    m_pExp->m_pQueryThread->Pause();
    bool openAfterCancel = false;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        d->findChild<QPushButton*>("btnCancel")->click();
        openAfterCancel = d->result() == 0 && !m_pExp->m_pQueryThread->m_bFinish;
        d->findChild<QPushButton*>("btnCancel")->click();
    });
    answers.PushReject(); // "really not?" Cancel: the dialog stays
    answers.PushAccept(); // OK: it closes rejected
    m_window->OnEnterXieZai(0);
    QVERIFY(openAfterCancel);
    // mid(1) skips the text of the unloading prompt itself, leaving the two nested questions.
    QCOMPARE(Texts(answers).mid(1), (QStringList{"确定要不进入卸载吗？", "确定要不进入卸载吗？"}));
    QVERIFY(m_pExp->m_pQueryThread->m_bFinish);
    QCOMPARE(m_pExp->m_ExpParaTmp.m_fRun16, -1.0f);
    QVERIFY(!CDlgMainFlags::UnloadPromptBeep(m_pExp->m_ExpParaTmp));
}

void TestDlgMainControls::enterXieZai_escape_asksFirst()
{
    Build();
    m_pExp->m_pQueryThread->Pause();
    CModalAnswerer answers;
    answers.Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    answers.PushReject(); // Escape's question answered Cancel: nothing ends
    answers.PushAccept(); // answerer's closing reject, confirmed
    m_window->OnEnterXieZai(0);
    // Three dialogs: the prompt, the question raised by Escape, and the question raised when the
    // answerer closes the prompt.
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(answers.Seen()[1].strText, QStringLiteral("确定要不进入卸载吗？"));
    QCOMPARE(answers.Seen()[1].nResult, 0);

    // Escape alone, with the confirmation refused every time, never ends it.
    m_pExp->m_pQueryThread->m_bFinish = false;
    CDlgEnterXieZai dlg;
    CModalAnswerer inner;
    inner.PushReject();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(dlg.result(), 0);
    QCOMPARE(inner.Seen().size(), 1);
    QVERIFY(!m_pExp->m_pQueryThread->m_bFinish);
}

void TestDlgMainControls::pumpStates_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestDlgMainControls::pumpStates()
{
    QFETCH(bool, confirm);
    Build();
    CExpParaTmp& t = m_pExp->m_ExpParaTmp;
    // Set by hand, as no loop runs to reach this state. Confirming leaves 290 and continues the
    // thread (state 1); cancelling moves it to 291 and leaves the thread paused (state 0).
    m_pExp->m_ThreadStates.m_nRunState = 290; // the loop paused itself
    m_pExp->m_pQueryThread->Pause();
    CModalAnswerer answers;
    answers.PushKeys({confirm ? QStringLiteral("btnOK") : QStringLiteral("btnCancel")});
    m_window->OnPumpStates(0, false);
    QCOMPARE(Texts(answers), QStringList{"请确认油泵处于卸载档位(回油)!"});
    // The pump flag follows the answer in both rows, so a cancelled prompt never counts as a
    // confirmed pump position.
    QCOMPARE(t.m_bPumpOK, confirm);
    QCOMPARE(m_pExp->m_pQueryThread->GetState(), confirm ? 1 : 0);
    QCOMPARE(m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), confirm ? 290 : 291);
}

QTEST_MAIN(TestDlgMainControls)
#include "tst_dlgmain_controls.moc"
