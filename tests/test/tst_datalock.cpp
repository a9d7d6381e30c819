// The acquisition thread adds readings and log entries while the main window
// copies the visible rows, both under the test's data lock.
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "ExpFixture.h"

#include <QMutexLocker>
#include <QtTest>

#include <atomic>
#include <thread>

using ExpFixture::SetGauges;

namespace {

const int kReadings = 3000;

// Every field of reading k carries k, so a row mixed from two readings shows.
Data_Struct ReadingOf(int k)
{
    Data_Struct d;
    d.fKongZai = (float)(k / 10 * 10);
    d.strTime = QString("2026-01-05 %1").arg(k, 8, 10, QLatin1Char('0'));
    d.fHeZai = (float)k;
    d.fYouYa = (float)k;
    for (float& f : d.fWeiYi)
        f = (float)k;
    return d;
}

bool Whole(const Data_Struct& d)
{
    const int k = (int)d.fHeZai;
    if (d.fYouYa != d.fHeZai || d.fKongZai != (float)(k / 10 * 10) ||
        d.strTime != QString("2026-01-05 %1").arg(k, 8, 10, QLatin1Char('0')))
        return false;
    for (float f : d.fWeiYi) {
        if (f != d.fHeZai)
            return false;
    }
    return true;
}

} // namespace

class TestDataLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SENSORNUM = 8;
        gCtrlInfo.InitFullGuiFan();
    }

    void addAndCopyUnderLock_noTornRow()
    {
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 1;
        exp.m_SetData.m_nDecimals = 2;
        SetGauges(exp, {{0, 0, true}, {1, 0, true}});

        std::atomic<bool> done(false);
        std::thread acquisition([&] {
            for (int k = 1; k <= kReadings; ++k)
                exp.fnAddDataBoth(nullptr, ReadingOf(k), k % 3 == 0);
            done = true;
        });
        std::thread logger([&] {
            for (int k = 0; !done; ++k)
                exp.fnAddLog(5, QString("log %1").arg(k), (float)k, (float)k);
        });

        int copies = 0;
        int torn = 0;
        int mismatched = 0;
        int lastSeen = 0;
        bool backwards = false;
        while (!done || copies == 0) {
            QVector<Data_Struct> rows;
            QVector<Xtable_Struct> detail;
            QVector<Log_Struct> log;
            int dataCount;
            int detailCount;
            {
                QMutexLocker lock(&exp.m_DataMutex);
                const CData& d = exp.m_Data;
                dataCount = d.m_vecData.size();
                detailCount = d.m_vecXtable.size();
                // The visible page: the last 20 rows of each table.
                for (int i = qMax(0, dataCount - 20); i < dataCount; ++i)
                    rows.append(d.m_vecData[i]);
                for (int i = qMax(0, detailCount - 20); i < detailCount; ++i)
                    detail.append(d.m_vecXtable[i]);
                for (int i = qMax(0, d.m_vecLog.size() - 20); i < d.m_vecLog.size(); ++i)
                    log.append(d.m_vecLog[i]);
            }
            ++copies;
            if (dataCount != detailCount)
                ++mismatched;
            for (int i = 0; i < rows.size(); ++i) {
                if (!Whole(rows[i]))
                    ++torn;
                // The detail row belongs to the reading beside it (mean of two equal gauges).
                if (i < detail.size() && detail[i].fLeiJi != rows[i].fHeZai)
                    ++mismatched;
            }
            for (const Log_Struct& e : log) {
                if (e.strText != QString("log %1").arg((int)e.fOld) || e.fOld != e.fNew)
                    ++torn;
            }
            if (!rows.isEmpty()) {
                const int live = (int)rows.last().fHeZai;
                backwards = backwards || live < lastSeen;
                lastSeen = live;
            }
        }
        acquisition.join();
        logger.join();

        QCOMPARE(torn, 0);
        QCOMPARE(mismatched, 0);
        QVERIFY(!backwards);
        QVERIFY(copies > 1);
        QCOMPARE((int)exp.m_Data.m_vecData.last().fHeZai, kReadings);
        // One stored reading per recorded one (the first two are kept as they are).
        QCOMPARE(exp.m_Data.m_vecData.size(), kReadings / 3 + 1);
        QCOMPARE(exp.m_Data.m_vecXtable.size(), exp.m_Data.m_vecData.size());
    }
};

QTEST_GUILESS_MAIN(TestDataLock)
#include "tst_datalock.moc"
