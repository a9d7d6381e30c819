#include "CScreenSize.h"

#include "CFieldTaps.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QWidget>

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

namespace {
// A scroll bar a finger can hit.
const int kFingerBar = 32;

// A pane that asks for room for all it holds and its scroll bar, so that a
// dialog sized to its contents shows them whole where the screen allows.
class CFitPane : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        const QSize inner = widget()->sizeHint();
        return QSize(inner.width() + frame + kFingerBar, inner.height() + frame)
            .boundedTo(CScreenSize::Size());
    }
};

// A row that holds only keys and what tells of their work (a status line, a
// progress bar) stays with the keys, outside the pane, so that the status is
// seen while the keys wait.
bool KeysAndStatus(QLayoutItem* item, bool& key)
{
    if (QWidget* w = item->widget()) {
        key = key || qobject_cast<QAbstractButton*>(w);
        return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) ||
               qobject_cast<QProgressBar*>(w);
    }
    if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (!KeysAndStatus(l->itemAt(i), key))
                return false;
    }
    return true;
}

bool StatusRow(QLayoutItem* item)
{
    bool key = false;
    return item->layout() && KeysAndStatus(item, key) && key;
}

// The rows of a vertical form above its key rows, moved into a scrolling
// pane that follows a finger's drag.
void ScrollRows(QWidget* window)
{
    auto* rows = qobject_cast<QVBoxLayout*>(window->layout());
    if (!rows || rows->count() < 2 || window->findChild<QScrollArea*>(QStringLiteral("scrFitScreen")))
        return;
    auto* pane = new CFitPane(window);
    pane->setObjectName(QStringLiteral("scrFitScreen"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
    pane->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:%1px;}").arg(kFingerBar));
    pane->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal{height:%1px;}").arg(kFingerBar));
    // The scroller is made before the gesture is grabbed, so that what Qt
    // allocates inside grabGesture is only its recognizer and the gesture
    // manager's part: the leak suppressions name that function
    // (scripts/sanitize/lsan.supp), and it must not cover the scroller, which
    // points at the pane's viewport.
    QScroller* scroller = QScroller::scroller(pane->viewport());
    QScroller::grabGesture(pane->viewport(), QScroller::LeftMouseButtonGesture);
    // A field opens its pad on a tap only, so that a drag begun on it pans.
    new CFieldTaps(pane);
    // A touch reaches the key under it at once (and shows it pressed); one
    // that turns into a drag pans the pane instead, and the key it began on
    // lets go without a click.
    QScrollerProperties drag = scroller->scrollerProperties();
    drag.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(drag);
    QObject::connect(scroller, &QScroller::stateChanged, pane, [pane](QScroller::State state) {
        if (state != QScroller::Dragging || !pane->widget())
            return;
        for (QAbstractButton* key : pane->widget()->findChildren<QAbstractButton*>())
            if (key->isDown())
                key->setDown(false);
    });
    auto* inner = new QWidget;
    auto* box = new QVBoxLayout(inner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(rows->spacing());
    // The key rows at the bottom stay outside the pane.
    auto keyRow = [](QLayoutItem* item) {
        QLayout* row = item->layout();
        if (!row || row->count() == 0)
            return false;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* part = row->itemAt(i);
            if (part->layout() || (part->widget() && !qobject_cast<QAbstractButton*>(part->widget())))
                return false;
        }
        return true;
    };
    auto move = [box](QLayoutItem* item) {
        if (QWidget* w = item->widget()) {
            delete item;
            box->addWidget(w);
        } else if (QLayout* l = item->layout()) {
            box->addLayout(l);
        } else {
            box->addItem(item);
        }
    };
    // A last row that ends in keys after fields keeps its keys outside the
    // pane; its fields scroll with the rest.
    QLayout* last = rows->itemAt(rows->count() - 1)->layout();
    QLayoutItem* tail = nullptr;
    QList<QLayoutItem*> fields;
    if (last && !keyRow(rows->itemAt(rows->count() - 1)) && StatusRow(rows->itemAt(rows->count() - 1))) {
        tail = rows->itemAt(rows->count() - 1);
    } else if (last && !keyRow(rows->itemAt(rows->count() - 1))) {
        int first = last->count();
        while (first > 0 && !last->itemAt(first - 1)->layout() &&
               (!last->itemAt(first - 1)->widget() ||
                qobject_cast<QAbstractButton*>(last->itemAt(first - 1)->widget())))
            --first;
        bool keys = false;
        for (int i = first; i < last->count(); ++i)
            keys = keys || last->itemAt(i)->widget();
        if (keys && first > 0)
            tail = rows->itemAt(rows->count() - 1);
        for (int i = 0; tail && i < first; ++i)
            fields << last->takeAt(0);
    }
    int kept = tail || keyRow(rows->itemAt(rows->count() - 1)) ? 1 : 0;
    while (kept > 0 && kept < rows->count() - 1 && keyRow(rows->itemAt(rows->count() - 1 - kept)))
        ++kept;
    while (rows->count() > kept)
        move(rows->takeAt(0));
    // The fields of the last row come after the rows above it.
    for (QLayoutItem* item : fields)
        move(item);
    pane->setWidget(inner);
    rows->insertWidget(0, pane, 1);
    CScreenSize::KeepFonts(window);
}
} // namespace

int CScreenSize::Overflow(QWidget* window)
{
    auto* pane = window->findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    QWidget* content = pane && pane->widget() ? pane->widget() : window;
    const QMargins margins = window->layout() ? window->layout()->contentsMargins() : QMargins();
    int room = Width() - margins.left() - margins.right();
    if (pane)
        room -= 2 * pane->frameWidth() + kFingerBar;
    // Sizes the layouts keep from an earlier style sheet are asked again.
    for (QLayout* layout : content->findChildren<QLayout*>())
        layout->invalidate();
    if (content->layout())
        content->layout()->invalidate();
    return content->minimumSizeHint().width() - room;
}

void CScreenSize::KeepFonts(QWidget* window)
{
    auto* pane = window->findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    if (!pane)
        return;
    const QFont font = window->font();
    QList<QWidget*> inside = pane->findChildren<QWidget*>();
    inside.prepend(pane);
    for (QWidget* w : inside)
        if (!w->testAttribute(Qt::WA_SetFont))
            w->setFont(font);
}

void CScreenSize::Fit(QWidget* window, bool fullScreen)
{
    const QSize screen = Size();
    ScrollRows(window);
    // The window's minimum follows its layout only when the layout runs: a
    // minimum from an earlier run (an adjustSize) would keep it large.
    if (window->layout())
        window->layout()->activate();
    if (fullScreen) {
        // Setting the geometry drops the full-screen state; it is asked for
        // again for a window manager that does act on it.
        const Qt::WindowStates state = window->windowState();
        window->setGeometry(QRect(QPoint(0, 0), screen));
        window->setWindowState(state | Qt::WindowFullScreen);
        return;
    }
    const QSize size = window->size().boundedTo(screen);
    if (size != window->size())
        window->resize(size);
}
