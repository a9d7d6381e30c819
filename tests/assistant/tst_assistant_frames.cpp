// Frames of the assistant link, byte for byte as the link defines them, and
// the walk that finds the phone's task in what arrived.
#include "AssistantBytes.h"
#include "CAssistantPack.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGbText.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "MyPackData.h"
#include "QAssitantLoadCtrl.h"
#include "TestRoot.h"

#include <QTextCodec>
#include <QtTest>

#include <cstring>

// Builds frames with CAssistantPack and compares them with bytes written out by hand, so a moved
// field, a wrong byte order or a wrong sum shows at once. The frames built here share a 31-byte
// head: kind, sub-kind, task number, sixteen bytes of pile name, counters, body length at 27, then
// the sum of the head at 29 and of the body at 30. Data flows the other way in the last tests,
// where raw bytes go through FindTask, TaskPile and ReadReply. Most tests need only a local
// buffer, but the parameter frame test also goes through the global document table.
class TestAssistantFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void getCS_data();
    void getCS();
    void encoders_littleEndianAndCutText();
    void heartbeat_isTheDocumentedFrame();
    void dataFrame_firstReading();
    void dataFrame_record256_sequenceZero();
    void stage_data();
    void stage();
    void dataFrame_channelAboveSensorNum_isNoValue();
    void logFrame_gaugeIndex_data();
    void logFrame_gaugeIndex();
    void logFrame_layout();
    void paraText_wholeString();
    void paraText_quotesEscaped_jackCountByType();
    void paraAndEndFrame_differOnlyInSubKindAndSum();
    void paraFrame_textTooLong_buildsNothing();
    void taskWalk_data();
    void taskWalk();
    void taskPile_cutOnWholeCharacters();
    void replies_shortOrLong();

private:
    TestRoot* m_root = nullptr;
    // Passed by address to CClock::Set, so the clock lives as long as the test object and must be
    // taken out again before that object goes.
    CManualClock m_clock{QDateTime(QDate(2021, 3, 4), QTime(9, 0, 0))};
};

void TestAssistantFrames::initTestCase()
{
    // The root is made and checked before any test runs, since slots run in the order they are
    // declared and this one always comes first.
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    CClock::Set(&m_clock);
}

void TestAssistantFrames::cleanupTestCase()
{
    // The global clock still points at m_clock here. Clearing it first keeps later code from
    // reading a member of a test object that is gone.
    CClock::Set(nullptr);
    delete m_root;
}

void TestAssistantFrames::getCS_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sum");
    // 0x61 + 0x62 + 0x63 is 294, and the sum keeps only the low eight bits: 294 - 256 = 38.
    QTest::newRow("abc") << QByteArray("abc") << 38;
    QTest::newRow("none") << QByteArray() << 0;
    // 255 + 255 + 2 = 512, an exact multiple of 256, so the sum comes round to 0, the same as for
    // no bytes.
    QTest::newRow("wraps") << Hex("ff ff 02") << 0;
}

void TestAssistantFrames::getCS()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sum);
    QCOMPARE(int(CMyPackData::GetCS(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size())),
             sum);
}

void TestAssistantFrames::encoders_littleEndianAndCutText()
{
    // Each PackData call returns the width of the field it filled, which lets a caller step its
    // offset by the result. The low byte goes first: 0x12345678 leaves as 78 56 34 12, and the
    // short -2, held as 0xfffe, as fe ff.
    unsigned char b[16] = {};
    QCOMPARE(CMyPackData::PackData(b, 0x12345678, 4), 4);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(b), 4), Hex("78 56 34 12"));
    QCOMPARE(CMyPackData::PackData(b, static_cast<short>(-2), 2), 2);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(b), 2), Hex("fe ff"));
    QCOMPARE(CMyPackData::PackData(b, 1.5f, 4), 4);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(b), 4), Hex("00 00 c0 3f"));
    // With 0x55 everywhere beforehand, the zero that closes the text can only come from PackData,
    // and the 0x55 still in the fifth byte shows that nothing was written past the field of 4.
    std::memset(b, 0x55, sizeof(b));
    // "表" is two bytes in GB2312 (b1 ed): a field of 3 holds "1" and one
    // whole character, never half of the second one.
    QCOMPARE(CMyPackData::PackData(b, QString::fromUtf8("1表表"), 4), 4);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(b), 5), Hex("31 b1 ed 00 55"));
}

