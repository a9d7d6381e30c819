// The simulated field devices: they answer the golden frames of the data-box
// line exactly as the instrument's codec expects them, their physics behaves
// as documented, and the program serves them on a pseudo-terminal.
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CSetData.h"
#include "CSimBox.h"
#include "CSimDevice.h"
#include "CSimPtyServer.h"
#include "CZEVExp.h"
#include "GoldenFrames.h"
#include "QCom.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// Looks up a golden frame by its exact name and turns its spaced hex text into bytes. An unknown
// name gives an empty array, so names used here must match GoldenFrames letter for letter.
QByteArray G(const char* name)
{
    for (const GoldenFrames::Frame& f : GoldenFrames::kFrames)
        if (std::strcmp(f.name, name) == 0)
            return QByteArray::fromHex(QByteArray(f.hex).replace(' ', ""));
    return QByteArray();
}

using Setup = std::function<void(CSimBox::Config&, CSimBox&)>;

// Box 5 with restart counter 2 and battery 3 (the golden acknowledgement 23).
QVector<QByteArray> Ask(const char* request, const Setup& setup = Setup(), CSimDevice* field = nullptr)
{
    // Without a field the box lives only for this one request. A test that wants to inspect the
    // box or send more requests passes its own field, which keeps the state after the call.
    CSimDevice local;
    CSimDevice& line = field ? *field : local;
    CSimBox::Config config;
    config.address = 5;
    config.restartCounter = 2;
    config.battery = 3;
    line.AddBox(config, 0);
    // An empty std::function throws when called, hence the check. The setup runs after AddBox and
    // before Handle, so it can change the configuration and the live box before the request is
    // answered.
    if (setup)
        line.Edit(5, [&](CSimBox& b) { setup(b.Configure(), b); });
    return line.Handle(G(request), 0);
}

// Comparing text instead of raw arrays makes a failing QCOMPARE print readable bytes. The
// separator keeps frame borders visible, so the number and order of frames count as well as their
// content.
QString Dump(const QVector<QByteArray>& frames)
{
    QStringList out;
    for (const QByteArray& f : frames)
        out << QString::fromLatin1(f.toHex(' ').toUpper());
    return out.join(QStringLiteral(" | "));
}

// Clears the gauges that a box has fitted by default, so that a test can then fit exactly the
// channels its golden frame contains.
void NoGauges(CSimBox::Config& c)
{
    for (bool& b : c.fitted)
        b = false;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Every test builds its own devices and boxes, and only the codec m_myPack is shared.
// Times given to Handle and Advance are absolute milliseconds on a simulated clock, so hours of
// physics pass at once; the pty and program tests run in real time.
class tst_SimDevice : public QObject
{
    Q_OBJECT

private slots:
    void goldenRequest_answeredWithGoldenFrames_data();
    void goldenRequest_answeredWithGoldenFrames();
    void goldenCommand_acknowledged_data();
    void goldenCommand_acknowledged();
    void goldenControl_setsSetPoint();
    void goldenChannelSetup_switchesChannels();
    void goldenConnect_answeredByThatNode();
    void goldenWired_threeSteps();
    void wakeUp_neverAnswered();
    void goldenIdFrames_readAndWriteControlBox();
    void fullReading_decodedByCodec_matchesBoxState();
    void sameLoad_fullAndQuickReadings_decodeEqual_data();
    void sameLoad_fullAndQuickReadings_decodeEqual();
    void faults_shortGarbledForeignSilent();
    void physics_loadRisesHoldsSagsAndFalls();
    void physics_stopLag_runsPastTheSetPoint();
    void physics_settlementGrowsWithTimeUnderLoad();
    void physics_runAheadGaugeAndRestart();
    void physics_deterministic();
    void program_servesOnPty();
    void pty_lateAnswers_leaveNoSoonerThanAsked();
    void program_link_neverReplacesARealFile();
};

// Each row names a request, a setup word that the test function translates into box settings, and
// the expected frames in order. An empty setup word leaves the box as Ask makes it.
void tst_SimDevice::goldenRequest_answeredWithGoldenFrames_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("answer");
    QTest::newRow("full reading with status")
        << "cmd9"
        << "full" << QStringList{"ack_node5_status23", "full_node5_status23"};
    QTest::newRow("full reading, no status")
        << "cmd9"
        << "full nostatus" << QStringList{"ack_node5_status23", "full_node5"};
    QTest::newRow("full reading, force sensor")
        << "cmd9"
        << "force" << QStringList{"ack_node5_status23", "full_node5_force1"};
    QTest::newRow("quick pressure") << "cmd7"
                                    << "quick" << QStringList{"ack_node5_status23", "quick_node5"};
    QTest::newRow("sensor presence") << "cmd6"
                                     << "presence" << QStringList{"ack_node5_status23", "presence_node5"};
    QTest::newRow("AD points") << "cmd11"
                               << "" << QStringList{"ack_node5_status23", "ad_node5"};
    // The status byte holds the restart counter in its high half and the battery in its low half,
    // so counter 3 and battery 1 give 31. This request brings no data frame after the
    // acknowledgement.
    QTest::newRow("restart 3, battery 1") << "cmd16"
                                          << "31" << QStringList{"ack_node5_status31"};
}

