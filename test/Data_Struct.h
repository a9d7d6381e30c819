#pragma once

#include <QString>

// One reading of a test: the control load of the level it belongs to, when it
// was taken, the measured load and oil pressure and the 16 gauge displacements
// (relative to each channel's base value). Consecutive readings with the same
// control load form one stage of the tables.
struct Data_Struct
{
    enum
    {
        CHANNELS = 16
    };

    Data_Struct() : fKongZai(0), strTime(QStringLiteral("2012-10-29 10:29:14")), fHeZai(0), fYouYa(0)
    {
        for (float& f : fWeiYi)
            f = 0;
    }

    float fKongZai;         // control load (kN)
    QString strTime;        // "yyyy-MM-dd hh:mm:ss"
    float fHeZai;           // measured load (kN)
    float fYouYa;           // measured oil pressure (MPa)
    float fWeiYi[CHANNELS]; // displacement per channel (mm)
};
