#include "CZEVExp.h"

#include "CAtomicWrite.h"
#include "CByteWriter.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGbText.h"
#include "CGlobals.h"
#include "CPaths.h"

#include <QFile>
#include <QMutexLocker>
#include <QtEndian>
#include <QTextCodec>
#include <QTime>

#include <cmath>
#include <cstring>

// The binary test file: a 40-byte header, the settings a later reader needs,
// the raw readings column by column and the log. Numbers are little-endian,
// texts GB2312 of fixed width. Files of earlier program versions are read by
// the same reader, so every offset stays where it is.

namespace {

const int kHeaderLen = 40;
const int kFixedLen = 1774; // header and settings, up to and including the reading count
const int kReadingLen = 84; // 4 + 8 + 4 + 4 + 16 * 4 bytes per reading
const int kLogLen = 47;     // 1 + 30 + 8 + 4 + 4 bytes per log entry
const int kMaxReadings = 1000000;
const int kMaxLogs = 10000;
const int kKinds = 11; // kinds of test the file can name (0-10)
const float kNoValue = -6666.0f;

QString lastEight(const QString& text)
{
    const QString t = text.trimmed();
    return t.size() > 8 ? t.right(8) : t;
}

// Reads fields in file order; a field beyond the end reads as zero and marks
// the reader failed, so nothing is ever read outside the buffer.
class CFileReader
{
public:
    explicit CFileReader(const QByteArray& data) : m_data(data) {}

