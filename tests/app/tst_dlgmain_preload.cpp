// The main window's start with pre-loading, and the automatic recovery of a
// test that a killed program left behind, against the simulated data box and
// control box on the virtual clock, driven through the window's keys and the
// modal answerer.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CDlgYuYa.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "DlgMainBench.h"
#include "QueryThread.h"
#include "YuYaThread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

bool Click(QDialog* dialog, const char* name)
{
    auto* key = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

void Touch(QDialog* dialog, const char* name)
{
    QLineEdit* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY2(edit, name);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
}

// The pre-loading runs while its dialog is open: the answer waits, handling
// events, until the dialog has closed by itself (the virtual clock runs on
// meanwhile).
bool RunOut(QDialog* dialog)
{
    bool closed = false;
    QObject::connect(dialog, &QDialog::finished, dialog, [&closed] { closed = true; });
    return QTest::qWaitFor([&closed] { return closed; }, 120000);
}

QString Steps(const QVector<int>& steps)
{
    QStringList out;
    for (int s : steps)
        out << QString::number(s);
    return out.join(QLatin1Char(' '));
}

QStringList Texts(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strClass + QLatin1Char(':') + r.strText;
    return out;
}

// What the pre-loading dialog showed after each load the thread reported.
struct CYuYaTrace
{
    QVector<int> steps;                   // the dialog's phase, each change once
    QVector<QPair<float, QString>> shown; // reported load (kN) and the load label
    qint64 holdFrom = -1;                 // virtual ms when holding began
    qint64 done = -1;                     // virtual ms when the dialog ended accepted
    bool escaped = false;
    std::function<void()> leak; // run once when holding begins
};

// The box's pressure input for a load in kN (the simulated box's defaults).
double AdOf(double kN)
{
    return 600.0 + kN * 0.0315 / 70.0 * 2400.0;
}

} // namespace

class TestDlgMainPreload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void preload_unitsAndTopUps_data();
    void preload_unitsAndTopUps();
    void preload_escapeWhileLoading_stopsPumpAndEndsThread();

    void recovery_afterKill_data();
    void recovery_afterKill();

private:
    void Build(bool adopt = true);
    void DestroyWindow();
    void Networked(CZEVExp* exp);
    // Watches the pre-loading dialog; escapeAbove > 0 presses Escape once the
    // load passes it while loading.
    void Watch(CDlgYuYa* dialog, CYuYaTrace* trace, float escapeAbove);

    std::unique_ptr<CAcqHarness> m_harness;
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
    bool m_bAdopted = false;
};

void TestDlgMainPreload::initTestCase()
{
    m_pPlayer = new CSilentPlayer;
}

void TestDlgMainPreload::init()
{
    gSoftwareType = 1;
    gbLock = false;
    gbDebug = false;
    gbJiLiang = false;
    gCtrlInfo.m_bAutoRecover = false;
}

void TestDlgMainPreload::cleanup()
{
    DestroyWindow();
    m_harness.reset();
    gCtrlInfo.m_bAutoRecover = false;
}

void TestDlgMainPreload::Build(bool adopt)
{
    m_pWarnThread = m_pPlayer;
    CAcqHarness::Options options;
    options.tests = 0;
    m_harness = std::make_unique<CAcqHarness>(options);
    QVERIFY(m_harness->IsValid());
    // The pre-loading dialog is waited for in the test's own event loop, which
    // the clock is not told of: the kernel look-out lets time go on meanwhile,
    // at the pace the dialog's readings come in.
    m_harness->Clock().SetWatchUs(500);
    m_pWarnThread = m_pPlayer;
    if (!adopt)
        return;
    {
        CModalAnswerer answers; // the networking dialog at construction: cancelled
        m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    }
    m_pWindow->m_pTimer->stop();
    QVERIFY(m_harness->Adopt(0));
    m_bAdopted = true;
}

void TestDlgMainPreload::DestroyWindow()
{
    if (!m_pWindow)
        return;
    CModalAnswerer answers; // the ending test's notices
    for (CZEVExp* t : pZEVExp)
        if (t && t->m_pQueryThread->isRunning()) {
            t->m_pQueryThread->Finish();
            QElapsedTimer waited;
            waited.start();
            while (t->m_pQueryThread->isRunning() && waited.elapsed() < 60000)
                m_harness->RunFor(1000);
        }
    if (m_bAdopted)
        m_harness->Release(0);
    m_bAdopted = false;
    delete m_pWindow;
    m_pWindow = nullptr;
}

