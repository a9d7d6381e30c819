// Frame assembly of the serial port, byte by byte, for every link type.
#include "CGlobals.h"
#include "Printed.h"
#include "QCom.h"

#include <QtTest>

namespace {

// The two lists run in parallel: entry i of the positions belongs to entry i of the frames. The
// position shows that a frame ended on the expected byte and not merely somewhere in the input.
struct Feed
{
    QList<QByteArray> frames; // delivered frames
    QList<int> at;            // 1-based input position that completed each
};

// Hands the bytes to the assembler the way a receive attempt does: after a
// delivered frame the next attempt starts with an emptied pool.
Feed FeedBytes(QCom& com, const QByteArray& input)
{
    Feed out;
    // Empties the pool first, so that bytes left by an earlier feed cannot join the first frame.
    com.Init(&com.m_pool, 0);
    for (int i = 0; i < input.size(); ++i) {
        // Result 2 means a complete frame; 0 (refused) and 1 (taken) both just go on to the next
        // byte.
        if (com.PacketProcess(&com.m_pool, (unsigned char)input.at(i)) == 2) {
            // The copy has to be made before Init empties the pool. The length comes from nCount
            // because frames may contain zero bytes, as the short frame 10 43 01 00 44 16 does.
            out.frames << QByteArray((const char*)com.m_pool.bufData, com.m_pool.nCount);
            out.at << i + 1;
            com.Init(&com.m_pool, 0);
        }
    }
    return out;
}

QByteArray H(const char* hex)
{
    // fromHex skips characters that are not hex digits, so a typing slip in a literal shortens the
    // input instead of failing.
    return QByteArray::fromHex(QByteArray(hex));
}

// Everything the assembler prints to standard output while the bytes go in.
QStringList TraceOf(QCom& com, const QByteArray& input)
{
    const QByteArray printed = PrintedBy([&] { FeedBytes(com, input); });
    // Dropping empty parts removes the piece behind the last newline, so no output at all gives an
    // empty list.
    return QString::fromLatin1(printed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray Rep(char c, int n)
{
    return QByteArray(n, c);
}

} // namespace

class TestFramer : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row. Both values live outside the QCom object, so a fresh QCom alone
    // would not clear what an earlier row left in them.
    void init()
    {
        gGPRSType = 0;
        QCom::signNum = 0;
    }
    void cleanup() { gGPRSType = 0; }

    void frames_data();
    void frames();

    void countWraps_256thByteEmptiesPool();
    void resultCodes_emptyPoolRefusesNonStartByte();
    void init_keepsModeAndEmpties();

    void trace_data();
    void trace();
    void trace_offByDefault_printsNothing();
};

void TestFramer::frames_data()
{
    // Each row below must stream its values in this column order and with these exact types,
    // because frames() fetches them by name and type. The first four numbers of a row are
    // therefore link type, GPRS type, protocol and send type.
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<int>("sendType");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<QList<int>>("at");

    // Start 10, three bytes, their sum and the end byte 16: 0x43 + 0x01 + 0x00 = 0x44. The rows
    // that compare checksums rely on this sum being right.
    const QByteArray shortFrame = H("104301004416");

    // Link type 0: data-box short and long frames.
    QTest::newRow("t0 short frame completes on its sixth byte")
        << 0 << 0 << 0 << 0 << shortFrame << QList<QByteArray>{shortFrame} << QList<int>{6};
    // The two refused bytes still count as input, so the frame completes at 2 + 6 = 8.
    QTest::newRow("t0 garbage before a frame is dropped")
        << 0 << 0 << 0 << 0 << H("00FF104301004416") << QList<QByteArray>{shortFrame} << QList<int>{8};
    QTest::newRow("t0 two frames in one read")
        << 0 << 0 << 0 << 0 << (shortFrame + shortFrame) << QList<QByteArray>{shortFrame, shortFrame}
        << QList<int>{6, 12};
    // L = 5 gives 5 + 6 = 11 bytes. The five data bytes add up to 0xAA while the frame carries
    // 0xAB, and it is still expected: link type 0 delivers without comparing the sum.
    QTest::newRow("t0 long frame L+6 bytes")
        << 0 << 0 << 0 << 0 << H("680505684301112233AB16") << QList<QByteArray>{H("680505684301112233AB16")}
        << QList<int>{11};
    QTest::newRow("t0 long frame 0x16 as ninth byte stays data")
        << 0 << 0 << 0 << 0 << H("680505684301112216AB16") << QList<QByteArray>{H("680505684301112216AB16")}
        << QList<int>{11};
    // Here byte 11 is AB, not 16, so reaching L + 6 does not end the frame by itself; the 16 that
    // follows as byte 12 does.
    QTest::newRow("t0 long frame one byte longer than its length")
        << 0 << 0 << 0 << 0 << H("68050568430111223344AB16")
        << QList<QByteArray>{H("68050568430111223344AB16")} << QList<int>{12};
    // For a short frame only the sixth byte can be the end. It is 00 here, and the later 16s do
    // not close the frame.
    QTest::newRow("t0 short frame without 0x16 sixth runs on")
        << 0 << 0 << 0 << 0 << H("104301004400161616") << QList<QByteArray>{} << QList<int>{};
    {
        // The longest frame the 8-bit count holds: a long frame of 255 bytes.
        const QByteArray longest = H("68F9F968") + Rep('\x01', 249) + H("AB16");
        // 0xF9 is 249, and 4 header bytes + 249 + 2 make exactly 255.
        QTest::newRow("t0 frame of 255 bytes is delivered")
            << 0 << 0 << 0 << 0 << longest << QList<QByteArray>{longest} << QList<int>{255};
        // One byte more than the count holds: L = 250 needs 256 bytes.
        const QByteArray tooLong = H("68FAFA68") + Rep('\x01', 250) + H("AB16");
        // The 256th byte empties the pool and is used up by that, so the short frame starts
        // cleanly at byte 257 and ends at 262.
        QTest::newRow("t0 frame longer than the pool is abandoned")
            << 0 << 0 << 0 << 0 << (tooLong + shortFrame) << QList<QByteArray>{shortFrame}
            << QList<int>{256 + 6};
    }
    QTest::newRow("t0 count wraps: the 257th byte is judged as a start")
        << 0 << 0 << 0 << 0 << (H("10") + Rep('\0', 255) + shortFrame) << QList<QByteArray>{shortFrame}
        << QList<int>{256 + 6};
    QTest::newRow("t7 other link types use the data-box rules")
        << 7 << 0 << 0 << 0 << H("00104301004416") << QList<QByteArray>{shortFrame} << QList<int>{7};

    // Link type 3: text lines.
    QTest::newRow("t3 OK CR LF completes at four bytes")
        << 3 << 0 << 0 << 0 << QByteArray("OK\r\n") << QList<QByteArray>{"OK\r\n"} << QList<int>{4};
    // A bare CR LF is not delivered, but it stays in the pool and becomes the front of the
    // six-byte frame.
    QTest::newRow("t3 leading CR LF does not end the line")
        << 3 << 0 << 0 << 0 << QByteArray("\r\nOK\r\n") << QList<QByteArray>{"\r\nOK\r\n"} << QList<int>{6};
    QTest::newRow("t3 two lines in one read")
        << 3 << 0 << 0 << 0 << QByteArray("OK\r\nERROR\r\n") << QList<QByteArray>{"OK\r\n", "ERROR\r\n"}
        << QList<int>{4, 11};
    // The first 256 letters are lost. The other 44 stay in front of the OK line, so the frame ends
    // at 256 + 44 + 4 = 304.
    QTest::newRow("t3 256 bytes without a line end are abandoned")
        << 3 << 0 << 0 << 0 << (Rep('A', 300) + "OK\r\n") << QList<QByteArray>{Rep('A', 44) + "OK\r\n"}
        << QList<int>{304};

    // Link type 2: GPS.
    {
        const QByteArray rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
        const QByteArray fix = "$GPRMC,123519,A,4807.038,N,01131.000,E,0";
        // The seventh comma is byte 39 and the byte behind it closes the frame, hence 40 and the
        // single trailing 0. The rest of the sentence is refused, as it holds no new start.
        QTest::newRow("t2 RMC with fix ends after the seventh comma")
            << 2 << 0 << 0 << 0 << rmc << QList<QByteArray>{fix} << QList<int>{40};
        QTest::newRow("t2 garbage before the sentence")
            << 2 << 0 << 0 << 0 << (QByteArray("xx\r\n") + rmc) << QList<QByteArray>{fix} << QList<int>{44};
        QByteArray noFix = rmc;
        // Index 14 is the status field: seven characters of "$GPRMC," and seven of "123519," come
        // before it.
        noFix[14] = 'V';
        QTest::newRow("t2 RMC without fix is dropped, the next one kept")
            << 2 << 0 << 0 << 0 << (noFix + rmc) << QList<QByteArray>{fix} << QList<int>{noFix.size() + 40};
        QTest::newRow("t2 GGA is dropped")
            << 2 << 0 << 0 << 0
            << QByteArray("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n")
            << QList<QByteArray>{} << QList<int>{};
        // 2 + 20 + 2 = 24 bytes, which puts 10 at offset 22 and 03 at offset 23, the two places
        // the next rows spoil one at a time.
        const QByteArray report = H("104A") + Rep('\x22', 20) + H("1003");
        QTest::newRow("t2 binary position report of 24 bytes")
            << 2 << 0 << 0 << 0 << (H("00") + report) << QList<QByteArray>{report} << QList<int>{25};
        // The spoiled report is also 24 bytes long, so it is given up exactly where the good one
        // begins, which then ends at 48.
        QTest::newRow("t2 binary report without 10 at offset 22 is dropped")
            << 2 << 0 << 0 << 0 << (H("104A") + Rep('\x22', 21) + H("03") + report)
            << QList<QByteArray>{report} << QList<int>{24 + 24};
        QTest::newRow("t2 binary report not ending 03 is dropped")
            << 2 << 0 << 0 << 0 << (H("104A") + Rep('\x22', 20) + H("1004")) << QList<QByteArray>{}
            << QList<int>{};
    }

    // Link type 4: "VKT" + data-box frame, checksum compared.
    QTest::newRow("t4 prefixed short frame with its checksum")
        << 4 << 0 << 0 << 0 << (QByteArray("VKT") + shortFrame)
        << QList<QByteArray>{QByteArray("VKT") + shortFrame} << QList<int>{9};
    // The sum would be 44 but the frame says 45, so the closing 16 does not complete it. Link type
    // 0 has no such check.
    QTest::newRow("t4 wrong checksum keeps the frame open")
        << 4 << 0 << 0 << 0 << (QByteArray("VKT") + H("104301004516")) << QList<QByteArray>{} << QList<int>{};
    QTest::newRow("t4 wrong prefix is dropped")
        << 4 << 0 << 0 << 0 << (QByteArray("VKX") + shortFrame + "VKT" + shortFrame)
        << QList<QByteArray>{QByteArray("VKT") + shortFrame} << QList<int>{18};

    // Link type 1: replies on the serial upload transport.
    const QByteArray server = QByteArray("VKT") + Rep('A', 23) + "FX";
    QTest::newRow("t1 relay frame behind VKT with checksum")
        << 1 << 0 << 0 << 0 << (QByteArray("VKT") + shortFrame)
        << QList<QByteArray>{QByteArray("VKT") + shortFrame} << QList<int>{9};
    QTest::newRow("t1 relay frame with a wrong checksum continues")
        << 1 << 0 << 0 << 0 << (QByteArray("VKT") + H("104301004516")) << QList<QByteArray>{} << QList<int>{};
    QTest::newRow("t1 28-byte server reply")
        << 1 << 0 << 0 << 0 << (H("0000") + server) << QList<QByteArray>{server} << QList<int>{30};
    {
        QByteArray bad = server;
        // Offset 26 is the F. The spoiled reply uses up its 28 bytes, so the good one ends at 56.
        bad[26] = 'E';
        QTest::newRow("t1 server reply without F at offset 26 is dropped")
            << 1 << 0 << 0 << 0 << (bad + server) << QList<QByteArray>{server} << QList<int>{56};
    }
    const QByteArray gReply = QByteArray("GPR") + Rep('1', 18) + "DZ";
    QTest::newRow("t1 23-character reply of protocol 2")
        << 1 << 0 << 2 << 0 << gReply << QList<QByteArray>{gReply} << QList<int>{23};
    QTest::newRow("t1 protocol 3 replies are two bytes")
        << 1 << 0 << 3 << 0 << H("01020304") << QList<QByteArray>{H("0102"), H("0304")} << QList<int>{2, 4};
    // GPRS type 2 is the terminal. These replies have no start mark, so the stream is simply cut
    // after every fourth byte.
    QTest::newRow("t1 terminal protocol 7 four-byte replies")
        << 1 << 2 << 7 << 0 << H("0102030405060708") << QList<QByteArray>{H("01020304"), H("05060708")}
        << QList<int>{4, 8};
    {
        const QByteArray u = QByteArray("U3") + Rep('9', 26);
        QTest::newRow("t1 terminal protocol 8 28-byte U3 replies")
            << 1 << 2 << 8 << 0 << (QByteArray("U4") + u) << QList<QByteArray>{u} << QList<int>{30};
    }
    // Send type 1 gives the same four-byte cut with GPRS type 0. The next row changes only the
    // send type and the data, and gets nothing.
    QTest::newRow("t1 relay send type 1 protocol 7 four-byte replies")
        << 1 << 0 << 7 << 1 << H("0A0B0C0D") << QList<QByteArray>{H("0A0B0C0D")} << QList<int>{4};
    QTest::newRow("t1 send type 0 protocol 7 starts only on V or G")
        << 1 << 0 << 7 << 0 << H("0A0B0C0D") << QList<QByteArray>{} << QList<int>{};
    // The same bytes are delivered as a relay frame when the GPRS type is 0; only that global
    // differs here.
    QTest::newRow("t1 terminal takes no relay frame")
        << 1 << 2 << 0 << 0 << (QByteArray("VKT") + shortFrame) << QList<QByteArray>{} << QList<int>{};
}

void TestFramer::frames()
{
    QFETCH(int, linkType);
    QFETCH(int, gprsType);
    QFETCH(int, protocol);
    QFETCH(int, sendType);
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(QList<int>, at);

    // A global, not a member of QCom, so it is set per row and put back by cleanup() even when a
    // comparison below fails and returns early.
    gGPRSType = gprsType;
    QCom com;
    com.SetType(linkType);
    com.SetGPRSType(protocol);
    com.SetSendType(sendType);
    const Feed got = FeedBytes(com, input);
    // Frames are compared first, so a lost or wrong frame is reported as such and not as a shifted
    // position.
    QCOMPARE(got.frames, frames);
    QCOMPARE(got.at, at);
}

void TestFramer::countWraps_256thByteEmptiesPool()
{
    QCom com;
    com.SetType(3);
    com.Init(&com.m_pool, 0);
    for (int i = 0; i < 255; ++i)
        QCOMPARE(com.PacketProcess(&com.m_pool, 'A'), 1);
    // The cast is needed because QCOMPARE wants both sides to have the same type, and nCount is
    // narrower than int.
    QCOMPARE(int(com.m_pool.nCount), 255);
    // Even a line end cannot complete a frame of 256 bytes.
    com.m_pool.bufData[254] = 0x0D;
    // With the 0D planted at index 254 this byte would finish a CR LF. The count goes from 255 to
    // 0 instead, and the result stays 1, so a caller cannot tell the loss from an ordinary taken
    // byte.
    QCOMPARE(com.PacketProcess(&com.m_pool, 0x0A), 1);
    QCOMPARE(int(com.m_pool.nCount), 0);
}

void TestFramer::resultCodes_emptyPoolRefusesNonStartByte()
{
    QCom com;
    com.SetType(0);
    com.Init(&com.m_pool, 0);
    // A refused byte leaves the pool empty: after the following 0x10 the count is 1, not 2.
    QCOMPARE(com.PacketProcess(&com.m_pool, 0x55), 0);
    QCOMPARE(com.PacketProcess(&com.m_pool, 0x10), 1);
    QCOMPARE(int(com.m_pool.nCount), 1);
    QCOMPARE(com.m_pool.nWrite, 1);
}

void TestFramer::init_keepsModeAndEmpties()
{
    QCom com;
    com.SetType(3);
    // Puts something into the pool, as otherwise the zero checks below would hold without Init
    // doing anything.
    com.PacketProcess(&com.m_pool, 'A');
    com.Init(&com.m_pool, 5);
    QCOMPARE(int(com.m_pool.nMode), 5);
    QCOMPARE(int(com.m_pool.nCount), 0);
    QCOMPARE(com.m_pool.nWrite, 0);
}

void TestFramer::trace_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");

