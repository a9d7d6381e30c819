// The packets of the regional platforms with layouts of their own: Nanjing's
// text record, Anhui's big-endian bodies, Shanghai's UTF-16 texts and
// Xuzhou's Base64 records.

#include "CGprsPack.h"

#include "CByteWriter.h"
#include "CGbText.h"
#include "CGprsSchedule.h"
#include "CZEVExp.h"

#include <QCoreApplication>

namespace {

// Channel columns in each text record. The loops write a column for every one of them, used or
// not, so a reader can rely on a channel's position.
const int kShanghaiChannels = 12;
const int kXuzhouChannels = 12;
const int kNanjingChannels = 8;

// Always plain decimal notation, never an exponent, and rounded: with 0 decimals 1234.6 becomes
// "1235".
QString num(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// The Nanjing event texts: the test's start, resume, continue and pause.
const char* const kNanjingEvents[] = {
    QT_TRANSLATE_NOOP("CGprsPack", "开始试验"), QT_TRANSLATE_NOOP("CGprsPack", "恢复试验"),
    QT_TRANSLATE_NOOP("CGprsPack", "恢复开始试验"), QT_TRANSLATE_NOOP("CGprsPack", "继续试验"),
    QT_TRANSLATE_NOOP("CGprsPack", "暂停试验")};

// The whole text has to match, either as written in the table or in its translation, so entries
// logged under another interface language are still found. Surrounding blanks have to be trimmed
// beforehand.
bool nanjingEvent(const QString& text)
{
    for (const char* e : kNanjingEvents)
        if (text == QString::fromUtf8(e) || text == QCoreApplication::translate("CGprsPack", e))
            return true;
    return false;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("CGprsPack", text);
}

// Two bytes for each UTF-16 unit and no byte order mark; a character outside the basic plane goes
// out as its two surrogates.
QByteArray utf16le(const QString& text)
{
    CByteWriter w(text.size() * 2);
    for (QChar c : text)
        w.Word(c.unicode());
    return w.Bytes();
}

// A text record of free texts and fixed fields: when the whole would pass the
// limit, the free texts are cut to the header's field width; whatever still
// passes it is cut at the limit on a whole character.
QByteArray fitRecord(const QStringList& parts, const QVector<bool>& free, int limit)
{
    QByteArray out;
    // The limit is applied to each part here, so one overlong text cannot swell the buffer; the
    // sum is checked afterwards.
    for (const QString& p : parts)
        out += CGbText::EncodeCut(p, limit);
    if (out.size() <= limit)
        return out;
    // Second attempt, put together as text again so that the last cut sees one string. A free text
    // is encoded, cut to 16 bytes and decoded back, which keeps double-byte characters whole,
    // while fixed parts stay complete.
    QString shorter;
    for (int i = 0; i < parts.size(); ++i) {
        if (free.value(i))
            shorter += CGbText::Decode(CGbText::EncodeCut(parts.at(i), CGprsPack::FreeTextCut));
        else
            shorter += parts.at(i);
    }
    return CGbText::EncodeCut(shorter, limit);
}

} // namespace

// The header carries the total length, so that is worked out first: a 36-byte body gives 36 + 72 +
// 2 = 110. The trailer sums the bytes before it and therefore has to be written last. An empty
// body would still get a header, which is why the record builders return early when there is no
// reading.
QByteArray CGprsPack::Wrap(const QByteArray& body)
{
    if (m_ctx.nSendMode != 0)
        return body;
    const int total = body.size() + HeadLen + TrailerLen;
    CByteWriter w(total);
    w.Append(Head(total, KindWrapped));
    w.Append(body);
    Trailer(w);
    return w.Bytes();
}

QString CGprsPack::Displacement(float value) const
{
    // The test's own decimals: the test shown on the screen may be another.
    return num(value, m_exp.m_SetData.m_nDecimals == 3 ? 3 : 2);
}

// ---- Nanjing ----

QByteArray CGprsPack::NanjingRecord(int index, bool& logIncluded)
{
    // Cleared before the first return, so the caller never sees a stale value when the reading
    // does not exist.
    logIncluded = false;
    bool unloading = false;
    int level = 1;
    int record = 1;
    const Data_Struct* placed = Placed(index, unloading, level, record);
    // Leaving here keeps the log cursor where it was; it moves only for a reading that can be
    // packed.
    if (!placed)
        return QByteArray();
    const Data_Struct& r = *placed;

    QString event;
    const QVector<Log_Struct>& log = m_tables.vecLog;
    // A cursor still at -1 starts from the first entry.
    int cursor = qMax(0, m_exp.m_nGprsLog.load());
    // Entries that are not events are passed over for good. The cursor stops on the event itself,
    // not behind it, so packing again before it is moved on carries the same event.
    for (; cursor < log.size(); ++cursor) {
        const QString text = log.at(cursor).strText.trimmed();
        if (nanjingEvent(text)) {
            event = log.at(cursor).strTime.right(8) + text;
            logIncluded = true;
            break;
        }
    }
    m_exp.m_nGprsLog = cursor;

    const float div = LoadDivisor();
    // Fewer than 9 characters means a bare "hh:mm:ss", which gets the date of the context's clock
    // in front.
    QString time = r.strTime;
    if (time.size() < 9)
        time = m_ctx.now.toString(QStringLiteral("yyyy-MM-dd ")) + time;
    QString rest = QLatin1Char('|') + time + QLatin1Char('|') + num(r.fKongZai / div, 0) + QLatin1Char('|') +
                   num(r.fHeZai / div, 0) + QLatin1Char('|');
    const CSetSensor& s = m_exp.m_SetSensor;
    // An unused channel leaves its column empty but keeps the bar, so the fields after it do not
    // shift.
    for (int i = 0; i < kNanjingChannels; ++i)
        rest += (s.m_bUsed[i] ? Displacement(r.fWeiYi[i]) : QString()) + QLatin1Char('|');
    rest += event + QLatin1Char('|');
    const CSetConversion& c = m_exp.m_SetData.m_conv;
    rest += num(c.m_fA, 6) + QLatin1Char(',') + num(c.m_fB, 6) + QLatin1Char('|');
    // Level, record and direction: "3-2-1|" is the second record of the third level while loading;
    // the last digit is 0 while unloading.
    rest += QStringLiteral("%1-%2-%3|").arg(level).arg(record).arg(unloading ? 0 : 1);
    rest += QStringLiteral("<GPRSDT");
    // Only the pile number may be shortened; the flags match the parts by position.
    return fitRecord({QStringLiteral("GPRSDT>"), m_exp.m_SetInit.m_strPile, rest}, {false, true, false},
                     NanjingLimit);
}

int CGprsPack::PackGPRSDataVezozEv(int index, unsigned char* buf, int size, bool& logIncluded)
{
    return Emit(NanjingRecord(index, logIncluded), buf, size);
}

// ---- Anhui ----

qint64 CGprsPack::AnHuiMsecs(const QDateTime& time)
{
    // An invalid time gives 0, the same value as the starting moment itself.
    if (!time.isValid())
        return 0;
    // Date and time are taken as the clock shows them, with no zone conversion, and eight hours
    // come off: 08:00 on the first day gives 0, midnight of the second day 86400000 - 28800000 =
    // 57600000.
    const qint64 days = QDate(1970, 1, 1).daysTo(time.date());
    return days * 86400000LL + qint64(time.time().msecsSinceStartOfDay()) - 8LL * 3600 * 1000;
}

QByteArray CGprsPack::AnHuiTest()
{
    // Two words and two 16-byte texts make 36 bytes; the second word, 32, counts the bytes after
    // itself.
    CByteWriter w(36);
    w.WordBE(2);
    w.WordBE(32);
    w.Raw(m_exp.m_SetGPRS.m_strSerialNo, 16);
    w.Raw(m_exp.m_SetInit.m_strPile, 16);
    return Wrap(w.Bytes());
}

QByteArray CGprsPack::AnHuiRecord(int index, int mode)
{
    const QVector<Data_Struct>& data = m_tables.vecData;
    // The index is checked against the readings directly instead of through Placed, so no level or
    // record number is worked out here.
    if (index < 0 || index >= data.size())
        return QByteArray();
    const Data_Struct& r = data.at(index);
    // Every mode other than 1 builds the shorter changed form.
    const bool fresh = mode == 1;
    const float div = LoadDivisor();
    const CSetSensor& s = m_exp.m_SetSensor;
    CByteWriter w(132);
    w.WordBE(fresh ? 0 : 1);
    // Bytes following this word. The changed form lacks one float and the 8-byte time, hence 128 -
    // 12 = 116. Both numbers are fixed, so a change to the channel count or the fields has to be
    // carried over to them by hand.
    w.WordBE(fresh ? 128 : 116);
    w.Raw(m_exp.m_SetGPRS.m_strSerialNo, 16);
    w.Raw(m_exp.m_SetInit.m_strPile, 16);
    if (fresh) {
        w.FloatBE(r.fKongZai / div);
        w.FloatBE(r.fHeZai / div);
        w.Int64BE(AnHuiMsecs(ReadingTime(r.strTime, m_ctx.now)));
    } else {
        w.FloatBE(r.fHeZai / div);
    }
    // One state byte per channel: 3 unused, otherwise 2 or 1 by the direction flag. The
    // displacements follow in a second pass, because all state bytes come before the first float.
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        w.Byte(!s.m_bUsed[i] ? 3 : s.m_bFangXiang[i] ? 2 : 1);
    // An unused channel sends zero instead of being left out, which keeps the body length
    // constant.
    for (int i = 0; i < CSetSensor::CHANNELS; ++i)
        w.FloatBE(s.m_bUsed[i] ? r.fWeiYi[i] : 0.0f);
    return Wrap(w.Bytes());
}

int CGprsPack::PackGPRSDataAnHuiTest(unsigned char* buf, int size)
{
    return Emit(AnHuiTest(), buf, size);
}

int CGprsPack::PackGPRSDataAnHuiByPile(unsigned char* buf, int size, int index, int mode)
{
    return Emit(AnHuiRecord(index, mode), buf, size);
}

// ---- Shanghai ----

QByteArray CGprsPack::ShangHaiFile()
{
    // Building the project packet restarts the minute count that ShangHaiRecord keeps in these
    // three fields, so building it again in mid-test would lose the minutes of the earlier levels.
    m_exp.m_nP7Minutes = 0;
    m_exp.m_nP7Base = 0;
    m_exp.m_nP7Level = 0;
    const QString dev = m_exp.m_SetGPRS.m_strDeviceNo;
    const CSetInit& in = m_exp.m_SetInit;
    const CSetData& d = m_exp.m_SetData;
    const int kind = in.m_nExpType;
    QString t = QStringLiteral("STP3,") + dev + QStringLiteral(",;");
    t += QStringLiteral("STP1,") + dev + QLatin1Char(',');
    t += kind == 1 || kind == 2 ? tr("抗拔,") : tr("抗压,");
    t += d.m_nQuick == 0 ? tr("慢速,") : tr("快速,");
    t += QStringLiteral("%1,").arg(d.m_conv.m_nQianNum);
    // Multiplied as doubles and divided by ten before rounding: 2 and 5000 give "1000".
    t += num(double(d.m_conv.m_nQianNum) * double(d.m_conv.m_fQianLi) / 10.0, 0) + QLatin1Char(',');
    t += QStringLiteral("350,") + tr("油压,") + QStringLiteral("1,");
    t += in.m_strPile + QLatin1Char(',');
    t += num(in.m_fLongitude, 6) + QLatin1Char(',') + num(in.m_fLatitude, 6) + QLatin1Char(',');
    t += m_ctx.now.toString(QStringLiteral("yyyyMMddhhmm")) + QLatin1Char(',');
    t += num(d.m_fMaxLoad, 0) + QStringLiteral(";END");
    return Wrap(utf16le(t));
}

QByteArray CGprsPack::ShangHaiRecord(int index)
{
    bool unloading = false;
    int level = 1;
    int record = 1;
    const Data_Struct* placed = Placed(index, unloading, level, record);
    if (!placed)
        return QByteArray();
    const Data_Struct& r = *placed;
    const CSetData& d = m_exp.m_SetData;
    const CSetInit& in = m_exp.m_SetInit;

    // A plan without a level step has no level to report.
    int jie = d.m_fStep != 0 ? TruncInt(double(r.fKongZai) / double(d.m_fStep)) : 0;
    // The sign separates the phases: the same load gives 2 on the way up and -2 on the way down,
    // so the turn counts as a new level below. Zero stays zero.
    if (unloading)
        jie = -jie;
    // Minutes into the level by the plan's intervals, not by the clock.
    const int elapsed = m_tables.bSummary ? CGprsSchedule::LevelMinutes(d, unloading, record) : 0;
    // The base is the running total at which the level began. With intervals 5 and 10, records 1
    // to 3 of the first level give totals 0, 5 and 15; the next level's first record adds 0, sets
    // the base to 15, and its second gives 20. The total is rebuilt as base plus elapsed, so
    // packing a reading of the same level again does not add its minutes twice.
    m_exp.m_nP7Minutes += elapsed;
    if (m_exp.m_nP7Level != jie) {
        m_exp.m_nP7Level = jie;
        m_exp.m_nP7Base = m_exp.m_nP7Minutes;
    }
    m_exp.m_nP7Minutes = m_exp.m_nP7Base + elapsed;

    QString t = QStringLiteral("STP2,") + m_exp.m_SetGPRS.m_strDeviceNo + QLatin1Char(',');
    t += num(in.m_fLongitude, 6) + QLatin1Char(',') + num(in.m_fLatitude, 6) + QLatin1Char(',');
    t += ReadingTime(r.strTime, m_ctx.now).toString(QStringLiteral("yyyyMMddhhmm")) + QLatin1Char(',');
    t += num(r.fKongZai, 0) + QLatin1Char(',') + num(r.fHeZai, 0) + QLatin1Char(',');
    t += QStringLiteral("%1,%2,%3,").arg(jie).arg(elapsed).arg(m_exp.m_nP7Minutes);
    const CSetSensor& s = m_exp.m_SetSensor;
    // The comma goes before every value but the first, so none stands in front of ";END".
    for (int i = 0; i < kShanghaiChannels; ++i) {
        if (i > 0)
            t += QLatin1Char(',');
        t += s.m_bUsed[i] ? Displacement(r.fWeiYi[i]) : QStringLiteral("0");
    }
    t += QStringLiteral(";END");
    return Wrap(utf16le(t));
}

QByteArray CGprsPack::ShangHaiEnd()
{
    return Wrap(utf16le(QStringLiteral("STP3,") + m_exp.m_SetGPRS.m_strDeviceNo + QStringLiteral(",;END")));
}

int CGprsPack::fn_p_SendFileShangHai(unsigned char* buf, int size)
{
    return Emit(ShangHaiFile(), buf, size);
}

int CGprsPack::fn_p_SendDataShangHai(unsigned char* buf, int size, int index)
{
    return Emit(ShangHaiRecord(index), buf, size);
}

int CGprsPack::fn_p_SendEndShangHai(unsigned char* buf, int size)
{
    return Emit(ShangHaiEnd(), buf, size);
}

// ---- Xuzhou ----

int CGprsPack::XuZhouMethod() const
{
    // The checks run from special to general and the first match wins, so their order matters: the
    // kind-bound test of entry 2, for example, has to precede the one that looks only at the quick
    // flag.
    const QString& code = m_ctx.strGuiFanCode;
    const int kind = m_exp.m_SetInit.m_nExpType;
    const bool quick = m_exp.m_SetData.m_nQuick != 0;
    // A missing entry yields an empty name, which never matches; otherwise an empty standard code
    // would equal every missing entry.
    const auto is = [&](int entry) {
        const QString name = m_ctx.guiFanNames.value(entry);
        return !name.isEmpty() && code == name;
    };
    if (is(4))
        return 0;
    if ((kind == 0 || kind == 1) && is(0))
        return 1;
    if ((kind == 5 || kind == 6) && is(0))
        return 2;
    if ((kind == 8 || kind == 9) && is(0))
        return 3;
    if (is(1))
        return quick ? 4 : 5;
    if (is(9))
        return 6;
    if ((kind == 5 || kind == 6) && is(2))
        return 10;
    if (is(2))
        return quick ? 11 : 12;
    if (is(3))
        return 11;
    // Reached when no entry matched, and also for entry 0 with a kind not handled above: kind 4
    // then gives 16.
    switch (kind) {
    case 4:
        return 16;
    case 5:
    case 6:
        return 17;
    case 0:
        return 18;
    case 1:
        return 19;
    default:
        return 0;
    }
}

QByteArray CGprsPack::XuZhouRecord(int index)
{
    bool unloading = false;
    int level = 1;
    int record = 1;
    const Data_Struct* placed = Placed(index, unloading, level, record);
    if (!placed)
        return QByteArray();
    const Data_Struct& r = *placed;
    // Negated before the comparison with the stored level, so an unloading level never passes for
    // a loading one.
    if (unloading)
        level = -level;
    const CSetGPRS& g = m_exp.m_SetGPRS;

    QString t(QLatin1Char('|'));
    // Only hours and minutes are sent: "14:07:30" gives "14:07". In a text with a date the time
    // starts at position 11.
    t += (r.strTime.size() < 9 ? r.strTime.left(5) : r.strTime.mid(11, 5)) + QLatin1Char('|');
    // The first reading of a level goes out first as the level's opening,
    // with the level load, and once accepted again as an ordinary record.
    if (record < 2 && (m_exp.m_nP8Level != level || !m_exp.m_byP8Sent)) {
        t += num(r.fKongZai, 0) + QStringLiteral("|102|");
        m_exp.m_byP8Built = 1;
        m_exp.m_byP8Sent = 0;
    } else {
        t += num(r.fHeZai, 0) + QStringLiteral("|100|");
        m_exp.m_byP8Built = 0;
        m_exp.m_byP8Sent = 0;
    }
    // Stored only after the test above, which needs the level of the record packed before.
    m_exp.m_nP8Level = level;
    const CSetSensor& s = m_exp.m_SetSensor;
    for (int i = 0; i < kXuzhouChannels; ++i)
        t += (s.m_bUsed[i] ? Displacement(r.fWeiYi[i]) : QString()) + QLatin1Char('|');
    const CSetData& d = m_exp.m_SetData;
    t += num(d.m_fYaLiXiShu, 2) + QLatin1Char('|');
    t += QString::number(XuZhouMethod()) + QStringLiteral("||");
    t += num(r.fKongZai, 0) + QLatin1Char('|') + num(r.fYouYa, 2) + QLatin1Char('|');
    t += unloading ? QStringLiteral("0|") : QStringLiteral("1|");
    // The first record of a level has no interval behind it and reports 0.
    const int elapsed =
        m_tables.bSummary && record > 1 ? CGprsSchedule::LevelMinutes(d, unloading, record) : 0;
    // The last number is the reading's position counted from 1, independent of level and
    // hide-zero.
    t += QStringLiteral("%1|%2|%3|%4@@End_$$").arg(level).arg(record).arg(elapsed).arg(index + 1);

    const QString bar(QLatin1Char('|'));
    // The bars are parts of their own, marked as not free, so shortening a device, serial or pile
    // number cannot remove a separator.
    const QByteArray text = fitRecord({QStringLiteral("Start_$$@@"), g.m_strDeviceNo, bar, g.m_strSerialNo,
                                       bar, m_exp.m_SetInit.m_strPile, t},
                                      {false, true, false, true, false, true, false}, XuzhouLimit);
    // The limit holds for the text before encoding: 500 bytes become 668 in Base64, and the
    // wrapper adds 74 more under send mode 0.
    return Wrap(text.toBase64());
}

int CGprsPack::fn_p_SendDataXuZhou(unsigned char* buf, int size, int index)
{
    return Emit(XuZhouRecord(index), buf, size);
}
