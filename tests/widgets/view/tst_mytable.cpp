#include "CMyTable.h"

#include "TestRoot.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QColor kBlack(0, 0, 0);

void Fill(CMyTable& t, int rows, int cols)
{
    for (int c = 1; c <= cols; ++c)
        t.SetTextHead(1, c, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c)
            t.SetTextData(r, c, QStringLiteral("%1.%2").arg(r).arg(c), r % 2, 0);
    }
}

QImage Grab(CMyTable& t, const QString& png = QString())
{
    const QImage img = t.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!png.isEmpty())
        img.save(TestArtifactPath(png));
    return img;
}

void Move(QWidget* w, const QPoint& pt)
{
    QMouseEvent ev(QEvent::MouseMove, pt, w->mapToGlobal(pt), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// Centre of page cell (row, column) of a 400 x 400 table with three columns
// and one header row: columns 132 wide from x = 1, rows 26 high from y = 27.
QPoint Cell(int row, int col)
{
    return QPoint(1 + (col - 1) * 132 + 66, 27 + (row - 1) * 26 + 13);
}
} // namespace

class TestMyTable : public QObject
{
    Q_OBJECT

private slots:
    void arrows_neverCoverACell_data();
    void arrows_neverCoverACell();
    void rowsPerPage_fromHeight_data();
    void rowsPerPage_fromHeight();
    void pageColumns_fromWidth_data();
    void pageColumns_fromWidth();
    void setTextData_row7_createsBlankRowsWithIndexZero();
    void setTextData_negativeIndexes_changeOnlyText();
    void setTextData_cellsRewrittenInAnyOrder_keepEveryText();
    void setTextHead_lastRowWrittenDecidesHeadRows();
    void pageRows_moveDownBottomAndBeginRow();
    void clearData_keepsRowCountAndFirstRow();
    void pageColumns_tenColumnsSixVisibleTwoFrozen();
    void paint_400x300_geometry();
    void arrows_bothEndsReached_hidden();
    void press_downArrow_pagesThenRepeats();
    void press_hiddenArrow_doesNotPage();
    void release_outsideDataArea_stopsRepeat();
    void drag_upTwoRows_contentFollowsFinger();
    void press_sideArrows_pageColumnsAndRepeat();
    void drag_leftTwoColumns_frozenColumnStays();
    void wideColumn_touchesReportIt();
    void head_frozenColumnMergesWithFirstScrollingColumn();
    void doubleClick_reportsHeldCellOnly();
    void png_twoRowHeaderAndMergedColumn();
    void png_threeRowHeader();
    void png_widenedColumnAndRowColours();
    void emptyAndHugeTables_pageAndPaint();
    void rowSource_keepsOnlyThePageAndWritesRowsAsked();
};

void TestMyTable::rowsPerPage_fromHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("headRows");
    QTest::addColumn<int>("rows");
    QTest::newRow("400 px, one header row: 14") << 400 << 1 << 14;
    QTest::newRow("300 px, one header row: 10") << 300 << 1 << 10;
    QTest::newRow("400 px, three header rows: 12") << 400 << 3 << 12;
    QTest::newRow("25 px: at least 1") << 25 << 1 << 1;
    QTest::newRow("26 px: at least 1") << 26 << 1 << 1;
    QTest::newRow("0 px: at least 1") << 0 << 1 << 1;
}

void TestMyTable::rowsPerPage_fromHeight()
{
    QFETCH(int, height);
    QFETCH(int, headRows);
    QFETCH(int, rows);
    CMyTable t;
    t.resize(400, height);
    t.m_nHeadRows = headRows;
    QCOMPARE(t.GetRowsDataByHeight(), rows);
}

void TestMyTable::pageColumns_fromWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("visible");
    QTest::newRow("398 px and 8 columns: 6") << 400 << 8 << 6;
    QTest::newRow("398 px and 2 columns: 2") << 400 << 2 << 2;
    QTest::newRow("one column") << 400 << 1 << 1;
    QTest::newRow("98 px and 5 columns: 1") << 100 << 5 << 1;
    QTest::newRow("134 px and 5 columns: 2") << 134 << 5 << 2;
}

