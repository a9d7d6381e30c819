/*
 * Acquisition threads run here against simulated boxes on a virtual clock, while the line's
 * requests and the emitted signals collect in two lists under one mutex. The constructor puts its
 * own clock, line, warning player and tests into the globals, and the destructor ends the threads
 * before it takes them out again. Virtual time is driven from Step, which sleeps to the next point
 * of interest and then serves the scripted window; RunFor and RunUntil loop over it. The emitting
 * or exchanging thread appends the records directly, and the query methods hand out filtered
 * copies.
 */
#include "AcqHarness.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutexLocker>

namespace {

// The simulated line with a record of every request: when it went out, when
// its exchange ended, to which box and with which command.
class CRecordingLine : public CSimDataCom
{
public:
    CRecordingLine(CSimDevice* device, CAcqHarness* harness) : CSimDataCom(device), m_pHarness(harness) {}

    int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms) override
    {
        CAcqHarness::Exchange e;
        e.start = ZevMsecs();
        // The two frame heads keep command and address at different places, and the length check
        // covers the highest index read, tx[5]. A frame starting 10 4B 03 is noted as 'K' to
        // address 3. Anything else is still recorded, with command and address left at 0.
        if (n >= 6 && tx[0] == 0x10) {
            e.cmd = char(tx[1]);
            e.address = tx[2];
        } else if (n >= 6 && tx[0] == 0x68) {
            e.cmd = char(tx[4]);
            e.address = tx[5];
        }
        e.result = CSimDataCom::SendData(tx, n, rx, rxLen, ms);
        e.end = ZevMsecs();
        m_pHarness->Note(e);
        return e.result;
    }

    using CSimDataCom::SendData;

private:
    CAcqHarness* m_pHarness;
};

} // namespace

CAcqHarness::CAcqHarness() : CAcqHarness(Options()) {}

CAcqHarness::CAcqHarness(const Options& options) : m_options(options), m_clock(options.start)
{
    // There are three slots, so a request for 5 tests becomes 3 and -1 becomes 0.
    m_options.tests = qBound(0, m_options.tests, 3);
    // With a step of 0, Step would compute a wake time equal to now and not sleep, so its loops
    // could stop advancing.
    if (m_options.stepMs < 1)
        m_options.stepMs = 1;
    QDir().mkpath(m_root.Root() + QStringLiteral("/opt/ZEV-FILE"));

    m_oldCom = myDataCom;
    m_oldWarn = m_pWarnThread;
    m_oldSensorNum = SENSORNUM;
    m_oldUser = gbUserContorl;
    m_oldCurExp = gCtrlInfo.m_nCurExp;
    SENSORNUM = 8;
    gbUserContorl = false;
    gCtrlInfo.m_nCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;

    // The clock goes in before the tests are prepared, because Prepare stamps each box with
    // ZevMsecs(). m_main must be set by then too: the recorders wake that thread on each signal.
    CClock::Set(&m_clock);
    m_clock.RegisterCurrent();
    m_main = QThread::currentThread();

    // The harness owns the line and myDataCom only borrows it, so the destructor has to put the
    // old pointer back before the members go.
    m_line = std::make_unique<CRecordingLine>(&m_field, this);
    m_line->m_time.SetTime(m_options.sendWait, m_options.retryWait);
    m_line->OpenPort("/dev/ttyS1", 9600);
    myDataCom = m_line.get();
    m_pWarnThread = &m_player;

    // The slots change only under their lock: a warning player an earlier
    // window started may be copying sounds out of them.
    for (int s = 0; s < 3; ++s)
        CZEVExp::TakeFromSlot(s);
    for (int s = 0; s < m_options.tests; ++s) {
        CZEVExp* t = new CZEVExp(s);
        m_tests[s] = t;
        CZEVExp::PutInSlot(s, t);
        Prepare(t);
        m_window.Attach(t);
    }
    m_window.onWarning = [this](int test, int type, int count) {
        Event e;
        e.ms = ZevMsecs();
        e.slot = test;
        e.kind = EV_TICKWARNING;
        e.a = type;
        e.b = count;
        Note(e);
    };
}

