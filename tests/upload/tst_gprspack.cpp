/*
 * Checks the bytes CGprsPack produces against expected ones written by hand, first as whole
 * packets and then field by field at fixed offsets. A test fills a CZEVExp with Setup, changes the
 * setting it is about, and calls Build, which makes a new CGprsPack and returns the packet as a
 * byte array. Offsets count from the first byte of the packet, and numbers are little-endian. The
 * later tests cover what the tables cannot: short buffers, missing indexes and the lock on the
 * readings.
 */
#include "CGprsPack.h"
#include "CGprsSchedule.h"
#include "CZEVExp.h"
#include "GprsFixture.h"
#include "GprsGolden.h"

#include <QtTest>

#include <QThread>

#include <atomic>
#include <cstring>

using namespace GprsGolden;
using GprsFixture::Context;
using GprsFixture::Setup;

namespace {

// The fixture's header up to the kind, then its texts and the test type.
QByteArray Head(const char* length, const char* kind)
{
    // Comes to 72 bytes: 15 up to the kind, then texts of 16, 24 and 16 padded with spaces, then
    // the test type. The length counts the whole packet with its checksum, so a caller passes one
    // more than the golden bytes it writes.
    return Ascii("VKT") + Hex(length) // 0-6 marker, total length
           + Hex("00 00 02 03")       // 7 platform 0, 8 no flag, 9 standard 1 + 1, 10 node 3
           + Ascii("000") + Hex(kind) // 11-13, 14 kind
           + Ascii("ZEV01") + Fill(' ', 11) + Ascii("SN123") + Fill(' ', 19) + Ascii("P7") + Fill(' ', 14) +
           Hex("01"); // 71 test type 0 + 1
}

// Bytes 72-132 of both project packets; mode is byte 118.
QByteArray Plan(const char* mode)
{
    // These 61 bytes differ between the two packets only in the mode, 01 for kind 11 and 02 for
    // kind 43. Byte 117 is the ratio of loading to unloading levels, 10 / 5 = 2.
    return Hex("F3 75 A3 FB 6D 1F E4 40")      // 72-79 first reading 2012-10-29 10:29:14
           + Hex("00 00 FA 44")                // 80-83 2000.0
           + Hex("00 00 E3 42")                // 84-87 113.5
           + Hex("00 00 B2 41")                // 88-91 22.25
           + Hex("14 00 00 00")                // 92-95 20
           + Hex("0A 00 3C")                   // 96-98 10 levels, not fast, hold 60
           + Hex("05 05 0A 0A 0F 0F 1E 1E 1E") // 99-107 loading intervals
           + Hex("0F 0F 1E 1E 1E 1E 1E 1E 1E") // 108-116 unloading intervals
           + Hex("02") + Hex(mode) + Hex("01") // 117 10 / 5, 118, 119
           + Hex("14 00 00 00")                // 120-123 20.7 truncated
           + Hex("02")                         // 124 jacks of the oil-pressure conversion
           + Hex("00 00 7A 43")                // 125-128 250.0
           + Hex("00 00 20 42");               // 129-132 40.0
}

// Kind 27 bytes 72-105 and kind 43 bytes 347-380.
QByteArray Plate()
{
    // The same 34 bytes serve both packets and only their start differs, 72 in one and 347 in the
    // other.
    return Hex("00")             // not kPa
           + Hex("00 00 A4 41")  // pile length 20.5
           + Hex("00 00 96 43")  // diameter 300
           + Hex("01")           // plate shape
           + Hex("00 00 80 3F")  // area 1.0
           + Hex("00 00 00 3D")  // a 0.03125
           + Hex("00 00 00 BF")  // b -0.5
           + Hex("00 80 3B 45")  // rated force 3000
           + Hex("00 00 80 3F")  // force-sensor correction 1.0
           + Hex("00 00 96 43"); // force-sensor range 300
}

// Picks the packing method by the kind number that also stands in byte 14 of the packet, for
// example 43 for 2B. The index matters to kinds 12 and 13 and the mode to kind 12 only. An unknown
// kind or a result that is not positive gives an empty array, which is how the tests see a
// refusal.
QByteArray Build(CZEVExp& exp, const CGprsContext& ctx, int kind, int index = 0, int mode = 1)
{
    unsigned char buf[1024];
    // Cleared so that a byte the packer forgets to write reads as zero on each run and not as
    // stack leftovers.
    std::memset(buf, 0, sizeof buf);
    CGprsPack pack(exp, ctx);
    int n = -1;
    switch (kind) {
    case 11:
        n = pack.PackGPRSFile(buf, sizeof buf);
        break;
    case 27:
        n = pack.PackGPRSFile2(buf, sizeof buf);
        break;
    case 43:
        n = pack.PackGPRSFile20170624(buf, sizeof buf);
        break;
    case 12:
        n = pack.PackGPRSData(buf, sizeof buf, index, mode);
        break;
    case 13:
        n = pack.PackGPRSLog(buf, sizeof buf, index);
        break;
    case 14:
        n = pack.PackGPRSEnd(buf, sizeof buf);
        break;
    default:
        break;
    }
    return n > 0 ? QByteArray(reinterpret_cast<const char*>(buf), n) : QByteArray();
}

// Copies the bytes because a float inside a packet need not be aligned. The result is right on a
// little-endian machine, whose byte order the packet shares.
float FloatAt(const QByteArray& b, int at)
{
    float f;
    std::memcpy(&f, b.constData() + at, 4);
    return f;
}

} // namespace

