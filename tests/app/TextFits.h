#pragma once

// The text-fit rule of the screens: every visible text is drawn whole inside
// its widget, no visible widget runs into a sibling, and a window fits its
// screen with all of its keys. Each fault names the form, the widget, the
// text, what the text needs and what the widget gives it.
#include "CGraph.h"
#include "CMyTable.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>
#include <QtMath>
#include <QToolButton>
#include <QWidget>

namespace TextFits {

inline QString Name(const QWidget* w)
{
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

inline QString Size(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

inline QString Fault(const QString& form, const QWidget* w, const QString& text, const QSize& need,
                     const QSize& have)
{
    return QStringLiteral("%1: %2 \"%3\" needs %4, has %5")
        .arg(form, Name(w), QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")), Size(need),
             Size(have));
}

inline bool Fits(const QSize& need, const QSize& have)
{
    return need.width() <= have.width() && need.height() <= have.height();
}

// What a text needs in a font: its lines' widest advance and their height;
// rich text as the text document lays it out.
inline QSize TextNeed(const QFont& font, const QString& text, bool rich, int wrapWidth = -1)
{
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (wrapWidth > 0) {
            doc.setTextWidth(wrapWidth);
            return QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
        }
        return QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
    }
    const QFontMetrics fm(font);
    if (wrapWidth > 0)
        return fm.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text).size();
    return fm.size(Qt::TextShowMnemonic, text);
}

inline void CheckButton(const QString& form, QAbstractButton* b, QStringList& faults)
{
    const QString text = b->text();
    if (text.trimmed().isEmpty())
        return;
    QRect room = b->rect();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    if (qobject_cast<QCheckBox*>(b))
        room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    else if (qobject_cast<QRadioButton*>(b))
        room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    else if (qobject_cast<QPushButton*>(b))
        room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    else
        room = b->rect().adjusted(2, 2, -2, -2);
    if (!b->icon().isNull())
        room.setWidth(room.width() - b->iconSize().width() - 4);
    const QSize need = TextNeed(b->font(), text, false);
    if (!Fits(need, room.size()))
        faults << Fault(form, b, text, need, room.size());
}

inline void CheckLabel(const QString& form, QLabel* l, QStringList& faults)
{
    const QString text = l->text();
    if (text.trimmed().isEmpty() || l->hasScaledContents())
        return;
    if (l->pixmap(Qt::ReturnByValue).isNull() == false)
        return;
    const bool rich =
        l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->indent() > 0)
        room.setWidth(room.width() - l->indent());
    const QSize need = TextNeed(l->font(), text, rich, l->wordWrap() ? room.width() : -1);
    if (!Fits(need, room.size()))
        faults << Fault(form, l, text, need, room.size());
}

inline void CheckGroupTitle(const QString& form, QGroupBox* g, QStringList& faults)
{
    const QString title = g->title();
    if (title.trimmed().isEmpty())
        return;
    const QSize need = TextNeed(g->font(), title, false) + QSize(12, 0);
    if (need.width() > g->width())
        faults << Fault(form, g, title, need, g->size());
}

// The font a tab's text is drawn in: a style sheet's rule for the tabs
// (QTabBar::tab{font-size:...}) on the bar or a widget above it sets it for
// the tabs alone, the bar's own font says nothing of it.
inline QFont TabFont(const QTabBar* bar)
{
    QFont font = bar->font();
    static const QRegularExpression rule(
        QStringLiteral("QTabBar::tab\\s*\\{[^}]*font-size\\s*:\\s*(\\d+)px"));
    for (const QWidget* w = bar; w; w = w->parentWidget()) {
        const QRegularExpressionMatch m = rule.match(w->styleSheet());
        if (m.hasMatch()) {
            font.setPixelSize(qMax(1, m.captured(1).toInt()));
            break;
        }
    }
    return font;
}

// A tab's text where the style draws it: inside the tab's padding (a style
// sheet's tab width is the whole tab) and, on a triangular tab, clear of its
// slanted sides, which close in by a third of the height from the side the
// tab hangs on; and the tab inside what the bar shows (a tab past the bar's
// end, or under its scroll arrows, is cut).
inline void CheckTabs(const QString& form, QTabBar* bar, QStringList& faults)
{
    const QFontMetrics fm(TabFont(bar));
    QRect shown = bar->rect();
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        if (arrow->isVisibleTo(bar)) {
            if (arrow->x() <= shown.left())
                shown.setLeft(arrow->geometry().right() + 1);
            else
                shown.setRight(qMin(shown.right(), arrow->x() - 1));
        }
    const bool triangular =
        bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        // A style sheet that makes the tabs 0 pixels wide hides them on purpose.
        if (!bar->isTabVisible(i) || tab.isEmpty())
            continue;
        const QString text = bar->tabText(i);
        QStyleOptionTab opt;
        opt.initFrom(bar);
        opt.rect = tab;
        opt.text = text;
        opt.shape = bar->shape();
        if (i == bar->currentIndex())
            opt.state |= QStyle::State_Selected;
        QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar).intersected(tab);
        if (triangular) {
            const int slant = (tab.height() + fm.height()) / 2 / 3;
            room = room.intersected(tab.adjusted(slant, 0, -slant, 0));
        }
        const QSize need(fm.horizontalAdvance(text), fm.height());
        if (!shown.contains(tab) || !Fits(need, room.size()))
            faults << Fault(form, bar, text, need, shown.intersected(room).size());
    }
}

