// Reading conversion of the codec: presence bits, gauge types, gauge values,
// the frequency-gauge window, load and pressure, and the reply decoders on
// whole, truncated, garbled and random frames.
#include "CDoc.h"
#include "CGlobals.h"
#include "CMyPack.h"
#include "CSetData.h"
#include "CZEVExp.h"
#include "GoldenFrames.h"
#include "TestRoot.h"
#include "tst_mypack_guard.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Checks how CMyPack turns reply bytes into measured values, first in single steps and then
// through the whole decoders. Presence bits say which values follow, type bits choose the
// conversion of each channel, and GetYali turns pressure counts into load and pressure. Three
// small wrappers call the UnpackMSG overloads with a FullOutputs, whose starting values reveal a
// write by a refused decode. Conversions also change their inputs: CZEVExp keeps the reading
// windows and battery values, and CSetData its repaired coefficients, so tests use new objects
// where that matters. The flags in gCtrlInfo are shared and are reset by init().
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', QByteArray()));
}

// Writes a count as three bytes, highest first, the way the replies carry values: 10000 is 0x2710
// and becomes 00 27 10. Bits above the lowest 24 are dropped.
QByteArray Count24(int count)
{
    QByteArray b(3, '\0');
    b[0] = char((count >> 16) & 0xFF);
    b[1] = char((count >> 8) & 0xFF);
    b[2] = char(count & 0xFF);
    return b;
}

// The tolerance is absolute, so callers with large values scale it themselves. If either value is
// NaN the comparison is false, so a NaN result fails the test.
bool Near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

// Everything the full-reading decoder writes, filled with values no decoding
// produces, so that a refused reply can be seen to leave it alone.
struct FullOutputs
{
    // Sixteen channels have a presence flag and room for a displacement, but gauge types exist for
    // twelve. The decoders write displacements for those twelve only.
    bool presence[16];
    bool oil[2];
    bool force[2];
    int types[12];
    float disp[16];
    float raw[16];
    float oilValues[2];
    float forceValues[2];
    float load = -777;
    float pressure = -777;
    int AD = -777;

    // The flags start as true because the replies used here leave most of them false, so writing
    // them would show. -5 is none of the gauge types 0, 1, 2 and 6666, and -777 is out of reach
    // for the conversions.
    FullOutputs()
    {
        for (bool& b : presence)
            b = true;
        oil[0] = oil[1] = force[0] = force[1] = true;
        for (int& t : types)
            t = -5;
        for (float& f : disp)
            f = -777;
        for (float& f : raw)
            f = -777;
        oilValues[0] = oilValues[1] = forceValues[0] = forceValues[1] = -777;
    }

    // Exact comparison of floats is right here: -777 is stored without rounding, so anything but
    // equality means that the field was written.
    bool Untouched() const
    {
        for (bool b : presence)
            if (!b)
                return false;
        for (int t : types)
            if (t != -5)
                return false;
        for (float f : disp)
            if (f != -777)
                return false;
        for (float f : raw)
            if (f != -777)
                return false;
        return oil[0] && oil[1] && force[0] && force[1] && oilValues[0] == -777 && oilValues[1] == -777 &&
               forceValues[0] == -777 && forceValues[1] == -777 && load == -777 && pressure == -777 &&
               AD == -777;
    }
};

// Calls the full-reading overload, which fills all of o. The filter is on unless a test turns it
// off to see the plain reading. exp is both input and output: it supplies the gauge tables and
// jack settings and receives the status, the reading windows and the repaired coefficients.
int DecodeFull(const CMyPack& pack, const unsigned char* reply, int len, FullOutputs& o, CZEVExp& exp,
               bool filter = true)
{
    return pack.UnpackMSG(reply, len, o.presence, o.oil, o.force, o.types, o.disp, o.raw, o.oilValues,
                          o.forceValues, o.load, o.pressure, o.AD, filter, false, &gCtrlInfo, &exp);
}

// A quick reply brings the pressure sensors only. Presence, types and displacements are not passed
// on, so they keep their starting values even after a success.
int DecodeQuick(const CMyPack& pack, const unsigned char* reply, int len, FullOutputs& o, CZEVExp& exp)
{
    return pack.UnpackMSG(reply, len, o.oil, o.force, o.oilValues, o.forceValues, o.load, o.pressure, o.AD,
                          false, false, &gCtrlInfo, &exp);
}

// This overload takes no test object. It reports which channels and sensors exist and of what
// type, and leaves the displacements, load and pressure in o as they were.
int DecodePresence(const CMyPack& pack, const unsigned char* reply, int len, FullOutputs& o)
{
    return pack.UnpackMSG(reply, len, o.presence, o.oil, o.force, o.types, &gCtrlInfo);
}

} // namespace

// As in other Qt Test classes, a test exists only if it is declared under private slots, and its
// rows come from the slot with the same name and _data.
class TestMyPackReading : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. The reset is
    // needed because frequencyGauge_sensingOrCalibrating_turnsFilterOff ends with m_bBiaoDing set,
    // which would switch the filter off for the tests after it.
    void init()
    {
        gCtrlInfo.m_bSensing = false;
        gCtrlInfo.m_bBiaoDing = false;
    }

    void presenceBits_mapToChannelsAndSensors_data();
    void presenceBits_mapToChannelsAndSensors();
    void gaugeTypeBits_mapToTypes_data();
    void gaugeTypeBits_mapToTypes();
    void countingGauge_countToMillimetres_data();
    void countingGauge_countToMillimetres();
    void thirdGauge_countToMillimetres_data();
    void thirdGauge_countToMillimetres();
    void frequencyGauge_tableLookup_data();
    void frequencyGauge_tableLookup();
    void frequencyGauge_nanInSettingsFile_refusedAndFullReadingStaysInTable();
    void frequencyGauge_windowPicksNewestWithTwoNeighbours();
    void frequencyGauge_windowWithoutNeighbours_usesReading();
    void frequencyGauge_windowNotFullOrFilterOff_isRefilled();
    void frequencyGauge_sensingOrCalibrating_turnsFilterOff();
    void frequencyGauge_zeroCount_isZeroWithoutTouchingWindow();
    void pressureValues_inSensorOrder();
    void getYali_workedNumbers_data();
    void getYali_workedNumbers();
    void getYali_zeroJackRatingOrCount_givesZeroNotInf_data();
    void getYali_zeroJackRatingOrCount_givesZeroNotInf();
    void getYali_zeroCoefficientsBecomeOne();
    void getYali_calibrating_leavesValueUnheld();
    void fullReply_decodesGoldenFrame();
    void fullReply_statusByte_setsCounterAndBattery();
    void fullReply_equalLengthBytes_leaveCounterAndBattery();
    void fullReply_forceSensorTest_loadFromForce();
    void quickReply_decodesGoldenFrames();
    void presenceReply_decodesGoldenFrame();
    void adReply_decodesGoldenFrame();
    void decoders_wrongControlByte_leaveOutputsUntouched();
    void decoders_everyTruncation_failsAndLeavesOutputs_data();
    void decoders_everyTruncation_failsAndLeavesOutputs();
    void fullReply_lengthByteShorterThanPresence_isGarbled();
    void decoders_randomBytes_failWithoutReadingPastFrame();
};