class TestGprsPack : public QObject
{
    Q_OBJECT

private slots:
    void packets_matchTheLayoutTables_data();
    void packets_matchTheLayoutTables();
    void header_variesByPlatformAndPile_data();
    void header_variesByPlatformAndPile();
    void file43_channelCodes_data();
    void file43_channelCodes();
    void file43_standardCodeOf40Chars_keepsThirty();
    void zeroSettings_putZero();
    void kPaWithoutPlateArea_sendsLoadAsIsAndStoresArea();
    void text_cutOnWholeGbCharacter();
    void times_oleDateAndTimeOfDay();
    void record_edgeCases();
    void record_levelTime_data();
    void record_levelTime();
    void log_cutAndMissing();
    void smallBuffer_writesNothing();
    void tables_copiedUnderLock_notHeldWhileBuilding();
};

// Golden bytes end with the 46 before the checksum; the test body works out the checksum from
// them.
void TestGprsPack::packets_matchTheLayoutTables_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("golden"); // every byte but the checksum

    // The lists at 133, 149 and 213 have sixteen entries, so channel 10 shows its judging flag at
    // byte 142. The mask at 250 has room for eight channels, and 0F stands for the first four.
    // Channel 2 has its direction set and therefore sends 00 at byte 214.
    QTest::newRow("kind11_project")
        << 11 << 0 << 0
        << Head("FD 00 00 00", "0B") + Plan("01") +
               Hex("01 01 01 00 00 00 00 00 00 01 00 00 00 00 00 00") // 133-148 judging flags
               + Hex("E9 03 00 00 EA 03 00 00 EB 03 00 00 EC 03 00 00"
                     "ED 03 00 00 EE 03 00 00 EF 03 00 00 F0 03 00 00"
                     "F1 03 00 00 F2 03 00 00 F3 03 00 00 F4 03 00 00"
                     "F5 03 00 00 F6 03 00 00 F7 03 00 00 F8 03 00 00") // 149-212 1001-1016
               + Hex("01 00 01 01 01 01 01 01 01 01 01 01 01 01 01 01") // 213-228 compression
               + Ascii("P1  ") + Hex("00")                              // 229-233
               + Ascii("#1") + Fill(' ', 14)                            // 234-249 trimmed
               + Hex("0F")                                              // 250 channels 1-8 in use
               + Hex("46");
    // Zeros fill bytes 106 to 247, which brings the packet to 250 bytes with the end mark and
    // checksum.
    QTest::newRow("kind27_supplement")
        << 27 << 0 << 0 << Head("FA 00 00 00", "1B") + Plate() + Fill('\0', 142) + Hex("46");
    // Here the channel lists have eight entries, so channel 10 leaves no trace. The mask at 141 is
    // 07 and not 0F because channel 4 is in use but not judging. The second sensor text keeps its
    // leading space, while kind 11 trims it.
    QTest::newRow("kind43_project")
        << 43 << 0 << 0
        << Head("F6 01 00 00", "2B") + Plan("02") +
               Hex("01 05 42 01 42 42 42 42")          // 133-140 roles: pile, anchor, other group, pile
               + Hex("07") + Fill('\0', 7)             // 141 in use and judging, 142-148
               + Ascii("#1 #2 #3 #4") + Fill(' ', 149) // 149-308
               + Hex("00 00 00 00 42 42 42 42") + Fill('\0', 8) // 309-316, 317-324
               + Ascii("P1  ") + Hex("00")                      // 325-329
               + Ascii(" #1 ") + Fill(' ', 12)                  // 330-345 not trimmed
               + Hex("0F") + Plate()                            // 346, 347-380
               + Hex("3C B4")                                   // 381-382 60, 180
               + Ascii("CERT7") + Fill(' ', 12)                 // 383-399
               + Hex("4A 00 47 00 4A 00 31 00 30 00 36 00 2D 00 32 00 30 00 31 00 34 00") +
               Fill('\0', 38)                                                       // 400-459 "JGJ106-2014"
               + Hex("02")                                                          // 460 400 x 10 / 2000
               + Hex("00 00 20 41 00 60 EA 46 00 00 20 40 00 00 40 3F 00 00 A0 40") // 461-480
               + Fill('\0', 19) + Hex("46");
    // Index 2 is the second reading at 400, so it is level 2, record 2, with the first loading
    // interval of 5 minutes elapsed. Channel 10 has a value of 2.0 but is sent as not in use,
    // since the context has eight sensors.
    QTest::newRow("kind12_record")
        << 12 << 2 << 1
        << Head("A6 00 00 00", "0C") + Hex("01")                        // 72 new reading
               + Hex("00 00 C8 43")                                     // 73-76 level load 400
               + Hex("F3 75 A3 FB 6F 1F E4 40")                         // 77-84 2012-10-29 11:59:14
               + Hex("00 E0 C7 43")                                     // 85-88 399.75
               + Hex("00 00 40 41")                                     // 89-92 12.0 MPa
               + Hex("00 00 20 3F 00 00 C0 3F 00 00 10 C0 00 00 40 40") // channels 1-4
               + Hex("00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5") // 5-8 not in use
               + Hex("00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5") // 9-12 (10 beyond 8)
               + Hex("00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5") // 13-16
               + Hex("01 02 02")    // 157 loading, 158 level 2, 159 record 2
               + Hex("05 00 00 00") // 160-163 first interval, 5 min
               + Hex("46");
    // The same reading sent again as changed: apart from the checksum only byte 72 differs, 02 in
    // place of 01.
    QTest::newRow("kind12_changedOnPlatform0")
        << 12 << 2 << 2
        << Head("A6 00 00 00", "0C") + Hex("02 00 00 C8 43 F3 75 A3 FB 6F 1F E4 40 00 E0 C7 43 00 00 40 41") +
               Hex("00 00 20 3F 00 00 C0 3F 00 00 10 C0 00 00 40 40") +
               Hex("00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5"
                   "00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5"
                   "00 50 D0 C5 00 50 D0 C5 00 50 D0 C5 00 50 D0 C5") +
               Hex("01 02 02 05 00 00 00 46");
    // The text loses its outer spaces and then its final mark; the four characters left take 8
    // bytes in the GB encoding, and 22 spaces fill the field to 30.
    QTest::newRow("kind13_log") << 13 << 0 << 0
                                << Head("79 00 00 00", "0D") + Hex("00") // 72 type
                                       + Hex("BF AA CA BC CA D4 D1 E9") +
                                       Fill(' ', 22)                    // 73-102 "开始试验", no "!"
                                       + Hex("00 00 C0 3F")             // 103-106 old 1.5
                                       + Hex("F3 75 A3 FB 6D 1F E4 40") // 107-114 time
                                       + Hex("00 00 00 40")             // 115-118 new 2.0
                                       + Hex("46");
    // Bytes 72 to 75 hold the number of readings, 3 in the fixture.
    QTest::newRow("kind14_end") << 14 << 0 << 0
                                << Head("5E 00 00 00", "0E") + Hex("03 00 00 00") + Fill('\0', 16) +
                                       Hex("46");
}

