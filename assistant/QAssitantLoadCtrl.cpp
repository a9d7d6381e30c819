/*
 * Sends one test's parameters, readings and logs to a peer on the local network and closes with an
 * end frame. Received bytes are first searched for a task frame, whose number and pile then go
 * into the frames sent. Each call of Send resumes from counters kept in members, and SendPacket
 * builds one frame, waits for its answer and turns it into a result code that Send acts on. A
 * resend request moves those counters back to the marks kept for each frame. Pause, stop and
 * heartbeat requests are flags that the sending loops look at between frames.
 */
#include "QAssitantLoadCtrl.h"

#include "CAssistantSockLink.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGbText.h"
#include "CGlobals.h"
#include "CHotspotJoin.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QMutexLocker>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The address an Android phone gives itself as a hotspot.
const char* const kDefaultFallBack = "192.168.43.1";
const int kPauseLookMs = 10;

QString DefaultGateWay()
{
    std::unique_ptr<CHotspotJoin> join(CHotspotJoin::Create());
    return join->GateWay();
}

} // namespace

QAssitantLoadCtrl::QAssitantLoadCtrl(QObject* parent)
    : QObject(parent), m_bRejectBadSum(false), m_bLinkUp(false), m_bEnded(false), m_bFinished(false),
      m_bTaskIssued(false), m_bStop(false), m_nFrameCount(0), m_nDataIndex(0), m_bParaOK(false),
      m_bHeartDue(false), m_nDataTotal(0), m_nLogTotal(0), m_nSkipLogs(0), m_nLogIndex(0), m_bDataDone(false),
      m_bLogDone(false), m_bPause(false), m_bStopRequest(false), m_nStage(1), m_nInStage(1), m_pLink(nullptr),
      m_nTaskNo(0), m_strFallBack(QString::fromLatin1(kDefaultFallBack)), m_nPort(PORT)
{
    std::memset(m_sendBuf, 0, sizeof(m_sendBuf));
    std::memset(m_recvBuf, 0, sizeof(m_recvBuf));
    Init();
}

QAssitantLoadCtrl::~QAssitantLoadCtrl()
{
    SetLink(nullptr);
}

// Takes the counters, progress flags and kept bytes back to the start of a transfer. The fallback
// address, port, link factory, gateway function and m_bRejectBadSum are left as they are, so they
// may be set before or after this call.
void QAssitantLoadCtrl::Init()
{
    // A connection an earlier link left open goes: a new transfer links afresh.
    SetLink(nullptr);
    {
        QMutexLocker lock(&m_mutexTask);
        m_strTaskPile.clear();
        m_nTaskNo = 0;
        m_strLinked.clear();
    }
    m_bTaskIssued = false;
    m_bStop = false;
    m_nFrameCount = 0;
    m_nDataIndex = 0;
    m_bParaOK = false;
    m_bHeartDue = false;
    m_nDataTotal = 0;
    m_nLogTotal = 0;
    m_nSkipLogs = 0;
    m_nLogIndex = 0;
    m_bDataDone = false;
    m_bLogDone = false;
    m_bPause = false;
    m_bStopRequest = false;
    m_nStage = 1;
    m_nInStage = 1;
    m_bLinkUp = false;
    m_bEnded = false;
    m_bFinished = false;
    m_arrival.clear();
    m_arrivalStarts.clear();
    m_vecSent.clear();
    m_lastSent = SentFrame();
}

void QAssitantLoadCtrl::SetFallBack(const QString& address)
{
    QMutexLocker lock(&m_mutexTask);
    m_strFallBack = address;
}

QString QAssitantLoadCtrl::FallBack() const
{
    QMutexLocker lock(&m_mutexTask);
    return m_strFallBack;
}

void QAssitantLoadCtrl::SetPort(int port)
{
    QMutexLocker lock(&m_mutexTask);
    m_nPort = port;
}

int QAssitantLoadCtrl::Port() const
{
    QMutexLocker lock(&m_mutexTask);
    return m_nPort;
}

void QAssitantLoadCtrl::SetLinkFactory(const LinkFactory& factory)
{
    QMutexLocker lock(&m_mutexTask);
    m_linkFactory = factory;
}

void QAssitantLoadCtrl::SetGateWay(const GateWayFn& gateWay)
{
    QMutexLocker lock(&m_mutexTask);
    m_gateWay = gateWay;
}

QString QAssitantLoadCtrl::TaskPile() const
{
    QMutexLocker lock(&m_mutexTask);
    return m_strTaskPile;
}

int QAssitantLoadCtrl::TaskNumber() const
{
    QMutexLocker lock(&m_mutexTask);
    return m_nTaskNo;
}

