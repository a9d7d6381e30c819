#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <limits>

class QAbstractButton;
class QPoint;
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
// A window can also change its keys without a new page: the main window's
// key row takes the keys of a running test once the start's bus exchange is
// over, and a touch made during the exchange on a key of the old row would
// land on the new key at that place; at a pause the row changes first and
// is painted only after the pump's stop. So each key keeps the time its
// present look was first painted (it came up, was enabled or disabled, took a
// new text, moved among its neighbours), and a press is dropped (with its
// release) when it was made before that or within the guard after it, or
// when the key's present look is not painted yet. A key that shows a running
// value (the clock key) and keeps its action is marked kLiveText by its
// owner: its texts change nothing.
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

    // The dynamic property (true) of a key whose text shows a changing value
    // and keeps the key's action.
    static const char* const kLiveText;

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
    // The part of a key's own guard left now, after its present look was
    // first painted (the whole guard while it is not painted yet; 0 for a
    // key not watched).
    int KeyGuardLeftMs(const QAbstractButton* key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page
    {
        int nSerial = 0;
        qint64 nShownAt = 0; // the program's clock
    };

    // How a key looks to the user: what a press is meant for.
    struct Look
    {
        bool bShown = false;
        bool bEnabled = false;
        QRect place; // in its parent
        QString strText;
        bool operator==(const Look& other) const
        {
            return bShown == other.bShown && bEnabled == other.bEnabled && place == other.place &&
                   strText == other.strText;
        }
    };
    struct Key
    {
        Look seen; // as it was last painted: what the user sees
        // The program's clock when that was first painted; the earliest time
        // there is for a key painted before we watched it.
        qint64 nSeenSince = std::numeric_limits<qint64>::min();
    };

    // A time stamp of the window system (ms, its own clock) seen now; never
    // that of a press, whose time is what is asked.
    void Learn(uint32_t stamp);
    // The program's time of a stamp learned before.
    qint64 LocalTime(uint32_t stamp) const;
    // True when a press at that stamp and screen point, addressed to target,
    // is to be dropped.
    bool Stale(QWindow* target, uint32_t stamp, const QPoint& global);
    void Mark(QWindow* window);
    // What an event says of a key: a paint shows its look, a hiding takes
    // it off the screen.
    void Note(QAbstractButton* key, int eventType);
    // Whether the user has seen the key as it is now (its present look is
    // painted), and since when.
    bool Seen(QAbstractButton* key, qint64* since);
    static Look LookOf(const QAbstractButton* key);

    bool XButton(bool press, uint32_t window, uint32_t stamp, const QPoint& global);
    bool InputExtensionEvent(const uint8_t* bytes);

    int m_nInputExtension = -1;
    QHash<const QWindow*, Page> m_pages;
    QHash<const QAbstractButton*, Key> m_keys;
    int m_nPages = 0;
    bool m_bBased = false;
    uint32_t m_nStampBase = 0;
    qint64 m_nLocalBase = 0;
    bool m_bDropXRelease = false;       // the X release of a dropped X press
    QPointer<QWindow> m_droppedOn;      // the window of a press dropped here
    QPointer<QWindow> m_droppedTouchOn; // the window of a touch dropped here
};
