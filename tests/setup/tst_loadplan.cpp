/*
 * Checks CLoadPlan by giving it display texts or plain values and comparing what comes back with
 * fixed expectations. Most checks are pairs: a _data slot lists the rows and the slot of the same
 * base name runs once for each row. Stage lists travel through the rows as one space-separated
 * string, which Fill spreads over the arrays of an SLoadPlanTexts and Join folds back for the
 * comparison. CLoadPlan changes that page in place, so the page is built anew for each row and
 * rows cannot affect one another. The record and divisor checks have no table and run once.
 */
#include "CLoadPlan.h"
#include "CSetData.h"

#include <QtTest>

// The load plan arithmetic without the page: the automatic lists of each
// preset, what a keypad entry derives, the count refusals, and the units,
// presets, shield and sensor-kind rules. Every expected list is worked by hand.
class TestLoadPlan : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds its tests by calling the private slots, and it ties a table to its test purely
    // by the _data suffix. Renaming one of a pair without the other leaves the test without its
    // rows, and its QFETCH then fails.
    void generation_data();
    void generation();
    void followEntry_data();
    void followEntry();
    void checkEntry_countLimits_data();
    void checkEntry_countLimits();
    void shown_recordInDisplayUnit();
    void divisorAndPreset();
    void shieldState_matrix_data();
    void shieldState_matrix();
    void sensorChoice_data();
    void sensorChoice();
};

namespace {

// Splitting an empty string would give a list with one empty entry, so the empty case is handled
// apart. Fill depends on this only mildly, but a comparison against Split of an empty text must
// see a list of size 0.
QStringList Split(const QString& joined)
{
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(' '));
}

// Fields from a space-separated list, "_" for an empty field.
void Fill(QString* fields, int size, const QString& joined)
{
    // For "100 200 _ 400" this gives four values, and index 2 then becomes an empty field.
    const QStringList values = Split(joined);
    // The loop runs over the fields, not the values, so fields beyond the end of the list are
    // cleared as well. Values beyond size are ignored.
    for (int i = 0; i < size; ++i)
        fields[i] = i < values.size() && values.at(i) != QLatin1String("_") ? values.at(i) : QString();
}

