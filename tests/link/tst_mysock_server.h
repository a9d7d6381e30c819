#pragma once

// A scripted TCP peer on 127.0.0.1 for the TCP client's tests, running in its
// own thread with its own event loop, as a real server would. It counts the
// connections it accepted, keeps every byte it received and answers each
// request (once `expect` bytes of it have arrived) with the scripted reply,
// optionally split into chunks with pauses between them.

#include "TestClocks.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>

class TestTcpServer
{
public:
    struct Script
    {
        QList<QByteArray> chunks; // the reply; empty: stay silent
        int delayMs = 0;          // before the first chunk
        int gapMs = 0;            // between chunks
        int expect = 1;           // bytes that make one request
        bool closeAfterReply = false;
        bool closeOnRequest = false; // close instead of answering
        // When above 0, the chunks from this one on wait until the server
        // sees the client's next move (a request on any connection, or a
        // new connection), then follow gapMs apart: an answer that goes on
        // streaming just as the next request goes out, however quick or slow
        // either side runs.
        int holdFrom = 0;
    };

    // Nothing is posted into the server's thread from outside, nor its loop
    // woken from here: the owner's calls go through Run, which the thread
    // takes up on its own timer, and it ends itself.
    TestTcpServer()
    {
        // Made and moved before the thread starts, which the thread then sees.
        m_object = new QObject;
        m_object->moveToThread(&m_thread);
        QObject::connect(
            &m_thread, &QThread::started, m_object, [this]() { Listen(); }, Qt::DirectConnection);
        m_thread.start();
        Run([]() {}); // listening
    }

    ~TestTcpServer()
    {
        Run([this]() {
            delete m_server;
            m_server = nullptr;
            m_object->deleteLater();
            QThread::currentThread()->quit();
        });
        m_thread.wait();
    }

    quint16 Port() const { return m_port.load(); }
    int Accepted() const { return m_accepted.load(); }
    int Requests() const { return m_requests.load(); }
    // Connections still open on the server's side.
    int Open() const { return m_open.load(); }

    QByteArray Received() const
    {
        QMutexLocker locker(&m_mutex);
        return m_received;
    }

    void SetScript(const Script& script)
    {
        QMutexLocker locker(&m_mutex);
        m_script = script;
    }
    void SetReply(const QByteArray& reply, int expect = 1)
    {
        Script s;
        s.chunks << reply;
        s.expect = expect;
        SetScript(s);
    }
    void SetSilent(int expect = 1)
    {
        Script s;
        s.expect = expect;
        SetScript(s);
    }

    // The server closes every open connection now.
    void CloseClients()
    {
        Run([this]() {
            for (QPointer<QTcpSocket>& s : m_clients)
                if (s)
                    s->disconnectFromHost();
        });
    }

    // Stops listening: later connection attempts are refused.
    void StopListening()
    {
        Run([this]() { m_server->close(); });
    }

    // Pauses of the script (the delay and the gaps) are also told to pace,
    // before the chunk they precede is written, so that a virtual clock
    // moves with the script; each chunk is in the client's queue before the
    // next pause is told.
    void SetPace(const std::function<void(int ms)>& pace)
    {
        QMutexLocker locker(&m_mutex);
        m_pace = pace;
    }

    // Nothing more comes from this server unless the client sends: no chunk
    // is scheduled, no connection waits to be taken, and every connection has
    // its input read and answered and its output taken by the client.
    bool Idle()
    {
        bool idle = false;
        Run([this, &idle]() {
            if (m_scheduled > 0 || m_server->hasPendingConnections() ||
                Readable(m_server->socketDescriptor()))
                return;
            for (QPointer<QTcpSocket>& s : m_clients) {
                if (!s || s->state() != QAbstractSocket::ConnectedState)
                    continue;
                const int fd = static_cast<int>(s->socketDescriptor());
                if (s->bytesAvailable() > 0 || s->bytesToWrite() > 0 || Queued(fd, FIONREAD) ||
                    Queued(fd, SIOCOUTQ))
                    return;
            }
            idle = true;
        });
        return idle;
    }

