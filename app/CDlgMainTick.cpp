// The main window's one-second tick: close request, clock, the automatic
// recovery chain, the information line, periodic saving, idle backlight,
// alarms raised from the tests' flags, the host battery and the edit
// permission (held clock or lock button, behind the permission password).

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgShowStates.h"
#include "CDoc.h"
#include "CFileSaveThread.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CPasswordSetting.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "WarnThread.h"

#include <QCursor>
#include <QPointer>

namespace {

bool Recording(const CZEVExp* exp)
{
    const int run = exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN);
    return run == 290 || run == 291;
}

} // namespace

void CDlgMain::UpdateTime()
{
    if (m_bQuit) {
        accept();
        return;
    }
    ui->btnTime->setText(ZevNow().toString(QStringLiteral("yyyyMMdd\nhh:mm:ss")));
    // A restart request means nothing without a shown state panel.
    if (m_bRestartShowStates && !(m_pDlgShowStates && m_pDlgShowStates->m_bShow))
        m_bRestartShowStates = false;

    if (m_iMode != MODE_VIEWING) {
        TickRecovery();
        if (gCtrlInfo.m_vecInfo.isEmpty())
            return;
        gCtrlInfo.m_nInfoIndex = (gCtrlInfo.m_nInfoIndex + 1) % gCtrlInfo.m_vecInfo.size();
        if (gCtrlInfo.m_nInfoIndex < 0)
            gCtrlInfo.m_nInfoIndex = 0;
        ui->lbBasicInfo->setText(gCtrlInfo.m_vecInfo[gCtrlInfo.m_nInfoIndex]);
        TickSave();
        TickBacklight();
        TickAlarms();
    }

    if (++m_iBatteryTicks > 120) {
        m_iBatteryTicks = 0;
        OnCurBattery(GetBattery());
    }

    if (m_iMode != MODE_VIEWING)
        TickPermission();
}

void CDlgMain::TickRecovery()
{
    if (!gCtrlInfo.m_bAutoRecover || m_iAutoRecoverNext < 0)
        return;
    // The other tests stand still while the next one is networked and
    // loaded; a pause of their own (the user's, a protection pause) is a
    // different owner's and stays when this one is lifted.
    bool paused[3] = {false, false, false};
    for (int s = 0; s < 3; ++s) {
        QueryThread* q = pZEVExp[s] ? pZEVExp[s]->m_pQueryThread : nullptr;
        if (q && q->getThreadStart() && q->GetState() == 1) {
            q->Pause(QueryThread::PAUSE_RECOVER);
            paused[s] = true;
        }
    }
    const int next = m_iAutoRecoverNext;
    m_iAutoRecoverNext = -1;
    // The chain names the slot to recover; one the recover list does not
    // hold ends the chain instead of recovering a slot that has no file.
    if (next < 3 && next < gCtrlInfo.m_vecRecover.size())
        AutoRecoverFile(next);
    else
        gCtrlInfo.m_bAutoRecover = false;
    for (int s = 0; s < 3; ++s) {
        QueryThread* q = pZEVExp[s] ? pZEVExp[s]->m_pQueryThread : nullptr;
        if (paused[s] && q)
            q->Continue(QueryThread::PAUSE_RECOVER);
    }
}

void CDlgMain::TickSave()
{
    ++m_iSaveTicks;
    ++m_iBakTicks;
    // The tick only copies the test (a few records and a shared reference
    // to its readings); the bytes are built and written by the saver, and
    // the recover file is rewritten there after the test file.
    auto queue = [this](int s, CZEVExp* exp, bool bak, bool recover) {
        CFileSaveThread::SJob job;
        job.slot = s;
        job.bak = bak;
        job.path = exp->GetFilePath(bak, false);
        job.outcome = exp->m_pSaveOutcome;
        if (recover) {
            const QString testFile = bak ? exp->GetFilePath(false, false) : job.path;
            if (!testFile.isEmpty()) {
                job.recoverPath = gCtrlInfo.GetRecoverFilePath(s);
                job.recoverBytes = CDoc::RecoverFileBytes(testFile);
            }
        }
        job.image = exp->TakeFileImage();
        m_pSaver->Queue(std::move(job));
    };
    for (int s = 0; s < 3 && m_pSaver; ++s) {
        CZEVExp* exp = pZEVExp[s];
        // An ended test whose final save was refused: its file again, while
        // its backup and recover file stand as they are.
        const bool endUnsaved = EndUnsaved(s);
        if (!exp || !(Recording(exp) || endUnsaved))
            continue;
        if (m_iSaveTicks > 119)
            queue(s, exp, false,
                  !endUnsaved && m_iMode == MODE_ACQUISITION && exp->m_SetBasic.m_bAutoRecover);
        if (!endUnsaved && m_iBakTicks > 456 && pZEVExp[s] == exp)
            queue(s, exp, true, false);
    }
    if (m_iSaveTicks > 119)
        m_iSaveTicks = 0;
    if (m_iBakTicks > 456)
        m_iBakTicks = 0;
    TickSaveFailures();
}