QString QAssitantLoadCtrl::LinkedAddress() const
{
    QMutexLocker lock(&m_mutexTask);
    return m_strLinked;
}

bool QAssitantLoadCtrl::HasLink() const
{
    QMutexLocker lock(&m_mutexSock);
    return m_pLink != nullptr;
}

// The factory is copied under the lock and called outside it, so it may use this object's locked
// getters without blocking itself. Without a factory, or when it returns null, a socket link is
// made; the caller owns the result and passes it to SetLink.
CAssistantLink* QAssitantLoadCtrl::MakeLink()
{
    LinkFactory factory;
    {
        QMutexLocker lock(&m_mutexTask);
        factory = m_linkFactory;
    }
    CAssistantLink* link = factory ? factory() : nullptr;
    return link ? link : new CAssistantSockLink;
}

void QAssitantLoadCtrl::SetLink(CAssistantLink* link)
{
    CAssistantLink* old;
    {
        // SetStop cancels the connection while it holds this mutex, so the swap waits for such a
        // call to finish and the old connection is not deleted under it.
        QMutexLocker lock(&m_mutexSock);
        old = m_pLink;
        m_pLink = link;
    }
    // Only the sending thread (or the GUI while none runs) uses the connection,
    // so once it is out of m_pLink nobody else can be inside it.
    delete old;
}

// Null when the current index is outside 0 to 2. Callers take that as no test: totals and progress
// become 0 and the frame builders return length 0.
CZEVExp* QAssitantLoadCtrl::ShownExp() const
{
    const int slot = ShownIndex();
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

int QAssitantLoadCtrl::ShownIndex() const
{
    return gCtrlInfo.m_nCurExp;
}

int QAssitantLoadCtrl::Progress() const
{
    CZEVExp* exp = ShownExp();
    return exp ? exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) : 0;
}

bool QAssitantLoadCtrl::Ended() const
{
    const int p = Progress();
    return p == EXP_ENDED || p == EXP_CLOSED;
}

void QAssitantLoadCtrl::Report(int n)
{
    emit SetGPRSInfo(ShownIndex(), SendState(n), true);
}

void QAssitantLoadCtrl::CalcDataTotal()
{
    int data = 0;
    int logs = 0;
    // Both sizes are read under one lock, so they belong to the same moment.
    if (CZEVExp* exp = ShownExp()) {
        QMutexLocker lock(&exp->m_DataMutex);
        data = exp->m_Data.m_vecData.size();
        logs = exp->m_Data.m_vecLog.size();
    }
    m_nDataTotal = qMax(0, data);
    m_nLogTotal = qMax(0, logs);
}

// ---- link ----

int QAssitantLoadCtrl::DoLink()
{
    SetLink(nullptr);
    CAssistantLink* link = MakeLink();
    SetLink(link);
    GateWayFn gateWayFn;
    {
        QMutexLocker lock(&m_mutexTask);
        gateWayFn = m_gateWay;
        m_strLinked.clear();
    }
    const QString gateWay = gateWayFn ? gateWayFn() : DefaultGateWay();
    link->SetPeer(gateWay, Port());
    // Without a joined network there is nobody to ask at the gateway.
    if (!gateWay.trimmed().isEmpty() && !m_bFinished)
        link->Open();
    // IsComLink returns 1 at once if the gateway attempt has connected; otherwise it points the
    // same link object at the fallback address and opens it there. When that fails too, the
    // unconnected link stays in m_pLink.
    if (m_bFinished || IsComLink(FallBack(), Port()) != 1)
        return 0;
    link->SetKeep(true);
    {
        QMutexLocker lock(&m_mutexTask);
        // A re-open after a broken connection goes to this same peer.
        m_strLinked = link->Address();
    }
    m_bLinkUp = true;
    return 1;
}

int QAssitantLoadCtrl::IsComLink(QString address, int port)
{
    CAssistantLink* link = m_pLink;
    if (!link)
        return 0;
    if (link->IsConnected())
        return 1;
    if (m_bFinished)
        return 0;
    link->SetPeer(address, port);
    link->Open();
    return link->IsConnected() ? 1 : 0;
}

void QAssitantLoadCtrl::DoFinished()
{
    m_bLinkUp = false;
    SetLink(nullptr);
}

void QAssitantLoadCtrl::OndisConnectTcpSocket()
{
    DoFinished();
}

// ---- task ----

