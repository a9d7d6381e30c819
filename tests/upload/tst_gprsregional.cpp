/*
 * Checks the regional upload packets byte for byte, along with the rule that renumbers a refused
 * pile and the table of platform labels. A typical test fills a CZEVExp through Setup, adjusts a
 * few fields, has Build run one CGprsPack method into a zeroed buffer and compares the result with
 * bytes written out by hand. Build makes a new CGprsPack for each call, so what one packet passes
 * on to the next, such as log position, minute totals and level flags, lives in the CZEVExp.
 * Several tests therefore depend on the order of their Build calls. Send mode 1 yields the bare
 * regional body, and mode 0 wraps it in the maker's header and trailer.
 */
#include "CGprsPack.h"
#include "CGprsPlatforms.h"
#include "CGprsSchedule.h"
#include "CZEVExp.h"
#include "GprsFixture.h"
#include "GprsGolden.h"

#include <QtTest>

#include <QTextCodec>

#include <cstring>

using namespace GprsGolden;
using GprsFixture::Context;
using GprsFixture::Setup;

namespace {

// Selects the CGprsPack method that Build calls. AnHuiTest, ShangHaiFile and ShangHaiEnd ignore
// Build's index, and AnHuiRecord alone reads its mode.
enum Builder
{
    Nanjing,
    AnHuiTest,
    AnHuiRecord,
    ShangHaiFile,
    ShangHaiRecord,
    ShangHaiEnd,
    XuZhou
};

// Returns the packet as a byte array, with failure folded into its size: a negative result gives
// an empty array, while zero gives the single byte "x". A test that expects isEmpty() therefore
// proves a refusal and can't be satisfied by a builder that merely wrote nothing.
QByteArray Build(CZEVExp& exp, const CGprsContext& ctx, Builder which, int index = 0, int mode = 1,
                 bool* logIncluded = nullptr)
{
    unsigned char buf[1024];
    std::memset(buf, 0, sizeof buf);
    CGprsPack pack(exp, ctx);
    bool included = false;
    int n = -1;
    switch (which) {
    case Nanjing:
        n = pack.PackGPRSDataVezozEv(index, buf, sizeof buf, included);
        break;
    case AnHuiTest:
        n = pack.PackGPRSDataAnHuiTest(buf, sizeof buf);
        break;
    case AnHuiRecord:
        n = pack.PackGPRSDataAnHuiByPile(buf, sizeof buf, index, mode);
        break;
    case ShangHaiFile:
        n = pack.fn_p_SendFileShangHai(buf, sizeof buf);
        break;
    case ShangHaiRecord:
        n = pack.fn_p_SendDataShangHai(buf, sizeof buf, index);
        break;
    case ShangHaiEnd:
        n = pack.fn_p_SendEndShangHai(buf, sizeof buf);
        break;
    case XuZhou:
        n = pack.fn_p_SendDataXuZhou(buf, sizeof buf, index);
        break;
    }
    // Only the Nanjing builder sets this flag; after the other builders the caller reads false.
    if (logIncluded)
        *logIncluded = included;
    return n > 0 ? QByteArray(reinterpret_cast<const char*>(buf), n) : QByteArray(n < 0 ? 0 : 1, 'x');
}

QByteArray Gb(const QString& text)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(text);
}

