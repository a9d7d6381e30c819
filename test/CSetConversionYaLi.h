#pragma once

#include <QDataStream>
#include <QString>

// Force-sensor conversion, used instead of the jack conversion when load is
// measured with a force sensor.
class CSetConversionYaLi
{
public:
    CSetConversionYaLi();
    CSetConversionYaLi(const CSetConversionYaLi& other) = default;

    void SetDefault();
    CSetConversionYaLi& operator=(const CSetConversionYaLi& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    float m_fADH;
    float m_fADL;
    float m_fRange;
    float m_fXiShu;
    int m_nQianNum;
    bool m_bHuanSuan;
    QString m_strFile;
    float m_fLiLun[10];
    float m_fShiJi[10];
};
