// Networking the data boxes: the networking button, the connect step with its
// wait, the outcome handlers and the automatic recovery chain that runs
// through them.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgAutoCheck.h"
#include "CDlgConnect.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSetID.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "ConnectThread.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "WarnThread.h"

#include <QMutexLocker>

namespace {

const char kDataLine[] = "/dev/ttyS1";
// The line runs at one speed at a time, so tests networked together must all be wired or all be
// radio; Connect compares these speeds with gLineBaud to enforce it.
const int kWiredBaud = 4800;
const int kRadioBaud = 9600;

// The speed the data-box line was last opened at by a networking; 0 closed.
int gLineBaud = 0;

// Per slot: reports of the connect thread not yet delivered, and how many of
// them belong to attempts the wait dialog gave up on. A retry sets the link
// word back to "connecting", so a late report of the abandoned attempt would
// otherwise pass for the retry's outcome.
int gReportsDue[3] = {0, 0, 0};
int gReportsStale[3] = {0, 0, 0};

// The slot itself is skipped, so a test's own standing connection does not stop its line from
// being closed and reopened.
bool OtherTestNetworked(int slot)
{
    for (int s = 0; s < 3; ++s)
        if (s != slot && pZEVExp[s] && pZEVExp[s]->m_ExpParaTmp.m_bConnected)
            return true;
    return false;
}

// Closes the shared line unless another test still reads through it.
void CloseLineFor(int slot)
{
    if (myDataCom && !OtherTestNetworked(slot)) {
        myDataCom->ClosePort();
        gLineBaud = 0;
    }
}

void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

} // namespace

int CDlgMain::LineBaud()
{
    return gLineBaud;
}

void CDlgMain::RebuildShownViews(bool rereadSettings)
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    if (rereadSettings)
        exp->OpenINIFile(-1);
    ShowExtracted(exp, true);
}

// The clear and the new extraction share one hold of the data lock, so another holder of that lock
// cannot meet the half-filled record. The lock is released before the tables and graphs are set
// up.
void CDlgMain::ShowExtracted(CZEVExp* exp, bool initViews)
{
    {
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_Data.ClearAll();
        exp->m_Data.ExtractData(exp);
    }
    if (initViews) {
        InitXTable();
        InitZTable();
        InitLogTable();
        InitGraph();
    }
    gCtrlInfo.m_bAllowShown = false;
    gCtrlInfo.SetInitBasicInfo();
    for (QWidget* g : {ui->wgGraph1, ui->wgGraph2, ui->wgGraph3, ui->wgGraph4, ui->wgGraph5})
        g->update();
}

void CDlgMain::on_btnConnet_pressed() {}

void CDlgMain::on_btnConnet_released() {}

void CDlgMain::on_btnConnet_clicked()
{
    // A click takes over from the recovery chain: with the flag down, UndateConnect hands the
    // outcome to the manual branches.
    gCtrlInfo.m_bAutoRecover = false;
    const int slot = gCtrlInfo.m_iCurExp;
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return;

    // In state 263, a test opened for viewing, the button closes the file and networks nothing.
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263) {
        // A test whose newest readings are not on disk asks that question
        // in place of this one.
        if (EndUnsaved(slot) && (!ConfirmDropUnsaved(slot) || Exp(slot) != exp))
            return;
        // Still unsaved at this point means ConfirmDropUnsaved has agreed, so the entry is dropped
        // without a second question.
        if (EndUnsaved(slot)) {
            m_pEndUnsaved[slot].reset();
        } else {
            CDlgMsgQuestion question(slot, tr("确定要关闭文件吗？"), false);
            if (question.exec() != 1)
                return;
        }
        RebuildShownViews(true);
        InitExp(true);
        return;
    }

    exp->fnAddLog(5, tr("组网"), 0, 1);
    EnsureDataCom();
    if (exp->m_ExpParaTmp.m_bConnected) {
        CDlgMsgQuestion question(slot,
                                 exp->m_ExpPara.m_nLinkType == ConnectThread::LINK_WIRED
                                     ? tr("有线已连接，确定要重新连接吗？")
                                     : tr("无线已连接，确定要重新连接吗？"),
                                 false);
        if (question.exec() != 1)
            return;
    }

    CDlgConnect dialog;
    const int result = dialog.exec();
    UpDateDlgStates();
    if (result != QDialog::Accepted)
        return;
    // The old link goes before the chosen mode is looked at, for setting IDs as well. Connect can
    // then reopen the line at another speed, unless another test is still networked.
    CloseLineFor(slot);
    switch (dialog.m_nConnectMode) {
    case CDlgConnect::MODE_RADIO:
        exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_RADIO;
        ui->lbExpInfo->setText(tr("无线组网中……"));
        Connect(slot, false, false);
        break;
    case CDlgConnect::MODE_WIRED:
        exp->m_ExpPara.m_nLinkType = ConnectThread::LINK_WIRED;
        ui->lbExpInfo->setText(tr("有线组网中……"));
        Connect(slot, true, false);
        break;
    case CDlgConnect::MODE_SETID: {
        ui->lbExpInfo->setText(tr("配置中……"));
        CDlgSetID ids;
        if (ids.exec() == QDialog::Accepted) {
            RebuildShownViews(false);
            if (ids.m_bBoxIDChanged)
                Notice(tr("您已更改数据盒ID,请重新启动数据盒!"));
        }
        break;
    }
    default:
        break;
    }
}

