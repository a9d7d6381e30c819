/*
 * Keeps the first two rows and first two columns of a table in place by laying three smaller table
 * views over it: one for the heading rows, one for the leading columns and one for the corner
 * where they cross. All four views share one model and one selection model, while widths, heights,
 * spans and fonts belong to each view and have to be copied across. Linked scroll bars move the
 * heading sideways and the leading columns up and down with the table. SetModel has to come before
 * the calls that work on cells, since init sets up the overlays from the model's size.
 */
#include "FreezeTableWidget.h"

#include <QDialog>
#include <QScrollBar>
#include <QStandardItem>
#include <QStandardItemModel>

FreezeTableWidget::FreezeTableWidget(QWidget* parent)
    : QTableView(parent), m_nType(0), m_pHeadView(nullptr), m_pColView(nullptr), m_pCornerView(nullptr),
      m_nFreezeRows(2), m_nFreezeCols(2)
{
    Build();
}

// The cast selects the QWidget constructor; without it the call would resolve to this constructor
// again.
FreezeTableWidget::FreezeTableWidget(QDialog* parent) : FreezeTableWidget(static_cast<QWidget*>(parent)) {}

FreezeTableWidget::FreezeTableWidget(QAbstractItemModel* model)
    : FreezeTableWidget(static_cast<QWidget*>(nullptr))
{
    SetModel(model);
}

FreezeTableWidget::~FreezeTableWidget()
{
    // Deleting a child takes it off its parent's list, so the base destructor does not delete it a
    // second time. The other two views are children as well and go with the parent.
    delete m_pHeadView;
}

void FreezeTableWidget::Build()
{
    m_pHeadView = new QTableView(this);
    m_pColView = new QTableView(this);
    m_pCornerView = new QTableView(this);
    verticalHeader()->hide();
    horizontalHeader()->hide();

    // Each pair of bars is linked both ways. This does not loop, because a bar emits valueChanged
    // only when its value really changes.
    connect(m_pHeadView->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_pHeadView->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_pColView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_pColView->verticalScrollBar(),
            &QScrollBar::setValue);

    for (QTableView* view : {m_pHeadView, m_pColView, m_pCornerView}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::NoSelection);
    }
    // The hidden headers still emit sectionResized when sizes are set from code, which is how the
    // overlays hear of them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionHeight);
}

void FreezeTableWidget::SetModel(QAbstractItemModel* model)
{
    // Has to precede init, which reads the model and the selection model that this call installs.
    setModel(model);
    init();
}

void FreezeTableWidget::init()
{
    QAbstractItemModel* m = model();
    if (!m)
        return;
    for (QTableView* view : {m_pHeadView, m_pColView, m_pCornerView}) {
        view->setModel(m);
        // Has to follow setModel, which gives the view a selection model of its own.
        view->setSelectionModel(selectionModel());
        view->verticalHeader()->hide();
        view->horizontalHeader()->hide();
        view->setStyleSheet(QStringLiteral("QTableView { border: none;}"));
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_pHeadView->setFocusPolicy(Qt::NoFocus);
    m_pCornerView->setFocusPolicy(Qt::NoFocus);
    m_pColView->setFocusPolicy(Qt::StrongFocus);

    const int rows = m->rowCount();
    const int cols = m->columnCount();
    // With 10 rows and 6 columns, the heading view keeps rows 0 and 1, the column view columns 0
    // and 1, and the corner the four cells they have in common.
    for (int r = 2; r < rows; ++r) {
        m_pHeadView->setRowHidden(r, true);
        m_pCornerView->setRowHidden(r, true);
    }
    for (int c = 2; c < cols; ++c) {
        m_pColView->setColumnHidden(c, true);
        m_pCornerView->setColumnHidden(c, true);
    }
    // Row 2 becomes the top row of the column view, which itself starts two row heights down, so
    // at equal scroll values it lies level with row 2 of the table.
    for (int r = 0; r < 2 && r < rows; ++r)
        m_pColView->setRowHidden(r, true);
    for (QTableView* view : {m_pHeadView, m_pColView, m_pCornerView}) {
        // Row 1 takes the height of row 0 because the overlay geometry reserves twice that height
        // for the heading.
        if (rows > 1)
            view->setRowHeight(1, rowHeight(0));
        view->show();
    }
    updateFrozenTableGeometry();
    // The scroll bars pass raw values to each other, so both ends of a link must count in pixels,
    // not in rows or columns.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    m_pHeadView->setHorizontalScrollMode(ScrollPerPixel);
    m_pColView->setVerticalScrollMode(ScrollPerPixel);
}

void FreezeTableWidget::updateFrozenTableGeometry()
{
    // The overlays are children of the widget, not of its viewport, hence the frame offset. With
    // frame 1, row height 30, column widths 80 and 60 and a 400 by 300 viewport, the heading is
    // 400 by 60, the column view 140 by 240 starting at y 61, and the corner 140 by 60.
    const int f = frameWidth();
    const int r0 = model() ? rowHeight(0) : 0;
    const int c01 = model() ? columnWidth(0) + columnWidth(1) : 0;
    m_pHeadView->setGeometry(f, f, viewport()->width(), 2 * r0);
    m_pColView->setGeometry(f, f + 2 * r0, c01, viewport()->height() - 2 * r0);
    m_pCornerView->setGeometry(f, f, c01, 2 * r0);
}

void FreezeTableWidget::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the viewport already has its new size when the overlays
    // are fitted to it.
    QTableView::resizeEvent(event);
    updateFrozenTableGeometry();
}

