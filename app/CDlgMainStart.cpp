// The main window's status panel, button row and state texts, and the start
// of a test (with its pre-loading and start options).

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgShowStates.h"
#include "CDlgStartExpType.h"
#include "CDlgYaLi.h"
#include "CDlgYuYa.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsSchedule.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyLabel.h"
#include "CScreenBack.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "QueryThread.h"

#include <QMutexLocker>
#include <QScopeGuard>

#include <cstdio>

namespace {

// Columns of the button table: the shown test's progress word, else its run
// word; NONE leaves the row as it is.
enum
{
    COL_NONE = -1,
    COL_NEW = 0,
    COL_NETWORKED,
    COL_ENDED,
    COL_CLOSED,
    COL_RUNNING,
    COL_PAUSED
};

// The load of a new test's first stage. With custom levels the schedule
// walks the typed list from its first level on, whatever the first-stage field
// of a settings file not written by the load plan page says; an unset first
// level (-1) leaves the first-stage field.
float FirstStage(const CSetData& plan)
{
    if (plan.m_bZiDingJia && plan.m_fZiDingJia[0] >= 1)
        return plan.m_fZiDingJia[0];
    return plan.m_fFirstLoad;
}

int ButtonColumn(int progress, int run)
{
    switch (progress) {
    case 257:
        return COL_NEW;
    case 258:
        return COL_NETWORKED;
    case 262:
        return COL_ENDED;
    case 263:
        return COL_CLOSED;
    default:
        break;
    }
    if (run == 290)
        return COL_RUNNING;
    if (run == 291)
        return COL_PAUSED;
    return COL_NONE;
}

// One widget of the row per column: 'E'/'D' enabled or disabled, 'V'/'H'
// shown or hidden, '-' left alone.
struct SButtonRow
{
    const char* name;
    const char* cells[6];
};

const SButtonRow kButtonRows[] = {
    {"btnSet", {"D-", "E-", "E-", "E-", "E-", "E-"}},
    {"btnConnet", {"E-", "E-", "E-", "E-", "D-", "E-"}},
    {"btnResuseExp", {"DV", "EV", "DH", "DH", "DH", "DH"}},
    {"btnStart", {"DV", "EV", "DV", "DV", "DH", "EV"}},
    {"btnPauseExp", {"DH", "DH", "DH", "DH", "EV", "EH"}},
    {"btnFinishExp", {"DH", "DH", "DV", "DV", "EV", "EV"}},
    {"btnNext", {"D-", "D-", "D-", "D-", "E-", "E-"}},
    {"btnNextData", {"DH", "EH", "DH", "DH", "EV", "EV"}},
    {"btnSense", {"D-", "E-", "D-", "D-", "E-", "E-"}},
    {"btnTiaoBiao", {"D-", "D-", "D-", "D-", "E-", "E-"}},
    {"btnDataUp", {"D-", "E-", "D-", "D-", "E-", "E-"}},
    {"btnFile", {"-V", "-V", "-V", "-V", "DH", "DH"}},
};

// Gauge resetting is under way on the test (its working-state flag).
bool GaugeResetting(CZEVExp* exp)
{
    return exp->m_ExpParaTmp.m_bTiaoBiaoState;
}

// Another test than the one in slot is networked on the shared data-box line.
bool OtherTestOnLine(int slot)
{
    for (int s = 0; s < 3; ++s)
        if (s != slot && pZEVExp[s] && pZEVExp[s]->m_ExpParaTmp.m_bConnected)
            return true;
    return false;
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// ---- status panel ----

void CDlgMain::UpdateShowView()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    // A shared copy, read only (at(): no detach) and let go under the lock,
    // before the acquisition thread may rewrite the readings in place.
    QVector<Data_Struct> data;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        data = exp->m_Data.m_vecData;
    }
    const auto release = qScopeGuard([&data, exp]() {
        QMutexLocker lock(&exp->m_DataMutex);
        data = QVector<Data_Struct>();
    });
    const int n = data.size();
    if (n == 0)
        return;
    const Data_Struct& live = data.at(n - 1);
    const CSetData& plan = exp->m_SetData;
    const int d = plan.m_nDecimals;

