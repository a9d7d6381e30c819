#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>

class QTcpServer;
class QTcpSocket;
class QObject;

// A simulated phone application of the assistant link: our own test
// equipment, never part of the instrument's program. It listens on 127.0.0.1
// only, in a thread of its own with its own event loop, issues a task to each
// connection and answers every frame it receives the way the phone may:
// acknowledge, ask to resend from a frame counter, ask for a heartbeat, give a
// reply that does not fit, or stay silent. It records every frame.
class CSimPhone
{
public:
    // What a frame is, from its kind and sub-kind.
    enum Type
    {
        HEART,
        PARA,
        DATA,
        LOG,
        END,
        OTHER
    };
    enum Answer
    {
        ACCEPT,
        RESEND,    // code 3 with the given frame counter
        ASK_HEART, // code 8
        GARBLE,    // a reply of the wrong kind
        BAD_SEQ,   // data acknowledged with another sequence byte
        SILENT
    };

    struct Frame
    {
        Type type = OTHER;
        int nKind = 0;
        int nSub = 0;
        int nTask = 0;
        QString strPile;
        int nSeq = 0;
        int nCounter = 0;
        QByteArray body;
        QByteArray raw;
        int nRecord = 0; // data frames: the record number (1-based)
    };

    CSimPhone();
    ~CSimPhone();

    // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
    bool Listen(quint16 port = 0);
    quint16 Port() const;

    // The task issued to each new connection, delayMs after it came; with
    // emptyFirst a task with a blank pile goes first (the instrument ignores it).
    void SetTask(int task, const QString& pile, int delayMs = 0, bool emptyFirst = false);
    // Each new connection first gets a frame head announcing bodyLength bytes
    // of body that never come (-1: none), written before the connection is
    // counted; the task follows as SetTask says.
    void SetJunkHead(int bodyLength);
    // Bytes written to the present connection as they are, handed to the
    // system before this returns.
    void SendRaw(const QByteArray& bytes);
    // The answer to the next frame of that type (then the default again).
    void PushAnswer(Type type, Answer answer, int counter = 0);
    // The answer to every frame of that type while no pushed one is waiting.
    void SetDefault(Type type, Answer answer);
    // Every reply goes this long after its frame came.
    void SetReplyDelay(int ms);
    // Acknowledgements and heartbeat requests carry frame counter 0, as a
    // phone does that reads the counter only in its resend requests.
    void SetZeroCounter(bool zero);
    // Replies with a wrong head sum.
    void SetBadSums(bool bad);
    // Closes the present connection.
    void DropConnection();

    QList<Frame> Frames() const;
    QList<Frame> Frames(Type type) const;
    int Connections() const;
    void ClearFrames();

    // Frames laid out as the link defines them.
    static QByteArray TaskFrame(int task, const QString& pile);
    static QByteArray Reply(int kind, int code, int seq, int counter, bool goodSum = true);
    static Frame Parse(const QByteArray& raw);

private:
    CSimPhone(const CSimPhone&) = delete;
    CSimPhone& operator=(const CSimPhone&) = delete;

    void OnConnection();
    void OnData();
    void Handle(const QByteArray& raw);
    // Runs fn in the phone's own thread and waits for it.
    template <typename Fn> void InThread(Fn fn);

    QThread m_thread;
    QObject* m_pObject = nullptr;
    QTcpServer* m_pServer = nullptr;
    QTcpSocket* m_pClient = nullptr; // the present connection (phone thread)
    QByteArray m_rx;

    mutable QMutex m_mutex; // everything below
    QList<Frame> m_frames;
    QList<QPair<Type, QPair<Answer, int>>> m_pushed;
    Answer m_default[OTHER + 1];
    bool m_bBadSums = false;
    int m_nReplyDelay = 0;
    bool m_bZeroCounter = false;
    int m_nTask = 0;
    QString m_strPile;
    int m_nTaskDelay = 0;
    bool m_bEmptyFirst = false;
    bool m_bHasTask = false;
    int m_nConnections = 0;
    int m_nJunkBody = -1;
    quint16 m_nPort = 0;
};
