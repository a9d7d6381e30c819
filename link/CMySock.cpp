#include "CMySock.h"

#include "CClock.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kConnectWaitMs = 5000;
const int kWriteWaitMs = 3000;
const int kReplyWaitMs = 10000;
const int kFramedWriteWaitMs = 300;
const int kFramedReplyWaitMs = 500;
const int kSilenceMs = 1000;
const int kPauseMs = 1000;
const int kStopSliceMs = 100;
// Stale input: a kept connection must stay quiet this long before a request
// goes out on it.
const int kQuietMs = 50;
// Relay status frames: "VKT" and a short frame of six bytes.
const int kStatusFrameLen = 9;

// A reply that may still be the start of a relay status frame and is not
// whole yet: it is waited for, not judged on its first bytes.
bool PartialStatusFrame(const QByteArray& b)
{
    static const char kPrefix[] = {'V', 'K', 'T', 0x10};
    const int head = std::min<int>(b.size(), 4);
    if (std::memcmp(b.constData(), kPrefix, head) != 0)
        return false;
    return b.size() < kStatusFrameLen;
}

// A relay status frame with more bytes behind it: they belong to no answer
// of this request. The command exchange knows the frame by its bytes 3 and 4
// (10 00) whatever its prefix, so those alone mark one too.
bool LongerThanStatusFrame(const QByteArray& b)
{
    static const char kPrefix[] = {'V', 'K', 'T', 0x10};
    if (b.size() <= kStatusFrameLen)
        return false;
    return std::memcmp(b.constData(), kPrefix, sizeof(kPrefix)) == 0 || (b.at(3) == 0x10 && b.at(4) == 0x00);
}

// After the text of a framed reply: checksum and 0x16.
const int kFrameTailLen = 2;

// Length of a framed inspection reply ("VKT", 0x68, 16-bit little-endian L,
// 0x68, order, 0x00, then L - 2 bytes of text): L + 7 bytes; 0 when the bytes
// so far are no such frame, -1 when they are too few to tell.
int InspectionFrameLength(const unsigned char* b, int n)
{
    static const unsigned char kPrefix[] = {'V', 'K', 'T', 0x68};
    if (std::memcmp(b, kPrefix, std::min(n, 4)) != 0)
        return 0;
    if (n < 6)
        return -1;
    return b[4] + 256 * b[5] + 7;
}
// A peer that floods us must not grow the receive buffer without end; what
// lies beyond this is read and dropped (no exchange delivers more than 4096).
const int kMaxBuffered = 64 * 1024;

// Holds the client's lock for one exchange that has taken the busy flag. On
// every way out the flag is cleared before the lock is released: once the lock
// is free the client may be destroyed, so nothing of it is touched after.
class ExchangeLock
{
public:
    ExchangeLock(std::atomic<bool>& busy, QMutex& mutex) : m_busy(busy), m_mutex(mutex) { m_mutex.lock(); }
    ~ExchangeLock()
    {
        m_busy = false;
        m_mutex.unlock();
    }

private:
    std::atomic<bool>& m_busy;
    QMutex& m_mutex;
};

// Every wait on the connection goes through the clock in use, so that a test
// clock measures (and may shorten) it like every other wait of the program.
int PollFd(int fd, short events, int ms, short* revents)
{
    return ZevWaitFd(fd, events, ms, revents);
}

} // namespace

CMySock::CMySock()
    : m_bKeepLink(false), m_bStop(false), m_bBusy(false), m_nSockPort(0), m_fd(-1), m_bSockMade(false),
      m_bConnected(false), m_bStale(false)
{
    SetIPAndPort(QString(), 0);
    m_bStop = false;
}

CMySock::~CMySock()
{
    // Waits for an exchange still running in another thread before the
    // connection goes away.
    QMutexLocker locker(&m_mutex);
    CloseLocked();
}

QString CMySock::SockIP() const
{
    QMutexLocker locker(&m_mutexAddr);
    return m_strSockIP;
}

int CMySock::SockPort() const
{
    QMutexLocker locker(&m_mutexAddr);
    return m_nSockPort;
}

void CMySock::SetIPAndPort(QString ip, int port)
{
    {
        QMutexLocker locker(&m_mutexAddr);
        m_strSockIP = ip;
        m_nSockPort = port;
    }
    SetSockNULL();
}

void CMySock::SetSockNULL()
{
    m_bKeepLink = false;
}

void CMySock::InitSock()
{
    QMutexLocker locker(&m_mutex);
    ConnectLocked();
}

bool CMySock::IsConnected()
{
    QMutexLocker locker(&m_mutex);
    return ConnectedLocked();
}