void TestAssistantFrames::heartbeat_isTheDocumentedFrame()
{
    unsigned char b[CAssistantPack::BUF_LEN];
    // Filled with a value the frame does not contain, so a byte that Heartbeat left unset would
    // show up as 0x77. The frame has no body: byte 29 holds 0 + 8 = 8 and byte 30, the sum of
    // nothing, is 0.
    std::memset(b, 0x77, sizeof(b));
    QCOMPARE(CAssistantPack::Heartbeat(b), 31);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(b), 31), Hex("00 08 *27x00 08 00"));
}

namespace {

// Gives every load and unload interval a value, with the two lists unlike each other from the
// first entry on, so the parameter text shows if they were swapped.
void SetIntervals(CZEVExp& exp)
{
    const int load[9] = {5, 5, 10, 15, 15, 30, 30, 30, 30};
    const int unload[9] = {15, 15, 30, 30, 60, 60, 60, 60, 60};
    for (int k = 0; k < 9; ++k) {
        exp.m_SetData.m_nJiaZaiTime[k] = load[k];
        exp.m_SetData.m_nXieZaiTime[k] = unload[k];
    }
}

// Copies the bytes out of the buffer, so the result stays as it was even if the buffer is filled
// again. The caller answers for n staying inside the buffer.
QByteArray Frame(const unsigned char* b, int n)
{
    return QByteArray(reinterpret_cast<const char*>(b), n);
}

} // namespace

// Checks the whole data frame against a head and body built by hand. The body is 4 bytes of record
// number, 20 of time with its zero, 4 of stage, 12 of load and 16 * 4 of displacement: 104 in all,
// and 31 + 104 = 135.
void TestAssistantFrames::dataFrame_firstReading()
{
    Data_Struct r;
    r.fKongZai = 0;
    r.strTime = QStringLiteral("2021-03-04 08:30:00");
    r.fHeZai = 1.5f;
    r.fYouYa = 2.25f;
    for (int k = 0; k < 16; ++k)
        r.fWeiYi[k] = 0.5f;
    // Channel 3 is off although it lies within the sensor count, and entries not listed start as
    // false. Both ways of having no value, switched off and beyond the count, therefore appear in
    // one frame.
    bool shown[16] = {true, true, false, true};
    const int intervals[9] = {5, 5, 10, 15, 15, 30, 30, 30, 30};
    // A single reading is the smallest history with a stage: direction 1, stage 1 and no minutes
    // yet, which gives the 01 01 00 00 in the body.
    const CAssistantPack::Stage stage = CAssistantPack::StageOf({0.0f}, intervals, intervals);
    unsigned char b[CAssistantPack::BUF_LEN];
    QCOMPARE(
        CAssistantPack::DataFrame(b, 7, QStringLiteral("A12"), 0, r, stage, 1, shown, 4, QDate(2021, 3, 4)),
        135);

    // The last two bytes are the body length, low byte first: 104 is 0x68, hence 68 00. With them
    // the head is 29 bytes long, just what the first sum covers.
    QByteArray head = Hex("02 06 07 00 00 00 41 31 32 *13x00 01 00 00 01 00 68 00");
    QByteArray body = Hex("01 00 00 00") + QByteArray("2021-03-04 08:30:00") + Hex("00") +
                      Hex("01 01 00 00") +                         // direction 1, stage 1, 0 minutes
                      Hex("00 00 00 00 00 00 c0 3f 00 00 10 40") + // load 0, 1.5, 2.25
                      Hex("00 00 00 3f 00 00 00 3f 00 00 7a c4 00 00 00 3f"); // channels 1-4
    for (int k = 4; k < 16; ++k)
        body += Hex("00 00 7a c4"); // -1000.0: beyond the four shown channels
    // The order matters: the head sum is taken over the 29 bytes before it and becomes byte 29,
    // then the body sum is added as byte 30. Neither sum covers the other.
    head += static_cast<char>(Sum8(head, 0, 29));
    head += static_cast<char>(Sum8(body, 0, body.size()));
    QCOMPARE(Frame(b, 135), head + body);
}

