/*
 * Runs a polling loop that reads the shown test through myCombo and reports either values or an
 * error text by signal. Start, Pause, Continue and Finish only set flags, which the loop checks at
 * its head and inside Nap, so a reading under way is completed first. Start and EndRun share
 * m_mutexRun, so a restart either keeps the old loop alive or launches a new one.
 */
#include "BiaoDingWorkThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "SenseThread.h"

#include <QMutexLocker>

namespace {

const int kPassMs = 50;    // between two readings
const int kPausedMs = 500; // idle step while paused
const int kStepMs = 10;    // slices of the sleeps, so finish is seen at once
// Added to kPassMs for each running test: with two running, the gap is 50 + 2 * 200 = 450 ms.
const int kSharePerTest = 200;

} // namespace

BiaoDingWorkThread::BiaoDingWorkThread(QObject* parent)
    : QThread(parent), m_bRun(false), m_nMode(MODE_GRID), m_bPause(false), m_bFinish(false)
{
}

BiaoDingWorkThread::~BiaoDingWorkThread()
{
    Finish();
    ZevWaitThread(this);
}

void BiaoDingWorkThread::Start(int mode)
{
    bool running;
    {
        // Clearing the finish flag and reading m_bRun must be one step against EndRun, otherwise
        // the loop could end just after Start took it for running.
        QMutexLocker lock(&m_mutexRun);
        m_nMode = mode;
        m_bFinish = false;
        m_bPause = false;
        running = m_bRun;
        m_bRun = true;
    }
    if (running)
        return;
    ZevWaitThread(this); // a run that has just decided to end is returning
    start(QThread::InheritPriority);
}

void BiaoDingWorkThread::Pause()
{
    m_bPause = true;
}

void BiaoDingWorkThread::Continue()
{
    m_bPause = false;
}

void BiaoDingWorkThread::Finish()
{
    m_bFinish = true;
}

bool BiaoDingWorkThread::Stop()
{
    // Taken before the wait, because EndRun clears the flag on the way out.
    const bool running = m_bRun;
    Finish();
    ZevWaitThread(this);
    return running;
}

CZEVExp* BiaoDingWorkThread::ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    if (slot < 0 || slot > 2)
        return nullptr;
    return pZEVExp[slot];
}

bool BiaoDingWorkThread::EndRun()
{
    QMutexLocker lock(&m_mutexRun);
    // Checked again under the lock, since a Start may have cleared the flag after run() tested it.
    if (!m_bFinish)
        return false;
    m_bRun = false;
    return true;
}

void BiaoDingWorkThread::Nap(int ms, bool wakeOnContinue)
{
    const qint64 until = ZevMsecs() + ms;
    for (;;) {
        if (m_bFinish || (wakeOnContinue && !m_bPause))
            return;
        const qint64 left = until - ZevMsecs();
        if (left <= 0)
            return;
        // The last slice is cut to the time left, so 4 ms remaining sleeps 4, not 10.
        ZevSleep(int(qMin<qint64>(left, kStepMs)));
    }
}

void BiaoDingWorkThread::run()
{
    for (;;) {
        if (m_bFinish && EndRun())
            return;
        if (m_bPause) {
            Nap(kPausedMs, true);
            continue;
        }
        if (CZEVExp* exp = ShownTest())
            ReadOnce(exp, m_nMode);
        // Every running test gets its share of the bus between two readings.
        Nap(kPassMs + kSharePerTest * gCtrlInfo.GetIDRunNum(), false);
    }
}

int BiaoDingWorkThread::ReadOnce(CZEVExp* exp, int mode)
{
    if (mode == MODE_GRID || mode == MODE_FREQUENCY) {
        bool exist[CHANNELS] = {};
        float weiyi[CHANNELS] = {};
        float raw[CHANNELS] = {};
        float load = 0, youya = 0;
        int ad = 0;
        if (exp->myCombo(exist, weiyi, raw, load, youya, ad, false, false, true) == -1) {
            emit SetBDErrorMsg(tr("连接失败，请重新组网"));
            return -1;
        }
        const int k = SenseThread::CalibrationChannel(mode, exist, gCtrlInfo.m_nBDChannel);
        if (k < 0) {
            emit SetBDErrorMsg(tr("未检测到传感器"));
            return -1;
        }
        // The frequency kind puts the raw signal first and the displacement second; the grid kind
        // sends the displacement alone.
        if (mode == MODE_GRID)
            emit SetBDValue(weiyi[k], 0, 0);
        else
            emit SetBDValue(raw[k], weiyi[k], 0);
        return 1;
    }
    if (mode == MODE_OIL || mode == MODE_FORCE) {
        float load = 0, youya = 0;
        int ad = 0;
        if (exp->myCombo(load, youya, ad, false, false) == -1) {
            emit SetBDErrorMsg(tr("连接失败，请重新组网"));
            return -1;
        }
        emit SetBDValue(youya, load, ad);
        return 1;
    }
    return 0;
}
