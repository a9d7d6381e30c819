/*
 * Compares a finished run with what its plan predicts. Collect copies the harness readings into an
 * SRun and splits loading from unloading, so it has to be called after the run has ended. The
 * expected values come from LoadLevels, AutoTrace and ManualTrace, and from the target list the
 * caller passes in. The comparisons are macros because a failing QVERIFY or QCOMPARE returns from
 * the function it stands in: inside a helper function it would leave only the helper, and the test
 * would carry on.
 */
#pragma once

// The checks every whole test goes through once it has ended: end state and
// end text, the loading stages at their record times, every unloading stage
// at its target with its records and its end, the log of the unloading, no
// alarm, and the test file read back identical.
#include "tst_wholetest_fixture.h"

#include <QtTest>

namespace WholeTest {

// The run as the checks see it: one flat list of readings and the same readings grouped into
// stages. The stages hold their own copies of the rows, so changing one list does not change the
// other.
struct SRun
{
    QVector<Data_Struct> readings;
    // Consecutive readings of one level. A level reached once while loading and again while
    // unloading gives two stages, so a stage is found by its position and not by its level.
    QVector<SStage> stages;
    // Also the index in stages of the first unloading stage. Levels of 400, 800, 1200, 800, 400
    // and 120 give 3, and stages[3] is the 800 of the unloading.
    int loading = 0; // loading stages (the first ones)
};

// Counts the loading stages from the levels alone, without asking the thread for its state.
// Without readings there are no stages and loading stays 0.
inline SRun Collect(const CAcqHarness& h, int slot = 0)
{
    SRun r;
    r.readings = h.Readings(slot);
    r.stages = Stages(r.readings);
    for (const SStage& s : r.stages) {
        // The first stage counts without a comparison, as there is nothing before it. Each later
        // one has to stand more than 0.5 above the last one counted. The first that does not ends
        // the count for good, so a rise later in the run is never taken for loading.
        if (!r.loading || s.level > r.stages[r.loading - 1].level + 0.5f)
            ++r.loading;
        else
            break;
    }
    return r;
}

// The loading levels of the plan, first to maximum.
inline QVector<float> LoadLevels(const SPlan& p)
{
    QVector<float> v;
    // Stopping 0.5 short of the maximum keeps rounding in the repeated float addition from adding
    // a level almost equal to the maximum. With 400, 400 and 1200 the loop gives 400 and 800,
    // since 1200 is not below 1199.5. The step must be positive, or the loop does not end.
    for (float l = p.first; l < p.max - 0.5f; l += p.step)
        v.append(l);
    // The maximum is added exactly as planned, even when the steps do not meet it: 400, 400 and
    // 1000 give 400, 800 and 1000.
    v.append(p.max);
    return v;
}

// The common end of a test whose last unloading stage completed.
#define WHOLE_CHECK_END(h, slot)                                                                             \
    do {                                                                                                     \
        QVERIFY(!(h).Thread(slot)->isRunning());                                                             \
        QCOMPARE((h).ShownStates(slot).last(), int(QueryThread::STATE_COMPLETE));                            \
        QVERIFY((h).ExpWords(slot).contains(262));                                                           \
        QCOMPARE((h).Messages(slot).last(), WholeTest::End());                                               \
        QVERIFY((h).Exp(slot)->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEEND]);                             \
        QVERIFY((h).Exp(slot)->m_ExpParaTmp.m_bRun0);                                                        \
    } while (0)

// Loading: the plan's levels in order, every record but a stage's closing one
// at the loading record times.
#define WHOLE_CHECK_LOADING(run, plan, d)                                                                    \
    do {                                                                                                     \
        const QVector<float> levels = WholeTest::LoadLevels(plan);                                           \
        QCOMPARE((run).loading, levels.size());                                                              \
        for (int i = 0; i < levels.size(); ++i) {                                                            \
            QCOMPARE((run).stages[i].level, levels[i]);                                                      \
            WholeTest::SStage open = (run).stages[i];                                                        \
            if (open.rows.size() > 2)                                                                        \
                open.rows.removeLast();                                                                      \
            const QString why = WholeTest::CheckSchedule(open, (d).m_nJiaZaiTime, 5);                        \
            QVERIFY2(why.isEmpty(), qPrintable(why));                                                        \
        }                                                                                                    \
    } while (0)

