// The settings button (the set-up dialog on copies of the shown test's
// records, with a log row per changed setting once the test has begun), the
// sensor detection through the sensing thread, and the new-test wizard the
// first detection offers.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgConnect.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgSense.h"
#include "CDlgSet.h"
#include "CDlgShowStates.h"
#include "CDlgSYNC.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CSettingsGate.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "SenseThread.h"

#include <QMutexLocker>
#include <QPushButton>

#include <cmath>

namespace {

const int kTestNew = 257;
const int kTestViewed = 263;

// One comparison of the change log: a row when the value differs (floats
// beyond their tolerance) and logging is on, or always for the rows that
// say so; every difference counts as a change.
class CChangeLog
{
public:
    CChangeLog(CZEVExp* exp, bool log) : m_pExp(exp), m_bLog(log) {}

    void Float(const QString& text, float old, float now, float tolerance = 0.001f)
    {
        if (std::fabs(double(now) - double(old)) > double(tolerance))
            Row(text, old, now, false);
    }
    void Int(const QString& text, int old, int now, bool always = false)
    {
        if (old != now)
            Row(text, float(old), float(now), always);
    }
    void Flag(const QString& text, bool old, bool now) { Int(text, old ? 1 : 0, now ? 1 : 0); }
    void Always(const QString& text, float now) { m_pExp->fnAddLog(1, text, 0, now); }
    void Mark() { m_bChanged = true; }

    bool m_bChanged = false;

private:
    void Row(const QString& text, float old, float now, bool always)
    {
        m_bChanged = true;
        if (m_bLog || always)
            m_pExp->fnAddLog(1, text, old, now);
    }

