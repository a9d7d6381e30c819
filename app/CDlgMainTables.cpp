// The main window's three tables: their headings and colours (InitXTable,
// InitZTable, InitLogTable), the observe page and warning label styles, the
// copy of the shown test's data onto the screen (UpdateDataToView with the
// detail walk, the summary and the log) and the correction of a recorded
// reading from the detail table (OnSetMouseClick).

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CDlgKeyNum.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGraph.h"
#include "CMyTable.h"
#include "CZEVExp.h"

#include <QCursor>
#include <QMutexLocker>
#include <QtMath>

#include <cmath>

namespace {

// The document keeps ZEV_MAX_DETAILCOLS entries per detail field, so the
// detail table shows at most that many gauges; a larger SENSORNUM from the
// software settings would otherwise index past them.
int DetailGauges()
{
    // The fifteen entries held back are the six fixed fields ahead of the gauges and the nine
    // average fields behind them. The lower bound of 0 keeps a negative SENSORNUM from giving a
    // negative count.
    return qBound(0, SENSORNUM, ZEV_MAX_DETAILCOLS - 15);
}

// Field numbers run 0 to 5 for the fixed fields, 6 to n+5 for the gauges, then three triples of
// averages from n+6, n+9 and n+12. With 8 gauges that makes 23 fields, the last being 22. The
// headings, the detail walk and the cell editing all depend on this numbering.
int DetailFields()
{
    return DetailGauges() + 15;
}

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Loads are shown per plate area in kPa; an area of (almost) nothing counts as 1.
double ShownLoad(const CZEVExp* exp, float load)
{
    double value = load;
    if (exp->m_SetData.m_bKPa) {
        const double area = exp->m_SetInit.m_fArea < 0.000001f ? 1.0 : exp->m_SetInit.m_fArea;
        value /= area;
    }
    // The small addition lifts a load held just below a half, so that it rounds up when shown
    // without decimals: 0.499995 becomes 0.500005 and is shown as 1.
    return value + 0.00001;
}

// Loads are shown as whole numbers in either unit. A load of 400 on an area of 0.5 is shown as 800
// when the test uses kPa, and as 400 otherwise.
QString LoadText(const CZEVExp* exp, float load)
{
    return Fixed(ShownLoad(exp, load), 0);
}

// A settlement of the summary, rounded as the detail table rounds it: the
// means are kept to three decimals, and one that ends in 5 is held in binary a
// little below, which would otherwise round down here and up in the detail
// table, and make a first level's cumulative settlement differ from its own.
QString Displacement(double value, int decimals)
{
    // With two decimals, 1.235 becomes 1.2351 and is shown as 1.24. WriteDetailRows adds the same
    // 0.0001, so a change here has to be made there too.
    return Fixed(value + 0.0001, decimals);
}

// The reading difference of the two gauge rows, rounded to the shown decimals.
double GaugeDifference(double a, double b, int decimals)
{
    // Each reading is rounded before the subtraction, so the result agrees with the two figures on
    // the screen. With two decimals, 1.236 and 1.004 count as 1.24 and 1.00 and give 0.24, where
    // the unrounded difference 0.232 would be shown as 0.23.
    if (decimals == 3)
        return (std::trunc((a + 0.00052) * 1000) - std::trunc((b + 0.00052) * 1000)) / 1000;
    // Any number of decimals other than 3 is treated as 2.
    return (std::trunc((a + 0.0052) * 100) - std::trunc((b + 0.0052) * 100)) / 100;
}

// Angle whose tangent is the reading difference over the distance between the gauge rows, so both
// must be in the same unit. A difference of 5 over a gap of 500 gives about 0.573 degrees. atan2
// also accepts a gap of zero, where a plain division would not do.
double RotationDegrees(double difference, double gaugeGap)
{
    return std::atan2(difference, gaugeGap) / 3.1415926 * 180;
}

// What the three tables are filled from: implicitly shared copies taken under
// the test's data lock, so the walk and the painting run without holding it.
// They are let go under the lock too: the acquisition thread rewrites a table
// in place once it sees it unshared, and only the lock orders the reads made
// here before that rewrite.
struct CDataSnapshot
{
    explicit CDataSnapshot(CZEVExp* exp) : m_pExp(exp)
    {
        // All the tables are taken in one hold of the lock, so they belong to the same moment.
        // Copying a QVector only takes a share of its data, which keeps the hold short however
        // many readings there are.
        QMutexLocker lock(&exp->m_DataMutex);
        const CData& d = exp->m_Data;
        raw = d.m_vecData;
        x1 = d.m_vecXtable;
        x2 = d.m_vecXtable2;
        x3 = d.m_vecXtable3;
        z1 = d.m_vecZtable;
        z2 = d.m_vecZtable2;
        cz1 = d.m_vecCZtable;
        cz2 = d.m_vecCZtable2;
        log = d.m_vecLog;
    }
    ~CDataSnapshot()
    {
        // The constructor and the destructor both lock m_DataMutex, so code that already holds it
        // must not create a snapshot or let one go out of scope: a plain QMutex would deadlock
        // there.
        QMutexLocker lock(&m_pExp->m_DataMutex);
        // The tables are emptied by hand because members are destroyed only after this body has
        // ended, and by then the local lock has been released.
        raw = {};
        x1 = {};
        x2 = {};
        x3 = {};
        z1 = {};
        z2 = {};
        cz1 = {};
        cz2 = {};
        log = {};
    }
    // Copying is ruled out because a copied snapshot would take its shares of the tables without
    // the lock.
    CDataSnapshot(const CDataSnapshot&) = delete;
    CDataSnapshot& operator=(const CDataSnapshot&) = delete;

