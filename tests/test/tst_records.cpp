/*
 * Checks that a family of settings records write an exact byte layout, read it back, and cope with
 * short or odd streams. Expected bytes are built by hand with Bytes, actual bytes come from
 * saved(), and opened() feeds bytes into a second record for field-by-field comparison. The fill
 * functions give records distinct values for round trips, and the compare helpers report the first
 * field that differs. Every stream must be set to version 7 on both sides, because the layout
 * depends on it. The tests share no mutable state: each one builds its own records, so they can
 * run in any order.
 */
#include "CExpPara.h"
#include "CExpParaTmp.h"
#include "CSetBasic.h"
#include "CSetBeep.h"
#include "CSetConversion.h"
#include "CSetConversionYaLi.h"
#include "CSetData.h"
#include "CSetDisplay.h"
#include "CSetGPRS.h"
#include "CSetInit.h"
#include "CSetPeg.h"
#include "CSetSensor.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstring>

// Expected streams are typed here from the documented layout: big-endian ints,
// IEEE single floats, one-byte bools, texts as a byte count and UTF-16BE units,
// colours as spec byte plus five 16-bit words.
namespace {

// Byte-stream builder whose appenders return *this, so calls chain in stream order. It does not
// use QDataStream, so an expectation built here cannot inherit a mistake from the stream settings
// used in saved().
class Bytes
{
public:
    Bytes& b(bool v)
    {
        m_data.append(char(v ? 1 : 0));
        return *this;
    }
    // Emits the most significant byte first: 600 is 0x00000258 and gives 00 00 02 58. The value
    // goes through quint32 so that shifting a negative number is well defined; -1 gives FF FF FF
    // FF.
    Bytes& i(qint32 v)
    {
        const quint32 u = quint32(v);
        m_data.append(char(u >> 24)).append(char(u >> 16)).append(char(u >> 8)).append(char(u));
        return *this;
    }
    // Copies the bit pattern with memcpy instead of converting the value, then emits it like an
    // integer: 20.0f becomes 41 A0 00 00. This relies on float being a 4-byte IEEE single.
    Bytes& f(float v)
    {
        quint32 u;
        std::memcpy(&u, &v, 4);
        return i(qint32(u));
    }
    // The count is in bytes, not characters: "102" gives 00 00 00 06 and then three 16-bit units,
    // 10 bytes in total. A text without characters gives a zero count and nothing more.
    // QDataStream itself marks a null QString with FFFFFFFF, so a default text has to be written
    // as empty, not null, to match this builder.
    Bytes& s(const QString& v)
    {
        i(v.size() * 2);
        for (QChar c : v)
            m_data.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return *this;
    }
    Bytes& w(quint16 v)
    {
        m_data.append(char(v >> 8)).append(char(v & 0xFF));
        return *this;
    }
    // Takes 8-bit components and widens them by 257, which repeats the byte: 240 * 257 = 61680 =
    // 0xF0F0, and 255 gives 0xFFFF. The word order is alpha, red, green, blue, padding. Alpha is
    // fixed at opaque, so a translucent colour can't be built with this. Each colour takes 11
    // bytes.
    Bytes& rgb(int r, int g, int bl)
    {
        m_data.append(char(1)); // QColor::Rgb
        return w(0xFFFF).w(quint16(r * 257)).w(quint16(g * 257)).w(quint16(bl * 257)).w(0);
    }
    // QByteArray::fromHex skips characters that are not hex digits, so callers may put spaces
    // between fields.
    Bytes& hex(const char* h)
    {
        m_data.append(QByteArray::fromHex(h));
        return *this;
    }
    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

// Takes a non-const reference because Save may change the record: CSetInit replaces a zero area in
// memory while saving. Callers therefore need a named record, not a temporary.
template <class R> QByteArray saved(R& r)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // Version 7 keeps a float at 4 bytes. From the Qt 4.6 stream version onwards QDataStream
    // writes floats as 8-byte doubles by default, which would shift every field after the first
    // float.
    s.setVersion(7);
    r.Save(s);
    return out;
}

// Reads into an existing record, so a field that Open does not touch keeps the value it had before
// the call. The stream status is not returned; a test that needs it builds its own stream.
template <class R> void opened(R& r, const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(7);
    r.Open(s);
}

// Comes to 334 bytes: five floats, an int and three floats (36), ten one-byte bools (46), seventy
// floats for the 7 by 10 table (326) and two ints. defaultDataBytes appends the same bytes, so a
// change here affects two rows of the layout test.
QByteArray defaultConversionBytes()
{
    Bytes x;
    x.f(3000).f(600).f(70).f(63).f(2000).i(1).f(1).f(1).f(1);
    for (int k = 0; k < 10; ++k)
        x.b(false);
    for (int k = 0; k < 70; ++k)
        x.f(0);
    x.i(0).i(-1);
    return x.data();
}

// Comes to 105 bytes: four floats and an int (20), a bool (21), the zero count of a text without
// characters (25) and twenty floats (105).
QByteArray defaultConversionYaLiBytes()
{
    Bytes x;
    x.f(3000).f(600).f(300).f(1).i(1).b(false).s(QString());
    for (int k = 0; k < 20; ++k)
        x.f(0);
    return x.data();
}

// Comes to 795 bytes: 58 up to the time table, 72 for nine int pairs, 38 for the next block, 160
// for twenty float pairs, 28 for the last scalars, then the two nested conversion records with 334
// and 105. data_customUnloadingHasTwentyEntriesInStream repeats the first four numbers, so both
// places must change together.
QByteArray defaultDataBytes()
{
    Bytes x;
    x.f(5).f(10).i(600).f(40).f(2000).f(400).f(20).f(20).i(10).i(5).i(0).b(false).b(false);
    x.f(200).f(48).f(2200);
    const int xie[9] = {15, 15, 30, 30, 30, 30, 30, 30, 30};
    // Loading and unloading times alternate in the stream, one pair per step, instead of one whole
    // array after the other.
    for (int k = 0; k < 9; ++k)
        x.i(1).i(xie[k]);
    x.i(60).i(180).i(2).i(60).f(0.1f).i(0).i(60).i(0).f(0).b(false).b(false);
    for (int k = 0; k < 20; ++k)
        x.f(-1).f(-1);
    x.f(1).i(0).i(1).i(0).i(2).i(0).i(5);
    return x.data() + defaultConversionBytes() + defaultConversionYaLiBytes();
}

// Built-in calibration readings at 0, 2.5, 5 and so on up to 50, used by each channel except
// channel 1, which has the table below. Both must keep 21 entries, since referenceSlope and
// defaultSensorBytes loop to that fixed count.
const float kReading[21] = {11868, 12185, 12515, 12855, 13206, 13566, 13935, 14312, 14698, 15093, 15498,
                            15910, 16332, 16759, 17193, 17639, 18089, 18547, 19009, 19473, 19935};
const float kReading1[21] = {11777, 12134, 12493, 12860, 13237, 13611, 13982, 14348, 14714, 15080, 15449,
                             15821, 16194, 16573, 16960, 17343, 17719, 18095, 18469, 18839, 19184};

// Textbook slope in long double, independent of the routine under test.
long double referenceSlope(const float* y)
{
    // Least-squares slope of reading over position, (n*Sxy - Sx*Sy) / (n*Sxx - Sx*Sx) with n = 21.
    // The positions are fixed, so Sx = 525 and Sxx = 17937.5, and the denominator is the constant
    // 101062.5; it can't become zero.
    long double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int j = 0; j < 21; ++j) {
        const long double x = 2.5L * j;
        sx += x;
        sy += y[j];
        sxx += x * x;
        sxy += x * y[j];
    }
    return (21 * sxy - sx * sy) / (21 * sxx - sx * sx);
}

