#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QWindow;

// Touches that land while a dialog is still coming up. A touch made in the
// moment between a key's press and its dialog being on the screen is given by
// the window system to the window under the finger, the one the dialog is
// about to cover; by the time the program reads it the dialog is modal and
// the toolkit drops every touch on the covered window. Such a touch, on the
// place where the dialog now stands and within a moment of its showing, goes
// to the dialog instead, as the user meant it. Touches outside the dialog
// stay blocked.
//
// A key also shows that it was touched at once and goes on showing it while
// the work it starts runs (see eventFilter).
//
// On the X11 platform the filter reads the window system's pointer presses
// and releases; elsewhere Deliver() is the same decision for any source.
class CTouchCatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // How long after a modal window shows a touch on the window below it
    // still counts as meant for it.
    static const int kAppearingMs = 1500;

    // Installs one catcher on the application (the program's start-up).
    static CTouchCatcher* Install();

    explicit CTouchCatcher(QObject* parent = nullptr);

    // The X server's number of its input extension, whose pointer events are
    // read as well as the core ones; -1: none (the default). Install() asks
    // the display on the X11 platform.
    void SetInputExtension(int opcode);
    static int InputExtensionOfDisplay();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // A press (or its release) of the left button at the global position,
    // addressed by the window system to target. True when it went to the
    // modal window instead (the caller drops the original).
    bool Deliver(QWindow* target, bool press, const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InputExtensionEvent(const uint8_t* bytes);

    int m_nInputExtension = -1;
    QPointer<QWindow> m_modal;      // the modal window shown last
    QElapsedTimer m_shown;          // since it was shown
    QPointer<QWindow> m_redirected; // the window a redirected press went to
};
