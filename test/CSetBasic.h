#pragma once

#include <QDataStream>

// Basic switches of a test: automatic recovery after a restart and power saving.
class CSetBasic
{
public:
    CSetBasic();
    CSetBasic(const CSetBasic& other) = default;

    void SetDefault();
    CSetBasic& operator=(const CSetBasic& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    bool m_bAutoRecover;
    bool m_bShengDian;
    int m_nIdleTime;
    int m_nSpare;
};
