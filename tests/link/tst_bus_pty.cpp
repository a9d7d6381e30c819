// The test's bus exchanges through the program's own serial port against the
// simulated data box and control box on a pseudo-terminal, in real time: a
// full reading, a quick reading, configuring the box, commands to the control
// box, and a silent box (two tries, link bookkeeping, one warning 3).
#include "CMyPack.h"
#include "tst_bus_fixture.h"

#include <QtTest>

#include <cmath>

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class tst_BusPty : public QObject
{
    Q_OBJECT

private slots:
    void fullReading_pty_readsGaugesPressureAndStatus();
    void configure_pty_sendsControlParametersAndChannels();
    void commands_pty_loadStopUnloadFollowUp();
    void fullReading_silentBox_twoTriesLinkLossAndWarning3Once();
    void command_silentControlBox_raisesWarning3();
};

void tst_BusPty::fullReading_pty_readsGaugesPressureAndStatus()
{
    CBusFixture f(CBusFixture::Pty);
    QVERIFY(f.IsValid());
    QCOMPARE(f.Full(), 0);
    for (int ch = 0; ch < 16; ++ch)
        QCOMPARE(f.m_presence[ch], ch < 4);
    for (int ch = 1; ch <= 4; ++ch) {
        double raw = 0;
        f.m_field.Read(3, [&](const CSimBox& b) { raw = b.RawGauge(ch); });
        QVERIFY2(std::fabs(f.m_values[ch - 1] - raw) < 0.0013,
                 qPrintable(QString::number(f.m_values[ch - 1])));
    }
    QCOMPARE(f.m_load, 0.0f);
    QCOMPARE(f.m_pressure, 0.0f);
    QVERIFY(f.m_pExp->m_ExpParaTmp.m_bSenseOpt[0]);
    // Status of the acknowledgement and the reply: restart counter 1, battery 3.
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nBattery[CMyPack::BAT_RESTART], 1);
    QCOMPARE(f.m_pExp->m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL], 3);
    QVERIFY(f.m_pExp->m_nLastReply > 11);
    QCOMPARE(f.m_pExp->m_byLastReply[4], (unsigned char)0x0B);
    QCOMPARE(f.Warnings3(), 0);
    // Capture: request and replies in upper-case hex.
    const QStringList log = f.LogLines();
    QVERIFY2(log.contains(QStringLiteral("10 4B 03 00 4E 16 ")), qPrintable(log.join('|')));
    QVERIFY(!log.filter(QStringLiteral("AD:600,YALI:0,FYOUYA:0,")).isEmpty());
}

void tst_BusPty::configure_pty_sendsControlParametersAndChannels()
{
    CBusFixture f(CBusFixture::Pty);
    QVERIFY(f.IsValid());
    QCOMPARE(f.Full(), 0); // presence of the oil sensor, coefficients of the jack
    f.m_pExp->m_ExpParaTmp.m_fCurJi = 1200;
    QCOMPARE(f.m_pExp->SendInit(), 0);
    QByteArray control, channels;
    f.m_field.Read(3, [&](const CSimBox& b) {
        control = b.LastControl();
        channels = b.LastSensorSet();
    });
    // 1200 kN at 0.0315 MPa/kN: 37.8 MPa; AD 600 + 37.8 / 70 x 2400 = 1896,
    // above zero 1296; pump scale 38 x 20 / 7 -> 109; speeds 50/30; step 20.
    QCOMPARE(control, Hex("68 0B 0B 68 47 03 05 10 0A 6D 07 68 32 1E 14 13 16"));
    // Channels 1-4 in use, oil sensor 1.
    QCOMPARE(channels, Hex("68 07 07 68 48 03 FF F0 01 03 E8 9C 16"));
    bool on1 = false, on5 = true;
    f.m_field.Read(3, [&](const CSimBox& b) {
        on1 = b.ChannelOn(1);
        on5 = b.ChannelOn(5);
    });
    QVERIFY(on1);
    QVERIFY(!on5);
}