// The second status byte holds channels 1 to 8 from its lowest bit up. The first holds channels 9
// to 12 in its low half, then oil sensors 1 and 2 and force sensors 1 and 2. In "oil2", 0x20 is
// bit 5 of the first byte.
void TestMyPackReading::presenceBits_mapToChannelsAndSensors_data()
{
    QTest::addColumn<int>("s0");
    QTest::addColumn<int>("s1");
    QTest::addColumn<QList<int>>("channels"); // 1-based
    QTest::addColumn<int>("oil");             // bit 0 sensor 1, bit 1 sensor 2
    QTest::addColumn<int>("force");
    QTest::newRow("none") << 0x00 << 0x00 << QList<int>{} << 0 << 0;
    QTest::newRow("ch1") << 0x00 << 0x01 << QList<int>{1} << 0 << 0;
    QTest::newRow("ch8") << 0x00 << 0x80 << QList<int>{8} << 0 << 0;
    QTest::newRow("ch9") << 0x01 << 0x00 << QList<int>{9} << 0 << 0;
    QTest::newRow("ch12") << 0x08 << 0x00 << QList<int>{12} << 0 << 0;
    QTest::newRow("ch1to4") << 0x00 << 0x0F << QList<int>{1, 2, 3, 4} << 0 << 0;
    QTest::newRow("oil1") << 0x10 << 0x00 << QList<int>{} << 1 << 0;
    QTest::newRow("oil2") << 0x20 << 0x00 << QList<int>{} << 2 << 0;
    QTest::newRow("force1") << 0x40 << 0x00 << QList<int>{} << 0 << 1;
    QTest::newRow("force2") << 0x80 << 0x00 << QList<int>{} << 0 << 2;
    // All 16 bits are set, yet only twelve channels appear: four of the bits belong to the
    // pressure sensors, and none is left for channels 13 to 16.
    QTest::newRow("all") << 0xFF << 0xFF << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12} << 3 << 3;
}

void TestMyPackReading::presenceBits_mapToChannelsAndSensors()
{
    QFETCH(int, s0);
    QFETCH(int, s1);
    QFETCH(QList<int>, channels);
    QFETCH(int, oil);
    QFETCH(int, force);
    CMyPack pack;
    const unsigned char status[2] = {uchar(s0), uchar(s1)};
    bool presence[16];
    for (bool& b : presence)
        b = true; // channels 13-16 must come out absent
    bool oilP[2] = {true, true};
    bool forceP[2] = {true, true};
    // GetSenState takes the force array before the oil array, the reverse of most other calls
    // here. Both are bool arrays, so swapping them would compile and exchange the sensors.
    QCOMPARE(pack.GetSenState(status, forceP, oilP, presence), 1);
    for (int ch = 1; ch <= 16; ++ch)
        QCOMPARE(presence[ch - 1], channels.contains(ch));
    QCOMPARE(oilP[0], (oil & 1) != 0);
    QCOMPARE(oilP[1], (oil & 2) != 0);
    QCOMPARE(forceP[0], (force & 1) != 0);
    QCOMPARE(forceP[1], (force & 2) != 0);
}

// Each channel has two bits, and the last byte holds channels 1 to 4 from its lowest bits up. The
// values 0, 1 and 2 are the type itself, and 3 means no gauge, reported as 6666. 0xC9 is 11 00 10
// 01 in binary and gives 1, 2, 0 and 6666 for channels 1 to 4.
void TestMyPackReading::gaugeTypeBits_mapToTypes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("types"); // channels 1..12
    QTest::newRow("allCounting") << Hex("00 00 00") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ch1Frequency") << Hex("00 00 01") << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ch1None") << Hex("00 00 03") << QList<int>{6666, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ch4Third") << Hex("00 00 80") << QList<int>{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    // The middle byte holds channels 5 to 8. 0x04 sets the lower bit of its second pair, which
    // belongs to channel 6.
    QTest::newRow("ch6Frequency") << Hex("00 04 00") << QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ch9Third_ch12None")
        << Hex("C2 00 00") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 6666};
    QTest::newRow("goldenPresence") << Hex("FF FF C9") << QList<int>{1,    2,    0,    6666, 6666, 6666,
                                                                     6666, 6666, 6666, 6666, 6666, 6666};
}

void TestMyPackReading::gaugeTypeBits_mapToTypes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, types);
    CMyPack pack;
    int got[12];
    QCOMPARE(pack.GetWeiYiSenType(reinterpret_cast<const unsigned char*>(bytes.constData()), got), 1);
    for (int ch = 0; ch < 12; ++ch)
        QCOMPARE(got[ch], types.at(ch));
}

// The 24-bit count is read as one's complement with 0.00124 mm per step. Counts above 0x800000 are
// negative and measured back from 0xFFFFFF, so 0xFFFFFE is -1 step and 0xFFFFFF is a second zero.
void TestMyPackReading::countingGauge_countToMillimetres_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("mm");
    QTest::newRow("zero") << 0 << 0.0;
    QTest::newRow("one") << 0x000001 << 0.00124;
    QTest::newRow("allOnesIsZero") << 0xFFFFFF << 0.0;
    // This count is still positive, about 10401.9 mm. The next one up gives nearly the same
    // distance with a minus sign, which fixes where the sign changes.
    QTest::newRow("0x800000") << 0x800000 << 8388608 * 0.00124;
    QTest::newRow("0x800001") << 0x800001 << -double(0x7FFFFE) * 0.00124;
    QTest::newRow("0xFFFFFE") << 0xFFFFFE << -0.00124;
    QTest::newRow("10000") << 10000 << 12.4;
}

void TestMyPackReading::countingGauge_countToMillimetres()
{
    QFETCH(int, count);
    QFETCH(double, mm);
    // The tolerance grows with the value, because a float near 10400 has steps of about 0.001 and
    // could not meet a fixed limit of 1e-6.
    QVERIFY2(Near(CMyPack::CountToWeiYi(count), mm, std::max(1e-6, std::fabs(mm) * 1e-6)),
             qPrintable(QString::number(CMyPack::CountToWeiYi(count), 'f', 6)));
    // The same through a decoded channel of type 0.
    CMyPack pack;
    CZEVExp exp(0);
    // Type 0 selects the counting conversion in getweiyi. It is set on the test object, which
    // getweiyi reads for the channel given as its first argument.
    exp.m_ExpParaTmp.m_nFanXiang[0] = 0;
    float raw = -1;
    const QByteArray b = Count24(count);
    const float got =
        pack.getweiyi(0, reinterpret_cast<const unsigned char*>(b.constData()), raw, true, &gCtrlInfo, &exp);
    QVERIFY(Near(got, mm, std::max(1e-6, std::fabs(mm) * 1e-6)));
    // The raw reading belongs to the frequency gauge. A counting channel sets it to 0 instead of
    // leaving the -1 from before.
    QCOMPARE(raw, 0.0f);
}

