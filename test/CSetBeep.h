#pragma once

#include <QDataStream>

// Alarm sounds: entry 0 the common beep, 1 settlement over limit, 2 uneven
// settlement, 3 insufficient pressure, 4 communication failure.
class CSetBeep
{
public:
    enum
    {
        ENTRIES = 5
    };

    struct Entry
    {
        bool m_bOn;
        int m_nFreq;
        int m_nTime; // ms
    };

    CSetBeep();
    CSetBeep(const CSetBeep& other) = default;

    void SetDefault();
    CSetBeep& operator=(const CSetBeep& other);
    void Open(QDataStream& in);
    void Save(QDataStream& out);

    Entry m_Entry[ENTRIES];
};
