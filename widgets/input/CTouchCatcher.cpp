#include "CTouchCatcher.h"

#include "CClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QTouchEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>

#ifdef ZEV_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

// The X11 protocol's input event (key, button, motion, crossing: the same
// layout up to the fields read here) as the X11 platform hands it to native
// filters (32 bytes on the wire).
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
const uint8_t kKeyPress = 2;
const uint8_t kButtonPress = 4;
const uint8_t kButtonRelease = 5;
const uint8_t kLeaveNotify = 8;
const uint8_t kLeftButton = 1;

// Where the X server has its input extension, the toolkit takes the pointer
// from it and the server sends no core button events at all: a press comes
// as a generic event (type 35) of the extension, whose fixed part the X11
// library hands over with 4 bytes of its own (the full sequence) inserted at
// byte 32. Offsets as it arrives here:
const uint8_t kGenericEvent = 35;
const int kXiLength = 4;  // uint32, 4-byte units after the first 32 bytes
const int kXiType = 8;    // uint16, 4 press, 5 release
const int kXiTime = 12;   // uint32, the server's time of the event
const int kXiDetail = 16; // uint32, the button
const int kXiWindow = 24; // uint32, the window it was delivered to
const int kXiRootX = 36;  // int32, 16.16, the point on the screen
const int kXiRootY = 40;
const int kXiFlags = 60;                      // uint32
const int kXiEnd = 64;                        // the bytes read from it
const int kXiInserted = 4;                    // the library's full sequence
const uint32_t kXiPointerEmulated = 1u << 16; // made from a touch: the toolkit takes the touch instead
// The extension's events that carry the time of an input: key, button and
// motion (2 to 6), touch (18 to 22).
bool XiTimed(uint16_t type)
{
    return (type >= 2 && type <= 6) || (type >= 18 && type <= 22);
}

CTouchCatcher* gInstalled = nullptr;