// Each channel takes 191 bytes: three bools, offset, slope and point count (15), 21 pairs of
// reading and position (168), the use and a zero name count (8). Sixteen channels and three
// closing floats give 3068. The slopes are passed in because their last bits depend on the order
// of the fitting arithmetic.
QByteArray defaultSensorBytes(const float* slopes)
{
    Bytes x;
    for (int k = 0; k < 16; ++k) {
        x.b(k < 4).b(k < 4).b(false).f(0).f(slopes[k]).i(21);
        for (int j = 0; j < 21; ++j)
            x.f(k == 1 ? kReading1[j] : kReading[j]).f(2.5f * j);
        x.i(0).s(QString());
    }
    x.f(50).f(2.5f).f(500);
    return x.data();
}

// Chooses values that differ from the constructor defaults, so a field that Save or Open skips
// shows up in compareInit. The date has hyphens at the usual places and the area is not zero;
// otherwise the conversions during Save and Open would make the round trip unequal.
void fillInit(CSetInit& r)
{
    r.m_strProject = QStringLiteral("桥梁工程");
    r.m_strPile = QStringLiteral("A-17");
    r.m_fLongitude = 113.25f;
    r.m_fLatitude = 23.125f;
    r.m_fDesignLoad = 3500;
    r.m_fPileLen = 31.5f;
    r.m_fPileD = 800;
    r.m_nPlateShape = 2;
    r.m_fArea = 2.25f;
    r.m_nExpType = 3;
    r.m_strQianNo = QStringLiteral("#2 #3");
    r.m_strWeiYiNo = QStringLiteral("#5");
    r.m_strYaLiNo = QStringLiteral("#9");
    r.m_strUnit = QStringLiteral("检测中心");
    r.m_strUnit2 = QStringLiteral("second");
    r.m_strDate = QStringLiteral("2024-03-05");
    r.m_strTime = QStringLiteral("08:30:00");
}

// The scalars differ from the defaults listed in defaultDataBytes, so a skipped one is noticed.
// Decimals 3, cycle mode 1 and cycle number 4 must stay values that Open keeps; a cycle number of
// 6, for example, would come back as 5 and break the plain round trip.
void fillData(CSetData& r)
{
    r.m_fJiJianBeiShu = 6;
    r.m_fBuJunBeiShu = 11;
    r.m_nMaxJiaTime = 10000;
    r.m_fMaxChenJiang = 41;
    r.m_fMaxLoad = 3000;
    r.m_fFirstLoad = 600;
    r.m_fAllowDown = 21;
    r.m_fJiaXiuDing = 22;
    r.m_nJiNum = 12;
    r.m_nXieJiNum = 6;
    r.m_nGuiFan = 3;
    r.m_bCustomGuiFan = true;
    r.m_bKPa = true;
    r.m_fStep = 250;
    r.m_fWeiYiMax = 49;
    r.m_fMaxYaLi = 3300;
    for (int k = 0; k < 9; ++k) {
        r.m_nJiaZaiTime[k] = 5 + k;
        r.m_nXieZaiTime[k] = 20 + k;
    }
    r.m_nXieTime = 61;
    r.m_nXieLastTime = 181;
    r.m_nWenCiShu = 3;
    r.m_nWenTime = 62;
    r.m_fWenDown = 0.25f;
    r.m_nQuick = 1;
    r.m_nJiTime = 63;
    r.m_nYaPing = 1;
    r.m_fYaPing = 12.5f;
    r.m_bZiDingJia = true;
    r.m_bZiDingXie = true;
    // The two arrays can't share a value, since one holds multiples of 100 and the other multiples
    // of 50 plus 1. For k = 2 the pair is 200 and 101, so reading a pair in swapped order is
    // detected.
    for (int k = 0; k < 20; ++k) {
        r.m_fZiDingJia[k] = 100.0f * k;
        r.m_fZiDingXie[k] = 50.0f * k + 1;
    }
    r.m_fYaLiXiShu = 1.125f;
    r.m_nYaLiType = 1;
    r.m_nMode1 = 7;
    r.m_nMode2 = 1;
    r.m_nDecimals = 3;
    r.m_nCycleMode = 1;
    r.m_nCycleNum = 4;
    r.m_nCycle = 3;
    CSetConversion& c = r.m_conv;
    c.m_fADH = 3100;
    c.m_fADL = 610;
    c.m_fChuanQiang = 71;
    c.m_fMaxYouYa = 64;
    c.m_fQianLi = 2100;
    c.m_nQianNum = 4;
    c.m_fA = 0.03f;
    c.m_fB = -0.5f;
    for (int k = 0; k < 10; ++k)
        c.m_bRow[k] = k % 3 == 0;
    // Each cell encodes its own position, for example column 3, row 7 holds 307, so a table read
    // in a different index order than it was written fails the comparison.
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < 10; ++row)
            c.m_fTable[col][row] = col * 100 + row;
    c.m_fNeiJing = 320;
    c.m_nMethod = 2;
    c.m_nQianFile = 5;
    CSetConversionYaLi& y = r.m_convYaLi;
    y.m_fADH = 2900;
    y.m_fADL = 590;
    y.m_fRange = 500;
    y.m_fXiShu = 0.98765f;
    y.m_nQianNum = 2;
    y.m_bHuanSuan = true;
    y.m_strFile = QStringLiteral("force1.lisen");
    for (int k = 0; k < 10; ++k) {
        y.m_fLiLun[k] = 10.0f * k;
        y.m_fShiJi[k] = 10.0f * k + 0.5f;
    }
}

// A failing QCOMPARE returns only from this helper. The test is already marked as failed, but its
// caller carries on with the next statement. Floats are compared with Qt's fuzzy rule; exact bits
// are checked by the hex comparisons of the layout tests.
void compareConversion(const CSetConversion& a, const CSetConversion& b)
{
    QCOMPARE(a.m_fADH, b.m_fADH);
    QCOMPARE(a.m_fADL, b.m_fADL);
    QCOMPARE(a.m_fChuanQiang, b.m_fChuanQiang);
    QCOMPARE(a.m_fMaxYouYa, b.m_fMaxYouYa);
    QCOMPARE(a.m_fQianLi, b.m_fQianLi);
    QCOMPARE(a.m_nQianNum, b.m_nQianNum);
    QCOMPARE(a.m_fA, b.m_fA);
    QCOMPARE(a.m_fB, b.m_fB);
    for (int k = 0; k < 10; ++k)
        QCOMPARE(a.m_bRow[k], b.m_bRow[k]);
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < 10; ++row)
            QCOMPARE(a.m_fTable[col][row], b.m_fTable[col][row]);
    QCOMPARE(a.m_fNeiJing, b.m_fNeiJing);
    QCOMPARE(a.m_nMethod, b.m_nMethod);
    QCOMPARE(a.m_nQianFile, b.m_nQianFile);
}

