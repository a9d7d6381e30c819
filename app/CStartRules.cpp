#include "CStartRules.h"

#include "CDoc.h"
#include "CGlobals.h"

namespace CStartRules {

int SensorNumForWidth(int width)
{
    return width <= 1000 ? 4 : 8;
}

bool IsSupportedSensorNum(int sensorNum)
{
    return sensorNum == 4 || sensorNum == 8;
}

void ApplyDetailColumns(CDoc& doc, int sensorNum)
{
    doc.m_iSensorNum = sensorNum;
    DETAILCOLS = sensorNum + 15;
    // The tables hold 23 columns; a count the screen never chose cannot
    // reach past them.
    const int cols = qBound(0, DETAILCOLS, ZEV_MAX_DETAILCOLS);
    for (int i = 0; i < cols; ++i) {
        doc.m_bColShow[i] = true;
        doc.m_iColOrder[i] = i + 1;
    }
}

Edition InferEdition(const Edition& current, int get1Or3, int probe, int channels, int terminal, int project)
{
    Edition e = current;
    if (e.nSoftwareType >= 0)
        return e;
    e.nSoftwareType = get1Or3 == 3 ? 1 : 0;
    if (probe >= 0 && channels >= 0 && terminal >= 0) {
        if (project >= 1 && project <= 3)
            e.nGPRSHead = project - 1;
        // A transmission terminal, else the serial modem; the channel count
        // of the older files is not taken over.
        e.nGPRSType = terminal == 0 ? 2 : 0;
    }
    return e;
}

bool ClockAllowsAcquisition(const QDateTime& now)
{
    const QString year = now.toString(QStringLiteral("yyyy"));
    return !(year == QLatin1String("2000") || year < QLatin1String("2013"));
}

} // namespace CStartRules
