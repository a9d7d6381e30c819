// Data-box line frames of the codec: requests, checksums, connecting, reply
// kinds and the acknowledgement's bookkeeping, ID-setting frames.
#include "CMyPack.h"
#include "CZEVExp.h"
#include "GoldenFrames.h"
#include "tst_mypack_guard.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Checks CMyPack byte by byte. Requests it builds are compared with stored frames fetched by name
// from GoldenFrames::Bytes, and replies it reads are compared with the expected kind, address and
// fields. Qt Test runs a _data function first, then the test of the same name once per row, which
// takes its columns through QFETCH. Replies that must not be read past their end go through
// CGuardedFrame, while the acknowledgement tests pass judgeMsg a CZEVExp and inspect the counter,
// levels and log it changes there. Refusals are shown by filling outputs beforehand and finding
// them unchanged.
QByteArray Frame(const unsigned char* buf, int n)
{
    return QByteArray(reinterpret_cast<const char*>(buf), n);
}

// Spaces are dropped so that frames can be written in byte pairs. fromHex skips characters that
// are not hex digits, so a mistyped digit gives a shorter or shifted frame instead of an error.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', QByteArray()));
}

// The pointer is good only while b lives and is not modified. It leads to ordinary memory, where a
// read one byte too far may go unnoticed; the tests that must catch such a read use
// CGuardedFrame::Place instead.
const unsigned char* Data(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

// Qt Test finds the tests through the meta-object: private slots run in the order declared here,
// and a slot ending in _data supplies rows instead of being run as a test. A new test therefore
// needs its declaration in this list. The tests build their own CMyPack and CZEVExp, so none
// depends on what an earlier one left behind.
class TestMyPackFrames : public QObject
{
    Q_OBJECT

private slots:
    void shortRequest_matchesGoldenFrame_data();
    void shortRequest_matchesGoldenFrame();
    void shortRequest_unknownCommand_buildsNothing_data();
    void shortRequest_unknownCommand_buildsNothing();
    void sensorSet_matchesGoldenFrame_data();
    void sensorSet_matchesGoldenFrame();
    void controlParams_matchesGoldenFrame_data();
    void controlParams_matchesGoldenFrame();
    void controlParams_checksumLeavesOutByte14();
    void connect_matchesGoldenFrame_data();
    void connect_matchesGoldenFrame();
    void connect_unknownKind_buildsNothing();
    void checkCS_searchRequestChecksumIs55PlusNode();
    void getCS_emptyOrNegativeCountIsZero();
    void unpackConnect_goodReply_fillsRecord();
    void unpackConnect_wrongLengthOrControl_refused_data();
    void unpackConnect_wrongLengthOrControl_refused();
    void judgeMsg_classifiesByFirstAndControlByte_data();
    void judgeMsg_classifiesByFirstAndControlByte();
    void judgeMsg_ackWithoutStatus_leavesTestUntouched();
    void judgeMsg_ackRestart_logsAndMarksReinit();
    void judgeMsg_firstAck_storesCounterWithoutRestart();
    void judgeMsg_lowBattery_keepsLastHealthyLevel();
    void judgeMsg_everyTruncation_isNoFrame_data();
    void judgeMsg_everyTruncation_isNoFrame();
    void judgeMsg_randomBytes_areNoFrame();
    void radioModule_matchesGoldenFrame_data();
    void radioModule_matchesGoldenFrame();
    void radioModule_replies_data();
    void radioModule_replies();
};

void TestMyPackFrames::shortRequest_matchesGoldenFrame_data()
{
    // QFETCH finds a column by the name and type given here, so the names in the test body have to
    // match these exactly.
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("golden");
    // For these four commands the mode changes the frame. The row name is also the key of the
    // golden frame: command 13 with mode 2 looks up "F13_mode2". Renaming a row here would
    // therefore change which bytes are expected.
    for (int mode = 0; mode < 3; ++mode) {
        for (int cmd : {3, 4, 5, 13}) {
            const QString name = QStringLiteral("F%1_mode%2").arg(cmd).arg(mode);
            QTest::newRow(qPrintable(name)) << cmd << mode << name;
        }
    }
    // Every other mode value counts as the frequency converter's.
    QTest::newRow("F3_mode7_asMode1") << 3 << 7 << "F3_mode1";
    // A negative mode takes the same fallback as 7, so the choice is not a plain upper-limit
    // check.
    QTest::newRow("F5_modeMinus1_asMode1") << 5 << -1 << "F5_mode1";
    // Nine commands give two rows apiece, mode 0 and mode 2, and both rows name the same golden
    // frame. A mode that leaked into one of these requests would make the second row fail.
    for (int cmd : {6, 7, 8, 9, 10, 11, 14, 15, 16}) {
        const QString name = QStringLiteral("cmd%1").arg(cmd);
        QTest::newRow(qPrintable(name)) << cmd << 0 << name;
        // These ignore the control mode.
        QTest::newRow(qPrintable(name + "_mode2")) << cmd << 2 << name;
    }
}

void TestMyPackFrames::shortRequest_matchesGoldenFrame()
{
    QFETCH(int, command);
    QFETCH(int, mode);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[32];
    int len = 0;
    // The request is for node 5. PackMSG reports success by returning 1 and gives the length
    // through len; the argument types select this overload among the several that share the name.
    QCOMPARE(pack.PackMSG(5, buf, len, command, mode), 1);
    QCOMPARE(len, 6);
    // Comparing spaced hex text makes a failure show the differing bytes directly. The temporary
    // behind qPrintable lives until the end of the full expression, long enough for the lookup by
    // name.
    QCOMPARE(Frame(buf, len).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
}

void TestMyPackFrames::shortRequest_unknownCommand_buildsNothing_data()
{
    QTest::addColumn<int>("command");
    // The values lie around the accepted set of 3 to 11 and 13 to 16: 2 and 17 are just outside
    // its ends, and 12 is the gap in its middle.
    for (int cmd : {-1, 0, 1, 2, 12, 17, 100})
        QTest::newRow(qPrintable(QString::number(cmd))) << cmd;
}

void TestMyPackFrames::shortRequest_unknownCommand_buildsNothing()
{
    QFETCH(int, command);
    CMyPack pack;
    unsigned char buf[8];
    // The buffer and the length start with recognisable values, so a refused command can be seen
    // to write neither. A length of -7 is something no built frame could report, whereas 0 might
    // have been set by the call.
    memset(buf, 0xEE, sizeof buf);
    int len = -7;
    QCOMPARE(pack.PackMSG(5, buf, len, command, 0), 0);
    QCOMPARE(len, -7);
    for (unsigned char b : buf)
        QCOMPARE(int(b), 0xEE);
}

// A row gives the channels and sensors as bit masks, which the test spreads into the bool arrays
// PackMSG takes. The mode decides which of the two presence masks matters, so some rows vary the
// other one and keep the same golden frame.
void TestMyPackFrames::sensorSet_matchesGoldenFrame_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<quint32>("useMask"); // bit k: channel k+1 in use
    QTest::addColumn<bool>("forceMode");
    QTest::addColumn<int>("oil"); // bit 0 sensor 1, bit 1 sensor 2
    QTest::addColumn<int>("force");
    QTest::addColumn<QString>("golden");
    QTest::newRow("all_oil1") << 1 << 0xFFFFu << false << 1 << 0 << "sensorset_all_oil1_node1";
    // Force presence does not matter in oil mode, nor oil presence in force mode.
    QTest::newRow("all_oil1_forceIgnored") << 1 << 0xFFFFu << false << 1 << 3 << "sensorset_all_oil1_node1";
    QTest::newRow("ch1to4_force12") << 3 << 0x000Fu << true << 3 << 3 << "sensorset_ch1to4_force12_node3";
    // Node, channels and mode are the same as in the row before, but no force sensor is present.
    // The oil sensor that is present does not stand in for it, and a different frame is expected.
    QTest::newRow("forceMode_noForce_code4")
        << 3 << 0x000Fu << true << 1 << 0 << "sensorset_none_forcemode_node3";
    // 0x7FFF clears bit 15 alone, which is channel 16. This reaches the last element of the use
    // array, where an error in the bit order would show.
    QTest::newRow("ch16off_oil2") << 2 << 0x7FFFu << false << 2 << 0 << "sensorset_ch16_off_oil2_node2";
    QTest::newRow("oilMode_noOil_code1") << 2 << 0xFFFFu << false << 0 << 0 << "sensorset_oil_none_node2";
}

void TestMyPackFrames::sensorSet_matchesGoldenFrame()
{
    QFETCH(int, node);
    QFETCH(quint32, useMask);
    QFETCH(bool, forceMode);
    QFETCH(int, oil);
    QFETCH(int, force);
    QFETCH(QString, golden);
    bool use[16];
    // Bit k becomes use[k], so 0x000F switches on use[0] to use[3], which are channels 1 to 4.
    for (int k = 0; k < 16; ++k)
        use[k] = (useMask >> k) & 1u;
    const bool oilP[2] = {(oil & 1) != 0, (oil & 2) != 0};
    const bool forceP[2] = {(force & 1) != 0, (force & 2) != 0};
    CMyPack pack;
    // The three coefficients must all give the same golden frame: the value is accepted by PackMSG
    // but leaves no trace in the bytes sent, not even when it is 0.
    for (float coefficient : {1.0f, 0.9259f, 0.0f}) {
        unsigned char buf[32];
        int len = 0;
        QCOMPARE(pack.PackMSG(static_cast<unsigned char>(node), buf, len, use, coefficient, forceMode, oilP,
                              forceP),
                 1);
        QCOMPARE(len, 13);
        QCOMPARE(Frame(buf, len).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
    }
}

// The columns follow the order of the PackMSG arguments, so two swapped ints would still compile.
// The high and low rows show the limits the codec holds values to before they are put into bytes.
void TestMyPackFrames::controlParams_matchesGoldenFrame_data()
{
    QTest::addColumn<int>("setPoint");
    QTest::addColumn<int>("targetAD");
    QTest::addColumn<int>("loadSpeed");
    QTest::addColumn<int>("topUpSpeed");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("pump");
    QTest::addColumn<QString>("golden");
    QTest::newRow("plain") << 1200 << 1800 << 50 << 30 << 20 << 100 << "control_node5";
    QTest::newRow("step200") << 1200 << 1800 << 50 << 30 << 200 << 100 << "control_node5_step200";
    QTest::newRow("aboveRange_heldAtTop")
        << 70000 << 70000 << 300 << 300 << 500 << 300 << "control_clamped_high";
    // These are the limits themselves: 65535 for the two-byte values, 255 for the speeds and the
    // pump, 200 for the step. As this row shares its golden frame with the one above, 70000 must
    // come out as 65535, 300 as 255 and 500 as 200 instead of wrapping around.
    QTest::newRow("exactTop") << 65535 << 65535 << 255 << 255 << 200 << 255 << "control_clamped_high";
    // Negative input is held at 0. Without that, -1 cut to a byte would be sent as 255, the
    // highest speed instead of the lowest.
    QTest::newRow("belowZero_heldAtZero") << -5 << -5 << -1 << -1 << 0 << -1 << "control_clamped_low";
}

void TestMyPackFrames::controlParams_matchesGoldenFrame()
{
    QFETCH(int, setPoint);
    QFETCH(int, targetAD);
    QFETCH(int, loadSpeed);
    QFETCH(int, topUpSpeed);
    QFETCH(int, step);
    QFETCH(int, pump);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[32];
    int len = 0;
    // The argument after the set point is 12345 here and 0 in the checksum test below, yet both
    // expect the checksum of control_node5. Its bytes 0x30 and 0x39 would add 0x69 to the sum, so
    // it does not count towards it.
    QCOMPARE(pack.PackMSG(5, buf, len, setPoint, 12345, targetAD, loadSpeed, topUpSpeed, step, 10, pump), 1);
    QCOMPARE(len, 17);
    QCOMPARE(Frame(buf, len).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
}

// Fixes where the sum of the 17-byte control request ends: byte 15 holds the sum of bytes 1 to 13.
// The step travels in byte 14 and is not covered, so extending the sum over the last data byte
// would change the frame the data box is sent.
void TestMyPackFrames::controlParams_checksumLeavesOutByte14()
{
    const QByteArray a = GoldenFrames::Bytes("control_node5");
    const QByteArray b = GoldenFrames::Bytes("control_node5_step200");
    QCOMPARE(a.size(), 17);
    // Byte 14 differs, the checksum does not: the sum stops at byte 13.
    QVERIFY(a.at(14) != b.at(14));
    QCOMPARE(a.at(15), b.at(15));
    CMyPack pack;
    // The steps tried are 2, 35, 68, 101, 134, 167 and 200, from near the bottom of the range up
    // to its limit. The buffer has exactly the 17 bytes of the frame.
    for (int step = 2; step <= 200; step += 33) {
        unsigned char buf[17];
        int len = 0;
        pack.PackMSG(5, buf, len, 1200, 0, 1800, 50, 30, step, 10, 100);
        QCOMPARE(int(buf[15]), pack.GetCS(buf + 1, 13));
        // QByteArray gives back char, which may be signed. Going through uchar keeps a checksum of
        // 0x80 or more from turning negative and failing against the int from the buffer.
        QCOMPARE(int(buf[15]), int(uchar(a.at(15))));
    }
    // Every other long request sums through its last data byte.
    const QByteArray s = GoldenFrames::Bytes("sensorset_all_oil1_node1");
    // This frame has 13 bytes. The ten bytes summed are 1 to 10, and the result stands in byte 11,
    // directly after the last of them.
    QCOMPARE(int(uchar(s.at(11))), pack.GetCS(Data(s) + 1, 10));
}

// The kind selects the step: 0 wakes a node, 1 connects by radio, and 130 to 132 are the wired
// steps. For the first two kinds the node number reaches the frame, hence several nodes per kind.
void TestMyPackFrames::connect_matchesGoldenFrame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("golden");
    QTest::newRow("wake2") << 0 << 2 << "wake_node2";
    QTest::newRow("wake3") << 0 << 3 << "wake_node3";
    QTest::newRow("radio5") << 1 << 5 << "connect_node5";
    QTest::newRow("radio1") << 1 << 1 << "connect_node1";
    QTest::newRow("radio10") << 1 << 10 << "connect_node10";
    // The wired steps always go to address 1 with data 0.
    QTest::newRow("wired130") << 130 << 5 << "wired130";
    // Node 9 is passed although the frame goes to address 1, so a node number that slipped into
    // the wired frame would be seen.
    QTest::newRow("wired131") << 131 << 9 << "wired131";
    QTest::newRow("wired132") << 132 << 1 << "wired132";
}

void TestMyPackFrames::connect_matchesGoldenFrame()
{
    QFETCH(int, kind);
    QFETCH(int, node);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[8];
    // PackConnect returns the frame length, 6 for each kind it knows, and 0 for an unknown one. It
    // has no separate length output as PackMSG does.
    QCOMPARE(pack.PackConnect(buf, kind, static_cast<unsigned char>(node)), 6);
    QCOMPARE(Frame(buf, 6).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
}

void TestMyPackFrames::connect_unknownKind_buildsNothing()
{
    CMyPack pack;
    unsigned char buf[8];
    memset(buf, 0xEE, sizeof buf);
    // 2, 129 and 133 are the direct neighbours of the known kinds. The buffer is filled once
    // before the loop, so it must have stayed unchanged through all four calls.
    for (int kind : {2, 129, 133, -1}) {
        QCOMPARE(pack.PackConnect(buf, kind, 5), 0);
        for (unsigned char b : buf)
            QCOMPARE(int(b), 0xEE);
    }
}

// Works the checksum out by hand and then against PackConnect. The control byte 0x43 and the data
// byte 0x12 add up to 0x55, so node 10 gives 0x5F. The sum leaves out the start byte 0x10.
void TestMyPackFrames::checkCS_searchRequestChecksumIs55PlusNode()
{
    CMyPack pack;
    for (int a = 1; a <= 10; ++a) {
        unsigned char buf[6] = {0x10, 0x43, static_cast<unsigned char>(a), 0x12, 0, 0x16};
        // CheckCS takes a count that includes the start byte but does not add that byte: a count
        // of 4 sums bytes 1 to 3. Byte 4 is where the result goes, so it must not be within the
        // count.
        buf[4] = static_cast<unsigned char>(pack.CheckCS(buf, 4));
        QCOMPARE(int(buf[4]), 0x55 + a);
        unsigned char built[6];
        pack.PackConnect(built, 1, static_cast<unsigned char>(a));
        QCOMPARE(Frame(built, 6), Frame(buf, 6));
    }
}

// Shows how the two checksum helpers differ. GetCS adds the first n bytes it is given, while
// CheckCS skips the first one, so that a count of 1 already leaves nothing to add. Both keep the
// low byte of the sum.
void TestMyPackFrames::getCS_emptyOrNegativeCountIsZero()
{
    CMyPack pack;
    const unsigned char bytes[4] = {0xFF, 0x02, 0x03, 0x04};
    QCOMPARE(pack.GetCS(bytes, 0), 0);
    QCOMPARE(pack.GetCS(bytes, -3), 0);
    QCOMPARE(pack.GetCS(bytes, 2), 0x01); // 0xFF + 0x02 wraps
    QCOMPARE(pack.CheckCS(bytes, 1), 0);
    QCOMPARE(pack.CheckCS(bytes, 0), 0);
    // 0x02 + 0x03 + 0x04 gives 0x09; the leading 0xFF is not added.
    QCOMPARE(pack.CheckCS(bytes, 4), 0x09);
}

void TestMyPackFrames::unpackConnect_goodReply_fillsRecord()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("connect_reply_node7");
    _RF_NODE_STAT_S rec;
    // The state starts at 9 so that the 0 expected below must have been written by the decoder.
    rec.nState = 9;
    QCOMPARE(pack.UnPackConnect(guard.Place(reply), reply.size(), rec), 1);
    QCOMPARE(rec.nAddr, 7);
    QCOMPARE(rec.nID, 0x1234u);
    QCOMPARE(rec.nState, 0);
    // A box ID with its top bit set comes through whole.
    QByteArray high = reply;
    // The ID is four bytes with the highest first, starting at byte 6. Replacing that byte turns
    // 0x00001234 into 0x9A001234, which does not fit a signed int. The write detaches high from
    // reply, so reply keeps its bytes.
    high[6] = char(0x9A);
    QCOMPARE(pack.UnPackConnect(guard.Place(high), high.size(), rec), 1);
    QCOMPARE(rec.nID, 0x9A001234u);
}

// Each row breaks one thing in an otherwise good reply. Unlike judgeMsg, which accepts a full
// reading with one extra byte, UnPackConnect wants exactly 12 bytes and refuses both 11 and 13.
void TestMyPackFrames::unpackConnect_wrongLengthOrControl_refused_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("len");
    const QByteArray good = GoldenFrames::Bytes("connect_reply_node7");
    QTest::newRow("11bytes") << good.left(11) << 11;
    QTest::newRow("13bytes") << (good + QByteArray(1, '\x16')) << 13;
    QByteArray c0d = good;
    c0d[4] = 0x0D;
    QTest::newRow("control0D") << c0d << 12;
    QByteArray len7 = good;
    // Only the first of the two length bytes is changed; the frame still has its 12 bytes, so the
    // refusal has to come from the byte itself.
    len7[1] = 0x07;
    QTest::newRow("length7") << len7 << 12;
    QByteArray shortStart = good;
    shortStart[0] = 0x10;
    QTest::newRow("shortStart") << shortStart << 12;
    // With no bytes, Place returns the start of the unreadable page. Looking at the first byte
    // before checking the length would crash here.
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestMyPackFrames::unpackConnect_wrongLengthOrControl_refused()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, len);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    _RF_NODE_STAT_S rec;
    // Three different values, so that a field written too early, before the reply has been
    // checked, can be told from the failure output.
    rec.nAddr = 42;
    rec.nID = 43;
    rec.nState = 44;
    QCOMPARE(pack.UnPackConnect(guard.Place(reply, len), len, rec), 0);
    QCOMPARE(rec.nAddr, 42);
    QCOMPARE(rec.nID, 43u);
    QCOMPARE(rec.nState, 44);
}