void CDlgMain::OnSaved(int slot, bool bak, bool ok, qulonglong outcomeId)
{
    CZEVExp* exp = SignalExp(slot);
    if (bak || !exp || exp->m_pSaveOutcome->id != outcomeId)
        return;
    if (ok)
        SettleEnd(slot);
    // A restored test resumes its live upload once it has been saved.
    if (exp->m_bRecover && exp->m_nGprsResume == 0 && exp->m_nUpData > 1) {
        UpdateChangeID(slot);
        exp->m_nGprsResume = 1;
        AutoRecoverGPRS();
    }
}

void CDlgMain::WaitForSaves()
{
    if (m_pSaver)
        m_pSaver->Flush();
}

void CDlgMain::TickSaveFailures()
{
    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        if (!exp)
            continue;
        CSaveOutcome& outcome = *exp->m_pSaveOutcome;
        if (!outcome.failed) {
            outcome.reported = false;
            continue;
        }
        if (outcome.reported)
            continue;
        // Once per failing streak: the saves go on being tried, and the
        // first one that succeeds ends the streak.
        outcome.reported = true;
        const QString pile = exp->m_SetInit.m_strPile;
        gCtrlInfo.SaveDebugInfo(QStringLiteral("the test file could not be written"), pile, exp->m_bRecover);
        if (m_pWarnThread)
            m_pWarnThread->OnWarning(s, 101, 3);
        // After the tick: the notice runs its own event loop.
        const QString text = tr("桩%1:试验文件无法写入，请检查存储器！").arg(pile);
        const std::shared_ptr<CSaveOutcome> shown = exp->m_pSaveOutcome;
        QMetaObject::invokeMethod(
            this,
            [this, s, text, shown]() {
                CZEVExp* e = pZEVExp[s];
                if (!e || e->m_pSaveOutcome != shown)
                    return;
                // The test's warning sounds while the notice is open.
                std::atomic<bool>& beep = CDlgMainFlags::SensorBeep(e->m_ExpParaTmp);
                beep = true;
                CDlgMsgBox box(text, s, 0);
                box.exec();
                if (pZEVExp[s] == e)
                    beep = false;
            },
            Qt::QueuedConnection);
    }
}

void CDlgMain::TickBacklight()
{
    const QPoint pos = QCursor::pos();
    const CZEVExp* shown = ShownExp();
    const bool saving = shown && shown->m_SetBasic.m_bShengDian;
    const int idle = shown ? shown->m_SetBasic.m_nIdleTime : 0;

    if (gbLock) {
        gbUserContorl = false;
        bool dark = false;
        if (saving && giCurLight != 0) {
            ++m_iIdleTicks;
            if (m_iIdleTicks >= idle) {
                m_iIdleTicks = 0;
                if (!m_bNoScreenSave)
                    SetLock(true);
                dark = true;
            }
        }
        if (!dark && pos.x() != m_iCursorX && pos.y() != m_iCursorY)
            SetLock(false);
        m_iCursorX = pos.x();
        m_iCursorY = pos.y();
        return;
    }

    if (pos.x() == m_iCursorX && pos.y() == m_iCursorY) {
        ++m_iIdleTicks;
        if (m_iIdleTicks > 9)
            gbUserContorl = false;
        if (saving && m_iIdleTicks >= idle && giCurLight != 0) {
            if (m_bNoScreenSave)
                m_iIdleTicks = 0;
            else
                SetLight(0);
        }
        if (m_iIdleTicks > 9999)
            m_iIdleTicks = 0;
        return;
    }

    gbUserContorl = true;
    m_iIdleTicks = 0;
    m_iCursorX = pos.x();
    m_iCursorY = pos.y();
    if (giCurLight == 0)
        SetLight(gCtrlInfo.m_iLight + 1);
}

