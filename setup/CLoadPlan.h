#pragma once

#include <QString>

class CSetData;

// The load plan page as the texts of its fields, in the page's display unit
// (kN, or kPa for a plate test). The page's fields are the source of truth:
// generated and derived values are written into these texts with the field's
// decimals and read back from them, so the page is held here as what it shows.
struct SLoadPlanTexts
{
    enum
    {
        LOADING = 20,
        UNLOADING = 10
    };

    QString strMaxLoad;      // edMaxLoad, 0 decimals
    QString strFirstLoad;    // edFirstLoad, 0 decimals
    QString strFirstLoadBak; // edFirstLoadBak (hidden), the first stage with 2 decimals
    QString strAllowDown;    // edAllowDown
    QString strJiaXiuDing;   // edJiaXiuDing
    QString strJiaJiShu;     // edJiaJiShu, loading stage count
    QString strXieJiShu;     // edXieJiShu, unloading stage count ("-" for the cyclic horizontal test)
    QString strJia[LOADING];
    QString strXie[UNLOADING];
};

// Why the page refuses its OK, in the order the checks run.
enum class ELoadPlanRefusal
{
    None,
    CustomLoadCount,  // custom loading with a stage count below 2
    CustomLoadStages, // fewer than two custom loading stages typed
    CustomUnloadStages,
    MaxLoadBelow1,
    OverJack,  // above the jacks' rated force; fLimit holds it
    OverForce, // above the force sensors' range; fLimit holds it
    LoadOrder, // custom loading stage nStage not above stage nOther (nOther = nStage ± 1)
    UnloadOrder,
    UnloadAboveLastLoad,
    UnloadAboveMax,
};

struct SLoadPlanCheck
{
    ELoadPlanRefusal eRefusal = ELoadPlanRefusal::None;
    // LoadOrder/UnloadOrder: the stage compared and its neighbour; which of
    // the two the message names first depends on the neighbour's side.
    int nStage = 0;
    int nOther = 0;
    float fLimit = 0;
    int nLoadStages = 0;   // filled loading stages counted
    int nUnloadStages = 0; // filled unloading stages counted
};

// What limits the maximum load at OK: the sensor kind chosen, and the rated
// force of the jacks or the range of the force sensors (each × their number).
struct SLoadLimits
{
    bool bOil = true;
    float fJackForce = 0;
    float fForceRange = 0;
};

// Fields the keypad entry treats specially.
enum class ELoadPlanField
{
    Other,
    MaxLoad,
    FirstLoad,
    LoadCount,
    UnloadCount,
    FirstStage, // loading stage 1
};

enum class EEntryRefusal
{
    None,
    LoadCountHigh, // 100 or more loading stages
    LoadCountLow,  // 0 or fewer
    UnloadCountHigh,
    UnloadCountLow,
};

// Where the pressure shield and the coefficient may be edited.
struct SShieldState
{
    bool bVisible = false;   // cBtnYaPing and edYaPing shown
    bool bLocked = false;    // cBtnYaPing, edYaPing and edXiShu disabled (started test)
    bool bUnchecked = false; // the shield box cleared and its value disabled
};

// The arithmetic of the load plan page: the units, the schedule presets, the
// automatic stage lists, the values that follow a keypad entry and the checks
// of OK, free of widgets so that tables of worked cases check them.
class CLoadPlan
{
public:
    enum
    {
        PRESET_PLAIN = 0,
        PRESET_THIRD_COMPRESSIVE = 2, // vertical compressive test under its third standard
        PRESET_CONVERGENCE = 4,       // the convergence standard's fixed plan
    };

    // A value as a field shows it.
    static QString Text(double value, int decimals);
    // A field's value: a text that is no number reads 0.
    static float Value(const QString& text);

    // kPa loads are converted with the plate area; an area of (nearly) 0
    // leaves them unscaled.
    static double Divisor(bool kPa, float area);

    static int SchedulePreset(const QString& standardCode, const QString& convergenceName, int type,
                              int standardIndex);

    // The record's loads and counts as the page shows them.
    static SLoadPlanTexts Shown(const CSetData& plan, double divisor);
    // A custom stage as the record keeps it: -1 for an empty field.
    static float StoredStage(const QString& text, double divisor);

    // The loading list: custom keeps stages 1..N and empties those beyond;
    // automatic replaces the list by the preset's schedule (the convergence
    // preset also fixes both counts, the first stage, the correction and the
    // allowed drop). A count below 1 generates nothing.
    static void ApplyLoading(SLoadPlanTexts& page, bool custom, int preset);
    static void ApplyUnloading(SLoadPlanTexts& page, bool custom, int preset);

    // The page's refusal of a typed stage count (v is the keypad's value).
    static EEntryRefusal CheckEntry(ELoadPlanField field, float v);
    // The values that follow an accepted entry of v into field (already
    // written into the page): first stage, allowed drop, correction and, for
    // a custom list, the maximum load following its largest leading stage.
    static void FollowEntry(SLoadPlanTexts& page, ELoadPlanField field, float v, int type,
                            bool customLoading);

    // The checks of OK in their order. Custom lists rewrite the counts to the
    // stages filled, before any later check may refuse.
    static SLoadPlanCheck CheckOk(SLoadPlanTexts& page, bool customLoading, bool customUnloading,
                                  double divisor, const SLoadLimits& limits);

    static SShieldState ShieldState(int testState, bool allow, bool debug, bool allowSet);

    // Which pressure-sensor kind the present sensors force on the page.
    enum ESensorChoice
    {
        CHOICE_NONE,
        CHOICE_OIL,
        CHOICE_FORCE,
    };
    // present: oil 1#, oil 2#, force 1#, force 2#.
    static ESensorChoice SensorChoice(const bool present[4]);
};