CAcqHarness::~CAcqHarness()
{
    // All threads are told to finish before any waiting starts, so they wind down together within
    // the same stretch of virtual time. The wait is limited to two virtual hours; the loop below
    // deals with a thread that is still running after that.
    for (CZEVExp* t : m_tests)
        if (t && t->m_pQueryThread->isRunning())
            t->m_pQueryThread->Finish();
    RunUntil(
        [this] {
            for (CZEVExp* t : m_tests)
                if (t && t->m_pQueryThread->isRunning())
                    return false;
            return true;
        },
        2 * 60 * 60 * 1000);
    for (int s = 0; s < 3; ++s) {
        if (!m_tests[s] || m_adopted[s])
            continue;
        m_window.Detach(m_tests[s]);
        // A thread still inside run() would be waited for by the test's
        // destructor; the clock must still serve it then.
        m_tests[s]->m_pQueryThread->Finish();
        ZevWaitThread(m_tests[s]->m_pQueryThread);
    }
    QCoreApplication::processEvents();
    m_clock.UnregisterCurrent();
    CClock::Set(nullptr);
    // Deletion has a loop of its own so that the events still queued are processed while the tests
    // exist. Adopted tests are passed over in both loops, since their owner deletes them.
    for (int s = 0; s < 3; ++s) {
        if (m_adopted[s])
            continue;
        // Out of its slot first: once the lock is given back no player can
        // be copying from the test.
        if (m_tests[s] && pZEVExp[s] == m_tests[s])
            CZEVExp::TakeFromSlot(s);
        delete m_tests[s];
        m_tests[s] = nullptr;
    }
    myDataCom = m_oldCom;
    m_pWarnThread = m_oldWarn;
    SENSORNUM = m_oldSensorNum;
    gbUserContorl = m_oldUser;
    gCtrlInfo.m_nCurExp = m_oldCurExp;
    gbAllowSet = false;
    gbDebug = false;
    gbZhuaBao = false;
}

// Record and simulated box must get the same address, or the test's requests reach no box of its
// own. Slot 2 gives pile "T3" and address 5; Box() and Exchanges() rely on the same 3 + slot.
void CAcqHarness::Prepare(CZEVExp* t)
{
    const int s = t->m_nID;
    t->m_byAddr = (unsigned char)(3 + s);
    t->m_SetInit.m_strPile = QStringLiteral("T%1").arg(s + 1);
    for (int ch = 0; ch < 4; ++ch)
        t->m_ExpPara.m_bSwitch[ch] = true;
    CSimBox::Config cfg;
    cfg.address = 3 + s;
    m_field.AddBox(cfg, ZevMsecs());
    Wire(t, true);
}

bool CAcqHarness::Adopt(int slot)
{
    // The test's own number must equal the slot, because Prepare derives address and pile from
    // m_nID. A refusal changes nothing.
    if (slot < 0 || slot > 2 || m_tests[slot] || !pZEVExp[slot] || pZEVExp[slot]->m_nID != slot)
        return false;
    m_tests[slot] = pZEVExp[slot];
    m_adopted[slot] = true;
    Prepare(m_tests[slot]);
    return true;
}

// This only forgets the test. The recorders are tied to the thread and hub objects, so signals
// sent after this are still noted, and the harness must still exist when they come.
void CAcqHarness::Release(int slot)
{
    if (slot < 0 || slot > 2 || !m_adopted[slot])
        return;
    m_tests[slot] = nullptr;
    m_adopted[slot] = false;
}