// The fields up to the last filled one, an empty field as "_".
QString Join(const QString* fields, int size)
{
    // All fields are collected first and trimmed afterwards, because only the end of the list
    // shows which blanks are gaps and which are just unused fields.
    QStringList out;
    for (int i = 0; i < size; ++i)
        out << (fields[i].isEmpty() ? QStringLiteral("_") : fields[i]);
    // Trailing blanks go, inner and leading ones stay: "100", "", "300", "" becomes "100 _ 300". A
    // page with no stages gives an empty string, which is how the rows write an empty list.
    while (!out.isEmpty() && out.last() == QLatin1String("_"))
        out.removeLast();
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each row holds a page before the two Apply calls and the lists expected after them. The values
// must follow the order of the columns below, and their types must match, with string literals
// taken as QString.
void TestLoadPlan::generation_data()
{
    // The column names are the link to QFETCH in generation(), which looks each one up by the name
    // and type of its variable. A column renamed here must be renamed there.
    QTest::addColumn<int>("preset");
    QTest::addColumn<bool>("customJia");
    QTest::addColumn<bool>("customXie");
    QTest::addColumn<QString>("maxLoad");
    QTest::addColumn<QString>("jiaJiShu");
    // The unrounded first stage matters for the later ones: in the uneven row 333.33 + 333.33
    // gives 667, where starting from the shown 333 would drift.
    QTest::addColumn<QString>("firstBak");
    QTest::addColumn<QString>("xieJiShu");
    // What the stage fields hold before the calls. It matters for custom lists, which are trimmed
    // rather than rebuilt, and for rows without stages, where old entries have to disappear.
    QTest::addColumn<QString>("jiaBefore");
    QTest::addColumn<QString>("xieBefore");
    QTest::addColumn<QString>("jia");
    QTest::addColumn<QString>("xie");
    // The fields the convergence preset fixes: loading and unloading counts,
    // first stage, its 2-decimal copy, correction, allowed drop; empty when unchanged.
    QTest::addColumn<QString>("fixed");

    // Kept as int because the preset column is an int column and Qt Test checks the type of each
    // value streamed into a row.
    const int p0 = CLoadPlan::PRESET_PLAIN;
    const int p2 = CLoadPlan::PRESET_THIRD_COMPRESSIVE;
    const int p4 = CLoadPlan::PRESET_CONVERGENCE;
    // Step 200 from 400, ending at the maximum; unloading steps of 400 down to 0.
    QTest::newRow("plain 2000/10 from 400, 5 unloading") << p0 << false << false << "2000"
                                                         << "10"
                                                         << "400.00"
                                                         << "5"
                                                         << ""
                                                         << ""
                                                         << "400 600 800 1000 1200 1400 1600 1800 2000"
                                                         << "1600 1200 800 400 0"
                                                         << "";
    // The second stage skips a step, then (k + 2) × 200; 10 unloading: nine fields, no final 0.
    QTest::newRow("third compressive 2000/10 from 400, 10 unloading")
        << p2 << false << false << "2000"
        << "10"
        << "400.00"
        << "10"
        << ""
        << ""
        << "400 800 1000 1200 1400 1600 1800 2000"
        << "1800 1600 1400 1200 1000 800 600 400 200"
        << "";
    // S = 200: 30 50 70 80 90 100 % of 2000; unloading 5 and 3 steps of 2000/10, then 0.
    QTest::newRow("convergence 2000") << p4 << false << false << "2000"
                                      << "7"
                                      << "100.00"
                                      << "5"
                                      << ""
                                      << ""
                                      << "600 1000 1400 1600 1800 2000"
                                      << "1000 600 0"
                                      << "10 3 600 600.00 20 20";
    // S = 4: the correction shows 0.4 as 0, the allowed drop never goes below 1.
    QTest::newRow("convergence 40, drop held at 1") << p4 << false << false << "40"
                                                    << "10"
                                                    << ""
                                                    << "5"
                                                    << ""
                                                    << ""
                                                    << "12 20 28 32 36 40"
                                                    << "20 12 0"
                                                    << "10 3 12 12.00 0 1";
    // The unloading step is 2000 / 1 = 2000, so the first unloading stage already reaches 0 and
    // the list is that single value. The 0 must not be added a second time.
    QTest::newRow("one unloading stage") << p0 << false << false << "2000"
                                         << "10"
                                         << "400.00"
                                         << "1"
                                         << ""
                                         << ""
                                         << "400 600 800 1000 1200 1400 1600 1800 2000"
                                         << "0"
                                         << "";
    // S = 333.33: 333.33, 666.67, then 999.99 is within 2 of 1000; unloading
    // W = 333.33: 666.67, 333.33, and 1000 − 3 × 333 = 1 still allows the final 0.
    QTest::newRow("maximum not divisible") << p0 << false << false << "1000"
                                           << "3"
                                           << "333.33"
                                           << "3"
                                           << ""
                                           << ""
                                           << "333 667 1000"
                                           << "667 333 0"
                                           << "";
    // S = 2000/99 = 20.202: all 20 fields, 40 + 19 × 20.202 = 423.8; W = 2000/49 = 40.816, nine fields.
    QTest::newRow("counts at their limits 99 and 49")
        << p0 << false << false << "2000"
        << "99"
        << "40.00"
        << "49"
        << ""
        << ""
        << "40 60 80 101 121 141 161 181 202 222 242 262 282 303 323 343 363 383 404 424"
        << "1959 1918 1878 1837 1796 1755 1714 1673 1633"
        << "";
    // One stage: the first, then 400 + 2000 is past the maximum.
    QTest::newRow("one loading stage") << p0 << false << false << "2000"
                                       << "1"
                                       << "400.00"
                                       << "5"
                                       << ""
                                       << ""
                                       << "400 2000"
                                       << "1600 1200 800 400 0"
                                       << "";
    // A loading count of 0 and the dash both mean no stages. The earlier "1 2 3" and "9 8" must be
    // cleared, while the count texts themselves stay as they were.
    QTest::newRow("no loading stage, cyclic dash") << p0 << false << false << "2000"
                                                   << "0"
                                                   << "400.00"
                                                   << "-"
                                                   << "1 2 3"
                                                   << "9 8"
                                                   << ""
                                                   << ""
                                                   << "";
    // The counts are divisors of the maximum, so 0 has to end in empty lists before a step is
    // worked out. The preset that skips a step has to keep to this too.
    QTest::newRow("third compressive without stages") << p2 << false << false << "2000"
                                                      << "0"
                                                      << "400.00"
                                                      << "0"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "";
    // The custom loading list keeps its first 0 stages, so "100 200" vanishes. The unloading list
    // is empty despite its count of 5, because the convergence steps come from the loading stages.
    // With custom loading the preset also leaves the counts and the first stage alone.
    QTest::newRow("convergence unloading without loading stages") << p4 << true << false << "2000"
                                                                  << "0"
                                                                  << "400.00"
                                                                  << "5"
                                                                  << "100 200"
                                                                  << ""
                                                                  << ""
                                                                  << ""
                                                                  << "";
    // With N = 3 the entries 400 and 600 are cut off, and with 2 unloading stages the final 100
    // goes. Nothing is recalculated: 100 200 300 stays although the maximum is 2000.
    QTest::newRow("custom keeps stages 1..N") << p0 << true << true << "2000"
                                              << "3"
                                              << "400.00"
                                              << "2"
                                              << "100 200 300 400 _ 600"
                                              << "300 200 100"
                                              << "100 200 300"
                                              << "300 200"
                                              << "";
    // The empty third stage stays in its place instead of the later ones moving up, and only the
    // sixth entry is cut. The two custom flags work apart: unloading is still automatic here, in
    // steps of 2000 / 5 = 400.
    QTest::newRow("custom keeps a gap inside N") << p2 << true << false << "2000"
                                                 << "5"
                                                 << "400.00"
                                                 << "5"
                                                 << "100 200 _ 400 500 600"
                                                 << ""
                                                 << "100 200 _ 400 500"
                                                 << "1600 1200 800 400 0"
                                                 << "";
}

// Runs both Apply calls on one page and then checks three things: the loading list, the unloading
// list, and the six single fields a preset may or may not rewrite.
void TestLoadPlan::generation()
{
    QFETCH(int, preset);
    QFETCH(bool, customJia);
    QFETCH(bool, customXie);
    QFETCH(QString, maxLoad);
    QFETCH(QString, jiaJiShu);
    QFETCH(QString, firstBak);
    QFETCH(QString, xieJiShu);
    QFETCH(QString, jiaBefore);
    QFETCH(QString, xieBefore);
    QFETCH(QString, jia);
    QFETCH(QString, xie);
    QFETCH(QString, fixed);

    SLoadPlanTexts page;
    page.strMaxLoad = maxLoad;
    page.strJiaJiShu = jiaJiShu;
    page.strXieJiShu = xieJiShu;
    // Words instead of numbers, here and for the correction and the drop, so that a write to a
    // field that should be left alone shows up whatever value is written.
    page.strFirstLoad = QStringLiteral("first");
    page.strFirstLoadBak = firstBak;
    page.strJiaXiuDing = QStringLiteral("corr");
    page.strAllowDown = QStringLiteral("drop");
    // The stage fields are filled before the calls, since the custom branches read them and the
    // automatic ones must overwrite whatever was there.
    Fill(page.strJia, SLoadPlanTexts::LOADING, jiaBefore);
    Fill(page.strXie, SLoadPlanTexts::UNLOADING, xieBefore);

    // Both calls work on the same page, loading first. The convergence row enters 7 loading
    // stages, yet its unloading list 1000 600 0 is 5 and 3 steps of 2000 / 10, so it rests on the
    // preset's count and not on the entered one.
    CLoadPlan::ApplyLoading(page, customJia, preset);
    CLoadPlan::ApplyUnloading(page, customXie, preset);

    QCOMPARE(Join(page.strJia, SLoadPlanTexts::LOADING), jia);
    QCOMPARE(Join(page.strXie, SLoadPlanTexts::UNLOADING), xie);
    // The order here has to match the fixed column: loading count, unloading count, first stage,
    // its copy, correction, drop.
    const QStringList changed = {page.strJiaJiShu,     page.strXieJiShu,   page.strFirstLoad,
                                 page.strFirstLoadBak, page.strJiaXiuDing, page.strAllowDown};
    // The same six positions with the values set above, for rows whose fixed column is empty.
    const QStringList unchanged = {jiaJiShu,
                                   xieJiShu,
                                   QStringLiteral("first"),
                                   firstBak,
                                   QStringLiteral("corr"),
                                   QStringLiteral("drop")};
    // Texts are compared, not numbers, so the format counts too: 600 and 600.00 are different
    // results.
    QCOMPARE(changed, fixed.isEmpty() ? unchanged : Split(fixed));
}

// The before texts already contain the entered value where it has a field of its own among the
// six, as when 2500 stands in the maximum. Each row then tells which of the other fields follow
// it.
void TestLoadPlan::followEntry_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("before"); // maximum, loading count, first, its copy, drop, correction
    QTest::addColumn<QString>("jia");
    // Same positions as in before. The drop stands ahead of the correction here, the reverse of
    // the fixed column in generation_data().
    QTest::addColumn<QString>("after");

    const int maxLoad = int(ELoadPlanField::MaxLoad);
    const int count = int(ELoadPlanField::LoadCount);
    const QString start = QStringLiteral("2000 10 400 400.00 20 20");
    // A new maximum puts the loading count back to 10, whatever it was. One share is 2500 / 10 =
    // 250, the first stage takes two shares = 500, and the drop and the correction are each a
    // tenth of a share = 25.
    QTest::newRow("maximum 2500") << maxLoad << 2500.0f << 0 << false << "2500 7 400 400.00 20 20"
                                  << ""
                                  << "2500 10 500 500.00 25 25";
    // For this type the first stage is one share, 250 instead of 500. The drop and the correction
    // do not depend on the type.
    QTest::newRow("maximum 2500, composite foundation")
        << maxLoad << 2500.0f << 4 << false << "2500 7 400 400.00 20 20"
        << ""
        << "2500 10 250 250.00 25 25";
    // The share is 5, so the first stage is 10. A tenth of the share is 0.5, and both the drop and
    // the correction come out as 1, not 0.
    QTest::newRow("maximum 50: drop and correction 1")
        << maxLoad << 50.0f << 0 << false << "50 10 400 400.00 20 20"
        << ""
        << "50 10 10 10.00 1 1";
    // A new count keeps the maximum and derives the rest from it: 2000 / 8 = 250, so the first
    // stage is 500 and the drop and correction are 25.
    QTest::newRow("8 loading stages") << count << 8.0f << 0 << false << "2000 8 400 400.00 20 20"
                                      << ""
                                      << "2000 8 500 500.00 25 25";
    // One share again for this type: 2000 / 8 = 250.
    QTest::newRow("8 loading stages, composite foundation")
        << count << 8.0f << 4 << false << "2000 8 400 400.00 20 20"
        << ""
        << "2000 8 250 250.00 25 25";
    // 3000 ÷ 7 = 428.57 for the first two-share stage; 3000/7/10 = 42.86.
    QTest::newRow("7 loading stages, uneven") << count << 7.0f << 0 << false << "3000 7 400 400.00 20 20"
                                              << ""
                                              << "3000 7 857 857.14 43 43";
    // With a custom list the stages are the user's own, so a first stage of two shares would have
    // no meaning and all six fields stay as they are.
    QTest::newRow("custom count derives nothing") << count << 3.0f << 0 << true << "2000 3 400 400.00 20 20"
                                                  << "500 1000 2000"
                                                  << "2000 3 400 400.00 20 20";
    // The loading list is empty in this row, so the 350 can only come from the entered value. It
    // goes to the first stage and to its copy, without added decimals.
    QTest::newRow("loading stage 1 sets the first stage")
        << int(ELoadPlanField::FirstStage) << 350.0f << 0 << false << start << ""
        << "2000 10 350 350 20 20";
    // The copy takes the entered value as 420, not 420.00. It has to follow, or the next automatic
    // list would still start from 400.
    QTest::newRow("first stage copied")
        << int(ELoadPlanField::FirstLoad) << 420.0f << 0 << false << "2000 10 420 400.00 20 20"
        << ""
        << "2000 10 420 420 20 20";
    // A custom stage of 2600 raises the maximum; drop 2600/3/10 = 86.7.
    QTest::newRow("custom stage raises the maximum")
        << int(ELoadPlanField::Other) << 2600.0f << 0 << true << "2000 3 400 400.00 20 20"
        << "500 1000 2600"
        << "2600 3 400 400.00 87 20";
    // Only the leading stages count: the gap hides 3000; drop 1000/5/10.
    QTest::newRow("custom list stops at a gap")
        << int(ELoadPlanField::Other) << 1.0f << 0 << true << "2000 5 400 400.00 20 20"
        << "500 1000 _ 3000"
        << "1000 5 400 400.00 20 20";
    // The maximum becomes 20 and the drop would be 20 / 5 / 10 = 0.4, which is raised to 1. The
    // entered 1.0 does not reach the maximum: in the custom rows that comes from the list. The
    // correction is not touched.
    QTest::newRow("custom drop held at 1")
        << int(ELoadPlanField::Other) << 1.0f << 0 << true << "2000 5 400 400.00 20 20"
        << "10 20"
        << "20 5 400 400.00 1 20";
    // No stage count: the maximum still follows the (empty) list, the drop is left alone.
    QTest::newRow("custom without stages")
        << int(ELoadPlanField::Other) << 1.0f << 0 << true << "2000 0 400 400.00 20 20"
        << ""
        << "0 0 400 400.00 20 20";
}