// Writes each UTF-16 unit low byte first and adds no byte order mark, whatever the host's byte
// order: "S" becomes 53 00.
QByteArray Utf16le(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The maker's header of a wrapped regional body of the fixture test.
QByteArray WrapHead(const char* length)
{
    // The header is 72 bytes: 3 of mark, 4 of length at offset 3, 8 of fixed codes, then text
    // fields of 16, 24 and 16 bytes padded with spaces, and a last 01. The length is passed in as
    // hex, low byte first, and counts the whole packet including the two trailer bytes.
    return Ascii("VKT") + Hex(length) + Hex("00 00 02 03") + Ascii("000") + Hex("00") + Ascii("ZEV01") +
           Fill(' ', 11) + Ascii("SN123") + Fill(' ', 19) + Ascii("P7") + Fill(' ', 14) + Hex("01");
}

Log_Struct Row(const QString& text, const QString& time)
{
    Log_Struct e;
    e.strText = text;
    e.strTime = time;
    return e;
}

// Replaces all readings. Both load fields get the same value and the times are all equal, so level
// and elapsed-time results in these tests can't come from differences between the reading times.
void SetLoads(CZEVExp& exp, std::initializer_list<float> loads)
{
    exp.m_Data.m_vecData.clear();
    for (float l : loads) {
        Data_Struct r;
        r.fKongZai = l;
        r.fHeZai = l;
        r.strTime = QStringLiteral("2012-10-29 10:29:14");
        exp.m_Data.m_vecData.append(r);
    }
}

// The table of code names that XuZhouMethod is tested against. Slot 5 is a filler that
// xuzhou_methodCode blanks, so keep an unused name there.
QStringList Names()
{
    return {"GB50007-2011", "JGJ106-2014", "DBJ15-60-2008", "DBJ15-60-2008快速", "DGJ32-2012收敛", "n5", "n6",
            "n7",           "n8",          "JGJ79-2002"};
}

} // namespace

class TestGprsRegional : public QObject
{
    Q_OBJECT

private slots:
    void nanjing_record();
    void nanjing_noEvent_andLimits();
    void anhui_linkTest();
    void anhui_records();
    void shanghai_texts();
    void shanghai_levelsAndCounters();
    void xuzhou_record();
    void xuzhou_levelOpening();
    // Qt Test ties a slot to its rows by the _data suffix, so both names must change together.
    void xuzhou_methodCode_data();
    void xuzhou_methodCode();
    void pileNumber_rule_data();
    void pileNumber_rule();
    void platforms_labels();
};

void TestGprsRegional::nanjing_record()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetGPRS.m_nProtocol = 2;
    exp.m_SetData.m_nDecimals = 3; // the uploaded test's own decimals
    // The first row is passed over and the second is reported with its surrounding spaces trimmed,
    // leaving the third row for later.
    exp.m_Data.m_vecLog = {Row("压力屏蔽", "2012-10-29 11:30:00"), Row(" 暂停试验 ", "2012-10-29 11:40:00"),
                           Row("开始试验", "2012-10-29 11:50:00")};
    exp.m_nGprsLog = 0;
    bool included = false;
    // Reading 2 was measured at 399.75, which the record shows rounded to 400.
    const QByteArray p = Build(exp, Context(), Nanjing, 2, 1, &included);
    QCOMPARE(QString::fromLatin1(p.toHex(' ')),
             QString::fromLatin1(Gb(QStringLiteral("GPRSDT>P7|2012-10-29 11:59:14|400|400|"
                                                   "0.625|1.500|-2.250|3.000|||||"
                                                   "11:40:00暂停试验|0.031250,-0.500000|2-2-1|<GPRSDT"))
                                     .toHex(' ')));
    QVERIFY(included);
    QCOMPARE(exp.m_nGprsLog, 1); // stays on the event row

    // A time of day alone is dated today; loads under kPa are divided.
    exp.m_Data.m_vecData[2].strTime = QStringLiteral("11:59:14");
    exp.m_SetData.m_bKPa = true;
    exp.m_SetInit.m_fArea = 2.0f;
    // With an area of 2 the load 399.75 becomes 199.875 and is printed as 200.
    const QString t = QString::fromLatin1(Build(exp, Context(), Nanjing, 2));
    QVERIFY2(t.startsWith(QStringLiteral("GPRSDT>P7|2024-05-06 11:59:14|200|200|")), qPrintable(t));
}

