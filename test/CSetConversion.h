#pragma once

#include <QDataStream>

// Jack conversion: oil pressure to load.
class CSetConversion
{
public:
    CSetConversion();
    CSetConversion(const CSetConversion& other) = default;

    void SetDefault();
    CSetConversion& operator=(const CSetConversion& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    float m_fADH;
    float m_fADL;
    float m_fChuanQiang;
    float m_fMaxYouYa;
    float m_fQianLi;
    int m_nQianNum;
    float m_fA;
    float m_fB;
    // Page flags: 0-3 the page of conversion method 0-3 takes a and b as typed
    // (direct entry); 4-9 carry nothing.
    bool m_bRow[10];
    // m_fTable[column][row]: columns 0/1 pressure and load of the calibration table,
    // 2/3/4 a, b and rated output of the standard equations, 5/6 the measured values.
    float m_fTable[7][10];
    float m_fNeiJing;
    int m_nMethod;
    int m_nQianFile;
};
