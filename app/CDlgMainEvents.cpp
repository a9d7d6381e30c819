// Events the running tests report to the window: warnings of the program-wide
// player, the acquisition loop's messages and questions, sensors lost or at
// the end of their range, data-box and host batteries. Each arrives as a
// queued call; a handler that opens a box sets its own state first, since the
// box's event loop lets further events (and the tick) in.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CMyPack.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QProgressBar>

namespace {

// 262 and 263 are looked for in thread state 0 and 322 in state 4; 290 and 291 are the values the
// handlers below write to state 2.
const int kTestEnded = 262;
const int kTestViewed = 263;
const int kUploadSending = 322;
const int kRunning = 290;
const int kPaused = 291;

// The box's last reply as the debug log keeps it: its length, then at most
// the 200 kept bytes, each in two upper-case hex digits and a blank.
QString ReplyDump(const CZEVExp* exp)
{
    // The clamp keeps the loop inside the buffer: a negative length gives an empty dump, and a
    // longer one is cut at the buffer's end.
    const int kept = qBound(0, exp->m_nLastReply, int(sizeof exp->m_byLastReply));
    QString text = QStringLiteral("\n                      Len:%1   :").arg(kept);
    // A byte of 10 is written as "0A " because the field is padded with a zero to two digits.
    for (int k = 0; k < kept; ++k)
        text += QStringLiteral("%1 ").arg(exp->m_byLastReply[k], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A notice during which the test's sensor beep sounds every tick.
void BeepingNotice(CZEVExp* exp, const QString& text, int slot, int mode)
{
    // The flag must be up before exec(), which returns only when the box has been closed; lowering
    // it on the next line is what ends the beep.
    std::atomic<bool>& beep = CDlgMainFlags::SensorBeep(exp->m_ExpParaTmp);
    beep = true;
    CDlgMsgBox box(text, slot, mode);
    box.exec();
    beep = false;
}

void AfterStageNotice(CZEVExp* exp)
{
    // The notice held the loop at the pump: restart its protection timer.
    int& restart = CDlgMainFlags::PumpTimerRestart(exp->m_ExpParaTmp);
    // Only an idle counter of 0 becomes the request -1. Any other value is left alone, so a
    // request already pending is not disturbed, and with the protection switch off nothing is
    // requested.
    if (exp->m_ExpPara.m_bProtect && restart == 0)
        restart = -1;
}

QString BatteryStyle(const char* colour)
{
    return QStringLiteral("QProgressBar::chunk {background-color: %1;height:7px;margin:0.1px;}"
                          "QProgressBar{border:1px solid black;border-radius:5px;}")
        .arg(QLatin1String(colour));
}

} // namespace

// Lights or clears one warning label and records the same warning as text on the test. Types 0 to
// 2 have a label each, while the other types up to 100 share lbWarn4. The label changes only when
// the reporting test is the shown one; the recorded text is kept for a test in the background too.
void CDlgMain::UpdateWaring(int id, int type, bool value)
{
    if (type > 100)
        return;
    UpdateChangeID(id);
    CZEVExp* exp = SignalExp(id);
    const bool shown = exp && id == gCtrlInfo.m_iCurExp;

    QString text;
    switch (type) {
    case 3:
        text = tr("通讯出错");
        break;
    case 4:
        text = tr("压力超值");
        break;
    case 5:
        text = tr(" 调 表 ");
        break;
    case 6:
        text = tr("GPRS出错");
        break;
    case 7:
        text = tr("GPS出错");
        break;
    default:
        break;
    }
    // For types 0 to 2 the text is still empty here, so lbWarn4 keeps its wording; type 4, for
    // example, writes its own text before the label is coloured.
    if (shown && !text.isEmpty())
        ui->lbWarn4->setText(text);

    QLabel* label = type == 0 ? ui->lbWarn1 : type == 1 ? ui->lbWarn2 : type == 2 ? ui->lbWarn3 : ui->lbWarn4;
    if (shown) {
        label->setFont(gCtrlInfo.m_font4);
        label->setEnabled(value);
        label->setStyleSheet(value ? QStringLiteral("background: red;")
                                   : QStringLiteral("background:transparent;"));
    }

    // Types 0 to 2 get their text only now, after the labels are done, because it is needed just
    // for the recorded state.
    if (type == 0)
        text = tr("沉降超值");
    else if (type == 1)
        text = tr("沉降不均");
    else if (type == 2)
        text = tr("压力不足");
    // The test holds one warning text: a call with value true replaces it, and one with value
    // false empties it.
    if (exp)
        exp->m_strWarnState =
            value ? QStringLiteral("<b><font color=red>") + text + QStringLiteral("</font></b>") : QString();
    UpDateDlgStates();
}

// Shows a message of the acquisition loop in one of three ways: the end of a test whose upload is
// still sending asks whether to send the end packet, types 0 and 102 are plain notices, and the
// other types are questions whose confirmation lets the loop continue.
void CDlgMain::OnMessageBox(int id, QString msg, int type)
{
    UpdateChangeID(id);
    CZEVExp* exp = SignalExp(id);
    if (!exp)
        return;
    CThreadStates& states = exp->m_ThreadStates;
    const int testWord = states.GetState(0);
    // The end of a test whose file could not be written: the end has said
    // so, and nothing here may say the test ended well.
    const bool unsaved = type == 0 && EndUnsaved(id) && QueryThread::IsEndMessage(msg);
    if (type == 0 && (testWord == kTestEnded || testWord == kTestViewed) &&
        states.GetState(4) == kUploadSending) {
        // m_nGprsEnd is 2 while the question is open. The answer then turns it into 1 when the
        // user confirms and 0 when the user does not.
        exp->m_nGprsEnd = 2;
        CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp,
                            unsaved ? tr("试验文件未能写入！\n若试验完成，请点击\"确定\"发送结束包;\n"
                                         "若试验未完成，后续需要恢复试验，请点击\"取消\"上传结束包!")
                                    : tr("恭喜，试验已成功结束！\n若试验完成，请点击\"确定\"发送结束包;\n"
                                         "若试验未完成，后续需要恢复试验，请点击\"取消\"上传结束包!"),
                            false);
        if (ask.exec() == 1) {
            // The slot may hold another test by the time the box closes, so the pointer is
            // compared again before exp is touched. The same check follows the other boxes in this
            // handler.
            if (SignalExp(id) != exp)
                return;
            exp->m_nGprsEnd = 1;
            CDlgMsgQuestion wait(gCtrlInfo.m_iCurExp,
                                 unsaved ? tr("请等待仪器发送GPRS上传结束包后再关闭主机！") : msg, false);
            wait.m_nType = 3;
            wait.SetStartTimer(600, true, false);
            wait.exec();
        } else {
            if (SignalExp(id) != exp)
                return;
            exp->m_nGprsEnd = 0;
            if (!unsaved) {
                CDlgMsgBox box(tr("恭喜，试验已成功结束!"), 0, 0);
                box.exec();
            }
        }
        return;
    }
    // An end message without an upload to settle stops here when the file was not written, since
    // the notice below would show the loop's own end text.
    if (unsaved)
        return;
    if (type == 0 || type == 102) {
        CDlgMsgBox box(msg, 0, 0);
        box.exec();
        if (SignalExp(id) != exp)
            return;
        if (type == 102)
            CDlgMainFlags::ManualUnloadingBeep(exp->m_ExpParaTmp) = false;
        AfterStageNotice(exp);
        return;
    }
    // Only a reply of 1 resumes: it drops the stage-end flag, wakes the loop and then sets state 2
    // to running. Any other reply returns with all three as they were.
    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp, msg, false);
    if (ask.exec() != 1 || SignalExp(id) != exp)
        return;
    CDlgMainFlags::StageEndQuestion(exp->m_ExpParaTmp) = false;
    if (exp->m_pQueryThread)
        exp->m_pQueryThread->Continue();
    states.SetState(2, kRunning, true);
    ui->btnPauseExp->setFocus(Qt::OtherFocusReason);
}