void TestGprsRegional::nanjing_noEvent_andLimits()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetData.m_nDecimals = 2;
    // Neither row counts as an event here, so the search runs through both and leaves m_nGprsLog
    // at 2, one past the last row. Rows added later would be looked at from there.
    exp.m_Data.m_vecLog = {Row("压力屏蔽", "2012-10-29 11:30:00"), Row("开始试验!", "2012-10-29 11:31:00")};
    exp.m_nGprsLog = 0;
    // Starts at true so that the check below can pass only if the call really cleared it.
    bool included = true;
    const QString t = QString::fromLatin1(Build(exp, Context(), Nanjing, 1, 1, &included));
    // With no event the field is empty but its separator stays, so the position and the fields
    // after it keep their places.
    QCOMPARE(t, QStringLiteral("GPRSDT>P7|2012-10-29 11:29:14|400|402|0.00|0.00|0.00|0.00|||||"
                               "|0.031250,-0.500000|2-1-1|<GPRSDT"));
    QVERIFY(!included);
    QCOMPARE(exp.m_nGprsLog, 2);
    exp.m_Data.m_vecLog.clear();
    exp.m_nGprsLog = 0;
    Build(exp, Context(), Nanjing, 1, 1, &included);
    QVERIFY(!included);
    QCOMPARE(exp.m_nGprsLog, 0);

    unsigned char buf[400];
    CGprsPack pack(exp, Context());
    // Called directly because Build would turn the -1 into an empty array and hide the exact
    // value.
    QCOMPARE(pack.PackGPRSDataVezozEv(3, buf, sizeof buf, included), -1);

    // A pile number too long for the record is cut; the record keeps its end.
    exp.m_SetInit.m_strPile = QString(400, QLatin1Char('K'));
    const QByteArray p = Build(exp, Context(), Nanjing, 1);
    QVERIFY(p.size() <= 300);
    QVERIFY(p.startsWith("GPRSDT>KKKKKKKKKKKKKKKK|2012"));
    QVERIFY(p.endsWith("|2-1-1|<GPRSDT"));
}

void TestGprsRegional::anhui_linkTest()
{
    CZEVExp exp(0);
    Setup(exp);
    // An empty serial number still takes its full 16 bytes, all zero, so the pile number stays at
    // offset 20.
    exp.m_SetGPRS.m_strSerialNo.clear();
    exp.m_SetInit.m_strPile = QStringLiteral("A1");
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    // The last two bytes of the opening, 00 20, give the 32 bytes that follow: two fields of 16.
    const QByteArray bare = Hex("00 02 00 20") + Fill('\0', 16) + Ascii("A1") + Fill('\0', 14);
    QCOMPARE(Build(exp, ctx, AnHuiTest).toHex(' '), bare.toHex(' '));

    ctx.nSendMode = 0;
    exp.m_SetGPRS.m_strSerialNo = QStringLiteral("SN123");
    exp.m_SetInit.m_strPile = QStringLiteral("P7");
    // 6E is 110: 72 of header, 36 of body, the 46 mark and the checksum. The golden bytes stop
    // before the checksum, which is the sum of all 109 bytes ahead of it.
    const QByteArray golden = WrapHead("6E 00 00 00") + Hex("00 02 00 20") + Ascii("SN123") + Fill('\0', 11) +
                              Ascii("P7") + Fill('\0', 14) + Hex("46");
    const QByteArray p = Build(exp, ctx, AnHuiTest);
    QCOMPARE(p.size(), 110);
    QCOMPARE(p.left(109).toHex(' '), golden.toHex(' '));
    QCOMPARE(uchar(p.back()), Sum(golden));
}