    // Needed again by the destructor for its lock, so the test must outlive the snapshot.
    CZEVExp* const m_pExp;
    // One entry per reading, in the order recorded. x1, x2 and x3 are read with the same index as
    // raw but may be shorter, so their size is checked before use.
    QVector<Data_Struct> raw;
    QVector<Xtable_Struct> x1;
    QVector<Xtable_Struct> x2;
    QVector<Xtable_Struct> x3;
    // z1 and z2 hold the summary rows of the two gauge groups, paired by index; cz1 and cz2 are
    // their counterparts for cyclic tests.
    QVector<Ztable_Struct> z1;
    QVector<Ztable_Struct> z2;
    QVector<CZtable_Struct> cz1;
    QVector<CZtable_Struct> cz2;
    QVector<Log_Struct> log;
};

// Blank rows under the data, so that the table pages along as rows arrive:
// one page filled while the data is shorter, then six more rows and a jump to
// the last page whenever they have been used up to one. A closed test (263)
// scrolls down by what is left once and then keeps its page.
void PageAlong(CMyTable* table, int rows, int& blank, bool closed, bool jumpAtFullPage, bool toTop)
{
    // The page as it is now: a table on a tab not shown since it was built or
    // resized still holds the rows per page of its last paint, and paging by
    // those would leave its rows above the page it then shows.
    table->SetAutoNumRowAndCol(false);
    // Setting blank to 0 makes this scroll happen once: later calls for the closed test find
    // nothing left and leave the page where the user has put it.
    if (closed) {
        if (!toTop && blank > 0) {
            table->PageMoveDown(blank);
            blank = 0;
        }
        return;
    }
    const int page = table->m_nPageRows;
    const int lastCol = table->m_nCols;
    // With a page of 20 rows and 12 rows of data, blank becomes 8 and the page is exactly full.
    if (rows < page) {
        blank = page - rows;
    } else if ((jumpAtFullPage && rows == page) || blank <= 1) {
        // The test on blank uses the value left by the previous call. With 20 rows to a page, the
        // 20th row finds blank at 1, the table grows to 26 rows and blank becomes 6; the next jump
        // comes when blank has again run down to 1.
        table->SetTextData(rows + 6, lastCol, QString(), -1, -1);
        blank = 6;
        if (toTop)
            table->PageMoveToTop();
        else
            table->PageMoveToBottom();
    } else {
        // Between jumps the table keeps its length and the data uses up the blank rows: 26 table
        // rows and 21 rows of data leave 5.
        blank = table->m_nRows - rows;
    }
    // An empty cell in the last column of the last blank row marks how far the table reaches.
    table->SetTextData(rows + blank, lastCol, QString(), -1, -1);
}

// Writes one page of empty cells in the first loading colours, so that a test without readings
// still shows a table. Rows and columns count from 1.
void FillEmptyPage(CMyTable* table, int cols)
{
    const int rows = table->GetRowsDataByHeight();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            table->SetTextData(r, c, QString(), 0, 0);
}

// Shared by the detail table and the summary. The order of the four background colours matters:
// the rows refer to them by number, 0 and 1 for loading, 2 and 3 for unloading.
void StyleTable(CMyTable* table, const CSetDisplay& disp)
{
    table->SetColorBgHead(disp.m_clrTitleBg);
    table->SetColorTextHead(disp.m_clrTitleText);
    table->SetColorBgData(disp.m_clrJiaBg1, disp.m_clrJiaBg2, disp.m_clrXieBg1, disp.m_clrXieBg2);
    table->SetColorTextData(disp.m_clrJiaText, disp.m_clrXieText);
    table->SetFontHead(disp.m_nTitleFont);
    table->SetFontData(disp.m_nJiaFont);
}

// Tells whether the test follows the standard listed as number 20, for which the second group's
// cumulative and per-level columns show the difference between the two groups. An empty name never
// matches, so a missing entry cannot equal an empty code.
bool IsJiangXiBalanced(CZEVExp* exp)
{
    const QString code = gCtrlInfo.GetGuiFanCode(exp->m_SetInit.m_nExpType, exp->m_SetData.m_nGuiFan);
    const QString jiangXi = gCtrlInfo.GetGuiFanName(20);
    return !jiangXi.isEmpty() && code == jiangXi;
}

// The reading behind a row of the detail table: with the first reading of
// each level left out, a row counts only the readings shown.
int ReadingOfRow(const QVector<Data_Struct>& raw, int row, bool hideZero)
{
    // With nothing left out, row 1 is reading 0 and the two stay one apart.
    if (!hideZero || raw.isEmpty())
        return row - 1;
    // A first reading at zero load is shown and takes row 1; a first reading under load is the
    // start of a level and takes none.
    int count = raw[0].fKongZai < 0.01f ? 1 : 0;
    if (row == count)
        return row - 1;
    // For the loads 0, 100, 100, 100, 50, 50 the readings 1 and 4 start a level and are not
    // counted, so rows 1 to 4 stand for readings 0, 2, 3 and 5.
    for (int i = 1; i < raw.size(); ++i) {
        const float d = raw[i].fKongZai - raw[i - 1].fKongZai;
        if (d > 0.001f)
            continue;
        // Counts readings at an unchanged load, and also the first reading after unloading to
        // zero, which stays visible.
        if (d >= -0.001f || raw[i].fKongZai < 0.001f)
            ++count;
        if (count == row)
            return i;
    }
    return row - 1;
}

// The detail walk: every reading in order, with the shading of its level,
// its minutes into the level and the first readings of levels left out where
// the test hides them, writing the rows the table keeps. Returns how many
// readings were left out.
int WriteDetailRows(CMyTable* detail, CZEVExp* exp, const CDataSnapshot& data)
{
    // Everything below accumulates from the first reading on: shading, cycle number, minutes and
    // the count of readings left out. The walk therefore has to pass through all readings, even
    // when the table keeps a single page of them.
    int a = 0;
    int b = 0;
    const bool twoGroup = exp->JudgeSensorUp(a, b) == 1;
    const bool cyclic = exp->JudgeCycle() == 1;
    int top = 0;
    const bool withTop = exp->JudgeSenSorTop(top) == 1;
    const int n = DetailGauges();
    const int fields = DetailFields();
    const int* order = gCtrlInfo.m_iColOrder;
    const int kind = exp->m_SetInit.m_nExpType;
    const CSetSensor& sensor = exp->m_SetSensor;
    const bool hideZero = exp->IsHideZero() == 1;
    const int dec = exp->m_SetData.m_nDecimals;
    int maxRow = 0;
    const int count = data.raw.size();
    // Readings left out so far. Each one moves the rows after it up by one, and the total tells
    // the caller how many rows are really shown.
    int h = 0;
    if (!data.x1.isEmpty()) {
        const bool horizontal = kind == 10;
        const bool jiangXi = twoGroup && IsJiangXiBalanced(exp);
        const int* load = exp->m_SetData.m_nJiaZaiTime;
        const int* unload = exp->m_SetData.m_nXieZaiTime;
        bool loading = true;
        bool shade = false;
        int cycle = 0;
        // The load of the current group of cycles; it only rises during the walk.
        float cycleBase = data.raw[0].fKongZai;
        int m = 0;
        int step = 0;
        bool hide = false;
        bool keep = false;
        QVector<QString> text(fields);
        // r is i + 2, so the two limits stop the walk at the shorter of the raw readings and the
        // first averages table.
        for (int i = 0, r = 2; r <= count + 1 && r <= data.x1.size() + 1; ++i, ++r) {
            const Data_Struct& reading = data.raw[i];
            // The newest reading that has not yet become a record of its own.
            if (r == data.x1.size() + 1 && r > 3 && data.x1.size() > 1 &&
                reading.strTime == data.raw[i - 1].strTime)
                break;
            const float level = reading.fKongZai;
            const bool last = i == count - 1;
            bool newLevel = false;
            // A change of load of more than 0.1 starts a new level; smaller changes count as the
            // same level. The very first reading starts one too.
            if (i == 0 || level - data.raw[i - 1].fKongZai > 0.1f) {
                newLevel = true;
                shade = !shade;
                hide = false;
                keep = false;
                if (hideZero && !(i == 0 && level < 0.001f)) {
                    // The newest reading is kept even when it starts a level, otherwise the live
                    // row would vanish until the next reading arrives.
                    if (last) {
                        keep = true;
                    } else {
                        ++h;
                        hide = true;
                    }
                }
                if (cyclic) {
                    // A rise above the base starts a new load level at cycle 1, and a return to
                    // the same load is its next cycle. For loads 0, 50, 0, 50, 0, 100 the second
                    // 50 is cycle 2 and 100 starts again at cycle 1.
                    if (level > cycleBase + 0.1f) {
                        cycleBase = level;
                        cycle = 1;
                    } else {
                        ++cycle;
                    }
                }
                loading = true;
            } else if (data.raw[i - 1].fKongZai - level > 0.1f) {
                newLevel = true;
                shade = !shade;
                hide = false;
                keep = false;
                // The first reading after unloading to zero is not left out; ReadingOfRow counts
                // it in the same way.
                if (hideZero && level >= 0.00001f) {
                    if (last) {
                        keep = true;
                    } else {
                        ++h;
                        hide = true;
                    }
                }
                // The direction stays as set here through all readings of the level, since a
                // reading at an unchanged load does not show by itself which way the load last
                // went.
                loading = false;
            } else {
                hide = false;
                keep = false;
            }

            // Minutes into the level.
            if (kind == 10 && exp->m_SetData.m_nCycleMode == 0) {
                // This kind of test takes both intervals from the loading list: entry 0 while
                // loading and entry 1 while unloading.
                if (newLevel)
                    m = 0;
                else
                    m += loading ? load[0] : load[1];
            } else if (newLevel) {
                // A kept live row shows the first interval of its level, the time at which its
                // record is due; a recorded first reading stands at 0.
                m = keep ? (loading ? load[0] : unload[0]) : 0;
                step = 0;
            } else {
                // The record schedule, as the uploads send it: each record
                // of the level lands on its next scheduled time, and so does
                // the live row, which shows when the next record is due.
                const int* intervals = loading ? load : unload;
                // The list has nine intervals and the last one repeats. Intervals beginning 5, 10,
                // 15 give the minutes 0, 5, 15, 30; step stops at 9, so the index never passes 8.
                m += intervals[qMin(step, 8)];
                if (step < 9)
                    ++step;
            }

            // Rows are dropped only here, after level, cycle and minutes have been brought up to
            // date, because the following readings build on them.
            if (hide && !keep)
                continue;
            // Equals i + 1 - h: reading 5 with two readings left out before it lands in row 4.
            const int row = qMax(1, r - 1 - h);
            // Neighbouring levels alternate between two shades, 0 and 1 while loading, 2 and 3
            // while unloading, in the order in which StyleTable passes the colours.
            const int bg = loading ? (shade ? 0 : 1) : (shade ? 2 : 3);
            const int pen = loading ? 0 : 1;
            maxRow = qMax(maxRow, row);
            // Rows the table does not keep are only counted.
            if (!detail->HoldsRow(row))
                continue;
            // In a recovered test that uses its stored values, the newest row shows those in place
            // of the gauge readings.
            const bool stored = twoGroup && last && exp->m_bRecover && exp->m_bUseStore;
            // The strings are reused from row to row, so a field that gets no value in this row
            // must not keep the text of the row before.
            for (QString& s : text)
                s.clear();
            // A cyclic test shows the load of the cycle group, so the unloaded half of a cycle is
            // listed under its level and not under zero.
            text[0] = LoadText(exp, cyclic ? cycleBase : level);
            text[1] = QStringLiteral("%1").arg(cycle) + (loading ? QStringLiteral("↑") : QStringLiteral("↓"));
            // A full date and time has 19 characters; dropping the first 11 leaves the time of
            // day. Shorter texts are shown as they are.
            text[2] = reading.strTime.size() < 19 ? reading.strTime : reading.strTime.mid(11);
            text[3] = QString::number(m);
            text[4] = LoadText(exp, reading.fHeZai);
            text[5] = Fixed(reading.fYouYa, 2);
            if (!twoGroup)
                for (int c = 0; c < n; ++c)
                    text[6 + c] = Fixed(reading.fWeiYi[c], dec);
            // A horizontal test with two groups shows its second group in the first three average
            // columns and the first group in the next three. InitXTable swaps the headings to
            // match.
            const QVector<Xtable_Struct>& main = (twoGroup && horizontal) ? data.x2 : data.x1;
            if (i < main.size()) {
                text[n + 6] = Fixed(main[i].fBenCi + 0.0001, dec);
                text[n + 7] = Fixed(main[i].fLeiJi + 0.0001, dec);
                text[n + 8] = Fixed(main[i].fBenJi + 0.0001, dec);
            }
            if (twoGroup && !data.x2.isEmpty()) {
                const QVector<Xtable_Struct>& other = horizontal ? data.x1 : data.x2;
                if (i < other.size()) {
                    Xtable_Struct v = other[i];
                    // Only the cumulative and per-level values become the second group minus the
                    // first; the change since the last reading stays that of the group itself.
                    // Cumulative values of 5.20 and 3.10 give 2.10.
                    if (jiangXi && i < data.x1.size()) {
                        v.fLeiJi = data.x2[i].fLeiJi - data.x1[i].fLeiJi;
                        v.fBenJi = data.x2[i].fBenJi - data.x1[i].fBenJi;
                    }
                    text[n + 9] = Fixed(v.fBenCi + 0.0001, dec);
                    text[n + 10] = Fixed(v.fLeiJi + 0.0001, dec);
                    text[n + 11] = Fixed(v.fBenJi + 0.0001, dec);
                }
            }
            if (withTop) {
                if (data.x3.isEmpty()) {
                    text[n + 12] = QStringLiteral("0.0");
                } else if (i < data.x3.size()) {
                    text[n + 12] = Fixed(data.x3[i].fBenCi + 0.0001, dec);
                    text[n + 13] = Fixed(data.x3[i].fLeiJi + 0.0001, dec);
                    text[n + 14] = Fixed(data.x3[i].fBenJi + 0.0001, dec);
                }
            }
            for (int k = 0; k < fields; ++k) {
                // An order of 0 means that the field has no column. The gauges of a two-group test
                // are skipped because the loop further down writes them by group.
                if (!order[k] || (twoGroup && k >= 6 && k < 6 + n))
                    continue;
                detail->SetTextData(row, order[k], text[k], bg, pen);
            }
            if (twoGroup) {
                auto gauge = [&](int c) {
                    // A channel that is switched off, or whose column is hidden, gets no cell.
                    if (!sensor.m_bUsed[c] || !order[6 + c])
                        return;
                    const float v = stored ? exp->m_fStoreValue[c] : reading.fWeiYi[c];
                    detail->SetTextData(row, order[6 + c], Fixed(v, dec), bg, pen);
                };
                for (int group : {0, 1, 2}) {
                    if (group == 2 && !withTop)
                        break;
                    for (int c = 0; c < n; ++c)
                        if (sensor.m_nYongTu[c] == group)
                            gauge(c);
                }
            }
        }
    }
    // Rows off the current page were not written, so the table is told the last row number and can
    // page to them.
    detail->ExtendRows(maxRow);
    return h;
}

} // namespace