void TestGprsPack::packets_matchTheLayoutTables()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(QByteArray, golden);
    CZEVExp exp(0);
    Setup(exp);
    const QByteArray packet = Build(exp, Context(), kind, index, mode);
    // The size is compared first, because the next line looks only at the golden length and would
    // not notice extra bytes at the end.
    QCOMPARE(packet.size(), golden.size() + 1);
    QCOMPARE(packet.left(golden.size()).toHex(' '), golden.toHex(' '));
    QCOMPARE(uchar(packet.at(packet.size() - 2)), uchar(0x46));
    QCOMPARE(uchar(packet.back()), Sum(golden));
}

// Each row gives the platform, flag, software and order values and the bytes they should lead to.
// The flag reaches byte 8 only for platform 9; other platforms send 0 there even when it is set.
void TestGprsPack::header_variesByPlatformAndPile_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("software");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QByteArray>("bytes7to8");
    QTest::addColumn<QByteArray>("pileField");

    const QByteArray p7 = Ascii("P7") + Fill(' ', 14);
    QTest::newRow("platform0_flagNotSent") << 0 << 1 << 0 << 0 << "P7" << Hex("00 00") << p7;
    QTest::newRow("guangxi1") << 1 << 1 << 0 << 0 << "P7" << Hex("01 00") << p7;
    QTest::newRow("hebei4") << 4 << 1 << 0 << 0 << "P7" << Hex("04 00") << p7;
    QTest::newRow("shanxi5") << 5 << 1 << 0 << 0 << "P7" << Hex("05 00") << p7;
    QTest::newRow("wuhan6") << 6 << 1 << 0 << 0 << "P7" << Hex("06 00") << p7;
    QTest::newRow("zibo9_flag1") << 9 << 1 << 0 << 0 << "P7" << Hex("09 01") << p7;
    QTest::newRow("zibo9_flag2") << 9 << 2 << 0 << 0 << "P7" << Hex("09 02") << p7;
    QTest::newRow("guangdong10") << 10 << 1 << 0 << 0 << "P7" << Hex("0A 00") << p7;
    // With software 2 and order 0 only the part after the dash is sent, so K12-3 becomes 3. A name
    // ending in a dash leaves nothing, and the field is then all spaces. Order 1, or software 1,
    // sends the name whole.
    QTest::newRow("railway_lastPart")
        << 0 << 0 << 2 << 0 << "K12-3" << Hex("00 00") << Ascii("3") + Fill(' ', 15);
    QTest::newRow("railway_endsInDash_empty") << 0 << 0 << 2 << 0 << "K12-" << Hex("00 00") << Fill(' ', 16);
    QTest::newRow("railway_roadOrder_whole")
        << 0 << 0 << 2 << 1 << "K12-3" << Hex("00 00") << Ascii("K12-3") + Fill(' ', 11);
    QTest::newRow("otherVariant_whole")
        << 0 << 0 << 1 << 0 << "K12-3" << Hex("00 00") << Ascii("K12-3") + Fill(' ', 11);
    QTest::newRow("longPile_cutAt16")
        << 0 << 0 << 0 << 0 << "ABCDEFGHIJKLMNOPQR" << Hex("00 00") << Ascii("ABCDEFGHIJKLMNOP");
}

