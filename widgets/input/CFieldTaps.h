#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QScrollArea;
class QWidget;

// The fields of a pane that a finger pans act on a tap, not on the touch.
//
// A form opens a field's pad the moment the field takes the focus or feels
// the press, which on a dense form means that a drag meant to pan, begun on a
// field, opens a pad instead. Here a touch on a field (a line edit, a pick
// box, a date or number box) reaches the field only once the finger is lifted
// on it without a drag: the focus and the press are handed over then, in the
// order the toolkit gives them, so the form's own handling is the same as for
// a touch. A drag in between pans the pane and hands over nothing. Keys are
// not held back: they show pressed at once and the pane lets them go when a
// drag starts.
class CFieldTaps : public QObject
{
    Q_OBJECT

public:
    // Watches the fields of pane, for as long as pane lives.
    explicit CFieldTaps(QScrollArea* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FieldAt(QWidget* hit) const;
    void HoldFocus(QWidget* hit);
    void GiveFocusBack();
    bool Tap(QWidget* target, QMouseEvent* release);

    QScrollArea* m_pPane;
    // The field under the finger, and the widget the touch landed on in it.
    QPointer<QWidget> m_field;
    QPointer<QWidget> m_target;
    QPoint m_pressAt;
    bool m_bDragged = false;
    // The field felt the press (a touch the window dropped never reaches it).
    bool m_bReached = false;
    // Widgets whose click focus is held back for the length of one press.
    QList<QPair<QPointer<QWidget>, int>> m_held;
    // The press handed over on a tap, let through untouched.
    QEvent* m_pReplay = nullptr;
};
