/*
 * Serves ID requests by polling: the owner's calls store a kind and a value and clear the pause
 * flag, and run picks them up, passes them to ServeRequest and emits the outcome. ServeRequest
 * repeats ServeRound while replies come but none is accepted. Each round takes the bus lock,
 * reopens the port, builds the request and lets Judge decide on the replies. The flags and the
 * request fields are atomics shared between owner and worker, so the order in which they are
 * written matters.
 */
#include "SetIDWorkThread.h"
#include "CClock.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "QCom.h"

#include <QMutexLocker>

#include <cstdio>

namespace {

const char kPort[] = "/dev/ttyS1";

// Selects the line set-up in ServeRound: host kinds talk in text lines (link type 3) at 9600 baud,
// the others in data-box frames (link type 0) at 4800.
bool IsHostKind(int kind)
{
    return kind == SetIDWorkThread::KIND_READ_HOST || kind == SetIDWorkThread::KIND_WRITE_HOST;
}

// ServeRound treats whatever is not a host kind as a box kind, so a number such as 4 has to be
// stopped before it gets there.
bool IsKnownKind(int kind)
{
    switch (kind) {
    case SetIDWorkThread::KIND_READ_HOST:
    case SetIDWorkThread::KIND_READ_BOX:
    case SetIDWorkThread::KIND_WRITE_HOST:
    case SetIDWorkThread::KIND_WRITE_BOX:
    case SetIDWorkThread::KIND_READ_SUBNODE:
    case SetIDWorkThread::KIND_WRITE_SUBNODE:
        return true;
    default:
        return false;
    }
}

void Print(const char* text)
{
    printf("%s\n", text);
    fflush(stdout);
}

} // namespace

SetIDWorkThread::SetIDWorkThread(QObject* parent)
    : QThread(parent), m_bPause(true), m_bFinish(false), m_nType(0), m_nValue(0)
{
}

// Destroying a running QThread aborts the program, hence the wait. It can last a whole round,
// because the finish flag is not looked at inside one.
SetIDWorkThread::~SetIDWorkThread()
{
    if (isRunning()) {
        Finish();
        Continue();
        ZevWaitThread(this);
    }
}

// The flags are set before start() because the worker reads them at once. A request queued before
// this call is paused again, so requests must follow it.
void SetIDWorkThread::Start()
{
    m_bPause = true;
    m_bFinish = false;
    start();
}

void SetIDWorkThread::GetID(int kind)
{
    // Kind first: the worker released by the pause flag must see the new request.
    m_nType = kind;
    m_bPause = false;
}

// Kind and value are both stored before the flag drops; the worker reads them only after seeing it
// clear and so gets the matching pair.
void SetIDWorkThread::SetID(int kind, int value)
{
    m_nType = kind;
    m_nValue = value;
    m_bPause = false;
}

// Releases the worker with whatever kind and value are stored, so without a new request the last
// one is served again, unless finish is set.
void SetIDWorkThread::Continue()
{
    m_bPause = false;
}

// Does not interrupt a request being served; it only holds back the next one.
void SetIDWorkThread::Pause()
{
    m_bPause = true;
}

void SetIDWorkThread::Finish()
{
    m_bFinish = true;
}

void SetIDWorkThread::run()
{
    for (;;) {
        // Tested before the pause flag, so a paused worker leaves as well.
        if (m_bFinish) {
            Print("####### sExit Thread In!");
            return;
        }
        if (m_bPause) {
            ZevSleep(WAIT_MS);
            continue;
        }
        // A copy, so that SetValue names the kind that was served even if m_nType changes
        // meanwhile.
        const int kind = m_nType;
        const int result = ServeRequest(kind, m_nValue);
        // Waiting again before the owner hears of the result: its next
        // request, sent on SetValue, must not be overwritten by this pause.
        m_bPause = true;
        emit SetValue(kind, result);
    }
}

// The bus lock is taken per round, so other users of the line can get in between two rounds. At
// most 3 rounds of 2 tries make 6 exchanges.
int SetIDWorkThread::ServeRequest(int kind, int value)
{
    // No owner issues another kind; it is refused without touching the port
    // or the routing.
    if (!IsKnownKind(kind))
        return -1;
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        if (m_bFinish)
            return -1;
        int result = -1;
        if (ServeRound(kind, value, &result) == RoundDone)
            return result;
    }
    return -1;
}

