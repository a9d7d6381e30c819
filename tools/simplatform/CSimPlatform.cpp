/*
 * Plays the server end of the link on the loopback address and answers each packet as a test has
 * scripted it. One serving thread accepts a connection, gathers its bytes and lets Frame measure
 * where a packet ends. Answer then has Inspect classify and check the packet, picks the scripted
 * or default action, records the packet and has Reply build the bytes to send. Scripts, settings
 * and the record are changed under one mutex, so a test may add to them while the thread runs.
 * Start must succeed before a client can connect, and Stop joins the thread before it closes the
 * listening socket.
 */
#include "CSimPlatform.h"

#include "CWifiReLink.h"

#include <QMutexLocker>
#include <QStringList>
#include <QTextCodec>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kHead = 72;
const int kMaxPacket = 4096;
// Also bounds how long a waiting thread takes to notice m_stop.
const int kPollMs = 20;
const QByteArray kNanjingStart("GPRSDT>");
const QByteArray kNanjingEnd("<GPRSDT");
// The length is given because the bytes hold zeros, at which a plain C string would end.
const QByteArray kShanghaiLead("\x2C\x00\x00\x00", 4);
// ";END" in UTF-16, low byte first.
const QByteArray kShanghaiEnd(";\0E\0N\0D\0", 8);

// Reads four bytes, low byte first: FA 00 00 00 gives 250. The caller makes sure that at + 4 bytes
// are there.
int Int32(const QByteArray& b, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b.at(at + i));
    return static_cast<int>(v);
}

// Copied rather than cast, since the offsets in a packet are not aligned for a double. The bytes
// are taken in the host's order.
double Double(const QByteArray& b, int at)
{
    double v;
    std::memcpy(&v, b.constData() + at, sizeof(v));
    return v;
}

// Adds the first n bytes as unsigned values and keeps the low eight bits.
unsigned char Sum(const QByteArray& b, int n)
{
    unsigned int s = 0;
    for (int i = 0; i < n; ++i)
        s += static_cast<unsigned char>(b.at(i));
    return static_cast<unsigned char>(s);
}

// The count is in 16-bit units, so an odd last byte is left out.
QString Utf16(const QByteArray& b)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
}

// On these platforms Inspect refuses a wrapped body (kind 0). On the others it refuses every kind
// but 0.
bool MakerFamily(int p)
{
    return p == 0 || p == 1 || p == 4 || p == 5 || p == 6 || p == 9 || p == 10;
}

// The lengths of the maker's packet kinds (0: any, a wrapped body).
int KindLength(int kind)
{
    switch (kind) {
    case 11:
        return 253;
    case 27:
        return 250;
    case 43:
        return 502;
    case 12:
        return 166;
    case 13:
        return 121;
    case 14:
        return 94;
    case 0:
        return 0;
    // Negative marks an unknown kind, which Inspect reports as a problem. It must differ from 0,
    // which accepts any length.
    default:
        return -1;
    }
}

// The relay's order frame: "VKT" 10 order 00 00 sum-of-the-three 16.
const int kOrderFrame = 9;
// An order number. That it equals the frame length above is chance, and the two may change apart.
const int kInspectionOrder = 9;

// Looks at the first nine bytes and lets more follow, as Frame needs for a buffer holding several
// packets. Inspect checks the exact size itself. With both middle bytes zero the sum equals the
// order: order 9 is "VKT" 10 09 00 00 09 16.
bool IsOrderFrame(const QByteArray& b)
{
    if (b.size() < kOrderFrame || !b.startsWith("VKT") || static_cast<unsigned char>(b.at(3)) != 0x10)
        return false;
    const unsigned sum = static_cast<unsigned char>(b.at(4)) + static_cast<unsigned char>(b.at(5)) +
                         static_cast<unsigned char>(b.at(6));
    return b.at(5) == 0 && b.at(6) == 0 && static_cast<unsigned char>(b.at(7)) == (sum & 0xFF) &&
           static_cast<unsigned char>(b.at(8)) == 0x16;
}

