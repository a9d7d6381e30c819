/*
 * Answers whole request frames as a radio module, a control box and faulty nodes would, and hands
 * the rest to a field handler. Serve plugs the framing and the answering into a pty peer; from
 * then on Handle logs each request and picks the responder by its first bytes. Settings, fault
 * countdowns and the log share one mutex, so a test can change them while the peer's thread
 * answers. Host, ControlBox and MalformedReply rely on Handle holding it and must not call the
 * locking accessors.
 */
#include "CSimRadioNet.h"

#include "CPtyPeer.h"
#include "CSimBox.h"
#include "CSimDevice.h"

#include <QMutexLocker>

#include <utility>

namespace {

QByteArray Big32(quint32 v)
{
    QByteArray b;
    b.append(char((v >> 24) & 0xFF));
    b.append(char((v >> 16) & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
    return b;
}

quint32 ReadBig32(const QByteArray& bytes, int at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    return (quint32((unsigned char)bytes[at]) << 24) | (quint32((unsigned char)bytes[at + 1]) << 16) |
           (quint32((unsigned char)bytes[at + 2]) << 8) | quint32((unsigned char)bytes[at + 3]);
}

const unsigned char kBoxAddress = 0x02;

} // namespace

CSimRadioNet::CSimRadioNet(Field field) : m_field(std::move(field)) {}

int CSimRadioNet::FrameLength(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 0;
    if ((unsigned char)bytes[0] == 0xAA) {
        if (bytes.size() < 3)
            return 0;
        if ((unsigned char)bytes[1] != 0xFA)
            return -1;
        // The write command runs to 17 bytes; any other command counts as whole after three, so an
        // unknown one still reaches Host instead of holding up the line.
        const int whole = (unsigned char)bytes[2] == 0x03 ? 17 : 3;
        return bytes.size() >= whole ? whole : 0;
    }
    return CSimDevice::FrameLength(bytes);
}

void CSimRadioNet::Serve(CPtyPeer& peer, std::function<qint64()> now)
{
    peer.SetFramer([](const QByteArray& bytes) { return FrameLength(bytes); });
    // The responder keeps a pointer to this object and a copy of now, so this object and whatever
    // now refers to must outlive the peer's use of them.
    peer.SetResponder([this, now](const QByteArray& request) {
        QByteArray out;
        for (const QByteArray& frame : Handle(request, now ? now() : 0))
            out.append(frame);
        return out;
    });
}

// Short frames (0x10) carry the control byte at index 1, long ones (0x68) at index 4; the six-byte
// minimum covers both reads. A connect request 10 43 is not claimed here and goes on to the
// malformed check.
bool CSimRadioNet::IsControlBoxFrame(const QByteArray& request)
{
    if (request.size() < 6)
        return false;
    const unsigned char start = (unsigned char)request[0];
    if (start == 0x10) {
        const unsigned char control = (unsigned char)request[1];
        return control == 0x89 || control == 0x4F;
    }
    if (start == 0x68) {
        const unsigned char control = (unsigned char)request[4];
        return control == 0x88 || control == 0x0A;
    }
    return false;
}

QVector<QByteArray> CSimRadioNet::Handle(const QByteArray& request, qint64 nowMs)
{
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        if (!request.isEmpty() && (unsigned char)request[0] == 0xAA)
            return Host(request);
        if (IsControlBoxFrame(request))
            return ControlBox(request);
        if (request.size() == 6 && (unsigned char)request[0] == 0x10 && (unsigned char)request[1] == 0x43) {
            const int node = (unsigned char)request[2];
            const Malformed shape = m_malformed.value(node, MalformedNone);
            if (shape != MalformedNone)
                return {MalformedReply(node, shape)};
        }
    }
    // The mutex is released by now, so the field may take its time, or call back into this object,
    // without blocking the setters.
    if (!m_field)
        return {};
    return m_field(request, nowMs);
}

QVector<QByteArray> CSimRadioNet::Host(const QByteArray& request)
{
    if (m_bHostSilent || request.size() < 3 || (unsigned char)request[1] != 0xFA)
        return {};
    if (m_nHostBusyNext > 0) {
        --m_nHostBusyNext;
        QByteArray busy("SV BUSY 0123456789");
        busy.append("\r\n");
        return {busy};
    }
    const unsigned char command = (unsigned char)request[2];
    if (command == 0x01) {
        QByteArray line("NETID:");
        line.append(Big32(m_nHostID));
        line.append(char(0x00));
        line.append(char(0x00));
        line.append("\r\n");
        return {line};
    }
    if (command == 0x03 && request.size() >= 17) {
        // The ID is taken only with the normal reply; with another reply set, a later read still
        // returns the old ID. Bytes 00 00 13 88 from index 11 give 5000.
        if (m_hostWriteReply == QByteArray("OK\r\n"))
            m_nHostID = ReadBig32(request, 11);
        return {m_hostWriteReply};
    }
    return {};
}

QVector<QByteArray> CSimRadioNet::ControlBox(const QByteArray& request)
{
    if (m_bBoxSilent)
        return {};
    // A request met with a data frame is not carried out: an ID or sub-node write answered this
    // way changes nothing.
    if (m_nBoxDataNext > 0) {
        --m_nBoxDataNext;
        return {CSimBox::LongFrame(0x0B, kBoxAddress, QByteArray(8, '\0'))};
    }
    const unsigned char start = (unsigned char)request[0];
    if (start == 0x10) {
        if ((unsigned char)request[1] == 0x89) {
            QByteArray data = Big32(m_nBoxID);
            data.append(char(0x00));
            data.append(char(0x00));
            return {CSimBox::LongFrame(0x89, kBoxAddress, data)};
        }
        return {CSimBox::ShortFrame(0x01, (unsigned char)m_nSubNode, 0x00)};
    }
    const unsigned char control = (unsigned char)request[4];
    // Four head bytes, 8 or 7 counted bytes, checksum and end byte make 14 for an ID write and 13
    // for a sub-node write. Control and address fill indexes 4 and 5, so the value starts at 6.
    if (control == 0x88 && request.size() >= 14)
        m_nBoxID = ReadBig32(request, 6);
    else if (control == 0x0A && request.size() >= 13)
        m_nSubNode = (unsigned char)request[6];
    else
        return {};
    return {CSimBox::ShortFrame(0x01, kBoxAddress, 0x00)};
}

QByteArray CSimRadioNet::MalformedReply(int node, Malformed shape) const
{
    // Node 3 gives the ID bytes 00 00 5A 03. The short shape loses the 03, the long one gains a
    // 00, and the control shape sends the ID whole under the wrong control byte.
    QByteArray id = Big32(0x00005A00u + (quint32)node);
    switch (shape) {
    case MalformedControl:
        return CSimBox::LongFrame(0x0D, (unsigned char)node, id);
    case MalformedShort:
        return CSimBox::LongFrame(0x0E, (unsigned char)node, id.left(3));
    case MalformedLong:
        id.append(char(0x00));
        return CSimBox::LongFrame(0x0E, (unsigned char)node, id);
    default:
        return QByteArray();
    }
}

void CSimRadioNet::SetHostID(quint32 id)
{
    QMutexLocker lock(&m_mutex);
    m_nHostID = id;
}

quint32 CSimRadioNet::HostID() const
{
    QMutexLocker lock(&m_mutex);
    return m_nHostID;
}

void CSimRadioNet::SetHostSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_bHostSilent = silent;
}