// In a short frame (start 0x10) the control byte is byte 1 and the address byte 2; in a long one
// (start 0x68, repeated at byte 3) they are bytes 4 and 5. An address of -99 in a row means that
// judgeMsg must leave the output alone.
void TestMyPackFrames::judgeMsg_classifiesByFirstAndControlByte_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("addr");
    QTest::newRow("ack") << GoldenFrames::Bytes("ack_node5_status0") << 3 << 5;
    QTest::newRow("presence") << GoldenFrames::Bytes("presence_node5") << 1 << 5;
    QTest::newRow("full") << GoldenFrames::Bytes("full_node5") << 2 << 5;
    QTest::newRow("fullWithStatus") << GoldenFrames::Bytes("full_node5_status23") << 2 << 5;
    QTest::newRow("quick") << GoldenFrames::Bytes("quick_node5") << 7 << 5;
    QTest::newRow("ad") << GoldenFrames::Bytes("ad_node5") << 6 << 5;
    QTest::newRow("connect") << GoldenFrames::Bytes("connect_reply_node7") << 9 << 7;
    // Hand-made frames still carry a correct checksum: 0x04 + 0x08 is 0x0C. Kind and control byte
    // are separate numberings, and here both happen to be 4.
    QTest::newRow("long04") << Hex("68 02 02 68 04 08 0C 16") << 4 << 8;
    QTest::newRow("short03") << Hex("10 03 02 00 05 16") << 5 << 2;
    QTest::newRow("short0C") << Hex("10 0C 04 00 10 16") << 8 << 4;
    QTest::newRow("short0F") << Hex("10 0F 09 00 18 16") << 10 << 9;
    // A frame one byte longer than its length says still counts.
    QTest::newRow("fullOneLonger") << (GoldenFrames::Bytes("full_node5") + QByteArray(1, '\x16')) << 2 << 5;
    // The checksums of this row and the next are right (0x02 + 0x05 = 0x07, 0x0C + 0x05 = 0x11),
    // so the control byte alone is what makes them no frame.
    QTest::newRow("shortUnknownControl") << Hex("10 02 05 00 07 16") << -1 << -99;
    QTest::newRow("longUnknownControl") << Hex("68 02 02 68 0C 05 11 16") << -1 << -99;
    QTest::newRow("longSecondStartMissing") << Hex("68 02 02 00 0B 05 10 16") << -1 << -99;
    QTest::newRow("otherStart") << Hex("55 01 05 00 06 16") << -1 << -99;
    // A request the program sends itself is not taken for a reply, so hearing it back yields no
    // kind.
    QTest::newRow("requestEcho") << GoldenFrames::Bytes("cmd9") << -1 << -99;
}

