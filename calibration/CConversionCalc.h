#pragma once

#include <QString>
#include <QStringList>

// The arithmetic behind the two conversion dialogs: how the four pages of the
// jack conversion turn what was typed into the coefficients a and b
// (oil pressure in MPa = a x total load in kN + b), the checks a jack record must
// pass, and the mean of the force-sensor correction pairs.
//
// The page fields are the source of truth: every computed value is written
// back into its field text with the field's decimals and read from there, so a
// page is held here as the texts it shows.
namespace CConversionCalc {

enum
{
    ROWS = 10,     // calibration table rows and force-sensor pairs
    EQUATIONS = 5, // rows of the standard-equation page
    MAX_JACKS = 8
};

// A field's text: fixed point with the field's decimals.
QString Text(float value, int decimals);
// A field's value: text that is no number reads as 0.
float Value(const QString& text);

// The texts of one conversion page as the dialog shows them. Only the members
// of the page's method are read and written.
struct Page
{
    QString strQianQiang; // jack rated pressure, MPa, 2 decimals
    QString strQianLi;    // jack rated force, kN, 2 decimals (row sum: 0)
    QString strA;         // coefficient a, 6 decimals
    QString strB;         // coefficient b, 6 decimals
    QString strNeiJing;   // jack inner diameter, mm (method 3)
    int nCountIndex = 0;  // position in the jack count list; -1 none selected
    bool bDirect = false; // the "oil pressure = a x load + b" box is ticked
    QString strPa[ROWS];  // method 1: calibration pressures, MPa
    QString strLi[ROWS];  // method 1: calibration forces, kN
    bool bRow[EQUATIONS] = {false, false, false, false, false}; // method 2: row boxes
    QString strRowA[EQUATIONS];
    QString strRowB[EQUATIONS];
    QString strRowLi[EQUATIONS];
};

// Recalculates a page in place. forceGiven matters on method 3 only: true when
// the rated force, the diameter or a coefficient was typed last, false when the
// rated pressure was.
void Method0(Page& page);
void Method1(Page& page);
void Method2(Page& page);
void Method3(Page& page, bool forceGiven);
void Recalculate(int method, Page& page, bool forceGiven);
// The diameter the record keeps for a typed one: at or below 1e-5 mm counts as 1 mm.
float Diameter(const QString& text);

// What the checks of a jack record look at.
struct Figures
{
    float fADH = 0;
    float fADL = 0;
    float fChuanQiang = 0; // sensor rated pressure
    float fMaxYouYa = 0;   // jack rated pressure
    float fQianLi = 0;     // jack rated force
    int nMethod = 0;
    bool bDirect = false; // the method's page is in direct entry
    float fPa[ROWS] = {};
    float fLi[ROWS] = {};
    float fRowA[EQUATIONS] = {};
};

// The first failing check, in the order the dialog asks them.
enum Refusal
{
    ACCEPTED = 0,
    AD_NEGATIVE,     // ADH or ADL below 0
    AD_ORDER,        // ADH not above ADL
    SENSOR_PRESSURE, // sensor rated pressure not above 0
    JACK_PRESSURE,   // jack rated pressure not above 0
    JACK_FORCE,      // jack rated force not above 0
    TABLE_UNPAIRED,  // method 1: a row with only one of pressure and force
    TABLE_EMPTY,     // method 1: no pressure in rows 1 to 5
    EQUATION_EMPTY   // method 2: no coefficient a in rows 1 to 5
};
int Check(const Figures& figures);

// Sorts the calibration table by force, largest first, pressure and force
// together (selection sort: the first row holding the largest remaining force
// is swapped in), so that empty rows end up last.
void SortByForce(float* pa, float* li, int rows);

// A jack rated pressure this high is more likely a typing error than a jack.
bool IsHighPressure(float jackRatedPressure);

// Force-sensor pairs (theoretical, actual): a value above 0.0001 counts.
// The number of complete pairs; mean is their mean ratio theoretical / actual
// (left alone when there is none).
int ForceMean(const float* liLun, const float* shiJi, int pairs, float& mean);
// 0 when the pairs allow acceptance; i (1-based) for the first pair with only
// one value; -1 when no pair holds any value.
int CheckForcePairs(const float* liLun, const float* shiJi, int pairs);

// Jack file base name: the jack number, then "-" and the count for more than one jack.
QString JackFileName(const QString& number, int count);
// The names (without the extension) of the files with extension ext (".qian",
// ".lisen") directly in folder, most recently modified first. Folders are
// skipped, and so is a file named only by the extension.
QStringList ListFiles(const QString& folder, const QString& ext);

} // namespace CConversionCalc
