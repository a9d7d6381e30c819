// The main window's tables and views for the shown test: the detail, summary
// and log headings by test kind and gauge layout, the cells the window writes
// from the test's data store (levels, hidden zero-minute readings, cycles,
// decimals, kPa, marks of lost gauges), the blank rows that page the tables,
// the view buttons and captions, and the correction of a recorded reading.
// Tables are read back through CMyTable's own members.
#include "CDlgMain.h"
#include "SlotTests.h"
#include "ui_CDlgMain.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CGraph.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QMutexLocker>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// Columns count from 1, as in the tests' expectations. A column outside the heading row gives a
// null string, and QString compares null and empty as equal, so an expectation such as "1,13="
// holds when the headings stop at column 12. A row other than 1 or 2 reads the third heading row.
QString Head(const CMyTable* t, int row, int col)
{
    const QVector<QString>& v = row == 1 ? t->m_vecHead1 : row == 2 ? t->m_vecHead2 : t->m_vecHead3;
    return col >= 1 && col <= v.size() ? v[col - 1] : QString();
}

// "<none>" for a cell the table does not hold.
QString Cell(const CMyTable* t, int row, int col)
{
    if (row < 1 || row > t->RowCount())
        return QStringLiteral("<none>");
    // A row whose text list is shorter than the table's width, such as a blank paging row, reads
    // as an empty cell.
    const ROWTEXT& r = t->Row(row);
    return col >= 1 && col <= r.vecText.size() ? r.vecText[col - 1] : QString();
}

// Unlike Cell(), this and Pen() do no range check, so the row must lie between 1 and RowCount().
int Bg(const CMyTable* t, int row)
{
    return t->Row(row).nBgColor;
}

int Pen(const CMyTable* t, int row)
{
    return t->Row(row).nTextColor;
}

QString Minute(int m)
{
    // Counts from a fixed morning, so Minute(20) is "2024-03-01 09:20:00". The text has the date
    // in its first eleven characters, space included, which is why tests use mid(11) to compare
    // with the time column. 60LL makes the product 64-bit before addSecs().
    return QDateTime(QDate(2024, 3, 1), QTime(9, 0)).addSecs(60LL * m).toString("yyyy-MM-dd hh:mm:ss");
}

// Minutes into a level of its record after `records` earlier ones, by the
// schedule: the ninth interval repeats.
int ScheduledMinutes(const int intervals[9], int records)
{
    // With intervals 5, 10, 15, 15, ... and three earlier records the sum is 5 + 10 + 15 = 30. No
    // earlier record gives 0, and from the tenth on qMin() keeps the index at 8, inside the
    // nine-entry array.
    int m = 0;
    for (int j = 0; j < records; ++j)
        m += intervals[qMin(j, 8)];
    return m;
}

// Builds one raw reading. The oil pressure is simply a hundredth of the load, so a load of 101
// shows as 1.01 and the two columns can be told apart. Gauges not passed keep what Data_Struct
// starts with, and more than 16 are ignored.
Data_Struct Reading(float level, int minute, float load = 0, QVector<float> gauges = {})
{
    Data_Struct d;
    d.fKongZai = level;
    d.fHeZai = load;
    d.fYouYa = load / 100;
    d.strTime = Minute(minute);
    for (int c = 0; c < gauges.size() && c < 16; ++c)
        d.fWeiYi[c] = gauges[c];
    return d;
}

// The index of the first standard of the kind whose code contains the text.
int Standard(int kind, const QString& part)
{
    // The index is valid only for the same kind, because each kind has its own list. Callers that
    // rely on a standard being present compare the result with -1 first.
    for (int i = 0; i < gCtrlInfo.GetGuiFanNum(kind); ++i)
        if (gCtrlInfo.GetGuiFanCode(kind, i).contains(part))
            return i;
    return -1;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so a test starts
// with a new window and a new root directory. Global settings outlive the window; the ones init()
// sets are put back there, and a test that depends on another global has to set it itself.
class TestDlgMainTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void detailHeadings_data();
    void detailHeadings();
    void detailHeadings_wantedGaugeFieldsKeepAverageColumns();
    void summaryHeadings_data();
    void summaryHeadings();
    void noReadings_onePageOfEmptyRows_logHeadingOnly();

    void detailCells_averagesInTheirColumns_data();
    void detailCells_averagesInTheirColumns();
    void detailCells_hideZero();
    void detailCells_levelsShadesAndIntervals();
    void detailAndSummary_forcedAndLiveRowsBySchedule();
    void detailCells_cyclicHorizontal();
    void detailCells_decimalsAndKPa_data();
    void detailCells_decimalsAndKPa();
    void detailCells_lostGaugeMarked();
    void detailCells_resumedTwoGroupShowsStoredValuesOnNewestRow();
    void detailPaging_pageOf15();
    void detailCells_readingsArrivingMeanwhile_showsEveryRecord();
    void detailPaging_closedTest_scrollsOnce();
    void detailPaging_longTestKeepsOnlyThePage();
    void otherTest_changesNoWidget();

    void summaryCells_levels();
    void summaryCells_differenceAndRotation_data();
    void summaryCells_differenceAndRotation();
    void summaryCells_jiangXiShowsDifferences();
    void summaryCells_cyclicStaysOnFirstPage();
    void logCells_data();
    void logCells();

    void views_captions_data();
    void views_captions();
    void views_cyclicThenVertical_bringsBackSettlementTimePage();
    void views_widths_data();
    void views_widths();
    void views_tableButtons_followTab();
    void views_btnChangeTwice_returnsSideBySide();
    void views_combinedCurveButtons_onlyForSelfBalanced();
    void views_unusedChannel_losesColumn();
    void views_logPageFollowsSwitch();

    void edit_whoMayEdit_data();
    void edit_whoMayEdit();
    void edit_refusedCells_data();
    void edit_refusedCells();
    void edit_cancelOrSameValue_changesNothingLogged();
    void edit_load_data();
    void edit_load();
    void edit_gauge_rebuildsTablesAndLogsInEveryState();
    void edit_hideZero_editsReadingBehindRow();

    void screenshots();

private:
    // Slot 0 is the test the window shows here. The pointer is fetched anew on each call, as
    // cleanup() deletes the slot tests between runs.
    CZEVExp* Shown() const { return pZEVExp[0]; }
    // The three tables belong to the window's ui, so these pointers are valid only while m_w
    // exists.
    CMyTable* Detail() const { return m_w->ui->tbTableData; }
    CMyTable* Total() const { return m_w->ui->tbTableDataTotal; }
    CMyTable* Log() const { return m_w->ui->tbTableLog; }
    // The shown test: kind, the channels in use and enabled with their
    // groups (-1 not in use), every detail column wanted; display rebuilt.
    void Setup(int kind, const QVector<int>& groups, int cycleMode = 1);
    // Replaces the stored readings and derives the table records from them, but does not touch the
    // widgets; a Show() has to follow before cells are read.
    void Fill(const QVector<Data_Struct>& readings);
    // Tab 0 is the detail table, 1 the summary and 2 the log.
    void Show(int tab);
    // Fields' columns, for reading cells by meaning.
    int Col(int field) const { return gCtrlInfo.m_iColOrder[field]; }

    // Declared in the order root, answerer, window, so that destruction in reverse order takes the
    // window down first and the directory last, the same order cleanup() uses.
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CModalAnswerer> m_answers;
    std::unique_ptr<CDlgMain> m_w;
};

// Runs once, before the first init(). Standard() searches the lists held by gCtrlInfo, so they are
// filled before a test asks for one.
void TestDlgMainTables::initTestCase()
{
    gCtrlInfo.InitFullGuiFan();
}

void TestDlgMainTables::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    // detailHeadings and detailCells_averagesInTheirColumns change this global to 4 for some rows.
    // Without the reset the next test would count its average columns from the wrong number of
    // gauges.
    SENSORNUM = 8;
    gSoftwareType = 0;
    gbAllow = false;
    gbDebug = false;
    gbZhuaBao = false;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    // Set before the window is built, so the layout is made for 800 x 480. The widths expected in
    // views_widths come from this size.
    CScreenSize::Set(QSize(800, 480));
    {
        // What the window opens while it is built (the networking dialog).
        CModalAnswerer building;
        // The answerer for the constructor's dialogs lives only in this block. The one made
        // afterwards starts with an empty list, so the edit tests can compare Seen().size() with
        // 0, 1 or 2 without counting what the window opened by itself.
        m_w = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
    }
    m_answers = std::make_unique<CModalAnswerer>();
    // Must precede UpdateShowType(), which lays out the tabs by it; views_widths switches it off
    // for one of its rows.
    gCtrlInfo.m_bShowBattery = true;
}

// The window goes first because its tables and handlers work on the slot tests, which
// DeleteSlotTests() then removes. The root directory goes last, when nothing made here is left to
// use it.
void TestDlgMainTables::cleanup()
{
    m_w.reset();
    m_answers.reset();
    DeleteSlotTests();
    gbAllow = gbDebug = gbZhuaBao = false;
    CScreenSize::Set(QSize());
    m_root.reset();
}

// The position in groups is the channel and the value its group, so {1, 0, 2} puts channel 0 in
// group 1, channel 1 in group 0 and channel 2 in group 2. Settings that shape the headings, such
// as m_nGuiFan, m_bKPa and SENSORNUM, must be set before this call, because the headings are built
// at its end.
void TestDlgMainTables::Setup(int kind, const QVector<int>& groups, int cycleMode)
{
    CZEVExp* t = Shown();
    t->m_SetInit.m_nExpType = kind;
    t->m_SetData.m_nCycleMode = cycleMode;
    for (int c = 0; c < 16; ++c) {
        // Channels past the end of the list count as not in use, so a short list also switches off
        // what an earlier Setup() in the same test had switched on.
        const int g = c < groups.size() ? groups[c] : -1;
        t->m_SetSensor.m_bChannel[c] = g >= 0;
        t->m_SetSensor.m_bUsed[c] = g >= 0;
        // Marks the gauge as present again, so a test of a lost gauge has to clear this flag after
        // Setup().
        t->m_SetSensor.m_bExist[c] = g >= 0;
        // A channel not in use gets group 0 instead of -1, which keeps the group number in range;
        // m_bUsed is what leaves it out.
        t->m_SetSensor.m_nYongTu[c] = qMax(0, g);
    }
    for (bool& b : gCtrlInfo.m_bColShow)
        b = true;
    // Comes last because it rebuilds the tables, views and column numbers from the settings above.
    // Col() gives the new places only after this.
    m_w->UpdateShowType(0);
}

