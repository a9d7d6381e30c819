#pragma once

#include "CSimDataCom.h"
#include "CSimDevice.h"
#include "CVirtualClock.h"
#include "Data_Struct.h"
#include "Log_Struct.h"
#include "ScriptedMainWindow.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class CZEVExp;
class QCom;
class QueryThread;

// End-to-end harness for the acquisition loop: tests run with their records,
// their QueryThread and the simulated field (one data box with its control
// box per test) behind myDataCom in-process, on a virtual clock, with a
// scripted main window. Hours of a test pass in seconds, and the same script
// gives the same run.
//
//     CAcqHarness h;                      // one test in slot 0, box address 3
//     h.Exp()->m_SetData.m_fMaxLoad = 1000;
//     h.Start();                          // as the window's start button
//     h.RunFor(60 * 1000);                // one virtual minute
//     QVERIFY(h.Exchanges(0, 'K').size() > 1);
//     h.Finish();
//     QVERIFY(h.RunUntilEnded());
//     QCOMPARE(h.ShownStates().last(), 13);
//
// Build: link zev_acqharness (tests/acquisition/acqharness.cmake defines it
// for every test folder), e.g.
//     zev_add_test(test_x SOURCES tst_x.cpp LIBS zev_acqharness LABEL e2e)
// The harness installs global state (clock, myDataCom, pZEVExp, the warning
// player): one harness at a time per process.
//
// Construction: a temporary instrument root (TestRoot, with the data folder),
// SENSORNUM 8, gbUserContorl off, tests in slots 0 .. tests-1 of pZEVExp, each
// with pile "T<slot+1>", box address 3 + slot and gauges 1-4 switched on; one
// CSimBox per test (default CSimBox::Config at that address); myDataCom the
// recording in-process line; m_pWarnThread a player that is never started
// (its pending warnings are collected, see below); the virtual clock
// installed with the main thread served. Change the records, the boxes
// (Box()) and the window's script (Window().m_script) before Start().
// Destruction finishes every running test (running the clock until the
// threads have returned), restores every global it changed and deletes the
// tests.
//
// Time: only RunFor / RunUntil move the clock. The main thread sleeps on it
// until the next whole second (the window's tick), the next scripted answer
// that is due, or the end of the run, whichever comes first (at most
// Options::stepMs), and wakes at once, at the same virtual time, when a
// test's thread or state hub emits a signal. After every wake it delivers
// the queued signals to the window, carries out the window's due answers,
// collects pending warnings and, on each whole second, plays the tick.
// RunUntil checks its condition after every wake, so a condition that no
// signal goes with (box state, for example) is seen within a second.
// Everything a test asserts is read between these calls. The bus layer's
// warnings are collected at the next wake (their time is that wake's).
//
// Collections (all thread-safe copies; times are virtual milliseconds):
//   Events(kind, slot)   every signal of the threads and hubs as emitted (in
//                        the emitting thread, with its time), the tick's and
//                        the bus layer's warnings; kind and slot -1 mean all.
//   ShownStates(slot)    the status codes of SetShowExpStates in order.
//   Messages(slot)       the texts of SetMessageBox in order.
//   Warnings(slot)       SetWarning of the thread plus the bus layer's
//                        warnings (type, count).
//   ExpWords(slot)       the test word each time SetExpState was emitted.
//   ReadingTimes(slot)   times of UpdateDataToView (one per added reading).
//   Exchanges(slot, cmd) every request on the line with start and end time,
//                        the request's command byte ('K' full reading, 'D'
//                        quick pressure, 'F' pump command, 'G' control
//                        parameters, 'H' channel set-up, ...) and the reply.
//   Readings(slot), Log(slot)  copies of the test's data store.
//   Commands(slot, code) pump commands the box obeyed (CSimBox::Commands:
//                        1 load, 2 unload, 4 stop).
class CAcqHarness
{
public:
    struct Options
    {
        int tests = 1;      // 0 to 3 (0: the tests come from elsewhere, see Adopt)
        int stepMs = 1000;  // longest step of the main thread (virtual ms)
        int sendWait = 800; // the line's wait after a request (ms)
        int retryWait = 50; // the line's pause after a failed attempt (ms)
        QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0));
    };

    enum Kind
    {
        EV_DATA = 0,   // UpdateDataToView
        EV_STATE,      // SetShowExpStates: a = code
        EV_WARNING,    // SetWarning: a = type, b = count
        EV_XIEZAI,     // SetEnterXieZai
        EV_MESSAGE,    // SetMessageBox: text, a = type
        EV_YALIMAX,    // SetYaLiMax
        EV_LOG,        // SetLog: text = key, fa, fb
        EV_PUMP,       // SetPumpStates: a = isLoad
        EV_EXPSTATE,   // hub SetExpState: a = test word, b = run word
        EV_SENSORLOST, // a, b
        EV_ADJUST,     // a
        EV_BATTERY,    // a
        EV_BUSWARNING, // warning raised by the bus layer: a = type, b = count
        EV_TICKWARNING // warning raised by the window's tick: a = type, b = count
    };

    struct Event
    {
        qint64 ms = 0;
        int slot = 0;
        int kind = 0;
        int a = 0;
        int b = 0;
        float fa = 0;
        float fb = 0;
        QString text;
    };

    struct Exchange
    {
        qint64 start = 0;
        qint64 end = 0;
        int address = 0;
        char cmd = 0;
        int result = 0; // of SendData: 1 a frame came back, 0 none
    };

    CAcqHarness();
    explicit CAcqHarness(const Options& options);
    ~CAcqHarness();

    bool IsValid() const;
    int Tests() const { return m_options.tests; }
    CZEVExp* Exp(int slot = 0) const;
    QueryThread* Thread(int slot = 0) const;
    CScriptedMainWindow& Window() { return m_window; }
    CVirtualClock& Clock() { return m_clock; }
    CSimDevice& Field() { return m_field; }
    // Runs fn on the box of that test under the field's lock.
    void Box(int slot, const std::function<void(CSimBox&)>& fn);
    QString Root() const { return m_root.Root(); }

    // Puts another acquisition thread into the test (a subclass that runs a
    // part of the loop, for example); the test object owns and deletes it.
    // Before Start() only.
    void ReplaceThread(int slot, QueryThread* thread);

    // Takes the test that another owner (the real main window) keeps in that
    // slot of pZEVExp: pile, box address and gauges as for the harness's own
    // tests, its box in the field and its signals recorded. The scripted
    // window is not attached (the owner receives the signals); Start() starts
    // it as the window's start button does. The harness never deletes an
    // adopted test: Release() it before its owner deletes it.
    bool Adopt(int slot);
    void Release(int slot);

    // The window's buttons (the thread is served by the clock from its start).
    void Start(int slot = 0);
    void Pause(int slot = 0);
    void Continue(int slot = 0);
    void Finish(int slot = 0);

    // Moves virtual time on by ms (whole steps).
    void RunFor(qint64 ms);
    // Steps until done() holds (checked after each step) or maxMs passed.
    bool RunUntil(const std::function<bool()>& done, qint64 maxMs);
    // Steps until the test's thread has returned from run().
    bool RunUntilEnded(int slot = 0, qint64 maxMs = 60 * 60 * 1000);
    // Pauses and finishes a test's thread and waits for its end in real time
    // (60 s, far above need), whatever virtual time passes meanwhile: the
    // thread may or may not be served by the clock. True once it has ended.
    bool StopThread(CZEVExp* exp);
    qint64 Now() const;

    QVector<Event> Events(int kind = -1, int slot = -1) const;
    QVector<int> ShownStates(int slot = 0) const;
    QStringList Messages(int slot = 0) const;
    QVector<Event> Warnings(int slot = 0) const;
    QVector<int> ExpWords(int slot = 0) const;
    QVector<qint64> ReadingTimes(int slot = 0) const;
    QVector<Exchange> Exchanges(int slot = -1, char cmd = 0) const;
    QVector<Data_Struct> Readings(int slot = 0) const;
    QVector<Log_Struct> Log(int slot = 0) const;
    int Commands(int slot, int code);
    void ClearEvents();

    // Called in the exchanging thread after each request on the line, before
    // the bus exchange returns: a test acts "while a reading is taken". It may
    // be set while a test's thread exchanges (nullptr: none).
    void SetOnExchange(std::function<void(const Exchange&)> hook);

    // Internal: the recording line calls it for each request.
    void Note(const Exchange& e);
    void Note(const Event& e);