void TestGprsRegional::anhui_records()
{
    CZEVExp exp(0);
    Setup(exp);
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    const QByteArray ids = Ascii("SN123") + Fill('\0', 11) + Ascii("P7") + Fill('\0', 14);
    // One state byte per channel, 16 in all, followed by 16 big-endian floats in the same order.
    // The tenth channel is in use and reads 2.0, hence the five zero floats (20 bytes) before it
    // and six (24 bytes) after.
    const QByteArray states = Hex("01 02 01 01 03 03 03 03 03 01 03 03 03 03 03 03");
    const QByteArray values = Hex("3F 20 00 00 3F C0 00 00 C0 10 00 00 40 40 00 00") + Fill('\0', 20) +
                              Hex("40 00 00 00") + Fill('\0', 24);
    // The length 80 is 128, the bytes after the 4-byte opening: 32 of names, 4 + 4 of loads, 8 of
    // time, 16 of states and 64 of values. The time is a big-endian count of milliseconds, with
    // the local clock taken as eight hours ahead of UTC: 11:59:14 is counted as 03:59:14.
    const QByteArray fresh = Hex("00 00 00 80") + ids + Hex("43 C8 00 00") // level load 400
                             + Hex("43 C7 E0 00")                          // measured 399.75
                             + Hex("00 00 01 3A AA AC 5E 50")              // 2012-10-29 11:59:14
                             + states + values;
    QCOMPARE(Build(exp, ctx, AnHuiRecord, 2, 1).toHex(' '), fresh.toHex(' '));
    // Mode 2 drops the level load and the time, 12 bytes, so its length is 74, which is 116
    // instead of 128.
    const QByteArray changed = Hex("00 01 00 74") + ids + Hex("43 C7 E0 00") + states + values;
    QCOMPARE(Build(exp, ctx, AnHuiRecord, 2, 2).toHex(' '), changed.toHex(' '));

    // One second after 08:00 on the first day of 1970 is 1000 ms.
    exp.m_Data.m_vecData[2].strTime = QStringLiteral("1970-01-01 08:00:01");
    // The time starts at offset 44, after 4 + 32 bytes of opening and names and two 4-byte loads.
    QCOMPARE(Build(exp, ctx, AnHuiRecord, 2, 1).mid(44, 8).toHex(' '),
             Hex("00 00 00 00 00 00 03 E8").toHex(' '));
    // 07:00 lies an hour before the 08:00 zero point, so the count goes negative and isn't held at
    // 0.
    QCOMPARE(CGprsPack::AnHuiMsecs(QDateTime(QDate(1970, 1, 1), QTime(7, 0, 0))), qint64(-3600000));

    // A channel not in use: state 3 and 0.0 whatever it reads.
    exp.m_SetSensor.m_bUsed[0] = false;
    const QByteArray off = Build(exp, ctx, AnHuiRecord, 2, 1);
    // States start at 52, right after the 8-byte time, and values at 68, after 16 states.
    QCOMPARE(uchar(off.at(52)), uchar(3));
    QCOMPARE(off.mid(68, 4), Fill('\0', 4));

    ctx.nSendMode = 0;
    // The wrapped golden reuses the bytes of changed, which were made with this channel on, so it
    // must be switched back first.
    exp.m_SetSensor.m_bUsed[0] = true;
    exp.m_Data.m_vecData[2].strTime = QStringLiteral("2012-10-29 11:59:14");
    const QByteArray wrapped = Build(exp, ctx, AnHuiRecord, 2, 2);
    // C2 is 194: 72 of header, 120 of body and 2 of trailer. The mode 1 body is 12 bytes longer,
    // which gives the 206 below.
    const QByteArray golden = WrapHead("C2 00 00 00") + changed + Hex("46");
    QCOMPARE(wrapped.size(), 194);
    QCOMPARE(wrapped.left(193).toHex(' '), golden.toHex(' '));
    QCOMPARE(uchar(wrapped.back()), Sum(golden));
    QCOMPARE(Build(exp, ctx, AnHuiRecord, 2, 1).size(), 206);
    QVERIFY(Build(exp, ctx, AnHuiRecord, 3, 1).isEmpty());
}

