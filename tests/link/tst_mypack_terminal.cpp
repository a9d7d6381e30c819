// Terminal and Bluetooth relay frames, server answers and GPS packets of the
// codec.
#include "CDoc.h"
#include "CGlobals.h"
#include "CMyPack.h"
#include "GoldenFrames.h"
#include "tst_mypack_guard.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

// Copies n bytes out of buf, zero bytes included because the length is given. The caller must know
// that n bytes of buf have been written.
QByteArray Frame(const unsigned char* buf, int n)
{
    return QByteArray(reinterpret_cast<const char*>(buf), n);
}

// Turns spaced hex text into raw bytes, so "4F 00" becomes the two bytes 0x4F and 0x00. The spaces
// are removed before decoding.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', QByteArray()));
}

// The length comes from the terminating zero, which is not counted in size(). It therefore suits
// the text answers and sentences, not frames with zero bytes inside; those come from Hex or from
// the golden frames.
QByteArray Text(const char* text)
{
    return QByteArray(text);
}

// Snapshot of the six document fields that the Bluetooth tests follow. A test takes one before
// decoding and compares it with one taken afterwards, which shows that a refused or foreign reply
// left all six alone.
struct DocState
{
    int pair, link, gps, card;
    float lon, lat;
    static DocState Of(const CDoc& d)
    {
        // The initialisers are matched by position, so their order must stay that of the members:
        // pair, link, gps, card, then longitude before latitude.
        return {d.m_nPairState, d.m_nLinkState, d.m_nGpsState, d.m_nCardState, d.m_fLongitude, d.m_fLatitude};
    }
    bool operator==(const DocState& o) const
    {
        // Exact comparison of the floats is right here: both sides are copies of a stored value,
        // and no arithmetic lies between them.
        return pair == o.pair && link == o.link && gps == o.gps && card == o.card && lon == o.lon &&
               lat == o.lat;
    }
};

// Puts known values into the global gCtrlInfo, which outlives each test, so a test that checks it
// must call this first. The tests expect states of 0, 1 or 2 after a decoded status, so a
// remaining -3 means "not written". 1.5 and 2.5 have exact float values.
void PresetDoc()
{
    gCtrlInfo.m_nPairState = -3;
    gCtrlInfo.m_nLinkState = -3;
    gCtrlInfo.m_nGpsState = -3;
    gCtrlInfo.m_nCardState = -3;
    gCtrlInfo.m_fLongitude = 1.5f;
    gCtrlInfo.m_fLatitude = 2.5f;
}

} // namespace

// Qt Test runs the private slots in the order declared. Where a slot has a twin ending in _data,
// the twin runs first and the slot is then run once for each row it added. Each test builds its
// own CMyPack; the document gCtrlInfo is shared, so results there depend on PresetDoc and not on
// an earlier test.
class TestMyPackTerminal : public QObject
{
    Q_OBJECT

private slots:
    void btOrder_matchesGoldenFrame();
    void sockInfo_matchesGoldenFrame_data();
    void sockInfo_matchesGoldenFrame();
    void btInfo_matchesGoldenFrame_data();
    void btInfo_matchesGoldenFrame();
    void btInfo_chineseTextGoesAsGb2312();
    void btExpInfo_matchesGoldenFrame();
    void unpackBT_statusReply_fillsDocument();
    void unpackBT_noGps_keepsPosition();
    void unpackBT_shortOrOtherOrder_changesNothing_data();
    void unpackBT_shortOrOtherOrder_changesNothing();
    void unpackBT_everyTruncation_changesNothing();
    void relayState_verdicts_data();
    void relayState_verdicts();
    void unpackGprs_verdicts_data();
    void unpackGprs_verdicts();
    void unpackGprsVezozEv_verdicts_data();
    void unpackGprsVezozEv_verdicts();
    void protocol3And7_verdicts_data();
    void protocol3And7_verdicts();
    void gpsRequests_matchGoldenPackets();
    void unPackGps_goldenReport_givesDegrees();
    void unPackGps_wrongMarkerOrShort_refused();
    void unPackGpsNew_sentence_givesDegrees_data();
    void unPackGpsNew_sentence_givesDegrees();
    void unPackGpsNew_everyTruncation_failsOrIsExact();
    void serverAndGpsDecoders_randomBytes_noCrash();
};