void TestMyPackFrames::judgeMsg_classifiesByFirstAndControlByte()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(int, addr);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    int got = -99;
    // No test object is passed. judgeMsg must cope with null for all the kinds, including the
    // acknowledgement, whose bookkeeping otherwise goes into that object.
    QCOMPARE(pack.judgeMsg(guard.Place(frame), frame.size(), got, nullptr), kind);
    QCOMPARE(got, addr);
}

void TestMyPackFrames::judgeMsg_ackWithoutStatus_leavesTestUntouched()
{
    CMyPack pack;
    CZEVExp exp(0);
    // The stored numbers are set to values other than the initial -1, and restarted below starts
    // as true. Both ways of going wrong would show: a status byte of 0 taken for counter 0, and a
    // restart flag left unset.
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART] = 1;
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL] = 2;
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY] = 2;
    exp.m_ExpParaTmp.m_bStartInit = false;
    const QByteArray ack = GoldenFrames::Bytes("ack_node5_status0");
    int addr = 0;
    bool restarted = true;
    QCOMPARE(pack.judgeMsg(Data(ack), ack.size(), addr, &exp, &restarted), 3);
    QCOMPARE(addr, 5);
    QVERIFY(!restarted);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 1);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 2);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY], 2);
    QVERIFY(!exp.m_ExpParaTmp.m_bStartInit);
    QVERIFY(exp.m_Data.m_vecLog.isEmpty());
}