void TestDlgMainPreload::Networked(CZEVExp* exp)
{
    exp->m_ExpParaTmp.m_bConnected = true;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, false);
    m_pWindow->SetBtnStates();
}

void TestDlgMainPreload::Watch(CDlgYuYa* dialog, CYuYaTrace* trace, float escapeAbove)
{
    QLabel* load = dialog->findChild<QLabel*>(QStringLiteral("lbCurHeZai"));
    QPointer<CDlgYuYa> guard(dialog);
    // Connected after the dialog's own slot, so it sees the phase that load
    // led to.
    connect(m_pYuYaThread, &YuYaThread::SetCurHeZai, dialog, [=](float value) {
        if (!guard)
            return;
        if (trace->steps.isEmpty() || trace->steps.last() != guard->m_nStep) {
            trace->steps << guard->m_nStep;
            if (guard->m_nStep == CDlgYuYa::STEP_HOLDING && trace->holdFrom < 0) {
                trace->holdFrom = ZevMsecs();
                if (trace->leak)
                    trace->leak();
            }
        }
        if (value >= 0)
            trace->shown << qMakePair(value, load->text());
        if (escapeAbove > 0 && !trace->escaped && guard->m_nStep == CDlgYuYa::STEP_LOADING &&
            value > escapeAbove) {
            trace->escaped = true;
            QTimer::singleShot(0, guard, [guard] { QTest::keyClick(guard, Qt::Key_Escape); });
        }
    });
    connect(dialog, &QDialog::accepted, dialog, [trace] { trace->done = ZevMsecs(); });
}

void TestDlgMainPreload::preload_unitsAndTopUps_data()
{
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<float>("scale"); // shown value = load in kN / scale
    QTest::addColumn<QString>("caption");
    QTest::newRow("kN") << false << 0.5f << "100" << 1.0f << "预压荷载(kN)：";
    QTest::newRow("kPa on a 0.5 m2 plate") << true << 0.5f << "200" << 0.5f << "预压荷载(kPa)：";
    QTest::newRow("kPa without an area: kN values") << true << 0.0f << "100" << 1.0f << "预压荷载(kPa)：";
}

