#include "CScreenBack.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Ends the wait once a window was exposed again, after one more pass of the
// loop, in which the window system's connection is flushed.
struct ExposeWatch : QObject
{
    QEventLoop* loop = nullptr;
    bool seen = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && event->type() == QEvent::Expose && watched->isWindowType()) {
            seen = true;
            QTimer::singleShot(5, loop, &QEventLoop::quit);
        }
        return false;
    }
};

} // namespace

void CScreenBack::Give()
{
    // Posted paints go out; a framebuffer platform composes the screen anew
    // in this pass.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // On X11 the closed window leaves when its unmapping reaches the server,
    // and the windows below copy their picture back when the server reports
    // them exposed.
    QEventLoop loop;
    ExposeWatch watch;
    watch.loop = &loop;
    qApp->installEventFilter(&watch);
    QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    qApp->removeEventFilter(&watch);
}