void CAcqHarness::Wire(CZEVExp* t, bool hub)
{
    QueryThread* q = t->m_pQueryThread;
    CThreadStates* h = &t->m_ThreadStates;
    const int slot = t->m_nID;
    // A direct connection runs the recorder in the emitting thread, so the time noted is that of
    // the signal and not of its later delivery.
    const auto direct = Qt::DirectConnection;
    auto note = [this, slot](int kind, int a = 0, int b = 0, const QString& text = QString(), float fa = 0,
                             float fb = 0) {
        Event e;
        e.ms = ZevMsecs();
        e.slot = slot;
        e.kind = kind;
        e.a = a;
        e.b = b;
        e.fa = fa;
        e.fb = fb;
        e.text = text;
        // The event is stored before the main thread is woken, so a condition checked after the
        // wake already finds it.
        Note(e);
        // The window sees the signal at the time it was sent.
        m_clock.Wake(m_main);
    };
    QObject::connect(
        q, &QueryThread::UpdateDataToView, q, [note](int, bool) { note(EV_DATA); }, direct);
    QObject::connect(
        q, &QueryThread::SetShowExpStates, q, [note](int, int c) { note(EV_STATE, c); }, direct);
    QObject::connect(
        q, &QueryThread::SetWarning, q, [note](int, int type, int n) { note(EV_WARNING, type, n); }, direct);
    QObject::connect(
        q, &QueryThread::SetEnterXieZai, q, [note](int) { note(EV_XIEZAI); }, direct);
    QObject::connect(
        q, &QueryThread::SetMessageBox, q, [note](int, QString m, int type) { note(EV_MESSAGE, type, 0, m); },
        direct);
    QObject::connect(
        q, &QueryThread::SetYaLiMax, q, [note](int) { note(EV_YALIMAX); }, direct);
    QObject::connect(
        q, &QueryThread::SetLog, q,
        [note](int, QString key, float a, float b) { note(EV_LOG, 0, 0, key, a, b); }, direct);
    QObject::connect(
        q, &QueryThread::SetPumpStates, q, [note](int, bool l) { note(EV_PUMP, l ? 1 : 0); }, direct);
    // A replaced thread is wired without the hub: the hub stays the same object, and connecting it
    // again would record its signals twice.
    if (!hub)
        return;
    QObject::connect(
        h, &CThreadStates::SetExpState, h,
        [note, h] {
            // Both words are read from the hub during the signal, so the pair shows the state at
            // that moment and not what it became later.
            note(EV_EXPSTATE, h->GetState(CThreadStates::KIND_EXP), h->GetState(CThreadStates::KIND_RUN));
        },
        direct);
    QObject::connect(
        h, &CThreadStates::SetSensorLost, h, [note](int, int a, int b) { note(EV_SENSORLOST, a, b); },
        direct);
    QObject::connect(
        h, &CThreadStates::SetSensorAdjust, h, [note](int, int a) { note(EV_ADJUST, a); }, direct);
    QObject::connect(
        h, &CThreadStates::SetBattery, h, [note](int, int a) { note(EV_BATTERY, a); }, direct);
}

// A harness built with tests = 0 is valid without a test in slot 0. The myDataCom comparison fails
// once something else has taken over the line.
bool CAcqHarness::IsValid() const
{
    return m_root.IsValid() && myDataCom == m_line.get() && (m_options.tests == 0 || m_tests[0]);
}

CZEVExp* CAcqHarness::Exp(int slot) const
{
    return slot >= 0 && slot < 3 ? m_tests[slot] : nullptr;
}

QueryThread* CAcqHarness::Thread(int slot) const
{
    CZEVExp* t = Exp(slot);
    return t ? t->m_pQueryThread : nullptr;
}

void CAcqHarness::Box(int slot, const std::function<void(CSimBox&)>& fn)
{
    m_field.Edit(3 + slot, fn);
}

// A refused call, for a running thread or an empty slot, does nothing, so the caller then still
// owns the new thread. Otherwise the window lets go of the old thread before it is deleted and is
// attached again only when the new one is in place.
void CAcqHarness::ReplaceThread(int slot, QueryThread* thread)
{
    CZEVExp* t = Exp(slot);
    if (!t || !thread || t->m_pQueryThread->isRunning())
        return;
    m_window.Detach(t);
    delete t->m_pQueryThread;
    t->m_pQueryThread = thread;
    thread->m_pExp = t;
    thread->m_bRunning = false;
    Wire(t, false);
    m_window.Attach(t);
}

void CAcqHarness::Start(int slot)
{
    QueryThread* q = Thread(slot);
    if (!q)
        return;
    // Registering comes before the start so that the clock already serves the thread when it first
    // sleeps.
    m_clock.Register(q);
    if (!m_adopted[slot]) {
        m_window.StartTest(slot);
        return;
    }
    q->Start();
    CThreadStates& h = Exp(slot)->m_ThreadStates;
    // A test word of 259 becomes 260; any other, such as 257, becomes 261.
    h.SetState(CThreadStates::KIND_EXP, h.GetState(CThreadStates::KIND_EXP) == 259 ? 260 : 261, false);
    h.SetState(CThreadStates::KIND_RUN, 290, true);
}

void CAcqHarness::Pause(int slot)
{
    m_window.PauseTest(slot);
}

void CAcqHarness::Continue(int slot)
{
    m_window.ContinueTest(slot);
}

void CAcqHarness::Finish(int slot)
{
    m_window.FinishTest(slot);
}