// ---- table headings ----

void CDlgMain::InitXTable()
{
    // Besides the headings, this method sets the column positions in gCtrlInfo that the detail
    // walk, UpdateDataToView and OnSetMouseClick read, so it has to run again after a change to
    // the shown fields or the gauge groups.
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CMyTable* t = ui->tbTableData;
    const int n = DetailGauges();
    const int fields = DetailFields();
    const int kind = exp->m_SetInit.m_nExpType;
    const bool balanced = kind == 3;
    const bool horizontal = kind == 10;
    const CSetSensor& sensor = exp->m_SetSensor;

    int a = 0;
    int b = 0;
    // The titles below take b as the number of gauges in group 0, which come first, and a as the
    // number in group 1.
    const bool bothSides = exp->JudgeSensorUp(a, b) == 1;
    int top = 0;
    const bool withTop = balanced && exp->JudgeSenSorTop(top) != 0;

    // Column positions: every wanted field in order, then the gauges again in
    // the order of their groups.
    bool* show = gCtrlInfo.m_bColShow;
    // Positions count from 1, and 0 stands for a field that is not shown. The array is written in
    // place and shared with the other users of gCtrlInfo.
    int* order = gCtrlInfo.m_iColOrder;
    int pos = 0;
    // This pass fixes the places of the average columns for good. Each gauge marked as shown takes
    // up a place here, whether or not it is used, so the averages start behind all of them.
    for (int f = 0; f < fields; ++f)
        order[f] = show[f] ? ++pos : 0;
    int c = 0;
    for (int f = 0; f < 6; ++f)
        if (order[f])
            ++c;
    // The gauge positions of the first pass are dropped and given out again from the first column
    // after the fixed fields, this time by group. If channels 1 and 3 are in group 0 and channel 2
    // in group 1, six fixed columns are followed by 1, 3, 2.
    for (int k = 0; k < n; ++k)
        order[6 + k] = 0;
    int next = c;
    auto place = [&](int k) {
        if (sensor.m_bUsed[k] && show[6 + k])
            order[6 + k] = ++next;
    };
    if (bothSides) {
        for (int group : {0, 1})
            for (int k = 0; k < n; ++k)
                if (sensor.m_nYongTu[k] == group)
                    place(k);
    } else {
        for (int k = 0; k < n; ++k)
            if (sensor.m_nYongTu[k] != 2)
                place(k);
    }
    // The gauges of group 2 come last, so their title can be set as one run of columns behind the
    // other groups.
    if (withTop)
        for (int k = 0; k < n; ++k)
            if (sensor.m_nYongTu[k] == 2)
                place(k);

    t->ClearData();
    t->ClearHead();
    // Ten thousand readings are hundreds of pages: the table keeps the texts
    // of the page it shows and has the walk write the rows it pages to.
    t->SetRowSource([this, t](int, int) {
        // The test is looked up at each call, since another one may be on screen by then. The
        // requested row range is ignored: the walk must start at the first reading and itself
        // writes only the rows the table holds.
        CZEVExp* shown = ShownExp();
        if (!shown)
            return;
        const CDataSnapshot data(shown);
        if (!data.raw.isEmpty())
            WriteDetailRows(t, shown, data);
    });
    t->m_bDoubleClick = gCtrlInfo.m_bAllowShown;
    StyleTable(t, exp->m_SetDisplay);
    t->m_nWideCol = 2;
    t->m_nWideAdd = show[2] ? 22 : 0;
    t->m_nMergeCols = 1;
    t->m_nFreezeCols = 2;

    const bool kPa = exp->m_SetData.m_bKPa;
    const QString fixedHead[6] = {
        kPa ? tr("控载(kPa)") : tr("控载(kN)"), tr("加载(↑)/\n卸载(↓)"), tr("观测时间"), tr("间隔时间"),
        kPa ? tr("荷载(kPa)") : tr("荷载(kN)"), tr("油压(MPa)")};
    for (int f = 0; f < 6; ++f) {
        if (order[f]) {
            t->SetTextHead(1, order[f], fixedHead[f]);
            t->SetTextHead(2, order[f], fixedHead[f]);
        }
    }

    // Puts one title over a run of neighbouring columns, which is why the gauges had to be placed
    // group by group.
    auto titleColumns = [t](int from, int count, const QString& title) {
        for (int col = from; col < from + count; ++col)
            t->SetTextHead(1, col, title);
    };
    QString gaugeTitle;
    if (bothSides) {
        titleColumns(c + 1, b, horizontal ? tr("上表位移(mm)") : tr("向上位移(mm)"));
        QString second;
        if (IsJiangXiBalanced(exp))
            second = tr("总位移(mm)");
        else
            second = balanced ? tr("向下位移(mm)") : tr("下表位移(mm)");
        titleColumns(c + b + 1, a, second);
        if (withTop)
            titleColumns(c + b + a + 1, top, tr("桩顶位移(mm)"));
    } else if (a + b > 0) {
        if (balanced) {
            gaugeTitle = a == 0 ? tr("向上位移(mm)") : tr("向下位移(mm)");
            titleColumns(c + 1, a + b, gaugeTitle);
            if (withTop)
                titleColumns(c + a + b + 1, top, tr("桩顶位移(mm)"));
        } else if (horizontal) {
            gaugeTitle = a == 0 ? tr(" 上表位移(mm)") : tr("下表位移(mm)");
            titleColumns(c + 1, a + b, gaugeTitle);
        } else {
            gaugeTitle = (kind == 1 || kind == 2) ? tr("上拔(mm)") : tr("沉降(mm)");
            // Only the first gauge column is titled here; the loop over the gauges below repeats
            // the title over each of the others.
            t->SetTextHead(1, c + 1, gaugeTitle);
        }
    }
    for (int k = 1; k <= n; ++k) {
        // k counts from 1 here, so field 5 + k is the gauge numbered k.
        const int p = order[5 + k];
        if (!p)
            continue;
        t->SetTextHead(2, p, tr("表%1").arg(k));
        // Gauges of group 2 in a balanced test are passed over, as they already carry the title of
        // their own group.
        if (!bothSides && !gaugeTitle.isEmpty() && !(balanced && sensor.m_nYongTu[k - 1] == 2))
            t->SetTextHead(1, p, gaugeTitle);
    }

    // Heads one triple of averages, in the order in which the walk fills it: this reading,
    // cumulative, this level.
    auto averages = [&](int first, const QString& title) {
        const QString names[3] = {tr("本次"), tr("累计"), tr("本级")};
        for (int j = 0; j < 3; ++j) {
            const int p = order[first + j];
            if (!p)
                continue;
            t->SetTextHead(2, p, names[j]);
            t->SetTextHead(1, p, title);
        }
    };
    if (bothSides) {
        // For a horizontal test the first triple is headed as the lower gauge row, because the
        // walk puts the second group there.
        averages(n + 6, horizontal ? tr("水平位移(下表位移)(mm)") : tr("平均向上位移(mm)"));
        averages(n + 9, horizontal ? tr("上表位移(mm)") : tr("平均向下位移(mm)"));
    } else {
        QString title;
        if (balanced)
            title = a == 0 ? tr("平均向上位移(mm)") : tr("平均向下位移(mm)");
        else if (horizontal)
            title = a == 0 ? tr("上表位移(mm)") : tr("水平位移(下表位移)(mm)");
        else if (kind == 1 || kind == 2)
            title = tr("平均上拔(mm)");
        else
            title = tr("平均沉降(mm)");
        averages(n + 6, title);
    }
    if (withTop)
        averages(n + 12, tr("平均桩顶位移(mm)"));

    if (exp->m_Data.m_vecData.isEmpty())
        FillEmptyPage(t, fields);
}

