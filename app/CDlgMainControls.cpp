// The test controls of the shown test (pause, finish, forced record, next
// stage), the unloading and pump prompts the acquisition thread asks for, and
// gauge resetting. Every one of them acts on a running test only through the
// thread's pause and finish flags and the request flags of the test's working
// state, which the loop reads and clears at its next cycle.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgEnterXieZai.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgPumpStates.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CScreenBack.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QMutexLocker>

namespace {

void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

bool Ask(const QString& text)
{
    CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, text, false);
    return question.exec() == 1;
}

// The notice's number of minutes until the next forced stage change may come.
int MinutesLeft(int seconds)
{
    return int((300 - seconds) / 60.0 + 0.000001) + 1;
}

// A channel's gauge reading after a full reading: a frequency gauge's newest
// kept raw reading through its calibration table when there is one, else the
// reading's value.
float GaugeReading(CZEVExp* exp, int channel, const float* values, bool* converted)
{
    const CExpParaTmp& t = exp->m_ExpParaTmp;
    const int raw = t.m_nTiaoBiao[channel][4];
    *converted = t.m_nFanXiang[channel] == 1 && raw >= 0;
    if (*converted)
        return m_myPack.GetPingWeiYi(channel, float(raw), exp);
    return values[channel];
}

} // namespace

void CDlgMain::on_btnPauseExp_clicked()
{
    CZEVExp* exp = ShownExp();
    if (!exp || !exp->m_pQueryThread)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_pQueryThread->Pause();
    t.m_tmJi = ZevNow();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
    ui->btnStart->setFocus(Qt::OtherFocusReason);
    exp->fnAddLog(0, tr("手动暂停试验!"), 0, 0);
    CDlgMainFlags::PumpTimerRestart(t) = 1;
    exp->fnZuhe(5, false);
    CDlgMainFlags::StopRequest(t) = true;
}

void CDlgMain::on_btnFinishExp_clicked()
{
    CZEVExp* exp = ShownExp();
    if (!exp || !exp->m_pQueryThread)
        return;
    if (!Ask(tr("试验进行中，请确定是否结束试验？")))
        return;
    // The stop command below holds the GUI thread for a bus exchange.
    CScreenBack::Give();
    CExpParaTmp& t = exp->m_ExpParaTmp;
    exp->m_pQueryThread->Finish();
    exp->fnAddLog(0, tr("手动结束试验!"), 0, 0);
    exp->fnZuhe(5, false);
    CDlgMainFlags::PressureFilterKept(t) = -1.0f;
    CDlgMainFlags::StopRequest(t) = true;
}

void CDlgMain::on_btnNextData_clicked()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    if (t.m_bNextData) {
        Notice(tr("操作正在进行中，请稍候!"));
        return;
    }
    if (!Ask(tr("记数时间未到，是否需要进行强制记数？")))
        return;
    t.m_bNextData = true;
    exp->fnAddLog(0, tr("强制计数."), 0, 0);
    CDlgMainFlags::RecordBeep(t) = true;
}

