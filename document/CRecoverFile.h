#pragma once

#include <QString>

// One interrupted test that can be recovered: its test file and the slot whose
// recover file named it.
class CRecoverFile
{
public:
    QString m_strPath;
    int m_nIndex = 0;
};
