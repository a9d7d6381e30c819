/*
 * Sets, copies and streams the project, pile and test-kind record. Open and Save must match field
 * by field, since the stream holds bare values in sequence. Two fields change on the way: the date
 * is compact in the stream and dashed in memory, and a plate area of practically zero becomes 1 in
 * both directions.
 */
#include "CSetInit.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// A plate area of zero would divide loads by zero when the set-up works in kPa.
void fixArea(float& area)
{
    // Compares the magnitude, so a tiny negative area is replaced too: -0.000001 becomes 1, while
    // -2 stays.
    if (std::fabs(area) < 1e-5f)
        area = 1.0f;
}

} // namespace

CSetInit::CSetInit()
{
    SetDefault();
}

void CSetInit::SetDefault()
{
    m_strProject = QCoreApplication::translate("CSetInit", "Brevanto");
    m_strPile = QCoreApplication::translate("CSetInit", "102");
    m_fLongitude = 0;
    m_fLatitude = 0;
    m_fDesignLoad = 2000;
    m_fPileLen = 20;
    m_fPileD = 300;
    m_nPlateShape = 1;
    m_fArea = 1.0f;
    m_nExpType = 0;
    m_strQianNo = QCoreApplication::translate("CSetInit", "#1");
    m_strWeiYiNo = QCoreApplication::translate("CSetInit", "#1 #2 #3 #4");
    m_strYaLiNo = QCoreApplication::translate("CSetInit", "#1");
    m_strUnit = QCoreApplication::translate("CSetInit", "Brevanto");
    m_strUnit2 = QCoreApplication::translate("CSetInit", "Brevanto");
    m_strDate = QCoreApplication::translate("CSetInit", "2012-10-29");
    m_strTime = QCoreApplication::translate("CSetInit", "12:10:29");
}

CSetInit& CSetInit::operator=(const CSetInit& other)
{
    m_strProject = other.m_strProject;
    m_strPile = other.m_strPile;
    m_fLongitude = other.m_fLongitude;
    m_fLatitude = other.m_fLatitude;
    m_fDesignLoad = other.m_fDesignLoad;
    m_fPileLen = other.m_fPileLen;
    m_fPileD = other.m_fPileD;
    m_nPlateShape = other.m_nPlateShape;
    m_fArea = other.m_fArea;
    m_nExpType = other.m_nExpType;
    m_strQianNo = other.m_strQianNo;
    m_strWeiYiNo = other.m_strWeiYiNo;
    m_strYaLiNo = other.m_strYaLiNo;
    m_strUnit = other.m_strUnit;
    m_strUnit2 = other.m_strUnit2;
    m_strDate = other.m_strDate;
    m_strTime = other.m_strTime;
    return *this;
}

void CSetInit::Open(QDataStream& in)
{
    in >> m_strProject >> m_strPile;
    in >> m_fLongitude >> m_fLatitude >> m_fDesignLoad >> m_fPileLen >> m_fPileD;
    in >> m_nPlateShape >> m_fArea >> m_nExpType;
    in >> m_strQianNo >> m_strWeiYiNo >> m_strYaLiNo >> m_strUnit >> m_strUnit2;
    QString date;
    in >> date;
    // Eight characters are the compact form: "20121029" is cut into 2012, 10 and 29 and becomes
    // "2012-10-29". A longer text is taken as already dashed and kept.
    if (date.size() <= 8)
        date = date.mid(0, 4) + QLatin1Char('-') + date.mid(4, 2) + QLatin1Char('-') + date.mid(6, 2);
    m_strDate = date;
    in >> m_strTime;
    fixArea(m_fArea);
}

void CSetInit::Save(QDataStream& out)
{
    // Corrects the member itself, not a copy, so memory and stream hold the same area after a
    // save.
    fixArea(m_fArea);
    out << m_strProject << m_strPile;
    out << m_fLongitude << m_fLatitude << m_fDesignLoad << m_fPileLen << m_fPileD;
    out << m_nPlateShape << m_fArea << m_nExpType;
    out << m_strQianNo << m_strWeiYiNo << m_strYaLiNo << m_strUnit << m_strUnit2;
    // A text of at most 8 characters goes out unchanged. A longer one is cut around positions 4
    // and 7, which drops the separators: "2012-10-29" gives "20121029".
    if (m_strDate.size() <= 8)
        out << m_strDate;
    else
        out << (m_strDate.mid(0, 4) + m_strDate.mid(5, 2) + m_strDate.mid(8, 2));
    out << m_strTime;
}