// Returns 1 once the thread has been started, whatever comes of the attempt, and 0 when there is
// no test or the line cannot be used. The outcome itself goes through UndateConnect.
int CDlgMain::Connect(int slot, bool wired, bool silent)
{
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return 0;
    // The pressure filter starts afresh with the box's first reading.
    exp->m_ExpParaTmp.m_fRun16 = -1;
    exp->m_ExpPara.m_nLinkType = wired ? ConnectThread::LINK_WIRED : ConnectThread::LINK_RADIO;
    QCom* line = EnsureDataCom();
    const int baud = wired ? kWiredBaud : kRadioBaud;

    // A silent attempt shows nothing here, because AutoRecoverConnect answers the 0 with
    // ConnectFaild, which sets the same state and warning; doing both would report one failure
    // twice.
    auto failed = [&](const QString& text) {
        if (!silent) {
            UpdateShowExpStates(slot, 11);
            if (m_pWarnThread)
                m_pWarnThread->OnWarning(slot, 3, 3);
            Notice(text);
        }
        exp->m_ExpParaTmp.m_bConnected = false;
        return 0;
    };

    // With another test on radio at 9600, a wired request needs 4800 and is refused; a second
    // radio request skips the opening and shares the line as it stands.
    if (OtherTestNetworked(slot) && line->IsOpen()) {
        // Another test reads through the line: it is neither closed nor
        // switched to another speed under that test.
        if (gLineBaud != baud)
            return failed(tr("数据盒线路正被其他试验以另一种组网方式使用，请选择相同的组网方式！"));
    } else {
        line->SetType(0);
        line->m_time.SetTime(800, 50);
        if (!line->OpenPort(kDataLine, baud)) {
            gLineBaud = 0;
            return failed(tr("打开串口失败，当前串口不存在或者已被占用！"));
        }
        gLineBaud = baud;
    }
    line->m_bTrace.store(gbDebug);

    // The link word must be 274 before the thread starts, since UndateConnect ignores any report
    // that finds another value there.
    exp->m_ThreadStates.SetState(CThreadStates::KIND_LINK, 274, true);
    // One thread object serves all slots, so the earlier run has to end before its slot number is
    // overwritten and it is started again.
    if (m_pConnectThread->isRunning())
        ZevWaitThread(m_pConnectThread);
    m_pConnectThread->m_nID = slot;
    if (slot >= 0 && slot < 3)
        ++gReportsDue[slot];
    m_pConnectThread->start();

    m_dlgProcess.SetText(wired ? tr("正在有线组网中，请稍候……") : tr("正在无线组网中，请稍候……"), false);
    // exec() keeps events running, so the thread's report is handled inside this call. If the
    // dialog is already open, as it can be when a recovery retries from within the first wait,
    // only its text changes and Connect returns at once.
    if (!m_dlgProcess.m_bActive) {
        const int waited = m_dlgProcess.exec();
        // ConnectOK and ConnectFaild move the link word to 275 or 276, so a word still at 274
        // means the wait ended without an outcome. The slot is compared again because the test may
        // have been replaced meanwhile.
        if (waited != QDialog::Accepted && Exp(slot) == exp &&
            exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK) == 274) {
            if (slot >= 0 && slot < 3)
                gReportsStale[slot] = gReportsDue[slot];
            UndateConnect(slot, false);
        }
    }
    return 1;
}