    CZEVExp* m_pExp;
    bool m_bLog;
};

// The rows of a confirmed set-up in their order, up to the channels and the
// standard (the pressure-sensor type follows with the box's answer).
// standardChanged reports the standard row.
bool LogChanges(CZEVExp* exp, const CDlgSet& dlg, bool log, bool* standardChanged)
{
    CChangeLog c(exp, log);
    const CSetData& o = exp->m_SetData;
    const CSetData& n = dlg.m_SetData;
    c.Int(CDlgMain::tr("试验类型."), exp->m_SetInit.m_nExpType, dlg.m_SetInit.m_nExpType);
    if (exp->m_SetInit.m_strPile != dlg.m_SetInit.m_strPile)
        c.Mark();
    c.Float(CDlgMain::tr("压力传感器系数."), o.m_fYaLiXiShu, n.m_fYaLiXiShu);
    c.Float(CDlgMain::tr("首级荷载."), o.m_fFirstLoad, n.m_fFirstLoad);
    c.Float(CDlgMain::tr("最大荷载值."), o.m_fMaxLoad, n.m_fMaxLoad);
    c.Float(CDlgMain::tr("加载修订."), o.m_fJiaXiuDing, n.m_fJiaXiuDing);
    c.Float(CDlgMain::tr("最大允许沉降."), o.m_fMaxChenJiang, n.m_fMaxChenJiang);
    c.Float(CDlgMain::tr("不均匀沉降允许(倍数)."), o.m_fBuJunBeiShu, n.m_fBuJunBeiShu);
    c.Float(CDlgMain::tr("级间沉降倍数."), o.m_fJiJianBeiShu, n.m_fJiJianBeiShu);
    c.Int(CDlgMain::tr("最长加载时间."), o.m_nMaxJiaTime, n.m_nMaxJiaTime);
    c.Float(CDlgMain::tr("允许掉载值."), o.m_fAllowDown, n.m_fAllowDown);
    c.Int(CDlgMain::tr("加载方式."), exp->m_ExpPara.m_nLoadMode, dlg.m_ExpPara.m_nLoadMode);
    c.Flag(CDlgMain::tr("保护开关."), exp->m_ExpPara.m_bProtect, dlg.m_ExpPara.m_bProtect);
    c.Flag(CDlgMain::tr("自定义加载开放."), o.m_bZiDingJia, n.m_bZiDingJia);
    if (!o.m_bZiDingJia && n.m_bZiDingJia)
        for (int k = 0; k < 20; ++k)
            if (n.m_fZiDingJia[k] >= 0)
                c.Always(CDlgMain::tr("自定义加载%1.").arg(k + 1), n.m_fZiDingJia[k]);
    c.Flag(CDlgMain::tr("自定义卸载开放."), o.m_bZiDingXie, n.m_bZiDingXie);
    if (!o.m_bZiDingXie && n.m_bZiDingXie)
        for (int k = 0; k < 10; ++k)
            if (n.m_fZiDingXie[k] >= 0)
                c.Always(CDlgMain::tr("自定义卸载%1.").arg(k + 1), n.m_fZiDingXie[k]);
    c.Int(CDlgMain::tr("加载分级."), o.m_nJiNum, n.m_nJiNum);
    c.Int(CDlgMain::tr("卸载分级."), o.m_nXieJiNum, n.m_nXieJiNum);
    c.Int(CDlgMain::tr("每级卸载时间."), o.m_nXieTime, n.m_nXieTime);
    c.Int(CDlgMain::tr("卸载末级时间."), o.m_nXieLastTime, n.m_nXieLastTime);
    for (int k = 0; k < 9; ++k)
        c.Int(CDlgMain::tr("加载定时%1.").arg(k + 1), o.m_nJiaZaiTime[k], n.m_nJiaZaiTime[k]);
    for (int k = 0; k < 9; ++k)
        c.Int(CDlgMain::tr("卸载定时%1.").arg(k + 1), o.m_nXieZaiTime[k], n.m_nXieZaiTime[k]);
    c.Flag(CDlgMain::tr("单位kPa."), o.m_bKPa, n.m_bKPa);
    c.Int(CDlgMain::tr("压力屏蔽开放."), o.m_nYaPing, n.m_nYaPing);
    c.Float(CDlgMain::tr("压力屏蔽值."), o.m_fYaPing, n.m_fYaPing, 0.0000001f);
    c.Int(CDlgMain::tr("判稳次数."), o.m_nWenCiShu, n.m_nWenCiShu);
    c.Float(CDlgMain::tr("判稳标准."), o.m_fWenDown, n.m_fWenDown);
    c.Int(CDlgMain::tr("判稳时间."), o.m_nWenTime, n.m_nWenTime);
    c.Int(CDlgMain::tr("快速加载开放."), o.m_nQuick, n.m_nQuick, true);
    c.Int(CDlgMain::tr("维荷时间."), o.m_nJiTime, n.m_nJiTime);
    const CSetSensor& so = exp->m_SetSensor;
    const CSetSensor& sn = dlg.m_SetSensor;
    for (int k = 0; k < 8; ++k) {
        c.Float(CDlgMain::tr("位移值修订%1.").arg(k + 1), so.m_fOffset[k], sn.m_fOffset[k]);
        c.Flag(CDlgMain::tr("传感器%1方向.").arg(k + 1), so.m_bFangXiang[k], sn.m_bFangXiang[k]);
        c.Flag(CDlgMain::tr("传感器%1状态.").arg(k + 1), so.m_bChannel[k], sn.m_bChannel[k]);
        c.Flag(CDlgMain::tr("传感器%1判稳状态.").arg(k + 1), so.m_bUsed[k], sn.m_bUsed[k]);
    }
    const bool before = c.m_bChanged;
    c.m_bChanged = false;
    c.Int(CDlgMain::tr("试验规范."), o.m_nGuiFan, n.m_nGuiFan);
    *standardChanged = c.m_bChanged;
    return before || c.m_bChanged;
}

// The custom standard of the test's type takes the set-up's schedule and
// stability criteria (the quick set when quick loading is on).
void WriteCustomStandard(CSetData& data, int type)
{
    QMutexLocker lock(&gCtrlInfo.m_mutexGuiFan);
    for (CExp& entry : gCtrlInfo.m_vecExp) {
        if (entry.m_nKind != type || entry.m_vecGuiFan.isEmpty())
            continue;
        data.m_nGuiFan = entry.m_vecGuiFan.size() - 1;
        CExpGuiFanItem& item = entry.m_vecGuiFan.last().m_Item[data.m_nQuick != 0 ? 1 : 0];
        const int* j = data.m_nJiaZaiTime;
        const int* x = data.m_nXieZaiTime;
        CDoc::SetExpTime(item.m_nJiaZaiTime, j[0], j[1], j[2], j[3], j[4], j[5], j[6], j[7], j[8]);
        CDoc::SetExpTime(item.m_nXieZaiTime, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8]);
        CDoc::SetExpPara(&item, data.m_fWenDown, data.m_nWenCiShu, data.m_nWenTime, data.m_nXieTime,
                         data.m_nXieLastTime, data.m_nJiTime);
        return;
    }
}