    // Until the server is idle (every scripted chunk written and taken).
    bool WaitIdle(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!Idle()) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    bool WaitReceived(int bytes, int ms) const
    {
        QElapsedTimer t;
        t.start();
        while (Received().size() < bytes) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    bool WaitClientsClosed(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (m_open.load() > 0) {
            if (t.elapsed() > ms)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

private:
    static bool Readable(qintptr fd)
    {
        if (fd < 0)
            return false;
        pollfd p{static_cast<int>(fd), POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    static bool Queued(int fd, unsigned long what)
    {
        int n = 0;
        return fd >= 0 && ::ioctl(fd, what, &n) == 0 && n > 0;
    }

    // Runs fn on the server's thread and returns when it has run.
    void Run(std::function<void()> fn)
    {
        // One call at a time: the clock's idle check and the test's own calls
        // may come from different threads.
        std::lock_guard<std::mutex> caller(m_runMutex);
        std::unique_lock<std::mutex> lock(m_callMutex);
        m_call = std::move(fn);
        m_callDone = false;
        m_callCv.wait(lock, [this]() { return m_callDone; });
    }

    void TakeCall()
    {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            fn.swap(m_call);
        }
        if (!fn)
            return;
        fn();
        {
            std::lock_guard<std::mutex> lock(m_callMutex);
            m_callDone = true;
        }
        m_callCv.notify_all();
    }

    void Listen()
    {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this]() {
            while (QTcpSocket* s = m_server->nextPendingConnection())
                Accept(s);
        });
        m_server->listen(QHostAddress(QHostAddress::LocalHost), 0);
        m_port = m_server->serverPort();
        auto* poll = new QTimer(m_object);
        QObject::connect(poll, &QTimer::timeout, m_object, [this]() { TakeCall(); });
        poll->start(5);
    }

    void Accept(QTcpSocket* s)
    {
        ReleaseHeld();
        ++m_accepted;
        ++m_open;
        m_clients << QPointer<QTcpSocket>(s);
        auto pending = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s]() {
            --m_open;
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, pending]() {
            ReleaseHeld();
            const QByteArray data = s->readAll();
            Script script;
            {
                QMutexLocker locker(&m_mutex);
                m_received += data;
                script = m_script;
            }
            pending->append(data);
            if (pending->size() < script.expect)
                return;
            pending->clear();
            ++m_requests;
            if (script.closeOnRequest) {
                s->disconnectFromHost();
                return;
            }
            Answer(QPointer<QTcpSocket>(s), script, 0, script.delayMs);
        });
    }

    void Answer(QPointer<QTcpSocket> s, Script script, int index, int delayMs)
    {
        if (index >= script.chunks.size()) {
            if (s && script.closeAfterReply && !script.chunks.isEmpty())
                s->disconnectFromHost();
            return;
        }
        if (script.holdFrom > 0 && index >= script.holdFrom) {
            script.holdFrom = 0;
            m_held << Held{s, script, index};
            return;
        }
        ++m_scheduled;
        QTimer::singleShot(delayMs, m_object, [this, s, script, index, delayMs]() {
            std::function<void(int)> pace;
            {
                QMutexLocker locker(&m_mutex);
                pace = m_pace;
            }
            if (s) {
                if (pace && delayMs > 0)
                    pace(delayMs);
                s->write(script.chunks.at(index));
                s->flush();
                if (pace)
                    WaitTaken(static_cast<int>(s->socketDescriptor()));
                Answer(s, script, index + 1, script.gapMs);
            }
            --m_scheduled;
        });
    }

    // The held rest of every answer goes out now, its first chunk at once.
    void ReleaseHeld()
    {
        QList<Held> held;
        held.swap(m_held);
        for (const Held& h : held)
            Answer(h.socket, h.script, h.index, 0);
    }

    // Until the client's side holds what was written (bounded far above need).
    static void WaitTaken(int fd)
    {
        QElapsedTimer t;
        t.start();
        while (Queued(fd, SIOCOUTQ) && t.elapsed() < 30000)
            QThread::usleep(200);
    }

    struct Held
    {
        QPointer<QTcpSocket> socket;
        Script script;
        int index;
    };

    QThread m_thread;
    QObject* m_object = nullptr;
    QTcpServer* m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_clients;
    QList<Held> m_held; // on the server's thread only
    std::atomic<quint16> m_port{0};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_open{0};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_scheduled{0};
    std::function<void(int)> m_pace;
    std::mutex m_runMutex;
    std::mutex m_callMutex;
    std::condition_variable m_callCv;
    std::function<void()> m_call;
    bool m_callDone = false;
    mutable QMutex m_mutex;
    QByteArray m_received;
    Script m_script;
};

// For the life of the object the server's script runs on a virtual clock: its
// delay and gaps move the clock, and a wait counts as silence only once the
// server is idle and no byte is on its way either way. Whether old input
// "keeps coming" or "has stopped" is then decided by the script, not by how
// quickly either thread gets to run.
class PacedScript
{
public:
    PacedScript(TestTcpServer& server, CClock* after)
        : m_server(server), m_after(after), m_clock(std::make_shared<CPeerClock>([&server](int fd) {
              return !CPeerClock::Sending(fd) && server.Idle();
          }))
    {
        std::shared_ptr<CPeerClock> clock = m_clock;
        m_server.SetPace([clock](int ms) { clock->Advance(ms); });
        CClock::Set(m_clock.get());
    }
    ~PacedScript()
    {
        m_server.SetPace(nullptr);
        CClock::Set(m_after);
    }

private:
    TestTcpServer& m_server;
    CClock* m_after;
    std::shared_ptr<CPeerClock> m_clock;
};
