// Reading post-processing: settlements from base value, direction and offset
// with the test's resolution, lost and all-lost channels, gauges at the end of
// their travel, the re-read of the box's sensors after caught jumps, and the
// rebound guard against the last recorded reading.
#include "CMyPack.h"
#include "QueryThread.h"
#include "tst_bus_fixture.h"

#include <QSignalSpy>
#include <QtTest>

// Calls myhandledata directly and checks what it makes of one set of channel readings. A test
// builds a CBusFixture, sets channel state on the fixture's experiment object, then passes a
// presence array and a values array that the call may change in place. Results are read back from
// those arrays, from the switches and flags on the experiment, from its log, from signals caught
// by a spy, and from the frames recorded by the fixture's field. The fixture is local to a test
// run, but SENSORNUM and gbJiLiang are globals that a test changes and sets again itself.
class tst_HandleData : public QObject
{
    Q_OBJECT

private slots:
    void settlement_data();
    void settlement();
    void lostChannel_switchedOffReportedOnce();
    void lostChannel_aboveShownChannels_notReported();
    void allLost_pausesAndReportsMinusOne_data();
    void allLost_pausesAndReportsMinusOne();
    void overTravel_loggedOnceFlaggedEveryTime();
    void overTravel_pausedThread_noAdjustSignal();
    void caughtJump_rereadsSensorsOnce();
    void rebound_data();
    void rebound();
    void recoveredWithStoredValues_untouched();

private:
    // Switches on the first channels entries and switches off the rest of the 16, so Use(e, 4)
    // leaves indexes 0 to 3 on. It also resets the gauge type of all 16 to 0, so a test that needs
    // another type has to set it after this call.
    static void Use(CZEVExp* e, int channels)
    {
        for (int ch = 0; ch < 16; ++ch) {
            e->m_ExpPara.m_bSwitch[ch] = ch < channels;
            e->m_ExpParaTmp.m_nFanXiang[ch] = 0;
        }
    }
};

void tst_HandleData::settlement_data()
{
    QTest::addColumn<float>("raw");
    QTest::addColumn<float>("base");
    QTest::addColumn<float>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("expected");
    // 12.3456 - 2.0 = 10.3456, and the expected 10.34 shows that surplus digits are cut off;
    // rounding to nearest would give 10.35. The three-decimal row likewise expects 10.345, not
    // 10.346.
    QTest::newRow("0.01 mm") << 12.3456f << 2.0f << 0.0f << 0 << false << 2 << 10.34f;
    QTest::newRow("0.001 mm") << 12.3456f << 2.0f << 0.0f << 0 << false << 3 << 10.345f;
    QTest::newRow("direction on") << 12.3456f << 2.0f << 0.0f << 0 << true << 2 << -10.34f;
    QTest::newRow("direction on, 0.001") << 12.3456f << 2.0f << 0.0f << 0 << true << 3 << -10.345f;
    // Gauge type 1 flips the sign, and so does the direction switch. With both set, as in the next
    // row, the two flips cancel and the result is positive again.
    QTest::newRow("frequency gauge runs the other way")
        << 12.3456f << 2.0f << 0.0f << 1 << false << 2 << -10.34f;
    QTest::newRow("frequency gauge, direction on") << 12.3456f << 2.0f << 0.0f << 1 << true << 2 << 10.34f;
    // The sign and the cut come first, the offset after them: -10.34 + 0.5 = -9.84. Adding the
    // offset before the sign change would give -10.84.
    QTest::newRow("offset added after the sign") << 12.3456f << 2.0f << 0.5f << 0 << true << 2 << -9.84f;
    QTest::newRow("below the base") << 1.0f << 2.0f << 0.0f << 0 << false << 2 << -1.0f;
    // 2.25 is exact in binary, so cutting to two decimals must not lose a hundredth here.
    QTest::newRow("exact value kept") << 3.25f << 1.0f << 0.0f << 0 << false << 2 << 2.25f;
    QTest::newRow("resolution 0 means 0.01") << 12.3456f << 2.0f << 0.0f << 0 << false << 0 << 10.34f;
}

void tst_HandleData::settlement()
{
    QFETCH(float, raw);
    QFETCH(float, base);
    QFETCH(float, offset);
    QFETCH(int, type);
    QFETCH(bool, reversed);
    QFETCH(int, decimals);
    QFETCH(float, expected);

    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 1);
    // Has to follow Use, which sets the type back to 0.
    e->m_ExpParaTmp.m_nFanXiang[0] = type;
    e->m_ExpPara.m_fBase[0] = base;
    // Travel is measured from m_fRef. With the reference equal to the base it is about 10.35 here,
    // well short of the 48.5 that counts as the end of travel further down.
    e->m_ExpPara.m_fRef[0] = base;
    e->m_SetSensor.m_fOffset[0] = offset;
    e->m_SetSensor.m_bFangXiang[0] = reversed;
    e->m_SetData.m_nDecimals = decimals;
    bool presence[16] = {true};
    float values[16] = {raw};
    float spare = 0;
    QCOMPARE(e->myhandledata(presence, values, spare, true, false, false), 1);
    // QCOMPARE compares floats with a small relative tolerance, which is still fine enough to tell
    // 10.345 from 10.346.
    QCOMPARE(values[0], expected);
    QVERIFY(presence[0]);
    // A plain reading sends nothing to the box.
    QVERIFY(f.m_field.Requests().isEmpty());
}

