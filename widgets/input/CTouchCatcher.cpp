#include "CTouchCatcher.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>

#ifdef ZEV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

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
static_assert(sizeof(XButtonEventWire) == 32, "the X11 event is 32 bytes");
const uint8_t kButtonPress = 4;
const uint8_t kButtonRelease = 5;
const uint8_t kLeftButton = 1;

// Where the X server has its input extension, the toolkit takes the pointer
// from it and the server sends no core button events at all: a press comes
// as a generic event (type 35) of the extension, whose fixed part the X11
// library hands over with 4 bytes of its own (the full sequence) inserted at
// byte 32. Offsets as it arrives here:
const uint8_t kGenericEvent = 35;
const int kXiLength = 4;                      // uint32, 4-byte units after the first 32 bytes
const int kXiType = 8;                        // uint16, 4 press, 5 release
const int kXiDetail = 16;                     // uint32, the button
const int kXiWindow = 24;                     // uint32, the window it was delivered to
const int kXiRootX = 36;                      // int32, 16.16 fixed point
const int kXiRootY = 40;                      // int32, 16.16 fixed point
const int kXiFlags = 60;                      // uint32
const int kXiEnd = 64;                        // the bytes read from it
const int kXiInserted = 4;                    // the library's full sequence
const uint32_t kXiPointerEmulated = 1u << 16; // made from a touch: the toolkit takes the touch instead

template <typename T> T At(const uint8_t* bytes, int offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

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
    catcher->SetInputExtension(InputExtensionOfDisplay());
    qApp->installNativeEventFilter(catcher);
    qApp->installEventFilter(catcher);
    return catcher;
}

CTouchCatcher::CTouchCatcher(QObject* parent) : QObject(parent) {}

void CTouchCatcher::SetInputExtension(int opcode)
{
    m_nInputExtension = opcode;
}

int CTouchCatcher::InputExtensionOfDisplay()
{
#ifdef ZEV_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return -1;
    // Extension numbers belong to the server, so a short connection of our
    // own learns the one the toolkit's connection sees.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    int opcode = -1;
    if (!xcb_connection_has_error(connection)) {
        static const char kName[] = "XInputExtension";
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
        if (reply && reply->present)
            opcode = reply->major_opcode;
        free(reply);
    }
    xcb_disconnect(connection);
    return opcode;
#else
    return -1;
#endif
}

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
    const auto* bytes = static_cast<const uint8_t*>(message);
    if ((bytes[0] & 0x7f) == kGenericEvent)
        return InputExtensionEvent(bytes);
    const auto* e = static_cast<const XButtonEventWire*>(message);
    const uint8_t type = e->responseType & 0x7f;
    if ((type != kButtonPress && type != kButtonRelease) || e->detail != kLeftButton)
        return false;
    if (type == kButtonRelease && !m_redirected)
        return false;
    return Deliver(WindowById(e->event), type == kButtonPress, QPoint(e->rootX, e->rootY));
}

bool CTouchCatcher::InputExtensionEvent(const uint8_t* bytes)
{
    if (m_nInputExtension < 0 || bytes[1] != m_nInputExtension)
        return false;
    // Every generic event has its first 32 bytes; the rest only as far as
    // its length says.
    const uint32_t length = At<uint32_t>(bytes, kXiLength);
    if (uint64_t(32) + kXiInserted + uint64_t(length) * 4 < uint64_t(kXiEnd))
        return false;
    const uint16_t type = At<uint16_t>(bytes, kXiType);
    if ((type != kButtonPress && type != kButtonRelease) || At<uint32_t>(bytes, kXiDetail) != kLeftButton ||
        (At<uint32_t>(bytes, kXiFlags) & kXiPointerEmulated))
        return false;
    if (type == kButtonRelease && !m_redirected)
        return false;
    const QPoint global(At<int32_t>(bytes, kXiRootX) >> 16, At<int32_t>(bytes, kXiRootY) >> 16);
    return Deliver(WindowById(At<uint32_t>(bytes, kXiWindow)), type == kButtonPress, global);
}
