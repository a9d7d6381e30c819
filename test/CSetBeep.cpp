/*
 * Holds five sound entries and streams them in index order, each as switch, frequency and time;
 * Save writes no count, so a changed ENTRIES would make Open misread streams saved before.
 */
#include "CSetBeep.h"

CSetBeep::CSetBeep()
{
    SetDefault();
}

void CSetBeep::SetDefault()
{
    static const int freq[ENTRIES] = {1000, 500, 1500, 2000, 3000};
    for (int k = 0; k < ENTRIES; ++k) {
        m_Entry[k].m_bOn = true;
        m_Entry[k].m_nFreq = freq[k];
        m_Entry[k].m_nTime = 1000;
    }
}

CSetBeep& CSetBeep::operator=(const CSetBeep& other)
{
    for (int k = 0; k < ENTRIES; ++k)
        m_Entry[k] = other.m_Entry[k];
    return *this;
}

void CSetBeep::Open(QDataStream& in)
{
    for (Entry& e : m_Entry)
        in >> e.m_bOn >> e.m_nFreq >> e.m_nTime;
}

void CSetBeep::Save(QDataStream& out)
{
    for (const Entry& e : m_Entry)
        out << e.m_bOn << e.m_nFreq << e.m_nTime;
}
