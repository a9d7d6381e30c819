#include "SenseThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QMetaType>
#include <QMutexLocker>

namespace {

const int kIdleMs = 35;      // idle polling while neither a first pass nor updates are due
const int kNextMs = 10;      // between passes when no test runs
const int kStepMs = 10;      // slices of the waits, so finish is seen at once
const int kStandMs = 6000;   // longest wait for a borrowed thread to stand
const int kReadingMs = 4000; // longest wait for its reading after the borrow
const int kSharePerTest = 200;

int Channels()
{
    return qBound(0, SENSORNUM, int(SenseThread::CHANNELS));
}

} // namespace

SenseThread::SenseThread(QObject* parent)
    : QThread(parent), m_bFinish(false), m_bUpdate(false), m_nMode(0), m_bRun(false), m_nBDKind(KIND_NONE),
      m_nGen(0), m_nStood(0), m_nRead(0)
{
    qRegisterMetaType<QVector<bool>>("QVector<bool>");
    qRegisterMetaType<QVector<float>>("QVector<float>");
}

SenseThread::~SenseThread()
{
    Finish();
    ZevWaitThread(this);
}

void SenseThread::Start(int mode)
{
    bool running;
    {
        QMutexLocker lock(&m_mutexRun);
        m_nMode = mode;
        m_bFinish = false;
        m_bUpdate = false;
        ++m_nGen;
        {
            QMutexLocker live(&m_mutexLive);
            m_live = SLive();
        }
        running = m_bRun;
        // Set here, not in run(): a caller polling GetRun right after Start
        // must see the thread as running.
        m_bRun = true;
    }
    if (running)
        return;          // the running loop takes the new generation as a fresh start
    ZevWaitThread(this); // a run that has just decided to end is returning
    start(QThread::InheritPriority);
}

void SenseThread::Finish()
{
    m_bUpdate = false;
    m_bFinish = true;
}

void SenseThread::UpDate()
{
    m_bUpdate = true;
}

int SenseThread::GetRun() const
{
    return m_bRun ? 1 : 0;
}

SenseThread::SLive SenseThread::GetLive() const
{
    QMutexLocker lock(&m_mutexLive);
    return m_live;
}

CZEVExp* SenseThread::ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    if (slot < 0 || slot > 2)
        return nullptr;
    return pZEVExp[slot];
}

bool SenseThread::EndRun(int gen)
{
    QMutexLocker lock(&m_mutexRun);
    const bool end = m_bFinish || (gen >= 0 && m_nGen.load() == gen);
    if (end)
        m_bRun = false;
    return end;
}

bool SenseThread::Nap(int ms, int gen)
{
    const qint64 until = ZevMsecs() + ms;
    for (;;) {
        if (m_bFinish || Restarted(gen))
            return false;
        const qint64 left = until - ZevMsecs();
        if (left <= 0)
            return true;
        ZevSleep(int(qMin<qint64>(left, kStepMs)));
    }
}

void SenseThread::run()
{
    int gen = m_nGen;
    bool first = true; // the detection pass is pending
    for (;;) {
        if (m_bFinish) {
            if (EndRun(-1))
                return;
        }
        if (Restarted(gen)) {
            gen = m_nGen;
            first = true;
        }
        if (!m_bUpdate && !first) {
            ZevSleep(kIdleMs);
            continue;
        }
        CZEVExp* exp = ShownTest();
        if (!exp) {
            ZevSleep(kIdleMs);
            continue;
        }

        SLive live;
        const int r = Pass(exp, live);
        if (r == PASS_DROPPED || m_bFinish || Restarted(gen))
            continue; // the loop's top ends the run or starts afresh
        if (r == PASS_FAILED) {
            // Retried until Finish; a pending detection stays pending.
            emit SetSense(false, QVector<bool>(), QVector<float>());
            PaceNext(gen);
            continue;
        }
        if (m_bUpdate) {
            emit UpdateValue(true, Flags(live), Values(live));
            CalibrationReading(m_nBDKind, live);
        } else {
            emit SetSense(true, Flags(live), Values(live));
            first = false;
        }
        if (m_nMode == 0) {
            if (EndRun(gen))
                return;
            continue;
        }
        PaceNext(gen);
    }
}

int SenseThread::Pass(CZEVExp* exp, SLive& live)
{
    QueryThread* qt = exp->m_pQueryThread;
    const bool borrow = qt && exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 290;
    if (borrow)
        Borrow(qt);

    int result = PASS_DROPPED;
    if (!m_bFinish) {
        // Presence and sensor types: the exchange files the types into the
        // test; its result is not needed, the full reading tells presence.
        bool scratch[CHANNELS] = {};
        exp->myCombo(scratch);
        if (!m_bFinish) {
            if (exp->myCombo(live.bExist, live.fWeiYi, live.fRaw, live.fLoad, live.fYouYa, live.nYouYa, false,
                             false, true) == -1) {
                result = PASS_FAILED;
            } else {
                live.bValid = true;
                {
                    // Under the bus lock: the exchanges of every thread read
                    // these fields while they hold it, and the test's own
                    // acquisition thread stands while we write them.
                    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
                    CExpParaTmp& tmp = exp->m_ExpParaTmp;
                    const int n = Channels();
                    for (int k = 0; k < n; ++k)
                        tmp.m_bSense[k] = live.bExist[k];
                    UpdateChannelFlags(exp, live.bExist, live.fWeiYi);
                }
                QMutexLocker lock(&m_mutexLive);
                m_live = live;
                result = PASS_OK;
            }
        }
    }

    // Given back in every case: after a failed reading and after a finish.
    if (borrow) {
        GiveBack(qt);
        if (result != PASS_DROPPED && !m_bFinish)
            WaitForReading(qt, m_nGen);
        QObject::disconnect(m_conRead);
    }
    if (m_bFinish)
        return PASS_DROPPED;
    return result;
}