// The displacement is the distance of the count from 150, less 15000, divided by 6000 and held
// between 0 and 50 mm. For 150 + 75000 that is 60000 / 6000 = 10. For a count of exactly 150 it
// would be -2.5, which is held at 0.
void TestMyPackReading::thirdGauge_countToMillimetres_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("mm");
    QTest::newRow("150_negative") << 150 << 0.0;
    QTest::newRow("x0") << 150 + 15000 << 0.0;
    QTest::newRow("x10") << 150 + 6000 * 12 + 3000 << 10.0;
    // Gives -74850. The distance from 150 is again 75000, so the side on which the count lies
    // makes no difference.
    QTest::newRow("belowOffset_sameDistance") << 150 - 6000 * 12 - 3000 << 10.0;
    // (321000 - 15000) / 6000 is 51 mm, one above the upper limit.
    QTest::newRow("x51_heldAt50") << 150 + 321000 << 50.0;
    QTest::newRow("zeroCount") << 0 << 0.0;
}

void TestMyPackReading::thirdGauge_countToMillimetres()
{
    QFETCH(int, count);
    QFETCH(double, mm);
    QVERIFY(Near(CMyPack::ThirdToWeiYi(count), mm, 1e-5));
}

// Readings are looked up in a table and interpolated: 150 lies halfway between 100 and 200, so the
// result is halfway between 0 and 10 mm. Outside the table the displacement of the nearest end is
// used and nothing is extrapolated. The table counts only as far as its readings rise.
void TestMyPackReading::frequencyGauge_tableLookup_data()
{
    QTest::addColumn<QList<float>>("readings");
    QTest::addColumn<QList<float>>("weiyi");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("mm");
    const QList<float> R{100, 200, 300};
    const QList<float> D{0, 10, 20};
    QTest::newRow("between") << R << D << 150.0 << 5.0;
    QTest::newRow("belowFirst") << R << D << 50.0 << 0.0;
    QTest::newRow("atFirst") << R << D << 100.0 << 0.0;
    QTest::newRow("aboveLast") << R << D << 400.0 << 20.0;
    QTest::newRow("onInnerPoint") << R << D << 200.0 << 10.0;
    QTest::newRow("fallEndsTable") << QList<float>{100, 200, 150, 300} << QList<float>{0, 10, 15, 20} << 250.0
                                   << 10.0;
    // Equal end points: the top takes the lowest of them, the bottom the last.
    QTest::newRow("flatTop") << QList<float>{100, 200, 300, 300.05f} << QList<float>{0, 10, 20, 30} << 500.0
                             << 20.0;
    // 100 and 100.05 are close enough to count as one reading. Below the table, the last entry of
    // that flat stretch is taken, so the result is 5 and not 0.
    QTest::newRow("flatBottom") << QList<float>{100, 100.05f, 200} << QList<float>{0, 5, 10} << 10.0 << 5.0;
    // A channel without a table gives 0 mm; the lookup must not touch a first or last entry that
    // does not exist.
    QTest::newRow("empty") << QList<float>{} << QList<float>{} << 150.0 << 0.0;
    // A table whose displacement list is shorter is used as far as both go.
    QTest::newRow("shortWeiYi") << QList<float>{100, 200, 300} << QList<float>{0, 10} << 500.0 << 10.0;
    // An entry that is no number ends the table, whichever list holds it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("nanLastReading") << QList<float>{100, 200, nan} << D << 250.0 << 10.0;
    // What remains is the single point at 100, so 250 is above the table and gives that point's
    // displacement of 0. The row before keeps two points and gives 10.
    QTest::newRow("nanInnerReading") << QList<float>{100, nan, 300} << D << 250.0 << 0.0;
    // No entry remains, and the result is the 0 of an empty table.
    QTest::newRow("nanFirstReading") << QList<float>{nan, 200, 300} << D << 250.0 << 0.0;
    QTest::newRow("nanWeiYi") << R << QList<float>{0, 10, nan} << 250.0 << 10.0;
    QTest::newRow("infReading") << QList<float>{100, 200, inf} << D << 250.0 << 10.0;
    // A NaN compares false with each table entry, so it needs its own answer; 0 keeps it out of
    // the displacements.
    QTest::newRow("nanInput") << R << D << double(nan) << 0.0;
}

void TestMyPackReading::frequencyGauge_tableLookup()
{
    QFETCH(QList<float>, readings);
    QFETCH(QList<float>, weiyi);
    QFETCH(double, x);
    QFETCH(double, mm);
    CZEVExp exp(0);
    // Channel index 2 is filled in both lists, and the lookup below must be given the same index.
    // The displacements belong to the readings by position.
    exp.m_SetSensor.m_vecReading[2] = QVector<float>(readings.begin(), readings.end());
    exp.m_SetSensor.m_vecWeiYi[2] = QVector<float>(weiyi.begin(), weiyi.end());
    CMyPack pack;
    QVERIFY(Near(pack.GetPingWeiYi(2, float(x), &exp), mm, 1e-5));
}

void TestMyPackReading::frequencyGauge_nanInSettingsFile_refusedAndFullReadingStaysInTable()
{
    TestRoot root;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CZEVExp written(0);
    written.m_SetSensor.m_vecReading[0] = {100, 200, nan};
    written.m_SetSensor.m_vecWeiYi[0] = {0, 10, 20};
    // Saving succeeds although the table contains a NaN. The check is made on loading, where
    // OpenINIFile returns 0 for the same file.
    QCOMPARE(written.SaveINIFile(), 1);
    // The file is damaged: nothing of it is taken, the defaults stand.
    CZEVExp exp(0);
    QCOMPARE(exp.OpenINIFile(-1), 0);
    for (float r : exp.m_SetSensor.m_vecReading[0])
        QVERIFY(std::isfinite(r));

    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("full_node5_freq1");
    FullOutputs o;
    // The filter is off, so the reading is looked up directly and no earlier window can influence
    // the result.
    QCOMPARE(DecodeFull(pack, guard.Place(reply), reply.size(), o, exp, false), 1);
    QCOMPARE(o.types[0], 1);
    QCOMPARE(o.raw[0], 250.0f);
    // The displacement depends on the default table, so the test asks only that it is a finite
    // number.
    QVERIFY(std::isfinite(o.disp[0]));
    // The same table put in by hand is used up to its last number: 250 Hz is
    // above it, so the top displacement.
    exp.m_SetSensor.m_vecReading[0] = written.m_SetSensor.m_vecReading[0];
    exp.m_SetSensor.m_vecWeiYi[0] = written.m_SetSensor.m_vecWeiYi[0];
    QCOMPARE(DecodeFull(pack, guard.Place(reply), reply.size(), o, exp, false), 1);
    // The NaN ends the table after the reading 200, whose displacement is 10. The reading 250 is
    // above that and takes this last value.
    QCOMPARE(o.disp[0], 10.0f);
}

void TestMyPackReading::frequencyGauge_windowPicksNewestWithTwoNeighbours()
{
    // The window holds the last five readings, oldest first. The newest, 1030, has 1020 and 1010
    // close by and is used; the new reading of 1500.7 has no support yet and only enters the
    // window.
    int window[5] = {1000, 1010, 1020, 5000, 1030};
    const float used = CMyPack::FilterWindow(window, 1500.7f, true);
    QCOMPARE(used, 1030.0f);
    // The oldest entry drops out, the others move down one place, and the new reading is added as
    // an int, so 1500.7 becomes 1500.
    const int shifted[5] = {1010, 1020, 5000, 1030, 1500};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(window[k], shifted[k]);

    // The newest slot with only one neighbour gives way to an older one.
    int w2[5] = {2000, 2010, 2020, 3000, 3040};
    // 3040 has only 3000 near it, and 3000 only 3040. 2020 has 2010 and 2000. As 2000 is the entry
    // the shift will drop, the choice must be made before the new reading goes in; after the shift
    // 2020 would have a single neighbour.
    QCOMPARE(CMyPack::FilterWindow(w2, 2500, true), 2020.0f);
}