// Follows a restart through judgeMsg. The status byte 0x23 holds the counter 2 in its upper half
// and the battery level 3 in its lower half. As counter 1 was stored, the change means the box has
// started again: it is logged, and the test is marked for a new initialisation.
void TestMyPackFrames::judgeMsg_ackRestart_logsAndMarksReinit()
{
    CMyPack pack;
    CZEVExp exp(0);
    exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART] = 1;
    exp.m_ExpParaTmp.m_bStartInit = false;
    const QByteArray ack = GoldenFrames::Bytes("ack_node5_status23");
    int addr = 0;
    bool restarted = false;
    QCOMPARE(pack.judgeMsg(Data(ack), ack.size(), addr, &exp, &restarted), 3);
    QVERIFY(restarted);
    QVERIFY(exp.m_ExpParaTmp.m_bStartInit);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 2);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 3);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY], 3);
    // The size is compared before last() is used, because last() needs a non-empty list and a
    // failed QCOMPARE leaves the function at once.
    QCOMPARE(exp.m_Data.m_vecLog.size(), 1);
    const Log_Struct& log = exp.m_Data.m_vecLog.last();
    QCOMPARE(log.nType, 5);
    QCOMPARE(log.strText, QStringLiteral("数据盒重启2"));
    // The old and new fields of the log entry hold the counter before and after, and the number at
    // the end of its text is the new one.
    QCOMPARE(log.fOld, 1.0f);
    QCOMPARE(log.fNew, 2.0f);

    // The same counter again is no restart.
    restarted = true;
    // The first call stored counter 2, so the same bytes now compare as equal. Were the counter
    // not stored, each acknowledgement would log another restart.
    QCOMPARE(pack.judgeMsg(Data(ack), ack.size(), addr, &exp, &restarted), 3);
    QVERIFY(!restarted);
    QCOMPARE(exp.m_Data.m_vecLog.size(), 1);
}