    bool unloading = false;
    int level = 0;
    int record = 0;
    CGprsSchedule::GetExpGPRSInfo(data, n - 1, exp->IsHideZero() == 1, unloading, level, record);

    // Twelve labels: further channels of a larger SENSORNUM have none.
    const int gauges = qBound(0, SENSORNUM, 12);
    for (int k = 0; k < gauges; ++k) {
        QLabel* label = m_pLbSensor[k];
        if (!label)
            continue;
        const bool detected = exp->m_ExpPara.m_bSwitch[k];
        label->setText(detected ? tr("表%1/mm\n%2").arg(k + 1).arg(Fixed(live.fWeiYi[k], d)) : tr("-/-\n"));
        label->setEnabled(detected);
        if (CMyLabel* painted = qobject_cast<CMyLabel*>(label))
            painted->m_bActive = detected;
    }

    if (n - 1 < 1) {
        ui->lbTime1->setText(tr("上次记录时间："));
    } else {
        QString time = data.at(n - 2).strTime;
        if (time.size() >= 19)
            time = time.mid(11);
        ui->lbTime1->setText(tr("上次记录时间：%1").arg(time));
    }

    const int* schedule = unloading ? plan.m_nXieZaiTime : plan.m_nJiaZaiTime;
    auto interval = [schedule](int i) { return schedule[qBound(0, i, 8)]; };
    int shownInterval = 0;
    if (record >= 2 && record <= 10)
        shownInterval = interval(record - 2);
    else if (record > 10)
        shownInterval = interval(8);
    ui->lbTime2->setText(tr("记录间隔：%1min").arg(shownInterval));

    float divisor = 1.0f;
    if (plan.m_bKPa) {
        if (exp->m_SetInit.m_fArea < 1e-6f)
            exp->m_SetInit.m_fArea = 1.0f;
        divisor = exp->m_SetInit.m_fArea;
    }
    if (plan.m_bKPa) {
        ui->lbKongZai->setText(tr("控制荷载\n%1kPa").arg(Fixed(live.fKongZai / divisor, 0)));
        ui->lbHeZai->setText(tr("实际荷载\n%1kPa").arg(Fixed(live.fHeZai / divisor, 0)));
    } else {
        ui->lbKongZai->setText(tr("控制荷载\n%1kN").arg(Fixed(live.fKongZai / divisor, 0)));
        ui->lbHeZai->setText(tr("实际荷载\n%1kN").arg(Fixed(live.fHeZai / divisor, 0)));
    }
    ui->lbJiShu->setText(tr("当前级数：第%1级").arg(level));
    ui->lbCIShu->setText(tr("当前记录条数：%1").arg(record));

    // The reading about an hour back within the level, by the schedule's
    // times; the level's first reading when the level is younger. Under the
    // hide-zero rule the live row can count as record 0: it is then compared
    // with itself. No index outside the readings is ever used.
    int earlier = n - 1;
    if (record >= 1) {
        QVector<int> t(record, 0);
        for (int j = 1; j < record; ++j)
            t[j] = t[j - 1] + interval(j - 1);
        earlier = n - record;
        for (int j = record - 2; j >= 0; --j) {
            if (t[record - 1] - t[j] >= 60) {
                if (n - record + j >= 0)
                    earlier = n - record + j;
                break;
            }
        }
        earlier = qBound(0, earlier, n - 1);
    }
    const Data_Struct& then = data.at(earlier);
    double sumNow = 0;
    double sumThen = 0;
    int used = 0;
    const int channels = qBound(0, SENSORNUM, int(CZEVExp::CHANNELS));
    for (int k = 0; k < channels; ++k) {
        if (!exp->m_ExpPara.m_bSwitch[k] || !exp->m_SetSensor.m_bExist[k])
            continue;
        sumNow += Fixed(live.fWeiYi[k], d).toDouble();
        sumThen += Fixed(then.fWeiYi[k], d).toDouble();
        ++used;
    }
    const double change = used ? sumNow / used - sumThen / used : 0.0;
    ui->lbDown->setText(tr("1小时内平均变化量：%1mm").arg(Fixed(change, d)));
}