void TestMyPackReading::frequencyGauge_windowWithoutNeighbours_usesReading()
{
    int window[5] = {1000, 2000, 3000, 4000, 5000};
    // The entries are 1000 apart, so none is supported by two others. The reading is then returned
    // with its fraction, while the window keeps the int 6000.
    QCOMPARE(CMyPack::FilterWindow(window, 6000.25f, true), 6000.25f);
    const int shifted[5] = {2000, 3000, 4000, 5000, 6000};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(window[k], shifted[k]);
}

void TestMyPackReading::frequencyGauge_windowNotFullOrFilterOff_isRefilled()
{
    // -6666 marks a slot that has never been filled. One such slot is enough to treat the whole
    // window as empty and fill all five places with the current reading.
    int notFull[5] = {-6666, 1000, 1000, 1000, 1000};
    QCOMPARE(CMyPack::FilterWindow(notFull, 1234.5f, true), 1234.5f);
    for (int v : notFull)
        QCOMPARE(v, 1234);
    // The same window would give 1030 with the filter on. With it off, the reading passes through
    // and also replaces the whole window, so that switching the filter on again does not bring
    // back old readings.
    int off[5] = {1000, 1010, 1020, 5000, 1030};
    QCOMPARE(CMyPack::FilterWindow(off, 777.9f, false), 777.9f);
    for (int v : off)
        QCOMPARE(v, 777);
}

void TestMyPackReading::frequencyGauge_sensingOrCalibrating_turnsFilterOff()
{
    CMyPack pack;
    // Round 0 leaves both flags off, round 1 sets sensing and round 2 calibration. The filter
    // argument is true in all three, so the flags are what overrides it. Each round gets a new
    // test object and with it a fresh window.
    for (int which = 0; which < 3; ++which) {
        CZEVExp exp(0);
        exp.m_ExpParaTmp.m_nFanXiang[1] = 1;
        // The table is a straight line on which the displacement is the reading divided by 100, so
        // the result shows which reading was used: 10.30 mm for 1030 and 20 mm for 2000.
        exp.m_SetSensor.m_vecReading[1] = QVector<float>{0, 10000};
        exp.m_SetSensor.m_vecWeiYi[1] = QVector<float>{0, 100};
        const int start[5] = {1000, 1010, 1020, 5000, 1030};
        for (int k = 0; k < 5; ++k)
            exp.m_ExpParaTmp.m_nTiaoBiao[1][k] = start[k];
        gCtrlInfo.m_bSensing = which == 1;
        gCtrlInfo.m_bBiaoDing = which == 2;
        // A frequency gauge sends a hundred times its reading, so 200000 stands for 2000.
        const QByteArray b = Count24(200000); // reading 2000
        float raw = 0;
        const float mm = pack.getweiyi(1, reinterpret_cast<const unsigned char*>(b.constData()), raw, true,
                                       &gCtrlInfo, &exp);
        // The raw output is the reading as received, even in round 0, where the displacement comes
        // from the window.
        QCOMPARE(raw, 2000.0f);
        if (which == 0) {
            QVERIFY(Near(mm, 10.30, 1e-4)); // the window's 1030
        } else {
            QVERIFY(Near(mm, 20.0, 1e-4)); // the reading itself
            for (int k = 0; k < 5; ++k)
                QCOMPARE(exp.m_ExpParaTmp.m_nTiaoBiao[1][k], 2000);
        }
    }
}

void TestMyPackReading::frequencyGauge_zeroCount_isZeroWithoutTouchingWindow()
{
    CMyPack pack;
    CZEVExp exp(0);
    exp.m_ExpParaTmp.m_nFanXiang[0] = 1;
    // Starting the table at -100 separates the two ways to 0. Looking up a reading of 0 would give
    // 100 / 10100 * 100, about 0.99 mm, so an exact 0 shows that the table was not asked.
    exp.m_SetSensor.m_vecReading[0] = QVector<float>{-100, 10000};
    exp.m_SetSensor.m_vecWeiYi[0] = QVector<float>{0, 100};
    const unsigned char zero[3] = {0, 0, 0};
    float raw = -1;
    QCOMPARE(pack.getweiyi(0, zero, raw, true, &gCtrlInfo, &exp), 0.0f);
    QCOMPARE(raw, 0.0f);
    // The slots still have their unfilled mark. A zero stored here would count as a reading in
    // later filtering.
    for (int k = 0; k < 5; ++k)
        QCOMPARE(exp.m_ExpParaTmp.m_nTiaoBiao[0][k], -6666);
}

// A reply carries values for present sensors only, oil before force, so the position of a value
// depends on the flags. With oil sensor 1 absent, the first value belongs to oil sensor 2. Oil
// counts are divided by 100 (180000 gives 1800) and force counts by 400 (160000 gives 400).
void TestMyPackReading::pressureValues_inSensorOrder()
{
    CMyPack pack;
    const QByteArray data = Count24(180000) + Count24(160000) + Count24(4000);
    const bool oil[2] = {false, true};
    const bool force[2] = {true, true};
    float oilV[2] = {-1, -1};
    float forceV[2] = {-1, -1};
    // The return value is the number of values taken from the data, here three.
    QCOMPARE(pack.GetLiSenValue(reinterpret_cast<const unsigned char*>(data.constData()), oil, force, oilV,
                                forceV),
             3);
    // An absent sensor gets 0; the -1 from before does not remain.
    QCOMPARE(oilV[0], 0.0f);
    QCOMPARE(oilV[1], 1800.0f);
    QCOMPARE(forceV[0], 400.0f);
    QCOMPARE(forceV[1], 10.0f);
}

