/*
 * Plays the phone's end of a TCP link: it listens on localhost, holds one client at a time, cuts
 * the incoming stream into frames, records them and replies as set. The sockets and the receive
 * buffer live in a thread of their own, which callers enter through InThread; settings and
 * recorded frames are shared under m_mutex instead. Data runs from OnConnection through OnData to
 * Handle, which parses a frame, stores it and chooses the answer. Listen must come before a client
 * can connect.
 */
#include "CSimPhone.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCodec>
#include <QTimer>

namespace {

const int kHead = 31;
const int kMaxBody = 5000 - kHead;

unsigned char Sum(const QByteArray& bytes, int from, int n)
{
    unsigned char s = 0;
    for (int i = from; i < from + n && i < bytes.size(); ++i)
        s = static_cast<unsigned char>(s + static_cast<unsigned char>(bytes.at(i)));
    return s;
}

// Low byte first, and signed: FF FF reads as -1, which is why OnData tests for a negative body
// length. The caller must make sure both bytes exist.
int Int16At(const QByteArray& b, int at)
{
    return static_cast<short>(static_cast<unsigned char>(b.at(at)) |
                              (static_cast<unsigned char>(b.at(at + 1)) << 8));
}

int Int32At(const QByteArray& b, int at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(static_cast<unsigned char>(b.at(at + i))) << (8 * i);
    return static_cast<int>(v);
}

void PutLE(QByteArray& b, int at, quint32 v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

QTextCodec* Gb()
{
    QTextCodec* c = QTextCodec::codecForName("GB2312");
    return c ? c : QTextCodec::codecForLocale();
}

} // namespace

// Runs fn in the serving thread and blocks until it is done, so fn may capture the caller's locals
// by reference. Called from the serving thread itself, it would wait forever for a queued call
// that cannot start; called with m_mutex held, it would deadlock with an fn that locks it, as
// Listen's does.
template <typename Fn> void CSimPhone::InThread(Fn fn)
{
    // The hand-over, both ways, goes through semaphores of ours rather than
    // Qt's blocking connection, so that a race detector sees it too.
    QSemaphore go;
    QSemaphore done;
    QMetaObject::invokeMethod(
        m_pObject,
        [&] {
            go.acquire();
            fn();
            done.release();
        },
        Qt::QueuedConnection);
    go.release();
    done.acquire();
}

CSimPhone::CSimPhone()
{
    for (Answer& a : m_default)
        a = ACCEPT;
    // The thread's object is in place before the thread runs.
    m_pObject = new QObject;
    m_pObject->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("simphone"));
    m_thread.start();
}