// Unloading: the targets in order, each stage's records at the unloading
// record times, each stage that is not the last ended as soon as its records
// reach the hold time, the last one held at least its hold time.
#define WHOLE_CHECK_UNLOADING(run, targets, d)                                                               \
    do {                                                                                                     \
        QCOMPARE((run).stages.size(), (run).loading + (targets).size());                                     \
        const int perStage = WholeTest::RecordsForHold((d).m_nXieZaiTime, (d).m_nXieTime);                   \
        const int lastMin = WholeTest::RecordsForHold((d).m_nXieZaiTime, (d).m_nXieLastTime);                \
        for (int i = 0; i < (targets).size(); ++i) {                                                         \
            const WholeTest::SStage& s = (run).stages[(run).loading + i];                                    \
            QCOMPARE(s.level, (targets)[i]);                                                                 \
            const QString why = WholeTest::CheckSchedule(s, (d).m_nXieZaiTime, 5);                           \
            QVERIFY2(why.isEmpty(), qPrintable(why));                                                        \
            if (i + 1 < (targets).size()) {                                                                  \
                QCOMPARE(s.rows.size(), perStage);                                                           \
                QVERIFY(s.Offset(s.rows.size() - 1) >= qint64((d).m_nXieTime) * 60);                         \
            } else {                                                                                         \
                QVERIFY(s.rows.size() >= lastMin);                                                           \
                QVERIFY(s.Offset(s.rows.size() - 1) >= qint64((d).m_nXieLastTime) * 60);                     \
            }                                                                                                \
        }                                                                                                    \
    } while (0)

// No alarm of the thread or the bus in a clean run.
#define WHOLE_CHECK_NO_ALARM(h, slot)                                                                        \
    do {                                                                                                     \
        for (const CAcqHarness::Event& e : (h).Warnings(slot))                                               \
            QVERIFY2(false, qPrintable(QStringLiteral("warning %1 at %2 s").arg(e.a).arg(e.ms / 1000)));     \
        for (const CAcqHarness::Event& e : (h).Events(CAcqHarness::EV_TICKWARNING, slot))                    \
            QVERIFY2(e.a == 103 || e.a == 101,                                                               \
                     qPrintable(QStringLiteral("tick warning %1 at %2 s").arg(e.a).arg(e.ms / 1000)));       \
    } while (0)

// The trace entries of an automatic unloading, as the log holds them.
inline QVector<CAcqHarness::Event> UnloadTrace(const CAcqHarness& h, int slot = 0)
{
    // Serves the manual unloading as well, since ManualTrace opens with the same key.
    QVector<CAcqHarness::Event> out;
    bool on = false;
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_LOG, slot)) {
        // The key comes back at later unloading steps, so only its first appearance switches the
        // collecting on. Whatever was logged before it is left out.
        if (e.text == QLatin1String("nMax:ZJS") && !on)
            on = true;
        // There is no closing key: every log event after the start is kept, so an unexpected entry
        // at the end shows up as a wrong count in WHOLE_CHECK_TRACE.
        if (on)
            out.append(e);
    }
    return out;
}

// One expected log entry: the key is compared with the event's text, a with its fa and b with its
// fb.
struct STrace
{
    const char* key;
    float a;
    float b;
};