// In oil mode, AD 600 to 3000 covers 0 to 70 MPa, so 1800 is (1800 - 600) / 2400 * 70 = 35 MPa.
// The load is that pressure divided by a, which is 63 MPa / 2000 kN = 0.0315. In force mode the
// load is 0.6 times the count, held at 300, and the pressure stays 0.
void TestMyPackReading::getYali_workedNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("oil"); // presence bits
    QTest::addColumn<int>("force");
    QTest::addColumn<double>("value1");
    QTest::addColumn<double>("value2");
    QTest::addColumn<bool>("calibrating");
    // The shield value is added to the finished load in either mode, and in oil mode the pressure
    // rises with it by the value times a.
    QTest::addColumn<float>("shield"); // 0: shield off
    QTest::addColumn<double>("load");
    QTest::addColumn<double>("pressure");
    QTest::addColumn<int>("AD");
    QTest::addColumn<int>("result");
    QTest::newRow("oil1800") << 0 << 1 << 0 << 1800.0 << 0.0 << false << 0.0f << 35.0 / 0.0315 << 35.0 << 1800
                             << 1;
    QTest::newRow("oil600_isZero") << 0 << 1 << 0 << 600.0 << 0.0 << false << 0.0f << 0.0 << 0.0 << 600 << 1;
    // The count is held at the lower AD point, as a negative pressure would otherwise result. The
    // AD output still shows the 500 that was measured.
    QTest::newRow("oil500_heldAt600")
        << 0 << 1 << 0 << 500.0 << 0.0 << false << 0.0f << 0.0 << 0.0 << 500 << 1;
    // 70 MPa would be 2222 kN, above the jack's rating. The load is held at 2000, and the pressure
    // is brought down to the matching 63 MPa so that the two still agree.
    QTest::newRow("oil3000_loadAtJackRating")
        << 0 << 1 << 0 << 3000.0 << 0.0 << false << 0.0f << 2000.0 << 63.0 << 3000 << 1;
    // The mean is taken of the counts, 1500, and then converted: 900 / 2400 * 70 is 26.25 MPa.
    QTest::newRow("oilBoth_mean") << 0 << 3 << 0 << 1800.0 << 1200.0 << false << 0.0f << 26.25 / 0.0315
                                  << 26.25 << 1500 << 1;
    // The mean covers the sensors present. Counting the absent first one as 0 would give 900
    // instead of 1800.
    QTest::newRow("oil2Only") << 0 << 2 << 0 << 0.0 << 1800.0 << false << 0.0f << 35.0 / 0.0315 << 35.0
                              << 1800 << 1;
    QTest::newRow("oil1800_shield10") << 0 << 1 << 0 << 1800.0 << 0.0 << false << 10.0f << 35.0 / 0.0315 + 10
                                      << 35.0 + 10 * 0.0315 << 1800 << 1;
    QTest::newRow("force400") << 1 << 0 << 1 << 400.0 << 0.0 << false << 0.0f << 240.0 << 0.0 << 400 << 1;
    QTest::newRow("forceBoth_mean") << 1 << 0 << 3 << 400.0 << 200.0 << false << 0.0f << 180.0 << 0.0 << 300
                                    << 1;
    QTest::newRow("force1000_heldAtRange")
        << 1 << 0 << 1 << 1000.0 << 0.0 << false << 0.0f << 300.0 << 0.0 << 1000 << 1;
    // 1000 counts give 600, and while calibrating this is not cut to the range of 300.
    QTest::newRow("force1000_calibrating")
        << 1 << 0 << 1 << 1000.0 << 0.0 << true << 0.0f << 600.0 << 0.0 << 1000 << 1;
    QTest::newRow("force400_shield5")
        << 1 << 0 << 1 << 400.0 << 0.0 << false << 5.0f << 245.0 << 0.0 << 400 << 1;
    // Force mode without a force sensor falls back to the oil value.
    QTest::newRow("forceMode_oilOnly")
        << 1 << 1 << 0 << 400.0 << 0.0 << false << 0.0f << 240.0 << 0.0 << 400 << 1;
    // A type that is neither 0 nor 1 passes the value on as the load, without scaling.
    QTest::newRow("otherType_loadIsValue")
        << 2 << 1 << 0 << 150.0 << 0.0 << false << 0.0f << 150.0 << 0.0 << 150 << 1;
    // With no sensor the result is 0, but the outputs are still written, as the -1 the test puts
    // in them must be replaced. The next row shows that the shield value is added even then.
    QTest::newRow("noSensor") << 0 << 0 << 0 << 0.0 << 0.0 << false << 0.0f << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("noSensor_shield100")
        << 0 << 0 << 0 << 0.0 << 0.0 << false << 100.0f << 100.00001 << 100.00001 * 0.0315 << 0 << 0;
}

void TestMyPackReading::getYali_workedNumbers()
{
    QFETCH(int, type);
    QFETCH(int, oil);
    QFETCH(int, force);
    QFETCH(double, value1);
    QFETCH(double, value2);
    QFETCH(bool, calibrating);
    QFETCH(float, shield);
    QFETCH(double, load);
    QFETCH(double, pressure);
    QFETCH(int, AD);
    QFETCH(int, result);
    CSetData data; // jack: AD 600-3000, 70 MPa, 63 MPa, 2000 kN, one jack, a = b = 1
    data.m_nYaLiType = type;
    data.m_nYaPing = shield > 0 ? 1 : 0;
    data.m_fYaPing = shield;
    const bool oilP[2] = {(oil & 1) != 0, (oil & 2) != 0};
    const bool forceP[2] = {(force & 1) != 0, (force & 2) != 0};
    float oilV[2] = {0, 0};
    float forceV[2] = {0, 0};
    // The two values of a row go to the oil slots if it has any oil sensor, whatever the mode.
    // This is how "forceMode_oilOnly" offers a value to the force calculation without a force
    // sensor.
    if (oil) {
        oilV[0] = float(value1);
        oilV[1] = float(value2);
    } else {
        forceV[0] = float(value1);
        forceV[1] = float(value2);
    }
    float gotLoad = -1;
    float gotPressure = -1;
    int gotAD = -1;
    // data is passed by reference and may be changed: coefficients that are still at their
    // defaults are replaced during the call. The last argument is the zero of the force sensor,
    // taken off the load in force mode.
    QCOMPARE(
        CMyPack::GetYali(oilP, forceP, oilV, forceV, gotLoad, gotPressure, gotAD, calibrating, data, 0.0f),
        result);
    QVERIFY2(Near(gotLoad, load, std::max(1e-4, load * 1e-5)), qPrintable(QString::number(gotLoad, 'f', 5)));
    QVERIFY2(Near(gotPressure, pressure, 1e-4), qPrintable(QString::number(gotPressure, 'f', 5)));
    QCOMPARE(gotAD, AD);
    if (type == 0) {
        // The untouched defaults a = b = 1 were repaired from the jack rating.
        QVERIFY(Near(data.m_conv.m_fA, 0.0315, 1e-7));
        QCOMPARE(data.m_conv.m_fB, 0.0f);
    }
    // Every present sensor's slot carries the load.
    for (int k = 0; k < 2; ++k) {
        // GetYali overwrites the slots of present sensors with the load, so the arrays are input
        // and output at once. Before another call they have to be filled with counts again.
        if (result && oilP[k])
            QCOMPARE(oilV[k], gotLoad);
        if (result && forceP[k])
            QCOMPARE(forceV[k], gotLoad);
    }
}

// The repair of a divides the rated pressure by the force of the jacks. A rating or jack count of
// 0 would make a infinite, and a = 0 would in turn spoil the load, so both divisions must end in
// 0. The third row has no sensor, yet the repair still runs.
void TestMyPackReading::getYali_zeroJackRatingOrCount_givesZeroNotInf_data()
{
    QTest::addColumn<float>("qianLi");
    QTest::addColumn<int>("qianNum");
    QTest::addColumn<int>("oil");
    QTest::newRow("ratedOutput0") << 0.0f << 1 << 1;
    QTest::newRow("jackCount0") << 2000.0f << 0 << 1;
    QTest::newRow("ratedOutput0_noSensor") << 0.0f << 1 << 0;
}