void TestGprsRegional::shanghai_texts()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("5");
    exp.m_SetData.m_nDecimals = 3;
    // Nonzero starting values make the three checks for 0 meaningful: building the file packet has
    // to reset the running totals for a new test.
    exp.m_nP7Minutes = 77;
    exp.m_nP7Base = 7;
    exp.m_nP7Level = 7;
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;

    const QByteArray file = Build(exp, ctx, ShangHaiFile);
    // These are the eight characters "STP3,5,;" at two bytes each.
    QCOMPARE(file.left(16).toHex(' '), Hex("53 00 54 00 50 00 33 00 2C 00 35 00 2C 00 3B 00").toHex(' '));
    QCOMPARE(file, Utf16le(QStringLiteral("STP3,5,;STP1,5,抗压,慢速,2,600,350,油压,1,P7,113.500000,22.250000,"
                                          "202405060900,2000;END")));
    QCOMPARE(exp.m_nP7Minutes, 0);
    QCOMPARE(exp.m_nP7Base, 0);
    QCOMPARE(exp.m_nP7Level, 0);
    exp.m_SetInit.m_nExpType = 1;
    exp.m_SetData.m_nQuick = 1;
    QVERIFY(Build(exp, ctx, ShangHaiFile).contains(Utf16le(QStringLiteral(",5,抗拔,快速,2,"))));

    exp.m_Data.m_vecZtable.resize(1); // the summary table has a row
    // Numbers after the two loads are level 2, elapsed 5 and total 10. The twelve channel fields
    // follow, with a plain 0 for a channel not in use and three decimals for the others.
    QCOMPARE(Build(exp, ctx, ShangHaiRecord, 2),
             Utf16le(QStringLiteral("STP2,5,113.500000,22.250000,201210291159,400,400,2,5,10,"
                                    "0.625,1.500,-2.250,3.000,0,0,0,0,0,2.000,0,0;END")));
    QCOMPARE(Build(exp, ctx, ShangHaiEnd), Utf16le(QStringLiteral("STP3,5,;END")));
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 3).isEmpty());

    // Wrapped: the maker's header, kind 0, around the text.
    ctx.nSendMode = 0;
    exp.m_SetInit.m_nExpType = 0;
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("ZEV01");
    const QByteArray text = Utf16le(QStringLiteral("STP3,ZEV01,;END"));
    // 68 is 104: 72 of header, 15 characters at two bytes each and 2 of trailer. A device number
    // of another length would change it.
    const QByteArray golden = WrapHead("68 00 00 00") + text + Hex("46");
    const QByteArray end = Build(exp, ctx, ShangHaiEnd);
    QCOMPARE(end.size(), 104);
    QCOMPARE(end.left(103).toHex(' '), golden.toHex(' '));
    QCOMPARE(uchar(end.back()), Sum(golden));

    // Device 88, no channel in use: twelve "0".
    ctx.nSendMode = 1;
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("88");
    for (bool& b : exp.m_SetSensor.m_bUsed)
        b = false;
    QVERIFY(
        Build(exp, ctx, ShangHaiRecord, 2).endsWith(Utf16le(QStringLiteral(",0,0,0,0,0,0,0,0,0,0,0,0;END"))));
}

void TestGprsRegional::shanghai_levelsAndCounters()
{
    CZEVExp exp(0);
    Setup(exp);
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    for (int& t : exp.m_SetData.m_nJiaZaiTime)
        t = 30;
    exp.m_Data.m_vecZtable.resize(1);
    // Two records of one level with E = 30 and 60, after T = 100 and a level
    // change at the first of them.
    SetLoads(exp, {0, 600, 600, 600});
    exp.m_nP7Minutes = 100;
    exp.m_nP7Level = 1;
    // Builds for readings 2 and 3 must stay in this order, because the totals are kept in exp
    // between them. The first gives 160 from the starting 100; the second adds the 30 by which E
    // grew from 30 to 60 and gives 190.
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 2).contains(Utf16le(QStringLiteral(",600,600,3,30,160,"))));
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 3).contains(Utf16le(QStringLiteral(",600,600,3,60,190,"))));

    // The same load reached while unloading: level -3.
    SetLoads(exp, {0, 600, 800, 600});
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 3).contains(Utf16le(QStringLiteral(",600,600,-3,"))));
    SetLoads(exp, {0, 500});
    // 500 is still level 2, where 600 gave 3: a part of a step doesn't count.
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 1).contains(Utf16le(QStringLiteral(",500,500,2,"))));
    // No summary row yet: no elapsed time. No level step: level 0.
    exp.m_Data.m_vecZtable.clear();
    exp.m_SetData.m_fStep = 0;
    SetLoads(exp, {0, 600, 600});
    QVERIFY(Build(exp, ctx, ShangHaiRecord, 2).contains(Utf16le(QStringLiteral(",600,600,0,0,"))));
}

