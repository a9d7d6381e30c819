/*
 * Uploads one test from a worker thread, pass by pass. In a pass RunPass asks CGprsSchedule what
 * is due, the matching step builds a packet in the shared m_buf, sends it and judges the server's
 * answer, and the returned Outcome leads on to the log step, the pacing wait or straight to the
 * next pass. Progress lives in the test's own cursors, which move on once an item is accepted or
 * has nothing to send, so a failed item is left for a later pass. Other threads steer the loop
 * through the pause and finish flags and the upload word.
 */
#include "GPRSWorkThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsPack.h"
#include "CGprsSchedule.h"
#include "CGprsTables.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QMutexLocker>

#include <cstring>

namespace {

// RunPass writes 322, a project without answers 323 and EndUpload 325; 324 is set elsewhere and
// only compared here.
const int kWordSending = 322;
const int kWordStopped = 323;
const int kWordEndRequested = 324;
const int kWordEnded = 325;

const int kWarnUpload = 6;
const int kWarnCount = 3;

const int kPauseSleepMs = 200;
const int kProjectRetryMs = 3000;
// The pacing wait looks at the finish flag this often, so that a window that
// closes does not wait out a whole pass.
const int kWaitSliceMs = 500;

// The server's verdicts that count as delivered.
bool Accepted(int result)
{
    return result == 0 || result == 1 || result == 29 || result == 32;
}

bool TestEnded(CZEVExp& exp)
{
    const int state = exp.m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    return state == 262 || state == 263;
}

bool ViaRelay()
{
    return gGPRSType == 0 || gGPRSType == 1;
}

// Platforms without a project, log or end packet of their own.
bool Regional(int protocol)
{
    return protocol == 2 || protocol == 3 || protocol == 7 || protocol == 8;
}

QString Red(const QString& text)
{
    return QStringLiteral("<b><font color=red>") + text + QStringLiteral("</font></b>");
}

} // namespace

GPRSWorkThread::GPRSWorkThread(QObject* parent)
    : QThread(parent), m_bRunning(false), m_pExp(nullptr), m_bPause(false), m_bFinish(false), m_nFail(0),
      m_bLastUpdateOk(true), m_nLevel(1), m_nRecord(1), m_bUnloading(false)
{
    std::memset(m_buf, 0, sizeof(m_buf));
}

GPRSWorkThread::~GPRSWorkThread()
{
    // The owner finishes and waits before deleting; this only guards a forgotten wait.
    m_bFinish = true;
    ZevWaitThread(this);
}

void GPRSWorkThread::Start()
{
    // Cleared here and not in run(), so a pause or finish that arrives before the thread gets
    // going still counts.
    m_bFinish = false;
    m_bRunning = false;
    m_bPause = false;
    start(QThread::InheritPriority);
}

void GPRSWorkThread::Pause()
{
    m_bPause = true;
}

void GPRSWorkThread::Continue()
{
    m_bPause = false;
}

void GPRSWorkThread::Finish()
{
    m_bFinish = true;
}

int GPRSWorkThread::GetState() const
{
    return m_bPause ? 0 : 1;
}

int GPRSWorkThread::PacingMs() const
{
    if (gSoftwareType == 2)
        return 500;
    if (m_pExp && TestEnded(*m_pExp) && ViaRelay())
        return 5000;
    return 10000;
}

void GPRSWorkThread::SleepForAgain()
{
    // The pace is read once per wait: 10000 ms makes 20 slices, and a test that ends meanwhile
    // shortens only the next wait.
    for (int left = PacingMs(); left > 0 && !m_bFinish; left -= kWaitSliceMs)
        ZevSleep(std::min(left, int(kWaitSliceMs)));
}

void GPRSWorkThread::run()
{
    m_bRunning = true;
    // Only the thread's own counters restart. The cursors stay in the test, so a new run goes on
    // where the last one stopped.
    m_nFail = 0;
    m_bLastUpdateOk = true;
    m_nLevel = 1;
    m_nRecord = 1;
    m_bUnloading = false;
    while (RunPass()) {
    }
    m_bRunning = false;
}

