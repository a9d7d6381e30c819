/*
 * Simulates a data box in memory: a request frame and a time go in, reply frames come out, and a
 * model of load and settlement runs underneath. Answer first brings the model up to the given time
 * with Advance, then decodes the request, which either changes pump, set-point or switches or
 * reads the state into a reply. Replies to understood requests pass through Finish, which applies
 * the faults ordered for the next replies. There is no clock here: time moves only when a caller
 * passes a later one to Advance or Answer.
 */
#include "CSimBox.h"

#include "CSetSensor.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Adds bytes from through to, both included, and keeps the low eight bits.
unsigned char Sum(const QByteArray& bytes, int from, int to)
{
    unsigned int s = 0;
    for (int i = from; i <= to && i < bytes.size(); ++i)
        s += (unsigned char)bytes[i];
    return (unsigned char)(s & 0xFF);
}

// Appends 24 bits, high byte first: 0x012345 becomes 01 23 45. Higher bits are lost, so callers
// keep their values in range.
void Put3(QByteArray& out, quint32 v)
{
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

// Longest step of the physics; pumping changes the load fast enough that the
// gauges need the finer steps, a held or idle box takes coarser ones.
const qint64 kStepMs = 1000;
const qint64 kIdleStepMs = 10000;

} // namespace

CSimBox::CSimBox(const Config& config, qint64 nowMs)
    : m_config(config), m_nNow(nowMs), m_fSetPoint(0), m_fMaxAbove(0), m_nPump(PumpIdle), m_nRequests(0)
{
    m_fValue = RestValue();
    // The set-point starts at the resting load, so a load command does nothing until control
    // parameters raise it.
    m_fSetPoint = m_fValue;
    for (int k = 0; k < GAUGES; ++k) {
        m_fSettle[k] = 0;
        m_fAhead[k] = 1;
        m_fOver[k] = 0;
        m_bLost[k] = false;
        // -1 means not stuck; 0 is a real count that a gauge can be stuck at.
        m_nStuck[k] = -1;
    }
    for (bool& b : m_bOn)
        b = true;
    for (int& c : m_nCommands)
        c = 0;
}

// The load the box falls back to: 0 when only force sensors are fitted, otherwise the lower AD
// point, also when no load sensor is fitted at all.
double CSimBox::RestValue() const
{
    const bool forceOnly = !m_config.oil[0] && !m_config.oil[1] && (m_config.force[0] || m_config.force[1]);
    return forceOnly ? 0.0 : double(m_config.adLower);
}

// Restart counter 3 and battery 9 give 0x39; each is cut to four bits.
unsigned char CSimBox::Status() const
{
    return (unsigned char)(((m_config.restartCounter & 0x0F) << 4) | (m_config.battery & 0x0F));
}

QByteArray CSimBox::ShortFrame(unsigned char control, unsigned char address, unsigned char data)
{
    QByteArray f;
    f.append(char(0x10));
    f.append(char(control));
    f.append(char(address));
    f.append(char(data));
    // The sum leaves out the start byte: control 01, address 03 and data 00 give 10 01 03 00 04
    // 16.
    f.append(char((control + address + data) & 0xFF));
    f.append(char(0x16));
    return f;
}

// L counts control, address and data, so four data bytes give 6. As L is a single byte, data may
// hold at most 253 bytes. A secondLength of 0 or more takes the place of the repeated length.
QByteArray CSimBox::LongFrame(unsigned char control, unsigned char address, const QByteArray& data,
                              int secondLength)
{
    const int L = 2 + data.size();
    QByteArray f;
    f.append(char(0x68));
    f.append(char(L));
    f.append(char(secondLength >= 0 ? secondLength : L));
    f.append(char(0x68));
    f.append(char(control));
    f.append(char(address));
    f.append(data);
    // Starts at index 1, so both length bytes and the second 0x68 are part of the sum, as is a
    // status byte put in place of the second length.
    f.append(char(Sum(f, 1, f.size() - 1)));
    f.append(char(0x16));
    return f;
}

