// A change of a running test's settings against the real loading loop on the
// virtual clock: the loop is held between two of its cycles while the change
// is written, so every exchange of the loop sees the settings wholly old or
// wholly new; a loop that does not come to its boundary keeps the writer out
// only for the writer's limit.
#include "AcqHarness.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QMutex>
#include <QtTest>

#include <atomic>

class TestSettingsGate : public QObject
{
    Q_OBJECT

private slots:
    void change_landsWhole_betweenCycles();
    void loopInsideLongExchange_writerGivesUp();
};

void TestSettingsGate::change_landsWhole_betweenCycles()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    CZEVExp* t = h.Exp();
    t->m_ExpParaTmp.m_fCurJi = 200;
    t->m_SetInit.m_strProject = QStringLiteral("old");
    t->m_SetInit.m_strQianNo = QStringLiteral("old");
    // What the loop sees of the two fields at each of its exchanges.
    QMutex seenLock;
    QStringList seen;
    h.SetOnExchange([&](const CAcqHarness::Exchange&) {
        const QString pair = t->m_SetInit.m_strProject + QLatin1Char('/') + t->m_SetInit.m_strQianNo;
        QMutexLocker lock(&seenLock);
        seen << pair;
    });
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 5 * 60 * 1000));

    CSettingsGate& gate = h.Thread()->m_settingsGate;
    QVERIFY(gate.Write(10000));
    const int readings = h.ReadingTimes().size();
    const int requests = h.Exchanges(0).size();
    t->m_SetInit.m_strProject = QStringLiteral("new");
    // A writer that takes its time: the loop waits at its boundary.
    h.RunFor(30 * 1000);
    QCOMPARE(h.ReadingTimes().size(), readings);
    QCOMPARE(h.Exchanges(0).size(), requests);
    t->m_SetInit.m_strQianNo = QStringLiteral("new");
    gate.Done();

    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= readings + 3; }, 5 * 60 * 1000));
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 10 * 60 * 1000));
    QMutexLocker lock(&seenLock);
    QVERIFY(seen.contains(QStringLiteral("old/old")));
    QVERIFY(seen.contains(QStringLiteral("new/new")));
    QCOMPARE(seen.count(QStringLiteral("new/old")), 0);
    QCOMPARE(seen.count(QStringLiteral("old/new")), 0);
}

void TestSettingsGate::loopInsideLongExchange_writerGivesUp()
{
    CAcqHarness h;
    QVERIFY(h.IsValid());
    CZEVExp* t = h.Exp();
    t->m_ExpParaTmp.m_fCurJi = 200;
    // One exchange that lasts a minute, as a box that keeps the loop in a
    // retry would.
    std::atomic<bool> stall{false};
    std::atomic<bool> stalled{false};
    h.SetOnExchange([&](const CAcqHarness::Exchange&) {
        if (stall.exchange(false)) {
            stalled = true;
            ZevSleep(60 * 1000);
        }
    });
    h.Start();
    QVERIFY(h.RunUntil([&] { return h.ReadingTimes().size() >= 3; }, 5 * 60 * 1000));
    stall = true;
    QVERIFY(h.RunUntil([&] { return stalled.load(); }, 60 * 1000));

    CSettingsGate& gate = h.Thread()->m_settingsGate;
    const qint64 asked = h.Now();
    QVERIFY(!gate.Write(10000));
    QVERIFY(h.Now() - asked >= 10000 && h.Now() - asked < 20000);
    // Once the loop is back in its cycles the writer gets in at the next boundary.
    QVERIFY(gate.Write(60 * 1000));
    gate.Done();
    h.Finish();
    QVERIFY(h.RunUntilEnded(0, 10 * 60 * 1000));
}

QTEST_MAIN(TestSettingsGate)
#include "tst_settingsgate.moc"
