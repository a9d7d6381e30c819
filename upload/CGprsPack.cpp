/*
 * Builds the binary upload packets of one test: project data, readings, log entries and the
 * closing count. Each complete packet starts with the shared 72-byte head, which already declares
 * the full length, then appends its body in wire order and ends with a trailer whose checksum
 * covers everything before it. Readings and log entries come from tables taken in the constructor,
 * settings from the test itself. The builders return byte arrays, empty when there is nothing to
 * send, and the PackGPRS methods hand them to Emit to be copied into the caller's buffer.
 */
#include "CGprsPack.h"

#include "CByteWriter.h"
#include "CGprsSchedule.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CZEVExp.h"

#include <QDebug>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

const int kFixed20 = 20;
const float kJackBore = 250.0f;
const float kNoChannel = -6666.0f;
const int kNoRole = 0x42;
const int kProtocolZibo = 9;
const int kStandardCodeChars = 30;

// The in-use bits of channels 1 to 8 (the fields have no room for more).
int usedBits(const CSetSensor& s, bool judgingToo)
{
    // Bit 0 stands for channel 1, so channels 1 and 3 in use give 5. With judgingToo a channel
    // also needs m_bExist to be counted.
    int bits = 0;
    for (int i = 0; i < 8; ++i)
        if (s.m_bUsed[i] && (!judgingToo || s.m_bExist[i]))
            bits |= 1 << i;
    return bits;
}

// Gauge role and group codes of the project packet, kind 43.
void channelCodes(int kind, int group, int& role, int& code)
{
    // Both start at the filler value, so a group without a mapping simply keeps it: kind 3 with
    // group 1 gives 3 and 3, with group 3 it stays at 0x42.
    role = kNoRole;
    code = kNoRole;
    switch (kind) {
    case 0:
    case 1:
        role = group == 0 ? 1 : group == 1 ? 5 : kNoRole;
        code = kind;
        break;
    case 2:
        role = 6;
        code = 1;
        break;
    case 3:
        if (group >= 0 && group <= 2) {
            role = group + 2;
            code = group + 2;
        }
        break;
    default:
        role = 6;
        code = 0;
        break;
    }
}

} // namespace

// The tables are taken once, here, while settings are read through m_exp as each packet is built.
// The caller's test must therefore outlive this object.
CGprsPack::CGprsPack(CZEVExp& exp, const CGprsContext& context)
    : m_exp(exp), m_ctx(context), m_tables(CGprsTables::Take(exp))
{
}

CGprsPack::CGprsPack(CZEVExp& exp) : CGprsPack(exp, CGprsContext::Current(exp)) {}

bool CGprsPack::MakerLayout(int protocol)
{
    switch (protocol) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        return true;
    default:
        return false;
    }
}

int CGprsPack::ChangedMode(int protocol)
{
    return protocol == 0 ? ModeChanged : ModeChangedRegional;
}

// Days since 30 December 1899, with the time of day as the fraction: noon two days after that date
// gives 2.5. An invalid time gives 0.
double CGprsPack::OleDate(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    const qint64 days = QDate(1899, 12, 30).daysTo(time.date());
    return double(days) + double(time.time().msecsSinceStartOfDay()) / 86400000.0;
}