// Builds the page from the before texts, makes a single FollowEntry call and compares all six
// fields, so a field that changes when it should not fails the row as well.
void TestLoadPlan::followEntry()
{
    QFETCH(int, field);
    QFETCH(float, v);
    QFETCH(int, type);
    QFETCH(bool, custom);
    QFETCH(QString, before);
    QFETCH(QString, jia);
    QFETCH(QString, after);

    // A row must give all six values, because at() does not accept an index past the end of the
    // list.
    const QStringList b = Split(before);
    SLoadPlanTexts page;
    page.strMaxLoad = b.at(0);
    page.strJiaJiShu = b.at(1);
    page.strFirstLoad = b.at(2);
    page.strFirstLoadBak = b.at(3);
    page.strAllowDown = b.at(4);
    page.strJiaXiuDing = b.at(5);
    Fill(page.strJia, SLoadPlanTexts::LOADING, jia);

    // The value is passed as a number besides standing in the page. The field and the type choose
    // the rule, and the custom flag turns the share calculation off.
    CLoadPlan::FollowEntry(page, ELoadPlanField(field), v, type, custom);
    const QStringList got = {page.strMaxLoad,      page.strJiaJiShu,  page.strFirstLoad,
                             page.strFirstLoadBak, page.strAllowDown, page.strJiaXiuDing};
    QCOMPARE(got, Split(after));
}