// Builds the summary headings. The column numbers are fixed here and are the same as the text
// indexes used in UpdateDataToView, so a column added or moved in one place must be changed in the
// other.
void CDlgMain::InitZTable()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CMyTable* t = ui->tbTableDataTotal;
    t->ClearData();
    t->ClearHead();
    t->m_bDoubleClick = false;
    StyleTable(t, exp->m_SetDisplay);
    t->m_nFreezeCols = 1;

    int a = 0;
    int b = 0;
    const bool bothSides = exp->JudgeSensorUp(a, b) == 1;
    const int kind = exp->m_SetInit.m_nExpType;
    const QString load = exp->m_SetData.m_bKPa ? tr("控载(kPa)") : tr("控载(kN)");
    auto column = [t](int col, const QString& r1, const QString& r2) {
        t->SetTextHead(1, col, r1);
        t->SetTextHead(2, col, r2);
    };
    auto column3 = [t](int col, const QString& r1, const QString& r2, const QString& r3) {
        t->SetTextHead(1, col, r1);
        t->SetTextHead(2, col, r2);
        t->SetTextHead(3, col, r3);
    };

    // The cyclic horizontal test needs three heading rows: displacement, loading or unloading, and
    // per level or cumulative. Its table has 15 columns with two gauge groups and 11 with one.
    if (kind == 10 && exp->m_SetData.m_nCycleMode == 0) {
        const QString g = a == 0 ? tr("上表") : tr("下表");
        column3(1, tr("序号"), tr("序号"), tr("序号"));
        column3(2, load, load, load);
        column3(3, tr("历时(min)"), tr("本级"), tr("本级"));
        column3(4, tr("历时(min)"), tr("累计"), tr("累计"));
        column3(5, tr("循环数"), tr("循环数"), tr("循环数"));
        if (bothSides) {
            column3(6, tr("加载位移(mm)"), tr("上表"), tr("上表"));
            column3(7, tr("加载位移(mm)"), tr("下表"), tr("下表"));
            column3(8, tr("卸载位移(mm)"), tr("上表"), tr("上表"));
            column3(9, tr("卸载位移(mm)"), tr("下表"), tr("下表"));
            column3(10, tr("水平位移(mm)"), tr("加载"), tr("本级"));
            column3(11, tr("水平位移(mm)"), tr("加载"), tr("累计"));
            column3(12, tr("水平位移(mm)"), tr("卸载"), tr("本级"));
            column3(13, tr("水平位移(mm)"), tr("卸载"), tr("累计"));
            const QString diff = tr("加载上\n下表读\n数差(mm)");
            column3(14, diff, diff, diff);
            column3(15, tr("转角(°)"), tr("转角(°)"), tr("转角(°)"));
        } else {
            column3(6, tr("加载位移(mm)"), g, g);
            column3(7, tr("卸载位移(mm)"), g, g);
            column3(8, tr("水平位移(mm)"), tr("加载"), tr("本级"));
            column3(9, tr("水平位移(mm)"), tr("加载"), tr("累计"));
            column3(10, tr("水平位移(mm)"), tr("卸载"), tr("本级"));
            column3(11, tr("水平位移(mm)"), tr("卸载"), tr("累计"));
        }
    } else {
        column(1, tr("序号"), tr("序号"));
        column(2, load, load);
        column(3, tr("历时(min)"), tr("本级"));
        column(4, tr("历时(min)"), tr("累计"));
        if (kind == 10) {
            const QString u = a == 0 ? tr("上表位移(mm)") : tr("下表位移(mm)");
            // The tenth column and the ninth, rotation and reading difference, exist only with two
            // gauge rows, since both are computed from the pair.
            if (bothSides) {
                column(5, tr("上表位移(mm)"), tr("本级"));
                column(6, tr("上表位移(mm)"), tr("累计"));
                column(7, tr("下表位移(mm)"), tr("本级"));
                column(8, tr("下表位移(mm)"), tr("累计"));
                column(9, tr("加载上下表读数差(mm)"), tr("加载上下表读数差(mm)"));
                column(10, tr("转角(°)"), tr("转角(°)"));
            } else {
                column(5, u, tr("本级"));
                column(6, u, tr("累计"));
            }
        } else {
            QString s;
            if (bothSides)
                s = tr("向上位移(mm)");
            else if (kind == 3)
                s = a == 0 ? tr("向上位移(mm)") : tr("向下位移(mm)");
            else if (kind == 1 || kind == 2)
                s = tr("上拔(mm)");
            else
                s = tr("沉降(mm)");
            column(5, s, tr("本级"));
            column(6, s, tr("累计"));
            if (bothSides) {
                column(7, tr("向下位移(mm)"), tr("本级"));
                column(8, tr("向下位移(mm)"), tr("累计"));
            }
        }
    }

    if (exp->m_Data.m_vecData.isEmpty())
        FillEmptyPage(t, DetailFields());
}

