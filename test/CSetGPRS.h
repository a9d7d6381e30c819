#pragma once

#include <QDataStream>
#include <QString>

// Upload identifiers of a test.
class CSetGPRS
{
public:
    CSetGPRS();
    CSetGPRS(const CSetGPRS& other) = default;

    void SetDefault();
    CSetGPRS& operator=(const CSetGPRS& other);
    // m_nGprsWork is not part of the stream.
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    int m_nGprsSpare;
    int m_nProtocol;
    int m_nGprsWork;
    QString m_strDeviceNo;
    QString m_strSerialNo;
    QString m_strGprsExtra;
    bool m_bGprsSpare;
};
