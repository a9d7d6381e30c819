#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a pad opened at a touch point goes: on the side of the screen that was
// touched, so that the finger's field stays in view. Horizontally at the left edge
// when the touch is left of 0.8 x half the screen width, at the right edge when it
// is right of 1.2 x half the width, else centred; vertically 25 pixels below the
// top, at the bottom edge or centred by the same rule on the height. A point
// exactly on a threshold falls in the middle band.
class CPadPlacement
{
public:
    static QPoint TopLeft(const QPoint& touch, const QSize& screen, const QSize& pad);
    // The full geometry of the screen the pads open on.
    static QRect Screen();
    // A menu's or pad's geometry kept wholly on a screen: a geometry that fits
    // stays as it is; one that does not is made no larger than the screen and
    // moved in from the edges it crosses, so that every key stays in reach.
    static QRect OnScreen(const QRect& wanted, const QSize& screen);
    // Puts a window at its wanted geometry kept on Screen(); a window of fixed
    // size keeps the (possibly smaller) size fixed.
    static void Place(QWidget* window, const QRect& wanted);
};