QByteArray CSimBox::Ack() const
{
    return ShortFrame(0x01, (unsigned char)m_config.address, m_config.statusInAck ? Status() : 0);
}

QByteArray CSimBox::ConnectReply() const
{
    QByteArray id;
    id.append(char((m_config.boxId >> 24) & 0xFF));
    id.append(char((m_config.boxId >> 16) & 0xFF));
    id.append(char((m_config.boxId >> 8) & 0xFF));
    id.append(char(m_config.boxId & 0xFF));
    return LongFrame(0x0E, (unsigned char)m_config.address, id);
}

// Takes a channel index from 0. A lost gauge leaves the presence bits and the values together,
// which keeps the two in step, while Types still reports its kind.
bool CSimBox::Present(int k) const
{
    return k >= 0 && k < GAUGES && m_config.fitted[k] && !m_bLost[k];
}

// Bits 7 to 4 of the high byte are force 2, force 1, oil 2 and oil 1; gauges 12 to 9 follow below,
// and gauges 8 to 1 fill the low byte. Oil 1 with gauges 1 to 4 gives 10 0F.
QByteArray CSimBox::Presence() const
{
    unsigned char hi = 0, lo = 0;
    if (m_config.force[1])
        hi |= 0x80;
    if (m_config.force[0])
        hi |= 0x40;
    if (m_config.oil[1])
        hi |= 0x20;
    if (m_config.oil[0])
        hi |= 0x10;
    for (int k = 0; k < 4; ++k)
        if (Present(8 + k))
            hi |= (unsigned char)(1 << k);
    for (int k = 0; k < 8; ++k)
        if (Present(k))
            lo |= (unsigned char)(1 << k);
    QByteArray out;
    out.append(char(hi));
    out.append(char(lo));
    return out;
}

QByteArray CSimBox::Types() const
{
    // Two bits per channel: 12..9, 8..5, 4..1, the lowest channel in bits 1-0.
    unsigned char b[3] = {0, 0, 0};
    for (int k = 0; k < GAUGES; ++k) {
        // Code 3 marks a channel with no gauge. Channel 6 (k = 5) of type 2 lands in the middle
        // byte, shifted by 2, as 0x08.
        const int code = m_config.fitted[k] ? (m_config.type[k] & 3) : 3;
        const int byte = 2 - k / 4;
        b[byte] |= (unsigned char)(code << ((k % 4) * 2));
    }
    return QByteArray(reinterpret_cast<const char*>(b), 3);
}

quint32 CSimBox::EncodeGauge(int type, int channel, double mm)
{
    if (type == 2) {
        // 0 mm gives 2.5 * 6000 + 150 = 15150; positions below -2.525 mm would turn negative and
        // are sent as 0.
        const double count = (mm + 2.5) * 6000.0 + 150.0;
        return count < 0 ? 0u : quint32(std::lround(count));
    }
    if (type == 1) {
        // The built-in calibration table of the channel, read backwards.
        const QVector<float> d = CSetSensor::DefaultWeiYi();
        const QVector<float> r = CSetSensor::DefaultReading(channel - 1);
        double reading = r.first();
        if (mm >= d.last()) {
            reading = r.last();
        } else if (mm > d.first()) {
            // Finds the table segment holding mm and interpolates linearly in it. Positions
            // outside the table take the reading at its nearer end.
            for (int j = 1; j < d.size() && j < r.size(); ++j) {
                if (mm <= d[j]) {
                    reading = r[j - 1] + (r[j] - r[j - 1]) * (mm - d[j - 1]) / (d[j] - d[j - 1]);
                    break;
                }
            }
        }
        return quint32(std::lround(reading * 100.0));
    }
    // Counting gauge: 0.00124 mm a count; a negative count is sent below
    // 0xFFFFFF, as the instrument reads it back.
    const long count = std::lround(mm / 0.00124);
    if (count >= 0)
        return quint32(qMin<long>(count, 0x7FFFFF));
    // 1.24 mm is sent as 1000 and -1.24 mm as 0xFFFFFF - 1000 = 0xFFFC17. The limits keep negative
    // counts at 0x800001 or above, clear of the positive ones, which end at 0x7FFFFF.
    return quint32(0xFFFFFF + qMax<long>(count, -0x7FFFFE));
}

