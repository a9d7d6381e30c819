#include "QueryThread.h"

#include "CClock.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QMutexLocker>

QueryThread::QueryThread(QObject* parent)
    : QThread(parent), m_pDlgMain(nullptr), m_pExp(nullptr), m_bRunning(false), m_bPause(false),
      m_bFinish(false), m_bStart(false), m_fLoad(0), m_fYouYa(0), m_nYouYa(0), m_nCycle(0), m_bEnded(false)
{
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = false;
        m_fValue[k] = 0;
        m_fRaw[k] = 0;
    }
}

QueryThread::~QueryThread()
{
    // The owner finishes and waits before deleting; this only guards a forgotten wait.
    m_bFinish = true;
    ZevWaitThread(this);
}

void QueryThread::Start()
{
    m_bFinish = false;
    m_bPause = false;
    m_nPauseOwners = 0;
    m_bPauseHeld = false;
    start(QThread::InheritPriority);
}

void QueryThread::Pause()
{
    Pause(PAUSE_USER);
}

void QueryThread::Continue()
{
    Continue(PAUSE_USER);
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
    m_bRunning = true;
    m_settingsGate.Enter();
    // The main window's automatic recovery pauses only tests whose acquisition
    // is active; mark it for the whole run.
    m_bStart = true;
    m_bEnded = false;
    m_nCycle = 0;
    m_row = Data_Struct();
    m_fLoad = 0;
    m_fYouYa = 0;
    m_nYouYa = 0;
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = false;
        m_fValue[k] = 0;
        m_fRaw[k] = 0;
    }

    if (m_pExp) {
        if (!ReadBase()) {
            // Finished while the box stayed silent: nothing was loaded yet.
            EndTest(STATE_ENDED, true);
        } else {
            SetBase();
            CExpParaTmp& tmp = m_pExp->m_ExpParaTmp;
            if (m_pExp->m_SetInit.m_nExpType == 10 && m_pExp->m_SetData.m_nCycleMode == 0) {
                RunCyclic();
            } else if (m_pExp->m_bRecover && tmp.m_bRun0) {
                RunUnloading();
            } else {
                RunLoading();
                if (!m_bEnded)
                    RunUnloading();
            }
            // A path that returned without its end still ends the test
            // properly, so the test word and the service switches never stay
            // as they were.
            if (!m_bEnded)
                EndTest(m_bFinish ? STATE_ENDED : STATE_COMPLETE, true);
        }
    }

    m_settingsGate.Leave();
    m_bStart = false;
    m_bRunning = false;
}

bool QueryThread::ReadBase()
{
    // Unlimited retries while the box is silent, but a finish request ends
    // them: a test whose box never answers can still be ended.
    while (FullReading(false, false, false, false) == -1) {
        if (m_bFinish)
            return false;
        m_settingsGate.Boundary();
        ZevSleep(1000);
        if (m_bFinish)
            return false;
    }
    return true;
}

void QueryThread::SetBase()
{
    CExpPara& para = m_pExp->m_ExpPara;
    const bool recover = m_pExp->m_bRecover;
    const int n = qBound(0, SENSORNUM, int(CHANNELS));
    // The window saves the settings file while this thread starts.
    QMutexLocker lock(&m_pExp->m_ParaMutex);
    for (int k = 0; k < n; ++k) {
        if (!para.m_bSwitch[k])
            continue;
        if (!recover) {
            if (m_bExist[k]) {
                para.m_fBase[k] = m_fValue[k];
                para.m_fRef[k] = m_fValue[k];
            }
        } else if (m_bExist[k]) {
            para.m_fBase[k] = m_pExp->m_ExpParaTmp.m_fBaseBak[k];
            para.m_fRef[k] = m_fValue[k];
        } else {
            // A gauge missing after the restart leaves the restored test.
            para.m_bSwitch[k] = false;
        }
    }
}

void QueryThread::EndTest(int code, bool sendStop, bool inChoice)
{
    m_bFinish = true;
    ShowState(code);
    if (sendStop)
        SendStop();
    MarkEnded();
    m_pExp->fnEndDataBoth();
    EndMessage(inChoice);
    // Every way a test ends drops the service switches, the end during the
    // unloading choice included: a service session must not outlive its test.
    ClearServiceSwitches();
    m_bEnded = true;
}

void QueryThread::MarkEnded()
{
    m_pExp->m_ThreadStates.m_nExpState = 262;
    emit m_pExp->m_ThreadStates.SetExpState();
}

namespace {

QString EndText(bool upload)
{
    return upload ? QueryThread::tr("恭喜，试验已成功结束!请等待仪器发送GPRS上传结束包后再关闭主机！")
                  : QueryThread::tr("恭喜，试验已成功结束!");
}

} // namespace

void QueryThread::EndMessage(bool inChoice)
{
    const bool uploading = m_pExp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS) == 322;
    emit SetMessageBox(Slot(), EndText(uploading && !inChoice), 0);
}

bool QueryThread::IsEndMessage(const QString& text)
{
    return text == EndText(true) || text == EndText(false);
}

void QueryThread::ClearServiceSwitches()
{
    gbAllowSet = false;
    gbZhuaBao = false;
    gbDebug = false;
}