void TestAssistantFrames::dataFrame_record256_sequenceZero()
{
    Data_Struct r;
    r.strTime = QStringLiteral("10:29:14");
    const bool shown[16] = {};
    unsigned char b[CAssistantPack::BUF_LEN];
    // Index 255 counts from zero and is sent as record 256, which no longer fits in one byte, so a
    // number cut to its low byte would arrive as 0.
    CAssistantPack::DataFrame(b, 1, QStringLiteral("P"), 255, r, CAssistantPack::Stage(), 0, shown, 4,
                              QDate(2021, 3, 4));
    QCOMPARE(int(b[22]), 0);
    QCOMPARE(Frame(b + 31, 4), Hex("00 01 00 00")); // record 256
    // A time of day alone gets today's date in front.
    QCOMPARE(Frame(b + 35, 20), QByteArray("2021-03-04 10:29:14") + Hex("00"));
}

void TestAssistantFrames::stage_data()
{
    QTest::addColumn<QVector<float>>("loads");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("inStage");
    QTest::addColumn<int>("minutes");
    // The columns are the state after the last load in the list: direction 1 for loading and 0 for
    // unloading, the stage counted from 1, the readings taken in that stage, and the minutes held
    // in it.
    QTest::newRow("first reading") << QVector<float>{0} << 1 << 1 << 1 << 0;
    // The jump from 0 to 100 opens stage 2. Its three readings have two gaps between them, so the
    // minutes are the first two load intervals, 5 + 5 = 10.
    QTest::newRow("rise then holds") << QVector<float>{0, 100, 100, 100} << 1 << 2 << 3 << 10;
    // The drop to 150 opens a stage with direction 0, and one repeat adds the first unload
    // interval, 15. The load table would have given 5.
    QTest::newRow("fall, held once") << QVector<float>{200, 200, 150, 150} << 0 << 2 << 2 << 15;
    QTest::newRow("fall, just entered") << QVector<float>{200, 200, 150} << 0 << 2 << 1 << 0;
    // A step of exactly 1.0 stays in the stage but ends the count of minutes.
    QTest::newRow("step of one") << QVector<float>{0, 100, 101} << 1 << 2 << 2 << 0;
    // Eleven readings of 50 make ten gaps, one more than the table has entries. The last entry is
    // used again, so the sum is 50 + 5 * 30 = 200 and nothing is read beyond index 8.
    QTest::newRow("long hold uses the ninth interval")
        << QVector<float>{0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50} << 1 << 2 << 11
        << (5 + 5 + 10 + 15 + 15 + 30 + 30 + 30 + 30 + 30);
}

// Feeds each history to StageOf together with both tables; which table counts depends on the
// direction it finds.
void TestAssistantFrames::stage()
{
    QFETCH(QVector<float>, loads);
    const int load[9] = {5, 5, 10, 15, 15, 30, 30, 30, 30};
    const int unload[9] = {15, 15, 30, 30, 60, 60, 60, 60, 60};
    const CAssistantPack::Stage s = CAssistantPack::StageOf(loads, load, unload);
    QTEST(s.nDirection, "direction");
    QTEST(s.nStage, "stage");
    QTEST(s.nInStage, "inStage");
    QTEST(s.nMinutes, "minutes");
}

