#pragma once

// One row of the combined table of the cyclic horizontal test: one load level
// with the cycles run at it so far.
struct CZtable_Struct
{
    float fKongZai = 0;     // load of the level
    int nBenJiTime = 0;     // time spent at this level so far (min)
    int nLeiJiTime = 0;     // total time so far (min)
    int nXunHuan = 0;       // reloadings to this level after the first
    float fJiaZaiBenJi = 0; // loaded displacement less the previous level's residual (mm)
    float fJiaZaiLeiJi = 0; // displacement at the last loaded stage (mm)
    float fXieZaiBenJi = 0; // unloaded displacement less the previous level's residual (mm)
    float fXieZaiLeiJi = 0; // displacement at the last unloaded stage, the residual (mm)

    bool operator==(const CZtable_Struct& o) const
    {
        return fKongZai == o.fKongZai && nBenJiTime == o.nBenJiTime && nLeiJiTime == o.nLeiJiTime &&
               nXunHuan == o.nXunHuan && fJiaZaiBenJi == o.fJiaZaiBenJi && fJiaZaiLeiJi == o.fJiaZaiLeiJi &&
               fXieZaiBenJi == o.fXieZaiBenJi && fXieZaiLeiJi == o.fXieZaiLeiJi;
    }
    bool operator!=(const CZtable_Struct& o) const { return !(*this == o); }
};