double CSimBox::Settlement(int channel) const
{
    if (channel < 1 || channel > GAUGES)
        return 0;
    return m_fSettle[channel - 1];
}

// What the gauge shows: its starting position plus settlement plus over-travel. Settlement gives
// the middle part alone.
double CSimBox::RawGauge(int channel) const
{
    if (channel < 1 || channel > GAUGES)
        return 0;
    const int k = channel - 1;
    return m_config.start[k] + m_fSettle[k] + m_fOver[k];
}

bool CSimBox::ChannelOn(int channel) const
{
    return channel >= 1 && channel <= 16 && m_bOn[channel - 1];
}

// How often a control box command came in, by its code; the codes are single bits, hence the
// mapping to counters 0 to 3.
int CSimBox::Commands(int code) const
{
    switch (code) {
    case 1:
        return m_nCommands[0];
    case 2:
        return m_nCommands[1];
    case 4:
        return m_nCommands[2];
    case 8:
        return m_nCommands[3];
    default:
        return 0;
    }
}

// Sends present gauges only, in channel order and without gaps, so the receiver needs the presence
// bits to tell which value belongs to which channel. A stuck count goes out unconverted.
QByteArray CSimBox::GaugeValues() const
{
    QByteArray out;
    for (int k = 0; k < GAUGES; ++k)
        if (Present(k))
            Put3(out, m_nStuck[k] >= 0 ? quint32(m_nStuck[k])
                                       : EncodeGauge(m_config.type[k], k + 1, RawGauge(k + 1)));
    return out;
}

QByteArray CSimBox::PressureValues() const
{
    QByteArray out;
    // The values are sent unsigned, so a negative load is held at 0. A load of 12.5 is sent as
    // 1250 for oil and 5000 for force.
    const double v = qMax(0.0, m_fValue);
    for (int i = 0; i < 2; ++i)
        if (m_config.oil[i])
            Put3(out, quint32(std::lround(v * 100.0)));
    for (int i = 0; i < 2; ++i)
        if (m_config.force[i])
            Put3(out, quint32(std::lround(v * 400.0)));
    return out;
}

void CSimBox::Advance(qint64 nowMs)
{
    while (m_nNow < nowMs) {
        // Chosen anew on each pass: once the pump stops, the remaining time is covered in the
        // coarser steps. A time not later than m_nNow changes nothing.
        const qint64 step = qMin(nowMs - m_nNow, m_nPump == PumpIdle ? kIdleStepMs : kStepMs);
        const double dt = step / 1000.0;
        const double rest = RestValue();
        switch (m_nPump) {
        case PumpLoading:
            m_fValue = qMin(m_fValue + m_config.loadRate * dt, qMax(m_fSetPoint, rest));
            if (m_fValue >= m_fSetPoint) {
                // The control box stops at its set-point; the oil already on
                // its way still arrives.
                m_fValue += m_config.loadRate * qMax(0.0, m_config.stopLagSeconds);
                m_nPump = PumpIdle;
            }
            break;
        case PumpUnloading: {
            // The set-point counts only when it lies between rest and the present load. From 30
            // with rest 0, a set-point of 10 stops at 10, while one of 40 unloads down to 0.
            const double floor = (m_fSetPoint > rest && m_fSetPoint < m_fValue) ? m_fSetPoint : rest;
            m_fValue = qMax(m_fValue - m_config.unloadRate * dt, floor);
            if (m_fValue <= floor)
                m_nPump = PumpIdle;
            break;
        }
        default:
            // With the pump idle the excess over rest fades exponentially, so the load sags
            // towards rest without passing it.
            if (m_fValue > rest)
                m_fValue = rest + (m_fValue - rest) * std::exp(-m_config.sagPerSecond * dt);
            break;
        }
        const double above = qMax(0.0, m_fValue - rest);
        // The highest load so far is kept, so the plastic part of the settlement remains after
        // unloading.
        m_fMaxAbove = qMax(m_fMaxAbove, above);
        // The share of the remaining way covered in this step: about 0.0165 for 1 second with
        // creepSeconds 60. The lower limit of 1 prevents a division by zero.
        const double pull = 1.0 - std::exp(-dt / qMax(1.0, m_config.creepSeconds));
        for (int k = 0; k < GAUGES; ++k) {
            // Gauges differ by their index: with spread 0.02 the fourth one (k = 3) settles 1.06
            // times as far as the first, before its own run-ahead factor.
            const double target = (1.0 + k * m_config.spread) * m_fAhead[k] *
                                  (m_config.elasticMm * above + m_config.plasticMm * m_fMaxAbove);
            m_fSettle[k] += (target - m_fSettle[k]) * pull;
        }
        m_nNow += step;
    }
}