void compareConversionYaLi(const CSetConversionYaLi& a, const CSetConversionYaLi& b)
{
    QCOMPARE(a.m_fADH, b.m_fADH);
    QCOMPARE(a.m_fADL, b.m_fADL);
    QCOMPARE(a.m_fRange, b.m_fRange);
    QCOMPARE(a.m_fXiShu, b.m_fXiShu);
    QCOMPARE(a.m_nQianNum, b.m_nQianNum);
    QCOMPARE(a.m_bHuanSuan, b.m_bHuanSuan);
    QCOMPARE(a.m_strFile, b.m_strFile);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(a.m_fLiLun[k], b.m_fLiLun[k]);
        QCOMPARE(a.m_fShiJi[k], b.m_fShiJi[k]);
    }
}

// Every field but m_nCycle.
void compareData(const CSetData& a, const CSetData& b)
{
    // m_nCycle is left out because it is neither stored nor assigned. Tests that care about it
    // check it separately after calling this helper.
    QCOMPARE(a.m_fJiJianBeiShu, b.m_fJiJianBeiShu);
    QCOMPARE(a.m_fBuJunBeiShu, b.m_fBuJunBeiShu);
    QCOMPARE(a.m_nMaxJiaTime, b.m_nMaxJiaTime);
    QCOMPARE(a.m_fMaxChenJiang, b.m_fMaxChenJiang);
    QCOMPARE(a.m_fMaxLoad, b.m_fMaxLoad);
    QCOMPARE(a.m_fFirstLoad, b.m_fFirstLoad);
    QCOMPARE(a.m_fAllowDown, b.m_fAllowDown);
    QCOMPARE(a.m_fJiaXiuDing, b.m_fJiaXiuDing);
    QCOMPARE(a.m_nJiNum, b.m_nJiNum);
    QCOMPARE(a.m_nXieJiNum, b.m_nXieJiNum);
    QCOMPARE(a.m_nGuiFan, b.m_nGuiFan);
    QCOMPARE(a.m_bCustomGuiFan, b.m_bCustomGuiFan);
    QCOMPARE(a.m_bKPa, b.m_bKPa);
    QCOMPARE(a.m_fStep, b.m_fStep);
    QCOMPARE(a.m_fWeiYiMax, b.m_fWeiYiMax);
    QCOMPARE(a.m_fMaxYaLi, b.m_fMaxYaLi);
    for (int k = 0; k < 9; ++k) {
        QCOMPARE(a.m_nJiaZaiTime[k], b.m_nJiaZaiTime[k]);
        QCOMPARE(a.m_nXieZaiTime[k], b.m_nXieZaiTime[k]);
    }
    QCOMPARE(a.m_nXieTime, b.m_nXieTime);
    QCOMPARE(a.m_nXieLastTime, b.m_nXieLastTime);
    QCOMPARE(a.m_nWenCiShu, b.m_nWenCiShu);
    QCOMPARE(a.m_nWenTime, b.m_nWenTime);
    QCOMPARE(a.m_fWenDown, b.m_fWenDown);
    QCOMPARE(a.m_nQuick, b.m_nQuick);
    QCOMPARE(a.m_nJiTime, b.m_nJiTime);
    QCOMPARE(a.m_nYaPing, b.m_nYaPing);
    QCOMPARE(a.m_fYaPing, b.m_fYaPing);
    QCOMPARE(a.m_bZiDingJia, b.m_bZiDingJia);
    QCOMPARE(a.m_bZiDingXie, b.m_bZiDingXie);
    for (int k = 0; k < 20; ++k) {
        QCOMPARE(a.m_fZiDingJia[k], b.m_fZiDingJia[k]);
        QCOMPARE(a.m_fZiDingXie[k], b.m_fZiDingXie[k]);
    }
    QCOMPARE(a.m_fYaLiXiShu, b.m_fYaLiXiShu);
    QCOMPARE(a.m_nYaLiType, b.m_nYaLiType);
    QCOMPARE(a.m_nMode1, b.m_nMode1);
    QCOMPARE(a.m_nMode2, b.m_nMode2);
    QCOMPARE(a.m_nDecimals, b.m_nDecimals);
    QCOMPARE(a.m_nCycleMode, b.m_nCycleMode);
    QCOMPARE(a.m_nCycleNum, b.m_nCycleNum);
    compareConversion(a.m_conv, b.m_conv);
    compareConversionYaLi(a.m_convYaLi, b.m_convYaLi);
}

// Compares the texts as they are in memory, so both dates must be in the hyphenated form. A record
// holding a compact date would differ from its own copy after Save and Open.
void compareInit(const CSetInit& a, const CSetInit& b)
{
    QCOMPARE(a.m_strProject, b.m_strProject);
    QCOMPARE(a.m_strPile, b.m_strPile);
    QCOMPARE(a.m_fLongitude, b.m_fLongitude);
    QCOMPARE(a.m_fLatitude, b.m_fLatitude);
    QCOMPARE(a.m_fDesignLoad, b.m_fDesignLoad);
    QCOMPARE(a.m_fPileLen, b.m_fPileLen);
    QCOMPARE(a.m_fPileD, b.m_fPileD);
    QCOMPARE(a.m_nPlateShape, b.m_nPlateShape);
    QCOMPARE(a.m_fArea, b.m_fArea);
    QCOMPARE(a.m_nExpType, b.m_nExpType);
    QCOMPARE(a.m_strQianNo, b.m_strQianNo);
    QCOMPARE(a.m_strWeiYiNo, b.m_strWeiYiNo);
    QCOMPARE(a.m_strYaLiNo, b.m_strYaLiNo);
    QCOMPARE(a.m_strUnit, b.m_strUnit);
    QCOMPARE(a.m_strUnit2, b.m_strUnit2);
    QCOMPARE(a.m_strDate, b.m_strDate);
    QCOMPARE(a.m_strTime, b.m_strTime);
}

