/*
 * Drives a serial device with plain open, read and write calls and turns its byte stream into
 * whole frames. OpenPort puts the descriptor into m_fd; sending, receiving and clearing work on it
 * and return -1 while it is negative. An exchange goes from SendData through ComSend to ComRec,
 * which feeds single bytes to PacketProcess until a frame is complete in m_pool and then copies it
 * out. The pool and the descriptor are shared by these calls without a lock, so callers must keep
 * exchanges on one port from overlapping.
 */
#include "QLinuxCom.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Sixteen rows: the nine speeds, then seven of them a second time. A speed
// listed twice is applied twice; the device ends at the same setting.
const int kSpeedArr[16] = {B115200, B57600, B38400, B19200, B9600, B4800, B2400, B1200,
                           B300,    B57600, B19200, B9600,  B4800, B2400, B1200, B300};
// Paired with kSpeedArr by index: 9600 stands at 4 and 11, and both places there hold B9600. A
// change to one table needs the same change in the other.
const int kNameArr[16] = {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200,
                          300,    57600, 19200, 9600,  4800, 2400, 1200, 300};

// Problems are printed to stderr only; the caller gets no result.
void ApplySpeed(int fd, int speed)
{
    struct termios opt;
    if (tcgetattr(fd, &opt) != 0) {
        perror("tcgetattr fd");
        return;
    }
    for (int i = 0; i < 16; ++i) {
        if (speed != kNameArr[i])
            continue;
        // Bytes queued in either direction belong to the old speed, so they are dropped before the
        // change and once more after it.
        tcflush(fd, TCIOFLUSH);
        cfsetispeed(&opt, kSpeedArr[i]);
        cfsetospeed(&opt, kSpeedArr[i]);
        if (tcsetattr(fd, TCSANOW, &opt) != 0) {
            perror("tcsetattr fd");
            return;
        }
        tcflush(fd, TCIOFLUSH);
    }
}

// Starts from the device's current attributes, so a speed set earlier survives. If
// SerialLineOptions refuses a value, the half-changed record is discarded and the device keeps its
// settings.
int ApplyParity(int fd, int dataBits, int stopBits, int parity)
{
    struct termios options;
    if (tcgetattr(fd, &options) != 0) {
        perror("SetupSerial 1");
        return 0;
    }
    if (SerialLineOptions(&options, dataBits, stopBits, parity) != 1)
        return 0;
    tcflush(fd, TCIFLUSH);
    if (tcsetattr(fd, TCSANOW, &options) != 0) {
        perror("SetupSerial 3");
        return 0;
    }
    return 1;
}

// Result of one non-blocking read of one byte.
enum ReadResult
{
    GotByte,
    NoByte,
    ReadFailed
};

// Depends on VMIN 0 and VTIME 0: without them read would block and ComRec could not keep its
// deadline. The byte is meaningful only with GotByte.
ReadResult ReadOneByte(int fd, unsigned char* byte)
{
    for (;;) {
        const ssize_t n = read(fd, byte, 1);
        if (n == 1)
            return GotByte;
        if (n == 0) {
            // VMIN 0 / VTIME 0: nothing there yet, or end of file on a line
            // that was hung up (peer gone, adapter removed): poll tells.
            struct pollfd pfd;
            pfd.fd = fd;
            pfd.events = POLLIN;
            pfd.revents = 0;
            // poll reports hang-up, error and invalid descriptor even though only POLLIN was asked
            // for; the zero time-out keeps this check from waiting.
            if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)))
                return ReadFailed;
            return NoByte;
        }
        // A signal interrupted the call before a byte was read; this says nothing about the line,
        // so the read is repeated.
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return NoByte;
        // The line is gone (peer hung up, device removed, bad descriptor):
        // what the buffer holds is no byte of a reply.
        return ReadFailed;
    }
}

} // namespace

