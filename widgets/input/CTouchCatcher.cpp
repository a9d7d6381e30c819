#include "CTouchCatcher.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>

namespace {

// The X11 protocol's pointer button event as the X11 platform hands it to
// native filters (32 bytes on the wire).
struct XButtonEventWire
{
    uint8_t responseType; // 4 press, 5 release; bit 7 marks a sent event
    uint8_t detail;       // the button, 1 the left one
    uint16_t sequence;
    uint32_t time;
    uint32_t root;
    uint32_t event; // the window it was delivered to
    uint32_t child;
    int16_t rootX;
    int16_t rootY;
    int16_t eventX;
    int16_t eventY;
    uint16_t state;
    uint8_t sameScreen;
    uint8_t pad;
};
const uint8_t kButtonPress = 4;
const uint8_t kButtonRelease = 5;
const uint8_t kLeftButton = 1;

QWindow* WindowById(uint32_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && uint32_t(w->winId()) == id)
            return w;
    return nullptr;
}

} // namespace

CTouchCatcher* CTouchCatcher::Install()
{
    auto* catcher = new CTouchCatcher(qApp);
    qApp->installNativeEventFilter(catcher);
    qApp->installEventFilter(catcher);
    return catcher;
}

CTouchCatcher::CTouchCatcher(QObject* parent) : QObject(parent) {}

bool CTouchCatcher::eventFilter(QObject* watched, QEvent* event)
{
    // A key lifted under the finger keeps the pressed look it painted at the
    // touch until the work it starts gives the screen back: the toolkit would
    // paint it up again before that work, so a key whose work takes a second
    // would show nothing for that second.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* key = qobject_cast<QAbstractButton*>(watched);
        auto* release = static_cast<QMouseEvent*>(event);
        if (key && key->isDown() && key->updatesEnabled() && release->button() == Qt::LeftButton &&
            key->rect().contains(release->pos())) {
            key->setUpdatesEnabled(false);
            QPointer<QAbstractButton> held(key);
            QTimer::singleShot(0, key, [held] {
                if (held)
                    held->setUpdatesEnabled(true);
            });
        }
    }
    // A modal window coming up: the moment of its showing.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal() && w->windowHandle()) {
            m_modal = w->windowHandle();
            m_shown.start();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CTouchCatcher::Deliver(QWindow* target, bool press, const QPoint& global)
{
    QWindow* modal = QGuiApplication::modalWindow();
    if (!press) {
        // The release goes where its press went.
        QWindow* to = m_redirected;
        m_redirected = nullptr;
        if (!to || to == target)
            return false;
        const QPoint local = to->mapFromGlobal(global);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(to, &release);
        return true;
    }
    m_redirected = nullptr;
    if (!target || !modal || modal == target || !modal->isVisible() || modal != m_modal ||
        !m_shown.isValid() || m_shown.elapsed() > kAppearingMs)
        return false;
    // Only a window the modal one blocks: not its own children.
    for (QWindow* up = target; up; up = up->transientParent())
        if (up == modal)
            return false;
    if (!modal->geometry().contains(global))
        return false;
    const QPoint local = modal->mapFromGlobal(global);
    QMouseEvent touch(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(modal, &touch);
    m_redirected = modal;
    return true;
}

bool CTouchCatcher::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* e = static_cast<const XButtonEventWire*>(message);
    const uint8_t type = e->responseType & 0x7f;
    if ((type != kButtonPress && type != kButtonRelease) || e->detail != kLeftButton)
        return false;
    if (type == kButtonRelease && !m_redirected)
        return false;
    return Deliver(WindowById(e->event), type == kButtonPress, QPoint(e->rootX, e->rootY));
}