void CDlgMain::OnLog(int id, QString key, float v1, float v2)
{
    if (CZEVExp* exp = SignalExp(id))
        exp->fnAddLog(5, key, v1, v2);
}

// Pauses the test at excess pressure and asks whether to go on. The pause, the flag, the state and
// the log entry all come before the question, because the box may stay open for long while the
// loop must already be held.
void CDlgMain::OnYaLiMax(int id)
{
    CZEVExp* exp = SignalExp(id);
    if (!exp)
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    if (exp->m_pQueryThread)
        exp->m_pQueryThread->Pause();
    CDlgMainFlags::PressureOverLimit(t) = true;
    exp->m_ThreadStates.SetState(2, kPaused, true);
    ui->btnStart->setFocus(Qt::OtherFocusReason);
    exp->fnAddLog(0, tr("暂停试验"), 0, 0);

    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp, QString(), false);
    ask.SetType(0, tr("提示"), tr("压力超值，是否继续试验?"), tr("是"), tr("否"), QString());
    const bool yes = ask.exec() == 1;
    if (SignalExp(id) != exp)
        return;
    if (yes) {
        exp->fnAddLog(0, tr("继续试验"), 0, 0);
        // Cleared before the loop continues; otherwise the load that is still above the maximum
        // could stop the test again at once.
        CDlgMainFlags::StopAtMaximum(t) = false;
        if (exp->m_pQueryThread)
            exp->m_pQueryThread->Continue();
        exp->m_ThreadStates.SetState(2, kRunning, true);
    }
    // The warning goes whichever way the user answered; after a "no" the test simply stays paused.
    CDlgMainFlags::PressureOverLimit(t) = false;
}

