/*
 * Builds request frames in the caller's buffer and decodes replies by their length and marker
 * bytes. Box frames are either short, six bytes starting with 0x10, or long, starting 0x68 L L
 * 0x68; both end with an 8-bit sum and 0x16. The builders do not check the buffer's size, so it
 * must hold the whole frame. The parsers test the length before they read and store decoded values
 * only once the frame is accepted. judgeMsg also keeps the restart counter and battery levels in
 * the test object it is given.
 */
#include "CMyPack.h"

#include "CZEVExp.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Saturates where a plain cast would wrap: 300 becomes 255, not 44, and -5 becomes 0.
unsigned char Byte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

// High byte first: 1000 is stored as 03 E8. Out-of-range values stop at the limit, so 70000 gives
// FF FF instead of wrapping to 4464.
void PutWord(unsigned char* dst, int value)
{
    const int v = std::clamp(value, 0, 65535);
    dst[0] = static_cast<unsigned char>(v >> 8);
    dst[1] = static_cast<unsigned char>(v & 0xFF);
}

void PutBig32(unsigned char* dst, int value)
{
    // IDs use all 32 bits, so nothing is clamped; a negative value keeps its bit pattern and
    // GetBig32 restores it.
    const quint32 v = static_cast<quint32>(value);
    dst[0] = static_cast<unsigned char>(v >> 24);
    dst[1] = static_cast<unsigned char>(v >> 16);
    dst[2] = static_cast<unsigned char>(v >> 8);
    dst[3] = static_cast<unsigned char>(v);
}

int GetBig32(const unsigned char* src)
{
    // Each byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24 as a
    // signed int would overflow.
    const quint32 v =
        (quint32(src[0]) << 24) | (quint32(src[1]) << 16) | (quint32(src[2]) << 8) | quint32(src[3]);
    return static_cast<int>(v);
}

void ShortFrame(unsigned char* buf, unsigned char control, unsigned char address, unsigned char data)
{
    buf[0] = 0x10;
    buf[1] = control;
    buf[2] = address;
    buf[3] = data;
    // The sum leaves out the start byte and drops the carry: 46 01 12 gives 59. CheckCS with count
    // 4 yields the same value.
    buf[4] = static_cast<unsigned char>(control + address + data);
    buf[5] = 0x16;
}

// The long frame beside it: 68 L L 68, control, address; the body follows
// from byte 6. Each frame's own checksum range is given to LongFrameEnd (the
// box does not sum the same bytes for every frame).
void LongFrameHead(unsigned char* buf, unsigned char length, unsigned char control, unsigned char address)
{
    buf[0] = 0x68;
    // The length counts from the control byte to the last byte before the checksum, so the whole
    // frame is length + 6 bytes: 0x07 makes 13.
    buf[1] = length;
    buf[2] = length;
    buf[3] = 0x68;
    buf[4] = control;
    buf[5] = address;
}

// Checksum of count bytes from sumFrom at offset at, 0x16 after it; returns
// the frame's length.
int LongFrameEnd(unsigned char* buf, int at, int sumFrom, int count)
{
    unsigned int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += buf[sumFrom + i];
    buf[at] = static_cast<unsigned char>(sum & 0xFF);
    buf[at + 1] = 0x16;
    return at + 2;
}

// The length is tested first, so a one-byte reply is not read past its end.
bool StartsSV(const unsigned char* reply, int len)
{
    return len >= 2 && reply[0] == 0x53 && reply[1] == 0x56;
}

} // namespace

int CMyPack::GetCS(const unsigned char* bytes, int count) const
{
    unsigned int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    return static_cast<int>(sum & 0xFF);
}

int CMyPack::CheckCS(const unsigned char* bytes, int count) const
{
    unsigned int sum = 0;
    // Starts at 1 to skip the start byte; count is the end index, so count 4 adds three bytes.
    for (int i = 1; i < count; ++i)
        sum += bytes[i];
    return static_cast<int>(sum & 0xFF);
}

