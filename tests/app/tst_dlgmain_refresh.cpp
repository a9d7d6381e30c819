// The detail table is refreshed after every reading without formatting rows
// that have not changed: whatever changed since the last refresh still shows
// at the next one, whether in the test's store (an earlier reading, a
// setting) or in the table itself.
#include "CDlgMain.h"
#include "SlotTests.h"
#include "ui_CDlgMain.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QMutexLocker>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The level fills both load fields and the minute is added to 09:00, so Reading(200, 40, 4.5f) is
// stamped 09:40:00. Only the first gauge gets a value.
Data_Struct Reading(float level, int minute, float gauge)
{
    Data_Struct d;
    d.fKongZai = level;
    d.fHeZai = level;
    d.strTime =
        QDateTime(QDate(2024, 3, 1), QTime(9, 0)).addSecs(60LL * minute).toString("yyyy-MM-dd hh:mm:ss");
    d.fWeiYi[0] = gauge;
    return d;
}

} // namespace

// One scenario runs per data row: fill the store, refresh, apply the row's change, refresh again
// and read a cell, then compare the whole table with one rebuilt from empty. init() and cleanup()
// give each row a new root and window.
class TestDlgMainRefresh : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void changeSinceLastRefresh_shown_data();
    void changeSinceLastRefresh_shown();

private:
    CZEVExp* Shown() const { return pZEVExp[0]; }
    CMyTable* Detail() const { return m_w->ui->tbTableData; }
    QString Cell(int row, int field) const
    {
        const int col = gCtrlInfo.m_iColOrder[field];
        const QVector<ROWTEXT>& rows = Detail()->Rows();
        return row >= 1 && row <= rows.size() ? rows[row - 1].vecText.value(col - 1)
                                              : QStringLiteral("<none>");
    }
    void Refresh() { m_w->UpdateDataToView(0, true); }

    // Declared before the window, so that implicit destruction also takes the window down first,
    // the order cleanup() uses.
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CDlgMain> m_w;
};

void TestDlgMainRefresh::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    SENSORNUM = 8;
    gSoftwareType = 0;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    CScreenSize::Set(QSize(800, 480));
    {
        // Lives only while the window is constructed, so that a modal dialog opened there is
        // answered instead of blocking the test.
        CModalAnswerer building;
        m_w = std::make_unique<CDlgMain>(CDlgMain::MODE_ACQUISITION);
    }
    CZEVExp* t = Shown();
    t->m_SetInit.m_nExpType = 5;
    t->m_SetData.m_nDecimals = 2;
    for (int c = 0; c < 16; ++c) {
        // Only the first channel is switched on, matching the single gauge that Reading() fills.
        t->m_SetSensor.m_bChannel[c] = c == 0;
        t->m_SetSensor.m_bUsed[c] = c == 0;
        t->m_SetSensor.m_bExist[c] = c == 0;
        t->m_SetSensor.m_nYongTu[c] = 0;
    }
    for (bool& b : gCtrlInfo.m_bColShow)
        b = true;
    m_w->UpdateShowType(0);
    m_w->m_iTableTab = 0;
    // The table keeps the texts of the page it shows (rows asked for off it
    // are written from the store): a full page of 15 holds every row here,
    // so what a refresh left is what is read.
    Detail()->setFixedHeight(450);
    Detail()->grab();
}

void TestDlgMainRefresh::cleanup()
{
    m_w.reset();
    DeleteSlotTests();
    CScreenSize::Set(QSize());
    m_root.reset();
}

using Change = std::function<void(CZEVExp*, CMyTable*)>;
// QTest::addColumn and QFETCH carry the change through the meta-type system, which needs this
// declaration for a std::function.
Q_DECLARE_METATYPE(Change)

void TestDlgMainRefresh::changeSinceLastRefresh_shown_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("field"); // 0 level, 6 gauge 1
    QTest::addColumn<QString>("expected");
    // Changes to the readings hold the data mutex and call ExtractData before releasing it.
    QTest::newRow("earlier reading corrected") << Change([](CZEVExp* t, CMyTable*) {
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData[1].fWeiYi[0] = 9.87f;
        t->m_Data.ExtractData(t);
    }) << 2 << 6 << "9.87";
    QTest::newRow("decimals") << Change([](CZEVExp* t, CMyTable*) { t->m_SetData.m_nDecimals = 3; }) << 1 << 6
                              << "1.000";
    // The first reading's level of 100 over an area of 2 must show as 50, though the reading
    // itself is untouched.
    QTest::newRow("kPa over an area") << Change([](CZEVExp* t, CMyTable*) {
        t->m_SetData.m_bKPa = true;
        t->m_SetInit.m_fArea = 2;
    }) << 1 << 0 << "50";
    // Here the store stays as it was and only the table differs, so comparing stored readings
    // alone would miss it.
    QTest::newRow("table cell overwritten") << Change([](CZEVExp*, CMyTable* table) {
        table->SetTextData(3, gCtrlInfo.m_iColOrder[6], QStringLiteral("x"), 0, 0);
    }) << 3 << 6 << "3.00";
    QTest::newRow("table emptied") << Change([](CZEVExp*, CMyTable* table) { table->ClearData(); }) << 2 << 6
                                   << "2.00";
    // The fifth reading adds a row, so before the refresh Cell() finds only four.
    QTest::newRow("new reading") << Change([](CZEVExp* t, CMyTable*) {
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData.append(Reading(200, 40, 4.5f));
        t->m_Data.ExtractData(t);
    }) << 5 << 6 << "4.50";
}

void TestDlgMainRefresh::changeSinceLastRefresh_shown()
{
    QFETCH(Change, change);
    QFETCH(int, row);
    QFETCH(int, field);
    QFETCH(QString, expected);
    CZEVExp* t = Shown();
    {
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData = {Reading(100, 0, 1), Reading(100, 10, 2), Reading(100, 20, 3),
                               Reading(200, 30, 4)};
        t->m_Data.ExtractData(t);
    }
    Refresh();
    // The second refresh meets unchanged data, so the change is applied to a table already up to
    // date.
    Refresh();
    change(t, Detail());
    // Guards against an empty pass: the expected text must not be there before the refresh that
    // should bring it.
    QVERIFY(Cell(row, field) != expected);
    Refresh();
    QCOMPARE(Cell(row, field), expected);
    // The other rows are as a full rewrite leaves them.
    const QVector<ROWTEXT> incremental = Detail()->Rows();
    // The copy above keeps the incremental result; emptying the table makes the next refresh write
    // each row anew for comparison.
    Detail()->ClearData();
    Refresh();
    // Equal counts are checked first because the loop reads the rebuilt table by the old copy's
    // row numbers.
    QCOMPARE(Detail()->RowCount(), incremental.size());
    for (int r = 0; r < incremental.size(); ++r) {
        QCOMPARE(incremental[r].vecText, Detail()->Row(r + 1).vecText);
        QCOMPARE(incremental[r].nBgColor, Detail()->Row(r + 1).nBgColor);
    }
}

QTEST_MAIN(TestDlgMainRefresh)
#include "tst_dlgmain_refresh.moc"