void TestMyPackTerminal::btOrder_matchesGoldenFrame()
{
    CMyPack pack;
    unsigned char buf[16];
    // The returned length is checked before the bytes. QCOMPARE leaves the function on a mismatch,
    // so the buffer, which has no preset content, is compared only after the packer has reported 9
    // bytes.
    QCOMPARE(pack.PackBTOrder(buf, 9), 9);
    QCOMPARE(Frame(buf, 9).toHex(' '), GoldenFrames::Bytes("bt_order9").toHex(' '));
    // Order 4 is packed over order 9 in the same buffer. A byte the packer failed to write would
    // keep its old value and show in the comparison wherever the two frames differ.
    QCOMPARE(pack.PackBTOrder(buf, 4), 9);
    QCOMPARE(Frame(buf, 9).toHex(' '), GoldenFrames::Bytes("bt_order4").toHex(' '));
}

void TestMyPackTerminal::sockInfo_matchesGoldenFrame_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("golden");
    QTest::newRow("plain") << "192.168.1.10"
                           << "5005"
                           << "sockinfo_R";
    // The address has 45 characters and the golden frame holds it cut to 40. The frame length must
    // still be 62, and the port must stay at its offset.
    QTest::newRow("address45_cutTo40") << QString(45, QLatin1Char('a')) << "5005"
                                       << "sockinfo_R_long";
}

void TestMyPackTerminal::sockInfo_matchesGoldenFrame()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[80];
    // The 0xEE filling makes a stray write visible: the frame takes bytes 0 to 61, so byte 62 must
    // still hold 0xEE afterwards.
    memset(buf, 0xEE, sizeof buf);
    QCOMPARE(pack.PackSockInfo(buf, 'R', address, port), 62);
    QCOMPARE(Frame(buf, 62).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
    QCOMPARE(int(buf[62]), 0xEE); // nothing written past the frame
    // "5005" is followed by six zero bytes.
    QCOMPARE(Frame(buf + 49, 10), QByteArray("5005") + QByteArray(6, '\0'));
}

void TestMyPackTerminal::btInfo_matchesGoldenFrame_data()
{
    // Each list must have four entries, since the test passes texts[0] to texts[3] to the packer
    // one by one.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("golden");
    QTest::newRow("announcement") << QStringList{"0001", "0002", "ProjA", "P12"} << 1 << "btinfo_Q";
    // Empty texts must still give a frame of 115 bytes: the text fields have fixed places and do
    // not shrink with their content.
    QTest::newRow("emptyTexts") << QStringList{"", "", "", ""} << 0 << "btinfo_empty";
}

void TestMyPackTerminal::btInfo_matchesGoldenFrame()
{
    QFETCH(QStringList, texts);
    QFETCH(int, action);
    QFETCH(QString, golden);
    CMyPack pack;
    unsigned char buf[128];
    QCOMPARE(pack.PackBTInfo(buf, texts[0], texts[1], texts[2], texts[3], 'Q', action, 0), 115);
    QCOMPARE(Frame(buf, 115).toHex(' '), GoldenFrames::Bytes(qPrintable(golden)).toHex(' '));
}

void TestMyPackTerminal::btInfo_chineseTextGoesAsGb2312()
{
    CMyPack pack;
    unsigned char buf[128];
    // The third text has two Chinese characters, the fourth has 30 digits, more than its field
    // takes, and the value 300 does not fit one byte. The offsets below are checked one at a time.
    pack.PackBTInfo(buf, "1", "2", QStringLiteral("桩基"), QString(30, QLatin1Char('9')), 'Q', 2, 300);
    // The two characters take four bytes, D7 AE and BB F9, at offsets 69 to 72. The fifth byte
    // read, at 73, must be zero, so the text ends there.
    QCOMPARE(Frame(buf + 69, 5), Hex("D7 AE BB F9 00"));
    // Bytes 89 to 108 are filled with 20 of the 30 nines. The value and action checked next would
    // be wrong if the remaining ten had been written on behind them.
    QCOMPARE(Frame(buf + 89, 20), QByteArray(20, '9'));
    // 300 is 0x012C, so the low byte is 0x2C, that is 44.
    QCOMPARE(int(buf[110]), 300 & 0xFF); // value, low byte
    QCOMPARE(int(buf[111]), 2);          // action
    // The checksum at offset 113 is taken over 109 bytes from offset 4, that is bytes 4 to 112. It
    // ends just before its own place, so every field must be written before it is computed.
    QCOMPARE(int(buf[113]), pack.GetCS(buf + 4, 109));
}

