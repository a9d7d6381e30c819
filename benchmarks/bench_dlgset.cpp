// The main window's 设置 key during a test: from the touch (the key's click)
// to the set-up dialog on the screen with its first picture drawn, for each
// supported screen size and both languages, on the offscreen platform (or
// the one QT_QPA_PLATFORM names, e.g. xcb under Xvfb). The shown test is
// started and recording with 1000 readings (8 gauges), so the dialog opens
// with the running-test lock as it does on the instrument. The time ends
// inside the dialog's modal wait once it is exposed; closing it again is not
// counted.
//
//   OpenSet/width/height/english   the settings dialog (mode 0) from btnSet,
//                                  in Chinese (0) or English (1)
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CAppStart.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"

#include "BenchInstrument.h"
#include "BenchReadings.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

struct CWindow
{
    QTemporaryDir root;
    CModalAnswerer answers;
    std::unique_ptr<CDlgMain> window;

    CWindow(const QSize& screen, int language)
    {
        gLanguage = language;
        CAppStart::LoadCatalogue();
        gCtrlInfo.SetFont();
        SetBenchInstrument(root.path(), screen);
        gCtrlInfo.InitFullGuiFan();
        window = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
        window->m_pTimer->stop();
        CZEVExp* t = pZEVExp[0];
        SetBenchGauges(t);
        t->m_SetInit.m_strPile = QStringLiteral("B1");
        t->m_SetInit.m_strProject = QStringLiteral("Bench");
        {
            QMutexLocker lock(&t->m_DataMutex);
            for (int k = 0; k < 1000; ++k)
                t->m_Data.m_vecData.append(MakeBenchReading(k));
            t->m_Data.ExtractData(t);
        }
        t->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
        t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, false);
        window->UpdateShowType(0);
        // The keys of a running test.
        window->SetBtnStates();
        window->show();
        QApplication::processEvents();
        // Every dialog shown and run modally, as on the instrument.
        answers.SetPresser([](QAbstractButton* key) {
            key->click();
            return true;
        });
    }
};

void BM_OpenSet(benchmark::State& state)
{
    CWindow w(QSize((int)state.range(0), (int)state.range(1)), (int)state.range(2));
    QElapsedTimer clock;
    for (auto _ : state) {
        double seconds = 0;
        bool shown = false;
        w.answers.Push([&](QDialog* dialog) {
            // What is still queued for the new window (its first paint).
            QApplication::processEvents();
            seconds = clock.nsecsElapsed() * 1e-9;
            shown = dialog->metaObject()->className() == QByteArray("CDlgSet");
            dialog->reject();
        });
        clock.start();
        w.window->ui->btnSet->click();
        if (!shown) {
            const QString seen =
                w.answers.Seen().isEmpty() ? QStringLiteral("nothing") : w.answers.Seen().last().strClass;
            state.SkipWithError(QStringLiteral("the set-up dialog did not open (%1 seen, key %2)")
                                    .arg(seen, w.window->ui->btnSet->isEnabled() ? "enabled" : "disabled")
                                    .toUtf8()
                                    .constData());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

BENCHMARK(BM_OpenSet)
    ->ArgNames({"width", "height", "english"})
    ->Args({800, 480, 0})
    ->Args({800, 600, 0})
    ->Args({1024, 600, 0})
    ->Args({1024, 768, 0})
    ->Args({800, 480, 1})
    ->Args({800, 600, 1})
    ->Args({1024, 600, 1})
    ->Args({1024, 768, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    CAppStart::LimitHeap();
    // The offscreen platform unless another is asked for (xcb under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One point per pixel, as the program draws.
    CAppStart::PrepareToolkit();
    QApplication app(argc, argv);
    gCtrlInfo.SetFont();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
