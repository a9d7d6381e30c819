// The unloading path on its own: a test with one short loading stage at its
// maximum load hands over to unloading at once, with short unloading holds,
// so that each case of the unloading choice and the stages runs in seconds.
#include "tst_wholetest_checks.h"

using namespace WholeTest;

namespace {

// One time-based loading stage at the maximum load (10 minutes), then
// unloading stages held 15 minutes with records every 5, the last one 30.
void ShortPlan(CZEVExp* t, int levels, float max = 1200)
{
    SPlan p;
    p.first = max;
    p.step = max;
    p.max = max;
    p.xieLevels = levels;
    p.method = 1;
    ApplyPlan(t, p);
    CSetData& d = t->m_SetData;
    d.m_nJiNum = 1;
    d.m_nXieJiNum = levels;
    d.m_nJiTime = 10;
    for (int k = 0; k < 9; ++k) {
        d.m_nJiaZaiTime[k] = 5;
        d.m_nXieZaiTime[k] = 5;
    }
    d.m_nXieTime = 15;
    d.m_nXieLastTime = 30;
}

bool UntilUnloading(CAcqHarness& h)
{
    return h.RunUntil([&] { return h.Exp()->m_ExpParaTmp.m_bRun0.load(); }, 6LL * 3600 * 1000);
}

bool UntilState(CAcqHarness& h, int code, qint64 maxMs = 3600 * 1000)
{
    return h.RunUntil(
        [&] {
            const QVector<int> s = h.ShownStates();
            return !s.isEmpty() && s.last() == code;
        },
        maxMs);
}

} // namespace

