/*
 * Checks how CData stores the readings and log of a CZEVExp and derives its result tables from
 * them. Readings arrive either through fnAddDataBoth, which maintains a live last row and rebuilds
 * the tables itself, or by filling m_vecData directly and calling ExtractData. The X tables hold
 * one row per reading, the Z tables one per run of equal load, and the CZ tables one per load
 * level of a cyclic horizontal test. Gauge groups, test kind and thread state decide which tables
 * are filled and where stage times come from. SENSORNUM, gCtrlInfo and the clock are shared by all
 * tests, so a test that changes one puts it back before its first check.
 */
#include "CClock.h"
#include "CData.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "ExpFixture.h"

#include <QtTest>

#include <cmath>
#include <limits>

using ExpFixture::Reading;
using ExpFixture::Same;
using ExpFixture::SetGauges;

namespace {

const QString kT0 = QStringLiteral("2026-01-05 10:00:00");

// A compressive test with one present gauge on channel 0, decimals 2.
void PlainTest(CZEVExp& exp)
{
    exp.m_SetInit.m_nExpType = 1;
    exp.m_SetData.m_nGuiFan = 0;
    exp.m_SetData.m_nDecimals = 2;
    SetGauges(exp, {{0, 0, true}});
}

// Reduces the store to its loads. The tests give each reading its own load, which then shows which
// reading ended up in which row.
QList<float> Loads(const CData& data)
{
    QList<float> out;
    for (const Data_Struct& r : data.m_vecData)
        out.append(r.fKongZai);
    return out;
}

// The expected values come in the order increment since the last reading, total, and sum within
// the stage. A mismatch returns from this helper only, so the checks that follow it in a test
// still run.
void CheckRow(const Xtable_Struct& row, float benCi, float leiJi, float benJi)
{
    QCOMPARE(row.fBenCi, benCi);
    QCOMPARE(row.fLeiJi, leiJi);
    QCOMPARE(row.fBenJi, benJi);
}

} // namespace

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Eight channels are the working count for the whole run, and the table of standards has
        // to be filled before FindGuiFan can find one by name.
        SENSORNUM = 8;
        gCtrlInfo.InitFullGuiFan();
    }

    // ---- raw readings and the live row ----

    void add_recordOnEmpty_storesOne()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {}), true);
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1}));
    }

    void add_recordOnOne_keepsFirst()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {}), true);
        exp.fnAddDataBoth(nullptr, Reading(2, kT0, {}), true);
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 2}));
    }

    // Once the store holds two rows, the last is the live one. A recorded reading overwrites it
    // and is appended again as the new live row; an unrecorded one only overwrites it. So C takes
    // the place of B and appears twice, and D then replaces the second C.
    void add_recordOnTwo_duplicatesAsLiveRow_thenUnrecordedReplacesLive()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {}), true); // A
        exp.fnAddDataBoth(nullptr, Reading(2, kT0, {}), true); // B
        exp.fnAddDataBoth(nullptr, Reading(3, kT0, {}), true); // C
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 3, 3}));
        exp.fnAddDataBoth(nullptr, Reading(4, kT0, {}), false); // D
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 3, 4}));
    }

    void add_unrecordedOnEmpty_storesOne()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.fnAddDataBoth(nullptr, Reading(5, kT0, {}), false);
        QCOMPARE(Loads(exp.m_Data), (QList<float>{5}));
    }

    void add_unrecordedRecordedUnrecorded_liveRowFollowsEachReading()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {}), true);
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {}), true);
        // With a single row there is no live row to overwrite yet, so the second recorded reading
        // is just appended and becomes the live row.
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 1}));
        exp.fnAddDataBoth(nullptr, Reading(10, kT0, {}), false);
        exp.fnAddDataBoth(nullptr, Reading(11, kT0, {}), false);
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 11}));
        exp.fnAddDataBoth(nullptr, Reading(12, kT0, {}), true);
        // Reading 12 fills the row of 11 and leaves a copy behind. The copy absorbs 13 and 14
        // while the recorded 12 stays.
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 12, 12}));
        exp.fnAddDataBoth(nullptr, Reading(13, kT0, {}), false);
        exp.fnAddDataBoth(nullptr, Reading(14, kT0, {}), false);
        QCOMPARE(Loads(exp.m_Data), (QList<float>{1, 12, 14}));
        // The tables end with the live row.
        QCOMPARE(exp.m_Data.m_vecXtable.size(), 3);
        // The loads 1, 12 and 14 all differ, so each row is a stage of its own, the live one
        // included.
        QCOMPARE(exp.m_Data.m_vecZtable.size(), 3);
        QCOMPARE(exp.m_Data.m_vecZtable.last().fKongZai, 14.f);
    }

    // Only with both m_bRecover and m_bUseStore set do the stored values replace the measured
    // ones. All 16 channels are replaced although SENSORNUM is 8, while the load is still taken
    // from the reading.
    void add_underRecoveryWithStore_replacesAllSixteenChannels()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        for (int i = 0; i < 16; ++i)
            exp.m_fStoreValue[i] = 100 + i;
        exp.m_bRecover = true;
        exp.m_bUseStore = true;
        Data_Struct r = Reading(1, kT0, {});
        // The value -5 lies outside the stored 100 to 115, so a channel that was not replaced
        // stands out.
        for (int i = 0; i < 16; ++i)
            r.fWeiYi[i] = -5;
        exp.fnAddDataBoth(nullptr, r, true);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(exp.m_Data.m_vecData[0].fWeiYi[i], 100.f + i);
        QCOMPARE(exp.m_Data.m_vecData[0].fKongZai, 1.f);
    }

    void add_storeWithoutRecovery_keepsReading()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_fStoreValue[0] = 100;
        exp.m_bUseStore = true;
        exp.fnAddDataBoth(nullptr, Reading(1, kT0, {2.5f}), true);
        QCOMPARE(exp.m_Data.m_vecData[0].fWeiYi[0], 2.5f);
    }

    // ---- log ----

    void log_sameTextThrice_thirdDropped()
    {
        // A fixed moment with single-digit month, day and time parts, which also checks the zero
        // padding of the log's time text.
        CManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        CClock::Set(&clock);
        CZEVExp exp(0);
        exp.fnAddLog(0, QStringLiteral("暂停"), 1, 2);
        exp.fnAddLog(0, QStringLiteral("暂停"), 1, 2);
        exp.fnAddLog(0, QStringLiteral("暂停"), 1, 2);
        // The clock is a local object, so the global pointer has to be detached before the
        // function ends. It happens ahead of the checks because a failing QCOMPARE returns at
        // once.
        CClock::Set(nullptr);
        // The second equal text is still stored while the log has one entry; only the third is
        // dropped.
        QCOMPARE(exp.m_Data.m_vecLog.size(), 2);
        const Log_Struct& e = exp.m_Data.m_vecLog[0];
        QCOMPARE(e.nType, 0);
        QCOMPARE(e.strText, QStringLiteral("暂停"));
        QCOMPARE(e.strTime, QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(e.fOld, 1.f);
        QCOMPARE(e.fNew, 2.f);
    }

    void log_framedWord_comparedUntrimmedStoredTrimmed()
    {
        CZEVExp exp(0);
        exp.fnAddLog(1, QStringLiteral("a"));
        exp.fnAddLog(1, QStringLiteral("继续"));
        // The blanks make this text differ from the stored word, so it is added; trimming happens
        // only on storing, which leaves two equal entries.
        exp.fnAddLog(1, QStringLiteral(" 继续 "));
        QCOMPARE(exp.m_Data.m_vecLog.size(), 3);
        QCOMPARE(exp.m_Data.m_vecLog[1].strText, QStringLiteral("继续"));
        QCOMPARE(exp.m_Data.m_vecLog[2].strText, QStringLiteral("继续"));
        // The plain word now equals the last stored text and is dropped.
        exp.fnAddLog(1, QStringLiteral("继续"));
        QCOMPARE(exp.m_Data.m_vecLog.size(), 3);
    }

    void log_differentText_added()
    {
        CZEVExp exp(0);
        exp.fnAddLog(5, QStringLiteral("x"));
        exp.fnAddLog(5, QStringLiteral("x"));
        exp.fnAddLog(5, QStringLiteral("y"));
        // Repeats count only against the end of the log: the "y" in between lets "x" in again.
        exp.fnAddLog(5, QStringLiteral("x"));
        QCOMPARE(exp.m_Data.m_vecLog.size(), 4);
        QCOMPARE(exp.m_Data.m_vecLog[0].nType, 5);
    }

    // ---- end of a test and clearing ----

    void endData_lastTwoSameTime_dropsLast()
    {
        // A finished recording can end with a live row that repeats the last record. Equal times
        // on the last two rows reveal it, and the last one goes. A second call finds 10:00 and
        // 10:01 and removes nothing, so ending twice does no harm.
        CData data;
        data.m_vecData = {Reading(1, kT0, {}), Reading(2, "2026-01-05 10:01:00", {}),
                          Reading(3, "2026-01-05 10:01:00", {})};
        data.fnEndData();
        QCOMPARE(Loads(data), (QList<float>{1, 2}));
        data.fnEndData();
        QCOMPARE(Loads(data), (QList<float>{1, 2}));
    }

    void endData_singleReading_unchanged()
    {
        CData data;
        data.m_vecData = {Reading(1, kT0, {})};
        data.fnEndData();
        QCOMPARE(data.m_vecData.size(), 1);
    }

    // A save or the screen may hold a shared copy of the readings; reading
    // the store (ending it, rebuilding its tables) must not copy them all.
    void sharedReadings_readNotCopied()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        // The times differ on purpose: with equal times at the end fnEndData would remove a row,
        // and changing a shared vector copies it.
        exp.m_Data.m_vecData = {Reading(100, kT0, {1.0f}), Reading(100, "2026-01-05 10:01:00", {1.5f}),
                                Reading(200, "2026-01-05 10:02:00", {2.0f})};
        const QVector<Data_Struct> held = exp.m_Data.m_vecData;
        exp.m_Data.fnEndData();
        // QVector shares its buffer until someone asks for write access, even through a non-const
        // operator[] or begin(). An unchanged address proves that no such access took place;
        // constData itself does not detach.
        QCOMPARE(exp.m_Data.m_vecData.constData(), held.constData());
        QCOMPARE(exp.m_Data.ExtractData(&exp), 1);
        QCOMPARE(exp.m_Data.m_vecData.constData(), held.constData());
        QCOMPARE(exp.m_Data.m_vecXtable.size(), 3);
    }

    void clearAll_thenExtract_returnsMinus1AndEmptiesAll()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 10;
        exp.m_SetData.m_nCycleMode = 0;
        SetGauges(exp, {{0, 0, true}});
        exp.fnAddDataBoth(nullptr, Reading(0, kT0, {0.1f}), true);
        exp.fnAddDataBoth(nullptr, Reading(40, kT0, {1.f}), true);
        exp.fnAddLog(0, "x");
        // Makes sure the cyclic table was filled, since otherwise finding it empty later would
        // prove nothing.
        QVERIFY(!exp.m_Data.m_vecCZtable.isEmpty());
        exp.m_Data.ClearAll();
        QVERIFY(exp.m_Data.m_vecData.isEmpty());
        QVERIFY(exp.m_Data.m_vecLog.isEmpty());
        QVERIFY(exp.m_Data.m_vecXtable.isEmpty());
        QVERIFY(exp.m_Data.m_vecZtable.isEmpty());
        // Without readings ExtractData returns -1 but still empties the derived tables, so no
        // results of an earlier test remain.
        QCOMPARE(exp.m_Data.ExtractData(&exp), -1);
        const CData& d = exp.m_Data;
        QVERIFY(d.m_vecXtable.isEmpty());
        QVERIFY(d.m_vecZLeiJi.isEmpty() && d.m_vecZTime.isEmpty() && d.m_vecZLeiJiTime.isEmpty());
        QVERIFY(d.m_vecZBenJi.isEmpty() && d.m_vecCZtable.isEmpty() && d.m_vecCZtable2.isEmpty());
        QVERIFY(d.m_vecXtable2.isEmpty() && d.m_vecZtable2.isEmpty() && d.m_vecXtable3.isEmpty());
    }

    // ---- derived tables ----

    void extract_oneReading_meanRoundedTo3Decimals()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 0;
        exp.m_SetData.m_nGuiFan = 0;
        exp.m_SetData.m_nDecimals = 2;
        SetGauges(exp, {{0, 0, true}, {1, 0, true}});
        exp.m_Data.m_vecData = {Reading(0, kT0, {1.0004f, 2.0f})};
        QCOMPARE(exp.m_Data.ExtractData(&exp), 1);
        // (1.0004 + 2.0) / 2 + 0.0001 = 1.5003 -> "1.500"
        QCOMPARE(exp.m_Data.m_vecXtable.size(), 1);
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fLeiJi, 1.5f));
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fBenCi, 1.5f));
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fBenJi, 1.5f));
        QCOMPARE(exp.m_Data.m_vecZtable.size(), 1);
        const Ztable_Struct& z = exp.m_Data.m_vecZtable[0];
        QCOMPARE(z.fKongZai, 0.f);
        QCOMPARE(z.nBenJiTime, 0);
        QCOMPARE(z.nLeiJiTime, 0);
        QVERIFY(Same(z.fBenJi, 1.5f));
        QVERIFY(Same(z.fLeiJi, 1.5f));
    }

    void extract_meanRoundsUpAtHalfThousandth()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        // 1.2345 + 0.0001 = 1.2346 -> "1.235"
        exp.m_Data.m_vecData = {Reading(0, kT0, {1.2345f})};
        exp.m_Data.ExtractData(&exp);
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fLeiJi, 1.235f));
    }

    void extract_usedButAbsentGauge_leftOutOfMean()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        // Channel 1 is configured but not present. Counting its 3.0 would give a mean of 2.0.
        SetGauges(exp, {{0, 0, true}, {1, 0, false}});
        exp.m_Data.m_vecData = {Reading(0, kT0, {1.0f, 3.0f})};
        exp.m_Data.ExtractData(&exp);
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fLeiJi, 1.0f));
    }

    void extract_noGauge_meanIsZero()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        // With no gauge to average, the mean is 0 instead of the outcome of a division by zero,
        // and the increment is 0 too.
        SetGauges(exp, {});
        exp.m_Data.m_vecData = {Reading(0, kT0, {1.0f}), Reading(0, kT0, {2.0f})};
        exp.m_Data.ExtractData(&exp);
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fLeiJi, 0.f));
        QVERIFY(Same(exp.m_Data.m_vecXtable[1].fLeiJi, 0.f));
        QVERIFY(Same(exp.m_Data.m_vecXtable[1].fBenCi, 0.f));
    }

    void extract_channelsBeyondSensorNum_ignored()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        SetGauges(exp, {{0, 0, true}, {5, 0, true}});
        Data_Struct r = Reading(0, kT0, {1.0f});
        // Channel 5 has a present gauge, but lowering SENSORNUM to 4 puts it out of range. If it
        // still counted, the mean would be 2.0.
        r.fWeiYi[5] = 3.0f;
        exp.m_Data.m_vecData = {r};
        const int old = SENSORNUM;
        SENSORNUM = 4;
        exp.m_Data.ExtractData(&exp);
        // Restored before the check, because a failing QVERIFY returns at once and the later tests
        // need all eight channels.
        SENSORNUM = old;
        QVERIFY(Same(exp.m_Data.m_vecXtable[0].fLeiJi, 1.0f));
    }

    void extract_step_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("first");
        QTest::addColumn<float>("second");
        QTest::addColumn<float>("step");
        // Q(1.234) = (int)((1.234 + 0.0052) * 100) = 123, Q(1.236) = 124.
        QTest::newRow("decimals2_truncatedNudged") << 2 << 1.234f << 1.236f << 0.01f;
        // Both values truncate to 123: 1.231 + 0.0052 = 1.2362 and 1.234 + 0.0052 = 1.2392. The
        // step is therefore 0 although the means differ by 0.003.
        QTest::newRow("decimals2_sameHundredth") << 2 << 1.231f << 1.234f << 0.0f;
        QTest::newRow("decimals3_thousandths") << 3 << 1.234f << 1.236f << 0.002f;
        QTest::newRow("decimals2_downwards") << 2 << 2.0f << 1.5f << -0.5f;
        // Any setting other than 3 counts in hundredths.
        QTest::newRow("decimals0_asHundredths") << 0 << 1.234f << 1.236f << 0.01f;
    }

    void extract_step()
    {
        QFETCH(int, decimals);
        QFETCH(float, first);
        QFETCH(float, second);
        QFETCH(float, step);
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_SetData.m_nDecimals = decimals;
        exp.m_Data.m_vecData = {Reading(100, kT0, {first}), Reading(100, kT0, {second})};
        exp.m_Data.ExtractData(&exp);
        // Nine significant digits identify a float exactly, so a failure message shows the true
        // value.
        QVERIFY2(Same(exp.m_Data.m_vecXtable[1].fBenCi, step),
                 qPrintable(QString::number(exp.m_Data.m_vecXtable[1].fBenCi, 'g', 9)));
        // The stage sum adds up rounded steps and is not the difference of the means: 1.234 + 0.01
        // = 1.244, while the second mean is 1.236.
        QCOMPARE(exp.m_Data.m_vecXtable[1].fBenJi, first + step);
    }

    // A step is the difference of two values turned into whole hundredths, and converting an
    // infinity or NaN to int is undefined in C++. The last reading is finite again, so the row
    // after the bad ones is covered as well.
    void extract_nonFiniteGauge_incrementsStayFinite()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_Data.m_vecData = {
            Reading(100, kT0, {1.0f}), Reading(100, kT0, {std::numeric_limits<float>::infinity()}),
            Reading(100, kT0, {std::numeric_limits<float>::quiet_NaN()}), Reading(100, kT0, {1.5f})};
        QCOMPARE(exp.m_Data.ExtractData(&exp), 1);
        // Starts at row 1, as row 0 has no previous reading to be compared with.
        for (int i = 1; i < 4; ++i)
            QVERIFY(std::isfinite(exp.m_Data.m_vecXtable[i].fBenCi));
        QCOMPARE(exp.m_Data.m_vecXtable.size(), 4);
    }

    void extract_hideZero_newStageRepeatsPreviousSettlement()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_SetInit.m_nExpType = 0;
        // The standard is looked up by name, since its index depends on the table built by
        // InitFullGuiFan.
        const int dbj = gCtrlInfo.FindGuiFan(0, QStringLiteral("DBJ15-60-2008快速"));
        QVERIFY(dbj >= 0);
        exp.m_SetData.m_nGuiFan = dbj;
        QCOMPARE(exp.IsHideZero(), 1);
        exp.m_Data.m_vecData = {Reading(100, kT0, {1.0f}), Reading(100, kT0, {1.5f}),
                                Reading(200, kT0, {2.5f}), Reading(200, kT0, {3.0f})};
        exp.m_Data.ExtractData(&exp);
        const QVector<Xtable_Struct>& x = exp.m_Data.m_vecXtable;
        QCOMPARE(x.size(), 4);
        CheckRow(x[0], 1.0f, 1.0f, 1.0f);
        CheckRow(x[1], 0.5f, 1.5f, 1.5f);
        // The first reading of the new stage shows the settlement reached before it, 1.5 with zero
        // increments, and its own 2.5 is not used. The next row then takes the whole change at
        // once, 3.0 - 1.5 = 1.5.
        CheckRow(x[2], 0.0f, 1.5f, 0.0f);
        CheckRow(x[3], 1.5f, 3.0f, 1.5f);
        QCOMPARE(exp.m_Data.m_vecZtable.size(), 2);
        QCOMPARE(exp.m_Data.m_vecZtable[0].fBenJi, 1.5f);
        QCOMPARE(exp.m_Data.m_vecZtable[0].fLeiJi, 1.5f);
        QCOMPARE(exp.m_Data.m_vecZtable[1].fBenJi, 1.5f);
        QCOMPARE(exp.m_Data.m_vecZtable[1].fLeiJi, 3.0f);
    }

    void extract_noHideZero_newStageTakesItsOwnMean()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_Data.m_vecData = {Reading(100, kT0, {1.0f}), Reading(100, kT0, {1.5f}),
                                Reading(200, kT0, {2.5f}), Reading(200, kT0, {3.0f})};
        exp.m_Data.ExtractData(&exp);
        const QVector<Xtable_Struct>& x = exp.m_Data.m_vecXtable;
        // Same readings as in the hide-zero test, but here the first row of a stage keeps its own
        // mean: 2.5 - 1.5 = 1.0 starts the new stage sum, and 0.5 more brings it to 1.5.
        CheckRow(x[2], 1.0f, 2.5f, 1.0f);
        CheckRow(x[3], 0.5f, 3.0f, 1.5f);
    }

    void extract_stageSplitting_summaryRowPerRunOfEqualLoad()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_Data.m_vecData = {
            Reading(100, "2026-01-05 10:00:00", {0.5f}), Reading(100, "2026-01-05 10:30:00", {0.7f}),
            Reading(200, "2026-01-05 10:30:00", {1.0f}), Reading(200, "2026-01-05 11:00:00", {1.2f}),
            Reading(200, "2026-01-05 11:30:00", {1.3f}), Reading(100, "2026-01-05 11:30:00", {1.1f})};
        exp.m_Data.ExtractData(&exp);
        const QVector<Ztable_Struct>& z = exp.m_Data.m_vecZtable;
        // The load returns to 100 at the end, yet this makes a third stage and not a longer first
        // one: only neighbouring readings of equal load belong together.
        QCOMPARE(z.size(), 3);
        QCOMPARE(z[0].fKongZai, 100.f);
        QCOMPARE(z[0].nBenJiTime, 30);
        QCOMPARE(z[0].nLeiJiTime, 30);
        QCOMPARE(z[0].fBenJi, 0.7f);
        QCOMPARE(z[0].fLeiJi, 0.7f);
        QCOMPARE(z[1].fKongZai, 200.f);
        QCOMPARE(z[1].nBenJiTime, 60);
        // Each stage here begins at the minute the previous one ended, so the total is the plain
        // sum 30 + 60.
        QCOMPARE(z[1].nLeiJiTime, 90);
        QCOMPARE(z[1].fBenJi, 0.6f); // 0.3 + 0.2 + 0.1
        QCOMPARE(z[1].fLeiJi, 1.3f);
        QCOMPARE(z[2].fKongZai, 100.f);
        QCOMPARE(z[2].nBenJiTime, 0);
        // Settlement that goes back counts as negative: 1.1 - 1.3 = -0.2.
        QCOMPARE(z[2].fBenJi, -0.2f);
        QCOMPARE(z[2].fLeiJi, 1.1f);
        QCOMPARE(exp.m_Data.m_vecZLeiJi.size(), 3);
        QCOMPARE(exp.m_Data.m_vecZBenJi.size(), 3);
    }

    void extract_stageTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("minutes");
        // The span is 20 minutes 30 seconds, and half a minute or more rounds up to 21.
        QTest::newRow("acrossMidnight_roundsUp") << "2026-01-05 23:50:10"
                                                 << "2026-01-06 00:10:40" << 21;
        QTest::newRow("29seconds_roundsDown") << "2026-01-05 10:00:00"
                                              << "2026-01-05 10:00:29" << 0;
        QTest::newRow("30seconds_roundsUp") << "2026-01-05 10:00:00"
                                            << "2026-01-05 10:00:30" << 1;
        // A test runs for days: a stage over 24 hours keeps its whole length.
        QTest::newRow("over24Hours") << "2026-01-05 10:00:00"
                                     << "2026-01-06 11:00:00" << 1500;
        QTest::newRow("overTwoNights") << "2026-01-05 23:00:00"
                                       << "2026-01-07 01:00:00" << 1560;
        QTest::newRow("acrossMonthEnd") << "2026-01-31 23:59:00"
                                        << "2026-02-01 00:01:00" << 2;
        // Texts holding only the time of day wrap at midnight.
        QTest::newRow("timeOnly_acrossMidnight") << "23:50:10"
                                                 << "00:10:40" << 21;
        QTest::newRow("timeOnly_29seconds") << "10:00:00"
                                            << "10:00:29" << 0;
        // One text without a date: the time of day is all both have in common.
        QTest::newRow("mixed_timeOfDayRule") << "2026-01-05 23:50:10"
                                             << "00:10:40" << 21;
    }

    void extract_stageTime()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, minutes);
        CZEVExp exp(0);
        PlainTest(exp);
        // The third reading, at another load, closes the stage under test. Its own stage lasts 0
        // minutes, so the running total in row 1 equals the first stage's time.
        exp.m_Data.m_vecData = {Reading(100, start, {}), Reading(100, end, {}), Reading(200, end, {})};
        exp.m_Data.ExtractData(&exp);
        QCOMPARE(exp.m_Data.m_vecZTime.size(), 2);
        QCOMPARE(exp.m_Data.m_vecZTime[0], (float)minutes);
        QCOMPARE(exp.m_Data.m_vecZtable[0].nBenJiTime, minutes);
        QCOMPARE(exp.m_Data.m_vecZtable[1].nLeiJiTime, minutes);
    }

    void extract_clockSetBack_closedStagePositiveOpenStageNegative()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_Data.m_vecData = {
            Reading(100, "2026-01-05 10:30:00", {}), Reading(100, "2026-01-05 10:20:00", {}),
            Reading(200, "2026-01-05 10:20:00", {}), Reading(200, "2026-01-05 10:15:00", {})};
        exp.m_Data.ExtractData(&exp);
        // Times that run backwards are not taken for a passage over midnight. The closed stage
        // counts its 10 minutes as positive, the still open last one keeps its sign, and the total
        // follows with 10 - 5 = 5.
        QCOMPARE(exp.m_Data.m_vecZTime, (QVector<float>{10, -5}));
        QCOMPARE(exp.m_Data.m_vecZLeiJiTime, (QVector<float>{10, 5}));
        QCOMPARE(exp.m_Data.m_vecZtable[1].nBenJiTime, -5);
    }

    void extract_openedForViewing_stageTimesFromSchedule()
    {
        CZEVExp exp(0);
        PlainTest(exp);
        // The first two intervals differ in both lists, so taking the wrong interval or the wrong
        // list changes the result.
        const int jia[9] = {5, 10, 15, 15, 30, 30, 30, 30, 60};
        const int xie[9] = {15, 16, 30, 30, 60, 60, 60, 60, 60};
        for (int k = 0; k < 9; ++k) {
            exp.m_SetData.m_nJiaZaiTime[k] = jia[k];
            exp.m_SetData.m_nXieZaiTime[k] = xie[k];
        }
        // Under this state the stage times come from the configured intervals. All readings carry
        // the same time, so the reading times alone would give 0 everywhere.
        exp.m_ThreadStates.SetState(0, 263, false);
        // A stage of n readings spans n - 1 intervals, and past the ninth interval the ninth is
        // repeated. A stage with a lower load than the one before it counts as unloading and uses
        // the other list.
        QVector<Data_Struct> r;
        // Loading stage of 3 readings: 5 + 10.
        for (int k = 0; k < 3; ++k)
            r.append(Reading(100, "2026-01-05 10:00:00", {}));
        // Loading stage of 12 readings: all nine intervals, then the ninth twice more.
        for (int k = 0; k < 12; ++k)
            r.append(Reading(200, "2026-01-05 10:00:00", {}));
        // Unloading stage of 2 readings: 15.
        for (int k = 0; k < 2; ++k)
            r.append(Reading(100, "2026-01-05 10:00:00", {}));
        exp.m_Data.m_vecData = r;
        exp.m_Data.ExtractData(&exp);
        // 5 + 10 + 15 + 15 + 30 + 30 + 30 + 30 + 60 = 225, then 60 twice more.
        QCOMPARE(exp.m_Data.m_vecZTime, (QVector<float>{15, 345, 15}));
        // Running sums: 15, 15 + 345 = 360, 360 + 15 = 375.
        QCOMPARE(exp.m_Data.m_vecZLeiJiTime, (QVector<float>{15, 360, 375}));
        QCOMPARE(exp.m_Data.m_vecZtable.size(), 3);
        QCOMPARE(exp.m_Data.m_vecZtable[1].nBenJiTime, 345);
        QCOMPARE(exp.m_Data.m_vecZtable[2].nLeiJiTime, 375);
    }

    void extract_forcedRecord_runningByTimes_viewedBySchedule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cycleMode");
        QTest::addColumn<QVector<float>>("viewed");
        // Loading intervals 5, 6, 7 ..., unloading 15, 16, 17 ...: the forced
        // record is the stage's next record of the schedule.
        QTest::newRow("uplift") << 1 << 1 << QVector<float>{5 + 6, 5, 15};
        // The cyclic method adds the first loading interval per loaded
        // reading and the second unloading one per unloaded reading.
        QTest::newRow("cyclic horizontal") << 10 << 0 << QVector<float>{5 + 5, 5, 16};
    }

    // While the test runs a stage lasts as long as its readings took; once
    // it is closed (a viewed file) the schedule gives the times, a forced
    // record counted as one more record.
    void extract_forcedRecord_runningByTimes_viewedBySchedule()
    {
        QFETCH(int, kind);
        QFETCH(int, cycleMode);
        CZEVExp exp(0);
        PlainTest(exp);
        exp.m_SetInit.m_nExpType = kind;
        exp.m_SetData.m_nCycleMode = cycleMode;
        for (int k = 0; k < 9; ++k) {
            // Every interval has a value of its own, 5 to 13 for loading and 15 to 23 for
            // unloading, so a sum tells which ones were used.
            exp.m_SetData.m_nJiaZaiTime[k] = 5 + k;
            exp.m_SetData.m_nXieZaiTime[k] = 15 + k;
        }
        // Records at 0 and 5 minutes and one forced at 15.5; the next stage
        // 5 minutes long; unloading held 15.
        exp.m_Data.m_vecData = {
            Reading(100, "2026-01-05 10:00:00", {}), Reading(100, "2026-01-05 10:05:00", {}),
            Reading(100, "2026-01-05 10:15:30", {}), Reading(200, "2026-01-05 10:16:00", {}),
            Reading(200, "2026-01-05 10:21:00", {}), Reading(0, "2026-01-05 10:30:00", {}),
            Reading(0, "2026-01-05 10:45:00", {})};
        // The same readings are extracted under two states: 261 goes by the reading times, 263 by
        // the schedule. The 15.5 minutes of the first stage round up to 16, and the totals are 16,
        // 21 and 36.
        exp.m_ThreadStates.SetState(0, 261, false);
        exp.m_Data.ExtractData(&exp);
        QCOMPARE(exp.m_Data.m_vecZTime, (QVector<float>{16, 5, 15}));
        QCOMPARE(exp.m_Data.m_vecZLeiJiTime, (QVector<float>{16, 21, 36}));
        exp.m_ThreadStates.SetState(0, 263, false);
        exp.m_Data.ExtractData(&exp);
        QFETCH(QVector<float>, viewed);
        QCOMPARE(exp.m_Data.m_vecZTime, viewed);
        QCOMPARE(exp.m_Data.m_vecZLeiJiTime,
                 (QVector<float>{viewed[0], viewed[0] + viewed[1], viewed[0] + viewed[1] + viewed[2]}));
        QCOMPARE(exp.m_Data.m_vecZtable.size(), 3);
        QCOMPARE(exp.m_Data.m_vecZtable[0].nBenJiTime, int(viewed[0]));
        // Back to running: the reading times again, not a cached result.
        exp.m_ThreadStates.SetState(0, 261, false);
        exp.m_Data.ExtractData(&exp);
        // Switching the state back changes no reading, so this shows that the times are worked out
        // anew on every extraction.
        QCOMPARE(exp.m_Data.m_vecZTime, (QVector<float>{16, 5, 15}));
    }

    void extract_selfBalanced_threeGroups()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 3;
        exp.m_SetData.m_nDecimals = 2;
        // Upward gauge, downward gauge, pile-top gauge not joining the mean.
        SetGauges(exp, {{0, 0, true}, {1, 1, true}, {2, 2, false}});
        // Gauges in both the upward and the downward group make JudgeSensorUp return 1, and the
        // two groups then get separate tables.
        QCOMPARE(exp.JudgeSensorUp(), 1);
        exp.m_Data.m_vecData = {Reading(100, kT0, {1.0f, 2.0f, 3.0f}),
                                Reading(100, kT0, {1.5f, 2.5f, 3.25f})};
        exp.m_Data.ExtractData(&exp);
        const CData& d = exp.m_Data;
        CheckRow(d.m_vecXtable[1], 0.5f, 1.5f, 1.5f);
        CheckRow(d.m_vecXtable2[1], 0.5f, 2.5f, 2.5f);
        // Q(3.25) - Q(3.0) = 325 - 300
        CheckRow(d.m_vecXtable3[1], 0.25f, 3.25f, 3.25f);
        // Both readings have the same load, so the downward group has a single stage too.
        QCOMPARE(d.m_vecZtable2.size(), 1);
        QCOMPARE(d.m_vecZtable2[0].fLeiJi, 2.5f);
        QCOMPARE(d.m_vecZtable2[0].fKongZai, 100.f);
    }

    void extract_selfBalancedUpwardOnly_mainTakesAllButPileTop()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 3;
        exp.m_SetData.m_nDecimals = 2;
        SetGauges(exp, {{0, 0, true}, {1, 0, true}, {2, 2, true}});
        // Without a downward gauge JudgeSensorUp returns 0 and the second pair of tables stays
        // empty. The main mean is (1.0 + 2.0) / 2 = 1.5; with the pile-top reading of 9.0 it would
        // be 4.0.
        QCOMPARE(exp.JudgeSensorUp(), 0);
        exp.m_Data.m_vecData = {Reading(100, kT0, {1.0f, 2.0f, 9.0f})};
        exp.m_Data.ExtractData(&exp);
        const CData& d = exp.m_Data;
        QVERIFY(Same(d.m_vecXtable[0].fLeiJi, 1.5f));
        QVERIFY(d.m_vecXtable2.isEmpty());
        QVERIFY(d.m_vecZtable2.isEmpty());
        QCOMPARE(d.m_vecXtable3.size(), 1);
        QVERIFY(Same(d.m_vecXtable3[0].fLeiJi, 9.0f));
    }

    void extract_cyclicHorizontal_combinedTable()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 10;
        exp.m_SetData.m_nCycleMode = 0;
        exp.m_SetData.m_nDecimals = 2;
        // These give the level times expected below: a loading counts 10 minutes and a return to 0
        // counts 5. Level 40 is loaded and released twice, 10 + 5 + 10 + 5 = 30, level 80 once,
        // 15, and 120 is never released, 10. The totals are 10, 40, 55 and 65.
        exp.m_SetData.m_nJiaZaiTime[0] = 10;
        exp.m_SetData.m_nJiaZaiTime[1] = 5;
        SetGauges(exp, {{0, 0, true}});
        const float loads[] = {0, 40, 0, 40, 0, 80, 0, 120};
        const float disp[] = {0.0f, 1.0f, 0.2f, 1.2f, 0.3f, 2.5f, 0.5f, 4.0f};
        for (int s = 0; s < 8; ++s)
            exp.m_Data.m_vecData.append(Reading(loads[s], kT0, {disp[s]}));
        exp.m_Data.ExtractData(&exp);
        // Level 40 ends with the values of its second cycle, 1.2 loaded and 0.3 left over. Level
        // 80 is measured from that residual: 2.5 - 0.3 = 2.2 loaded and 0.5 - 0.3 = 0.2 after
        // release. Level 120 gives 4.0 - 0.3 = 3.7 and, not being released, shows the same release
        // figures as the row for 80.
        const QVector<CZtable_Struct>& c = exp.m_Data.m_vecCZtable;
        QCOMPARE(c.size(), 4);
        struct CRow
        {
            float load;
            int levelTime, total, cycle;
            float jiaBen, jiaLei, xieBen, xieLei;
        };
        // Worked by hand: a return to 0 updates the level it comes from, a
        // reloading to the same level counts a cycle, a higher level opens a
        // row; from the third row on the increments are taken against the
        // residual of the row two back.
        const CRow expected[] = {
            {0, 10, 10, 0, 0.0f, 0.0f, 0.0f, 0.0f},
            {40, 30, 40, 1, 1.2f, 1.2f, 0.3f, 0.3f},
            {80, 15, 55, 0, 2.2f, 2.5f, 0.2f, 0.5f},
            {120, 10, 65, 0, 3.7f, 4.0f, 0.2f, 0.5f},
        };
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(c[k].fKongZai, expected[k].load);
            QCOMPARE(c[k].nBenJiTime, expected[k].levelTime);
            QCOMPARE(c[k].nLeiJiTime, expected[k].total);
            QCOMPARE(c[k].nXunHuan, expected[k].cycle);
            QCOMPARE(c[k].fJiaZaiBenJi, expected[k].jiaBen);
            QCOMPARE(c[k].fJiaZaiLeiJi, expected[k].jiaLei);
            QCOMPARE(c[k].fXieZaiBenJi, expected[k].xieBen);
            QCOMPARE(c[k].fXieZaiLeiJi, expected[k].xieLei);
        }
        // There is no gauge in group 1, so the second combined table stays empty.
        QVERIFY(exp.m_Data.m_vecCZtable2.isEmpty());
    }

    void extract_cyclicHorizontal_specLoads_threeRows()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 10;
        exp.m_SetData.m_nCycleMode = 0;
        SetGauges(exp, {{0, 0, true}});
        for (float load : {0.f, 40.f, 0.f, 40.f, 0.f, 80.f})
            exp.m_Data.m_vecData.append(Reading(load, kT0, {load / 100}));
        exp.m_Data.ExtractData(&exp);
        const QVector<CZtable_Struct>& c = exp.m_Data.m_vecCZtable;
        // Six readings give three rows, because the returns to 0 and the second 40 update an
        // existing row. The first loading of a level is not counted as a cycle, hence 1 for level
        // 40 and 0 for level 80.
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].fKongZai, 0.f);
        QCOMPARE(c[0].nXunHuan, 0);
        QCOMPARE(c[1].fKongZai, 40.f);
        QCOMPARE(c[1].nXunHuan, 1);
        QCOMPARE(c[2].fKongZai, 80.f);
        QCOMPARE(c[2].nXunHuan, 0);
    }

    void extract_cyclicHorizontalTwoGroups_secondCombinedTable()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 10;
        exp.m_SetData.m_nCycleMode = 0;
        // A gauge in group 1 brings in the second combined table, which follows channel 1 and so
        // shows 0.5 where the first follows 1.0.
        SetGauges(exp, {{0, 0, true}, {1, 1, true}});
        exp.m_Data.m_vecData = {Reading(0, kT0, {0, 0}), Reading(40, kT0, {1.0f, 0.5f})};
        exp.m_Data.ExtractData(&exp);
        QCOMPARE(exp.m_Data.m_vecCZtable.size(), 2);
        QCOMPARE(exp.m_Data.m_vecCZtable2.size(), 2);
        QCOMPARE(exp.m_Data.m_vecCZtable2[1].fJiaZaiLeiJi, 0.5f);
    }

    void extract_notCyclic_noCombinedTables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cycleMode");
        // The combined tables need both kind 10 and cycle mode 0, and each row breaks one of the
        // two conditions. Gauges and readings are those of the two-group test, so only the
        // settings can keep the tables empty.
        QTest::newRow("horizontalMaintained") << 10 << 1;
        QTest::newRow("compressive") << 0 << 0;
    }

    void extract_notCyclic_noCombinedTables()
    {
        QFETCH(int, kind);
        QFETCH(int, cycleMode);
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = kind;
        exp.m_SetData.m_nCycleMode = cycleMode;
        SetGauges(exp, {{0, 0, true}, {1, 1, true}});
        exp.m_Data.m_vecData = {Reading(0, kT0, {0, 0}), Reading(40, kT0, {1.0f, 0.5f})};
        exp.m_Data.ExtractData(&exp);
        QVERIFY(exp.m_Data.m_vecCZtable.isEmpty());
        QVERIFY(exp.m_Data.m_vecCZtable2.isEmpty());
    }
};

// No GUI application is needed for these tests. The .moc include has to come after the class
// because its Q_OBJECT sits in a .cpp and not in a header.
QTEST_GUILESS_MAIN(TestData)
#include "tst_data.moc"
