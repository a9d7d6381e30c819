// Reading conversion: reply values to displacements, pressures and loads.
#include "CMyPack.h"

#include "CDoc.h"
#include "CSetData.h"
#include "CSetSensor.h"
#include "CZEVExp.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Decodes sensor reply frames into displacements, pressures and loads. The UnpackMSG overloads
// check the frame, read the presence bits with GetSenState and then walk the packed 3-byte
// big-endian values. Absent sensors take no bytes, so the number of displacements read decides
// where the oil and force values start. ReadWeiYi converts the displacements by sensor type,
// GetLiSenValue scales the rest, and GetYali turns those into one load and pressure. Settings in
// the CZEVExp object are shared state: decoding also updates its filter windows, conversion
// coefficients and battery entries.
int Get24(const unsigned char* p)
{
    return (int(p[0]) << 16) | (int(p[1]) << 8) | int(p[2]);
}

// A coefficient or range read from a settings file may be 0: such a quotient
// counts as 0 instead of spreading inf through the load.
double SafeDiv(double a, double b)
{
    if (b == 0)
        return 0;
    return a / b;
}

// A long reply must hold its fields up to offset end (exclusive) inside the
// frame (checksum and end byte after them) and inside what its length byte
// announces.
bool LongFrameHolds(const unsigned char* reply, int len, int end)
{
    if (!reply || len < 8)
        return false;
    if (reply[0] != 0x68 || reply[3] != 0x68)
        return false;
    // The length byte counts from byte 4, so the announced data end at reply[1] + 4. For end = 11
    // the reply needs at least 13 bytes and a length byte of at least 7.
    return len >= end + 2 && reply[1] + 4 >= end;
}

// Without a document the caller's own filter choice stands.
bool FilteringOff(const CDoc* doc)
{
    return doc && (doc->m_bSensing || doc->m_bBiaoDing);
}

// Converts one 3-byte value by sensor type. raw is set for type 1 alone and stays 0 otherwise; an
// unlisted type gives 0.
float ConvertWeiYi(int type, int channel, const unsigned char* bytes, float& raw, bool filter,
                   const CDoc* doc, CZEVExp* test)
{
    const int count = Get24(bytes);
    raw = 0;
    switch (type) {
    case 0:
        return CMyPack::CountToWeiYi(count);
    case 2:
        return CMyPack::ThirdToWeiYi(count);
    case 1: {
        // A zero count returns before FilterWindow, so it neither enters the window nor is looked
        // up in the table.
        if (count == 0)
            return 0;
        const float reading = static_cast<float>(count / 100.0);
        raw = reading;
        if (!test)
            return 0;
        const bool filtering = filter && !FilteringOff(doc);
        // Called even with filtering off, because that call refills the window with the current
        // reading. raw keeps the unfiltered value; the table lookup gets the filtered one.
        const float used = CMyPack::FilterWindow(test->m_ExpParaTmp.m_nTiaoBiao[channel], reading, filtering);
        return CMyPack::GetPingWeiYi(test->m_SetSensor, channel, used);
    }
    default:
        return 0;
    }
}

// Channel ch is read from the slot given by the number of present channels before it: with
// channels 0 and 2 present, channel 2 sits at bytes 3 to 5. An absent channel gets displacement 0
// while its raw entry is left alone. The returned count tells the caller where the next values
// begin.
int ReadWeiYi(const unsigned char* data, const bool* presence, const int* types, float* displacements,
              float* raw, bool filter, const CDoc* doc, CZEVExp* test)
{
    int n = 0;
    for (int ch = 0; ch < CMyPack::WEIYI; ++ch) {
        if (!presence[ch]) {
            displacements[ch] = 0;
            continue;
        }
        float r = 0;
        displacements[ch] = ConvertWeiYi(types[ch], ch, data + 3 * n, r, filter, doc, test);
        raw[ch] = r;
        ++n;
    }
    return n;
}