// Sets its own colours and does not use StyleTable: the heading is black on white and the first
// data background is white, whatever the display settings say. The six columns are those filled on
// the log page of UpdateDataToView.
void CDlgMain::InitLogTable()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    CMyTable* t = ui->tbTableLog;
    const CSetDisplay& disp = exp->m_SetDisplay;
    t->ClearData();
    t->ClearHead();
    t->m_bDoubleClick = false;
    t->SetColorBgHead(QColor(255, 255, 255));
    t->SetColorTextHead(QColor(0, 0, 0));
    t->SetColorBgData(QColor(255, 255, 255), disp.m_clrJiaBg2, disp.m_clrXieBg1, disp.m_clrXieBg2);
    t->SetColorTextData(disp.m_clrJiaText, disp.m_clrXieText);
    t->SetFontHead(disp.m_nTitleFont);
    t->SetFontData(disp.m_nJiaFont);
    t->m_nWideCol = 3;
    t->m_nWideAdd = 30;
    t->m_nFreezeCols = 1;
    const QString heads[6] = {tr("序号"),     tr("修改类别"), tr("修改内容"),
                              tr("修改时间"), tr("原始值"),   tr("新值")};
    for (int col = 1; col <= 6; ++col)
        t->SetTextHead(1, col, heads[col - 1]);
}

