// A whole compressive test on the virtual clock against the simulated boxes,
// kept by the real main window: its detail and summary tables and its curves
// follow every record the acquisition thread adds, with screenshots at the
// first records, at the top level and at the end.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CGraph.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "CScreenSize.h"
#include "TextFits.h"
#include "tst_wholetest_fixture.h"

#include <QAbstractButton>
#include <QMutexLocker>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

QString Cell(const CMyTable* t, int row, int col)
{
    if (row < 1 || row > t->RowCount())
        return QStringLiteral("<none>");
    const ROWTEXT& r = t->Row(row);
    return col >= 1 && col <= r.vecText.size() ? r.vecText[col - 1] : QString();
}

} // namespace

class TestDlgMainRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void wholeTest_tablesAndCurvesFollowTheRecords();
    void summaryTab_fillsWhileTheTestRuns();

private:
    // At 800x480 during the test: every key on the screen, the table headings
    // whole in their cells and the curves' axis texts clear of each other.
    void CheckFits();
    // Every record of the store stands on its row of the detail table.
    void CheckDetailFollowsStore();
    void Shot(const QString& name);
    // The window at 800x480 with test 0 adopted by the harness, planned
    // 400, 800 kN and two unloading levels, two decimals. An answerer must be
    // installed: the window opens dialogs while it is built.
    void OpenWindow();

    std::unique_ptr<CAcqHarness> m_harness;
    std::unique_ptr<CDlgMain> m_window;
    WarnThread* m_pPlayer = nullptr;
};

void TestDlgMainRun::initTestCase()
{
    m_pPlayer = new WarnThread(nullptr);
    gCtrlInfo.InitFullGuiFan();
    gSoftwareType = 0;
}

void TestDlgMainRun::cleanup()
{
    if (m_harness)
        m_harness->Release(0);
    m_window.reset();
    m_harness.reset();
    CScreenSize::Set(QSize());
}

void TestDlgMainRun::CheckDetailFollowsStore()
{
    CZEVExp* t = pZEVExp[0];
    QVector<Data_Struct> raw;
    {
        QMutexLocker lock(&t->m_DataMutex);
        raw = t->m_Data.m_vecData;
    }
    QVERIFY(raw.size() > 1);
    const CMyTable* d = m_window->ui->tbTableData;
    const int timeCol = gCtrlInfo.m_iColOrder[2];
    const int loadCol = gCtrlInfo.m_iColOrder[0];
    QVERIFY(timeCol > 0 && loadCol > 0);
    // The newest reading may still be the live copy of the last record.
    for (int i = 0; i + 1 < raw.size(); ++i) {
        QCOMPARE(Cell(d, i + 1, timeCol), raw[i].strTime.mid(11));
        QCOMPARE(Cell(d, i + 1, loadCol), QString::number(raw[i].fKongZai + 0.00001, 'f', 0));
    }
    // The page follows the newest rows.
    QVERIFY(d->m_nBeginRow + d->m_nPageRows > raw.size() - 1);
}

void TestDlgMainRun::CheckFits()
{
    QVERIFY(pZEVExp[0]->m_pQueryThread->isRunning());
    const QStringList faults =
        TextFits::Check(QStringLiteral("CDlgMain during a test"), m_window.get(), QSize(800, 480));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The settlement-time curve has records to label.
    QVERIFY(!m_window->ui->wgGraph3->Labels().isEmpty());
}

void TestDlgMainRun::Shot(const QString& name)
{
    const QImage shot = m_window->grab().toImage();
    QVERIFY(shot.save(TestArtifactPath(name), "PNG"));
}

void TestDlgMainRun::OpenWindow()
{
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    m_pWarnThread = m_pPlayer;
    CScreenSize::Set(QSize(800, 480));
    m_window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
    QVERIFY(m_harness->Adopt(0));
    WholeTest::SPlan plan;
    plan.first = 400;
    plan.step = 400;
    plan.max = 800;
    plan.xieLevels = 2;
    QVERIFY(WholeTest::ApplyPlan(pZEVExp[0], plan));
    pZEVExp[0]->m_SetData.m_nDecimals = 2;
}