void QAssitantLoadCtrl::OnReadyRead(const QByteArray& bytes)
{
    // Once a task has been taken, further bytes are ignored until Init clears the flag.
    if (m_bTaskIssued || bytes.isEmpty())
        return;
    // What the last arrivals left of a head still arriving goes in front of
    // the new bytes, however many arrivals it takes. The joined bytes are
    // walked from every place a kept head may begin and from the new bytes'
    // own start as well, so that nothing an earlier arrival announced can
    // swallow them.
    const QByteArray joined = m_arrival + bytes;
    // With 20 kept bytes whose only start is 0 and 15 new bytes, the starts are 0 and 20: the
    // joined 35 bytes are walked from the kept head and then from the first new byte.
    QVector<int> starts = m_arrivalStarts;
    starts << m_arrival.size();
    m_arrival.clear();
    m_arrivalStarts.clear();
    QVector<int> tails;
    for (const int from : qAsConst(starts)) {
        int tail = -1;
        if (TakeTask(joined, from, &tail))
            return;
        // Two walks can stop at the same unfinished head; it is noted once, so the list of starts
        // does not grow with repeated entries.
        if (tail >= 0 && !tails.contains(tail))
            tails << tail;
    }
    if (tails.isEmpty())
        return;
    // Every kept head is shorter than a whole one: at most 30 bytes are kept.
    std::sort(tails.begin(), tails.end());
    // Positions are made relative to the part kept. Tails 12 and 20 in 35 joined bytes keep the 23
    // bytes from 12 on, with starts 0 and 8 for the next arrival.
    m_arrival = joined.mid(tails.first());
    for (const int t : qAsConst(tails))
        m_arrivalStarts << t - tails.first();
}

// Goes from one task head to the next, beginning at from, and returns true once a task has been
// taken. On false, *tail is where an unfinished head begins, or -1 when nothing has to be kept.
bool QAssitantLoadCtrl::TakeTask(const QByteArray& bytes, int from, int* tail)
{
    *tail = -1;
    for (;;) {
        const CAssistantPack::TaskScan scan = CAssistantPack::FindTask(bytes, from);
        if (!scan.bFound) {
            if (scan.nKeepFrom < bytes.size())
                *tail = scan.nKeepFrom;
            return false;
        }
        // A task whose head is not all there is taken on its number and pile;
        // it waits for the rest when its sum is to be checked, or when its
        // pile is blank (the walk goes on behind its whole head).
        if (!scan.bWhole && (m_bRejectBadSum || scan.strPile.isEmpty())) {
            *tail = scan.nAt;
            return false;
        }
        // A wrong sum is logged in either mode; m_bRejectBadSum only decides whether the task is
        // still used.
        if (!scan.bSumOK) {
            const QString text =
                QStringLiteral("assistant link: task frame with a wrong head sum (task %1)%2")
                    .arg(scan.nTask)
                    .arg(m_bRejectBadSum ? QStringLiteral(", refused") : QString());
            qWarning("%s", qPrintable(text));
            if (CZEVExp* exp = ShownExp())
                gCtrlInfo.SaveDebugInfo(text, exp->m_SetInit.m_strPile, exp->m_bRecover);
        }
        if (scan.bSumOK || !m_bRejectBadSum)
            ParseTaskTag(reinterpret_cast<const unsigned char*>(bytes.constData()) + scan.nAt,
                         bytes.size() - scan.nAt);
        if (m_bTaskIssued)
            return true;
        // A task with a blank pile is passed over; one behind it still counts.
        from = scan.nAt + CAssistantPack::HEAD_LEN;
    }
}

// Number and pile are stored even when the pile is blank, but only a pile with text sets
// m_bTaskIssued. TakeTask reads that flag afterwards to learn whether its walk is over.
void QAssitantLoadCtrl::ParseTaskTag(const unsigned char* frame, int length)
{
    if (!frame || length < 22)
        return;
    const int task = CAssistantPack::TaskNumber(frame);
    const QString pile = CAssistantPack::TaskPile(frame);
    {
        QMutexLocker lock(&m_mutexTask);
        m_nTaskNo = task;
        m_strTaskPile = pile;
    }
    if (pile.isEmpty())
        return;
    // Set before the signal, so a slot called directly by the emit already finds the task issued
    // and its number and pile stored.
    m_bTaskIssued = true;
    emit signalIssuedTask(pile, task);
}

// ---- notifications ----

void QAssitantLoadCtrl::HeartTimeOut()
{
    // Only notes that a heartbeat is due. Send puts it on the link between two frames, so it does
    // not cut into an exchange that is waiting for its answer.
    if (m_bLinkUp && !m_bEnded)
        m_bHeartDue = true;
}

