#include "GPRSWorkThread.h"

GPRSWorkThread::GPRSWorkThread(QObject* parent)
    : QThread(parent), m_bRunning(false), m_pExp(nullptr), m_bPause(false), m_bFinish(false)
{
}

GPRSWorkThread::~GPRSWorkThread()
{
    // The owner finishes and waits before deleting; this only guards a forgotten wait.
    m_bFinish = true;
    wait();
}

void GPRSWorkThread::Start()
{
    m_bFinish = false;
    m_bPause = false;
    m_bRunning = false;
    start(QThread::InheritPriority);
}

void GPRSWorkThread::Pause()
{
    m_bPause = true;
}

void GPRSWorkThread::Continue()
{
    m_bPause = false;
}

void GPRSWorkThread::Finish()
{
    m_bFinish = true;
}

int GPRSWorkThread::GetState() const
{
    return m_bPause ? 0 : 1;
}

void GPRSWorkThread::run()
{
    // The upload loop is not part of this build yet: the thread starts, marks
    // itself running and ends at once.
    m_bRunning = true;
    m_bRunning = false;
}