int CMyPack::PackMSG(unsigned char node, unsigned char* buf, int& len, int command, int controlMode) const
{
    unsigned char control = 0;
    unsigned char data = 0;
    switch (command) {
    case CMD_LOAD:
        control = 0x46;
        data = 0x01;
        break;
    case CMD_UNLOAD:
        control = 0x46;
        data = 0x02;
        break;
    case CMD_STOP:
        control = 0x46;
        data = 0x04;
        break;
    case CMD_F8:
        control = 0x46;
        data = 0x08;
        break;
    case CMD_PRESENCE:
        control = 0x45;
        break;
    case CMD_QUICK:
        control = 0x44;
        break;
    case CMD_B:
        control = 0x42;
        break;
    case CMD_FULL:
        control = 0x4B;
        break;
    case CMD_M:
        control = 0x4D;
        break;
    case CMD_AD:
        control = 0x4A;
        break;
    case CMD_N:
        control = 0x4E;
        break;
    case CMD_Q:
        control = 0x51;
        break;
    case CMD_FOLLOWUP:
        control = 0x52;
        break;
    default:
        return 0;
    }
    // Only the 0x46 requests carry a mode, in the high half of the data byte, beside the action
    // bit in the low half. CMD_LOAD gives 01 in mode 0, 11 in mode 1 and 21 in mode 2; any other
    // non-zero mode counts as 1.
    if (control == 0x46 && controlMode != 0)
        data |= (controlMode == 2) ? 0x20 : 0x10;
    ShortFrame(buf, control, node, data);
    len = LEN_SHORT;
    return 1;
}

int CMyPack::PackMSG(unsigned char node, unsigned char* buf, int& len, const bool* useFlags,
                     float coefficient, bool forceMode, const bool* oilPresent,
                     const bool* forcePresent) const
{
    Q_UNUSED(coefficient);
    LongFrameHead(buf, 0x07, 0x48, node);
    unsigned char high = 0;
    unsigned char low = 0;
    // The mask is inverted: a set bit marks a channel that is not used. Entries 0-7 go to the low
    // byte and 8-15 to the high byte, which is sent first. With only entries 0 and 1 in use the
    // bytes are FF FC.
    for (int k = 0; k < 8; ++k) {
        if (!useFlags[k])
            low |= static_cast<unsigned char>(1 << k);
        if (!useFlags[k + 8])
            high |= static_cast<unsigned char>(1 << k);
    }
    buf[6] = high;
    buf[7] = low;
    unsigned char code = 0;
    // Force sensors use bits 4 and 8, oil sensors 1 and 2, so two present sensors give 12 or 3.
    // With none present the first one is assumed, which keeps the code from being zero.
    if (forceMode) {
        code = (forcePresent[0] ? 4 : 0) | (forcePresent[1] ? 8 : 0);
        if (code == 0)
            code = 4;
    } else {
        code = (oilPresent[0] ? 1 : 0) | (oilPresent[1] ? 2 : 0);
        if (code == 0)
            code = 1;
    }
    buf[8] = code;
    PutWord(buf + 9, 1000);
    // Sums bytes 1-10, so both length bytes and the second 0x68 count here, unlike in the ID
    // frames, which sum from byte 4.
    len = LongFrameEnd(buf, 11, 1, 10);
    return 1;
}

int CMyPack::PackMSG(unsigned char node, unsigned char* buf, int& len, int setPoint, int unused, int targetAD,
                     int loadSpeed, int topUpSpeed, int maxLoadStep, int constant, int pumpPressure) const
{
    Q_UNUSED(unused);
    LongFrameHead(buf, 0x0B, 0x47, node);
    // A wrapped set-point would command the pump to a wrong pressure: hold
    // every field at the end of its range instead.
    PutWord(buf + 6, setPoint);
    // The frame order differs from the parameter order: these two bytes sit between the set-point
    // and the target AD.
    buf[8] = Byte(constant);
    buf[9] = Byte(pumpPressure);
    PutWord(buf + 10, targetAD);
    buf[12] = Byte(loadSpeed);
    buf[13] = Byte(topUpSpeed);
    buf[14] = static_cast<unsigned char>(std::clamp(maxLoadStep, 2, 200));
    // The box sums bytes 1-13 for this frame only: byte 14 stays outside.
    len = LongFrameEnd(buf, 15, 1, 13);
    return 1;
}

