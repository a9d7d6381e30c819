#include "CInspection.h"

CInspection::CInspection() = default;

QString CInspection::GetPierPileNo() const
{
    if (m_strPier.isEmpty())
        return m_strPile;
    return m_strPier + QLatin1Char('-') + m_strPile;
}
