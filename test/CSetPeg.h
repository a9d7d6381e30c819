#pragma once

#include <QDataStream>

// Test-pile parameters of self-balanced tests; kept in the test file only.
class CSetPeg
{
public:
    CSetPeg();
    CSetPeg(const CSetPeg& other) = default;

    void SetDefault();
    CSetPeg& operator=(const CSetPeg& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    float m_fUpLen;
    float m_fModulus;
    float m_fDensity;
    float m_fRatio;
    float m_fMidLen;
};