// Three opening entries, then five per unloading step: three levels give 3 + 3 * 5 = 18 entries.
// WHOLE_CHECK_TRACE compares them by position, so the order of the appends matters as much as the
// values.
inline QVector<STrace> AutoTrace(const SPlan& p)
{
    // qMax keeps a plan without unloading levels from dividing by zero; the loop below then does
    // not run and only the opening entries remain. For 1200 and 3 levels the step is 400.
    const float step = float(double(p.max) / qMax(p.xieLevels, 1));
    const float levels = float(p.xieLevels);
    QVector<STrace> v{{"nMax:ZJS", p.max, levels}, {"AVG:TS", step, 0}, {"CJS:ZJS", 0, levels}};
    // The load each step starts from: 1200, 800 and 400 for a maximum of 1200 in three steps.
    float cur = p.max;
    for (int k = 1; k <= p.xieLevels; ++k) {
        // The last step is set to 0 and not calculated, because the step was rounded to float:
        // 1000 in 3 levels would leave about -0.00003, and QCOMPARE matches 0 only with 0. The
        // trace shows 0 here although AutoTargets ends at 10 % of the maximum, which is 120 for
        // 1200.
        const float next = k == p.xieLevels ? 0.0f : float(double(p.max) - k * double(step));
        v.append({"nMax:nCount", cur, levels});
        v.append({"nMax:ZJS", next, levels});
        v.append({"AVG:TS", step, 1});
        v.append({"CJS:ZJS", float(k), levels});
        v.append({"nMax:AutoXie", next, 0});
        cur = k == p.xieLevels ? 0.1f * p.max : next;
    }
    return v;
}

// Same opening as AutoTrace, but with three entries per step and none for the first step: three
// levels give 3 + 2 * 3 = 9 entries.
inline QVector<STrace> ManualTrace(const SPlan& p)
{
    const float step = float(double(p.max) / qMax(p.xieLevels, 1));
    const float levels = float(p.xieLevels);
    QVector<STrace> v{{"nMax:ZJS", p.max, levels}, {"AVG:TS", step, 0}, {"CJS:ZJS", 0, levels}};
    // Starts at 2, so for a maximum of 1200 in three levels the entries carry 400 and 0. The first
    // target of 800 is in ManualTargets but has no entries of its own here.
    for (int k = 2; k <= p.xieLevels; ++k) {
        const float next = k == p.xieLevels ? 0.0f : float(double(p.max) - k * double(step));
        v.append({"nMax:ZJS", next, levels});
        v.append({"AVG:TS", step, 1});
        v.append({"CJS:ZJS", float(k), levels});
    }
    return v;
}

// The sizes are compared first, so a missing entry fails there and got[i] stays within range.
// QCOMPARE allows floats a small relative difference, but an expected 0 has to be met exactly. The
// expected argument must not name a caller's variable called want or got, as it would refer to the
// macro's own.
#define WHOLE_CHECK_TRACE(h, slot, expected)                                                                 \
    do {                                                                                                     \
        const QVector<CAcqHarness::Event> got = WholeTest::UnloadTrace(h, slot);                             \
        const QVector<WholeTest::STrace> want = (expected);                                                  \
        QCOMPARE(got.size(), want.size());                                                                   \
        for (int i = 0; i < want.size(); ++i) {                                                              \
            QCOMPARE(got[i].text, QString::fromLatin1(want[i].key));                                         \
            QCOMPARE(got[i].fa, want[i].a);                                                                  \
            QCOMPARE(got[i].fb, want[i].b);                                                                  \
        }                                                                                                    \
    } while (0)

// The test's log from the unloading choice on: the choice, then one kind-5
// row per trace entry (the window logs each one).
#define WHOLE_CHECK_LOG(h, slot, choiceText, traceCount)                                                     \
    do {                                                                                                     \
        const QVector<Log_Struct> log = (h).Log(slot);                                                       \
        int at = -1;                                                                                         \
        for (int i = 0; i < log.size(); ++i)                                                                 \
            if (log[i].strText == (choiceText))                                                              \
                at = i;                                                                                      \
        QVERIFY(at >= 0);                                                                                    \
        QCOMPARE(log.size(), at + 1 + (traceCount));                                                         \
        for (int i = at + 1; i < log.size(); ++i)                                                            \
            QCOMPARE(log[i].nType, 5);                                                                       \
    } while (0)

// FileRoundTrip writes the test file itself and reads it into a fresh test object. An empty text
// means agreement; otherwise the text names the first difference and becomes the failure message.
#define WHOLE_CHECK_FILE(h, slot)                                                                            \
    do {                                                                                                     \
        const QString why = WholeTest::FileRoundTrip((h).Exp(slot));                                         \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                            \
    } while (0)

} // namespace WholeTest