void TestGprsRegional::xuzhou_record()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetData.m_nDecimals = 3;
    exp.m_Data.m_vecZtable.resize(1);
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    ctx.guiFanNames = Names();
    const QByteArray text = "Start_$$@@ZEV01|SN123|P7|11:59|400|100|0.625|1.500|-2.250|3.000||||||2.000|||"
                            "1.00|5||400|12.00|1|2|2|5|3@@End_$$";
    const QByteArray p = Build(exp, ctx, XuZhou, 2);
    // With this option malformed Base64 decodes to an empty array instead of having its bad
    // characters skipped, so damage can't pass unseen. The next check also fixes the padding and
    // the absence of line breaks.
    QCOMPARE(QByteArray::fromBase64(p, QByteArray::AbortOnBase64DecodingErrors), text);
    QCOMPARE(p, text.toBase64());

    ctx.nSendMode = 0;
    const QByteArray wrapped = Build(exp, ctx, XuZhou, 2);
    // The length is left as zeros because it depends on the encoded text. The comparisons below
    // therefore skip bytes 3 to 6, read the length on its own, and don't use this array for a
    // checksum.
    const QByteArray golden = WrapHead("00 00 00 00") + text.toBase64() + Hex("46");
    QCOMPARE(wrapped.size(), text.toBase64().size() + 74);
    QCOMPARE(qFromLittleEndian<qint32>(wrapped.constData() + 3), wrapped.size());
    QCOMPARE(wrapped.mid(7, 65), golden.mid(7, 65));
    QCOMPARE(wrapped.mid(72, wrapped.size() - 74), text.toBase64());
    QCOMPARE(uchar(wrapped.at(wrapped.size() - 2)), uchar(0x46));

    // A time of day alone reports the same five characters; the fifth reading ends in 5.
    ctx.nSendMode = 1;
    SetLoads(exp, {0, 400, 400, 400, 400});
    exp.m_Data.m_vecData[4].strTime = QStringLiteral("10:29:14");
    const QByteArray fifth = QByteArray::fromBase64(Build(exp, ctx, XuZhou, 4));
    QVERIFY2(fifth.contains("|P7|10:29|"), fifth.constData());
    QVERIFY(fifth.endsWith("|5@@End_$$"));
    QVERIFY(Build(exp, ctx, XuZhou, 5).isEmpty());

    // Free texts too long for 500 bytes are cut; the record keeps its end.
    exp.m_SetInit.m_strPile = QString(600, QLatin1Char('K'));
    // The 500-byte limit applies to the decoded text; the Base64 form sent is about a third
    // longer.
    const QByteArray cut = QByteArray::fromBase64(Build(exp, ctx, XuZhou, 4));
    QVERIFY(cut.size() <= 500);
    QVERIFY(cut.contains("|KKKKKKKKKKKKKKKK|10:29|"));
    QVERIFY(cut.endsWith("|5@@End_$$"));
}