// A counter of -1 stands for none received yet. The first one is stored without being called a
// restart, since there is nothing to compare it with; otherwise each new test would begin with a
// false log entry.
void TestMyPackFrames::judgeMsg_firstAck_storesCounterWithoutRestart()
{
    CMyPack pack;
    CZEVExp exp(0);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], -1);
    exp.m_ExpParaTmp.m_bStartInit = false;
    const QByteArray ack = GoldenFrames::Bytes("ack_node5_status23");
    int addr = 0;
    bool restarted = true;
    QCOMPARE(pack.judgeMsg(Data(ack), ack.size(), addr, &exp, &restarted), 3);
    QVERIFY(!restarted);
    QVERIFY(!exp.m_ExpParaTmp.m_bStartInit);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 2);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 3);
    QVERIFY(exp.m_Data.m_vecLog.isEmpty());
}

void TestMyPackFrames::judgeMsg_lowBattery_keepsLastHealthyLevel()
{
    CMyPack pack;
    CZEVExp exp(0);
    int addr = 0;
    // The checksum is 0x01 + 0x05 + 0x33 = 0x39. Both acknowledgements carry counter 3, so the
    // battery level is all that changes between them and the log must stay empty.
    const QByteArray healthy = Hex("10 01 05 33 39 16"); // counter 3, level 3
    QCOMPARE(pack.judgeMsg(Data(healthy), healthy.size(), addr, &exp), 3);
    const QByteArray low = GoldenFrames::Bytes("ack_node5_status31"); // counter 3, level 1
    QCOMPARE(pack.judgeMsg(Data(low), low.size(), addr, &exp), 3);
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 1);
    // The current level follows the drop to 1, while the healthy slot still holds the 3 from the
    // acknowledgement before.
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY], 3);
    QVERIFY(exp.m_Data.m_vecLog.isEmpty());
}