    bool Ok() const { return m_ok; }
    int Pos() const { return m_pos; }
    int Left() const { return m_data.size() - m_pos; }
    void Seek(int pos)
    {
        if (pos < 0 || pos > m_data.size()) {
            m_ok = false;
            return;
        }
        m_pos = pos;
    }
    const char* Take(int n)
    {
        if (!m_ok || n < 0 || n > Left()) {
            m_ok = false;
            return nullptr;
        }
        const char* p = m_data.constData() + m_pos;
        m_pos += n;
        return p;
    }
    void Skip(int n) { Take(n); }
    int Int()
    {
        const char* p = Take(4);
        return p ? qFromLittleEndian<qint32>(p) : 0;
    }
    float Float()
    {
        const char* p = Take(4);
        if (!p)
            return 0;
        const quint32 bits = qFromLittleEndian<quint32>(p);
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    int Word()
    {
        const char* p = Take(2);
        return p ? int(qFromLittleEndian<quint16>(p)) : 0;
    }
    int Byte()
    {
        const char* p = Take(1);
        return p ? int(uchar(*p)) : 0;
    }
    QByteArray Bytes(int n)
    {
        const char* p = Take(n);
        return p ? QByteArray(p, n) : QByteArray();
    }
    // A text field: its bytes trimmed, cut at the first zero byte, decoded.
    QString Text(int n)
    {
        QByteArray b = Bytes(n).trimmed();
        const int zero = b.indexOf('\0');
        if (zero >= 0)
            b.truncate(zero);
        return CGbText::Decode(b);
    }

private:
    const QByteArray& m_data;
    int m_pos = 0;
    bool m_ok = true;
};

// Truncation to an integer that stays defined for any float a file or a
// keypad can produce (NaN and values beyond the int range).
int truncInt(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return int(v);
}

float round2(float v)
{
    return float(std::round(double(v) * 100.0) / 100.0);
}

// Dates for stored "hh:mm:ss" times, counted back from now: the last entry is
// of today (or yesterday when its time is still to come today), and each
// midnight between two entries moves one day further back.
void dateBackFromNow(QVector<QString>& times)
{
    const int n = times.size();
    if (n == 0)
        return;
    QDateTime now = ZevNow();
    if (lastEight(times[n - 1]) > now.toString(QStringLiteral("hh:mm:ss")))
        now = now.addDays(-1);
    QVector<QString> last(n);
    for (int i = 0; i < n; ++i)
        last[i] = lastEight(times[i]);
    times[n - 1] = now.toString(QStringLiteral("yyyy-MM-dd ")) + last[n - 1];
    for (int i = n - 2; i >= 0; --i) {
        if (last[i + 1] < last[i])
            now = now.addDays(-1);
        times[i] = now.toString(QStringLiteral("yyyy-MM-dd ")) + last[i];
    }
}

// Dates counted forward from the test date: each midnight between two
// readings moves one day on.
void dateForwardFromTestDate(QVector<QString>& times, const QString& testDate)
{
    const int n = times.size();
    if (n == 0)
        return;
    if (times[0].size() <= 8)
        times[0] = testDate + QLatin1Char(' ') + times[0];
    QDateTime base = QDateTime::fromString(times[0], QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!base.isValid()) {
        // A test date that is no date would give every reading an empty date.
        for (int i = 0; i < n; ++i)
            times[i] = lastEight(times[i]);
        dateBackFromNow(times);
        return;
    }
    QString prev = lastEight(times[0]);
    for (int i = 1; i < n; ++i) {
        const QString cur = lastEight(times[i]);
        if (cur < prev)
            base = base.addDays(1);
        times[i] = base.toString(QStringLiteral("yyyy-MM-dd ")) + cur;
        prev = cur;
    }
}

// ---- the file's sections, each writer beside the reader that mirrors it ----

// What the header says about the layout of the sections after it.
struct CFileVersion
{
    bool intAD = false;  // AD values stored as integers
    bool oldLog = false; // log texts of earlier versions, cut to 30 characters
};

// The 40-byte header: "BAD-" while unfinished, "VKT-" once the file is
// complete (the atomic write puts that marker last), then model, layout
// version, layout date and software version.
void writeHeader(CByteWriter& w)
{
    const QString ver = gCtrlInfo.m_strSoftVer.left(16).trimmed();
    w.Text(QStringLiteral("BAD-") + gCtrlInfo.m_strModel + QStringLiteral("-2.1.0-20130618-") + ver,
           kHeaderLen);
}

// 0 a finished file of a layout this reader knows, -1 not ours, -2 an
// unfinished write, -3 a refused model or version.
int readHeader(const QByteArray& data, CFileVersion& version)
{
    QByteArray head = data.left(kHeaderLen);
    const int zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    const QString header = CGbText::Codec()->toUnicode(head);
    if (!header.startsWith(QLatin1String("VKT")) && !header.startsWith(QLatin1String("vkt")))
        return header.startsWith(QLatin1String("BAD")) ? -2 : -1;

    const QString body = header.trimmed().mid(4);
    const int dash1 = body.indexOf(QLatin1Char('-'));
    const QString model = (dash1 < 0 ? body : body.left(dash1)).trimmed();
    QString layout;
    QString rest;
    if (dash1 >= 0) {
        const QString after = body.mid(dash1 + 1);
        const int dash2 = after.indexOf(QLatin1Char('-'));
        layout = (dash2 < 0 ? after : after.left(dash2)).trimmed();
        rest = dash2 < 0 ? QString() : after.mid(dash2 + 1).trimmed();
    }
    if (model == QLatin1String("DW") || model.isEmpty() || layout.isEmpty() || rest.isEmpty())
        return -3;
    const QChar v0 = layout.at(0);
    if (v0 != QLatin1Char('1') && v0 != QLatin1Char('2') && v0 != QLatin1Char('4'))
        return -3;
    version.intAD = !(rest < QLatin1String("20130618"));
    version.oldLog = rest < QLatin1String("20140929");
    return 0;
}

// The test's identity: kind, names, pile, gauge numbers, date and time, the
// pressure zero and the upload extra.
void writeTestInfo(CByteWriter& w, const CSetInit& in, const CSetGPRS& g, float yaLiZero)
{
    w.Int(in.m_nExpType);
    w.Text(in.m_strProject, 80);
    w.Text(in.m_strPile, 80);
    w.Float(in.m_fLongitude);
    w.Float(in.m_fLatitude);
    w.Float(in.m_fDesignLoad);
    w.Float(in.m_fPileLen);
    w.Float(in.m_fPileD);
    w.Int(in.m_nPlateShape);
    w.Float(in.m_fArea);
    w.Text(in.m_strQianNo, 80);
    w.Text(in.m_strWeiYiNo, 80);
    w.Text(in.m_strYaLiNo, 80);
    w.Text(in.m_strUnit, 80);
    w.Text(in.m_strUnit, 80);
    QString date = in.m_strDate;
    if (date.size() > 8)
        date = date.mid(0, 4) + date.mid(5, 2) + date.mid(8, 2);
    w.Text(date, 8);
    w.Text(in.m_strTime, 8);
    w.Int(qRound(yaLiZero));
    w.Text(g.m_strGprsExtra, 16);
}

// false, with the test untouched, for a kind the catalogue cannot be asked
// about.
bool readTestInfo(CFileReader& r, CSetInit& in, CSetGPRS& g, float& yaLiZero)
{
    const int kind = r.Int();
    if (kind < 0 || kind >= kKinds)
        return false;
    in.m_nExpType = kind;
    in.m_strProject = r.Text(80);
    in.m_strPile = r.Text(80);
    in.m_fLongitude = r.Float();
    in.m_fLatitude = r.Float();
    in.m_fDesignLoad = r.Float();
    in.m_fPileLen = r.Float();
    in.m_fPileD = r.Float();
    in.m_nPlateShape = r.Int();
    in.m_fArea = r.Float();
    if (std::fabs(in.m_fArea) < 1e-5f)
        in.m_fArea = 1.0f;
    in.m_strQianNo = r.Text(80);
    in.m_strWeiYiNo = r.Text(80);
    in.m_strYaLiNo = r.Text(80);
    in.m_strUnit = r.Text(80);
    r.Skip(80);
    const QString date = r.Text(8);
    if (!date.contains(QLatin1Char('-')))
        in.m_strDate = date.mid(0, 4) + QLatin1Char('-') + date.mid(4, 2) + QLatin1Char('-') + date.mid(6, 2);
    else
        in.m_strDate = date.left(7);
    r.Skip(8);
    yaLiZero = r.Int();
    g.m_strGprsExtra = r.Text(16);
    return true;
}

// The pile's material for the strain gauges, and 10 spare bytes.
void writePeg(CByteWriter& w, const CSetPeg& peg)
{
    w.Float(peg.m_fUpLen);
    w.Float(peg.m_fModulus);
    w.Float(peg.m_fDensity);
    w.Float(peg.m_fRatio);
    w.Float(peg.m_fMidLen);
    w.Zeros(10);
}

// Values outside their sensible range take their defaults; the lengths are
// bounded by the pile's length read before.
void readPeg(CFileReader& r, CSetPeg& peg, float pileLen)
{
    peg.m_fUpLen = round2(r.Float());
    peg.m_fModulus = round2(r.Float());
    peg.m_fDensity = round2(r.Float());
    peg.m_fRatio = round2(r.Float());
    peg.m_fMidLen = round2(r.Float());
    if (peg.m_fUpLen > pileLen || peg.m_fUpLen <= 0)
        peg.m_fUpLen = pileLen;
    if (peg.m_fModulus <= 0 || peg.m_fModulus > 1e8f)
        peg.m_fModulus = 30;
    if (peg.m_fDensity > 1e8f || peg.m_fDensity <= 1000)
        peg.m_fDensity = 2500;
    if (peg.m_fRatio > 10 || peg.m_fRatio <= 0)
        peg.m_fRatio = 0.8f;
    if (peg.m_fMidLen > pileLen || peg.m_fMidLen <= 0)
        peg.m_fMidLen = pileLen;
    r.Skip(10);
}

// The loading schedule and its stop rules, up to the pressure coefficient.
void writeSchedule(CByteWriter& w, const CSetData& d)
{
    w.Float(d.m_fJiJianBeiShu);
    w.Float(d.m_fBuJunBeiShu);
    w.Int(d.m_nMaxJiaTime);
    w.Float(d.m_fMaxChenJiang);
    w.Float(d.m_fMaxLoad);
    w.Float(d.m_fFirstLoad);
    w.Float(d.m_fAllowDown);
    w.Int(d.m_nJiNum);
    w.Int(d.m_nXieJiNum);
    w.Int(d.m_nGuiFan);
    for (int t : d.m_nJiaZaiTime)
        w.Int(t);
    w.Zeros(4);
    for (int t : d.m_nXieZaiTime)
        w.Int(t);
    w.Zeros(4);
    w.Int(d.m_nXieTime);
    w.Int(d.m_nXieLastTime);
    w.Int(d.m_nWenCiShu);
    w.Int(d.m_nWenTime);
    w.Float(d.m_fWenDown);
    w.Byte(d.m_nQuick);
    w.Int(d.m_nJiTime);
    w.Byte(d.m_nYaPing);
    w.Float(d.m_fYaPing);
    w.Byte(d.m_bZiDingJia ? 1 : 0);
    for (float f : d.m_fZiDingJia)
        w.Float(f);
    for (int k = 0; k < 10; ++k)
        w.Float(d.m_fZiDingXie[k]);
    for (int k = 0; k < 10; ++k)
        w.Float(d.m_fZiDingXie[k]);
    w.Float(d.m_fYaLiXiShu);
}

// Level counts outside 1-9999 and an unknown standard take their defaults;
// the step loads follow from the counts.
void readSchedule(CFileReader& r, CSetData& d, int& xieStep)
{
    d.m_fJiJianBeiShu = r.Float();
    d.m_fBuJunBeiShu = r.Float();
    d.m_nMaxJiaTime = r.Int();
    d.m_fMaxChenJiang = r.Float();
    d.m_fMaxLoad = r.Float();
    d.m_fFirstLoad = r.Float();
    d.m_fAllowDown = r.Float();
    d.m_nJiNum = r.Int();
    if (d.m_nJiNum < 1 || d.m_nJiNum > 9999) {
        d.m_nJiNum = 10;
        d.m_fStep = d.m_fMaxLoad / 10;
    } else {
        d.m_fStep = d.m_fMaxLoad / d.m_nJiNum;
    }
    d.m_nXieJiNum = r.Int();
    if (d.m_nXieJiNum < 1 || d.m_nXieJiNum > 9999)
        d.m_nXieJiNum = 5;
    xieStep = truncInt(d.m_fMaxLoad / d.m_nXieJiNum);
    d.m_nGuiFan = r.Int();
    if (d.m_nGuiFan < 0 || d.m_nGuiFan > 10)
        d.m_nGuiFan = 0;

    for (int& t : d.m_nJiaZaiTime)
        t = r.Int();
    r.Skip(4);
    for (int& t : d.m_nXieZaiTime)
        t = r.Int();
    r.Skip(4);
    d.m_nXieTime = r.Int();
    d.m_nXieLastTime = r.Int();
    d.m_nWenCiShu = r.Int();
    d.m_nWenTime = r.Int();
    d.m_fWenDown = r.Float();
    d.m_nQuick = r.Byte();
    d.m_nJiTime = r.Int();
    d.m_nYaPing = r.Byte();
    d.m_fYaPing = r.Float();
    d.m_bZiDingJia = r.Byte() != 0;
    for (float& f : d.m_fZiDingJia)
        f = r.Float();
    for (int k = 0; k < 10; ++k)
        d.m_fZiDingXie[k] = r.Float();
    r.Skip(40);
    d.m_fYaLiXiShu = r.Float();
}

// The pressure conversion: AD points, jack, and the conversion table.
void writeConversion(CByteWriter& w, const CSetConversion& c)
{
    w.Int(truncInt(c.m_fADH));
    w.Int(truncInt(c.m_fADL));
    w.Float(c.m_fChuanQiang);
    w.Float(c.m_fMaxYouYa);
    w.Float(c.m_fQianLi);
    w.Int(c.m_nQianNum);
    w.Float(c.m_fA);
    w.Float(c.m_fB);
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 10; ++row)
            w.Float(c.m_fTable[col][row]);
    for (int col = 2; col < 7; ++col) {
        for (int row = 0; row < 5; ++row)
            w.Float(c.m_fTable[col][row]);
        w.Zeros(20);
    }
    w.Int(c.m_nMethod);
}

void readConversion(CFileReader& r, CSetData& d, bool intAD)
{
    CSetConversion& c = d.m_conv;
    // Older files kept the AD values as floats, later ones as integers; a
    // float below 0.1 is an integer's bit pattern.
    auto readAD = [&r, intAD]() {
        const char* raw = r.Take(4);
        if (!raw)
            return 0.0f;
        const quint32 bits = qFromLittleEndian<quint32>(raw);
        float f;
        std::memcpy(&f, &bits, 4);
        if (intAD || f < 0.1f)
            return float(qint32(bits));
        return f;
    };
    const float adH = readAD();
    c.m_fADH = adH;
    d.m_convYaLi.m_fADH = adH;
    const float adL = readAD();
    c.m_fADL = adL;
    d.m_convYaLi.m_fADL = adL;

    c.m_fChuanQiang = r.Float();
    c.m_fMaxYouYa = r.Float();
    c.m_fQianLi = r.Float();
    c.m_nQianNum = r.Int();
    c.m_fA = r.Float();
    c.m_fB = r.Float();
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 10; ++row)
            c.m_fTable[col][row] = r.Float();
    for (int col = 2; col < 7; ++col) {
        for (int row = 0; row < 5; ++row)
            c.m_fTable[col][row] = r.Float();
        r.Skip(20);
    }
    c.m_nMethod = r.Int();
}