// 1 pauses, 2 resumes, 3 stops. A pause can be taken back, while the stop request holds until
// Init; m_bStop, which SetStop raises as well, is lowered again by the next Send.
void QAssitantLoadCtrl::NotifyInfo(int sign)
{
    switch (sign) {
    case 1:
        m_bPause = true;
        break;
    case 2:
        m_bPause = false;
        break;
    case 3:
        m_bStopRequest = true;
        SetStop(true);
        break;
    default:
        break;
    }
}

void QAssitantLoadCtrl::SetStop(bool stop)
{
    // The flag is set before the link is cancelled, so a SendPacket whose exchange breaks off
    // because of the cancel finds it and returns -3, not the -2 of a lost answer.
    m_bStop = stop;
    if (!stop)
        return;
    QMutexLocker lock(&m_mutexSock);
    if (m_pLink)
        m_pLink->Cancel();
}

void QAssitantLoadCtrl::Finish()
{
    // Send lowers m_bStop before it looks at m_bFinished. With this flag set first and the stop
    // raised last, a Send that starts meanwhile either returns at once or still meets the stop.
    m_bFinished = true;
    m_bStopRequest = true;
    m_bParaOK = true;
    m_bDataDone = true;
    m_bLogDone = true;
    m_bPause = true;
    m_bHeartDue = true;
    m_bLinkUp = false;
    m_bEnded = true;
    // Every wait of the connection polls this.
    SetStop(true);
}

// ---- frames ----

int QAssitantLoadCtrl::PacketDataHead(unsigned char* buf, int taskNumber, int sequence, int frameCounter,
                                      int bodyLength)
{
    return CAssistantPack::WriteHead(buf, CAssistantPack::KIND_DATA, CAssistantPack::SUB_FRAME, taskNumber,
                                     TaskPile(), sequence, frameCounter, bodyLength);
}

int QAssitantLoadCtrl::PacketBasicInfo(unsigned char* buf, int sequence, int frameCounter, int bodyLength,
                                       bool isEnd)
{
    return CAssistantPack::WriteHead(buf, CAssistantPack::KIND_PARA,
                                     isEnd ? CAssistantPack::SUB_END : CAssistantPack::SUB_FRAME,
                                     TaskNumber(), TaskPile(), sequence, frameCounter, bodyLength);
}

int QAssitantLoadCtrl::PacketData(unsigned char* buf, int, int)
{
    std::memset(buf, 0, CAssistantPack::BUF_LEN);
    CZEVExp* exp = ShownExp();
    if (!exp)
        return 0;
    const int index = m_nDataIndex;
    Data_Struct reading;
    QVector<float> loads;
    {
        // The reading and the loads up to it are copied out, so the mutex is not held while the
        // stage is worked out and the frame is built.
        QMutexLocker lock(&exp->m_DataMutex);
        const QVector<Data_Struct>& data = exp->m_Data.m_vecData;
        if (index < 0 || index >= data.size())
            return 0;
        reading = data.at(index);
        loads.reserve(index + 1);
        // StageOf gets the history of loads and not just this reading: for index 2 it receives
        // fKongZai of readings 0, 1 and 2.
        for (int k = 0; k <= index; ++k)
            loads << data.at(k).fKongZai;
    }
    const CAssistantPack::Stage stage =
        CAssistantPack::StageOf(loads, exp->m_SetData.m_nJiaZaiTime, exp->m_SetData.m_nXieZaiTime);
    // Kept for SendState, whose texts 4 to 6 name the stage, and the place in it, of the reading
    // packed last.
    m_nStage = stage.nStage;
    m_nInStage = stage.nInStage;
    return CAssistantPack::DataFrame(buf, TaskNumber(), TaskPile(), index, reading, stage, m_nFrameCount,
                                     exp->m_SetSensor.m_bUsed, SENSORNUM, ZevNow().date());
}

int QAssitantLoadCtrl::PacketLog(unsigned char* buf)
{
    std::memset(buf, 0, CAssistantPack::BUF_LEN);
    CZEVExp* exp = ShownExp();
    if (!exp)
        return 0;
    const int index = m_nLogIndex;
    Log_Struct entry;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        const QVector<Log_Struct>& log = exp->m_Data.m_vecLog;
        if (index < 0 || index >= log.size())
            return 0;
        entry = log.at(index);
    }
    return CAssistantPack::LogFrame(buf, TaskNumber(), TaskPile(), entry, m_nFrameCount, ZevNow().date());
}

int QAssitantLoadCtrl::PacketPara(unsigned char* buf, bool isEnd)
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return 0;
    // The end frame is built from ParaText as well, worked out anew at that moment; isEnd and the
    // frame count set it apart from the opening frame.
    const QByteArray text = CGbText::Codec()->fromUnicode(CAssistantPack::ParaText(*exp, TaskPile()));
    return CAssistantPack::ParaFrame(buf, TaskNumber(), TaskPile(), m_nFrameCount, text, isEnd);
}