void TestMyTable::pageColumns_fromWidth()
{
    QFETCH(int, width);
    QFETCH(int, cols);
    QFETCH(int, visible);
    CMyTable t;
    t.resize(width, 300);
    t.ClearHead();
    t.SetTextHead(1, cols, QStringLiteral("x"));
    QCOMPARE(t.m_nCols, cols);
    t.SetAutoNumRowAndCol(false);
    QCOMPARE(t.m_nPageCols, visible);
}

void TestMyTable::setTextData_row7_createsBlankRowsWithIndexZero()
{
    CMyTable t;
    QCOMPARE(t.m_nRows, 15);
    t.SetTextData(7, 2, QStringLiteral("v"), 2, 1);
    QCOMPARE(t.RowCount(), 7);
    QCOMPARE(t.m_nRows, 7);
    for (int r = 0; r < 6; ++r) {
        QCOMPARE(t.Row(r + 1).vecText, QVector<QString>(3));
        QCOMPARE(t.Row(r + 1).nBgColor, 0);
        QCOMPARE(t.Row(r + 1).nTextColor, 0);
    }
    QCOMPARE(t.Row(7).vecText[1], QStringLiteral("v"));
    QCOMPARE(t.Row(7).nBgColor, 2);
    QCOMPARE(t.Row(7).nTextColor, 1);
    // A column beyond the column count is ignored.
    t.SetTextData(9, 4, QStringLiteral("no"), 0, 0);
    QCOMPARE(t.RowCount(), 7);
}

void TestMyTable::setTextData_negativeIndexes_changeOnlyText()
{
    CMyTable t;
    t.SetTextData(1, 1, QStringLiteral("a"), 3, 1);
    t.SetTextData(1, 1, QStringLiteral("b"), -1, -1);
    QCOMPARE(t.Row(1).vecText[0], QStringLiteral("b"));
    QCOMPARE(t.Row(1).nBgColor, 3);
    QCOMPARE(t.Row(1).nTextColor, 1);
}

void TestMyTable::setTextData_cellsRewrittenInAnyOrder_keepEveryText()
{
    CMyTable t;
    t.SetTextHead(1, 5, QStringLiteral("e"));
    // Each cell rewritten shorter, longer, empty and with wide characters,
    // the neighbours untouched; rows written by turns.
    const QVector<QString> last{QStringLiteral("1↑"), QString(), QStringLiteral("加载中……12.50"),
                                QStringLiteral("x"), QStringLiteral("-0.001")};
    for (int round = 0; round < 3; ++round) {
        for (int r = 1; r <= 3; ++r) {
            for (int c = 5; c >= 1; --c) {
                const QString text = round < 2 ? QString(round * 7 + c, QLatin1Char('a' + r)) : last[c - 1];
                t.SetTextData(r, c, text, r % 4, r % 2);
            }
        }
    }
    t.SetTextData(2, 3, QStringLiteral("沉降"), -1, -1);
    for (int r = 1; r <= 3; ++r) {
        QVector<QString> want = last;
        if (r == 2)
            want[2] = QStringLiteral("沉降");
        QCOMPARE(t.Row(r).vecText, want);
        QCOMPARE(t.Row(r).nBgColor, r % 4);
        QCOMPARE(t.CellText(r, 3), want[2]);
    }
    QCOMPARE(t.CellText(1, 6), QString());
    QCOMPARE(t.CellText(4, 1), QString());
    // Equal rows, equal blocks.
    QCOMPARE(t.RowBlock(1), t.RowBlock(3));
    QVERIFY(t.RowBlock(1) != t.RowBlock(2));
}

void TestMyTable::setTextHead_lastRowWrittenDecidesHeadRows()
{
    CMyTable t;
    t.SetTextHead(3, 5, QStringLiteral("c"));
    t.SetTextHead(2, 5, QStringLiteral("b"));
    QCOMPARE(t.m_nHeadRows, 2);
    QCOMPARE(t.m_nCols, 5);
    QCOMPARE(t.m_vecHead3.size(), 5);
    t.ClearHead();
    QCOMPARE(t.m_nCols, 1);
    QCOMPARE(t.m_nHeadRows, 2);
    t.SetTextHead(1, 4, QStringLiteral("d"));
    QCOMPARE(t.m_nCols, 4);
    t.SetTextHead(4, 6, QStringLiteral("no such row"));
    QCOMPARE(t.m_nCols, 4);
}