void TestAssistantFrames::dataFrame_channelAboveSensorNum_isNoValue()
{
    Data_Struct r;
    // Each channel gets its own number, so a value read from a neighbouring channel could not pass
    // for the right one.
    for (int k = 0; k < 16; ++k)
        r.fWeiYi[k] = float(k + 1);
    bool shown[16];
    for (bool& s : shown)
        s = true;
    unsigned char b[CAssistantPack::BUF_LEN];
    CAssistantPack::DataFrame(b, 1, QStringLiteral("P"), 0, r, CAssistantPack::Stage(), 0, shown, 8,
                              QDate(2021, 3, 4));
    // Displacements begin at 31 + 4 + 20 + 4 + 12 = 71, four bytes each. Channel 8 is thus at 99
    // and channel 9 at 103, where -1000.0 stands although its shown flag is true: the count of 8
    // wins over the flag.
    QCOMPARE(Frame(b + 71 + 4 * 7, 4), Hex("00 00 00 41")); // channel 8: 8.0
    QCOMPARE(Frame(b + 71 + 4 * 8, 4), Hex("00 00 7a c4")); // channel 9: beyond SENSORNUM
}

void TestAssistantFrames::logFrame_gaugeIndex_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gauge");
    // The digit after 表 counts from 1 and the index from 0, so 表3 gives 2. An index comes back
    // only for kind 2 with a gauge from 1 to 8; the same text under kind 1, or 表9, gives 255.
    QTest::newRow("corrected 表3") << 2 << QString::fromUtf8("表3读数修正") << 2;
    QTest::newRow("corrected 表8") << 2 << QString::fromUtf8("表8") << 7;
    QTest::newRow("set-up 表3") << 1 << QString::fromUtf8("表3读数修正") << 255;
    QTest::newRow("corrected 表9") << 2 << QString::fromUtf8("表9") << 255;
}

void TestAssistantFrames::logFrame_gaugeIndex()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    Log_Struct e;
    e.nType = kind;
    e.strText = text;
    QTEST(CAssistantPack::GaugeIndex(e), "gauge");
}

void TestAssistantFrames::logFrame_layout()
{
    Log_Struct e;
    e.nType = 2;
    e.strText = QString::fromUtf8("表2");
    e.strTime = QStringLiteral("2021-03-04 08:31:00");
    e.fOld = 1.5f;
    e.fNew = 2.25f;
    unsigned char b[CAssistantPack::BUF_LEN];
    QCOMPARE(CAssistantPack::LogFrame(b, 7, QStringLiteral("A12"), e, 9, QDate(2021, 3, 4)), 96);
    QByteArray head = Hex("03 06 07 00 00 00 41 31 32 *13x00 00 00 00 09 00 41 00");
    // The first 13 bytes end with the old and new values as floats, 1.5 and 2.25. The time takes
    // 20 with its zero and the text a fixed 32, padded with zeros: 13 + 20 + 32 = 65, sent as 41
    // 00 in the head.
    QByteArray body = Hex("01 00 00 00 02 00 00 c0 3f 00 00 10 40") + QByteArray("2021-03-04 08:31:00") +
                      Hex("00 b1 ed 32 *29x00");
    head += static_cast<char>(Sum8(head, 0, 29));
    head += static_cast<char>(Sum8(body, 0, body.size()));
    QCOMPARE(Frame(b, 96), head + body);
}

