/*
 * Keeps the boxes of one line by address and routes each request to the box that must answer it.
 * The start byte tells short frames from long ones, and the control byte then decides between the
 * wired box and the box named in the address byte. One mutex guards the boxes, the request log and
 * the line's silence, so public methods take it and the private wired path runs with it already
 * held.
 */
#include "CSimDevice.h"

#include <QMutexLocker>

void CSimDevice::AddBox(const CSimBox::Config& config, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    m_boxes[config.address] = std::make_shared<CSimBox>(config, nowMs);
    // Only the first box sets this, so later boxes, or a replacement at the same address, leave
    // the wired address as it is.
    if (m_nWired < 0)
        m_nWired = config.address;
}

void CSimDevice::AddBox(int address, qint64 nowMs)
{
    CSimBox::Config config;
    config.address = address;
    config.boxId = 0x00001230u + (quint32)address;
    // The lock is left to the other overload, since the mutex is not recursive. Address 3 gives
    // box ID 0x1233.
    AddBox(config, nowMs);
}

bool CSimDevice::HasBox(int address) const
{
    QMutexLocker lock(&m_mutex);
    return m_boxes.contains(address);
}

// The mutex is held while fn runs, so fn must not call back into a locking method of this device,
// or the thread deadlocks.
bool CSimDevice::Edit(int address, const std::function<void(CSimBox&)>& fn)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_boxes.find(address);
    if (it == m_boxes.end())
        return false;
    fn(**it);
    return true;
}

bool CSimDevice::Read(int address, const std::function<void(const CSimBox&)>& fn) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_boxes.find(address);
    if (it == m_boxes.end())
        return false;
    fn(**it);
    return true;
}

void CSimDevice::SetLineSilent(bool silent)
{
    QMutexLocker lock(&m_mutex);
    m_bLineSilent = silent;
}

QVector<QByteArray> CSimDevice::Requests() const
{
    QMutexLocker lock(&m_mutex);
    // Made whole under the lock: the serving thread appends in place once
    // the caller lets go of a shared copy, and nothing else orders the two.
    auto copy = m_requests;
    copy.detach();
    return copy;
}

void CSimDevice::Advance(qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    for (auto& box : m_boxes)
        box->Advance(nowMs);
}

// Checks only the start bytes and the length, not the checksum. A long frame with length byte 8 is
// whole at 14 bytes; with 10 received the result is 0. A fourth byte other than 0x68 also gives
// -1.
int CSimDevice::FrameLength(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 0;
    const unsigned char first = (unsigned char)bytes[0];
    if (first == 0x10)
        return bytes.size() >= 6 ? 6 : 0;
    if (first == 0x68) {
        if (bytes.size() < 4)
            return 0;
        if ((unsigned char)bytes[3] != 0x68)
            return -1;
        const int whole = (unsigned char)bytes[1] + 6;
        return bytes.size() >= whole ? whole : 0;
    }
    return -1;
}

// Called from Handle with the mutex held and at least 6 request bytes, which makes the fixed
// indexes below valid. With no box added, m_nWired is -1 and nothing is found.
QVector<QByteArray> CSimDevice::Wired(const QByteArray& request, qint64 nowMs)
{
    auto it = m_boxes.find(m_nWired);
    if (it == m_boxes.end())
        return {};
    CSimBox& box = **it;
    box.Advance(nowMs);
    if (box.m_bSilent)
        return {};
    // This path does not go through Answer, so the silence faults are applied here, one count per
    // request.
    if (box.m_nSilentNext > 0) {
        --box.m_nSilentNext;
        return {};
    }
    CSimBox::Config& config = box.Configure();
    if ((unsigned char)request[0] == 0x68) {
        const unsigned char control = (unsigned char)request[4];
        if (control == 0x88 && request.size() >= 14) {
            // The ID travels highest byte first: 00 00 00 64 becomes 0x64. The casts to unsigned
            // keep bytes above 0x7F from being sign-extended into the higher ones.
            config.controlBoxId =
                (quint32((unsigned char)request[6]) << 24) | (quint32((unsigned char)request[7]) << 16) |
                (quint32((unsigned char)request[8]) << 8) | quint32((unsigned char)request[9]);
            return {box.Ack()};
        }
        if (control == 0x0A && request.size() >= 13) {
            config.subNode = (unsigned char)request[6];
            return {box.Ack()};
        }
        return {};
    }
    const unsigned char step = (unsigned char)request[1];
    if (step == 0x82)
        return {box.Ack()};
    if (step == 0x83)
        return {box.Ack(), box.ConnectReply()};
    if (step == 0x84)
        return {box.Ack(), box.Ack()};
    if (step == 0x89) {
        QByteArray id;
        id.append(char((config.controlBoxId >> 24) & 0xFF));
        id.append(char((config.controlBoxId >> 16) & 0xFF));
        id.append(char((config.controlBoxId >> 8) & 0xFF));
        id.append(char(config.controlBoxId & 0xFF));
        id.append(2, '\0');
        return {CSimBox::LongFrame(0x89, (unsigned char)request[2], id)};
    }
    if (step == 0x4F)
        return {CSimBox::ShortFrame(0x01, (unsigned char)config.subNode, box.Status())};
    return {};
}

QVector<QByteArray> CSimDevice::Handle(const QByteArray& request, qint64 nowMs)
{
    QMutexLocker lock(&m_mutex);
    // Logged before any silence check, so unanswered requests show up in the log too.
    m_requests.append(request);
    // Time moves on for every box even when the line is silent, so loads and settlements do not
    // stand still during an outage.
    for (auto& box : m_boxes)
        box->Advance(nowMs);
    if (m_bLineSilent || request.size() < 6)
        return {};

    const unsigned char start = (unsigned char)request[0];
    if (start == 0x10) {
        const unsigned char control = (unsigned char)request[1];
        const int address = (unsigned char)request[2];
        if (control == 0x40)
            return {}; // radio wake-up: nobody answers
        // Tested before the address lookup, because these steps go to the wired box whatever
        // address they carry.
        if (control == 0x82 || control == 0x83 || control == 0x84 || control == 0x89 || control == 0x4F)
            return Wired(request, nowMs);
        auto it = m_boxes.find(address);
        if (it == m_boxes.end())
            return {};
        CSimBox& box = **it;
        // The connect reply goes out alone, without an acknowledgement ahead of it.
        if (control == 0x43) {
            if (box.m_bSilent)
                return {};
            if (box.m_nSilentNext > 0) {
                --box.m_nSilentNext;
                return {};
            }
            return {box.ConnectReply()};
        }
        return box.Answer(request, nowMs);
    }
    if (start == 0x68 && request.size() >= 6) {
        const unsigned char control = (unsigned char)request[4];
        if (control == 0x88 || control == 0x0A)
            return Wired(request, nowMs);
        auto it = m_boxes.find((unsigned char)request[5]);
        if (it == m_boxes.end())
            return {};
        return (*it)->Answer(request, nowMs);
    }
    return {};
}