void TestMyTable::pageRows_moveDownBottomAndBeginRow()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 30, 3);
    t.SetAutoNumRowAndCol(true);
    QCOMPARE(t.m_nPageRows, 14);
    t.PageMoveDown(1);
    QCOMPARE(t.m_nBeginRow, 2);
    t.PageMoveDown(100);
    QCOMPARE(t.m_nBeginRow, 17);
    t.PageMoveUp(5);
    QCOMPARE(t.m_nBeginRow, 12);
    t.PageMoveUp(50);
    QCOMPARE(t.m_nBeginRow, 1);
    t.PageMoveToBottom();
    QCOMPARE(t.m_nBeginRow, 17);
    t.PageMoveToTop();
    QCOMPARE(t.m_nBeginRow, 1);
    t.SetBeginRow(10);
    QCOMPARE(t.m_nBeginRow, 10);
    t.SetBeginRow(20);
    QCOMPARE(t.m_nBeginRow, 17);
    t.SetBeginRow(31);
    QCOMPARE(t.m_nBeginRow, 17);
    t.SetBeginRow(0);
    QCOMPARE(t.m_nBeginRow, 17);

    // Fewer rows than a page: always the first row.
    CMyTable small;
    small.resize(400, 400);
    Fill(small, 5, 3);
    small.SetAutoNumRowAndCol(true);
    small.m_nBeginRow = 3;
    small.PageMoveDown(1);
    QCOMPARE(small.m_nBeginRow, 1);
    QCOMPARE(qMax(1, small.m_nRows - small.m_nPageRows + 1), 1);
    small.PageMoveToBottom();
    QCOMPARE(small.m_nBeginRow, 1);
}

void TestMyTable::clearData_keepsRowCountAndFirstRow()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 30, 3);
    t.SetAutoNumRowAndCol(true);
    t.SetBeginRow(5);
    t.ClearData();
    QCOMPARE(t.m_nRows, 30);
    t.PageMoveDown(1);
    QCOMPARE(t.m_nBeginRow, 5);
    // Paints the old grid without rows and without touching a row that is gone.
    const QImage img = Grab(t);
    QCOMPARE(img.pixelColor(0, 0), QColor(255, 255, 255));
    // A jump beyond the rows held does not go below row 1.
    t.SetBeginRow(20);
    QVERIFY(t.m_nBeginRow >= 1);
}

void TestMyTable::pageColumns_tenColumnsSixVisibleTwoFrozen()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 3, 10);
    t.m_nFreezeCols = 2;
    t.SetAutoNumRowAndCol(true);
    QCOMPARE(t.m_nPageCols, 6);
    QCOMPARE(t.m_nBeginCol, 3);
    t.SetBeginCol(6);
    QCOMPARE(t.m_nBeginCol, 6); // shows columns 6-9
    t.m_nBeginCol = 5;
    t.PageMoveRight(1);
    QCOMPARE(t.m_nBeginCol, 7);
    t.PageMoveRight(1);
    QCOMPARE(t.m_nBeginCol, 7);
    t.PageMoveLeft(10);
    QCOMPARE(t.m_nBeginCol, 3);
    t.SetBeginCol(1);
    QCOMPARE(t.m_nBeginCol, 3);
    t.SetBeginCol(9);
    QCOMPARE(t.m_nBeginCol, 7);
    t.SetBeginCol(11);
    QCOMPARE(t.m_nBeginCol, 7);
}

void TestMyTable::arrows_neverCoverACell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("up/down") << QSize(400, 400) << 60 << 3;
    QTest::newRow("left/right") << QSize(400, 400) << 5 << 10;
    QTest::newRow("both") << QSize(400, 400) << 60 << 10;
    QTest::newRow("both, detail pane at 800x480") << QSize(398, 320) << 40 << 19;
}

void TestMyTable::arrows_neverCoverACell()
{
    QFETCH(QSize, size);
    QFETCH(int, rows);
    QFETCH(int, cols);
    CMyTable t;
    t.resize(size);
    Fill(t, rows, cols);
    Grab(t, QStringLiteral("mytable_arrows_%1x%2_%3.png").arg(rows).arg(cols).arg(size.height()));
    QVERIFY(!t.ArrowRectV().isNull() || !t.ArrowRectH().isNull());
    // Every cell of the page, headings included.
    const QRect cells(
        QPoint(t.TableRect().left(), t.TableRect().top()),
        QSize(t.m_nPageCols * t.ColWidth() + t.m_nWideAdd, (t.m_nPageRows + t.m_nHeadRows) * t.RowHeight()));
    for (const QRect& box : {t.ArrowRectV(), t.ArrowRectH()}) {
        if (box.isNull())
            continue;
        // The boxes may touch the grid's outer line, never a cell inside it.
        QVERIFY2(!cells.adjusted(0, 0, -1, -1).intersects(box), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                                               .arg(box.x())
                                                                               .arg(box.y())
                                                                               .arg(box.width())
                                                                               .arg(box.height())));
        QVERIFY(t.TableRect().contains(box));
    }
}