bool GPRSWorkThread::RunPass()
{
    // The sole place where the loop ends, so a step that sets m_bFinish still completes its pass.
    if (m_bFinish || !m_pExp)
        return false;
    if (m_bPause) {
        ZevSleep(kPauseSleepMs);
        return true;
    }

    // The user's end request (324) may arrive at any moment from the GUI
    // thread; it is never overwritten by "sending".
    CThreadStates& hub = m_pExp->m_ThreadStates;
    int word = hub.m_nGPRSState.load();
    // A failed exchange reloads word: if 321 was read and 324 arrives before the swap, the
    // exchange fails, word becomes 324 and the loop stops without writing.
    while (word != kWordEndRequested && !hub.m_nGPRSState.compare_exchange_weak(word, kWordSending)) {
    }
    if (word != kWordEndRequested)
        emit hub.SetExpState();

    std::memset(m_buf, 0, sizeof(m_buf));
    Outcome outcome;
    switch (CGprsSchedule::TestRecordForGprs(*m_pExp)) {
    case CGprsSchedule::DueProject:
        outcome = ProjectStep();
        break;
    case CGprsSchedule::DueUpdate:
        outcome = UpdateStep();
        break;
    case CGprsSchedule::DueRecord:
        outcome = RecordStep();
        break;
    case CGprsSchedule::DueEnd:
        outcome = EndStep();
        break;
    default:
        outcome = GoLogStep;
        break;
    }
    // LogStep itself answers GoWait or GoNextPass, never GoLogStep, so one check is enough. Passes
    // with nothing else due come here too, which lets the log go out between readings.
    if (outcome == GoLogStep)
        outcome = LogStep();
    if (outcome == GoWait)
        SleepForAgain();
    return true;
}

int GPRSWorkThread::Slot() const
{
    return m_pExp->m_nID;
}

int GPRSWorkThread::Protocol() const
{
    return m_pExp->m_SetGPRS.m_nProtocol;
}

int GPRSWorkThread::Send(int length, bool note)
{
    const int result = gCtrlInfo.SendGPRSData(m_buf, length, Slot(), true);
    if (note && ViaRelay())
        gCtrlInfo.m_nPairState = result == -1 ? -1 : 1;
    return result;
}

void GPRSWorkThread::Info(const QString& text, bool ok)
{
    emit SetGPRSInfo(Slot(), text, ok);
}

void GPRSWorkThread::Fail(const QString& text)
{
    emit SetGPRSInfo(Slot(), Red(text), false);
}

void GPRSWorkThread::Alarm()
{
    emit SetWarning(Slot(), kWarnUpload, kWarnCount);
}

void GPRSWorkThread::SetPlatformFlag()
{
    m_pExp->m_SetGPRS.m_nGprsWork = 1;
}

bool GPRSWorkThread::Delivered(int result)
{
    // 32 is an acceptance that marks the platform's flag.
    if (result == 32)
        SetPlatformFlag();
    return Accepted(result);
}

// Leaves cursor and m_nFail alone, so the same packet is tried again after the pacing wait, with
// no limit on the tries.
GPRSWorkThread::Outcome GPRSWorkThread::Unanswered()
{
    Alarm();
    Fail(tr("服务器无响应,稍候重新发送!"));
    return GoWait;
}

void GPRSWorkThread::EndUpload(bool done)
{
    // Set before the word changes, so whoever reacts to 325 already finds it.
    if (done)
        m_pExp->m_bGprsEndDone = true;
    m_pExp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, kWordEnded, true);
    m_bFinish = true;
    m_nFail = 0;
}

// Meets result 22 by sending the project packet again. That answer is not looked at and no cursor
// moves, so the packet that drew the 22 can follow on the next pass, which starts without a wait.
GPRSWorkThread::Outcome GPRSWorkThread::ProjectAgain()
{
    Info(tr("正发送工程信息,等待服务器端确认……"), true);
    std::memset(m_buf, 0, sizeof(m_buf));
    CGprsPack pack(*m_pExp);
    const int length = pack.PackGPRSFile(m_buf, BufferSize);
    if (length > 0)
        gCtrlInfo.SendGPRSData(m_buf, length, Slot(), true);
    return GoNextPass;
}

// An index outside the readings leaves the last known place standing, so the status texts still
// have numbers to show.
void GPRSWorkThread::Place(int cursor)
{
    bool unloading = m_bUnloading;
    int level = m_nLevel;
    int record = m_nRecord;
    if (CGprsSchedule::GetExpGPRSInfo(*m_pExp, cursor, unloading, level, record) == 0) {
        m_bUnloading = unloading;
        m_nLevel = level;
        m_nRecord = record;
    }
}