qint64 CAcqHarness::Now() const
{
    return m_clock.Elapsed();
}

// Sleeps to the nearest of the next tick, the end, a due answer and the step limit. At 300 with
// the tick at 1000, an answer due at 700 and a limit of 1000, it sleeps 400 ms. A signal can end
// the sleep early, so callers loop on the time and do not count steps.
void CAcqHarness::Step(qint64 end)
{
    const qint64 now = ZevMsecs();
    qint64 until = qMin(m_nextTick, end);
    const qint64 due = m_window.NextDue();
    // A negative value means that no answer is scheduled.
    if (due >= 0)
        until = qMin(until, due);
    until = qMin(until, now + m_options.stepMs);
    // An answer already due gives a wake time at or before now; the sleep is skipped and the
    // answer is carried out below.
    if (until > now)
        ZevSleep(int(until - now));
    // Queued signals go to the window first, so an answer they make due at once can still be
    // carried out in this step.
    QCoreApplication::processEvents();
    m_window.RunDue();
    if (m_player.IsPending()) {
        Event e;
        e.ms = ZevMsecs();
        e.slot = m_player.m_nTest;
        e.kind = EV_BUSWARNING;
        e.a = m_player.m_nKind;
        e.b = m_player.m_nCount;
        m_player.m_bPending = false;
        Note(e);
    }
    // A loop and not a single test, so that no tick is lost when time jumps: at 3200 with the next
    // tick at 1000 the window ticks three times and the next is 4000.
    while (ZevMsecs() >= m_nextTick) {
        m_window.Tick();
        m_nextTick += 1000;
    }
}

void CAcqHarness::RunFor(qint64 ms)
{
    // The end is fixed once, while the ticks keep their own grid. On a fresh clock RunFor(2500)
    // ticks at 1000 and 2000, and the following run ticks after another 500 ms.
    const qint64 end = Now() + ms;
    while (Now() < end)
        Step(end);
}

// The condition is checked once before the first step, after delivering what is queued, so one
// that already holds costs no virtual time.
bool CAcqHarness::RunUntil(const std::function<bool()>& done, qint64 maxMs)
{
    const qint64 end = Now() + maxMs;
    QCoreApplication::processEvents();
    if (done())
        return true;
    while (Now() < end) {
        Step(end);
        if (done())
            return true;
    }
    return false;
}

bool CAcqHarness::RunUntilEnded(int slot, qint64 maxMs)
{
    QueryThread* q = Thread(slot);
    if (!q)
        return false;
    // A thread that was never started counts as ended, so the call then returns true without
    // stepping.
    const bool ok = RunUntil([q] { return q->isFinished() || !q->isRunning(); }, maxMs);
    // The signals of its last steps are still queued for the window.
    QCoreApplication::processEvents();
    m_window.RunDue();
    return ok;
}

bool CAcqHarness::StopThread(CZEVExp* exp)
{
    exp->m_ExpParaTmp.m_bPause = true;
    exp->m_pQueryThread->Finish();
    QElapsedTimer waited;
    waited.start();
    // The limit is measured in real time, because a thread the clock does not serve takes real
    // time to end however far virtual time has moved.
    while (exp->m_pQueryThread->isRunning() && waited.elapsed() < 60000)
        RunFor(1000);
    return !exp->m_pQueryThread->isRunning();
}

// An exchange that copied the old hook just before the change may still call it after this
// returns, so whatever the old hook refers to must outlive that call.
void CAcqHarness::SetOnExchange(std::function<void(const Exchange&)> hook)
{
    QMutexLocker l(&m_mutex);
    m_onExchange = std::move(hook);
}

void CAcqHarness::Note(const Exchange& e)
{
    std::function<void(const Exchange&)> hook;
    {
        QMutexLocker l(&m_mutex);
        // The exchange is stored before the hook runs, so the hook finds it as part of
        // Exchanges().
        m_exchanges.append(e);
        hook = m_onExchange;
    }
    // Outside the lock: the hook may ask the harness for what it collected.
    if (hook)
        hook(e);
}

void CAcqHarness::Note(const Event& e)
{
    QMutexLocker l(&m_mutex);
    m_events.append(e);
}

void CAcqHarness::ClearEvents()
{
    QMutexLocker l(&m_mutex);
    m_events.clear();
    m_exchanges.clear();
}