void TestMyTable::paint_400x300_geometry()
{
    CMyTable t;
    t.resize(400, 300);
    Grab(t);
    QCOMPARE(t.TableRect(), QRect(QPoint(1, 1), QPoint(398, 298)));
    QCOMPARE(t.TableRect().width(), 398);
    QCOMPARE(t.TableRect().height(), 298);
    QCOMPARE(t.m_nPageRows, 10);
    QCOMPARE(t.RowHeight(), 27);
    QCOMPARE(t.DataRect().top(), 28);
    QCOMPARE(t.DataRect().bottom(), 28 + 270 - 1);
}

void TestMyTable::arrows_bothEndsReached_hidden()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 5, 3);
    Grab(t);
    QVERIFY(t.IsArrowHidden());
    QVERIFY(t.ArrowRectV().isNull());
    QVERIFY(t.ArrowRectH().isNull());
}

void TestMyTable::press_downArrow_pagesThenRepeats()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 3);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t, QStringLiteral("mytable_arrows.png"));
    const QRect box = t.ArrowRectV();
    QCOMPARE(box, QRect(QPoint(373, 27), QPoint(397, 390)));
    QVERIFY(t.ArrowRectH().isNull());

    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    QCOMPARE(t.m_nBeginRow, 2); // one step at once
    QVERIFY(t.IsRepeating());
    QCOMPARE(t.RepeatInterval(), 500);
    QVERIFY(!t.IsHideTimerActive());

    t.UpdateTime(); // what the first timeout does after 500 ms
    QCOMPARE(t.RepeatInterval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(t.m_nBeginRow >= 4, 2000); // steps every 100 ms

    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    QVERIFY(!t.IsRepeating());
    QVERIFY(t.IsHideTimerActive());
    const int stopped = t.m_nBeginRow;
    QTest::qWait(250);
    QCOMPARE(t.m_nBeginRow, stopped);

    // The upper half pages up.
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 100));
    QCOMPARE(t.m_nBeginRow, stopped - 1);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 100));
}

void TestMyTable::press_hiddenArrow_doesNotPage()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 3);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t);
    t.UpdateTimeHideArrow(); // the hide timer's 3 seconds
    QVERIFY(t.IsArrowHidden());
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    QCOMPARE(t.m_nBeginRow, 1);
    QVERIFY(!t.IsRepeating());
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    QVERIFY(!t.IsArrowHidden());
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    QCOMPARE(t.m_nBeginRow, 2);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
}

void TestMyTable::release_outsideDataArea_stopsRepeat()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 3);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t);
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 300));
    t.UpdateTime();
    QVERIFY(t.IsRepeating());
    // The finger slid up into the header before it was lifted.
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(385, 5));
    QVERIFY(!t.IsRepeating());
}

void TestMyTable::drag_upTwoRows_contentFollowsFinger()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 3);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t);
    t.SetBeginRow(10);
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, Cell(5, 2));
    Move(&t, Cell(4, 2));
    Move(&t, Cell(3, 2));
    QCOMPARE(t.m_nBeginRow, 12);
    Move(&t, Cell(6, 2));
    QCOMPARE(t.m_nBeginRow, 9);
    // Moving over the arrow box while it is shown does nothing.
    Move(&t, QPoint(385, 300));
    QCOMPARE(t.m_nBeginRow, 9);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, Cell(6, 2));
}

void TestMyTable::doubleClick_reportsHeldCellOnly()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 5, 3);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t);
    QSignalSpy spy(&t, &CMyTable::SetMouseClick);
    QTest::mouseDClick(&t, Qt::LeftButton, Qt::NoModifier, Cell(2, 3));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(0).at(1).toInt(), 3);
    QCOMPARE(spy.at(0).at(2).toString(), QStringLiteral("2.3"));

    QTest::mouseDClick(&t, Qt::LeftButton, Qt::NoModifier, Cell(8, 1)); // beyond the rows held
    QCOMPARE(spy.count(), 1);
    QTest::mouseDClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10)); // header
    QCOMPARE(spy.count(), 1);
    t.m_bDoubleClick = false;
    QTest::mouseDClick(&t, Qt::LeftButton, Qt::NoModifier, Cell(2, 3));
    QCOMPARE(spy.count(), 1);
}

