#pragma once

#include "ROWTEXT.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class QPainter;
class QTimer;

// The painted, paged table of the main acquisition window (detail, summary
// and log pages): up to three header rows, any number of data rows, one page
// shown at a time, paged by touch (arrow boxes with press-and-hold repeat,
// dragging across the cells) and reporting double-clicked cells.
class CMyTable : public QWidget
{
    Q_OBJECT

public:
    explicit CMyTable(QWidget* parent = nullptr);
    ~CMyTable() override;

    void SetTextHead(int row, int col, QString text);
    void SetTextData(int row, int col, QString text, int bg, int pen);
    void ClearHead();
    void ClearData();
    void SetColorBgData(QColor color1, QColor color2, QColor color3, QColor color4);
    void SetColorTextData(QColor color1, QColor color2);
    void SetColorBgHead(QColor color);
    void SetColorTextHead(QColor color);
    void SetFontHead(int size);
    void SetFontData(int size);
    int GetRowsDataByHeight();
    void SetAutoNumRowAndCol(bool resetCol);
    void SetBeginColDefault();
    void SetBeginRow(int row);
    void SetBeginCol(int col);
    bool GetRowAndCol(QPoint pt, int& pageRow, int& pageCol, int& dataRow, int& dataCol);

    // Data rows, counted from 1: how many the table holds, one row's texts
    // and colours (an empty row outside), one cell's text, all rows.
    int RowCount() const { return m_vecRows.size(); }
    ROWTEXT Row(int row) const;
    QString CellText(int row, int col) const;
    QVector<ROWTEXT> Rows() const;
    // A row's texts as the table keeps them (equal blocks hold equal
    // texts; a copy shares the table's) and its two colour indexes.
    QByteArray RowBlock(int row);
    // The row holds block (the same one shared, or equal bytes).
    bool RowHolds(int row, const QByteArray& block) const;
    int RowBgColor(int row) const;
    int RowTextColor(int row) const;

    // A table of thousands of rows keeps texts only for a range of them (the
    // page last painted, or the rows last asked for): whenever it needs
    // others it takes the new range and has source write it with
    // SetTextData. Rows outside the range are counted and hold no texts.
    // Without a source every row's texts are kept.
    void SetRowSource(std::function<void(int first, int last)> source);
    // The table counts at least rows data rows (the new ones blank).
    void ExtendRows(int rows);
    bool HoldsRow(int row) const;

    // The owner reads m_nPageRows, m_nRows and m_nCols and writes
    // m_nFreezeCols, m_nMergeCols, m_nWideCol, m_nWideAdd and m_bDoubleClick.
    QVector<QString> m_vecHead1;
    QVector<QString> m_vecHead2;
    QVector<QString> m_vecHead3;
    int m_nHeadRows;
    int m_nCols;
    int m_nRows;
    int m_nFreezeCols;
    int m_nMergeCols;
    int m_nPageRows;
    int m_nPageCols;
    int m_nBeginRow;
    int m_nBeginCol;
    int m_nWideCol;
    int m_nWideAdd;
    bool m_bDoubleClick;

    // Geometry of the last paint, used by the touch handling.
    QRect DataRect() const { return m_rcData; }
    QRect TableRect() const { return m_rcTable; }
    QRect ArrowRectV() const { return m_rcArrowV; }
    QRect ArrowRectH() const { return m_rcArrowH; }
    int RowHeight() const { return m_nRowHeight; }
    int ColWidth() const { return m_nColWidth; }
    bool IsArrowHidden() const { return m_bHideArrow; }
    bool IsRepeating() const;
    int RepeatInterval() const;
    bool IsHideTimerActive() const;
    // The heading cells of the last paint, each with the text drawn in it.
    struct HeadCell
    {
        QRect rect;
        QString text;
    };
    const QVector<HeadCell>& HeadCells() const { return m_headCells; }
    QFont HeadFont() const { return m_fontHead; }

signals:
    void SetMouseClick(int dataRow, int dataCol, QString text);

public slots:
    void PageMoveLeft(int per = 1);
    void PageMoveRight(int per = 1);
    void PageMoveUp(int per = 1);
    void PageMoveDown(int per = 1);
    void PageMoveToTop();
    void PageMoveToBottom();
    void UpdateTime();
    void UpdateTimeHideArrow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int DataColOf(int pos) const;
    int ColLeft(int pos) const;
    int ColRight(int pos) const;
    int GridEnd() const;
    int ScrollPositions() const;
    int LastBeginCol() const;
    bool InDataArea(const QPoint& pt) const;
    bool InArrowBox(const QPoint& pt) const;
    void RememberTouch(const QPoint& pt);
    void StopRepeat();
    const QColor& BgColor(int index) const;
    const QPen& TextPen(int index) const;
    void Hold(int first, int last) const;
    void HoldRowPage(int row) const;

    void DrawRows(QPainter* p);
    void DrawGrid(QPainter* p);
    void DrawHead(QPainter* p);
    // One block of columns i..b (indices into positions) sharing a row-1
    // text, for a head of one, two or three rows.
    void DrawHeadBlock1(QPainter* p, const QVector<int>& positions, int i, int b);
    void DrawHeadBlock2(QPainter* p, const QVector<int>& positions, int i, int b);
    void DrawHeadBlock3(QPainter* p, const QVector<int>& positions, int i, int b);
    QString HeadText(const QVector<QString>& head, int pos) const;
    void DrawArrows(QPainter* p);
    void DrawTriangle(QPainter* p, int dir, const QRect& r, bool possible);
    void DrawHeadText(QPainter* p, const QRect& r, const QString& text);

    // A row of thousands of readings' tables: its texts in one block (see
    // CMyTable.cpp), so a long table costs one allocation per row; a cell
    // becomes a text only when it is drawn or asked for.
    struct CPackedRow
    {
        QByteArray cells;
        int nBgColor = 0;
        int nTextColor = 0;
    };
    QVector<CPackedRow> m_vecRows;
    int m_nLastWritten = 0; // the row last written, kept at its exact size once another one is
    std::function<void(int, int)> m_rowSource;
    int m_nHeldFirst = 1;
    int m_nHeldLast = 0;
    bool m_bFilling = false;

    QFont m_fontHead;
    QVector<HeadCell> m_headCells;
    QFont m_fontData;
    QColor m_colorBgData[4];
    QColor m_colorTextData[2];
    QPen m_penTextData[2];
    QColor m_colorBgHead;
    QColor m_colorTextHead;
    QPen m_penTextHead;
    QPen m_penGrid;
    QRect m_rcWidget;
    QRect m_rcTable;
    QRect m_rcHead;
    QRect m_rcData;
    int m_nRowHeight;
    int m_nColWidth;
    QRect m_rcArrowV;
    QRect m_rcArrowH;
    bool m_bCanLeft;
    bool m_bCanRight;
    bool m_bCanUp;
    bool m_bCanDown;
    bool m_bHideArrow;
    int m_nArrowSize;
    bool m_bAutoHide;
    QTimer* m_pTimerRepeat;
    QTimer* m_pTimerHide;
    int m_nRepeatDir;
    QPoint m_ptLast;
    int m_nLastPageRow;
    int m_nLastPageCol;
    int m_nLastDataRow;
    int m_nLastDataCol;
};
