/*
 * Picks a pad's corner from a touch, each axis on its own, and separately clamps a wanted
 * rectangle to the screen before a window takes it.
 */
#include "CPadPlacement.h"

#include "CScreenSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

int Side(int touch, int screen, int pad, int nearEdge)
{
    // On an 800 wide screen with a 300 wide pad, 319 gives nearEdge, 400 gives 250 and 481 gives
    // 500.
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
    return QPoint(Side(touch.x(), screen.width(), pad.width(), 0),
                  Side(touch.y(), screen.height(), pad.height(), 25));
}

QRect CPadPlacement::Screen()
{
    // The screen the forms are laid out for (the display's own, or the size
    // a test or the demo set).
    return QRect(QPoint(0, 0), CScreenSize::Size());
}

QRect CPadPlacement::OnScreen(const QRect& wanted, const QSize& screen)
{
    // Shrinking first keeps the upper bounds below from going negative.
    const QSize size = wanted.size().boundedTo(screen);
    const int x = qBound(0, wanted.x(), screen.width() - size.width());
    const int y = qBound(0, wanted.y(), screen.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void CPadPlacement::Place(QWidget* window, const QRect& wanted)
{
    const QRect kept = OnScreen(wanted, Screen().size());
    // A fixed size would hold setGeometry to the old size, so it is replaced first.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(kept.size());
    window->setGeometry(kept);
}
