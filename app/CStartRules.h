#pragma once

#include <QDateTime>
#include <QString>

class CDoc;

// The decisions of the start screen, apart from the screen, so that each can be
// checked by a table of cases.
namespace CStartRules {

// Displacement channels for a screen of this width: 4 on a screen at most 1000
// pixels wide (exactly 1000 counts as narrow), else 8.
int SensorNumForWidth(int width);

// The two channel counts the detail table has columns for.
bool IsSupportedSensorNum(int sensorNum);

// All columns of the detail table shown in natural order: copies sensorNum
// into the document's channel count, sets DETAILCOLS to sensorNum + 15 and
// fills the document's column tables for that many columns.
void ApplyDetailColumns(CDoc& doc, int sensorNum);

// The edition of an older installation that has no software settings yet.
struct Edition
{
    int nSoftwareType = -1;
    int nGPRSType = -1;
    int nGPRSHead = -1;
};
// From what the older installation left: get1Or3 is CDoc::Get1Or3() (3 when a
// second test's settings file exists); probe, channels, terminal and project
// are CDoc::GetSoftwareVer's result and outputs (each preset to -1). Choices
// the probe cannot tell keep the values of current.
Edition InferEdition(const Edition& current, int get1Or3, int probe, int channels, int terminal, int project);

// Acquisition is refused while the clock is plainly unset: year 2000 or any
// year before 2013, compared as four-digit year texts.
bool ClockAllowsAcquisition(const QDateTime& now);

} // namespace CStartRules
