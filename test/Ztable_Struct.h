#pragma once

// One row of a summary table: one stage of equal control load.
struct Ztable_Struct
{
    float fKongZai = 0; // control load of the stage
    int nBenJiTime = 0; // duration of the stage (min)
    int nLeiJiTime = 0; // cumulative duration at the end of the stage (min)
    float fBenJi = 0;   // settlement of the stage (mm)
    float fLeiJi = 0;   // cumulative settlement at the end of the stage (mm)

    bool operator==(const Ztable_Struct& o) const
    {
        return fKongZai == o.fKongZai && nBenJiTime == o.nBenJiTime && nLeiJiTime == o.nLeiJiTime &&
               fBenJi == o.fBenJi && fLeiJi == o.fLeiJi;
    }
    bool operator!=(const Ztable_Struct& o) const { return !(*this == o); }
};