// Calls the header packer directly with a total length of 94 and kind 14, the values of an end
// packet, and expects them back at bytes 3 to 6 and 14. The header fills 72 of the 80 bytes given.
void TestGprsPack::header_variesByPlatformAndPile()
{
    QFETCH(int, protocol);
    QFETCH(int, flag);
    QFETCH(int, software);
    QFETCH(int, order);
    QFETCH(QString, pile);
    QFETCH(QByteArray, bytes7to8);
    QFETCH(QByteArray, pileField);
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetGPRS.m_nProtocol = protocol;
    exp.m_SetGPRS.m_nGprsWork = flag;
    exp.m_SetInit.m_strPile = pile;
    exp.m_nInspectionType = order;
    CGprsContext ctx = Context();
    ctx.nSoftwareType = software;
    unsigned char buf[80];
    CGprsPack pack(exp, ctx);
    QCOMPARE(pack.PackGPRSHead(buf, sizeof buf, 94, 14), 72);
    const QByteArray head(reinterpret_cast<const char*>(buf), 72);
    QCOMPARE(head.mid(7, 2).toHex(' '), bytes7to8.toHex(' '));
    QCOMPARE(head.mid(55, 16), pileField);
    QCOMPARE(head.mid(3, 4).toHex(' '), Hex("5E 00 00 00").toHex(' '));
    QCOMPARE(uchar(head.at(14)), uchar(14));
    // Every platform of the maker's layout receives the same packets apart
    // from these bytes and the mode of a changed reading.
    QVERIFY(CGprsPack::MakerLayout(protocol));
    // A changed reading is marked 2 on platform 0 and 3 on the others, the one difference outside
    // the header.
    QCOMPARE(CGprsPack::ChangedMode(protocol), protocol == 0 ? 2 : 3);
}