// Gives channel k a list of k % 5 points, so channels 0, 5, 10 and 15 are empty and the others
// have one to four. Reading lists of different lengths into a default record with 21 points per
// channel shows whether Open replaces the old points.
void fillSensor(CSetSensor& r)
{
    for (int k = 0; k < 16; ++k) {
        r.m_bChannel[k] = k % 2 == 0;
        r.m_bUsed[k] = k % 3 == 0;
        r.m_bFangXiang[k] = k % 4 == 0;
        r.m_fOffset[k] = 0.5f * k;
        r.m_vecReading[k].clear();
        r.m_vecWeiYi[k].clear();
        for (int j = 0; j < k % 5; ++j) {
            // Mixes the point and channel number into the reading: channel 7, point 1 gives 1017.
            // Points that end up in another channel are then visible.
            r.m_vecReading[k].append(1000.0f + 10 * j + k);
            r.m_vecWeiYi[k].append(5.0f * j);
        }
        r.m_strSensorName[k] = QStringLiteral("型号%1").arg(k);
        r.m_fSlope[k] = 100.0f + k;
        // Deliberately false in each channel, while m_bUsed is true for every third one. The round
        // trip can then tell a flag derived from m_bUsed from one copied out of this field.
        r.m_bExist[k] = false;
        r.m_nYongTu[k] = k % 3;
    }
    r.m_fRange = 100;
    r.m_fPointStep = 5;
    r.m_fGaugeGap = 750;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to get its rows. A renamed test therefore needs its _data slot renamed too, or QFETCH finds no
// columns.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void defaultStream_matchesDocumentedBytes_data();
    void defaultStream_matchesDocumentedBytes();
    void defaultSensor_slopesFittedFromBuiltInPoints();
    void defaultSensor_channelsAndJudging();
    void defaultDisplay_coloursOpaque();
    void defaultWorkingState_initialValues();

    void basic_roundTrip();
    void init_roundTripAndCompactDate();
    void init_date_data();
    void init_date();
    void init_zeroArea_becomesOneOnSaveAndOpen();
    void peg_streamOrderUpperMiddleModulusDensityRatio();
    void data_roundTrip_keepsAllButCycle();
    void data_openCorrections_data();
    void data_openCorrections();
    void data_assignment_keepsRunningCycle();
    void data_customUnloadingHasTwentyEntriesInStream();
    void sensor_roundTrip_existFollowsUsed();
    void sensor_emptyPointList_writesCountZero();
    void sensor_gaugeGapNotPositive_becomes500_data();
    void sensor_gaugeGapNotPositive_becomes500();
    void sensor_assignment_skipsPointStepAndClearsPileTopExist();
    void beep_roundTrip();
    void gprs_roundTrip_workNotStored();
    void display_roundTrip();
    void expPara_roundTrip_switch2FollowsSwitchBaseNotStored();

    void truncatedStream_neverCrashes_data();
    void truncatedStream_neverCrashes();
    void sensor_absurdPointCount_stopsAtOnce_data();
    void sensor_absurdPointCount_stopsAtOnce();
};

// Each row has the record name, the documented size and the typed bytes. The size is given
// separately to catch slips in the typed bytes: CSetBasic, for example, must be 2 bools and 2
// ints, 2 + 8 = 10. The record name has to match a branch of the test below.
void TestRecords::defaultStream_matchesDocumentedBytes_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("CSetBasic") << "CSetBasic" << 10 << Bytes().hex("0101 0000001E 00000009").data();
    // The date is expected as eight characters although the default in memory is 2012-10-29,
    // because Save drops the hyphens. With the texts counted as 4 bytes plus 2 per character, the
    // record comes to 184 bytes.
    QTest::newRow("CSetInit") << "CSetInit" << 184
                              << Bytes()
                                     .s("Brevanto")
                                     .s("102")
                                     .f(0)
                                     .f(0)
                                     .f(2000)
                                     .f(20)
                                     .f(300)
                                     .i(1)
                                     .f(1)
                                     .i(0)
                                     .s("#1")
                                     .s("#1 #2 #3 #4")
                                     .s("#1")
                                     .s("Brevanto")
                                     .s("Brevanto")
                                     .s("20121029")
                                     .s("12:10:29")
                                     .data();
    // upper length, middle length, modulus, density, ratio
    QTest::newRow("CSetPeg") << "CSetPeg" << 20
                             << Bytes().hex("41A00000 00000000 41F00000 451C4000 3F4CCCCD").data();
    QTest::newRow("CSetConversion") << "CSetConversion" << 334 << defaultConversionBytes();
    QTest::newRow("CSetConversionYaLi") << "CSetConversionYaLi" << 105 << defaultConversionYaLiBytes();
    QTest::newRow("CSetData") << "CSetData" << 795 << defaultDataBytes();
    // Five entries of one bool and two ints, 5 * 9 = 45 bytes.
    QTest::newRow("CSetBeep") << "CSetBeep" << 45
                              << Bytes()
                                     .hex("01 000003E8 000003E8")
                                     .hex("01 000001F4 000003E8")
                                     .hex("01 000005DC 000003E8")
                                     .hex("01 000007D0 000003E8")
                                     .hex("01 00000BB8 000003E8")
                                     .data();
    // Two ints (8), two one-character texts of 6 bytes each (20), a zero text count (24) and a
    // bool (25). m_nGprsWork has no place in this stream.
    QTest::newRow("CSetGPRS")
        << "CSetGPRS" << 25
        << Bytes().hex("00000004 00000000 00000002 0030 00000002 0030 00000000 00").data();
    // Eleven colours of 11 bytes and four ints give 121 + 16 = 137. The ints stand between the
    // colours, so the fields can't be regrouped by type without changing the format.
    QTest::newRow("CSetDisplay") << "CSetDisplay" << 137
                                 << Bytes()
                                        .hex("01 FFFF FFFF FFFF FFFF 0000")
                                        .hex("01 FFFF 0000 0000 0000 0000")
                                        .i(14)
                                        .rgb(255, 255, 255)
                                        .rgb(0, 0, 255)
                                        .rgb(0, 0, 0)
                                        .rgb(255, 255, 255)
                                        .hex("01 FFFF F0F0 F0F0 FFFF 0000")
                                        .rgb(0, 0, 255)
                                        .i(14)
                                        .rgb(255, 255, 255)
                                        .rgb(240, 240, 255)
                                        .rgb(255, 0, 0)
                                        .i(14)
                                        .i(0)
                                        .data();
    // An int (4), sixteen pairs of bool and float (84), a bool and an int (89), the floats 50 and
    // 30 (97) and a last int (101). Neither m_bSwitch2 nor m_fBase takes part.
    Bytes para;
    para.i(0);
    for (int k = 0; k < 16; ++k)
        para.b(false).f(0);
    para.b(false).i(2).hex("42480000 41F00000").i(0);
    QTest::newRow("CExpPara") << "CExpPara" << 101 << para.data();
}