void TestMyPackTerminal::btExpInfo_matchesGoldenFrame()
{
    CMyPack pack;
    unsigned char buf[128];
    // This frame has 112 bytes, three fewer than the one from PackBTInfo, so the two lengths must
    // not be exchanged.
    QCOMPARE(pack.PackBTExpInfo(buf, 'P', "Pile-7"), 112);
    QCOMPARE(Frame(buf, 112).toHex(' '), GoldenFrames::Bytes("btexpinfo_P").toHex(' '));
}

void TestMyPackTerminal::unpackBT_statusReply_fillsDocument()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    PresetDoc();
    const QByteArray reply = GoldenFrames::Bytes("bt_state");
    // The whole frame is passed here. The result 1 alone does not prove that the document was
    // filled, since a frame of another order also gives 1, so the fields are checked as well.
    QCOMPARE(pack.UnPackBT(guard.Place(reply), reply.size(), &gCtrlInfo), 1);
    QCOMPARE(gCtrlInfo.m_nPairState, 1);
    QCOMPARE(gCtrlInfo.m_nLinkState, 1);
    QCOMPARE(gCtrlInfo.m_nGpsState, 1);
    // 114.5 and 22.25 have exact binary values, so rounding plays no part in these two checks.
    QCOMPARE(gCtrlInfo.m_fLongitude, 114.5f);
    QCOMPARE(gCtrlInfo.m_fLatitude, 22.25f);
    QCOMPARE(gCtrlInfo.m_nCardState, 1);
}

// When the status says there is no GPS (state 0), the decoder must still take over the pair, link
// and card states but leave the position alone. The preset 1.5 and 2.5 therefore remain.
void TestMyPackTerminal::unpackBT_noGps_keepsPosition()
{
    CMyPack pack;
    PresetDoc();
    const QByteArray reply = GoldenFrames::Bytes("bt_state_nogps");
    QCOMPARE(
        pack.UnPackBT(reinterpret_cast<const unsigned char*>(reply.constData()), reply.size(), &gCtrlInfo),
        1);
    QCOMPARE(gCtrlInfo.m_nPairState, 2);
    QCOMPARE(gCtrlInfo.m_nLinkState, 0);
    QCOMPARE(gCtrlInfo.m_nGpsState, 0);
    QCOMPARE(gCtrlInfo.m_nCardState, 2);
    QCOMPARE(gCtrlInfo.m_fLongitude, 1.5f);
    QCOMPARE(gCtrlInfo.m_fLatitude, 2.5f);
}

void TestMyPackTerminal::unpackBT_shortOrOtherOrder_changesNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    const QByteArray state = GoldenFrames::Bytes("bt_state");
    // One byte short of the 21 that the status needs, so the result is 0.
    QTest::newRow("20bytes") << state.left(20) << 0;
    QByteArray order9 = state.left(21);
    // Byte 7 holds the order. With 9 there, the reply is long enough and is accepted with 1, but
    // it carries no status, so the document must not change. Callers can't read 1 as "document
    // updated".
    order9[7] = 9;
    QTest::newRow("21bytes_order9") << order9 << 1;
    QTest::newRow("relayStatus") << GoldenFrames::Bytes("relay_accepted") << 1;
    QTest::newRow("7bytes") << state.left(7) << 0;
}

void TestMyPackTerminal::unpackBT_shortOrOtherOrder_changesNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    PresetDoc();
    const DocState before = DocState::Of(gCtrlInfo);
    QCOMPARE(pack.UnPackBT(guard.Place(reply), reply.size(), &gCtrlInfo), result);
    // The snapshot was taken after PresetDoc, so a single field written by a refused or foreign
    // reply makes the two differ.
    QVERIFY(DocState::Of(gCtrlInfo) == before);
}