// The standard's code and the display and cycle modes, with 52 spare bytes.
void writeStandardAndModes(CByteWriter& w, const CSetData& d, int kind)
{
    // A kind or standard the catalogue does not hold gives an empty code.
    w.Text(gCtrlInfo.GetGuiFanCode(kind, d.m_nGuiFan), 40);
    w.Zeros(1);
    w.Byte(d.m_nMode2);
    w.Byte(d.m_nMode1 == 0 ? 1 : 0);
    w.Zeros(1);
    w.Byte(d.m_bKPa ? 2 : 1);
    w.Byte(d.m_nDecimals);
    w.Byte(d.m_nCycleMode);
    w.Byte(d.m_nCycleNum);
    w.Zeros(52);
}

// The code names the standard when the catalogue knows it; the last
// standard of a kind is the custom one, whose rules go back to the catalogue.
void readStandardAndModes(CFileReader& r, CSetData& d, int kind)
{
    const QString code = r.Text(40);
    const int standards = gCtrlInfo.GetGuiFanNum(kind);
    if (standards > 0) {
        if (!code.isEmpty()) {
            const int found = gCtrlInfo.FindGuiFan(kind, code);
            if (found >= 0) {
                d.m_nGuiFan = found;
                d.m_bCustomGuiFan = found == standards - 1;
            }
        }
        if (d.m_nGuiFan >= standards)
            d.m_nGuiFan = standards - 1;
        if (d.m_nGuiFan == standards - 1)
            gCtrlInfo.WriteCustomGuiFan(kind, d);
        else
            d.m_bCustomGuiFan = false;
    } else {
        d.m_bCustomGuiFan = false;
    }

    r.Skip(1);
    d.m_nMode2 = r.Byte();
    if (d.m_nMode2 > 1)
        d.m_nMode2 = 0;
    d.m_nMode1 = r.Byte() == 1 ? 0 : 1;
    r.Skip(1);
    d.m_bKPa = r.Byte() != 1;
    d.m_nDecimals = r.Byte();
    if (d.m_nDecimals == 0)
        d.m_nDecimals = 2;
    d.m_nCycleMode = r.Byte();
    d.m_nCycleNum = r.Byte();
    if (d.m_nCycleNum < 1 || d.m_nCycleNum > 5)
        d.m_nCycleNum = 5;
    r.Skip(52);
}