// The kind column here is the test type of the experiment, not the packet kind, which is 43
// throughout. Role is the byte expected in the list at 133 and code the one in the list at 309.
void TestGprsPack::file43_channelCodes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("used");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("code");

    QTest::newRow("unused") << 0 << 0 << false << 0x42 << 0x42;
    // For compression and uplift the group decides the role: 0 gives 1, 1 gives 5, and others give
    // 0x42. The code follows the test type alone, 0 for compression and 1 for uplift.
    QTest::newRow("compression_pile") << 0 << 0 << true << 1 << 0;
    QTest::newRow("compression_anchor") << 0 << 1 << true << 5 << 0;
    QTest::newRow("compression_other") << 0 << 2 << true << 0x42 << 0;
    QTest::newRow("uplift_pile") << 1 << 0 << true << 1 << 1;
    QTest::newRow("uplift_anchor") << 1 << 1 << true << 5 << 1;
    QTest::newRow("uplift_other") << 1 << 3 << true << 0x42 << 1;
    QTest::newRow("rockAnchor") << 2 << 1 << true << 6 << 1;
    // The self-balanced type is the one where the code follows the group too: groups 0, 1 and 2
    // give 2, 3 and 4 in both lists, and another group gives 0x42 in both.
    QTest::newRow("selfBalanced_up") << 3 << 0 << true << 2 << 2;
    QTest::newRow("selfBalanced_down") << 3 << 1 << true << 3 << 3;
    QTest::newRow("selfBalanced_top") << 3 << 2 << true << 4 << 4;
    QTest::newRow("selfBalanced_other") << 3 << 3 << true << 0x42 << 0x42;
    QTest::newRow("composite4") << 4 << 1 << true << 6 << 0;
    QTest::newRow("horizontal10") << 10 << 1 << true << 6 << 0;
}

// Uses index 5, a channel the fixture leaves unused, so the row alone decides bytes 138 and 314.
// Byte 71 is the test type plus one.
void TestGprsPack::file43_channelCodes()
{
    QFETCH(int, kind);
    QFETCH(int, group);
    QFETCH(bool, used);
    QFETCH(int, role);
    QFETCH(int, code);
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetInit.m_nExpType = kind;
    exp.m_SetSensor.m_bUsed[5] = used;
    exp.m_SetSensor.m_nYongTu[5] = group;
    const QByteArray p = Build(exp, Context(), 43);
    QCOMPARE(p.size(), 502);
    QCOMPARE(uchar(p.at(133 + 5)), uchar(role));
    QCOMPARE(uchar(p.at(309 + 5)), uchar(code));
    QCOMPARE(uchar(p.at(71)), uchar(kind + 1));
}

// The standard code is sent as two bytes per character in a field of 60, so 30 characters fit and
// the last 10 of the 40 are dropped. Byte 460 directly after it must still hold its own value, 2,
// which shows that the text did not run over. An empty code leaves the field zero.
void TestGprsPack::file43_standardCodeOf40Chars_keepsThirty()
{
    CZEVExp exp(0);
    Setup(exp);
    CGprsContext ctx = Context();
    ctx.strGuiFanCode = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    const QByteArray p = Build(exp, ctx, 43);
    QByteArray expected;
    for (char c : QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"))
        expected += QByteArray(1, c) + Fill('\0', 1);
    QCOMPARE(p.mid(400, 60), expected);
    QCOMPARE(uchar(p.at(460)), uchar(2));

    ctx.strGuiFanCode.clear(); // a standard outside the catalogue
    QCOMPARE(Build(exp, ctx, 43).mid(400, 60), Fill('\0', 60));
}

// Zero counts and loads are valid input, and the ratios made from them must come out as 0 without
// a division by zero.
void TestGprsPack::zeroSettings_putZero()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetData.m_nXieJiNum = 0;
    exp.m_SetData.m_fMaxLoad = 0;
    QCOMPARE(uchar(Build(exp, Context(), 11).at(117)), uchar(0));
    const QByteArray p = Build(exp, Context(), 43);
    QCOMPARE(uchar(p.at(117)), uchar(0));
    QCOMPARE(uchar(p.at(460)), uchar(0)); // no division by the zero maximum load
    QCOMPARE(FloatAt(p, 80), 0.0f);

    // Brings back the settings zeroed above, so that the missing loading levels are the only cause
    // of the zero that follows.
    Setup(exp);
    exp.m_SetData.m_nJiNum = 0;
    QCOMPARE(uchar(Build(exp, Context(), 43).at(460)), uchar(0));
    // Converting a float that no int can hold is undefined in C++, so the packer has to check the
    // range first; the field is then 0.
    exp.m_SetData.m_fAllowDown = 1e20f; // no int holds it
    QCOMPARE(Build(exp, Context(), 11).mid(120, 4), Fill('\0', 4));
    // Truncation goes toward zero: rounding down would give -8.
    QCOMPARE(CGprsPack::TruncInt(-7.9), -7);
}

