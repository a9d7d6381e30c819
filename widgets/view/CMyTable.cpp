/*
 * Keeps a scrolling table as packed text rows and paints one page of it, with frozen and merged
 * columns, a heading of one to three rows, and arrow boxes for paging. Setters fill the rows;
 * presses, drags and the repeat timer move m_nBeginRow or m_nBeginCol and repaint. The paint works
 * out the page size and the rectangles that the next touch is tested against, so touches before
 * the first paint hit nothing. With a row source, the texts of one range of rows are kept and Hold
 * asks the source for others. Headings come before data, since a cell beyond the known columns is
 * refused.
 */
#include "CMyTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QTimer>

#include <cstring>

namespace {
// A held arrow moves the table at once, then waits 500 ms plus one 100 ms tick for its first
// repeat, because the first timeout just switches the timer over.
const int kRepeatFirstMs = 500;
const int kRepeatMs = 100;
const int kHideMs = 3000;
// Not the drawn sizes: they decide how many rows and columns a page gets, and the paint divides
// the real space among those.
const int kRowPixels = 25;
const int kColPixels = 65;

// A box is hit strictly inside its rectangle.
bool StrictlyInside(const QRect& r, const QPoint& pt)
{
    // A hidden arrow box has a null rectangle and so takes no hit; the border pixels of a shown
    // one count as outside.
    return !r.isNull() && pt.x() > r.left() && pt.x() < r.right() && pt.y() > r.top() && pt.y() < r.bottom();
}
} // namespace