// Equal coefficients of about 1 are replaced, in the caller's settings, by a line through zero
// that reaches the maximum pressure at full jack load. With 60, 2000 and 2 jacks, m_fA becomes 60
// / 2000 / 2 = 0.015. A zero divisor makes it 0.
void RepairCoefficients(CSetConversion& conv)
{
    if (conv.m_fA == conv.m_fB && conv.m_fA > 0.999999f && conv.m_fA < 1.000001f) {
        qDebug().noquote() << "##### Waring:First fa And fb  ######";
        conv.m_fA = static_cast<float>(SafeDiv(SafeDiv(conv.m_fMaxYouYa, conv.m_fQianLi), conv.m_nQianNum));
        conv.m_fB = 0;
    }
}

} // namespace

int CMyPack::CountWeiYi(const bool* presence)
{
    int n = 0;
    for (int ch = 0; ch < WEIYI; ++ch)
        n += presence[ch] ? 1 : 0;
    return n;
}

int CMyPack::CountLi(const bool* oilPresent, const bool* forcePresent)
{
    return (oilPresent[0] ? 1 : 0) + (oilPresent[1] ? 1 : 0) + (forcePresent[0] ? 1 : 0) +
           (forcePresent[1] ? 1 : 0);
}

// Unpacks the two status bytes; presence must have room for CHANNELS entries. For 0x91 0x03, bits
// 7 and 4 set forcePresent[1] and oilPresent[0], bit 0 sets channel 8, and the second byte sets
// channels 0 and 1.
int CMyPack::GetSenState(const unsigned char* status, bool* forcePresent, bool* oilPresent,
                         bool* presence) const
{
    const unsigned char s0 = status[0];
    const unsigned char s1 = status[1];
    forcePresent[1] = (s0 & 0x80) != 0;
    forcePresent[0] = (s0 & 0x40) != 0;
    oilPresent[1] = (s0 & 0x20) != 0;
    oilPresent[0] = (s0 & 0x10) != 0;
    for (int k = 0; k < 4; ++k)
        presence[8 + k] = (s0 & (1 << k)) != 0;
    for (int k = 0; k < 8; ++k)
        presence[k] = (s1 & (1 << k)) != 0;
    for (int k = WEIYI; k < CHANNELS; ++k)
        presence[k] = false;
    return 1;
}

int CMyPack::GetWeiYiSenType(const unsigned char* bytes, int* types) const
{
    // Byte 0 holds channels 12..9, byte 1 8..5, byte 2 4..1; two bits each,
    // the lowest pair for the lowest channel.
    for (int b = 0; b < 3; ++b) {
        // Byte 0 starts at index 8. If it is 0xE4, its pairs from the lowest up are 0, 1, 2, 3, so
        // indices 8 to 11 get types 0, 1, 2 and TYPE_NONE.
        const int first = 8 - 4 * b;
        for (int k = 0; k < 4; ++k) {
            const int code = (bytes[b] >> (2 * k)) & 0x03;
            types[first + k] = (code == 3) ? TYPE_NONE : code;
        }
    }
    return 1;
}

float CMyPack::CountToWeiYi(int count)
{
    // Counts above 0x800000 are negative, offset by 0xFFFFFF (not 0x1000000):
    // 0xFFFFFF reads as 0.
    double c = count;
    if (count > 0x800000)
        c = double(count) - 16777215.0;
    // 0xFFFC17 is 16776215, which becomes -1000 and so -1.24.
    return static_cast<float>(c * 0.00124);
}

// Clamped to 0..50. A count of 21150 gives 21000 / 6000 - 2.5 = 1, and counts from 0 to 15150 give
// 0.
float CMyPack::ThirdToWeiYi(int count)
{
    const double x = std::fabs(double(count) - 150.0) / 6000.0 - 2.5;
    if (x < 0)
        return 0;
    if (x > 50)
        return 50;
    return static_cast<float>(x);
}