void TestMyTable::png_twoRowHeaderAndMergedColumn()
{
    CMyTable t;
    t.resize(400, 400);
    const char* h1[] = {"A", "B", "B", "C"};
    const char* h2[] = {"A", "x", "y", "z"};
    for (int c = 1; c <= 4; ++c) {
        t.SetTextHead(1, c, QString::fromLatin1(h1[c - 1]));
        t.SetTextHead(2, c, QString::fromLatin1(h2[c - 1]));
    }
    const char* stage[] = {"1", "1", "1", "2", "2", "", ""};
    for (int r = 1; r <= 7; ++r) {
        t.SetTextData(r, 1, QString::fromLatin1(stage[r - 1]), 0, 0);
        for (int c = 2; c <= 4; ++c)
            t.SetTextData(r, c, QStringLiteral("%1").arg(r * 10 + c), 0, 0);
    }
    t.m_nMergeCols = 1;
    const QImage img = Grab(t, QStringLiteral("mytable_head2_merged.png"));

    // 4 columns of 99 px from x = 1; two header rows of 398 / 15 = 26 px.
    QCOMPARE(t.m_nPageCols, 4);
    QCOMPARE(t.ColWidth(), 99);
    const int h = t.RowHeight();
    QCOMPARE(h, 26);
    const int y1 = 1 + h;
    const int dataTop = 1 + 2 * h;
    QCOMPARE(t.DataRect().top(), dataTop);
    // A fills both header rows: no line at y1 under it; x has its top line.
    QVERIFY(img.pixelColor(20, y1) != kBlack);
    QCOMPARE(img.pixelColor(120, y1), kBlack);
    // B spans columns 2-3 in row 1 (no line at R(2) = 199 above y1), x and y are split.
    QVERIFY(img.pixelColor(199, 1 + h / 2 - 4) != kBlack || img.pixelColor(199, 1 + h / 2 + 4) != kBlack);
    QCOMPARE(img.pixelColor(199, y1 + h / 2), kBlack);
    // C over z: a line at y1 under C.
    QCOMPARE(img.pixelColor(320, y1), kBlack);

    // Merged first column: no line under rows 1 and 2 (block of three 1s),
    // a line under row 3, none under row 4, a line under row 5.
    auto lineUnder = [&](int row, int x) { return img.pixelColor(x, dataTop + row * h) == kBlack; };
    QVERIFY(!lineUnder(1, 30));
    QVERIFY(!lineUnder(2, 30));
    QVERIFY(lineUnder(3, 30));
    QVERIFY(!lineUnder(4, 30));
    QVERIFY(lineUnder(5, 30));
    // Empty cells are not merged: rows 6 and 7 each have their own line.
    QVERIFY(lineUnder(6, 30));
    // The other columns have a line under every row.
    QVERIFY(lineUnder(1, 150));
    QVERIFY(lineUnder(2, 150));
}

void TestMyTable::png_threeRowHeader()
{
    CMyTable t;
    t.resize(400, 400);
    const char* h1[] = {"N", "G", "G"};
    const char* h2[] = {"N", "s", "s"};
    const char* h3[] = {"N", "u", "v"};
    for (int c = 1; c <= 3; ++c) {
        t.SetTextHead(1, c, QString::fromLatin1(h1[c - 1]));
        t.SetTextHead(2, c, QString::fromLatin1(h2[c - 1]));
        t.SetTextHead(3, c, QString::fromLatin1(h3[c - 1]));
    }
    QCOMPARE(t.m_nHeadRows, 3);
    for (int r = 1; r <= 3; ++r)
        t.SetTextData(r, 2, QStringLiteral("d"), 0, 0);
    const QImage img = Grab(t, QStringLiteral("mytable_head3.png"));
    const int w = t.ColWidth(); // 398 / 3 = 132
    const int h = t.RowHeight();
    const int y1 = 1 + h;
    const int y2 = 1 + 2 * h;
    const int xMid1 = 1 + w / 2;
    const int xMid2 = 1 + w + w / 2;
    const int xMid3 = 1 + 2 * w + w / 2;
    // N fills all three rows of column 1.
    QVERIFY(img.pixelColor(xMid1 - 20, y1) != kBlack);
    QVERIFY(img.pixelColor(xMid1 - 20, y2) != kBlack);
    // G spans columns 2-3 with a line under it; s spans them in row 2 with a line under it.
    QCOMPARE(img.pixelColor(xMid2, y1), kBlack);
    QCOMPARE(img.pixelColor(xMid3, y1), kBlack);
    QCOMPARE(img.pixelColor(xMid2, y2), kBlack);
    QCOMPARE(img.pixelColor(xMid3, y2), kBlack);
    QVERIFY(img.pixelColor(1 + 2 * w, 1 + h / 2 + 6) != kBlack);  // no divider inside G
    QVERIFY(img.pixelColor(1 + 2 * w, y1 + h / 2 + 6) != kBlack); // none inside s
    QCOMPARE(img.pixelColor(1 + 2 * w, y2 + h / 2), kBlack);      // u and v are split
}

