#pragma once

#include "CSimBox.h"

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QVector>

#include <functional>
#include <memory>

// The simulated field: every box on one data-box line, addressed by node
// number. It takes whole request frames and returns the frames the line
// carries back, in order. Requests to a node that is not on the line, and
// requests the boxes do not know, are met with silence.
//
// Connect requests: the radio wake-up (0x40) is never answered; the radio
// connect (0x43) is answered with the 12-byte connect reply by the box of that
// node; the three wired steps (0x82, 0x83, 0x84, address 1) are answered by the
// box on the wire (the first one added): a short frame for each, then a long
// frame carrying its address after the second step and one more short frame
// after the third. The same box answers the control box's ID-setting frames:
// reading its ID (0x89, a 14-byte long frame 0x89 with the ID in bytes 6-9),
// writing it (long 0x88), reading its sub-node number (0x4F, an
// acknowledgement whose address byte is the number) and writing that (long
// 0x0A); writes are acknowledged.
//
// Safe to use from several threads: the pty server answers in its own thread
// while a test switches faults through Edit().
class CSimDevice
{
public:
    CSimDevice() = default;

    // Adds a box (replacing one of the same address); the first box added is
    // the one on the wire. nowMs: the time its physics starts at.
    void AddBox(const CSimBox::Config& config, qint64 nowMs = 0);
    void AddBox(int address, qint64 nowMs = 0);
    bool HasBox(int address) const;

    // The frames answering one whole request at nowMs.
    QVector<QByteArray> Handle(const QByteArray& request, qint64 nowMs);
    // Brings every box's physics to nowMs.
    void Advance(qint64 nowMs);

    // Runs fn on the box of that address under the device's lock; false when
    // there is no such box.
    bool Edit(int address, const std::function<void(CSimBox&)>& fn);
    // Reads a copy-free view under the lock (fn must not keep the reference).
    bool Read(int address, const std::function<void(const CSimBox&)>& fn) const;

    // Line-wide silence (a pulled cable): nothing answers while set.
    void SetLineSilent(bool silent);

    // Every request seen, in order (for tests).
    QVector<QByteArray> Requests() const;

    // Length of the whole frame at the start of bytes (short 6, long L + 6),
    // 0 when more bytes are needed, -1 when the first byte starts no frame.
    static int FrameLength(const QByteArray& bytes);

private:
    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    QVector<QByteArray> Wired(const QByteArray& request, qint64 nowMs);

    mutable QMutex m_mutex;
    QMap<int, std::shared_ptr<CSimBox>> m_boxes;
    int m_nWired = -1;
    bool m_bLineSilent = false;
    QVector<QByteArray> m_requests;
};
