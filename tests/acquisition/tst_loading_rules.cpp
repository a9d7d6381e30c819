// The loading stage's rules that need no running test: the record schedule
// with its back-dating window, the position of a stage resumed after a
// restart, and what a cycle's settlements give the alarms.
#include "QueryThread.h"

#include <QtTest>

namespace {
const int kCommon[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
const char* const kFormat = "yyyy-MM-dd hh:mm:ss";

Data_Struct Reading(float level, const QString& time)
{
    Data_Struct d;
    d.fKongZai = level;
    d.fHeZai = level;
    d.strTime = time;
    return d;
}

QueryThread::SGauge Gauge(float mm, int group = 0, bool judged = true)
{
    QueryThread::SGauge g;
    g.bPresent = true;
    g.bLive = true;
    g.bUsed = true;
    g.bJudged = judged;
    g.nGroup = group;
    g.fValue = mm;
    return g;
}
} // namespace

class TestLoadingRules : public QObject
{
    Q_OBJECT

private slots:
    void recordDue_scheduleAndBackDating_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("back");
        QTest::newRow("index 0, early") << 0 << 299 << false << 0;
        QTest::newRow("index 0, on time keeps its time") << 0 << 300 << true << 0;
        QTest::newRow("1 s late") << 0 << 301 << true << 1;
        QTest::newRow("3 s late gets the due time") << 1 << 603 << true << 3;
        QTest::newRow("4 s late") << 2 << 904 << true << 4;
        QTest::newRow("6 s late keeps its time") << 2 << 906 << true << 0;
        QTest::newRow("index 8, 30 min") << 8 << 1800 << true << 0;
        QTest::newRow("index above 8 repeats the ninth") << 12 << 1799 << false << 0;
        QTest::newRow("negative index is the first") << -1 << 300 << true << 0;
    }
    void recordDue_scheduleAndBackDating()
    {
        QFETCH(int, index);
        QFETCH(int, seconds);
        QFETCH(bool, record);
        QFETCH(int, back);
        int b = -1;
        QCOMPARE(QueryThread::RecordDue(seconds, index, kCommon, b), record);
        QCOMPARE(b, back);
    }