QModelIndex FreezeTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    return QTableView::moveCursor(cursorAction, modifiers);
}

void FreezeTableWidget::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Heading rows stay in view anyway, so moving to one leaves the scroll position alone. An
    // invalid index, whose row is -1, ends here too.
    if (index.row() < 2)
        return;
    QTableView::scrollTo(index, hint);
}

void FreezeTableWidget::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex != 0)
        return;
    m_pHeadView->setColumnWidth(0, newSize);
    m_pColView->setColumnWidth(0, newSize);
    m_pCornerView->setColumnWidth(0, newSize);
    updateFrozenTableGeometry();
}

// Body rows need the same height in the column view as in the table, or the two drift apart while
// scrolling.
void FreezeTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    m_pHeadView->setRowHeight(logicalIndex, newSize);
    m_pColView->setRowHeight(logicalIndex, newSize);
    m_pCornerView->setRowHeight(logicalIndex, newSize);
}

void FreezeTableWidget::SetType(int type)
{
    m_nType = type;
}

// Sets the overlays' limits again after the model has grown or HideCol has shown a column from 2
// up, since init hid only what existed when it ran.
void FreezeTableWidget::HideHeaderCols()
{
    QAbstractItemModel* m = model();
    if (!m)
        return;
    for (int r = 2; r < m->rowCount(); ++r) {
        m_pHeadView->setRowHidden(r, true);
        m_pCornerView->setRowHidden(r, true);
    }
    for (int c = 2; c < m->columnCount(); ++c) {
        m_pColView->setColumnHidden(c, true);
        m_pCornerView->setColumnHidden(c, true);
    }
}

void FreezeTableWidget::HideCol(int col, bool hide)
{
    setColumnHidden(col, hide);
    m_pHeadView->setColumnHidden(col, hide);
    m_pColView->setColumnHidden(col, hide);
    m_pCornerView->setColumnHidden(col, hide);
}

void FreezeTableWidget::SetAllColWidth(int width)
{
    const int cols = model() ? model()->columnCount() : 0;
    for (int c = 0; c < cols; ++c)
        SetColWidth(c, width);
}

void FreezeTableWidget::SetColWidth(int col, int width)
{
    // A changed width of column 0 also reaches updateSectionWidth through the header's signal,
    // which refits the overlays.
    setColumnWidth(col, width);
    m_pHeadView->setColumnWidth(col, width);
    m_pColView->setColumnWidth(col, width);
    m_pCornerView->setColumnWidth(col, width);
}

void FreezeTableWidget::SetHeadFont(QFont font)
{
    m_pHeadView->setFont(font);
    m_pCornerView->setFont(font);
}

void FreezeTableWidget::SetAllFont(QFont font)
{
    setFont(font);
    m_pColView->setFont(font);
    SetHeadFont(font);
}

// Replaces the borderless sheet that init gave the overlays; a later SetModel puts that one back
// on them.
void FreezeTableWidget::SetStyleSheet(const QString& sheet)
{
    setStyleSheet(sheet);
    m_pHeadView->setStyleSheet(sheet);
    m_pColView->setStyleSheet(sheet);
    m_pCornerView->setStyleSheet(sheet);
}

void FreezeTableWidget::ClearHeadSpans()
{
    m_pHeadView->clearSpans();
}