void TestDlgMainRun::wholeTest_tablesAndCurvesFollowTheRecords()
{
    CModalAnswerer answers;
    OpenWindow();
    QVERIFY(!QTest::currentTestFailed());
    CZEVExp* t = pZEVExp[0];
    for (bool& b : gCtrlInfo.m_bColShow)
        b = true;
    m_window->UpdateShowType(0);

    // The operator: automatic unloading at the end of loading, OK on the
    // pump prompt and on every notice.
    answers.SetDefault([](QDialog* dialog) {
        if (auto* automatic = dialog->findChild<QAbstractButton*>(QStringLiteral("rBtnAuto")))
            automatic->click();
        if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK")))
            ok->click();
        else if (auto* key = dialog->findChild<QAbstractButton*>(QStringLiteral("BtnOK")))
            key->click();
        else
            dialog->accept();
    });

    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->Readings(0).size() >= 4; }, 3 * 3600 * 1000));
    QCoreApplication::processEvents();
    CheckDetailFollowsStore();
    const int early = m_window->ui->wgGraph3->DotsSt().size();
    Shot(QStringLiteral("CDlgMain_run_1_first_records.png"));
    CheckFits();

    QVERIFY(m_harness->RunUntil(
        [this] {
            const QVector<Data_Struct> r = m_harness->Readings(0);
            return r.size() > 8 && r.last().fKongZai > 799;
        },
        12LL * 3600 * 1000));
    QCoreApplication::processEvents();
    CheckDetailFollowsStore();
    QVERIFY(m_window->ui->wgGraph3->DotsSt().size() > early);
    Shot(QStringLiteral("CDlgMain_run_2_top_level.png"));

    QVERIFY(m_harness->RunUntilEnded(0, 48LL * 3600 * 1000));
    QCoreApplication::processEvents();
    bool asked = false;
    for (const CModalRecord& r : answers.Seen())
        asked = asked || r.strClass == QStringLiteral("CDlgEnterXieZai");
    QVERIFY(asked);
    CheckDetailFollowsStore();
    // Unloading rows are drawn in the unloading colours.
    const CMyTable* d = m_window->ui->tbTableData;
    const QVector<Data_Struct> raw = m_harness->Readings(0);
    QVERIFY(raw.last().fKongZai < 799);
    QCOMPARE(d->Row(raw.size() - 1).nTextColor, 1);
    Shot(QStringLiteral("CDlgMain_run_3_end_detail.png"));

    m_window->on_btnTotal_clicked();
    const CMyTable* z = m_window->ui->tbTableDataTotal;
    QVector<Ztable_Struct> levels;
    {
        QMutexLocker lock(&t->m_DataMutex);
        levels = t->m_Data.m_vecZtable;
    }
    QVERIFY(levels.size() >= 4);
    for (int j = 0; j < levels.size(); ++j) {
        QCOMPARE(Cell(z, j + 1, 2), QString::number(levels[j].fKongZai + 0.00001, 'f', 0));
        QCOMPARE(Cell(z, j + 1, 6), QString::number(levels[j].fLeiJi + 0.0001, 'f', 2));
    }
    Shot(QStringLiteral("CDlgMain_run_3_end_summary.png"));
}

