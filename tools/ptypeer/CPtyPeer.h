#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <thread>

// The far end of a serial line: a pseudo-terminal pair whose master side is
// driven by a peer thread, and whose slave side the program opens as if it were
// "/dev/ttyS1" or "/dev/ttyS2".
//
// Both sides are put in raw mode at once (cfmakeraw): otherwise the slave's line
// discipline buffers input up to a line end, echoes it back and translates
// CR/LF, and binary frames never arrive as sent.
//
// Typical use (under a TestRoot, which moves the path root into a temp dir):
//
//     CPtyPeer peer;
//     QVERIFY(peer.IsValid());
//     QVERIFY(peer.LinkAs("/dev/ttyS1"));        // <root>/dev/ttyS1 -> /dev/pts/N
//     peer.AddReply(QByteArray());               // first request: stay silent
//     peer.AddReply(QByteArray::fromHex("1043010044 16"));  // second: answer
//     peer.Start();
//     QCom com; com.OpenPort("/dev/ttyS1", 4800); ...
//     peer.Requests();                           // what the program sent
//
// Requests are cut from the received stream by the framer: by default a request
// ends when the line has been quiet for QuietMs() milliseconds (every write of
// the program arrives in one piece); SetFramer installs a shape rule instead
// (DataBoxFramer for the data-box line). A program on a virtual clock sends its
// retries faster than any quiet gap, so such tests need a shape rule.
// Each request is answered by the next scripted reply (AddReply) or, once the
// script is used up, by the responder (SetResponder); with neither the peer
// stays silent. Replies may be delayed and may be sent in pieces.
//
// All members may be called from the test thread while the peer thread runs.
class CPtyPeer
{
public:
    // Length of a whole request at the start of buffered bytes, 0 when more
    // bytes are needed, or -n to throw away n leading bytes (line noise).
    using Framer = std::function<int(const QByteArray& buffered)>;
    // Answer to one request (empty: stay silent).
    using Responder = std::function<QByteArray(const QByteArray& request)>;

    // One scripted answer: bytes after delayMs; with chunk > 0 written in
    // pieces of that many bytes, chunkGapMs apart.
    struct Reply
    {
        QByteArray bytes;
        int delayMs = 0;
        int chunk = 0;
        int chunkGapMs = 0;
    };

    CPtyPeer();
    ~CPtyPeer();

    bool IsValid() const { return m_master >= 0; }
    // The slave's device name ("/dev/pts/N").
    QString SlaveName() const { return m_slaveName; }
    int MasterFd() const { return m_master; }

    // Makes the instrument path (for example "/dev/ttyS1") under the current
    // path root (CPaths::Fixed) a symbolic link to the slave, creating folders.
    bool LinkAs(const QString& absolutePath);

    void SetFramer(Framer framer);
    // Cuts data-box frames: short 10 C A D CS 16 (six bytes) and long
    // 68 L L 68 ... CS 16 (L + 6 bytes); anything else is thrown away byte by byte.
    static Framer DataBoxFramer();
    void SetResponder(Responder responder);
    void AddReply(const QByteArray& bytes, int delayMs = 0);
    void AddReply(const Reply& reply);
    void SetQuietMs(int ms) { m_quietMs = ms; }
    int QuietMs() const { return m_quietMs; }

    // Starts and stops the peer thread (the destructor stops it).
    void Start();
    void Stop();

    // Writes bytes to the program at once, outside any script.
    bool Send(const QByteArray& bytes);
    // Closes the master side: the program sees its line gone (a pulled cable).
    void Hangup();

    // Requests cut so far, all bytes received, and waiting for a count of
    // requests (true when reached within timeoutMs of wall-clock time).
    QVector<QByteArray> Requests() const;
    QByteArray Received() const;
    bool WaitForRequests(int count, int timeoutMs) const;
    // Forgets received bytes and requests (the script stays).
    void ClearReceived();

    // Raw termios on any terminal descriptor (both sides of the pair use it).
    static bool MakeRaw(int fd);

private:
    CPtyPeer(const CPtyPeer&) = delete;
    CPtyPeer& operator=(const CPtyPeer&) = delete;

    void Run();
    void Answer(const QByteArray& request);
    void WriteAll(const QByteArray& bytes);

    int m_master = -1;
    int m_slave = -1; // held open so the pair stays up while the program reopens its side
    QString m_slaveName;
    std::atomic<int> m_quietMs{10};

    mutable QMutex m_mutex;
    Framer m_framer;
    Responder m_responder;
    QVector<Reply> m_script;
    QVector<QByteArray> m_requests;
    QByteArray m_received;
    QByteArray m_pending;

    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRunning{false};
    QMutex m_writeMutex;
};
