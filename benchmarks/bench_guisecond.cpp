// One second of the main window's GUI thread with three tests of 10 000
// readings each running (8 gauges, every detail column wanted), on the
// offscreen platform with the window shown: the one-second tick, the
// UpdateDataToView of each test's new reading (the shown test rewrites its
// table and repaints it and its curves, the two others return at once). Each
// iteration first adds one reading to every test, untimed: that is the
// acquisition threads' work.
//
//   GuiSecond             an ordinary second
//   GuiSecond/SaveTick    the second in 120 at which the tick saves the three
//                         running tests (the file's fsync skipped: it measures
//                         the disk, not the program)
//   GuiSecond/AllPainted  an ordinary second, and besides it the detail and
//                         summary tables and all five curves rendered in full,
//                         as if every one of them were on screen at once
//
// The counter "rss_MB" is the process's resident memory after the set-up.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CAppStart.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"

#include "BenchInstrument.h"
#include "BenchMemory.h"
#include "BenchReadings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

void Fill(CZEVExp* t, int readings)
{
    SetBenchGauges(t);
    {
        QMutexLocker lock(&t->m_DataMutex);
        for (int k = 0; k < readings; ++k)
            t->m_Data.m_vecData.append(MakeBenchReading(k));
        t->m_Data.ExtractData(t);
    }
    // Recording, so that the tick's periodic save takes it.
    t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
}

// The window in acquisition mode in a temporary instrument root, shown, with
// three recording tests; slot 0 is the shown one.
struct CWindow
{
    QTemporaryDir root;
    CModalAnswerer answers;
    std::unique_ptr<CDlgMain> window;

    explicit CWindow(int readings)
    {
        SetBenchInstrument(root.path(), QSize(800, 480));
        window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
        window->m_pTimer->stop();
        for (int s = 1; s < 3; ++s) {
            pZEVExp[s] = new CZEVExp(s);
            window->ConnectSignsalAndSlot(s);
        }
        for (bool& b : gCtrlInfo.m_bColShow)
            b = true;
        for (int s = 0; s < 3; ++s)
            Fill(pZEVExp[s], readings);
        gCtrlInfo.m_iCurExp = 0;
        window->UpdateShowType(0);
        window->show();
        QApplication::processEvents();
    }
    ~CWindow()
    {
        window.reset();
        for (int s = 1; s < 3; ++s) {
            delete pZEVExp[s];
            pZEVExp[s] = nullptr;
        }
    }

    // What one second brings the GUI thread.
    void Second()
    {
        window->UpdateTime();
        for (int s = 0; s < 3; ++s)
            window->UpdateDataToView(s, false);
    }

    // Every table and curve of the shown test painted in full.
    void PaintAll(QImage& canvas)
    {
        Ui::CDlgMain* ui = window->ui;
        for (QWidget* w : {static_cast<QWidget*>(ui->tbTableData),
                           static_cast<QWidget*>(ui->tbTableDataTotal), static_cast<QWidget*>(ui->wgGraph1),
                           static_cast<QWidget*>(ui->wgGraph2), static_cast<QWidget*>(ui->wgGraph3),
                           static_cast<QWidget*>(ui->wgGraph4), static_cast<QWidget*>(ui->wgGraph5)}) {
            QPainter p(&canvas);
            w->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
        }
    }
};

enum
{
    PLAIN,
    SAVE_TICK,
    ALL_PAINTED
};

void Run(benchmark::State& state, int kind)
{
    CWindow w((int)state.range(0));
    w.window->m_iTableTab = 0;
    QImage canvas(800, 480, QImage::Format_ARGB32_Premultiplied);
    int next = (int)state.range(0);
    for (auto _ : state) {
        // The acquisition threads' part of the second: a new reading in
        // each test (not the GUI thread's work, so not timed).
        state.PauseTiming();
        for (int s = 0; s < 3; ++s) {
            CZEVExp* t = pZEVExp[s];
            QMutexLocker lock(&t->m_DataMutex);
            t->m_Data.m_vecData.append(MakeBenchReading(next));
            t->m_Data.ExtractData(t);
        }
        ++next;
        state.ResumeTiming();
        w.window->m_iSaveTicks = kind == SAVE_TICK ? 119 : 0;
        w.window->m_iBakTicks = 0;
        w.Second();
        if (kind == ALL_PAINTED)
            w.PaintAll(canvas);
    }
    state.counters["rows"] = w.window->ui->tbTableData->m_nRows;
    state.counters["rss_MB"] = ResidentMb();
}

void BM_GuiSecond(benchmark::State& state)
{
    Run(state, PLAIN);
}

void BM_GuiSecond_SaveTick(benchmark::State& state)
{
    Run(state, SAVE_TICK);
}

void BM_GuiSecond_AllPainted(benchmark::State& state)
{
    Run(state, ALL_PAINTED);
}

} // namespace

BENCHMARK(BM_GuiSecond)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuiSecond_SaveTick)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuiSecond_AllPainted)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    CAppStart::LimitHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gCtrlInfo.SetFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
