/*
 * Plays the far end of a serial port from a simulated device, all within the calling thread. A
 * send hands the request to the device and appends the reply bytes to one pending buffer; a
 * receive feeds that buffer through the frame assembly until one frame is whole. Sends and
 * receives return -1 unless the port is open.
 */
#include "CSimDataCom.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSimDevice.h"
#include "CZEVExp.h"

#include <cstring>

CSimDataCom::CSimDataCom(CSimDevice* device) : m_pDevice(device)
{
    m_nLinkType = 0;
    m_fd = -1;
    Init(&m_pool, 0);
}

CSimDataCom::~CSimDataCom() = default;

int CSimDataCom::OpenPort(const char*, int baud)
{
    m_nBaud = baud;
    m_bOpen = true;
    m_pending.clear();
    return 1;
}

int CSimDataCom::ClosePort()
{
    m_bOpen = false;
    return 1;
}

bool CSimDataCom::IsOpen()
{
    return m_bOpen;
}

int CSimDataCom::SetType(int linkType)
{
    m_nLinkType = linkType;
    return 1;
}

void CSimDataCom::Deliver(const unsigned char* tx, int n)
{
    if (!m_pDevice || n <= 0)
        return;
    const QByteArray request(reinterpret_cast<const char*>(tx), n);
    for (const QByteArray& frame : m_pDevice->Handle(request, ZevMsecs()))
        m_pending.append(frame);
}

// Stops at the first whole frame and leaves the rest pending, so an acknowledgement and the data
// frame behind it take two calls. rxLen is only written, so rx must have room for the frame.
int CSimDataCom::TakeFrame(unsigned char* rx, int* rxLen)
{
    Init(&m_pool, 0);
    int used = 0;
    while (used < m_pending.size()) {
        const unsigned char byte = (unsigned char)m_pending[used++];
        CaptureByte(byte);
        if (PacketProcess(&m_pool, byte) == 2) {
            m_pending.remove(0, used);
            const int count = m_pool.nCount;
            if (rxLen)
                *rxLen = count;
            if (rx)
                memcpy(rx, m_pool.bufData, (size_t)count);
            return 1;
        }
    }
    // Whatever came was no whole frame: the line stays quiet until time-out.
    m_pending.clear();
    return 0;
}

int CSimDataCom::SendData(unsigned char* buf, int n)
{
    if (!m_bOpen)
        return -1;
    Deliver(buf, n);
    return 1;
}

int CSimDataCom::SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int)
{
    if (!m_bOpen)
        return -1;
    // Each attempt hands over the request again, and the device logs it each time. With
    // m_nSilentNext at 2, a connect request is answered on the third attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Deliver(tx, n);
        ZevSleep(m_time.nSendWait);
        if (TakeFrame(rx, rxLen) == 1)
            return 1;
        ZevSleep(ReceiveTimeout());
        ZevSleep(m_time.nRetryWait);
    }
    return 0;
}

int CSimDataCom::RecvData(unsigned char* rx, int* rxLen)
{
    if (!m_bOpen)
        return -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TakeFrame(rx, rxLen) == 1)
            return 1;
        ZevSleep(ReceiveTimeout());
        ZevSleep(m_time.nRetryWait);
    }
    return 0;
}

int CSimDataCom::ComClearBuf()
{
    if (!m_bOpen)
        return -1;
    m_pending.clear();
    Init(&m_pool, 0);
    return 1;
}