// The accepted ranges are 1 to 99 loading and 1 to 49 unloading stages, both ends included. Each
// limit is tested on the last accepted and the first refused value, so a shift by one is caught.
void TestLoadPlan::checkEntry_countLimits_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("refusal");

    const int load = int(ELoadPlanField::LoadCount);
    const int unload = int(ELoadPlanField::UnloadCount);
    QTest::newRow("100 loading") << load << 100.0f << int(EEntryRefusal::LoadCountHigh);
    QTest::newRow("99 loading") << load << 99.0f << int(EEntryRefusal::None);
    QTest::newRow("1 loading") << load << 1.0f << int(EEntryRefusal::None);
    // Too low and too high are separate refusals, and loading and unloading have their own pair,
    // so a mix-up between the four also fails.
    QTest::newRow("0 loading") << load << 0.0f << int(EEntryRefusal::LoadCountLow);
    QTest::newRow("50 unloading") << unload << 50.0f << int(EEntryRefusal::UnloadCountHigh);
    QTest::newRow("49 unloading") << unload << 49.0f << int(EEntryRefusal::None);
    QTest::newRow("0 unloading") << unload << 0.0f << int(EEntryRefusal::UnloadCountLow);
    // The checks depend on the field: a maximum of 0 is accepted although a count of 0 is refused.
    QTest::newRow("other fields take any value")
        << int(ELoadPlanField::MaxLoad) << 0.0f << int(EEntryRefusal::None);
}

