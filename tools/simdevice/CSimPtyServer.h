#pragma once

#include "CPtyPeer.h"

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>

class CSimDevice;

// The simulated field on a pseudo-terminal, in real time: the far end of a
// serial line that the instrument's own QCom opens like "/dev/ttyS1". Requests
// are cut from the line by frame shape (bytes that start no frame are
// dropped), answered by the device at the device time, and written back at
// once (acknowledgement and data frame one after the other, as a box sends
// them). The device time is the wall-clock time since Start() multiplied by
// the speed factor, so a demo can run a test's physics faster than life.
//
//     CSimDevice field;
//     field.AddBox(3);
//     CSimPtyServer server(&field);
//     server.LinkAs("/dev/ttyS1");        // under the path root (CPaths::Fixed)
//     server.Start();
//
// The device is not owned; switch its faults through CSimDevice::Edit while
// the server runs.
class CSimPtyServer
{
public:
    explicit CSimPtyServer(CSimDevice* device, double speed = 1.0);
    ~CSimPtyServer();

    bool IsValid() const { return m_peer.IsValid(); }
    QString SlaveName() const { return m_peer.SlaveName(); }
    bool LinkAs(const QString& absolutePath) { return m_peer.LinkAs(absolutePath); }

    void Start();
    void Stop();

    // Device time in milliseconds (0 until Start).
    qint64 DeviceMsecs() const;

    // Every answer leaves this long after its request came in (0: at once),
    // as a box that takes its time over the channel configuration does; a
    // walk from outside can then be sure that a touch it makes meanwhile
    // falls within the program's exchange. The observer, when set (before
    // Start), is told of each late answer: its request, when that had come
    // in and when the answer leaves, in ms of the system's monotonic clock,
    // the clock that other processes on the machine can compare with.
    using LateObserver = std::function<void(const QByteArray& request, qint64 heardMs, qint64 answeredMs)>;
    void SetLateMs(int ms) { m_nLateMs = ms > 0 ? ms : 0; }
    void SetLateObserver(LateObserver observer) { m_lateObserver = std::move(observer); }
    // The underlying peer: what the program sent, hang-up.
    CPtyPeer& Peer() { return m_peer; }

private:
    CSimPtyServer(const CSimPtyServer&) = delete;
    CSimPtyServer& operator=(const CSimPtyServer&) = delete;

    CSimDevice* m_pDevice;
    double m_fSpeed;
    QElapsedTimer m_timer;
    std::atomic<int> m_nLateMs{0};
    LateObserver m_lateObserver;
    CPtyPeer m_peer;
};