void TestRecords::defaultStream_matchesDocumentedBytes()
{
    QFETCH(QString, record);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);

    // Stays empty if a row names a record without a branch, so the size comparison fails instead
    // of the row passing unnoticed.
    QByteArray got;
    if (record == "CSetBasic") {
        CSetBasic r;
        got = saved(r);
    } else if (record == "CSetInit") {
        CSetInit r;
        got = saved(r);
    } else if (record == "CSetPeg") {
        CSetPeg r;
        got = saved(r);
    } else if (record == "CSetConversion") {
        CSetConversion r;
        got = saved(r);
    } else if (record == "CSetConversionYaLi") {
        CSetConversionYaLi r;
        got = saved(r);
    } else if (record == "CSetData") {
        CSetData r;
        got = saved(r);
    } else if (record == "CSetBeep") {
        CSetBeep r;
        got = saved(r);
    } else if (record == "CSetGPRS") {
        CSetGPRS r;
        got = saved(r);
    } else if (record == "CSetDisplay") {
        CSetDisplay r;
        got = saved(r);
    } else if (record == "CExpPara") {
        CExpPara r;
        got = saved(r);
    }
    // Checks the typed expectation against the documented size first, so a typing slip is told
    // apart from a wrong Save. The hex form is compared last because it makes a differing byte
    // readable in the failure message.
    QCOMPARE(expected.size(), size);
    QCOMPARE(got.size(), size);
    QCOMPARE(got.toHex(), expected.toHex());
}

// Checks the slopes first with a tolerance against an independent calculation, then puts the
// record's own slopes into the expected stream. The byte comparison thus covers position and
// encoding of the slopes, while their correctness rests on the loop before it.
void TestRecords::defaultSensor_slopesFittedFromBuiltInPoints()
{
    CSetSensor r;
    const long double slope = referenceSlope(kReading);
    const long double slope1 = referenceSlope(kReading1);
    // The routine sums in double from float products; agreement to a few ppm.
    for (int k = 0; k < 16; ++k) {
        const long double want = k == 1 ? slope1 : slope;
        QVERIFY2(qAbs(r.m_fSlope[k] - want) < 1e-3L, qPrintable(QString::number(k)));
    }
    // Pins the reference calculation itself to a fixed number. The straight line between the end
    // points gives 8067 / 50 = 161.34; the fit over all 21 points is a little steeper because the
    // readings bend.
    QVERIFY(qAbs(slope - 162.1709L) < 1e-3L); // close to (19935 - 11868) / 50 readings per mm

    float slopes[16];
    for (int k = 0; k < 16; ++k)
        slopes[k] = r.m_fSlope[k];
    const QByteArray expected = defaultSensorBytes(slopes);
    QCOMPARE(expected.size(), 3068);
    QCOMPARE(saved(r).toHex(), expected.toHex());
}

// Covers what the byte comparison can't show, above all m_bExist, which starts true in each
// channel, including the twelve that are not used. The last position, 20 * 2.5 = 50, agrees with
// the default range.
void TestRecords::defaultSensor_channelsAndJudging()
{
    CSetSensor r;
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(r.m_bChannel[k], k < 4);
        QCOMPARE(r.m_bUsed[k], k < 4);
        QCOMPARE(r.m_bExist[k], true);
        QCOMPARE(r.m_bFangXiang[k], false);
        QCOMPARE(r.m_vecWeiYi[k].size(), 21);
        QCOMPARE(r.m_vecReading[k].size(), 21);
        QCOMPARE(r.m_vecWeiYi[k].last(), 50.0f);
        QCOMPARE(r.m_vecReading[k].first(), k == 1 ? 11777.0f : 11868.0f);
        QVERIFY(r.m_strSensorName[k].isEmpty());
    }
    QCOMPARE(r.m_fRange, 50.0f);
    QCOMPARE(r.m_fPointStep, 2.5f);
    QCOMPARE(r.m_fGaugeGap, 500.0f);
}

// The QColor constructor with three arguments sets alpha to 255, so the first three comparisons
// also fail for a colour with the right components but another alpha.
void TestRecords::defaultDisplay_coloursOpaque()
{
    CSetDisplay r;
    QCOMPARE(r.m_clrJiaBg2, QColor(240, 240, 255));
    QCOMPARE(r.m_clrXieText, QColor(255, 0, 0));
    QCOMPARE(r.m_clrGraphText, QColor(0, 0, 255));
    for (const QColor* c :
         {&r.m_clrTitleBg, &r.m_clrTitleText, &r.m_clrGraphBg, &r.m_clrGraphLine, &r.m_clrXieBg1})
        QCOMPARE(c->alpha(), 255);
}

// This record has no Save or Open here, so only its starting values are checked. Several of them
// are markers different from zero, such as -1 and -6666, and the last array elements are checked
// to show that initialisation reaches the end.
void TestRecords::defaultWorkingState_initialValues()
{
    CExpParaTmp t;
    QCOMPARE(t.m_bJiaZai, true);
    QCOMPARE(t.m_fTarget, 200.0f);
    QCOMPARE(t.m_nMsgAnswer, -1);
    QCOMPARE(t.m_nXieChoice, 1);
    QVERIFY(t.m_tmStart.isNull());
    QVERIFY(t.m_tmJi.isNull());
    QCOMPARE(t.m_nTiaoBiao[15][4], -6666);
    QCOMPARE(t.m_fNoValue[0], -6666.0f);
    QCOMPARE(t.m_nFanXiang[19], 6666);
    QCOMPARE(t.m_fRun16, -1.0f);
    QCOMPARE(t.m_fRun19[9], -1.0f);
    QCOMPARE(t.m_nBattery[3], -1);
    QCOMPARE(t.m_bFlags[14], false);
    QVERIFY(t.m_vecRaw.isEmpty());
    // The named handshake flags are the documented entries of the flag array.
    t.m_bMaxLimitChanged = true;
    t.m_bNewJi = true;
    QCOMPARE(t.m_bFlags[2], true);
    QCOMPARE(t.m_bFlags[13], true);
    // Now the other direction: a write through the array must be seen through the name. Together
    // with the two checks above this requires names and array entries to share storage; copies
    // made at construction would fail.
    t.m_bFlags[3] = true;
    QCOMPARE(t.m_bYaLiMax, true);
}

// The values differ from the defaults of true, true, 30 and 9, and the negative one shows that the
// sign survives the 32-bit encoding.
void TestRecords::basic_roundTrip()
{
    CSetBasic a;
    a.m_bAutoRecover = false;
    a.m_bShengDian = false;
    a.m_nIdleTime = 120;
    a.m_nSpare = -3;
    CSetBasic b;
    opened(b, saved(a));
    QCOMPARE(b.m_bAutoRecover, false);
    QCOMPARE(b.m_bShengDian, false);
    QCOMPARE(b.m_nIdleTime, 120);
    QCOMPARE(b.m_nSpare, -3);
    CSetBasic c;
    c = a;
    QCOMPARE(c.m_nIdleTime, 120);
}

// Searches for the encoded text including its byte count, so only a complete eight-character text
// matches. Comparing a with b afterwards shows two things at once: Open puts the hyphens back, and
// Save leaves the date in a unchanged.
void TestRecords::init_roundTripAndCompactDate()
{
    CSetInit a;
    fillInit(a);
    const QByteArray bytes = saved(a);
    // The date goes into the stream compact.
    QVERIFY(bytes.contains(Bytes().s("20240305").data()));
    QVERIFY(!bytes.contains(Bytes().s("2024-03-05").data()));
    CSetInit b;
    opened(b, bytes);
    compareInit(a, b);
    CSetInit c;
    c = a;
    compareInit(a, c);
}