void TestDlgMainPreload::preload_unitsAndTopUps()
{
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(QString, entered);
    QFETCH(float, scale);
    QFETCH(QString, caption);
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_SetData.m_bKPa = kPa;
    exp->m_SetInit.m_fArea = area;
    CYuYaTrace trace;
    // Early in the hold the jack leaks to 80 kN: a top-up follows.
    trace.leak = [this] { m_harness->Box(0, [](CSimBox& box) { box.SetValue(AdOf(80.0)); }); };
    CModalAnswerer answers;
    answers.PushAccept(); // "是否需要进行预压？"
    answers.Push([&](QDialog* d) {
        auto* dialog = qobject_cast<CDlgYuYa*>(d);
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lbKongZai"))->text(), caption);
        Watch(dialog, &trace, 0);
        Touch(d, "edKongZai");
        Touch(d, "edTime");
        QVERIFY(Click(d, "btnOK"));
        // Started: the edits open no keypad any more.
        const int seen = answers.Seen().size();
        Touch(d, "edKongZai");
        QCOMPARE(answers.Seen().size(), seen);
        QVERIFY(RunOut(dialog));
    });
    answers.PushNumber(entered);
    answers.PushNumber(QStringLiteral("1"));
    answers.PushAccept(); // "预压已完成，请手动将荷载卸掉！"
    answers.PushAccept(); // start the test proper
    answers.Push([](QDialog* d) { QVERIFY(Click(d, "btnOK")); });
    m_pWindow->ui->btnStart->click();

    const QStringList seen = Texts(answers);
    QVERIFY2(seen.size() == 7 && seen[4] == QStringLiteral("CDlgMsgBox:预压已完成，请手动将荷载卸掉！") &&
                 seen[5].startsWith(QStringLiteral("CDlgMsgQuestion:是否开始正式试验")) &&
                 seen[6].startsWith(QStringLiteral("CDlgStartExpType")),
             qPrintable(seen.join(" | ")));
    // The preset is kept in kN whatever the unit shown.
    QCOMPARE(exp->m_fYuYaLoad, 100.0f);
    QCOMPARE(exp->m_nYuYaTime, 1);
    // Loading, holding, at least one top-up and back to holding, done.
    QVERIFY2(trace.steps.size() >= 4 && trace.steps[0] == CDlgYuYa::STEP_LOADING &&
                 trace.steps[1] == CDlgYuYa::STEP_HOLDING && trace.steps[2] == CDlgYuYa::STEP_TOPUP &&
                 trace.steps[3] == CDlgYuYa::STEP_HOLDING,
             qPrintable(Steps(trace.steps)));
    QVERIFY(exp->m_nYuYaBuZaiTime > 0);
    // The hold lasted its minute plus the top-ups' seconds.
    QVERIFY(trace.done > 0 && trace.holdFrom > 0);
    QVERIFY2(trace.done - trace.holdFrom >= (60 + exp->m_nYuYaBuZaiTime - 1) * 1000,
             qPrintable(QString::number(trace.done - trace.holdFrom)));
    // Each reported load was shown in the test's unit.
    QVERIFY(trace.shown.size() > 10);
    for (const auto& s : trace.shown)
        QCOMPARE(s.second, QString::number(s.first / scale, 'f', 0));
    // The pump was stopped at the end and the thread is gone.
    QVERIFY(!m_pYuYaThread);
    QVERIFY(m_harness->Commands(0, 4) >= 1);
    // Then the test proper started.
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QVERIFY(exp->m_pQueryThread->isRunning());
}

void TestDlgMainPreload::preload_escapeWhileLoading_stopsPumpAndEndsThread()
{
    Build();
    CZEVExp* exp = pZEVExp[0];
    Networked(exp);
    exp->m_fYuYaLoad = 300;
    exp->m_nYuYaTime = 5;
    CYuYaTrace trace;
    int exitStep = -1;
    CModalAnswerer answers;
    answers.PushAccept(); // "是否需要进行预压？"
    answers.Push([&](QDialog* d) {
        auto* dialog = qobject_cast<CDlgYuYa*>(d);
        QVERIFY(dialog);
        // The presets are those of the test.
        QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("edKongZai"))->text(), QStringLiteral("300"));
        Watch(dialog, &trace, 50);
        connect(dialog, &QDialog::finished, dialog, [dialog, &exitStep] { exitStep = dialog->m_nExitStep; });
        QVERIFY(Click(d, "btnOK"));
        QVERIFY(RunOut(dialog));
    });
    answers.PushAccept(); // "正在加载中，确定要退出么？"
    answers.PushAccept(); // "预压已完成，请手动将荷载卸掉！"
    answers.PushReject(); // no test proper now
    m_pWindow->ui->btnStart->click();
    const QStringList seen = Texts(answers);
    QVERIFY2(seen.size() == 5 && seen[2] == QStringLiteral("CDlgMsgQuestion:正在加载中，确定要退出么？") &&
                 seen[3] == QStringLiteral("CDlgMsgBox:预压已完成，请手动将荷载卸掉！"),
             qPrintable(seen.join(" | ")));
    QVERIFY(trace.escaped);
    QCOMPARE(exitStep, 1);
    QVERIFY(!m_pYuYaThread);
    QVERIFY(m_harness->Commands(0, 4) >= 1);
    int pump = -1;
    m_harness->Field().Advance(ZevMsecs());
    m_harness->Field().Read(3, [&pump](const CSimBox& box) { pump = box.PumpState(); });
    QCOMPARE(pump, int(CSimBox::PumpIdle));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QVERIFY(!exp->m_pQueryThread->isRunning());
}

void TestDlgMainPreload::recovery_afterKill_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("wiredAnswers");
    QTest::newRow("readable file resumes") << true << true;
    QTest::newRow("no wired answer: radio once more, resumes") << true << false;
    QTest::newRow("unreadable file: failure path, file kept") << false << true;
}