// Translates the setup word of the row into box settings, lets Ask send the request, and compares
// the whole answer, acknowledgement included, with the golden frames.
void tst_SimDevice::goldenRequest_answeredWithGoldenFrames()
{
    QFETCH(QString, request);
    QFETCH(QString, setup);
    QFETCH(QStringList, answer);

    const Setup configure = [setup](CSimBox::Config& c, CSimBox& b) {
        if (setup.startsWith("full")) {
            // Channels 1-3: counting, counting, third type; fixed counts of the golden frame.
            NoGauges(c);
            // The arrays count from 0 while SetStuckCount counts channels from 1, so fitted[0]
            // belongs to channel 1 and type[2] to channel 3.
            c.fitted[0] = c.fitted[1] = c.fitted[2] = true;
            c.type[2] = 2;
            b.SetStuckCount(1, 0x000001);
            b.SetStuckCount(2, 0xFFFFFF);
            b.SetStuckCount(3, 321150);
            b.SetValue(1800);
            // Both full rows share this branch. Only the exact word full asks for the status in
            // the reply; full nostatus compares unequal and switches it off.
            c.statusInReply = setup == "full";
        } else if (setup == "force") {
            // The force sensor takes the place of the oil sensor: leaving oil[0] on would describe
            // a box with both, which is not what the golden frame holds.
            NoGauges(c);
            c.oil[0] = false;
            c.force[0] = true;
            c.statusInReply = false;
            b.SetValue(400);
        } else if (setup == "quick") {
            NoGauges(c);
            b.SetValue(1800);
        } else if (setup == "presence") {
            NoGauges(c);
            for (int k = 0; k < 4; ++k)
                c.fitted[k] = true;
            // Four different types on four fitted channels, out of numeric order, so a reply that
            // mixed up channel and type would not match.
            c.type[0] = 1;
            c.type[1] = 2;
            c.type[2] = 0;
            c.type[3] = 3;
        } else if (setup == "31") {
            c.restartCounter = 3;
            c.battery = 1;
        }
    };
    const QVector<QByteArray> got = Ask(qPrintable(request), configure);
    QVector<QByteArray> expected;
    for (const QString& name : answer)
        expected << G(qPrintable(name));
    QCOMPARE(Dump(got), Dump(expected));
}