namespace {

// A test whose every value the parameter text reads is set here.
void FillParameters(CZEVExp& exp)
{
    CSetInit& i = exp.m_SetInit;
    i.m_nExpType = 0;
    i.m_strDate = QStringLiteral("2021-03-04");
    i.m_strTime = QStringLiteral("08:30:00");
    i.m_fLongitude = 114.25f;
    i.m_fLatitude = 22.5f;
    i.m_fPileLen = 12.5f;
    i.m_fPileD = 0.8f;
    i.m_nPlateShape = 1;
    i.m_fArea = 0.5f;
    CSetData& d = exp.m_SetData;
    d.m_fMaxLoad = 3000.0f;
    d.m_nQuick = 0;
    d.m_nJiTime = 60;
    SetIntervals(exp);
    d.m_fAllowDown = 20.0f;
    // Picks which converter the jack count comes from: type 0 takes the 2 of m_conv, type 1 the 3
    // of m_convYaLi. The counts differ so that the text tells which was read.
    d.m_nYaLiType = 0;
    d.m_conv.m_nQianNum = 2;
    d.m_convYaLi.m_nQianNum = 3;
    d.m_conv.m_fNeiJing = 320.0f;
    d.m_fMaxChenJiang = 40.0f;
    d.m_bKPa = false;
    d.m_conv.m_fA = 0.25f;
    d.m_conv.m_fB = -1.5f;
    d.m_conv.m_fQianLi = 2500000.0f;
    d.m_convYaLi.m_fXiShu = 1.0f;
    d.m_convYaLi.m_fRange = 5000.0f;
    CSetSensor& s = exp.m_SetSensor;
    // The three flag patterns differ, so swapped arrays would show: m_bUsed gives four ones and
    // m_bExist three. m_bFangXiang comes out reversed, as true on channel 2 alone prints 0 there
    // and 1 elsewhere.
    for (int k = 0; k < 16; ++k) {
        s.m_bChannel[k] = true;
        s.m_bUsed[k] = k < 4;
        s.m_bFangXiang[k] = k == 1;
        s.m_bExist[k] = k < 3;
    }
    exp.m_SetGPRS.m_strSerialNo = QString();
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("YQ01");
}

} // namespace

void TestAssistantFrames::paraText_wholeString()
{
    CZEVExp exp(0);
    FillParameters(exp);
    // Compared as one string rather than parsed, so the leading space, the order of the keys and
    // the look of the numbers are all held fixed: 3000 stays plain while 2500000 becomes 2.5e+06.
    // Date and time are joined by one space.
    const QString expected = QString::fromUtf8(
        " {\"实验方法\":0,\"流水号\":\"\",\"试桩编号\":\"A12\",\"测试日期\":\"2021-03-04 08:30:00\","
        "\"最大荷载\":3000,\"工地经度\":114.25,\"工地纬度\":22.5,\"记录次数\":4,\"预分级数\":10,"
        "\"是否快速加载\":0,\"每级测试时间\":60,\"加载间隔\":[5,5,10,15,15,30,30,30,30],"
        "\"卸载间隔\":[15,15,30,30,60,60,60,60,60],\"每次卸载级数\":2,\"加载方式\":1,\"补载开关\":1,"
        "\"允许掉载值\":20,\"千斤顶数量\":2,\"千斤顶内径\":320,\"最大允许沉降量\":40,"
        "\"位移传感器用途\":[1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0],"
        "\"位移传感器编号\":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16],"
        "\"位移传感器方向\":[1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1],\"压力测试通道\":\"P1\","
        "\"压力传感器类型\":0,\"压力传感器编号\":\"No5678\","
        "\"位移传感器使用情况\":[1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0],\"压力传感器编号\":\"No5678\","
        "\"实验单位\":0,\"桩长\":12.5,\"桩径\":0.8,\"承压板形状\":1,\"承压板面积\":0.5,"
        "\"千斤顶率定系数a\":0.25,\"千斤顶率定系数b\":-1.5,\"千斤顶额定出力\":2.5e+06,"
        "\"力传感器修正系数\":1,\"力传感器量程\":5000,\"厂家编号\":\"VKT\",\"设备编号\":\"YQ01\"}");
    QCOMPARE(CAssistantPack::ParaText(exp, QStringLiteral("A12")), expected);
}

void TestAssistantFrames::paraText_quotesEscaped_jackCountByType()
{
    CZEVExp exp(0);
    FillParameters(exp);
    // Holds both characters that would break a quoted value. Each gains a backslash, so L"1\2 goes
    // out as L\"1\\2.
    exp.m_SetGPRS.m_strSerialNo = QStringLiteral("L\"1\\2");
    exp.m_SetData.m_nYaLiType = 1;
    const QString text = CAssistantPack::ParaText(exp, QStringLiteral("A\"12"));
    QVERIFY(text.contains(QString::fromUtf8("\"流水号\":\"L\\\"1\\\\2\",")));
    QVERIFY(text.contains(QString::fromUtf8("\"试桩编号\":\"A\\\"12\",")));
    QVERIFY(text.contains(QString::fromUtf8("\"千斤顶数量\":3,")));
}

