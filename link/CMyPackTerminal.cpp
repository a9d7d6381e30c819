// Frames of the transmission terminal and the Bluetooth relay, server answers,
// and the GPS receiver's packets.
#include "CMyPack.h"

#include "CDoc.h"

#include <QByteArray>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>

#include <cctype>
#include <cstring>

namespace {

const char* const kModel = "000VKT-DW";

void PutPrefix(unsigned char* buf)
{
    buf[0] = 'V';
    buf[1] = 'K';
    buf[2] = 'T';
}

// Head of a long relay frame: the prefix, 68 L L 68 with L the count of bytes
// from the command to the last data byte, the command and a zero byte. The
// data follow from byte 9.
void PutLongHead(unsigned char* buf, unsigned char length, unsigned char command)
{
    PutPrefix(buf);
    buf[3] = 0x68;
    buf[4] = length;
    buf[5] = length;
    buf[6] = 0x68;
    buf[7] = command;
    buf[8] = 0x00;
}

float GetLittleFloat(const unsigned char* p)
{
    const quint32 v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

float GetBigFloat(const unsigned char* p)
{
    const quint32 v = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

bool SameLetter(unsigned char got, char want)
{
    return std::toupper(got) == std::toupper(static_cast<unsigned char>(want));
}

// ddmm.mmmm / dddmm.mmmm to degrees; false for a field that is no such number.
bool NmeaDegrees(const QString& field, float& value)
{
    int dot = field.indexOf(QLatin1Char('.'));
    if (dot < 0)
        dot = field.size();
    if (dot < 2)
        return false;
    bool okDeg = true;
    const QString whole = field.left(dot - 2);
    const float deg = whole.isEmpty() ? 0.0f : whole.toFloat(&okDeg);
    bool okMin = false;
    const float minutes = field.mid(dot - 2).toFloat(&okMin);
    if (!okDeg || !okMin)
        return false;
    value = deg + minutes / 60.0f;
    return true;
}

} // namespace

void CMyPack::PutText(unsigned char* dst, const QString& text, int width)
{
    // The terminal shows these texts as the instrument's 8-bit characters:
    // plain ASCII stays as it is, Chinese names go as GB2312.
    QByteArray bytes;
    if (QTextCodec* codec = QTextCodec::codecForName("GB2312"))
        bytes = codec->fromUnicode(text);
    else
        bytes = text.toLatin1();
    const int n = std::min(width, static_cast<int>(bytes.size()));
    std::memset(dst, 0, static_cast<size_t>(width));
    std::memcpy(dst, bytes.constData(), static_cast<size_t>(n));
}

int CMyPack::PackBTOrder(unsigned char* buf, int order) const
{
    PutPrefix(buf);
    buf[3] = 0x10;
    buf[4] = static_cast<unsigned char>(order);
    buf[5] = 0x00;
    buf[6] = 0x00;
    buf[7] = static_cast<unsigned char>(GetCS(buf + 4, 3));
    buf[8] = 0x16;
    return LEN_BTORDER;
}

int CMyPack::PackSockInfo(unsigned char* buf, unsigned char command, const QString& address,
                          const QString& port) const
{
    PutLongHead(buf, 0x35, command);
    PutText(buf + 9, address, 40);
    PutText(buf + 49, port, 10);
    buf[59] = 0x01;
    buf[60] = static_cast<unsigned char>(GetCS(buf + 4, 56));
    buf[61] = 0x16;
    return LEN_SOCKINFO;
}

int CMyPack::PackBTInfo(unsigned char* buf, const QString& text1, const QString& text2, const QString& text3,
                        const QString& text4, unsigned char command, int action, int value) const
{
    PutLongHead(buf, 0x6A, command);
    PutText(buf + 9, QString::fromLatin1(kModel), 20);
    PutText(buf + 29, text1, 20);
    PutText(buf + 49, text2, 20);
    PutText(buf + 69, text3, 20);
    PutText(buf + 89, text4, 20);
    buf[109] = 0x01;
    buf[110] = static_cast<unsigned char>(value);
    buf[111] = static_cast<unsigned char>(action);
    buf[112] = 0x01;
    buf[113] = static_cast<unsigned char>(GetCS(buf + 4, 109));
    buf[114] = 0x16;
    return LEN_BTINFO;
}

int CMyPack::PackBTExpInfo(unsigned char* buf, unsigned char command, const QString& text) const
{
    PutLongHead(buf, 0x67, command);
    PutText(buf + 9, text, 100);
    buf[109] = 0x01;
    buf[110] = static_cast<unsigned char>(GetCS(buf + 4, 106));
    buf[111] = 0x16;
    return LEN_BTEXPINFO;
}

int CMyPack::UnPackBT(const unsigned char* reply, int len, CDoc* doc) const
{
    // Too short to tell what it is: nothing usable.
    if (!reply || len < 8)
        return 0;
    if (reply[7] != 4)
        return 1;
    if (len < LEN_BTSTATE || !doc)
        return 0;
    // The states are taken only from a whole status frame: the prefix, the
    // long head 68 L L 68 and a declared length that covers the states and
    // lies within what arrived.
    const int declared = reply[4];
    if (std::memcmp(reply, "VKT", 3) != 0 || reply[3] != 0x68 || reply[6] != 0x68 || reply[5] != reply[4] ||
        declared < LEN_BTSTATE - 7 || 7 + declared > len)
        return 0;
    doc->m_nPairState = reply[9];
    doc->m_nLinkState = reply[10];
    doc->m_nGpsState = reply[11];
    if (reply[11] != 0) {
        doc->m_fLongitude = GetLittleFloat(reply + 12);
        doc->m_fLatitude = GetLittleFloat(reply + 16);
    }
    doc->m_nCardState = reply[20];
    return 1;
}

int CMyPack::UnPackRelayState(const unsigned char* reply, int len, bool upload, int& verdict) const
{
    if (!reply || len < 8 || reply[3] != 0x10 || reply[4] != 0x00)
        return 0;
    const int status = reply[5];
    if (status == 1)
        verdict = 0;
    else if (status == 0x20)
        verdict = -5;
    else if (upload)
        verdict = reply[6];
    else if (status == 0)
        verdict = -2;
    else
        verdict = status;
    return 1;
}

int CMyPack::UnpackGprs(const unsigned char* reply, int len) const
{
    if (!reply || len < 28)
        return -1;
    if (!SameLetter(reply[0], 'V') || !SameLetter(reply[1], 'K') || !SameLetter(reply[2], 'T'))
        return 0;
    if (SameLetter(reply[18], 'S'))
        return 0;
    if (!SameLetter(reply[18], 'E'))
        return 0;
    const unsigned char a = reply[19];
    const unsigned char b = reply[20];
    if (a == '0' && b >= '0' && b <= '9')
        return 20 + (b - '0');
    if (a == '1' && b == '0')
        return 30;
    if (a == '1' && b == '2')
        return 32;
    if (a == '6' && b == '6')
        return 66;
    return -2;
}

int CMyPack::UnpackGprsVezozEv(const unsigned char* reply, int len) const
{
    static const char kOk[] = "gprsdr>result_ok<gprsdr";
    if (!reply || len < 23)
        return -1;
    for (int i = 0; i < 23; ++i) {
        const char want = kOk[i];
        const bool letter = std::isalpha(static_cast<unsigned char>(want)) != 0;
        const bool same = letter ? SameLetter(reply[i], want) : reply[i] == static_cast<unsigned char>(want);
        if (!same)
            return -2;
    }
    return 0;
}

int CMyPack::UnpackGprsP3(const unsigned char* reply, int len) const
{
    if (!reply || len < 2)
        return -1;
    if (reply[0] == 0) {
        if (reply[1] == 0)
            return 0;
        if (reply[1] == 0x63)
            return 3;
        return -1;
    }
    return (reply[1] == 2 || reply[1] == 3) ? 2 : -1;
}

int CMyPack::UnpackGprsP7(const unsigned char* reply, int len) const
{
    // "OK" in 16-bit characters needs byte 2 inside the answer.
    if (reply && len >= 3 && reply[0] == 0x4F && reply[2] == 0x4B)
        return 0;
    return 2;
}

int CMyPack::PackGpsRequest(unsigned char* buf, int index) const
{
    static const unsigned char ids[4] = {0x26, 0x24, 0x3C, 0x21};
    if (index < 0 || index > 3)
        return 0;
    int n = 0;
    buf[n++] = 0x10;
    buf[n++] = ids[index];
    if (ids[index] == 0x3C)
        buf[n++] = 0x00;
    buf[n++] = 0x10;
    buf[n++] = 0x03;
    return n;
}

int CMyPack::UnPackGps(const unsigned char* frame, int len, double& first, double& second) const
{
    // The end markers sit at offsets 22 and 23: a shorter frame is no report.
    if (!frame || len < LEN_GPS_REPORT)
        return 0;
    if (frame[0] != 0x10 || frame[1] != 0x4A || frame[22] != 0x10 || frame[23] != 0x03)
        return 0;
    const double lat = GetBigFloat(frame + 2);
    const double lon = GetBigFloat(frame + 6);
    first = static_cast<float>(lon * 180.0 / 3.1415926);
    second = static_cast<float>(lat * 180.0 / 3.1415926);
    return 1;
}

int CMyPack::UnPackGpsNew(const unsigned char* frame, int len, double& first, double& second) const
{
    if (!frame || len <= 0)
        return -1;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(frame), len);
    const int at = text.indexOf(QLatin1String("$GPRMC"));
    if (at < 0)
        return -1;
    const QStringList fields = text.mid(at).split(QLatin1Char(','));
    // name, time, status, latitude, N/S, longitude and the comma behind it:
    // a sentence cut inside its longitude would give a wrong position.
    if (fields.size() < 7 || fields.at(2) != QLatin1String("A"))
        return -1;
    float lat = 0;
    float lon = 0;
    if (!NmeaDegrees(fields.at(3), lat) || !NmeaDegrees(fields.at(5), lon))
        return -1;
    first = lon;
    second = lat;
    return 1;
}