// The rows agree with these rules: at nine or more characters, Save drops those at positions 4 and
// 7, whatever they are; eight or fewer are stored as they stand. Open joins the first four, the
// next two and the rest with hyphens. So "2012-1-29" loses the hyphen at 4 and the 2 at 7, is
// stored as "20121-9" and comes back as "2012-1--9". Odd dates are thus not restored, and these
// rows pin that result.
void TestRecords::init_date_data()
{
    QTest::addColumn<QString>("inMemory");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("default") << "2012-10-29"
                             << "20121029"
                             << "2012-10-29";
    QTest::newRow("compact kept") << "20121029"
                                  << "20121029"
                                  << "2012-10-29";
    QTest::newRow("nine chars") << "2012-1-29"
                                << "20121-9"
                                << "2012-1--9";
    QTest::newRow("short rebuilt") << "abc"
                                   << "abc"
                                   << "abc--";
    QTest::newRow("empty") << ""
                           << ""
                           << "--";
}

void TestRecords::init_date()
{
    QFETCH(QString, inMemory);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    CSetInit a;
    a.m_strDate = inMemory;
    const QByteArray bytes = saved(a);
    // Searches for the date together with the time that follows it. A short text alone could match
    // elsewhere, since the encoding of an empty one is four zero bytes, just like a zero float.
    QVERIFY(bytes.contains(Bytes().s(stored).s(a.m_strTime).data()));
    CSetInit b;
    opened(b, bytes);
    QCOMPARE(b.m_strDate, readBack);
}

void TestRecords::init_zeroArea_becomesOneOnSaveAndOpen()
{
    CSetInit a;
    a.m_fArea = 0;
    const QByteArray bytes = saved(a);
    QCOMPARE(a.m_fArea, 1.0f); // Save repairs the record itself
    CSetInit b;
    opened(b, bytes);
    QCOMPARE(b.m_fArea, 1.0f);

    // A zero written by an older writer is repaired when read.
    QByteArray raw = bytes;
    const int areaOffset = 20 + 10 + 20 + 4; // project, pile, five floats, plate shape
    // The offset of 54 holds only while project and pile keep their default texts, 8 and 3
    // characters long: (4 + 16) + (4 + 6) + 20 + 4.
    raw.replace(areaOffset, 4, QByteArray(4, '\0'));
    CSetInit c;
    // Starts from a value that is neither 0 nor 1, so the result shows that Open replaced it and
    // did not just leave it alone.
    c.m_fArea = 7;
    opened(c, raw);
    QCOMPARE(c.m_fArea, 1.0f);
    // A tiny negative area is repaired as well, so the condition in Save must cover more than an
    // exact zero.
    a.m_fArea = -2e-6f;
    saved(a);
    QCOMPARE(a.m_fArea, 1.0f);
}

// Each value is the field's place in the stream, so the expected bytes read 1 to 5. The middle
// length is assigned last but must be written second.
void TestRecords::peg_streamOrderUpperMiddleModulusDensityRatio()
{
    CSetPeg a;
    a.m_fUpLen = 1;
    a.m_fModulus = 3;
    a.m_fDensity = 4;
    a.m_fRatio = 5;
    a.m_fMidLen = 2;
    QCOMPARE(saved(a).toHex(), Bytes().f(1).f(2).f(3).f(4).f(5).data().toHex());
    CSetPeg b;
    opened(b, saved(a));
    QCOMPARE(b.m_fUpLen, 1.0f);
    QCOMPARE(b.m_fMidLen, 2.0f);
    QCOMPARE(b.m_fModulus, 3.0f);
    QCOMPARE(b.m_fDensity, 4.0f);
    QCOMPARE(b.m_fRatio, 5.0f);
}

// The source has m_nCycle = 3, and the freshly built target still ends at 0, so the running cycle
// is not carried by the stream.
void TestRecords::data_roundTrip_keepsAllButCycle()
{
    CSetData a;
    fillData(a);
    CSetData b;
    opened(b, saved(a));
    compareData(a, b);
    QCOMPARE(b.m_nCycle, 0);
}

// Three input columns are followed by the three expected ones. The rows put the limits at 0 to 5
// for the cycle number and 0 to 1 for the cycle mode; a cycle number outside becomes 5, a mode
// outside becomes 0. Zero decimals are replaced by 2, while a cycle number of 0 is valid and
// stays.
void TestRecords::data_openCorrections_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<int>("cycleNum");
    QTest::addColumn<int>("wantDecimals");
    QTest::addColumn<int>("wantCycleMode");
    QTest::addColumn<int>("wantCycleNum");
    QTest::newRow("decimals 0 becomes 2") << 0 << 0 << 5 << 2 << 0 << 5;
    QTest::newRow("decimals 3 kept") << 3 << 1 << 1 << 3 << 1 << 1;
    QTest::newRow("cycle num 0 kept") << 2 << 0 << 0 << 2 << 0 << 0;
    QTest::newRow("cycle num 6 becomes 5") << 2 << 0 << 6 << 2 << 0 << 5;
    QTest::newRow("cycle num -1 becomes 5") << 2 << 0 << -1 << 2 << 0 << 5;
    QTest::newRow("cycle mode 2 becomes 0") << 2 << 2 << 3 << 2 << 0 << 3;
    QTest::newRow("cycle mode -1 becomes 0") << 2 << -1 << 3 << 2 << 0 << 3;
}

void TestRecords::data_openCorrections()
{
    QFETCH(int, decimals);
    QFETCH(int, cycleMode);
    QFETCH(int, cycleNum);
    CSetData a;
    a.m_nDecimals = decimals;
    a.m_nCycleMode = cycleMode;
    a.m_nCycleNum = cycleNum;
    CSetData b;
    opened(b, saved(a));
    // QTEST compares with the column of the given name in the current row, so these strings must
    // match the names in the _data slot.
    QTEST(b.m_nDecimals, "wantDecimals");
    QTEST(b.m_nCycleMode, "wantCycleMode");
    QTEST(b.m_nCycleNum, "wantCycleNum");
}

// Assigning edited settings to a record in use must not move its cycle: it stays at 4 although the
// source has 1. A new copy has no earlier cycle to keep and therefore starts at 0, not at the
// source's 1.
void TestRecords::data_assignment_keepsRunningCycle()
{
    CSetData running;
    running.m_nCycle = 4;
    CSetData edited;
    fillData(edited);
    edited.m_nCycle = 1;
    running = edited;
    compareData(running, edited);
    QCOMPARE(running.m_nCycle, 4);
    // Copy construction follows the assignment.
    CSetData copy(edited);
    compareData(copy, edited);
    QCOMPARE(copy.m_nCycle, 0);
}

void TestRecords::data_customUnloadingHasTwentyEntriesInStream()
{
    CSetData a;
    a.m_fZiDingXie[19] = 1234.5f;
    a.m_fZiDingJia[19] = 999;
    const QByteArray bytes = saved(a);
    // The last of the twenty pairs sits right before the pressure coefficient.
    const int pairsEnd = 58 + 72 + 38 + 160;
    // pairsEnd is 328, so this reads bytes 320 to 327, the pair with index 19: loading value
    // first, unloading value second.
    QCOMPARE(bytes.mid(pairsEnd - 8, 8).toHex(), Bytes().f(999).f(1234.5f).data().toHex());
    CSetData b;
    opened(b, bytes);
    QCOMPARE(b.m_fZiDingXie[19], 1234.5f);
}