SetIDWorkThread::RoundResult SetIDWorkThread::ServeRound(int kind, int value, int* result)
{
    *result = -1;
    // The data-box line and this port are the same device: hold the bus for
    // the whole round, routing switches included.
    CZevMutexLocker lock(&gCtrlInfo.m_mutexCom);

    // The object is created once and then reused; OpenPort below releases the descriptor that
    // ClosePort leaves open.
    if (!myInistCom)
        myInistCom = new QCom;
    else
        myInistCom->ClosePort();

    int opened = 0;
    if (IsHostKind(kind)) {
        SetInistType(0);
        SetConnectType(0);
        myInistCom->SetType(3);
        myInistCom->m_time.SetTime(800, 800);
        opened = myInistCom->OpenPort(kPort, 9600);
    } else {
        SetConnectType(1);
        myInistCom->SetType(0);
        myInistCom->m_time.SetTime(800, 800);
        opened = myInistCom->OpenPort(kPort, 4800);
    }
    // A port that does not open settles the request: RoundDone with -1, and no further round is
    // tried.
    if (opened != 1) {
        if (kind == KIND_READ_HOST)
            Print("myInistCom->OpenPort Faild!");
        return RoundDone;
    }

    unsigned char tx[32] = {0};
    int txLen = 0;
    switch (kind) {
    case KIND_READ_HOST:
        txLen = m_myPack.PackReadHostID(tx);
        break;
    case KIND_WRITE_HOST:
        txLen = m_myPack.PackWriteHostID(tx, value);
        break;
    case KIND_READ_BOX:
        txLen = m_myPack.PackReadBoxID(tx);
        break;
    case KIND_WRITE_BOX:
        txLen = m_myPack.PackWriteBoxID(tx, value);
        break;
    case KIND_READ_SUBNODE:
        txLen = m_myPack.PackReadSubNode(tx);
        break;
    case KIND_WRITE_SUBNODE:
        txLen = m_myPack.PackWriteSubNode(tx, value);
        break;
    default:
        return RoundDone;
    }

    // Only the last try counts: a refused reply followed by silence ends the request with -1,
    // while silence followed by a refused reply asks for another round.
    bool lastUnanswered = false;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        unsigned char rx[320] = {0};
        int rxLen = 0;
        // SendData itself sends up to three times, so two unanswered tries put the request on the
        // line six times.
        const int got = myInistCom->SendData(tx, txLen, rx, &rxLen, TIMEOUT_MS);
        if (got <= 0 || rxLen <= 0 || rxLen > int(sizeof(rx))) {
            // Pausing before clearing gives a late reply time to arrive and be discarded, so that
            // the next try does not read it as its own.
            ZevSleep(myInistCom->m_time.nRetryWait);
            myInistCom->ComClearBuf();
            lastUnanswered = true;
            continue;
        }
        lastUnanswered = false;
        const int verdict = Judge(kind, rx, rxLen, result);
        if (verdict == 1)
            return RoundDone;
        // A deciding failure, which for the known kinds only a host write can give, ends the
        // request without using the remaining try.
        if (verdict < 0) {
            *result = -1;
            return RoundDone;
        }
    }
    if (lastUnanswered) {
        if (kind == KIND_READ_SUBNODE)
            Print("Error!!!!");
        *result = -1;
        return RoundDone;
    }
    return RoundAgain;
}

// Writes *result only when it accepts a reply, so a refused one leaves the -1 set by ServeRound.
// The verdict of UnPackHostWrite is passed on as it is; for the other kinds anything but 1 becomes
// 0, which allows another try.
int SetIDWorkThread::Judge(int kind, const unsigned char* reply, int len, int* result)
{
    int id = 0;
    switch (kind) {
    case KIND_READ_HOST:
        if (m_myPack.UnPackHostID(reply, len, id) == 1) {
            *result = id;
            return 1;
        }
        return 0;
    case KIND_WRITE_HOST: {
        const int verdict = m_myPack.UnPackHostWrite(reply, len);
        if (verdict == 1)
            *result = 0;
        return verdict;
    }
    case KIND_READ_BOX:
        if (m_myPack.UnPackBoxID(reply, len, id) == 1) {
            *result = id;
            return 1;
        }
        return 0;
    case KIND_WRITE_BOX:
    case KIND_WRITE_SUBNODE:
        if (m_myPack.UnPackBoxAck(reply, len) == 1) {
            *result = 0;
            return 1;
        }
        return 0;
    case KIND_READ_SUBNODE: {
        // The number is read from the same acknowledgement that confirms box writes, through the
        // unpacker's third argument.
        int subNode = 0;
        if (m_myPack.UnPackBoxAck(reply, len, &subNode) == 1) {
            *result = subNode;
            return 1;
        }
        return 0;
    }
    default:
        return -1;
    }
}