// Outlier filter over the last five readings, oldest first, kept as whole numbers. An entry of
// -6665 or below marks a window not yet filled; then, or with filtering off, all five entries take
// the new reading and it is returned unchanged.
float CMyPack::FilterWindow(int* window, float reading, bool filtering)
{
    const int newest = static_cast<int>(reading);
    bool full = true;
    for (int k = 0; k < 5; ++k)
        full = full && window[k] > -6665;
    if (!filtering || !full) {
        for (int k = 0; k < 5; ++k)
            window[k] = newest;
        return reading;
    }
    float used = reading;
    // Searches from the newest entry back for one with two others within 50 of it. The new reading
    // is not part of this search: with 100..104 stored, a jump to 500 still returns 104, and if
    // 500 persists it comes through on the fourth call. With no such entry the reading itself is
    // used.
    for (int a = 4; a >= 0; --a) {
        int near = 0;
        for (int j = 0; j < 5; ++j) {
            if (j != a && std::abs(window[j] - window[a]) <= 50)
                ++near;
        }
        if (near >= 2) {
            used = static_cast<float>(window[a]);
            break;
        }
    }
    for (int k = 0; k < 4; ++k)
        window[k] = window[k + 1];
    window[4] = newest;
    return used;
}

// Looks a reading up in the channel's calibration table, interpolating linearly and holding the
// end values outside it. A bad channel or an empty table gives 0.
float CMyPack::GetPingWeiYi(const CSetSensor& sensor, int channel, float reading)
{
    if (channel < 0 || channel >= CHANNELS)
        return 0;
    const QVector<float>& R = sensor.m_vecReading[channel];
    const QVector<float>& D = sensor.m_vecWeiYi[channel];
    // A table read from a file may have fewer displacements than readings.
    const int n = std::min(R.size(), D.size());
    // The table ends before its first fall and before its first entry that is
    // no number (the readers refuse those, but a table can be filled in by
    // hand): every comparison with NaN is false, so no search below may rely
    // on one to stop.
    int m = 0;
    while (m < n && std::isfinite(R[m]) && std::isfinite(D[m]) && (m == 0 || !(R[m - 1] > R[m])))
        ++m;
    if (m == 0)
        return 0;
    const double x = reading;
    if (m == 1 || !std::isfinite(x))
        return D[0];
    // At or above the last reading, a flat tail (readings within 0.1 of the last) answers with the
    // displacement where the tail starts.
    if (x >= R[m - 1]) {
        int i = m - 1;
        while (i > 0 && std::fabs(R[i - 1] - R[m - 1]) <= 0.1)
            --i;
        return D[i];
    }
    // A flat head answers with its last displacement: for readings 10, 10.05, 20 and displacements
    // 0, 1, 5, a reading of 9 gives 1.
    if (x <= R[0]) {
        int i = 0;
        while (i + 1 < n && std::isfinite(D[i + 1]) && std::fabs(R[i + 1] - R[0]) <= 0.1)
            ++i;
        return D[i];
    }
    // R[0] < x < R[m - 1] here, so R[j] > x holds by j = m - 1 at the latest.
    int j = 1;
    while (j < m - 1 && !(R[j] > x))
        ++j;
    const double dr = double(R[j]) - R[j - 1];
    double part = (double(D[j]) - D[j - 1]) * (x - R[j - 1]);
    // Nearly equal neighbours skip the division, which would otherwise blow up. Normally, between
    // 100 -> 10 and 200 -> 20, a reading of 150 gives 15.
    if (std::fabs(dr) >= 0.000001)
        part /= dr;
    return static_cast<float>(D[j - 1] + part);
}

float CMyPack::GetPingWeiYi(int channel, float reading, CZEVExp* test) const
{
    if (!test)
        return 0;
    return GetPingWeiYi(test->m_SetSensor, channel, reading);
}