int CMyPack::PackConnect(unsigned char* buf, int kind, unsigned char node) const
{
    switch (kind) {
    case CONNECT_WAKE:
        ShortFrame(buf, 0x40, node, 0x12);
        return LEN_SHORT;
    case CONNECT_RADIO:
        ShortFrame(buf, 0x43, node, 0x12);
        return LEN_SHORT;
    case CONNECT_WIRED1:
    case CONNECT_WIRED2:
    case CONNECT_WIRED3:
        // The wired kinds double as control bytes (130 is 0x82), so changing their enum values
        // changes the frame. The node is ignored and the address is fixed at 1.
        ShortFrame(buf, static_cast<unsigned char>(kind), 0x01, 0x00);
        return LEN_SHORT;
    default:
        return 0;
    }
}

int CMyPack::UnPackConnect(const unsigned char* frame, int len, _RF_NODE_STAT_S& record) const
{
    // The length must match exactly: a length byte of 6 plus 6 gives 12. The record is written
    // only after both tests pass.
    if (!frame || len != LEN_CONNECT_REPLY)
        return 0;
    if (frame[0] != 0x68 || frame[1] != 0x06 || frame[2] != 0x06 || frame[3] != 0x68 || frame[4] != 0x0E)
        return 0;
    record.nAddr = frame[5];
    record.nID = static_cast<uint32_t>(GetBig32(frame + 6));
    record.nState = 0;
    return 1;
}

int CMyPack::judgeMsg(const unsigned char* frame, int len, int& addr, CZEVExp* test, bool* restarted) const
{
    // Cleared before any return, so a rejected frame cannot leave an earlier true behind.
    if (restarted)
        *restarted = false;
    if (!frame || len < LEN_SHORT)
        return KIND_NONE;
    int kind = KIND_NONE;
    if (frame[0] == 0x68) {
        // A long frame must hold everything its length byte announces.
        if (frame[3] != 0x68 || len < frame[1] + 6)
            return KIND_NONE;
        switch (frame[4]) {
        case 0x04:
            kind = KIND_4;
            break;
        case 0x05:
            kind = KIND_PRESENCE;
            break;
        case 0x09:
            kind = KIND_QUICK;
            break;
        case 0x0A:
            kind = KIND_AD;
            break;
        case 0x0B:
            kind = KIND_FULL;
            break;
        case 0x0E:
            kind = KIND_CONNECT;
            break;
        default:
            return KIND_NONE;
        }
        // Reached only for a recognised kind; otherwise addr keeps the caller's value.
        addr = frame[5];
        return kind;
    }
    if (frame[0] != 0x10)
        return KIND_NONE;
    switch (frame[1]) {
    case 0x01:
        kind = KIND_ACK;
        break;
    case 0x03:
        kind = KIND_5;
        break;
    case 0x0C:
        kind = KIND_8;
        break;
    case 0x0F:
        kind = KIND_10;
        break;
    default:
        return KIND_NONE;
    }
    addr = frame[2];
    const int status = frame[3];
    // A zero status carries no counter or battery and must not overwrite the stored ones. Without
    // a test object the frame is only classified.
    if (kind != KIND_ACK || status == 0 || !test)
        return kind;

    std::atomic<int>* bat = test->m_ExpParaTmp.m_nBattery;
    // The high half of the status is the restart counter, the low half the battery level: 0x32
    // means counter 3, level 2.
    const int counter = status >> 4;
    // The first counter seen is only adopted, since there is nothing to compare it with. Later a
    // change counts as a restart: with 3 stored, status 0x42 brings 4, so the restart is logged
    // and flagged.
    if (bat[BAT_RESTART] < 0) {
        bat[BAT_RESTART] = counter;
    } else if (bat[BAT_RESTART] != counter) {
        test->fnAddLog(5, QCoreApplication::translate("CMyPack", "数据盒重启2"), bat[BAT_RESTART], counter);
        test->m_ExpParaTmp.m_bStartInit = true;
        if (restarted)
            *restarted = true;
        // Stored after the log call, which needs the old counter as well as the new one.
        bat[BAT_RESTART] = counter;
    }
    const int level = status & 0x0F;
    bat[BAT_LEVEL] = level;
    // Levels 0 and 1 update only BAT_LEVEL, so BAT_HEALTHY keeps the last better value.
    if (level > 1)
        bat[BAT_HEALTHY] = level;
    return kind;
}