void TestDlgMainTables::Fill(const QVector<Data_Struct>& readings)
{
    CZEVExp* t = Shown();
    // Held across both statements, so that no other thread sees new readings beside records
    // derived from the old ones. It is released on return, before the caller's Show().
    QMutexLocker lock(&t->m_DataMutex);
    t->m_Data.m_vecData = readings;
    // Derives m_vecXtable, m_vecZtable and the like from the raw readings. The result depends on
    // the test's state and intervals, so these must be set before Fill().
    t->m_Data.ExtractData(t);
}

void TestDlgMainTables::Show(int tab)
{
    // The tab number is written straight to the member instead of clicking a button, so only the
    // filling of that table is under test here; views_tableButtons_followTab covers the buttons.
    m_w->m_iTableTab = tab;
    m_w->UpdateDataToView(0, true);
}

// ---- headings ----

void TestDlgMainTables::detailHeadings_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<int>>("groups");
    QTest::addColumn<bool>("jiangXi");
    QTest::addColumn<QStringList>("expected"); // "row,col=text"

    // Five fixed columns come first, then gauges in 6 to 9 and the three averages in 10 to 12.
    // Column 13 lies past the end and is expected empty.
    QTest::newRow("vertical 4 gauges")
        << 4 << 0 << QVector<int>{0, 0, 0, 0} << false
        << QStringList{"1,1=控载(kN)", "2,1=控载(kN)", "1,2=观测时间", "1,5=油压(MPa)",
                       "1,6=沉降(mm)", "2,6=表1",      "2,9=表4",      "1,10=平均沉降(mm)",
                       "2,10=本次",    "2,12=本级",    "1,13="};
    // Eight gauges take columns 6 to 13, so the averages move to 14 to 16 and 17 is empty.
    QTest::newRow("vertical 8 gauges")
        << 8 << 0 << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0} << false
        << QStringList{"1,13=沉降(mm)", "2,13=表8", "1,14=平均沉降(mm)", "2,14=本次", "2,15=累计",
                       "2,16=本级",     "1,17="};
    QTest::newRow("uplift") << 8 << 1 << QVector<int>{0, 0} << false
                            << QStringList{"1,6=上拔(mm)", "1,7=上拔(mm)", "1,8=平均上拔(mm)"};
    // Gauges are ordered by group first and by channel within it. Groups {1, 0, 2, 0, 1} give
    // gauges 2 and 4, then 1 and 5, then 3. Three average columns per group follow in the same
    // order, starting at 11, 14 and 17, so the last is 19.
    QTest::newRow("self-balanced three groups") << 8 << 3 << QVector<int>{1, 0, 2, 0, 1} << false
                                                << QStringList{"1,6=向上位移(mm)",
                                                               "2,6=表2",
                                                               "2,7=表4",
                                                               "1,8=向下位移(mm)",
                                                               "2,8=表1",
                                                               "2,9=表5",
                                                               "1,10=桩顶位移(mm)",
                                                               "2,10=表3",
                                                               "1,11=平均向上位移(mm)",
                                                               "1,14=平均向下位移(mm)",
                                                               "1,17=平均桩顶位移(mm)",
                                                               "2,19=本级"};
    // Under this standard the second group is headed as total displacement instead of downward
    // displacement.
    QTest::newRow("self-balanced JiangXi")
        << 8 << 3 << QVector<int>{0, 1} << true << QStringList{"1,6=向上位移(mm)", "1,7=总位移(mm)"};
    // With group 0 absent no column is kept for it: group 1 starts at column 6 and its averages at
    // 8.
    QTest::newRow("self-balanced only group 1")
        << 8 << 3 << QVector<int>{1, 1} << false
        << QStringList{"1,6=向下位移(mm)", "1,7=向下位移(mm)", "1,8=平均向下位移(mm)"};
    // The gauge heading starts with a space here while the average heading in column 8 does not.
    // The comparison is exact, so the space has to stay in the expectation.
    QTest::newRow("horizontal upper gauges only")
        << 8 << 10 << QVector<int>{0, 0} << false
        << QStringList{"1,6= 上表位移(mm)", "1,8=上表位移(mm)", "2,8=本次"};
    QTest::newRow("horizontal two groups") << 8 << 10 << QVector<int>{0, 1} << false
                                           << QStringList{"1,6=上表位移(mm)", "1,7=下表位移(mm)",
                                                          "1,8=水平位移(下表位移)(mm)", "1,11=上表位移(mm)"};
}

void TestDlgMainTables::detailHeadings()
{
    QFETCH(int, sensors);
    QFETCH(int, kind);
    QFETCH(QVector<int>, groups);
    QFETCH(bool, jiangXi);
    QFETCH(QStringList, expected);
    SENSORNUM = sensors;
    // Must run before Setup(), which builds the headings by the chosen standard.
    if (jiangXi)
        Shown()->m_SetData.m_nGuiFan = Standard(3, gCtrlInfo.GetGuiFanName(20));
    Setup(kind, groups);
    for (const QString& e : expected) {
        // Splits at the first comma and the first equals sign: "1,13=沉降(mm)" becomes row 1, column
        // 13 and the text after the sign. Nothing after the sign means that the heading must be
        // empty.
        const int comma = e.indexOf(','), eq = e.indexOf('=');
        const int row = e.left(comma).toInt(), col = e.mid(comma + 1, eq - comma - 1).toInt();
        QCOMPARE(Head(Detail(), row, col), e.mid(eq + 1));
    }
    // These layout figures hold for every data row, whatever the kind and the number of gauges.
    QCOMPARE(Detail()->m_nHeadRows, 2);
    QCOMPARE(Detail()->m_nFreezeCols, 2);
    QCOMPARE(Detail()->m_nMergeCols, 1);
    QCOMPARE(Detail()->m_nWideAdd, 22);
}

void TestDlgMainTables::detailHeadings_wantedGaugeFieldsKeepAverageColumns()
{
    // Every field wanted but the direction, gauges 1 to 6 enabled of 8.
    CZEVExp* t = Shown();
    t->m_SetInit.m_nExpType = 0;
    for (int c = 0; c < 16; ++c) {
        t->m_SetSensor.m_bUsed[c] = c < 6;
        t->m_SetSensor.m_nYongTu[c] = 0;
    }
    for (bool& b : gCtrlInfo.m_bColShow)
        b = true;
    gCtrlInfo.m_bColShow[1] = false;
    gCtrlInfo.m_bColShow[2] = false;
    // Called directly instead of through Setup(), which would switch all columns on again.
    // UpdateShowType() would also clear m_bUsed for a channel whose m_bChannel is off.
    m_w->InitXTable();
    // Fields are numbered 0 to 5 for the leading columns, 6 + c for gauge channel c and from
    // SENSORNUM + 6 for the averages; a column of 0 means not shown. With fields 1 and 2 off,
    // fields 0, 3, 4 and 5 take columns 1 to 4 and the first gauge takes 5.
    QCOMPARE(Col(0), 1);
    QCOMPARE(Col(5), 4);
    QCOMPARE(Col(6), 5);
    QCOMPARE(Col(11), 10);
    // Channel 6, the seventh gauge, is not in use and has no column. Columns 11 and 12, counted
    // for the two unused gauges, are therefore without a heading, and the averages begin at 5 + 8
    // = 13.
    QCOMPARE(Col(12), 0);
    QCOMPARE(Head(Detail(), 1, 10), QStringLiteral("沉降(mm)"));
    // The averages keep the places counted for all eight gauge fields.
    QCOMPARE(Col(14), 13);
    QCOMPARE(Head(Detail(), 1, 11), QString());
    QCOMPARE(Head(Detail(), 1, 12), QString());
    QCOMPARE(Head(Detail(), 2, 13), QStringLiteral("本次"));
    QCOMPARE(Head(Detail(), 1, 15), QStringLiteral("平均沉降(mm)"));
    // Without the observation time the widened column gets nothing.
    QCOMPARE(Detail()->m_nWideAdd, 0);
}

void TestDlgMainTables::summaryHeadings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<int>>("groups");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<int>("headRows");
    QTest::addColumn<QStringList>("expected");

    // Four leading columns are followed by two for the single gauge group, so column 7 is past the
    // end.
    QTest::newRow("vertical") << 0 << QVector<int>{0, 0} << 1 << false << 2
                              << QStringList{"1,1=序号", "1,2=控载(kN)", "1,3=历时(min)", "2,3=本级",
                                             "2,4=累计", "1,5=沉降(mm)", "1,7="};
    QTest::newRow("kPa") << 5 << QVector<int>{0, 0} << 1 << true << 2 << QStringList{"1,2=控载(kPa)"};
    // Each of the two groups has its own pair, 5 and 6, then 7 and 8.
    QTest::newRow("self-balanced two groups")
        << 3 << QVector<int>{0, 1} << 1 << false << 2
        << QStringList{"1,5=向上位移(mm)", "1,7=向下位移(mm)", "2,8=累计", "1,9="};
    QTest::newRow("self-balanced group 1 only")
        << 3 << QVector<int>{1} << 1 << false << 2 << QStringList{"1,5=向下位移(mm)", "1,6=向下位移(mm)"};
    // Two horizontal groups add two derived columns after the pairs: the difference of the gauges
    // in 9 and the rotation in 10.
    QTest::newRow("horizontal maintained two groups")
        << 10 << QVector<int>{0, 1} << 1 << false << 2
        << QStringList{"1,5=上表位移(mm)", "1,7=下表位移(mm)", "1,9=加载上下表读数差(mm)", "2,10=转角(°)"};
    // The cyclic layout needs a third heading row and puts the cycle number in column 5. The
    // difference and rotation columns move to 14 and 15.
    QTest::newRow("horizontal cyclic two groups")
        << 10 << QVector<int>{0, 1} << 0 << false << 3
        << QStringList{"3,1=序号",         "1,5=循环数", "2,6=上表",  "2,7=下表",
                       "1,8=卸载位移(mm)", "2,10=加载",  "3,13=累计", "1,14=加载上\n下表读\n数差(mm)",
                       "3,15=转角(°)"};
    // With one group the table ends at column 11 and has neither difference nor rotation, as both
    // need two groups. Column 10 now heads unloading, where the two-group layout has loading.
    QTest::newRow("horizontal cyclic lower only")
        << 10 << QVector<int>{1} << 0 << false << 3
        << QStringList{"2,6=下表", "1,7=卸载位移(mm)", "2,10=卸载", "3,11=累计", "1,12="};
}