void TestMyPackReading::getYali_zeroJackRatingOrCount_givesZeroNotInf()
{
    QFETCH(float, qianLi);
    QFETCH(int, qianNum);
    QFETCH(int, oil);
    CSetData data;
    data.m_conv.m_fQianLi = qianLi;
    data.m_conv.m_nQianNum = qianNum;
    const bool oilP[2] = {oil != 0, false};
    const bool forceP[2] = {false, false};
    float oilV[2] = {1800, 0};
    float forceV[2] = {0, 0};
    float load = -1;
    float pressure = -1;
    int AD = -1;
    CMyPack::GetYali(oilP, forceP, oilV, forceV, load, pressure, AD, false, data, 0.0f);
    // Checked first, as a bad coefficient stays in the settings and would affect later readings
    // too, not just this one.
    QVERIFY(std::isfinite(data.m_conv.m_fA));
    QCOMPARE(data.m_conv.m_fA, 0.0f);
    QVERIFY(std::isfinite(load));
    QVERIFY(std::isfinite(pressure));
    QCOMPARE(load, 0.0f);
    QCOMPARE(pressure, 0.0f);
}

void TestMyPackReading::getYali_zeroCoefficientsBecomeOne()
{
    CSetData data;
    // a = 0 cannot be divided by and becomes 1. As b is 0.5, the pair is not the untouched
    // default, so the jack rating is not used. The load is (35 - 0.5) / 1 = 34.5.
    data.m_conv.m_fA = 0;
    data.m_conv.m_fB = 0.5f;
    const bool oilP[2] = {true, false};
    const bool none[2] = {false, false};
    float oilV[2] = {1800, 0};
    float forceV[2] = {0, 0};
    float load = 0;
    float pressure = 0;
    int AD = 0;
    QCOMPARE(CMyPack::GetYali(oilP, none, oilV, forceV, load, pressure, AD, false, data, 0.0f), 1);
    QCOMPARE(data.m_conv.m_fA, 1.0f); // no repair: a and b differ
    QVERIFY(Near(load, 34.5, 1e-4));
    QVERIFY(Near(pressure, 35.0, 1e-4));

    CSetData force;
    force.m_nYaLiType = 1;
    // The factor of the force sensor is guarded in the same way: 0 becomes 1, and 400 counts give
    // the usual 240.
    force.m_convYaLi.m_fXiShu = 0;
    float forceV2[2] = {400, 0};
    const bool forceP[2] = {true, false};
    QCOMPARE(CMyPack::GetYali(none, forceP, oilV, forceV2, load, pressure, AD, false, force, 0.0f), 1);
    QCOMPARE(force.m_convYaLi.m_fXiShu, 1.0f);
    QVERIFY(Near(load, 240.0, 1e-4));
    // The force-sensor zero comes off the load.
    forceV2[0] = 400;
    // The count had to be put back first, since the call before left the load in its slot. With a
    // zero of 40 the load is 240 - 40 = 200.
    QCOMPARE(CMyPack::GetYali(none, forceP, oilV, forceV2, load, pressure, AD, false, force, 40.0f), 1);
    QVERIFY(Near(load, 200.0, 1e-4));
}

void TestMyPackReading::getYali_calibrating_leavesValueUnheld()
{
    // A jack rated far above the transducer shows whether 3500 counts were
    // held at the upper AD point 3000 (70 MPa) or not (84.58 MPa).
    const bool oilP[2] = {true, false};
    const bool none[2] = {false, false};
    for (bool calibrating : {false, true}) {
        // New settings for each round, so that a is worked out from the changed rating: 100 MPa /
        // 10000 kN = 0.01. The loads of 7000 and about 8458 both stay below that rating, and its
        // limit cannot hide the one being tested.
        CSetData data;
        data.m_conv.m_fQianLi = 10000;
        data.m_conv.m_fMaxYouYa = 100;
        float oilV[2] = {3500, 0};
        float forceV[2] = {0, 0};
        float load = 0;
        float pressure = 0;
        int AD = 0;
        QCOMPARE(CMyPack::GetYali(oilP, none, oilV, forceV, load, pressure, AD, calibrating, data, 0.0f), 1);
        // The AD output is the measured count in both rounds; holding affects only the value that
        // is converted.
        QCOMPARE(AD, 3500);
        const double p = calibrating ? 2900.0 / 2400.0 * 70.0 : 70.0;
        QVERIFY(Near(pressure, p, 1e-3));
        QVERIFY(Near(load, p / 0.01, 0.05));
    }
}

// Takes one reply through all the steps: presence, types, one conversion per present channel, then
// the oil value. Channels 1 and 2 are counting gauges and channel 3 is of the third type, and the
// single oil sensor supplies the load.
void TestMyPackReading::fullReply_decodesGoldenFrame()
{
    CMyPack pack;
    CZEVExp exp(0);
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("full_node5");
    FullOutputs o;
    QCOMPARE(DecodeFull(pack, guard.Place(reply), reply.size(), o, exp), 1);
    const bool present[16] = {true,  true,  true,  false, false, false, false, false,
                              false, false, false, false, false, false, false, false};
    for (int k = 0; k < 16; ++k)
        QCOMPARE(o.presence[k], present[k]);
    QVERIFY(o.oil[0] && !o.oil[1] && !o.force[0] && !o.force[1]);
    QCOMPARE(o.types[0], 0);
    QCOMPARE(o.types[1], 0);
    QCOMPARE(o.types[2], 2);
    for (int k = 3; k < 12; ++k)
        QCOMPARE(o.types[k], 6666);
    // Channel 1 sent a count of 1, a single step of the counting gauge.
    QVERIFY(Near(o.disp[0], 0.00124, 1e-7));
    QCOMPARE(o.disp[1], 0.0f);
    QCOMPARE(o.disp[2], 50.0f);
    // Absent channels are set to 0 and do not keep the value they had before the call.
    for (int k = 3; k < 12; ++k)
        QCOMPARE(o.disp[k], 0.0f);
    // Channels 13 to 16 have no gauge type, and the decoder leaves their displacement and raw
    // reading alone.
    for (int k = 12; k < 16; ++k) {
        QCOMPARE(o.disp[k], -777.0f);
        QCOMPARE(o.raw[k], -777.0f);
    }
    QVERIFY(Near(o.load, 35.0 / 0.0315, 0.01));
    QVERIFY(Near(o.pressure, 35.0, 1e-4));
    QCOMPARE(o.AD, 1800);
    // After decoding, the oil slot holds the load and no longer the count; the count is found in
    // AD.
    QCOMPARE(o.oilValues[0], o.load);
    QCOMPARE(o.oilValues[1], 0.0f);
    // No status byte: counter and battery stay.
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], -1);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], -1);
}

// Status 0x23 means counter 2 and level 3. A full reading stores the counter as reported, but
// takes it as the known one only if none was stored. Comparing and logging is left to others here,
// unlike in judgeMsg, which does both for an acknowledgement.
void TestMyPackReading::fullReply_statusByte_setsCounterAndBattery()
{
    CMyPack pack;
    const QByteArray reply = GoldenFrames::Bytes("full_node5_status23");
    {
        CZEVExp exp(0);
        FullOutputs o;
        QCOMPARE(
            DecodeFull(pack, reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), o, exp),
            1);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_REPORTED], 2);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 2);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 3);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY], 3);
        // The displacement is the same as without a status, so the status does not shift the data
        // behind it.
        QVERIFY(Near(o.disp[0], 0.00124, 1e-7));
    }
    {
        // A stored counter stays for the exchange to compare.
        CZEVExp exp(0);
        exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART] = 1;
        FullOutputs o;
        QCOMPARE(
            DecodeFull(pack, reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), o, exp),
            1);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_REPORTED], 2);
        // The stored 1 and the reported 2 now differ. Overwriting the 1 here would lose the
        // evidence of the restart before anyone had compared the two.
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 1);
        QVERIFY(exp.m_Data.m_vecLog.isEmpty());
    }
}