namespace {
// A row's texts in one block: the number of cells and each cell's length in
// bytes (16 bits each, in the machine's order), then the cells' UTF-8 bytes
// one after another.
quint16 get16(const QByteArray& b, int at)
{
    // Going through memcpy keeps the read free of the alignment and aliasing rules that a cast
    // pointer into a byte array would have to meet.
    quint16 v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

void put16(QByteArray& b, int at, int v)
{
    const quint16 w = quint16(v);
    std::memcpy(b.data() + at, &w, 2);
}

int cellCount(const QByteArray& b)
{
    // A block shorter than its own count field, such as an empty array, counts as having no cells.
    return b.size() < 2 ? 0 : get16(b, 0);
}

QByteArray emptyCells(int n)
{
    // Zero bytes already mean n empty cells in the length table, so the count is the one field
    // left to write.
    QByteArray b(2 + 2 * n, '\0');
    put16(b, 0, n);
    return b;
}

// Grows the row to n cells, the new ones empty.
void growCells(QByteArray& b, int n)
{
    const int old = cellCount(b);
    if (b.size() < 2)
        b = emptyCells(0);
    if (n <= old)
        return;
    // New length fields go in at the end of the length table, which pushes the text bytes along
    // unchanged. Growing from 2 to 3 cells inserts 2 bytes at offset 2 + 4 = 6.
    b.insert(2 + 2 * old, QByteArray(2 * (n - old), '\0'));
    put16(b, 0, n);
}

// No positions are stored, so the lengths of the cells before this one are added up. With lengths
// 2, 0 and 1 the texts start at 8 and the third cell at 8 + 2 + 0 = 10. The caller must have
// checked the index.
int cellOffset(const QByteArray& b, int index)
{
    const int n = cellCount(b);
    int at = 2 + 2 * n;
    for (int k = 0; k < index; ++k)
        at += get16(b, 2 + 2 * k);
    return at;
}

void setCell(QByteArray& b, int index, const QString& text)
{
    if (index < 0 || index >= cellCount(b))
        return;
    QString t = text;
    QByteArray bytes = t.toUtf8();
    // A length field holds at most 65535, so a longer text loses characters from its end until its
    // UTF-8 form fits.
    while (bytes.size() > 0xFFFF) {
        t.chop(1);
        bytes = t.toUtf8();
    }
    // The offset and old length are read before the length field changes; replace then shifts the
    // later cells, whose lengths stay valid. Writing detaches the block, so a blank shared with
    // other rows is left as it was.
    const int at = cellOffset(b, index);
    b.replace(at, get16(b, 2 + 2 * index), bytes);
    put16(b, 2 + 2 * index, bytes.size());
}

QString cellText(const QByteArray& b, int index)
{
    if (index < 0 || index >= cellCount(b))
        return QString();
    return QString::fromUtf8(b.constData() + cellOffset(b, index), get16(b, 2 + 2 * index));
}
} // namespace

CMyTable::CMyTable(QWidget* parent)
    : QWidget(parent), m_nHeadRows(1), m_nCols(3), m_nRows(15), m_nFreezeCols(0), m_nMergeCols(0),
      m_nPageRows(15), m_nPageCols(3), m_nBeginRow(1), m_nBeginCol(1), m_nWideCol(2), m_nWideAdd(0),
      m_bDoubleClick(true), m_fontHead(QStringLiteral("yaheikr"), 17, QFont::Normal),
      m_fontData(QStringLiteral("yaheikr"), 15, QFont::Normal), m_colorBgHead(255, 255, 255),
      m_colorTextHead(0, 0, 0), m_penTextHead(QColor(0, 0, 0)), m_penGrid(QColor(0, 0, 0)), m_nRowHeight(0),
      m_nColWidth(0), m_bCanLeft(true), m_bCanRight(true), m_bCanUp(true), m_bCanDown(true),
      m_bHideArrow(false), m_nArrowSize(25), m_bAutoHide(true), m_nRepeatDir(3), m_nLastPageRow(0),
      m_nLastPageCol(0), m_nLastDataRow(0), m_nLastDataCol(0)
{
    m_colorBgData[0] = QColor(255, 255, 255);
    m_colorBgData[1] = QColor(240, 240, 255);
    m_colorBgData[2] = QColor(255, 255, 255);
    m_colorBgData[3] = QColor(240, 240, 255);
    m_colorTextData[0] = QColor(0, 0, 255);
    m_colorTextData[1] = QColor(255, 0, 0);
    m_penTextData[0] = QPen(m_colorTextData[0]);
    m_penTextData[1] = QPen(m_colorTextData[1]);

    // The hide timer runs from the start, so untouched arrows vanish after three seconds. The
    // repeat timer stays unconnected until a press on an arrow gives it a slot.
    m_pTimerRepeat = new QTimer(this);
    m_pTimerHide = new QTimer(this);
    connect(m_pTimerHide, &QTimer::timeout, this, &CMyTable::UpdateTimeHideArrow);
    m_pTimerHide->start(kHideMs);
}

CMyTable::~CMyTable()
{
    // Deleting a child takes it off its parent's list, so QObject's own clean-up does not delete
    // the timers a second time.
    delete m_pTimerRepeat;
    delete m_pTimerHide;
}

// ---- texts, colours, fonts ----

void CMyTable::SetTextHead(int row, int col, QString text)
{
    // Writing row 2 or 3 also sets the heading height to that number, so the last such call
    // decides it; row 1 leaves the height alone. A column beyond the known ones widens the table
    // for the data as well.
    if (col < 1)
        return;
    QVector<QString>* head = nullptr;
    switch (row) {
    case 1:
        head = &m_vecHead1;
        break;
    case 2:
        head = &m_vecHead2;
        m_nHeadRows = 2;
        break;
    case 3:
        head = &m_vecHead3;
        m_nHeadRows = 3;
        break;
    default:
        return;
    }
    while (head->size() < col)
        head->append(QString());
    (*head)[col - 1] = text;
    if (col > m_nCols)
        m_nCols = col;
}

void CMyTable::SetTextData(int row, int col, QString text, int bg, int pen)
{
    // Rows and columns count from 1; anything else names no cell.
    if (col > m_nCols || col < 1 || row < 1)
        return;
    if (m_bFilling && row > m_vecRows.size())
        return; // a source fills what the table counts
    // Missing rows up to the target are added as copies of one blank and share its bytes until
    // they are written. Writing row 10 of an empty table creates rows 1 to 10.
    if (m_vecRows.size() < row) {
        CPackedRow blank;
        blank.cells = emptyCells(m_nCols);
        while (m_vecRows.size() < row)
            m_vecRows.append(blank);
    }
    m_nRows = m_vecRows.size();
    // A row outside the kept range is counted but gets neither text nor colours; the source writes
    // it when it is needed.
    if (!HoldsRow(row))
        return;
    // When writing moves on to another row, the previous one gives back the spare capacity its
    // edits left behind.
    if (m_nLastWritten != row && m_nLastWritten >= 1 && m_nLastWritten <= m_vecRows.size()) {
        QByteArray& last = m_vecRows[m_nLastWritten - 1].cells;
        if (last.isDetached())
            last.squeeze();
    }
    m_nLastWritten = row;
    CPackedRow& target = m_vecRows[row - 1];
    // A row may have been packed while the table had fewer columns. It is widened first, or
    // setCell would ignore the text.
    growCells(target.cells, m_nCols);
    setCell(target.cells, col - 1, text);
    // A negative colour index keeps the row's present colour, so further cells can be written
    // without restating it.
    if (bg >= 0)
        target.nBgColor = bg;
    if (pen >= 0)
        target.nTextColor = pen;
    m_nRows = m_vecRows.size();
}

ROWTEXT CMyTable::Row(int row) const
{
    // This may run the row source and change the packed row, so it comes before the row is read.
    HoldRowPage(row);
    ROWTEXT r;
    if (row < 1 || row > m_vecRows.size())
        return r;
    const CPackedRow& p = m_vecRows[row - 1];
    const int n = cellCount(p.cells);
    r.vecText.reserve(n);
    for (int k = 0; k < n; ++k)
        r.vecText.append(cellText(p.cells, k));
    r.nBgColor = p.nBgColor;
    r.nTextColor = p.nTextColor;
    return r;
}

QString CMyTable::CellText(int row, int col) const
{
    HoldRowPage(row);
    if (row < 1 || row > m_vecRows.size())
        return QString();
    return cellText(m_vecRows[row - 1].cells, col - 1);
}

QVector<ROWTEXT> CMyTable::Rows() const
{
    // The kept range has no gaps, so holding the first and last rows means holding them all.
    // Fetching everything once avoids that Row() below asks the source page by page, dropping each
    // page for the next.
    if (m_rowSource && !m_vecRows.isEmpty() && !(HoldsRow(1) && HoldsRow(m_vecRows.size())))
        Hold(1, m_vecRows.size());
    QVector<ROWTEXT> rows;
    rows.reserve(m_vecRows.size());
    for (int r = 1; r <= m_vecRows.size(); ++r)
        rows.append(Row(r));
    return rows;
}

QByteArray CMyTable::RowBlock(int row)
{
    // The returned block shares its bytes with the row. Neither this method nor RowHolds fetches
    // from the source, so a row that is not kept is seen as its blank block.
    if (row < 1 || row > m_vecRows.size())
        return QByteArray();
    // At its exact size before it is shared: squeezing a shared block
    // later would copy it.
    QByteArray& cells = m_vecRows[row - 1].cells;
    if (cells.isDetached())
        cells.squeeze();
    return cells;
}

bool CMyTable::RowHolds(int row, const QByteArray& block) const
{
    if (row < 1 || row > m_vecRows.size())
        return false;
    const QByteArray& cells = m_vecRows[row - 1].cells;
    // Equal pointers mean the block is still shared and settle the answer without comparing bytes.
    // A separately built block with the same bytes also counts as held.
    return cells.constData() == block.constData() || cells == block;
}

int CMyTable::RowBgColor(int row) const
{
    return row >= 1 && row <= m_vecRows.size() ? m_vecRows[row - 1].nBgColor : 0;
}

int CMyTable::RowTextColor(int row) const
{
    return row >= 1 && row <= m_vecRows.size() ? m_vecRows[row - 1].nTextColor : 0;
}

void CMyTable::SetRowSource(std::function<void(int first, int last)> source)
{
    // Installing a source does not call it: rows of the present page keep the texts they have,
    // while the others share one blank and keep their colours. An empty function ends the
    // arrangement; rows blanked before then stay blank.
    m_rowSource = std::move(source);
    if (!m_rowSource)
        return;
    // From now on only the page is kept.
    const int first = qMax(1, m_nBeginRow);
    const int last = first + m_nPageRows - 1;
    const QByteArray blank = emptyCells(m_nCols);
    for (int r = 1; r <= m_vecRows.size(); ++r)
        if (r < first || r > last)
            m_vecRows[r - 1].cells = blank;
    m_nHeldFirst = first;
    m_nHeldLast = last;
}

void CMyTable::ExtendRows(int rows)
{
    // Adds counted blank rows, so the page can scroll to them before their texts are fetched. It
    // does not shrink the table, and during a fill it does nothing, because the row count must
    // stand still then.
    if (m_bFilling || rows <= m_vecRows.size())
        return;
    CPackedRow blank;
    blank.cells = emptyCells(m_nCols);
    while (m_vecRows.size() < rows)
        m_vecRows.append(blank);
    m_nRows = m_vecRows.size();
}

bool CMyTable::HoldsRow(int row) const
{
    // Without a source every row counts as kept, so writes are accepted anywhere.
    return !m_rowSource || (row >= m_nHeldFirst && row <= m_nHeldLast);
}

// Takes first..last as the rows kept: the texts of the others are dropped
// (one blank block shared by all) and the source writes the new ones.
void CMyTable::Hold(int first, int last) const
{
    // m_bFilling keeps a source that reads the table while writing from starting another fill
    // inside its own.
    if (!m_rowSource || m_bFilling)
        return;
    first = qMax(1, first);
    last = qMax(first, last);
    // The same range again needs no source call, so repainting an unmoved page costs no fetch.
    if (first == m_nHeldFirst && last == m_nHeldLast)
        return;
    // The texts are what the table shows, not what it is; a const reader
    // that needs rows not kept has them written first.
    CMyTable* self = const_cast<CMyTable*>(this);
    const QByteArray blank = emptyCells(m_nCols);
    // Rows outside the old range are blank already, so the walk covers that range alone, cut to
    // the rows that still exist.
    const int end = qMin(m_nHeldLast, m_vecRows.size());
    for (int r = qMax(1, m_nHeldFirst); r <= end; ++r)
        if (r < first || r > last)
            self->m_vecRows[r - 1].cells = blank;
    // The new range must be set before the source runs, because SetTextData drops writes outside
    // it. Going from rows 1..15 to 2..16 blanks row 1 and asks for all of 2..16, the overlap
    // included.
    self->m_nHeldFirst = first;
    self->m_nHeldLast = last;
    self->m_bFilling = true;
    m_rowSource(first, last);
    self->m_bFilling = false;
}

// The page beginning at row, unless row is kept already.
void CMyTable::HoldRowPage(int row) const
{
    if (m_rowSource && row >= 1 && row <= m_vecRows.size() && !HoldsRow(row))
        Hold(row, row + qMax(1, m_nPageRows) - 1);
}

void CMyTable::ClearHead()
{
    m_vecHead1.clear();
    m_vecHead2.clear();
    m_vecHead3.clear();
    // Until SetTextHead widens the table again, SetTextData refuses columns above 1. The heading
    // height is not reset here.
    m_nCols = 1;
}

void CMyTable::ClearData()
{
    m_vecRows.clear();
    m_nLastWritten = 0;
}

void CMyTable::SetColorBgData(QColor color1, QColor color2, QColor color3, QColor color4)
{
    m_colorBgData[0] = color1;
    m_colorBgData[1] = color2;
    m_colorBgData[2] = color3;
    m_colorBgData[3] = color4;
}

void CMyTable::SetColorTextData(QColor color1, QColor color2)
{
    m_colorTextData[0] = color1;
    m_colorTextData[1] = color2;
    // Painting takes the pens, so they are rebuilt together with the colours.
    m_penTextData[0] = QPen(color1);
    m_penTextData[1] = QPen(color2);
}

void CMyTable::SetColorBgHead(QColor color)
{
    m_colorBgHead = color;
}

void CMyTable::SetColorTextHead(QColor color)
{
    m_colorTextHead = color;
    m_penTextHead = QPen(color);
}

void CMyTable::SetFontHead(int size)
{
    m_fontHead = QFont(QStringLiteral("yaheikr"), size, QFont::Normal);
}

void CMyTable::SetFontData(int size)
{
    m_fontData = QFont(QStringLiteral("yaheikr"), size, QFont::Normal);
}

const QColor& CMyTable::BgColor(int index) const
{
    // Colour indices are stored with the rows unchecked and clamped here on use: 7 gives the last
    // of the four entries.
    return m_colorBgData[qBound(0, index, 3)];
}

const QPen& CMyTable::TextPen(int index) const
{
    return m_penTextData[qBound(0, index, 1)];
}

// ---- page arithmetic ----

int CMyTable::GetRowsDataByHeight()
{
    const int h = height();
    // The smallest n from 2 up with h / n <= 25 is h / 26 + 1.
    const int n = h <= kRowPixels ? 1 : qMax(2, h / (kRowPixels + 1) + 1);
    // For a height of 400, n is 400 / 26 + 1 = 16; one heading row and the further row taken off
    // leave 14 data rows. The outer qMax keeps one row on a widget too small for any.
    return qMax(1, n - m_nHeadRows - 1);
}

void CMyTable::SetAutoNumRowAndCol(bool resetCol)
{
    m_nPageRows = GetRowsDataByHeight();
    const int w = width() - 2;
    if (m_nCols <= 1) {
        m_nPageCols = qMax(1, m_nCols);
    } else {
        // The largest v with w / v > 65, that is w / v >= 66.
        const int fit = w > 0 ? w / (kColPixels + 1) : 0;
        // With 600 usable pixels fit is 9, since 600 / 9 = 66 is wide enough and 600 / 10 = 60 is
        // not. A table of 12 columns then shows 9 at a time, one of 5 shows all 5.
        const int v = qMin(m_nCols, fit);
        m_nPageCols = v >= 2 ? v : 1;
    }
    if (resetCol)
        m_nBeginCol = m_nFreezeCols + 1;
}

void CMyTable::SetBeginColDefault()
{
    m_nBeginCol = m_nFreezeCols + 1;
}

int CMyTable::ScrollPositions() const
{
    return m_nPageCols - m_nFreezeCols;
}

int CMyTable::LastBeginCol() const
{
    // First scrolling column of the last page. With 12 columns, 9 on the page and 1 frozen, 8
    // positions scroll and the result is 12 - 8 + 1 = 5, which shows 5 to 12. A table that fits
    // gives the column after the frozen ones.
    return qMax(m_nFreezeCols + 1, m_nCols - ScrollPositions() + 1);
}

void CMyTable::PageMoveUp(int per)
{
    // Clamped before the comparison, so a step up from the first row changes nothing and causes no
    // repaint.
    const int begin = qMax(1, m_nBeginRow - per);
    if (begin != m_nBeginRow) {
        m_nBeginRow = begin;
        repaint();
    }
}

void CMyTable::PageMoveDown(int per)
{
    if (m_nRows < m_nPageRows) {
        m_nBeginRow = 1;
        return;
    }
    if (m_vecRows.isEmpty())
        return;
    int begin = m_nBeginRow + per;
    // A step beyond the end is pulled back until the last page is full. With 40 rows and 15 on the
    // page, 20 + 15 = 35 becomes 26, which shows 26 to 40.
    if (begin + m_nPageRows > m_nRows)
        begin = m_nRows - m_nPageRows + 1;
    if (begin < 1)
        begin = 1;
    if (begin != m_nBeginRow) {
        m_nBeginRow = begin;
        repaint();
    }
}

void CMyTable::PageMoveToTop()
{
    m_nBeginRow = 1;
    repaint();
}

void CMyTable::PageMoveToBottom()
{
    m_nBeginRow = qMax(1, m_nRows - m_nPageRows + 1);
    repaint();
}

void CMyTable::SetBeginRow(int row)
{
    // Numbers outside the table are ignored rather than clamped, so a drag past the first row
    // leaves the page where it is.
    if (row < 1 || row == m_nBeginRow || row > m_nRows)
        return;
    if (m_nRows < m_nPageRows) {
        m_nBeginRow = 1;
        return;
    }
    int begin;
    if (row + m_nPageRows <= m_nRows)
        begin = row;
    else
        begin = qMax(1, m_vecRows.size() + 1 - m_nPageRows);
    if (begin != m_nBeginRow) {
        m_nBeginRow = begin;
        repaint();
    }
}

void CMyTable::PageMoveLeft(int per)
{
    const int begin = qMax(m_nFreezeCols + 1, m_nBeginCol - per);
    if (begin != m_nBeginCol) {
        m_nBeginCol = begin;
        repaint();
    }
}

void CMyTable::PageMoveRight(int per)
{
    if (m_vecRows.isEmpty())
        return;
    // However large the step, the page goes no further than LastBeginCol, where the last column
    // stands at its right end.
    const int next = m_nBeginCol + per;
    const int begin = next + ScrollPositions() + 1 <= m_nCols ? next : LastBeginCol();
    if (begin != m_nBeginCol) {
        m_nBeginCol = begin;
        repaint();
    }
}

void CMyTable::SetBeginCol(int col)
{
    if (col < 1 || col == m_nBeginCol || (!m_vecRows.isEmpty() && col > m_nCols))
        return;
    int begin;
    // A frozen column cannot be scrolled to, so asking for one goes to the first scrolling column.
    if (col <= m_nFreezeCols)
        begin = m_nFreezeCols + 1;
    else if (col + ScrollPositions() <= m_nCols)
        begin = col;
    else
        begin = LastBeginCol();
    if (begin != m_nBeginCol) {
        m_nBeginCol = begin;
        repaint();
    }
}

// ---- geometry of the page ----

int CMyTable::DataColOf(int pos) const
{
    // Positions count across the page from 1. With 1 frozen column and m_nBeginCol 5, position 1
    // is column 1, position 2 is column 5 and position 3 is column 6.
    return pos <= m_nFreezeCols ? pos : m_nBeginCol + pos - m_nFreezeCols - 1;
}

int CMyTable::ColLeft(int pos) const
{
    // The extra width belongs to a page position, not to a data column. With width 60, table left
    // 1 and 30 extra pixels at position 2, that position runs from 61 to 151 and position 3 starts
    // at the same 151, so neighbours share a grid line.
    return m_rcTable.left() + (pos - 1) * m_nColWidth + (pos > m_nWideCol ? m_nWideAdd : 0);
}

int CMyTable::ColRight(int pos) const
{
    return m_rcTable.left() + pos * m_nColWidth + (pos >= m_nWideCol ? m_nWideAdd : 0);
}

int CMyTable::GridEnd() const
{
    // Column widths are rounded down, so the cells can end a few pixels short of the space given
    // to them; fills and lines stop here instead of at the table's edge.
    return m_rcTable.left() + m_nWideAdd + m_nPageCols * m_nColWidth;
}

bool CMyTable::InDataArea(const QPoint& pt) const
{
    if (m_rcData.isNull())
        return false;
    // Down to the table's bottom: the left/right arrow box lies below the rows.
    return pt.x() >= m_rcData.left() && pt.y() >= m_rcData.top() && pt.x() <= m_rcData.right() + 1 &&
           pt.y() <= qMax(m_rcData.bottom(), m_rcTable.bottom()) + 1;
}

bool CMyTable::InArrowBox(const QPoint& pt) const
{
    return StrictlyInside(m_rcArrowV, pt) || StrictlyInside(m_rcArrowH, pt);
}

bool CMyTable::GetRowAndCol(QPoint pt, int& pageRow, int& pageCol, int& dataRow, int& dataCol)
{
    // Outside the data area the outputs stay as the caller set them. Inside it, a page row or
    // column of 0 means that the point lies on no cell; the data numbers name a cell when the
    // result is true.
    if (!InDataArea(pt))
        return false;
    pageRow = 0;
    const int dy = pt.y() - m_rcData.top();
    if (m_nRowHeight > 0 && dy >= 0) {
        const int r = dy / m_nRowHeight + 1;
        if (r >= 1 && r <= m_nPageRows)
            pageRow = r;
    }
    pageCol = 0;
    const int dx = pt.x() - m_rcTable.left();
    const int w = m_nColWidth;
    for (int c = 1; c <= m_nPageCols; ++c) {
        int from = (c - 1) * w;
        int to = c * w;
        // The same widening as in ColLeft and ColRight, measured from the table's left. With width
        // 60 and 30 extra pixels at position 2, that position covers 60 to 149, so a distance of
        // 125 falls into it.
        if (c == m_nWideCol) {
            to += m_nWideAdd;
        } else if (c > m_nWideCol) {
            from += m_nWideAdd;
            to += m_nWideAdd;
        }
        if (dx >= from && dx < to) {
            pageCol = c;
            break;
        }
    }
    dataRow = m_nBeginRow + pageRow - 1;
    dataCol = pageCol <= m_nFreezeCols ? pageCol : m_nBeginCol + pageCol - m_nFreezeCols - 1;
    return pageRow != 0 && pageCol != 0;
}

// ---- touch ----

bool CMyTable::IsRepeating() const
{
    return m_pTimerRepeat->isActive();
}

int CMyTable::RepeatInterval() const
{
    return m_pTimerRepeat->interval();
}

bool CMyTable::IsHideTimerActive() const
{
    return m_pTimerHide->isActive();
}

void CMyTable::RememberTouch(const QPoint& pt)
{
    m_ptLast = pt;
    // The result is not needed: a point outside the data area leaves zeros, and a data column of 0
    // tells mouseMoveEvent that there is no start to drag from.
    int pageRow = 0;
    int pageCol = 0;
    int dataRow = 0;
    int dataCol = 0;
    GetRowAndCol(pt, pageRow, pageCol, dataRow, dataCol);
    m_nLastPageRow = pageRow;
    m_nLastPageCol = pageCol;
    m_nLastDataRow = dataRow;
    m_nLastDataCol = dataCol;
}

void CMyTable::StopRepeat()
{
    // Stopping alone is not enough. UpdateTime connects a new lambda for each hold, and without
    // the disconnect these would add up until one tick paged several times.
    m_pTimerRepeat->stop();
    disconnect(m_pTimerRepeat, &QTimer::timeout, nullptr, nullptr);
}

void CMyTable::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->pos();
    if (!InDataArea(pt))
        return;
    // The arrows must not vanish under a resting finger; with m_bAutoHide the release starts the
    // countdown again.
    m_pTimerHide->stop();
    // While the boxes are hidden their area is ordinary table: the press marks where a drag
    // starts, and the release brings the arrows back.
    if (m_bHideArrow) {
        RememberTouch(pt);
        return;
    }
    bool stepped = true;
    if (StrictlyInside(m_rcArrowV, pt)) {
        // The box is split at half its height, where DrawArrows puts the dividing line.
        if (pt.y() < m_rcArrowV.top() + m_rcArrowV.height() / 2) {
            m_nRepeatDir = 2;
            PageMoveUp(1);
        } else {
            m_nRepeatDir = 3;
            PageMoveDown(1);
        }
    } else if (StrictlyInside(m_rcArrowH, pt)) {
        if (pt.x() < m_rcArrowH.left() + m_rcArrowH.width() / 2) {
            m_nRepeatDir = 0;
            PageMoveLeft(1);
        } else {
            m_nRepeatDir = 1;
            PageMoveRight(1);
        }
    } else {
        stepped = false;
    }
    if (stepped) {
        // The first step is already made. The timer is wired afresh, so that UpdateTime is its one
        // receiver when the delay ends.
        StopRepeat();
        connect(m_pTimerRepeat, &QTimer::timeout, this, &CMyTable::UpdateTime);
        m_pTimerRepeat->start(kRepeatFirstMs);
    } else {
        RememberTouch(pt);
    }
}