// The channels: in use, direction, present, offsets, range, the presence
// bits, the uses and the gauge gap, with 78 spare bytes.
void writeSensors(CByteWriter& w, const CSetSensor& s, const CExpPara& p)
{
    for (bool b : p.m_bSwitch2)
        w.Byte(b ? 1 : 0);
    for (bool b : s.m_bFangXiang)
        w.Byte(b ? 1 : 0);
    for (bool b : s.m_bChannel)
        w.Byte(b ? 1 : 0);
    for (float f : s.m_fOffset)
        w.Float(f);
    w.Float(s.m_fRange);
    int low = 0;
    int high = 0;
    for (int k = 0; k < 8; ++k) {
        if (s.m_bExist[k])
            low |= 1 << k;
        if (s.m_bExist[8 + k])
            high |= 1 << k;
    }
    w.Byte(low);
    w.Byte(high);
    for (int u : s.m_nYongTu)
        w.Byte(u);
    w.Float(s.m_fGaugeGap);
    w.Zeros(78);
}

// Channels beyond the instrument's sensors are never in use; a file without
// presence bits counts every channel as present.
void readSensors(CFileReader& r, CSetSensor& s, CExpPara& p)
{
    const int sensors = qBound(0, SENSORNUM, (int)CZEVExp::CHANNELS);
    for (int k = 0; k < CZEVExp::CHANNELS; ++k) {
        s.m_bUsed[k] = r.Byte() != 0 && k < sensors;
        p.m_bSwitch[k] = s.m_bUsed[k];
        p.m_bSwitch2[k] = s.m_bUsed[k];
    }
    for (bool& b : s.m_bFangXiang)
        b = r.Byte() != 0;
    for (int k = 0; k < CZEVExp::CHANNELS; ++k)
        s.m_bChannel[k] = r.Byte() != 0 && k < sensors;
    for (float& f : s.m_fOffset)
        f = r.Float();
    s.m_fRange = r.Float();
    const int low = r.Byte();
    const int high = r.Byte();
    for (int k = 0; k < 8; ++k) {
        s.m_bExist[k] = (low >> k) & 1;
        s.m_bExist[8 + k] = (high >> k) & 1;
    }
    for (int k = 0; k < CZEVExp::CHANNELS; ++k)
        s.m_bExist[k] = (low == 0 && high == 0) ? true : (s.m_bExist[k] && k < sensors);
    for (int& u : s.m_nYongTu)
        u = r.Byte();
    s.m_fGaugeGap = r.Float();
    r.Skip(78);
}