// The reply carries no status. The stored 4, 2 and 4 must remain, as a missing status is no news
// about the box: it neither clears the values nor resets them to -1.
void TestMyPackReading::fullReply_equalLengthBytes_leaveCounterAndBattery()
{
    CMyPack pack;
    CZEVExp exp(0);
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART] = 4;
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL] = 2;
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_REPORTED] = 4;
    const QByteArray reply = GoldenFrames::Bytes("full_node5");
    FullOutputs o;
    QCOMPARE(
        DecodeFull(pack, reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), o, exp), 1);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 4);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_REPORTED], 4);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 2);
}

void TestMyPackReading::fullReply_forceSensorTest_loadFromForce()
{
    CMyPack pack;
    CZEVExp exp(0);
    // The mode comes from the settings and not from the reply. With type 1, the count of 400 is
    // converted by the force factor, giving 0.6 * 400 = 240, and there is no oil pressure to
    // report.
    exp.m_SetData.m_nYaLiType = 1;
    const QByteArray reply = GoldenFrames::Bytes("full_node5_force1");
    FullOutputs o;
    QCOMPARE(
        DecodeFull(pack, reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), o, exp), 1);
    QVERIFY(o.force[0] && !o.force[1] && !o.oil[0] && !o.oil[1]);
    for (int k = 0; k < 12; ++k)
        QVERIFY(!o.presence[k]);
    QVERIFY(Near(o.load, 240.0, 1e-4));
    QCOMPARE(o.pressure, 0.0f);
    QCOMPARE(o.AD, 400);
    QCOMPARE(o.forceValues[0], o.load);
}

// The quick decoder must give the same load and pressure as the full one for the same counts,
// since both rest on GetYali. Here 1800 gives 35 MPa, and two oil sensors with a mean of 1500 give
// 26.25 MPa.
void TestMyPackReading::quickReply_decodesGoldenFrames()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    {
        CZEVExp exp(0);
        const QByteArray reply = GoldenFrames::Bytes("quick_node5");
        FullOutputs o;
        QCOMPARE(DecodeQuick(pack, guard.Place(reply), reply.size(), o, exp), 1);
        QVERIFY(o.oil[0] && !o.oil[1] && !o.force[0] && !o.force[1]);
        QVERIFY(Near(o.load, 35.0 / 0.0315, 0.01));
        QVERIFY(Near(o.pressure, 35.0, 1e-4));
        QCOMPARE(o.AD, 1800);
    }
    {
        CZEVExp exp(0);
        const QByteArray reply = GoldenFrames::Bytes("quick_node5_oil12");
        FullOutputs o;
        QCOMPARE(DecodeQuick(pack, guard.Place(reply), reply.size(), o, exp), 1);
        QVERIFY(o.oil[0] && o.oil[1]);
        QVERIFY(Near(o.pressure, 26.25, 1e-4));
        QCOMPARE(o.AD, 1500);
        // Both slots receive the common load from the mean, so the counts of the single sensors
        // are no longer available after the call.
        QCOMPARE(o.oilValues[0], o.load);
        QCOMPARE(o.oilValues[1], o.load);
    }
}

void TestMyPackReading::presenceReply_decodesGoldenFrame()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("presence_node5");
    FullOutputs o;
    QCOMPARE(DecodePresence(pack, guard.Place(reply), reply.size(), o), 1);
    for (int k = 0; k < 16; ++k)
        QCOMPARE(o.presence[k], k < 4);
    QVERIFY(o.oil[0] && !o.oil[1] && !o.force[0] && !o.force[1]);
    // Channel 4 is present but has no gauge type, which shows that presence and type are taken
    // from separate bits and may differ.
    const int types[12] = {1, 2, 0, 6666, 6666, 6666, 6666, 6666, 6666, 6666, 6666, 6666};
    for (int k = 0; k < 12; ++k)
        QCOMPARE(o.types[k], types[k]);
    // Without a presence array nothing is decoded.
    FullOutputs none;
    // The presence array is checked before anything is written, so the other outputs stay as they
    // were as well.
    QCOMPARE(pack.UnpackMSG(guard.Place(reply), reply.size(), nullptr, none.oil, none.force, none.types,
                            &gCtrlInfo),
             0);
    QVERIFY(none.Untouched());
}

void TestMyPackReading::adReply_decodesGoldenFrame()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("ad_node5");
    int upper = -1;
    int lower = -1;
    // The upper AD point comes before the lower one in the argument list. Both are plain ints, so
    // a swap would pass the compiler.
    QCOMPARE(pack.UnpackMSG(guard.Place(reply), reply.size(), upper, lower), 1);
    QCOMPARE(upper, 3000);
    QCOMPARE(lower, 600);
}

// Each decoder is given a whole frame with the control byte of a different reply. It has to refuse
// by itself, even when judgeMsg has not been asked first. One FullOutputs serves for both calls,
// as a correct refusal leaves it unchanged.
void TestMyPackReading::decoders_wrongControlByte_leaveOutputsUntouched()
{
    CMyPack pack;
    CZEVExp exp(0);
    QByteArray full = GoldenFrames::Bytes("full_node5_status23");
    full[4] = 0x09;
    FullOutputs o;
    QCOMPARE(DecodeFull(pack, reinterpret_cast<const unsigned char*>(full.constData()), full.size(), o, exp),
             0);
    QVERIFY(o.Untouched());
    // The frame did contain a status, so a level of -1 shows that the control byte is checked
    // before the status is used.
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], -1);
    QByteArray quick = GoldenFrames::Bytes("quick_node5");
    quick[4] = 0x0B;
    QCOMPARE(
        DecodeQuick(pack, reinterpret_cast<const unsigned char*>(quick.constData()), quick.size(), o, exp),
        0);
    QVERIFY(o.Untouched());
    QByteArray ad = GoldenFrames::Bytes("ad_node5");
    ad[4] = 0x0B;
    int upper = -1;
    int lower = -1;
    QCOMPARE(pack.UnpackMSG(reinterpret_cast<const unsigned char*>(ad.constData()), ad.size(), upper, lower),
             0);
    QCOMPARE(upper, -1);
    QCOMPARE(lower, -1);
}

// The frames differ in length because they carry different numbers of values, with or without a
// status. The decoder column selects the wrapper in the test's switch.
void TestMyPackReading::decoders_everyTruncation_failsAndLeavesOutputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("decoder"); // 0 full, 1 quick, 2 presence, 3 AD
    QTest::newRow("full") << "full_node5" << 0;
    QTest::newRow("fullStatus") << "full_node5_status23" << 0;
    QTest::newRow("fullForce") << "full_node5_force1" << 0;
    QTest::newRow("quick") << "quick_node5" << 1;
    QTest::newRow("quick2") << "quick_node5_oil12" << 1;
    QTest::newRow("presence") << "presence_node5" << 2;
    QTest::newRow("ad") << "ad_node5" << 3;
}