void tst_HandleData::lostChannel_switchedOffReportedOnce()
{
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 4);
    QSignalSpy lost(&e->m_ThreadStates, &CThreadStates::SetSensorLost);
    bool presence[16] = {true, true, false, true};
    float values[16] = {1, 2, 3, 4};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    QCOMPARE(lost.count(), 1);
    // The signal counts channels from 1: index 2 is reported as 3.
    QCOMPARE(lost[0], (QList<QVariant>{0, 3, 0}));
    QVERIFY(!e->m_ExpPara.m_bSwitch[2]);
    QVERIFY(!presence[2]);
    QCOMPARE(values[2], 3.0f); // an absent channel keeps its value

    // The box reports it again: it stays off until the user switches it on.
    bool again[16] = {true, true, true, true};
    // The box reports index 2 as present, yet the call clears its presence entry because the
    // switch is off. No second signal follows, and with three channels left the query thread keeps
    // running.
    e->myhandledata(again, values, spare, true, false, false);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!again[2]);
    QVERIFY(!e->m_ExpPara.m_bSwitch[2]);
    QVERIFY(!e->m_pQueryThread->m_bPause);
}

void tst_HandleData::lostChannel_aboveShownChannels_notReported()
{
    CBusFixture f;
    SENSORNUM = 4;
    CZEVExp* e = f.m_pExp;
    // Six channels are on but SENSORNUM is 4, so the lost index 5 lies beyond the shown ones: it
    // is switched off without a signal.
    Use(e, 6);
    QSignalSpy lost(&e->m_ThreadStates, &CThreadStates::SetSensorLost);
    bool presence[16] = {true, true, true, true, true, false};
    float values[16] = {};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    QCOMPARE(lost.count(), 0);
    QVERIFY(!e->m_ExpPara.m_bSwitch[5]);
    // SENSORNUM is a global, so it must not stay at 4 for the tests that follow.
    SENSORNUM = 8;
}

void tst_HandleData::allLost_pausesAndReportsMinusOne_data()
{
    QTest::addColumn<bool>("metrology");
    QTest::newRow("metrology off") << false;
    QTest::newRow("metrology on") << true;
}

void tst_HandleData::allLost_pausesAndReportsMinusOne()
{
    QFETCH(bool, metrology);
    CBusFixture f;
    gbJiLiang = metrology;
    CZEVExp* e = f.m_pExp;
    Use(e, 2);
    QSignalSpy lost(&e->m_ThreadStates, &CThreadStates::SetSensorLost);
    bool presence[16] = {};
    float values[16] = {};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    QVERIFY(!e->m_ExpPara.m_bSwitch[0]);
    QVERIFY(!e->m_ExpPara.m_bSwitch[1]);
    QCOMPARE(e->m_pQueryThread->m_bPause.load(), !metrology);
    // Two channels give two signals. With metrology off a third one carrying -1 follows and the
    // thread is paused; with metrology on neither happens.
    QCOMPARE(lost.count(), metrology ? 2 : 3);
    if (!metrology)
        QCOMPARE(lost.last(), (QList<QVariant>{0, -1, 0}));
    gbJiLiang = false;
}

void tst_HandleData::overTravel_loggedOnceFlaggedEveryTime()
{
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 2);
    e->m_ExpPara.m_fRef[1] = 1.0f;
    QSignalSpy adjust(&e->m_ThreadStates, &CThreadStates::SetSensorAdjust);
    float spare = 0;
    for (int k = 0; k < 3; ++k) {
        // The arrays are built anew in each round because the call writes its results into them;
        // reusing them would feed a settlement back in as a raw reading.
        bool presence[16] = {true, true};
        float values[16] = {1.0f, 49.5f}; // 48.5 from the reference: at the end of its travel
        e->myhandledata(presence, values, spare, true, false, false);
        QVERIFY(e->m_ExpParaTmp.m_bAdjust[1]);
        QVERIFY(!e->m_ExpParaTmp.m_bAdjust[0]);
    }
    QCOMPARE(adjust.count(), 3);
    // This signal carries the index counted from 0, whereas the log text below names the same
    // channel as sensor 2.
    QCOMPARE(adjust[0], (QList<QVariant>{0, 1}));
    const QVector<Log_Struct> log = e->m_Data.m_vecLog;
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].nType, 3);
    QCOMPARE(log[0].strText, QStringLiteral("传感器2位移超值."));
    // The log holds the travel, 49.5 - 1.0 = 48.5, not the raw reading.
    QCOMPARE(log[0].fNew, 48.5f);

    // Back within travel: the flag clears and no signal follows.
    bool presence[16] = {true, true};
    // 40.0 - 1.0 = 39.0, which is within travel.
    float values[16] = {1.0f, 40.0f};
    e->myhandledata(presence, values, spare, true, false, false);
    QVERIFY(!e->m_ExpParaTmp.m_bAdjust[1]);
    QCOMPARE(adjust.count(), 3);
}