// The form's frozen-header views stay hidden; they get no headings.
void CDlgMain::TBDataHeadSpan() {}

// Gives the observe page its font and the loading colours of the shown test. The gauge labels get
// their font even when no test is shown.
void CDlgMain::UpdateTab6()
{
    const QFont font(QStringLiteral("yaheikr"), 15, QFont::Normal, false);
    // At most twelve gauge labels are touched, and channels without a label are passed over.
    for (int k = 0; k < SENSORNUM && k < 12; ++k)
        if (m_pLbSensor[k])
            m_pLbSensor[k]->setFont(font);
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    const QColor bg = exp->m_SetDisplay.m_clrJiaBg1;
    const QColor fg = exp->m_SetDisplay.m_clrJiaText;
    const QString style = tr("QLabel{background-color: rgb(%1, %2, %3);color: rgb(%4, %5, "
                             "%6);border-width:0.5px;border-style:solid;}")
                              .arg(bg.red())
                              .arg(bg.green())
                              .arg(bg.blue())
                              .arg(fg.red())
                              .arg(fg.green())
                              .arg(fg.blue());
    for (QLabel* l : {ui->lbTime1, ui->lbTime2, ui->lbHeZai, ui->lbKongZai, ui->lbJiShu, ui->lbCIShu,
                      ui->lbCIShu1, ui->lbJiShu1, ui->lbDown, ui->lbDown1, ui->lbNextTime, ui->lbNextTime1,
                      ui->lbLastTime1, ui->lbTimeOpt1}) {
        l->setFont(font);
        l->setStyleSheet(style);
    }
}

// Resets the look of the four warning labels; the two state lines are rewritten only on request
// and only when a test is shown.
void CDlgMain::UpDateInitText(bool withStates)
{
    for (QLabel* l : {ui->lbWarn1, ui->lbWarn2, ui->lbWarn3, ui->lbWarn4}) {
        l->setFont(gCtrlInfo.m_font4);
        l->setEnabled(false);
        l->setStyleSheet(tr("background:transparent;"));
    }
    CZEVExp* exp = ShownExp();
    if (withStates && exp) {
        ui->lbExpInfo->setText(exp->m_strExpState);
        ui->lbGPRSInfo->setText(exp->m_strGPRSState);
    }
}

// ---- readings to the screen ----