void CDlgMain::TickAlarms()
{
    if (!m_pWarnThread)
        return;
    using namespace CDlgMainFlags;
    for (int s = 0; s < 3; ++s) {
        CZEVExp* exp = pZEVExp[s];
        if (!exp)
            continue;
        CExpParaTmp& t = exp->m_ExpParaTmp;
        // The player takes the first request and drops the others while it
        // plays, so this order decides which alarm sounds.
        if (PressureOverLimit(t))
            m_pWarnThread->OnWarning(s, 4, 3);
        if (GaugeResetWarning(t))
            m_pWarnThread->OnWarning(s, 5, 3);
        if (PressureLow(t) && exp->m_ExpPara.m_bProtect)
            m_pWarnThread->OnWarning(s, 2, 3);
        if (SettlementUneven(t))
            m_pWarnThread->OnWarning(s, 1, 3);
        if (SettlementOverLimit(t))
            m_pWarnThread->OnWarning(s, 0, 3);
        if (StageEndQuestion(t))
            m_pWarnThread->OnWarning(s, 101, 3);
        if (ManualUnloadingBeep(t))
            m_pWarnThread->OnWarning(s, 101, 3);
        if (UnloadPromptBeep(t))
            m_pWarnThread->OnWarning(s, 101, 3);
        // Taken with the reading, so a beep the loop asks for meanwhile stays.
        if (RecordBeep(t).exchange(false))
            m_pWarnThread->OnWarning(s, 101, 1);
        if (StageChange(t).exchange(false))
            m_pWarnThread->OnWarning(s, 103, 1);
        if (SensorBeep(t))
            m_pWarnThread->OnWarning(s, 101, 1);
        // A failed upload status text beeps once, whatever the text.
        if (t.m_bGprsAlarm) {
            m_pWarnThread->OnWarning(s, 103, 1);
            t.m_bGprsAlarm = false;
        }
    }
}

void CDlgMain::TickPermission()
{
    if (m_bBtnHeld) {
        ++m_iHeldTicks;
        if (m_iHeldTicks > 2) {
            // Cleared before any dialog opens: the ticks of its event loop
            // must not toggle again.
            m_bBtnHeld = false;
            m_iHeldTicks = 0;
            TogglePermission();
        }
    } else {
        m_iHeldTicks = 0;
    }

    if (gbAllow && gbAutoShutAllow) {
        ++m_iAllowTicks;
        if (m_iAllowTicks >= giShutTime * 60) {
            gbAllow = false;
            m_iAllowTicks = 0;
        }
    }

    gCtrlInfo.m_bAllowShown = gbAllow;
    ui->tbTableData->m_bDoubleClick = gbAllow;
}

void CDlgMain::TogglePermission()
{
    CZEVExp* shown = ShownExp();
    if (!gbAllow) {
        // Holding the button only asks for the permission password; the
        // permission opens when it is right.
        CDlgKeyChar pad(QString(), tr("权限密码"), 15);
        pad.SetPasswordMode(true);
        if (pad.exec() != 1)
            return;
        if (!CPasswordSetting(QLatin1String(CPasswordSetting::PERMISSION)).Matches(pad.m_strText)) {
            CDlgMsgBox notice(tr("密码输入不正确！"), 0, 0);
            notice.exec();
            return;
        }
        if (shown)
            shown->fnAddLog(5, QStringLiteral("QX打开"), 0, 1);
        gbAllow = true;
        CDlgMsgBox notice(tr("已打开"), 0, 0);
        notice.exec();
    } else {
        if (shown)
            shown->fnAddLog(5, QStringLiteral("QX关闭"), 1, 0);
        gbAllow = false;
        CDlgMsgBox notice(tr("已关闭"), 0, 0);
        notice.exec();
    }
    gbAutoShutAllow = true;
    m_iAllowTicks = 0;
}

void CDlgMain::on_btnTime_pressed()
{
    if (gbDebug || gbAllowSet) {
        m_iHeldTicks = 0;
        m_bBtnHeld = true;
    }
}

void CDlgMain::on_btnTime_released()
{
    if (gbDebug || gbAllowSet) {
        m_iHeldTicks = 0;
        m_bBtnHeld = false;
    }
}

void CDlgMain::on_btnLock_pressed()
{
    on_btnTime_pressed();
}

void CDlgMain::on_btnLock_released()
{
    on_btnTime_released();
}
