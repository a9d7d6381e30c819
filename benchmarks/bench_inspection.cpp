// Reading an inspection order's pile list, for lists of 1000 to 16000 piles:
// the time per pile must stay flat as the list grows (a look-up of each pile
// by its position would make it grow with the list).
#include "CInspection.h"

#include <benchmark/benchmark.h>

#include <cjson/cJSON.h>

namespace {

QByteArray PileList(int count)
{
    QByteArray json("{\"number\":\"BENCH\",\"pileList\":[");
    for (int i = 0; i < count; ++i) {
        json += "{\"pileId\":\"p" + QByteArray::number(i) + "\",\"pileNo\":\"" + QByteArray::number(i) +
                "\",\"date\":\"2026-12-01\",\"desPileLength\":\"30\",\"desVolume\":\"50\"},";
    }
    json.chop(1);
    json += "]}";
    return json;
}

void BM_ParsePileList(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray json = PileList(count);
    cJSON* root = CInspection::ParseWhole(json.constData(), json.size());
    for (auto _ : state) {
        CInspection order;
        benchmark::DoNotOptimize(order.ParsePileList(root));
        benchmark::DoNotOptimize(order.m_pileList.size());
    }
    cJSON_Delete(root);
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(BM_ParsePileList)->RangeMultiplier(4)->Range(1000, 16000)->Complexity();

BENCHMARK_MAIN();