// In kPa mode a load is divided by the plate area. With an area of 0 the packer uses 1 instead, so
// 2000 is sent unchanged, and it also writes that 1 back into the experiment. Packing can
// therefore change the settings it is given.
void TestGprsPack::kPaWithoutPlateArea_sendsLoadAsIsAndStoresArea()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_SetData.m_bKPa = true;
    exp.m_SetInit.m_fArea = 0;
    const QByteArray p = Build(exp, Context(), 11);
    QCOMPARE(FloatAt(p, 80), 2000.0f);
    QCOMPARE(exp.m_SetInit.m_fArea, 1.0f);

    // With an area of 2 the level load 400 is sent as 200 and the measured 399.75 as 199.875.
    exp.m_SetInit.m_fArea = 2.0f;
    const QByteArray r = Build(exp, Context(), 12, 2, 1);
    QCOMPARE(FloatAt(r, 73), 200.0f);
    QCOMPARE(FloatAt(r, 85), 199.875f);
    QCOMPARE(FloatAt(r, 89), 12.0f); // oil pressure is never divided
    QCOMPARE(uchar(Build(exp, Context(), 27).at(72)), uchar(1));
}

void TestGprsPack::text_cutOnWholeGbCharacter()
{
    CZEVExp exp(0);
    Setup(exp);
    // 15 ASCII bytes and a two-byte character do not fit 16: the character
    // goes whole, a space takes its place.
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("ABCDEFGHIJKLMNO试");
    const QByteArray p = Build(exp, Context(), 14);
    QCOMPARE(p.mid(15, 16), Ascii("ABCDEFGHIJKLMNO "));
    // One letter fewer: 14 bytes and the 2 of the character fill the 16 exactly, so nothing is
    // cut.
    exp.m_SetGPRS.m_strDeviceNo = QStringLiteral("ABCDEFGHIJKLMN试");
    QCOMPARE(Build(exp, Context(), 14).mid(15, 16).toHex(' '),
             (Ascii("ABCDEFGHIJKLMN") + Hex("CA D4")).toHex(' '));
}

