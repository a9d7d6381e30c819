#pragma once

#include <QString>

// The inspection order bound to a test; empty until an order is chosen.
// STAND-IN: only what the set-up dialog reads of an order (its text, its form
// and the chosen pile); the inspection-order subsystem fills in the rest.
class CInspection
{
public:
    CInspection();

    // An order counts as attached with at least two characters of text.
    bool IsAttached() const { return m_strText.trimmed().size() >= 2; }
    // The chosen test pile: pier "-" pile, or the pile alone without a pier.
    QString GetPierPileNo() const;

    QString m_strText; // the order as received
    int m_nForm = 0;   // 0 the bridge-pier form with a pile list, 1 the road-section form
    QString m_strPier; // pier number of the chosen pile
    QString m_strPile; // the chosen pile's number
};