bool CMySock::TakeBusy()
{
    bool expected = false;
    return m_bBusy.compare_exchange_strong(expected, true);
}

void CMySock::DropLocked()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_bConnected = false;
}

void CMySock::CloseLocked()
{
    DropLocked();
    m_rxBuf.clear();
}

void CMySock::ConnectLocked()
{
    if (m_bKeepLink && m_bSockMade)
        return;
    CloseLocked();
    m_bSockMade = true;
    m_bStale = false;

    QString ip;
    int port;
    {
        QMutexLocker locker(&m_mutexAddr);
        ip = m_strSockIP;
        port = m_nSockPort;
    }
    // A numeric address only: nothing here ever asks a name server.
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<quint16>(port));
    const QByteArray ipText = ip.trimmed().toLatin1();
    if (!ipText.isEmpty() && ::inet_pton(AF_INET, ipText.constData(), &addr.sin_addr) == 1) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd >= 0) {
            int r = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
            if (r == 0) {
                m_bConnected = true;
            } else if (errno == EINPROGRESS) {
                // In slices, so that a cancel (the assistant link's finish)
                // does not wait for an unreachable peer.
                QElapsedTimer timer;
                timer.start();
                short revents = 0;
                int r = 0;
                while (r == 0 && !m_bStop && timer.elapsed() < kConnectWaitMs)
                    r = PollFd(
                        m_fd, POLLOUT,
                        static_cast<int>(std::min<qint64>(kStopSliceMs, kConnectWaitMs - timer.elapsed())),
                        &revents);
                if (r > 0) {
                    int err = 0;
                    socklen_t len = sizeof(err);
                    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                        m_bConnected = true;
                }
            }
            if (!m_bConnected)
                DropLocked();
        }
    }
    if (!m_bStop)
        ZevSleep(kPauseMs);
    qDebug("connectToHost!!!!!!!!!!");
}

