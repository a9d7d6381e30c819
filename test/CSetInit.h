#pragma once

#include <QDataStream>
#include <QString>

// Project and pile information and the kind of test.
class CSetInit
{
public:
    CSetInit();
    CSetInit(const CSetInit& other) = default;

    void SetDefault();
    CSetInit& operator=(const CSetInit& other);
    // Save writes the date compact ("yyyyMMdd") and never stores a zero plate area;
    // Open rebuilds "yyyy-MM-dd" from a compact date.
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    QString m_strProject;
    QString m_strPile;
    float m_fLongitude;
    float m_fLatitude;
    float m_fDesignLoad;
    float m_fPileLen;
    float m_fPileD;
    int m_nPlateShape;
    float m_fArea;
    int m_nExpType;
    QString m_strQianNo;
    QString m_strWeiYiNo;
    QString m_strYaLiNo;
    QString m_strUnit;
    QString m_strUnit2;
    QString m_strDate;
    QString m_strTime;
};