// Only the returned refusal is checked. Both sides are compared as int, the type the column
// carries.
void TestLoadPlan::checkEntry_countLimits()
{
    QFETCH(int, field);
    QFETCH(float, v);
    QFETCH(int, refusal);
    QCOMPARE(int(CLoadPlan::CheckEntry(ELoadPlanField(field), v)), refusal);
}

// Covers the way from the stored record to the shown texts, which divides by the divisor, and the
// way back for a single stage, which multiplies by it.
void TestLoadPlan::shown_recordInDisplayUnit()
{
    // The checks rely on a new record holding -1 in its custom stages, the mark for an empty
    // field. Stages not set below must therefore show as blanks and not as 0.
    CSetData plan;
    plan.m_fMaxLoad = 2000;
    // 401.25 / 2 is exactly 200.625, so this one value tests both roundings: 201 for the field and
    // 200.63 for the 2-decimal copy.
    plan.m_fFirstLoad = 401.25f;
    plan.m_fZiDingJia[0] = 200;
    plan.m_fZiDingJia[1] = 400;
    plan.m_fZiDingJia[3] = 800; // stage 3 stays -1: an empty field
    plan.m_fZiDingXie[1] = 100; // the first is -1, the second counts
    const SLoadPlanTexts kPa = CLoadPlan::Shown(plan, 2.0);
    QCOMPARE(kPa.strMaxLoad, QStringLiteral("1000"));
    QCOMPARE(kPa.strFirstLoad, QStringLiteral("201"));
    QCOMPARE(kPa.strFirstLoadBak, QStringLiteral("200.63"));
    QCOMPARE(kPa.strAllowDown, QStringLiteral("10"));
    // Stages are divided one by one: 200, 400 and 800 become 100, 200 and 400, and the unset third
    // stage keeps its place as a gap.
    QCOMPARE(Join(kPa.strJia, SLoadPlanTexts::LOADING), QStringLiteral("100 200 _ 400"));
    // An unset first unloading stage does not hide the list, as the second one decides: 100 / 2 =
    // 50 is shown after a blank.
    QCOMPARE(Join(kPa.strXie, SLoadPlanTexts::UNLOADING), QStringLiteral("_ 50"));
    // The way back: 100 × 2 = 200 is stored. A text of blanks is stored as -1 and not as 0, so
    // that it is shown as an empty field again.
    QCOMPARE(CLoadPlan::StoredStage(QStringLiteral("100"), 2.0), 200.0f);
    QCOMPARE(CLoadPlan::StoredStage(QStringLiteral("  "), 2.0), -1.0f);

    // A first stage of 0 or less: the custom list shows nothing at all.
    plan.m_fZiDingJia[0] = 0;
    // The second unloading stage is the deciding one, so a 0 there blanks the list instead of
    // giving "_ 0". On the loading side 400 and 800 are still stored but stay hidden behind the 0
    // in front.
    plan.m_fZiDingXie[1] = 0;
    const SLoadPlanTexts none = CLoadPlan::Shown(plan, 1.0);
    QCOMPARE(Join(none.strJia, SLoadPlanTexts::LOADING), QString());
    QCOMPARE(Join(none.strXie, SLoadPlanTexts::UNLOADING), QString());
}