// The control box's parameters, the link, and the upload's identity and
// progress, with 2 spare bytes.
void writeControl(CByteWriter& w, const CExpPara& p, const CSetGPRS& g, int upData, int upLog, bool jiLiang)
{
    w.Byte(p.m_nControlMode);
    for (float f : p.m_fRef)
        w.Float(f);
    w.Byte(p.m_bProtect ? 1 : 0);
    w.Byte(p.m_nLoadMode);
    w.Float(p.m_fJiaSpeed);
    w.Float(p.m_fBuSpeed);
    w.Byte(p.m_nLinkType);
    w.Byte(jiLiang ? 1 : 0);
    w.Byte(g.m_nProtocol);
    w.Text(g.m_strDeviceNo, 20);
    w.Text(g.m_strSerialNo, 20);
    w.Word(upData);
    w.Word(upLog);
    w.Byte(g.m_nGprsWork);
    w.Zeros(2);
}

// A device or serial number whose first three bytes are not all set leaves
// the one in place; progress 0xFFFF is an upload not yet begun.
void readControl(CFileReader& r, CExpPara& p, CSetGPRS& g, float* refRun, std::atomic<int>& upData,
                 std::atomic<int>& upLog)
{
    p.m_nControlMode = r.Byte();
    for (int k = 0; k < CZEVExp::CHANNELS; ++k) {
        p.m_fRef[k] = r.Float();
        refRun[k] = p.m_fRef[k];
    }
    p.m_bProtect = r.Byte() != 0;
    p.m_nLoadMode = r.Byte();
    p.m_fJiaSpeed = r.Float();
    p.m_fBuSpeed = r.Float();
    p.m_nLinkType = r.Byte();
    gbJiLiang = r.Byte() != 0;
    g.m_nProtocol = r.Byte();
    const int deviceAt = r.Pos();
    const QByteArray device = r.Bytes(20);
    if (device.size() == 20 && device.at(0) && device.at(1) && device.at(2)) {
        r.Seek(deviceAt);
        g.m_strDeviceNo = r.Text(20);
    }
    const int serialAt = r.Pos();
    const QByteArray serial = r.Bytes(20);
    if (serial.size() == 20 && serial.at(0) && serial.at(1) && serial.at(2)) {
        r.Seek(serialAt);
        g.m_strSerialNo = r.Text(20);
    }
    upData = r.Word();
    upLog = r.Word();
    g.m_nGprsWork = r.Byte();
    r.Skip(2);
    if (upData == 0xFFFF) {
        upData = -1;
        upLog = 0;
    }
}

// The readings: their count, then column by column (no-load reading, time,
// load, pressure, each channel). A channel not in use and near zero is
// stored as "no value".
void writeReadings(CByteWriter& w, const QVector<Data_Struct>& data, const CSetSensor& s)
{
    w.Int(data.size());
    for (const Data_Struct& r : data)
        w.Float(r.fKongZai);
    for (const Data_Struct& r : data)
        w.Raw(r.strTime.size() <= 8 ? r.strTime : r.strTime.right(8), 8);
    for (const Data_Struct& r : data)
        w.Float(r.fHeZai);
    for (const Data_Struct& r : data)
        w.Float(r.fYouYa);
    for (int ch = 0; ch < CZEVExp::CHANNELS; ++ch) {
        const bool used = s.m_bUsed[ch];
        for (const Data_Struct& r : data) {
            const float v = r.fWeiYi[ch];
            w.Float(!used && std::fabs(v) < 0.01f ? kNoValue : v);
        }
    }
}

