#pragma once

#include <QSize>

class QWidget;

// The instrument's screen size, from one place. Screens lay themselves out for
// 800x480, 800x600 or 1024x600; on the instrument this is the display's own
// size, while a test (or the demo run) sets it to lay out a screen it does not
// have.
class CScreenSize
{
public:
    // The size set with Set(), else the primary screen's, else 800x480.
    static QSize Size();
    static int Width() { return Size().width(); }
    static int Height() { return Size().height(); }
    // An empty size goes back to the primary screen's.
    static void Set(const QSize& size);
    // A window laid out for the screen: a full-screen one covers it (a
    // full-screen request alone leaves the form's size where no window
    // manager acts on it, as on Xvfb or linuxfb), any other one is made no
    // larger than the screen. A form taller or wider than a small screen
    // still fits: the rows above its last one (the key row) go into a
    // scrolling pane, so the keys stay on the screen.
    static void Fit(QWidget* window, bool fullScreen);
    // The widgets of a window's scrolling pane are polished through the
    // scroll area's viewport: a window style sheet, set before the pane was
    // made or after, leaves those without a font of their own in the
    // application's small default font instead of the window's. This gives
    // each of them the window's font again; Fit calls it, and a window calls
    // it after it sets a new style sheet.
    static void KeepFonts(QWidget* window);
    // How many pixels the rows of a window laid out by Fit ask for beyond
    // the screen's width (their pane's scroll bar counted); 0 or less when
    // they fit side by side. A form narrows its fields by it rather than let
    // its pane pan sideways.
    static int Overflow(QWidget* window);
};