void CMyTable::UpdateTime()
{
    // Runs once for each hold, at the end of the first delay. It replaces its own connection by
    // the paging call, which then fires every 100 ms with that method's default step until the
    // release.
    StopRepeat();
    switch (m_nRepeatDir) {
    case 0:
        connect(m_pTimerRepeat, &QTimer::timeout, this, [this] { PageMoveLeft(); });
        break;
    case 1:
        connect(m_pTimerRepeat, &QTimer::timeout, this, [this] { PageMoveRight(); });
        break;
    case 2:
        connect(m_pTimerRepeat, &QTimer::timeout, this, [this] { PageMoveUp(); });
        break;
    default:
        connect(m_pTimerRepeat, &QTimer::timeout, this, [this] { PageMoveDown(); });
        break;
    }
    m_pTimerRepeat->start(kRepeatMs);
}

void CMyTable::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    // Wherever the finger is lifted, the repeat ends: a finger that slides off
    // the arrow box must not leave the table paging on its own.
    StopRepeat();
    setCursor(Qt::ArrowCursor);
    // On a page with nothing to scroll, the repaint sets the flag again in DrawArrows.
    if (m_bHideArrow) {
        m_bHideArrow = false;
        repaint();
    }
    if (m_bAutoHide)
        m_pTimerHide->start(kHideMs);
}