    void resumePosition_fromStoredReadings()
    {
        const QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0));
        QVector<Data_Struct> r;
        r << Reading(200, "2024-03-01 09:00:00") << Reading(200, "2024-03-01 10:30:00")
          << Reading(400, "2024-03-01 10:31:00") << Reading(400, "2024-03-01 10:36:00")
          << Reading(400, "2024-03-01 10:46:00") << Reading(400.05f, "2024-03-01 10:50:12");
        const QueryThread::SResume a = QueryThread::ResumePosition(r, now, false, kCommon);
        QVERIFY(a.bResume);
        // Three steps back within the stage (0.05 kN counts as the same level): record index 2.
        QCOMPARE(a.nIndex, 2);
        // The schedule goes on from the last record (the reading before the
        // live row), which stands at its nominal 15 minutes of the stage.
        QCOMPARE(a.tmLast, QDateTime::fromString("2024-03-01 10:46:00", kFormat));
        QCOMPARE(a.tmStart, QDateTime::fromString("2024-03-01 10:31:00", kFormat));
        // Quick loading: the time of the stage's first reading.
        // A live row just copied from its record: that record is the last one.
        QVector<Data_Struct> copied = r;
        copied.last() = copied[copied.size() - 2];
        const QueryThread::SResume c = QueryThread::ResumePosition(copied, now, false, kCommon);
        QCOMPARE(c.nIndex, 2);
        QCOMPARE(c.tmLast, QDateTime::fromString("2024-03-01 10:46:00", kFormat));
        const QueryThread::SResume q = QueryThread::ResumePosition(r, now, true, kCommon);
        QCOMPARE(q.tmStart, QDateTime::fromString("2024-03-01 10:31:00", kFormat));
    }

    void resumePosition_levelChangedAtTheEnd_startsAfresh()
    {
        QVector<Data_Struct> r;
        r << Reading(200, "2024-03-01 09:00:00") << Reading(400, "2024-03-01 09:01:00");
        const QDateTime now(QDate(2024, 3, 1), QTime(12, 0, 0));
        QVERIFY(!QueryThread::ResumePosition(r, now, false, kCommon).bResume);
        QVERIFY(!QueryThread::ResumePosition(QVector<Data_Struct>(), now, false, kCommon).bResume);
    }

    void resumePosition_shortTimeText_takesDateOfReadingBefore()
    {
        QVector<Data_Struct> r;
        r << Reading(200, "2024-03-01 23:50:00") << Reading(200, "23:55:30") << Reading(200, "23:58:00");
        const QueryThread::SResume a =
            QueryThread::ResumePosition(r, QDateTime(QDate(2024, 3, 2), QTime(0, 10)), false, kCommon);
        QCOMPARE(a.nIndex, 1);
        QCOMPARE(a.tmLast, QDateTime::fromString("2024-03-01 23:55:30", kFormat));
        QCOMPARE(a.tmStart, QDateTime::fromString("2024-03-01 23:50:30", kFormat));
    }

    void checkSettlement_edgeCases()
    {
        // 0.004 and 10.005 mm with 10 mm allowed: the minimum counts as 0.01,
        // the spread 9.995 stays below 10.001.
        QueryThread::SGauge g[4] = {Gauge(0.004f), Gauge(10.005f)};
        QueryThread::SSettle c = QueryThread::CheckSettlement(g, 2, false, false, 10.0f);
        QVERIFY(c.bChecked[0]);
        QVERIFY(!c.bUneven);
        QCOMPARE(c.fSpread[0], 10.005f - 0.01);
        g[1].fValue = 10.02f;
        QVERIFY(QueryThread::CheckSettlement(g, 2, false, false, 10.0f).bUneven);
        // A single judged gauge is never uneven.
        g[1].bJudged = false;
        c = QueryThread::CheckSettlement(g, 2, false, false, 1.0f);
        QVERIFY(!c.bChecked[0]);
        QVERIFY(!c.bUneven);
        // An absent gauge takes no part.
        g[1].bJudged = true;
        g[1].bPresent = false;
        QVERIFY(!QueryThread::CheckSettlement(g, 2, false, false, 1.0f).bChecked[0]);
    }

    void checkSettlement_pileTopMeanOverAllPileTopGauges()
    {
        // Three pile-top gauges of a self-balanced test: 30 + 42 + 48 = 120,
        // mean 40 (not 60, as a count stopping at 2 would give).
        QueryThread::SGauge g[5] = {Gauge(1.0f), Gauge(1.2f), Gauge(30, 2, false), Gauge(42, 2, false),
                                    Gauge(48, 2, false)};
        const QueryThread::SSettle c = QueryThread::CheckSettlement(g, 5, false, true, 10.0f);
        QCOMPARE(c.fTop, 40.0);
        QCOMPARE(c.fAvg, (1.0 + double(1.2f)) / 2);
        QVERIFY(c.bChecked[2]);
        QVERIFY(c.bUneven); // 48 - 30 = 18 >= 10.001
        // Another type has no pile-top mean.
        QCOMPARE(QueryThread::CheckSettlement(g, 5, false, false, 10.0f).fTop, 0.0);
    }

    void checkSettlement_groupsJudgedSeparately()
    {
        // Group 0 even, group 1 spread by 2 mm: only the second pair is over.
        QueryThread::SGauge g[4] = {Gauge(1.0f, 0), Gauge(1.1f, 0), Gauge(3.0f, 1), Gauge(5.0f, 1)};
        const QueryThread::SSettle c = QueryThread::CheckSettlement(g, 4, true, true, 1.5f);
        QVERIFY(c.bChecked[0] && c.bChecked[1] && !c.bChecked[2]);
        QVERIFY(c.fSpread[0] < 1.5);
        QVERIFY(c.fSpread[1] >= 1.5);
        QVERIFY(c.bUneven);
        // Without group mode all four form one pair.
        const QueryThread::SSettle one = QueryThread::CheckSettlement(g, 4, false, true, 1.5f);
        QVERIFY(one.bChecked[0] && !one.bChecked[1]);
        QCOMPARE(one.fSpread[0], 4.0);
    }
};

QTEST_APPLESS_MAIN(TestLoadingRules)
#include "tst_loading_rules.moc"
