#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QVector>

#include <functional>

class CPtyPeer;

// The field network around the simulated data boxes: the host's own radio
// module (reached when the port multiplexer routes "/dev/ttyS1" to its
// configuration interface) and the ID-setting frames of the control box, in
// front of the simulated field that answers everything else on the line
// (connect requests of the boxes at their nodes, the wired connect, readings):
// any handler of whole requests, normally CSimDevice::Handle of
// tools/simdevice:
//
//     CSimDevice field;
//     field.AddBox(3);
//     field.AddBox(7);
//     CSimRadioNet net([&field](const QByteArray& r, qint64 t) { return field.Handle(r, t); });
//     CPtyPeer peer;
//     peer.LinkAs("/dev/ttyS1");
//     net.Serve(peer);
//     peer.Start();
// Our own test equipment, never part of the instrument's program.
//
// Radio module:
//   AA FA 01           -> text line: "NETID:" (6) + ID (4, most significant
//                         first) + 00 00 + 0D 0A, 14 bytes in all
//   AA FA 03 ... (17)  -> "OK" 0D 0A, and the module takes the ID of bytes 11-14
// Control box (address byte 02 of its frames):
//   10 89 02 00 8B 16  -> 68 08 08 68 89 02 ID(4) 00 00 CS 16
//   68 08 08 68 88 02 ID(4) 00 00 CS 16  -> acknowledgement 10 01 02 00 03 16
//   10 4F 00 00 4F 16  -> acknowledgement 10 01 s 00 CS 16 (s = sub-node)
//   68 07 07 68 0A 02 s 02 64 0B EA CS 16 -> acknowledgement, sub-node := s
//
// Faults: silence of either device, "SV" busy lines from the radio module,
// data frames from the control box where an acknowledgement belongs, and a
// malformed connect reply from a node (a 12-byte long frame with control 0x0D,
// an 11-byte or a 13-byte frame) so that the node's answer must not count.
//
// Safe to use from several threads: the pty peer answers in its own thread.
class CSimRadioNet
{
public:
    // Shapes of a malformed connect reply.
    enum Malformed
    {
        MalformedNone = 0,
        MalformedControl = 1, // 12 bytes, control 0x0D
        MalformedShort = 2,   // 11 bytes (one ID byte missing)
        MalformedLong = 3     // 13 bytes (one extra ID byte)
    };

    // The frames answering a whole request at a time (in order).
    using Field = std::function<QVector<QByteArray>(const QByteArray& request, qint64 nowMs)>;

    // Without a field only the radio module and the control box answer.
    explicit CSimRadioNet(Field field = nullptr);

    // The frames answering one whole request at nowMs.
    QVector<QByteArray> Handle(const QByteArray& request, qint64 nowMs);

    // Makes the peer cut requests by shape (radio-module frames included) and
    // answer them from this network; now gives the device time of a request.
    void Serve(CPtyPeer& peer, std::function<qint64()> now = nullptr);

    // Whole frame at the start of bytes: data-box frames and radio-module
    // frames; 0 more bytes needed, -1 the first byte starts no frame.
    static int FrameLength(const QByteArray& bytes);

    // ---- radio module ----
    void SetHostID(quint32 id);
    quint32 HostID() const;
    void SetHostSilent(bool silent);
    // The next n requests to the module are met with a busy line "SV..." 0D 0A
    // (20 bytes) instead of an answer.
    void SetHostBusyNext(int n);
    // Answer to the next ID writes: the bytes the module sends instead of "OK".
    void SetHostWriteReply(const QByteArray& reply);

    // ---- control box ----
    void SetBoxID(quint32 id);
    quint32 BoxID() const;
    void SetSubNode(int subNode);
    int SubNode() const;
    void SetBoxSilent(bool silent);
    // The next n requests to the control box get a data frame (control 0x0B)
    // instead of their answer.
    void SetBoxDataNext(int n);

    // ---- nodes ----
    void SetMalformed(int node, Malformed shape);

    // Requests seen by this network (all of them, in order).
    QVector<QByteArray> Requests() const;

private:
    CSimRadioNet(const CSimRadioNet&) = delete;
    CSimRadioNet& operator=(const CSimRadioNet&) = delete;

    QVector<QByteArray> Host(const QByteArray& request);
    QVector<QByteArray> ControlBox(const QByteArray& request);
    QByteArray MalformedReply(int node, Malformed shape) const;
    static bool IsControlBoxFrame(const QByteArray& request);

    Field m_field;
    mutable QMutex m_mutex;
    quint32 m_nHostID = 0x00001388u; // 5000
    bool m_bHostSilent = false;
    int m_nHostBusyNext = 0;
    QByteArray m_hostWriteReply = QByteArray("OK\r\n");
    quint32 m_nBoxID = 0x00000457u; // 1111
    int m_nSubNode = 1;
    bool m_bBoxSilent = false;
    int m_nBoxDataNext = 0;
    QMap<int, Malformed> m_malformed;
    QVector<QByteArray> m_requests;
};