// A closed pick box shows its current item, and the one a user picks next:
// every item of its list whole in the box's text field.
inline void CheckCombo(const QString& form, QComboBox* combo, QStringList& faults)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    opt.currentText = combo->currentText();
    const QRect room =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // The label is drawn a pixel in from each side of the field.
    const QSize have(room.width() - 2, room.height());
    const QFontMetrics fm(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.trimmed().isEmpty())
            continue;
        const QSize need(fm.horizontalAdvance(text), fm.height());
        if (!Fits(need, have))
            faults << Fault(form, combo, text, need, have);
    }
}

inline void CheckHeader(const QString& form, QHeaderView* header, QStringList& faults)
{
    if (!header->model() || header->orientation() != Qt::Horizontal)
        return;
    const QFontMetrics fm(header->font());
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s))
            continue;
        const QString text = header->model()->headerData(s, Qt::Horizontal).toString();
        if (text.isEmpty())
            continue;
        const QSize need = fm.size(0, text) + QSize(6, 0);
        const QSize have(header->sectionSize(s), header->height());
        if (!Fits(need, have))
            faults << Fault(form, header, text, need, have);
    }
}

// The headings of a painted table as its last paint drew them.
inline void CheckPaintedHead(const QString& form, CMyTable* table, QStringList& faults)
{
    const QFontMetrics fm(table->HeadFont());
    for (const CMyTable::HeadCell& cell : table->HeadCells()) {
        if (cell.text.isEmpty())
            continue;
        const QSize need = fm.size(0, cell.text);
        if (!Fits(need, cell.rect.size()))
            faults << Fault(form, table, cell.text, need, cell.rect.size());
    }
}

// The axis texts of a curve as its last paint placed them: whole inside the
// widget and clear of each other.
inline void CheckGraphLabels(const QString& form, CGraph* graph, QStringList& faults)
{
    const QVector<CGraph::Label>& labels = graph->Labels();
    for (int i = 0; i < labels.size(); ++i) {
        if (!graph->rect().contains(labels[i].rect))
            faults << Fault(form, graph, labels[i].text, labels[i].rect.size(),
                            graph->rect().intersected(labels[i].rect).size());
        for (int j = i + 1; j < labels.size(); ++j)
            if (labels[i].rect.intersects(labels[j].rect))
                faults << QStringLiteral("%1: %2 \"%3\" runs into \"%4\"")
                              .arg(form, Name(graph), labels[i].text, labels[j].text);
    }
}

inline bool Skipped(const QWidget* w)
{
    // The inner parts of scroll areas and item views (viewports, scroll
    // bars, frozen overlays) belong to their view; the form inside a
    // scrolling pane is checked like any other.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* pane = qobject_cast<const QScrollArea*>(p)) {
            if (pane->widget() && (pane->widget() == w || pane->widget()->isAncestorOf(w)))
                return false;
            return true;
        }
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    }
    return false;
}

inline void CheckSiblings(const QString& form, QWidget* parent, QWidget* top, QStringList& faults)
{
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
        QWidget* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->isVisibleTo(top) && !w->size().isEmpty())
            shown << w;
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            // Keys and panes placed edge to edge may share their border line
            // (a pixel or three); more than that hides one under the other.
            const QRect both = shown[i]->geometry().intersected(shown[j]->geometry());
            if (both.width() > 3 && both.height() > 3)
                faults << QStringLiteral("%1: %2 %3 overlaps %4 %5 by %6")
                              .arg(form, Name(shown[i]), Size(shown[i]->size()), Name(shown[j]),
                                   Size(shown[j]->size()), Size(both.size()));
        }
}