// Times are sent as a double counting days from 1899-12-30, with the time of day as the fraction.
// 1900-01-01 18:00 is thus 2 days and three quarters, 2.75.
void TestGprsPack::times_oleDateAndTimeOfDay()
{
    const QDateTime now(QDate(2024, 5, 6), QTime(9, 0, 0));
    QCOMPARE(CGprsPack::OleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    QCOMPARE(CGprsPack::OleDate(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    QCOMPARE(CGprsPack::ReadingTime(QStringLiteral("10:29:14"), now),
             QDateTime(QDate(2024, 5, 6), QTime(10, 29, 14)));

    CZEVExp exp(0);
    Setup(exp);
    // A reading with only a time of day takes its date from the context, here 2024-05-06, so its
    // bytes do not depend on the day the test is run.
    exp.m_Data.m_vecData[0].strTime = QStringLiteral("10:29:14");
    QCOMPARE(Build(exp, Context(), 11).mid(72, 8).toHex(' '), Hex("F3 75 A3 FB 4D 2D E6 40").toHex(' '));

    // Without readings the start time is now: 2024-05-06 09:00 is day 45418.375.
    exp.m_Data.m_vecData.clear();
    QCOMPARE(Build(exp, Context(), 11).mid(72, 8).toHex(' '), Hex("00 00 00 00 4C 2D E6 40").toHex(' '));
    // With no readings the end packet is still built, and its count is 0.
    QCOMPARE(Build(exp, Context(), 14).mid(72, 4), Fill('\0', 4));
}

// Changes the same experiment step by step, so the order of the blocks matters: a later block
// keeps what an earlier one set unless it sets it again.
void TestGprsPack::record_edgeCases()
{
    CZEVExp exp(0);
    Setup(exp);
    CGprsContext ctx = Context();
    // The fixture has readings 0 to 2, so 3 is the first index past the end; it and -1 both give
    // no packet.
    QVERIFY(Build(exp, ctx, 12, 3, 1).isEmpty());
    QVERIFY(Build(exp, ctx, 12, -1, 1).isEmpty());

    // First reading: loading, level 1, record 1, no elapsed time.
    const QByteArray first = Build(exp, ctx, 12, 0, 1);
    QCOMPARE(first.mid(157, 7).toHex(' '), Hex("01 01 01 00 00 00 00").toHex(' '));
    // Hiding the zero reading makes index 0 unavailable and lowers the record number by one, while
    // the indexes the caller passes stay the same.
    ctx.bHideZero = true;
    unsigned char buf[1024];
    CGprsPack hidden(exp, ctx);
    QCOMPARE(hidden.PackGPRSData(buf, sizeof buf, 0, 1), -1);
    QCOMPARE(uchar(Build(exp, ctx, 12, 2, 1).at(159)), uchar(1)); // record 2 becomes 1

    // Four displacement channels: channels 5 to 16 are never sent.
    ctx = Context();
    ctx.nSensorNum = 4;
    exp.m_SetSensor.m_bUsed[9] = true;
    // Channel values start at byte 93 with 4 bytes each, so channel 10 is at 93 + 36. Its 2.0 is
    // sent with sixteen sensors, and with four it becomes -6666, the value for a channel not in
    // use.
    QCOMPARE(FloatAt(Build(exp, ctx, 12, 2, 1), 93 + 4 * 9), -6666.0f);
    ctx.nSensorNum = 16;
    QCOMPARE(FloatAt(Build(exp, ctx, 12, 2, 1), 93 + 4 * 9), 2.0f);

    // Self-balanced under the standard at index 5: downward gauges against
    // the mean of the upward ones in use among the instrument's eight
    // (channels 1 and 4: 0.625, 3.0; channel 10 is not counted).
    ctx.nSensorNum = 8;
    exp.m_SetInit.m_nExpType = 3;
    exp.m_SetData.m_nGuiFan = 5;
    const QByteArray sb = Build(exp, ctx, 12, 2, 1);
    QCOMPARE(FloatAt(sb, 93), 0.625f);
    // The mean is (0.625 + 3.0) / 2 = 1.8125, so 1.5 is sent as -0.3125. Had channel 10 with its
    // 2.0 been counted, the mean would be 1.875. Channels 1 and 3, which are not in the downward
    // group, keep their own values.
    QCOMPARE(FloatAt(sb, 93 + 4), 1.5f - 1.8125f);
    QCOMPARE(FloatAt(sb, 93 + 8), -2.25f);
    // With all channels in the downward group the mean would be taken over none, so this also
    // guards against a division by zero.
    for (int i = 0; i < 16; ++i)
        exp.m_SetSensor.m_nYongTu[i] = 1; // no upward gauge: nothing subtracted
    QCOMPARE(FloatAt(Build(exp, ctx, 12, 2, 1), 93 + 4), 1.5f);
    exp.m_SetData.m_nGuiFan = 4;
    QCOMPARE(FloatAt(Build(exp, ctx, 12, 2, 1), 93 + 4), 1.5f);

    // Unloading from 600 to 400 after 0, 200, 400, 600: phase 0, level 5.
    const auto loads = [&exp](std::initializer_list<float> list) {
        exp.m_Data.m_vecData.clear();
        for (float load : list) {
            Data_Struct r;
            r.fKongZai = load;
            exp.m_Data.m_vecData.append(r);
        }
    };
    // Levels count the changes of load and not the different values: going back to 400 starts a
    // fifth level with its own record 1, and the drop from 600 sets the phase to 0.
    loads({0, 200, 400, 600, 400});
    QCOMPARE(Build(exp, Context(), 12, 4, 1).mid(157, 3).toHex(' '), Hex("00 05 01").toHex(' '));
    // Level loads 0, 200, 400, 400, 600: the reading at index 3 is level 3, record 2.
    loads({0, 200, 400, 400, 600});
    // The 600 that follows is not looked at; a reading is judged by itself and the ones before it.
    QCOMPARE(Build(exp, Context(), 12, 3, 1).mid(157, 3).toHex(' '), Hex("01 03 02").toHex(' '));
}

// Minutes are the sum of the intervals between the first record of the level and this one, so
// record n adds up n - 1 intervals.
void TestGprsPack::record_levelTime_data()
{
    QTest::addColumn<int>("records"); // readings at the level load
    QTest::addColumn<bool>("unloading");
    QTest::addColumn<int>("minutes");
    QTest::newRow("record1") << 1 << false << 0;
    // Two loading intervals, 5 + 5. The unloading row with three records uses the other list and
    // gets 15 + 15.
    QTest::newRow("record3") << 3 << false << 10;
    // Uses all nine intervals once: 5 + 5 + 10 + 10 + 15 + 15 + 30 + 30 + 30 = 150.
    QTest::newRow("record10") << 10 << false << 150;
    // Eleven intervals are needed and the list has nine, so the last one, 30, is used twice more:
    // 150 + 60 = 210.
    QTest::newRow("record12_ninthRepeats") << 12 << false << 210;
    QTest::newRow("unloading_record3") << 3 << true << 30;
}

// Makes a zero reading and then the wanted number of readings at 400, and packs the last of them,
// whose record number is then the row's count.
void TestGprsPack::record_levelTime()
{
    QFETCH(int, records);
    QFETCH(bool, unloading);
    QFETCH(int, minutes);
    CZEVExp exp(0);
    Setup(exp);
    QVector<Data_Struct> data;
    Data_Struct r;
    r.fKongZai = 0;
    data.append(r);
    r.fKongZai = 800;
    // A reading at 800 in between turns the step to 400 into a drop, which is what makes it
    // unloading.
    if (unloading)
        data.append(r);
    r.fKongZai = 400;
    for (int i = 0; i < records; ++i)
        data.append(r);
    exp.m_Data.m_vecData = data;
    const QByteArray p = Build(exp, Context(), 12, data.size() - 1, 1);
    QCOMPARE(uchar(p.at(157)), uchar(unloading ? 0 : 1));
    QCOMPARE(uchar(p.at(159)), uchar(records));
    int got;
    std::memcpy(&got, p.constData() + 160, 4);
    QCOMPARE(got, minutes);
}

// A text of 40 digits and a mark is cut to the 30 bytes of its field.
void TestGprsPack::log_cutAndMissing()
{
    CZEVExp exp(0);
    Setup(exp);
    exp.m_Data.m_vecLog[0].strText = QStringLiteral("0123456789012345678901234567890123456789.");
    const QByteArray p = Build(exp, Context(), 13);
    QCOMPARE(p.mid(73, 30), Ascii("012345678901234567890123456789"));
    exp.m_Data.m_vecLog[0].strText = QStringLiteral("Stop..");
    QCOMPARE(Build(exp, Context(), 13).mid(73, 6), Ascii("Stop. ")); // one final mark only
    unsigned char buf[200];
    CGprsPack pack(exp, Context());
    // The fixture has a single log entry, so index 1 is already past the end.
    QCOMPARE(pack.PackGPRSLog(buf, sizeof buf, 1), -1);
    QCOMPARE(pack.PackGPRSLog(buf, sizeof buf, -1), -1);
}

// The buffer is filled with a pattern that is not the packet's first byte, so a packer that starts
// writing before it has checked the size would be noticed.
void TestGprsPack::smallBuffer_writesNothing()
{
    CZEVExp exp(0);
    Setup(exp);
    // Exactly the size of the largest packet tested here, kind 43; one byte less must be refused
    // and the full size accepted.
    unsigned char buf[502];
    std::memset(buf, 0xAA, sizeof buf);
    CGprsPack pack(exp, Context());
    QCOMPARE(pack.PackGPRSFile20170624(buf, 501), int(CGprsPack::BufferTooSmall));
    QCOMPARE(buf[0], uchar(0xAA));
    QCOMPARE(pack.PackGPRSFile20170624(buf, 502), 502);
    QCOMPARE(pack.PackGPRSFile(buf, 253), 253);
    QCOMPARE(pack.PackGPRSFile2(buf, 250), 250);
    QCOMPARE(pack.PackGPRSEnd(buf, 93), int(CGprsPack::BufferTooSmall));
}

// Plays the acquisition side by holding m_DataMutex itself, first before a pack is made and then
// after.
void TestGprsPack::tables_copiedUnderLock_notHeldWhileBuilding()
{
    CZEVExp exp(0);
    Setup(exp);
    // The copy waits for the acquisition's append in progress...
    std::atomic<bool> built{false};
    exp.m_DataMutex.lock();
    // The building has to happen on another thread, because this one holds the lock and would wait
    // for itself. The flag is atomic as both threads use it.
    QThread* t = QThread::create([&] {
        CGprsPack pack(exp, Context());
        unsigned char buf[200];
        built = pack.PackGPRSEnd(buf, sizeof buf) == 94;
    });
    t->start();
    // Still running after 200 ms means that the thread is waiting for the lock; once it is
    // released, 5 seconds are allowed for the packet to be finished.
    QVERIFY(!t->wait(200));
    QVERIFY(!built);
    exp.m_DataMutex.unlock();
    QVERIFY(t->wait(5000));
    QVERIFY(built);
    delete t;

    // ...and a packet is built from the copy with the lock free for the
    // acquisition, which may append meanwhile.
    CGprsPack pack(exp, Context());
    // Succeeds only if the pack has let go of the lock after copying. It is then kept during the
    // build below: the mutex is not recursive, so a packer that took it again would hang this
    // thread.
    QVERIFY(exp.m_DataMutex.tryLock());
    exp.m_Data.m_vecData.append(Data_Struct());
    unsigned char buf[200];
    QCOMPARE(pack.PackGPRSEnd(buf, sizeof buf), 94);
    // Still 3 although the table now has four readings, because the copy was made before the
    // append.
    QCOMPARE(int(buf[72]), 3);
    exp.m_DataMutex.unlock();
}

// Runs the tests with a core application and no display, as no widgets are used.
QTEST_GUILESS_MAIN(TestGprsPack)
#include "tst_gprspack.moc"