QString GPRSWorkThread::Sending() const
{
    return tr("正发送第%1级第%2条记录……").arg(m_nLevel).arg(m_nRecord);
}

QString GPRSWorkThread::Sent() const
{
    return tr("第%1级第%2条记录发送成功!").arg(m_nLevel).arg(m_nRecord);
}

// ---- project ----

GPRSWorkThread::Outcome GPRSWorkThread::ProjectStep()
{
    const int protocol = Protocol();
    // Has to come before the Regional test, which includes 7: this platform does have a project
    // packet.
    if (protocol == 7)
        return ProjectShangHai();
    if (Regional(protocol)) {
        // Nothing is sent here; raising negative cursors to 0 takes the place of a delivered
        // project. A resumed upload at reading 5 keeps its 5.
        if (m_pExp->m_nGprsRecord < 0)
            m_pExp->m_nGprsRecord = 0;
        if (m_pExp->m_nGprsLog < 0)
            m_pExp->m_nGprsLog = 0;
        return GoLogStep;
    }
    return ProjectOwn();
}

GPRSWorkThread::Outcome GPRSWorkThread::ProjectUnanswered()
{
    // The first miss is only noted and retried after 3 seconds; a second one before the count is
    // cleared stops the upload.
    if (m_nFail == 0) {
        Fail(tr("服务器无响应,稍候重新发送!"));
        m_nFail = 1;
    } else {
        Alarm();
        Fail(tr("服务器无响应,传输中止!"));
        // The pause keeps the thread alive for Continue and protects the 323: an unpaused pass
        // would write 322 over it.
        m_bPause = true;
        m_pExp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, kWordStopped, true);
        m_nFail = 0;
    }
    ZevSleep(kProjectRetryMs);
    return GoNextPass;
}

GPRSWorkThread::Outcome GPRSWorkThread::ProjectOwn()
{
    Info(tr("正发送工程信息,等待服务器端确认……"), true);
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = gGPRSHead == 2 ? pack.PackGPRSFile20170624(m_buf, BufferSize)
                                : pack.PackGPRSFile(m_buf, BufferSize);
    }
    const int result = length > 0 ? Send(length) : -1;
    if (result == -1)
        return ProjectUnanswered();
    if (result == 22)
        return ProjectAgain();
    // Both results change the pile number and leave the cursors alone, so the project is still
    // open and the next project packet carries the new number: "12" refused with 24 becomes
    // "12(0)".
    if (result == 24 || result == -5) {
        {
            QMutexLocker lock(&m_pExp->m_DataMutex);
            m_pExp->m_SetInit.m_strPile = CGprsSchedule::NextPileNumber(m_pExp->m_SetInit.m_strPile, result);
        }
        if (result == -5) {
            Alarm();
            Fail(tr("网络中断，稍候重试!"));
            m_nFail = 0;
        }
        return GoLogStep;
    }
    if (!Delivered(result)) {
        Fail(tr("服务器端返回包出错,稍候重发送!"));
        // A refusal is still an answer, so a miss before it and one after it do not add up to a
        // stop.
        m_nFail = 0;
        return GoWait;
    }

    // With this head the project has a second packet, tried up to three times. If it fails, the
    // cursors are not yet set and the next pass starts over with the first packet.
    if (gGPRSHead == 1) {
        bool sent = false;
        for (int i = 0; i < 3 && !sent; ++i) {
            std::memset(m_buf, 0, sizeof(m_buf));
            CGprsPack pack(*m_pExp);
            const int n = pack.PackGPRSFile2(m_buf, BufferSize);
            sent = Delivered(n > 0 ? Send(n) : -1);
        }
        if (!sent)
            return GoNextPass;
    }
    m_pExp->m_nGprsRecord = 0;
    m_pExp->m_nGprsLog = 0;
    Info(tr("工程信息发送成功!"), true);
    m_nFail = 0;
    return GoLogStep;
}

GPRSWorkThread::Outcome GPRSWorkThread::ProjectShangHai()
{
    Info(tr("正发送工程信息,等待服务器端确认……"), true);
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = pack.fn_p_SendFileShangHai(m_buf, BufferSize);
    }
    const int result = length > 0 ? Send(length) : -1;
    if (result == -1)
        return ProjectUnanswered();
    if (result == 0 || result == 1) {
        m_pExp->m_nGprsRecord = 0;
        m_pExp->m_nGprsLog = 0;
        Info(tr("工程信息发送成功!"), true);
        m_nFail = 0;
        return GoLogStep;
    }
    Fail(tr("服务器端返回包出错,稍候重发送!"));
    m_nFail = 0;
    return GoWait;
}