void CSimRadioNet::SetHostBusyNext(int n)
{
    QMutexLocker lock(&m_mutex);
    m_nHostBusyNext = n;
}

void CSimRadioNet::SetHostWriteReply(const QByteArray& reply)
{
    QMutexLocker lock(&m_mutex);
    m_hostWriteReply = reply;
}

void CSimRadioNet::SetBoxID(quint32 id)
{
    QMutexLocker lock(&m_mutex);
    m_nBoxID = id;
}

quint32 CSimRadioNet::BoxID() const
{
    QMutexLocker lock(&m_mutex);
    return m_nBoxID;
}

void CSimRadioNet::SetSubNode(int subNode)
{
    QMutexLocker lock(&m_mutex);
    // Kept to one byte because it is sent as the address byte of the acknowledgement: 257 becomes
    // 1.
    m_nSubNode = subNode & 0xFF;
}

int CSimRadioNet::SubNode() const
{
    QMutexLocker lock(&m_mutex);
    return m_nSubNode;
}

void CSimRadioNet::SetBoxSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_bBoxSilent = silent;
}

void CSimRadioNet::SetBoxDataNext(int n)
{
    QMutexLocker lock(&m_mutex);
    m_nBoxDataNext = n;
}

void CSimRadioNet::SetMalformed(int node, Malformed shape)
{
    QMutexLocker lock(&m_mutex);
    m_malformed[node] = shape;
}

QVector<QByteArray> CSimRadioNet::Requests() const
{
    QMutexLocker lock(&m_mutex);
    // Made whole under the lock: the serving thread appends in place once
    // the caller lets go of a shared copy, and nothing else orders the two.
    auto copy = m_requests;
    copy.detach();
    return copy;
}