void TestDlgMainTables::summaryHeadings()
{
    QFETCH(int, kind);
    QFETCH(QVector<int>, groups);
    QFETCH(int, cycleMode);
    QFETCH(bool, kPa);
    QFETCH(int, headRows);
    QFETCH(QStringList, expected);
    // Set before Setup(), so that the unit is already known when the headings are made.
    Shown()->m_SetData.m_bKPa = kPa;
    Setup(kind, groups, cycleMode);
    QCOMPARE(Total()->m_nHeadRows, headRows);
    for (const QString& e : expected) {
        const int comma = e.indexOf(','), eq = e.indexOf('=');
        const int row = e.left(comma).toInt(), col = e.mid(comma + 1, eq - comma - 1).toInt();
        QCOMPARE(Head(Total(), row, col), e.mid(eq + 1));
    }
    QVERIFY(!Total()->m_bDoubleClick);
    QCOMPARE(Total()->m_nFreezeCols, 1);
    // The unit has to change in the detail table too, in both the control load (field 0) and the
    // measured load (field 4).
    if (kPa) {
        QCOMPARE(Head(Detail(), 1, Col(0)), QStringLiteral("控载(kPa)"));
        QCOMPARE(Head(Detail(), 1, Col(4)), QStringLiteral("荷载(kPa)"));
    }
}

void TestDlgMainTables::noReadings_onePageOfEmptyRows_logHeadingOnly()
{
    Setup(0, {0, 0, 0, 0});
    const int page = Detail()->GetRowsDataByHeight();
    QCOMPARE(Detail()->RowCount(), page);
    QCOMPARE(Total()->RowCount(), Total()->GetRowsDataByHeight());
    QCOMPARE(Cell(Detail(), page, 1), QString());
    // The log has no blank page while it is empty, unlike the other two tables.
    QCOMPARE(Log()->RowCount(), 0);
    QCOMPARE(Head(Log(), 1, 3), QStringLiteral("修改内容"));
    QCOMPARE(Head(Log(), 1, 6), QStringLiteral("新值"));
    QCOMPARE(Log()->m_nWideCol, 3);
    QCOMPARE(Log()->m_nWideAdd, 30);
}

// ---- detail cells ----

void TestDlgMainTables::detailCells_averagesInTheirColumns_data()
{
    QTest::addColumn<int>("sensors");
    QTest::newRow("4 gauges") << 4;
    QTest::newRow("8 gauges") << 8;
}

void TestDlgMainTables::detailCells_averagesInTheirColumns()
{
    QFETCH(int, sensors);
    SENSORNUM = sensors;
    Setup(0, {0, 0, 0, 0});
    // Two decimals are fixed here because the expected averages and gauge values are compared as
    // text.
    Shown()->m_SetData.m_nDecimals = 2;
    Fill({Reading(0, 0, 0, {0, 0, 0, 0}), Reading(100, 5, 101, {1, 2, 3, 4}),
          Reading(100, 20, 99, {2, 2, 2, 2})});
    Show(0);
    // Gauges of unused channels have no column: the averages follow gauge 4.
    QCOMPARE(Col(6 + 3), 9);
    // The field number of the first average is sensors + 6, so 10 or 14, yet the column is 10 in
    // both cases, since only the four used gauges take columns.
    QCOMPARE(Col(sensors + 6), 10);
    QCOMPARE(Head(Detail(), 1, 10), QStringLiteral("平均沉降(mm)"));
    // Record 1 belongs to table row 2: the store counts from 0, the table from 1, and no reading
    // is hidden in this test.
    const Xtable_Struct x = Shown()->m_Data.m_vecXtable[1];
    // The expectation adds 0.0001 before formatting, which decides values lying just under a
    // rounding step: 2.67499 would print as 2.67, but with the addition as 2.68. The mean in the
    // next column is (1 + 2 + 3 + 4) / 4 = 2.50.
    QCOMPARE(Cell(Detail(), 2, 10), QString::number(x.fBenCi + 0.0001, 'f', 2));
    QCOMPARE(Cell(Detail(), 2, 11), QStringLiteral("2.50"));
    QCOMPARE(Cell(Detail(), 2, Col(4)), QStringLiteral("101"));
    QCOMPARE(Cell(Detail(), 2, Col(5)), QStringLiteral("1.01"));
    QCOMPARE(Cell(Detail(), 2, Col(6 + 3)), QStringLiteral("4.00"));
    QCOMPARE(Cell(Detail(), 3, Col(2)), QStringLiteral("09:20:00"));
}

void TestDlgMainTables::detailCells_hideZero()
{
    const int standard = Standard(0, QStringLiteral("DBJ15-60-2008"));
    QVERIFY(standard >= 0);
    // Chosen before Setup() and Fill(), as IsHideZero() and with it the folding of rows depend on
    // the standard.
    Shown()->m_SetData.m_nGuiFan = standard;
    Shown()->m_SetData.m_nJiaZaiTime[0] = 5;
    Setup(0, {0});
    QCOMPARE(Shown()->IsHideZero(), 1);

    // One reading: shown, being the last.
    Fill({Reading(100, 0)});
    Show(0);
    QCOMPARE(Cell(Detail(), 1, Col(2)), QStringLiteral("09:00:00"));

    // The level's zero-minute reading is the newest: shown with the first
    // loading interval.
    m_w->InitXTable();
    // The new readings do not continue the ones shown before, so the table was started afresh with
    // InitXTable() above.
    Fill({Reading(0, 0), Reading(100, 3)});
    Show(0);
    QCOMPARE(Cell(Detail(), 1, Col(2)), QStringLiteral("09:00:00"));
    QCOMPARE(Cell(Detail(), 2, Col(2)), QStringLiteral("09:03:00"));
    QCOMPARE(Cell(Detail(), 2, Col(3)), QStringLiteral("5"));

    // Then it is folded away and the next record takes its row.
    Fill({Reading(0, 0), Reading(100, 3), Reading(100, 8)});
    // No InitXTable() before this one: row 2 still holds the 09:03 reading from the previous step
    // and must be overwritten in place by the 09:08 record.
    Show(0);
    QCOMPARE(Cell(Detail(), 2, Col(2)), QStringLiteral("09:08:00"));
    QCOMPARE(Cell(Detail(), 2, Col(3)), QStringLiteral("5"));
    // Three readings fill only two rows, so the third row must be blank and not a leftover.
    QCOMPARE(Cell(Detail(), 3, Col(2)), QString());

    // Unloading to zero load: that reading is never hidden.
    m_w->InitXTable();
    Fill({Reading(0, 0), Reading(100, 3), Reading(100, 8), Reading(0, 30), Reading(0, 45)});
    Show(0);
    QCOMPARE(Cell(Detail(), 3, Col(2)), QStringLiteral("09:30:00"));
    QCOMPARE(Cell(Detail(), 4, Col(2)), QStringLiteral("09:45:00"));
    // Text colour 1 marks an unloading row; loading rows have 0.
    QCOMPARE(Pen(Detail(), 3), 1);
}

void TestDlgMainTables::detailCells_levelsShadesAndIntervals()
{
    CZEVExp* t = Shown();
    // The loading and unloading intervals are made different on purpose in value (5 against 15
    // first), so a row that took its minutes from the wrong list would show.
    const int load[9] = {5, 15, 15, 15, 15, 30, 30, 30, 60};
    for (int k = 0; k < 9; ++k) {
        t->m_SetData.m_nJiaZaiTime[k] = load[k];
        t->m_SetData.m_nXieZaiTime[k] = 15 + k;
    }
    Setup(0, {0});
    QVector<Data_Struct> r;
    r << Reading(100, 0) << Reading(100.05f, 5) << Reading(100.2f, 10);
    // The level's records at their record times: the ninth interval repeats.
    int due = 10;
    for (int k = 0; k < 11; ++k) {
        // due ends at 10 + 215 + 2 * 60 = 345: the nine intervals add up to 215, and records ten
        // and eleven add the ninth again.
        due += load[qMin(k, 8)];
        r << Reading(100.2f, due);
    }
    // The two unloading readings are 15 minutes apart, the first unloading interval. They become
    // rows 15 and 16, after 3 + 11 loading rows.
    r << Reading(50, due + 30) << Reading(50, due + 45);
    Fill(r);
    Show(0);
    // 100.05 is the same level, 100.2 a new one with the other shade.
    QCOMPARE(Cell(Detail(), 2, Col(3)), QStringLiteral("5"));
    QCOMPARE(Bg(Detail(), 1), 0);
    QCOMPARE(Bg(Detail(), 2), 0);
    QCOMPARE(Bg(Detail(), 3), 1);
    QCOMPARE(Cell(Detail(), 3, Col(3)), QStringLiteral("0"));
    // The tenth and later records of a level add the ninth interval (60).
    int sum = 0;
    for (int k = 0; k < 9; ++k)
        sum += load[k];
    // Row 3 is the first reading of the level, so row 3 + 9 is its ninth record after that: 215
    // minutes. The next two rows show 275 and 335.
    QCOMPARE(Cell(Detail(), 3 + 9, Col(3)), QString::number(sum));
    QCOMPARE(Cell(Detail(), 3 + 10, Col(3)), QString::number(sum + 60));
    QCOMPARE(Cell(Detail(), 3 + 11, Col(3)), QString::number(sum + 120));
    // Unloading rows: their own colours and the unloading intervals.
    QCOMPARE(Bg(Detail(), 15), 2);
    QCOMPARE(Pen(Detail(), 15), 1);
    QCOMPARE(Cell(Detail(), 16, Col(3)), QStringLiteral("15"));
    QCOMPARE(Pen(Detail(), 14), 0);
    // Fields not wanted: no direction column outside a cyclic test.
    QCOMPARE(Col(1), 0);
}