class TestUnloading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gCtrlInfo.InitFullGuiFan(); }

    void choiceRefused_endsWithStatus5AndPlainEndText()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Window().m_script.xieZaiAnswer = -1;
        // The upload is sending: an end during the choice still shows the
        // plain text.
        h.Exp()->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
        h.Start();
        QVERIFY(h.RunUntilEnded(0, 6LL * 3600 * 1000));
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
        QCOMPARE(h.Messages().last(), End());
        QCOMPARE(h.Window().m_nXieZaiAsked, 1);
        QVERIFY(h.ExpWords().contains(262));
        QVERIFY(!h.Exp()->m_ExpParaTmp.m_bRun0);
        // Nothing was unloaded: no trace, no unloading stage, the pump never
        // told to unload.
        QVERIFY(UnloadTrace(h).isEmpty());
        const SRun run = Collect(h);
        QCOMPARE(run.stages.size(), 1);
        QCOMPARE(h.Commands(0, 2), 0);
    }

    void finishWhileChoicePending_endsWithStatus5AndPlainEndText()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Window().m_script.answerDelayMs = 3600 * 1000; // the user is away
        h.Exp()->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 322, false);
        h.Start();
        QVERIFY(h.RunUntil([&] { return h.Window().m_nXieZaiAsked == 1; }, 6LL * 3600 * 1000));
        h.RunFor(5000);
        // Waiting for the answer is a pause: status 6, no reading.
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_PAUSED));
        const int readings = h.ReadingTimes().size();
        h.RunFor(60 * 1000);
        QCOMPARE(h.ReadingTimes().size(), readings);
        h.Finish();
        QVERIFY(h.RunUntilEnded(0, 60 * 1000));
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
        QCOMPARE(h.Messages().last(), End());
        QVERIFY(!h.Exp()->m_ExpParaTmp.m_bRun0);
    }

    void steps_automaticTargets_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QVector<float>>("targets");
        QTest::addColumn<float>("step");
        QTest::newRow("five") << 5 << QVector<float>{960, 720, 480, 240, 120} << 240.0f;
        QTest::newRow("one_lastStageAtTenPercent") << 1 << QVector<float>{120} << 1200.0f;
        // A plan without unloading levels unloads in one step instead of
        // dividing by zero.
        QTest::newRow("zeroLevels_oneStep") << 0 << QVector<float>{120} << 1200.0f;
    }

    void steps_automaticTargets()
    {
        QFETCH(int, levels);
        QFETCH(QVector<float>, targets);
        QFETCH(float, step);
        CAcqHarness h;
        ShortPlan(h.Exp(), qMax(levels, 1));
        h.Exp()->m_SetData.m_nXieJiNum = levels;
        h.Start();
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        const SRun run = Collect(h);
        WHOLE_CHECK_UNLOADING(run, targets, h.Exp()->m_SetData);
        const QVector<CAcqHarness::Event> trace = UnloadTrace(h);
        QVERIFY(trace.size() >= 3);
        QCOMPARE(trace[1].text, QStringLiteral("AVG:TS"));
        QCOMPARE(trace[1].fa, step);
        QVERIFY(std::isfinite(trace[1].fa));
        QCOMPARE(trace[2].fb, float(qMax(levels, 1)));
        QCOMPARE(h.Exp()->m_ExpParaTmp.m_nXieNum, qMax(levels, 1));
        QCOMPARE(h.Exp()->m_ExpParaTmp.m_nXieStep, int(step));
        QCOMPARE(h.Messages().count(JackAuto()), 1);
    }

    void oneStep_manual_firstTargetZero()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 1);
        h.Window().m_script.xieZaiAnswer = 0;
        QStringList prompts;
        h.Window().onManualPrompt = [&](int slot, const QString& msg) {
            prompts.append(msg);
            h.Exp(slot)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
            OpenValve(h, slot);
        };
        h.Start();
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        QCOMPARE(prompts, QStringList{QStringLiteral("当前控载值为0kN,请手动卸载到该值!")});
        const SRun run = Collect(h);
        WHOLE_CHECK_UNLOADING(run, QVector<float>{0}, h.Exp()->m_SetData);
        QCOMPARE(h.Messages().count(JackManual()), 1);
    }

    void manualPrompt_inKPa_dividesByThePlateArea()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Exp()->m_SetData.m_bKPa = true;
        h.Exp()->m_SetInit.m_fArea = 2.0f;
        h.Window().m_script.xieZaiAnswer = 0;
        QStringList prompts;
        h.Window().onManualPrompt = [&](int slot, const QString& msg) {
            prompts.append(msg);
            h.Exp(slot)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
            OpenValve(h, slot);
        };
        h.Start();
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        QCOMPARE(prompts, (QStringList{QStringLiteral("当前控载值为400KPa,请手动卸载到该值!"),
                                       QStringLiteral("当前控载值为200KPa,请手动卸载到该值!"),
                                       QStringLiteral("当前控载值为0KPa,请手动卸载到该值!")}));
    }

    void manualPrompt_pendingUntilTheNoticeIsClosed()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Window().m_script.xieZaiAnswer = 0;
        h.Window().onManualPrompt = [](int, const QString&) {}; // nobody closes the notice
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_UNLOADING)));
        h.RunFor(10 * 60 * 1000);
        CExpParaTmp& w = h.Exp()->m_ExpParaTmp;
        QVERIFY(w.m_bFlags[QueryThread::FLAG_XIEPROMPT]);
        // Nobody works the valve: the load stays up and the stage waits.
        QVERIFY(!w.m_bFlags[QueryThread::FLAG_XIEREACHED]);
        QCOMPARE(w.m_nCurXie, 800);
        QCOMPARE(w.m_nXieCount, 1);
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_UNLOADING));
    }

    void manualHold_loadAboveTheBand_promptsOverLimitUntilTheValveIsOpened()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Window().m_script.xieZaiAnswer = 0;
        QStringList prompts;
        bool open = false;
        h.Window().onManualPrompt = [&](int slot, const QString& msg) {
            prompts.append(msg);
            h.Exp(slot)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
            // The operator reacts only once he is told the load is too high.
            if (open || msg.startsWith(QStringLiteral("荷载超值!"))) {
                open = true;
                OpenValve(h, slot);
            }
        };
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_UNLOADING)));
        h.RunFor(60 * 1000);
        // The user forces the record before the load came down.
        h.Exp()->m_ExpParaTmp.m_bNextData = true;
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        QVERIFY(prompts.size() >= 4);
        QCOMPARE(prompts[0], QStringLiteral("当前控载值为800kN,请手动卸载到该值!"));
        QCOMPARE(prompts[1], QStringLiteral("荷载超值!当前控载值为800kN,请手动卸载到该值!"));
        // Shown again each time the notice was closed while the load was
        // still over, and never after it came down.
        const QString over = QStringLiteral("荷载超值!当前控载值为800kN,请手动卸载到该值!");
        const int next = prompts.indexOf(QStringLiteral("当前控载值为400kN,请手动卸载到该值!"));
        QVERIFY(next > 1);
        QCOMPARE(prompts.mid(1, next - 1), QStringList(QVector<QString>(next - 1, over).toList()));
        QVERIFY(!prompts.mid(next).contains(over));
        // Scheduled records wait while the load is above the band: the
        // stage's first record carries the high load, the next one the load
        // after the valve was opened.
        const SRun run = Collect(h);
        const SStage& first = run.stages[run.loading];
        QCOMPARE(first.level, 800.0f);
        QVERIFY(first.rows[0].fHeZai > 880);
        for (int i = 1; i < first.rows.size(); ++i)
            QVERIFY(first.rows[i].fHeZai <= 880);
    }

    void forcedRecordDuringDrop_endsTheDropAtOnce()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Start();
        QVERIFY(UntilUnloading(h));
        h.Exp()->m_ExpParaTmp.m_bNextData = true;
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        const SRun run = Collect(h);
        const SStage& first = run.stages[run.loading];
        QCOMPARE(first.level, 800.0f);
        // The drop ended before the load came down: the stage's first record
        // still carries nearly the maximum load; the hold then corrected it.
        QVERIFY(first.rows.first().fHeZai > 800 + h.Exp()->m_SetData.m_fAllowDown);
        QVERIFY(first.rows.last().fHeZai <= 800 + h.Exp()->m_SetData.m_fAllowDown);
        QVERIFY(!h.Exp()->m_ExpParaTmp.m_bNextData);
    }

    void forcedRecordDuringHold_takesARecordAtOnce()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_HOLDING)));
        h.RunFor(2 * 60 * 1000);
        const QDateTime asked = ZevNow();
        h.Exp()->m_ExpParaTmp.m_bNextData = true;
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        const SRun run = Collect(h);
        const SStage& first = run.stages[run.loading];
        // Records at 0, the forced one about two minutes in, then the schedule
        // counted from it: 7 and 12 minutes. The forced record counts as one
        // of the stage's records, so four records reach the 15 minutes of the
        // hold and the stage ends at 15 minutes without a fifth.
        QCOMPARE(first.rows.size(), 4);
        QVERIFY(qAbs(asked.secsTo(Time(first.rows[1]))) <= 5);
        const QString why =
            CheckSchedule(SStage{first.level, first.rows.mid(1)}, h.Exp()->m_SetData.m_nXieZaiTime, 5);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const qint64 next = first.Start().secsTo(run.stages[run.loading + 1].Start());
        QVERIFY(next >= 15 * 60 && next <= 15 * 60 + 60);
    }

    void nextLevelRequest_endsStageButNotTheLast()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 2);
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_HOLDING)));
        h.RunFor(60 * 1000);
        h.Exp()->m_ExpParaTmp.m_bNextStep = true;
        // Stage 1 ends at once, stage 2 (the last) begins.
        QVERIFY(h.RunUntil([&] { return h.Exp()->m_ExpParaTmp.m_nXieCount == 2; }, 5 * 60 * 1000));
        QVERIFY(UntilState(h, int(QueryThread::STATE_HOLDING)));
        h.RunFor(60 * 1000);
        const QDateTime lastAsked = ZevNow();
        h.Exp()->m_ExpParaTmp.m_bNextStep = true;
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
        QVERIFY(!h.Exp()->m_ExpParaTmp.m_bNextStep);
        const SRun run = Collect(h);
        QCOMPARE(run.stages.size(), run.loading + 2);
        const SStage& one = run.stages[run.loading];
        QVERIFY(one.Offset(one.rows.size() - 1) < 5 * 60);
        // The last stage ran its whole hold regardless.
        const SStage& last = run.stages.last();
        QVERIFY(last.Offset(last.rows.size() - 1) >= 30 * 60);
        QVERIFY(Time(last.rows.last()) > lastAsked.addSecs(25 * 60));
    }

    void sensingBorrowDuringUsersPause_doesNotResumeTheTest()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_HOLDING)));
        QueryThread* q = h.Thread();
        h.Pause();
        h.RunFor(2000);
        // The sensing thread borrows the bus and gives it back.
        q->Pause(QueryThread::PAUSE_SENSE);
        h.RunFor(5000);
        q->Continue(QueryThread::PAUSE_SENSE);
        const int readings = h.ReadingTimes().size();
        h.RunFor(5 * 60 * 1000);
        QVERIFY(q->IsPaused());
        QCOMPARE(q->GetState(), 0);
        QCOMPARE(h.ReadingTimes().size(), readings);
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_PAUSED));
        // And the user's continue (the owner-tagged form) does not end a
        // borrow still under way.
        q->Pause(QueryThread::PAUSE_SENSE);
        q->Continue(QueryThread::PAUSE_USER);
        h.Exp()->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
        h.RunFor(60 * 1000);
        QCOMPARE(h.ReadingTimes().size(), readings);
        q->Continue(QueryThread::PAUSE_SENSE);
        h.RunFor(60 * 1000);
        QVERIFY(h.ReadingTimes().size() > readings);
        QVERIFY(h.RunUntilEnded(0, 24LL * 3600 * 1000));
        WHOLE_CHECK_END(h, 0);
    }

    void finishDuringUnloading_endsWithStatus5()
    {
        CAcqHarness h;
        ShortPlan(h.Exp(), 3);
        h.Start();
        QVERIFY(UntilUnloading(h));
        QVERIFY(UntilState(h, int(QueryThread::STATE_HOLDING)));
        h.RunFor(3 * 60 * 1000);
        const int stops = h.Commands(0, 4);
        h.Finish();
        QVERIFY(h.RunUntilEnded(0, 60 * 1000));
        QCOMPARE(h.ShownStates().last(), int(QueryThread::STATE_COMPLETE));
        QCOMPARE(h.Messages().last(), End());
        QVERIFY(!h.Exp()->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEEND]);
        // The finish request stopped the pump once.
        QCOMPARE(h.Commands(0, 4), stops + 1);
        WHOLE_CHECK_FILE(h, 0);
    }
};

QTEST_MAIN(TestUnloading)
#include "tst_unloading.moc"
