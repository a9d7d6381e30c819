#include "CPadPlacement.h"

#include "CScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

int Place(int touch, int screen, int pad, int nearEdge)
{
    const int half = screen / 2;
    if (touch < 0.8 * half)
        return nearEdge;
    if (touch > 1.2 * half)
        return screen - pad;
    return int((screen - pad) * 0.5);
}

} // namespace

QPoint CPadPlacement::TopLeft(const QPoint& touch, const QSize& screen, const QSize& pad)
{
    return QPoint(Place(touch.x(), screen.width(), pad.width(), 0),
                  Place(touch.y(), screen.height(), pad.height(), 25));
}

QRect CPadPlacement::Screen()
{
    // The screen the forms are laid out for (the display's own, or the size
    // a test or the demo set).
    return QRect(QPoint(0, 0), CScreenSize::Size());
}
