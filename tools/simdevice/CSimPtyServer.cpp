#include "CSimPtyServer.h"

#include "CSimDevice.h"

CSimPtyServer::CSimPtyServer(CSimDevice* device, double speed)
    : m_pDevice(device), m_fSpeed(speed > 0 ? speed : 1.0)
{
    m_peer.SetFramer([](const QByteArray& bytes) {
        const int len = CSimDevice::FrameLength(bytes);
        return len < 0 ? -1 : len;
    });
    m_peer.SetResponder([this](const QByteArray& request) {
        QByteArray out;
        if (!m_pDevice)
            return out;
        for (const QByteArray& frame : m_pDevice->Handle(request, DeviceMsecs()))
            out.append(frame);
        return out;
    });
}

CSimPtyServer::~CSimPtyServer()
{
    Stop();
}

void CSimPtyServer::Start()
{
    if (!m_timer.isValid())
        m_timer.start();
    m_peer.Start();
}

void CSimPtyServer::Stop()
{
    m_peer.Stop();
}

qint64 CSimPtyServer::DeviceMsecs() const
{
    if (!m_timer.isValid())
        return 0;
    return qint64(m_timer.elapsed() * m_fSpeed);
}