// The relay's long frame: "VKT" 68 L L 68, L bytes from the command on, the
// sum of bytes 4 to 6 + L, 16.
const int kLongServer = 82;
const int kLongInfo = 81;
const int kStatusOrder = 4;

// A packet header carries its length in bytes 3 to 6. One with 68 in the top byte would be far
// above kMaxPacket, so no valid header is mistaken for a relay frame.
bool IsLongHead(const QByteArray& b)
{
    return b.size() >= 7 && b.startsWith("VKT") && static_cast<unsigned char>(b.at(3)) == 0x68 &&
           static_cast<unsigned char>(b.at(6)) == 0x68;
}

// Seven head bytes, L counted bytes, then the sum and 16. L = 53 gives the 62 bytes of a server
// frame, L = 106 the 115 of an info frame.
int LongLength(const QByteArray& b)
{
    return 7 + static_cast<unsigned char>(b.at(4)) + 2;
}

// Reads a fixed-width text up to its first zero byte, or over the whole width when there is none.
QString Field(const QByteArray& b, int at, int width)
{
    const QByteArray raw = b.mid(at, width);
    const int end = raw.indexOf('\0');
    return QTextCodec::codecForName("GB2312")->toUnicode(end < 0 ? raw : raw.left(end));
}

// Shifting puts the low byte first whatever the host's order: 1.0 becomes 00 00 80 3F.
void PutLittleFloat(QByteArray& b, float f)
{
    quint32 v;
    std::memcpy(&v, &f, sizeof(v));
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

CSimPlatformCore::CSimPlatformCore(int platform, Style style) : m_platform(platform), m_style(style) {}

void CSimPlatformCore::SetPlatform(int platform)
{
    QMutexLocker lock(&m_mutex);
    m_platform = platform;
}

void CSimPlatformCore::SetStyle(Style style)
{
    QMutexLocker lock(&m_mutex);
    m_style = style;
}

// Adds to the end of that kind's queue, so repeated calls extend a script. Each packet answered
// uses up one action. The queue under a null string serves any kind whose own queue is empty.
void CSimPlatformCore::Script(const QString& kind, const QVector<Action>& actions)
{
    QMutexLocker lock(&m_mutex);
    m_script[kind] += actions;
}

// Used while no scripted action is waiting. Unlike those it is not used up.
void CSimPlatformCore::SetDefault(const Action& action)
{
    QMutexLocker lock(&m_mutex);
    m_default = action;
}

void CSimPlatformCore::SetInspection(const QString& json)
{
    QMutexLocker lock(&m_mutex);
    m_inspection = json;
}

void CSimPlatformCore::SetPeerState(const PeerState& state)
{
    QMutexLocker lock(&m_mutex);
    m_peer = state;
}

// The observer runs inside Answer, in that caller's thread and with m_mutex held. It must not call
// back into methods that take the mutex, such as Packets or Script.
void CSimPlatformCore::SetObserver(const std::function<void(const Packet&)>& observer)
{
    QMutexLocker lock(&m_mutex);
    m_observer = observer;
}

// Measures the packet at the front of b without removing it. A positive result is its length with
// any lead, 0 means wait for more bytes, and a negative one is the number of bytes to drop before
// looking again.
int CSimPlatformCore::Frame(const QByteArray& b) const
{
    if (b.isEmpty())
        return 0;
    int lead = 0;
    if (b.startsWith(kShanghaiLead)) {
        lead = 4;
        if (b.size() < 5)
            return 0;
    }
    const QByteArray rest = b.mid(lead);
    // Must come before the header test below, which would read the 10 as the low byte of a length.
    if (rest.startsWith("VKT") && rest.size() > 3 && static_cast<unsigned char>(rest.at(3)) == 0x10) {
        if (rest.size() < kOrderFrame)
            return 0;
        // A damaged order frame costs one byte, and the search goes on from the next.
        return IsOrderFrame(rest) ? lead + kOrderFrame : -1;
    }
    if (rest.size() >= 7 && IsLongHead(rest))
        return rest.size() >= LongLength(rest) ? lead + LongLength(rest) : 0;
    // A lone "V" or "VK" may be the start of a header still arriving, so it waits here and does
    // not reach the platform rules below.
    if (rest.startsWith("VKT") || (rest.size() < 3 && QByteArray("VKT").startsWith(rest))) {
        if (rest.size() < 7)
            return 0;
        // The length field counts the whole packet, header and closing bytes included, so the
        // least possible is 74.
        const int total = Int32(rest, 3);
        if (total < kHead + 2 || total > kMaxPacket)
            return -1; // not a header after all: drop a byte and look again
        return rest.size() >= total ? lead + total : 0;
    }
    if (rest.startsWith(kNanjingStart)) {
        // The search starts behind the opening marker. For GPRSDT>abc<GPRSDT the end is found at
        // 10 and the packet is 17 bytes long.
        const int end = rest.indexOf(kNanjingEnd, kNanjingStart.size());
        return end < 0 ? 0 : lead + end + kNanjingEnd.size();
    }
    if (m_platform == 3 && lead == 0) {
        // A bare Anhui body: kind word, then the length of the rest (BE).
        if (rest.size() < 4)
            return 0;
        // High byte first, unlike the header's length. 00 20 means 32 more bytes, 36 in all, the
        // size InspectRegional knows as a test body.
        const int total =
            4 + ((static_cast<unsigned char>(rest.at(2)) << 8) | static_cast<unsigned char>(rest.at(3)));
        return rest.size() >= total ? total : 0;
    }
    if (m_platform == 7) {
        const int end = rest.indexOf(kShanghaiEnd);
        // The marker must begin on a whole UTF-16 unit. At an odd offset the match straddles two
        // characters and is no end.
        if (end >= 0 && end % 2 == 0)
            return lead + end + kShanghaiEnd.size();
    }
    // Nothing here tells where the packet ends, as with bare Base64 text. ServeClient then takes
    // what it has once the line falls quiet.
    return 0;
}

// Classifies one packet and notes what is wrong with it, changing nothing in the object. The kind
// stays "?" when nothing matches, and ok is true just when no problem was noted. Answer calls it
// with the mutex held.
CSimPlatformCore::Packet CSimPlatformCore::Inspect(const QByteArray& bytes) const
{
    Packet p;
    p.bytes = bytes;
    p.kind = QStringLiteral("?");
    QByteArray b = bytes;
    const bool lead = b.startsWith(kShanghaiLead);
    if (lead)
        b = b.mid(4);

    if (b.startsWith("VKT") && b.size() > 3 && static_cast<unsigned char>(b.at(3)) == 0x10) {
        p.platform = m_platform;
        if (!IsOrderFrame(b) || b.size() != kOrderFrame) {
            p.problem = QStringLiteral("not an order frame");
        } else {
            p.order = static_cast<unsigned char>(b.at(4));
            p.kind = p.order == kInspectionOrder ? QStringLiteral("inspection")
                     : p.order == kStatusOrder   ? QStringLiteral("status")
                                                 : QStringLiteral("order");
        }
        if (lead)
            p.problem = QStringLiteral("the lead 2C 00 00 00 before an order frame");
        p.ok = p.problem.isEmpty();
        return p;
    }
    if (IsLongHead(b)) {
        InspectLong(p, b);
        if (lead)
            p.problem = QStringLiteral("the lead 2C 00 00 00 before a relay frame");
        p.ok = p.problem.isEmpty();
        return p;
    }
    if (b.startsWith("VKT")) {
        // The fixed header fields read next end at byte 70, so this size covers them.
        if (b.size() < kHead + 2) {
            p.problem = QStringLiteral("shorter than the header");
            return p;
        }
        const int total = Int32(b, 3);
        const int kind = static_cast<unsigned char>(b.at(14));
        p.platform = static_cast<unsigned char>(b.at(7));
        p.pile = QString::fromLatin1(b.mid(55, 16)).trimmed();
        // The length is tested first because the next two tests count back from total. The first
        // failure is the one reported. The sum covers every byte before it, the 0x46 included.
        if (total != b.size())
            p.problem = QStringLiteral("length field %1, %2 bytes").arg(total).arg(b.size());
        else if (static_cast<unsigned char>(b.at(total - 2)) != 0x46)
            p.problem = QStringLiteral("no 0x46 before the sum");
        else if (static_cast<unsigned char>(b.at(total - 1)) != Sum(b, total - 1))
            p.problem = QStringLiteral("bad sum");
        else if (KindLength(kind) < 0 || (KindLength(kind) > 0 && KindLength(kind) != total))
            p.problem = QStringLiteral("kind %1 of %2 bytes").arg(kind).arg(total);
        else if (p.platform != m_platform)
            p.problem = QStringLiteral("platform %1").arg(p.platform);
        else if (kind == 0 && MakerFamily(m_platform))
            p.problem = QStringLiteral("a wrapped body on the maker's platform");
        else if (kind != 0 && !MakerFamily(m_platform))
            p.problem = QStringLiteral("a maker's packet on a regional platform");
        switch (kind) {
        case 11:
        case 43:
            p.kind = QStringLiteral("project");
            break;
        case 27:
            p.kind = QStringLiteral("project2");
            break;
        case 12:
            p.mode = static_cast<unsigned char>(b.at(72));
            p.kind = p.mode == 1 ? QStringLiteral("record") : QStringLiteral("update");
            p.oleTime = Double(b, 77);
            p.level = static_cast<unsigned char>(b.at(158));
            p.record = static_cast<unsigned char>(b.at(159));
            break;
        case 13:
            p.kind = QStringLiteral("log");
            p.text = QTextCodec::codecForName("GB2312")->toUnicode(b.mid(73, 30)).trimmed();
            break;
        case 14:
            p.kind = QStringLiteral("end");
            break;
        case 0:
            // The body is opened only after the header has passed, so its length is known to match
            // the bytes.
            if (p.problem.isEmpty())
                InspectRegional(p, b.mid(kHead, total - kHead - 2));
            break;
        default:
            break;
        }
    } else if (b.startsWith(kNanjingStart)) {
        // Set to 2 whatever platform is configured, so that Reply answers in the Nanjing form even
        // when the record is refused.
        p.platform = 2;
        p.text = QString::fromLatin1(b);
        p.kind = QStringLiteral("record");
        if (m_platform != 2)
            p.problem = QStringLiteral("a Nanjing record on platform %1").arg(m_platform);
        else if (b.size() > 300)
            p.problem = QStringLiteral("longer than 300 bytes");
        else if (!b.endsWith(kNanjingEnd))
            p.problem = QStringLiteral("no end marker");
    } else {
        p.platform = m_platform;
        InspectRegional(p, b);
    }
    // The lead belongs to the Shanghai end alone. This test and the next enforce both directions,
    // and they come last because they need the kind.
    if (p.problem.isEmpty() && lead && !(m_platform == 7 && p.kind == QLatin1String("end")))
        p.problem = QStringLiteral("the lead 2C 00 00 00 before a packet that is no Shanghai end");
    if (p.problem.isEmpty() && m_platform == 7 && p.kind == QLatin1String("end") && !lead)
        p.problem = QStringLiteral("a Shanghai end without its lead");
    p.ok = p.problem.isEmpty();
    return p;
}

void CSimPlatformCore::InspectLong(Packet& p, const QByteArray& b) const
{
    p.platform = m_platform;
    const int total = LongLength(b);
    const int command = static_cast<unsigned char>(b.at(7));
    // Tested before the others in this chain, as they index back from total.
    if (b.size() != total) {
        p.problem = QStringLiteral("long frame of %1 bytes declares %2").arg(b.size()).arg(total);
    } else if (static_cast<unsigned char>(b.at(total - 1)) != 0x16) {
        p.problem = QStringLiteral("no 0x16 at the end");
    } else if (static_cast<unsigned char>(b.at(total - 2)) != Sum(b.mid(4), total - 6)) {
        // For 62 bytes this sums 56 of them, bytes 4 to 59. The sum itself is at 60 and the 16 at
        // 61.
        p.problem = QStringLiteral("bad sum");
    } else if (command == kLongServer && total == 62) {
        p.kind = QStringLiteral("server");
        p.fields << Field(b, 9, 40) << Field(b, 49, 10);
    } else if (command == kLongInfo && total == 115) {
        p.kind = QStringLiteral("info");
        p.mode = static_cast<unsigned char>(b.at(111));
        // Four neighbouring texts of 20 bytes each, kept in the order they have in the frame.
        p.fields << Field(b, 29, 20) << Field(b, 49, 20) << Field(b, 69, 20) << Field(b, 89, 20);
    } else {
        p.problem = QStringLiteral("long frame command %1 of %2 bytes").arg(command).arg(total);
    }
}

// Serves both bodies unwrapped from a header and bare bytes. It sets the kind and any problem, and
// leaves ok to Inspect.
void CSimPlatformCore::InspectRegional(Packet& p, const QByteArray& body) const
{
    switch (m_platform) {
    case 3:
        // Anhui bodies are told apart by size alone. The content is not looked at.
        if (body.size() == 36)
            p.kind = QStringLiteral("test");
        else if (body.size() == 132)
            p.kind = QStringLiteral("record");
        else if (body.size() == 120)
            p.kind = QStringLiteral("update");
        else
            p.problem = QStringLiteral("an Anhui body of %1 bytes").arg(body.size());
        break;
    case 7: {
        p.text = Utf16(body);
        // A project text also begins with STP3, so it has to be tested before the plain STP3 that
        // means an end.
        if (p.text.startsWith(QLatin1String("STP3,")) && p.text.contains(QLatin1String("STP1,")))
            p.kind = QStringLiteral("project");
        else if (p.text.startsWith(QLatin1String("STP2,")))
            p.kind = QStringLiteral("record");
        else if (p.text.startsWith(QLatin1String("STP3,")))
            p.kind = QStringLiteral("end");
        if (p.kind == QLatin1String("?") || !p.text.endsWith(QLatin1String(";END")))
            p.problem = QStringLiteral("not a Shanghai text");
        break;
    }
    case 8: {
        const QByteArray text = QByteArray::fromBase64(body);
        p.text = QString::fromLatin1(text);
        p.kind = QStringLiteral("record");
        // Decoding skips characters that are not Base64 instead of failing. Encoding the result
        // again and comparing is what shows up a malformed body.
        if (text.toBase64() != body)
            p.problem = QStringLiteral("not Base64");
        else if (!text.startsWith("Start_$$@@") || !text.endsWith("@@End_$$"))
            p.problem = QStringLiteral("no Xuzhou markers");
        else if (text.size() > 500)
            p.problem = QStringLiteral("longer than 500 bytes");
        break;
    }
    default:
        p.problem = QStringLiteral("bare bytes on platform %1").arg(m_platform);
        break;
    }
}

// The sum covers the zero, the status and the detail. Status 2 with detail 99 gives "VKT" 10 00 02
// 63 65 16.
QByteArray CSimPlatformCore::RelayStatus(int status, int detail)
{
    QByteArray f("VKT");
    f.append(char(0x10));
    f.append(char(0x00));
    f.append(char(status));
    f.append(char(detail));
    f.append(char((status + detail) & 0xFF));
    f.append(char(0x16));
    return f;
}

QByteArray CSimPlatformCore::ServerReply(const QByteArray& code)
{
    // "VKT", 15 bytes, the three-character verdict at 18, 5 bytes, 'F' at 26, one byte.
    QByteArray r("VKT");
    r += QByteArray(15, '0');
    // Brings the verdict to exactly three characters, which keeps the 'F' at its offset.
    r += code.left(3).leftJustified(3, '0');
    r += QByteArray(5, '0');
    r += 'F';
    r += '0';
    return r;
}

QByteArray CSimPlatformCore::InspectionReply(const QByteArray& text)
{
    // Counts the order byte and the zero after it along with the text. The count goes out low byte
    // first: 300 bytes of text declare 302, sent as 2E 01.
    const int declared = text.size() + 2;
    QByteArray r("VKT");
    r.append(char(0x68))
        .append(char(declared & 0xFF))
        .append(char((declared >> 8) & 0xFF))
        .append(char(0x68));
    r.append(char(kInspectionOrder)).append(char(0x00));
    r.append(text);
    return r;
}

QByteArray CSimPlatformCore::StatusReply(const PeerState& state)
{
    QByteArray r("VKT");
    // 0E is 14: two command bytes, three states, two floats of four bytes and the card byte.
    // Adding a field means changing both length bytes.
    r.append(char(0x68)).append(char(0x0E)).append(char(0x0E)).append(char(0x68));
    r.append(char(kStatusOrder)).append(char(0x00));
    r.append(char(state.link)).append(char(state.network)).append(char(state.gps));
    PutLittleFloat(r, state.longitude);
    PutLittleFloat(r, state.latitude);
    r.append(char(state.card));
    // Taken from byte 4 up to the card byte, before the sum itself is appended.
    r.append(char(Sum(r.mid(4), r.size() - 4)));
    r.append(char(0x16));
    return r;
}

// Builds the answer without sending it. Silent and Drop both give no bytes, and Answer tells them
// apart through its drop flag. The order of the tests matters, since special kinds are settled
// before the style and platform are looked at.
QByteArray CSimPlatformCore::Reply(const Packet& p, const Action& a) const
{
    if (a.type == Silent || a.type == Drop)
        return QByteArray();
    if (a.type == Garbage)
        return QByteArray("\x13\x37garbage", 9);
    if (p.kind == QLatin1String("inspection")) {
        if (a.type == Accept)
            return InspectionReply(m_inspection.toUtf8());
        // The order cut short: a text that is no JSON.
        return InspectionReply(m_inspection.toUtf8().left(m_inspection.toUtf8().size() / 2) + "{\"number\":");
    }
    const bool peerOrder = p.kind == QLatin1String("server") || p.kind == QLatin1String("info") ||
                           p.kind == QLatin1String("status");
    // A refused peer order carries the action's code as the status, with detail 0. Other orders
    // below send status 2 and the code as detail.
    if (peerOrder && a.type != Accept)
        return RelayStatus(a.code, 0);
    // Has to precede the general acceptance below, which would answer a status request without the
    // peer's state.
    if (p.kind == QLatin1String("status"))
        return StatusReply(m_peer);
    if (peerOrder)
        return RelayStatus(1, 0);
    if (p.kind == QLatin1String("order"))
        return a.type == Accept ? RelayStatus(1, 0) : RelayStatus(2, a.code);
    if (m_style == RelayStyle) {
        if (a.type == PileTaken)
            return RelayStatus(0x20, 0);
        if (a.type == Error)
            return RelayStatus(2, a.code);
        return RelayStatus(1, 0);
    }
    const bool accept = a.type == Accept;
    // A Nanjing record keeps its own form of answer on any platform. Other packets follow the
    // configured one.
    switch (p.platform == 2 ? 2 : m_platform) {
    case 2:
        return accept ? QByteArray("gprsdr>result_ok<gprsdr") : QByteArray("gprsdr>result_er<gprsdr");
    case 3:
        if (accept)
            return QByteArray(2, '\0');
        return a.code == 3 ? QByteArray("\x00\x63", 2) : QByteArray("\x01\x02", 2);
    case 7:
        // "OK" or "NO" in UTF-16. The explicit length keeps the zero bytes.
        return accept ? QByteArray("O\0K\0", 4) : QByteArray("N\0O\0", 4);
    default:
        if (accept)
            return ServerReply("SOK");
        // Code 7 gives "E07" and 99 gives "E99". A longer code is cut to its first two digits by
        // ServerReply.
        return ServerReply("E" + QByteArray::number(a.code).rightJustified(2, '0'));
    }
}

// Runs under the mutex from check to reply, so a script changed meanwhile applies to the next
// packet.
QByteArray CSimPlatformCore::Answer(const QByteArray& packet, bool* drop)
{
    QMutexLocker lock(&m_mutex);
    Packet p = Inspect(packet);
    Action a = m_default;
    // The packet's own queue goes first, then the general one. With Silent queued for "log" and
    // Error in the general queue, the first log gets Silent, the second Error and the third the
    // default.
    for (const QString& key : {p.kind, QString()}) {
        auto it = m_script.find(key);
        if (it != m_script.end() && !it->isEmpty()) {
            a = it->takeFirst();
            break;
        }
    }
    // A packet that fails its checks is refused like a server refuses it.
    if (!p.ok && a.type == Accept)
        a = Action{Error, 99};
    // Set after the refusal above, so the record shows the answer really given. The observer is
    // told of dropped packets too, while the record leaves them out.
    p.answered = a.type;
    if (m_observer)
        m_observer(p);
    // A dropped connection loses the packet on its way: it never arrived.
    if (a.type != Drop)
        m_packets.append(p);
    if (drop)
        *drop = a.type == Drop;
    return Reply(p, a);
}

QVector<CSimPlatformCore::Packet> CSimPlatformCore::Packets() const
{
    QMutexLocker lock(&m_mutex);
    // Made whole under the lock: the serving thread appends in place once
    // the caller lets go of a shared copy, and nothing else orders the two.
    auto copy = m_packets;
    copy.detach();
    return copy;
}

QStringList CSimPlatformCore::Kinds() const
{
    QMutexLocker lock(&m_mutex);
    QStringList kinds;
    for (const Packet& p : m_packets)
        kinds << p.kind;
    return kinds;
}

// Empties the record alone. Scripts, default and other settings stay.
void CSimPlatformCore::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_packets.clear();
}