// ---- exchange ----

void QAssitantLoadCtrl::MarkSent()
{
    // Notes where the counters stood when frame c went out, so that Rewind can return there. The
    // count grows only on an acknowledgement, so a repeated frame overwrites its own mark and adds
    // none.
    const int c = m_nFrameCount;
    if (c < 0)
        return;
    if (m_vecSent.size() <= c)
        m_vecSent.resize(c + 1);
    SentMark& mark = m_vecSent[c];
    mark.nData = m_nDataIndex;
    mark.nLog = m_nLogIndex;
    mark.nSkip = m_nSkipLogs;
}

int QAssitantLoadCtrl::Rewind(int c)
{
    // The latest frame that can be asked for is the one just sent, and it must have a mark.
    // Anything else leaves the counters untouched.
    if (c < 0 || c > m_nFrameCount || c >= m_vecSent.size()) {
        qWarning("assistant link: the phone asked to resend from frame %d, which this transfer never sent",
                 c);
        return -2;
    }
    const SentMark mark = m_vecSent.at(c);
    // The parameters are frame 0 and readings 0, 1 and 2 are frames 1, 2 and 3. If frame 3 is out
    // and the phone asks for 2, the data index returns to 1, the count to 2, and marks 0 and 1
    // remain; reading 1 is sent next.
    m_nDataIndex = mark.nData;
    m_nLogIndex = mark.nLog;
    m_nSkipLogs = mark.nSkip;
    m_nFrameCount = c;
    m_vecSent.resize(c);
    // From the parameter frame on: the next call sends it first.
    if (c == 0)
        m_bParaOK = false;
    // 0 makes the loops of Send go on from the restored counters without advancing them.
    return 0;
}

// A heartbeat code fits a data, log or end frame but not the parameter frame. PACK_HEART is not
// asked about here, since SendPacket lets any reply to a heartbeat through.
bool QAssitantLoadCtrl::Fits(int kind, const CAssistantPack::Reply& reply) const
{
    // Only the kind and code count, and for a data frame's acknowledgement
    // its sequence byte; the counter is read with a resend request alone.
    const bool heart = reply.nCode == CAssistantPack::REPLY_HEART;
    const bool ok = reply.nCode == CAssistantPack::REPLY_OK;
    const bool resend = reply.nCode == CAssistantPack::REPLY_RESEND;
    switch (kind) {
    case PACK_PARA:
        return reply.nKind == CAssistantPack::KIND_PARA && ok;
    case PACK_DATA:
        return heart ||
               (reply.nKind == CAssistantPack::KIND_DATA && (resend || (ok && reply.nSeq == m_sendBuf[22])));
    case PACK_LOG:
        return heart || (reply.nKind == CAssistantPack::KIND_LOG && (ok || resend));
    case PACK_END:
        return heart || (reply.nKind == CAssistantPack::KIND_PARA && (ok || resend));
    default:
        return false;
    }
}

// Tells whether a reply belongs to the frame before the current one. After a reading with sequence
// byte 4, a data acknowledgement carrying 4 is late while the reading with 5 is waiting; a resend
// request is not, and neither is anything when nKind is negative.
bool QAssitantLoadCtrl::LateAnswer(const SentFrame& before, const CAssistantPack::Reply& reply)
{
    if (before.nKind < 0 || reply.nKind != before.nKind)
        return false;
    // Whatever the phone answers a heartbeat with is that heartbeat's.
    if (before.nKind == 0)
        return true;
    return reply.nCode == CAssistantPack::REPLY_OK &&
           (before.nKind != CAssistantPack::KIND_DATA || reply.nSeq == before.nSeq);
}

