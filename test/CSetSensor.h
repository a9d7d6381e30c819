#pragma once

#include <QDataStream>
#include <QString>
#include <QVector>

// Sensor set-up of the 16 displacement channels, with each channel's
// calibration points (readings against displacements).
class CSetSensor
{
public:
    enum
    {
        CHANNELS = 16
    };

    CSetSensor();
    // Copy construction follows the assignment (point spacing stays at its default).
    CSetSensor(const CSetSensor& other);

    // Channels 0-3 in use, the built-in calibration points and their fitted slopes.
    void SetDefault();
    // Copies everything but m_fPointStep and clears m_bExist of pile-top
    // gauges (m_nYongTu 2), which never join the settlement mean.
    CSetSensor& operator=(const CSetSensor& other);
    // Open sets m_bExist from m_bUsed and replaces a gauge gap of 0 or less by 500.
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    // Built-in calibration table: 21 displacements 0, 2.5 ... 50 mm and the readings.
    static QVector<float> DefaultWeiYi();
    static QVector<float> DefaultReading(int channel);

    bool m_bChannel[CHANNELS];
    bool m_bUsed[CHANNELS];
    bool m_bFangXiang[CHANNELS];
    float m_fOffset[CHANNELS];
    float m_fRange;
    float m_fPointStep;
    QVector<float> m_vecReading[CHANNELS];
    QVector<float> m_vecWeiYi[CHANNELS];
    QString m_strSensorName[CHANNELS];
    float m_fSlope[CHANNELS];
    bool m_bExist[CHANNELS];
    int m_nYongTu[CHANNELS];
    float m_fGaugeGap;
};