void TestDlgMainRun::summaryTab_fillsWhileTheTestRuns()
{
    CModalAnswerer answers;
    OpenWindow();
    QVERIFY(!QTest::currentTestFailed());
    // The window's own clock tick would run on the wall clock.
    m_window->m_pTimer->stop();
    CZEVExp* t = pZEVExp[0];
    m_window->UpdateShowType(0);
    answers.SetDefault([](QDialog* dialog) { dialog->accept(); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_harness->Start(0);
    QVERIFY(m_harness->RunUntil([this] { return m_harness->Readings(0).size() >= 3; }, 3600 * 1000));
    QCoreApplication::processEvents();
    // The wide table and back: the summary's tab has not been shown since.
    m_window->on_btnChange_clicked();
    QCoreApplication::processEvents();
    m_window->on_btnChange_clicked();
    QCoreApplication::processEvents();

    // The operator touches the summary tab under the table while the test runs.
    QTabBar* tabs = m_window->ui->tabWidget1->tabBar();
    QCOMPARE(tabs->tabText(1), QStringLiteral("数据总表"));
    const QPoint at = tabs->mapTo(m_window.get(), tabs->tabRect(1).center());
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_window->ui->tabWidget1->currentIndex(), 1);
    CMyTable* z = m_window->ui->tbTableDataTotal;

    // Every summary row of the store stands on the tab's page, as the detail
    // table rounds its settlements; the first level's settlement within the
    // level is its cumulative one.
    auto shownLikeStore = [t, z]() -> QString {
        QCoreApplication::processEvents();
        QVector<Ztable_Struct> levels;
        {
            QMutexLocker lock(&t->m_DataMutex);
            levels = t->m_Data.m_vecZtable;
        }
        if (levels.isEmpty())
            return QStringLiteral("no summary row in the store");
        if (z->m_nBeginRow > 1 || z->m_nBeginRow + z->m_nPageRows <= levels.size())
            return QStringLiteral("rows %1 to %2 on the page of rows %3 to %4")
                .arg(1)
                .arg(levels.size())
                .arg(z->m_nBeginRow)
                .arg(z->m_nBeginRow + z->m_nPageRows - 1);
        for (int j = 0; j < levels.size(); ++j) {
            const QStringList want{QString::number(j + 1),
                                   QString::number(levels[j].fKongZai + 0.00001, 'f', 0),
                                   QString::number(levels[j].nBenJiTime),
                                   QString::number(levels[j].nLeiJiTime),
                                   QString::number(levels[j].fBenJi + 0.0001, 'f', 2),
                                   QString::number(levels[j].fLeiJi + 0.0001, 'f', 2)};
            for (int col = 1; col <= 6; ++col) {
                if (Cell(z, j + 1, col) != want[col - 1])
                    return QStringLiteral("row %1 column %2: %3, the store %4")
                        .arg(j + 1)
                        .arg(col)
                        .arg(Cell(z, j + 1, col), want[col - 1]);
            }
        }
        if (Cell(z, 1, 5) != Cell(z, 1, 6))
            return QStringLiteral("first level: %1 within the level, %2 cumulative")
                .arg(Cell(z, 1, 5), Cell(z, 1, 6));
        return QString();
    };
    QCOMPARE(shownLikeStore(), QString());

    // Each reading of the first level, then the first of the second.
    int seen = m_harness->Readings(0).size();
    QStringList faults;
    QVERIFY(m_harness->RunUntil(
        [&] {
            const QVector<Data_Struct> r = m_harness->Readings(0);
            if (r.size() != seen) {
                seen = r.size();
                const QString fault = shownLikeStore();
                if (!fault.isEmpty())
                    faults << QStringLiteral("after %1 readings: %2").arg(seen).arg(fault);
            }
            return r.last().fKongZai > 799;
        },
        12LL * 3600 * 1000));
    QVERIFY(seen > 6);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QCOMPARE(shownLikeStore(), QString());
    QCOMPARE(Cell(z, 2, 2), QStringLiteral("800"));
    Shot(QStringLiteral("CDlgMain_run_summary_during_test.png"));

    // At half width the page takes the columns of more than 65 pixels each;
    // the cumulative settlement is the next one to the right.
    QCOMPARE(z->m_nCols, 6);
    z->PageMoveRight(1);
    QCOMPARE(z->m_nBeginCol + z->m_nPageCols - z->m_nFreezeCols - 1, 6);
    m_window->hide();
}

QTEST_MAIN(TestDlgMainRun)
#include "tst_dlgmain_run.moc"