QDateTime CGprsPack::ReadingTime(const QString& text, const QDateTime& now)
{
    QString t = text;
    // A bare hh:mm:ss has eight characters, so anything shorter than nine is taken to lack a date
    // and gets the one from now. Text that still does not match the format yields an invalid time,
    // which OleDate turns into 0.
    if (t.size() < 9)
        t = now.toString(QStringLiteral("yyyy-MM-dd ")) + t;
    return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

int CGprsPack::TruncInt(double value)
{
    // Converting a NaN or an out-of-range double to int is undefined in C++, so those become 0.
    // The bounds are one beyond the int limits because the fraction is cut off: 2147483647.5 still
    // fits.
    if (!std::isfinite(value) || value >= double(INT_MAX) + 1.0 || value <= double(INT_MIN) - 1.0)
        return 0;
    return int(value);
}

float CGprsPack::LoadDivisor()
{
    if (!m_exp.m_SetData.m_bKPa)
        return 1.0f;
    CSetInit& init = m_exp.m_SetInit;
    // A missing area would make the division blow up. The replacement is stored in the test as
    // well, so later packets send the same area that the loads were divided by. With an area of 2,
    // a load of 5000 goes out as 2500.
    if (init.m_fArea < 0.000001f) {
        init.m_fArea = 1.0f;
        return 1.0f;
    }
    return init.m_fArea;
}

QString CGprsPack::HeadPile() const
{
    const QString& pile = m_exp.m_SetInit.m_strPile;
    QString sent = pile;
    qDebug() << "m_nInspectionType--3:" << m_exp.m_nInspectionType;
    // Railway piles are numbered "section-pile"; the platform knows the pile
    // by its own number, unless a road-section order names it whole.
    if (m_exp.m_nInspectionType == 0 && m_ctx.nSoftwareType == 2 && pile.contains(QLatin1Char('-'))) {
        qDebug() << "m_strPegNum---1:" << pile;
        // Only the part after the last hyphen is kept, so "A-3-12" becomes "12".
        sent = pile.mid(pile.lastIndexOf(QLatin1Char('-')) + 1);
    }
    qDebug() << "m_strPegNum---2:" << sent;
    return sent;
}

QDateTime CGprsPack::StartTime() const
{
    if (m_tables.vecData.isEmpty())
        return m_ctx.now;
    return ReadingTime(m_tables.vecData.first().strTime, m_ctx.now);
}

QByteArray CGprsPack::Head(int total, int kind)
{
    const CSetGPRS& g = m_exp.m_SetGPRS;
    CByteWriter w(HeadLen);
    w.Append(QByteArrayLiteral("VKT"));
    w.Int(total);
    w.Byte(g.m_nProtocol);
    w.Byte(g.m_nProtocol == kProtocolZibo ? g.m_nGprsWork : 0);
    // The standard and the test type are counted from 0 in the program and from 1 in the head;
    // comparisons elsewhere in this class use the values counted from 0.
    w.Byte(m_exp.m_SetData.m_nGuiFan + 1);
    w.Byte(m_exp.m_byAddr);
    w.Append(QByteArrayLiteral("000"));
    w.Byte(kind);
    w.Text(g.m_strDeviceNo, 16);
    w.Text(g.m_strSerialNo, 24);
    w.Text(HeadPile(), 16);
    w.Byte(m_exp.m_SetInit.m_nExpType + 1);
    return w.Bytes();
}

// Must be the last thing written: the checksum includes the 0x46 byte and does not cover anything
// appended afterwards.
void CGprsPack::Trailer(CByteWriter& w)
{
    w.Byte(0x46);
    const QByteArray& b = w.Bytes();
    w.Byte(m_myPack.GetCS(reinterpret_cast<const unsigned char*>(b.constData()), b.size()));
}

int CGprsPack::Emit(const QByteArray& packet, unsigned char* buf, int size) const
{
    if (packet.isEmpty())
        return -1;
    // The size is checked before copying, so a buffer that is too small is left untouched rather
    // than partly filled.
    if (!buf || size < packet.size())
        return BufferTooSmall;
    std::memcpy(buf, packet.constData(), size_t(packet.size()));
    return packet.size();
}

// Bytes 72 to 132 of the project packets, kinds 11 and 43.
void CGprsPack::PlanFields(CByteWriter& w, int loadMode)
{
    const CSetData& d = m_exp.m_SetData;
    const CSetInit& in = m_exp.m_SetInit;
    w.Double(OleDate(StartTime()));
    w.Float(d.m_fMaxLoad / LoadDivisor());
    w.Float(in.m_fLongitude);
    w.Float(in.m_fLatitude);
    w.Int(kFixed20);
    w.Byte(d.m_nJiNum);
    w.Byte(d.m_nQuick);
    w.Byte(d.m_nJiTime);
    for (int t : d.m_nJiaZaiTime)
        w.Byte(t);
    for (int t : d.m_nXieZaiTime)
        w.Byte(t);
    // The set-up refuses fewer than two unloading steps; an older file may
    // still hold none.
    w.Byte(d.m_nXieJiNum != 0 ? d.m_nJiNum / d.m_nXieJiNum : 0);
    // Kind 11 passes a constant 1 here, kind 43 the test's own load mode.
    w.Byte(loadMode);
    w.Byte(1);
    w.Int(TruncInt(d.m_fAllowDown));
    w.Byte(d.m_nYaLiType == 1 ? d.m_convYaLi.m_nQianNum : d.m_conv.m_nQianNum);
    w.Float(kJackBore);
    w.Float(d.m_fMaxChenJiang);
}

// Pile, plate and conversion fields shared by kinds 27 and 43.
void CGprsPack::PlateFields(CByteWriter& w)
{
    const CSetData& d = m_exp.m_SetData;
    const CSetInit& in = m_exp.m_SetInit;
    w.Byte(d.m_bKPa ? 1 : 0);
    w.Float(in.m_fPileLen);
    w.Float(in.m_fPileD);
    w.Byte(in.m_nPlateShape);
    // In kind 43 PlanFields has run before this, so an area corrected by LoadDivisor is already in
    // place when it is written.
    w.Float(in.m_fArea);
    w.Float(d.m_conv.m_fA);
    w.Float(d.m_conv.m_fB);
    w.Float(d.m_conv.m_fQianLi);
    w.Float(d.m_convYaLi.m_fXiShu);
    w.Float(d.m_convYaLi.m_fRange);
}

QByteArray CGprsPack::File()
{
    const CSetSensor& s = m_exp.m_SetSensor;
    CByteWriter w(LenFile);
    // The length is declared before the body exists, so a field added or resized below needs
    // LenFile changed with it.
    w.Append(Head(LenFile, KindFile));
    PlanFields(w, 1);
    for (bool judging : s.m_bExist)
        w.Byte(judging ? 1 : 0);
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        w.Int(1001 + i);
    // The flag is sent inverted: 0 for a channel set to extension, 1 otherwise.
    for (bool extension : s.m_bFangXiang)
        w.Byte(extension ? 0 : 1);
    w.Append(QByteArrayLiteral("P1  "));
    w.Byte(m_exp.m_SetData.m_nYaLiType);
    w.Text(m_exp.m_SetInit.m_strYaLiNo.trimmed().left(16), 16);
    w.Byte(usedBits(s, false));
    Trailer(w);
    return w.Bytes();
}

QByteArray CGprsPack::File2()
{
    CByteWriter w(LenFile2);
    w.Append(Head(LenFile2, KindFile2));
    PlateFields(w);
    // Fills the gap up to the trailer, so that the finished packet has the length its head
    // declared.
    w.Zeros(LenFile2 - TrailerLen - w.Size());
    Trailer(w);
    return w.Bytes();
}

QByteArray CGprsPack::File43()
{
    const CSetSensor& s = m_exp.m_SetSensor;
    const CSetData& d = m_exp.m_SetData;
    const int kind = m_exp.m_SetInit.m_nExpType;
    CByteWriter w(LenFile43);
    w.Append(Head(LenFile43, KindFile43));
    PlanFields(w, m_exp.m_ExpPara.m_nLoadMode);
    int role[8];
    int code[8];
    for (int i = 0; i < 8; ++i) {
        role[i] = code[i] = kNoRole;
        if (s.m_bUsed[i])
            channelCodes(kind, s.m_nYongTu[i], role[i], code[i]);
    }
    for (int r : role)
        w.Byte(r);
    // This mask holds only used channels that also have m_bExist set; the one after the pressure
    // gauge number holds all used channels among the first eight.
    w.Byte(usedBits(s, true));
    w.Zeros(7);
    w.Text(m_exp.m_SetInit.m_strWeiYiNo, 160);
    for (int c : code)
        w.Byte(c);
    w.Zeros(8);
    w.Append(QByteArrayLiteral("P1  "));
    w.Byte(d.m_nYaLiType);
    w.Text(m_exp.m_SetInit.m_strYaLiNo, 16);
    w.Byte(usedBits(s, false));
    PlateFields(w);
    w.Byte(d.m_nXieTime);
    w.Byte(d.m_nXieLastTime);
    w.Text(m_exp.m_SetGPRS.m_strGprsExtra, 17);
    // The code takes a fixed 60 bytes, one 16-bit word per character: 12 characters give 24 bytes
    // followed by 36 zeros. Longer codes are cut at 30 characters.
    const QString std = m_ctx.strGuiFanCode.left(kStandardCodeChars);
    for (QChar c : std)
        w.Word(c.unicode());
    w.Zeros(2 * (kStandardCodeChars - std.size()));
    const float div = LoadDivisor();
    const double max = double(d.m_fMaxLoad / div);
    // The first load expressed in loading steps: with a maximum of 1000, 10 steps and a first load
    // of 200, the byte is 2. A maximum of 0 sends 0 instead of dividing by it.
    const double first = double(d.m_fFirstLoad / div) * d.m_nJiNum;
    w.Byte(max != 0 ? TruncInt(first / max) : 0);
    const CSetPeg& p = m_exp.m_SetPeg;
    w.Float(p.m_fUpLen);
    w.Float(p.m_fModulus);
    w.Float(p.m_fDensity);
    w.Float(p.m_fRatio);
    w.Float(p.m_fMidLen);
    w.Zeros(LenFile43 - TrailerLen - w.Size());
    Trailer(w);
    return w.Bytes();
}

QByteArray CGprsPack::Data(int index, int mode)
{
    bool unloading = false;
    int level = 1;
    int record = 1;
    int raw = 1;
    const Data_Struct* placed = Placed(index, unloading, level, record, &raw);
    // A reading that the schedule rejects or gives record number 0 has no packet; the empty array
    // becomes -1 in Emit.
    if (!placed || record == 0)
        return QByteArray();
    const Data_Struct& r = *placed;
    const CSetSensor& s = m_exp.m_SetSensor;
    // Keeps the loops inside the per-channel arrays, whatever channel count the context holds.
    const int channels = qBound(0, m_ctx.nSensorNum, int(CSetSensor::CHANNELS));
    // Self-balanced tests of the standard at index 5 report the lower gauges
    // against the mean of the upper ones.
    float base = 0;
    const bool relative = m_exp.m_SetInit.m_nExpType == 3 && m_exp.m_SetData.m_nGuiFan == 5;
    if (relative) {
        double sum = 0;
        int count = 0;
        for (int i = 0; i < channels; ++i) {
            if (s.m_bUsed[i] && s.m_nYongTu[i] == 0) {
                sum += r.fWeiYi[i];
                ++count;
            }
        }
        // Upper gauges at 2 and 4 give a base of 3, so a lower gauge at 5 is sent as 2. With no
        // upper gauge in use the lower ones go out unchanged.
        base = count > 0 ? float(sum / count) : 0.0f;
    }

    const float div = LoadDivisor();
    CByteWriter w(LenRecord);
    w.Append(Head(LenRecord, KindRecord));
    w.Byte(mode);
    w.Float(r.fKongZai / div);
    w.Double(OleDate(ReadingTime(r.strTime, m_ctx.now)));
    w.Float(r.fHeZai / div);
    w.Float(r.fYouYa);
    for (int i = 0; i < CSetSensor::CHANNELS; ++i) {
        // A float is written for each possible channel, used or not, because the fields that
        // follow sit at fixed positions.
        float v = kNoChannel;
        if (i < channels && s.m_bUsed[i])
            v = relative && s.m_nYongTu[i] == 1 ? r.fWeiYi[i] - base : r.fWeiYi[i];
        w.Float(v);
    }
    w.Byte(unloading ? 0 : 1);
    w.Byte(level);
    w.Byte(record);
    // The minutes are looked up by raw, not by the level number sent above; a raw value of 1 or
    // less sends 0.
    w.Int(raw <= 1 ? 0 : CGprsSchedule::LevelMinutes(m_exp.m_SetData, unloading, raw));
    Trailer(w);
    return w.Bytes();
}

const Data_Struct* CGprsPack::Placed(int index, bool& unloading, int& level, int& record, int* raw) const
{
    const QVector<Data_Struct>& data = m_tables.vecData;
    // The schedule fills the output arguments, and the reading is fetched only if it returns 0.
    // The pointer refers into m_tables and must not be kept beyond this object.
    if (CGprsSchedule::GetExpGPRSInfo(data, index, m_ctx.bHideZero, unloading, level, record, raw) != 0)
        return nullptr;
    return &data.at(index);
}

QByteArray CGprsPack::Log(int index)
{
    const QVector<Log_Struct>& log = m_tables.vecLog;
    if (index < 0 || index >= log.size())
        return QByteArray();
    const Log_Struct& e = log.at(index);
    QString text = e.strText.trimmed();
    // Trimming comes first so that a mark followed by spaces is still found. Just one mark is
    // removed: "Stopped!!" becomes "Stopped!".
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')))
        text.chop(1);
    CByteWriter w(LenLog);
    w.Append(Head(LenLog, KindLog));
    w.Byte(e.nType);
    w.Text(text, 30);
    w.Float(e.fOld);
    w.Double(OleDate(ReadingTime(e.strTime, m_ctx.now)));
    w.Float(e.fNew);
    Trailer(w);
    return w.Bytes();
}

QByteArray CGprsPack::End()
{
    CByteWriter w(LenEnd);
    w.Append(Head(LenEnd, KindEnd));
    // Counts all readings in the table, including those for which Data returns no packet.
    w.Int(m_tables.vecData.size());
    w.Zeros(16);
    Trailer(w);
    return w.Bytes();
}

// Gives the head alone, without a trailer; total is written as passed, so the caller answers for
// its matching the finished packet.
int CGprsPack::PackGPRSHead(unsigned char* buf, int size, int total, unsigned char kind)
{
    return Emit(Head(total, kind), buf, size);
}

int CGprsPack::PackGPRSFile(unsigned char* buf, int size)
{
    return Emit(File(), buf, size);
}

int CGprsPack::PackGPRSFile2(unsigned char* buf, int size)
{
    return Emit(File2(), buf, size);
}

int CGprsPack::PackGPRSFile20170624(unsigned char* buf, int size)
{
    return Emit(File43(), buf, size);
}

// Returns the packet length, -1 when this reading has no packet, or BufferTooSmall; only the first
// means that buf was filled.
int CGprsPack::PackGPRSData(unsigned char* buf, int size, int index, int mode)
{
    return Emit(Data(index, mode), buf, size);
}

int CGprsPack::PackGPRSLog(unsigned char* buf, int size, int index)
{
    return Emit(Log(index), buf, size);
}

int CGprsPack::PackGPRSEnd(unsigned char* buf, int size)
{
    return Emit(End(), buf, size);
}
