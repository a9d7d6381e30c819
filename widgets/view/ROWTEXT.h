#pragma once

#include <QString>
#include <QVector>

// One data row of the paged table: its cell texts (column 1 first) and the
// indexes of its background (0-3) and text (0-1) colours.
struct ROWTEXT
{
    QVector<QString> vecText;
    int nBgColor = 0;
    int nTextColor = 0;
};