// ---- TCP ----

CSimPlatform::CSimPlatform(int platform, Style style) : CSimPlatformCore(platform, style) {}

CSimPlatform::~CSimPlatform()
{
    // The thread uses this object, so it must have ended before the members go.
    Stop();
}

// Returns true once the socket listens, so a client may connect at once, even before the thread
// first polls. Port 0 takes any free port, and m_port holds the real one. A running server must be
// stopped before it is started again, because a joinable std::thread may not be assigned over.
bool CSimPlatform::Start(int port)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return false;
    // Lets a new run bind a port whose old connections still linger in TIME_WAIT.
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<quint16>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_listen, 4) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    // Stop leaves the flag set, so it is cleared before the thread starts and reads it.
    m_stop = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

// Raises the flag, waits for the thread and only then closes the socket. Closed earlier, its
// number could be reused while the thread still polls it. A second call finds nothing left to do.
void CSimPlatform::Stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

// Serves one connection at a time. Further clients wait in the listen queue until the present one
// ends.
void CSimPlatform::Serve()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0)
            continue;
        // Raised before the accept. Otherwise Idle could look just after the connection left the
        // queue and find neither input nor work.
        m_working = true;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            m_working = false;
            continue;
        }
        ++m_connections;
        m_served = fd;
        ServeClient(fd);
        m_served = -1;
        ::close(fd);
        m_working = false;
    }
}

