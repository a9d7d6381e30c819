// A one-way multi-cycle horizontal test and an uplift test unloaded by hand,
// each from the start screen through networking, detection and the set-up
// wizard to its end, then its file read back by the program.
#include "E2eRoad.h"
#include "tst_wholetest_checks.h"

using namespace E2e;
using namespace WholeTest;

class TestE2eCyclicUplift : public QObject
{
    Q_OBJECT

private slots:
    void cyclicHorizontal_fiveCyclesPerLevel_toItsEnd();
    void uplift_manualUnloading_toItsEnd();

private:
    // The file the end processing saved, read back by the program's reader.
    static void CheckFile(CZEVExp* t, const QVector<Data_Struct>& readings);
};

void TestE2eCyclicUplift::CheckFile(CZEVExp* t, const QVector<Data_Struct>& readings)
{
    CZEVExp back(2);
    QCOMPARE(back.OpenFile(t->GetFilePath(false, false), true), 0);
    QCOMPARE(back.m_SetInit.m_strPile, t->m_SetInit.m_strPile);
    QCOMPARE(back.m_SetInit.m_nExpType, t->m_SetInit.m_nExpType);
    QCOMPARE(back.m_Data.m_vecData.size(), readings.size());
    for (int i = 0; i < readings.size(); ++i) {
        QCOMPARE(back.m_Data.m_vecData[i].strTime, readings[i].strTime);
        QCOMPARE(back.m_Data.m_vecData[i].fKongZai, readings[i].fKongZai);
    }
}

void TestE2eCyclicUplift::cyclicHorizontal_fiveCyclesPerLevel_toItsEnd()
{
    Road road;
    CAcqHarness& h = *road.h;
    road.pile = QStringLiteral("H7");
    road.plan.first = 100;
    road.plan.step = 100;
    road.plan.max = 200;
    road.shapeTest = [](CZEVExp* t) {
        // Two levels of five cycles: a four-minute loaded hold and a
        // two-minute hold at zero each.
        t->m_SetInit.m_nExpType = 10;
        CSetData& d = t->m_SetData;
        d.m_nCycleMode = 0;
        d.m_nCycleNum = 5;
        d.m_nCycle = 0;
        d.m_nJiaZaiTime[0] = 4;
        d.m_nJiaZaiTime[1] = 2;
        d.m_nXieJiNum = 5;
        t->m_ExpPara.m_bProtect = false;
        t->m_ExpParaTmp.m_nXieChoice = 1;
    };
    bool ran = false;
    road.onAcquisition = [&](CDlgMain* w) {
        QVERIFY(road.RunUntilStarted(0));
        CZEVExp* t = pZEVExp[0];
        QCOMPARE(t->JudgeCycle(), 1);
        QCOMPARE(t->m_SetInit.m_strPile, road.pile);
        QVERIFY(road.Run([&] { return Store(t).size() >= 6; }, 3600 * 1000));
        QCoreApplication::processEvents();
        QVERIFY(Shot(w, QStringLiteral("e2e_cyclic_1_cycles.png")));
        QVERIFY(road.RunUntilClosed(0, 12LL * 3600 * 1000));
        QCoreApplication::processEvents();

        // Ten cycles: 100 kN five times, then 200 kN five times, each a
        // loaded hold with records at 0 and 4 minutes and a hold at zero with
        // records at 0 and 2 minutes.
        QVector<SStage> stages = Stages(Store(t));
        QCOMPARE(stages.size(), 20);
        for (int c = 0; c < 10; ++c) {
            const SStage& loaded = stages[2 * c];
            const SStage& zero = stages[2 * c + 1];
            QCOMPARE(loaded.level, c < 5 ? 100.0f : 200.0f);
            QCOMPARE(loaded.rows.size(), 2);
            QCOMPARE(loaded.Offset(1), 240LL);
            QCOMPARE(zero.level, 0.0f);
            QCOMPARE(zero.rows.size(), 2);
            QCOMPARE(zero.Offset(1), 120LL);
        }
        QCOMPARE(h.ShownStates(0).last(), int(QueryThread::STATE_COMPLETE));
        // The cyclic table labels each cycle's rows with its level: the
        // times are the records'.
        const QVector<Data_Struct> readings = Store(t);
        const QString why = DetailFollows(w->ui->tbTableData, readings, readings.size() - 1, false);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(Shot(w, QStringLiteral("e2e_cyclic_2_end.png")));
        CheckFile(t, readings);
        ran = true;
    };
    road.StartScreen(QStringLiteral("btnSample"));
    QVERIFY(ran);
    QVERIFY2(road.unusual.isEmpty(), qPrintable(road.unusual.join(QStringLiteral(", "))));
}

void TestE2eCyclicUplift::uplift_manualUnloading_toItsEnd()
{
    Road road;
    CAcqHarness& h = *road.h;
    road.pile = QStringLiteral("U3");
    road.autoUnload = false;
    road.plan.type = 1;
    road.plan.code = QStringLiteral("GB50007-2011");
    road.plan.xieLevels = 3;
    bool ran = false;
    road.onAcquisition = [&](CDlgMain* w) {
        QVERIFY(road.RunUntilStarted(0));
        CZEVExp* t = pZEVExp[0];
        QCOMPARE(t->m_SetInit.m_nExpType, 1);
        QVERIFY(road.RunUntilClosed(0));
        QCoreApplication::processEvents();

        WHOLE_CHECK_END(h, 0);
        const SRun run = Collect(h);
        WHOLE_CHECK_LOADING(run, road.plan, t->m_SetData);
        const QVector<float> targets = ManualTargets(road.plan);
        WHOLE_CHECK_UNLOADING(run, targets, t->m_SetData);
        // One prompt per target, in order, each answered at the valve.
        QStringList want;
        for (float v : targets)
            want << QStringLiteral("当前控载值为%1kN,请手动卸载到该值!").arg(double(v), 0, 'f', 0);
        QCOMPARE(road.prompts, want);
        QVERIFY(Store(t).last().fHeZai == 0.0f);
        const QVector<Data_Struct> readings = Store(t);
        const QString why = DetailFollows(w->ui->tbTableData, readings, readings.size() - 1);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(Shot(w, QStringLiteral("e2e_uplift_manual_end.png")));
        CheckFile(t, readings);
        ran = true;
    };
    road.StartScreen(QStringLiteral("btnSample"));
    QVERIFY(ran);
    QVERIFY2(road.unusual.isEmpty(), qPrintable(road.unusual.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestE2eCyclicUplift)
#include "tst_e2e_cyclic_uplift.moc"
