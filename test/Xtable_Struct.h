#pragma once

// One row of a detail table: one reading of one gauge group.
struct Xtable_Struct
{
    float fBenCi = 0; // increment since the previous reading (mm)
    float fLeiJi = 0; // cumulative settlement, the group mean (mm)
    float fBenJi = 0; // settlement within the reading's stage (mm)

    bool operator==(const Xtable_Struct& o) const
    {
        return fBenCi == o.fBenCi && fLeiJi == o.fLeiJi && fBenJi == o.fBenJi;
    }
    bool operator!=(const Xtable_Struct& o) const { return !(*this == o); }
};
