#include "QueryThread.h"

QueryThread::QueryThread(QObject* parent)
    : QThread(parent), m_pDlgMain(nullptr), m_pExp(nullptr), m_bRunning(false), m_bPause(false),
      m_bFinish(false), m_bStart(false)
{
}

QueryThread::~QueryThread()
{
    // The owner finishes and waits before deleting; this only guards a forgotten wait.
    m_bFinish = true;
    wait();
}

void QueryThread::Start()
{
    m_bFinish = false;
    m_bPause = false;
    start(QThread::InheritPriority);
}

void QueryThread::Pause()
{
    m_bPause = true;
}

void QueryThread::Continue()
{
    m_bPause = false;
}

void QueryThread::Finish()
{
    m_bFinish = true;
}

int QueryThread::GetState() const
{
    return m_bPause ? 0 : 1;
}

bool QueryThread::getThreadStart() const
{
    return m_bStart;
}

void QueryThread::run()
{
    // The acquisition loop is not part of this build yet: the thread starts,
    // marks itself running and ends at once.
    m_bRunning = true;
    m_bRunning = false;
}