void TestDlgMainTables::detailAndSummary_forcedAndLiveRowsBySchedule()
{
    CZEVExp* t = Shown();
    const int load[9] = {5, 10, 15, 15, 15, 30, 30, 30, 30};
    for (int k = 0; k < 9; ++k)
        t->m_SetData.m_nJiaZaiTime[k] = load[k];
    Setup(0, {0});
    // Records at 0, 5 and 15 minutes, one forced at 15.5, the live row at 21.
    QVector<Data_Struct> r;
    r << Reading(600, 0) << Reading(600, 5) << Reading(600, 15) << Reading(600, 15) << Reading(600, 21);
    // Minute() knows whole minutes only, so the forced record's time is parsed, moved by 30
    // seconds and written back in the same format.
    r[3].strTime = QDateTime::fromString(r[3].strTime, "yyyy-MM-dd hh:mm:ss")
                       .addSecs(30)
                       .toString("yyyy-MM-dd hh:mm:ss");
    // The detail minutes follow the record schedule, running or viewed: the
    // forced record takes the next record's time and the live row shows
    // when the record after it is due.
    const QStringList minutes = {"0", "5", "15", "30", "45"};
    for (const bool viewed : {false, true}) {
        // State 261 stands for the running test and 263 for the viewed one in this loop. It is set
        // before Fill(), because the summary time derived there depends on it.
        t->m_ThreadStates.m_nExpState = viewed ? 263 : 261;
        m_w->InitXTable();
        Fill(r);
        Show(0);
        for (int row = 1; row <= minutes.size(); ++row)
            QVERIFY2(Cell(Detail(), row, Col(3)) == minutes[row - 1],
                     qPrintable(QStringLiteral("row %1: %2").arg(row).arg(Cell(Detail(), row, Col(3)))));
        // The summary: as long as the readings took while the test runs,
        // the schedule's time once it is closed.
        const QString lasted = viewed ? QStringLiteral("45") : QStringLiteral("21");
        QCOMPARE(t->m_Data.m_vecZtable.size(), 1);
        // Checked in the store first and then in the table, so a failure tells whether the
        // derivation or the display is at fault.
        QCOMPARE(QString::number(t->m_Data.m_vecZtable[0].nBenJiTime), lasted);
        Show(1);
        QCOMPARE(Cell(Total(), 1, 3), lasted);
    }
}

void TestDlgMainTables::detailCells_cyclicHorizontal()
{
    CZEVExp* t = Shown();
    // In the cyclic test the first entry is used as the loading interval and the second as the
    // unloading one, as the 4 and 2 minutes expected below show.
    t->m_SetData.m_nJiaZaiTime[0] = 4;
    t->m_SetData.m_nJiaZaiTime[1] = 2;
    Setup(10, {0, 0}, 0);
    QVERIFY(Col(1) > 0);
    QCOMPARE(Head(Detail(), 1, Col(1)), QStringLiteral("加载(↑)/\n卸载(↓)"));
    Fill({Reading(0, 0), Reading(100, 4), Reading(100, 8), Reading(0, 10), Reading(0, 12), Reading(100, 14),
          Reading(0, 18), Reading(200, 20)});
    Show(0);
    // During unloading the level column keeps the load the cycle came from: readings of 0 in rows
    // 4, 5 and 7 still show 100. Only the first reading, before any load, shows 0.
    const QStringList level = {"0", "100", "100", "100", "100", "100", "100", "200"};
    // The number is the cycle within the level and the arrow its direction. Loading to 100 again
    // after an unloading starts cycle 2, and the new level 200 starts at 1 again.
    const QStringList dir = {"1↑", "1↑", "1↑", "1↓", "1↓", "2↑", "2↓", "1↑"};
    // Minutes restart at 0 with each change of direction. Row 3 is the second loading reading (4)
    // and row 5 the second unloading reading (2).
    const QStringList minutes = {"0", "0", "4", "0", "2", "0", "0", "0"};
    for (int row = 1; row <= 8; ++row) {
        QCOMPARE(Cell(Detail(), row, Col(0)), level[row - 1]);
        QCOMPARE(Cell(Detail(), row, Col(1)), dir[row - 1]);
        QCOMPARE(Cell(Detail(), row, Col(3)), minutes[row - 1]);
    }
}

void TestDlgMainTables::detailCells_decimalsAndKPa_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    QTest::addColumn<QString>("gauge");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("load");
    QTest::newRow("kN, 2 decimals") << 2 << false << 0.5f << "1.23"
                                    << "300"
                                    << "299";
    QTest::newRow("kN, 3 decimals") << 3 << false << 0.5f << "1.234"
                                    << "300"
                                    << "299";
    // Pressure is load over area: 300 / 0.5 = 600 and 299 / 0.5 = 598.
    QTest::newRow("kPa on 0.5 m2") << 2 << true << 0.5f << "1.23"
                                   << "600"
                                   << "598";
    // An area of 0 cannot be divided by, so the figures stay in kN while the headings still say
    // kPa.
    QTest::newRow("kPa without area") << 2 << true << 0.0f << "1.23"
                                      << "300"
                                      << "299";
}

void TestDlgMainTables::detailCells_decimalsAndKPa()
{
    QFETCH(int, decimals);
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(QString, gauge);
    QFETCH(QString, level);
    QFETCH(QString, load);
    CZEVExp* t = Shown();
    // Unit, area and decimals are set before Setup() and Fill(), so headings and cells are both
    // made with them.
    t->m_SetData.m_nDecimals = decimals;
    t->m_SetData.m_bKPa = kPa;
    t->m_SetInit.m_fArea = area;
    Setup(5, {0});
    Fill({Reading(300, 0, 299, {1.2341f}), Reading(300, 10, 299, {1.2341f})});
    Show(0);
    QCOMPARE(Cell(Detail(), 1, Col(6)), gauge);
    QCOMPARE(Cell(Detail(), 1, Col(0)), level);
    QCOMPARE(Cell(Detail(), 1, Col(4)), load);
    QCOMPARE(Head(Detail(), 1, Col(0)), kPa ? QStringLiteral("控载(kPa)") : QStringLiteral("控载(kN)"));
    QCOMPARE(Head(Detail(), 1, Col(4)), kPa ? QStringLiteral("荷载(kPa)") : QStringLiteral("荷载(kN)"));
}

void TestDlgMainTables::detailCells_lostGaugeMarked()
{
    Setup(0, {0, 0, 0});
    // Cleared after Setup(), which marks its channels as present. The heading gets its "(*)" from
    // the following Show(), without a rebuild of the table.
    Shown()->m_SetSensor.m_bExist[2] = false;
    Fill({Reading(100, 0)});
    Show(0);
    QCOMPARE(Head(Detail(), 2, Col(8)), QStringLiteral("表3(*)"));
    QCOMPARE(Head(Detail(), 2, Col(7)), QStringLiteral("表2"));

    // A pile-top gauge of a self-balanced test is never marked.
    Setup(3, {0, 1, 2});
    // Channel 2 is in group 2 now, the pile-top group, so the same loss leaves the heading as it
    // is.
    Shown()->m_SetSensor.m_bExist[2] = false;
    Show(0);
    QCOMPARE(Head(Detail(), 2, Col(8)), QStringLiteral("表3"));
}

void TestDlgMainTables::detailCells_resumedTwoGroupShowsStoredValuesOnNewestRow()
{
    CZEVExp* t = Shown();
    Setup(3, {0, 1});
    Fill({Reading(100, 0, 100, {1, 2}), Reading(100, 10, 100, {3, 4})});
    // With both flags set the newest row takes its gauge values from m_fStoreValue, and older rows
    // keep their readings: row 1 still shows 1.00.
    t->m_bRecover = true;
    t->m_bUseStore = true;
    t->m_fStoreValue[0] = 7.5f;
    t->m_fStoreValue[1] = 8.5f;
    Show(0);
    // Group 0 first, then group 1.
    QCOMPARE(Col(6), 6);
    QCOMPARE(Col(7), 7);
    QCOMPARE(Cell(Detail(), 1, 6), QStringLiteral("1.00"));
    QCOMPARE(Cell(Detail(), 2, 6), QStringLiteral("7.50"));
    QCOMPARE(Cell(Detail(), 2, 7), QStringLiteral("8.50"));
    // Clearing the flag brings back 4.00, so the stored values replaced only what was displayed
    // and not the reading itself.
    t->m_bUseStore = false;
    Show(0);
    QCOMPARE(Cell(Detail(), 2, 7), QStringLiteral("4.00"));
}

