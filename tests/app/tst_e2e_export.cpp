// A maintained-load compressive test run to its end by the real main window
// against the simulated boxes on the virtual clock, then the road of its
// file: the start screen's file key opens the main window in file viewing,
// whose file manager exports the test to a temporary stick and reopens it.
// What arrived on the stick, read back by the program's own reader, is what
// was recorded (readings, stages, log), and the viewing window's tables show
// the recorded readings.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CCommandRunner.h"
#include "CDlgExportFile.h"
#include "CDlgProgress.h"
#include "CDlgZEV.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "CPaths.h"
#include "CScreenSize.h"
#include "DlgMainBench.h"
#include "tst_wholetest_fixture.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QLabel>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString kProject = QStringLiteral("Site 7");

QString Cell(const QVector<ROWTEXT>& rows, int row, int col)
{
    if (row < 1 || row > rows.size())
        return QStringLiteral("<none>");
    const ROWTEXT& r = rows[row - 1];
    return col >= 1 && col <= r.vecText.size() ? r.vecText[col - 1] : QString();
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

void Shot(QWidget* w, const QString& name)
{
    QVERIFY(w->grab().toImage().save(TestArtifactPath(QStringLiteral("e2e_export_") + name), "PNG"));
}

void Press(CDlgExportFile* manager, const QString& text)
{
    for (QPushButton* key : manager->m_pBtnFile) {
        if (key->text() == text && key->isEnabled()) {
            QTest::mousePress(key, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no key ") + text));
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries of a folder and below it, relative to it, sorted.
QStringList Below(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << dir.relativeFilePath(it.next());
    out.sort();
    return out;
}

QStringList Levels(const QVector<WholeTest::SStage>& stages)
{
    QStringList out;
    for (const WholeTest::SStage& s : stages)
        out << QStringLiteral("%1x%2").arg(double(s.level)).arg(s.rows.size());
    return out;
}

// What a run of the test recorded, or what a reader made of its file.
struct SRecord
{
    QVector<Data_Struct> readings;
    QVector<Ztable_Struct> stages;
    QVector<Log_Struct> log;
};

SRecord Take(CZEVExp* t)
{
    QMutexLocker lock(&t->m_DataMutex);
    return {t->m_Data.m_vecData, t->m_Data.m_vecZtable, t->m_Data.m_vecLog};
}

// Empty when b holds what a holds, reading for reading, stage for stage and
// row for row of the log.
QString Differences(const SRecord& a, const SRecord& b, const bool* used)
{
    if (a.readings.size() != b.readings.size())
        return QStringLiteral("%1 readings recorded, %2 read").arg(a.readings.size()).arg(b.readings.size());
    for (int i = 0; i < a.readings.size(); ++i)
        if (!WholeTest::SameReading(a.readings[i], b.readings[i], used))
            return QStringLiteral("reading %1 (%2) differs").arg(i + 1).arg(a.readings[i].strTime);
    if (a.stages.size() != b.stages.size())
        return QStringLiteral("%1 stages recorded, %2 read").arg(a.stages.size()).arg(b.stages.size());
    for (int j = 0; j < a.stages.size(); ++j) {
        const Ztable_Struct& x = a.stages[j];
        const Ztable_Struct& y = b.stages[j];
        if (x != y)
            return QStringLiteral("stage %1 differs: %2/%3 kN, %4/%5 mm")
                .arg(j + 1)
                .arg(double(x.fKongZai))
                .arg(double(y.fKongZai))
                .arg(double(x.fLeiJi))
                .arg(double(y.fLeiJi));
    }
    if (a.log.size() != b.log.size())
        return QStringLiteral("%1 log rows recorded, %2 read").arg(a.log.size()).arg(b.log.size());
    for (int i = 0; i < a.log.size(); ++i) {
        const Log_Struct& x = a.log[i];
        const Log_Struct& y = b.log[i];
        if (x.nType != y.nType || x.strText != y.strText || x.strTime != y.strTime || x.fOld != y.fOld ||
            x.fNew != y.fNew)
            return QStringLiteral("log row %1 (%2) differs").arg(i + 1).arg(x.strText);
    }
    return QString();
}

// What the viewing window showed, taken while it was open.
struct SViewed
{
    bool opened = false;
    QString info1;
    int decimals = 2;
    QVector<ROWTEXT> detail;
    QVector<ROWTEXT> summary;
    QVector<ROWTEXT> log;
};

} // namespace

class TestE2eExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void maintainedLoad_exportedToStickAndReopened();

private:
    std::unique_ptr<CAcqHarness> m_harness;
    std::unique_ptr<CDlgMain> m_window;
    CSilentPlayer m_player;
    WarnThread* m_pOldPlayer = nullptr;
    CRecordingRunner m_runner;
};

void TestE2eExport::initTestCase()
{
    gCtrlInfo.InitFullGuiFan();
    gSoftwareType = 0;
}

void TestE2eExport::cleanup()
{
    if (m_harness)
        m_harness->Release(0);
    m_window.reset();
    m_harness.reset();
    m_player.wait();
    m_pWarnThread = m_pOldPlayer;
    CCommandRunner::Set(nullptr);
    CScreenSize::Set(QSize());
}

void TestE2eExport::maintainedLoad_exportedToStickAndReopened()
{
    // The instrument with eight gauges: its screen is wider than 1000.
    CScreenSize::Set(QSize(1024, 600));
    // No shell tool of the instrument runs here; the stick's are recorded.
    CCommandRunner::Set(&m_runner);
    m_pOldPlayer = m_pWarnThread;
    m_pWarnThread = &m_player;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    m_pWarnThread = &m_player;

    // ---- the test, to its end ----
    SRecord recorded;
    QString dataFile;
    bool used[16];
    WholeTest::SPlan plan;
    plan.first = 400;
    plan.step = 400;
    plan.max = 800;
    plan.xieLevels = 2;
    {
        // The networking the window offers at its start is declined: the
        // harness's line stays as it is.
        CModalAnswerer hand;
        m_window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
        // The operator: automatic unloading at the end of loading, OK on the
        // pump prompt and on every notice.
        hand.SetDefault([](QDialog* dialog) {
            if (auto* automatic = dialog->findChild<QAbstractButton*>(QStringLiteral("rBtnAuto")))
                automatic->click();
            if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK")))
                ok->click();
            else if (auto* key = dialog->findChild<QAbstractButton*>(QStringLiteral("BtnOK")))
                key->click();
            else
                dialog->accept();
        });
        QVERIFY(m_harness->Adopt(0));
        CZEVExp* t = pZEVExp[0];
        QVERIFY(WholeTest::ApplyPlan(t, plan));
        // A blank in the project name: the stick's folder keeps it.
        t->m_SetInit.m_strProject = kProject;
        t->m_SetData.m_nDecimals = 2;
        for (bool& b : gCtrlInfo.m_bColShow)
            b = true;
        m_window->UpdateShowType(0);

        m_harness->Start(0);
        QVERIFY(m_harness->RunUntil(
            [this, &plan] {
                const QVector<Data_Struct> r = m_harness->Readings(0);
                return r.size() > 8 && r.last().fKongZai > plan.max - 1;
            },
            24LL * 3600 * 1000));
        QCoreApplication::processEvents();
        Shot(m_window.get(), QStringLiteral("1_top_level.png"));
        QVERIFY(m_harness->RunUntilEnded(0, 48LL * 3600 * 1000));
        QCoreApplication::processEvents();
        Shot(m_window.get(), QStringLiteral("2_ended.png"));

        // The window's end processing closed the test and wrote its file.
        QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);
        recorded = Take(t);
        dataFile = t->GetFilePath(false, false);
        for (int k = 0; k < 16; ++k)
            used[k] = k < SENSORNUM && t->m_ExpPara.m_bSwitch[k];
        m_harness->Release(0);
        m_window.reset();
    }
    QVERIFY(QFileInfo(dataFile).isFile());
    QCOMPARE(dataFile, gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strDataFolder + "/" + kProject + "/PileT1" +
                           gCtrlInfo.m_strFileExt);

    // The stages an engineer reads off the record: every loading level of
    // the plan, then the automatic unloading levels, each with its records.
    const QVector<WholeTest::SStage> stages = WholeTest::Stages(recorded.readings);
    QVector<float> want;
    for (float level = plan.first; level < plan.max + 1; level += plan.step)
        want << level;
    want += WholeTest::AutoTargets(plan);
    QStringList levels = Levels(stages);
    QCOMPARE(stages.size(), want.size());
    for (int k = 0; k < want.size(); ++k) {
        QVERIFY2(std::fabs(double(stages[k].level - want[k])) < 0.5, qPrintable(levels.join(' ')));
        QVERIFY2(stages[k].rows.size() >= 2, qPrintable(levels.join(' ')));
    }
    QCOMPARE(recorded.stages.size(), want.size());

    // ---- the file's road: the start screen's file key ----
    QVERIFY(QDir().mkpath(CPaths::Fixed("/dev")));
    {
        QFile node(CPaths::Fixed("/dev/sda1"));
        QVERIFY(node.open(QIODevice::WriteOnly));
    }
    const QString stick = CPaths::Fixed("/mnt");
    QVERIFY(QDir().mkpath(stick));
    const QByteArray fileBefore = ReadAll(dataFile);
    QVERIFY(!fileBefore.isEmpty());

    CModalAnswerer road;
    QVector<QString> projects;
    QVector<QString> piles;
    QStringList exportCommands;
    int barMax = -1;
    int barValue = -2;
    QString barLine;
    SViewed viewed;

    // The viewing window once the manager has opened the test in it: its
    // three tables, then it is closed.
    CModalAnswerer::AnswerFn window = [&viewed](QDialog* d) {
        auto* w = qobject_cast<CDlgMain*>(d);
        QVERIFY(w);
        viewed.opened = true;
        viewed.info1 = w->ui->lbInfo1->text();
        viewed.decimals = w->ShownExp()->m_SetData.m_nDecimals;
        viewed.detail = w->ui->tbTableData->Rows();
        Shot(w, QStringLiteral("6_viewing_detail.png"));
        w->ui->btnTotal->click();
        viewed.summary = w->ui->tbTableDataTotal->Rows();
        Shot(w, QStringLiteral("7_viewing_summary.png"));
        w->ui->btnLog->click();
        viewed.log = w->ui->tbTableLog->Rows();
        Shot(w, QStringLiteral("8_viewing_log.png"));
        w->accept();
    };
    // The progress dialog: its timer's slot runs the export.
    CModalAnswerer::AnswerFn progress = [&](QDialog* d) {
        auto* p = qobject_cast<CDlgProgress*>(d);
        QVERIFY(p);
        p->OnTimer();
        barMax = p->findChild<QProgressBar*>(QStringLiteral("pBarProgress"))->maximum();
        barValue = p->findChild<QProgressBar*>(QStringLiteral("pBarProgress"))->value();
        barLine = p->findChild<QLabel*>(QStringLiteral("lbShow"))->text();
        Shot(p, QStringLiteral("5_progress.png"));
    };
    // The manager: into the project, export the test, then open it.
    road.Push([&](QDialog* d) {
        auto* manager = qobject_cast<CDlgExportFile*>(d);
        QVERIFY(manager);
        projects = manager->m_vecProject;
        Shot(manager, QStringLiteral("3_projects.png"));
        road.PushKeys({QStringLiteral("BtnOpen")});
        Press(manager, kProject);
        piles = manager->m_vecFile;
        Shot(manager, QStringLiteral("4_piles.png"));

        m_runner.Clear();
        road.PushKeys({QStringLiteral("BtnExport")});
        road.Push(progress);
        road.PushAccept(); // the export's notice
        Press(manager, QStringLiteral("PileT1"));
        exportCommands = m_runner.CallLines();

        road.PushKeys({QStringLiteral("BtnOpen")});
        road.Push(window);
        Press(manager, QStringLiteral("PileT1"));
    });
    {
        CDlgZEV start;
        start.findChild<QPushButton*>(QStringLiteral("btnFile"))->click();
    }
    QStringList classes;
    for (const CModalRecord& r : road.Seen())
        classes << r.strClass;
    QCOMPARE(classes, QStringList({"CDlgExportFile", "CDlgFileOpt", "CDlgFileOpt", "CDlgProgress",
                                   "CDlgMsgBox", "CDlgFileOpt", "CDlgMain"}));
    QCOMPARE(road.Unanswered(), 0);
    QCOMPARE(road.Seen().at(4).strText, QString("导出完成!"));
    QVERIFY(projects.contains(kProject));
    QCOMPARE(QStringList(piles.begin(), piles.end()), QStringList({"PileT1" + gCtrlInfo.m_strFileExt}));

    // ---- what arrived on the stick ----
    // One mount checked to be the stick, the file flushed, one unmount.
    const QString node = CPaths::Fixed("/dev/sda1");
    QCOMPARE(exportCommands, QStringList({"mount " + node + " " + stick, "mountpoint -q " + stick,
                                          QStringLiteral("sync"), "umount " + stick}));
    QCOMPARE(barValue, barMax);
    QVERIFY2(!barLine.contains(QStringLiteral("失败")), qPrintable(barLine));
    const QString onStick = stick + "/" + kProject + "/PileT1" + gCtrlInfo.m_strFileExt;
    QCOMPARE(Below(stick), QStringList({kProject, kProject + "/PileT1" + gCtrlInfo.m_strFileExt}));
    QCOMPARE(ReadAll(onStick), fileBefore);
    QCOMPARE(ReadAll(dataFile), fileBefore);
    QCOMPARE(QFileInfo(onStick).lastModified(), QFileInfo(dataFile).lastModified());

    // The program's own reader makes of the stick's file what was recorded.
    SRecord back;
    {
        CZEVExp reader(2);
        QCOMPARE(reader.OpenFile(onStick, true), 0);
        {
            QMutexLocker lock(&reader.m_DataMutex);
            reader.m_Data.ExtractData(&reader);
        }
        back = Take(&reader);
        QCOMPARE(reader.m_SetInit.m_strProject, kProject);
        QCOMPARE(reader.m_SetInit.m_strPile, QString("T1"));
        QCOMPARE(reader.m_SetData.m_fMaxLoad, plan.max);
        QCOMPARE(reader.m_SetData.m_nXieJiNum, plan.xieLevels);
        QCOMPARE(reader.m_SetData.m_nQuick, plan.method);
    }
    const QString diff = Differences(recorded, back, used);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    QCOMPARE(Levels(WholeTest::Stages(back.readings)), levels);

    // ---- the test reopened for viewing ----
    QVERIFY(viewed.opened);
    QCOMPARE(viewed.info1, QString("工程名称:") + kProject);
    const int timeCol = gCtrlInfo.m_iColOrder[2];
    const int loadCol = gCtrlInfo.m_iColOrder[0];
    const int appliedCol = gCtrlInfo.m_iColOrder[4];
    const int gaugeCol = gCtrlInfo.m_iColOrder[6];
    QVERIFY(timeCol > 0 && loadCol > 0 && appliedCol > 0 && gaugeCol > 0);
    const QVector<Data_Struct>& raw = recorded.readings;
    QCOMPARE(viewed.detail.size(), raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QString where = QStringLiteral("row %1").arg(i + 1);
        QVERIFY2(Cell(viewed.detail, i + 1, timeCol) == raw[i].strTime.mid(11), qPrintable(where));
        QVERIFY2(Cell(viewed.detail, i + 1, loadCol) == Fixed(raw[i].fKongZai, 0), qPrintable(where));
        QVERIFY2(Cell(viewed.detail, i + 1, appliedCol) == Fixed(raw[i].fHeZai, 0), qPrintable(where));
        QVERIFY2(Cell(viewed.detail, i + 1, gaugeCol) == Fixed(raw[i].fWeiYi[0], viewed.decimals),
                 qPrintable(where));
    }
    QVERIFY(viewed.summary.size() >= recorded.stages.size());
    for (int j = 0; j < recorded.stages.size(); ++j) {
        QCOMPARE(Cell(viewed.summary, j + 1, 2), Fixed(recorded.stages[j].fKongZai, 0));
        QCOMPARE(Cell(viewed.summary, j + 1, 3), QString::number(recorded.stages[j].nBenJiTime));
        QCOMPARE(Cell(viewed.summary, j + 1, 4), QString::number(recorded.stages[j].nLeiJiTime));
        QCOMPARE(Cell(viewed.summary, j + 1, 6), Fixed(recorded.stages[j].fLeiJi, 2));
    }
    // The log page: every row but the service parameters, in order.
    QStringList logged;
    for (const Log_Struct& e : recorded.log)
        if (e.nType != 5)
            logged << e.strText + " " + e.strTime.right(8);
    QVERIFY(!logged.isEmpty());
    QStringList shown;
    for (int q = 1; q <= viewed.log.size(); ++q)
        if (!Cell(viewed.log, q, 3).isEmpty())
            shown << Cell(viewed.log, q, 3) + " " + Cell(viewed.log, q, 4);
    QCOMPARE(shown, logged);
}

QTEST_MAIN(TestE2eExport)
#include "tst_e2e_export.moc"
