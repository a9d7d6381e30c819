#pragma once

// Keys pressed the way a touch arrives: a press and a release on the
// top-level window (its QWindow), at the key's place in it, through the same
// path as the platform's input. The toolkit's modality applies, so a key of a
// window that a modal dialog blocks is not reached, as on the instrument.
//
//     CModalAnswerer answers;
//     WindowInput::Use(answers); // every dialog shown, modal, pressed through its window
//     QVERIFY(WindowInput::Press(window->ui->btnFile));
//     QCOMPARE(WindowInput::ModalFault(), QString());

#include "CModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <QWindow>

namespace WindowInput {

// The window-system target of a widget and the widget's centre in it.
inline QWindow* Target(QWidget* w, QPoint* at)
{
    QWidget* top = w ? w->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (window && at)
        *at = w->mapTo(top, w->rect().center());
    return window;
}

// A touch on a visible widget (press and release at its centre). False when
// the widget has no window on the screen.
inline bool Touch(QWidget* w)
{
    QPoint at;
    QWindow* window = w && w->isVisible() ? Target(w, &at) : nullptr;
    if (!window)
        return false;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// A touch on a key; true only when the key took it as a click (a touch
// that landed beside the key, say on a window still being resized, is not).
inline bool Press(QAbstractButton* key)
{
    if (!key || !key->isVisible() || !key->isEnabled())
        return false;
    bool clicked = false;
    QPointer<QAbstractButton> alive(key);
    const QMetaObject::Connection seen =
        QObject::connect(key, &QAbstractButton::clicked, [&clicked] { clicked = true; });
    const bool touched = Touch(key);
    if (alive)
        QObject::disconnect(seen);
    return touched && clicked;
}

// Only the press: the key is down while the touch lasts, and true when the
// press reached it. The touch is then lifted off the key, so it is not clicked.
inline bool PressReaches(QAbstractButton* key)
{
    QPoint at;
    QWindow* window = key && key->isVisible() ? Target(key, &at) : nullptr;
    if (!window)
        return false;
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    const bool down = key->isDown();
    const QPoint away = key->mapTo(key->window(), QPoint(-key->width(), -key->height()));
    QTest::mouseMove(window, away);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, away);
    return down;
}

inline void Use(CModalAnswerer& answers)
{
    answers.SetPresser(&Press);
}

// Empty while the modal window, if any, is shown; else which hidden window
// still blocks the others.
inline QString ModalFault()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->isVisible())
        return QString();
    return QStringLiteral("hidden %1 \"%2\" is the modal window")
        .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
}

// Empty while every shown top-level window lies within the screen.
inline QString OffScreenFault()
{
    QString out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->screen())
            continue;
        const QRect screen = w->screen()->geometry();
        const QRect frame = w->frameGeometry();
        if (!screen.contains(frame))
            out += QStringLiteral("%1 %2x%3+%4+%5 is off the screen %6x%7; ")
                       .arg(QString::fromLatin1(w->metaObject()->className()))
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(screen.width())
                       .arg(screen.height());
    }
    return out;
}

} // namespace WindowInput
