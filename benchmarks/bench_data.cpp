// Cost of adding one reading to a test's data store, with the rebuild of every
// derived table, for tests of 100, 1000 and 10000 recorded readings and 8
// gauges. The instrument reads about once a second for up to three tests on a
// host about ten times slower than a desktop.
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include "BenchReadings.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <memory>

namespace {

std::unique_ptr<CZEVExp> MakeTest(int recorded)
{
    SENSORNUM = 8;
    std::unique_ptr<CZEVExp> exp(new CZEVExp(0));
    exp->m_SetInit.m_nExpType = 0;
    exp->m_SetData.m_nGuiFan = 0;
    exp->m_SetData.m_nDecimals = 2;
    for (int c = 0; c < 16; ++c) {
        exp->m_SetSensor.m_bUsed[c] = c < 8;
        exp->m_SetSensor.m_bExist[c] = c < 8;
        exp->m_SetSensor.m_nYongTu[c] = 0;
    }
    for (int k = 0; k < recorded; ++k)
        exp->fnAddDataBoth(nullptr, MakeBenchReading(k), true);
    return exp;
}

// The live row replaced by an unrecorded reading: the common case, once a second.
void BM_AddLiveReading(benchmark::State& state)
{
    const int recorded = (int)state.range(0);
    std::unique_ptr<CZEVExp> exp = MakeTest(recorded);
    int k = recorded;
    for (auto _ : state) {
        exp->fnAddDataBoth(nullptr, MakeBenchReading(k), false);
        ++k;
    }
    state.counters["readings"] = exp->m_Data.m_vecData.size();
}

// A recorded reading (the store grows by one each time).
void BM_AddRecordedReading(benchmark::State& state)
{
    const int recorded = (int)state.range(0);
    std::unique_ptr<CZEVExp> exp = MakeTest(recorded);
    int k = recorded;
    for (auto _ : state) {
        exp->fnAddDataBoth(nullptr, MakeBenchReading(k), true);
        ++k;
    }
}

// A rebuild from scratch, as after loading a test file: what every reading
// would cost without reuse of the unchanged readings.
void BM_FullRebuild(benchmark::State& state)
{
    std::unique_ptr<CZEVExp> exp = MakeTest((int)state.range(0));
    for (auto _ : state) {
        QMutexLocker lock(&exp->m_DataMutex);
        benchmark::DoNotOptimize(exp->m_Data.ExtractData(exp.get()));
    }
}

} // namespace

BENCHMARK(BM_AddLiveReading)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddRecordedReading)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRebuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