// ---- test-slot buttons ----

void CDlgMain::UpdateDataExp()
{
    QPushButton* buttons[3] = {ui->btnExp1, ui->btnExp2, ui->btnExp3};
    const int shown = gCtrlInfo.m_iCurExp;
    for (int i = 0; i < 3; ++i)
        buttons[i]->setChecked(i == shown);
    if (shown == 1)
        ui->btnExp2->show();
    if (shown == 2) {
        ui->btnExp3->show();
        ui->btnExpAdd->hide();
    }
    for (int i = 0; i < 3; ++i) {
        CZEVExp* exp = Exp(i);
        if (exp)
            buttons[i]->setText(tr(" 桩号：") + exp->PileNumber() +
                                tr("\n 节点：%1").arg(int(exp->m_byAddr)));
    }
}

// ---- button row ----

void CDlgMain::SetBtnStates()
{
    CZEVExp* exp = ShownExp();
    QWidget* const locked[] = {ui->tabWidget1,  ui->tabWidget2,   ui->btnTime,      ui->btnSet,
                               ui->btnConnet,   ui->btnResuseExp, ui->btnFinishExp, ui->btnStart,
                               ui->btnPauseExp, ui->btnNext,      ui->btnNextData,  ui->btnSense,
                               ui->btnTiaoBiao, ui->btnDataUp,    ui->btnFile,      ui->btnChange};
    // The maker's service switches keep the set-up, upload and resume keys at
    // hand, on a locked screen too.
    const auto serviceKeys = [this] {
        if (gbDebug || gbZhuaBao) {
            ui->btnSet->setEnabled(true);
            ui->btnDataUp->setEnabled(true);
            ui->btnResuseExp->setEnabled(true);
        }
        if (!gbDebug)
            ui->btnLog->hide();
    };
    if (gbLock) {
        for (QWidget* w : locked)
            w->setEnabled(false);
        serviceKeys();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->tabWidget1), static_cast<QWidget*>(ui->tabWidget2),
                       static_cast<QWidget*>(ui->btnTime), static_cast<QWidget*>(ui->btnFile),
                       static_cast<QWidget*>(ui->btnChange)})
        w->setEnabled(true);

    QPushButton* const views[] = {ui->btnDetail, ui->btnTotal, ui->btnLog,
                                  ui->btnQS,     ui->btnSLGQ,  ui->btnSLGT};
    if (m_iMode == MODE_VIEWING) {
        for (QWidget* w :
             {ui->btnSet, ui->btnConnet, ui->btnResuseExp, ui->btnFinishExp, ui->btnStart, ui->btnPauseExp,
              ui->btnNext, ui->btnNextData, ui->btnSense, ui->btnTiaoBiao, ui->btnDataUp})
            w->hide();
        for (QPushButton* b : views)
            b->show();
        if (exp && exp->m_SetInit.m_nExpType == 10 && exp->m_SetData.m_nCycleMode == 0) {
            ui->btnSLGT->hide();
            ui->btnSLGQ->setChecked(true);
        } else {
            ui->btnSLGT->show();
        }
        return;
    }

    for (QPushButton* b : views)
        b->hide();
    int column = COL_NONE;
    if (exp) {
        const CThreadStates& hub = exp->m_ThreadStates;
        column = ButtonColumn(hub.GetState(CThreadStates::KIND_EXP), hub.GetState(CThreadStates::KIND_RUN));
    }
    if (column != COL_NONE) {
        static const char* const kConnect[6] = {
            QT_TRANSLATE_NOOP("CDlgMain", "组网"),       QT_TRANSLATE_NOOP("CDlgMain", "重新\n组网"),
            QT_TRANSLATE_NOOP("CDlgMain", "关闭\n文件"), QT_TRANSLATE_NOOP("CDlgMain", "关闭\n文件"),
            QT_TRANSLATE_NOOP("CDlgMain", "重新\n组网"), QT_TRANSLATE_NOOP("CDlgMain", "重新\n组网")};
        const bool started = column == COL_RUNNING || column == COL_PAUSED;
        ui->btnConnet->setText(tr(kConnect[column]));
        ui->btnStart->setText(started ? tr("继续\n试验") : tr("开始\n试验"));
        ui->btnTiaoBiao->setText(tr("调表"));
        for (const SButtonRow& row : kButtonRows) {
            QWidget* w = findChild<QWidget*>(QLatin1String(row.name));
            if (!w)
                continue;
            const char* cell = row.cells[column];
            if (cell[0] == 'E' || cell[0] == 'D')
                w->setEnabled(cell[0] == 'E');
            if (cell[1] == 'V' || cell[1] == 'H')
                w->setVisible(cell[1] == 'V');
        }
        // A test whose last save failed keeps its recover file: the next
        // start recovers it from the save before.
        if (column == COL_CLOSED && !(exp && exp->m_pSaveOutcome->failed))
            gCtrlInfo.ClearRecoverFile(gCtrlInfo.m_iCurExp);
    }

    if (exp && GaugeResetting(exp)) {
        ui->btnTiaoBiao->setText(tr("调表\n结束"));
        for (QWidget* w : {ui->btnSet, ui->btnConnet, ui->btnSense, ui->btnTiaoBiao, ui->btnDataUp})
            w->setEnabled(true);
        for (QWidget* w : {ui->btnResuseExp, ui->btnStart, ui->btnPauseExp, ui->btnFinishExp, ui->btnNext,
                           ui->btnNextData, ui->btnFile})
            w->setEnabled(false);
        ui->btnFile->hide();
        ui->btnNextData->show();
    }

    serviceKeys();

    if (column == COL_ENDED)
        EndShownTest();
}

