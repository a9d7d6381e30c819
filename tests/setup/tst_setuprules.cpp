/*
 * Calls the set-up rules directly and compares the records, lists and limits they return with
 * worked values. Each slot whose name ends in _data fills a table, and Qt Test runs the slot of
 * the same name without that ending once per row, handing it the columns by name through QFETCH.
 * MakeType builds a small catalogue whose numbers tell which standard, variant and interval they
 * came from, so a value copied from the wrong place shows up. The tests build their own records
 * and can run in any order; one of them also fills the catalogue in the global gCtrlInfo and reads
 * it back.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CSetConversion.h"
#include "CSetConversionYaLi.h"
#include "CSetData.h"
#include "CSetInit.h"
#include "CSetSensor.h"
#include "CSetupFields.h"
#include "CSetupRules.h"

#include <QtTest>

// The set-up rules without any dialog: the standard list and what a standard,
// a type and a unit do to the records, the enabled-state matrix, the plan
// checks, and the field limits the keypads get.
class TestSetupRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a table with its test by name alone, so renaming one of the two means renaming
    // the other. A slot without a table, such as applyStandard, runs once.
    void standardList_positionMapsToCatalogueIndex_data();
    void standardList_positionMapsToCatalogueIndex();
    void standardList_cyclicHorizontal_realCatalogueSkipsThird();
    void applyStandard_copiesChosenItem_outsideListOnlyStoresQuick();
    void scheduleStates_matrix_data();
    void scheduleStates_matrix();
    void typeChange_setsDirectionsLoadTimeDecimalsAndModes_data();
    void typeChange_setsDirectionsLoadTimeDecimalsAndModes();
    void standardChange_convergenceFixesPlan();
    void capacity_kPaHeldAsKn_data();
    void capacity_kPaHeldAsKn();
    void checkPlan_refusalsInOrder_data();
    void checkPlan_refusalsInOrder();
    void stepLight_staysInOneToNine_data();
    void stepLight_staysInOneToNine();
    void coefficients_data();
    void coefficients();
    void numbers_dashReadsZero_data();
    void numbers_dashReadsZero();
    void setFields_limits_data();
    void setFields_limits();
    void setFields_textLengths();
    void pegFields_segmentsBoundByPileLength();
    void plainNames_data();
    void plainNames();
};

namespace {

// A type entry with count standards "S0" ...; the last is the custom one.
CExp MakeType(int count)
{
    CExp exp;
    for (int i = 0; i < count; ++i) {
        CExpGuiFan g;
        g.m_nIndex = i;
        // The custom entry is last whatever the count, so MakeType(1) gives a type with nothing
        // but the custom standard.
        g.m_strCode = i == count - 1 ? QStringLiteral("自定义") : QStringLiteral("S%1").arg(i);
        for (int m = 0; m < 2; ++m) {
            for (int k = 0; k < 9; ++k) {
                // The digits name the source: standard 1, variant 1, interval 0 gives 110. As k
                // stops at 8 it never spills into the variant's digit. Expected values in the
                // ApplyStandard test are worked out from these formulas, so changing one here
                // means changing them there.
                g.m_Item[m].m_nJiaZaiTime[k] = 100 * i + 10 * m + k;
                g.m_Item[m].m_nXieZaiTime[k] = 200 * i + 10 * m + k;
            }
            // Standard 1, variant 1 gives 0.2 + 1 = 1.2.
            g.m_Item[m].m_fWenDown = 0.1f * (i + 1) + m;
            g.m_Item[m].m_nWenCiShu = i + m + 1;
            // This value and the three after it differ by variant only, so they show which of the
            // two items was copied but not which standard it belongs to.
            g.m_Item[m].m_nWenTime = 60 + m;
            g.m_Item[m].m_nXieTime = 15 + m;
            g.m_Item[m].m_nXieLastTime = 120 + m;
            g.m_Item[m].m_nJiTime = 30 + m;
        }
        exp.m_vecGuiFan.append(g);
    }
    return exp;
}

} // namespace

// The third entry, index 2, drops out only when type 10 and method 0 meet. The rows vary one of
// the two at a time: type 10 with method 1 keeps all four, and type 5 with method 0 keeps its full
// list.
void TestSetupRules::standardList_positionMapsToCatalogueIndex_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("indexes"); // catalogue index of each position

    QTest::newRow("compressive: positions are indexes") << 0 << 0 << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("horizontal maintained load: all four") << 10 << 1 << 4 << QList<int>{0, 1, 2, 3};
    QTest::newRow("horizontal cyclic: the third left out") << 10 << 0 << 4 << QList<int>{0, 1, 3};
    // With two entries there is no index 2 to leave out, so the list must stay whole rather than
    // lose its last one.
    QTest::newRow("horizontal cyclic, two standards") << 10 << 0 << 2 << QList<int>{0, 1};
    QTest::newRow("plate test on method 0 keeps its list") << 5 << 0 << 3 << QList<int>{0, 1, 2};
}

// Checks the mapping in both directions. In the cyclic row position 2 must give index 3, and index
// 3 must give position 2; a caller that used the position as an index would pick the standard that
// was left out.
void TestSetupRules::standardList_positionMapsToCatalogueIndex()
{
    QFETCH(int, type);
    QFETCH(int, method);
    QFETCH(int, count);
    QFETCH(QList<int>, indexes);

    const CExp exp = MakeType(count);
    const CStandardList list = CStandardList::Build(exp, type, method);
    QCOMPARE(list.Count(), indexes.size());
    for (int p = 0; p < indexes.size(); ++p) {
        QCOMPARE(list.IndexAt(p), indexes.at(p));
        QCOMPARE(list.PositionOf(indexes.at(p)), p);
        QCOMPARE(list.CodeAt(p), exp.m_vecGuiFan.at(indexes.at(p)).m_strCode);
    }
    // One step outside either end gives -1 instead of reading past the list.
    QCOMPARE(list.IndexAt(-1), -1);
    QCOMPARE(list.IndexAt(indexes.size()), -1);
    // An index that is in the catalogue but not on offer has no position. In the cyclic row this
    // is index 2; where the list is complete the loop has nothing to check.
    for (int i = 0; i < count; ++i) {
        if (!indexes.contains(i))
            QCOMPARE(list.PositionOf(i), -1);
    }
}

void TestSetupRules::standardList_cyclicHorizontal_realCatalogueSkipsThird()
{
    // The global catalogue has to be filled before GetExp can copy type 10 out of it.
    gCtrlInfo.InitFullGuiFan();
    CExp exp;
    QVERIFY(gCtrlInfo.GetExp(10, exp));
    // Guards the reads of entries 0, 1 and 3 below: a failed QCOMPARE leaves the test at once, so
    // a shorter catalogue is reported instead of indexed out of range.
    QCOMPARE(exp.m_vecGuiFan.size(), 4);
    const CStandardList list = CStandardList::Build(exp, 10, 0);
    // The extra parentheses keep the commas of the braced list from being taken as further macro
    // arguments.
    QCOMPARE(list.Codes(), (QVector<QString>{exp.m_vecGuiFan[0].m_strCode, exp.m_vecGuiFan[1].m_strCode,
                                             exp.m_vecGuiFan[3].m_strCode}));
    // What the list shows at position 2 is the custom standard, and that is what it selects.
    QCOMPARE(list.IndexAt(2), 3);
    QVERIFY(CSetupRules::IsCustom(exp, list.IndexAt(2)));
}

// ApplyStandard takes the catalogue index, not the list position, and the quick flag picks one of
// the standard's two items: false the first, true the second.
void TestSetupRules::applyStandard_copiesChosenItem_outsideListOnlyStoresQuick()
{
    const CExp exp = MakeType(3);
    CSetData plan;
    plan.m_nQuick = 0;
    // Standard 1, quick: every value below comes from i = 1 and m = 1 in MakeType, for example 100
    // + 10 + 8 = 118 for the ninth loading interval and 200 + 10 + 4 = 214 for the fifth unloading
    // one.
    QVERIFY(CSetupRules::ApplyStandard(plan, exp, 1, true));
    QCOMPARE(plan.m_nQuick, 1);
    QCOMPARE(plan.m_nJiaZaiTime[0], 110);
    QCOMPARE(plan.m_nJiaZaiTime[8], 118);
    QCOMPARE(plan.m_nXieZaiTime[4], 214);
    QCOMPARE(plan.m_fWenDown, 1.2f);
    QCOMPARE(plan.m_nWenCiShu, 3);
    QCOMPARE(plan.m_nWenTime, 61);
    QCOMPARE(plan.m_nXieTime, 16);
    QCOMPARE(plan.m_nXieLastTime, 121);
    QCOMPARE(plan.m_nJiTime, 31);

    // Standard 0, not quick. The first interval is now 0, so a copy that skipped zero values would
    // leave the 110 from the call before.
    QVERIFY(CSetupRules::ApplyStandard(plan, exp, 0, false));
    QCOMPARE(plan.m_nQuick, 0);
    QCOMPARE(plan.m_nJiaZaiTime[0], 0);
    QCOMPARE(plan.m_nJiTime, 30);

    const CSetData before = plan;
    // With three standards, 3 is the first index past the end. Both calls return false and leave
    // the times alone, yet the quick flag goes from 0 to 1, so a caller must not take false to
    // mean that the plan is untouched.
    QVERIFY(!CSetupRules::ApplyStandard(plan, exp, 3, true));
    QVERIFY(!CSetupRules::ApplyStandard(plan, exp, -1, true));
    QCOMPARE(plan.m_nQuick, 1);
    QCOMPARE(plan.m_nJiaZaiTime[0], before.m_nJiaZaiTime[0]);
    QCOMPARE(plan.m_nJiTime, before.m_nJiTime);
}

// The rows follow a few rules. The schedule opens only for the custom standard. There, quick opens
// the quick time and its absence opens the stability fields, so those two are never open together.
// A fixed standard opens neither.
void TestSetupRules::scheduleStates_matrix_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("quickAllowed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("method");
    // schedule, quick box enabled, quick checked, quick time, stability
    QTest::addColumn<QList<bool>>("states");

    QTest::newRow("fixed standard") << false << false << true << 0 << 0
                                    << QList<bool>{false, true, false, false, false};
    QTest::newRow("fixed standard, quick")
        << false << true << true << 0 << 0 << QList<bool>{false, true, true, false, false};
    QTest::newRow("fixed without quick variant")
        << false << false << false << 0 << 0 << QList<bool>{false, false, false, false, false};
    QTest::newRow("custom") << true << false << true << 0 << 0 << QList<bool>{true, true, false, false, true};
    QTest::newRow("custom, quick") << true << true << true << 0 << 0
                                   << QList<bool>{true, true, true, true, false};
    // Enabled and checked are separate: here the box is disabled but still shows the quick flag it
    // was given.
    QTest::newRow("horizontal maintained load: no quick box")
        << false << true << true << 10 << 1 << QList<bool>{false, false, true, false, false};
    // The same input with method 0 also clears the check mark, although quick is true.
    QTest::newRow("horizontal cyclic: quick never checked")
        << false << true << true << 10 << 0 << QList<bool>{false, false, false, false, false};
}

void TestSetupRules::scheduleStates_matrix()
{
    QFETCH(bool, custom);
    QFETCH(bool, quick);
    QFETCH(bool, quickAllowed);
    QFETCH(int, type);
    QFETCH(int, method);
    QFETCH(QList<bool>, states);

    const SScheduleStates s = CSetupRules::ScheduleStates(custom, quick, quickAllowed, type, method);
    // The members are listed in the order of the states column; swapping two here would compare
    // the wrong pairs. The outer parentheses protect the commas from the macro.
    QCOMPARE((QList<bool>{s.bSchedule, s.bQuickBox, s.bQuickChecked, s.bQuickTime, s.bStability}), states);
}

// Types 1 and 2 turn the channel directions to false, type 3 alone gets the long loading time, and
// type 9 alone ends with 3 decimals.
void TestSetupRules::typeChange_setsDirectionsLoadTimeDecimalsAndModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("extending"); // every channel "伸长"
    QTest::addColumn<int>("maxJiaTime");
    QTest::addColumn<int>("decimals");

    QTest::newRow("compressive") << 0 << true << 600 << 2;
    QTest::newRow("uplift") << 1 << false << 600 << 2;
    QTest::newRow("rock anchor") << 2 << false << 600 << 2;
    QTest::newRow("self-balanced") << 3 << true << 10000 << 2;
    QTest::newRow("rock foundation keeps 3 decimals") << 9 << true << 600 << 3;
    QTest::newRow("horizontal") << 10 << true << 600 << 2;
}

void TestSetupRules::typeChange_setsDirectionsLoadTimeDecimalsAndModes()
{
    QFETCH(int, type);
    QFETCH(bool, extending);
    QFETCH(int, maxJiaTime);
    QFETCH(int, decimals);

    CSetData plan;
    CSetSensor sensors;
    // The modes and the loading time start at values no row expects, so each must really be
    // written. The 3 decimals serve both outcomes: most types must bring them down to 2, type 9
    // must end with 3.
    plan.m_nDecimals = 3;
    plan.m_nMode1 = 7;
    plan.m_nMode2 = 8;
    plan.m_nMaxJiaTime = 1234;
    // Each channel starts opposite to the expected direction, so a channel that is skipped fails
    // the check below.
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        sensors.m_bFangXiang[i] = !extending;
    CSetupRules::ApplyTypeChange(plan, sensors, type);
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        QCOMPARE(sensors.m_bFangXiang[i], extending);
    QCOMPARE(plan.m_nMaxJiaTime, maxJiaTime);
    QCOMPARE(plan.m_nDecimals, decimals);
    QCOMPARE(plan.m_nMode1, 1);
    QCOMPARE(plan.m_nMode2, 0);
}

// Both calls work on the same plan. The first, without convergence, resets the mode from 5 to 1
// and leaves the stages and the custom flags; the second therefore still starts from 12 stages and
// set flags, and has to change them itself.
void TestSetupRules::standardChange_convergenceFixesPlan()
{
    CSetData plan;
    plan.m_fMaxLoad = 2000;
    plan.m_nJiNum = 12;
    plan.m_nXieJiNum = 6;
    plan.m_fFirstLoad = 400;
    plan.m_bZiDingJia = true;
    plan.m_bZiDingXie = true;
    plan.m_nMode1 = 5;
    CSetupRules::ApplyStandardChange(plan, false);
    QCOMPARE(plan.m_nJiNum, 12);
    QCOMPARE(plan.m_nMode1, 1);
    QVERIFY(plan.m_bZiDingJia);

    CSetupRules::ApplyStandardChange(plan, true);
    QCOMPARE(plan.m_nJiNum, 10);
    QCOMPARE(plan.m_nXieJiNum, 3);
    // 600 is three tenths of the 2000 maximum, replacing the 400 entered before.
    QCOMPARE(plan.m_fFirstLoad, 600.0f);
    QVERIFY(!plan.m_bZiDingJia);
    QVERIFY(!plan.m_bZiDingXie);
}

// Stored is entered times area when the unit is kPa: 100 × 2 = 200, and showing it divides again,
// 200 ÷ 2 = 100. Without a usable area the number passes unchanged both ways, which keeps the
// display from dividing by zero.
void TestSetupRules::capacity_kPaHeldAsKn_data()
{
    QTest::addColumn<float>("entered");
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    QTest::addColumn<float>("stored");

    QTest::newRow("kN stays") << 100.0f << false << 2.0f << 100.0f;
    QTest::newRow("kPa times area") << 100.0f << true << 2.0f << 200.0f;
    QTest::newRow("kPa without area") << 100.0f << true << 0.0f << 100.0f;
    // An area this small counts as none; multiplied, 100 would be stored as 0.0005.
    QTest::newRow("kPa on a tiny area") << 100.0f << true << 0.000005f << 100.0f;
}

void TestSetupRules::capacity_kPaHeldAsKn()
{
    QFETCH(float, entered);
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(float, stored);
    // The two functions have to agree on when an area is usable. If only one of them converted,
    // the capacity would change each time it is stored and shown again.
    QCOMPARE(CSetupRules::StoredCapacity(entered, kPa, area), stored);
    QCOMPARE(CSetupRules::ShownCapacity(stored, kPa, area), entered);
}

// Only one refusal is returned, so the rows also fix which comes first: maximum load, then loading
// stages, then unloading stages.
void TestSetupRules::checkPlan_refusalsInOrder_data()
{
    QTest::addColumn<float>("maxLoad");
    QTest::addColumn<int>("jiNum");
    QTest::addColumn<int>("xieJiNum");
    QTest::addColumn<float>("area");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("refusal");

    // The enum travels as int, so the table and the failure messages need no registered type for
    // it.
    const int none = int(EPlanRefusal::None);
    QTest::newRow("good") << 2000.0f << 10 << 5 << 1.0f << 0 << 1 << none;
    // The plan also has one loading and one unloading stage, both refused in rows below, so this
    // row proves that the load is looked at first. With the next row it sets the limit: 9.9 is
    // refused, 10 passes.
    QTest::newRow("maximum 9.9") << 9.9f << 1 << 1 << 0.0f << 0 << 1 << int(EPlanRefusal::MaxLoad);
    QTest::newRow("maximum 10 passes") << 10.0f << 10 << 5 << 1.0f << 0 << 1 << none;
    QTest::newRow("one loading stage")
        << 2000.0f << 1 << 1 << 0.0f << 0 << 1 << int(EPlanRefusal::LoadStages);
    QTest::newRow("one unloading stage")
        << 2000.0f << 10 << 1 << 0.0f << 0 << 1 << int(EPlanRefusal::UnloadStages);
    // Type 10 with method 0 may unload in one stage; the next row differs only in the method and
    // is refused.
    QTest::newRow("horizontal cyclic with one unloading stage")
        << 2000.0f << 10 << 1 << 1.0f << 10 << 0 << none;
    QTest::newRow("horizontal maintained load with one")
        << 2000.0f << 10 << 1 << 1.0f << 10 << 1 << int(EPlanRefusal::UnloadStages);
    QTest::newRow("plate area 0") << 2000.0f << 10 << 5 << 0.0f << 5 << 0 << int(EPlanRefusal::PlateArea);
    // An area above zero can still be refused: 0.00009 counts as no area.
    QTest::newRow("plate area 0.00009")
        << 2000.0f << 10 << 5 << 0.00009f << 0 << 0 << int(EPlanRefusal::PlateArea);
}

void TestSetupRules::checkPlan_refusalsInOrder()
{
    QFETCH(float, maxLoad);
    QFETCH(int, jiNum);
    QFETCH(int, xieJiNum);
    QFETCH(float, area);
    QFETCH(int, type);
    QFETCH(int, method);
    QFETCH(int, refusal);

    // The rule needs both records: area and type come from the test information, while the load,
    // the stages and the method come from the plan.
    CSetInit info;
    CSetData plan;
    plan.m_fMaxLoad = maxLoad;
    plan.m_nJiNum = jiNum;
    plan.m_nXieJiNum = xieJiNum;
    plan.m_nCycleMode = method;
    info.m_fArea = area;
    info.m_nExpType = type;
    QCOMPARE(int(CSetupRules::CheckPlan(info, plan)), refusal);
}

// The changed flag tells whether a step was made, not whether the number differs. From 12 up the
// result is 9, a different number, yet changed is false because the level was only brought back
// into range.
void TestSetupRules::stepLight_staysInOneToNine_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("changed");

    QTest::newRow("5 up") << 5 << 1 << 6 << true;
    QTest::newRow("8 up") << 8 << 1 << 9 << true;
    QTest::newRow("9 up") << 9 << 1 << 9 << false;
    QTest::newRow("12 up is set to 9") << 12 << 1 << 9 << false;
    QTest::newRow("5 down") << 5 << -1 << 4 << true;
    QTest::newRow("2 down") << 2 << -1 << 1 << true;
    QTest::newRow("1 down") << 1 << -1 << 1 << false;
    QTest::newRow("0 down is set to 1") << 0 << -1 << 1 << false;
}

void TestSetupRules::stepLight_staysInOneToNine()
{
    QFETCH(int, level);
    QFETCH(int, delta);
    QFETCH(int, result);
    QFETCH(bool, changed);
    // Starts as the opposite of what is expected, so StepLight must write it in both cases.
    bool moved = !changed;
    QCOMPARE(CSetupRules::StepLight(level, delta, moved), result);
    QCOMPARE(moved, changed);
}

// The 2400 counts are ADH - ADL = 3000 - 600. When the two are equal the difference would be a
// zero divisor, and the coefficient becomes 1.
void TestSetupRules::coefficients_data()
{
    QTest::addColumn<int>("method"); // -1: force sensor
    QTest::addColumn<float>("adh");
    QTest::addColumn<float>("adl");
    QTest::addColumn<bool>("set");
    QTest::addColumn<float>("coefficient");

    // Force sensor: 2 jacks × 300 kN × 1.0 ÷ 2400 counts.
    QTest::newRow("force sensor") << -1 << 3000.0f << 600.0f << true << 0.25f;
    QTest::newRow("force sensor, ADH = ADL") << -1 << 600.0f << 600.0f << true << 1.0f;
    // Jack: 70 MPa × 2000 kN × 2 jacks ÷ (2400 × 63 MPa) = 280000 ÷ 151200.
    QTest::newRow("jack, simple") << 0 << 3000.0f << 600.0f << true << 280000.0f / 151200.0f;
    QTest::newRow("jack, table") << 1 << 3000.0f << 600.0f << true << 280000.0f / 151200.0f;
    // This method leaves the jack count out of the product, so the result is half that of the
    // others: about 0.926 against 1.852.
    QTest::newRow("jack, equation: no jack count") << 2 << 3000.0f << 600.0f << true << 140000.0f / 151200.0f;
    QTest::newRow("jack, inner diameter") << 3 << 3000.0f << 600.0f << true << 280000.0f / 151200.0f;
    QTest::newRow("jack, ADH = ADL") << 0 << 600.0f << 600.0f << true << 1.0f;
    // A method outside 0 to 3 returns false and leaves the caller's value as it was, here the 7
    // set before the call.
    QTest::newRow("jack, unknown method") << 4 << 3000.0f << 600.0f << false << 7.0f;
}

void TestSetupRules::coefficients()
{
    QFETCH(int, method);
    QFETCH(float, adh);
    QFETCH(float, adl);
    QFETCH(bool, set);
    QFETCH(float, coefficient);

    // The force sensor has its own record and returns the coefficient directly, so there is no
    // success flag to compare and the set column goes unused.
    if (method < 0) {
        CSetConversionYaLi conv;
        conv.m_fADH = adh;
        conv.m_fADL = adl;
        conv.m_nQianNum = 2;
        conv.m_fRange = 300;
        conv.m_fXiShu = 1.0f;
        QCOMPARE(CSetupRules::ForceCoefficient(conv), coefficient);
        return;
    }
    // Only the counts, the jack number and the method are set here. The 70 MPa, 2000 kN and 63 MPa
    // in the expected values are what a newly built CSetConversion holds, so changing its defaults
    // changes these results.
    CSetConversion conv;
    conv.m_fADH = adh;
    conv.m_fADL = adl;
    conv.m_nQianNum = 2;
    conv.m_nMethod = method;
    float value = 7.0f;
    QCOMPARE(CSetupRules::JackCoefficient(conv, value), set);
    QCOMPARE(value, coefficient);
}

// Text that is no number reads as zero instead of failing, so a caller cannot tell "-" from a
// typed 0. Spaces around a number are ignored.
void TestSetupRules::numbers_dashReadsZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<float>("real");

    QTest::newRow("dash") << "-" << 0 << 0.0f;
    QTest::newRow("empty") << "" << 0 << 0.0f;
    QTest::newRow("integer") << "15" << 15 << 15.0f;
    QTest::newRow("decimal") << "0.25" << 0 << 0.25f;
    QTest::newRow("spaces") << " 30 " << 30 << 30.0f;
    // 1e30 fits a float but not an int, so the integer reading falls back to 0.
    QTest::newRow("huge") << "1e30" << 0 << 1e30f;
}

void TestSetupRules::numbers_dashReadsZero()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(float, real);
    QCOMPARE(CSetupRules::IntOf(text), integer);
    QCOMPARE(CSetupRules::FloatOf(text), real);
}

// The type matters for the title: pile diameter and length are named after the anchor for type 2,
// with the same bounds. The nine intervals of a direction share one set of limits.
void TestSetupRules::setFields_limits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<int>("decimals");

    QTest::newRow("area") << "edInitArea" << 0 << "承压板面积" << 0.01f << 1000.0f << 2;
    QTest::newRow("capacity") << "edInitSJCZL" << 0 << "设计承载力" << 0.01f << 9999999.0f << 2;
    QTest::newRow("loading interval 1") << "edJia1" << 0 << "加载定时" << 1.0f << 200.0f << 0;
    QTest::newRow("loading interval 9") << "edJia9" << 0 << "加载定时" << 1.0f << 200.0f << 0;
    QTest::newRow("unloading interval 5") << "edXie5" << 0 << "卸载定时" << 1.0f << 200.0f << 0;
    QTest::newRow("pile diameter") << "edInitPileD" << 0 << "桩径" << 1.0f << 10000.0f << 0;
    QTest::newRow("anchor diameter") << "edInitPileD" << 2 << "锚杆直径" << 1.0f << 10000.0f << 0;
    QTest::newRow("pile length") << "edInitPilelen" << 1 << "桩长" << 1.0f << 200.0f << 2;
    QTest::newRow("anchor length") << "edInitPilelen" << 2 << "锚杆长度" << 1.0f << 200.0f << 2;
    QTest::newRow("judging count") << "edWenCiShu" << 0 << "判稳次数" << 1.0f << 20.0f << 0;
    QTest::newRow("stable settlement") << "edWenDown" << 0 << "稳定沉降" << 0.01f << 100.0f << 2;
    QTest::newRow("judging time") << "edWenTime" << 0 << "判稳时间" << 1.0f << 600.0f << 0;
    QTest::newRow("last unloading") << "edXieLastTime" << 0 << "末级时间" << 1.0f << 600.0f << 0;
    // The one field here whose lower bound is 0, so an entry of zero is accepted.
    QTest::newRow("unloading hold takes 0") << "edXieTime" << 0 << "卸载时间" << 0.0f << 99999.0f << 0;
    QTest::newRow("quick hold") << "edQuickTime" << 0 << "维荷时间" << 1.0f << 1200.0f << 0;
    QTest::newRow("cycles") << "edCycle" << 10 << "循环次数" << 1.0f << 5.0f << 0;
}

void TestSetupRules::setFields_limits()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(int, decimals);

    const SNumField* f = CSetupFields::SetNumber(name, type);
    // The lookup returns null for a name without a pad, so this has to stand before the first use
    // of f.
    QVERIFY(f);
    QCOMPARE(QString::fromUtf8(f->title), title);
    QCOMPARE(f->min, min);
    QCOMPARE(f->max, max);
    QCOMPARE(f->decimals, decimals);
}

void TestSetupRules::setFields_textLengths()
{
    const QList<QPair<QString, int>> lengths = {{"edInitProject", 15}, {"edInitUint", 15},
                                                {"edInitPile", 15},    {"edInitQianNote", 40},
                                                {"edInitYaNote", 40},  {"edInitWeiNote", 80}};
    // The loop has no row names, so the message passed to QVERIFY2 tells which field failed.
    for (const auto& l : lengths) {
        const STextField* f = CSetupFields::SetText(l.first);
        QVERIFY2(f, qPrintable(l.first));
        QCOMPARE(f->maxLength, l.second);
    }
    // The fixed tenth interval and unknown names have no pad.
    QVERIFY(!CSetupFields::SetNumber(QStringLiteral("edJia10"), 0));
    // The name needs its interval number; the bare prefix matches nothing. Numeric and text fields
    // are looked up apart, so the area field is unknown to SetText.
    QVERIFY(!CSetupFields::SetNumber(QStringLiteral("edJia"), 0));
    QVERIFY(!CSetupFields::SetText(QStringLiteral("edInitArea")));
}

// PegNumber returns the field by value and reports success through found, since the upper bound of
// a segment depends on the pile length passed in: 15 gives 0 to 15.
void TestSetupRules::pegFields_segmentsBoundByPileLength()
{
    bool found = false;
    SNumField f = CSetupFields::PegNumber(QStringLiteral("edUpPegLen"), 15.0f, &found);
    QVERIFY(found);
    QCOMPARE(f.min, 0.0f);
    QCOMPARE(f.max, 15.0f);
    f = CSetupFields::PegNumber(QStringLiteral("edMidPegLen"), 0.0f, &found);
    QVERIFY(found);
    QCOMPARE(f.max, 0.0f); // equal bounds: the keypad checks no range
    // The bounds of this field and the two after it do not follow the pile length: 15 is passed
    // each time, yet the maxima are 1000, 9999 and 10.
    f = CSetupFields::PegNumber(QStringLiteral("edPegMode"), 15.0f, &found);
    QCOMPARE(f.min, 1.0f);
    QCOMPARE(f.max, 1000.0f);
    f = CSetupFields::PegNumber(QStringLiteral("edPegDensity"), 15.0f, &found);
    QCOMPARE(f.max, 9999.0f);
    f = CSetupFields::PegNumber(QStringLiteral("edPegDrag"), 15.0f, &found);
    QCOMPARE(f.max, 10.0f);
    QCOMPARE(f.decimals, 2);
    // An unknown name must write false itself, since found was true after an earlier lookup.
    CSetupFields::PegNumber(QStringLiteral("edOther"), 15.0f, &found);
    QVERIFY(!found);
}

// A name passes only as a single path component: separators, control characters, a leading dot and
// the empty string are refused, while a dot inside, Chinese characters, - and # are allowed.
void TestSetupRules::plainNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("pile number") << "S1-23#" << true;
    QTest::newRow("chinese project") << "金沙江大桥" << true;
    QTest::newRow("inner dot") << "A.1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("leading dot") << ".hidden" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("newline") << "a\nb" << false;
    QTest::newRow("escape") << QString("a") + QChar(0x1b) << false;
    // The NUL is appended as a QChar because a plain string literal would end at it, and the name
    // tested would be just "a".
    QTest::newRow("nul") << QString("a") + QChar(0) << false;
}

void TestSetupRules::plainNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(CPaths::IsPlainComponent(name), plain);
}

// Starts a QCoreApplication without a GUI, so a rule that came to create a widget would abort the
// run.
QTEST_GUILESS_MAIN(TestSetupRules)
#include "tst_setuprules.moc"
