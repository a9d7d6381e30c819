/*
 * Plays the device at the far end of a pseudo-terminal: a background thread polls the master side,
 * gathers bytes, cuts them into requests and writes answers back. Data runs from Run through the
 * framer or the quiet rule into Answer, which picks a reply and hands it to WriteAll. m_mutex
 * guards the buffers, script, framer and responder, while m_writeMutex keeps writes by Send and by
 * the thread from mixing. The thread must be joined before the descriptors are closed, so both the
 * destructor and Hangup call Stop first.
 */
#include "CPtyPeer.h"

#include "CPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
using Steady = std::chrono::steady_clock;

void SleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

bool CPtyPeer::MakeRaw(int fd)
{
    struct termios tio;
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    // With VMIN and VTIME both 0 a read returns at once, with 0 bytes when nothing is waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

CPtyPeer::CPtyPeer()
{
    char name[256] = {0};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    // On failure the members keep their -1, so IsValid stays false and Start and LinkAs refuse to
    // work.
    if (!MakeRaw(master) || !MakeRaw(slave)) {
        ::close(master);
        ::close(slave);
        return;
    }
    m_master = master;
    m_slave = slave;
    m_slaveName = QString::fromLocal8Bit(name);
}

CPtyPeer::~CPtyPeer()
{
    Stop();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

bool CPtyPeer::LinkAs(const QString& absolutePath)
{
    if (!IsValid())
        return false;
    const QString path = CPaths::Fixed(absolutePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::link does not replace an existing file, so a link left by an earlier run has to go
    // first.
    QFile::remove(path);
    return QFile::link(m_slaveName, path);
}

void CPtyPeer::SetFramer(Framer framer)
{
    QMutexLocker lock(&m_mutex);
    m_framer = std::move(framer);
}

CPtyPeer::Framer CPtyPeer::DataBoxFramer()
{
    // A long frame is four head bytes, L counted bytes, a checksum and an end byte. With L = 4 the
    // whole is 10 bytes, and the result stays 0 until all of them are buffered.
    return [](const QByteArray& b) -> int {
        const unsigned char first = (unsigned char)b.at(0);
        if (first == 0x10)
            return b.size() >= 6 ? 6 : 0;
        if (first != 0x68)
            return -1;
        if (b.size() < 4)
            return 0;
        // Only the first byte is dropped, since the real start of a frame may be the very next
        // one.
        if ((unsigned char)b.at(3) != 0x68)
            return -1;
        const int whole = (unsigned char)b.at(1) + 6;
        return b.size() >= whole ? whole : 0;
    };
}

void CPtyPeer::SetResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responder = std::move(responder);
}

void CPtyPeer::AddReply(const QByteArray& bytes, int delayMs)
{
    Reply reply;
    reply.bytes = bytes;
    reply.delayMs = delayMs;
    AddReply(reply);
}

void CPtyPeer::AddReply(const Reply& reply)
{
    QMutexLocker lock(&m_mutex);
    m_script.append(reply);
}

void CPtyPeer::Start()
{
    if (!IsValid() || m_bRunning)
        return;
    // Cleared before the thread is made; after an earlier Stop it would still be true and Run
    // would leave at once.
    m_bStop = false;
    m_bRunning = true;
    m_thread = std::thread([this] { Run(); });
}

void CPtyPeer::Stop()
{
    if (!m_bRunning)
        return;
    // Run looks at this flag between passes, so an answer already under way, with its delays, is
    // finished before join returns.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_bRunning = false;
}

bool CPtyPeer::Send(const QByteArray& bytes)
{
    if (m_master < 0)
        return false;
    WriteAll(bytes);
    // True says that the master was open, not that every byte was taken: WriteAll gives up on a
    // write error.
    return true;
}

void CPtyPeer::Hangup()
{
    // The thread uses m_master without a lock, so it must have ended before the descriptor is
    // closed and set to -1.
    Stop();
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
}

// The caller's copies are made whole under the lock: with an implicitly
// shared copy, the peer's thread would append in place once the caller let
// go of it, and nothing would order the caller's last reads before that write.
QVector<QByteArray> CPtyPeer::Requests() const
{
    QMutexLocker lock(&m_mutex);
    QVector<QByteArray> copy = m_requests;
    copy.detach();
    return copy;
}

QByteArray CPtyPeer::Received() const
{
    QMutexLocker lock(&m_mutex);
    QByteArray copy = m_received;
    copy.detach();
    return copy;
}

bool CPtyPeer::WaitForRequests(int count, int timeoutMs) const
{
    const auto end = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            // The lock is let go before each sleep, or the peer thread could not add the awaited
            // request. The count is tested before the deadline, so a timeout of 0 still checks
            // once.
            QMutexLocker lock(&m_mutex);
            if (m_requests.size() >= count)
                return true;
        }
        if (Steady::now() >= end)
            return false;
        SleepMs(1);
    }
}