void CDlgMain::on_btnNext_clicked()
{
    const int slot = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp || !exp->m_pQueryThread)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    CThreadStates& hub = exp->m_ThreadStates;

    if (t.m_bNextStep) {
        Notice(tr("操作正在进行中，请稍候!"));
        return;
    }
    const int word = hub.GetState(CThreadStates::KIND_EXP);
    if ((word == 260 || word == 261) && !CDlgMainFlags::PumpStopped(t) &&
        hub.GetState(CThreadStates::KIND_RUN) == 290) {
        Notice(tr("正在进行加压或者减压控制中，暂时无法执行此操作，请稍候再试!"));
        return;
    }
    float change = 0;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        const QVector<Data_Struct>& data = exp->m_Data.m_vecData;
        if (data.size() >= 2)
            change = data[data.size() - 1].fKongZai - data[data.size() - 2].fKongZai;
    }
    if (change > 0.001f) {
        Notice(tr("正在进行加压控制中，暂时无法执行此操作，请稍候再试!"));
        return;
    }
    if (change < -0.001f) {
        Notice(tr("正在进行减压控制中，暂时无法执行此操作，请稍候再试!"));
        return;
    }

    const QDateTime now = ZevNow();
    if (now < m_timeNext[slot])
        m_timeNext[slot] = now;
    int seconds = 0;
    CompareTime(m_timeNext[slot], now, seconds);
    if (seconds < 300) {
        Notice(tr("操作太频繁，请%1分钟后再试!").arg(MinutesLeft(seconds)));
        return;
    }

    // The next load as the question shows it: kN, or kPa over the plate.
    auto shownLoad = [exp](float kN) {
        if (!exp->m_SetData.m_bKPa)
            return kN;
        if (exp->m_SetInit.m_fArea < 0.000001f)
            exp->m_SetInit.m_fArea = 1.0f;
        return kN / exp->m_SetInit.m_fArea;
    };
    auto nextQuestion = [exp](float load) {
        const QString value = QString::number(double(load), 'f', 0);
        return exp->m_SetData.m_bKPa
                   ? tr("本级未达到维稳要求，此操作为违规操作，下级荷载为%1kPa，确定要进入下一级?").arg(value)
                   : tr("本级未达到维稳要求，此操作为违规操作，下级荷载为%1kN，确定要进入下一级?").arg(value);
    };

    if (!t.m_bRun0) {
        if (t.m_fCurJi >= float(int(exp->m_SetData.m_fMaxLoad - 1))) {
            if (!Ask(tr("这是加载的最后一级, 确定要进入下级荷载？")))
                return;
            t.m_bRun0 = true;
            exp->fnAddLog(0, tr("强制卸载."), 0, 0);
        } else {
            if (!Ask(nextQuestion(shownLoad(exp->GetNextLoad()))))
                return;
        }
    } else {
        if (t.m_nCurXie <= 0 || t.m_nXieNum == t.m_nXieCount) {
            if (!Ask(tr("这是卸载最后一级，确定要结束实验吗？")))
                return;
            ui->btnNext->setEnabled(false);
            exp->m_pQueryThread->Finish();
            exp->fnAddLog(0, tr("手动结束试验!"), 0, 0);
            CDlgMainFlags::PressureFilterKept(t) = -1.0f;
            return;
        }
        if (!Ask(nextQuestion(shownLoad(exp->GetNextUnLoad()) + 0.5f)))
            return;
    }

    exp->fnAddLog(0, tr("强制下一级."), 0, 0);
    t.m_bNextStep = true;
    m_timeNext[slot] = ZevNow();
}

// ---- unloading and pump prompts ----

void CDlgMain::OnEnterXieZai(int id)
{
    UpdateChangeID(id);
    CZEVExp* exp = SignalExp(id);
    if (!exp || !exp->m_pQueryThread)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    CDlgMainFlags::UnloadPromptBeep(t) = true;
    CDlgEnterXieZai dlg;
    const int result = dlg.exec();
    // The ticks of the dialog's event loop may have seen the test go.
    if (SignalExp(id) != exp)
        return;
    CDlgMainFlags::UnloadPromptBeep(t) = false;
    if (result != 1) {
        exp->m_pQueryThread->Finish();
        CDlgMainFlags::PressureFilterKept(t) = -1.0f;
        return;
    }
    t.m_nXieChoice = dlg.m_nMode;
    if (dlg.m_nMode == 1) {
        exp->fnAddLog(0, tr("自动卸载!"), 0, 1);
        if (exp->m_bRecover)
            Notice(tr("已处于卸载中，请检查油泵的控向阀在卸载档，然后点击确定按钮开始试验！"));
        else if (exp->m_SetInit.m_nExpType == 10 && exp->m_SetData.m_nCycleMode == 0)
            Notice(tr("已选择了自动卸载，请在卸载时把转换阀门打到回油管上！"));
        else
            Notice(tr("已选择了自动卸载，请把转换阀门打到回油管上，然后点击确定按钮开始试验！"));
    } else {
        exp->fnAddLog(0, tr("手动卸载!"), 0, 0);
    }
    if (SignalExp(id) != exp)
        return;
    exp->m_pQueryThread->Continue();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
    ui->btnPauseExp->setFocus(Qt::OtherFocusReason);
}

