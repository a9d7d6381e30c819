/*
 * Runs the transfer on its own thread as a row of gates: not paused, link asked for, linked,
 * go-ahead given, then one Send of the controller per pass. Pausing, linking and the go-ahead only
 * set atomic flags, which the loop polls in IdleWhile. Once the loop ends, StopTimer has the
 * heartbeat timer removed in the GUI thread.
 */
#include "QAssitantThread.h"

#include "CClock.h"
#include "QAssitantLoadCtrl.h"

#include <QTimer>

QAssitantThread::QAssitantThread(QAssitantLoadCtrl* ctrl, QObject* parent)
    : QThread(parent), m_pCtrl(ctrl), m_bPause(false), m_bFinish(true), m_bLink(false), m_bLinkTried(false),
      m_bTransfer(false), m_nState(STATE_STOPPED)
{
    // A child of the thread object, so it runs in the GUI thread.
    m_pTimer = new QTimer(this);
    if (m_pCtrl)
        connect(m_pTimer.data(), &QTimer::timeout, m_pCtrl, &QAssitantLoadCtrl::HeartTimeOut,
                Qt::DirectConnection);
    connect(this, &QAssitantThread::StopTimer, this, &QAssitantThread::sltStopTimer, Qt::QueuedConnection);
    if (m_pCtrl)
        connect(this, &QAssitantThread::signalDisconnetcTcpSocket, m_pCtrl,
                &QAssitantLoadCtrl::OndisConnectTcpSocket, Qt::DirectConnection);
    m_pTimer->start(QAssitantLoadCtrl::HEART_MS);
}

QAssitantThread::~QAssitantThread()
{
    if (isRunning())
        Finish();
    wait();
}

void QAssitantThread::Start()
{
    // Both tests are needed: run sets STATE_STOPPED shortly before the thread has really ended,
    // and Init must not meet a running one.
    if (m_nState == STATE_STOPPED && !isRunning()) {
        if (m_pCtrl)
            m_pCtrl->Init();
        m_bFinish = false;
        m_bPause = false;
        start(QThread::InheritPriority);
    } else if (m_nState == STATE_PAUSED) {
        m_bPause = false;
    }
}

void QAssitantThread::StartLink()
{
    // Cleared before m_bLink opens the gate, or the loop could pass it and skip DoLink.
    m_bLinkTried = false;
    m_bLink = true;
}

void QAssitantThread::StartThranslate()
{
    m_bTransfer = true;
}

void QAssitantThread::Pause()
{
    m_bPause = true;
}

void QAssitantThread::Continue()
{
    m_bPause = false;
}

void QAssitantThread::Finish()
{
    m_bPause = false;
    m_bFinish = true;
    if (m_pCtrl)
        m_pCtrl->Finish();
}

void QAssitantThread::sltStopTimer()
{
    if (m_pTimer) {
        m_pTimer->stop();
        // The QPointer turns null here, so a second call does nothing.
        delete m_pTimer.data();
    }
}

bool QAssitantThread::IdleWhile(const std::atomic<bool>& flag, bool value, int state)
{
    while (flag == value) {
        if (m_bFinish)
            return false;
        m_nState = state;
        ZevSleep(IDLE_MS);
    }
    // Finish clears m_bPause too, so the wait can end through the flag as well.
    return !m_bFinish;
}

void QAssitantThread::run()
{
    while (!m_bFinish && m_pCtrl) {
        if (!IdleWhile(m_bPause, true, STATE_PAUSED))
            break;
        if (!IdleWhile(m_bLink, false, STATE_WAIT_LINK))
            break;
        if (!m_bLinkTried) {
            const int result = m_pCtrl->DoLink();
            // A failed link withdraws the request: the loop waits at STATE_WAIT_LINK until the
            // next StartLink.
            m_bLink = result == 1;
            if (m_bFinish)
                break;
            emit SetLinkResult(result);
            if (result != 1)
                continue;
        }
        m_bLinkTried = true;
        if (!IdleWhile(m_bTransfer, false, STATE_WAIT_GO))
            break;
        m_nState = STATE_SENDING;
        if (m_bFinish)
            break;
        const int result = m_pCtrl->Send();
        if (result == 1) {
            Finish();
            emit SetWarning(1);
        } else if (result == -3) {
            // Stopped: the next pass idles until Continue or Start clears the pause.
            m_bPause = true;
        } else {
            ZevSleep(SEND_GAP_MS);
        }
    }
    m_nState = STATE_STOPPED;
    emit StopTimer();
}