void CSimBox::Restart()
{
    // Runs from 1 to 15 and then back to 1, never to 0, so the counter fits its four status bits
    // and changes at each restart.
    m_config.restartCounter = m_config.restartCounter % 15 + 1;
    m_nPump = PumpIdle;
    // Load and settlement stay as they are, but the set-point is forgotten, so loading needs new
    // control parameters first.
    m_fSetPoint = RestValue();
    for (bool& b : m_bOn)
        b = true;
}

void CSimBox::SetLost(int channel, bool lost)
{
    if (channel >= 1 && channel <= GAUGES)
        m_bLost[channel - 1] = lost;
}

void CSimBox::SetRunAhead(int channel, double factor)
{
    if (channel >= 1 && channel <= GAUGES)
        m_fAhead[channel - 1] = factor;
}

void CSimBox::SetStuckCount(int channel, int count)
{
    // Limited to the 24 bits of a value on the line; a negative count frees the gauge again.
    if (channel >= 1 && channel <= GAUGES)
        m_nStuck[channel - 1] = qMin(count, 0xFFFFFF);
}

void CSimBox::SetOverTravel(int channel, double mm)
{
    if (channel >= 1 && channel <= GAUGES)
        m_fOver[channel - 1] = mm;
}

// Spoils a reply according to counters, each of which is used up by one per reply it affects. The
// order matters: once the reply is cut to its acknowledgement, the later faults act on that frame.
QVector<QByteArray> CSimBox::Finish(QVector<QByteArray> frames)
{
    if (frames.isEmpty())
        return frames;
    if (m_nAckOnlyNext > 0 && frames.size() > 1) {
        --m_nAckOnlyNext;
        frames.resize(1);
    }
    if (m_nForeignNext > 0) {
        --m_nForeignNext;
        for (QByteArray& f : frames) {
            const int at = (unsigned char)f[0] == 0x10 ? 2 : 5;
            if (f.size() > at + 2) {
                f[at] = char(((unsigned char)f[at] + 1) & 0xFF);
                // The checksum is raised along with the address, so the frame stays well formed
                // and only its address is wrong.
                f[f.size() - 2] = char(((unsigned char)f[f.size() - 2] + 1) & 0xFF);
            }
        }
    }
    if (m_nGarbledNext > 0) {
        --m_nGarbledNext;
        QByteArray& f = frames.last();
        const int at = (unsigned char)f[0] == 0x10 ? 1 : 4;
        // The checksum is left as it was and no longer matches the changed control byte.
        f[at] = char(0x3C); // a control byte of nobody's vocabulary
    }
    if (m_nShortNext > 0) {
        --m_nShortNext;
        QByteArray& f = frames.first();
        // A six-byte acknowledgement shrinks to three bytes, and the frames after it are dropped.
        f.truncate(f.size() / 2);
        frames.resize(1);
    }
    return frames;
}