// The acquisition thread adds readings under the data lock while the window
// fills its tables from its copies of them; the copies are let go under the
// lock too (a run under ThreadSanitizer sees the rewrite of a table that was
// still being read otherwise).
void TestDlgMainTables::detailCells_readingsArrivingMeanwhile_showsEveryRecord()
{
    Setup(0, {0});
    CZEVExp* t = Shown();
    const int count = 200;
    std::atomic<bool> done{false};
    // Counts the fillings done by this thread. The writer waits on it, which ties the two threads
    // together: reading i is added only after filling i + 1, so additions are spread over the run
    // and cannot all land before the first filling.
    std::atomic<int> shown{0};
    // One reading after each filling of the tables, so that the two meet.
    std::thread writer([t, &done, &shown]() {
        bool exist[16];
        std::fill(std::begin(exist), std::end(exist), true);
        for (int i = 0; i < count; ++i) {
            while (shown.load() <= i)
                std::this_thread::yield();
            t->fnAddDataBoth(exist, Reading(100, i), true);
        }
        done.store(true);
    });
    // Filling goes on until the writer is done. Stopping after a fixed number of rounds could
    // leave the writer waiting for a count that is not reached.
    while (!done.load()) {
        Show(0);
        ++shown;
    }
    writer.join();
    // The last reading may have come after the last filling in the loop, so the table is filled
    // once more with the writer gone.
    Show(0);
    // Every record but the live row, at its scheduled minute into the level.
    QStringList expected;
    {
        // The expected texts are gathered in this block so that the lock is free again before the
        // Cell() calls, which can make the window write rows from the store.
        QMutexLocker lock(&t->m_DataMutex);
        const QVector<Data_Struct>& raw = t->m_Data.m_vecData;
        // A lower bound and not the exact count. It also keeps the comparison below from passing
        // on an almost empty store.
        QVERIFY(raw.size() > count / 2);
        // i + 1 leaves out the last reading, the live row. Readings are all of one level, so the
        // index equals the number of earlier records.
        for (int i = 0; i + 1 < raw.size(); ++i)
            expected << QString::number(ScheduledMinutes(t->m_SetData.m_nJiaZaiTime, i));
    }
    for (int row = 1; row <= expected.size(); ++row)
        QVERIFY2(Cell(Detail(), row, Col(3)) == expected[row - 1],
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(Cell(Detail(), row, Col(3)))));
}

void TestDlgMainTables::detailPaging_pageOf15()
{
    Setup(0, {0});
    CMyTable* d = Detail();
    // This height gives a page of 15 rows. The row count is worked out again by the next call and
    // then checked, because the figures below rest on it.
    d->setFixedHeight(450);
    d->SetAutoNumRowAndCol(false);
    QCOMPARE(d->m_nPageRows, 15);
    QVector<Data_Struct> r;
    // One reading at a time, as the acquisition thread adds them.
    auto add = [&](int rows) {
        while (r.size() < rows) {
            r << Reading(100, r.size());
            Fill(r);
            Show(0);
        }
        QCOMPARE(d->m_nPageRows, 15);
    };
    // Ten records on a page of 15 leave 5 blank rows, and the page has no reason to move.
    add(10);
    QCOMPARE(d->RowCount(), 15);
    QCOMPARE(m_w->m_iDetailBlank, 5);
    QCOMPARE(d->m_nBeginRow, 1);
    add(14);
    QCOMPARE(d->RowCount(), 15);
    QCOMPARE(d->m_nBeginRow, 1);
    // When the fifteenth record uses up the last blank row, six more are added: 15 + 6 = 21 rows.
    // The view then starts at 21 - 15 + 1 = 7, so records 7 to 15 stay visible above the blanks.
    add(15);
    QCOMPARE(d->RowCount(), 21);
    QCOMPARE(d->m_nBeginRow, 7);
    // Records 16 to 20 go into the blank rows already there, so the page stands still.
    for (int n = 16; n <= 20; ++n) {
        add(n);
        QCOMPARE(d->m_nBeginRow, 7);
    }
    // The next jump follows the same rule: 21 + 6 = 27 rows, beginning at 27 - 15 + 1 = 13.
    add(21);
    QCOMPARE(d->RowCount(), 27);
    QCOMPARE(d->m_nBeginRow, 13);
}

void TestDlgMainTables::detailPaging_closedTest_scrollsOnce()
{
    Setup(0, {0});
    CMyTable* d = Detail();
    d->setFixedHeight(450);
    QVector<Data_Struct> r;
    for (int k = 0; k < 17; ++k) {
        r << Reading(100, k);
        Fill(r);
        Show(0);
    }
    // Two rows after the jump at row 15: 4 of its 6 blank rows left.
    QCOMPARE(m_w->m_iDetailBlank, 4);
    // Puts the view at the top, so that the scroll at closing can be told from the place the
    // earlier jump had left.
    d->m_nBeginRow = 1;
    Shown()->m_ThreadStates.m_nExpState = 263;
    Show(0);
    // The four blank rows left are taken off by moving the view down four rows, 1 + 4 = 5, and the
    // counter drops to 0.
    QCOMPARE(d->m_nBeginRow, 5);
    QCOMPARE(m_w->m_iDetailBlank, 0);
    // With no blanks left a further refresh must not move the view, so a place the user scrolled
    // to stays.
    d->m_nBeginRow = 2;
    Show(0);
    QCOMPARE(d->m_nBeginRow, 2);
}

void TestDlgMainTables::detailPaging_longTestKeepsOnlyThePage()
{
    const int standard = Standard(0, QStringLiteral("DBJ15-60-2008"));
    QVERIFY(standard >= 0);
    Shown()->m_SetData.m_nGuiFan = standard;
    Setup(0, {0});
    QCOMPARE(Shown()->IsHideZero(), 1);
    CMyTable* d = Detail();
    d->setFixedHeight(450);
    // Twenty levels of twelve readings five minutes apart; each level's
    // first reading is folded away, so row r is reading 1 + (r - 1) % 11 of
    // level (r - 1) / 11.
    QVector<Data_Struct> r;
    for (int level = 0; level < 20; ++level)
        for (int k = 0; k < 12; ++k)
            r << Reading(100 * (level + 1), level * 60 + k * 5);
    // All readings are stored at once, unlike in detailPaging_pageOf15, so one Show() has to cope
    // with the whole long test.
    Fill(r);
    Show(0);
    // Twelve readings per level less the folded one leave 11 rows, 220 in all.
    const int rows = 20 * 11;
    QVERIFY(d->RowCount() >= rows);
    d->SetBeginRow(100);
    // grab() paints the widget at once, even though the window is not on screen. It is the
    // painting that drops the texts of rows off the page.
    d->grab();
    const int page = d->m_nPageRows;
    QCOMPARE(page, 15);
    const int blank = 2 + 2 * d->m_nCols; // a row's block without texts
    // With the page at rows 100 to 114, the rows just outside it, 99 and 115, must be held without
    // texts.
    QCOMPARE(d->RowBlock(99).size(), blank);
    QCOMPARE(d->RowBlock(100 + page).size(), blank);
    QVERIFY(d->RowBlock(100).size() > blank);
    // Works out from the row alone what it must show. Row 100 gives level 99 / 11 = 9 and reading
    // 1 + 0 = 1, so minute 9 * 60 + 5 = 545, which is 18:05:00, and shade 9 % 2 = 1.
    auto check = [&](int row) {
        const int level = (row - 1) / 11;
        const int k = 1 + (row - 1) % 11;
        // Later levels run past midnight; comparing only the time part keeps that out of the way.
        QCOMPARE(Cell(d, row, Col(2)), Minute(level * 60 + k * 5).mid(11));
        QCOMPARE(Cell(d, row, Col(3)),
                 QString::number(ScheduledMinutes(Shown()->m_SetData.m_nJiaZaiTime, k)));
        QCOMPARE(Bg(d, row), level % 2);
    };
    for (int row = 100; row < 100 + page; ++row)
        check(row);
    // Rows asked for off the page are written as the walk shows them.
    for (int row = 1; row <= rows; ++row)
        check(row);
    QCOMPARE(Cell(d, rows + 1, Col(2)), QString());
    // Painted again, the table keeps the page only.
    d->grab();
    // Row 1 was written on request in the loop above. After painting, its texts are gone again, so
    // reading rows does not make the table grow for good.
    QCOMPARE(d->RowBlock(1).size(), blank);
    QCOMPARE(Cell(d, 100, Col(2)), Minute(9 * 60 + 1 * 5).mid(11));
}

void TestDlgMainTables::otherTest_changesNoWidget()
{
    Setup(0, {0});
    // The table keeps the page it shows and writes rows asked for off it from
    // the store; on a full page of 15 every row read here is kept.
    Detail()->setFixedHeight(450);
    Detail()->grab();
    Fill({Reading(100, 0)});
    const QVector<ROWTEXT> before = Detail()->Rows();
    // Slot 1 is not the shown test, so its update must leave the widgets alone, even though slot 0
    // has an unshown reading by now.
    m_w->UpdateDataToView(1, false);
    QCOMPARE(Detail()->RowCount(), before.size());
    QCOMPARE(Cell(Detail(), 1, Col(2)), QString());
    // The same call for slot 0 writes the reading, which proves that the empty cell before came
    // from the slot number and not from missing data.
    m_w->UpdateDataToView(0, false);
    QCOMPARE(Cell(Detail(), 1, Col(2)), QStringLiteral("09:00:00"));
}

// ---- summary and log ----

void TestDlgMainTables::summaryCells_levels()
{
    Setup(0, {0});
    CMyTable* z = Total();
    z->setFixedHeight(450);
    z->SetAutoNumRowAndCol(false);
    QCOMPARE(z->m_nPageRows, 15);
    QVector<Data_Struct> r;
    // The loads 200 and 100 come back while unloading and must get rows of their own: five levels,
    // not three.
    const float levels[5] = {100, 200, 300, 200, 100};
    for (int k = 0; k < 5; ++k)
        r << Reading(levels[k], 10 * k, levels[k], {0.5f * k})
          << Reading(levels[k], 10 * k + 5, levels[k], {0.5f * k});
    Fill(r);
    // The headings rebuilt for the readings: no empty page of the old height.
    m_w->InitZTable();
    Show(1);
    QCOMPARE(Shown()->m_Data.m_vecZtable.size(), 5);
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(Cell(z, row, 1), QString::number(row));
        QCOMPARE(Cell(z, row, 2), QString::number(int(levels[row - 1])));
        QVERIFY(!Cell(z, row, 6).isEmpty());
        // A single gauge group ends at column 6, so nothing may be written in column 7.
        QCOMPARE(Cell(z, row, 7), QString());
        // The unloading levels, rows 4 and 5, have background 3 and text colour 1. The detail
        // table uses background 2 for its first unloading level.
        QCOMPARE(Bg(z, row), row <= 3 ? 0 : 3);
        QCOMPARE(Pen(z, row), row <= 3 ? 0 : 1);
    }
    QCOMPARE(z->RowCount(), 15);
    // Five filled rows on a page of 15.
    QCOMPARE(m_w->m_iTotalBlank, 10);
}