QEvent::Type NewPageEvent()
{
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

// Where a press goes: an open popup takes every press of the program.
QWindow* Receiver(QWindow* addressed)
{
    if (QWidget* popup = QApplication::activePopupWidget())
        if (popup->windowHandle())
            return popup->windowHandle();
    return addressed;
}

template <typename T> T At(const uint8_t* bytes, int offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

QWidget* WidgetOf(const QWindow* window)
{
    if (!window)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// The key under a point of the screen in a window, or nullptr.
QAbstractButton* KeyAt(const QWindow* window, const QPoint& global)
{
    QWidget* top = WidgetOf(window);
    if (!top)
        return nullptr;
    for (QWidget* w = top->childAt(top->mapFromGlobal(global)); w && w != top; w = w->parentWidget())
        if (auto* key = qobject_cast<QAbstractButton*>(w))
            return key;
    return nullptr;
}

QWindow* WindowById(uint32_t id)
{
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && uint32_t(w->winId()) == id)
            return w;
    return nullptr;
}

} // namespace

const char* const CTouchCatcher::kLiveText = "zevLiveText";

CTouchCatcher* CTouchCatcher::Install()
{
    auto* catcher = new CTouchCatcher(qApp);
    catcher->SetInputExtension(InputExtensionOfDisplay());
    qApp->installNativeEventFilter(catcher);
    qApp->installEventFilter(catcher);
    gInstalled = catcher;
    return catcher;
}

CTouchCatcher* CTouchCatcher::Installed()
{
    return gInstalled;
}

void CTouchCatcher::NewPage(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    QEvent page(NewPageEvent());
    QCoreApplication::sendEvent(window, &page);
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

int CTouchCatcher::PageSerial(const QWindow* window) const
{
    return m_pages.value(window).nSerial;
}

int CTouchCatcher::GuardLeftMs(const QWindow* window) const
{
    const Page page = m_pages.value(window);
    if (page.nSerial == 0)
        return 0;
    const qint64 left = page.nShownAt + kGuardMs - ZevMsecs();
    return left > 0 ? int(left) : 0;
}

void CTouchCatcher::Mark(QWindow* window)
{
    if (!window)
        return;
    if (!m_pages.contains(window))
        connect(window, &QObject::destroyed, this, [this, window] { m_pages.remove(window); });
    Page& page = m_pages[window];
    page.nSerial = ++m_nPages;
    page.nShownAt = ZevMsecs();
}

int CTouchCatcher::KeyGuardLeftMs(const QAbstractButton* key) const
{
    const auto found = m_keys.constFind(key);
    if (found == m_keys.constEnd())
        return 0;
    if (!(LookOf(key) == found->seen))
        return kGuardMs;
    if (found->nSeenSince == std::numeric_limits<qint64>::min())
        return 0;
    const qint64 left = found->nSeenSince + kGuardMs - ZevMsecs();
    return left > 0 ? int(left) : 0;
}

CTouchCatcher::Look CTouchCatcher::LookOf(const QAbstractButton* key)
{
    Look look;
    look.bShown = key->isVisible();
    look.bEnabled = key->isEnabled();
    // Its place among the keys around it: a pane that pans moves them all
    // together, and that is no new key.
    look.place = key->geometry();
    if (!key->property(kLiveText).toBool())
        look.strText = key->text();
    return look;
}

void CTouchCatcher::Note(QAbstractButton* key, int eventType)
{
    auto found = m_keys.find(key);
    if (found == m_keys.end()) {
        connect(key, &QObject::destroyed, this, [this, key] { m_keys.remove(key); });
        Key fresh;
        // A key first seen in a paint was on the screen before this catcher
        // watched it; one first seen coming up or changing is not painted yet.
        if (eventType == QEvent::Paint)
            fresh.seen = LookOf(key);
        found = m_keys.insert(key, fresh);
    }
    if (eventType == QEvent::Paint) {
        // The row may pass through other looks while it is rebuilt (keys
        // shown one by one, laid out each time); only what is painted counts.
        const Look look = LookOf(key);
        if (!(look == found->seen)) {
            found->seen = look;
            found->nSeenSince = ZevMsecs();
        }
    } else if (eventType == QEvent::Hide) {
        // Gone from the screen: a key that comes back in its place is a new
        // key to the user, whatever it looks like.
        found->seen.bShown = false;
    }
}

bool CTouchCatcher::Seen(QAbstractButton* key, qint64* since)
{
    if (!m_keys.contains(key))
        Note(key, QEvent::Paint);
    const Key& known = m_keys[key];
    *since = known.nSeenSince;
    return LookOf(key) == known.seen;
}

void CTouchCatcher::Learn(uint32_t stamp)
{
    // The stamp that arrives soonest after its input tells best how the two
    // clocks stand; a later one only says the program was busy meanwhile, so
    // the base only moves on to a later stamp that came sooner. A stamp
    // behind the base (input queued while the program was busy, however
    // long) changes nothing: taken as now, it would make every touch queued
    // with it look new.
    const qint64 now = ZevMsecs();
    if (m_bBased) {
        const int32_t since = int32_t(stamp - m_nStampBase);
        if (since < 0 || now < m_nLocalBase || now > m_nLocalBase + since)
            return;
    }
    m_bBased = true;
    m_nStampBase = stamp;
    m_nLocalBase = now;
}

qint64 CTouchCatcher::LocalTime(uint32_t stamp) const
{
    // The window system's clock is 32 bits of milliseconds: differences wrap.
    return m_nLocalBase + int32_t(stamp - m_nStampBase);
}

bool CTouchCatcher::Stale(QWindow* target, uint32_t stamp, const QPoint& global)
{
    // A press is never made later than it is read; without a stamp, or
    // before any other input said how the clocks stand, it is taken as made
    // now.
    const qint64 now = ZevMsecs();
    const qint64 at = stamp != 0 && m_bBased ? qMin(LocalTime(stamp), now) : now;
    const auto page = m_pages.constFind(target);
    if (page != m_pages.constEnd() && page->nSerial > 0 && at < page->nShownAt + kGuardMs)
        return true;
    QAbstractButton* key = KeyAt(target, global);
    if (!key)
        return false;
    // A key changed after the press was made, or not even painted yet as it
    // is now, was not what the finger touched.
    qint64 since = 0;
    return !Seen(key, &since) || at < since + kGuardMs;
}

bool CTouchCatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key lifted under the finger keeps the pressed look it painted at the
    // touch until the work it starts gives the screen back: the toolkit would
    // paint it up again before that work, so a key whose work takes a second
    // would show nothing for that second.
    if (type == QEvent::MouseButtonRelease && watched->isWidgetType()) {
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
    // A key that comes up, goes, is enabled or disabled, moves, or is
    // painted (after a new text, say): when the user sees its look.
    if (watched->isWidgetType() &&
        (type == QEvent::Show || type == QEvent::Hide || type == QEvent::EnabledChange ||
         type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint))
        if (auto* key = qobject_cast<QAbstractButton*>(watched))
            Note(key, type);
    // A window or a page coming up: the moment it shows.
    if (type == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow())
            Mark(w->windowHandle());
    } else if (type == NewPageEvent() && watched->isWidgetType()) {
        Mark(static_cast<QWidget*>(watched)->windowHandle());
    }
    // Input as the platform hands it to a window (on X11 the presses were
    // weighed once already, on the same time stamps).
    if (!watched->isWindowType() || !event->spontaneous())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWindow*>(watched);
    // Every other input tells how the clocks stand (a press does so as it is
    // weighed).
    if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove || type == QEvent::KeyPress ||
        type == QEvent::KeyRelease || type == QEvent::TouchUpdate || type == QEvent::TouchEnd) {
        const auto stamp = uint32_t(static_cast<QInputEvent*>(event)->timestamp());
        if (stamp != 0)
            Learn(stamp);
    }
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: { // made from a second press; a button takes it as a press
        auto* press = static_cast<QMouseEvent*>(event);
        if (Stale(Receiver(window), uint32_t(press->timestamp()), press->globalPos())) {
            m_droppedOn = window;
            return true;
        }
        // A press taken means the one dropped before was lifted, whether or
        // not its release came here: a modal window that came up meanwhile
        // has the toolkit swallow it, and waiting on would eat this release.
        m_droppedOn = nullptr;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (m_droppedOn == window && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            m_droppedOn = nullptr;
            return true;
        }
        break;
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const QPoint at = touch->touchPoints().isEmpty() ? QPoint(-1, -1)
                                                         : touch->touchPoints().first().screenPos().toPoint();
        if (Stale(Receiver(window), uint32_t(touch->timestamp()), at)) {
            m_droppedTouchOn = window;
            event->accept(); // so that no press is made from it either
            return true;
        }
        m_droppedTouchOn = nullptr;
        break;
    }
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (m_droppedTouchOn == window) {
            if (type != QEvent::TouchUpdate)
                m_droppedTouchOn = nullptr;
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool CTouchCatcher::XButton(bool press, uint32_t window, uint32_t stamp, const QPoint& global)
{
    if (!press) {
        // The release goes where its press went.
        Learn(stamp);
        const bool drop = m_bDropXRelease;
        m_bDropXRelease = false;
        return drop;
    }
    m_bDropXRelease = Stale(Receiver(WindowById(window)), stamp, global);
    return m_bDropXRelease;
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
    if (type < kKeyPress || type > kLeaveNotify)
        return false;
    if ((type != kButtonPress && type != kButtonRelease) || e->detail != kLeftButton) {
        Learn(e->time);
        return false;
    }
    return XButton(type == kButtonPress, e->event, e->time, QPoint(e->rootX, e->rootY));
}

bool CTouchCatcher::InputExtensionEvent(const uint8_t* bytes)
{
    if (m_nInputExtension < 0 || bytes[1] != m_nInputExtension)
        return false;
    const uint16_t type = At<uint16_t>(bytes, kXiType);
    if (!XiTimed(type))
        return false;
    const uint32_t stamp = At<uint32_t>(bytes, kXiTime);
    // Every generic event has its first 32 bytes; the rest only as far as
    // its length says.
    const uint32_t length = At<uint32_t>(bytes, kXiLength);
    if ((type != kButtonPress && type != kButtonRelease) ||
        uint64_t(32) + kXiInserted + uint64_t(length) * 4 < uint64_t(kXiEnd) ||
        At<uint32_t>(bytes, kXiDetail) != kLeftButton ||
        (At<uint32_t>(bytes, kXiFlags) & kXiPointerEmulated)) {
        Learn(stamp);
        return false;
    }
    // The point on the screen in 16.16 fixed point.
    const QPoint global(At<int32_t>(bytes, kXiRootX) >> 16, At<int32_t>(bytes, kXiRootY) >> 16);
    return XButton(type == kButtonPress, At<uint32_t>(bytes, kXiWindow), stamp, global);
}
