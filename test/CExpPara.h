#pragma once

#include <QDataStream>

// Control parameters of a test.
class CExpPara
{
public:
    enum
    {
        CHANNELS = 16
    };

    CExpPara();
    CExpPara(const CExpPara& other) = default;

    void SetDefault();
    CExpPara& operator=(const CExpPara& other);
    // Open also sets m_bSwitch2 from m_bSwitch; m_fBase is not streamed.
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    int m_nControlMode;
    bool m_bSwitch[CHANNELS];
    bool m_bSwitch2[CHANNELS];
    float m_fRef[CHANNELS];
    float m_fBase[CHANNELS];
    bool m_bProtect;
    int m_nLoadMode;
    float m_fJiaSpeed;
    float m_fBuSpeed;
    int m_nLinkType;
};