void CopyInto(CDlgSet& dlg, const CZEVExp* exp)
{
    // The sensing thread writes the channel flags of the sensor record and
    // the test parameters under the bus lock: the set-up takes its copy under it.
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    dlg.m_SetBasic = exp->m_SetBasic;
    dlg.m_SetInit = exp->m_SetInit;
    dlg.m_SetData = exp->m_SetData;
    dlg.m_SetSensor = exp->m_SetSensor;
    dlg.m_SetBeep = exp->m_SetBeep;
    dlg.m_ExpPara = exp->m_ExpPara;
    dlg.m_bSimulate = exp->m_bSimulate;
}

// Under the data lock, which the readers of the records on the window's side
// (status panel, tables) hold too, and the bus lock of the sensing thread,
// with the loop's settings gate held (SettingsHold). The base readings and the
// channel switches are the running test's own, moved on by the loop, the bus
// layer and gauge resetting while the dialog was open; the dialog's older
// copies of them are not taken.
void CopyBack(CZEVExp* exp, const CDlgSet& dlg)
{
    // Bus lock first, as the exchanges take them, then the data lock.
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    QMutexLocker data(&exp->m_DataMutex);
    const CExpPara running = exp->m_ExpPara;
    exp->m_SetBasic = dlg.m_SetBasic;
    exp->m_SetInit = dlg.m_SetInit;
    exp->m_SetData = dlg.m_SetData;
    exp->m_SetSensor = dlg.m_SetSensor;
    exp->SetSounds(dlg.m_SetBeep); // the warning player copies them
    exp->m_ExpPara = dlg.m_ExpPara;
    exp->m_bSimulate = dlg.m_bSimulate;
    for (int k = 0; k < CExpPara::CHANNELS; ++k) {
        exp->m_ExpPara.m_fBase[k] = running.m_fBase[k];
        exp->m_ExpPara.m_fRef[k] = running.m_fRef[k];
        exp->m_ExpPara.m_bSwitch[k] = running.m_bSwitch[k];
        exp->m_ExpPara.m_bSwitch2[k] = running.m_bSwitch2[k];
    }
}

// The running loop lets a writer of the test's settings in only between two
// of its cycles; a loop that does not come to one in this time (a box that
// stays silent in a wait) leaves the settings as they are.
const int kSettingsWaitMs = 10000;

class SettingsHold
{
public:
    explicit SettingsHold(CZEVExp* exp)
        : m_gate(exp->m_pQueryThread ? &exp->m_pQueryThread->m_settingsGate : nullptr)
    {
        m_held = !m_gate || m_gate->Write(kSettingsWaitMs);
    }
    ~SettingsHold() { Release(); }
    bool Held() const { return m_held; }
    void Release()
    {
        if (m_gate && m_held)
            m_gate->Done();
        m_held = false;
    }
    SettingsHold(const SettingsHold&) = delete;
    SettingsHold& operator=(const SettingsHold&) = delete;

private:
    CSettingsGate* m_gate;
    bool m_held;
};

void BusyNotice()
{
    CDlgMsgBox box(CDlgMain::tr("试验正在采集中，本次设置未能写入，请稍后再试！"), 0, 0);
    box.exec();
}

void RefreshPrintFlags()
{
    if (myGprsCom)
        myGprsCom->SetPrint(gbDebug);
    gCtrlInfo.m_bPrint = gbDebug;
}

} // namespace