// The sensor type comes from the settings here, not from a reply's type bytes. A null test gives 0
// even for types that need no table.
float CMyPack::getweiyi(int channel, const unsigned char* bytes, float& raw, bool filter, CDoc* doc,
                        CZEVExp* test) const
{
    raw = 0;
    if (!test || channel < 0 || channel >= WEIYI)
        return 0;
    return ConvertWeiYi(test->m_ExpParaTmp.m_nFanXiang[channel], channel, bytes, raw, filter, doc, test);
}

int CMyPack::GetWeiYiSenValue(const unsigned char* data, const bool* presence, float* displacements,
                              float* raw, bool filter, CDoc* doc, CZEVExp* test) const
{
    if (!test)
        return 0;
    return ReadWeiYi(data, presence, test->m_ExpParaTmp.m_nFanXiang, displacements, raw, filter, doc, test);
}

// Values are packed as oil 0, oil 1, force 0, force 1, with absent ones skipped. A count of 12000
// means 120 for oil but 30 for force.
int CMyPack::GetLiSenValue(const unsigned char* data, const bool* oilPresent, const bool* forcePresent,
                           float* oilValues, float* forceValues) const
{
    int n = 0;
    for (int k = 0; k < 2; ++k) {
        if (oilPresent[k])
            oilValues[k] = static_cast<float>(Get24(data + 3 * n++) / 100.0);
        else
            oilValues[k] = 0;
    }
    for (int k = 0; k < 2; ++k) {
        if (forcePresent[k])
            forceValues[k] = static_cast<float>(Get24(data + 3 * n++) / 400.0);
        else
            forceValues[k] = 0;
    }
    return n;
}