void TestMyPackTerminal::unpackBT_everyTruncation_changesNothing()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray reply = GoldenFrames::Bytes("bt_state");
    // Lengths 0 to 20 must each be refused. The document is preset again in every round, so a
    // change made at one length cannot be mistaken for one made at the next.
    for (int n = 0; n < 21; ++n) {
        PresetDoc();
        const DocState before = DocState::Of(gCtrlInfo);
        QCOMPARE(pack.UnPackBT(guard.Place(reply, n), n, &gCtrlInfo), 0);
        QVERIFY(DocState::Of(gCtrlInfo) == before);
    }
    // From 21 bytes on the status is complete (checksum and end unread).
    PresetDoc();
    QCOMPARE(pack.UnPackBT(guard.Place(reply, 21), 21, &gCtrlInfo), 1);
    QCOMPARE(gCtrlInfo.m_nCardState, 1);
}

// One reply can lead to different verdicts, depending on the mode given as the third argument:
// "command" is expected with false, "upload" with true. A verdict of -99 in a row means that the
// decoder must not write it at all.
void TestMyPackTerminal::relayState_verdicts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("recognised");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("upload");
    QTest::newRow("accepted") << GoldenFrames::Bytes("relay_accepted") << 1 << 0 << 0;
    QTest::newRow("pileRefused") << GoldenFrames::Bytes("relay_refused_pile") << 1 << -5 << -5;
    // Status 0 is -2 for a command but 0 for an upload, so the mode must be passed correctly.
    QTest::newRow("status0") << GoldenFrames::Bytes("relay_status0") << 1 << -2 << 0;
    // With status 2 and detail 9, the command verdict is the status, 2, and the upload verdict is
    // the detail, 9.
    QTest::newRow("status2_detail9") << GoldenFrames::Bytes("relay_status2_detail9") << 1 << 2 << 9;
    // Eight bytes already give the full verdict; the last byte of the nine-byte frame is not
    // needed. With seven bytes, in the next row, the reply is not recognised.
    QTest::newRow("8bytes") << GoldenFrames::Bytes("relay_status2_detail9").left(8) << 1 << 2 << 9;
    QTest::newRow("7bytes") << GoldenFrames::Bytes("relay_accepted").left(7) << 0 << -99 << -99;
    QTest::newRow("longFrame") << GoldenFrames::Bytes("bt_state") << 0 << -99 << -99;
    // This has the length and the start of a status frame, but byte 4 is 01 where the accepted
    // form has 00, so it is not recognised.
    QTest::newRow("address01") << Hex("56 4B 54 10 01 01 00 02 16") << 0 << -99 << -99;
}

void TestMyPackTerminal::relayState_verdicts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, recognised);
    QFETCH(int, command);
    QFETCH(int, upload);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    int verdict = -99;
    QCOMPARE(pack.UnPackRelayState(guard.Place(reply), reply.size(), false, verdict), recognised);
    QCOMPARE(verdict, command);
    // The verdict is set back to -99 between the two calls. Otherwise a second call that wrote
    // nothing would pass on the value left by the first.
    verdict = -99;
    QCOMPARE(pack.UnPackRelayState(guard.Place(reply), reply.size(), true, verdict), recognised);
    QCOMPARE(verdict, upload);
}

