// A measured run, not a benchmark loop: the real main window with three tests
// running side by side against the simulated boxes on the virtual clock for
// a virtual hour (default), the window shown on the offscreen platform and
// its one-second tick played every virtual second. Prints the CPU time of
// the whole process (every thread: the window, the three acquisition threads,
// and the in-process simulated boxes and line, so an upper bound) and of the
// GUI thread alone, each as a fraction of one core over the virtual time, and
// the resident memory at the end.
//
//   zev_perf_hour [--minutes N] [--preload N]
//
// --preload N puts N readings into each test's store once the three run, so
// that the hour is spent with stores of that size (memory and the cost of
// each new reading on a large store).
#include "AcqHarness.h"
#include "CAppStart.h"
#include "CDlgMain.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "WarnThread.h"

#include "BenchMemory.h"
#include "BenchReadings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMutexLocker>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Bytes the heap has handed out and not been given back.
double HeapInUseMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

int Argument(const QStringList& args, const QString& name, int fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program does first.
    CAppStart::LimitHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int minutes = Argument(args, QStringLiteral("--minutes"), 60);
    const int preload = Argument(args, QStringLiteral("--preload"), 0);
    gCtrlInfo.SetFont();

    WarnThread player(nullptr);
    m_pWarnThread = &player;
    CAcqHarness::Options options;
    options.tests = 0;
    CAcqHarness harness(options);
    if (!harness.IsValid()) {
        std::fprintf(stderr, "no harness\n");
        return 1;
    }
    m_pWarnThread = &player;
    gSoftwareType = 1;
    CScreenSize::Set(QSize(800, 480));
    gCtrlInfo.m_bAutoRecover = false;
    std::unique_ptr<CDlgMain> window;
    {
        CModalAnswerer building;
        window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
    }
    window->m_pTimer->stop();
    gCtrlInfo.m_bAutoRecover = true;
    for (int s = 1; s < 3; ++s)
        window->on_btnID_clicked();
    gCtrlInfo.m_bAutoRecover = false;
    for (int s = 0; s < 3; ++s) {
        if (!harness.Adopt(s)) {
            std::fprintf(stderr, "slot %d not adopted\n", s);
            return 1;
        }
        CZEVExp* exp = pZEVExp[s];
        exp->m_SetInit.m_strPile = QStringLiteral("P%1").arg(s + 1);
        exp->m_SetData.m_fMaxLoad = 1000;
        exp->m_ExpPara.m_nLoadMode = 1;
    }
    for (bool& b : gCtrlInfo.m_bColShow)
        b = true;
    window->UpdateChangeID(0);
    window->show();

    // The operator: OK on every prompt and notice.
    CModalAnswerer operatorAnswers;
    operatorAnswers.SetDefault([](QDialog* dialog) {
        if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("btnOK")))
            ok->click();
        else if (auto* key = dialog->findChild<QAbstractButton*>(QStringLiteral("BtnOK")))
            key->click();
        else
            dialog->accept();
    });

    for (int s = 0; s < 3; ++s)
        harness.Start(s);
    harness.RunFor(5000);
    if (preload > 0) {
        for (int s = 0; s < 3; ++s) {
            CZEVExp* t = pZEVExp[s];
            QMutexLocker lock(&t->m_DataMutex);
            QVector<Data_Struct> readings;
            readings.reserve(preload + t->m_Data.m_vecData.size());
            for (int k = 0; k < preload; ++k)
                readings.append(MakeBenchReading(k));
            readings += t->m_Data.m_vecData;
            t->m_Data.m_vecData = readings;
            t->m_Data.ExtractData(t);
        }
    }
    // The harness records every signal of the three tests for the suite's
    // checks; over an hour that record would grow by megabytes the program
    // itself never holds, so it is counted and emptied every minute.
    harness.ClearEvents();
    int readings = 0;
    auto countReadings = [&harness, &readings] {
        for (int s = 0; s < 3; ++s)
            readings += harness.ReadingTimes(s).size();
        harness.ClearEvents();
    };

    const double rss0 = ResidentMb();
    const double cpu0 = ProcessCpuSeconds();
    const double gui0 = ThreadCpuSeconds();
    const double wall0 = WallSeconds();
    for (int second = 0; second < minutes * 60; ++second) {
        harness.RunFor(1000);
        window->UpdateTime();
        if (second % 60 == 59)
            countReadings();
    }
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double gui = ThreadCpuSeconds() - gui0;
    const double wall = WallSeconds() - wall0;
    const double virtualSeconds = minutes * 60.0;

    countReadings();
    int stored[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
        QMutexLocker lock(&pZEVExp[s]->m_DataMutex);
        stored[s] = pZEVExp[s]->m_Data.m_vecData.size();
    }
    std::printf("virtual time            %.0f s (%d min), wall %.1f s\n", virtualSeconds, minutes, wall);
    std::printf("readings shown          %d in all three tests; stores hold %d, %d, %d readings\n", readings,
                stored[0], stored[1], stored[2]);
    std::printf("process CPU             %.2f s = %.4f of one core\n", cpu, cpu / virtualSeconds);
    std::printf("GUI thread CPU          %.2f s = %.4f of one core (%.2f ms a second)\n", gui,
                gui / virtualSeconds, 1000.0 * gui / virtualSeconds);
    std::printf("resident memory         %.1f MB (heap in use %.1f MB; %.1f MB before the run)\n",
                ResidentMb(), HeapInUseMb(), rss0);

    for (int s = 0; s < 3; ++s)
        harness.Finish(s);
    harness.RunUntil(
        [] {
            for (int s = 0; s < 3; ++s)
                if (pZEVExp[s]->m_pQueryThread->isRunning())
                    return false;
            return true;
        },
        10 * 60 * 1000);
    for (int s = 0; s < 3; ++s)
        harness.Release(s);
    window.reset();
    return 0;
}