void CDlgMain::on_btnSet_clicked()
{
    const int s = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CDlgSet dlg(s, 0, this);
    CopyInto(dlg, exp);
    dlg.init();
    if (exp->m_SetInit.m_strPile.trimmed().isEmpty()) {
        exp->m_SetData.m_nYaPing = 0;
        dlg.m_SetData.m_nYaPing = 0;
    }
    exp->fnAddLog(5, tr("设置"), 0, 1);
    const bool accepted = dlg.exec() == 1;
    if (!accepted || SignalExp(s) != exp) {
        RefreshPrintFlags();
        return;
    }
    UpDateDlgStates();
    UpdateTab6();

    SettingsHold hold(exp);
    if (!hold.Held()) {
        BusyNotice();
        RefreshPrintFlags();
        return;
    }
    const int testWord = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    int readings;
    {
        QMutexLocker data(&exp->m_DataMutex);
        readings = exp->m_Data.m_vecData.size();
    }
    const bool log =
        exp->m_bRecover || testWord == 259 || testWord == 260 || (testWord == 261 && readings > 0);
    bool standardChanged = false;
    bool changed = LogChanges(exp, dlg, log, &standardChanged);

    if (dlg.m_SetData.m_bCustomGuiFan)
        WriteCustomStandard(dlg.m_SetData, dlg.m_SetInit.m_nExpType);
    if (dlg.m_SetData.m_fMaxYaLi != exp->m_SetData.m_fMaxYaLi) {
        exp->m_ExpParaTmp.m_bMaxLimitChanged = true;
        changed = true;
    }
    bool switchFailed = false;
    if (dlg.m_SetData.m_nYaLiType != exp->m_SetData.m_nYaLiType) {
        changed = true;
        if (log)
            exp->fnAddLog(1, tr("压力传感器类型."), float(exp->m_SetData.m_nYaLiType),
                          float(dlg.m_SetData.m_nYaLiType));
        const int oldType = exp->m_SetData.m_nYaLiType;
        exp->m_SetData.m_nYaLiType = dlg.m_SetData.m_nYaLiType;
        bool channels[CExpParaTmp::CHANNELS];
        for (int k = 0; k < CExpParaTmp::CHANNELS; ++k)
            channels[k] = exp->m_ExpPara.m_bSwitch[k];
        const int ack = exp->myComboSensorSet(channels, dlg.m_SetData.m_fYaLiXiShu);
        exp->m_SetData.m_nYaLiType = oldType;
        if (ack == -1) {
            dlg.m_SetData.m_nYaLiType = oldType;
            switchFailed = true;
        }
    }

    const float oldA = exp->m_SetData.m_conv.m_fA;
    const float oldB = exp->m_SetData.m_conv.m_fB;
    CopyBack(exp, dlg);
    {
        QMutexLocker data(&exp->m_DataMutex);
        if (oldA != exp->m_SetData.m_conv.m_fA || oldB != exp->m_SetData.m_conv.m_fB)
            for (Data_Struct& d : exp->m_Data.m_vecData)
                d.fYouYa = exp->GetYouYa(d.fHeZai);
        exp->m_Data.ExtractData(exp);
    }
    // The loop goes on with the new settings before any box opens here.
    hold.Release();
    if (switchFailed) {
        CDlgMsgBox box(tr("通讯出错，本次油压传感器和压力传感器间的切换失败！请检测无线后再重新切换！"), 0,
                       0);
        box.exec();
        if (SignalExp(s) != exp)
            return;
    }
    UpdateShowType(gCtrlInfo.m_nShowType);
    if (testWord == kTestViewed) {
        {
            QMutexLocker data(&exp->m_DataMutex);
            exp->m_Data.ExtractData(exp);
        }
        UpdateDataToView(s, true);
    } else {
        exp->SaveINIFile();
        gCtrlInfo.SavePublicINIFile();
        if (testWord != kTestNew && m_iMode == MODE_ACQUISITION && changed) {
            CDlgSYNC sync(QString(), 0);
            sync.exec();
        }
    }
    if (standardChanged && exp->IsHideZero()) {
        {
            QMutexLocker data(&exp->m_DataMutex);
            exp->m_Data.ExtractData(exp);
        }
        UpdateDataToView(s, true);
    }
    gCtrlInfo.SetCurBasicInfo(s);
    RefreshPrintFlags();
}

void CDlgMain::on_btnSense_clicked()
{
    const int s = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp || !m_pSenseThread)
        return;
    exp->fnAddLog(5, tr("侦测"), 0, 1);
    const int testWord = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    if ((testWord == 260 || testWord == 261) &&
        exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 290 &&
        !CDlgMainFlags::PumpStopped(exp->m_ExpParaTmp)) {
        CDlgMsgBox box(tr("正在进行加压或者减压控制中，暂时无法执行此操作，请稍候再试!"), 0, 0);
        box.exec();
        return;
    }
    gCtrlInfo.m_bSensing = true;
    ui->btnSense->setEnabled(false);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 353, true);
    m_pSenseThread->Start(1);
    UpdateShowExpStates(s, tr("侦测中……"));
    m_dlgProcess.SetText(tr("侦测中，请稍候……"), false);
    if (!m_dlgProcess.m_bActive)
        m_dlgProcess.show();
}