// Covers short and long replies, with and without a status, and with different numbers of values,
// as their lengths are checked in different ways.
void TestMyPackFrames::judgeMsg_everyTruncation_isNoFrame_data()
{
    QTest::addColumn<QByteArray>("frame");
    for (const char* name :
         {"ack_node5_status23", "presence_node5", "full_node5", "full_node5_status23", "full_node5_force1",
          "quick_node5", "quick_node5_oil12", "ad_node5", "connect_reply_node7"})
        QTest::newRow(name) << GoldenFrames::Bytes(name);
}

void TestMyPackFrames::judgeMsg_everyTruncation_isNoFrame()
{
    QFETCH(QByteArray, frame);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    CZEVExp exp(0);
    // Stops one byte short of the whole frame. At each length Place puts the cut at the guard
    // page, so a check that trusts the length byte before the number of bytes received would
    // crash.
    for (int n = 0; n < frame.size(); ++n) {
        int addr = -99;
        QCOMPARE(pack.judgeMsg(guard.Place(frame, n), n, addr, &exp), -1);
        QCOMPARE(addr, -99);
    }
    // One test object is used for all the cuts. A truncated acknowledgement that was half
    // processed would leave its counter or a log entry here.
    QVERIFY(exp.m_Data.m_vecLog.isEmpty());
    QCOMPARE(exp.m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], -1);
}

