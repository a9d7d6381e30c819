// Whole tests from the start to the end, on the virtual clock against the
// simulated data box and control box: a maintained-load compressive test
// unloaded automatically, an uplift test, a quick maintained-load test, a
// rock-foundation test held at its last stage until its rebound is stable,
// and a test unloaded by hand with the operator answering the prompts.
#include "tst_wholetest_checks.h"

using namespace WholeTest;

class TestWholeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gCtrlInfo.InitFullGuiFan(); }

    void automatic_data();
    void automatic();
    void rockFoundation_lastStageHeldUntilReboundIsStable();
    void manualUnloading_operatorAnswersThePrompts();
};

void TestWholeTest::automatic_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("method");
    QTest::newRow("compressive_JGJ106") << 0 << QStringLiteral("JGJ106-2014") << 0;
    QTest::newRow("uplift_GB50007") << 1 << QStringLiteral("GB50007-2011") << 0;
    QTest::newRow("compressive_quickMethod_JGJ106") << 0 << QStringLiteral("JGJ106-2014") << 1;
}

void TestWholeTest::automatic()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    QFETCH(int, method);
    CAcqHarness h;
    QVERIFY(h.IsValid());
    SPlan plan;
    plan.type = type;
    plan.code = code;
    plan.method = method;
    QVERIFY(ApplyPlan(h.Exp(), plan));
    const CSetData& d = h.Exp()->m_SetData;
    h.Window().m_script.xieZaiAnswer = 1;
    h.Start();
    QVERIFY(h.RunUntilEnded(0, 48LL * 3600 * 1000));

    WHOLE_CHECK_END(h, 0);
    const SRun run = Collect(h);
    WHOLE_CHECK_LOADING(run, plan, d);
    if (method == 1) {
        // The quick method holds every level for the holding time.
        for (int i = 0; i < run.loading; ++i)
            QVERIFY(run.stages[i].Offset(run.stages[i].rows.size() - 1) >= qint64(d.m_nJiTime) * 60);
    }
    WHOLE_CHECK_UNLOADING(run, AutoTargets(plan), d);
    // The last automatic stage holds at 10 % of the maximum load and records
    // the rebound at zero load.
    for (const Data_Struct& r : run.stages.last().rows) {
        QCOMPARE(r.fHeZai, 0.0f);
        QCOMPARE(r.fYouYa, 0.0f);
    }
    // One target to the control box per unloading stage, the last one at 10 %.
    double setPoint = 0;
    h.Box(0, [&](CSimBox& b) { setPoint = b.SetPoint(); });
    QCOMPARE(setPoint, 600.0 + 0.1 * plan.max);
    const QStringList messages = h.Messages();
    QCOMPARE(messages.count(JackAuto()), 1);
    QCOMPARE(messages.indexOf(JackAuto()), messages.size() - 2);
    WHOLE_CHECK_TRACE(h, 0, AutoTrace(plan));
    WHOLE_CHECK_LOG(h, 0, QStringLiteral("自动卸载!"), AutoTrace(plan).size());
    WHOLE_CHECK_NO_ALARM(h, 0);
    // The states of the unloading: unloading, holding, and the end.
    const QVector<int> states = h.ShownStates();
    const int loaded = states.lastIndexOf(int(QueryThread::STATE_LOADED));
    QVERIFY(loaded >= 0);
    for (int i = loaded + 1; i < states.size(); ++i)
        QVERIFY(states[i] == 4 || states[i] == 1 || states[i] == 6 || states[i] == 5);
    WHOLE_CHECK_FILE(h, 0);
}

