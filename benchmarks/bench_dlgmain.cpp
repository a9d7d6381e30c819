// Cost of showing a reading on the main window: UpdateDataToView rewriting the
// current table from the shown test's store, with the table and the five
// curves painted, for tests of 1000 and 10000 readings (8 gauges), on the
// offscreen platform. Every reading of the shown test costs one such call.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPaths.h"
#include "CScreenSize.h"
#include "CZEVExp.h"

#include "BenchReadings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <memory>

namespace {

// A window in acquisition mode in a temporary instrument root, its shown
// test holding that many readings, every detail column wanted.
struct CWindow
{
    QTemporaryDir root;
    CModalAnswerer answers;
    std::unique_ptr<CDlgMain> window;

    explicit CWindow(int readings)
    {
        CPaths::SetRoot(root.path());
        CPaths::SetAppDir(root.path() + QStringLiteral("/opt"));
        SENSORNUM = 8;
        gSoftwareType = 0;
        gCtrlInfo.m_iCurExp = 0;
        CScreenSize::Set(QSize(800, 480));
        window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
        CZEVExp* t = pZEVExp[0];
        SetBenchGauges(t);
        for (bool& b : gCtrlInfo.m_bColShow)
            b = true;
        {
            QMutexLocker lock(&t->m_DataMutex);
            for (int k = 0; k < readings; ++k)
                t->m_Data.m_vecData.append(MakeBenchReading(k));
            t->m_Data.ExtractData(t);
        }
        window->UpdateShowType(0);
    }
};

void Run(benchmark::State& state, int tab)
{
    CWindow w((int)state.range(0));
    w.window->m_iTableTab = tab;
    for (auto _ : state)
        w.window->UpdateDataToView(0, true);
    state.counters["rows"] =
        tab == 0 ? w.window->ui->tbTableData->m_nRows : w.window->ui->tbTableDataTotal->m_nRows;
}

void BM_UpdateDataToView_Detail(benchmark::State& state)
{
    Run(state, 0);
}

void BM_UpdateDataToView_Summary(benchmark::State& state)
{
    Run(state, 1);
}

} // namespace

BENCHMARK(BM_UpdateDataToView_Detail)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateDataToView_Summary)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
