#pragma once

#include "CExpGuiFanItem.h"

#include <QString>

// One testing standard of a kind of test: its position, code, title, which of
// the two methods it offers and the parameters of each method. Method 0 is the
// maintained-load method; method 1 the quick maintained-load method (the cyclic
// method for the horizontal test).
class CExpGuiFan
{
public:
    CExpGuiFan() { Reset(); }

    // What a builder starts each standard from.
    void Reset()
    {
        m_nIndex = 0;
        m_strCode.clear();
        m_strTitle.clear();
        m_bMethod[0] = true;
        m_bMethod[1] = false;
        m_Item[0].Clear();
        m_Item[1].Clear();
    }

    int m_nIndex;
    QString m_strCode;
    QString m_strTitle;
    bool m_bMethod[2];
    CExpGuiFanItem m_Item[2];
};