void CDlgMain::EndShownTest()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    const int slot = gCtrlInfo.m_iCurExp;
    // The final save, after any periodic one under way, and before the
    // closed form below decides on the recover file by its outcome.
    WaitForSaves();
    const bool saved = exp->SaveFile(false) == 0;
    CThreadStates& hub = exp->m_ThreadStates;
    hub.SetState(CThreadStates::KIND_EXP, 263, false);
    hub.SetState(CThreadStates::KIND_LINK, 272, false);
    // Signals at once (the hub lives in this thread): the row takes the
    // closed test's form, which also clears the recover file.
    hub.SetState(CThreadStates::KIND_RUN, 288, true);

    // Without the final save the backup copy is what holds the test.
    if (saved)
        exp->DeleteBakFile();
    else
        gCtrlInfo.SaveDebugInfo(QStringLiteral("the ended test's file could not be written"),
                                exp->m_SetInit.m_strPile, exp->m_bRecover);
    {
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_Data.ExtractData(exp);
    }
    gCtrlInfo.SetCurBasicInfo(slot);
    gCtrlInfo.m_bAllowShown = true;
    UpdateShowType(gCtrlInfo.m_iShowType);
    ui->tabWidget1->setCurrentIndex(0);
    ui->tabWidget2->setCurrentIndex(qMin(2, ui->tabWidget2->count() - 1));

    exp->m_ExpParaTmp.m_bConnected = false;
    // The line is shared by every test of the three-test edition: it stays
    // open while another test still reads through it.
    if (myDataCom && !OtherTestOnLine(slot))
        myDataCom->ClosePort();
    if (saved)
        gCtrlInfo.ClearRecoverFile(slot);
    gbAllow = false;
    gbAutoShutAllow = true;
    giShutTime = 10;
    if (!saved) {
        // The tick tries the file again; until it is written nothing says
        // the test ended well.
        KeepEndUnsaved(slot);
        // After the caller's refresh: the notice runs its own event loop.
        const QString text =
            tr("桩%1:试验文件无法写入，已保留备份文件和恢复文件！").arg(exp->m_SetInit.m_strPile);
        QMetaObject::invokeMethod(
            this,
            [text]() {
                CDlgMsgBox box(text, 0, 0);
                box.exec();
            },
            Qt::QueuedConnection);
    }
}

// ---- state texts ----