void TestGprsRegional::xuzhou_levelOpening()
{
    CZEVExp exp(0);
    Setup(exp);
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    ctx.guiFanNames = Names();
    exp.m_Data.m_vecData[1].fHeZai = 401.25f;
    // Each call also moves the level state in exp, so asking twice for the same index can give
    // different records.
    const auto text = [&](int index) { return QByteArray::fromBase64(Build(exp, ctx, XuZhou, index)); };

    // A level's first record is an opening, marked 102, and it reports 400 although 401.25 was
    // measured. The ordinary record of the same reading, marked 100, reports the measured load as
    // 401.
    QVERIFY(text(1).contains("|11:29|400|102|"));
    QCOMPARE(int(exp.m_byP8Built), 1);
    // Building alone doesn't count as sent: the built flag is up, but the sent flag waits for the
    // platform's answer.
    QCOMPARE(int(exp.m_byP8Sent), 0);
    QCOMPARE(exp.m_nP8Level, 2);
    // Accepted while the opening was built: the thread sets the sent flag and
    // the same reading goes again as an ordinary record.
    exp.m_byP8Sent = 1;
    QVERIFY(text(1).contains("|11:29|401|100|"));
    QCOMPARE(int(exp.m_byP8Built), 0);
    QVERIFY(text(2).contains("|11:59|400|100|"));
    // Unloading negates the level.
    SetLoads(exp, {0, 400, 200});
    // Kept in a variable so that both checks look at one packet and the level state moves once.
    const QByteArray down = text(2);
    QVERIFY2(down.contains("|0|-3|1|0|3@@End_$$"), down.constData());
    QVERIFY(down.contains("|200|102|"));
}

void TestGprsRegional::xuzhou_methodCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("quick");
    QTest::addColumn<int>("method");
    QTest::newRow("dgj32_any") << 0 << "DGJ32-2012收敛" << 0 << 0;
    QTest::newRow("gb50007_pile") << 1 << "GB50007-2011" << 0 << 1;
    QTest::newRow("gb50007_plate") << 5 << "GB50007-2011" << 0 << 2;
    QTest::newRow("gb50007_rock") << 9 << "GB50007-2011" << 0 << 3;
    // A kind that the named code doesn't cover falls back to the result for no code at all, here
    // the same 16 as none_composite.
    QTest::newRow("gb50007_other") << 4 << "GB50007-2011" << 0 << 16;
    QTest::newRow("jgj106_quick") << 0 << "JGJ106-2014" << 1 << 4;
    QTest::newRow("jgj106_slow") << 0 << "JGJ106-2014" << 0 << 5;
    QTest::newRow("jgj79") << 4 << "JGJ79-2002" << 0 << 6;
    // The kind is decided before the speed: a plate test gives 10 even with quick set.
    QTest::newRow("dbj15_plate") << 6 << "DBJ15-60-2008" << 1 << 10;
    QTest::newRow("dbj15_quick") << 0 << "DBJ15-60-2008" << 1 << 11;
    QTest::newRow("dbj15_slow") << 0 << "DBJ15-60-2008" << 0 << 12;
    // This name means the quick method by itself, so the result is 11 with quick at 0.
    QTest::newRow("dbj15fast") << 1 << "DBJ15-60-2008快速" << 0 << 11;
    QTest::newRow("none_composite") << 4 << "X" << 0 << 16;
    QTest::newRow("none_plate") << 5 << "X" << 0 << 17;
    QTest::newRow("none_compression") << 0 << "X" << 0 << 18;
    QTest::newRow("none_uplift") << 1 << "X" << 0 << 19;
    QTest::newRow("none_other") << 10 << "X" << 0 << 0;
    // Both the code and slot 5 are empty here. They must not be taken as a match, so the result is
    // the plain compression value 18.
    QTest::newRow("emptyCode_emptyName_noMatch") << 0 << "" << 0 << 18;
}