// Averages the present sensors and derives load and pressure from the mean. It may correct
// coefficients in data, and it overwrites the sensor value arrays with the load. A return of 0
// means no sensor was present, yet load, pressure and AD are still set.
int CMyPack::GetYali(const bool* oilPresent, const bool* forcePresent, float* oilValues, float* forceValues,
                     float& load, float& pressure, int& AD, bool calibrating, CSetData& data, float forceZero)
{
    CSetConversion& conv = data.m_conv;
    CSetConversionYaLi& force = data.m_convYaLi;
    const int nOil = (oilPresent[0] ? 1 : 0) + (oilPresent[1] ? 1 : 0);
    const int nForce = (forcePresent[0] ? 1 : 0) + (forcePresent[1] ? 1 : 0);
    const bool shield = data.m_nYaPing != 0;

    if (nOil == 0 && nForce == 0) {
        load = 0;
        pressure = 0;
        AD = 0;
        RepairCoefficients(conv);
        if (shield)
            load = static_cast<float>(data.m_fYaPing + 0.00001);
        // The load is capped first, so that the pressure is computed from the capped load.
        load = std::min(load, conv.m_nQianNum * conv.m_fQianLi);
        pressure = std::min(load * conv.m_fA + conv.m_fB, conv.m_fMaxYouYa);
        if (pressure < 0)
            pressure = 0;
        return 0;
    }

    auto mean = [](const bool* present, const float* values, int n) -> float {
        if (n == 0)
            return 0;
        float sum = 0;
        for (int k = 0; k < 2; ++k)
            sum += present[k] ? values[k] : 0;
        return sum / n;
    };
    float v = 0;
    // Type 1 without a force sensor falls back to the oil mean.
    if (data.m_nYaLiType == 1 && nForce > 0)
        v = mean(forcePresent, forceValues, nForce);
    else
        v = mean(oilPresent, oilValues, nOil);
    load = v;
    pressure = v;
    AD = static_cast<int>(v);

    auto oilPressure = [&conv](float value) -> float {
        // Equal range ends would divide by zero. Otherwise the range maps linearly: with limits
        // 400 and 2000 and m_fChuanQiang 60, a value of 1200 gives 30.
        if (conv.m_fADH == conv.m_fADL)
            return 0;
        return static_cast<float>((value - conv.m_fADL) / (conv.m_fADH - conv.m_fADL) * conv.m_fChuanQiang);
    };

    if (data.m_nYaLiType == 0) {
        float held = v;
        if (!calibrating) {
            if (held < conv.m_fADL)
                held = conv.m_fADL;
            if (held > conv.m_fADH)
                held = conv.m_fADH;
        }
        load = held;
        pressure = oilPressure(load);
        // Must precede RepairCoefficients: m_fA = 0 with m_fB = 1 becomes the 1/1 pair which that
        // call replaces.
        if (conv.m_fA == 0)
            conv.m_fA = 1;
        RepairCoefficients(conv);
        // At the lower limit the load is set to 0 directly, since a nonzero m_fB would otherwise
        // produce a load from zero pressure.
        if (held == conv.m_fADL) {
            load = 0;
        } else {
            // The load uses the pressure before its own cap below. A pressure of 30 with m_fA
            // 0.015 and m_fB 0 gives 2000.
            load = std::min(static_cast<float>(SafeDiv(pressure - conv.m_fB, conv.m_fA)),
                            conv.m_nQianNum * conv.m_fQianLi);
            pressure = std::min(pressure, conv.m_fMaxYouYa);
        }
        if (shield && data.m_fYaPing > 0.0001f) {
            load += data.m_fYaPing;
            pressure += data.m_fYaPing * conv.m_fA + conv.m_fB;
        }
    } else {
        if (data.m_nYaLiType == 1) {
            if (force.m_fXiShu == 0)
                force.m_fXiShu = 1;
            // A mean of 250 with m_fXiShu 1, range 1000 and one jack gives 2.5 / 5 * 1000 = 500,
            // less forceZero.
            load = static_cast<float>(double(v) / 100.0 / (double(force.m_fXiShu) * 5.0) * force.m_fRange *
                                          force.m_nQianNum -
                                      forceZero);
        } else {
            pressure = oilPressure(v);
        }
        if (shield)
            load += data.m_fYaPing;
        if (!calibrating)
            load = std::min(load, force.m_nQianNum * force.m_fRange);
        pressure = 0;
    }

    // Also catches loads driven negative by forceZero. The pressure test is limited to type 0
    // because the other types have pressure 0 here and would lose their load.
    if (load < 0.0001f || (!calibrating && data.m_nYaLiType == 0 && pressure < 0.0001f)) {
        load = 0;
        pressure = 0;
    }
    for (int k = 0; k < 2; ++k) {
        if (oilPresent[k])
            oilValues[k] = load;
        if (forcePresent[k])
            forceValues[k] = load;
    }
    return 1;
}

int CMyPack::GetYali(const bool* oilPresent, const bool* forcePresent, float* oilValues, float* forceValues,
                     float& load, float& pressure, int& AD, bool calibrating, bool spare, CDoc* doc,
                     CZEVExp* test) const
{
    Q_UNUSED(spare);
    Q_UNUSED(doc);
    if (!test)
        return 0;
    return GetYali(oilPresent, forcePresent, oilValues, forceValues, load, pressure, AD, calibrating,
                   test->m_SetData, static_cast<float>(test->m_ExpParaTmp.m_nYaLiZero));
}