void CDlgMain::UndateConnect(int id, bool value)
{
    if (sender() == m_pConnectThread && id >= 0 && id < 3) {
        // After one abandoned attempt both counts are 1, and the retry raises the due count to 2.
        // The late report brings them to 1 and 0 and is dropped; the next one leaves 0 due and
        // counts as the retry's outcome.
        gReportsDue[id] = qMax(0, gReportsDue[id] - 1);
        if (gReportsStale[id] > 0) {
            --gReportsStale[id];
            return;
        }
    }
    CZEVExp* exp = SignalExp(id);
    // Only the attempt under way has an outcome: a report that comes after
    // the wait gave up (the link word has moved on) changes nothing.
    if (!exp || exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK) != 274)
        return;
    if (gCtrlInfo.m_bAutoRecover) {
        if (value) {
            ConnectOK(id, true);
            return;
        }
        MySleep(1000);
        // A failed wired attempt is tried once more by radio. Connect then records the radio link
        // type, so a second failure ends in ConnectFaild instead of looping.
        if (exp->m_ExpPara.m_nLinkType == ConnectThread::LINK_WIRED)
            AutoRecoverConnect(id, false);
        else
            ConnectFaild(id, true);
        return;
    }
    if (value)
        ConnectOK(id, false);
    else
        ConnectFaild(id, false);
}

// A 0 from Connect means no thread was started and no report will follow, so the failure is passed
// on here or the chain would stop silently.
void CDlgMain::AutoRecoverConnect(int slot, bool wired)
{
    if (Connect(slot, wired, true) == 0)
        ConnectFaild(slot, true);
}

bool CDlgMain::AskNextRecovery(int slot, const QString& text)
{
    CDlgMsgQuestion question(slot, text, false);
    question.SetStartTimer(60, true, false);
    return question.exec() == 1;
}

// With three files listed, slots 0 and 1 can have a successor and slot 2 cannot; a single listed
// file never has one. GetIDNum must also still be below the number listed.
bool CDlgMain::MoreToRecover(int slot) const
{
    const int listed = gCtrlInfo.m_vecRecover.size();
    return listed > 1 && slot < listed - 1 && gCtrlInfo.GetIDNum() < listed;
}

