#include "CScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize gSetSize;
}

QSize CScreenSize::Size()
{
    if (gSetSize.isValid())
        return gSetSize;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen()) {
            const QSize size = screen->size();
            if (size.isValid() && !size.isEmpty())
                return size;
        }
    }
    return QSize(800, 480);
}

void CScreenSize::Set(const QSize& size)
{
    gSetSize = size;
}
