/*
 * Serves a simulated device through a peer that cuts incoming bytes into requests and asks a
 * responder for the reply. The responder joins the device's frames into one block and can hold it
 * back. Device time comes from a timer multiplied by the speed factor.
 */
#include "CSimPtyServer.h"

#include "CSimDevice.h"

#include <chrono>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

qint64 Ms(Steady::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

} // namespace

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
        const Steady::time_point heard = Steady::now();
        for (const QByteArray& frame : m_pDevice->Handle(request, DeviceMsecs()))
            out.append(frame);
        // Read once per request. The wait is counted from when the request was heard: with 500 ms
        // set and 20 ms spent on the answer, it sleeps 480.
        const int late = m_nLateMs;
        if (late > 0 && !out.isEmpty()) {
            // The answer is made when the request came in and only held
            // back, as a box does that has already read its request.
            std::this_thread::sleep_until(heard + std::chrono::milliseconds(late));
            if (m_lateObserver)
                m_lateObserver(request, Ms(heard), Ms(Steady::now()));
        }
        return out;
    });
}

CSimPtyServer::~CSimPtyServer()
{
    Stop();
}

void CSimPtyServer::Start()
{
    // A second start keeps the timer running, so device time never jumps back.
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