void tst_HandleData::overTravel_pausedThread_noAdjustSignal()
{
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 1);
    // Pausing suppresses the signal but not the flag, which is still set below.
    e->m_pQueryThread->Pause();
    QSignalSpy adjust(&e->m_ThreadStates, &CThreadStates::SetSensorAdjust);
    bool presence[16] = {true};
    float values[16] = {60.0f};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    QVERIFY(e->m_ExpParaTmp.m_bAdjust[0]);
    QCOMPARE(adjust.count(), 0);
}

void tst_HandleData::caughtJump_rereadsSensorsOnce()
{
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 4);
    e->m_ExpParaTmp.m_nRun14[1] = 2;
    e->m_ExpParaTmp.m_nRun14[2] = 1;
    QSignalSpy adjust(&e->m_ThreadStates, &CThreadStates::SetSensorAdjust);
    bool presence[16] = {true, true, true, true};
    float values[16] = {5, 6, 7, 8};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    QCOMPARE(adjust.count(), 2);
    QCOMPARE(adjust[0], (QList<QVariant>{0, -10}));
    QCOMPARE(adjust[1], (QList<QVariant>{0, -11}));
    // Two channels have a raised counter, but one frame is enough for both. They are signalled
    // separately, index 1 as -10 and index 2 as -11.
    QCOMPARE(f.m_field.Requests(), QVector<QByteArray>{QByteArray::fromHex("104503004816")});
    // A counter past 3 no longer asks.
    e->m_ExpParaTmp.m_nRun14[1] = 4;
    e->m_ExpParaTmp.m_nRun14[2] = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    // Requests accumulate, so a size of 1 means that the second call sent nothing.
    QCOMPARE(f.m_field.Requests().size(), 1);
}

void tst_HandleData::rebound_data()
{
    QTest::addColumn<float>("drop"); // new mean below the recorded mean
    QTest::addColumn<bool>("unloading");
    QTest::addColumn<bool>("restored");
    QTest::newRow("0.15 back: recorded values") << 0.15f << false << true;
    // 0.2 is the largest drop here that still brings the recorded values back; 0.25 is taken as a
    // real change.
    QTest::newRow("0.2 back: recorded values") << 0.2f << false << true;
    QTest::newRow("0.25 back: new values") << 0.25f << false << false;
    QTest::newRow("0.15 while unloading: new values") << 0.15f << true << false;
    QTest::newRow("forward: new values") << -0.1f << false << false;
}

void tst_HandleData::rebound()
{
    QFETCH(float, drop);
    QFETCH(bool, unloading);
    QFETCH(bool, restored);

    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 2);
    e->m_ExpParaTmp.m_bRun0 = unloading;
    e->m_ExpParaTmp.m_bJiaZai = false; // a stage that is holding, not just begun
    Data_Struct recorded;
    recorded.fWeiYi[0] = 2.0f;
    recorded.fWeiYi[1] = 3.0f;
    recorded.fWeiYi[3] = 9.0f; // a channel not in use still comes back with the rest
    Data_Struct live = recorded;
    // Both entries hold the same displacements, with a mean of (2.0 + 3.0) / 2 = 2.5 over the two
    // channels in use. A drop of 0.15 gives 1.85 and 2.85, mean 2.35.
    e->m_Data.m_vecData = {recorded, live};

    bool presence[16] = {true, true};
    float values[16] = {2.0f - drop, 3.0f - drop};
    float spare = 0;
    e->myhandledata(presence, values, spare, true, false, false);
    if (restored) {
        QCOMPARE(values[0], 2.0f);
        QCOMPARE(values[1], 3.0f);
        QCOMPARE(values[3], 9.0f);
    } else {
        QCOMPARE(values[0], CZEVExp::RoundSettlement(2.0f - drop, 2));
        // Without a restore, index 3 keeps the zero it was initialised with; a restore copies the
        // recorded 9.0 into it.
        QCOMPARE(values[3], 0.0f);
    }
}

void tst_HandleData::recoveredWithStoredValues_untouched()
{
    CBusFixture f;
    CZEVExp* e = f.m_pExp;
    Use(e, 1);
    e->m_bRecover = true;
    e->m_bUseStore = true;
    // No channel is present, which would normally switch channel 0 off. With both flags set the
    // call returns 1 before that, and the value is not cut to two decimals either.
    bool presence[16] = {};
    float values[16] = {12.3456f};
    float spare = 0;
    QCOMPARE(e->myhandledata(presence, values, spare, true, false, false), 1);
    QCOMPARE(values[0], 12.3456f);
    QVERIFY(e->m_ExpPara.m_bSwitch[0]);
}

QTEST_GUILESS_MAIN(tst_HandleData)
#include "tst_handledata.moc"
