#pragma once

#include "CExpGuiFan.h"

#include <QString>
#include <QVector>

// One kind of test with its standards in display order; the last standard is
// always the custom one ("自定义"). Readers address a kind by its position in the
// document's list (the test's kind number), not by m_nKind.
class CExp
{
public:
    int m_nKind = 0;
    QString m_strName;
    int m_nCurGuiFan = 0; // standard last chosen in the set-up dialog
    bool m_bFlag = false;
    QVector<CExpGuiFan> m_vecGuiFan;
};