// paraA is -1 when all sensors are gone, or the number 1 to 16 of a single one; other values are
// ignored. Losing all of them pauses the test, while losing one marks that channel absent and lets
// the test go on.
void CDlgMain::UpdateSensorLost(int id, int paraA, int paraB)
{
    Q_UNUSED(paraB);
    CZEVExp* exp = SignalExp(id);
    if (!exp || (paraA != -1 && (paraA < 1 || paraA > 16)))
        return;
    const QString pile = exp->PileNumber();
    if (paraA == -1) {
        if (exp->m_pQueryThread)
            exp->m_pQueryThread->Pause();
        exp->m_ThreadStates.SetState(2, kPaused, true);
        ui->btnStart->setFocus(Qt::OtherFocusReason);
        gCtrlInfo.SaveDebugInfo(tr("所有传感器均不可用，试验暂停!") + ReplyDump(exp), pile, exp->m_bRecover);
        exp->fnAddLog(3, tr("所有传感器不可用."), 1, 0);
        BeepingNotice(exp, tr("桩%1所有传感器均不可用，试验暂停!").arg(pile), 0, 0);
        return;
    }
    // Sensor numbers start at 1 and the arrays at 0, so sensor 3 uses index 2.
    const int ch = paraA - 1;
    if (exp->m_pQueryThread)
        exp->m_pQueryThread->Continue();
    const QString now = CClock::Get()->Now().toString(QStringLiteral("hh:mm:ss"));
    exp->m_SetSensor.m_bExist[ch] = false;
    int& abnormal = exp->m_ExpParaTmp.m_nRun14[ch];
    QString message;
    // The channel's counter selects the wording: at 2 or below the sensor is reported as
    // disconnected and the counter is kept; at 3 it is reported as giving abnormal values and the
    // counter starts again from 0.
    if (abnormal <= 2) {
        message = tr("提示: 桩%1的%2号传感器在 %3 连接丢失!").arg(pile).arg(paraA).arg(now);
        exp->fnAddLog(3, tr("传感器丢失表%1.").arg(paraA), 1, 0);
    } else {
        message = tr("提示: 桩%1的%2号传感器位移值在 %3 出现异常!").arg(pile).arg(paraA).arg(now);
        abnormal = 0;
        exp->fnAddLog(3, tr("传感器%1出现异常.").arg(paraA), 1, 1);
    }
    // The raw reply goes only to the debug log; the user's box gets the message alone.
    gCtrlInfo.SaveDebugInfo(message + ReplyDump(exp), pile, exp->m_bRecover);
    BeepingNotice(exp, message, 0, 0);
}