namespace {

// Asks without waiting. A connection closed by the other side counts as readable too, since its
// end has yet to be taken.
bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return fd >= 0 && ::poll(&p, 1, 0) > 0;
}

} // namespace

bool CSimPlatform::Idle() const
{
    // In this order: input not yet taken, then the serving thread at work,
    // then its answer still on the way.
    if (Readable(m_listen))
        return false;
    // Read once, so that the tests below all speak of the same connection.
    const int fd = m_served;
    if (fd >= 0 && Readable(fd))
        return false;
    if (m_working)
        return false;
    // SIOCOUTQ gives the bytes not yet acknowledged by the client's side. Should the query fail,
    // the connection counts as idle.
    int unacked = 0;
    return fd < 0 || ::ioctl(fd, SIOCOUTQ, &unacked) != 0 || unacked == 0;
}

// Returns when the client closes, an action drops the connection or Stop is called. Serve closes
// the descriptor in each case.
void CSimPlatform::ServeClient(int fd)
{
    QByteArray buffered;
    auto quietSince = std::chrono::steady_clock::now();
    while (!m_stop) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, kPollMs);
        if (r > 0) {
            // Raised before recv empties the socket, for the same reason as before the accept.
            m_working = true;
            char chunk[2048];
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0)
                return; // the client closed
            buffered.append(chunk, static_cast<int>(n));
            if (buffered.size() > 64 * kMaxPacket)
                buffered.clear(); // a flood: forget it rather than grow
            quietSince = std::chrono::steady_clock::now();
        }
        // One read may hold several packets, so this goes on until no whole one is left. It also
        // runs after a poll that timed out, which is how a quiet gap gets noticed.
        for (;;) {
            int take = Frame(buffered);
            if (take < 0) {
                buffered.remove(0, -take);
                continue;
            }
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - quietSince)
                                   .count();
            // After the quiet gap the whole buffer counts as one packet. This ends bodies without
            // length or marker, and passes a cut-off packet on to be refused.
            if (take == 0 && !buffered.isEmpty() && quiet >= m_quietMs)
                take = buffered.size();
            if (take == 0)
                break;
            const QByteArray packet = buffered.left(take);
            buffered.remove(0, take);
            bool drop = false;
            const QByteArray reply = Answer(packet, &drop);
            if (drop)
                return;
            // MSG_NOSIGNAL makes a send to a closed client fail with an error instead of ending
            // the process by SIGPIPE.
            if (!reply.isEmpty())
                ::send(fd, reply.constData(), reply.size(), MSG_NOSIGNAL);
        }
        // A bare body still waiting for its quiet gap is work in hand.
        m_working = !buffered.isEmpty();
    }
}

// ---- Wi-Fi re-join ----

namespace {

// Kept outside the class because the factory makes the SimWifi objects and the test has no hold on
// them. They all count here.
std::atomic<int> gReLinks{0};

// Reports success without touching any network, and names the loopback address and the given port
// as the place to connect to.
class SimWifi : public CWifiReLink
{
public:
    explicit SimWifi(int port) : m_port(port) {}
    int ReLink() override
    {
        ++gReLinks;
        return 1;
    }
    QString GateWay() const override { return QStringLiteral("127.0.0.1"); }
    int Port() const override { return m_port; }

private:
    int m_port;
};

} // namespace

// Starts the count at zero and installs the factory for the whole process, so a second instance
// would take over from the first. The port is captured by value, and the factory does not refer
// back to this object.
CSimPlatformWifi::CSimPlatformWifi(int port)
{
    gReLinks = 0;
    CWifiReLink::SetFactory([port] { return new SimWifi(port); });
}

CSimPlatformWifi::~CSimPlatformWifi()
{
    CWifiReLink::SetFactory(CWifiReLink::Factory());
}

// Counts the calls on all simulated objects since the latest CSimPlatformWifi was constructed.
int CSimPlatformWifi::ReLinks() const
{
    return gReLinks.load();
}