void TestGprsRegional::xuzhou_methodCode()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(int, quick);
    QFETCH(int, method);
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetInit.m_nExpType = kind;
    exp.m_SetData.m_nQuick = quick;
    CGprsContext ctx = Context();
    ctx.nSendMode = 1;
    QStringList names = Names();
    names[5] = QString(); // an empty table slot matches no code
    ctx.guiFanNames = names;
    ctx.strGuiFanCode = code;
    // Checked once directly and once inside the packet, so a failure shows whether the choice or
    // its place in the record is wrong.
    QCOMPARE(CGprsPack(exp, ctx).XuZhouMethod(), method);
    const QByteArray t = QByteArray::fromBase64(Build(exp, ctx, XuZhou, 2));
    QVERIFY(t.contains(QByteArray("|1.00|") + QByteArray::number(method) + "||"));
}

void TestGprsRegional::pileNumber_rule_data()
{
    QTest::addColumn<QString>("pile");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("next");
    // Result 24 appends "(0)" every time, even after an earlier suffix, while -5 counts up a
    // suffix that is already there.
    QTest::newRow("refused24") << "P7" << 24 << "P7(0)";
    QTest::newRow("refused24_again") << "P7(0)" << 24 << "P7(0)(0)";
    QTest::newRow("minus5_plain") << "A12" << -5 << "A12(0)";
    QTest::newRow("minus5_digit") << "A12(3)" << -5 << "A12(4)";
    QTest::newRow("minus5_nine") << "A12(9)" << -5 << "A12(10)";
    QTest::newRow("minus5_ten") << "A12(10)" << -5 << "A12(11)";
    // Only the digit before the closing bracket is raised: 9 becomes 10 behind the untouched 1,
    // giving 110 and not 20.
    QTest::newRow("minus5_lastDigitOnly") << "A12(19)" << -5 << "A12(110)";
    // Without a digit before the bracket there is nothing to count up, so a new suffix is added.
    QTest::newRow("minus5_otherParen") << "A(x)" << -5 << "A(x)(0)";
    QTest::newRow("otherResult") << "A12" << 0 << "A12";
    // Growth stops at the header's 16-byte pile field.
    QTest::newRow("cap_fits16") << "ABCDEFGHIJKLM" << 24 << "ABCDEFGHIJKLM(0)";
    // 14 characters plus "(0)" would be 17, so the number comes back unchanged. With 13 the result
    // is exactly 16 and is accepted.
    QTest::newRow("cap_wouldPass16") << "ABCDEFGHIJKLMN" << 24 << "ABCDEFGHIJKLMN";
    QTest::newRow("cap_nineToTen_fits") << "ABCDEFGHIJKL(9)" << -5 << "ABCDEFGHIJKL(10)";
    // Going from 9 to 10 adds a character, which would take this 16-character number to 17.
    QTest::newRow("cap_nineToTen_wouldPass") << "ABCDEFGHIJKLM(9)" << -5 << "ABCDEFGHIJKLM(9)";
}

void TestGprsRegional::pileNumber_rule()
{
    QFETCH(QString, pile);
    QFETCH(int, result);
    QFETCH(QString, next);
    QCOMPARE(CGprsSchedule::NextPileNumber(pile, result), next);
}

void TestGprsRegional::platforms_labels()
{
    // The position in this list is the protocol number used elsewhere, for example 2 for Nanjing
    // and 7 for Shanghai, so the order must not change.
    const QStringList labels{"VKT",  "广西", "南京", "安徽", "河北", "山西",
                             "武汉", "上海", "徐州", "淄博", "广东"};
    QCOMPARE(CGprsPlatforms::Labels(), labels);
    QCOMPARE(CGprsPlatforms::Label(10), QStringLiteral("广东"));
    QVERIFY(CGprsPlatforms::Label(11).isEmpty());
    QVERIFY(CGprsPlatforms::Label(-1).isEmpty());
    QVERIFY(CGprsPack::MakerLayout(10));
    // Nanjing, Anhui, Shanghai and Xuzhou have body layouts of their own.
    for (int p : {2, 3, 7, 8})
        QVERIFY(!CGprsPack::MakerLayout(p));
}

QTEST_GUILESS_MAIN(TestGprsRegional)
#include "tst_gprsregional.moc"
