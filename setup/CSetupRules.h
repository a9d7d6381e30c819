#pragma once

#include "CCalibrationCalc.h"
#include "CExp.h"

#include <QString>
#include <QVector>

class CSetConversion;
class CSetConversionYaLi;
class CSetData;
class CSetInit;
class CSetSensor;

// The standards a test type offers in the set-up dialog's standard list, and
// for every list position the catalogue index it stands for. The horizontal
// test's cyclic method leaves the third standard out, so from there on the
// position and the index differ; every reader of the list goes through here so
// that a choice never selects its neighbour's schedule.
class CStandardList
{
public:
    // testType 10 with method 0 is the cyclic horizontal test.
    static CStandardList Build(const CExp& type, int testType, int method);

    int Count() const { return m_index.size(); }
    QVector<QString> Codes() const { return m_codes; }
    QString CodeAt(int position) const;
    // -1 outside the list.
    int IndexAt(int position) const;
    // -1 when the standard is not offered.
    int PositionOf(int index) const;
    // The first position whose code is exactly the text, -1 none.
    int PositionOfCode(const QString& code) const;

private:
    QVector<QString> m_codes;
    QVector<int> m_index;
};

// Which schedule fields of the set-up dialog the user may edit.
struct SScheduleStates
{
    bool bSchedule = false;     // record intervals and the two unloading hold times
    bool bQuickBox = false;     // the quick-method check box is enabled
    bool bQuickChecked = false; // and checked
    bool bQuickTime = false;    // the quick hold time
    bool bStability = false;    // judging count, judging time, stable settlement
};

// Why the set-up dialog refuses to confirm a load plan (in the order checked).
enum class EPlanRefusal
{
    None,
    MaxLoad,      // maximum load below 10 kN
    LoadStages,   // fewer than 2 loading stages
    UnloadStages, // fewer than 2 unloading stages (the cyclic horizontal test excepted)
    PlateArea,    // plate area below 0.0001 m²
};

// The arithmetic and enabled-state rules of test set-up, free of widgets so
// that they are checked by tables and the dialog only maps them to its form.
class CSetupRules
{
public:
    // Test types.
    static bool IsPlateType(int type) { return type >= 4 && type <= 9; }
    static bool IsHorizontalCyclic(int type, int method) { return type == 10 && method == 0; }

    // The record part of loading a standard: stores quick as the quick-method
    // flag, then, when index names a standard of the type, copies its quick or
    // normal schedule into the plan. false when the index is outside the list
    // (the plan keeps its schedule).
    static bool ApplyStandard(CSetData& plan, const CExp& type, int index, bool quick);
    // The custom standard is the last of every type.
    static bool IsCustom(const CExp& type, int index);
    // A standard without stability judging always runs on its quick item.
    static bool HasJudging(const CExp& type, int index);
    // The quick method may be chosen: the standard judges and has a quick variant.
    static bool QuickAllowed(const CExp& type, int index);

    static SScheduleStates ScheduleStates(bool custom, bool quick, bool quickAllowed, int type, int method);

    // What a new test type does to the records: channel directions ("压缩" for
    // the uplift tests 1 and 2, else "伸长"), the two mode words back to 1 and
    // 0, the longest loading time (10000 s for the self-balanced test, else 600 s)
    // and the displacement decimals (2 except for type 9).
    static void ApplyTypeChange(CSetData& plan, CSetSensor& sensors, int type);
    // Every type but 9 records displacements with 2 decimals.
    static void ApplyTypeDecimals(CSetData& plan, int type);
    // What a new standard does: the mode words back to 1 and 0, and the
    // convergence standard's fixed plan (10 loading and 3 unloading stages,
    // first stage 3/10 of the maximum, no custom stages).
    static void ApplyStandardChange(CSetData& plan, bool convergence);

    // Design capacity is held in kN; plate tests may show and take it in kPa.
    static float StoredCapacity(float entered, bool kPa, float area);
    static float ShownCapacity(float capacity, bool kPa, float area);
    // Loading step of the plan: maximum ÷ stages, unchanged without a stage.
    static void UpdateLoadStep(CSetData& plan);

    static EPlanRefusal CheckPlan(const CSetInit& info, const CSetData& plan);

    // A number typed into a schedule field; a text that is not a number ("-")
    // counts as 0.
    static int IntOf(const QString& text);
    static float FloatOf(const QString& text);

    // Backlight level 1-9 one step up (+1) or down (-1); changed says whether
    // it moved (a level already at or past the end is set to the end only).
    static int StepLight(int level, int delta, bool& changed);

    // Load coefficient (kN per count) after the force-sensor conversion: jacks ×
    // range × correction ÷ (ADH − ADL); 1.0 when ADH equals ADL.
    static float ForceCoefficient(const CSetConversionYaLi& conv);
    // After the jack conversion: pressure-sensor rating × jack force (× jacks,
    // except for method 2) ÷ ((ADH − ADL) × jack pressure rating), 1.0 when the
    // divisor is 0. false for a method that leaves the coefficient as it was.
    static bool JackCoefficient(const CSetConversion& conv, float& coefficient);
    // The jack record's values the calibration arithmetic works on.
    static CCalibrationCalc::SJack JackValues(const CSetConversion& conv);
};