// Edits the record in place and returns 0 at the first value it does not support, with earlier
// changes already made. Callers must apply the record only after a 1.
int SerialLineOptions(struct termios* options, int dataBits, int stopBits, int parity)
{
    if (!options)
        return 0;
    // The data size is a multi-bit field, so the old size is cleared before CS7 or CS8 is OR-ed
    // in; otherwise the bits of both would mix.
    options->c_cflag &= ~CSIZE;
    options->c_cflag |= CLOCAL | CREAD;
    switch (dataBits) {
    case 7:
        options->c_cflag |= CS7;
        break;
    case 8:
        options->c_cflag |= CS8;
        break;
    default:
        fprintf(stderr, "Unsupported data size\n");
        return 0;
    }
    switch (parity) {
    case 'n':
    case 'N':
        options->c_cflag &= ~PARENB;
        options->c_iflag &= ~INPCK;
        break;
    case 'o':
    case 'O':
        options->c_cflag |= (PARODD | PARENB);
        options->c_iflag |= INPCK;
        break;
    case 'e':
    case 'E':
        options->c_cflag |= PARENB;
        options->c_cflag &= ~PARODD;
        options->c_iflag |= INPCK;
        break;
    case 's':
    case 'S':
        options->c_cflag &= ~PARENB;
        options->c_cflag &= ~CSTOPB;
        options->c_iflag |= INPCK;
        break;
    default:
        fprintf(stderr, "Unsupported parity\n");
        return 0;
    }
    switch (stopBits) {
    case 1:
        options->c_cflag &= ~CSTOPB;
        break;
    case 2:
        options->c_cflag |= CSTOPB;
        break;
    default:
        fprintf(stderr, "Unsupported stop bits\n");
        return 0;
    }
    options->c_cflag |= CLOCAL | CREAD;
    // Bytes must pass unaltered for framing: with ICRNL off a received 0D stays 0D, as the CR LF
    // lines of link type 3 need, and with IXON off 11 and 13 are data, not flow control. ICANON
    // off delivers bytes without waiting for a line end.
    options->c_lflag &= ~(ICANON | ECHO | ECHOE | ISIG);
    options->c_oflag &= ~(OPOST | ONLCR | OCRNL);
    options->c_iflag &= ~(INLCR | ICRNL | IXON | IXOFF | IXANY);
    options->c_cc[VTIME] = 0;
    options->c_cc[VMIN] = 0;
    return 1;
}

void set_speed(int fd, int speed)
{
    ApplySpeed(fd, speed);
}

int set_Parity(int fd, int dataBits, int stopBits, int parity)
{
    return ApplyParity(fd, dataBits, stopBits, parity);
}

QLinuxCom::QLinuxCom() : m_fd(-1)
{
    m_nBaud = 9600;
    m_nLinkType = 1;
    m_pool.nMode = 0;
    m_pool.nCount = 0;
    m_pool.nWrite = 0;
}

QLinuxCom::~QLinuxCom()
{
    ReleaseFd();
}

// Resetting m_fd matters as much as the close: a second close could otherwise hit a number the
// system has since given to another file.
void QLinuxCom::ReleaseFd()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void QLinuxCom::set_speed(int fd, int speed)
{
    ApplySpeed(fd, speed);
}

int QLinuxCom::set_Parity(int fd, int dataBits, int stopBits, int parity)
{
    return ApplyParity(fd, dataBits, stopBits, parity);
}

int QLinuxCom::OpenPort(const char* path, int baud)
{
    qDebug() << "QLinuxCom::OpenPort" << path << baud;
    m_nBaud = baud;
    // Reopening (another speed, another transport) must not leave the old
    // descriptor behind.
    ReleaseFd();
    const QByteArray device = QFile::encodeName(CPaths::Fixed(QString::fromLocal8Bit(path ? path : "")));
    // O_NOCTTY keeps the port from becoming the controlling terminal of the process.
    m_fd = ::open(device.constData(), O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        printf("Can't Open Serial Port3");
        fflush(stdout);
        m_bOpen = false;
        return 0;
    }
    set_speed(m_fd, baud);
    if (set_Parity(m_fd, 8, 1, 'N') == 1) {
        m_bOpen = true;
        return 1;
    }
    // The descriptor stays in m_fd here although m_bOpen is false; the next OpenPort or the
    // destructor closes it.
    printf("Set Parity Error\n");
    fflush(stdout);
    m_bOpen = false;
    return 0;
}

// ComSend, ComRec and ComClearBuf test m_fd and not m_bOpen, so the descriptor remains usable to
// them after this call.
int QLinuxCom::ClosePort()
{
    m_bOpen = false;
    return 1;
}

int QLinuxCom::SendData(unsigned char* buf, int n)
{
    return ComSend(buf, n);
}

// A null buffer or a length of 0 or less writes nothing and still returns 1.
int QLinuxCom::ComSend(unsigned char* buf, int n)
{
    if (m_fd < 0)
        return -1;
    if (buf && n > 0) {
        // A lost request shows up as a missing reply.
        const ssize_t written = ::write(m_fd, buf, (size_t)n);
        (void)written;
    }
    return 1;
}

// For link type 1 the protocol is tested before the send type: m_nProtocol 2 with m_nSendType 0
// gives 240000 ms, not 3000. Link types 0 and 3 take the default of 1000 ms.
int QLinuxCom::ReceiveTimeout() const
{
    switch (m_nLinkType) {
    case 1:
        if (m_nProtocol == 2)
            return 240000;
        if (m_nSendType == 1)
            return 25000;
        if (m_nSendType == 0)
            return 3000;
        return 1000;
    case 2:
        return 420000;
    case 4:
        return 3000;
    default:
        return 1000;
    }
}

