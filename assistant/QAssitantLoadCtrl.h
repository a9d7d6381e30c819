#pragma once

#include "CAssistantPack.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

class CAssistantLink;
class CZEVExp;

// The assistant link's controller: the upload of the test shown in the main
// window to the phone application over the phone's Wi-Fi hotspot. It holds
// the link's state, the connection, the task the phone issued and the counters
// of the transfer; it builds the frames and runs the send sequence (Send),
// which the sending thread (QAssitantThread) calls again and again.
//
// Threads: the GUI thread builds it, resets it (Init, before a sending thread
// starts) and sends the notifications (NotifyInfo, HeartTimeOut, Finish); the
// sending thread links and sends. Every flag and counter both may touch is
// atomic; the connection is created and released only under m_mutexSock, which
// the GUI's cancel takes too.
class QAssitantLoadCtrl : public QObject
{
    Q_OBJECT

public:
    enum
    {
        PORT = 5555,
        HEART_MS = 2000,
        WAIT_PARA = 100,  // parameter and end frames: 300 ms for the reply, never reconnects
        WAIT_FRAME = 3000 // data, log and heartbeat frames: 9 s for the reply
    };
    // SendPacket kinds.
    enum
    {
        PACK_PARA = 1,
        PACK_DATA = 2,
        PACK_HEART = 3,
        PACK_END = 4,
        PACK_LOG = 6
    };
    // The progress words of an ended test.
    enum
    {
        EXP_ENDED = 262,
        EXP_CLOSED = 263
    };

    using LinkFactory = std::function<CAssistantLink*()>;
    using GateWayFn = std::function<QString()>;

    explicit QAssitantLoadCtrl(QObject* parent = nullptr);
    // Releases the connection. The owner has finished and waited for the
    // sending thread before.
    ~QAssitantLoadCtrl() override;

    // Reset for a new transfer: no connection, no task, counters 0, flags clear.
    // Only while no sending thread runs.
    void Init();
    // Links to the hotspot's gateway on PORT, or else to the fallback address:
    // 1 linked, 0 not. Sending thread.
    int DoLink();
    // 1 when the connection is up; else connects to address and port: 1 up, 0 not.
    int IsComLink(QString address, int port);
    // The arrival handler: bytes the connection took in while no task was
    // issued. Runs on the sending thread inside the connection's waits.
    void OnReadyRead(const QByteArray& bytes);
    // Takes a task frame (at least 22 bytes): a non-empty pile issues the task.
    void ParseTaskTag(const unsigned char* frame, int length);
    void SetStop(bool stop);
    // Ends every loop and wait of the send sequence.
    void Finish();
    // Totals of the shown test's readings and log entries.
    void CalcDataTotal();
    // Releases the connection.
    void DoFinished();

    // The send sequence, on the sending thread: 1 transfer complete, 7 nothing
    // more now, -4 no task yet, -1 no connection, -2/-3 of an exchange.
    int Send();
    QString SendState(int n) const;
    // One exchange: 1 acknowledged, 0 resend asked, -1 nothing built / no task /
    // no connection after Finish, -2 no fitting reply, -3 stopped, -4 heartbeat asked.
    int SendPacket(int kind);

    // Frame builders into a buffer of at least CAssistantPack::BUF_LEN bytes.
    int PacketDataHead(unsigned char* buf, int taskNumber, int sequence, int frameCounter, int bodyLength);
    int PacketBasicInfo(unsigned char* buf, int sequence, int frameCounter, int bodyLength, bool isEnd);
    // Data frame of the current data index; updates the stage and record-in-stage.
    int PacketData(unsigned char* buf, int spare1 = 0, int spare2 = 0);
    int PacketLog(unsigned char* buf);
    int PacketPara(unsigned char* buf, bool isEnd);

    // Settings: the address a phone hotspot usually gives itself, tried when
    // the gateway of the joined network does not answer; and whether a reply
    // or task whose head sum is wrong is refused (it is always logged).
    void SetFallBack(const QString& address);
    QString FallBack() const;
    // The phone application's port (PORT unless set otherwise).
    void SetPort(int port);
    int Port() const;
    std::atomic<bool> m_bRejectBadSum;

