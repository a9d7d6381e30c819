#pragma once

#include "BiaoDing_Struct.h"

#include <QString>
#include <QVector>

// The arithmetic of the calibration screen, below its widgets: how a reading
// becomes a calibration point, the live labels of the pressure kinds, the
// displacement of a frequency on a channel's table, the pressure-sensor
// coefficient of the jack record and the buttons of each screen state.
namespace CCalibrationCalc {

// Sensor kinds of a calibration.
enum
{
    KIND_GRID = 0,      // capacitive-grid displacement sensor, ".rs"
    KIND_FREQUENCY = 1, // frequency-type waterproof displacement sensor, ".sen"
    KIND_OIL = 2,       // oil-pressure sensor, ".yali"
    KIND_FORCE = 3      // force sensor, ".yl"
};

// Screen states.
enum
{
    STATE_IDLE = 0,      // not networked
    STATE_NETWORKED = 1, // networked
    STATE_RECORDING = 2, // points being taken
    STATE_FILE = 3       // a saved file is shown
};

// What StoreReading did.
enum
{
    STORED_APPENDED = 1,
    STORED_OVERWRITTEN = 2
};

float StepOnEntry(int kind);
int Columns(int kind);
// File extension of the kind, without the dot.
QString Extension(int kind);

// Where the next point goes and how far it may go.
struct SPlan
{
    int nKind = KIND_GRID;
    float fStart = 0;   // preset of the first point
    float fStep = 2.5f; // preset distance between points
    bool bForward = true;
    float fRange = 300; // kind 3: the preset never passes the force-sensor range
};

// The value a reading measures: the load for force sensors, else the first value.
float Measured(int kind, float value1, float value2);
// The preset of the next point after the list.
float NextPreset(const QVector<BiaoDing_Struct>& records, const SPlan& plan);
// Stores one reading as a point. At the ends of the range a further reading
// at the same preset replaces the last point (once two points exist) instead
// of adding equal presets.
int StoreReading(QVector<BiaoDing_Struct>& records, const SPlan& plan, float measured, float second);

// Current of an oil-pressure sensor (4-20 mA over ADL-ADH); 0 without a span.
float Current(int raw, float adh, float adl);
// Voltage of a force sensor in mV.
float Voltage(int raw);

// Displacement (mm) of a frequency (Hz) on a channel's frequency and
// displacement lists: the table is used up to its first falling frequency,
// values beyond its ends give the end displacements, and between two entries
// the displacement is interpolated.
float GetWeiYi(const QVector<float>& freq, const QVector<float>& disp, float pinlv);

// The values of a jack conversion record that the calibration uses.
struct SJack
{
    int nMethod = 0;
    float fADH = 3000, fADL = 600;
    float fChuanQiang = 70; // sensor rated pressure, MPa
    float fMaxYouYa = 63;   // jack rated pressure, MPa
    float fQianLi = 2000;   // jack rated force, kN
    int nQianNum = 1;
    bool bDirect = false; // page flag 0: a and b typed on the simple page
    float fA = 1, fB = 1;
};
// Pressure-sensor coefficient of the jack record's method; false (coefficient
// untouched) for a method that has none.
bool PressureCoefficient(const SJack& conv, float& coefficient);
// Coefficients a and b of the simple method when they are not typed directly.
void UpdateDataAB(SJack& conv);

// Buttons of a screen state.
enum
{
    CONNECT_TEXT_NETWORK = 0, // "组网"
    CONNECT_TEXT_AGAIN = 1,   // "重新组网"
    CONNECT_TEXT_CLOSE = 2    // "关闭文件"
};
enum
{
    SAVED_KEPT = -1,
    SAVED_CLEARED = 0,
    SAVED_SET = 1
};
struct SButtons
{
    bool bSet = false;
    bool bConnect = true;
    int nConnectText = CONNECT_TEXT_NETWORK;
    bool bSense = false;
    bool bStateTouched = true; // false: the stroke button is left as it is
    bool bState = false;
    bool bRead = false;
    bool bBack = false;
    bool bSave = false;
    bool bOpen = true;
    bool bRet = true;
    int nSaved = SAVED_CLEARED;
};
SButtons Buttons(int state);
// State after a networking attempt.
int StateAfterConnect(int state, bool ok);

// Points of a sensor file: in file order for direction 1, from the last point
// for direction 0 (such files are written in reverse order).
QVector<BiaoDing_Struct> RecordsFromSensorFile(const QVector<float>& disp, const QVector<float>& freq,
                                               int direction);
// A sensor file imports into a channel only with a step of a multiple of 2.5 mm.
bool ImportStepOk(float step);
// Channel buttons shown for SENSORNUM displacement channels.
int ChannelButtons(int sensorNum);
// Lowest channel below count whose flag is set; -1.
int FirstPresent(const bool* flags, int count);

} // namespace CCalibrationCalc