int CMyPack::UnpackMSG(const unsigned char* reply, int len, bool* presence, bool* oilPresent,
                       bool* forcePresent, int* types, float* displacements, float* raw, float* oilValues,
                       float* forceValues, float& load, float& pressure, int& AD, bool filter, bool spare,
                       CDoc* doc, CZEVExp* test) const
{
    if (!test || !LongFrameHolds(reply, len, 11) || reply[4] != 0x0B)
        return 0;
    // Decoded into locals first, so that a frame too short for its announced sensors leaves the
    // caller's arrays untouched. Four displacements and one oil value need 11 + 15 = 26 bytes plus
    // the two closing ones.
    bool pres[CHANNELS];
    bool oil[2];
    bool force[2];
    GetSenState(reply + 6, force, oil, pres);
    const int values = CountWeiYi(pres) + CountLi(oil, force);
    if (!LongFrameHolds(reply, len, 11 + 3 * values))
        return 0;

    for (int k = 0; k < CHANNELS; ++k)
        presence[k] = pres[k];
    for (int k = 0; k < 2; ++k) {
        oilPresent[k] = oil[k];
        forcePresent[k] = force[k];
    }
    GetWeiYiSenType(reply + 8, types);
    const int n = ReadWeiYi(reply + 11, pres, types, displacements, raw, filter, doc, test);

    // Byte 2 either repeats the length or carries battery data, so LongFrameHolds must not demand
    // that bytes 1 and 2 match. 0x53 reports 5 with level 3. BAT_RESTART is taken only while
    // negative, and BAT_HEALTHY keeps the latest level above 1.
    if (reply[2] != reply[1]) {
        std::atomic<int>* bat = test->m_ExpParaTmp.m_nBattery;
        const int status = reply[2];
        bat[BAT_REPORTED] = status >> 4;
        if (bat[BAT_RESTART] < 0)
            bat[BAT_RESTART] = status >> 4;
        bat[BAT_LEVEL] = status & 0x0F;
        if (bat[BAT_LEVEL] > 1)
            bat[BAT_HEALTHY] = bat[BAT_LEVEL].load();
    }
    GetLiSenValue(reply + 11 + 3 * n, oil, force, oilValues, forceValues);
    // The result is ignored: a frame without load sensors still counts as decoded.
    GetYali(oil, force, oilValues, forceValues, load, pressure, AD, doc && doc->m_bBiaoDing, spare, doc,
            test);
    return 1;
}

// Command 0x09 carries no types or displacements, so its oil and force values start right at byte
// 8.
int CMyPack::UnpackMSG(const unsigned char* reply, int len, bool* oilPresent, bool* forcePresent,
                       float* oilValues, float* forceValues, float& load, float& pressure, int& AD,
                       bool spare1, bool spare2, CDoc* doc, CZEVExp* test) const
{
    Q_UNUSED(spare2);
    if (!test || !LongFrameHolds(reply, len, 8) || reply[4] != 0x09)
        return 0;
    bool pres[CHANNELS];
    bool oil[2];
    bool force[2];
    GetSenState(reply + 6, force, oil, pres);
    if (!LongFrameHolds(reply, len, 8 + 3 * CountLi(oil, force)))
        return 0;
    for (int k = 0; k < 2; ++k) {
        oilPresent[k] = oil[k];
        forcePresent[k] = force[k];
    }
    GetLiSenValue(reply + 8, oil, force, oilValues, forceValues);
    GetYali(oil, force, oilValues, forceValues, load, pressure, AD, doc && doc->m_bBiaoDing, spare1, doc,
            test);
    return 1;
}

// Reads just presence and types; the command byte is not checked and no values are converted.
int CMyPack::UnpackMSG(const unsigned char* reply, int len, bool* presence, bool* oilPresent,
                       bool* forcePresent, int* types, CDoc* doc) const
{
    Q_UNUSED(doc);
    if (!presence || !LongFrameHolds(reply, len, 11))
        return 0;
    GetSenState(reply + 6, forcePresent, oilPresent, presence);
    GetWeiYiSenType(reply + 8, types);
    return 1;
}

int CMyPack::UnpackMSG(const unsigned char* reply, int len, int& upper, int& lower) const
{
    if (!LongFrameHolds(reply, len, 13) || reply[4] != 0x0A)
        return 0;
    // Both numbers are high byte first, with the lower one earlier in the frame: 0x01 0x2C reads
    // as 300.
    upper = (int(reply[11]) << 8) | reply[12];
    lower = (int(reply[9]) << 8) | reply[10];
    return 1;
}
