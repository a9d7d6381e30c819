/*
 * Checks the arithmetic that picks the next loading or unloading level from a plan, and what
 * stepping to that level changes in the working state. SetPlan gives a new CZEVExp its plan, the
 * data functions supply tables of start values and results, and the matching test functions run
 * GetNextLoad, GetNextUnLoad, NextJi or NextJiaHeZai on it. The standards catalogue in gCtrlInfo
 * is shared by the tests: it is filled once at the start, and the hold-time test both writes to it
 * and reads it back.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "ExpFixture.h"

#include <QtTest>

using ExpFixture::Same;

// The custom level lists travel through the test tables as a QVector<float>, and addColumn and
// QFETCH need types known to Qt's meta-type system.
Q_DECLARE_METATYPE(QVector<float>)

class TestSchedule : public QObject
{
    Q_OBJECT

private:
    // Custom loading and unloading are switched off and their 20 entries set to -1, the mark for
    // an unset level. A test that wants custom levels turns the switch on afterwards and
    // overwrites the first entries, so the remaining -1 values end its list.
    static void SetPlan(CZEVExp& exp, int kind, int guiFan, float first, float step, float max)
    {
        exp.m_SetInit.m_nExpType = kind;
        exp.m_SetData.m_nGuiFan = guiFan;
        exp.m_SetData.m_fFirstLoad = first;
        exp.m_SetData.m_fStep = step;
        exp.m_SetData.m_fMaxLoad = max;
        exp.m_SetData.m_bZiDingJia = false;
        exp.m_SetData.m_bZiDingXie = false;
        for (int k = 0; k < 20; ++k) {
            exp.m_SetData.m_fZiDingJia[k] = -1;
            exp.m_SetData.m_fZiDingXie[k] = -1;
        }
    }

private slots:
    // Runs once, before the tests. The hold-time test needs the full catalogue, since it uses the
    // fifth standard of kind 3.
    void initTestCase() { gCtrlInfo.InitFullGuiFan(); }

    // cur is the working level before the call and curAfter the one after it, because GetNextLoad
    // can change the level it starts from. The result carries an extra 0.00001: at 600 a float is
    // too coarse to hold it, at 50 it shows as 50.0000114.
    void nextLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("guiFan");
        QTest::addColumn<float>("max");
        QTest::addColumn<float>("cur");
        QTest::addColumn<QVector<float>>("custom");
        QTest::addColumn<float>("expected");
        QTest::addColumn<float>("curAfter");

        const QVector<float> none;
        // First level 400, step 200 throughout.
        QTest::newRow("plain_400_gives600") << 1 << 0 << 2000.f << 400.f << none << 600.f << 400.f;
        QTest::newRow("plain_1800_capsAt2000") << 1 << 0 << 2000.f << 1800.f << none << 2000.f << 1800.f;
        QTest::newRow("plain_1850_capsAt2000") << 1 << 0 << 2000.f << 1850.f << none << 2000.f << 1850.f;
        // 1799.5 + 200 = 1999.5 would leave a last level of half a unit, so a result this close to
        // the maximum is raised to it.
        QTest::newRow("plain_1799.5_nextWithin1OfMax")
            << 1 << 0 << 2000.f << 1799.5f << none << 2000.f << 1799.5f;
        QTest::newRow("plain_smallLoad_keepsNudge")
            << 1 << 0 << 2000.f << -150.f << none << 50.0000114f << -150.f;
        // Standard 2 of kind 0 goes up two steps from the first level, 400 + 2 * 200 = 800, and a
        // single step from 800.
        QTest::newRow("dbj15quick_400_doubleStep") << 0 << 2 << 2000.f << 400.f << none << 800.f << 400.f;
        QTest::newRow("dbj15quick_800_singleStep") << 0 << 2 << 2000.f << 800.f << none << 1000.f << 800.f;
        QTest::newRow("dbj15quick_1799.5_aboveMaxLess1")
            << 0 << 2 << 2000.f << 1799.5f << none << 2000.f << 1799.5f;
        // Standard 3 still doubles at 800, where standard 2 no longer does, and is down to a
        // single step at 1200.
        QTest::newRow("dgj32_400_doubleStep") << 0 << 3 << 2000.f << 400.f << none << 800.f << 400.f;
        QTest::newRow("dgj32_800_doubleStep") << 0 << 3 << 2000.f << 800.f << none << 1200.f << 800.f;
        QTest::newRow("dgj32_1200_singleStep") << 0 << 3 << 2000.f << 1200.f << none << 1400.f << 1200.f;
        QTest::newRow("dgj32_900_max1000_capped") << 0 << 3 << 1000.f << 900.f << none << 1000.f << 900.f;
        // Unlike the two rows that raise 1999.5 to 2000, standard 3 is capped only above the
        // maximum, so 1999.5 stands.
        QTest::newRow("dgj32_1799.5_notAboveMax")
            << 0 << 3 << 2000.f << 1799.5f << none << 1999.5f << 1799.5f;
        // The special rules belong to the compressive kind only.
        QTest::newRow("uplift_guiFan3_noSpecialRule") << 1 << 3 << 2000.f << 400.f << none << 600.f << 400.f;

        const QVector<float> custom{300, 700, 1000};
        QTest::newRow("custom_from0_first") << 0 << 0 << 2000.f << 0.f << custom << 300.f << 0.f;
        QTest::newRow("custom_from700_next") << 0 << 0 << 2000.f << 700.f << custom << 1000.f << 700.f;
        // 1000 is the last level set, so the entry after it, still -1, comes back: -1 + 0.00001 =
        // -0.99999. From 1200 no entry is as high as the current level, and the result is 0 +
        // 0.00001.
        QTest::newRow("custom_from1000_unsetLevel")
            << 0 << 0 << 2000.f << 1000.f << custom << -0.99999f << 1000.f;
        QTest::newRow("custom_from1200_beyondAll")
            << 0 << 0 << 2000.f << 1200.f << custom << 0.00001f << 1200.f;
        // 699.5 counts as already being at 700, so the answer is the level after it.
        QTest::newRow("custom_within1_ofLevel") << 0 << 0 << 2000.f << 699.5f << custom << 1000.f << 699.5f;
        // The fraction of a custom level is dropped: 300.7 comes back as 300.
        QTest::newRow("custom_truncatesLevel")
            << 0 << 0 << 2000.f << 0.f << QVector<float>{300.7f, 700} << 300.f << 0.f;
        // The next custom level, 1000, is returned although the plan's maximum is 900; what
        // changes is the working level, which goes from 700 to 900.
        QTest::newRow("custom_aboveMax_lowersCurrent")
            << 0 << 0 << 900.f << 700.f << custom << 1000.f << 900.f;
    }

    void nextLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, guiFan);
        QFETCH(float, max);
        QFETCH(float, cur);
        QFETCH(QVector<float>, custom);
        QFETCH(float, expected);
        QFETCH(float, curAfter);

        CZEVExp exp(0);
        SetPlan(exp, kind, guiFan, 400, 200, max);
        if (!custom.isEmpty()) {
            exp.m_SetData.m_bZiDingJia = true;
            for (int k = 0; k < custom.size(); ++k)
                exp.m_SetData.m_fZiDingJia[k] = custom[k];
        }
        exp.m_ExpParaTmp.m_fCurJi = cur;
        const float next = exp.GetNextLoad();
        // Ten significant digits, since the default six would print 50.0000114 as 50 and hide the
        // difference being tested.
        QVERIFY2(Same(next, expected), qPrintable(QString("got %1").arg(next, 0, 'g', 10)));
        QVERIFY(Same(exp.m_ExpParaTmp.m_fCurJi, curAfter));
    }

    // The plain rule is cur - step, with 0 once the counter reaches nSteps or when just 1 would
    // remain.
    void nextUnLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("guiFan");
        QTest::addColumn<QVector<float>>("custom");
        QTest::addColumn<float>("cur");
        QTest::addColumn<float>("step");
        QTest::addColumn<int>("nSteps");
        QTest::addColumn<int>("counter");
        QTest::addColumn<float>("expected");

        const QVector<float> none;
        QTest::newRow("step_1200_gives800") << 1 << 0 << none << 1200.f << 400.f << 5 << 2 << 800.f;
        QTest::newRow("step_401_leaves1_gives0") << 1 << 0 << none << 401.f << 400.f << 5 << 2 << 0.f;
        QTest::newRow("step_402_gives2") << 1 << 0 << none << 402.f << 400.f << 5 << 2 << 2.f;
        QTest::newRow("step_lastCounter_gives0") << 1 << 0 << none << 1200.f << 400.f << 5 << 5 << 0.f;
        // For standard 3 the target comes from the counter and the plan's step of 200, not from
        // cur or the step argument: 5 * 200 = 1000, then 3 * 200 = 600, then 0.
        QTest::newRow("dgj32_counter1_fiveSteps") << 0 << 3 << none << 1234.f << 400.f << 5 << 1 << 1000.f;
        QTest::newRow("dgj32_counter2_threeSteps") << 0 << 3 << none << 50.f << 400.f << 5 << 2 << 600.f;
        QTest::newRow("dgj32_counter3_zero") << 0 << 3 << none << 1234.f << 400.f << 5 << 3 << 0.f;
        QTest::newRow("dbj15quick_plainStep") << 0 << 2 << none << 1200.f << 400.f << 5 << 1 << 800.f;

        const QVector<float> custom{1500, 1000, 500};
        // The custom list runs downwards and the first level below the current one is the target:
        // from 1200 it passes over 1500 and gives 1000. An unset entry gives 0.
        QTest::newRow("custom_from2000_first") << 0 << 0 << custom << 2000.f << 400.f << 5 << 1 << 1500.f;
        QTest::newRow("custom_from1000_next") << 0 << 0 << custom << 1000.f << 400.f << 5 << 2 << 500.f;
        QTest::newRow("custom_from500_unset_gives0") << 0 << 0 << custom << 500.f << 400.f << 5 << 3 << 0.f;
        QTest::newRow("custom_from1200_between") << 0 << 0 << custom << 1200.f << 400.f << 5 << 2 << 1000.f;
        // The counter equals nSteps, which ends a plain unload at 0, yet the custom list still
        // gives 1500.
        QTest::newRow("custom_counterIgnored") << 0 << 0 << custom << 2000.f << 400.f << 5 << 5 << 1500.f;
        // Every level set and the current one below all: the target stays.
        QTest::newRow("custom_belowAll_staysAtCur")
            << 0 << 0 << QVector<float>{1500, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600} << 300.f
            << 400.f << 5 << 2 << 300.f;
        // Ten levels are set and the entry after them is still -1. Reaching it would give 0, so a
        // result of 600 shows that the search ends with the tenth.
        QTest::newRow("custom_atTenth_staysAtTenth")
            << 0 << 0 << QVector<float>{1500, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600} << 600.f
            << 400.f << 5 << 2 << 600.f;
    }

    void nextUnLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, guiFan);
        QFETCH(QVector<float>, custom);
        QFETCH(float, cur);
        QFETCH(float, step);
        QFETCH(int, nSteps);
        QFETCH(int, counter);
        QFETCH(float, expected);

        CZEVExp exp(0);
        SetPlan(exp, kind, guiFan, 400, 200, 2000);
        if (!custom.isEmpty()) {
            exp.m_SetData.m_bZiDingXie = true;
            for (int k = 0; k < custom.size(); ++k)
                exp.m_SetData.m_fZiDingXie[k] = custom[k];
        }
        const float next = exp.GetNextUnLoad(cur, step, nSteps, counter);
        QVERIFY2(Same(next, expected), qPrintable(QString("got %1").arg(next, 0, 'g', 10)));
    }

    // Without arguments the same rule takes its four inputs from m_ExpParaTmp: 1600 - 400 = 1200
    // at count 1 of 5, and 0 at count 5.
    void nextUnLoad_noArguments_usesWorkingState()
    {
        CZEVExp exp(0);
        SetPlan(exp, 1, 0, 400, 200, 2000);
        exp.m_ExpParaTmp.m_nCurXie = 1600;
        exp.m_ExpParaTmp.m_nXieStep = 400;
        exp.m_ExpParaTmp.m_nXieNum = 5;
        exp.m_ExpParaTmp.m_nXieCount = 1;
        QVERIFY(Same(exp.GetNextUnLoad(), 1200.f));
        exp.m_ExpParaTmp.m_nXieCount = 5;
        QVERIFY(Same(exp.GetNextUnLoad(), 0.f));
    }

    void nextJi_advance_setsLevelAndMarksNewLevel()
    {
        CZEVExp exp(0);
        SetPlan(exp, 1, 0, 400, 200, 2000);
        exp.m_ExpParaTmp.m_fCurJi = 400;
        // The record and the new-level flag start at values other than the expected -1 and true,
        // so the checks pass only if NextJi sets both.
        exp.m_nJiRecord = 7;
        exp.m_ExpParaTmp.m_bNewJi = false;
        exp.NextJi(true);
        QVERIFY(Same(exp.m_ExpParaTmp.m_fCurJi, 600.f));
        QCOMPARE(exp.m_nJiRecord, -1);
        QVERIFY(exp.m_ExpParaTmp.m_bNewJi);
    }

    void nextJi_noAdvance_keepsLevel()
    {
        CZEVExp exp(0);
        SetPlan(exp, 1, 0, 400, 200, 2000);
        exp.m_ExpParaTmp.m_fCurJi = 400;
        exp.NextJi(false);
        QVERIFY(Same(exp.m_ExpParaTmp.m_fCurJi, 400.f));
        QCOMPARE(exp.m_nJiRecord, -1);
    }

    // The hold time follows the level after the optional advance: 720 within 1 of the maximum of
    // 2000, otherwise 60. So 1800 advances to 2000 and gives 720, while 1400 advances to 1600 and
    // gives 60.
    void nextJi_selfBalancedStandard4_holdTimeInPlanAndCatalogue_data()
    {
        QTest::addColumn<float>("cur");
        QTest::addColumn<bool>("advance");
        QTest::addColumn<int>("holdTime");
        QTest::newRow("atMax_noAdvance_720") << 2000.f << false << 720;
        QTest::newRow("within1OfMax_720") << 1999.f << false << 720;
        QTest::newRow("belowMax_60") << 1600.f << false << 60;
        QTest::newRow("advanceToMax_720") << 1800.f << true << 720;
        QTest::newRow("advanceBelowMax_60") << 1400.f << true << 60;
    }

    void nextJi_selfBalancedStandard4_holdTimeInPlanAndCatalogue()
    {
        QFETCH(float, cur);
        QFETCH(bool, advance);
        QFETCH(int, holdTime);
        QVERIFY2(gCtrlInfo.GetGuiFanNum(3) > 4, "the catalogue has a fifth self-balanced standard");

        CZEVExp exp(0);
        SetPlan(exp, 3, 4, 400, 200, 2000);
        exp.m_SetData.m_nJiTime = 1;
        // Plan and catalogue both start at 1, a value no row expects, so NextJi must write the new
        // hold time to both.
        gCtrlInfo.SetGuiFanJiTime(3, 4, 1, 1);
        exp.m_ExpParaTmp.m_fCurJi = cur;
        exp.NextJi(advance);
        if (!advance)
            QVERIFY(Same(exp.m_ExpParaTmp.m_fCurJi, cur));
        QCOMPARE(exp.m_SetData.m_nJiTime, holdTime);
        CExpGuiFanItem item;
        QVERIFY(gCtrlInfo.GetGuiFanItem(3, 4, 1, item));
        QCOMPARE(item.m_nJiTime, holdTime);
    }

    // Also at the maximum, but with standard 3 instead of 4: the plan's own 45 must survive.
    void nextJi_otherSelfBalancedStandard_leavesHoldTime()
    {
        CZEVExp exp(0);
        SetPlan(exp, 3, 3, 400, 200, 2000);
        exp.m_SetData.m_nJiTime = 45;
        exp.m_ExpParaTmp.m_fCurJi = 2000;
        exp.NextJi(false);
        QCOMPARE(exp.m_SetData.m_nJiTime, 45);
    }

    // 600 + 200 = 800 becomes both the current level and the target, and loading is switched on.
    // Target, loading flag and record start at other values so that each change is seen.
    void nextJiaHeZai_makesNextLevelTheTarget()
    {
        CZEVExp exp(0);
        SetPlan(exp, 1, 0, 400, 200, 2000);
        exp.m_ExpParaTmp.m_fCurJi = 600;
        exp.m_ExpParaTmp.m_fTarget = 0;
        exp.m_ExpParaTmp.m_bJiaZai = false;
        exp.m_nJiRecord = 3;
        exp.NextJiaHeZai();
        QVERIFY(Same(exp.m_ExpParaTmp.m_fCurJi, 800.f));
        QVERIFY(Same(exp.m_ExpParaTmp.m_fTarget, 800.f));
        QVERIFY(exp.m_ExpParaTmp.m_bJiaZai);
        QCOMPARE(exp.m_nJiRecord, -1);
        QVERIFY(exp.m_ExpParaTmp.m_bNewJi);
    }
};

// Runs on QCoreApplication, so no display is needed. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
