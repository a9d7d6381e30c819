// A maintained-load compressive test the way a field engineer runs it: the
// start screen, networking the data box, the sensor detection, the set-up
// wizard with the pile typed on its keypad, the start, loading to the last
// stage, automatic unloading and the end, uploaded live to the maker's
// platform; then the saved file reopened from the start screen's file
// viewing. Hours of the test pass on the virtual clock.
#include "E2eRoad.h"
#include "tst_wholetest_checks.h"

using namespace E2e;
using namespace WholeTest;

class TestE2eCompressive : public QObject
{
    Q_OBJECT

private slots:
    void maintainedLoad_startScreenToViewing();
};

void TestE2eCompressive::maintainedLoad_startScreenToViewing()
{
    Road road;
    CAcqHarness& h = *road.h;
    road.plan.first = 400;
    road.plan.step = 400;
    road.plan.max = 1200;
    road.plan.xieLevels = 3;

    QString file;
    QVector<Data_Struct> final;
    QVector<Ztable_Struct> finalLevels;
    bool ran = false, viewed = false;

    road.onAcquisition = [&](CDlgMain* w) {
        Ui::CDlgMain* ui = w->ui;
        // The detection's sheet, the wizard's offer and the wizard itself
        // follow the networking; the wizard's last page starts the test.
        QVERIFY(road.RunUntilStarted(0));
        CZEVExp* t = pZEVExp[0];
        QCOMPARE(t->m_SetInit.m_strPile, road.pile);
        QCOMPARE(t->m_SetData.m_fMaxLoad, road.plan.max);
        QVERIFY(road.StartUpload(0));
        for (bool& b : gCtrlInfo.m_bColShow)
            b = true;
        w->UpdateShowType(0);

        QVERIFY(road.Run([&] { return Store(t).size() >= 4; }, 3 * 3600 * 1000));
        QCoreApplication::processEvents();
        QVector<Data_Struct> raw = Store(t);
        QString why = DetailFollows(ui->tbTableData, raw, raw.size() - 1);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(Shot(w, QStringLiteral("e2e_compressive_1_first_records.png")));

        QVERIFY(road.Run([&] { return Store(t).last().fKongZai > road.plan.max - 1; }, 24LL * 3600 * 1000));
        QCoreApplication::processEvents();
        QVERIFY(Shot(w, QStringLiteral("e2e_compressive_2_last_stage.png")));

        QVERIFY(road.RunUntilClosed(0));
        // The platform gets the end once every record is through.
        GPRSWorkThread* upload = t->m_pGPRSWorkThread;
        QVERIFY(road.Run([upload] { return !upload->isRunning(); }, 3600 * 1000));
        QCoreApplication::processEvents();

        final = Store(t);
        finalLevels = Levels(t);
        // Ended after its last stage; with the upload on, the end notice
        // asks to wait for the end packet.
        QCOMPARE(h.ShownStates(0).last(), int(QueryThread::STATE_COMPLETE));
        QCOMPARE(h.Messages(0).last(), End() + QStringLiteral("请等待仪器发送GPRS上传结束包后再关闭主机！"));
        QVERIFY(t->m_ExpParaTmp.m_bFlags[QueryThread::FLAG_XIEEND]);
        const SRun run = Collect(h);
        WHOLE_CHECK_LOADING(run, road.plan, t->m_SetData);
        WHOLE_CHECK_UNLOADING(run, AutoTargets(road.plan), t->m_SetData);

        why = DetailFollows(ui->tbTableData, final, final.size() - 1);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(ui->lbExpInfo->text(), QStringLiteral("试验完成"));
        QVERIFY(Shot(w, QStringLiteral("e2e_compressive_3_end_detail.png")));
        w->on_btnTotal_clicked();
        for (int j = 0; j < finalLevels.size(); ++j) {
            QCOMPARE(Cell(ui->tbTableDataTotal, j + 1, 2),
                     QString::number(finalLevels[j].fKongZai + 0.00001, 'f', 0));
            // Rounded as the detail table rounds it.
            QCOMPARE(Cell(ui->tbTableDataTotal, j + 1, 6),
                     QString::number(finalLevels[j].fLeiJi + 0.0001, 'f', 2));
        }
        QVERIFY(Shot(w, QStringLiteral("e2e_compressive_4_end_summary.png")));

        // What the platform received: the project first, every reading once
        // in order, the end last.
        const QStringList kinds = road.sim->Kinds();
        QVERIFY(!kinds.isEmpty());
        QCOMPARE(kinds.first(), QStringLiteral("project"));
        QCOMPARE(kinds.last(), QStringLiteral("end"));
        for (const CSimPlatformCore::Packet& p : road.sim->Packets())
            QVERIFY2(p.ok, qPrintable(p.problem));
        QCOMPARE(PlatformRecordTimes(*road.sim), ReadingTimes(final));
        QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_GPRS), 325);

        file = t->GetFilePath(false, false);
        ran = true;
    };
    road.StartScreen(QStringLiteral("btnSample"));
    QVERIFY(ran);
    QVERIFY2(road.unusual.isEmpty(), qPrintable(road.unusual.join(QStringLiteral(", "))));
    QStringList seen;
    for (const CModalRecord& r : road.answers->Seen())
        if (!seen.contains(r.strClass))
            seen << r.strClass;
    for (const char* cls : {"CDlgMain", "CDlgConnect", "CDlgAutoCheck", "CDlgSense", "CDlgSet",
                            "CDlgStartExpType", "CDlgEnterXieZai"})
        QVERIFY2(seen.contains(QLatin1String(cls)), qPrintable(seen.join(' ')));

    // The file the end processing saved, read by the program's reader.
    QVERIFY(QFile::exists(file));
    {
        CZEVExp back(2);
        QCOMPARE(back.OpenFile(file, true), 0);
        QCOMPARE(back.m_SetInit.m_strPile, road.pile);
        QCOMPARE(back.m_Data.m_vecData.size(), final.size());
        for (int i = 0; i < final.size(); ++i) {
            QCOMPARE(back.m_Data.m_vecData[i].strTime, final[i].strTime);
            QCOMPARE(back.m_Data.m_vecData[i].fKongZai, final[i].fKongZai);
        }
    }
    QVERIFY(!QFile::exists(gCtrlInfo.GetRecoverFilePath(0)));

    // File viewing from the start screen opens it again.
    road.viewFile = file;
    road.onViewing = [&](CDlgMain* w) {
        CZEVExp* t = w->ShownExp();
        QVERIFY(t);
        QCOMPARE(t->m_SetInit.m_strPile, road.pile);
        const QVector<Data_Struct> shown = Store(t);
        QCOMPARE(shown.size(), final.size());
        QCoreApplication::processEvents();
        const QString why = DetailFollows(w->ui->tbTableData, shown, shown.size());
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(w->ui->lbInfo2->text(), QStringLiteral("桩号:%1").arg(road.pile));
        QVERIFY(Shot(w, QStringLiteral("e2e_compressive_5_viewing.png")));
        viewed = true;
    };
    road.StartScreen(QStringLiteral("btnFile"));
    QVERIFY(viewed);
}

QTEST_MAIN(TestE2eCompressive)
#include "tst_e2e_compressive.moc"