// false for a count the rest of the file cannot hold (with the log's count
// after it). The times get their dates back from the test's date; a missing
// pressure follows from the load and the jacks.
bool readReadings(CFileReader& r, QVector<Data_Struct>& readings, const QString& testDate,
                  const CSetConversion& c)
{
    const int n = r.Int();
    if (!r.Ok() || n < 0 || n > kMaxReadings || qint64(n) * kReadingLen + 4 > r.Left())
        return false;
    QVector<float> kongZai(n);
    QVector<QString> times(n);
    for (float& f : kongZai)
        f = r.Float();
    for (QString& t : times)
        t = r.Text(8);
    if (testDate.size() < 8)
        dateBackFromNow(times);
    else
        dateForwardFromTestDate(times, testDate);
    readings = QVector<Data_Struct>(n);
    for (Data_Struct& x : readings)
        x.fHeZai = r.Float();
    for (Data_Struct& x : readings)
        x.fYouYa = r.Float();
    for (int ch = 0; ch < CZEVExp::CHANNELS; ++ch)
        for (Data_Struct& x : readings)
            x.fWeiYi[ch] = r.Float();
    const float perLoad = float(c.m_nQianNum) * c.m_fQianLi;
    for (int i = 0; i < n; ++i) {
        Data_Struct& x = readings[i];
        x.fKongZai = kongZai[i];
        x.strTime = times[i];
        // No jack data (count or force 0) would make every pressure infinite.
        if (x.fYouYa <= 0 && perLoad != 0)
            x.fYouYa = x.fHeZai * c.m_fMaxYouYa / perLoad;
    }
    return true;
}

// The log: its count, then column by column (kind, text, time, old and new
// value). The end of the file.
void writeLog(CByteWriter& w, const QVector<Log_Struct>& log)
{
    w.Int(log.size());
    for (const Log_Struct& e : log)
        w.Byte(e.nType);
    for (const Log_Struct& e : log)
        w.Raw(e.strText, 30);
    for (const Log_Struct& e : log)
        w.Raw(e.strTime.right(8), 8);
    for (const Log_Struct& e : log)
        w.Float(e.fOld);
    for (const Log_Struct& e : log)
        w.Float(e.fNew);
}

// false for a count the rest of the file cannot hold or a short file. The
// times get their dates counted back from now.
bool readLog(CFileReader& r, QVector<Log_Struct>& log, bool oldLog)
{
    const int m = r.Int();
    if (!r.Ok() || m < 0 || m > kMaxLogs || qint64(m) * kLogLen > r.Left())
        return false;
    log = QVector<Log_Struct>(m);
    for (Log_Struct& e : log)
        e.nType = r.Byte();
    for (Log_Struct& e : log) {
        e.strText = r.Text(30);
        if (oldLog)
            e.strText.truncate(30);
    }
    QVector<QString> logTimes(m);
    for (QString& t : logTimes)
        t = r.Text(8);
    dateBackFromNow(logTimes);
    for (int i = 0; i < m; ++i)
        log[i].strTime = logTimes[i];
    for (Log_Struct& e : log)
        e.fOld = r.Float();
    for (Log_Struct& e : log)
        e.fNew = r.Float();
    return r.Ok();
}

} // namespace

QString CZEVExp::GetFilePath(bool bak, bool create)
{
    const QString project = m_SetInit.m_strProject;
    const QString name = QStringLiteral("Pile") + m_SetInit.m_strPile +
                         (bak ? QStringLiteral("_Bak") : QString()) + gCtrlInfo.m_strFileExt;
    // Both names are typed on the keypad or come from files and peers; they
    // may only ever name one folder and one file inside the data directory.
    // A test without a project name is still saved (it could not be
    // recovered otherwise): its file lies in the data directory itself.
    if ((!project.isEmpty() && !CPaths::IsSafeComponent(project)) || !CPaths::IsSafeComponent(name))
        return QString();
    const QString dataDir = gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strDataFolder;
    const QString dir = project.isEmpty() ? dataDir : dataDir + QLatin1Char('/') + project;
    if (create) {
        // A folder made here is not yet durable when the writes into it fail
        // and say so.
        CAtomicWrite::MakeDir(dataDir);
        CAtomicWrite::MakeDir(dir);
    }
    return dir + QLatin1Char('/') + name;
}

int CZEVExp::SaveFile(bool bak)
{
    const QString path = GetFilePath(bak, true);
    const int result = path.isEmpty() ? -1 : SaveFile(path);
    NoteSave(*m_pSaveOutcome, bak, result == 0);
    return result;
}

void CZEVExp::NoteSave(CSaveOutcome& outcome, bool bak, bool ok)
{
    if (!bak)
        outcome.failed = !ok;
    else if (!ok)
        outcome.failed = true;
}