void TestMyPackReading::decoders_everyTruncation_failsAndLeavesOutputs()
{
    QFETCH(QString, name);
    QFETCH(int, decoder);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes(qPrintable(name));
    // An empty reply would skip the loop below, and none of the cuts would be tested.
    QVERIFY(!reply.isEmpty());
    for (int n = 0; n < reply.size(); ++n) {
        // A new test object for each length, so that a change made at one length cannot be hidden
        // by, or blamed on, another.
        CZEVExp exp(0);
        exp.m_ExpParaTmp.m_nFanXiang[0] = 1;
        FullOutputs o;
        int upper = -1;
        int lower = -1;
        // The cut ends at the guard page. A decoder that works out the number of values from the
        // presence bits and reads them before checking n would crash here.
        const unsigned char* p = guard.Place(reply, n);
        int r = -1;
        switch (decoder) {
        case 0:
            r = DecodeFull(pack, p, n, o, exp);
            break;
        case 1:
            r = DecodeQuick(pack, p, n, o, exp);
            break;
        case 2:
            r = DecodePresence(pack, p, n, o);
            break;
        default:
            r = pack.UnpackMSG(p, n, upper, lower);
            break;
        }
        QCOMPARE(r, 0);
        QVERIFY2(o.Untouched(), qPrintable(QStringLiteral("outputs written at length %1").arg(n)));
        QCOMPARE(upper, -1);
        QCOMPARE(lower, -1);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], -1);
        QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], -1);
        // GetYali replaces the default a = 1 on its first oil conversion. Finding 1 still there
        // shows that the frame was refused before any value was converted.
        QCOMPARE(exp.m_SetData.m_conv.m_fA, 1.0f); // no conversion ran
    }
    // The whole frame, at the guard, decodes.
    CZEVExp exp(0);
    FullOutputs o;
    int upper = -1;
    int lower = -1;
    const unsigned char* p = guard.Place(reply);
    int r = 0;
    switch (decoder) {
    case 0:
        r = DecodeFull(pack, p, reply.size(), o, exp);
        break;
    case 1:
        r = DecodeQuick(pack, p, reply.size(), o, exp);
        break;
    case 2:
        r = DecodePresence(pack, p, reply.size(), o);
        break;
    default:
        r = pack.UnpackMSG(p, reply.size(), upper, lower);
        break;
    }
    // The complete frame must pass at the same position, which shows that the refusals were due to
    // the missing bytes and not to the frame itself.
    QCOMPARE(r, 1);
}

void TestMyPackReading::fullReply_lengthByteShorterThanPresence_isGarbled()
{
    // Presence bits announce four values, the length byte room for three: the
    // last value would be the checksum.
    CMyPack pack;
    CZEVExp exp(0);
    QByteArray reply = GoldenFrames::Bytes("full_node5");
    // A length of 16 covers the control byte, the address, two presence bytes and three type
    // bytes, which leaves 9 bytes, or three values. Both length bytes are changed so that they
    // still agree. The array keeps its size, so the contradiction is only in the length.
    reply[1] = 0x10;
    reply[2] = 0x10;
    FullOutputs o;
    QCOMPARE(
        DecodeFull(pack, reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), o, exp), 0);
    QVERIFY(o.Untouched());
    // One more present channel than the frame carries.
    QByteArray more = GoldenFrames::Bytes("full_node5");
    // Byte 7 holds channels 1 to 8, and 0x0F announces channels 1 to 4 where the frame has values
    // for three. The oil value would then be read as channel 4, and the checksum as part of the
    // oil value.
    more[7] = 0x0F;
    QCOMPARE(DecodeFull(pack, reinterpret_cast<const unsigned char*>(more.constData()), more.size(), o, exp),
             0);
    QVERIFY(o.Untouched());
}

void TestMyPackReading::decoders_randomBytes_failWithoutReadingPastFrame()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    QRandomGenerator rng(7);
    // One test object serves all rounds, so reading windows, battery values and coefficients carry
    // over from one frame to the next, as they would during a running test.
    CZEVExp exp(0);
    // The kind judgeMsg gives for each decoder's reply, in the order full, quick, presence, AD.
    // The decoder number used as index is the same as in the switch below and has to stay in step
    // with it.
    const int expected[4] = {2, 7, 1, 6};
    for (int round = 0; round < 4000; ++round) {
        QByteArray bytes(int(rng.bounded(64)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        const unsigned char* p = guard.Place(bytes);
        const int n = bytes.size();
        FullOutputs o;
        int upper = -1;
        int lower = -1;
        const int decoder = round % 4;
        // As the exchanges take them: the kind first, then the decoder.
        int addr = 0;
        const bool kindOk = pack.judgeMsg(p, n, addr, nullptr) == expected[decoder];
        int r = 0;
        switch (decoder) {
        case 0:
            r = DecodeFull(pack, p, n, o, exp);
            break;
        case 1:
            r = DecodeQuick(pack, p, n, o, exp);
            break;
        case 2:
            r = DecodePresence(pack, p, n, o);
            break;
        default:
            r = pack.UnpackMSG(p, n, upper, lower);
            break;
        }
        // The condition is on both steps together: for random bytes, it must not happen that
        // judgeMsg names the matching kind and the decoder then also accepts the frame.
        QVERIFY(!(kindOk && r == 1));
    }
    // Random bodies behind a valid head: decoded or refused, never read past.
    for (int round = 0; round < 4000; ++round) {
        // bounded(8, 64) gives 8 to 63 bytes, enough for the head that is written into them.
        QByteArray bytes(int(rng.bounded(8, 64)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        const int decoder = round % 4;
        // The control bytes in the same decoder order. With a valid head the frames get beyond the
        // first checks, so the random length, presence and type bytes are what is tested.
        const unsigned char control[4] = {0x0B, 0x09, 0x05, 0x0A};
        bytes[0] = char(0x68);
        bytes[3] = char(0x68);
        bytes[4] = char(control[decoder]);
        const unsigned char* p = guard.Place(bytes);
        const int n = bytes.size();
        FullOutputs o;
        int upper = -1;
        int lower = -1;
        int r = 0;
        switch (decoder) {
        case 0:
            r = DecodeFull(pack, p, n, o, exp);
            break;
        case 1:
            r = DecodeQuick(pack, p, n, o, exp);
            break;
        case 2:
            r = DecodePresence(pack, p, n, o);
            break;
        default:
            r = pack.UnpackMSG(p, n, upper, lower);
            break;
        }
        QVERIFY(r == 0 || r == 1);
        // A refusal must be complete. A decoder that stored the presence flags and then found too
        // few bytes would return 0 with outputs half written.
        if (r == 0)
            QVERIFY(o.Untouched());
        // Whatever the random counts and types were, load and pressure must be real numbers. After
        // a refusal, or for the decoders that do not set them, they still hold -777, which passes
        // as well.
        QVERIFY(std::isfinite(o.load) && std::isfinite(o.pressure));
    }
}

// The conversions need no window system, so a main() with QCoreApplication is enough. The included
// moc output belongs to the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestMyPackReading)
#include "tst_mypack_reading.moc"