void CDlgMain::UpdateShowExpStates(int id, int i)
{
    CZEVExp* shown = ShownExp();
    if (i < 0 || i > 19)
        i = 19;
    if (i == 6 && shown && shown->m_ThreadStates.GetState(CThreadStates::KIND_SENSE) == 353)
        return;
    QString text = m_strExpState[i];
    if (i == 6 && shown && GaugeResetting(shown))
        text = tr("调表中……");
    UpdateShowExpStates(id, text);

    // The window follows the test whose pump starts working, unless another
    // test's pump is already at work.
    if ((i == 0 || i == 2 || i == 4) && id != gCtrlInfo.m_iCurExp && Exp(id)) {
        const QString working[3] = {m_strExpState[0], m_strExpState[2], m_strExpState[4]};
        bool busy = false;
        for (int s = 0; s < 3 && !busy; ++s) {
            CZEVExp* other = Exp(s);
            if (s == id || !other)
                continue;
            for (const QString& w : working)
                busy = busy || other->m_strExpState == w;
        }
        if (!busy)
            UpdateChangeID(id);
    }
}

void CDlgMain::UpdateShowExpStates(int id, QString value)
{
    CZEVExp* exp = Exp(id);
    if (!exp)
        return;
    exp->m_strExpState = value;
    if (id == gCtrlInfo.m_iCurExp)
        ui->lbExpInfo->setText(value);
    UpDateDlgStates();
}

void CDlgMain::UpDateDlgStates()
{
    // Nothing here builds the test-state panel; the slot buttons always are.
    if (m_pDlgShowStates && m_pDlgShowStates->m_bShow)
        m_pDlgShowStates->UpdateAllStates();
    UpdateDataExp();
}

void CDlgMain::UpDateDlgStatesAll()
{
    if (m_pDlgShowStates && m_pDlgShowStates->m_bShow)
        m_pDlgShowStates->UpdateData();
    UpdateDataExp();
}

// ---- starting a test ----

bool CDlgMain::SendChannelConfiguration(CZEVExp* exp)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool flags[CZEVExp::CHANNELS];
        for (int k = 0; k < CZEVExp::CHANNELS; ++k)
            flags[k] = exp->m_ExpPara.m_bSwitch[k];
        if (exp->myComboSensorSet(flags, exp->m_SetData.m_fYaLiXiShu) == 0)
            return true;
        std::puts("########### start error ##################");
    }
    return false;
}

bool CDlgMain::AskYesNo(int slot, const QString& text)
{
    CDlgMsgQuestion question(slot, text, false);
    question.SetType(0, tr("提示"), text, tr("是"), tr("否"), QString());
    return question.exec() == 1;
}

