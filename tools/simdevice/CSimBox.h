#pragma once

#include <QByteArray>
#include <QVector>

// One simulated field box on the data-box line: a data box with up to twelve
// displacement gauges and its pressure or force sensors, together with the
// hydraulic control box that runs the pump. Our own test equipment, never part
// of the instrument's program.
//
// It answers the requests of the line with the frames the instrument expects:
// an acknowledgement (short frame 0x01, status byte = restart counter << 4 |
// battery level) before every reply, then the data frame of a read request.
//
// Physics, simple and deterministic, in sensor units (what the instrument
// reads as the sensor value: oil-pressure AD counts, or the force value):
//   - loading: the pump raises the value towards the set-point of the last
//     control-parameter request and stops there by itself, running on a
//     little past it (stopLagSeconds at the loading rate);
//   - holding: the value sags slowly towards the rest value;
//   - unloading: the value falls towards the set-point (or the rest value);
//   - each gauge settles towards elastic + plastic parts proportional to the
//     load above rest, approaching them with a time constant while loaded.
// Time is given by the caller in milliseconds (a virtual clock in-process, the
// wall clock on a pty); Advance() integrates up to that time.
class CSimBox
{
public:
    enum
    {
        GAUGES = 12
    };

    enum Pump
    {
        PumpIdle = 0,
        PumpLoading = 1,
        PumpUnloading = 2
    };

    struct Config
    {
        int address = 3;
        quint32 boxId = 0x00001234;
        // Gauges fitted on channels 1-12 and their types (0 counting,
        // 1 frequency, 2 third type).
        bool fitted[GAUGES] = {true, true, true, true};
        int type[GAUGES] = {};
        // Raw gauge position before any settlement (mm).
        double start[GAUGES] = {5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0, 16.0};
        bool oil[2] = {true, false};
        bool force[2] = {false, false};
        // AD points the box reports for its pressure input.
        int adLower = 600;
        int adUpper = 3000;
        // Pump rates in sensor units per second; sag per second while held
        // (a fraction of the load above rest).
        double loadRate = 20.0;
        double unloadRate = 40.0;
        // The pump runs on this long after the box has seen its set-point, as
        // a real pump overshoots: the instrument rounds its set-point to the
        // nearest count, so it may lie up to half a count below the target,
        // and takes the target as reached only when the load is at it. 0
        // stops exactly at the set-point (the in-process runs, whose jack
        // formulas put every set-point just above its target); the device
        // program on a pty runs with a real pump's lag.
        double stopLagSeconds = 0.0;
        double sagPerSecond = 0.00002;
        // Settlement per sensor unit above rest (mm), split into the part
        // that comes back on unloading and the part that stays.
        double elasticMm = 0.004;
        double plasticMm = 0.006;
        double creepSeconds = 600.0;
        // Unevenness between gauges: gauge k settles (1 + k x spread) times
        // the mean.
        double spread = 0.02;
        int restartCounter = 1; // 1-15, the high nibble of the status byte
        int battery = 3;        // 0 critical, 1 low, 2+ fine
        // The full reading's status byte stands in its second length byte.
        bool statusInReply = true;
        // The acknowledgement carries the status byte (else 0: no news).
        bool statusInAck = true;
        // The control box's own ID and sub-node number (ID-setting frames).
        quint32 controlBoxId = 0x00000064;
        int subNode = 1;
    };

    CSimBox(const Config& config, qint64 nowMs);

    // The answer to one request addressed to this box (frames in order; an
    // empty list is silence). The request has already been cut whole from
    // the line; the caller has checked that it concerns this box.
    QVector<QByteArray> Answer(const QByteArray& request, qint64 nowMs);
    // Brings the physics to nowMs (never back).
    void Advance(qint64 nowMs);

    // ---- faults ----
    // Answers nothing at all while set.
    bool m_bSilent = false;
    // The next n requests get no answer.
    int m_nSilentNext = 0;
    // The next n data frames (or acknowledgements of commands) come back
    // with a control byte no request expects.
    int m_nGarbledNext = 0;
    // The next n answers are cut short (the line never completes a frame).
    int m_nShortNext = 0;
    // The next n answers carry another box's address.
    int m_nForeignNext = 0;
    // The next n data requests get their acknowledgement and no data frame.
    int m_nAckOnlyNext = 0;
    // Restart: counter up, control parameters and channel set-up forgotten,
    // pump stopped.
    void Restart();
    // A lost channel (1-12) is reported absent.
    void SetLost(int channel, bool lost);
    // One gauge runs ahead of the others by this factor (1 = even).
    void SetRunAhead(int channel, double factor);
    // Adds mm to a gauge's raw position (past its travel when large).
    void SetOverTravel(int channel, double mm);
    void SetBattery(int level) { m_config.battery = level; }
    // Forces the pressure sensor's value (a jammed valve, a sensor spike).
    void SetValue(double value) { m_fValue = value; }
    // One gauge sends this 3-byte count whatever its position (a stuck
    // gauge); a negative count lets it move again.
    void SetStuckCount(int channel, int count);

    // ---- state for tests and the demo ----
    const Config& GetConfig() const { return m_config; }
    Config& Configure() { return m_config; }
    double Value() const { return m_fValue; } // pressure sensor value (sensor units)
    double RestValue() const;                 // value with no load
    double SetPoint() const { return m_fSetPoint; }
    int PumpState() const { return m_nPump; }
    double Settlement(int channel) const; // mm, channel 1-12
    double RawGauge(int channel) const;   // mm, channel 1-12
    bool ChannelOn(int channel) const;    // from the channel set-up
    int Requests() const { return m_nRequests; }
    int Commands(int code) const; // F commands seen by low code 1, 2, 4, 8
    QByteArray LastControl() const { return m_lastControl; }
    QByteArray LastSensorSet() const { return m_lastSensorSet; }
    unsigned char Status() const;

    // Frame builders (also used by the line to answer connect requests).
    static QByteArray ShortFrame(unsigned char control, unsigned char address, unsigned char data);
    static QByteArray LongFrame(unsigned char control, unsigned char address, const QByteArray& data,
                                int secondLength = -1);
    QByteArray ConnectReply() const;
    QByteArray Ack() const;

    // Gauge encodings of the three types.
    static quint32 EncodeGauge(int type, int channel, double mm);

private:
    QByteArray Presence() const;
    QByteArray Types() const;
    QByteArray GaugeValues() const;
    QByteArray PressureValues() const;
    bool Present(int channel) const;
    QVector<QByteArray> Finish(QVector<QByteArray> frames);

    Config m_config;
    qint64 m_nNow;
    double m_fValue;
    double m_fSetPoint;
    double m_fMaxAbove; // highest load above rest so far
    int m_nPump;
    double m_fSettle[GAUGES];
    double m_fAhead[GAUGES];
    double m_fOver[GAUGES];
    bool m_bLost[GAUGES];
    int m_nStuck[GAUGES];
    bool m_bOn[16];
    int m_nRequests;
    int m_nCommands[4];
    QByteArray m_lastControl;
    QByteArray m_lastSensorSet;
};