void CDlgMain::UndateSense(bool value, QVector<bool>, QVector<float>)
{
    const int s = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = ShownExp();
    if (!exp || !m_pSenseThread)
        return;
    // Only the pass the detection button asked for is answered here.
    if (!gCtrlInfo.m_bSensing)
        return;
    const int testWord = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    if (testWord == 257 || testWord == 258)
        UpdateShowType(gCtrlInfo.m_nShowType);
    gCtrlInfo.m_bSensing = false;
    ui->btnSense->setEnabled(true);
    exp->m_ThreadStates.SetState(CThreadStates::KIND_SENSE, 352, true);
    m_dlgProcess.Close();
    if (!value) {
        m_pSenseThread->Finish();
        exp->fnAddLog(5, tr("侦测失败"), 0, 1);
        UpdateShowExpStates(s, QStringLiteral("<b><font color=red>") + tr("侦测失败") +
                                   QStringLiteral("</font></b>"));
        CDlgMsgBox box(tr("侦测失败，节点连接异常！"), 0, 0);
        box.exec();
        return;
    }
    UpdateShowExpStates(s, tr("侦测成功"));
    const SenseThread::SLive live = m_pSenseThread->GetLive();
    CDlgSense sheet(false, this);
    sheet.SetLive(live);
    for (int k = 0; k < 16; ++k)
        sheet.m_bExist[k] = exp->m_ExpParaTmp.m_bSense[k];
    sheet.Init();
    sheet.Attach(m_pSenseThread);
    m_pSenseThread->UpDate();
    const bool again = sheet.exec() == 1;
    m_pSenseThread->Finish();
    if (SignalExp(s) != exp)
        return;
    if (again) {
        on_btnSense_clicked();
        return;
    }
    if (m_bSetupOffered || exp->m_bRecover)
        return;
    m_bNoScreenSave = true;
    m_bSetupOffered = true;
    CDlgConnect offer(this);
    offer.SetBtnText(tr("开始新试验"), tr("取消"), QString(), QString());
    offer.exec();
    if (SignalExp(s) != exp) {
        m_bNoScreenSave = false;
        return;
    }
    if (offer.m_nConnectMode != CDlgConnect::MODE_RADIO) {
        m_bNoScreenSave = false;
        exp->m_SetData.m_nYaPing = 0;
        return;
    }
    exp->fnAddLog(5, tr("试验向导"), 0, 1);
    exp->m_SetData.m_nYaPing = 0;
    gbLock = true;
    SetBtnStates();
    delete m_pDlgSet;
    m_pDlgSet = new CDlgSet(s, 1, this);
    connect(m_pDlgSet, &CDlgSet::SetDlgData, this, &CDlgMain::UpdateSetDlgData);
    CopyInto(*m_pDlgSet, exp);
    m_pDlgSet->init();
    m_pDlgSet->exec();
    gbLock = false;
    m_bNoScreenSave = false;
    SetBtnStates();
}

void CDlgMain::UpdateSetDlgData()
{
    CZEVExp* exp = ShownExp();
    if (!m_pDlgSet || !exp)
        return;
    const int s = gCtrlInfo.m_iCurExp;
    UpdateTab6();
    m_pDlgSet->m_SetData.m_nYaPing = 0;
    m_pDlgSet->m_SetData.m_fYaPing = 0;
    if (m_pDlgSet->m_SetData.m_bCustomGuiFan)
        WriteCustomStandard(m_pDlgSet->m_SetData, m_pDlgSet->m_SetInit.m_nExpType);
    {
        SettingsHold hold(exp);
        if (!hold.Held()) {
            BusyNotice();
            return;
        }
        CopyBack(exp, *m_pDlgSet);
    }
    UpdateShowType(gCtrlInfo.m_nShowType);
    gCtrlInfo.SetCurBasicInfo(s);
    on_btnStart_clicked();
    if (SignalExp(s) != exp)
        return;
    const int testWord = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    if (testWord == kTestViewed)
        return;
    exp->SaveINIFile();
    if (testWord != kTestNew && m_iMode == MODE_ACQUISITION)
        gCtrlInfo.SaveRecoverFile(s, false);
}

// The last wizard outlives its run so that its signal can still arrive;
// nothing here builds the test-state panel, but one set from outside goes too.
void CDlgMain::DeleteDialogs()
{
    delete m_pDlgSet;
    m_pDlgSet = nullptr;
    delete m_pDlgShowStates;
    m_pDlgShowStates = nullptr;
}
