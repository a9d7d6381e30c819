#pragma once

#include "Ztable_Struct.h"

#include <QColor>
#include <QVector>

// What the curve widget needs of the shown test, copied under the test's data
// lock so that the drawing itself runs without it.
struct GraphSource_Struct
{
    bool bHaveTest = false;

    int nExpType = 0;
    float fMaxLoad = 0.0f; // loading plan's maximum load (chooses the font)
    bool bKPa = false;     // loads shown as pressure
    float fArea = 1.0f;    // bearing-plate area (m^2)
    int nJiaZaiTime[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
    float fZiDingJia[20] = {};
    int nCycleMode = 0;
    int nCycleNum = 5;

    bool bSensorUp = false; // gauges in both groups 0 and 1
    int nGroupOne = 0;      // counts of JudgeSensorUp(int&, int&)
    int nGroupZero = 0;
    bool bAnyGroupOne = false; // some gauge of the 16 is in group 1

    QColor clrBg = QColor(255, 255, 255);
    QColor clrText = QColor(0, 0, 255);
    QColor clrLine = QColor(0, 0, 0);

    float fUpLen = 20.0f;
    float fModulus = 30.0f;
    float fDensity = 2500.0f;
    float fRatio = 0.8f;
    float fPileD = 300.0f;

    QVector<float> vecLoad;       // control load of every raw reading
    QVector<float> vecX1;         // cumulative displacement, first detail table
    QVector<float> vecX2;         // cumulative displacement, second detail table
    QVector<Ztable_Struct> vecZ1; // first summary table
    QVector<Ztable_Struct> vecZ2; // second summary table
};