void CMyTable::UpdateTimeHideArrow()
{
    // A QTimer goes on firing unless it is made single-shot, so it is stopped to act once.
    m_pTimerHide->stop();
    m_bHideArrow = true;
    repaint();
}

void CMyTable::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (!InDataArea(pt))
        return;
    if (!m_bHideArrow && InArrowBox(pt))
        return;
    setCursor(Qt::OpenHandCursor);
    int pageRow = 0;
    int pageCol = 0;
    int dataRow = 0;
    int dataCol = 0;
    const bool located = GetRowAndCol(pt, pageRow, pageCol, dataRow, dataCol);
    // The table follows the finger. Moving from page row 5 to 3 with m_nBeginRow 10 asks for 12,
    // and row 14, which was under the finger, is under it again. Both begins are read first,
    // because each setter may repaint at once.
    if (located && m_nLastDataCol != 0) {
        const int beginRow = m_nBeginRow;
        const int beginCol = m_nBeginCol;
        SetBeginRow(beginRow + m_nLastPageRow - pageRow);
        SetBeginCol(beginCol + m_nLastPageCol - pageCol);
    }
    m_ptLast = pt;
    // The new position becomes the start for the next move, so a distance already scrolled is not
    // counted twice.
    m_nLastPageRow = pageRow;
    m_nLastPageCol = pageCol;
    m_nLastDataRow = dataRow;
    m_nLastDataCol = dataCol;
}

void CMyTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_bDoubleClick)
        return;
    const QPoint pt = event->pos();
    if (!InDataArea(pt))
        return;
    if (!m_bHideArrow && InArrowBox(pt))
        return;
    int pageRow = 0;
    int pageCol = 0;
    int dataRow = 0;
    int dataCol = 0;
    if (!GetRowAndCol(pt, pageRow, pageCol, dataRow, dataCol))
        return;
    // A row that is not kept has a blank block, so its page is fetched before its cells are
    // counted and read.
    HoldRowPage(dataRow);
    if (dataRow < 1 || dataRow > m_vecRows.size())
        return;
    if (dataCol < 1 || dataCol > cellCount(m_vecRows[dataRow - 1].cells))
        return;
    emit SetMouseClick(dataRow, dataCol, CellText(dataRow, dataCol));
}

// ---- painting ----

void CMyTable::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);

    // A new width changes how many columns fit, so scrolling goes back to the first column after
    // the frozen ones. The first paint takes this way too, because m_rcWidget is still null.
    if (m_rcWidget.isNull() || width() != m_rcWidget.width()) {
        m_rcWidget = QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1));
        m_rcTable = QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2));
        SetAutoNumRowAndCol(true);
    } else {
        // A height change alone also moves the table's bottom; the first
        // scrolling column stays where it was.
        if (height() != m_rcWidget.height()) {
            m_rcWidget = QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1));
            m_rcTable = QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2));
        }
        SetAutoNumRowAndCol(false);
    }

    painter.fillRect(m_rcWidget, m_colorBgData[0]);
    painter.fillRect(m_rcTable, m_colorBgData[0]);

    const int pageCols = qMax(1, m_nPageCols);
    m_nArrowSize = 25;
    // The arrow boxes get a strip of their own beside and below the cells, so
    // that they never cover a reading: a column on the right while the page
    // can move up or down, a band at the bottom while it can move sideways.
    const bool vertical = m_nBeginRow > 1 || qMax(1, m_nBeginRow) + m_nPageRows <= m_nRows;
    const bool horizontal =
        m_nBeginCol > m_nFreezeCols + 1 || m_nBeginCol + m_nPageCols - m_nFreezeCols <= m_nCols;
    // Both flags go by the page position and not by m_bHideArrow, so the cells do not shift when
    // the arrows vanish. DrawArrows repeats the same tests for its boxes; change them together, or
    // a box could cover cells.
    const int arrowColumn = vertical ? m_nArrowSize + 1 : 0;
    const int arrowBand = horizontal ? m_nArrowSize : 0;
    // A table 598 pixels wide with the arrow column and 8 positions gets (598 - 26) / 8 = 71 for
    // each. The wide position's extra is taken off first, because ColRight and GridEnd add it
    // back.
    m_nColWidth = (m_rcTable.width() - arrowColumn - m_nWideAdd) / pageCols;
    m_nRowHeight = (m_rcTable.height() - arrowBand) / qMax(1, m_nPageRows + m_nHeadRows);

    const int dataTop = m_rcTable.top() + m_nHeadRows * m_nRowHeight;
    // Reaches the table's right edge, past the cells, so that touches on the arrow column still
    // pass InDataArea.
    m_rcData = QRect(QPoint(m_rcTable.left(), dataTop),
                     QPoint(m_rcTable.right(), dataTop + m_nPageRows * m_nRowHeight - 1));
    if (m_nBeginRow < 1)
        m_nBeginRow = 1;

    // DrawRows reads the packed rows directly, so they are fetched first, with m_nBeginRow already
    // at least 1. The source runs inside the paint event here and must not call for a repaint
    // itself.
    Hold(m_nBeginRow, m_nBeginRow + qMax(1, m_nPageRows) - 1);
    DrawRows(&painter);
    DrawGrid(&painter);
    m_rcHead = QRect(QPoint(m_rcTable.left(), m_rcTable.top()),
                     QPoint(m_rcTable.right(), m_rcTable.top() + m_nHeadRows * m_nRowHeight - 1));
    DrawHead(&painter);
    DrawArrows(&painter);
}