void SenseThread::Borrow(QueryThread* qt)
{
    m_nStood = 0;
    m_nRead = 0;
    // Direct connections: the counters move in the acquisition thread as it
    // emits, so this thread sees its pause steps and readings as they happen.
    m_conStood = connect(
        qt, &QueryThread::SetShowExpStates, this,
        [this](int, int code) {
            if (code == QueryThread::STATE_PAUSED)
                ++m_nStood;
        },
        Qt::DirectConnection);
    m_conRead = connect(
        qt, &QueryThread::UpdateDataToView, this, [this](int, bool) { ++m_nRead; }, Qt::DirectConnection);
    qt->Pause(QueryThread::PAUSE_SENSE);
    // It stands once it has done a pause step; a thread that has ended (or
    // never started) stands already.
    const qint64 until = ZevMsecs() + kStandMs;
    while (!m_bFinish && qt->m_bRunning && m_nStood.load() == 0 && ZevMsecs() < until)
        ZevSleep(kStepMs);
    QObject::disconnect(m_conStood);
}

void SenseThread::GiveBack(QueryThread* qt)
{
    m_nRead = 0;
    qt->Continue(QueryThread::PAUSE_SENSE);
}

void SenseThread::WaitForReading(QueryThread* qt, int gen)
{
    // The next borrow waits until the test has had its reading; a test that
    // stands in somebody else's pause takes none, so there is nothing to wait
    // for.
    const qint64 until = ZevMsecs() + kReadingMs + kSharePerTest * gCtrlInfo.GetIDRunNum();
    while (!m_bFinish && !Restarted(gen) && qt->m_bRunning && !qt->IsPaused() && m_nRead.load() == 0 &&
           ZevMsecs() < until)
        ZevSleep(kStepMs);
}

void SenseThread::PaceNext(int gen)
{
    const int share = kSharePerTest * gCtrlInfo.GetIDRunNum();
    Nap(qMax(kNextMs, share), gen);
}

void SenseThread::UpdateChannelFlags(CZEVExp* exp, const bool* detected, const float* weiyi)
{
    CExpPara& para = exp->m_ExpPara;
    CSetSensor& sensor = exp->m_SetSensor;
    const int word = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    const bool notStarted = word == 257 || word == 258 || word == 259;
    const bool reopened = word == 259;
    const int n = Channels();
    QMutexLocker lock(&exp->m_ParaMutex);
    for (int k = 0; k < n; ++k) {
        bool& live = para.m_bSwitch[k];
        bool& selected = para.m_bSwitch2[k];
        if (notStarted) {
            if (!reopened && !live && !selected && detected[k]) {
                sensor.m_bChannel[k] = true;
                sensor.m_bUsed[k] = true;
                sensor.m_bExist[k] = true;
            }
            live = detected[k];
            para.m_fBase[k] = weiyi[k];
            para.m_fRef[k] = weiyi[k];
            if (reopened)
                live = detected[k] && selected;
            else
                selected = live;
        } else {
            live = detected[k] && selected;
        }
        if (selected) {
            sensor.m_bChannel[k] = true;
            sensor.m_bExist[k] = live;
        } else {
            sensor.m_bExist[k] = false;
        }
    }
}

int SenseThread::CalibrationChannel(int kind, const bool* detected, int bdChannel)
{
    for (int k = 0; k < CHANNELS; ++k) {
        if (!detected[k])
            continue;
        if (kind == KIND_GRID || bdChannel < 0 || k == bdChannel)
            return k;
    }
    return -1;
}

void SenseThread::CalibrationReading(int kind, const SLive& live)
{
    switch (kind) {
    case KIND_GRID:
    case KIND_FREQUENCY: {
        const int k = CalibrationChannel(kind, live.bExist, gCtrlInfo.m_nBDChannel);
        if (k < 0)
            emit SetBDErrorMsg(tr("未检测到传感器"));
        else if (kind == KIND_GRID)
            emit SetBDValue(live.fWeiYi[k], 0, 0);
        else
            emit SetBDValue(live.fRaw[k], live.fWeiYi[k], 0);
        break;
    }
    case KIND_OIL:
    case KIND_FORCE:
        emit SetBDValue(live.fYouYa, live.fLoad, live.nYouYa);
        break;
    default:
        break;
    }
}

QVector<bool> SenseThread::Flags(const SLive& live)
{
    QVector<bool> flags(CHANNELS);
    for (int k = 0; k < CHANNELS; ++k)
        flags[k] = live.bExist[k];
    return flags;
}

QVector<float> SenseThread::Values(const SLive& live)
{
    QVector<float> values(CHANNELS);
    for (int k = 0; k < CHANNELS; ++k)
        values[k] = live.fWeiYi[k];
    return values;
}