void TestMyPackTerminal::unpackGprs_verdicts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("verdict");
    const QByteArray sok = Text(GoldenFrames::kGprsSok);
    // An answer needs at least 28 bytes to be judged; 27 give -1 whatever they say.
    QTest::newRow("27bytes") << sok.left(27) << -1;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("SOK") << sok << 0;
    QTest::newRow("mixedCasePrefix_E12") << Text(GoldenFrames::kGprsE12) << 32;
    // E11 has no verdict of its own and falls to -2, although its neighbours E10 and E12 give 30
    // and 32.
    QTest::newRow("E11") << Text(GoldenFrames::kGprsE11) << -2;
    QTest::newRow("E05") << Text(GoldenFrames::kGprsE05) << 25;
    QTest::newRow("E66") << Text(GoldenFrames::kGprsE66) << 66;
    QByteArray e = sok;
    // Bytes 18 to 20 hold the letter and two digits. The codes 00 to 10 give 20 plus the number,
    // in either letter case: e09 becomes 29 and e10 becomes 30. Each row stores its own copy, so e
    // can be edited again for the next one.
    e[18] = 'e';
    e[19] = '0';
    e[20] = '0';
    QTest::newRow("e00") << e << 20;
    e[19] = '0';
    e[20] = '9';
    QTest::newRow("e09") << e << 29;
    e[19] = '1';
    e[20] = '0';
    QTest::newRow("e10") << e << 30;
    e[19] = '9';
    e[20] = '9';
    QTest::newRow("e99") << e << -2;
    QByteArray s = sok;
    // After an S in either case the following text is not looked at, so "sx" counts the same as
    // "SOK".
    s[18] = 's';
    s[19] = 'x';
    QTest::newRow("sAnyText") << s << 0;
    QByteArray other = sok;
    // A letter that is neither E nor S at byte 18 also gives 0.
    other[18] = 'X';
    QTest::newRow("otherByte18") << other << 0;
    // Byte 18 is an E here, but the prefix is missing, so it isn't read as an error code and the
    // verdict is 0.
    QTest::newRow("40bytes_noPrefix") << QByteArray(40, 'E') << 0;
}

void TestMyPackTerminal::unpackGprs_verdicts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, verdict);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    QCOMPARE(pack.UnpackGprs(guard.Place(reply), reply.size()), verdict);
}

void TestMyPackTerminal::unpackGprsVezozEv_verdicts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("verdict");
    QTest::newRow("ok") << Text(GoldenFrames::kVezozOk) << 0;
    QTest::newRow("capitals") << Text(GoldenFrames::kVezozOkCaps) << 0;
    QTest::newRow("dashForUnderscore") << Text(GoldenFrames::kVezozDash) << -2;
    // Twenty-two bytes are too few to be judged and give -1, while a text that is long enough but
    // different gives -2.
    QTest::newRow("22bytes") << Text(GoldenFrames::kVezozOk).left(22) << -1;
    QTest::newRow("trailingIgnored") << Text(GoldenFrames::kVezozOk) + "\r\nxyz" << 0;
    QByteArray gt = Text(GoldenFrames::kVezozOk);
    // A single changed byte inside the expected text is enough for -2; only the letter case may
    // vary.
    gt[6] = ')';
    QTest::newRow("bracketForGreater") << gt << -2;
}

void TestMyPackTerminal::unpackGprsVezozEv_verdicts()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, verdict);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    QCOMPARE(pack.UnpackGprsVezozEv(guard.Place(reply), reply.size()), verdict);
}

// The protocol 3 rows depend on both bytes: 02 or 03 behind a nonzero first byte gives 2, whereas
// 01 gives -1 behind 00 as well as behind 01. The values are hex, so 63 is 99 in decimal.
void TestMyPackTerminal::protocol3And7_verdicts_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("verdict");
    QTest::newRow("p3_accepted") << 3 << Hex("00 00") << 0;
    QTest::newRow("p3_63") << 3 << Hex("00 63") << 3;
    QTest::newRow("p3_00_01") << 3 << Hex("00 01") << -1;
    QTest::newRow("p3_01_02") << 3 << Hex("01 02") << 2;
    QTest::newRow("p3_05_03") << 3 << Hex("05 03") << 2;
    QTest::newRow("p3_01_01") << 3 << Hex("01 01") << -1;
    QTest::newRow("p3_1byte") << 3 << Hex("00") << -1;
    // This is "OK" with a zero byte behind each letter. Only bytes 0 and 2 need to match, which is
    // why three bytes are enough in the next row.
    QTest::newRow("p7_OK") << 7 << Hex("4F 00 4B 00") << 0;
    QTest::newRow("p7_OK3") << 7 << Hex("4F 00 4B") << 0;
    // Byte 2 of a 2-byte answer is not part of it.
    QTest::newRow("p7_2bytes") << 7 << Hex("4F 00") << 2;
    QTest::newRow("p7_other") << 7 << Hex("58 00 4B 00") << 2;
    // An empty protocol 7 answer gives 2, unlike protocol 3, where a short answer gives -1.
    QTest::newRow("p7_empty") << 7 << QByteArray() << 2;
}