int CZEVExp::SaveFile(QString path)
{
    if (path.isEmpty())
        return -1;
    const CTestFileImage image = TakeFileImage();
    // "BAD" until the whole file is written; with the atomic replacement the
    // marker is the last write into the new file before it replaces the old.
    return CAtomicWrite::Write(path, FileBytes(image), QByteArrayLiteral("VKT"), false, image.order) ? 0 : -1;
}

QByteArray CZEVExp::GetFileBytes()
{
    return FileBytes(TakeFileImage());
}

// Made under the data lock, which is its lock.
CSharedRecords::CSharedRecords(std::shared_ptr<QMutex> lock, const QVector<Data_Struct>& readings,
                               const QVector<Log_Struct>& log)
    : m_lock(std::move(lock)), m_readings(readings), m_log(log)
{
}

// A copy only adds to the share counts (atomic), so it needs no lock.
CSharedRecords::CSharedRecords(const CSharedRecords& other)
    : m_lock(other.m_lock), m_readings(other.m_readings), m_log(other.m_log)
{
}

CSharedRecords::CSharedRecords(CSharedRecords&& other) noexcept
    : m_lock(std::move(other.m_lock)), m_readings(std::move(other.m_readings)), m_log(std::move(other.m_log))
{
}

CSharedRecords& CSharedRecords::operator=(const CSharedRecords& other)
{
    if (this != &other) {
        Release();
        m_lock = other.m_lock;
        m_readings = other.m_readings;
        m_log = other.m_log;
    }
    return *this;
}

CSharedRecords& CSharedRecords::operator=(CSharedRecords&& other) noexcept
{
    if (this != &other) {
        Release();
        m_lock = std::move(other.m_lock);
        m_readings = std::move(other.m_readings);
        m_log = std::move(other.m_log);
    }
    return *this;
}

// Never called with the data lock held (it is not recursive): the copies
// made under it are moved, and a moved-from or empty one holds no lock.
// What orders the copy's reads before the acquisition thread's next change
// in place is the lock taken and let go after them: a change made before
// that still found the copy shared, one made after comes after the reads.
// The share itself is let go after the lock, so that a long test's store,
// when this copy was its last holder, is freed without holding up the
// threads that wait for the lock, the screen's among them.
void CSharedRecords::Release()
{
    if (!m_lock)
        return;
    QVector<Data_Struct> readings;
    QVector<Log_Struct> log;
    {
        QMutexLocker lock(m_lock.get());
        readings.swap(m_readings);
        log.swap(m_log);
    }
}

CTestFileImage CZEVExp::TakeFileImage()
{
    CSetInit& in = m_SetInit;
    if (std::fabs(in.m_fArea) < 1e-5f)
        in.m_fArea = 1.0f;

    CTestFileImage image;
    CByteWriter head(kHeaderLen);
    writeHeader(head);
    image.head = head.Bytes();
    image.in = in;
    image.gprs = m_SetGPRS;
    image.yaLiZero = m_ExpParaTmp.m_nYaLiZero;
    image.peg = m_SetPeg;
    image.data = m_SetData;
    image.sensor = m_SetSensor;
    // The copy leaves out what belongs to the running test; the file keeps
    // the channels as they are.
    std::memcpy(image.sensor.m_bExist, m_SetSensor.m_bExist, sizeof image.sensor.m_bExist);
    image.para = m_ExpPara;
    image.upData = m_nUpData;
    image.upLog = m_nUpLog;
    image.jiLiang = gbJiLiang;
    // A copy under the data lock (shared until the acquisition thread next
    // appends); its order is taken there too, so that a later copy always
    // holds the newer readings.
    QMutexLocker lock(&m_DataMutex);
    image.records = CSharedRecords(m_pDataLock, m_Data.m_vecData, m_Data.m_vecLog);
    image.order = CAtomicWrite::NextOrder();
    return image;
}

QByteArray CZEVExp::FileBytes(const CTestFileImage& image)
{
    const QVector<Data_Struct>& data = image.records.Readings();
    const QVector<Log_Struct>& log = image.records.Log();
    CByteWriter w(kFixedLen + kReadingLen * data.size() + 4 + kLogLen * log.size());
    w.Append(image.head);
    writeTestInfo(w, image.in, image.gprs, image.yaLiZero);
    writePeg(w, image.peg);
    writeSchedule(w, image.data);
    writeConversion(w, image.data.m_conv);
    writeStandardAndModes(w, image.data, image.in.m_nExpType);
    writeSensors(w, image.sensor, image.para);
    writeControl(w, image.para, image.gprs, image.upData, image.upLog, image.jiLiang);
    writeReadings(w, data, image.sensor);
    writeLog(w, log);
    return w.Bytes();
}

QString CZEVExp::BackupPath(const QString& path)
{
    return path.left(path.size() - 4) + QStringLiteral("_Bak") + path.right(4);
}

