#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QWidget;
class QWindow;

// A touch reaches only what was on the screen when the finger came down.
//
// The GUI thread may be busy for a second in a bus exchange while the user
// goes on touching; the window system queues those touches and hands them
// over afterwards, each to the window under the finger, by then perhaps a
// question, a keypad or the next page of a wizard that the finger never saw.
// So a press is dropped (with its release) when it was made before the window
// it is addressed to showed its present page, and also when it was made within
// a short guard after that: a quick second touch of a double touch, meant for
// the key that was there before, never presses a key of the new page.
//
// Each press carries the window system's own time of the touch (the X
// server's time on X11, read from its events before the toolkit sees them;
// the toolkit's input time stamp on the other platforms); the catcher learns
// how that clock stands to the program's clock from the events it sees.
//
// A key also shows that it was touched at once and goes on showing it while
// the work it starts runs (see eventFilter).
class CTouchCatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The guard after a new page. A person who reads a new page before
    // touching it takes well over half a second; the second touch of a
    // double touch comes 50 to 300 ms after the first, and the page it opens
    // shows after the first. 400 ms drops every such second touch and delays
    // no touch that follows reading.
    static const int kGuardMs = 400;

    // Installs one catcher on the application (the program's start-up).
    static CTouchCatcher* Install();
    // The catcher Install() made, or nullptr.
    static CTouchCatcher* Installed();

    // The window that holds widget shows a new page in place of the one the
    // user saw (a wizard turning its page within one window).
    static void NewPage(QWidget* widget);

    explicit CTouchCatcher(QObject* parent = nullptr);

    // The X server's number of its input extension, whose pointer events are
    // read as well as the core ones; -1: none (the default). Install() asks
    // the display on the X11 platform.
    void SetInputExtension(int opcode);
    static int InputExtensionOfDisplay();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // The number of the window's last page among all the pages the catcher
    // has seen shown (0 when none), and the part of its guard left now.
    int PageSerial(const QWindow* window) const;
    int GuardLeftMs(const QWindow* window) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page
    {
        int nSerial = 0;
        qint64 nShownAt = 0; // the program's clock
    };

    // A time stamp of the window system (ms, its own clock) seen now.
    void Learn(uint32_t stamp);
    // The program's time of a stamp learned before.
    qint64 LocalTime(uint32_t stamp) const;
    // True when a press at that stamp on target is to be dropped.
    bool Stale(QWindow* target, uint32_t stamp);
    void Mark(QWindow* window);

    bool XButton(bool press, uint32_t window, uint32_t stamp);
    bool InputExtensionEvent(const uint8_t* bytes);

    int m_nInputExtension = -1;
    QHash<const QWindow*, Page> m_pages;
    int m_nPages = 0;
    bool m_bBased = false;
    uint32_t m_nStampBase = 0;
    qint64 m_nLocalBase = 0;
    bool m_bDropXRelease = false;       // the X release of a dropped X press
    QPointer<QWindow> m_droppedOn;      // the window of a press dropped here
    QPointer<QWindow> m_droppedTouchOn; // the window of a touch dropped here
};