// ---- update of the newest reading ----

GPRSWorkThread::Outcome GPRSWorkThread::UpdateStep()
{
    const int protocol = Protocol();
    // Of the regional platforms only 3 takes changed readings; 2, 7 and 8 go straight to the log.
    if (protocol != 3 && Regional(protocol))
        return GoLogStep;

    const int cursor = m_pExp->m_nGprsRecord;
    int length;
    QString time;
    {
        CGprsPack pack(*m_pExp);
        if (protocol == 3)
            length = pack.PackGPRSDataAnHuiByPile(m_buf, BufferSize, cursor, 2);
        else
            length = pack.PackGPRSData(m_buf, BufferSize, cursor, CGprsPack::ChangedMode(protocol));
    }
    {
        const CGprsTables tables = CGprsTables::Take(*m_pExp);
        if (cursor >= 0 && cursor < tables.vecData.size())
            time = tables.vecData.at(cursor).strTime;
    }
    // Nothing to send passes as accepted, so the reading's time is still noted below.
    const int result = length < 1 ? 1 : Send(length);
    if (result == -1) {
        Fail(tr("服务器无响应,稍候重新发送!"));
        m_bLastUpdateOk = false;
        return GoLogStep;
    }
    if (result == 22)
        return ProjectAgain();
    if (Delivered(result)) {
        // The cursor stays: an update records only the time of the reading it sent.
        m_pExp->m_strGprsLastTime = time;
        if (!m_bLastUpdateOk) {
            Info(QStringLiteral("......"), true);
            m_bLastUpdateOk = true;
        }
        m_nFail = 0;
        return GoLogStep;
    }
    Fail(tr("服务器端返回包出错,稍候重发送!"));
    m_bLastUpdateOk = false;
    m_nFail = 0;
    return GoWait;
}

// ---- new record ----

GPRSWorkThread::Outcome GPRSWorkThread::RecordStep()
{
    switch (Protocol()) {
    case 2:
        return RecordNanjing();
    case 7:
        return RecordText(false);
    case 8:
        return RecordText(true);
    default:
        return RecordOwn();
    }
}

GPRSWorkThread::Outcome GPRSWorkThread::RecordOwn()
{
    const int cursor = m_pExp->m_nGprsRecord;
    Place(cursor);
    // The number is the one after the hide-zero rule, so a reading counted as 0 gets no text.
    if (m_nRecord > 0)
        Info(Sending(), true);
    int length;
    {
        CGprsPack pack(*m_pExp);
        if (Protocol() == 3)
            length = pack.PackGPRSDataAnHuiByPile(m_buf, BufferSize, cursor, 1);
        else
            length = pack.PackGPRSData(m_buf, BufferSize, cursor, CGprsPack::ModeNew);
    }
    // A reading the hide-zero rule keeps back has nothing to send and counts
    // as delivered.
    const int result = length < 0 ? 1 : Send(length);
    if (result == -1)
        return Unanswered();
    if (result == 22)
        return ProjectAgain();
    if (Delivered(result)) {
        m_pExp->m_nGprsRecord = cursor + 1;
        if (length >= 1)
            Info(Sent(), true);
        m_nFail = 0;
        return GoLogStep;
    }
    if (result == -5) {
        Alarm();
        Fail(tr("网络中断，稍候重试!"));
        m_nFail = 0;
        return GoLogStep;
    }
    Fail(tr("服务器端返回包出错,稍候重发送!"));
    Alarm();
    m_nFail = 0;
    return GoWait;
}