// Codes -10 and -11 only update the status text. Any other value leads through a whole gauge
// reset: pause, first reading with TiaoBiao(true), two notices, the question whether to continue,
// closing reading with TiaoBiao(false), resume.
void CDlgMain::UpdateSensorAdjust(int id, int paraA)
{
    UpdateChangeID(id);
    CZEVExp* exp = SignalExp(id);
    if (!exp)
        return;
    if (paraA == -10) {
        UpdateShowExpStates(id, tr("侦测中……"));
        return;
    }
    if (paraA == -11) {
        UpdateShowExpStates(id, tr("侦测成功"));
        return;
    }
    CExpParaTmp& t = exp->m_ExpParaTmp;
    // A second report while the first is being handled changes nothing.
    if (CDlgMainFlags::GaugeResetting(t))
        return;
    if (exp->m_pQueryThread)
        exp->m_pQueryThread->Pause();
    exp->m_ThreadStates.SetState(2, kPaused, true);
    ui->btnStart->setFocus(Qt::OtherFocusReason);

    // With channels 0 and 2 marked, the list reads "1# 3# ".
    QString list;
    const int channels = qBound(0, SENSORNUM, int(CExpParaTmp::CHANNELS));
    for (int c = 0; c < channels; ++c)
        if (t.m_bAdjust[c])
            list = QStringLiteral("%1%2# ").arg(list).arg(c + 1);

    // Set before the first box opens, since its event loop can deliver another report, which the
    // check above then turns away.
    CDlgMainFlags::GaugeResetting(t) = true;
    CDlgMainFlags::ResumeAfterReset(t) = true;
    SetBtnStates();
    if (!TiaoBiao(true)) {
        CDlgMsgBox box(tr("连接错误,无法完成调表！"), 0, 0);
        box.exec();
        // The reset never began, so its flag is dropped and a later report can try again. The test
        // stays paused.
        if (SignalExp(id) == exp)
            CDlgMainFlags::GaugeResetting(t) = false;
        return;
    }
    const QString pile = exp->PileNumber();
    CDlgMainFlags::GaugeResetWarning(t) = true;
    {
        CDlgMsgBox box(tr("桩%1:%2传感器已达量程,请进行调表!点击确定后进入调表状态!").arg(pile).arg(list), 0,
                       0);
        box.exec();
    }
    if (SignalExp(id) != exp)
        return;
    CDlgMainFlags::GaugeResetWarning(t) = false;
    {
        CDlgMsgBox box(tr("已进入调表状态,调表完成后请点击\"确定\"按钮!"), 0, 0);
        box.exec();
    }
    if (SignalExp(id) != exp)
        return;
    UpdateShowExpStates(id, tr("调表结束"));
    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp, tr("调表已完成,是否继续试验?"), false);
    // The reset may also have been ended elsewhere while the question was open; the cleared flag
    // shows that, and there is then nothing left to finish here.
    if (ask.exec() != 1 || SignalExp(id) != exp || !CDlgMainFlags::GaugeResetting(t))
        return;
    // Without a good end reading the bases are unchanged and resuming would
    // record settlements that jump by the whole reset: ask to read again, or
    // leave the test paused in the resetting state for the button to end.
    while (!TiaoBiao(false)) {
        CDlgMsgQuestion retry(gCtrlInfo.m_iCurExp, tr("连接中断,调表未完成,是否重新读取?"), false);
        if (retry.exec() != 1 || SignalExp(id) != exp) {
            SetBtnStates();
            return;
        }
    }
    CDlgMainFlags::GaugeResetting(t) = false;
    CDlgMainFlags::ResumeAfterReset(t) = false;
    if (exp->m_pQueryThread)
        exp->m_pQueryThread->Continue();
    exp->m_ThreadStates.SetState(2, kRunning, true);
    ui->btnPauseExp->setFocus(Qt::OtherFocusReason);
    SetBtnStates();
}

// Stores the data box's level and acts on two values: 1 only warns, 0 stops the test. A test
// without a pile number is ignored altogether.
void CDlgMain::UpdateBattery(int id, int para)
{
    CZEVExp* exp = SignalExp(id);
    if (!exp || exp->m_SetInit.m_strPile.trimmed().isEmpty())
        return;
    CExpParaTmp& t = exp->m_ExpParaTmp;
    t.m_nBattery[CMyPack::BAT_LEVEL] = para;
    const QString pile = exp->PileNumber();
    if (para == 1) {
        BeepingNotice(exp, tr("提示: 桩%1数据盒电量不足，为不影响试验，请及时充电！").arg(pile), id, 2);
    } else if (para == 0) {
        // The stop is requested, sent and logged before the notice, which would otherwise delay it
        // until the user closed the box.
        CDlgMainFlags::StopRequest(t) = true;
        if (exp->m_pQueryThread)
            exp->m_pQueryThread->SendStop();
        exp->fnAddLog(0, tr("电量严重不足暂停"), 0, id);
        BeepingNotice(exp, tr("提示: 桩%1数据盒电量严重不足，已断开与主机间的通信！").arg(pile), id, 1);
    }
}

// Shows the host's level as a coloured bar: 1 and 2 are red, 3 to 6 yellow, 7 to 9 green. Level 0
// can replace the bar with a label.
void CDlgMain::OnCurBattery(int level)
{
    qDebug() << "curBattery:" << level;
    QProgressBar* bar = ui->lBarBattery;
    if (level == 0) {
        bar->setValue(0);
        bar->setStyleSheet(BatteryStyle("#FF0000"));
        if (gCtrlInfo.m_bShowBattery) {
            ui->lbBattery->show();
            bar->hide();
        }
        return;
    }
    // Values outside 0 to 9 are drawn as a full green bar, so -1 and 12 look the same as 9.
    if (level < 0 || level > 9) {
        bar->setValue(9);
        bar->setStyleSheet(BatteryStyle("#00FF00"));
        return;
    }
    bar->setValue(level);
    bar->setStyleSheet(BatteryStyle(level <= 2 ? "#FF0000" : level <= 6 ? "#FFFF00" : "#00FF00"));
    ui->lbBattery->hide();
    // The bar comes back with the label gone rather than at the next rebuild.
    bar->show();
}