// ---- radio module and control box ----

int CMyPack::PackReadHostID(unsigned char* buf) const
{
    // Radio module commands have their own AA FA prefix and carry neither the box checksum nor the
    // closing 0x16.
    buf[0] = 0xAA;
    buf[1] = 0xFA;
    buf[2] = 0x01;
    return 3;
}

int CMyPack::PackWriteHostID(unsigned char* buf, int id) const
{
    static const unsigned char fixed[7] = {0x01, 0x03, 0x07, 0x03, 0x02, 0x01, 0x01};
    buf[0] = 0xAA;
    buf[1] = 0xFA;
    buf[2] = 0x03;
    // The ID's low byte goes here as well as in the full ID at bytes 11-14: for 0x12345678 this
    // byte is 78.
    buf[3] = static_cast<unsigned char>(static_cast<quint32>(id) & 0xFF);
    std::copy(fixed, fixed + 7, buf + 4);
    PutBig32(buf + 11, id);
    buf[15] = 0x00;
    buf[16] = 0x00;
    return 17;
}

int CMyPack::PackReadBoxID(unsigned char* buf) const
{
    ShortFrame(buf, 0x89, 0x02, 0x00);
    return LEN_SHORT;
}

int CMyPack::PackWriteBoxID(unsigned char* buf, int id) const
{
    LongFrameHead(buf, 0x08, 0x88, 0x02);
    PutBig32(buf + 6, id);
    buf[10] = 0x00;
    buf[11] = 0x00;
    // Sums the eight bytes from the control byte on, 4-11, without the header.
    return LongFrameEnd(buf, 12, 4, 8);
}

int CMyPack::PackReadSubNode(unsigned char* buf) const
{
    ShortFrame(buf, 0x4F, 0x00, 0x00);
    return LEN_SHORT;
}

int CMyPack::PackWriteSubNode(unsigned char* buf, int subNode) const
{
    LongFrameHead(buf, 0x07, 0x0A, 0x02);
    // Only the low byte is sent, cut off and not clamped: 258 becomes 2.
    buf[6] = static_cast<unsigned char>(static_cast<quint32>(subNode) & 0xFF);
    buf[7] = 0x02;
    buf[8] = 0x64;
    buf[9] = 0x0B;
    buf[10] = 0xEA;
    return LongFrameEnd(buf, 11, 4, 7);
}

int CMyPack::UnPackHostID(const unsigned char* reply, int len, int& id) const
{
    if (!reply || len <= 13 || StartsSV(reply, len))
        return 0;
    // The ID is located from the end of the reply: bytes 6-9 of a 14-byte reply, further along in
    // a longer one. The length test above keeps the offset inside the reply.
    id = GetBig32(reply + len - 8);
    return 1;
}

int CMyPack::UnPackHostWrite(const unsigned char* reply, int len) const
{
    if (!reply || len <= 1 || StartsSV(reply, len))
        return 0;
    // Once a reply counts as an answer, its length alone decides between success and failure.
    return len == 4 ? 1 : -1;
}

int CMyPack::UnPackBoxID(const unsigned char* reply, int len, int& id) const
{
    // The length is tested before byte 4 is read, so the order of these conditions matters.
    if (!reply || len <= 13 || reply[4] != 0x89)
        return 0;
    id = GetBig32(reply + len - 8);
    return 1;
}

int CMyPack::UnPackBoxAck(const unsigned char* reply, int len, int* subNode) const
{
    if (!reply || len <= 5 || reply[1] != 0x01)
        return 0;
    // Callers that need only the acknowledgement pass null; on a 0 return the number is left
    // unchanged.
    if (subNode)
        *subNode = reply[2];
    return 1;
}