void TestMyTable::png_widenedColumnAndRowColours()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 4, 3);
    t.m_nWideCol = 3;
    t.m_nWideAdd = 30;
    t.SetTextData(2, 1, QStringLiteral("2.1"), 1, 1);
    const QImage img = Grab(t, QStringLiteral("mytable_wide_colours.png"));
    // (398 - 30) / 3 = 122; column 3 runs from 245 to 397.
    QCOMPARE(t.ColWidth(), 122);
    const int dataTop = t.DataRect().top();
    const int h = t.RowHeight();
    QCOMPARE(img.pixelColor(1 + 3 * 122 + 30, dataTop + h / 2), kBlack);
    QCOMPARE(img.pixelColor(1 + 2 * 122, dataTop + h / 2), kBlack);
    // Row 2 has background index 1.
    QCOMPARE(img.pixelColor(5, dataTop + h + h / 2), QColor(240, 240, 255));
    int pageRow = 0;
    int pageCol = 0;
    int dataRow = 0;
    int dataCol = 0;
    QVERIFY(t.GetRowAndCol(QPoint(1 + 2 * 122 + 140, dataTop + 5), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(pageCol, 3);
    QCOMPARE(dataCol, 3);
    QVERIFY(!t.GetRowAndCol(QPoint(1 + 2 * 122 + 140, dataTop - 1), pageRow, pageCol, dataRow, dataCol));
}

void TestMyTable::emptyAndHugeTables_pageAndPaint()
{
    CMyTable empty;
    empty.resize(400, 400);
    const QImage img = Grab(empty, QStringLiteral("mytable_empty.png"));
    // A table never filled shows the empty grid of its 15 starting rows (14 fit).
    int lines = 0;
    for (int y = empty.DataRect().top(); y < 400; ++y) {
        if (img.pixelColor(200, y) == kBlack)
            ++lines;
    }
    QCOMPARE(lines, 15);
    empty.PageMoveDown(1);
    empty.PageMoveRight(1);
    QCOMPARE(empty.m_nBeginRow, 1);

    CMyTable huge;
    huge.resize(400, 400);
    // How long a page of a large table takes is measured by zev_bench_dlgmain,
    // not here: a verdict on time would depend on the machine.
    Fill(huge, 10000, 8);
    huge.PageMoveToBottom();
    QCOMPARE(huge.m_nBeginRow, 10000 - huge.m_nPageRows + 1);
    for (int i = 0; i < 50; ++i)
        huge.PageMoveUp(1);
    const int first = huge.m_nBeginRow;
    QCOMPARE(first, 10000 - huge.m_nPageRows + 1 - 50);
    Grab(huge);
    huge.SetBeginCol(5); // 8 columns, 6 visible: columns 3 to 8
    QCOMPARE(huge.m_nBeginCol, 3);
    const QImage last = Grab(huge, QStringLiteral("mytable_huge.png"));
    QCOMPARE(huge.m_nBeginRow, first); // painting keeps the page
    QVERIFY(!last.isNull());
}

void TestMyTable::rowSource_keepsOnlyThePageAndWritesRowsAsked()
{
    CMyTable t;
    t.resize(400, 400);
    for (int c = 1; c <= 3; ++c)
        t.SetTextHead(1, c, QStringLiteral("H%1").arg(c));
    QVector<QPair<int, int>> asked;
    t.SetRowSource([&t, &asked](int first, int last) {
        asked.append(qMakePair(first, last));
        for (int r = first; r <= last; ++r)
            for (int c = 1; c <= 3; ++c)
                t.SetTextData(r, c, QStringLiteral("%1.%2").arg(r).arg(c), r % 4, r % 2);
    });
    // Written outside the page, a row is only counted; the source writes no
    // row past the count.
    t.SetTextData(3000, 2, QStringLiteral("x"), 1, 1);
    t.ExtendRows(2000);
    QCOMPARE(t.RowCount(), 3000);
    QCOMPARE(t.RowBlock(3000), t.RowBlock(2999));

    // Asked for, a row is written with the page it begins.
    QCOMPARE(t.CellText(2999, 3), QStringLiteral("2999.3"));
    QCOMPARE(t.Row(3000).vecText, QVector<QString>({"3000.1", "3000.2", "3000.3"}));
    QCOMPARE(t.Row(3000).nBgColor, 0);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0], qMakePair(2999, 2999 + t.m_nPageRows - 1));

    // Painted, the table keeps the page shown and drops the rest.
    t.SetBeginRow(100);
    const QImage img = Grab(t);
    const int page = t.m_nPageRows;
    QCOMPARE(asked.last(), qMakePair(100, 100 + t.m_nPageRows - 1));
    QCOMPARE(t.RowBlock(2999), t.RowBlock(5));
    QVERIFY(t.RowBlock(100) != t.RowBlock(5));
    QCOMPARE(t.RowBgColor(101), 1);
    QVERIFY(!img.isNull());
    Grab(t);
    QCOMPARE(asked.size(), 2); // the same page is not written again
    QCOMPARE(t.RowBlock(99), t.RowBlock(5));
    QCOMPARE(t.RowBlock(100 + page), t.RowBlock(5));
    QCOMPARE(t.CellText(100 + page - 1, 1), QStringLiteral("%1.1").arg(100 + page - 1));
    QCOMPARE(asked.size(), 2);

    // All rows, read at once, are the source's.
    const QVector<ROWTEXT> rows = t.Rows();
    QCOMPARE(rows.size(), 3000);
    for (int r : {1, 77, 100, 2000, 3000})
        QCOMPARE(rows[r - 1].vecText[1], QStringLiteral("%1.2").arg(r));
    QCOMPARE(asked.last(), qMakePair(1, 3000));
    Grab(t);
    QCOMPARE(asked.last(), qMakePair(100, 100 + t.m_nPageRows - 1));
    QCOMPARE(t.RowBlock(2000), t.RowBlock(5));
}

