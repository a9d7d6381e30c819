#pragma once

// One calibration point of a calibration file.
struct BiaoDing_Struct
{
    int nNo = 0;       // 1-based position in its file
    float fValue1 = 0; // preset (standard) value
    float fValue2 = 0; // first measured value
    float fValue3 = 0; // second measured value
    bool bValid = false;
};
