// The curve widget's access to the shown test: everything the paint needs is
// copied here under the test's data lock, and the lock is released before a
// single line is drawn.
#include "CGraph.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QMutexLocker>

namespace {
// The slot number is checked before it indexes pZEVExp. A slot outside 0..2 and an empty slot both
// give null, so callers test the result before using it.
CZEVExp* ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    if (slot < 0 || slot > 2)
        return nullptr;
    return pZEVExp[slot];
}
} // namespace

// The font follows the planned maximum load: below 1000 m_font5, below 10000 m_font6, from there
// on m_font7. Without a shown test the load counts as 0.
QFont CGraph::GetFont()
{
    CZEVExp* test = ShownTest();
    const float maxLoad = test ? test->m_SetData.m_fMaxLoad : 0.0f;
    if (maxLoad < 1000.0f)
        return gCtrlInfo.m_font5;
    if (maxLoad < 10000.0f)
        return gCtrlInfo.m_font6;
    return gCtrlInfo.m_font7;
}

GraphSource_Struct CGraph::TakeSource() const
{
    // Without a shown test the struct goes back as constructed; bHaveTest is set to true on the
    // other path.
    GraphSource_Struct src;
    CZEVExp* test = ShownTest();
    if (!test)
        return src;

    src.bHaveTest = true;
    src.nExpType = test->m_SetInit.m_nExpType;
    src.fArea = test->m_SetInit.m_fArea;
    src.fPileD = test->m_SetInit.m_fPileD;
    const CSetData& plan = test->m_SetData;
    src.fMaxLoad = plan.m_fMaxLoad;
    src.bKPa = plan.m_bKPa;
    for (int k = 0; k < 9; ++k)
        src.nJiaZaiTime[k] = plan.m_nJiaZaiTime[k];
    for (int k = 0; k < 20; ++k)
        src.fZiDingJia[k] = plan.m_fZiDingJia[k];
    src.nCycleMode = plan.m_nCycleMode;
    src.nCycleNum = plan.m_nCycleNum;

    src.bSensorUp = test->JudgeSensorUp() == 1;
    test->JudgeSensorUp(src.nGroupOne, src.nGroupZero);
    // One channel whose m_nYongTu is 1 is enough to set the flag.
    src.bAnyGroupOne = false;
    for (int k = 0; k < CZEVExp::CHANNELS; ++k) {
        if (test->m_SetSensor.m_nYongTu[k] == 1)
            src.bAnyGroupOne = true;
    }

    src.clrBg = test->m_SetDisplay.m_clrGraphBg;
    src.clrText = test->m_SetDisplay.m_clrGraphText;
    src.clrLine = test->m_SetDisplay.m_clrGraphLine;

    src.fUpLen = test->m_SetPeg.m_fUpLen;
    src.fModulus = test->m_SetPeg.m_fModulus;
    src.fDensity = test->m_SetPeg.m_fDensity;
    src.fRatio = test->m_SetPeg.m_fRatio;

    // The settings above are copied before this lock is taken. It covers the readings and tables,
    // so a writer holding the same mutex cannot change them between two of the copies, and it ends
    // when the locker leaves scope at the return.
    QMutexLocker locker(&test->m_DataMutex);
    const CData& data = test->m_Data;
    src.vecLoad.reserve(data.m_vecData.size());
    for (const Data_Struct& r : data.m_vecData)
        src.vecLoad.append(r.fKongZai);
    src.vecX1.reserve(data.m_vecXtable.size());
    for (const Xtable_Struct& r : data.m_vecXtable)
        src.vecX1.append(r.fLeiJi);
    src.vecX2.reserve(data.m_vecXtable2.size());
    for (const Xtable_Struct& r : data.m_vecXtable2)
        src.vecX2.append(r.fLeiJi);
    src.vecZ1 = data.m_vecZtable;
    src.vecZ2 = data.m_vecZtable2;
    return src;
}