void TestMyTable::press_sideArrows_pageColumnsAndRepeat()
{
    // 400 x 400 with ten columns: six visible, both boxes show, each in a strip
    // of its own: columns of (398 - 26) / 6 = 62 beside the up/down box, 14 rows
    // of (398 - 25) / 15 = 24 from y = 25 above the left/right box, which runs
    // from x = 1 to 373 along the 25 pixels below the last row.
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 10);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t, QStringLiteral("mytable_sidearrows.png"));
    QCOMPARE(t.m_nPageCols, 6);
    QCOMPARE(t.ColWidth(), 62);
    QCOMPARE(t.ArrowRectH(), QRect(QPoint(1, 361), QPoint(373, 385)));
    QCOMPARE(t.ArrowRectV(), QRect(QPoint(373, 25), QPoint(397, 360)));

    // Right half: one column at once, then the repeat up to the last first
    // column (10 - 6 + 1 = 5), where it stays.
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(300, 378));
    QCOMPARE(t.m_nBeginCol, 2);
    QCOMPARE(t.RepeatInterval(), 500);
    t.UpdateTime();
    QCOMPARE(t.RepeatInterval(), 100);
    QTRY_COMPARE_WITH_TIMEOUT(t.m_nBeginCol, 5, 2000);
    QTest::qWait(250);
    QCOMPARE(t.m_nBeginCol, 5);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(300, 378));
    QVERIFY(!t.IsRepeating());
    QCOMPARE(t.m_nBeginRow, 1); // sideways paging leaves the rows alone

    // Left half: one column back; its repeat goes left.
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(50, 378));
    QCOMPARE(t.m_nBeginCol, 4);
    t.UpdateTime();
    QTRY_COMPARE_WITH_TIMEOUT(t.m_nBeginCol, 1, 2000);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(50, 378));
}