void TestMyPackTerminal::protocol3And7_verdicts()
{
    QFETCH(int, protocol);
    QFETCH(QByteArray, reply);
    QFETCH(int, verdict);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const unsigned char* p = guard.Place(reply);
    QCOMPARE(protocol == 3 ? pack.UnpackGprsP3(p, reply.size()) : pack.UnpackGprsP7(p, reply.size()),
             verdict);
}

void TestMyPackTerminal::gpsRequests_matchGoldenPackets()
{
    CMyPack pack;
    for (int i = 0; i < 4; ++i) {
        unsigned char buf[8];
        // The length has no check of its own: Frame copies n bytes, so a wrong n makes the hex
        // text differ from the golden packet.
        const int n = pack.PackGpsRequest(buf, i);
        QCOMPARE(Frame(buf, n).toHex(' '),
                 GoldenFrames::Bytes(qPrintable(QStringLiteral("gps_req%1").arg(i))).toHex(' '));
    }
    unsigned char buf[8];
    // Requests are numbered 0 to 3. Outside that range the packer returns length 0, which a caller
    // must treat as nothing to send.
    QCOMPARE(pack.PackGpsRequest(buf, 4), 0);
    QCOMPARE(pack.PackGpsRequest(buf, -1), 0);
}

void TestMyPackTerminal::unPackGps_goldenReport_givesDegrees()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray report = GoldenFrames::Bytes("gps_report");
    double first = 0;
    double second = 0;
    QCOMPARE(pack.UnPackGps(guard.Place(report), report.size(), first, second), 1);
    // The results are narrowed to float to match constants of about seven digits. 114.59156 and
    // 28.64789 degrees are 2 and 0.5 radians, so a value left in radians would fail here.
    QCOMPARE(float(first), 114.59156f);
    QCOMPARE(float(second), 28.64789f);
}

void TestMyPackTerminal::unPackGps_wrongMarkerOrShort_refused()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray report = GoldenFrames::Bytes("gps_report");
    // These offsets hold the marker bytes at both ends. One flipped bit in any of them must have
    // the whole report refused, with both outputs left at -1.
    for (int offset : {0, 1, 22, 23}) {
        QByteArray bad = report;
        bad[offset] = char(bad.at(offset) ^ 0x01);
        double first = -1;
        double second = -1;
        QCOMPARE(pack.UnPackGps(guard.Place(bad), bad.size(), first, second), 0);
        QCOMPARE(first, -1.0);
        QCOMPARE(second, -1.0);
    }
    // Each length below the full one is refused, so the decoder must not give a position before
    // the last byte is there.
    for (int n = 0; n < report.size(); ++n) {
        double first = -1;
        double second = -1;
        QCOMPARE(pack.UnPackGps(guard.Place(report, n), n, first, second), 0);
        QCOMPARE(first, -1.0);
    }
}

void TestMyPackTerminal::unPackGpsNew_sentence_givesDegrees_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<float>("lon");
    QTest::addColumn<float>("lat");
    // The sentence writes degrees and minutes together: 11400.1234 is 114 degrees and 0.1234
    // minutes, so 114 + 0.1234 / 60 = 114.00206. The latitude is 22 + 34.5678 / 60 = 22.57613.
    const float lon = 114.0f + 0.1234f / 60.0f;
    const float lat = 22.0f + 34.5678f / 60.0f;
    QTest::newRow("north_east") << Text(GoldenFrames::kGprmc) << 1 << lon << lat;
    // South and west are not turned into negative degrees: the same figures give the same positive
    // position.
    QTest::newRow("south_west_positive") << Text(GoldenFrames::kGprmcSouthWest) << 1 << lon << lat;
    // The decoder has to find the start of the sentence itself; bytes in front of it are skipped.
    QTest::newRow("noiseBefore") << Text("\x10\x03xx") + Text(GoldenFrames::kGprmc) << 1 << lon << lat;
    QTest::newRow("statusV") << Text(GoldenFrames::kGprmcVoid) << -1 << -1.0f << -1.0f;
    QTest::newRow("gpgga") << Text("$GPGGA,123519,4807.038,N,01131.000,E,1") << -1 << -1.0f << -1.0f;
    QTest::newRow("emptyPosition") << Text("$GPRMC,123519,A,,N,,E,0") << -1 << -1.0f << -1.0f;
    QTest::newRow("letters") << Text("$GPRMC,123519,A,22x4.56,N,11400.1234,E,0") << -1 << -1.0f << -1.0f;
}