void CMyTable::DrawRows(QPainter* p)
{
    p->setFont(m_fontData);
    const int h = m_nRowHeight;
    const int top = m_rcData.top();
    const int n = qMin(m_nPageRows, m_nRows);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter;

    for (int r = 1; r <= n; ++r) {
        const int dataRow = m_nBeginRow + r - 1;
        // m_nRows can exceed the rows stored, as in a new table that counts 15 and holds none;
        // such lines show the grid without text.
        if (dataRow < 1 || dataRow > m_vecRows.size())
            continue;
        const CPackedRow& row = m_vecRows[dataRow - 1];
        const int cells = cellCount(row.cells);
        // Both corners are inclusive, so the fill is one pixel higher than the row; the next row's
        // fill or the grid line covers that pixel.
        p->fillRect(QRect(QPoint(m_rcTable.left(), top + (r - 1) * h), QPoint(GridEnd(), top + r * h)),
                    BgColor(row.nBgColor));
        p->setPen(TextPen(row.nTextColor));
        for (int pos = m_nMergeCols + 1; pos <= m_nPageCols; ++pos) {
            const int dc = DataColOf(pos);
            // A row packed before columns were added has fewer cells than the page has columns.
            if (dc < 1 || dc > cells)
                continue;
            p->drawText(QRect(QPoint(ColLeft(pos), top + (r - 1) * h), QPoint(ColRight(pos), top + r * h)),
                        flags, cellText(row.cells, dc - 1));
        }
    }

    // Leading columns whose equal texts merge down the page.
    auto textAt = [this](int r, int pos, bool& held) -> QString {
        const int dataRow = m_nBeginRow + r - 1;
        const int dc = DataColOf(pos);
        held = dataRow >= 1 && dataRow <= m_vecRows.size();
        if (!held)
            return QString();
        return dc >= 1 ? cellText(m_vecRows[dataRow - 1].cells, dc - 1) : QString();
    };
    const int merged = qMin(m_nMergeCols, m_nPageCols);
    for (int pos = 1; pos <= merged; ++pos) {
        int start = 1;
        // With texts A, A, B, row 1 joins, row 2 closes the block 1..2 and draws A across both
        // with a line below, and row 3 is a block of its own. Empty texts do not join. The page's
        // last row closes its block, so a longer run shows its text again on the next page.
        for (int r = 1; r <= n; ++r) {
            bool heldHere = false;
            bool heldNext = false;
            const QString here = textAt(r, pos, heldHere);
            const QString next = r < n ? textAt(r + 1, pos, heldNext) : QString();
            const bool joins = r < n && heldHere && heldNext && !here.isEmpty() && next == here;
            if (joins)
                continue;
            // The block start..r closes here.
            bool heldStart = false;
            const QString text = textAt(start, pos, heldStart);
            const QRect cell(QPoint(ColLeft(pos), top + (start - 1) * h), QPoint(ColRight(pos), top + r * h));
            if (heldStart) {
                // A block grows over stored rows alone, so when its first row is stored its last
                // one is too, and the index stays in range.
                const int lastRow = m_nBeginRow + r - 1;
                p->setPen(TextPen(m_vecRows[lastRow - 1].nTextColor));
                p->drawText(cell, flags, text);
            }
            p->setPen(m_penGrid);
            p->drawLine(ColLeft(pos), top + r * h, ColRight(pos), top + r * h);
            start = r + 1;
        }
    }
    p->setPen(m_penGrid);
}

void CMyTable::DrawGrid(QPainter* p)
{
    p->setPen(m_penGrid);
    const int h = m_nRowHeight;
    const int top = m_rcData.top();
    const int n = qMax(0, qMin(m_nPageRows, m_nRows));
    // Horizontal lines start after the merged columns, as they would cut through the blocks there;
    // DrawRows has already drawn the lines between blocks.
    const int from = ColLeft(qMin(m_nMergeCols, m_nPageCols) + 1);
    for (int k = 0; k <= n; ++k)
        p->drawLine(from, top + k * h, GridEnd(), top + k * h);
    p->drawLine(ColLeft(1), top, ColLeft(1), top + n * h);
    for (int pos = 1; pos <= m_nPageCols; ++pos)
        p->drawLine(ColRight(pos), top, ColRight(pos), top + n * h);
}