// Everything visible under root (the window itself, or one page of it) as
// it stands.
inline QStringList CheckShown(const QString& form, QWidget* top, QWidget* root, const QSize& screen)
{
    QStringList faults;
    if (root == top && !Fits(top->size(), screen)) {
        faults << QStringLiteral("%1: window %2 is larger than the screen %3")
                      .arg(form, Size(top->size()), Size(screen));
    }
    QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->isWindow() || !w->isVisibleTo(top) || w->size().isEmpty())
            continue;
        if (Skipped(w)) {
            if (QHeaderView* h = qobject_cast<QHeaderView*>(w))
                CheckHeader(form, h, faults);
            continue;
        }
        CheckSiblings(form, w, top, faults);
        if (QAbstractButton* b = qobject_cast<QAbstractButton*>(w)) {
            CheckButton(form, b, faults);
            // A key in a scrolling pane is reached by scrolling the pane.
            QWidget* area = top;
            for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
                if (auto* pane = qobject_cast<QScrollArea*>(p))
                    area = pane->widget();
            const QRect key(w->mapTo(area, QPoint(0, 0)), w->size());
            if (!area->rect().contains(key))
                faults << QStringLiteral("%1: key %2 \"%3\" at %4,%5 %6 lies outside the window %7")
                              .arg(form, Name(w), b->text())
                              .arg(key.x())
                              .arg(key.y())
                              .arg(Size(key.size()), Size(top->size()));
        } else if (QLabel* l = qobject_cast<QLabel*>(w)) {
            CheckLabel(form, l, faults);
        } else if (QGroupBox* g = qobject_cast<QGroupBox*>(w)) {
            CheckGroupTitle(form, g, faults);
        } else if (QTabBar* t = qobject_cast<QTabBar*>(w)) {
            CheckTabs(form, t, faults);
        } else if (QComboBox* c = qobject_cast<QComboBox*>(w)) {
            CheckCombo(form, c, faults);
        } else if (CMyTable* t = qobject_cast<CMyTable*>(w)) {
            CheckPaintedHead(form, t, faults);
        } else if (CGraph* g = qobject_cast<CGraph*>(w)) {
            CheckGraphLabels(form, g, faults);
        }
    }
    CheckSiblings(form, root, top, faults);
    return faults;
}

// A window's scrolling panes as they stand: none pans sideways (what lies
// past its right edge is a cut field or key), and one that pans up and down
// follows a finger's drag and has a scroll bar a finger can hit.
const int kFingerBar = 30;
inline QStringList CheckPanes(const QString& form, QWidget* top)
{
    QStringList faults;
    for (QScrollArea* pane : top->findChildren<QScrollArea*>()) {
        if (!pane->isVisibleTo(top) || pane->size().isEmpty())
            continue;
        if (pane->horizontalScrollBar()->maximum() > 0)
            faults << QStringLiteral(
                          "%1: pane %2 is %3 wide and pans sideways by %4 pixels, cutting what lies "
                          "at its right")
                          .arg(form, Name(pane))
                          .arg(pane->viewport()->width())
                          .arg(pane->horizontalScrollBar()->maximum());
        QScrollBar* bar = pane->verticalScrollBar();
        if (bar->maximum() > 0) {
            if (!QScroller::hasScroller(pane->viewport()))
                faults << QStringLiteral("%1: pane %2 scrolls but does not follow a finger's drag")
                              .arg(form, Name(pane));
            if (bar->width() < kFingerBar)
                faults << QStringLiteral("%1: pane %2 has a scroll bar %3 pixels wide")
                              .arg(form, Name(pane))
                              .arg(bar->width());
        }
    }
    return faults;
}

// Lays the window out as it would be shown, without a window on the screen.
inline void LayOut(QWidget* top)
{
    top->setAttribute(Qt::WA_DontShowOnScreen);
    top->show();
    QCoreApplication::sendPostedEvents();
    if (top->layout())
        top->layout()->activate();
    QCoreApplication::sendPostedEvents();
}

// Every page of every stacked widget (tab pages, wizard pages) in turn.
inline QStringList Check(const QString& form, QWidget* top, const QSize& screen)
{
    LayOut(top);
    // A paint places the painted tables' headings.
    top->grab();
    QStringList faults = CheckShown(form, top, top, screen);
    faults << CheckPanes(form, top);
    for (QStackedWidget* stack : top->findChildren<QStackedWidget*>()) {
        if (!stack->isVisibleTo(top))
            continue;
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == current)
                continue;
            stack->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents();
            top->grab();
            faults << CheckShown(QStringLiteral("%1 page %2").arg(form).arg(i), top, stack->widget(i),
                                 screen);
            faults << CheckPanes(QStringLiteral("%1 page %2").arg(form).arg(i), top);
        }
        stack->setCurrentIndex(current);
    }
    faults.removeDuplicates();
    return faults;
}

} // namespace TextFits