void FreezeTableWidget::ClearSpans()
{
    clearSpans();
    m_pColView->clearSpans();
}

void FreezeTableWidget::SetHeadSpan(int row, int col, int rows, int cols)
{
    m_pHeadView->setSpan(row, col, rows, cols);
    m_pCornerView->setSpan(row, col, rows, cols);
    m_pColView->setSpan(row, col, rows, cols);
}

void FreezeTableWidget::SetSpan(int row, int col, int rows, int cols)
{
    m_pColView->setSpan(row, col, rows, cols);
}

void FreezeTableWidget::SetHeadNoSpan()
{
    QAbstractItemModel* m = model();
    if (!m)
        return;
    for (int r = 0; r < 2 && r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            // Setting 1 by 1 removes a span, and cells without one are skipped because Qt warns
            // about single-cell spans. The scan meets a span at its top left cell first, so the
            // cells it covered already read as 1 by 1 when their turn comes.
            if (m_pHeadView->rowSpan(r, c) != 1 || m_pHeadView->columnSpan(r, c) != 1)
                m_pHeadView->setSpan(r, c, 1, 1);
            if (m_pCornerView->rowSpan(r, c) != 1 || m_pCornerView->columnSpan(r, c) != 1)
                m_pCornerView->setSpan(r, c, 1, 1);
        }
    }
}

void FreezeTableWidget::ScrollToBottom()
{
    scrollToBottom();
    m_pColView->scrollToBottom();
}

void FreezeTableWidget::SetSelectionBehavior(QAbstractItemView::SelectionBehavior behavior)
{
    setSelectionBehavior(behavior);
    m_pColView->setSelectionBehavior(behavior);
}

// The heading and corner views keep the NoSelection mode set in Build.
void FreezeTableWidget::SetSelectionMode(QAbstractItemView::SelectionMode mode)
{
    setSelectionMode(mode);
    m_pColView->setSelectionMode(mode);
}

QStandardItem* FreezeTableWidget::GetItem(int row, int col)
{
    // Null without a model, with a model of another class, or for a cell that has no item. The
    // setters below then do nothing; they never create an item.
    QStandardItemModel* m = qobject_cast<QStandardItemModel*>(model());
    return m ? m->item(row, col) : nullptr;
}

QString FreezeTableWidget::GetItemText(int row, int col)
{
    QStandardItem* item = GetItem(row, col);
    if (!item)
        return QString();
    const QVariant v = item->data(Qt::DisplayRole);
    // Only values stored as strings are returned: the text "12.5" comes back, the number 12.5
    // gives an empty string.
    return v.type() == QVariant::String ? v.toString() : QString();
}

void FreezeTableWidget::SetItemText(int row, int col, QString text)
{
    QStandardItem* item = GetItem(row, col);
    if (item)
        item->setData(text, Qt::DisplayRole);
}

void FreezeTableWidget::SetItemFontColor(int row, int col, QColor color)
{
    QStandardItem* item = GetItem(row, col);
    if (item)
        item->setForeground(QBrush(color));
}

void FreezeTableWidget::SetItemBKColor(int row, int col, QColor color)
{
    QStandardItem* item = GetItem(row, col);
    if (item)
        item->setBackground(QBrush(color));
}

void FreezeTableWidget::SetHeadFontColor(QColor color)
{
    const int cols = model() ? model()->columnCount() : 0;
    // A model with fewer than two rows needs no check here, because GetItem returns null for the
    // absent ones. The colour is stored in the shared item, so one write serves every view that
    // shows the cell.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < cols; ++c)
            SetItemFontColor(r, c, color);
    }
}

void FreezeTableWidget::SetHeadBKColor(QColor color)
{
    const int cols = model() ? model()->columnCount() : 0;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < cols; ++c)
            SetItemBKColor(r, c, color);
    }
}

void FreezeTableWidget::SetHeadColor(QColor background, QColor text)
{
    SetHeadBKColor(background);
    SetHeadFontColor(text);
}

// Each view sizes columns through its own header, so all four need the same mode.
void FreezeTableWidget::SetResizeMode(QHeaderView::ResizeMode mode)
{
    horizontalHeader()->setSectionResizeMode(mode);
    m_pHeadView->horizontalHeader()->setSectionResizeMode(mode);
    m_pColView->horizontalHeader()->setSectionResizeMode(mode);
    m_pCornerView->horizontalHeader()->setSectionResizeMode(mode);
}
