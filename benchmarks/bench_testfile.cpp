// Cost of saving and reading a test file of 100, 1000 and 10000 readings with
// a log of 50 entries. The main window's tick saves every running test every
// 120 s (and the acquisition loop at each new stage), so a save of 1000
// readings has to stay far below the 20 ms the instrument can spare. The fsync
// is skipped here: it measures the disk, not the writer.
#include "CAtomicWrite.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CZEVExp.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<CZEVExp> MakeTest(int readings)
{
    SENSORNUM = 8;
    std::unique_ptr<CZEVExp> exp(new CZEVExp(0));
    exp->m_SetInit.m_nExpType = 0;
    exp->m_SetInit.m_strProject = QStringLiteral("Bench");
    exp->m_SetInit.m_strPile = QStringLiteral("1");
    exp->m_SetInit.m_strDate = QStringLiteral("2026-01-05");
    exp->m_SetData.m_nGuiFan = 0;
    for (int c = 0; c < 16; ++c)
        exp->m_SetSensor.m_bUsed[c] = c < 8;
    static const QDateTime start(QDate(2026, 1, 5), QTime(8, 0, 0));
    QVector<Data_Struct> data(readings);
    for (int k = 0; k < readings; ++k) {
        Data_Struct& d = data[k];
        d.fKongZai = (float)(200 * (1 + (k / 12) % 10));
        d.strTime = start.addSecs(60 * k).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        d.fHeZai = d.fKongZai + 1.5f;
        d.fYouYa = d.fHeZai * 0.03f;
        for (int c = 0; c < 16; ++c)
            d.fWeiYi[c] = 0.001f * (float)(k * (c + 3) % 5000);
    }
    QVector<Log_Struct> log(50);
    for (int k = 0; k < log.size(); ++k) {
        log[k].nType = k % 4;
        log[k].strText = QStringLiteral("第%1级加载").arg(k);
        log[k].strTime = start.addSecs(600 * k).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    exp->m_Data.m_vecData = data;
    exp->m_Data.m_vecLog = log;
    return exp;
}

class CBenchDir
{
public:
    CBenchDir() : m_old(CPaths::AppDir())
    {
        CPaths::SetAppDir(m_dir.path());
        CAtomicWrite::SetSync(false);
    }
    ~CBenchDir()
    {
        CAtomicWrite::SetSync(true);
        CPaths::SetAppDir(m_old);
    }

private:
    QTemporaryDir m_dir;
    QString m_old;
};

void BM_SaveTestFile(benchmark::State& state)
{
    CBenchDir dir;
    std::unique_ptr<CZEVExp> exp = MakeTest((int)state.range(0));
    const QString path = exp->GetFilePath(false, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(exp->SaveFile(path));
    state.SetBytesProcessed(state.iterations() * exp->GetFileBytes().size());
}

void BM_OpenTestFile(benchmark::State& state)
{
    CBenchDir dir;
    std::unique_ptr<CZEVExp> writer = MakeTest((int)state.range(0));
    const QString path = writer->GetFilePath(false, true);
    writer->SaveFile(path);
    std::unique_ptr<CZEVExp> reader(new CZEVExp(1));
    for (auto _ : state) {
        const int r = reader->OpenFile(path, true);
        if (r != 0)
            state.SkipWithError("test file not read");
        benchmark::DoNotOptimize(r);
    }
}

} // namespace

BENCHMARK(BM_SaveTestFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTestFile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