// Two small rules without tables: which divisor the display unit gives, and which preset a
// standard leads to.
void TestLoadPlan::divisorAndPreset()
{
    // With the flag off the divisor is 1 whatever the second value is, so the numbers pass through
    // unchanged.
    QCOMPARE(CLoadPlan::Divisor(false, 2.0f), 1.0);
    QCOMPARE(CLoadPlan::Divisor(true, 2.0f), 2.0);
    // A second value of 0, or one as small as 1e-7, also gives 1. Shown divides by this number,
    // and the texts would otherwise be infinite or absurdly large.
    QCOMPARE(CLoadPlan::Divisor(true, 0.0f), 1.0);
    QCOMPARE(CLoadPlan::Divisor(true, 1e-7f), 1.0);

    const QString convergence = QStringLiteral("DGJ32-2012收敛");
    // Matching the convergence name is enough for this preset, whatever the two numbers are. The
    // calls below use other names, so there the numbers decide.
    QCOMPARE(CLoadPlan::SchedulePreset(convergence, convergence, 4, 1), int(CLoadPlan::PRESET_CONVERGENCE));
    // The third compressive preset needs 0 and 2 together. The next two calls change one of the
    // numbers each, to 1 and 2 and then to 0 and 1, and both fall back to the plain preset.
    QCOMPARE(CLoadPlan::SchedulePreset(QStringLiteral("S2"), convergence, 0, 2),
             int(CLoadPlan::PRESET_THIRD_COMPRESSIVE));
    QCOMPARE(CLoadPlan::SchedulePreset(QStringLiteral("S2"), convergence, 1, 2),
             int(CLoadPlan::PRESET_PLAIN));
    QCOMPARE(CLoadPlan::SchedulePreset(QStringLiteral("S1"), convergence, 0, 1),
             int(CLoadPlan::PRESET_PLAIN));
    // A standard outside the catalogue has no code and is never the convergence one.
    QCOMPARE(CLoadPlan::SchedulePreset(QString(), QString(), 0, 7), int(CLoadPlan::PRESET_PLAIN));
}