// m_bExist is compared with the source's m_bUsed, not with its m_bExist. Both directions are
// covered: channel 0 is used but not marked as existing in the source, and channel 1 is unused
// while the fresh target starts with the flag true.
void TestRecords::sensor_roundTrip_existFollowsUsed()
{
    CSetSensor a;
    fillSensor(a);
    CSetSensor b;
    opened(b, saved(a));
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(b.m_bChannel[k], a.m_bChannel[k]);
        QCOMPARE(b.m_bUsed[k], a.m_bUsed[k]);
        QCOMPARE(b.m_bFangXiang[k], a.m_bFangXiang[k]);
        QCOMPARE(b.m_fOffset[k], a.m_fOffset[k]);
        QCOMPARE(b.m_fSlope[k], a.m_fSlope[k]);
        QCOMPARE(b.m_vecReading[k], a.m_vecReading[k]);
        QCOMPARE(b.m_vecWeiYi[k], a.m_vecWeiYi[k]);
        QCOMPARE(b.m_strSensorName[k], a.m_strSensorName[k]);
        QCOMPARE(b.m_nYongTu[k], a.m_nYongTu[k]);
        QCOMPARE(b.m_bExist[k], a.m_bUsed[k]);
    }
    QCOMPARE(b.m_fRange, 100.0f);
    QCOMPARE(b.m_fPointStep, 5.0f);
    QCOMPARE(b.m_fGaugeGap, 750.0f);
}

void TestRecords::sensor_emptyPointList_writesCountZero()
{
    CSetSensor a;
    for (int k = 0; k < 16; ++k) {
        a.m_vecReading[k].clear();
        a.m_vecWeiYi[k].clear();
    }
    a.m_strSensorName[0] = QStringLiteral("X");
    const QByteArray bytes = saved(a);
    // Per channel: three bools, offset and slope, point count, use and name count, 23 bytes. The 2
    // is the single character of channel 0's name and the 12 the three closing floats, 382 in
    // total. An empty list still writes its count.
    QCOMPARE(bytes.size(), 16 * (3 + 8 + 4 + 4 + 4) + 2 + 12);
    // Channel 0: three bools, offset, slope, count 0, use, name.
    QCOMPARE(bytes.mid(11, 4).toHex(), QByteArray("00000000"));
    // The count ends at byte 15 and the use takes bytes 15 to 18, so the name starts at 19: a
    // count of 2 and one UTF-16 unit.
    QCOMPARE(bytes.mid(19, 6).toHex(), Bytes().s("X").data().toHex());
    CSetSensor b;
    // The target starts with 21 built-in points per channel, so empty lists afterwards show that
    // Open clears old points even when the count is zero.
    opened(b, bytes);
    QVERIFY(b.m_vecWeiYi[0].isEmpty());
    QVERIFY(b.m_vecReading[7].isEmpty());
}

// The small positive row makes sure the correction depends on the sign and not on some plausible
// minimum size.
void TestRecords::sensor_gaugeGapNotPositive_becomes500_data()
{
    QTest::addColumn<float>("gap");
    QTest::addColumn<float>("want");
    QTest::newRow("zero") << 0.0f << 500.0f;
    QTest::newRow("negative") << -3.0f << 500.0f;
    QTest::newRow("positive kept") << 0.5f << 0.5f;
}

void TestRecords::sensor_gaugeGapNotPositive_becomes500()
{
    QFETCH(float, gap);
    CSetSensor a;
    a.m_fGaugeGap = gap;
    CSetSensor b;
    opened(b, saved(a));
    QTEST(b.m_fGaugeGap, "want");
}

// Assignment is not a plain member copy. A channel whose m_nYongTu is 2 loses m_bExist in the
// target, while one with 1 keeps it; the source is not changed. The target's own point step also
// survives, so 1.25 stays although the source has 5.
void TestRecords::sensor_assignment_skipsPointStepAndClearsPileTopExist()
{
    CSetSensor src;
    src.m_nYongTu[5] = 2;
    src.m_bExist[5] = true;
    src.m_nYongTu[6] = 1;
    src.m_bExist[6] = true;
    src.m_fPointStep = 5;
    src.m_vecWeiYi[3] = {1, 2, 3};
    src.m_vecReading[3] = {10, 20, 30};
    CSetSensor dst;
    dst.m_fPointStep = 1.25f;
    dst = src;
    QCOMPARE(dst.m_bExist[5], false);
    QCOMPARE(dst.m_bExist[6], true);
    QCOMPARE(src.m_bExist[5], true);
    QCOMPARE(dst.m_fPointStep, 1.25f);
    QCOMPARE(dst.m_vecWeiYi[3], QVector<float>({1, 2, 3}));
    // Deep copy: changing the source afterwards leaves the copy alone.
    src.m_vecReading[3][0] = 99;
    // QVector shares its data until one side writes. The non-const access to the source above
    // detaches it, so the target still reads 10.
    QCOMPARE(dst.m_vecReading[3][0], 10.0f);
}

// The two numbers of an entry can't be equal, since one ends in 7 and the other in 3. Entry 2 has
// 207 and 23, so exchanged fields are found.
void TestRecords::beep_roundTrip()
{
    CSetBeep a;
    for (int k = 0; k < 5; ++k) {
        a.m_Entry[k].m_bOn = k % 2 == 1;
        a.m_Entry[k].m_nFreq = 100 * k + 7;
        a.m_Entry[k].m_nTime = 10 * k + 3;
    }
    CSetBeep b;
    opened(b, saved(a));
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(b.m_Entry[k].m_bOn, a.m_Entry[k].m_bOn);
        QCOMPARE(b.m_Entry[k].m_nFreq, a.m_Entry[k].m_nFreq);
        QCOMPARE(b.m_Entry[k].m_nTime, a.m_Entry[k].m_nTime);
    }
}

void TestRecords::gprs_roundTrip_workNotStored()
{
    CSetGPRS a;
    a.m_nGprsSpare = 8;
    a.m_nProtocol = 10;
    a.m_nGprsWork = 2;
    a.m_strDeviceNo = QStringLiteral("DEV-9");
    a.m_strSerialNo = QStringLiteral("S123");
    a.m_strGprsExtra = QStringLiteral("附加");
    a.m_bGprsSpare = true;
    CSetGPRS b;
    // Set to a value other than the source's 2 and kept at 5 after Open, which shows that Open
    // leaves this field alone instead of resetting it.
    b.m_nGprsWork = 5;
    opened(b, saved(a));
    QCOMPARE(b.m_nGprsSpare, 8);
    QCOMPARE(b.m_nProtocol, 10);
    QCOMPARE(b.m_nGprsWork, 5);
    QCOMPARE(b.m_strDeviceNo, a.m_strDeviceNo);
    QCOMPARE(b.m_strSerialNo, a.m_strSerialNo);
    QCOMPARE(b.m_strGprsExtra, a.m_strGprsExtra);
    QCOMPARE(b.m_bGprsSpare, true);
}