namespace {

// A test file of a million readings is about 84 MB; anything larger is not one.
bool TooLong(qint64 size)
{
    return size > qint64(kFixedLen) + qint64(kReadingLen) * kMaxReadings + 4 + qint64(kLogLen) * kMaxLogs;
}

// A stored time of a reading that is a time of day: every reading the
// program takes carries the clock's "hh:mm:ss".
bool IsTimeOfDay(const char* field)
{
    int len = 0;
    while (len < 8 && field[len] != '\0')
        ++len;
    const QString text = QString::fromLatin1(field, len).trimmed();
    return text.size() == 8 && QTime::fromString(text, QStringLiteral("hh:mm:ss")).isValid();
}

// What the program never writes, inside a file whose counts and size agree:
// a reading's time that is no time of day, or a log entry every byte of
// which is zero (each entry carries its time). A page of zeros or other
// damage of the medium shows so; the backup beside the file is then the
// one to read.
bool HoldsForeignRows(QFile& file, qint64 n, qint64 m)
{
    if (!file.seek(kFixedLen + 4 * n))
        return true;
    const QByteArray times = file.read(8 * n);
    if (times.size() != 8 * n)
        return true;
    for (qint64 i = 0; i < n; ++i) {
        if (!IsTimeOfDay(times.constData() + 8 * i))
            return true;
    }
    if (m == 0)
        return false;
    if (!file.seek(kFixedLen + n * kReadingLen + 4))
        return true;
    const QByteArray log = file.read(m * kLogLen);
    if (log.size() != m * kLogLen)
        return true;
    // Column by column: kind, text, time, old and new value.
    const char* bytes = log.constData();
    const auto zero = [bytes](qint64 at, int width) {
        for (int k = 0; k < width; ++k) {
            if (bytes[at + k] != '\0')
                return false;
        }
        return true;
    };
    for (qint64 i = 0; i < m; ++i) {
        if (zero(i, 1) && zero(m + 30 * i, 30) && zero(31 * m + 8 * i, 8) && zero(39 * m + 4 * i, 4) &&
            zero(43 * m + 4 * i, 4))
            return true;
    }
    return false;
}

} // namespace

int CZEVExp::CheckFile(QString path, bool bMain, int* readings)
{
    if (readings)
        *readings = 0;
    if (!bMain)
        path = BackupPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || TooLong(file.size()))
        return -1;
    // The reader fails only on the header, the kind and the two counts; the
    // rest is fields of fixed width.
    const QByteArray fixed = file.read(kFixedLen);
    CFileVersion version;
    const int header = readHeader(fixed, version);
    if (header != 0)
        return header;
    if (fixed.size() < kFixedLen)
        return -1;
    CFileReader r(fixed);
    r.Seek(kHeaderLen);
    const int kind = r.Int();
    r.Seek(kFixedLen - 4);
    const qint64 n = r.Int();
    const qint64 size = file.size();
    if (kind < 0 || kind >= kKinds || n < 0 || n > kMaxReadings || kFixedLen + n * kReadingLen + 4 > size)
        return -1;
    if (!file.seek(kFixedLen + n * kReadingLen))
        return -1;
    const QByteArray count = file.read(4);
    if (count.size() != 4)
        return -1;
    const qint64 m = qFromLittleEndian<qint32>(count.constData());
    if (m < 0 || m > kMaxLogs || kFixedLen + n * kReadingLen + 4 + m * kLogLen > size)
        return -1;
    if (HoldsForeignRows(file, n, m))
        return -1;
    if (readings)
        *readings = int(n);
    return 0;
}

int CZEVExp::OpenFile(QString path, bool bMain)
{
    if (!bMain)
        path = BackupPath(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    if (TooLong(file.size()))
        return -1;
    const QByteArray data = file.readAll();
    file.close();

    CFileVersion version;
    const int header = readHeader(data, version);
    if (header != 0)
        return header;

    // Everything up to the reading count must be there, and the kind must be
    // one the catalogue can be asked about, before the test is touched.
    if (data.size() < kFixedLen)
        return -1;
    CFileReader r(data);
    r.Seek(kHeaderLen);
    CSetInit& in = m_SetInit;
    if (!readTestInfo(r, in, m_SetGPRS, m_ExpParaTmp.m_nYaLiZero))
        return -1;
    readPeg(r, m_SetPeg, in.m_fPileLen);
    readSchedule(r, m_SetData, m_ExpParaTmp.m_nXieStep);
    readConversion(r, m_SetData, version.intAD);
    readStandardAndModes(r, m_SetData, in.m_nExpType);
    readSensors(r, m_SetSensor, m_ExpPara);
    readControl(r, m_ExpPara, m_SetGPRS, m_ExpParaTmp.m_fRefRun, m_nUpData, m_nUpLog);

    QVector<Data_Struct> readings;
    if (!readReadings(r, readings, in.m_strDate, m_SetData.m_conv))
        return -1;
    {
        QMutexLocker lock(&m_DataMutex);
        m_Data.ClearAll();
        m_Data.m_vecData = readings;
    }

    QVector<Log_Struct> log;
    if (!readLog(r, log, version.oldLog))
        return -1;
    {
        QMutexLocker lock(&m_DataMutex);
        m_Data.m_vecLog = log;
    }

    const int n = readings.size();
    if (n > 0) {
        for (int k = 0; k < CHANNELS; ++k)
            m_fStoreValue[k] = readings[n - 1].fWeiYi[k];
        m_bUseStore = true;
    }
    return 0;
}
