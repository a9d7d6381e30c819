/*
 * Builds the binary frames sent to the phone and reads the ones that come back. A frame is a
 * 31-byte head followed by a body; the builders clear the buffer, fill head and body, and add the
 * two checksums last, since these cover everything written before. The parameter set travels as
 * JSON-like text inside such a frame. For incoming bytes, ReadReply takes one head apart, while
 * FindTask walks a stream from frame to frame looking for a task. Nothing here keeps state, so the
 * caller supplies counters, buffers and the unread rest of the stream.
 */
#include "CAssistantPack.h"

#include "CGbText.h"
#include "CZEVExp.h"
#include "Data_Struct.h"
#include "Log_Struct.h"
#include "MyPackData.h"

#include <QStringList>

#include <cmath>
#include <cstring>

namespace {

// Load differences up to this size count as fluctuation within a stage, larger ones as a step to
// another stage.
const float kStepLimit = 1.0f;

int Int16At(const unsigned char* p)
{
    // Low byte first; the cast to short restores the sign, so FF FF gives -1 and not 65535.
    return static_cast<short>(p[0] | (p[1] << 8));
}

QString Int(int v)
{
    return QString::number(v);
}

// The %g form of a record's single-precision value.
QString Real(float v)
{
    // Six significant digits at most, without trailing zeros: 2.50 becomes 2.5.
    return QString::asprintf("%g", double(v));
}

QString Key(const char* key)
{
    return QLatin1Char('"') + QString::fromUtf8(key) + QStringLiteral("\":");
}

QString List(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// whenSet picks the state written as 1. Passing false inverts the list, as the direction entry
// needs.
QString Flags(const bool* flags, bool whenSet)
{
    QStringList items;
    for (int k = 0; k < CAssistantPack::CHANNELS; ++k)
        items << Int(flags[k] == whenSet ? 1 : 0);
    return List(items);
}

QString Minutes(const int* minutes)
{
    QStringList items;
    for (int k = 0; k < 9; ++k)
        items << Int(minutes[k]);
    return List(items);
}

} // namespace

// Works out where the last reading stands. For loads 0, 100, 100, 100 the backward walk passes two
// flat steps, adding 2 to nInStage, and stops at the rise of 100, setting direction 1; one large
// step adds 1 to nStage. The two flat steps then take the first two load intervals, so intervals
// of 5 and 10 give 15 minutes.
CAssistantPack::Stage CAssistantPack::StageOf(const QVector<float>& loads, const int loadMinutes[9],
                                              const int unloadMinutes[9])
{
    Stage s;
    const int i = loads.size() - 1;
    // With fewer than two readings there is no step to judge, so the defaults of Stage are
    // returned.
    if (i < 1)
        return s;
    for (int k = i; k >= 1; --k) {
        const float step = loads[k] - loads[k - 1];
        if (step > kStepLimit) {
            s.nDirection = 1;
            break;
        }
        if (step < -kStepLimit) {
            s.nDirection = 0;
            break;
        }
        ++s.nInStage;
    }
    // Counts steps in both directions over the whole test, so unloading raises the number further
    // instead of lowering it.
    for (int k = 1; k <= i; ++k)
        if (std::fabs(loads[k] - loads[k - 1]) > kStepLimit)
            ++s.nStage;
    int n = 0;
    for (int k = i; k >= 1 && std::fabs(loads[k] - loads[k - 1]) < kStepLimit; --k)
        ++n;
    const int* intervals = s.nDirection == 1 ? loadMinutes : unloadMinutes;
    int minutes = 0;
    // The table has nine entries; from the tenth flat step on, the last interval is used again.
    for (int m = 0; m < n; ++m)
        minutes += intervals[qMin(m, 8)];
    s.nMinutes = static_cast<short>(minutes);
    return s;
}

// Only entries of type 2 whose text begins with the gauge sign and a digit from 1 to 8 name a
// gauge: digit 3 gives index 2. Everything else gives 255, meaning no gauge.
int CAssistantPack::GaugeIndex(const Log_Struct& entry)
{
    if (entry.nType != 2)
        return 255;
    const QString head = entry.strText.left(2);
    for (int g = 1; g <= 8; ++g)
        if (head == QString::fromUtf8("表") + QString::number(g))
            return g - 1;
    return 255;
}

QString CAssistantPack::TimeText(const QString& time, const QDate& today)
{
    // Eight characters are just enough for hh:mm:ss, so a text this short has no date and gets
    // that of today. The result has 19 characters; longer texts pass unchanged.
    if (time.size() <= 8)
        return today.toString(QStringLiteral("yyyy-MM-dd ")) + time;
    return time;
}

// Fills offsets 0 to 28 and returns 29, the place where the checksums begin. ReadReply,
// TaskNumber, TaskPile and FindTask read the same offsets, so a change here has to be made there
// too.
int CAssistantPack::WriteHead(unsigned char* buf, int kind, int subKind, int task, const QString& pile,
                              int sequence, int counter, int bodyLen)
{
    CMyPackData::PackData(buf + 0, static_cast<unsigned char>(kind), 1);
    CMyPackData::PackData(buf + 1, static_cast<unsigned char>(subKind), 1);
    CMyPackData::PackData(buf + 2, task, 4);
    CMyPackData::PackData(buf + 6, pile, PILE_LEN);
    // One byte only: the sequence starts again at 0 after 255.
    CMyPackData::PackData(buf + 22, static_cast<unsigned char>(sequence & 0xFF), 1);
    buf[23] = 0;
    buf[24] = 0;
    CMyPackData::PackData(buf + 25, static_cast<short>(counter), 2);
    CMyPackData::PackData(buf + 27, static_cast<short>(bodyLen), 2);
    return 29;
}

// Must come after the last change to head or body. The first sum covers bytes 0 to 28, which
// include the body length; the second covers the body and lies outside the first.
void CAssistantPack::WriteSums(unsigned char* buf, int bodyLen)
{
    buf[29] = CMyPackData::GetCS(buf, 29);
    buf[30] = CMyPackData::GetCS(buf + HEAD_LEN, bodyLen);
}

int CAssistantPack::Heartbeat(unsigned char* buf)
{
    // Task, pile, counter and body length all stay zero; only the sub-kind marks the frame.
    std::memset(buf, 0, HEAD_LEN);
    buf[1] = SUB_HEART;
    WriteSums(buf, 0);
    return HEAD_LEN;
}

// The buffer must hold DATA_LEN bytes. The index counts from 0 and is sent as index + 1.
int CAssistantPack::DataFrame(unsigned char* buf, int task, const QString& pile, int index,
                              const Data_Struct& reading, const Stage& stage, int counter,
                              const bool shown[CHANNELS], int sensorNum, const QDate& today)
{
    std::memset(buf, 0, DATA_LEN);
    const int body = DATA_LEN - HEAD_LEN;
    WriteHead(buf, KIND_DATA, SUB_FRAME, task, pile, index + 1, counter, body);
    // The full number goes into four bytes here, because the sequence byte in the head wraps:
    // reading 257 has 1 there and 257 here.
    CMyPackData::PackData(buf + 31, index + 1, 4);
    CMyPackData::PackData(buf + 35, TimeText(reading.strTime, today), TIME_LEN);
    CMyPackData::PackData(buf + 55, static_cast<unsigned char>(stage.nDirection), 1);
    CMyPackData::PackData(buf + 56, static_cast<unsigned char>(stage.nStage & 0xFF), 1);
    CMyPackData::PackData(buf + 57, static_cast<short>(stage.nMinutes), 2);
    CMyPackData::PackData(buf + 59, reading.fKongZai, 4);
    CMyPackData::PackData(buf + 63, reading.fHeZai, 4);
    CMyPackData::PackData(buf + 67, reading.fYouYa, 4);
    for (int k = 0; k < CHANNELS; ++k) {
        // A channel is sent only if it is shown and within the channel count. With sensorNum 4,
        // index 3 can still pass and index 4 gets NO_VALUE, so the phone can tell a missing
        // channel from a reading of zero.
        const float v = (shown[k] && k + 1 <= sensorNum) ? reading.fWeiYi[k] : NO_VALUE;
        // Each value takes four bytes, so index 2 lies at offset 79.
        CMyPackData::PackData(buf + 71 + 4 * k, v, 4);
    }
    WriteSums(buf, body);
    return DATA_LEN;
}

// Log entries carry sequence 0, unlike readings; the buffer must hold LOG_LEN bytes.
int CAssistantPack::LogFrame(unsigned char* buf, int task, const QString& pile, const Log_Struct& entry,
                             int counter, const QDate& today)
{
    std::memset(buf, 0, LOG_LEN);
    const int body = LOG_LEN - HEAD_LEN;
    WriteHead(buf, KIND_LOG, SUB_FRAME, task, pile, 0, counter, body);
    CMyPackData::PackData(buf + 31, GaugeIndex(entry), 4);
    CMyPackData::PackData(buf + 35, static_cast<unsigned char>(entry.nType & 0xFF), 1);
    CMyPackData::PackData(buf + 36, entry.fOld, 4);
    CMyPackData::PackData(buf + 40, entry.fNew, 4);
    // The 20-byte time field ends where the text begins, at offset 64.
    CMyPackData::PackData(buf + 44, TimeText(entry.strTime, today), TIME_LEN);
    CMyPackData::PackData(buf + 64, entry.strText, LOG_TEXT_LEN);
    WriteSums(buf, body);
    return LOG_LEN;
}

int CAssistantPack::ParaFrame(unsigned char* buf, int task, const QString& pile, int counter,
                              const QByteArray& text, bool isEnd)
{
    // Nothing is written for a text that is too long, and the returned 0 means there is no frame
    // to send. Otherwise the buffer needs room for the head plus the whole text.
    if (text.size() > MAX_BODY)
        return 0;
    std::memset(buf, 0, HEAD_LEN + text.size());
    std::memcpy(buf + HEAD_LEN, text.constData(), text.size());
    // The end frame differs from the others only in its sub-kind and may carry a text as well.
    WriteHead(buf, KIND_PARA, isEnd ? SUB_END : SUB_FRAME, task, pile, 0, counter, text.size());
    WriteSums(buf, text.size());
    return HEAD_LEN + text.size();
}

QString CAssistantPack::Quoted(const QString& text)
{
    QString out = text;
    // Backslashes go first; the other way round, those added before quotes would be doubled again.
    // The text a"b becomes "a\"b".
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Entries are joined as plain strings in a fixed order. A QJsonObject would not do here: it keeps
// a repeated key only once and does not preserve the order of insertion.
QString CAssistantPack::ParaText(const CZEVExp& exp, const QString& pile)
{
    const CSetInit& init = exp.m_SetInit;
    const CSetData& data = exp.m_SetData;
    const CSetSensor& sensor = exp.m_SetSensor;
    const CSetGPRS& gprs = exp.m_SetGPRS;

    int recorded = 0;
    // A channel counts only when both flags are set.
    for (int k = 0; k < CHANNELS; ++k)
        if (sensor.m_bChannel[k] && sensor.m_bUsed[k])
            ++recorded;
    // The jack count comes from the conversion record that belongs to the chosen pressure sensor
    // type.
    const int jacks = data.m_nYaLiType == 1 ? data.m_convYaLi.m_nQianNum : data.m_conv.m_nQianNum;
    QStringList numbers;
    for (int k = 1; k <= CHANNELS; ++k)
        numbers << Int(k);

    QStringList entries;
    entries << Key("实验方法") + Int(init.m_nExpType);
    entries << Key("流水号") + Quoted(gprs.m_strSerialNo);
    entries << Key("试桩编号") + Quoted(pile);
    entries << Key("测试日期") + Quoted(init.m_strDate + QLatin1Char(' ') + init.m_strTime);
    entries << Key("最大荷载") + Real(data.m_fMaxLoad);
    entries << Key("工地经度") + Real(init.m_fLongitude);
    entries << Key("工地纬度") + Real(init.m_fLatitude);
    entries << Key("记录次数") + Int(recorded);
    // This entry and several below send fixed values that do not depend on the test's settings.
    entries << Key("预分级数") + Int(10);
    entries << Key("是否快速加载") + Int(data.m_nQuick);
    entries << Key("每级测试时间") + Int(data.m_nJiTime);
    entries << Key("加载间隔") + Minutes(data.m_nJiaZaiTime);
    entries << Key("卸载间隔") + Minutes(data.m_nXieZaiTime);
    entries << Key("每次卸载级数") + Int(2);
    entries << Key("加载方式") + Int(1);
    entries << Key("补载开关") + Int(1);
    entries << Key("允许掉载值") + Real(data.m_fAllowDown);
    entries << Key("千斤顶数量") + Int(jacks);
    entries << Key("千斤顶内径") + Real(data.m_conv.m_fNeiJing);
    entries << Key("最大允许沉降量") + Real(data.m_fMaxChenJiang);
    entries << Key("位移传感器用途") + Flags(sensor.m_bExist, true);
    entries << Key("位移传感器编号") + List(numbers);
    // Inverted: a channel whose direction flag is false is sent as 1.
    entries << Key("位移传感器方向") + Flags(sensor.m_bFangXiang, false);
    entries << Key("压力测试通道") + QStringLiteral("\"P1\"");
    entries << Key("压力传感器类型") + Int(data.m_nYaLiType);
    entries << Key("压力传感器编号") + QStringLiteral("\"No5678\"");
    entries << Key("位移传感器使用情况") + Flags(sensor.m_bUsed, true);
    // The phone reads this key twice: once after the type, once after the usage.
    entries << Key("压力传感器编号") + QStringLiteral("\"No5678\"");
    entries << Key("实验单位") + Int(data.m_bKPa ? 1 : 0);
    entries << Key("桩长") + Real(init.m_fPileLen);
    entries << Key("桩径") + Real(init.m_fPileD);
    entries << Key("承压板形状") + Int(init.m_nPlateShape);
    entries << Key("承压板面积") + Real(init.m_fArea);
    entries << Key("千斤顶率定系数a") + Real(data.m_conv.m_fA);
    entries << Key("千斤顶率定系数b") + Real(data.m_conv.m_fB);
    entries << Key("千斤顶额定出力") + Real(data.m_conv.m_fQianLi);
    entries << Key("力传感器修正系数") + Real(data.m_convYaLi.m_fXiShu);
    entries << Key("力传感器量程") + Real(data.m_convYaLi.m_fRange);
    entries << Key("厂家编号") + QStringLiteral("\"VKT\"");
    entries << Key("设备编号") + Quoted(gprs.m_strDeviceNo);
    // The space before the brace is part of the text sent and counts in the body length.
    return QStringLiteral(" {") + entries.join(QLatin1Char(',')) + QLatin1Char('}');
}

CAssistantPack::Reply CAssistantPack::ReadReply(const unsigned char* buf, int len)
{
    Reply r;
    // A missing or short buffer gives the default Reply, so no byte past the end is read.
    if (!buf || len < HEAD_LEN)
        return r;
    r.nKind = buf[0];
    r.nCode = buf[1];
    r.nSeq = buf[22];
    r.nCounter = Int16At(buf + 25);
    // The fields are filled even when the sum is wrong; callers must look at bSumOK before relying
    // on them.
    r.bSumOK = HeadSumOK(buf);
    return r;
}

bool CAssistantPack::HeadSumOK(const unsigned char* head)
{
    return head[29] == CMyPackData::GetCS(head, 29);
}

int CAssistantPack::TaskNumber(const unsigned char* frame)
{
    // Low byte first: 2C 01 00 00 gives 300. The bytes are widened to unsigned before shifting,
    // since a top byte of 80 hex or more would not fit a signed int.
    return static_cast<int>(static_cast<uint32_t>(frame[2]) | (static_cast<uint32_t>(frame[3]) << 8) |
                            (static_cast<uint32_t>(frame[4]) << 16) |
                            (static_cast<uint32_t>(frame[5]) << 24));
}

QString CAssistantPack::TaskPile(const unsigned char* frame)
{
    const char* field = reinterpret_cast<const char*>(frame + 6);
    // A pile name that fills the field has no terminating zero, so the length search stops at
    // PILE_LEN.
    const int n = static_cast<int>(strnlen(field, PILE_LEN));
    return CGbText::Decode(QByteArray(field, n)).left(PILE_LEN).trimmed();
}

// Walks from head to head using the body length in each: a frame with a 10-byte body moves p on by
// 41. nKeepFrom tells the caller from which byte on the data is still needed for the next call,
// when more has arrived.
CAssistantPack::TaskScan CAssistantPack::FindTask(const QByteArray& bytes, int from)
{
    TaskScan scan;
    const int n = bytes.size();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    int p = qMax(0, from);
    while (p < n) {
        const int left = n - p;
        // A task is accepted from TASK_MIN bytes on, even before its whole head is there.
        if (left >= TASK_MIN && b[p + 1] == SUB_TASK) {
            scan.bFound = true;
            scan.nAt = p;
            scan.nTask = TaskNumber(b + p);
            scan.strPile = TaskPile(b + p);
            scan.bWhole = left >= HEAD_LEN;
            // The sum lies at the end of the head, so a shortened task cannot be checked and
            // passes as good; bWhole tells the two cases apart.
            scan.bSumOK = !scan.bWhole || HeadSumOK(b + p);
            // Everything held is given up once a task is found, including bytes that follow it.
            scan.nKeepFrom = n;
            return scan;
        }
        // The length field may not have arrived yet: p stays on this head, so it is kept and
        // looked at again with more data.
        if (left < HEAD_LEN)
            break;
        const int body = Int16At(b + p + 27);
        if (body < 0 || body > MAX_BODY) {
            // No frame of ours is this long: the stream is out of step; start
            // afresh with what comes next.
            scan.nKeepFrom = n;
            return scan;
        }
        p += HEAD_LEN + body;
    }
    // p can lie beyond the data when the last body is incomplete; the limit keeps the index within
    // the buffer.
    scan.nKeepFrom = qMin(p, n);
    return scan;
}