int CDlgMain::ConnectOK(int slot, bool recovering)
{
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return 1;

    // The box the thread found must be this test's own: an answer from a box
    // another test already uses is no networking of this one.
    bool found = false;
    // The first address no other test holds is taken: if nodes 3 and 5 answered and another test
    // has 3, this one gets 5. With no free address the thread's success still ends as a failure.
    if (myDataCom) {
        for (const _RF_NODE_STAT_S& node : myDataCom->m_vecNodeStat) {
            bool taken = false;
            for (int s = 0; s < 3; ++s)
                if (s != slot && pZEVExp[s] && pZEVExp[s]->m_byAddr == (unsigned char)node.nAddr)
                    taken = true;
            if (!taken) {
                exp->m_byAddr = (unsigned char)node.nAddr;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return ConnectFaild(slot, recovering);

    CThreadStates& hub = exp->m_ThreadStates;
    hub.SetState(CThreadStates::KIND_SENSE, 352, true);
    m_dlgProcess.Close();
    // Only a new test moves on from 257 to 258; reconnecting a test in any other state leaves that
    // state alone.
    if (hub.GetState(CThreadStates::KIND_EXP) == 257)
        hub.SetState(CThreadStates::KIND_EXP, 258, true);
    hub.SetState(CThreadStates::KIND_LINK, 275, true);
    UpdateShowExpStates(slot, 10);
    exp->m_ExpParaTmp.m_bConnected = true;
    UpdateShowType(gCtrlInfo.m_iShowType);
    gCtrlInfo.SetCurBasicInfo(slot);

    if (recovering) {
        QString path;
        for (const CRecoverFile& entry : gCtrlInfo.m_vecRecover)
            if (entry.m_nIndex == slot)
                path = entry.m_strPath;
        // Only a test read back from its file continues; a fresh test under
        // the same pile number would write over the interrupted file.
        const bool restored = !path.isEmpty() && RecoverFile(path) == 1;
        if (restored) {
            on_btnStart_clicked();
        } else {
            UpdateShowExpStates(slot, 17);
            gCtrlInfo.SaveDebugInfo(QStringLiteral("automatic recovery: the test file was not read back: ") +
                                        path,
                                    exp->m_SetInit.m_strPile, exp->m_bRecover);
        }
        // Raised again after the restart steps, so that the next test's outcome also takes the
        // recovery branch of UndateConnect.
        gCtrlInfo.m_bAutoRecover = true;
        if (MoreToRecover(slot)) {
            if (AskNextRecovery(slot, restored ? tr("恢复试验成功，是否确定要进入下一试验的恢复?")
                                               : tr("恢复试验失败，是否确定要进入下一试验的恢复?"))) {
                exp->fnAddLog(0, tr("恢复下一试验"), 0, 1);
                // Only the next slot is noted here; its networking is not started from inside this
                // handler.
                m_iAutoRecoverNext = slot + 1;
            } else {
                gCtrlInfo.m_bAutoRecover = false;
                gCtrlInfo.ClearAllRecoverFile(slot + 1);
            }
        } else {
            gCtrlInfo.m_bAutoRecover = false;
        }
        return 1;
    }

    bool warmUp = false;
    // The smaller of the two sizes limits the loop, which keeps the index within both.
    const int channels = qBound(0, SENSORNUM, int(CZEVExp::CHANNELS));
    for (int k = 0; k < channels; ++k)
        if (exp->m_SetSensor.m_bUsed[k] && exp->m_ExpParaTmp.m_nFanXiang[k] == 1)
            warmUp = true;
    if (warmUp) {
        CDlgMsgQuestion question(slot,
                                 tr("组网成功! "
                                    "注意：此试验已接调频传感器，为保证数据的有效性，必需先预热５分钟！\n如已"
                                    "预热可直接点击\"确定\"按钮，否则请耐心等待！"),
                                 false);
        question.SetStartTimer(300, false, true);
        question.exec();
    }

    const float adh = exp->m_SetData.m_conv.m_fADH;
    const float adl = exp->m_SetData.m_conv.m_fADL;
    // Written as "not greater than 0" so that a NaN is caught too; exactly 20000 still passes. The
    // test stays networked, but the check and the detection below are skipped.
    if (!(adh > 0) || !(adl > 0) || adh > 20000 || adl > 20000) {
        exp->fnAddLog(5, tr("ADH异常"), 0, adh);
        exp->fnAddLog(5, tr("ADL异常"), 0, adl);
        Notice(warmUp ? tr("数据盒AD值异常，请检测数控盒！")
                      : tr("组网成功,但数据盒AD值异常，请检测数控盒！"));
        return 1;
    }

    // Until the set-up has been offered, networking leads on to the self-check and the sensor
    // detection, whose handler UndateSense makes that offer and raises this flag.
    if (m_bSetupOffered) {
        Notice(tr("组网成功!"));
    } else {
        CDlgAutoCheck check;
        check.exec();
        on_btnSense_clicked();
    }
    return 1;
}

// Whether the chain goes on depends on m_bAutoRecover and the list of files, not on the second
// argument.
int CDlgMain::ConnectFaild(int slot, bool)
{
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return 1;
    CThreadStates& hub = exp->m_ThreadStates;
    hub.SetState(CThreadStates::KIND_SENSE, 352, true);
    // Leaving 274 settles the attempt: later reports change nothing, and Connect does not report
    // the failure again when its wait returns.
    hub.SetState(CThreadStates::KIND_LINK, 276, true);
    m_dlgProcess.Close();
    UpdateShowExpStates(slot, 11);
    if (m_pWarnThread)
        m_pWarnThread->OnWarning(slot, 3, 3);
    exp->m_ExpParaTmp.m_bConnected = false;

    const int listed = gCtrlInfo.m_vecRecover.size();
    if (gCtrlInfo.m_bAutoRecover && listed > 1 && gCtrlInfo.GetIDNum() < listed) {
        UpdateShowExpStates(slot, 17);
        // The last listed slot has no successor, so the chain ends with a plain notice instead of
        // a question.
        if (slot >= listed - 1) {
            gCtrlInfo.m_bAutoRecover = false;
            Notice(tr("组网失败!"));
        } else if (AskNextRecovery(slot, tr("恢复试验失败，是否确定要进入下一试验的恢复?"))) {
            m_iAutoRecoverNext = slot + 1;
        } else {
            // Declining the next recovery ends the chain and opens the networking choice for the
            // shown test.
            gCtrlInfo.m_bAutoRecover = false;
            on_btnConnet_clicked();
        }
        return 1;
    }
    Notice(tr("组网失败!"));
    // Reached only outside a continuing chain; the recovery branch above returns with the line
    // left as it is.
    CloseLineFor(slot);
    gCtrlInfo.m_bAutoRecover = false;
    return 1;
}