void TestRecords::display_roundTrip()
{
    CSetDisplay a;
    a.m_clrTitleBg = QColor(1, 2, 3);
    // The only translucent colour in these tests; it shows that alpha is really stored and not
    // assumed opaque on reading.
    a.m_clrXieBg2 = QColor(10, 20, 30, 40);
    a.m_nTitleFont = 9;
    a.m_nJiaFont = 10;
    a.m_nXieFont = 11;
    a.m_nStyle = 3;
    CSetDisplay b;
    opened(b, saved(a));
    QCOMPARE(b.m_clrTitleBg, QColor(1, 2, 3));
    QCOMPARE(b.m_clrXieBg2, QColor(10, 20, 30, 40));
    QCOMPARE(b.m_clrXieText, QColor(255, 0, 0));
    QCOMPARE(b.m_nTitleFont, 9);
    QCOMPARE(b.m_nJiaFont, 10);
    QCOMPARE(b.m_nXieFont, 11);
    QCOMPARE(b.m_nStyle, 3);
}

// m_bSwitch2 is false throughout the source, yet the target's must equal m_bSwitch: channel 4
// comes back true in both. m_fBase is filled with 100 + k, and the target must still hold 0,
// because the base is not part of the stream.
void TestRecords::expPara_roundTrip_switch2FollowsSwitchBaseNotStored()
{
    CExpPara a;
    a.m_nControlMode = 2;
    for (int k = 0; k < 16; ++k) {
        a.m_bSwitch[k] = k % 2 == 0;
        a.m_bSwitch2[k] = false;
        a.m_fRef[k] = 1.5f * k;
        a.m_fBase[k] = 100 + k;
    }
    a.m_bProtect = true;
    a.m_nLoadMode = 1;
    a.m_fJiaSpeed = 55;
    a.m_fBuSpeed = 33;
    a.m_nLinkType = 1;
    CExpPara b;
    opened(b, saved(a));
    QCOMPARE(b.m_nControlMode, 2);
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(b.m_bSwitch[k], a.m_bSwitch[k]);
        QCOMPARE(b.m_bSwitch2[k], a.m_bSwitch[k]);
        QCOMPARE(b.m_fRef[k], a.m_fRef[k]);
        QCOMPARE(b.m_fBase[k], 0.0f);
    }
    QCOMPARE(b.m_bProtect, true);
    QCOMPARE(b.m_nLoadMode, 1);
    QCOMPARE(b.m_fJiaSpeed, 55.0f);
    QCOMPARE(b.m_fBuSpeed, 33.0f);
    QCOMPARE(b.m_nLinkType, 1);
}

// The two conversion records have no rows of their own; they are the last part of the CSetData
// stream and get cut there.
void TestRecords::truncatedStream_neverCrashes_data()
{
    QTest::addColumn<QString>("record");
    for (const char* r : {"CSetBasic", "CSetInit", "CSetData", "CSetSensor", "CSetBeep", "CSetGPRS",
                          "CSetDisplay", "CExpPara"})
        QTest::newRow(r) << QString::fromLatin1(r);
}

// Every truncation length of a valid stream: the reader takes what is there,
// zero values for the rest, and never reads beyond the buffer.
void TestRecords::truncatedStream_neverCrashes()
{
    QFETCH(QString, record);
    // Returns false at the first length whose stream still reports Ok. The full length is left out
    // on purpose, since a complete stream must end with Ok.
    auto check = [](auto fresh, const QByteArray& full) {
        for (int len = 0; len < full.size(); ++len) {
            // Starts from a new copy for each length, so values read at a shorter length can't
            // hide a problem at the next one.
            auto r = fresh;
            QDataStream s(full.left(len));
            s.setVersion(7);
            r.Open(s);
            if (s.status() == QDataStream::Ok)
                return false; // a short stream must show that it ran out
        }
        return true;
    };
    bool ok = false;
    if (record == "CSetBasic") {
        CSetBasic r;
        ok = check(CSetBasic(), saved(r));
        CSetBasic t;
        // Both bools are present but the ints are cut off. The idle time must become 0, as
        // QDataStream delivers past the end, and not keep its default of 30.
        opened(t, Bytes().hex("0101").data());
        QCOMPARE(t.m_nIdleTime, 0);
    } else if (record == "CSetInit") {
        CSetInit r;
        ok = check(CSetInit(), saved(r));
    } else if (record == "CSetData") {
        CSetData r;
        ok = check(CSetData(), saved(r));
    } else if (record == "CSetSensor") {
        CSetSensor r;
        ok = check(CSetSensor(), saved(r));
    } else if (record == "CSetBeep") {
        CSetBeep r;
        ok = check(CSetBeep(), saved(r));
    } else if (record == "CSetGPRS") {
        CSetGPRS r;
        ok = check(CSetGPRS(), saved(r));
    } else if (record == "CSetDisplay") {
        CSetDisplay r;
        ok = check(CSetDisplay(), saved(r));
    } else if (record == "CExpPara") {
        CExpPara r;
        ok = check(CExpPara(), saved(r));
    }
    // Also fails for a row whose record name has no branch above, because ok starts as false.
    QVERIFY(ok);
}

// Point counts the data can't support. The huge one would ask for about 16 GiB at 8 bytes per
// pair, the negative one is meaningless, and with 90000 the reader has to stop when the bytes run
// out after two pairs.
void TestRecords::sensor_absurdPointCount_stopsAtOnce_data()
{
    QTest::addColumn<qint32>("count");
    QTest::newRow("huge") << qint32(0x7FFFFFFF);
    QTest::newRow("negative") << qint32(-5);
    QTest::newRow("large but under limit, short data") << qint32(90000);
}

void TestRecords::sensor_absurdPointCount_stopsAtOnce()
{
    QFETCH(qint32, count);
    Bytes x;
    // One channel header with a false count, followed by only two pairs of reading and position. A
    // reader that trusts the count would loop or allocate far beyond these bytes.
    x.b(true).b(true).b(false).f(0).f(1).i(count).f(11868).f(0).f(12000).f(2.5f);
    CSetSensor r;
    QElapsedTimer t;
    t.start();
    QDataStream s(x.data());
    s.setVersion(7);
    r.Open(s);
    // The time limit catches a reader that goes on looping over failed reads. The checks below
    // allow it to keep the two real pairs or fewer, but both lists must have the same length, as
    // they are used index by index.
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(s.status() != QDataStream::Ok);
    QVERIFY(r.m_vecWeiYi[0].size() <= 2);
    QCOMPARE(r.m_vecWeiYi[0].size(), r.m_vecReading[0].size());
}

// Runs with a QCoreApplication only, so no display is needed; QColor works without a GUI
// application. The moc file has to be included below because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
