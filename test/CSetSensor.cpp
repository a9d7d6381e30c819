#include "CSetSensor.h"

#include "GetAlgAB.h"

#include <cmath>

namespace {

const float kReading[21] = {11868, 12185, 12515, 12855, 13206, 13566, 13935, 14312, 14698, 15093, 15498,
                            15910, 16332, 16759, 17193, 17639, 18089, 18547, 19009, 19473, 19935};
const float kReading1[21] = {11777, 12134, 12493, 12860, 13237, 13611, 13982, 14348, 14714, 15080, 15449,
                             15821, 16194, 16573, 16960, 17343, 17719, 18095, 18469, 18839, 19184};

// A point count read from a file beyond this is damage, not a calibration table.
const qint32 kMaxPoints = 100000;

} // namespace

CSetSensor::CSetSensor()
{
    SetDefault();
}

CSetSensor::CSetSensor(const CSetSensor& other)
{
    SetDefault();
    *this = other;
}

QVector<float> CSetSensor::DefaultWeiYi()
{
    QVector<float> v;
    v.reserve(21);
    for (int j = 0; j < 21; ++j)
        v.append(2.5f * j);
    return v;
}

QVector<float> CSetSensor::DefaultReading(int channel)
{
    const float* src = channel == 1 ? kReading1 : kReading;
    QVector<float> v;
    v.reserve(21);
    for (int j = 0; j < 21; ++j)
        v.append(src[j]);
    return v;
}

void CSetSensor::SetDefault()
{
    const QVector<float> weiYi = DefaultWeiYi();
    for (int k = 0; k < CHANNELS; ++k) {
        m_bChannel[k] = k < 4;
        m_bUsed[k] = k < 4;
        m_bFangXiang[k] = false;
        m_fOffset[k] = 0;
        m_vecWeiYi[k] = weiYi;
        m_vecReading[k] = DefaultReading(k);
        m_strSensorName[k] = QLatin1String("");
        m_bExist[k] = true;
        m_nYongTu[k] = 0;
        float a = 0;
        float b = 0;
        GetAlgAB(m_vecWeiYi[k], m_vecReading[k], m_vecWeiYi[k].size(), a, b);
        m_fSlope[k] = a;
    }
    m_fRange = 50;
    m_fPointStep = 2.5f;
    m_fGaugeGap = 500;
}

CSetSensor& CSetSensor::operator=(const CSetSensor& other)
{
    // m_fPointStep is left alone: the sensor page writes it straight into the
    // test's record and restores it itself on cancel.
    for (int k = 0; k < CHANNELS; ++k) {
        m_bChannel[k] = other.m_bChannel[k];
        m_bUsed[k] = other.m_bUsed[k];
        m_bFangXiang[k] = other.m_bFangXiang[k];
        m_fOffset[k] = other.m_fOffset[k];
        m_vecReading[k] = other.m_vecReading[k];
        m_vecWeiYi[k] = other.m_vecWeiYi[k];
        m_strSensorName[k] = other.m_strSensorName[k];
        m_fSlope[k] = other.m_fSlope[k];
        m_nYongTu[k] = other.m_nYongTu[k];
        // Pile-top gauges never join the settlement mean.
        m_bExist[k] = other.m_nYongTu[k] == 2 ? false : other.m_bExist[k];
    }
    m_fRange = other.m_fRange;
    m_fGaugeGap = other.m_fGaugeGap;
    return *this;
}

void CSetSensor::Open(QDataStream& in)
{
    for (int k = 0; k < CHANNELS; ++k) {
        in >> m_bChannel[k] >> m_bUsed[k] >> m_bFangXiang[k];
        in >> m_fOffset[k] >> m_fSlope[k];
        qint32 n = 0;
        in >> n;
        if (n < 0 || n > kMaxPoints) {
            // A garbled count: read no pairs and let the rest of the stream fail.
            in.setStatus(QDataStream::ReadCorruptData);
            n = 0;
        }
        m_vecReading[k].clear();
        m_vecWeiYi[k].clear();
        for (qint32 j = 0; j < n && in.status() == QDataStream::Ok; ++j) {
            float reading = 0;
            float weiYi = 0;
            in >> reading >> weiYi;
            if (in.status() != QDataStream::Ok)
                break;
            // A table entry that is no number is a damaged file, not a value.
            if (!std::isfinite(reading) || !std::isfinite(weiYi)) {
                in.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            m_vecReading[k].append(reading);
            m_vecWeiYi[k].append(weiYi);
        }
        in >> m_nYongTu[k];
        in >> m_strSensorName[k];
        m_bExist[k] = m_bUsed[k];
    }
    in >> m_fRange >> m_fPointStep >> m_fGaugeGap;
    if (m_fGaugeGap <= 0)
        m_fGaugeGap = 500;
}

void CSetSensor::Save(QDataStream& out)
{
    for (int k = 0; k < CHANNELS; ++k) {
        out << m_bChannel[k] << m_bUsed[k] << m_bFangXiang[k];
        out << m_fOffset[k] << m_fSlope[k];
        // The pairs follow the displacement list; a shorter reading list is padded
        // with 0 rather than read past its end.
        const qint32 n = m_vecWeiYi[k].size();
        out << n;
        for (qint32 j = 0; j < n; ++j)
            out << (j < m_vecReading[k].size() ? m_vecReading[k][j] : 0.0f) << m_vecWeiYi[k][j];
        out << m_nYongTu[k];
        out << m_strSensorName[k];
    }
    out << m_fRange << m_fPointStep << m_fGaugeGap;
}