    // The rule is printed when a byte starts a frame. Byte lines are index and value, two digits
    // each, and a refused byte shows index 00 because it is not stored.
    const QString rule = QStringLiteral("--------------------------");
    const QString type4 = QStringLiteral("----------type 4----------");
    QTest::newRow("t0 refused byte, then a short frame")
        << 0 << H("00104301004416")
        << QStringList{"00:00", "Error:0:00", rule, "00:10", "01:43", "02:01", "03:00", "04:44", "05:16"};
    // Link types 0, 1 and 4 add an error line for a refused byte; type 2 prints just the byte, and
    // type 3 accepts this one as a start.
    QTest::newRow("t1 refused byte is reported") << 1 << H("41") << QStringList{"00:41", "Error:0:41"};
    QTest::newRow("t2 refused byte has no error line") << 2 << H("41") << QStringList{"00:41"};
    QTest::newRow("t3 every byte starts or joins a line")
        << 3 << H("410D0A") << QStringList{rule, "00:41", "01:0D", "02:0A"};
    // 41 is refused and 56, the letter V, starts a frame, so the rule appears only behind the
    // second banner.
    QTest::newRow("t4 banner before every byte")
        << 4 << H("4156") << QStringList{type4, "00:41", "Error:0:41", type4, rule, "00:56"};
}

void TestFramer::trace()
{
    QFETCH(int, linkType);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    QCom com;
    com.SetType(linkType);
    // Must be set before the bytes go in; the last test shows that a new QCom does not trace.
    com.m_bTrace = true;
    QCOMPARE(TraceOf(com, input), lines);
}

void TestFramer::trace_offByDefault_printsNothing()
{
    QCom com;
    com.SetType(0);
    QCOMPARE(TraceOf(com, H("00104301004416")), QStringList());
}

// A main without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFramer)
#include "tst_framer.moc"