// The rows are only frame names. They cover commands that carry out an action or change a setting,
// and all of them share one expected answer.
void tst_SimDevice::goldenCommand_acknowledged_data()
{
    QTest::addColumn<QString>("request");
    for (const char* name : {"F3_mode0", "F4_mode0", "F5_mode0", "F13_mode0", "F3_mode1", "F4_mode1",
                             "F5_mode1", "F13_mode1", "F3_mode2", "F4_mode2", "F5_mode2", "F13_mode2", "cmd8",
                             "cmd10", "cmd14", "cmd15", "cmd16", "control_node5", "control_node5_step200"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The default box must answer with exactly one frame, the plain acknowledgement; an additional
// data frame would show up in the dump and fail the row.
void tst_SimDevice::goldenCommand_acknowledged()
{
    QFETCH(QString, request);
    QCOMPARE(Dump(Ask(qPrintable(request))), Dump({G("ack_node5_status23")}));
}

void tst_SimDevice::goldenControl_setsSetPoint()
{
    // The field is owned by the test, not by Ask, so that the set-point can still be read after
    // the command was handled.
    CSimDevice field;
    Ask("control_node5", Setup(), &field);
    double setPoint = 0;
    field.Read(5, [&](const CSimBox& b) { setPoint = b.SetPoint(); });
    QCOMPARE(setPoint, 1800.0); // target in AD counts, bytes 10-11
}

void tst_SimDevice::goldenChannelSetup_switchesChannels()
{
    CSimDevice field;
    field.AddBox(2, 0);
    const QVector<QByteArray> got = field.Handle(G("sensorset_ch16_off_oil2_node2"), 0);
    QCOMPARE(got.size(), 1);
    // Byte 1 of an acknowledgement is 01 and byte 2 the address of the box that answers, here 2.
    QCOMPARE((unsigned char)got[0][1], (unsigned char)0x01);
    QCOMPARE((unsigned char)got[0][2], (unsigned char)0x02);
    // QVERIFY inside a lambda returns from the lambda only. A failure is still recorded, but the
    // test function carries on after Read.
    field.Read(2, [&](const CSimBox& b) {
        QVERIFY(!b.ChannelOn(16));
        QVERIFY(b.ChannelOn(15));
        QVERIFY(b.ChannelOn(1));
    });
    // Both boxes now share the line. The single answer shows that only the addressed box reacts to
    // the frame for node 3.
    field.AddBox(3, 0);
    QCOMPARE(field.Handle(G("sensorset_ch1to4_force12_node3"), 0).size(), 1);
    field.Read(3, [&](const CSimBox& b) {
        // Channels 4 and 5 sit on either side of the border: the frame covers 1 to 4, so 4 must be
        // on and 5 off.
        QVERIFY(b.ChannelOn(4));
        QVERIFY(!b.ChannelOn(5));
    });
}

// First compares the reply of a lone box byte for byte with the golden one, then sends a search
// through a line and lets the codec decode the answer.
void tst_SimDevice::goldenConnect_answeredByThatNode()
{
    CSimBox::Config seven;
    seven.address = 7;
    seven.boxId = 0x1234;
    CSimBox box(seven, 0);
    QCOMPARE(box.ConnectReply(), G("connect_reply_node7"));

    CSimDevice field;
    CSimBox::Config five;
    five.address = 5;
    five.boxId = 0x00ABCDEF;
    field.AddBox(five, 0);
    const QVector<QByteArray> got = field.Handle(G("connect_node5"), 0);
    QCOMPARE(got.size(), 1);
    // Zeroed first, so that a decode which fills in nothing cannot pass the checks for address 5
    // and the box number below.
    _RF_NODE_STAT_S record{};
    QCOMPARE(m_myPack.UnPackConnect(reinterpret_cast<const unsigned char*>(got[0].constData()), got[0].size(),
                                    record),
             1);
    QCOMPARE(record.nAddr, 5);
    QCOMPARE((quint32)record.nID, 0x00ABCDEFu);
    // Nodes of the search that are not on the line stay silent.
    QVERIFY(field.Handle(G("connect_node1"), 0).isEmpty());
    QVERIFY(field.Handle(G("connect_node10"), 0).isEmpty());
}

// Sends the three wired requests in their order to one field, which has to keep its state between
// them. The answers have one, two and two frames.
void tst_SimDevice::goldenWired_threeSteps()
{
    CSimDevice field;
    field.AddBox(6, 0);
    field.AddBox(9, 0); // not on the wire
    const QVector<QByteArray> one = field.Handle(G("wired130"), 0);
    const QVector<QByteArray> two = field.Handle(G("wired131"), 0);
    const QVector<QByteArray> three = field.Handle(G("wired132"), 0);
    QCOMPARE(one.size(), 1);
    QCOMPARE((unsigned char)one[0][0], (unsigned char)0x10);
    QCOMPARE(two.size(), 2);
    QCOMPARE((unsigned char)two[0][0], (unsigned char)0x10);
    // The second step adds a long frame, which starts with 68, behind the short one, which starts
    // with 10.
    QCOMPARE((unsigned char)two[1][0], (unsigned char)0x68);
    QCOMPARE((unsigned char)two[1][5], (unsigned char)6); // the wired box's address
    QCOMPARE(three.size(), 2);
    QCOMPARE((unsigned char)three[0][0], (unsigned char)0x10);
    QCOMPARE((unsigned char)three[1][0], (unsigned char)0x10);
}

// Both addressed boxes are on the line, so the silence comes from the kind of frame and not from a
// missing node.
void tst_SimDevice::wakeUp_neverAnswered()
{
    CSimDevice field;
    field.AddBox(2, 0);
    field.AddBox(3, 0);
    QVERIFY(field.Handle(G("wake_node2"), 0).isEmpty());
    QVERIFY(field.Handle(G("wake_node3"), 0).isEmpty());
}

void tst_SimDevice::goldenIdFrames_readAndWriteControlBox()
{
    CSimDevice field;
    field.AddBox(6, 0);
    // The pointer refers to the array's own buffer and is good only until got is assigned again,
    // so it is taken afresh for each decode.
    auto bytes = [](const QByteArray& f) { return reinterpret_cast<const unsigned char*>(f.constData()); };

    QVector<QByteArray> got = field.Handle(G("box_read"), 0);
    QCOMPARE(got.size(), 1);
    // Starts at a value that the box does not hold, so the 100 must come from the decoded reply.
    int id = 0;
    QCOMPARE(m_myPack.UnPackBoxID(bytes(got[0]), got[0].size(), id), 1);
    QCOMPARE(id, 100);

    got = field.Handle(G("box_write_99999"), 0);
    QCOMPARE(got.size(), 1);
    QCOMPARE(m_myPack.UnPackBoxAck(bytes(got[0]), got[0].size()), 1);
    // Reading again after the write shows that the new number was stored and not merely
    // acknowledged.
    got = field.Handle(G("box_read"), 0);
    QCOMPARE(m_myPack.UnPackBoxID(bytes(got[0]), got[0].size(), id), 1);
    QCOMPARE(id, 99999);

    // The sub-node number travels inside an acknowledgement frame, so UnPackBoxAck decodes reads
    // and writes alike. The optional pointer fetches the number and is left out for a write.
    int subNode = 0;
    got = field.Handle(G("subnode_read"), 0);
    QCOMPARE(m_myPack.UnPackBoxAck(bytes(got[0]), got[0].size(), &subNode), 1);
    QCOMPARE(subNode, 1);
    got = field.Handle(G("subnode_write_200"), 0);
    QCOMPARE(m_myPack.UnPackBoxAck(bytes(got[0]), got[0].size()), 1);
    got = field.Handle(G("subnode_read"), 0);
    QCOMPARE(m_myPack.UnPackBoxAck(bytes(got[0]), got[0].size(), &subNode), 1);
    QCOMPARE(subNode, 200);
}

// Round trip through the real codec: the values decoded from the simulator's reply must agree with
// what the box itself reports, within the resolution of each gauge type.
void tst_SimDevice::fullReading_decodedByCodec_matchesBoxState()
{
    CZEVExp test(0);
    // The codec is handed this test object along with the frames, so its address has to be that of
    // box 5.
    test.m_byAddr = 5;
    CSimDevice field;
    const QVector<QByteArray> got = Ask(
        "cmd9",
        [](CSimBox::Config& c, CSimBox& b) {
            // Channels 1 to 4 keep their default type, while 5 and 6 get types 2 and 1, so a
            // single reply exercises several conversions.
            for (int k = 0; k < 6; ++k)
                c.fitted[k] = true;
            c.type[4] = 2;
            c.type[5] = 1;
            b.SetValue(1800);
        },
        &field);
    QCOMPARE(got.size(), 2);
    const unsigned char* ack = reinterpret_cast<const unsigned char*>(got[0].constData());
    const unsigned char* reply = reinterpret_cast<const unsigned char*>(got[1].constData());
    int addr = -1;
    QCOMPARE(m_myPack.judgeMsg(ack, got[0].size(), addr, &test), (int)CMyPack::KIND_ACK);
    QCOMPARE(addr, 5);
    QCOMPARE(m_myPack.judgeMsg(reply, got[1].size(), addr, nullptr), (int)CMyPack::KIND_FULL);

    bool presence[16], oil[2], force[2];
    int types[12];
    float disp[16] = {}, raw[16] = {}, oilV[2], forceV[2], load = 0, pressure = 0;
    int ad = 0;
    QCOMPARE(m_myPack.UnpackMSG(reply, got[1].size(), presence, oil, force, types, disp, raw, oilV, forceV,
                                load, pressure, ad, false, false, nullptr, &test),
             1);
    for (int ch = 1; ch <= 6; ++ch) {
        QVERIFY(presence[ch - 1]);
        double expected = 0;
        // RawGauge counts channels from 1, the decoded arrays from 0; hence ch here and ch - 1
        // there.
        field.Read(5, [&](const CSimBox& b) { expected = b.RawGauge(ch); });
        // Counting gauges to a count, the third type to 1/6000, frequency
        // gauges through the built-in table.
        QVERIFY2(std::fabs(disp[ch - 1] - expected) < 0.01,
                 qPrintable(QStringLiteral("%1: %2 %3").arg(ch).arg(disp[ch - 1]).arg(expected)));
    }
    // Index 6 is channel 7, the first one that was not fitted.
    QVERIFY(!presence[6]);
    QVERIFY(oil[0]);
    QVERIFY(std::fabs(pressure - 35.0f) < 0.01); // (1800 - 600) / 2400 x 70
}

// Each row gives the box setup, the value set in it, the three bytes expected on the line and the
// load that both decoders must find. The variants shift the pressure bytes within the full
// reading.
void tst_SimDevice::sameLoad_fullAndQuickReadings_decodeEqual_data()
{
    // Defaults: AD 600-3000 over 70 MPa, a = 63 / 2000 = 0.0315 after the
    // coefficient repair, b = 0: AD = 600 + load x 0.0315 / 70 x 2400, that
    // is 600 + 1.08 x load. The value goes out as AD x 100 (oil) or force
    // value x 400; a force value v gives v / 100 / 5 x 300 kN.
    QTest::addColumn<int>("gauges");
    QTest::addColumn<bool>("twoOil");
    QTest::addColumn<bool>("force");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<double>("load");
    // 1032.0 x 100 = 103200, which is 019320 in hex; back again, (1032 - 600) / 1.08 = 400 kN.
    QTest::newRow("400 kN, four gauges") << 4 << false << false << 1032.0 << QByteArray("019320") << 400.0;
    QTest::newRow("600 kN, four gauges") << 4 << false << false << 1248.0 << QByteArray("01E780") << 600.0;
    QTest::newRow("a hundredth of a count below 400 kN")
        << 4 << false << false << 1031.99 << QByteArray("01931F") << 431.99 / 1.08;
    QTest::newRow("600 kN, twelve gauges, both oil sensors")
        << 12 << true << false << 1248.0 << QByteArray("01E780") << 600.0;
    // Without gauges the pressure value follows the header of the full reading directly.
    QTest::newRow("600 kN, no gauges") << 0 << false << false << 1248.0 << QByteArray("01E780") << 600.0;
    // 400 x 400 = 160000 is 027100 in hex, and 400 / 100 / 5 x 300 = 240 kN.
    QTest::newRow("force sensor 240 kN, three gauges")
        << 3 << false << true << 400.0 << QByteArray("027100") << 240.0;
}

// Reads one box state through the full and the quick request and checks it twice: as raw bytes on
// the line, then as loads decoded by the two UnpackMSG overloads.
void tst_SimDevice::sameLoad_fullAndQuickReadings_decodeEqual()
{
    QFETCH(int, gauges);
    QFETCH(bool, twoOil);
    QFETCH(bool, force);
    QFETCH(double, value);
    QFETCH(QByteArray, count);
    QFETCH(double, load);

    CSimDevice field;
    CSimBox::Config config;
    config.address = 5;
    config.restartCounter = 2;
    config.battery = 3;
    // Fits the first channels up to the row's number; 0 fits none and 12 leaves the rest empty.
    for (int k = 0; k < CSimBox::GAUGES; ++k)
        config.fitted[k] = k < gauges;
    config.oil[0] = !force;
    config.oil[1] = twoOil;
    config.force[0] = force;
    field.AddBox(config, 0);
    field.Edit(5, [&](CSimBox& b) { b.SetValue(value); });
    // One instant, one box state: no time passes between the two answers.
    const QVector<QByteArray> full = field.Handle(G("cmd9"), 0);
    // Handled at the same time 0 as the full request. A later time would let the value sag and the
    // two readings differ.
    const QVector<QByteArray> quick = field.Handle(G("cmd7"), 0);
    QCOMPARE(full.size(), 2);
    QCOMPARE(quick.size(), 2);

    // The pressure values close both replies' data, after the gauge values
    // in the full reading.
    const int sensors = twoOil ? 2 : 1;
    const QByteArray values = count.repeated(sensors);
    // In the full reading the pressure starts behind 11 bytes and three per gauge: byte 23 for
    // four gauges, byte 47 for twelve. In the quick reading it starts at byte 8 regardless of the
    // gauges.
    QCOMPARE(full[1].mid(11 + 3 * gauges, 3 * sensors).toHex().toUpper(), values);
    QCOMPARE(quick[1].mid(8, 3 * sensors).toHex().toUpper(), values);

    auto reader = [force](CZEVExp& t) {
        t.m_byAddr = 5;
        t.m_SetData.m_nYaLiType = force ? 1 : 0;
    };
    // One test object per decode, so nothing that the first decode leaves behind can help or
    // disturb the second.
    CZEVExp fullTest(0);
    CZEVExp quickTest(0);
    reader(fullTest);
    reader(quickTest);
    bool presence[16], oil[2], forceP[2];
    int types[12];
    float disp[16] = {}, raw[16] = {}, oilV[2], forceV[2];
    // The two sets start with different values, so a result that neither decode filled in would
    // fail the comparisons at the end.
    float fullLoad = -1, fullPressure = -1, quickLoad = -2, quickPressure = -2;
    int fullAd = -1, quickAd = -2;
    const QByteArray& k = full[1];
    const QByteArray& d = quick[1];
    QCOMPARE(m_myPack.UnpackMSG(reinterpret_cast<const unsigned char*>(k.constData()), k.size(), presence,
                                oil, forceP, types, disp, raw, oilV, forceV, fullLoad, fullPressure, fullAd,
                                false, false, nullptr, &fullTest),
             1);
    QCOMPARE(m_myPack.UnpackMSG(reinterpret_cast<const unsigned char*>(d.constData()), d.size(), oil, forceP,
                                oilV, forceV, quickLoad, quickPressure, quickAd, false, false, nullptr,
                                &quickTest),
             1);
    QVERIFY2(std::fabs(fullLoad - load) < 0.001 && std::fabs(quickLoad - load) < 0.001,
             qPrintable(QStringLiteral("full %1, quick %2, expected %3")
                            .arg(fullLoad, 0, 'f', 4)
                            .arg(quickLoad, 0, 'f', 4)
                            .arg(load, 0, 'f', 4)));
    // QCOMPARE on floats allows a tiny relative difference; the check above ties both loads to the
    // expected one, this one to each other.
    QCOMPARE(fullLoad, quickLoad);
    QCOMPARE(fullPressure, quickPressure);
    QCOMPARE(fullAd, quickAd);
}

// Sets each fault through its counter or switch and checks what reaches the line. A counter of 1
// spoils one answer, after which the box answers normally again.
void tst_SimDevice::faults_shortGarbledForeignSilent()
{
    QVector<QByteArray> got = Ask("cmd9", [](CSimBox::Config&, CSimBox& b) { b.m_nShortNext = 1; });
    QCOMPARE(got.size(), 1);
    // A short answer is an acknowledgement cut to three bytes, and no data frame follows it.
    QCOMPARE(got[0].size(), 3);

    got = Ask("cmd9", [](CSimBox::Config&, CSimBox& b) { b.m_nGarbledNext = 1; });
    QCOMPARE(got.size(), 2);
    // The acknowledgement stays intact and only the data frame is garbled, so the codec has to
    // reject it on its own.
    QCOMPARE(got[0], G("ack_node5_status23"));
    int addr = -1;
    QCOMPARE(m_myPack.judgeMsg(reinterpret_cast<const unsigned char*>(got[1].constData()), got[1].size(),
                               addr, nullptr),
             (int)CMyPack::KIND_NONE);

    got = Ask("cmd16", [](CSimBox::Config&, CSimBox& b) { b.m_nForeignNext = 1; });
    QCOMPARE(got.size(), 1);
    QCOMPARE((unsigned char)got[0][2], (unsigned char)6);
    // The checksum matches the foreign address, 01 + 06 + 23 = 2A, so the frame is well formed and
    // only its address tells that it came from elsewhere.
    QCOMPARE((unsigned char)got[0][4], (unsigned char)((0x01 + 6 + 0x23) & 0xFF));

    CSimDevice field;
    QVERIFY(Ask(
                "cmd9", [](CSimBox::Config&, CSimBox& b) { b.m_nSilentNext = 1; }, &field)
                .isEmpty());
    // The silent counter was used up by the first request, so the same request now gets both
    // frames.
    QCOMPARE(field.Handle(G("cmd9"), 2000).size(), 2);
    field.Edit(5, [](CSimBox& b) {
        b.SetLost(2, true);
        b.SetBattery(0);
    });
    const QVector<QByteArray> lost = field.Handle(G("cmd9"), 3000);
    // Bit 0 stands for channel 1. With channel 2 lost out of four, bits 0, 2 and 3 remain: 1 + 4 +
    // 8 = 0D.
    QCOMPARE((unsigned char)lost[1][7], (unsigned char)0x0D); // channels 1, 3, 4
    QCOMPARE((unsigned char)lost[0][3], (unsigned char)0x20); // battery 0
    // Silences the whole line, unlike the counter above, which belongs to one box.
    field.SetLineSilent(true);
    QVERIFY(field.Handle(G("cmd9"), 4000).isEmpty());
}

// Follows one box through loading, holding and unloading. Advance takes the moment to reach and
// not a duration, so the times in this test only go up.
void tst_SimDevice::physics_loadRisesHoldsSagsAndFalls()
{
    CSimDevice field;
    field.AddBox(5, 0);
    // Set-point 1800 (control_node5), then load.
    field.Handle(G("control_node5"), 0);
    // Loading runs up to the set-point, so the set-point has to arrive first.
    field.Handle(G("F3_mode0"), 0);
    double v10 = 0, v60 = 0, v120 = 0, v3600 = 0, vUnload = 0;
    int pump = -1;
    field.Advance(10000);
    field.Read(5, [&](const CSimBox& b) { v10 = b.Value(); });
    QCOMPARE(v10, 600 + 20.0 * 10); // 20 units a second from rest
    field.Advance(60000);
    field.Read(5, [&](const CSimBox& b) {
        v60 = b.Value();
        pump = b.PumpState();
    });
    // (1800 - 600) / 20 = 60 seconds, so the set-point is reached just at this moment.
    QCOMPARE(v60, 1800.0); // reached and stopped by itself
    QCOMPARE(pump, (int)CSimBox::PumpIdle);
    field.Advance(120000);
    field.Read(5, [&](const CSimBox& b) { v120 = b.Value(); });
    QVERIFY(v120 < v60);
    QVERIFY(v120 > v60 - 2); // slowly
    field.Advance(3600000);
    field.Read(5, [&](const CSimBox& b) { v3600 = b.Value(); });
    // The sag adds up: less than 2 units in the first minute, more than 50 over the hour.
    QVERIFY(v3600 < v120 - 50);
    field.Handle(G("F4_mode0"), 3600000);
    field.Advance(3610000);
    field.Read(5, [&](const CSimBox& b) { vUnload = b.Value(); });
    QVERIFY(std::fabs(vUnload - (v3600 - 400)) < 1e-6); // 40 units a second
    field.Advance(3700000);
    // At 40 units a second the remaining time would take the value far below rest, so this checks
    // that it stops at 600.
    field.Read(5, [&](const CSimBox& b) { QCOMPARE(b.Value(), 600.0); });
}

void tst_SimDevice::physics_stopLag_runsPastTheSetPoint()
{
    CSimDevice field;
    CSimBox::Config config;
    config.address = 5;
    config.stopLagSeconds = 0.2;
    field.AddBox(config, 0);
    field.Handle(G("control_node5"), 0);
    field.Handle(G("F3_mode0"), 0);
    field.Advance(60000);
    field.Read(5, [](const CSimBox& b) {
        // The pump runs on for 0.2 seconds at 20 units a second, which adds 4 units: 1804 instead
        // of 1800.
        QCOMPARE(b.Value(), 1800.0 + 20.0 * 0.2);
        QCOMPARE(b.PumpState(), (int)CSimBox::PumpIdle);
    });
    // A load command at or past the set-point starts nothing.
    field.Handle(G("F3_mode0"), 60000);
    field.Advance(61000);
    // A pump that started again would have added up to 20 units in this second; without it the
    // value can only stay or sag.
    field.Read(5, [](const CSimBox& b) { QVERIFY(b.Value() <= 1804.0); });
}

// Reads gauge 1 after one minute, ten minutes, half an hour and two hours under load, then
// compares the last reading with the final settlement that the model tends to.
void tst_SimDevice::physics_settlementGrowsWithTimeUnderLoad()
{
    CSimDevice field;
    field.AddBox(5, 0);
    field.Handle(G("control_node5"), 0);
    field.Handle(G("F3_mode0"), 0);
    double s[4] = {};
    const qint64 at[4] = {60000, 600000, 1800000, 7200000};
    for (int k = 0; k < 4; ++k) {
        field.Advance(at[k]);
        field.Read(5, [&](const CSimBox& b) { s[k] = b.Settlement(1); });
    }
    QVERIFY(s[0] > 0);
    QVERIFY(s[1] > s[0]);
    QVERIFY(s[2] > s[1]);
    QVERIFY(s[3] > s[2]);
    // Towards elastic x the load now (it has sagged) + plastic x the highest
    // load (1200 units above rest).
    double above = 0;
    field.Read(5, [&](const CSimBox& b) { above = b.Value() - b.RestValue(); });
    // Makes sure that the load has sagged, so that the elastic part below really depends on the
    // present load and not on the peak.
    QVERIFY(above < 1200);
    QVERIFY2(std::fabs(s[3] - (0.004 * above + 0.006 * 1200)) < 0.15, qPrintable(QString::number(s[3])));
    double second = 0;
    field.Read(5, [&](const CSimBox& b) { second = b.Settlement(2); });
    QVERIFY(second > s[3]); // gauges settle a little unevenly
}

void tst_SimDevice::physics_runAheadGaugeAndRestart()
{
    CSimDevice field;
    field.AddBox(5, 0);
    field.Edit(5, [](CSimBox& b) { b.SetRunAhead(3, 1.5); });
    field.Handle(G("control_node5"), 0);
    field.Handle(G("F3_mode0"), 0);
    field.Advance(3600000);
    // The factor is 1.5, but gauges settle a little unevenly, so the limit is set lower at 1.4.
    field.Read(5, [&](const CSimBox& b) { QVERIFY(b.Settlement(3) > 1.4 * b.Settlement(1)); });
    field.Edit(5, [](CSimBox& b) { b.Restart(); });
    const QVector<QByteArray> ack = field.Handle(G("cmd16"), 3600000);
    // The restart counter is the high half of the status byte. The cast comes before the shift
    // because a signed char with its top bit set would shift in ones.
    QCOMPARE((unsigned char)ack[0][3] >> 4, 2);
    field.Read(5, [&](const CSimBox& b) {
        QCOMPARE(b.SetPoint(), b.RestValue()); // the set-point is forgotten
        QCOMPARE(b.PumpState(), (int)CSimBox::PumpIdle);
    });
}

// Two fresh fields get the same commands at the same times, with 13 readings from 0 to one hour in
// steps of five minutes. Every byte has to agree, which leaves no room for random values or the
// real clock.
void tst_SimDevice::physics_deterministic()
{
    QVector<QByteArray> runs[2];
    for (auto& run : runs) {
        CSimDevice field;
        field.AddBox(5, 0);
        field.Handle(G("control_node5"), 0);
        field.Handle(G("F3_mode0"), 0);
        for (qint64 t = 0; t <= 3600000; t += 300000)
            run += field.Handle(G("cmd9"), t);
    }
    QCOMPARE(runs[0], runs[1]);
}

// Runs the built program as a separate process and talks to it through the real serial link class,
// with faults switched over its standard input.
void tst_SimDevice::program_servesOnPty()
{
    QProcess sim;
    sim.setProgram(QStringLiteral(ZEV_SIMDEVICE_PATH));
    sim.setArguments({"--addr", "5"});
    sim.start();
    QVERIFY(sim.waitForStarted(5000));
    // The program prints the name of its terminal as its first line, and the port cannot be opened
    // before that name is known.
    QVERIFY(sim.waitForReadyRead(5000));
    const QString line = QString::fromLatin1(sim.readLine()).trimmed();
    QVERIFY2(line.startsWith("SLAVE /dev/"), qPrintable(line));
    // Drops the six characters of "SLAVE " and keeps the device path.
    const QString slave = line.mid(6);

    QCom com;
    com.m_nLinkType = 0;
    QCOMPARE(com.OpenPort(qPrintable(slave), 9600), 1);
    com.m_time.SetTime(30, 10);
    QByteArray request = G("cmd9");
    unsigned char rx[300];
    int len = 0;
    QCOMPARE(com.SendData(reinterpret_cast<unsigned char*>(request.data()), request.size(), rx, &len, 5000),
             1);
    // Restart counter 1, battery 3: 10 01 05 13 19 16.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(rx), len), QByteArray::fromHex("100105131916"));
    // SendData delivered only the acknowledgement; the data frame is fetched separately by
    // RecvData.
    QCOMPARE(com.RecvData(rx, &len), 1);
    QCOMPARE(rx[4], (unsigned char)0x0B);

    // Faults switched at run time on standard input.
    sim.write("silent 5 on\n");
    QVERIFY(sim.waitForBytesWritten(2000));
    // The bytes have left this process by now, but the program still needs a moment to read and
    // apply the command. A request sent at once might still be answered.
    QTest::qWait(100);
    QCOMPARE(com.SendData(reinterpret_cast<unsigned char*>(request.data()), request.size(), rx, &len, 5000),
             0);
    sim.write("silent 5 off\nquit\n");
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    com.ClosePort();
}

// Measures the delay from both ends: by the time SendData takes here, and by the moments at which
// the server reports hearing and answering the request.
void tst_SimDevice::pty_lateAnswers_leaveNoSoonerThanAsked()
{
    CSimDevice field;
    field.AddBox(5);
    CSimPtyServer server(&field);
    QVERIFY(server.IsValid());
    // Guards late and heardRequest, which the observer writes while the server is running and the
    // test reads.
    QMutex mutex;
    QVector<QPair<qint64, qint64>> late;
    QByteArray heardRequest;
    server.SetLateObserver([&](const QByteArray& request, qint64 heard, qint64 answered) {
        QMutexLocker lock(&mutex);
        heardRequest = request;
        late.append(qMakePair(heard, answered));
    });
    const int lateMs = 300;
    server.SetLateMs(lateMs);
    server.Start();

    QCom com;
    com.m_nLinkType = 0;
    QCOMPARE(com.OpenPort(qPrintable(server.SlaveName()), 9600), 1);
    // Read at once and for the link's whole time-out: the answer is taken
    // as soon as it leaves.
    com.m_time.SetTime(0, 10);
    QByteArray request = G("cmd9");
    unsigned char rx[300];
    int len = 0;
    QElapsedTimer took;
    took.start();
    QCOMPARE(com.SendData(reinterpret_cast<unsigned char*>(request.data()), request.size(), rx, &len, 5000),
             1);
    // The clock was started before the request left, so the measured time contains the whole
    // delay.
    QVERIFY2(took.elapsed() >= lateMs, qPrintable(QString::number(took.elapsed())));
    QVERIFY(len > 0);
    QCOMPARE(rx[0], (unsigned char)0x10);
    {
        // Held only for this block, so that the observer is not kept waiting during the next
        // exchange.
        QMutexLocker lock(&mutex);
        QCOMPARE(late.size(), 1);
        QCOMPARE(heardRequest, request);
        QVERIFY2(late[0].second - late[0].first >= lateMs,
                 qPrintable(QStringLiteral("%1 %2").arg(late[0].first).arg(late[0].second)));
    }
    QVERIFY(com.RecvData(rx, &len) == 1);

    // Back to answers at once: nothing more is reported late.
    server.SetLateMs(0);
    QCOMPARE(com.SendData(reinterpret_cast<unsigned char*>(request.data()), request.size(), rx, &len, 5000),
             1);
    QVERIFY(com.RecvData(rx, &len) == 1);
    {
        QMutexLocker lock(&mutex);
        // The count is still 1, so the prompt answer was not passed to the observer.
        QCOMPARE(late.size(), 1);
    }
    com.ClosePort();
    // The observer refers to local variables declared after the server, which are destroyed before
    // it, so the server has to be stopped while they still exist.
    server.Stop();
}

// The program may put its link in place of an old link but not of a regular file. Everything
// happens under a temporary root, so the system's own /dev is not touched.
void tst_SimDevice::program_link_neverReplacesARealFile()
{
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.path() + "/dev"));
    QFile device(root.path() + "/dev/ttyS1");
    QVERIFY(device.open(QIODevice::WriteOnly));
    device.write("not a link");
    device.close();

    QProcess sim;
    sim.setProgram(QStringLiteral(ZEV_SIMDEVICE_PATH));
    // The root is put in front of the link path, so /dev/ttyS1 means the file created above.
    sim.setArguments({"--root", root.path(), "--link", "/dev/ttyS1"});
    sim.start();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 1);
    QVERIFY(!QFileInfo(device.fileName()).isSymLink());
    QVERIFY(device.open(QIODevice::ReadOnly));
    // Checking the content as well shows that the file was neither replaced by a link nor
    // overwritten.
    QCOMPARE(device.readAll(), QByteArray("not a link"));

    // A link of an earlier run is replaced, and removed again at the end.
    QVERIFY(QFile::remove(device.fileName()));
    // A link to /dev/null plays the leftover of an earlier run, with a target that clearly differs
    // from the new terminal.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), device.fileName()));
    sim.start();
    QVERIFY(sim.waitForReadyRead(5000));
    const QString slave = QString::fromLatin1(sim.readLine()).trimmed().mid(6);
    // The link has to lead to the very terminal that the program announced on its first line.
    QCOMPARE(QFileInfo(device.fileName()).symLinkTarget(), slave);
    sim.write("quit\n");
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo(device.fileName()).isSymLink());
}

// The tests need an application object but no display, so the main without GUI is enough. The moc
// output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(tst_SimDevice)
#include "tst_simdevice.moc"