void TestDlgMainTables::summaryCells_differenceAndRotation_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("angle");
    QTest::newRow("2 decimals") << 2 << "0.73"
                                << "0.42";
    QTest::newRow("3 decimals") << 3 << "0.734"
                                << "0.421";
}

void TestDlgMainTables::summaryCells_differenceAndRotation()
{
    QFETCH(int, decimals);
    QFETCH(QString, difference);
    QFETCH(QString, angle);
    CZEVExp* t = Shown();
    t->m_SetData.m_nDecimals = decimals;
    // The distance between upper and lower gauge, by which the difference is divided to get the
    // rotation.
    t->m_SetSensor.m_fGaugeGap = 100;
    Setup(10, {0, 1}, 1);
    {
        // The summary records are written by hand instead of through Fill(), so that the two
        // totals are exactly known. 1.234 - 0.5 = 0.734, and 0.734 / 100 in radians is about
        // 0.4206 degrees, hence 0.42 or 0.421.
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData = {Reading(100, 0)};
        Ztable_Struct a;
        a.fKongZai = 100;
        a.fLeiJi = 1.234f;
        Ztable_Struct b = a;
        b.fLeiJi = 0.5f;
        t->m_Data.m_vecZtable = {a};
        t->m_Data.m_vecZtable2 = {b};
    }
    Show(1);
    QCOMPARE(Cell(Total(), 1, 9), difference);
    QCOMPARE(Cell(Total(), 1, 10), angle);
    // 1 mm over 100 mm is 0.57 degrees.
    {
        // A block of its own, so that the lock is released before Show() copies the data under it.
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecZtable[0].fLeiJi = 1.5f;
    }
    t->m_SetData.m_nDecimals = 2;
    Show(1);
    QCOMPARE(Cell(Total(), 1, 9), QStringLiteral("1.00"));
    QCOMPARE(Cell(Total(), 1, 10), QStringLiteral("0.57"));
}

void TestDlgMainTables::summaryCells_jiangXiShowsDifferences()
{
    CZEVExp* t = Shown();
    Setup(3, {0, 1});
    // Group 0 has 1 and 2, group 1 has 4 and 7. The lambda takes the lock itself and releases it
    // on return, so it can be called right before Show().
    auto fill = [t] {
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData = {Reading(100, 0)};
        Ztable_Struct a;
        a.fKongZai = 100;
        a.fBenJi = 1;
        a.fLeiJi = 2;
        Ztable_Struct b = a;
        b.fBenJi = 4;
        b.fLeiJi = 7;
        t->m_Data.m_vecZtable = {a};
        t->m_Data.m_vecZtable2 = {b};
    };
    fill();
    Show(1);
    QCOMPARE(Cell(Total(), 1, 7), QStringLiteral("4.00"));
    QCOMPARE(Cell(Total(), 1, 8), QStringLiteral("7.00"));
    // The standard changes the meaning of columns 7 and 8 from the second group's own values to
    // the difference of the groups: 4 - 1 = 3 and 7 - 2 = 5. Setup() is repeated so that the
    // display is rebuilt for it.
    t->m_SetData.m_nGuiFan = Standard(3, gCtrlInfo.GetGuiFanName(20));
    Setup(3, {0, 1});
    fill();
    Show(1);
    QCOMPARE(Cell(Total(), 1, 7), QStringLiteral("3.00"));
    QCOMPARE(Cell(Total(), 1, 8), QStringLiteral("5.00"));
}

void TestDlgMainTables::summaryCells_cyclicStaysOnFirstPage()
{
    CZEVExp* t = Shown();
    Setup(10, {0}, 0);
    CMyTable* z = Total();
    z->setFixedHeight(450);
    {
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData = {Reading(100, 0)};
        Ztable_Struct s;
        // The ordinary summary gets as many entries as the cyclic one, though the cells checked
        // below come from m_vecCZtable.
        t->m_Data.m_vecZtable = QVector<Ztable_Struct>(40, s);
        QVector<CZtable_Struct> cycles;
        for (int k = 0; k < 40; ++k) {
            CZtable_Struct c;
            c.fKongZai = 10 * k;
            c.nXunHuan = k % 5;
            c.fJiaZaiLeiJi = 0.25f * k;
            c.fXieZaiLeiJi = 0.2f * k;
            cycles << c;
        }
        t->m_Data.m_vecCZtable = cycles;
    }
    Show(1);
    // Forty rows are more than a page of 15, yet the view starts at row 1 instead of jumping to
    // the end.
    QCOMPARE(z->m_nBeginRow, 1);
    QCOMPARE(Cell(z, 40, 1), QStringLiteral("40"));
    // The cycle is stored from 0 and shown from 1: 39 % 5 = 4 becomes 5. The totals of the same
    // record are 0.25 * 39 = 9.75 and 0.2 * 39 = 7.80.
    QCOMPARE(Cell(z, 40, 5), QStringLiteral("5"));
    QCOMPARE(Cell(z, 40, 6), QStringLiteral("9.75"));
    QCOMPARE(Cell(z, 40, 7), QStringLiteral("7.80"));
    QCOMPARE(Cell(z, 40, 11), QStringLiteral("7.80"));
    Show(1);
    QCOMPARE(z->m_nBeginRow, 1);
}

void TestDlgMainTables::logCells_data()
{
    QTest::addColumn<int>("maxLoadTime");
    QTest::addColumn<QStringList>("kinds");
    // The type 5 entry is listed only in the second row's setting, as a parameter change. In the
    // ordinary test it is left out and the numbering closes the gap.
    QTest::newRow("ordinary test") << 100 << QStringList{"参数", "数据", "控制"};
    QTest::newRow("service test") << 3074 << QStringList{"参数", "参数", "数据", "控制"};
}

void TestDlgMainTables::logCells()
{
    QFETCH(int, maxLoadTime);
    QFETCH(QStringList, kinds);
    CZEVExp* t = Shown();
    t->m_SetData.m_nMaxJiaTime = maxLoadTime;
    t->m_SetData.m_nDecimals = 2;
    Setup(0, {0});
    Fill({Reading(100, 0)});
    {
        // Only the entries of this test (the window logs its own as it starts).
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecLog.clear();
    }
    // Four entries of different types, in the order in which they must be listed. The checks below
    // count from the last row, so they serve both data rows.
    t->fnAddLog(1, QStringLiteral("最大荷载"), 1000, 1200);
    t->fnAddLog(5, QStringLiteral("QX打开"), 0, 1);
    t->fnAddLog(2, QStringLiteral("荷载:第3行"), 500, 520);
    t->fnAddLog(0, QStringLiteral("开始试验"), 3, 4);
    Show(2);
    for (int q = 1; q <= kinds.size(); ++q) {
        QCOMPARE(Cell(Log(), q, 1), QString::number(q));
        QCOMPARE(Cell(Log(), q, 2), kinds[q - 1]);
    }
    const int last = kinds.size();
    QCOMPARE(Cell(Log(), last, 3), QStringLiteral("开始试验"));
    // Only the time of day is shown, eight characters as in hh:mm:ss; the value itself depends on
    // when the test runs.
    QCOMPARE(Cell(Log(), last, 4).size(), 8);
    // A control entry has no old and new value to show, so the 3 and 4 passed with it appear as
    // dashes.
    QCOMPARE(Cell(Log(), last, 5), QStringLiteral("-"));
    QCOMPARE(Cell(Log(), last, 6), QStringLiteral("-"));
    QCOMPARE(Cell(Log(), last - 1, 5), QStringLiteral("500.00"));
    QCOMPARE(Cell(Log(), last - 1, 6), QStringLiteral("520.00"));
    QCOMPARE(Cell(Log(), last + 1, 1), QString());
}

// ---- views ----

void TestDlgMainTables::views_captions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cycleMode");
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<bool>("slgtHidden");
    // The pages are listed in tab order. The first two captions must also appear on the buttons
    // btnQS and btnSLGQ.
    QTest::newRow("vertical") << 0 << 1 << false << QStringList{"Q-s曲线", "s-lgQ曲线", "s-lgt曲线", "观察"}
                              << false;
    QTest::newRow("plate kPa") << 5 << 1 << true << QStringList{"p-s曲线", "s-lgp曲线", "s-lgt曲线", "观察"}
                               << false;
    QTest::newRow("uplift") << 1 << 1 << false << QStringList{"U-δ曲线", "δ-lgU曲线", "δ-lgt曲线", "观察"}
                            << false;
    QTest::newRow("horizontal maintained")
        << 10 << 1 << false << QStringList{"H-t-Y0曲线", "H-ΔY0/ΔH曲线", "H-lgt曲线", "观察"} << false;
    // The cyclic test has no page for settlement over time, so pages[2] is the observation page
    // here and must not be compared with the caption of btnSLGT.
    QTest::newRow("horizontal cyclic")
        << 10 << 0 << false << QStringList{"H-t-Y0曲线", "H-ΔY0/ΔH曲线", "观察"} << true;
}

void TestDlgMainTables::views_captions()
{
    QFETCH(int, kind);
    QFETCH(int, cycleMode);
    QFETCH(bool, kPa);
    QFETCH(QStringList, pages);
    QFETCH(bool, slgtHidden);
    // Precedes Setup(), which chooses the captions by kind, cycle mode and unit.
    Shown()->m_SetData.m_bKPa = kPa;
    Setup(kind, {0}, cycleMode);
    QStringList captions;
    for (int k = 0; k < m_w->ui->tabWidget2->count(); ++k)
        captions << m_w->ui->tabWidget2->tabText(k);
    QCOMPARE(captions, pages);
    QCOMPARE(m_w->ui->btnQS->text(), pages[0]);
    QCOMPARE(m_w->ui->btnSLGQ->text(), pages[1]);
    // In acquisition the view keys stay hidden whatever the kind: a shown one
    // is squeezed into a sliver of the key row.
    QVERIFY(m_w->ui->btnSLGT->isHidden());
    if (slgtHidden) {
        QVERIFY(m_w->ui->btnSLGQ->isChecked());
        QVERIFY(!m_w->m_bGraphShow[2]);
    } else {
        QCOMPARE(m_w->ui->btnSLGT->text(), pages[2]);
    }
}