void CPtyPeer::ClearReceived()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_received.clear();
    // The unfinished rest goes too, or it would become the head of the next request.
    m_pending.clear();
}

void CPtyPeer::WriteAll(const QByteArray& bytes)
{
    // Held for the whole loop, so that a partly written piece is completed before another writer
    // begins.
    QMutexLocker lock(&m_writeMutex);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0 && m_master >= 0) {
        const ssize_t n = ::write(m_master, p, (size_t)left);
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            SleepMs(1);
        } else {
            return;
        }
    }
}

void CPtyPeer::Answer(const QByteArray& request)
{
    Reply reply;
    bool have = false;
    Responder responder;
    {
        QMutexLocker lock(&m_mutex);
        // Recorded before the reply is sent, so WaitForRequests may return while the answer is
        // still delayed.
        m_requests.append(request);
        if (!m_script.isEmpty()) {
            reply = m_script.takeFirst();
            have = true;
        } else {
            // Copied here and called after the lock is released, so a responder may itself call
            // members such as Requests without a deadlock.
            responder = m_responder;
        }
    }
    if (!have && responder) {
        reply.bytes = responder(request);
        have = true;
    }
    // An empty scripted reply has used up its place in the script and does not fall through to the
    // responder.
    if (!have || reply.bytes.isEmpty())
        return;
    SleepMs(reply.delayMs);
    if (reply.chunk <= 0) {
        WriteAll(reply.bytes);
        return;
    }
    // Ten bytes with chunk 4 go out as 4, 4 and 2, with two gaps; mid shortens the last piece.
    for (int at = 0; at < reply.bytes.size(); at += reply.chunk) {
        if (at > 0)
            SleepMs(reply.chunkGapMs);
        WriteAll(reply.bytes.mid(at, reply.chunk));
    }
}

void CPtyPeer::Run()
{
    Steady::time_point lastByte = Steady::now();
    while (!m_bStop) {
        struct pollfd pfd;
        pfd.fd = m_master;
        pfd.events = POLLIN;
        pfd.revents = 0;
        // The short timeout lets the loop notice Stop and the end of a quiet gap when no byte
        // arrives.
        const int ready = ::poll(&pfd, 1, 2);
        if (ready > 0 && (pfd.revents & POLLIN)) {
            char buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                QMutexLocker lock(&m_mutex);
                m_received.append(buf, (int)n);
                m_pending.append(buf, (int)n);
                lastByte = Steady::now();
            }
        } else if (ready > 0) {
            // Hang-up without data (no program side open): do not spin.
            SleepMs(2);
        }

        QVector<QByteArray> requests;
        {
            QMutexLocker lock(&m_mutex);
            if (m_framer) {
                while (!m_pending.isEmpty()) {
                    const int len = m_framer(m_pending);
                    if (len < 0) {
                        // Limited to what is buffered, in case a framer asks to drop more than
                        // there is.
                        m_pending.remove(0, qMin(-len, m_pending.size()));
                        continue;
                    }
                    if (len == 0 || len > m_pending.size())
                        break;
                    requests.append(m_pending.left(len));
                    m_pending.remove(0, len);
                }
            } else if (!m_pending.isEmpty() &&
                       Steady::now() - lastByte >= std::chrono::milliseconds(m_quietMs.load())) {
                requests.append(m_pending);
                m_pending.clear();
            }
        }
        // Answered outside the lock because replies may sleep; bytes arriving meanwhile wait in
        // the terminal until the next pass.
        for (const QByteArray& request : requests)
            Answer(request);
    }
}
