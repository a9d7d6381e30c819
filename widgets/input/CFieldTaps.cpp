#include "CFieldTaps.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScroller>
#include <QWindow>

CFieldTaps::CFieldTaps(QScrollArea* pane) : QObject(pane), m_pPane(pane)
{
    QScroller* scroller = QScroller::scroller(pane->viewport());
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Dragging)
            m_bDragged = true;
    });
    // The toolkit gives a touched widget the focus before any filter of the
    // widget itself sees the press, so the touch is met where the window
    // gets it.
    qApp->installEventFilter(this);
}

QWidget* CFieldTaps::FieldAt(QWidget* hit) const
{
    QWidget* viewport = m_pPane->viewport();
    QWidget* field = nullptr;
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (w == viewport)
            return field && field->isEnabled() ? field : nullptr;
        if (w->isWindow())
            return nullptr;
        // The outermost one: a date box's own line edit is part of the box.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            field = w;
    }
    return nullptr;
}

void CFieldTaps::HoldFocus(QWidget* hit)
{
    // Up to the window: the touch moves the focus nowhere, as a touch on a
    // key does not.
    for (QWidget* w = hit; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const Qt::FocusPolicy policy = w->focusPolicy();
        if (policy & Qt::ClickFocus) {
            m_held.append(qMakePair(QPointer<QWidget>(w), int(policy)));
            w->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::ClickFocus));
        }
    }
}

void CFieldTaps::GiveFocusBack()
{
    // Backwards: a box passes its policy on to its focus proxy, which then
    // gets its own back after it.
    while (!m_held.isEmpty()) {
        const auto held = m_held.takeLast();
        if (held.first)
            held.first->setFocusPolicy(Qt::FocusPolicy(held.second));
    }
}

bool CFieldTaps::Tap(QWidget* target, QMouseEvent* release)
{
    // The focus first, as the toolkit gives it on a touch: to the first
    // widget from the touched one up that takes it from a click.
    QPointer<QWidget> alive(target);
    for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    if (!alive)
        return false;
    const QPoint local = target->mapFromGlobal(m_pressAt);
    QMouseEvent press(QEvent::MouseButtonPress, local, target->window()->mapFromGlobal(m_pressAt), m_pressAt,
                      Qt::LeftButton, Qt::LeftButton, release->modifiers(), release->source());
    m_pReplay = &press;
    QCoreApplication::sendEvent(target, &press);
    m_pReplay = nullptr;
    return alive;
}

bool CFieldTaps::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* top = m_pPane->window();

    if (watched->isWindowType()) {
        if (watched != top->windowHandle() || !event->spontaneous())
            return QObject::eventFilter(watched, event);
        if (type == QEvent::MouseButtonPress) {
            GiveFocusBack();
            m_field = nullptr;
            m_target = nullptr;
            m_bReached = false;
            if (mouse->button() != Qt::LeftButton || QApplication::activePopupWidget() ||
                QWidget::mouseGrabber())
                return QObject::eventFilter(watched, event);
            QWidget* hit = top->childAt(mouse->pos());
            QWidget* field = hit ? FieldAt(hit) : nullptr;
            if (!field)
                return QObject::eventFilter(watched, event);
            m_field = field;
            m_target = hit;
            m_pressAt = mouse->globalPos();
            m_bDragged = false;
            HoldFocus(hit);
        } else if (type == QEvent::MouseButtonDblClick) {
            // A quick second touch comes as a press and then this, which
            // the toolkit also answers with the focus.
            if (m_field && m_target)
                HoldFocus(m_target);
        } else if (mouse->buttons() == Qt::NoButton) {
            GiveFocusBack();
            QPointer<QWidget> field = m_field;
            QPointer<QWidget> target = m_target;
            const bool reached = m_bReached;
            m_field = nullptr;
            m_target = nullptr;
            m_bReached = false;
            // A touch lifted on its field without a drag is a tap; one that
            // panned, or moved off the field, or never reached it (a touch
            // the window dropped), gives the field nothing.
            if (field && target && reached && !m_bDragged && field->isVisible() && field->isEnabled() &&
                field->rect().contains(field->mapFromGlobal(mouse->globalPos()))) {
                QPointer<QObject> window(watched);
                Tap(target, mouse);
                // The pad that the tap opened may have closed the window.
                if (!window)
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

    // The field's own press waits for the tap.
    if (type != QEvent::MouseButtonRelease && event != m_pReplay && m_field && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w == m_field || m_field->isAncestorOf(w)) {
            GiveFocusBack();
            m_bReached = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