// Sends one frame and tells Send how to go on: 1 acknowledged, 0 to be sent again, -1 no frame
// built, no task yet or no link after Finish, -2 no link or no usable answer, -3 stopped, -4
// answered with the heartbeat code.
int QAssitantLoadCtrl::SendPacket(int kind)
{
    std::memset(m_sendBuf, 0, sizeof(m_sendBuf));
    std::memset(m_recvBuf, 0, sizeof(m_recvBuf));
    if (m_bStop)
        return -3;

    int len = 0;
    int wait = WAIT_FRAME;
    switch (kind) {
    case PACK_PARA:
    case PACK_END:
        len = PacketPara(m_sendBuf, kind == PACK_END);
        wait = WAIT_PARA;
        break;
    case PACK_DATA:
        len = PacketData(m_sendBuf);
        break;
    case PACK_LOG:
        len = PacketLog(m_sendBuf);
        break;
    case PACK_HEART:
        len = CAssistantPack::Heartbeat(m_sendBuf);
        break;
    default:
        return -1;
    }
    if (len <= 0)
        return -1;

    // What went before this frame, whose answer may still be on its way.
    const SentFrame before = m_lastSent;
    // Byte 0 is the frame's kind and byte 22 the sequence byte that a data acknowledgement has to
    // repeat. Heartbeats are recorded too, so that the next frame can recognise their late
    // answers.
    m_lastSent.nKind = m_sendBuf[0];
    m_lastSent.nSeq = m_sendBuf[22];

    CAssistantLink* link = m_pLink;
    // Until a task is issued no reply is judged: the bytes handed to the callback go to
    // OnReadyRead, which looks for the task. Send gets here with a heartbeat only.
    if (!m_bTaskIssued) {
        if (link)
            link->Send(m_sendBuf, len, [this](const QByteArray& bytes) { OnReadyRead(bytes); });
        return -1;
    }
    if (!link)
        return m_bFinished ? -1 : -2;

    // A late reply to an earlier frame must not pass for the answer to this one.
    link->Discard();
    // A heartbeat has no place in the frame count, so it leaves no mark to rewind to.
    if (kind != PACK_HEART)
        MarkSent();
    // One window covers all the waiting for this frame. With a wait of 100 ms it is 300 ms; if a
    // late answer is passed over after 120 ms, Listen gets the remaining 180, so late replies
    // cannot keep the loop going for good.
    const qint64 deadline = ZevMsecs() + 3LL * wait;
    int got = 0;
    if (link->Exchange(m_sendBuf, len, m_recvBuf, &got, wait) == -1) {
        emit SetGPRSInfo(ShownIndex(), SendState(14), true);
        // A broken exchange counts as nothing received, so the checks below return -2, or -3 if a
        // stop was set.
        got = 0;
    }
    CAssistantPack::Reply reply;
    for (;;) {
        // A stop during the wait ends it: what came, if anything, is not looked at.
        if (m_bStop)
            return -3;
        if (got < CAssistantPack::HEAD_LEN)
            return -2;
        reply = CAssistantPack::ReadReply(m_recvBuf, got);
        if (kind == PACK_HEART || Fits(kind, reply))
            break;
        // The late answer to the frame before (a heartbeat's, or the
        // acknowledgement of the reading before after a resend) is passed
        // over: this frame's answer may still come within its window. Any
        // other reply that does not fit is this frame's, and refused.
        if (!LateAnswer(before, reply))
            return -2;
        const qint64 left = deadline - ZevMsecs();
        if (left <= 0)
            return -2;
        // Cleared so that bytes of the reply passed over are not read as part of the next one.
        std::memset(m_recvBuf, 0, sizeof(m_recvBuf));
        got = 0;
        if (link->Listen(m_recvBuf, &got, static_cast<int>(left)) != 1)
            got = 0;
    }
    // m_bRejectBadSum starts as false, so a fitting reply with a wrong sum is logged and still
    // used unless refusal is switched on.
    if (!reply.bSumOK) {
        const QString text = QStringLiteral("assistant link: reply %1,%2 with a wrong head sum%3")
                                 .arg(reply.nKind)
                                 .arg(reply.nCode)
                                 .arg(m_bRejectBadSum ? QStringLiteral(", refused") : QString());
        qWarning("%s", qPrintable(text));
        if (CZEVExp* exp = ShownExp())
            gCtrlInfo.SaveDebugInfo(text, exp->m_SetInit.m_strPile, exp->m_bRecover);
        if (m_bRejectBadSum)
            return -2;
    }

    switch (kind) {
    case PACK_PARA:
        return (reply.nKind == CAssistantPack::KIND_PARA && reply.nCode == CAssistantPack::REPLY_OK) ? 1 : -2;
    case PACK_DATA:
        if (reply.nKind == CAssistantPack::KIND_DATA && reply.nCode == CAssistantPack::REPLY_OK)
            return reply.nSeq == m_sendBuf[22] ? 1 : -2;
        if (reply.nKind == CAssistantPack::KIND_DATA && reply.nCode == CAssistantPack::REPLY_RESEND)
            return Rewind(reply.nCounter);
        return reply.nCode == CAssistantPack::REPLY_HEART ? -4 : -2;
    case PACK_LOG:
        if (reply.nKind == CAssistantPack::KIND_LOG && reply.nCode == CAssistantPack::REPLY_OK)
            return 1;
        if (reply.nKind == CAssistantPack::KIND_LOG && reply.nCode == CAssistantPack::REPLY_RESEND)
            return Rewind(reply.nCounter);
        return reply.nCode == CAssistantPack::REPLY_HEART ? -4 : -2;
    case PACK_END:
        if (reply.nKind == CAssistantPack::KIND_PARA && reply.nCode == CAssistantPack::REPLY_OK)
            return 1;
        // There is no rewind here, unlike for readings and logs: Send simply sends the end frame
        // again.
        if (reply.nKind == CAssistantPack::KIND_PARA && reply.nCode == CAssistantPack::REPLY_RESEND)
            return 0;
        return reply.nCode == CAssistantPack::REPLY_HEART ? -4 : -2;
    default:
        return -2; // a heartbeat's reply is not used
    }
}

