// Adding a reading rebuilds only what the new reading can change; every table
// and series must still be exactly what a rebuild from scratch gives.
#include "CData.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "ExpFixture.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtTest>

using ExpFixture::SetGauges;

namespace {

// Gives the name of the first table that differs, or an empty string when all are equal, so that a
// failed check names the table. A table missing from this list is not compared.
QString Diff(const CData& a, const CData& b)
{
// Works only inside this function: it returns from it and turns the member's name into the text
// returned.
#define ZEV_CHECK(member)                                                                                    \
    if (!(a.member == b.member))                                                                             \
        return QStringLiteral(#member);
    ZEV_CHECK(m_vecXtable)
    ZEV_CHECK(m_vecZtable)
    ZEV_CHECK(m_vecZLeiJi)
    ZEV_CHECK(m_vecZTime)
    ZEV_CHECK(m_vecZLeiJiTime)
    ZEV_CHECK(m_vecZBenJi)
    ZEV_CHECK(m_vecZBenJi2)
    ZEV_CHECK(m_vecZLeiJi2)
    ZEV_CHECK(m_vecXtable2)
    ZEV_CHECK(m_vecZtable2)
    ZEV_CHECK(m_vecXtable3)
    ZEV_CHECK(m_vecCZtable)
    ZEV_CHECK(m_vecCZtable2)
#undef ZEV_CHECK
    return QString();
}

// The tables of a fresh store holding the same readings.
QString DiffFromFull(CZEVExp& exp)
{
    // Starts without any tables, so nothing kept from earlier additions can leak into the expected
    // result. Only the readings are copied; the settings come from exp as they stand now, which is
    // what lets the settings tests use the same check.
    CData full;
    full.m_vecData = exp.m_Data.m_vecData;
    full.ExtractData(&exp);
    return Diff(exp.m_Data, full);
}

// A test that climbs levels, holds them with several readings, and comes down.
class CDriver
{
public:
    // The fixed seed makes a run repeatable, and the start at 22:00 soon takes the readings across
    // midnight into a new date.
    CDriver(CZEVExp& exp, quint32 seed) : m_exp(exp), m_rng(seed), m_time(QDate(2026, 1, 5), QTime(22, 0, 0))
    {
    }

    void Step()
    {
        // On average one step in six draws a level, and the draw may give the present one again,
        // so most levels are held over several readings. Zero stands three times among the ten
        // entries, which makes full unloading frequent.
        if (m_rng.bounded(6) == 0) {
            const int levels[] = {0, 40, 80, 120, 160, 200, 0, 80, 0, 120};
            m_load = levels[m_rng.bounded(10)];
        }
        // Mostly forward, sometimes the same second, now and then set back.
        const int r = m_rng.bounded(20);
        // Of twenty draws one goes back 5 minutes, one stays on the same second, one jumps 20000 s
        // (5 h 33 min 20 s), and the other seventeen go forward by 0 to 599 s.
        m_time = m_time.addSecs(r == 0 ? -300 : r == 1 ? 0 : r == 2 ? 20000 : m_rng.bounded(600));
        Data_Struct d;
        d.fKongZai = m_load;
        d.strTime = m_time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        d.fHeZai = m_load;
        for (int k = 0; k < 16; ++k) {
            // Adds between -0.040 and 0.159, about 0.06 on average: the values drift upwards but
            // now and then fall back.
            m_disp[k] += (float)(m_rng.bounded(200) - 40) / 1000.0f;
            d.fWeiYi[k] = m_disp[k];
        }
        // The last argument is true for about one reading in three, so both cases are mixed within
        // one run.
        m_exp.fnAddDataBoth(nullptr, d, m_rng.bounded(3) == 0);
    }

    // Not owned: the test's own object, which must outlive the driver and may be edited between
    // steps.
    CZEVExp& m_exp;
    QRandomGenerator m_rng;
    QDateTime m_time;
    float m_load = 0;
    float m_disp[16] = {};
};

} // namespace

class TestRebuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A global that the tables are built with; the settings test lowers it for one step and
        // puts it back.
        SENSORNUM = 8;
        gCtrlInfo.InitFullGuiFan();
    }

    void addReading_tablesEqualFullRebuild_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("guiFan");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("progress");
        QTest::newRow("uplift") << 1 << 0 << 2 << 257;
        QTest::newRow("compressiveHideZero") << 0 << 2 << 3 << 261;
        QTest::newRow("selfBalancedThreeGroups") << 3 << 0 << 2 << 261;
        QTest::newRow("horizontalCyclic") << 10 << 0 << 2 << 261;
        QTest::newRow("openedForViewing") << 0 << 0 << 2 << 263;
        QTest::newRow("horizontalCyclicViewing") << 10 << 0 << 3 << 263;
    }

    void addReading_tablesEqualFullRebuild()
    {
        QFETCH(int, kind);
        QFETCH(int, guiFan);
        QFETCH(int, decimals);
        QFETCH(int, progress);
        // Four different histories for each row. Seed and step go into the failure message, which
        // is enough to replay the failing one.
        for (quint32 seed = 1; seed <= 4; ++seed) {
            CZEVExp exp(0);
            exp.m_SetInit.m_nExpType = kind;
            exp.m_SetData.m_nGuiFan = guiFan;
            exp.m_SetData.m_nDecimals = decimals;
            exp.m_SetData.m_nCycleMode = 0;
            // Every slot gets its own value, 5 to 13 for the first array and 10 to 18 for the
            // second, so reading the wrong slot can show up in the tables.
            for (int k = 0; k < 9; ++k) {
                exp.m_SetData.m_nJiaZaiTime[k] = 5 + k;
                exp.m_SetData.m_nXieZaiTime[k] = 10 + k;
            }
            exp.m_ThreadStates.SetState(0, progress, false);
            SetGauges(exp,
                      {{0, 0, true}, {1, 0, true}, {2, 1, true}, {3, 1, false}, {4, 2, true}, {5, 2, false}});
            CDriver driver(exp, seed);
            for (int step = 0; step < 300; ++step) {
                driver.Step();
                // Compared after every reading and not just at the end, since a later rebuild
                // could cover up a table that was wrong for a while.
                const QString diff = DiffFromFull(exp);
                QVERIFY2(diff.isEmpty(),
                         qPrintable(QString("seed %1 step %2: %3").arg(seed).arg(step).arg(diff)));
            }
            // Guards against a pass on a nearly empty store, where there would be little to
            // compare.
            QVERIFY(exp.m_Data.m_vecData.size() > 50);
        }
    }

    void addReading_afterSettingsChange_tablesEqualFullRebuild()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 3;
        exp.m_SetData.m_nDecimals = 2;
        SetGauges(exp, {{0, 0, true}, {1, 1, true}, {2, 2, true}});
        CDriver driver(exp, 7);
        for (int step = 0; step < 40; ++step)
            driver.Step();
        // Each change is seen by the next reading.
        exp.m_SetData.m_nDecimals = 3;
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "decimals");
        // The changes pile up: from here on each comparison runs with all the earlier ones still
        // in force.
        exp.m_SetSensor.m_bExist[1] = false;
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "present flag");
        exp.m_SetSensor.m_nYongTu[1] = 0;
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "group");
        exp.m_SetInit.m_nExpType = 10;
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "kind");
        const int old = SENSORNUM;
        SENSORNUM = 2;
        driver.Step();
        // Taken while SENSORNUM is still 2, because the full rebuild has to use the same number as
        // the step. The old value is put back before QVERIFY2, which would return on failure and
        // leave 2 to the tests after it.
        const QString diff = DiffFromFull(exp);
        SENSORNUM = old;
        QVERIFY2(diff.isEmpty(), "SENSORNUM");
    }

    void addReading_afterStoreEditedOutside_tablesEqualFullRebuild()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 1;
        exp.m_SetData.m_nDecimals = 2;
        SetGauges(exp, {{0, 0, true}, {1, 0, true}});
        CDriver driver(exp, 11);
        for (int step = 0; step < 40; ++step)
            driver.Step();

        // A corrected reading followed by the rebuild the editor asks for.
        exp.m_Data.m_vecData[5].fWeiYi[0] += 3;
        // Reading 5 lies far behind the end, so its tables are brought up to date here and the
        // next reading builds on them.
        exp.m_Data.ExtractData(&exp);
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "corrected and rebuilt");

        // An edit of the newest stored reading without a rebuild.
        const int n = exp.m_Data.m_vecData.size();
        // Index n - 2 is the reading before the last, for example 39 of 0 to 40. No ExtractData()
        // follows, so the next addition has to take in the edit by itself.
        exp.m_Data.m_vecData[n - 2].fKongZai += 1;
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "edited, not rebuilt");

        // The end-of-test trim, then more readings.
        exp.m_Data.m_vecData.append(exp.m_Data.m_vecData.last());
        // The store now ends in two equal readings, and its tables match it when fnEndDataBoth()
        // runs.
        exp.m_Data.ExtractData(&exp);
        exp.fnEndDataBoth();
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "after end trim");

        // Readings replaced wholesale (a test file loaded) and a reset store.
        exp.m_Data.m_vecData.resize(10);
        // The tables still describe the store before it was cut to ten readings; rows left over
        // from it must not survive this step.
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "after shrinking");
        exp.m_Data.ClearAll();
        driver.Step();
        // The first step fills an empty store; this one is the first to have a reading before it
        // again.
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "after ClearAll");
        exp.SetDefault();
        driver.Step();
        QVERIFY2(DiffFromFull(exp).isEmpty(), "after SetDefault");
        // Two tables that are equally short would compare equal, so this also asks for one row in
        // m_vecXtable per stored reading.
        QCOMPARE(exp.m_Data.m_vecXtable.size(), exp.m_Data.m_vecData.size());
    }
};

QTEST_GUILESS_MAIN(TestRebuild)
#include "tst_rebuild.moc"