void CDlgMain::OnPumpStates(int id, bool flag)
{
    CZEVExp* exp = SignalExp(id);
    if (!exp || !exp->m_pQueryThread)
        return;
    CDlgPumpStates dlg(flag);
    const int result = dlg.exec();
    if (SignalExp(id) != exp)
        return;
    if (result == 1) {
        exp->m_ExpParaTmp.m_bPumpOK = true;
        exp->m_pQueryThread->Continue();
        return;
    }
    // The loop paused itself for the prompt without marking the run word;
    // the test now stands until the user continues it, so it shows as
    // paused, and the start button's continue makes the loop ask again.
    exp->m_ExpParaTmp.m_tmJi = ZevNow();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
    UpdateShowExpStates(id, QueryThread::STATE_PAUSED);
}

// ---- gauge resetting ----

bool CDlgMain::TiaoBiao(bool begin)
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return false;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    bool present[CZEVExp::CHANNELS];
    float values[CZEVExp::CHANNELS];
    float raw[CZEVExp::CHANNELS];
    float load = 0;
    float pressure = 0;
    int ad = 0;

    if (begin) {
        if (exp->m_pQueryThread)
            exp->m_pQueryThread->Pause();
        if (exp->myCombo(present, values, raw, load, pressure, ad, false, false, true) < 0)
            return false;
        for (int ch = 0; ch < CZEVExp::CHANNELS; ++ch) {
            bool converted = false;
            t.m_fRefRun[ch] = GaugeReading(exp, ch, values, &converted);
        }
        exp->fnAddLog(0, tr("调表"), 0, 0);
        return true;
    }

    exp->myCombo(present, values, raw, load, pressure, ad, false, false, true);
    exp->myCombo(present, values, raw, load, pressure, ad, false, false, true);
    if (exp->myCombo(present, values, raw, load, pressure, ad, false, false, true) < 0)
        return false;
    CExpPara& para = exp->m_ExpPara;
    for (int ch = 0; ch < CZEVExp::CHANNELS; ++ch) {
        bool converted = false;
        const float after = GaugeReading(exp, ch, values, &converted);
        if (converted)
            for (int& v : t.m_nTiaoBiao[ch])
                v = -6666;
        para.m_fBase[ch] = after + para.m_fBase[ch] - t.m_fRefRun[ch];
        para.m_fRef[ch] = after;
    }
    exp->fnAddLog(0, tr("调表结束"), 0, 0);
    return true;
}

void CDlgMain::on_btnTiaoBiao_clicked()
{
    CZEVExp* exp = ShownExp();
    if (!exp || !exp->m_pQueryThread)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    using CDlgMainFlags::GaugeResetting;
    using CDlgMainFlags::ResumeAfterReset;

    if (!GaugeResetting(t)) {
        if (!Ask(tr("确定进入调表状态?")))
            return;
        exp->fnAddLog(0, tr("手动调表"), 0, 1);
        GaugeResetting(t) = true;
        ResumeAfterReset(t) = exp->m_pQueryThread->GetState() == 1;
        SetBtnStates();
        if (!TiaoBiao(true)) {
            Notice(tr("连接错误,无法完成调表！"));
            GaugeResetting(t) = false;
            SetBtnStates();
            return;
        }
        Notice(tr("已进入调表状态,请人工进行调表,调表结束后请点击\"调表结束\"按钮!"));
        return;
    }

    exp->fnAddLog(0, tr("手动调表结束"), 0, 1);
    // Without a good reading the base readings are unchanged, and resuming
    // would record settlements that jump by the whole reset: the test stays
    // paused in the resetting state until a reading succeeds.
    while (!TiaoBiao(false)) {
        if (!Ask(tr("连接中断,调表未完成,是否重新读取?"))) {
            SetBtnStates();
            return;
        }
    }
    GaugeResetting(t) = false;
    UpdateShowExpStates(gCtrlInfo.m_iCurExp, tr("调表结束"));
    Notice(tr("调表成功,继续试验!"));
    if (!ResumeAfterReset(t)) {
        SetBtnStates();
        return;
    }
    ResumeAfterReset(t) = false;
    exp->m_pQueryThread->Continue();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
    ui->btnPauseExp->setFocus(Qt::OtherFocusReason);
}
