/*
 * Declares a table view that fronts three further views, so one call can address the whole
 * composite. The capitalised setters are separate from Qt's lower-case ones: C++ names are
 * case-sensitive, so SetSpan neither overrides nor hides the inherited setSpan, which acts on this
 * view alone. Qt itself enters through the virtual overrides and through the two resize slots.
 */
#pragma once

#include <QHeaderView>
#include <QTableView>

class QAbstractItemModel;
class QDialog;
class QStandardItem;

// A table view that keeps two header rows, two leading columns and their
// corner in place by laying three table views over its edges. The main
// window's form holds two of them, hidden; the painted CMyTable shows the data.
class FreezeTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit FreezeTableWidget(QWidget* parent);
    explicit FreezeTableWidget(QDialog* parent);
    // Passing a literal nullptr is ambiguous among the three one-pointer constructors, so cast it
    // to the type meant.
    explicit FreezeTableWidget(QAbstractItemModel* model);
    ~FreezeTableWidget() override;

    void SetModel(QAbstractItemModel* model);
    void SetType(int type);
    void HideHeaderCols();
    void HideCol(int col, bool hide);
    void SetAllColWidth(int width);
    void SetColWidth(int col, int width);
    void SetHeadFont(QFont font);
    void SetAllFont(QFont font);
    void SetStyleSheet(const QString& sheet);
    void ClearHeadSpans();
    void ClearSpans();
    void SetHeadSpan(int row, int col, int rows, int cols);
    void SetSpan(int row, int col, int rows, int cols);
    void SetHeadNoSpan();
    void ScrollToBottom();
    void SetSelectionBehavior(QAbstractItemView::SelectionBehavior behavior);
    void SetSelectionMode(QAbstractItemView::SelectionMode mode);
    // QStandardItem belongs to QStandardItemModel, whereas SetModel accepts any
    // QAbstractItemModel.
    QStandardItem* GetItem(int row, int col);
    QString GetItemText(int row, int col);
    void SetItemText(int row, int col, QString text);
    void SetItemFontColor(int row, int col, QColor color);
    void SetItemBKColor(int row, int col, QColor color);
    void SetHeadFontColor(QColor color);
    void SetHeadBKColor(QColor color);
    void SetHeadColor(QColor background, QColor text);
    void SetResizeMode(QHeaderView::ResizeMode mode);

    QTableView* HeadView() const { return m_pHeadView; }
    QTableView* ColView() const { return m_pColView; }
    QTableView* CornerView() const { return m_pCornerView; }

    // Qt also calls this itself, for instance when keyboard movement changes the current cell.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    // The parameters match QHeaderView::sectionResized; logicalIndex keeps naming the same column
    // even after sections are moved.
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);

private:
    void Build();
    void init();
    void updateFrozenTableGeometry();

    int m_nType;
    QTableView* m_pHeadView;
    QTableView* m_pColView;
    QTableView* m_pCornerView;
    int m_nFreezeRows;
    int m_nFreezeCols;
};
