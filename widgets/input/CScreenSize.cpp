#include "CScreenSize.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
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
// The rows of a vertical form above its key rows, moved into a scrolling
// pane.
void ScrollRows(QWidget* window)
{
    auto* rows = qobject_cast<QVBoxLayout*>(window->layout());
    if (!rows || rows->count() < 2 || window->findChild<QScrollArea*>(QStringLiteral("scrFitScreen")))
        return;
    auto* pane = new QScrollArea(window);
    pane->setObjectName(QStringLiteral("scrFitScreen"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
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
    if (last && !keyRow(rows->itemAt(rows->count() - 1))) {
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