void CMyTable::DrawHeadText(QPainter* p, const QRect& r, const QString& text)
{
    p->setPen(m_penTextHead);
    p->drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, text);
    // The list is cleared at each DrawHead, so it mirrors the heading as last painted. The grid
    // pen is put back because the callers draw their lines next.
    m_headCells.append(HeadCell{r, text});
    p->setPen(m_penGrid);
}

QString CMyTable::HeadText(const QVector<QString>& head, int pos) const
{
    // value() gives an empty text for a column without an entry in this heading row.
    return head.value(DataColOf(pos) - 1);
}

void CMyTable::DrawHead(QPainter* p)
{
    p->fillRect(m_rcHead, m_colorBgHead);
    p->setFont(m_fontHead);
    m_headCells.clear();
    p->setPen(m_penGrid);

    QVector<int> positions;
    for (int pos = 1; pos <= m_nPageCols; ++pos) {
        const int dc = DataColOf(pos);
        if (dc >= 1 && dc <= m_nCols)
            positions.append(pos);
    }
    const int y0 = m_rcHead.top();

    bool row3Text = false;
    for (const QString& t : m_vecHead3) {
        if (!t.isEmpty())
            row3Text = true;
    }
    // Three rows only where the band is three rows high: a third row written
    // for some columns while the band holds two is not drawn over the data.
    const int layout = (row3Text && m_nHeadRows >= 3) ? 3 : (m_nHeadRows >= 2 ? 2 : 1);

    const int count = positions.size();
    int i = 0;
    // Neighbouring positions with equal row-1 texts form one block: Load, Load, Time gives 0..1
    // and 2..2. Blocks are built from what the page shows, so a heading partly scrolled away is
    // centred over its visible columns.
    while (i < count) {
        // Row-1 block i..b.
        int b = i;
        while (b + 1 < count && positions[b + 1] == positions[b] + 1 &&
               HeadText(m_vecHead1, positions[b + 1]) == HeadText(m_vecHead1, positions[b]))
            ++b;
        if (layout == 1)
            DrawHeadBlock1(p, positions, i, b);
        else if (layout == 2)
            DrawHeadBlock2(p, positions, i, b);
        else
            DrawHeadBlock3(p, positions, i, b);
        i = b + 1;
    }

    // The bottom line lies one pixel below the band, on the first pixel row of the data area, and
    // so also closes the merged columns at the top, which DrawGrid leaves out.
    const int left = m_rcTable.left();
    p->drawLine(left, y0, GridEnd(), y0);
    p->drawLine(left, y0, left, m_rcHead.bottom() + 1);
    p->drawLine(left, m_rcHead.bottom() + 1, GridEnd(), m_rcHead.bottom() + 1);
}

void CMyTable::DrawHeadBlock1(QPainter* p, const QVector<int>& positions, int i, int b)
{
    const int y0 = m_rcHead.top();
    const int y1 = y0 + m_nRowHeight;
    const int first = positions[i];
    const QString t1 = HeadText(m_vecHead1, first);
    DrawHeadText(p, QRect(QPoint(ColLeft(first), y0), QPoint(ColRight(positions[b]), y1)), t1);
    p->drawLine(ColRight(positions[b]), y0, ColRight(positions[b]), y1);
}

void CMyTable::DrawHeadBlock2(QPainter* p, const QVector<int>& positions, int i, int b)
{
    const int y0 = m_rcHead.top();
    const int y1 = y0 + m_nRowHeight;
    const int y2 = y0 + 2 * m_nRowHeight;
    const int first = positions[i];
    const QString t1 = HeadText(m_vecHead1, first);
    for (int k = i; k <= b; ++k) {
        const int pos = positions[k];
        const QString t2 = HeadText(m_vecHead2, pos);
        int bottom = y1;
        const bool last = k == b;
        // In a block of one column whose two texts agree, no row-2 cell is drawn and the row-1
        // cell reaches down to y2 as one tall cell. Different texts give two cells with a line at
        // y1.
        if (!last || t1 != t2) {
            DrawHeadText(p, QRect(QPoint(ColLeft(pos), y1), QPoint(ColRight(pos), y2)), t2);
            p->drawLine(ColLeft(pos), y1, ColRight(pos), y1);
            p->drawLine(ColRight(pos), y1, ColRight(pos), y2);
        } else {
            bottom = y2;
        }
        if (last) {
            DrawHeadText(p, QRect(QPoint(ColLeft(first), y0), QPoint(ColRight(pos), bottom)), t1);
            p->drawLine(ColRight(pos), y0, ColRight(pos), bottom);
        }
    }
}

void CMyTable::DrawHeadBlock3(QPainter* p, const QVector<int>& positions, int i, int b)
{
    const int y0 = m_rcHead.top();
    const int y1 = y0 + m_nRowHeight;
    const int y2 = y0 + 2 * m_nRowHeight;
    const int y3 = y0 + 3 * m_nRowHeight;
    const int first = positions[i];
    const QString t1 = HeadText(m_vecHead1, first);
    int c = i; // start of the open row-2 block
    for (int k = i; k <= b; ++k) {
        const int pos = positions[k];
        const QString t2 = HeadText(m_vecHead2, pos);
        const QString t3 = HeadText(m_vecHead3, pos);
        // The test k == b comes first, so positions[k + 1] is read inside the block and not past
        // its end.
        const bool lastOfTwo = k == b || HeadText(m_vecHead2, positions[k + 1]) != t2;
        // Inside a row-2 run each column gets its row-3 cell at once, while the shared text waits
        // for the run's last column. Row-2 texts A, A, B draw A over two columns at the second
        // one, after which c points at the third.
        if (!lastOfTwo) {
            DrawHeadText(p, QRect(QPoint(ColLeft(pos), y2), QPoint(ColRight(pos), y3)), t3);
            p->drawLine(ColLeft(pos), y2, ColRight(pos), y2);
            p->drawLine(ColRight(pos), y2, ColRight(pos), y3);
            continue;
        }
        int bottom2 = y2;
        // The run's last column has the same text in rows 2 and 3, so the row-2 cell takes over
        // the space of row 3.
        if (t2 == t3) {
            bottom2 = y3;
        } else {
            DrawHeadText(p, QRect(QPoint(ColLeft(pos), y2), QPoint(ColRight(pos), y3)), t3);
            p->drawLine(ColLeft(pos), y2, ColRight(pos), y2);
            p->drawLine(ColRight(pos), y2, ColRight(pos), y3);
        }
        const int firstTwo = positions[c];
        const bool lastOfOne = k == b;
        if (!lastOfOne || t1 != t2) {
            DrawHeadText(p, QRect(QPoint(ColLeft(firstTwo), y1), QPoint(ColRight(pos), bottom2)), t2);
            p->drawLine(ColRight(pos), y1, ColRight(pos), bottom2);
        }
        // One column with the same text in all three rows has bottom2 at y3, skips its row-2 cell
        // and gets one rectangle from y0 to y3. If row 3 alone differs, bottom2 is y2 and row 3
        // keeps its own cell.
        if (lastOfOne) {
            if (t1 != t2) {
                DrawHeadText(p, QRect(QPoint(ColLeft(first), y0), QPoint(ColRight(pos), y1)), t1);
                p->drawLine(ColLeft(first), y1, ColRight(pos), y1);
                p->drawLine(ColRight(pos), y0, ColRight(pos), y1);
            } else {
                DrawHeadText(p, QRect(QPoint(ColLeft(first), y0), QPoint(ColRight(pos), bottom2)), t1);
                p->drawLine(ColRight(pos), y0, ColRight(pos), bottom2);
            }
        }
        c = k + 1;
    }
}