void TestDlgMainPreload::recovery_afterKill()
{
    QFETCH(bool, readable);
    QFETCH(bool, wiredAnswers);
    gSoftwareType = 0;
    Build(false);
    // The first box added is the one on the wire.
    if (!wiredAnswers) {
        m_harness->Field().AddBox(9, ZevMsecs());
        m_harness->Field().Edit(9, [](CSimBox& box) { box.m_bSilent = true; });
    }
    m_harness->Field().AddBox(3, ZevMsecs());

    // What a program killed in the middle of a test leaves: the test file
    // as last saved, its backup, and the recover file that names it.
    QString file;
    {
        auto* killed = new CZEVExp(0);
        CZEVExp::PutInSlot(0, killed);
        killed->m_SetInit.m_strProject = QStringLiteral("Bridge");
        killed->m_SetInit.m_strPile = QStringLiteral("K9");
        killed->m_SetBasic.m_bAutoRecover = true;
        for (int k = 0; k < 4; ++k)
            killed->m_ExpPara.m_bSwitch[k] = true;
        for (float load : {100.0f, 200.0f, 300.0f}) {
            Data_Struct d;
            d.fKongZai = load;
            d.fHeZai = load;
            d.strTime = QStringLiteral("2024-03-01 08:00:00");
            killed->m_Data.m_vecData << d;
        }
        killed->SaveINIFile();
        QCOMPARE(killed->SaveFile(false), 0);
        QCOMPARE(killed->SaveFile(true), 0);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
        file = killed->GetFilePath(false, false);
        if (!readable)
            for (const QString& path : {file, killed->GetFilePath(true, false)}) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("BAD");
            }
        CZEVExp::TakeFromSlot(0);
        delete killed;
    }
    QFile before(file);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) {
        if (!Click(d, "btnOK"))
            d->accept();
    });
    m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
    m_pWindow->m_pTimer->stop();
    CZEVExp* exp = pZEVExp[0];
    QVERIFY(exp);
    const QStringList seen = Texts(answers);
    QVERIFY2(!seen.isEmpty() && seen[0].contains(QStringLiteral("检测到上次有未完成的试验")),
             qPrintable(seen.join(" | ")));
    // Networked silently either way (no networking dialog).
    QVERIFY(!seen.join(' ').contains(QStringLiteral("CDlgConnect")));
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QVERIFY(!gCtrlInfo.m_bAutoRecover);
    QCOMPARE(int(exp->m_byAddr), 3);
    // The radio link is tried only after the wired one went unanswered.
    bool radio = false;
    for (const QByteArray& r : m_harness->Field().Requests())
        radio = radio || (r.size() >= 3 && (unsigned char)r[0] == 0x10 && (unsigned char)r[1] == 0x43);
    QCOMPARE(radio, !wiredAnswers);
    if (readable) {
        QCOMPARE(exp->m_SetInit.m_strPile, QStringLiteral("K9"));
        QVERIFY(exp->m_bRecover);
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 260);
        QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
        QVERIFY(exp->m_pQueryThread->isRunning());
        QVERIFY(exp->m_Data.m_vecData.size() >= 3);
        QCOMPARE(exp->m_Data.m_vecData[2].fKongZai, 300.0f);
        QCOMPARE(exp->m_strExpState, QStringLiteral("试验恢复中…"));
        bool logged = false;
        for (const Log_Struct& l : exp->m_Data.m_vecLog)
            logged = logged || l.strText == QStringLiteral("恢复开始试验!");
        QVERIFY(logged);
        return;
    }
    // Not read back: the failure text, no test started, and the file the
    // killed program left is never written over.
    QVERIFY2(seen.join(' ').contains(QStringLiteral("损坏")), qPrintable(seen.join(" | ")));
    QCOMPARE(m_pWindow->ui->lbExpInfo->text(), QStringLiteral("<b><font color=red>试验恢复失败</font></b>"));
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QVERIFY(!exp->m_pQueryThread->isRunning());
    for (int tick = 0; tick < 130; ++tick)
        m_pWindow->UpdateTime();
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

QTEST_MAIN(TestDlgMainPreload)
#include "tst_dlgmain_preload.moc"