    // Seams: how a connection is made (the TCP client by default) and where
    // the gateway of the joined hotspot comes from (the Wi-Fi set-up's join).
    void SetLinkFactory(const LinkFactory& factory);
    void SetGateWay(const GateWayFn& gateWay);

    QString TaskPile() const;
    int TaskNumber() const;
    // The address the link actually reached; empty while not linked.
    QString LinkedAddress() const;
    bool HasLink() const;

    // State shared by the two threads.
    std::atomic<bool> m_bLinkUp;
    std::atomic<bool> m_bEnded;
    std::atomic<bool> m_bFinished;
    std::atomic<bool> m_bTaskIssued;
    std::atomic<bool> m_bStop;
    std::atomic<int> m_nFrameCount;
    std::atomic<int> m_nDataIndex;
    std::atomic<bool> m_bParaOK;
    std::atomic<bool> m_bHeartDue;
    std::atomic<int> m_nDataTotal;
    std::atomic<int> m_nLogTotal;
    std::atomic<int> m_nSkipLogs;
    std::atomic<int> m_nLogIndex;
    std::atomic<bool> m_bDataDone;
    std::atomic<bool> m_bLogDone;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bStopRequest;
    std::atomic<int> m_nStage;
    std::atomic<int> m_nInStage;

public slots:
    // Heartbeat timer: a heartbeat is due while linked and not ended.
    void HeartTimeOut();
    // 1 pause, 2 resume, 3 stop.
    void NotifyInfo(int sign);
    void OndisConnectTcpSocket();

signals:
    void signalIssuedTask(QString strBolt, int iTaskNum);
    void SetGPRSInfo(int id, QString str, bool flag);
    void signalSend(unsigned char* buf, int len);

private:
    // Where each frame of this transfer left the indices when it was sent:
    // entry c belongs to the frame that carried frame counter c.
    struct SentMark
    {
        int nData = 0;
        int nLog = 0;
        int nSkip = 0;
    };

    CZEVExp* ShownExp() const;
    int ShownIndex() const;
    int Progress() const;
    bool Ended() const;
    void Report(int n);
    void SetLink(CAssistantLink* link);
    CAssistantLink* MakeLink();
    void MarkSent();
    // The phone asked for every frame from counter c on: 0 done, -2 when no
    // frame of this transfer carried c.
    int Rewind(int c);
    // The kind byte and sequence byte of a frame written to the phone.
    struct SentFrame
    {
        int nKind = -1; // none yet
        int nSeq = 0;
    };
    // Whether a reply is one the frame of that kind in the send buffer takes
    // as its answer: an acknowledgement of its kind (for a data frame with its
    // sequence byte), a resend request of its kind, or a heartbeat request.
    bool Fits(int kind, const CAssistantPack::Reply& reply) const;
    // Whether a reply is the late answer to the frame written before: of its
    // kind, and for anything but a heartbeat its acknowledgement (for a data
    // frame with its sequence byte).
    static bool LateAnswer(const SentFrame& before, const CAssistantPack::Reply& reply);
    // A heartbeat exchange when one is due; true when one went out.
    bool HeartIfDue();
    // Walks bytes from offset from for a task frame and takes the first with
    // a pile: true when a task was issued; else tail gets where a head cut by
    // the end of the bytes begins (-1: none).
    bool TakeTask(const QByteArray& bytes, int from, int* tail);

    mutable QMutex m_mutexSock; // guards m_pLink against the GUI's cancel
    CAssistantLink* m_pLink;
    mutable QMutex m_mutexTask; // pile text, task number, linked address, settings
    QString m_strTaskPile;
    int m_nTaskNo;
    QString m_strLinked;
    QString m_strFallBack;
    int m_nPort;
    LinkFactory m_linkFactory;
    GateWayFn m_gateWay;

    // Sending thread only.
    QByteArray m_arrival;         // the end of the arrivals so far, holding heads still arriving
    QVector<int> m_arrivalStarts; // where in m_arrival each of those heads begins
    QVector<SentMark> m_vecSent;
    SentFrame m_lastSent; // the frame written last
    unsigned char m_sendBuf[CAssistantPack::BUF_LEN];
    unsigned char m_recvBuf[CAssistantPack::BUF_LEN];
};