bool CMySock::PumpLocked(bool* gotAny)
{
    if (gotAny)
        *gotAny = false;
    if (m_fd < 0)
        return false;
    char chunk[4096];
    for (;;) {
        const ssize_t r = ::recv(m_fd, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (r > 0) {
            if (gotAny)
                *gotAny = true;
            const int room = kMaxBuffered - m_rxBuf.size();
            if (room > 0)
                m_rxBuf.append(chunk, std::min<int>(room, static_cast<int>(r)));
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // End of stream or a broken connection: keep what came, mark it down.
        DropLocked();
        return false;
    }
}

bool CMySock::ConnectedLocked()
{
    if (!m_bConnected || m_fd < 0)
        return false;
    // Looks at the connection without taking anything from it, so that a
    // peer that has closed meanwhile counts as down.
    char c;
    for (;;) {
        const ssize_t r = ::recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        if (r > 0)
            return true;
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // 0: the peer closed; other errors: the connection broke.
        DropLocked();
        return false;
    }
}

bool CMySock::WriteLocked(const QByteArray& block, int waitMs)
{
    if (m_fd < 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    int done = 0;
    while (done < block.size()) {
        const ssize_t w =
            ::send(m_fd, block.constData() + done, block.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            done += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const qint64 left = waitMs - timer.elapsed();
            if (left <= 0)
                return false;
            short revents = 0;
            if (PollFd(m_fd, POLLOUT, static_cast<int>(left), &revents) <= 0)
                return false;
            continue;
        }
        DropLocked();
        return false;
    }
    return true;
}

bool CMySock::WaitNewDataLocked(int ms)
{
    // Measured on the program's clock, in short slices, so that the cancel
    // flag ends the wait promptly.
    const qint64 end = ZevMsecs() + std::max(0, ms);
    for (;;) {
        if (m_fd < 0)
            return false;
        const qint64 left = std::max<qint64>(0, end - ZevMsecs());
        short revents = 0;
        if (PollFd(m_fd, POLLIN, static_cast<int>(std::min<qint64>(left, kStopSliceMs)), &revents) > 0) {
            bool got = false;
            PumpLocked(&got);
            return got;
        }
        if (ZevMsecs() >= end || m_bStop)
            return false;
    }
}

int CMySock::DeliverLocked(QByteArray data, unsigned char* rx, int* rxLen)
{
    const int n = std::min<int>(data.size(), MaxReply);
    if (rx && n > 0)
        std::memcpy(rx, data.constData(), n);
    if (rxLen)
        *rxLen = n;
    return n;
}

int CMySock::SendData(unsigned char* buf, int n)
{
    return SendData(buf, n, Heard());
}

int CMySock::SendData(unsigned char* buf, int n, const Heard& heard)
{
    if (n < 0 || (n > 0 && !buf))
        return 0;
    if (!TakeBusy())
        return 0;
    ExchangeLock lock(m_bBusy, m_mutex);
    ConnectLocked();
    const QByteArray block(reinterpret_cast<const char*>(buf), n);
    if (!ConnectedLocked())
        return -1;
    if (WriteLocked(block, kWriteWaitMs)) {
        PumpLocked(nullptr);
        if (heard && !m_rxBuf.isEmpty())
            heard(m_rxBuf);
        m_rxBuf.clear();
    }
    return 1;
}

void CMySock::DrainStaleLocked()
{
    // However long the pauses in an old answer, clearing it and waiting for
    // quiet could end in one of them: a connection that holds any old byte
    // is replaced instead.
    bool got = false;
    PumpLocked(&got);
    bool stale = got || !m_rxBuf.isEmpty();
    if (!stale && m_fd >= 0)
        stale = WaitNewDataLocked(kQuietMs);
    if (stale)
        m_bStale = true;
    m_rxBuf.clear();
}

bool CMySock::SendRequestLocked(const unsigned char* tx, int n)
{
    if (m_bKeepLink && m_bSockMade && m_fd >= 0 && !m_bStale)
        DrainStaleLocked();
    if (m_bStale) {
        // No byte of an earlier answer may reach this exchange.
        CloseLocked();
        m_bSockMade = false;
    }
    ConnectLocked();
    const QByteArray block(reinterpret_cast<const char*>(tx), n);
    qDebug("Send:%d", n);
    if (!ConnectedLocked())
        return false;
    WriteLocked(block, kWriteWaitMs);
    return true;
}

int CMySock::SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms)
{
    if (n < 0 || (n > 0 && !tx) || !rx || !rxLen)
        return 0;
    if (!TakeBusy())
        return 0;
    ExchangeLock lock(m_bBusy, m_mutex);
    if (!SendRequestLocked(tx, n))
        return -1;
    const qint64 deadline = ZevMsecs() + 3LL * ms;
    for (;;) {
        const qint64 now = ZevMsecs();
        if (now > deadline || m_bStop) {
            m_bStale = true;
            return 0;
        }
        // The wait ends at the deadline: a silent server costs the reply
        // window, not the window plus a whole wait.
        const int wait =
            static_cast<int>(std::min<qint64>(kReplyWaitMs, std::max<qint64>(1, deadline - now)));
        const bool got = WaitNewDataLocked(wait);
        if (got || m_rxBuf.size() > 1)
            break;
        // The peer closed: no reply can come, and no old one either; the
        // next exchange finds the connection down and re-links.
        if (!m_bConnected)
            return 0;
        ZevSleep(kPauseMs);
    }
    // A relay status frame arriving in pieces is judged whole: the rest is
    // waited for while it keeps coming (a second of silence ends it).
    while (PartialStatusFrame(m_rxBuf) && ZevMsecs() <= deadline && !m_bStop &&
           WaitNewDataLocked(kSilenceMs)) {
    }
    PumpLocked(nullptr);
    const QByteArray reply = m_rxBuf;
    m_rxBuf.clear();
    DeliverLocked(reply, rx, rxLen);
    // A status frame still cut at the end of the window: its rest may follow.
    // One with bytes behind it was not this request's answer alone. A reply
    // that fills the caller's buffer cannot be told from the first piece of
    // a longer answer (the rest of which may come later than the drain
    // waits): either way what follows it may be more.
    if (PartialStatusFrame(reply) || LongerThanStatusFrame(reply) || reply.size() >= MaxReply)
        m_bStale = true;
    m_bKeepLink = true;
    return 1;
}

int CMySock::SendData2(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms, int minLen)
{
    m_bStop = false;
    if (n < 0 || (n > 0 && !tx) || (rx && !rxLen))
        return 0;
    const bool usePresent = (ms == 100);
    if (!m_bSockMade && usePresent)
        return -1;
    if (!TakeBusy())
        return 0;
    ExchangeLock lock(m_bBusy, m_mutex);
    if (!usePresent)
        ConnectLocked();
    else if (!m_bSockMade)
        return -1;
    if (!ConnectedLocked()) {
        m_bKeepLink = false;
        return -1;
    }
    const QByteArray block(reinterpret_cast<const char*>(tx), n);
    WriteLocked(block, kFramedWriteWaitMs);
    if (!rx)
        return 1;

    const qint64 deadline = ZevMsecs() + 3LL * ms;
    *rxLen = 0;
    for (;;) {
        const qint64 now = ZevMsecs();
        if (now >= deadline || m_bStop || !ConnectedLocked())
            return 0;
        // Each poll step ends with the window, so that a reply after it is
        // never taken for this frame's answer.
        const int left = static_cast<int>(std::min<qint64>(kFramedReplyWaitMs, deadline - now));
        const bool got = WaitNewDataLocked(left);
        if (got) {
            // Nothing is counted as received before it is in rx.
            if (m_rxBuf.size() < minLen)
                continue;
        } else {
            if (m_rxBuf.size() < minLen)
                continue;
            if (m_rxBuf.size() <= 1) {
                ZevSleep(
                    static_cast<int>(std::min<qint64>(kPauseMs, std::max<qint64>(0, deadline - ZevMsecs()))));
                continue;
            }
        }
        const int take = (minLen == 31) ? 31 : m_rxBuf.size();
        const QByteArray frame = m_rxBuf.left(take);
        m_rxBuf.remove(0, take);
        DeliverLocked(frame, rx, rxLen);
        // A frame of kind 8 that was already waiting before this wait began is
        // a stale one: skip it and keep listening.
        if (!got && minLen == 31 && frame.size() > 1 && static_cast<unsigned char>(frame.at(1)) == 8) {
            *rxLen = 0;
            continue;
        }
        m_bKeepLink = true;
        return 1;
    }
}

int CMySock::SendDataInspection(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms, int rxSize)
{
    if (n < 0 || (n > 0 && !tx) || !rx || !rxLen || rxSize < 1)
        return 0;
    if (!TakeBusy())
        return 0;
    ExchangeLock lock(m_bBusy, m_mutex);
    if (!SendRequestLocked(tx, n))
        return -1;
    const qint64 deadline = ZevMsecs() + 3LL * ms;
    const int room = std::min<int>(rxSize, MaxInspection);
    *rxLen = 0;
    int readCount = 0;
    bool refused = false;
    bool dropped = false; // bytes beyond the buffer, or beyond the declared frame
    for (;;) {
        if (ZevMsecs() > deadline || m_bStop)
            break;
        // A second of silence ends a reply that declares no length.
        if (!WaitNewDataLocked(kSilenceMs))
            break;
        const QByteArray chunk = m_rxBuf;
        m_rxBuf.clear();
        if (chunk.isEmpty())
            break;
        ++readCount;
        const int keep = std::min<int>(room - *rxLen, chunk.size());
        if (keep > 0) {
            std::memcpy(rx + *rxLen, chunk.constData(), keep);
            *rxLen += keep;
        }
        dropped = dropped || keep < chunk.size();
        qDebug() << "readLen:" << chunk.size();
        qDebug() << "pRecLen:" << *rxLen;
        qDebug() << "readCount:" << readCount;
        const int declared = InspectionFrameLength(rx, *rxLen);
        if (declared > room) {
            // Longer than any list we take: refused, and what still comes of
            // it is cleared before the next request.
            refused = true;
            break;
        }
        if (declared > 0 && *rxLen >= declared)
            break;
    }
    if (refused) {
        *rxLen = 0;
        m_bStale = true;
        return 0;
    }
    if (*rxLen < 1) {
        m_bStale = true;
        return 0;
    }
    // A framed list cut off by the window: what is missing may still come.
    // Bytes past the frame's end (its checksum and end byte follow the
    // text), or past the buffer, are no part of it: more may follow. So may
    // behind a reply of no declared length that fills the buffer.
    const int declared = InspectionFrameLength(rx, *rxLen);
    if (declared < 0 || *rxLen < declared || (declared > 0 && *rxLen > declared + kFrameTailLen) ||
        (declared == 0 && *rxLen >= room) || dropped)
        m_bStale = true;
    m_bKeepLink = true;
    for (int i = 0; i < *rxLen; ++i)
        qDebug("%d:%02X,%c", i, rx[i], (rx[i] >= 0x20 && rx[i] < 0x7F) ? rx[i] : '.');
    return 1;
}

int CMySock::ComClearBuf()
{
    // An exchange running in another thread owns what arrives: leave it alone.
    if (!m_mutex.tryLock())
        return 1;
    bool got = false;
    PumpLocked(&got);
    // What was cleared belonged to no exchange, and its rest may still be
    // on the way: the next request goes out on a fresh connection.
    if (got || !m_rxBuf.isEmpty())
        m_bStale = true;
    m_rxBuf.clear();
    m_mutex.unlock();
    return 1;
}