void CMyTable::DrawTriangle(QPainter* p, int dir, const QRect& r, bool possible)
{
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    // QRect's right and bottom are the last pixels inside, so 1 is added to reach the outer edge:
    // from 10 to 33 the width is 24 and the middle 22.
    const int mx = x1 + (x2 + 1 - x1) / 2;
    const int my = y1 + (y2 + 1 - y1) / 2;
    QPolygon tri;
    // Directions are numbered as in m_nRepeatDir.
    switch (dir) {
    case 0: // left
        tri << QPoint(x1, my) << QPoint(x2 + 1, y1) << QPoint(x2 + 1, y2 + 1);
        break;
    case 1: // right
        tri << QPoint(x2 + 1, my) << QPoint(x1, y1) << QPoint(x1, y2 + 1);
        break;
    case 2: // up
        tri << QPoint(mx, y1) << QPoint(x1, y2 + 1) << QPoint(x2 + 1, y2 + 1);
        break;
    default: // down
        tri << QPoint(mx, y2 + 1) << QPoint(x1, y1) << QPoint(x2 + 1, y1);
        break;
    }
    p->setPen(Qt::NoPen);
    // A direction with nothing more to show gets a pale triangle. The brush stays set on return,
    // and DrawArrows clears it after the last one.
    p->setBrush(possible ? QColor(0, 0, 0, 90) : QColor(250, 250, 250, 90));
    p->drawPolygon(tri, Qt::OddEvenFill);
    p->setPen(m_penGrid);
}

void CMyTable::DrawArrows(QPainter* p)
{
    // Cleared before the test for hidden arrows, so that boxes no longer drawn take no presses.
    m_rcArrowV = QRect();
    m_rcArrowH = QRect();
    if (m_bHideArrow)
        return;
    m_bCanLeft = m_nBeginCol > m_nFreezeCols + 1;
    // With 12 columns, 9 positions and 1 frozen, m_nBeginCol 4 gives 12 <= 12, so one more column
    // waits on the right; 5 gives 13 and none is left.
    m_bCanRight = m_nBeginCol + m_nPageCols - m_nFreezeCols <= m_nCols;
    m_bCanUp = m_nBeginRow > 1;
    m_bCanDown = m_nBeginRow + m_nPageRows <= m_nRows;
    const bool vertical = m_bCanUp || m_bCanDown;
    const bool horizontal = m_bCanLeft || m_bCanRight;
    if (!vertical && !horizontal) {
        // Presses are then treated as with arrows that have timed out: they mark the start of a
        // drag.
        m_bHideArrow = true;
        return;
    }
    const QColor boxBrush(192, 192, 192, 99);
    const int dataRight = m_rcData.right();
    const int dataTop = m_rcData.top();
    const int dataBottom = m_rcData.bottom();

    if (vertical) {
        // The box is 25 pixels wide within the 26 the paint set aside, so the grid's last line can
        // at most meet its left edge.
        m_rcArrowV = QRect(QPoint(dataRight - m_nArrowSize, dataTop), QPoint(dataRight - 1, dataBottom));
        const QRect& box = m_rcArrowV;
        p->setPen(m_penGrid);
        p->setBrush(boxBrush);
        p->drawRoundedRect(box, 20, 10, Qt::AbsoluteSize);
        // A quarter and three quarters of the height are the middles of the two halves: 370 pixels
        // give offsets 92 and 277, with the dividing line at 185.
        const int bh = box.height();
        const int cyUp = box.top() + bh / 4;
        const int cyDown = box.top() + bh / 4 + bh / 2;
        p->drawLine(box.left(), box.top() + bh / 2, box.right() + 1, box.top() + bh / 2);
        DrawTriangle(p, 2, QRect(QPoint(box.left() + 1, cyUp - 12), QPoint(box.right() - 2, cyUp + 12)),
                     m_bCanUp);
        DrawTriangle(p, 3, QRect(QPoint(box.left() + 1, cyDown - 12), QPoint(box.right() - 2, cyDown + 12)),
                     m_bCanDown);
    }
    if (horizontal) {
        // The box starts after the frozen columns, which do not move sideways, and ends at the
        // left edge of the upright box when there is one. Its 25 pixels of height fill the band
        // kept free below the rows.
        const int right = vertical ? dataRight - m_nArrowSize : dataRight;
        m_rcArrowH = QRect(QPoint(ColLeft(m_nFreezeCols + 1), dataBottom + 1),
                           QPoint(right, dataBottom + m_nArrowSize));
        const QRect& box = m_rcArrowH;
        p->setPen(m_penGrid);
        p->setBrush(boxBrush);
        p->drawRoundedRect(box, 20, 10, Qt::AbsoluteSize);
        const int bw = box.width();
        const int cxLeft = box.left() + bw / 4;
        const int cxRight = box.left() + bw / 4 + bw / 2;
        p->drawLine(box.left() + bw / 2, box.top(), box.left() + bw / 2, box.bottom());
        DrawTriangle(p, 0, QRect(QPoint(cxLeft - 12, box.top() + 1), QPoint(cxLeft + 12, box.bottom() - 2)),
                     m_bCanLeft);
        DrawTriangle(p, 1, QRect(QPoint(cxRight - 12, box.top() + 1), QPoint(cxRight + 12, box.bottom() - 2)),
                     m_bCanRight);
    }
    p->setBrush(Qt::NoBrush);
    p->setPen(m_penGrid);
}
