#include "QCom.h"

#include "CGlobals.h"

#include <cstdio>

int QCom::signNum = 0;

QCom::QCom()
{
    Init(&m_pool, 0);
}

QCom::~QCom() = default;

void QCom::Init(RX_DATA_POOL* pool, int mode)
{
    if (!pool)
        return;
    pool->nMode = (int16_t)mode;
    pool->nCount = 0;
    pool->nWrite = 0;
}

int QCom::Start(RX_DATA_POOL* pool, unsigned char b)
{
    if (m_bTrace) {
        printf("--------------------------\n");
        printf("%02d:%02X\n", 0, b);
    }
    pool->bufData[0] = b;
    pool->nCount = 1;
    pool->nWrite = 1;
    return 1;
}

int QCom::Append(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    pool->bufData[n] = b;
    pool->nCount = (uint8_t)(n + 1);
    pool->nWrite = pool->nCount;
    return 1;
}

int QCom::Complete(RX_DATA_POOL* pool, unsigned char b)
{
    Append(pool, b);
    return 2;
}

int QCom::Drop(RX_DATA_POOL* pool)
{
    pool->nCount = 0;
    pool->nWrite = 0;
    return 1;
}

int QCom::Refuse(unsigned char b, bool report)
{
    if (m_bTrace) {
        printf("%02d:%02X\n", 0, b);
        if (report)
            printf("Error:%0d:%02X\n", 0, b);
    }
    return 0;
}

int QCom::PacketProcess(RX_DATA_POOL* pool, unsigned char byte)
{
    if (!pool)
        return 0;
    if (m_bTrace && m_nLinkType == 4)
        printf("----------type 4----------\n");
    const int n = pool->nCount;
    if (n > 0) {
        if (m_bTrace)
            printf("%02d:%02X\n", n, byte);
        // The 8-bit count: the byte that would make it 256 abandons the frame,
        // so nothing longer than 255 bytes is ever held or delivered.
        if (n >= RX_DATA_POOL::MAXFRAME)
            return Drop(pool);
    }
    switch (m_nLinkType) {
    case 1:
        return ProcessType1(pool, byte);
    case 2:
        return ProcessType2(pool, byte);
    case 3:
        return ProcessType3(pool, byte);
    case 4:
        return ProcessType4(pool, byte);
    default:
        return ProcessType0(pool, byte);
    }
}

// Data-box short frames 10 C A D CS 16 and long frames 68 L L 68 C A D.. CS 16.
// A 0x16 ends a frame only where the frame's shape puts its last byte.
int QCom::ProcessType0(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    const unsigned char* buf = pool->bufData;
    if (n == 0) {
        if (b == 0x10 || b == 0x68)
            return Start(pool, b);
        return Refuse(b, true);
    }
    if (b == 0x16 && n > 4) {
        if (buf[0] == 0x68 && buf[3] == 0x68) {
            // L + 6 bytes in all, or one byte more than the length says.
            if (buf[1] == n - 5 || buf[1] == n - 6)
                return Complete(pool, b);
        } else if (n == 5) {
            return Complete(pool, b);
        }
    }
    return Append(pool, b);
}

// Replies on the serial upload transport: the 28-byte server reply behind
// "VKT", the 23-character reply of protocol 2, relay frames "VKT" + data-box
// frame with a checksum, and the fixed-length replies of protocols 3, 7 and 8.
int QCom::ProcessType1(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    const unsigned char* buf = pool->bufData;
    const int P = m_nProtocol;
    const int S = m_nSendType;
    const bool terminal = gGPRSType >= 2;
    const bool relay = gGPRSType == 0 || gGPRSType == 1;

    if (n == 0) {
        bool start = b == 'V' || b == 'G' || P == 3;
        if (terminal && (P == 7 || (P == 8 && b == 'U')))
            start = true;
        if (relay && P == 7 && S == 1)
            start = true;
        if (start)
            return Start(pool, b);
        return Refuse(b, true);
    }

    if (n == 27 && buf[0] == 'V')
        return Complete(pool, b);
    if (n == 22 && buf[0] == 'G')
        return Complete(pool, b);
    if (relay && b == 0x16 && n > 4 && (buf[3] == 0x10 || buf[3] == 0x68) &&
        buf[n - 1] == GetCS(buf + 4, n - 5))
        return Complete(pool, b);
    if (P == 3)
        return Complete(pool, b);
    if (terminal && ((P == 7 && n > 2) || (P == 8 && n > 26)))
        return Complete(pool, b);
    if (relay && S == 1 && P == 7 && n > 2)
        return Complete(pool, b);

    Append(pool, b);
    bool ok = true;
    switch (buf[0]) {
    case 'V':
        ok = !((n == 1 && b != 'K') || (n == 2 && b != 'T') || (n == 26 && b != 'F'));
        break;
    case 'G':
        ok = !((n == 1 && b != 'P') || (n == 2 && b != 'R') || (n == 21 && b != 'D'));
        break;
    case 'U':
        if (terminal)
            ok = !(n == 1 && b != '3');
        break;
    default:
        break;
    }
    return ok ? 1 : Drop(pool);
}

// GPS: "$GPRMC" sentences with status A, ended by the first byte after the
// seventh comma (the position is complete there), and binary position
// reports 10 4A + 20 data bytes + 10 03.
int QCom::ProcessType2(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    const unsigned char* buf = pool->bufData;
    if (n == 0) {
        if (b == '$' || b == 0x10) {
            signNum = 0;
            return Start(pool, b);
        }
        return Refuse(b, false);
    }
    if (buf[0] == '$') {
        if (signNum > 6) {
            signNum = 0;
            return Complete(pool, b);
        }
        Append(pool, b);
        static const char kHead[] = "GPRMC,";
        if (n >= 1 && n <= 6 && b != (unsigned char)kHead[n - 1])
            return Drop(pool);
        if (b == ',') {
            ++signNum;
            if (signNum == 3 && buf[n - 1] != 'A')
                return Drop(pool);
        }
        return 1;
    }
    // Binary report.
    if (n == 23)
        return b == 0x03 ? Complete(pool, b) : Drop(pool);
    Append(pool, b);
    if ((n == 1 && b != 0x4A) || (n == 22 && b != 0x10))
        return Drop(pool);
    return 1;
}

// Text lines of the radio module: any byte starts, CR LF ends a line of more
// than three bytes (a bare CR LF at the start does not end it).
int QCom::ProcessType3(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    if (n == 0)
        return Start(pool, b);
    const bool cr = pool->bufData[n - 1] == 0x0D;
    if (b == 0x0A && cr && n + 1 > 3)
        return Complete(pool, b);
    return Append(pool, b);
}

// "VKT" + a data-box frame, completed on a 0x16 behind a matching checksum.
int QCom::ProcessType4(RX_DATA_POOL* pool, unsigned char b)
{
    const int n = pool->nCount;
    const unsigned char* buf = pool->bufData;
    if (n == 0) {
        if (b == 'V')
            return Start(pool, b);
        return Refuse(b, true);
    }
    if (b == 0x16 && n > 4 && buf[n - 1] == GetCS(buf + 4, n - 5))
        return Complete(pool, b);
    Append(pool, b);
    if ((n == 1 && b != 'K') || (n == 2 && b != 'T') || (n == 3 && b != 0x10 && b != 0x68))
        return Drop(pool);
    return 1;
}
