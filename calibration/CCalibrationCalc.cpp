/*
 * Stateless helpers for calibration: they turn readings into points, scale raw sensor values, look
 * up displacements and choose button states. Data passes only through arguments, and the record
 * list and the jack record are changed in place. When a reading is stored, StoreReading asks
 * NextPreset where it belongs, then appends a point or replaces the last one.
 */
#include "CCalibrationCalc.h"

#include <cmath>

namespace CCalibrationCalc {

float StepOnEntry(int kind)
{
    return (kind == KIND_OIL || kind == KIND_FORCE) ? 10.0f : 2.5f;
}

int Columns(int kind)
{
    return (kind == KIND_FREQUENCY || kind == KIND_OIL) ? 4 : 3;
}

QString Extension(int kind)
{
    switch (kind) {
    case KIND_GRID:
        return QStringLiteral("rs");
    case KIND_FREQUENCY:
        return QStringLiteral("sen");
    case KIND_OIL:
        return QStringLiteral("yali");
    // Covers the force kind and also a kind number not listed above.
    default:
        return QStringLiteral("yl");
    }
}

float Measured(int kind, float value1, float value2)
{
    return kind == KIND_FORCE ? value2 : value1;
}

float NextPreset(const QVector<BiaoDing_Struct>& records, const SPlan& plan)
{
    if (records.isEmpty())
        return plan.fStart;
    const float last = records.last().fValue1;
    if (plan.bForward) {
        float preset = last + plan.fStep;
        // Only the force kind is capped going forward. With a range of 300, a last preset of 295
        // and a step of 10, the next preset is 300, not 305.
        if (plan.nKind == KIND_FORCE && preset > plan.fRange)
            preset = plan.fRange;
        return preset;
    }
    return std::max(0.0f, last - plan.fStep);
}

int StoreReading(QVector<BiaoDing_Struct>& records, const SPlan& plan, float measured, float second)
{
    const float preset = NextPreset(records, plan);
    // The exact float comparison works because a clamped preset is the very value already stored.
    // Going backward from 0 gives 0 again, so the third reading there overwrites the second, which
    // keeps its number and preset.
    if (records.size() >= 2 && preset == records.last().fValue1) {
        BiaoDing_Struct& last = records.last();
        last.fValue2 = measured;
        last.fValue3 = second;
        last.bValid = true;
        return STORED_OVERWRITTEN;
    }
    BiaoDing_Struct r;
    r.nNo = records.isEmpty() ? 1 : records.last().nNo + 1;
    r.fValue1 = preset;
    r.fValue2 = measured;
    r.fValue3 = second;
    r.bValid = true;
    records.append(r);
    return STORED_APPENDED;
}

float Current(int raw, float adh, float adl)
{
    // Written as a negated test so that a NaN limit also returns 0 instead of reaching the
    // division.
    if (!(adh > adl))
        return 0.0f;
    // This is 4 + 16 x (raw - ADL) / (ADH - ADL) over one denominator: with 600 to 3000, a raw
    // value of 1800 gives 12 mA.
    return (16.0f * float(raw) - 20.0f * adl + 4.0f * adh) / (adh - adl);
}

float Voltage(int raw)
{
    return float(raw) / 100.0f;
}

float GetWeiYi(const QVector<float>& freq, const QVector<float>& disp, float pinlv)
{
    const int n = std::min(freq.size(), disp.size());
    if (n <= 0)
        return 0.0f;
    // m counts the usable entries: frequencies 1000, 1100, 1200, 900 give m = 3. The search below
    // relies on this part never falling.
    int m = n;
    for (int i = 0; i < n - 1; ++i)
        if (freq[i] > freq[i + 1]) {
            m = i + 1;
            break;
        }
    if (pinlv >= freq[m - 1])
        return disp[m - 1];
    if (pinlv <= freq[0])
        return disp[0];
    int k = 0;
    while (k < m && freq[k] <= pinlv)
        ++k;
    // freq[0] < pinlv < freq[m-1], so 1 <= k <= m-1.
    const float b = freq[k - 1];
    const float d = freq[k];
    const float rise = (disp[k] - disp[k - 1]) * (pinlv - b);
    // Two almost equal frequencies would make the quotient unstable, so the division is left out.
    if (std::fabs(d - b) < 0.000001f)
        return disp[k - 1] + rise;
    return disp[k - 1] + rise / (d - b);
}

bool PressureCoefficient(const SJack& conv, float& coefficient)
{
    float jacks = 0;
    switch (conv.nMethod) {
    case 0:
    case 1:
    case 3:
        jacks = float(conv.nQianNum);
        break;
    // The other methods multiply the force of one jack by the count. Here the rated force is taken
    // as the total already, as Method2 of the conversion page sums it over its rows.
    case 2:
        jacks = 1;
        break;
    default:
        return false;
    }
    const float divisor = (conv.fADH - conv.fADL) * conv.fMaxYouYa;
    // Force per raw count: the SJack defaults give 70 x 2000 x 1 / (2400 x 63), about 0.926. A
    // zero divisor gives 1.
    coefficient = divisor == 0 ? 1.0f : conv.fChuanQiang * conv.fQianLi * jacks / divisor;
    return true;
}

void UpdateDataAB(SJack& conv)
{
    if (conv.nMethod != 0 || conv.bDirect)
        return;
    // Pressure per kN of total load: 63 MPa, 2000 kN and 2 jacks give 0.01575.
    conv.fA = (conv.fQianLi == 0 || conv.nQianNum == 0)
                  ? 0.0f
                  : conv.fMaxYouYa / conv.fQianLi / float(conv.nQianNum);
    conv.fB = 0;
}

SButtons Buttons(int state)
{
    // The member defaults are the idle screen, so each case sets only what differs from it.
    SButtons b;
    switch (state) {
    case STATE_NETWORKED:
        b.bSet = true;
        b.nConnectText = CONNECT_TEXT_AGAIN;
        b.bSense = true;
        b.bRead = true;
        break;
    case STATE_RECORDING:
        b.nConnectText = CONNECT_TEXT_AGAIN;
        b.bSense = true;
        b.bStateTouched = false;
        b.bRead = true;
        b.bBack = true;
        b.bSave = true;
        b.bOpen = false;
        b.nSaved = SAVED_KEPT;
        break;
    case STATE_FILE:
        b.nConnectText = CONNECT_TEXT_CLOSE;
        b.nSaved = SAVED_SET;
        break;
    default:
        break;
    }
    return b;
}

int StateAfterConnect(int state, bool ok)
{
    if (ok)
        return state == STATE_IDLE ? STATE_NETWORKED : state;
    // A failed attempt ends recording but leaves the other states as they were, networked
    // included.
    return state == STATE_RECORDING ? STATE_NETWORKED : state;
}

QVector<BiaoDing_Struct> RecordsFromSensorFile(const QVector<float>& disp, const QVector<float>& freq,
                                               int direction)
{
    const int n = std::min(disp.size(), freq.size());
    QVector<BiaoDing_Struct> out;
    for (int i = 0; i < n; ++i) {
        // Only the source index is reversed; the points are still numbered upward from 1. With
        // three entries, direction 0 reads 2, 1, 0.
        const int at = direction == 0 ? n - 1 - i : i;
        BiaoDing_Struct r;
        r.nNo = i + 1;
        r.fValue1 = disp[at];
        r.fValue2 = freq[at];
        r.fValue3 = 0;
        r.bValid = true;
        out.append(r);
    }
    return out;
}

bool ImportStepOk(float step)
{
    // Counting in tenths allows an integer remainder: 7.5 becomes 75 and passes, 3 becomes 30 and
    // leaves 5.
    return int(step * 10) % 25 == 0;
}

int ChannelButtons(int sensorNum)
{
    // Rounds down to a full group of four buttons, but never below 4 or above 16.
    if (sensorNum <= 7)
        return 4;
    if (sensorNum <= 11)
        return 8;
    if (sensorNum <= 15)
        return 12;
    return 16;
}

int FirstPresent(const bool* flags, int count)
{
    for (int i = 0; i < count; ++i)
        if (flags[i])
            return i;
    return -1;
}

} // namespace CCalibrationCalc
