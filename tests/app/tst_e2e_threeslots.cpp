// Three tests at once in the three slots of the three-test edition, on one
// line: the first opened with the window, the other two added with its add
// key; each networked on the radio, detected and set up by the wizard, which
// starts it. All three run to their ends while the view is switched between
// them; each file is read back by the program.
#include "CDlgMainFlags.h"
#include "E2eRoad.h"
#include "tst_wholetest_checks.h"

using namespace E2e;
using namespace WholeTest;

class TestE2eThreeSlots : public QObject
{
    Q_OBJECT

private slots:
    void threeTests_oneLine_eachToItsEnd();
};

void TestE2eThreeSlots::threeTests_oneLine_eachToItsEnd()
{
    Road::Options options;
    options.softwareType = 1;
    Road road(options);
    CAcqHarness& h = *road.h;
    road.piles = QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")};
    road.wired = false;
    road.plan.first = 400;
    road.plan.step = 400;
    road.plan.max = 800;
    road.plan.xieLevels = 2;
    bool ran = false;
    road.onAcquisition = [&](CDlgMain* w) {
        Ui::CDlgMain* ui = w->ui;
        QVERIFY(road.RunUntilStarted(0));
        // A test is added and started only while no pump of the line is
        // working (the window refuses it otherwise).
        const auto pumpsStill = [] {
            for (CZEVExp* t : pZEVExp)
                if (t && t->m_pQueryThread->isRunning() && !CDlgMainFlags::PumpStopped(t->m_ExpParaTmp))
                    return false;
            return true;
        };
        for (int s = 1; s < 3; ++s) {
            QVERIFY(road.Run(pumpsStill, 3600 * 1000));
            ui->btnExpAdd->click();
            QVERIFY(pZEVExp[s]);
            QCOMPARE(gCtrlInfo.m_iCurExp, s);
            // Each new test is networked, detected and set up by the wizard
            // as the first one was; its last page starts it.
            QVERIFY(road.RunUntilStarted(s));
            QCOMPARE(pZEVExp[s]->m_SetInit.m_strPile, road.piles[s]);
        }
        QVERIFY(ui->btnExpAdd->isHidden());
        // A while later the view is switched through the three slots: each
        // shows its own records.
        QVERIFY(road.Run(
            [] {
                for (CZEVExp* t : pZEVExp)
                    if (Store(t).size() < 4)
                        return false;
                return true;
            },
            3 * 3600 * 1000));
        QAbstractButton* keys[3] = {ui->btnExp1, ui->btnExp2, ui->btnExp3};
        for (int s : {0, 1, 2}) {
            keys[s]->click();
            QCOMPARE(w->ShownExp(), pZEVExp[s]);
            QCoreApplication::processEvents();
            const QVector<Data_Struct> raw = Store(pZEVExp[s]);
            const QString why = DetailFollows(ui->tbTableData, raw, raw.size() - 1);
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QVERIFY(Shot(w, QStringLiteral("e2e_threeslots_running_%1.png").arg(s + 1)));
            QVERIFY(pZEVExp[s]->m_pQueryThread->isRunning());
        }
        for (int s = 0; s < 3; ++s)
            QVERIFY2(road.RunUntilClosed(s), qPrintable(QString::number(s)));
        QCoreApplication::processEvents();

        for (int s = 0; s < 3; ++s) {
            CZEVExp* t = pZEVExp[s];
            QCOMPARE(int(t->m_byAddr), 3 + s);
            QCOMPARE(h.ShownStates(s).last(), int(QueryThread::STATE_COMPLETE));
            // The plan's stages in order, at their record times; a record is
            // taken at the first pass after it is due, and a pass may wait for
            // the other two tests' exchanges on the line.
            const SRun run = Collect(h, s);
            QStringList levels, want;
            for (const SStage& st : run.stages)
                levels << QString::number(double(st.level));
            for (float v : LoadLevels(road.plan) + AutoTargets(road.plan))
                want << QString::number(double(v));
            QCOMPARE(levels, want);
            for (int i = 0; i < run.stages.size(); ++i) {
                SStage open = run.stages[i];
                const bool loading = i < run.loading;
                if (loading && open.rows.size() > 2)
                    open.rows.removeLast(); // the closing record of a stable stage
                const QString why = CheckSchedule(
                    open, loading ? t->m_SetData.m_nJiaZaiTime : t->m_SetData.m_nXieZaiTime, 15);
                QVERIFY2(why.isEmpty(), qPrintable(why));
            }
            // Every box was read on the same line.
            int reads = 0;
            for (const CAcqHarness::Exchange& e : h.Exchanges(-1, 'K'))
                reads += e.address == 3 + s ? 1 : 0;
            QVERIFY(reads > run.readings.size());

            const QVector<Data_Struct> readings = Store(t);
            CZEVExp back(2);
            QCOMPARE(back.OpenFile(t->GetFilePath(false, false), true), 0);
            QCOMPARE(back.m_SetInit.m_strPile, road.piles[s]);
            QCOMPARE(back.m_Data.m_vecData.size(), readings.size());
            for (int i = 0; i < readings.size(); ++i)
                QCOMPARE(back.m_Data.m_vecData[i].strTime, readings[i].strTime);
            keys[s]->click();
            QCoreApplication::processEvents();
            QVERIFY(Shot(w, QStringLiteral("e2e_threeslots_end_%1.png").arg(s + 1)));
        }
        ran = true;
    };
    road.StartScreen(QStringLiteral("btnSample"));
    QVERIFY(ran);
    QVERIFY2(road.unusual.isEmpty(), qPrintable(road.unusual.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestE2eThreeSlots)
#include "tst_e2e_threeslots.moc"