// Three inputs besides the state decide the three results. In these rows the shield is visible
// only when started or paused, with permission, and with at least one of the two switches on.
void TestLoadPlan::shieldState_matrix_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("allowSet");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("unchecked");

    QTest::newRow("started, permission, debug") << 260 << true << true << false << true << false << false;
    QTest::newRow("paused, permission, allow-set") << 261 << true << false << true << true << false << false;
    // With both switches off the shield is hidden although the state and the permission would
    // allow it, and it is reported as unchecked.
    QTest::newRow("started, permission, no switch")
        << 260 << true << false << false << false << false << true;
    // The one locked row: the test is running but the permission is missing. The switches are on,
    // so it is not reported as unchecked.
    QTest::newRow("started without permission") << 260 << false << true << true << false << true << false;
    // Permission and both switches are not enough while the state is wrong. The next row shows the
    // same for an open file.
    QTest::newRow("not started") << 0 << true << true << true << false << false << false;
    QTest::newRow("file open") << 263 << true << true << false << false << false << false;
    // Unchecked follows the switches alone, so it is set here too, before a start and without
    // permission.
    QTest::newRow("not started, no switch") << 259 << false << false << false << false << false << true;
}

// Only the inputs are fetched by hand. QTEST reads the expected value from the named column
// itself, so those names must match the table.
void TestLoadPlan::shieldState_matrix()
{
    QFETCH(int, state);
    QFETCH(bool, allow);
    QFETCH(bool, debug);
    QFETCH(bool, allowSet);
    const SShieldState s = CLoadPlan::ShieldState(state, allow, debug, allowSet);
    QTEST(s.bVisible, "visible");
    QTEST(s.bLocked, "locked");
    QTEST(s.bUnchecked, "unchecked");
}

// Oil needs the first oil sensor and no force sensor, force needs a force sensor and no oil
// sensor, and mixed kinds give no choice.
void TestLoadPlan::sensorChoice_data()
{
    QTest::addColumn<QString>("present"); // oil 1, oil 2, force 1, force 2
    QTest::addColumn<int>("choice");
    QTest::newRow("oil 1 only") << "1000" << int(CLoadPlan::CHOICE_OIL);
    QTest::newRow("both oil") << "1100" << int(CLoadPlan::CHOICE_OIL);
    QTest::newRow("oil 1 and force") << "1001" << int(CLoadPlan::CHOICE_NONE);
    QTest::newRow("force 1 only") << "0010" << int(CLoadPlan::CHOICE_FORCE);
    QTest::newRow("force 2 only") << "0001" << int(CLoadPlan::CHOICE_FORCE);
    // With no sensor present the choice falls back to oil and not to none.
    QTest::newRow("nothing") << "0000" << int(CLoadPlan::CHOICE_OIL);
    // The second oil sensor does not count without the first, so this gives none, unlike the
    // second force sensor, which is enough by itself.
    QTest::newRow("oil 2 only") << "0100" << int(CLoadPlan::CHOICE_NONE);
    QTest::newRow("oil 2 and force") << "0110" << int(CLoadPlan::CHOICE_NONE);
}

// Turns the four digits into the flag array in the order of the present column. A row with fewer
// than four characters would read past the end of the string.
void TestLoadPlan::sensorChoice()
{
    QFETCH(QString, present);
    bool flags[4];
    for (int i = 0; i < 4; ++i)
        flags[i] = present.at(i) == QLatin1Char('1');
    QTEST(int(CLoadPlan::SensorChoice(flags)), "choice");
}

// A main function without an application object, which is enough because nothing here needs an
// event loop or a widget. The moc file has to be included after it since the Q_OBJECT class is
// declared in a .cpp file, and linking fails without it.
QTEST_APPLESS_MAIN(TestLoadPlan)
#include "tst_loadplan.moc"