QVector<QByteArray> CSimBox::Answer(const QByteArray& request, qint64 nowMs)
{
    // Time and the request count move on before the silence checks, so a silent box still loads,
    // sags and counts.
    Advance(nowMs);
    ++m_nRequests;
    if (m_bSilent)
        return {};
    if (m_nSilentNext > 0) {
        --m_nSilentNext;
        return {};
    }
    if (request.size() < 6)
        return {};
    const unsigned char start = (unsigned char)request[0];
    const unsigned char addr = (unsigned char)m_config.address;

    if (start == 0x10) {
        const unsigned char control = (unsigned char)request[1];
        const unsigned char data = (unsigned char)request[3];
        switch (control) {
        case 0x4B: { // full reading
            QByteArray body = Presence() + Types() + GaugeValues() + PressureValues();
            const int L = 2 + body.size();
            // With statusInReply the second length byte carries the status, so a receiver cannot
            // rely on the two lengths being equal.
            const int second = m_config.statusInReply ? Status() : L;
            return Finish({Ack(), LongFrame(0x0B, addr, body, second)});
        }
        case 0x44: // quick pressure read
            return Finish({Ack(), LongFrame(0x09, addr, Presence() + PressureValues())});
        case 0x45: // sensor presence
            return Finish({Ack(), LongFrame(0x05, addr, Presence() + Types())});
        case 0x4A: { // AD points: three unused bytes, lower, upper
            QByteArray body(3, '\0');
            body.append(char((m_config.adLower >> 8) & 0xFF));
            body.append(char(m_config.adLower & 0xFF));
            body.append(char((m_config.adUpper >> 8) & 0xFF));
            body.append(char(m_config.adUpper & 0xFF));
            return Finish({Ack(), LongFrame(0x0A, addr, body)});
        }
        case 0x46: { // control box: load, unload, stop (mode in the high nibble)
            const int code = data & 0x0F;
            if (code == 1) {
                ++m_nCommands[0];
                // Loading starts only below the set-point; otherwise the command stops the pump.
                m_nPump = m_fValue < m_fSetPoint ? PumpLoading : PumpIdle;
            } else if (code == 2) {
                ++m_nCommands[1];
                m_nPump = PumpUnloading;
            } else if (code == 4) {
                ++m_nCommands[2];
                m_nPump = PumpIdle;
            } else if (code == 8) {
                // Code 8 is only counted; the pump carries on as it was.
                ++m_nCommands[3];
            }
            return Finish({Ack()});
        }
        case 0x52: // follow-up after a stop
        case 0x42:
        case 0x4D:
        case 0x4E:
        case 0x51:
            return Finish({Ack()});
        default:
            return {};
        }
    }

    if (start == 0x68 && request.size() >= 6) {
        const unsigned char control = (unsigned char)request[4];
        if (control == 0x47 && request.size() >= 17) { // control parameters
            m_lastControl = request;
            // High byte first: 01 2C is a set-point of 300, in the same unit as the load.
            const int target = ((unsigned char)request[10] << 8) | (unsigned char)request[11];
            m_fSetPoint = target;
            // Without this stop, a set-point lowered during loading would make the next Advance
            // cut the load down to it in one step.
            if (m_nPump == PumpLoading && m_fValue >= m_fSetPoint)
                m_nPump = PumpIdle;
            return Finish({Ack()});
        }
        if (control == 0x48 && request.size() >= 13) { // channel set-up: set bits switch off
            m_lastSensorSet = request;
            const unsigned char hi = (unsigned char)request[6];
            const unsigned char lo = (unsigned char)request[7];
            for (int k = 0; k < 8; ++k) {
                // A low byte of F0 leaves channels 1 to 4 on and switches 5 to 8 off. The switches
                // are kept for ChannelOn; presence bits and gauge values do not depend on them.
                m_bOn[k] = !(lo & (1 << k));
                m_bOn[8 + k] = !(hi & (1 << k));
            }
            return Finish({Ack()});
        }
    }
    // Unknown or too short long frames get no reply at all, so the sender sees a timeout.
    return {};
}