void TestMyTable::drag_leftTwoColumns_frozenColumnStays()
{
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 60, 10);
    t.m_nFreezeCols = 1;
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t);
    QCOMPARE(t.m_nBeginCol, 2);
    t.UpdateTimeHideArrow(); // no boxes in the way
    // Columns are 66 wide from x = 1; page column c has its centre at 1 + 66 c - 33.
    const int y = 27 + 2 * 26 + 13;
    QTest::mousePress(&t, Qt::LeftButton, Qt::NoModifier, QPoint(1 + 66 * 5 - 33, y));
    Move(&t, QPoint(1 + 66 * 3 - 33, y));
    // Two columns passed to the left: the content moves two columns on.
    QCOMPARE(t.m_nBeginCol, 4);
    int pageRow = 0, pageCol = 0, dataRow = 0, dataCol = 0;
    QVERIFY(t.GetRowAndCol(QPoint(1 + 33, y), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(dataCol, 1); // the frozen column
    QVERIFY(t.GetRowAndCol(QPoint(1 + 66 + 33, y), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(dataCol, 4);
    // Dragging further right than the start stops at the first scrolling column.
    Move(&t, QPoint(1 + 66 * 6 - 33, y));
    QCOMPARE(t.m_nBeginCol, 2);
    QTest::mouseRelease(&t, Qt::LeftButton, Qt::NoModifier, QPoint(1 + 66 * 6 - 33, y));
}

void TestMyTable::wideColumn_touchesReportIt()
{
    // Three columns, the third 30 pixels wider: (398 - 30) / 3 = 122.
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 5, 3);
    t.m_nWideCol = 3;
    t.m_nWideAdd = 30;
    QSignalSpy clicks(&t, &CMyTable::SetMouseClick);
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    Grab(t, QStringLiteral("mytable_widecolumn.png"));
    QCOMPARE(t.ColWidth(), 122);
    int pageRow = 0, pageCol = 0, dataRow = 0, dataCol = 0;
    const int y = 27 + 13;
    QVERIFY(t.GetRowAndCol(QPoint(1 + 243, y), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(pageCol, 2);
    QVERIFY(t.GetRowAndCol(QPoint(1 + 244, y), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(pageCol, 3);
    QVERIFY(t.GetRowAndCol(QPoint(1 + 244 + 151, y), pageRow, pageCol, dataRow, dataCol));
    QCOMPARE(pageCol, 3);
    QTest::mouseDClick(&t, Qt::LeftButton, Qt::NoModifier, QPoint(1 + 244 + 140, y));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(1).toInt(), 3);
    QCOMPARE(clicks.at(0).at(2).toString(), QStringLiteral("1.3"));
}

void TestMyTable::head_frozenColumnMergesWithFirstScrollingColumn()
{
    // Ten columns, six visible (62 px beside the up/down box), the first
    // frozen. Column 1 and column 4 carry the same heading; the centre of a
    // merged pair falls on the blanks.
    CMyTable t;
    t.resize(400, 400);
    Fill(t, 20, 10);
    const QString same = QStringLiteral("X    X");
    t.SetTextHead(1, 1, same);
    t.SetTextHead(1, 4, same);
    t.m_nFreezeCols = 1;
    int divider = 0; // R(1), once painted
    auto lineAtDivider = [&](const QImage& img) {
        for (int y = 3; y < 1 + t.RowHeight() - 1; ++y) {
            if (img.pixelColor(divider, y) != kBlack)
                return false;
        }
        return true;
    };
    QImage img = Grab(t);
    QCOMPARE(t.m_nPageCols, 6);
    divider = 1 + t.ColWidth();
    QVERIFY(lineAtDivider(img)); // column 2 ("H2") follows the frozen column
    t.SetBeginCol(4);
    QCOMPARE(t.m_nBeginCol, 4);
    img = Grab(t, QStringLiteral("mytable_head_frozenmerge.png"));
    QVERIFY(!lineAtDivider(img)); // the frozen heading and column 4's are one block
    // The hidden columns 2 and 3 play no part: back at column 2 the line returns.
    t.SetBeginCol(2);
    QVERIFY(lineAtDivider(Grab(t)));
}

QTEST_MAIN(TestMyTable)
#include "tst_mytable.moc"