void TestDlgMainTables::views_cyclicThenVertical_bringsBackSettlementTimePage()
{
    Setup(10, {0}, 0);
    QCOMPARE(m_w->ui->tabWidget2->count(), 3);
    // The page taken out for the cyclic test has to return to index 2, before the observation
    // page. Appending it at the end would also give four pages, so the object name is checked as
    // well.
    Setup(0, {0});
    QCOMPARE(m_w->ui->tabWidget2->count(), 4);
    QCOMPARE(m_w->ui->tabWidget2->widget(2)->objectName(), QStringLiteral("tab5"));
    QCOMPARE(m_w->ui->tabWidget2->tabText(2), QStringLiteral("s-lgt曲线"));
    QVERIFY(m_w->m_bGraphShow[2]);
    QCOMPARE(m_w->ui->btnSLGT->text(), QStringLiteral("s-lgt曲线"));
    QVERIFY(m_w->ui->btnSLGT->isHidden());
}

void TestDlgMainTables::views_widths_data()
{
    QTest::addColumn<bool>("battery");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    // On the 800-pixel screen two tabs share the width evenly. With the battery gauge 775 pixels
    // are left, and half of that, rounded down, is 387.
    QTest::newRow("no battery gauge") << false << 0 << 400;
    QTest::newRow("battery gauge") << true << 0 << 387;
    QTest::newRow("full width") << true << 1 << 775;
}

void TestDlgMainTables::views_widths()
{
    QFETCH(bool, battery);
    QFETCH(int, type);
    QFETCH(int, width);
    // Set before UpdateShowType(), which reads it for the layout.
    gCtrlInfo.m_bShowBattery = battery;
    m_w->UpdateShowType(type);
    QCOMPARE(m_w->ui->tabWidget1->maximumWidth(), width);
    QCOMPARE(m_w->ui->tabWidget2->isHidden(), type == 1);
    // At full width the graph tabs are hidden, so their width is of no interest.
    if (type == 0)
        QCOMPARE(m_w->ui->tabWidget2->maximumWidth(), width);
    QCOMPARE(m_w->ui->lBarBattery->isHidden(), !battery);
}

void TestDlgMainTables::views_tableButtons_followTab()
{
    Setup(0, {0});
    Fill({Reading(100, 0), Reading(200, 10)});
    // No Show() here: the button's handler itself has to select the tab and fill the table, which
    // the load of 200 in row 2 proves.
    m_w->on_btnTotal_clicked();
    QCOMPARE(m_w->m_iTableTab, 1);
    QCOMPARE(m_w->ui->tabWidget1->currentIndex(), 1);
    // Accepts a button that cannot be checked, and asks for the checked state only where there is
    // one.
    QVERIFY(m_w->ui->btnTotal->isChecked() || !m_w->ui->btnTotal->isCheckable());
    QCOMPARE(Cell(Total(), 2, 2), QStringLiteral("200"));
    m_w->on_btnDetail_clicked();
    QCOMPARE(m_w->m_iTableTab, 0);
    QCOMPARE(Cell(Detail(), 2, Col(0)), QStringLiteral("200"));
    m_w->on_btnSLGQ_clicked();
    QCOMPARE(m_w->m_iGraphTab, 1);
    QCOMPARE(m_w->ui->tabWidget2->currentIndex(), 1);
    m_w->on_btnQS_clicked();
    QCOMPARE(m_w->ui->tabWidget2->currentIndex(), 0);
}

void TestDlgMainTables::views_btnChangeTwice_returnsSideBySide()
{
    // This global is not set by init(), so the test fixes its starting value before it counts the
    // toggles.
    gCtrlInfo.m_iShowType = 0;
    m_w->on_btnChange_clicked();
    QCOMPARE(gCtrlInfo.m_iShowType, 1);
    QCOMPARE(m_w->ui->btnChange->text(), QStringLiteral("数据表\n<<"));
    QVERIFY(m_w->ui->tabWidget2->isHidden());
    m_w->on_btnChange_clicked();
    QCOMPARE(gCtrlInfo.m_iShowType, 0);
    QCOMPARE(m_w->ui->btnChange->text(), QStringLiteral("数据表\n>>"));
    QVERIFY(!m_w->ui->tabWidget2->isHidden());
}

void TestDlgMainTables::views_combinedCurveButtons_onlyForSelfBalanced()
{
    Setup(0, {0});
    const int before = m_w->ui->tabWidget2->currentIndex();
    // m_iGraphTab is brought in line with the visible page, so that a change by one of the buttons
    // would show in either.
    m_w->m_iGraphTab = before;
    m_w->on_btnComQS_clicked();
    m_w->on_btnComSLGT_clicked();
    QCOMPARE(m_w->m_iGraphTab, before);
    QCOMPARE(m_w->ui->tabWidget2->currentIndex(), before);
    Setup(3, {0, 1});
    // The self-balanced kind adds the combined pages 3 and 4; only then may the button lead to
    // one.
    QVERIFY(m_w->m_bGraphShow[3] && m_w->m_bGraphShow[4]);
    m_w->on_btnComQS_clicked();
    QCOMPARE(m_w->m_iGraphTab, 3);
}

void TestDlgMainTables::views_unusedChannel_losesColumn()
{
    Setup(0, {0, 0, 0});
    QVERIFY(Col(8) > 0);
    CZEVExp* t = Shown();
    // Only the channel switch is turned off. UpdateShowType() has to carry it over to m_bUsed and
    // to the columns.
    t->m_SetSensor.m_bChannel[2] = false;
    m_w->UpdateShowType(0);
    QVERIFY(!t->m_SetSensor.m_bUsed[2]);
    QCOMPARE(Col(8), 0);
    // Two gauges remain in columns 6 and 7, so the first average moves up into column 8, where the
    // third gauge was.
    QCOMPARE(Head(Detail(), 2, 8), QStringLiteral("本次"));
}

void TestDlgMainTables::views_logPageFollowsSwitch()
{
    gCtrlInfo.m_bShowLog = false;
    m_w->UpdateShowType(0);
    QCOMPARE(m_w->ui->tabWidget1->count(), 2);
    // Switched on again, the page must come back as the third one with its own caption, not merely
    // raise the count.
    gCtrlInfo.m_bShowLog = true;
    m_w->UpdateShowType(0);
    QCOMPARE(m_w->ui->tabWidget1->count(), 3);
    QCOMPARE(m_w->ui->tabWidget1->widget(2)->objectName(), QStringLiteral("tabLog"));
    QCOMPARE(m_w->ui->tabWidget1->tabText(2), QStringLiteral("日志表"));
}

// ---- editing a cell ----

namespace {
// A running kN test with loads 100, 300, 500, 700 and the live row.
void EditFixture(CZEVExp* t)
{
    t->m_SetData.m_conv.m_fA = 0.025f;
    t->m_SetData.m_conv.m_fB = 0.5f;
    t->m_SetData.m_conv.m_fMaxYouYa = 60;
    // State 261 is the running test, in which the last reading is the live row. Callers run this
    // before Fill(), as the derived records depend on the state.
    t->m_ThreadStates.m_nExpState = 261;
}
} // namespace

void TestDlgMainTables::edit_whoMayEdit_data()
{
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("capture");
    QTest::addColumn<bool>("edits");
    // Editing needs gbAllow and, besides it, gbDebug or gbZhuaBao. Neither half is enough alone,
    // as the last two rows show.
    QTest::newRow("service user with permission") << true << true << false << true;
    QTest::newRow("capture mode with permission") << true << false << true << true;
    QTest::newRow("service mode without permission") << false << true << true << false;
    QTest::newRow("permission outside service mode") << true << false << false << false;
}

void TestDlgMainTables::edit_whoMayEdit()
{
    QFETCH(bool, allow);
    QFETCH(bool, debug);
    QFETCH(bool, capture);
    QFETCH(bool, edits);
    EditFixture(Shown());
    Setup(0, {0});
    Fill({Reading(100, 0, 100), Reading(300, 10, 300), Reading(500, 20, 500), Reading(500, 21, 500)});
    Show(0);
    // The flags are set after the display is built, so the handler has to look at them at the
    // moment of the click.
    gbAllow = allow;
    gbDebug = debug;
    gbZhuaBao = capture;
    // An answer is queued in the refused cases as well. If a dialog opened against expectation, it
    // would be answered and counted in Seen() and would change the load.
    m_answers->PushNumber("520");
    // Row 3 is the last one that can be corrected, since row 4 is the live row. Without hidden
    // readings it belongs to reading 2.
    m_w->OnSetMouseClick(3, Col(4), Cell(Detail(), 3, Col(4)));
    QCOMPARE(m_answers->Seen().size(), edits ? 1 : 0);
    QCOMPARE(Shown()->m_Data.m_vecData[2].fHeZai, edits ? 520.0f : 500.0f);
    QCOMPARE(Cell(Detail(), 3, Col(4)), edits ? QStringLiteral("520") : QStringLiteral("500"));
}

void TestDlgMainTables::edit_refusedCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field"); // -1: the first average column
    QTest::addColumn<bool>("emptyText");
    QTest::newRow("live row") << 4 << 4 << false;
    // The cell itself can be edited; it is the text passed with the click, two spaces, that makes
    // it count as empty.
    QTest::newRow("empty cell") << 2 << 4 << true;
    QTest::newRow("control load") << 2 << 0 << false;
    QTest::newRow("time") << 2 << 2 << false;
    QTest::newRow("interval") << 2 << 3 << false;
    QTest::newRow("oil pressure") << 2 << 5 << false;
    QTest::newRow("average") << 2 << -1 << false;
}