void TestWholeTest::rockFoundation_lastStageHeldUntilReboundIsStable()
{
    CAcqHarness h;
    SPlan plan;
    plan.type = 9;
    plan.code = QStringLiteral("GB50007-2011");
    QVERIFY(ApplyPlan(h.Exp(), plan));
    const CSetData& d = h.Exp()->m_SetData;
    h.Start();
    // The rock comes back slowly once the load is taken off.
    QVERIFY(h.RunUntil([&] { return h.Exp()->m_ExpParaTmp.m_bRun0.load(); }, 48LL * 3600 * 1000));
    h.Box(0, [](CSimBox& b) { b.Configure().creepSeconds = 1800; });
    QVERIFY(h.RunUntilEnded(0, 48LL * 3600 * 1000));

    WHOLE_CHECK_END(h, 0);
    const SRun run = Collect(h);
    WHOLE_CHECK_LOADING(run, plan, d);
    WHOLE_CHECK_UNLOADING(run, AutoTargets(plan), d);
    // The rule: the mean of the judged gauges in the newest record and in the
    // record three places earlier differ by at most 0.01 mm, first at the
    // last record and at no earlier record past the hold time.
    const SStage& last = run.stages.last();
    auto mean = [](const Data_Struct& r) {
        return (r.fWeiYi[0] + r.fWeiYi[1] + r.fWeiYi[2] + r.fWeiYi[3]) / 4.0;
    };
    auto stable = [&](int i) {
        return std::fabs(mean(last.rows[i]) - mean(last.rows[i - 3])) <= 0.01 + 0.0005;
    };
    const int n = last.rows.size();
    const int minimum = RecordsForHold(d.m_nXieZaiTime, d.m_nXieLastTime);
    QVERIFY2(n > minimum, "the rebound should have held the last stage beyond its hold time");
    QVERIFY(stable(n - 1));
    for (int i = minimum - 1; i < n - 1; ++i)
        QVERIFY2(!stable(i), qPrintable(QStringLiteral("stable already at record %1").arg(i + 1)));
    WHOLE_CHECK_TRACE(h, 0, AutoTrace(plan));
    WHOLE_CHECK_NO_ALARM(h, 0);
    WHOLE_CHECK_FILE(h, 0);
}

void TestWholeTest::manualUnloading_operatorAnswersThePrompts()
{
    CAcqHarness h;
    SPlan plan;
    plan.xieLevels = 3;
    QVERIFY(ApplyPlan(h.Exp(), plan));
    const CSetData& d = h.Exp()->m_SetData;
    h.Window().m_script.xieZaiAnswer = 0;
    h.Window().m_script.answerDelayMs = 20 * 1000;
    QStringList prompts;
    h.Window().onManualPrompt = [&](int slot, const QString& msg) {
        prompts.append(msg);
        h.Exp(slot)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEPROMPT] = false;
        // Told a new target, the operator opens the return valve; the box
        // stops at the target it was sent.
        if (msg.startsWith(QStringLiteral("当前控载值为")))
            OpenValve(h, slot);
    };
    h.Start();
    QVERIFY(h.RunUntilEnded(0, 48LL * 3600 * 1000));

    WHOLE_CHECK_END(h, 0);
    const SRun run = Collect(h);
    WHOLE_CHECK_LOADING(run, plan, d);
    const QVector<float> targets = ManualTargets(plan);
    WHOLE_CHECK_UNLOADING(run, targets, d);
    // One prompt per target, in order, then nothing over the limit.
    QStringList want;
    for (float t : targets)
        want.append(QStringLiteral("当前控载值为%1kN,请手动卸载到该值!").arg(double(t), 0, 'f', 0));
    QCOMPARE(prompts, want);
    // The last stage holds at zero: load and oil pressure written as 0.
    for (const Data_Struct& r : run.stages.last().rows) {
        QCOMPARE(r.fHeZai, 0.0f);
        QCOMPARE(r.fYouYa, 0.0f);
    }
    const QStringList messages = h.Messages();
    QCOMPARE(messages.count(JackManual()), 1);
    QVERIFY(!messages.contains(JackAuto()));
    WHOLE_CHECK_TRACE(h, 0, ManualTrace(plan));
    WHOLE_CHECK_LOG(h, 0, QStringLiteral("手动卸载!"), ManualTrace(plan).size());
    WHOLE_CHECK_NO_ALARM(h, 0);
    WHOLE_CHECK_FILE(h, 0);
}

QTEST_MAIN(TestWholeTest)
#include "tst_wholetest.moc"