void CDlgMain::UpdateDataToView(int id, bool force)
{
    // An update for a test that is not on screen is dropped. With force the id plays no part: what
    // gets drawn is whichever test is shown.
    if (!force && id != gCtrlInfo.m_iCurExp)
        return;
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;

    int a = 0;
    int b = 0;
    const bool twoGroup = exp->JudgeSensorUp(a, b) == 1;
    const bool cyclic = exp->JudgeCycle() == 1;
    const int n = DetailGauges();
    const int* order = gCtrlInfo.m_iColOrder;
    const int kind = exp->m_SetInit.m_nExpType;
    const CSetSensor& sensor = exp->m_SetSensor;

    CMyTable* detail = ui->tbTableData;
    if (!exp->m_SetData.m_bKPa) {
        if (order[4])
            detail->SetTextHead(1, order[4], tr("荷载(kN)"));
    } else {
        if (order[0])
            detail->SetTextHead(1, order[0], tr("控载(kPa)"));
        if (order[4])
            detail->SetTextHead(1, order[4], tr("荷载(kPa)"));
    }
    for (int i = 1; i <= n; ++i) {
        const int c = i - 1;
        // A gauge that is not present is marked with (*) in its heading, except the group 2 gauges
        // of a balanced test.
        const bool marked = !sensor.m_bExist[c] && !(kind == 3 && sensor.m_nYongTu[c] == 2);
        if (order[6 + c])
            detail->SetTextHead(2, order[6 + c], marked ? tr("表%1(*)").arg(i) : tr("表%1").arg(i));
    }

    // The tables are read under the data lock into shared copies; nothing is
    // painted while the acquisition thread waits for the lock.
    const CDataSnapshot data(exp);
    if (data.raw.isEmpty())
        return;
    const int dec = exp->m_SetData.m_nDecimals;
    const bool closed = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263;

    QWidget* painted = nullptr;
    // Only the table on the open tab is filled.
    if (m_iTableTab == 0) {
        painted = detail;
        const int h = WriteDetailRows(detail, exp, data);
        // The readings left out have no row, so they are taken off before the blank rows are
        // worked out.
        PageAlong(detail, data.raw.size() - h, m_iDetailBlank, closed, false, false);
    } else if (m_iTableTab == 1) {
        CMyTable* t = ui->tbTableDataTotal;
        painted = t;
        if (data.z1.isEmpty())
            return;
        const bool jiangXi = twoGroup && IsJiangXiBalanced(exp);
        const double gap = sensor.m_fGaugeGap;
        int rows = 0;
        if (cyclic) {
            const int w = twoGroup ? 15 : 11;
            rows = data.cz1.size();
            for (int j = 0; j < rows; ++j) {
                const CZtable_Struct& r1 = data.cz1[j];
                // Index 0 stays unused, so that an index in text is also the column number.
                QVector<QString> text(w + 1);
                text[1] = QString::number(j + 1);
                text[2] = LoadText(exp, r1.fKongZai);
                text[3] = QString::number(r1.nBenJiTime);
                text[4] = QString::number(r1.nLeiJiTime);
                // Cycles are counted from 0 in the data and from 1 on the screen.
                text[5] = QString::number(r1.nXunHuan + 1);
                if (!twoGroup) {
                    text[6] = Displacement(r1.fJiaZaiLeiJi, dec);
                    text[7] = Displacement(r1.fXieZaiLeiJi, dec);
                    text[8] = Displacement(r1.fJiaZaiBenJi, dec);
                    // The cumulative values appear twice by design of the headings: in columns 6
                    // and 7 as gauge displacement, and in 9 and 11 as horizontal displacement.
                    text[9] = Displacement(r1.fJiaZaiLeiJi, dec);
                    text[10] = Displacement(r1.fXieZaiBenJi, dec);
                    text[11] = Displacement(r1.fXieZaiLeiJi, dec);
                } else if (j < data.cz2.size()) {
                    const CZtable_Struct& r2 = data.cz2[j];
                    text[6] = Displacement(r1.fJiaZaiLeiJi, dec);
                    text[7] = Displacement(r2.fJiaZaiLeiJi, dec);
                    text[8] = Displacement(r1.fXieZaiLeiJi, dec);
                    text[9] = Displacement(r2.fXieZaiLeiJi, dec);
                    // The horizontal displacement columns are taken from the second group, the
                    // lower gauge row.
                    text[10] = Displacement(r2.fJiaZaiBenJi, dec);
                    text[11] = Displacement(r2.fJiaZaiLeiJi, dec);
                    text[12] = Displacement(r2.fXieZaiBenJi, dec);
                    text[13] = Displacement(r2.fXieZaiLeiJi, dec);
                    // The rotation is computed from the rounded difference, so columns 14 and 15
                    // agree with each other.
                    const double d = GaugeDifference(r1.fJiaZaiLeiJi, r2.fJiaZaiLeiJi, dec);
                    text[14] = Fixed(d, dec);
                    text[15] = Fixed(RotationDegrees(d, gap), dec);
                }
                for (int col = 1; col <= w; ++col)
                    t->SetTextData(j + 1, col, text[col], 0, 0);
            }
        } else {
            const bool maintained = exp->JudgeCycle() == 2;
            const int w = maintained ? 10 : (twoGroup ? 8 : 6);
            rows = data.z1.size();
            float highest = data.z1[0].fKongZai;
            bool unloading = false;
            for (int j = 0; j < rows; ++j) {
                const Ztable_Struct& r1 = data.z1[j];
                // Once a level lies below the highest load so far, it and all later rows count as
                // unloading, even if the load rises again. For 100, 200, 300, 200, 100 that is the
                // case from row 4 on.
                if (r1.fKongZai < highest)
                    unloading = true;
                else if (!unloading)
                    highest = r1.fKongZai;
                QVector<QString> text(w + 1);
                text[1] = QString::number(j + 1);
                text[2] = LoadText(exp, r1.fKongZai);
                text[3] = QString::number(r1.nBenJiTime);
                text[4] = QString::number(r1.nLeiJiTime);
                text[5] = Displacement(r1.fBenJi, dec);
                text[6] = Displacement(r1.fLeiJi, dec);
                if (twoGroup && j < data.z2.size()) {
                    const Ztable_Struct& r2 = data.z2[j];
                    // The same rule as in the detail walk: for this standard the second group
                    // shows its difference from the first.
                    text[7] = Displacement(jiangXi ? r2.fBenJi - r1.fBenJi : r2.fBenJi, dec);
                    text[8] = Displacement(jiangXi ? r2.fLeiJi - r1.fLeiJi : r2.fLeiJi, dec);
                    if (maintained) {
                        const double d = GaugeDifference(r1.fLeiJi, r2.fLeiJi, dec);
                        text[9] = Fixed(d, dec);
                        text[10] = Fixed(RotationDegrees(d, gap), dec);
                    }
                }
                const int bg = unloading ? 3 : 0;
                const int pen = unloading ? 1 : 0;
                for (int col = 1; col <= w; ++col)
                    t->SetTextData(j + 1, col, text[col], bg, pen);
            }
        }
        // The cyclic summary is kept at its top, while the other one follows the newest rows.
        PageAlong(t, rows, m_iTotalBlank, closed, true, cyclic);
        if (cyclic)
            t->PageMoveToTop();
    } else if (m_iTableTab == 2) {
        CMyTable* t = ui->tbTableLog;
        painted = t;
        const bool service = exp->m_SetData.m_nMaxJiaTime == gCtrlInfo.m_nLogTableLoadTime;
        int q = 0;
        for (const Log_Struct& e : data.log) {
            // Entries of type 5 are listed only while the two load time settings agree. q counts
            // the listed entries only, so the numbering has no gaps and the paging gets the right
            // number of rows.
            if (e.nType == 5 && !service)
                continue;
            ++q;
            QString kindText;
            switch (e.nType) {
            case 0:
                kindText = tr("控制");
                break;
            case 2:
                kindText = tr("数据");
                break;
            case 3:
                kindText = tr("状态");
                break;
            default:
                kindText = tr("参数");
                break;
            }
            t->SetTextData(q, 1, QString::number(q), -1, -1);
            t->SetTextData(q, 2, kindText, -1, -1);
            t->SetTextData(q, 3, e.strText, -1, -1);
            // The last eight characters of the time are hh:mm:ss; the date is not shown.
            t->SetTextData(q, 4, e.strTime.right(8), -1, -1);
            // Control entries carry no old and new value, so both cells show a dash.
            t->SetTextData(q, 5, e.nType == 0 ? tr("-") : Fixed(e.fOld, dec), -1, -1);
            t->SetTextData(q, 6, e.nType == 0 ? tr("-") : Fixed(e.fNew, dec), -1, -1);
        }
        PageAlong(t, q, m_iLogBlank, closed, true, false);
    }

    // repaint draws at once, while update would wait for the event loop. The pointer stays null
    // when none of the three table tabs is open.
    if (painted)
        painted->repaint();
    for (QWidget* g : {ui->wgGraph1, ui->wgGraph2, ui->wgGraph3, ui->wgGraph4, ui->wgGraph5})
        g->repaint();
    UpdateShowView();
    UpDateDlgStates();
}