GPRSWorkThread::Outcome GPRSWorkThread::RecordText(bool xuzhou)
{
    const int cursor = m_pExp->m_nGprsRecord;
    Place(cursor);
    Info(Sending(), true);
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = xuzhou ? pack.fn_p_SendDataXuZhou(m_buf, BufferSize, cursor)
                        : pack.fn_p_SendDataShangHai(m_buf, BufferSize, cursor);
    }
    const int result = length < 0 ? 1 : Send(length);
    if (result == -1)
        return Unanswered();
    if (result != 0 && result != 1 && result != 29) {
        Fail(tr("服务器端返回包出错,稍候重发送!"));
        Alarm();
        m_nFail = 0;
        return GoWait;
    }
    Info(Sent(), true);
    // Platform 8 may send one reading twice. At cursor 10, an accepted opening with m_byP8Built
    // set puts m_byP8Sent to 1 and stays at 10; a later packet without m_byP8Built moves on to 11.
    if (!xuzhou) {
        m_pExp->m_nGprsRecord = cursor + 1;
    } else if (cursor < CGprsTables::Take(*m_pExp).vecData.size()) {
        // The first reading of a level went out as the level's opening: the
        // same reading goes again as an ordinary record.
        if (m_pExp->m_byP8Built)
            m_pExp->m_byP8Sent = 1;
        else
            m_pExp->m_nGprsRecord = cursor + 1;
    }
    m_nFail = 0;
    return GoLogStep;
}

GPRSWorkThread::Outcome GPRSWorkThread::RecordNanjing()
{
    const int cursor = m_pExp->m_nGprsRecord;
    m_bUnloading = false;
    m_nLevel = 1;
    m_nRecord = 1;
    Place(cursor);
    Info(tr("正发送第%1级第%2条记录,等待手持端确认……").arg(m_nLevel).arg(m_nRecord), true);
    bool logIncluded = false;
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = pack.PackGPRSDataVezozEv(cursor, m_buf, BufferSize, logIncluded);
    }
    // The cursor lies outside the readings: nothing to send. The pacing wait
    // keeps a pass that cannot build from turning into a spin.
    if (length < 0)
        return GoWait;
    const int result = Send(length);
    if (result == -1) {
        Info(tr("手持端没有响应,稍候重新发送!"), false);
        Alarm();
        return GoWait;
    }
    // The Nanjing station answers with a result code: any code of 0 or more,
    // a relay's detail code included, means the record arrived.
    if (result < 0) {
        Info(tr("手持端接收数据错误,稍候重新发送!"), false);
        Alarm();
        SleepForAgain();
        if (result != -5)
            return GoNextPass;
        Alarm();
        Fail(tr("网络中断，稍候重试!"));
        m_nFail = 0;
        return GoLogStep;
    }
    // Called only for its effect: a 32 marks the platform flag, while the verdict was settled
    // above.
    Delivered(result);
    if (cursor < CGprsTables::Take(*m_pExp).vecData.size()) {
        Info(Sent(), true);
        m_pExp->m_nGprsRecord = cursor + 1;
        // The packet carried the log entry as well, so its cursor moves together with the
        // reading's.
        if (logIncluded)
            ++m_pExp->m_nGprsLog;
    }
    return GoLogStep;
}

// ---- end ----

GPRSWorkThread::Outcome GPRSWorkThread::EndStep()
{
    const int protocol = Protocol();
    if (protocol == 7)
        return EndShangHai();
    if (Regional(protocol)) {
        Info(tr("GPRS已成功结束!"), true);
        EndUpload(true);
        return GoNextPass;
    }
    return EndOwn();
}

GPRSWorkThread::Outcome GPRSWorkThread::EndUnanswered()
{
    Alarm();
    // Tries follow each other without a pacing wait until EndTries is reached; EndUpload(false)
    // then leaves m_bGprsEndDone as it was.
    ++m_nFail;
    if (m_nFail < EndTries) {
        Fail(tr("服务器无响应,稍候重新发送!"));
        return GoNextPass;
    }
    // Given up: the packet is not sent again, and the text says so.
    Fail(tr("服务器无响应,传输中止!"));
    EndUpload(false);
    return GoNextPass;
}

GPRSWorkThread::Outcome GPRSWorkThread::EndOwn()
{
    const int decision = m_pExp->m_nGprsEnd;
    // Decision 0 ends without a packet. The log step still runs once, since the loop ends only at
    // the next pass.
    if (decision == 0) {
        Info(tr("已成功结束数据传输!"), true);
        EndUpload(true);
        return GoLogStep;
    }
    if (decision != 1)
        return GoLogStep;

    Info(tr("正在发送结束包,等待服务器端确认……"), true);
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = pack.PackGPRSEnd(m_buf, BufferSize);
    }
    const int result = length > 0 ? Send(length) : -1;
    if (result == -1)
        return EndUnanswered();
    if (result == 22)
        return ProjectAgain();
    if (Delivered(result)) {
        Info(tr("结束包发送成功!"), true);
        EndUpload(true);
        return GoNextPass;
    }
    Alarm();
    m_nFail = 0;
    if (result == -5) {
        Fail(tr("网络中断，稍候重试!"));
        return GoLogStep;
    }
    Fail(tr("服务器端返回包出错,稍候重发送!"));
    return GoWait;
}