void TestAssistantFrames::paraAndEndFrame_differOnlyInSubKindAndSum()
{
    CZEVExp* exp = new CZEVExp(0);
    FillParameters(*exp);
    // PacketPara is given no document, so it has to be put in the global table and made current
    // first. The table only borrows it: the entry is cleared before the delete at the end.
    pZEVExp[0] = exp;
    gCtrlInfo.m_nCurExp = 0;
    QAssitantLoadCtrl ctrl;
    const QByteArray task = Hex("00 01 07 00 00 00 41 31 32 *22x00");
    // The controller takes the task's pile name from this frame, and the frames it packs
    // afterwards carry it, so the task must be parsed before PacketPara is called.
    ctrl.ParseTaskTag(reinterpret_cast<const unsigned char*>(task.constData()), task.size());
    QCOMPARE(ctrl.TaskPile(), QStringLiteral("A12"));
    unsigned char para[CAssistantPack::BUF_LEN];
    unsigned char end[CAssistantPack::BUF_LEN];
    const int n = ctrl.PacketPara(para, false);
    QCOMPARE(ctrl.PacketPara(end, true), n);
    const QByteArray text =
        CGbText::Codec()->fromUnicode(CAssistantPack::ParaText(*exp, QStringLiteral("A12")));
    QCOMPARE(n, 31 + text.size());
    QCOMPARE(Frame(para + 31, text.size()), text);
    QCOMPARE(Frame(para, 29), Hex("01 06 07 00 00 00 41 31 32 *13x00 00 00 00 00 00") +
                                  QByteArray(1, char(text.size() & 0xFF)) +
                                  QByteArray(1, char(text.size() >> 8)));
    QCOMPARE(int(para[30]), int(Sum8(text, 0, text.size())));
    QCOMPARE(int(end[1]), 7);
    // The sub-kind goes from 6 to 7 and is part of the summed head, so the head sum grows by
    // exactly one. The text is the same, which leaves byte 30 alone.
    QCOMPARE(int(end[29]), int(para[29]) + 1);
    for (int i = 0; i < n; ++i)
        if (i != 1 && i != 29)
            QCOMPARE(end[i], para[i]);
    pZEVExp[0] = nullptr;
    delete exp;
}

void TestAssistantFrames::paraFrame_textTooLong_buildsNothing()
{
    unsigned char b[CAssistantPack::BUF_LEN];
    // The limit is on the whole frame: 31 + 4969 = 5000 is still built, one byte more gives 0 and
    // no frame.
    QCOMPARE(CAssistantPack::ParaFrame(b, 1, QString(), 0, QByteArray(4969, 'x'), false), 5000);
    QCOMPARE(CAssistantPack::ParaFrame(b, 1, QString(), 0, QByteArray(4970, 'x'), false), 0);
}

void TestAssistantFrames::taskWalk_data()
{
    // The blank after A12 belongs to the pile field, so the A12 expected in taskWalk also shows
    // that trailing blanks and zeros are dropped.
    const QByteArray task = Hex("00 01 07 00 00 00 41 31 32 20 *12x00 *9x00");
    const QByteArray reply = Hex("02 05 *27x00 00 00");
    // A length of 3 at byte 27 makes this frame 31 + 3 = 34 bytes, the distance the walk must step
    // to reach what follows.
    const QByteArray bodied = Hex("05 05 *25x00 03 00 00 00") + QByteArray("xyz");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("keepFrom"); // found: where the task begins
    QTest::newRow("whole task") << task << true << true << 0;
    QTest::newRow("reply then task") << reply + task << true << true << 31;
    QTest::newRow("bodied frame then task") << bodied + task << true << true << 34;
    // A task is seen on its number and pile (22 bytes); any other head is
    // kept for the next arrival until it is whole.
    QTest::newRow("task head cut at 25") << task.left(25) << true << false << 0;
    QTest::newRow("task head cut at 22") << task.left(22) << true << false << 0;
    // Kind, sub-kind, number and pile take 2 + 4 + 16 = 22 bytes. At 21 the pile is not complete,
    // so the task is not reported and its bytes are kept from 0.
    QTest::newRow("task head cut at 21") << task.left(21) << false << false << 0;
    QTest::newRow("reply, then half a task") << reply + task.left(20) << false << false << 31;
    QTest::newRow("reply, then 22 bytes of a task") << reply + task.left(22) << true << false << 31;
    QTest::newRow("reply cut at 25") << reply.left(25) << false << false << 0;
    // A body running past the end is not carried into the next arrival.
    QTest::newRow("body cut") << bodied.left(32) << false << false << 32;
    // The length is 0x03e8 = 1000, but only 31 bytes follow. They count as body, so the task among
    // them is not seen and all 62 bytes are dropped.
    QTest::newRow("head with a long body, then task")
        << Hex("00 00 *25x00 e8 03 00 00") + task << false << false << 62;
    QTest::newRow("length out of step") << Hex("02 05 *25x00 ff 7f 00 00") + task << false << false << 62;
}