// ---- editing a table cell ----

void CDlgMain::OnSetMouseClick(int row, int col, QString text)
{
    // Recorded readings are corrected only by a service user who holds the
    // edit permission.
    if (!gbAllow || !(gbDebug || gbZhuaBao))
        return;
    // The correction runs in two holds of the data lock with the key pad between them: first the
    // row is turned into a reading number, then the typed value is written to that reading.
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    int reading = -1;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        const QVector<Data_Struct>& raw = exp->m_Data.m_vecData;
        if (row < 1 || row >= raw.size())
            return;
        reading = ReadingOfRow(raw, row, exp->IsHideZero() == 1);
        // The newest reading is the live row, replaced by the next one.
        if (reading < 0 || reading >= raw.size() - 1)
            return;
    }
    if (text.trimmed().isEmpty())
        return;

    const int* order = gCtrlInfo.m_iColOrder;
    const int n = DetailGauges();
    if (col == order[0])
        return;
    int field = -1;
    // The search ends at the last gauge, so the average columns, which are calculated, cannot be
    // edited.
    for (int f = 1; f <= n + 5; ++f) {
        if (order[f] == col) {
            field = f;
            break;
        }
    }
    // Only the load, field 4, and the gauges from field 6 on can be corrected. A column that
    // matched nothing leaves field at -1 and ends here as well.
    if (field != 4 && field < 6)
        return;
    QString name;
    int decimals = 0;
    if (field == 4) {
        name = tr("荷载");
    } else {
        // Field 6 is gauge 1, so the number shown is field - 5, whereas the channel index used
        // further down is field - 6.
        name = tr("表%1").arg(field - 5);
        // The gauge is typed with the decimals the table shows.
        decimals = exp->m_SetData.m_nDecimals == 3 ? 3 : 2;
    }
    // The log names the reading and not the table row; the two differ as soon as first readings of
    // levels are left out. Row 4 may be reading index 5 and is then logged as 6.
    const QString logText = name + tr(":第%1行").arg(reading + 1);

    CDlgKeyNum key(name, text, QCursor::pos(), 0, 0, nullptr);
    key.SetLimit(false, decimals);
    // The dialog waits for the user without holding the lock, so readings can go on being recorded
    // meanwhile.
    if (key.exec() != 1)
        return;
    // Going through the text form rounds the typed value to the permitted decimals before it is
    // stored.
    const float v = Fixed(key.m_fValue, decimals).toFloat();

    float oldValue = 0;
    float newValue = 0;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        QVector<Data_Struct>& raw = exp->m_Data.m_vecData;
        // The data may have changed while the dialog was open, so the index is checked again.
        if (reading >= raw.size())
            return;
        Data_Struct& r = raw[reading];
        if (field == 4) {
            const float area = exp->m_SetInit.m_fArea;
            // A value typed in kPa is turned back into a load, as the readings store the load
            // itself: 200 on an area of 0.5 is stored as about 100. The area limit matches
            // ShownLoad, below which the shown value is already the load.
            if (exp->m_SetData.m_bKPa && area >= 1e-6f) {
                oldValue = r.fHeZai / area + 0.00001f;
                r.fHeZai = v * area + 0.00001f;
                newValue = v;
            } else {
                oldValue = r.fHeZai;
                r.fHeZai = v;
                newValue = r.fHeZai;
            }
            // The oil pressure belongs to the load and is worked out again, so that both columns
            // of the row agree.
            r.fYouYa = exp->GetYouYa(r.fHeZai);
        } else {
            const int channel = field - 6;
            oldValue = r.fWeiYi[channel];
            r.fWeiYi[channel] = v;
            newValue = r.fWeiYi[channel];
        }
        // Runs in the same hold of the lock as the change, so no snapshot can be taken between the
        // two.
        exp->m_Data.ExtractData(exp);
        // Every correction of a recorded value is logged with both values,
        // whatever state the test is in, in the same hold of the lock; a
        // second correction of the same cell is a log entry of its own (the
        // log's repeat filter would drop it).
        if (std::fabs(newValue - oldValue) > 0.00001f) {
            Log_Struct entry;
            entry.nType = 2;
            entry.strText = logText.trimmed();
            entry.strTime = ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            entry.fOld = oldValue;
            entry.fNew = newValue;
            exp->m_Data.m_vecLog.append(entry);
        }
    }
    // Called after the lock has been released, because the redraw takes its own snapshot and locks
    // the same mutex.
    UpdateDataToView(gCtrlInfo.m_iCurExp, true);
}