GPRSWorkThread::Outcome GPRSWorkThread::EndShangHai()
{
    Info(tr("正在发送结束包,等待服务器端确认……"), true);
    static const unsigned char kLead[4] = {0x2C, 0x00, 0x00, 0x00};
    std::memcpy(m_buf, kLead, sizeof(kLead));
    int length;
    {
        CGprsPack pack(*m_pExp);
        // The body goes behind the four lead bytes and gets four bytes less room. A body of 100
        // bytes is sent as 104; an empty one is not sent, as the length is checked before the 4 is
        // added.
        length = pack.fn_p_SendEndShangHai(m_buf + 4, BufferSize - 4);
    }
    const int result = length > 0 ? Send(length + 4) : -1;
    if (result == -1)
        return EndUnanswered();
    if (result != 0 && result != 1 && result != 29) {
        Alarm();
        Fail(tr("服务器端返回包出错,稍候重发送!"));
        m_nFail = 0;
        return GoWait;
    }
    Info(tr("结束包发送成功!"), true);
    EndUpload(true);
    return GoNextPass;
}

// ---- log ----

GPRSWorkThread::Outcome GPRSWorkThread::LogStep()
{
    // This call may move the log cursor, so the cursor is read only afterwards.
    if (CGprsSchedule::TestLogForGprs(*m_pExp) != 1)
        return GoWait;
    const int protocol = Protocol();
    const CGprsTables tables = CGprsTables::Take(*m_pExp);
    if (Regional(protocol)) {
        // The whole log counts as handled: with 12 entries the cursor goes to 12 and nothing is
        // sent.
        m_pExp->m_nGprsLog = tables.vecLog.size();
        return GoWait;
    }
    const int cursor = m_pExp->m_nGprsLog;
    if (cursor < 0 || cursor >= tables.vecLog.size())
        return GoWait;
    // Refers into the local snapshot, so entries appended by the acquisition cannot pull it away.
    const Log_Struct& entry = tables.vecLog.at(cursor);
    const QString text = entry.strText.trimmed();

    bool send = true;
    if ((protocol == 1 || protocol == 4 || protocol == 5 || protocol == 6 || protocol == 9) &&
        entry.nType != 0)
        send = false;
    if (entry.nType == 5)
        send = false;
    // A text ending in "!" goes out unless its type was ruled out above; one ending in "." goes
    // out on platforms 0 and 10 only. So a type 0 entry "Load added." is sent on 0 and skipped on
    // 1.
    if (send && !text.endsWith(QLatin1Char('!'))) {
        send = text.endsWith(QLatin1Char('.')) && (protocol == 0 || protocol == 10);
        if (send && protocol == 10) {
            const QString masked = QStringLiteral("压力屏蔽");
            // Both the source text and its translation are looked for, as the entry may be in
            // either language.
            send = entry.nType != 2 && !text.contains(masked) && !text.contains(tr("压力屏蔽"));
        }
    }
    if (!send) {
        m_pExp->m_nGprsLog = cursor + 1;
        return GoWait;
    }

    Info(tr("正在发送日志包"), true);
    // A reading may have been packed into the buffer earlier in this pass.
    std::memset(m_buf, 0, sizeof(m_buf));
    int length;
    {
        CGprsPack pack(*m_pExp);
        length = pack.PackGPRSLog(m_buf, BufferSize, cursor);
    }
    if (length < 1) {
        // An entry that gives no packet is passed over, or the log would stop at it for good.
        m_pExp->m_nGprsLog = cursor + 1;
        return GoWait;
    }
    const int result = Send(length);
    if (result == -1)
        return Unanswered();
    if (result == 22)
        return ProjectAgain();
    if (Delivered(result)) {
        m_pExp->m_nGprsLog = cursor + 1;
        Info(tr("日志包发送成功!"), true);
        m_nFail = 0;
        return GoWait;
    }
    Alarm();
    Fail(result == -5 ? tr("网络中断，稍候重试!") : tr("服务器端返回包出错,稍候重发送!"));
    m_nFail = 0;
    return GoWait;
}