void CDlgMain::LogStartParameters(CZEVExp* exp)
{
    const CSetData& d = exp->m_SetData;
    auto log = [exp](const QString& text, float value) { exp->fnAddLog(5, text, 0, value); };
    log(tr("压力屏蔽开放"), float(d.m_nYaPing));
    if (d.m_nYaPing != 0)
        log(tr("压力屏蔽值"), d.m_fYaPing);
    log(tr("自定义加载开放"), d.m_bZiDingJia ? 1 : 0);
    log(tr("自定义卸载开放"), d.m_bZiDingXie ? 1 : 0);
    for (int i = 0; i < 20; ++i)
        if (d.m_fZiDingJia[i] >= 0)
            log(tr("自定义加载%1").arg(i + 1), d.m_fZiDingJia[i]);
    for (int i = 0; i < 10; ++i)
        if (d.m_fZiDingXie[i] >= 0)
            log(tr("自定义卸载%1").arg(i + 1), d.m_fZiDingXie[i]);
    log(tr("最大荷载值"), d.m_fMaxLoad);
    log(tr("首级荷载"), d.m_fFirstLoad);
    log(tr("加载修订"), d.m_fJiaXiuDing);
    log(tr("加载分级"), float(d.m_nJiNum));
    log(tr("卸载分级"), float(d.m_nXieJiNum));
    log(tr("允许掉载值"), d.m_fAllowDown);
    log(tr("每级卸载时间"), float(d.m_nXieTime));
    log(tr("卸载末级时间"), float(d.m_nXieLastTime));
    log(tr("判稳次数"), float(d.m_nWenCiShu));
    log(tr("判稳标准"), d.m_fWenDown);
    log(tr("判稳时间"), float(d.m_nWenTime));
    log(tr("快速加载开放"), float(d.m_nQuick));
    log(tr("维荷时间"), float(d.m_nJiTime));
    log(tr("单位"), d.m_bKPa ? 1 : 0);
    log(tr("承压板面积"), exp->m_SetInit.m_fArea);
    log(tr("实验类型"), float(exp->m_SetInit.m_nExpType));
    log(tr("试验规范"), float(d.m_nGuiFan));
    log(tr("模拟试验"), exp->m_bSimulate ? 1 : 0);
    log(tr("压力传感器类型."), float(d.m_nYaLiType));
    log(tr("加载方式"), float(exp->m_ExpPara.m_nLoadMode));
    log(tr("保护开关"), exp->m_ExpPara.m_bProtect ? 1 : 0);
    for (int i = 0; i < 9; ++i) {
        log(tr("加载定时%1").arg(i + 1), float(d.m_nJiaZaiTime[i]));
        log(tr("卸载定时%1").arg(i + 1), float(d.m_nXieZaiTime[i]));
    }
    const CSetSensor& s = exp->m_SetSensor;
    const int channels = qBound(0, SENSORNUM, int(CZEVExp::CHANNELS));
    for (int k = 0; k < channels; ++k) {
        log(tr("位移值修订%1").arg(k + 1), s.m_fOffset[k]);
        log(tr("传感器%1方向").arg(k + 1), s.m_bFangXiang[k] ? 1 : 0);
        log(tr("传感器%1状态").arg(k + 1), s.m_bUsed[k] ? 1 : 0);
        log(tr("传感器%1判稳状态").arg(k + 1), s.m_bChannel[k] ? 1 : 0);
    }
}