// Events come out in the order they were stored. The mutex is not recursive, so the methods built
// on this one must not hold it when they call.
QVector<CAcqHarness::Event> CAcqHarness::Events(int kind, int slot) const
{
    QMutexLocker l(&m_mutex);
    QVector<Event> out;
    for (const Event& e : m_events)
        if ((kind < 0 || e.kind == kind) && (slot < 0 || e.slot == slot))
            out.append(e);
    return out;
}

QVector<int> CAcqHarness::ShownStates(int slot) const
{
    QVector<int> out;
    for (const Event& e : Events(EV_STATE, slot))
        out.append(e.a);
    return out;
}

QStringList CAcqHarness::Messages(int slot) const
{
    QStringList out;
    for (const Event& e : Events(EV_MESSAGE, slot))
        out.append(e.text);
    return out;
}

QVector<CAcqHarness::Event> CAcqHarness::Warnings(int slot) const
{
    QVector<Event> out;
    // The tick's warnings are left out here; they are found with Events(EV_TICKWARNING).
    for (const Event& e : Events(-1, slot))
        if (e.kind == EV_WARNING || e.kind == EV_BUSWARNING)
            out.append(e);
    return out;
}

QVector<int> CAcqHarness::ExpWords(int slot) const
{
    QVector<int> out;
    for (const Event& e : Events(EV_EXPSTATE, slot))
        out.append(e.a);
    return out;
}

QVector<qint64> CAcqHarness::ReadingTimes(int slot) const
{
    QVector<qint64> out;
    for (const Event& e : Events(EV_DATA, slot))
        out.append(e.ms);
    return out;
}

// Slot 1 selects address 4. Requests with an unrecognised head carry address 0, so they show up
// only with slot -1 and cmd 0.
QVector<CAcqHarness::Exchange> CAcqHarness::Exchanges(int slot, char cmd) const
{
    QMutexLocker l(&m_mutex);
    QVector<Exchange> out;
    for (const Exchange& e : m_exchanges)
        if ((slot < 0 || e.address == 3 + slot) && (cmd == 0 || e.cmd == cmd))
            out.append(e);
    return out;
}

QVector<Data_Struct> CAcqHarness::Readings(int slot) const
{
    CZEVExp* t = Exp(slot);
    if (!t)
        return {};
    // The copy is made under the test's own data mutex, not the harness's, as the list belongs to
    // the test and its thread may be running.
    QMutexLocker l(&t->m_DataMutex);
    return t->m_Data.m_vecData;
}

QVector<Log_Struct> CAcqHarness::Log(int slot) const
{
    CZEVExp* t = Exp(slot);
    if (!t)
        return {};
    QMutexLocker l(&t->m_DataMutex);
    return t->m_Data.m_vecLog;
}

int CAcqHarness::Commands(int slot, int code)
{
    int n = 0;
    // The count goes into a local that is read on the next line, so this depends on Box() running
    // the function before it returns.
    Box(slot, [&](CSimBox& b) { n = b.Commands(code); });
    return n;
}

// Channels must lie within 1 to CSimBox::GAUGES, as they index the arrays directly. Channels {1,
// 3} with types {2} fit gauge 1 as type 2 and gauge 3 as type 0.
void FitOnly(CAcqHarness& h, const QVector<int>& channels, const QVector<int>& types)
{
    h.Box(0, [&](CSimBox& b) {
        CSimBox::Config& c = b.Configure();
        for (int k = 0; k < CSimBox::GAUGES; ++k) {
            c.fitted[k] = false;
            c.type[k] = 0;
        }
        for (int i = 0; i < channels.size(); ++i) {
            c.fitted[channels[i] - 1] = true;
            c.type[channels[i] - 1] = i < types.size() ? types[i] : 0;
        }
    });
}

// This also undoes the gauges 1-4 that Prepare switched on, so a test using it has to select its
// own channels afterwards. The run word is left as it was.
void Fresh(CZEVExp* t, int word)
{
    for (int k = 0; k < 16; ++k) {
        t->m_ExpPara.m_bSwitch[k] = false;
        t->m_ExpPara.m_bSwitch2[k] = false;
        t->m_SetSensor.m_bChannel[k] = false;
        t->m_SetSensor.m_bUsed[k] = false;
        t->m_SetSensor.m_bExist[k] = false;
    }
    t->m_ThreadStates.SetState(CThreadStates::KIND_EXP, word, false);
}