void TestDlgMainTables::edit_refusedCells()
{
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(bool, emptyText);
    EditFixture(Shown());
    Setup(0, {0});
    Fill({Reading(100, 0, 100), Reading(300, 10, 300), Reading(500, 20, 500), Reading(500, 21, 500)});
    Show(0);
    // Permission is given in full, so a refusal can only come from the cell.
    gbAllow = gbDebug = true;
    // The first average field follows the gauge fields, which begin at 6. A column of 0 would mean
    // that the field is not shown and the click would test nothing, hence the check.
    const int col = field < 0 ? Col(SENSORNUM + 6) : Col(field);
    QVERIFY(col > 0);
    m_answers->PushNumber("1");
    m_w->OnSetMouseClick(row, col, emptyText ? QStringLiteral("  ") : Cell(Detail(), row, col));
    QCOMPARE(m_answers->Seen().size(), 0);
    QCOMPARE(Shown()->m_Data.m_vecData[1].fHeZai, 300.0f);
}

void TestDlgMainTables::edit_cancelOrSameValue_changesNothingLogged()
{
    CZEVExp* t = Shown();
    EditFixture(t);
    Setup(0, {0});
    Fill({Reading(100, 0, 100), Reading(300, 10, 300), Reading(500, 20, 500)});
    Show(0);
    gbAllow = gbDebug = true;
    const int logs = t->m_Data.m_vecLog.size();
    // The second argument makes the dialog end as cancelled, so the 777 must be dropped.
    m_answers->PushNumber("777", false);
    m_w->OnSetMouseClick(2, Col(4), QStringLiteral("300"));
    QCOMPARE(t->m_Data.m_vecData[1].fHeZai, 300.0f);
    m_answers->PushNumber("300");
    m_w->OnSetMouseClick(2, Col(4), QStringLiteral("300"));
    // Both clicks did open a dialog. That the log did not grow is therefore due to the cancelled
    // and the unchanged value, not to a refused click.
    QCOMPARE(m_answers->Seen().size(), 2);
    QCOMPARE(t->m_Data.m_vecLog.size(), logs);
}

void TestDlgMainTables::edit_load_data()
{
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("oldLogged");
    QTest::addColumn<float>("newLogged");
    QTest::newRow("kN") << false << 1.0f << "520" << 520.0f << 500.0f << 520.0f;
    // The user types kPa and the store keeps kN: 200 * 0.5 = 100, while the log keeps the
    // displayed unit, old value 500 / 0.5 = 1000. The added 0.00001 is below what QCOMPARE tells
    // apart for floats of this size.
    QTest::newRow("kPa on 0.5 m2") << true << 0.5f << "200" << 100.00001f << 1000.00001f << 200.0f;
    // Without an area nothing is converted, so the typed figure is stored and logged as it is.
    QTest::newRow("kPa without area") << true << 0.0f << "520" << 520.0f << 500.0f << 520.0f;
}

void TestDlgMainTables::edit_load()
{
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(QString, typed);
    QFETCH(float, stored);
    QFETCH(float, oldLogged);
    QFETCH(float, newLogged);
    CZEVExp* t = Shown();
    EditFixture(t);
    t->m_SetData.m_bKPa = kPa;
    t->m_SetInit.m_fArea = area;
    Setup(0, {0});
    Fill({Reading(100, 0, 100), Reading(300, 10, 300), Reading(500, 20, 500), Reading(500, 21, 500)});
    Show(0);
    gbAllow = gbDebug = true;
    m_answers->PushNumber(typed);
    m_w->OnSetMouseClick(3, Col(4), Cell(Detail(), 3, Col(4)));
    const Data_Struct r = t->m_Data.m_vecData[2];
    QCOMPARE(r.fHeZai, stored);
    // The oil pressure is not typed but follows from the new load; leaving the old one would make
    // the two columns disagree.
    QCOMPARE(r.fYouYa, t->GetYouYa(stored));
    QCOMPARE(Cell(Detail(), 3, Col(4)), typed);
    const Log_Struct e = t->m_Data.m_vecLog.last();
    QCOMPARE(e.nType, 2);
    // The entry names the field and the reading, counted from 1.
    QCOMPARE(e.strText, QStringLiteral("荷载:第3行"));
    QCOMPARE(e.fOld, oldLogged);
    QCOMPARE(e.fNew, newLogged);
}

void TestDlgMainTables::edit_gauge_rebuildsTablesAndLogsInEveryState()
{
    CZEVExp* t = Shown();
    // A test that was neither started nor recovered: the correction is logged all the same.
    t->m_ThreadStates.m_nExpState = 258;
    t->m_SetData.m_nDecimals = 3;
    Setup(0, {0, 0});
    Fill({Reading(100, 0, 100, {0, 0}), Reading(100, 10, 100, {1, 1}), Reading(100, 20, 100, {2, 2}),
          Reading(100, 21, 100, {2, 2})});
    Show(0);
    // Uses the capture flag instead of gbDebug, the other of the two ways to be allowed to edit.
    gbAllow = gbZhuaBao = true;
    m_answers->PushNumber("3.25");
    // Field 7 is gauge channel 1, so the value must land in fWeiYi[1] and the log must speak of
    // gauge 2.
    m_w->OnSetMouseClick(2, Col(7), Cell(Detail(), 2, Col(7)));
    QCOMPARE(t->m_Data.m_vecData[1].fWeiYi[1], 3.25f);
    // The tables come from the store again: the mean of 1 and 3.25.
    QCOMPARE(Cell(Detail(), 2, Col(SENSORNUM + 7)), QStringLiteral("2.125"));
    const Log_Struct e = t->m_Data.m_vecLog.last();
    QCOMPARE(e.strText, QStringLiteral("表2:第2行"));
    QCOMPARE(e.fOld, 1.0f);
    QCOMPARE(e.fNew, 3.25f);
    // The same cell corrected again is an entry of its own.
    const int logs = t->m_Data.m_vecLog.size();
    m_answers->PushNumber("3.5");
    m_w->OnSetMouseClick(2, Col(7), Cell(Detail(), 2, Col(7)));
    // Taking the entries for one cell together would lose a step. The second entry starts from the
    // corrected value 3.25, not from the first reading of 1.
    QCOMPARE(t->m_Data.m_vecLog.size(), logs + 1);
    QCOMPARE(t->m_Data.m_vecLog.last().fOld, 3.25f);
}

void TestDlgMainTables::edit_hideZero_editsReadingBehindRow()
{
    CZEVExp* t = Shown();
    EditFixture(t);
    t->m_SetData.m_nGuiFan = Standard(0, QStringLiteral("DBJ15-60-2008"));
    Setup(0, {0});
    // Rows: 1 reading 0, 2 reading 2, 3 reading 3, 4 reading 5 (1 and 4 hidden).
    Fill({Reading(0, 0, 0), Reading(100, 5, 101), Reading(100, 10, 102), Reading(100, 15, 103),
          Reading(200, 20, 201), Reading(200, 25, 202), Reading(200, 26, 202)});
    Show(0);
    // Row 2 shows the load of reading 2, so the folding is in place before the click relies on it.
    QCOMPARE(Cell(Detail(), 2, Col(4)), QStringLiteral("102"));
    QCOMPARE(Cell(Detail(), 4, Col(4)), QStringLiteral("202"));
    gbAllow = gbDebug = true;
    m_answers->PushNumber("150");
    m_w->OnSetMouseClick(2, Col(4), Cell(Detail(), 2, Col(4)));
    QCOMPARE(t->m_Data.m_vecData[2].fHeZai, 150.0f);
    // The hidden reading 1 must stay as it was: taking the row number for the reading number would
    // have changed it.
    QCOMPARE(t->m_Data.m_vecData[1].fHeZai, 101.0f);
    // The log counts readings, not rows: table row 2 is reading 2 counted from 0, so the third.
    QCOMPARE(t->m_Data.m_vecLog.last().strText, QStringLiteral("荷载:第3行"));
    m_answers->PushNumber("250");
    m_w->OnSetMouseClick(4, Col(4), Cell(Detail(), 4, Col(4)));
    // Two readings are hidden above row 4, so it belongs to reading 5. Reading 6 is the live row.
    QCOMPARE(t->m_Data.m_vecData[5].fHeZai, 250.0f);
    QCOMPARE(Cell(Detail(), 4, Col(4)), QStringLiteral("250"));
}

// Checks only that the pictures can be made and saved; their content is for a person to look at.
void TestDlgMainTables::screenshots()
{
    CZEVExp* t = Shown();
    t->m_SetData.m_nDecimals = 2;
    Setup(0, {0, 0, 0, 0});
    QVector<Data_Struct> r;
    const float levels[6] = {0, 240, 480, 720, 480, 0};
    int minute = 0;
    for (float level : levels)
        for (int k = 0; k < 4; ++k, minute += 15)
            r << Reading(level, minute, level + 1,
                         {level / 100 + 0.1f * k, level / 90, level / 110, level / 95});
    Fill(r);
    m_w->on_btnDetail_clicked();
    QVERIFY(m_w->grab().toImage().save(TestArtifactPath("CDlgMain_tables_detail.png"), "PNG"));
    m_w->on_btnTotal_clicked();
    QVERIFY(m_w->grab().toImage().save(TestArtifactPath("CDlgMain_tables_summary.png"), "PNG"));
    m_w->on_btnChange_clicked();
    QVERIFY(m_w->grab().toImage().save(TestArtifactPath("CDlgMain_tables_fullwidth.png"), "PNG"));
    // Toggles back to side by side, because the display type is held in the global gCtrlInfo and
    // outlives this window.
    m_w->on_btnChange_clicked();
}

// Supplies main() with an application object, which the widgets need. The class with Q_OBJECT is
// defined in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestDlgMainTables)
#include "tst_dlgmain_tables.moc"