void CDlgMain::on_btnStart_clicked()
{
    // The test shown now stays the target, whatever the window shows while
    // a dialog below is open.
    const int slot = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = Exp(slot);
    if (!exp || !exp->m_pQueryThread)
        return;
    CThreadStates& hub = exp->m_ThreadStates;
    CSetData& plan = exp->m_SetData;
    CExpParaTmp& tmp = exp->m_ExpParaTmp;
    const int run = hub.GetState(CThreadStates::KIND_RUN);
    // A running test is not started a second time (its log and words would
    // be written over while its thread goes on).
    if (run == 290)
        return;

    // A paused cyclic horizontal test resumes in its cycle; every real start
    // counts the cycles of its level from 0.
    if (run != 291)
        plan.m_nCycle = 0;
    const int optionsMode = (exp->m_SetInit.m_nExpType == 10 && plan.m_nCycleMode == 0)
                                ? CDlgStartExpType::MODE_CYCLIC
                                : CDlgStartExpType::MODE_PLAIN;

    if (run == 291) {
        int seconds = 0;
        CompareTime(tmp.m_tmJi, ZevNow(), seconds);
        tmp.m_nPause1 += seconds;
        tmp.m_nPause2 += seconds;
        UpdateShowExpStates(slot, 14);
        exp->m_pQueryThread->Continue();
        hub.SetState(CThreadStates::KIND_RUN, 290, true);
        ui->btnPauseExp->setFocus();
        exp->fnAddLog(0, tr("继续试验!"), 0, 0);
        if (tmp.m_bRun13)
            CDlgMainFlags::PressureLow(tmp) = false;
        CDlgMainFlags::SettlementUneven(tmp) = false;
        CDlgMainFlags::SettlementOverLimit(tmp) = false;
        return;
    }

    auto notice = [](const QString& text) {
        CDlgMsgBox box(text, 0, 0);
        box.exec();
    };
    if (exp->m_SetInit.m_strPile.isEmpty()) {
        notice(tr("桩号为空!请点击“设置”按钮设置试验相关参数后再开始试验！"));
        return;
    }
    const int channels = qBound(0, SENSORNUM, int(CZEVExp::CHANNELS));
    for (int j = 1; j <= channels; ++j) {
        if (tmp.m_nFanXiang[j - 1] == 1 && exp->m_SetSensor.m_strSensorName[j - 1].trimmed().isEmpty()) {
            notice(tr("未设置%1#传感器的参数,请先设置!").arg(j));
            return;
        }
    }
    const QString year = ZevNow().toString(QStringLiteral("yyyy"));
    if (year == QLatin1String("2000") || year < QLatin1String("2013")) {
        CDlgMsgQuestion question(slot, tr("检测到本机上的系统时间不对,确定要开始试验吗？"), false);
        if (question.exec() != 1)
            return;
    }
    bool anyChannel = false;
    for (bool b : exp->m_ExpPara.m_bSwitch)
        anyChannel = anyChannel || b;
    if (!anyChannel && !gCtrlInfo.m_bAutoRecover) {
        if (gbJiLiang) {
            CDlgMsgQuestion question(slot, tr("未连接位移传感器，是否继续进行试验？"), false);
            if (question.exec() != 1)
                return;
        } else {
            notice(tr("未连接传感器，试验无法开始，请至少连接一个传感器！"));
            return;
        }
    }

    auto startOptions = [slot](int mode) {
        CDlgStartExpType options(slot, mode);
        const bool ok = options.exec() == 1;
        // The channel configuration that follows holds the GUI thread for
        // bus exchanges.
        if (ok)
            CScreenBack::Give();
        return ok;
    };
    if (gCtrlInfo.m_bAutoRecover) {
        if (optionsMode == CDlgStartExpType::MODE_CYCLIC && !startOptions(optionsMode))
            return;
    } else if (exp->m_bRecover) {
        if (!startOptions(optionsMode))
            return;
    } else {
        if (plan.m_nYaLiType == 1) {
            CDlgYaLi zero;
            zero.exec();
        }
        if (AskYesNo(slot, tr("是否需要进行预压？"))) {
            // A failure here is only printed: the pre-loading thread talks
            // to the box by itself.
            SendChannelConfiguration(exp);
            exp->fnAddLog(5, tr("预压"), 0, 1);
            CDlgYuYa yuya(slot);
            const int result = yuya.exec();
            if (result == 1 || yuya.m_nExitStep == 1 || yuya.m_nExitStep == 2) {
                notice(tr("预压已完成，请手动将荷载卸掉！"));
                {
                    QMutexLocker lock(&exp->m_DataMutex);
                    exp->m_Data.m_vecData.clear();
                    exp->m_Data.ExtractData(exp);
                }
                if (!AskYesNo(slot, tr("是否开始正式试验(建议预压卸载后,等待回弹完成后开始试验)？")))
                    return;
            }
        }
        if (!startOptions(optionsMode))
            return;
    }

    LogStartParameters(exp);
    if (exp->m_bRecover) {
        exp->fnAddLog(0, tr("恢复开始试验!"), 0, 0);
        UpdateShowExpStates(slot, 16);
    } else {
        // The loop's first stage is the level the schedule stands on, not
        // the zero (or a pre-load) left behind: the first custom level when
        // the plan has its own levels (the next ones follow that list), else
        // the plan's first stage.
        const float first = FirstStage(plan);
        tmp.m_fTarget = first;
        tmp.m_fCurJi = first;
        exp->fnAddLog(0, tr("开始试验!"), 0, 0);
        UpdateShowExpStates(slot, 15);
    }

    if (!SendChannelConfiguration(exp)) {
        UpdateShowExpStates(slot, gCtrlInfo.m_bAutoRecover ? 17 : 18);
        gCtrlInfo.m_bAutoRecover = false;
        return;
    }

    exp->m_pQueryThread->Start();
    hub.SetState(CThreadStates::KIND_EXP, hub.GetState(CThreadStates::KIND_EXP) == 259 ? 260 : 261, true);
    hub.SetState(CThreadStates::KIND_RUN, 290, true);
    gCtrlInfo.m_bAutoRecover = false;
    if (m_iMode == MODE_ACQUISITION && exp->m_SetBasic.m_bAutoRecover)
        gCtrlInfo.SaveRecoverFile(slot, false);
    exp->SaveINIFile();
}