CSimPhone::~CSimPhone()
{
    // The sockets are deleted in the thread that serves them, while its event loop still runs. The
    // client goes before the server, which is its parent. Timers still pending have m_pObject as
    // context and lapse with it.
    InThread([this] {
        delete m_pClient;
        m_pClient = nullptr;
        delete m_pServer;
        m_pServer = nullptr;
        delete m_pObject;
        m_pObject = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

bool CSimPhone::Listen(quint16 port)
{
    bool ok = false;
    InThread([this, port, &ok] {
        m_pServer = new QTcpServer(m_pObject);
        ok = m_pServer->listen(QHostAddress::LocalHost, port);
        QObject::connect(m_pServer, &QTcpServer::newConnection, m_pObject, [this] { OnConnection(); });
        QMutexLocker lock(&m_mutex);
        // With port 0 the system picks a free port, which the caller learns from here; after a
        // failed listen this is 0.
        m_nPort = m_pServer->serverPort();
    });
    return ok;
}

quint16 CSimPhone::Port() const
{
    QMutexLocker lock(&m_mutex);
    return m_nPort;
}

// The delay is read when a client connects, but the task and pile when the timer fires, so a call
// in between changes what is sent and not when.
void CSimPhone::SetTask(int task, const QString& pile, int delayMs, bool emptyFirst)
{
    QMutexLocker lock(&m_mutex);
    m_nTask = task;
    m_strPile = pile;
    m_nTaskDelay = delayMs;
    m_bEmptyFirst = emptyFirst;
    m_bHasTask = true;
}

void CSimPhone::SetJunkHead(int bodyLength)
{
    QMutexLocker lock(&m_mutex);
    m_nJunkBody = bodyLength;
}

void CSimPhone::SendRaw(const QByteArray& bytes)
{
    InThread([this, bytes] {
        if (m_pClient) {
            m_pClient->write(bytes);
            m_pClient->flush();
        }
    });
}

// A pushed answer serves one frame of its type, then the default applies again. Types do not block
// each other: with DATA pushed before HEART, a heart frame takes its own entry at once. The
// counter matters only for RESEND.
void CSimPhone::PushAnswer(Type type, Answer answer, int counter)
{
    QMutexLocker lock(&m_mutex);
    m_pushed.append(qMakePair(type, qMakePair(answer, counter)));
}

void CSimPhone::SetDefault(Type type, Answer answer)
{
    QMutexLocker lock(&m_mutex);
    m_default[type] = answer;
}

void CSimPhone::SetZeroCounter(bool zero)
{
    QMutexLocker lock(&m_mutex);
    m_bZeroCounter = zero;
}

void CSimPhone::SetReplyDelay(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_nReplyDelay = ms;
}

void CSimPhone::SetBadSums(bool bad)
{
    QMutexLocker lock(&m_mutex);
    m_bBadSums = bad;
}

void CSimPhone::DropConnection()
{
    InThread([this] {
        if (m_pClient) {
            m_pClient->abort();
            m_pClient->deleteLater();
            m_pClient = nullptr;
        }
        // A half-received frame must not be joined to the first bytes of the next connection.
        m_rx.clear();
    });
}

QList<CSimPhone::Frame> CSimPhone::Frames() const
{
    QMutexLocker lock(&m_mutex);
    // Made whole under the lock: the serving thread appends in place once
    // the caller lets go of a shared copy, and nothing else orders the two.
    auto copy = m_frames;
    copy.detach();
    return copy;
}

QList<CSimPhone::Frame> CSimPhone::Frames(Type type) const
{
    QList<Frame> out;
    for (const Frame& f : Frames())
        if (f.type == type)
            out << f;
    return out;
}

int CSimPhone::Connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_nConnections;
}

void CSimPhone::ClearFrames()
{
    QMutexLocker lock(&m_mutex);
    m_frames.clear();
}

QByteArray CSimPhone::TaskFrame(int task, const QString& pile)
{
    QByteArray f(kHead, '\0');
    f[1] = 1;
    PutLE(f, 2, static_cast<quint32>(task), 4);
    // The field is 16 bytes from index 6; a name that fills it has no closing zero, which Parse
    // allows for.
    const QByteArray name = Gb()->fromUnicode(pile).left(16);
    for (int i = 0; i < name.size(); ++i)
        f[6 + i] = name.at(i);
    f[29] = static_cast<char>(Sum(f, 0, 29));
    return f;
}

QByteArray CSimPhone::Reply(int kind, int code, int seq, int counter, bool goodSum)
{
    QByteArray f(kHead, '\0');
    f[0] = static_cast<char>(kind);
    f[1] = static_cast<char>(code);
    f[22] = static_cast<char>(seq);
    PutLE(f, 25, static_cast<quint32>(counter), 2);
    // Covers bytes 0 to 28, so it is set last. Kind 2, code 5, sequence 4 and counter 300 add up
    // to 2 + 5 + 4 + 44 + 1 = 56; a bad sum is sent as 57.
    f[29] = static_cast<char>(Sum(f, 0, 29) + (goodSum ? 0 : 1));
    return f;
}

CSimPhone::Frame CSimPhone::Parse(const QByteArray& raw)
{
    Frame f;
    f.raw = raw;
    if (raw.size() < kHead)
        return f;
    f.nKind = static_cast<unsigned char>(raw.at(0));
    f.nSub = static_cast<unsigned char>(raw.at(1));
    f.nTask = Int32At(raw, 2);
    const QByteArray pile = raw.mid(6, 16);
    f.strPile = Gb()->toUnicode(pile.left(pile.indexOf('\0') < 0 ? 16 : pile.indexOf('\0')));
    f.nSeq = static_cast<unsigned char>(raw.at(22));
    f.nCounter = Int16At(raw, 25);
    f.body = raw.mid(kHead);
    // Tested first, so an 8 here makes a heart frame whatever the kind.
    if (f.nSub == 8)
        f.type = HEART;
    else if (f.nKind == 1 && f.nSub == 6)
        f.type = PARA;
    else if (f.nKind == 1 && f.nSub == 7)
        f.type = END;
    else if (f.nKind == 2)
        f.type = DATA;
    else if (f.nKind == 3)
        f.type = LOG;
    if (f.type == DATA && raw.size() >= 35)
        f.nRecord = Int32At(raw, 31);
    return f;
}

void CSimPhone::OnConnection()
{
    while (QTcpSocket* s = m_pServer->nextPendingConnection()) {
        // One connection at a time, as the phone application holds it.
        if (m_pClient) {
            m_pClient->abort();
            m_pClient->deleteLater();
        }
        m_pClient = s;
        m_rx.clear();
        QObject::connect(s, &QTcpSocket::readyRead, m_pObject, [this] { OnData(); });
        int junk;
        {
            QMutexLocker lock(&m_mutex);
            junk = m_nJunkBody;
        }
        if (junk >= 0) {
            QByteArray head = Reply(0, 0, 0, 0);
            PutLE(head, 27, static_cast<quint32>(junk), 2);
            // The length at 27 and 28 lies within the bytes Reply has already summed, so the sum
            // is made again. No body follows the head.
            head[29] = static_cast<char>(Sum(head, 0, 29));
            s->write(head);
            s->flush();
        }
        int delay;
        bool has;
        {
            QMutexLocker lock(&m_mutex);
            ++m_nConnections;
            delay = m_nTaskDelay;
            has = m_bHasTask;
        }
        if (!has)
            continue;
        QPointer<QTcpSocket> target(s);
        QTimer::singleShot(delay, m_pObject, [this, target] {
            // The pointer turns null once the socket is deleted; the comparison also catches one
            // that was replaced or dropped but still awaits deletion.
            if (!target || target != m_pClient)
                return;
            int task;
            QString pile;
            bool emptyFirst;
            {
                QMutexLocker lock(&m_mutex);
                task = m_nTask;
                pile = m_strPile;
                emptyFirst = m_bEmptyFirst;
            }
            if (emptyFirst)
                target->write(TaskFrame(task + 1, QStringLiteral("   ")));
            target->write(TaskFrame(task, pile));
        });
    }
}

void CSimPhone::OnData()
{
    if (!m_pClient)
        return;
    m_rx += m_pClient->readAll();
    while (m_rx.size() >= kHead) {
        // TCP may deliver a frame in pieces or several at once, so only whole frames are taken: a
        // body of 10 waits for 41 bytes.
        const int body = Int16At(m_rx, 27);
        // After an impossible length there is no telling where the next frame begins, so
        // everything received is dropped.
        if (body < 0 || body > kMaxBody) {
            m_rx.clear();
            return;
        }
        if (m_rx.size() < kHead + body)
            return;
        const QByteArray raw = m_rx.left(kHead + body);
        m_rx.remove(0, kHead + body);
        Handle(raw);
    }
}

void CSimPhone::Handle(const QByteArray& raw)
{
    const Frame f = Parse(raw);
    Answer answer;
    int counter = f.nCounter;
    bool badSums;
    int delay;
    bool zero;
    {
        QMutexLocker lock(&m_mutex);
        // Stored before the answer is chosen, so frames met with SILENT are recorded too.
        m_frames << f;
        answer = m_default[f.type];
        for (int i = 0; i < m_pushed.size(); ++i) {
            if (m_pushed.at(i).first == f.type) {
                answer = m_pushed.at(i).second.first;
                counter = m_pushed.at(i).second.second;
                m_pushed.removeAt(i);
                break;
            }
        }
        badSums = m_bBadSums;
        delay = m_nReplyDelay;
        zero = m_bZeroCounter;
    }
    // The zero setting does not reach RESEND, which sends the pushed counter or, by default, the
    // frame's own.
    const int own = zero ? 0 : f.nCounter;
    QByteArray reply;
    switch (answer) {
    case ACCEPT:
        reply = Reply(f.nKind, 5, f.nSeq, own, !badSums);
        break;
    case RESEND:
        reply = Reply(f.nKind, 3, f.nSeq, counter, !badSums);
        break;
    case ASK_HEART:
        reply = Reply(f.nKind, 8, f.nSeq, own, !badSums);
        break;
    case GARBLE:
        reply = Reply(9, 5, f.nSeq, own, !badSums);
        break;
    case BAD_SEQ:
        reply = Reply(f.nKind, 5, (f.nSeq + 1) & 0xFF, own, !badSums);
        break;
    case SILENT:
        return;
    }
    if (!m_pClient)
        return;
    if (delay <= 0) {
        m_pClient->write(reply);
        return;
    }
    // Tied to the socket the frame came from, so an answer overtaken by a reconnect is not sent to
    // the new client.
    QPointer<QTcpSocket> target(m_pClient);
    QTimer::singleShot(delay, m_pObject, [target, reply] {
        if (target)
            target->write(reply);
    });
}
