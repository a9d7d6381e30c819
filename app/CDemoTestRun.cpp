/*
 * Runs one short test on the data-box line and proves that it can be stored and read. The test
 * object of slot 0 loads its settings, the line is opened if needed, and the acquisition thread
 * runs while this function keeps processing events. The thread must have stopped before the file
 * is saved, and the saved file is then loaded into a second object whose row counts become the
 * result. Each failure leaves its reason in m_strFailure and returns false.
 */
#include "CDemoTestRun.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "QueryThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool CDemoTestRun::Run(int seconds)
{
    // An existing test in slot 0 is reused. A new one stays in the slot after Run() returns, so it
    // is not deleted here.
    CZEVExp* exp = pZEVExp[0];
    if (!exp) {
        exp = new CZEVExp(0);
        pZEVExp[0] = exp;
    }
    gCtrlInfo.m_iCurExp = 0;
    exp->OpenINIFile(-1);

    QCom* line = EnsureDataCom();
    line->SetType(0);
    // The wired link runs at 4800 baud, the radio link at 9600.
    if (!line->IsOpen() && !line->OpenPort("/dev/ttyS1", exp->m_ExpPara.m_nLinkType == 1 ? 4800 : 9600)) {
        m_strFailure = QStringLiteral("the data-box line /dev/ttyS1 does not open");
        return false;
    }

    QueryThread* thread = exp->m_pQueryThread;
    thread->Start();
    CThreadStates& hub = exp->m_ThreadStates;
    hub.SetState(CThreadStates::KIND_EXP, 261, false);
    hub.SetState(CThreadStates::KIND_RUN, 290, true);

    QDeadlineTimer until(seconds * 1000);
    // Leaves early when the thread ends by itself; with seconds = 6 the limit is 6000 ms.
    while (!until.hasExpired() && thread->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    exp->m_ExpParaTmp.m_bPause = true;
    thread->Finish();
    QDeadlineTimer stop(60 * 1000);
    // Events are processed while waiting, so signals queued for this thread are still delivered; a
    // plain wait() would hold them back.
    while (thread->isRunning() && !stop.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (thread->isRunning()) {
        m_strFailure = QStringLiteral("the acquisition thread did not stop");
        return false;
    }
    thread->wait();
    // Delivers what the thread queued just before it ended, ahead of the save.
    QCoreApplication::processEvents();

    if (exp->SaveFile(false) != 0) {
        m_strFailure = QStringLiteral("the test file was not written");
        return false;
    }
    m_strFile = exp->GetFilePath(false, false);

    // Slot 2 is free on the single-test edition; the reader fills only this
    // object.
    CZEVExp back(2);
    const int result = back.OpenFile(m_strFile, true);
    if (result != 0) {
        m_strFailure = QStringLiteral("the program's reader refused the file (%1)").arg(result);
        return false;
    }
    m_nReadings = back.m_Data.m_vecData.size();
    m_nLogRows = back.m_Data.m_vecLog.size();
    return true;
}
