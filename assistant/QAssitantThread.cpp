#include "QAssitantThread.h"

#include "QAssitantLoadCtrl.h"

QAssitantThread::QAssitantThread(QAssitantLoadCtrl* ctrl, QObject* parent) : QThread(parent), m_pCtrl(ctrl) {}

QAssitantThread::~QAssitantThread()
{
    Finish();
    wait();
}

void QAssitantThread::Finish()
{
    m_bPause = false;
    m_bFinish = true;
    if (m_pCtrl)
        m_pCtrl->m_bStop = true;
}

void QAssitantThread::run()
{
    // No link to run yet.
}