// An index outside 0 to 2 or an empty slot counts as no stop request, so the receive then runs to
// its time-out.
bool QLinuxCom::GpsStopRequested() const
{
    if (m_nLinkType != 2)
        return false;
    const int cur = gCtrlInfo.m_nCurExp;
    if (cur < 0 || cur > 2 || !pZEVExp[cur])
        return false;
    return pZEVExp[cur]->m_ThreadStates.GetState(CThreadStates::KIND_GPS) == 339;
}

void QLinuxCom::SetCapture(QString* sink)
{
    // Owner first, buffer second; CaptureByte reads them the other way round,
    // so a reader that sees the buffer also sees whose it is.
    if (sink)
        m_captureThread = QThread::currentThreadId();
    m_pCapture = sink;
    if (!sink)
        m_captureThread = nullptr;
}

// The pointer is loaded once into a local, so a SetCapture(nullptr) between the test and the
// append cannot turn it null here.
void QLinuxCom::CaptureByte(unsigned char byte) const
{
    QString* sink = m_pCapture;
    if (!sink || m_captureThread != QThread::currentThreadId())
        return;
    *sink += QString::asprintf("%02x\r\n", byte);
}

// The deadline covers the whole attempt and is not extended by arriving bytes, so a stream that
// never forms a frame also ends. It is tested after the byte is processed, so a frame completed by
// that byte is still delivered. rx has no size argument: it must hold 255 bytes, the most nCount
// can express.
int QLinuxCom::ComRec(unsigned char* rx, int* rxLen)
{
    if (m_fd < 0)
        return -1;
    // Elapsed time on the steady counter: a deadline across midnight neither
    // expires early nor waits a day.
    const qint64 deadline = ZevMsecs() + ReceiveTimeout();
    // Drops a partial frame left by an earlier attempt, so that new bytes are not appended to it.
    Init(&m_pool, 0);
    for (;;) {
        if (GpsStopRequested())
            return -2;
        unsigned char byte = 0;
        const ReadResult got = ReadOneByte(m_fd, &byte);
        if (got == ReadFailed)
            return 0;
        if (got == GotByte) {
            // Captured before framing, so bytes that PacketProcess drops show up in the capture
            // too.
            CaptureByte(byte);
            if (PacketProcess(&m_pool, byte) == 2) {
                const int count = m_pool.nCount;
                if (rxLen)
                    *rxLen = count;
                if (rx)
                    memcpy(rx, m_pool.bufData, (size_t)count);
                return 1;
            }
        }
        if (ZevMsecs() > deadline)
            return 0;
        // Bytes already waiting are taken without a pause; an idle line is
        // polled every millisecond.
        if (got == NoByte)
            ZevSleep(1);
    }
}

// Only result 0 is retried. On a silent line of link type 0 this takes about three times 1000 ms
// plus nRetryWait, since the pause follows the last attempt as well.
int QLinuxCom::RecvData(unsigned char* rx, int* rxLen)
{
    int result = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = ComRec(rx, rxLen);
        if (result == 1)
            return 1;
        if (result < 0)
            return result; // no descriptor, or the GPS fetch was stopped
        ZevSleep(m_time.nRetryWait);
    }
    return result;
}

// Each attempt sends the request again. Reply bytes arriving during nSendWait queue in the driver
// until ComRec reads them. With both waits at 800 ms and link type 0, a silent line costs about 3
// x (800 + 1000 + 800) = 7800 ms.
int QLinuxCom::SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int)
{
    int result = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int sent = ComSend(tx, n);
        if (sent != 1)
            return sent;
        ZevSleep(m_time.nSendWait);
        result = ComRec(rx, rxLen);
        if (result == 1)
            return 1;
        if (result < 0)
            return result;
        ZevSleep(m_time.nRetryWait);
    }
    return result;
}

// Stops at the first moment no byte is waiting, so bytes still on their way arrive afterwards. A
// read failure ends the loop too and also returns 1.
int QLinuxCom::ComClearBuf()
{
    if (m_fd < 0)
        return -1;
    unsigned char byte = 0;
    while (ReadOneByte(m_fd, &byte) == GotByte) {
    }
    return 1;
}

// Affects the time-out of the next attempt under link type 1; ComRec has already fixed the
// deadline of a running one.
int QLinuxCom::SetGPRSType(int protocol)
{
    m_nProtocol = protocol;
    return 1;
}