void TestAssistantFrames::taskWalk()
{
    QFETCH(QByteArray, bytes);
    const CAssistantPack::TaskScan scan = CAssistantPack::FindTask(bytes);
    QTEST(scan.bFound, "found");
    // The place to go on from is nAt when a task was found and nKeepFrom when not. Number and pile
    // are checked even for a cut task, as both lie within its first 22 bytes.
    if (scan.bFound) {
        QTEST(scan.nAt, "keepFrom");
        QTEST(scan.bWhole, "whole");
        QCOMPARE(scan.nTask, 7);
        QCOMPARE(scan.strPile, QStringLiteral("A12"));
    } else {
        QTEST(scan.nKeepFrom, "keepFrom");
    }
}

void TestAssistantFrames::taskPile_cutOnWholeCharacters()
{
    // Sixteen blanks are a pile field with no name in it, which reads back as an empty string.
    QByteArray frame = Hex("00 01 09 00 00 00") + QByteArray(16, ' ') + QByteArray(9, '\0');
    QCOMPARE(CAssistantPack::TaskPile(reinterpret_cast<const unsigned char*>(frame.constData())), QString());
    // Sixteen bytes of eight two-byte characters read back whole.
    const QByteArray gb = CGbText::Codec()->fromUnicode(QString::fromUtf8("试桩试桩试桩试桩"));
    QCOMPARE(gb.size(), 16);
    // Sixteen bytes replace sixteen, so the rest of the frame stays in place. The name now fills
    // its field with no closing zero, and the reader has to stop at the width of the field.
    frame.replace(6, 16, gb);
    QCOMPARE(CAssistantPack::TaskPile(reinterpret_cast<const unsigned char*>(frame.constData())),
             QString::fromUtf8("试桩试桩试桩试桩"));
    QCOMPARE(CAssistantPack::TaskNumber(reinterpret_cast<const unsigned char*>(frame.constData())), 9);
}

void TestAssistantFrames::replies_shortOrLong()
{
    const QByteArray r = Hex("02 03 *20x00 05 00 00 0c 00 00 00 00 00");
    // The same bytes are announced as 30 long, one short of a head, and the kind -1 marks the
    // reply as not read.
    CAssistantPack::Reply reply =
        CAssistantPack::ReadReply(reinterpret_cast<const unsigned char*>(r.constData()), 30);
    QCOMPARE(reply.nKind, -1);
    reply = CAssistantPack::ReadReply(reinterpret_cast<const unsigned char*>(r.constData()), 31);
    QCOMPARE(reply.nKind, 2);
    QCOMPARE(reply.nCode, 3);
    QCOMPARE(reply.nSeq, 5);
    QCOMPARE(reply.nCounter, 12);
    // The head adds up to 2 + 3 + 5 + 12 = 22 while byte 29 holds 0. A wrong sum only clears the
    // flag; the other fields are still filled in, so a caller has to look at bSumOK itself.
    QVERIFY(!reply.bSumOK);
}

QTEST_GUILESS_MAIN(TestAssistantFrames)
#include "tst_assistant_frames.moc"
