#pragma once

#include <QStringList>

class QComboBox;
class QFont;

// The width at which a pick box shows each of its texts whole: the closed
// box shows the item picked, so a box that cuts one of its items cuts what
// the user picked.
class CPickBoxWidth
{
public:
    // The widest of texts in font, with what the box's style takes round its
    // text field (frame, arrow, the pixel the label keeps from each side).
    static int ForItems(const QComboBox* combo, const QFont& font, const QStringList& texts);
    // The same for the box's own items in its own font.
    static int ForItems(const QComboBox* combo);
};