void TestMyPackTerminal::unPackGpsNew_sentence_givesDegrees()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(float, lon);
    QFETCH(float, lat);
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    double first = -1;
    double second = -1;
    QCOMPARE(pack.UnPackGpsNew(guard.Place(text), text.size(), first, second), result);
    // In the refused rows both columns hold -1, the value set above, so these lines also check
    // that a failure leaves the outputs alone.
    QCOMPARE(float(first), lon);
    QCOMPARE(float(second), lat);
    // A second check in double against written-out figures, so that the formula used for the
    // columns is not the only reference.
    if (result == 1) {
        QVERIFY(std::fabs(first - 114.00206) < 1e-4);
        QVERIFY(std::fabs(second - 22.57613) < 1e-4);
    }
}

void TestMyPackTerminal::unPackGpsNew_everyTruncation_failsOrIsExact()
{
    // A sentence cut before the comma that ends its longitude is no position;
    // from that comma on it gives the whole position.
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    const QByteArray text = Text(GoldenFrames::kGprmc);
    // The number of bytes up to and including the comma behind the longitude: if that comma has
    // index k, complete is k + 1.
    const int complete = text.indexOf(",E,") + 1;
    double full1 = 0;
    double full2 = 0;
    QCOMPARE(pack.UnPackGpsNew(guard.Place(text), text.size(), full1, full2), 1);
    for (int n = 0; n < text.size(); ++n) {
        double first = -1;
        double second = -1;
        const int r = pack.UnPackGpsNew(guard.Place(text, n), n, first, second);
        if (n < complete) {
            QCOMPARE(r, -1);
            QCOMPARE(first, -1.0);
        } else {
            QCOMPARE(r, 1);
            // Equality may be exact, since every length from complete on contains the same digits
            // as the whole sentence.
            QCOMPARE(first, full1);
            QCOMPARE(second, full2);
        }
    }
}

void TestMyPackTerminal::serverAndGpsDecoders_randomBytes_noCrash()
{
    CMyPack pack;
    CGuardedFrame guard;
    QVERIFY(guard.IsValid());
    // The fixed seed gives the same 3000 inputs in every run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 59, so the limits at 21, 23 and 28 bytes are met from both sides.
        QByteArray bytes(int(rng.bounded(60)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        const unsigned char* p = guard.Place(bytes);
        const int n = bytes.size();
        double a = -1;
        double b = -1;
        QCOMPARE(pack.UnPackGps(p, n, a, b), 0);
        QCOMPARE(pack.UnPackGpsNew(p, n, a, b), -1);
        const int g = pack.UnpackGprs(p, n);
        // The complete set of verdicts the decoder may give. The next line adds that -1 is
        // reserved for fewer than 28 bytes.
        QVERIFY(g == -1 || g == 0 || g == -2 || (g >= 20 && g <= 30) || g == 32 || g == 66);
        QVERIFY(n < 28 || g != -1);
        const int v = pack.UnpackGprsVezozEv(p, n);
        QVERIFY(v == -1 || v == -2);
        int verdict = 0;
        // The results of these three calls are not checked: random bytes may happen to form a
        // valid short answer. The relay decoder runs in both modes in turn.
        pack.UnPackRelayState(p, n, round % 2 == 0, verdict);
        pack.UnpackGprsP3(p, n);
        pack.UnpackGprsP7(p, n);
        PresetDoc();
        const int bt = pack.UnPackBT(p, n, &gCtrlInfo);
        QVERIFY(bt == 0 || bt == 1);
        // Below 21 bytes no status can be complete, so the card state must keep its preset value.
        // Longer input is not held to this.
        if (n < 21)
            QCOMPARE(gCtrlInfo.m_nCardState, -3);
    }
}

// Supplies main() with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestMyPackTerminal)
#include "tst_mypack_terminal.moc"