void TestMyPackFrames::judgeMsg_randomBytes_areNoFrame()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. With another
    // seed, random bytes might by chance form a valid frame and break the first loop's
    // expectation.
    QRandomGenerator rng(20261221);
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(int(rng.bounded(40)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        int addr = -99;
        QCOMPARE(pack.judgeMsg(guard.Place(bytes), bytes.size(), addr, nullptr), -1);
    }
    // Random bodies behind a valid start and control byte: classified or
    // refused, never read past the frame.
    for (int round = 0; round < 2000; ++round) {
        // bounded(5, 40) gives 5 to 39. At least five bytes are needed because the control byte is
        // written at index 4.
        QByteArray bytes(int(rng.bounded(5, 40)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        bytes[0] = char(0x68);
        bytes[3] = char(0x68);
        bytes[4] = char(0x0B);
        int addr = -99;
        const int kind = pack.judgeMsg(guard.Place(bytes), bytes.size(), addr, nullptr);
        // A full reading is accepted only if the frame is long enough for its length byte: four
        // bytes of head, the body, the checksum and the end byte. A length of 2 thus needs 8
        // bytes. Reading the length as uchar keeps values above 127 from counting as negative.
        QVERIFY(kind == -1 || (kind == 2 && bytes.size() >= uchar(bytes.at(1)) + 6));
    }
}

// The which column selects one of the six Pack functions in the test's switch. Read requests take
// no value, so their rows carry a plain 0. 99999 is 0x0001869F and fills three of the ID's bytes,
// which makes their order visible.
void TestMyPackFrames::radioModule_matchesGoldenFrame_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("golden");
    QTest::newRow("hostRead") << 0 << 0 << "host_read";
    QTest::newRow("hostWrite100") << 1 << 100 << "host_write_100";
    QTest::newRow("hostWrite99999") << 1 << 99999 << "host_write_99999";
    QTest::newRow("boxRead") << 2 << 0 << "box_read";
    QTest::newRow("boxWrite100") << 3 << 100 << "box_write_100";
    QTest::newRow("boxWrite99999") << 3 << 99999 << "box_write_99999";
    QTest::newRow("subRead") << 4 << 0 << "subnode_read";
    QTest::newRow("subWrite3") << 5 << 3 << "subnode_write_3";
    // 200 is above 127 and must travel as an unsigned byte. The row after it passes 259, which is
    // 0x103, so 3 is sent.
    QTest::newRow("subWrite200") << 5 << 200 << "subnode_write_200";
    // Only the low byte of the sub-node number travels.
    QTest::newRow("subWrite259") << 5 << 259 << "subnode_write_3";
}

void TestMyPackFrames::radioModule_matchesGoldenFrame()
{
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[32];
    int n = 0;
    switch (which) {
    case 0:
        n = pack.PackReadHostID(buf);
        break;
    case 1:
        n = pack.PackWriteHostID(buf, value);
        break;
    case 2:
        n = pack.PackReadBoxID(buf);
        break;
    case 3:
        n = pack.PackWriteBoxID(buf, value);
        break;
    case 4:
        n = pack.PackReadSubNode(buf);
        break;
    default:
        n = pack.PackWriteSubNode(buf, value);
        break;
    }
    // The returned count decides how many bytes are compared, so a wrong length fails just as a
    // wrong byte does.
    QCOMPARE(Frame(buf, n).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
}

// Gives the replies for four decoders with their three outcomes: 1 for success, 0 for a reply that
// is not usable, and -1 for a failed host write. A value of -1 means that nothing was stored.
void TestMyPackFrames::radioModule_replies_data()
{
    QTest::addColumn<int>("which"); // 0 host read, 1 host write, 2 box ID, 3 box ack
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");
    // Host read: the ID sits 8 to 5 bytes before the end.
    QTest::newRow("hostRead_14") << 0 << Hex("41 42 43 44 45 46 00 01 86 9F 4F 4B 0D 0A") << 1 << 99999;
    QTest::newRow("hostRead_20") << 0 << Hex("41 42 43 44 45 46 47 48 49 4A 4B 4C 00 00 00 64 4F 4B 0D 0A")
                                 << 1 << 100;
    // With 13 bytes the ID would still fit by position, but 14 is the shortest length these rows
    // accept.
    QTest::newRow("hostRead_13") << 0 << Hex("41 42 43 44 45 00 01 86 9F 4F 4B 0D 0A") << 0 << -1;
    QTest::newRow("hostRead_SV") << 0 << Hex("53 56 43 44 45 46 47 48 49 4A 4B 4C 00 00 00 64 4F 4B 0D 0A")
                                 << 0 << -1;
    // "OK" and a line end, four bytes, is success. Six bytes of another text return -1, a refusal
    // distinct from the 0 given for a reply too short to tell.
    QTest::newRow("hostWrite_OK") << 1 << Hex("4F 4B 0D 0A") << 1 << -1;
    QTest::newRow("hostWrite_6") << 1 << Hex("45 52 52 21 0D 0A") << -1 << -1;
    QTest::newRow("hostWrite_1") << 1 << Hex("4F") << 0 << -1;
    QTest::newRow("hostWrite_SV") << 1 << Hex("53 56 0D 0A") << 0 << -1;
    QTest::newRow("hostWrite_empty") << 1 << QByteArray() << 0 << -1;
    QTest::newRow("boxID_14") << 2 << Hex("68 08 08 68 89 02 00 00 00 64 00 00 EF 16") << 1 << 100;
    // The checksum was adapted with the control byte, 0x88 + 0x02 + 0x64 = 0xEE, so the control
    // byte is the reason for the refusal.
    QTest::newRow("boxID_control88") << 2 << Hex("68 08 08 68 88 02 00 00 00 64 00 00 EE 16") << 0 << -1;
    QTest::newRow("boxID_13") << 2 << Hex("68 08 08 68 89 02 00 00 00 64 00 EF 16") << 0 << -1;
    // The value expected is the box address from byte 2, here 7, and not an ID.
    QTest::newRow("boxAck") << 3 << Hex("10 01 07 00 08 16") << 1 << 7;
    QTest::newRow("boxAck_5") << 3 << Hex("10 01 07 00 08") << 0 << -1;
    QTest::newRow("boxAck_dataFrame") << 3 << GoldenFrames::Bytes("ad_node5") << 0 << -1;
}

void TestMyPackFrames::radioModule_replies()
{
    QFETCH(int, which);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(int, value);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const unsigned char* p = guard.Place(reply);
    // UnPackHostWrite has no value output, so got keeps this -1, and the host write rows expect -1
    // even when they succeed.
    int got = -1;
    switch (which) {
    case 0:
        QCOMPARE(pack.UnPackHostID(p, reply.size(), got), result);
        break;
    case 1:
        QCOMPARE(pack.UnPackHostWrite(p, reply.size()), result);
        break;
    case 2:
        QCOMPARE(pack.UnPackBoxID(p, reply.size(), got), result);
        break;
    default:
        QCOMPARE(pack.UnPackBoxAck(p, reply.size(), &got), result);
        break;
    }
    QCOMPARE(got, value);
}

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc output has
// to be included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestMyPackFrames)
#include "tst_mypack_frames.moc"