void tst_BusPty::commands_pty_loadStopUnloadFollowUp()
{
    // The box's physics runs a hundred times faster than life.
    CBusFixture f(CBusFixture::Pty, 100.0);
    QVERIFY(f.IsValid());
    QCOMPARE(f.Full(), 0);
    f.m_pExp->m_ExpParaTmp.m_fCurJi = 1200;
    // The re-initialisation flag makes the first command send the settings.
    f.m_pExp->m_ExpParaTmp.m_bStartInit = true;
    QCOMPARE(f.m_pExp->fnZuhe(3, false), 0);
    QVERIFY(!f.m_pExp->m_ExpParaTmp.m_bStartInit);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            int pump = -1;
            f.m_field.Advance(f.m_server->DeviceMsecs());
            f.m_field.Read(3, [&](const CSimBox& b) { pump = b.PumpState(); });
            return pump == CSimBox::PumpIdle;
        }(),
        10000);
    // A jump of more than 20 MPa since the last reading is held back three
    // times; the fourth consecutive reading stands.
    float load = 0, pressure = 0;
    int ad = 0;
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(f.m_pExp->myCombo(load, pressure, ad, false, false), 0);
        QCOMPARE(load, 0.0f);
    }
    QCOMPARE(f.m_pExp->myCombo(load, pressure, ad, false, false), 0);
    QVERIFY2(std::fabs(load - 1200) < 3, qPrintable(QString::number(load)));
    QVERIFY2(std::fabs(pressure - 37.8f) < 0.1, qPrintable(QString::number(pressure)));

    QCOMPARE(f.m_pExp->fnZuhe(5, false), 0);
    QCOMPARE(f.m_pExp->fnZuhe(16, false), 0);
    QCOMPARE(f.m_pExp->fnZuhe(4, false), 0);
    const int before = f.m_field.Requests().size();
    QCOMPARE(f.m_pExp->fnZuhe(3, true), 0); // pressure shield: nothing sent
    QCOMPARE(f.m_field.Requests().size(), before);
    int loads = 0, stops = 0, unloads = 0;
    f.m_field.Read(3, [&](const CSimBox& b) {
        loads = b.Commands(1);
        stops = b.Commands(4);
        unloads = b.Commands(2);
    });
    QCOMPARE(loads, 1);
    QCOMPARE(stops, 1);
    QCOMPARE(unloads, 1);
    QVERIFY(f.m_field.Requests().contains(Hex("10 52 03 00 55 16")));
    QCOMPARE(f.Warnings3(), 0);
}

void tst_BusPty::fullReading_silentBox_twoTriesLinkLossAndWarning3Once()
{
    CBusFixture f(CBusFixture::Pty);
    QVERIFY(f.IsValid());
    QCOMPARE(f.Full(), 0);
    float good[16];
    for (int ch = 0; ch < 16; ++ch)
        good[ch] = f.m_values[ch];
    const int before = f.m_field.Requests().size();

    f.Box([](CSimBox& b) { b.m_bSilent = true; });
    QCOMPARE(f.Full(true), -1);
    // Two tries, each sent three times by the port.
    QCOMPARE(f.m_field.Requests().size() - before, 6);
    const CExpParaTmp& t = f.m_pExp->m_ExpParaTmp;
    QVERIFY(t.m_bLinkErr);
    QVERIFY(t.m_bLinkErr2);
    for (int ch = 0; ch < 4; ++ch)
        QCOMPARE(t.m_fBaseBak[ch], good[ch]);
    QCOMPARE(f.Warnings3(), 1);
    QVERIFY(f.m_player.IsPending());
    QCOMPARE(f.m_player.m_nKind, 3);
    QCOMPARE(f.m_player.m_nCount, 3);

    // The box answers again: the link is restored without re-initialisation.
    f.Box([](CSimBox& b) { b.m_bSilent = false; });
    QCOMPARE(f.Full(true), 0);
    QVERIFY(!t.m_bLinkErr);
    QVERIFY(!t.m_bLinkErr2);
    QVERIFY(!t.m_bStartInit);
    QCOMPARE(f.Warnings3(), 1);
}

void tst_BusPty::command_silentControlBox_raisesWarning3()
{
    CBusFixture f(CBusFixture::Pty);
    QVERIFY(f.IsValid());
    f.Box([](CSimBox& b) { b.m_bSilent = true; });
    QCOMPARE(f.m_pExp->fnZuhe(5, false), -1);
    QCOMPARE(f.Warnings3(), 1);
}

QTEST_GUILESS_MAIN(tst_BusPty)
#include "tst_bus_pty.moc"