private:
    void Step(qint64 end);
    // Pile, box address, gauges, its box and the recorders of a test.
    void Prepare(CZEVExp* exp);
    // Records the thread's signals (and the hub's with hub).
    void Wire(CZEVExp* exp, bool hub);

    Options m_options;
    TestRoot m_root;
    CVirtualClock m_clock;
    CSimDevice m_field;
    std::unique_ptr<CSimDataCom> m_line;
    WarnThread m_player;
    CScriptedMainWindow m_window;
    CZEVExp* m_tests[3] = {nullptr, nullptr, nullptr};
    bool m_adopted[3] = {false, false, false};

    QCom* m_oldCom = nullptr;
    WarnThread* m_oldWarn = nullptr;
    int m_oldSensorNum = 8;
    bool m_oldUser = true;
    int m_oldCurExp = 0;
    qint64 m_nextTick = 1000;
    QThread* m_main = nullptr;

    mutable QMutex m_mutex;
    std::function<void(const Exchange&)> m_onExchange; // under m_mutex
    QVector<Event> m_events;
    QVector<Exchange> m_exchanges;
};

// Box 0 with only the given gauges fitted (channel numbers from 1), each of
// the kind at its place in types (0 past its end); no other gauge.
void FitOnly(CAcqHarness& h, const QVector<int>& channels, const QVector<int>& types = {});
// A test that has not started: nothing selected, nothing live, its test
// state word set to word.
void Fresh(CZEVExp* t, int word = 257);