// ---- send sequence ----

bool QAssitantLoadCtrl::HeartIfDue()
{
    // The flag is cleared after the exchange, so a timeout during the heartbeat's own wait does
    // not call for a second one. The result of the heartbeat is not used; true makes the loops
    // check pause, stop and finish again, as these may have changed during the wait.
    if (!m_bHeartDue)
        return false;
    SendPacket(PACK_HEART);
    m_bHeartDue = false;
    return true;
}

// Carries the transfer as far as it can go now. 1 means the end frame is done, 7 that there is
// nothing more to send for the moment, and a negative value that this call broke off. The position
// is kept in members, so the next call goes on where this one stopped.
int QAssitantLoadCtrl::Send()
{
    SetStop(false);
    if (m_bFinished)
        return -3;
    if (!m_bTaskIssued) {
        if (m_bHeartDue) {
            SendPacket(PACK_HEART);
            m_bHeartDue = false;
        }
        return -4;
    }
    if (!HasLink()) {
        SetLink(MakeLink());
        return -1;
    }
    HeartIfDue();
    if (m_bPause) {
        Report(15);
        return 7;
    }

    if (!m_bParaOK) {
        Report(1);
        for (;;) {
            if (m_bFinished)
                return -3;
            if (HeartIfDue())
                continue;
            if (m_bPause) {
                Report(15);
                ZevSleep(kPauseLookMs);
                continue;
            }
            if (m_bStopRequest) {
                m_bDataDone = true;
                m_bLogDone = true;
                break;
            }
            const int r = SendPacket(PACK_PARA);
            if (r == 1) {
                Report(3);
                // Only an acknowledgement moves the count, so a repeated frame keeps its number:
                // the parameters are frame 0 and the first reading is frame 1.
                ++m_nFrameCount;
                m_nLogIndex = 0;
                break;
            }
            if (r == 0 || r == -4) {
                Report(2);
                continue;
            }
            return r;
        }
    }
    m_bParaOK = true;

    CalcDataTotal();
    const int dataTotal = m_nDataTotal;
    const int logTotal = m_nLogTotal;
    if (dataTotal == 0 && logTotal == 0)
        return 7;

    // While the test runs its last reading is the live row, replaced by every
    // new reading: it is sent only once the test has ended.
    auto dataLimit = [&] { return (Ended() || m_bStopRequest) ? dataTotal : dataTotal - 1; };
    // With 10 readings and the test running the limit is 9, so readings 0 to 8 go out; once the
    // test has ended it is 10. With logs but no readings yet it is -1 and nothing is pending. The
    // loop asks for the limit again each round, so a test that ends meanwhile releases its last
    // counted reading in the same call.
    bool dataPending = m_nDataIndex < dataLimit();
    bool logsPending = m_nLogIndex < logTotal;
    if (m_bStopRequest) {
        m_bDataDone = true;
        m_bLogDone = true;
        dataPending = false;
        logsPending = false;
    }
    if (dataPending)
        Report(4);

    while (dataPending) {
        if (m_bFinished)
            return -3;
        if (m_nDataIndex >= dataLimit())
            break;
        if (HeartIfDue())
            continue;
        if (m_bStopRequest) {
            m_bDataDone = true;
            m_bLogDone = true;
            logsPending = false;
            break;
        }
        if (m_bPause) {
            Report(15);
            ZevSleep(kPauseLookMs);
            continue;
        }
        if (dataTotal == 0)
            break;
        Report(4);
        const int r = SendPacket(PACK_DATA);
        if (r == 1) {
            Report(6);
            ++m_nFrameCount;
            ++m_nDataIndex;
            continue;
        }
        if (r == 0 || r == -4) {
            Report(5);
            // A rewind to frame 0 has cleared m_bParaOK. Leaving the loop here lets the next call
            // begin with the parameter frame and not with a reading.
            if (!m_bParaOK)
                return 7;
            continue;
        }
        return r;
    }
    m_bDataDone = true;
    // A resend request in the data phase may have moved the log index back.
    if (!m_bStopRequest)
        logsPending = m_nLogIndex < logTotal;
    if (logsPending)
        Report(7);

    while (logsPending) {
        if (m_bFinished)
            return -3;
        if (m_nLogIndex >= logTotal)
            break;
        if (HeartIfDue())
            continue;
        if (m_bStopRequest) {
            m_bDataDone = true;
            m_bLogDone = true;
            break;
        }
        if (m_bPause) {
            Report(15);
            ZevSleep(kPauseLookMs);
            continue;
        }
        if (logTotal == 0)
            break;
        // Entries whose type is not 0, 1 or 2 are passed over: the log index moves on but the
        // frame count does not, so the frame numbers have no gap. Types 1, 5, 2 give two frames
        // and one skip.
        int kind = -1;
        if (CZEVExp* exp = ShownExp()) {
            QMutexLocker lock(&exp->m_DataMutex);
            const int i = m_nLogIndex;
            if (i >= 0 && i < exp->m_Data.m_vecLog.size())
                kind = exp->m_Data.m_vecLog.at(i).nType;
        }
        if (kind >= 0 && kind <= 2) {
            const int r = SendPacket(PACK_LOG);
            if (r == 1) {
                Report(9);
                ++m_nFrameCount;
            } else if (r == 0 || r == -4) {
                Report(8);
                if (!m_bParaOK)
                    return 7;
                continue;
            } else {
                return r;
            }
        } else {
            ++m_nSkipLogs;
        }
        ++m_nLogIndex;
    }
    m_bLogDone = true;

    if (!m_bStopRequest) {
        if (!Ended())
            return 7;
        // What the test added after the count goes before the end frame.
        CalcDataTotal();
        // If 10 readings were counted at the start and there are 11 now, this call returns 7, and
        // the next one sends the eleventh ahead of the end frame.
        if (m_nDataTotal > dataTotal || m_nLogTotal > logTotal || m_nLogIndex < m_nLogTotal)
            return 7;
    }
    // A resend request in the log phase may have moved the data index back to an earlier reading;
    // the end frame is then left to a later call.
    if (m_nDataIndex < dataTotal)
        return 7;

    if (!m_bEnded) {
        Report(10);
        // The end frame is repeated while the phone asks for it again or answers with the
        // heartbeat code. Any other failure returns; the counters stay at their ends, so the next
        // call comes back here if the test has added nothing.
        while (!m_bEnded) {
            if (m_bFinished)
                return -3;
            while (m_bHeartDue && !m_bEnded) {
                SendPacket(PACK_HEART);
                m_bHeartDue = false;
            }
            if (m_bFinished)
                return -3;
            if (m_bEnded)
                break;
            const int r = SendPacket(PACK_END);
            if (r == 1) {
                Report(12);
                break;
            }
            if (r == 0 || r == -4) {
                Report(11);
                continue;
            }
            return r;
        }
    }
    // From here on HeartTimeOut asks for no more heartbeats, and a further call does not send the
    // end frame again.
    m_bEnded = true;
    Report(13);
    return 1;
}

// Gives the status text for a code passed to Report; an unknown code gives an empty string.
QString QAssitantLoadCtrl::SendState(int n) const
{
    const QString k = QString::number(m_nStage);
    const QString l = QString::number(m_nInStage);
    switch (n) {
    case 0:
        return tr("无数据需要发送,请等待数据更新!");
    case 1:
        return tr("正发送参数包,等待服务器端确认...");
    case 2:
        return tr("参数包发送失败,重新发送参数包...");
    case 3:
        return tr("参数包发送成功!");
    case 4:
        return tr("正在发送第") + k + tr("级第") + l + tr("条数据!");
    case 5:
        return tr("发送第") + k + tr("级第") + l + tr("条数据失败,重新发送中...");
    case 6:
        return tr("发送第") + k + tr("级第") + l + tr("条数据成功!");
    case 7:
        return tr("正在发送日志包...");
    case 8:
        return tr("日志包发送失败,重新发送!");
    case 9:
        return tr("日志包发送成功!");
    case 10:
        return tr("正在发送结束包,等待服务器端确认...");
    case 11:
        return tr("结束包发送失败,重新发送!");
    case 12:
        return tr("结束包发送成功!");
    case 13:
        return tr("已成功结束数据传输!");
    case 14:
        return tr("网络中断，稍候重试!");
    case 15:
        return tr("暂停发送数据...");
    default:
        return QString();
    }
}
