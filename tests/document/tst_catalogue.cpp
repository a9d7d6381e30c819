/*
 * Checks the catalogue of standards that CDoc holds in its two forms: the initial one a new
 * document starts with and the full one InitFullGuiFan() builds. Expected values sit in shared row
 * tables; short labels such as "J1 X1 S1" are expanded by expectedItem() and compared as text with
 * what the document returns. Other tests write to the custom standard, look up positions out of
 * range, and rebuild the catalogue while two threads read and write it. Each test function and
 * data row gets a fresh document, so a test that needs the full catalogue has to build it first.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CSetData.h"
#include "TestRoot.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <climits>
#include <memory>

// The catalogue's contents as the instrument's documentation lists them, row by
// row, independent of how the builders store them.
namespace {

// Rows of nine values for m_nJiaZaiTime. Labels count from 1 while the array counts from 0, so J1
// is kJ[0] and J15 is kJ[14]. Several standards can name the same row, so an edit here moves the
// expectation of each of them. Add a new row at the end: one put in between would renumber the
// labels behind it.
const int kJ[15][9] = {
    {5, 10, 15, 15, 15, 30, 30, 30, 30},  // J1
    {5, 10, 15, 15, 15, 15, 15, 15, 15},  // J2
    {5, 5, 5, 15, 15, 15, 30, 30, 30},    // J3
    {5, 5, 5, 5, 5, 5, 5, 5, 5},          // J4
    {10, 10, 10, 10, 10, 10, 10, 10, 10}, // J5
    {5, 5, 10, 10, 15, 15, 30, 30, 30},   // J6
    {5, 10, 15, 30, 30, 30, 30, 30, 30},  // J7
    {2, 3, 15, 20, 20, 60, 60, 60, 60},   // J8
    {30, 30, 30, 30, 30, 30, 30, 30, 30}, // J9
    {10, 10, 10, 15, 15, 30, 30, 30, 30}, // J10
    {1, 2, 2, 5, 5, 15, 15, 15, 30},      // J11
    {15, 15, 15, 15, 15, 15, 15, 15, 15}, // J12
    {15, 15, 15, 15, 30, 30, 30, 30, 30}, // J13
    {1, 2, 2, 5, 10, 10, 10, 10, 10},     // J14
    {4, 2, 4, 2, 4, 2, 4, 2, 4},          // J15
};

// The same scheme for m_nXieZaiTime, with labels X1 to X19. Some rows agree at first and part
// later: X2 and X7 both begin 5, 10, 15, 30 and then go on with 30 or 60, so the first few entries
// alone would not tell them apart.
const int kX[19][9] = {
    {15, 15, 30, 30, 30, 30, 30, 30, 30},        // X1
    {5, 10, 15, 30, 30, 30, 30, 30, 30},         // X2
    {5, 5, 5, 5, 5, 5, 5, 5, 5},                 // X3
    {5, 10, 30, 30, 30, 30, 30, 30, 30},         // X4
    {5, 10, 15, 15, 15, 30, 30, 30, 30},         // X5
    {15, 15, 30, 60, 60, 60, 60, 60, 60},        // X6
    {5, 10, 15, 30, 60, 60, 60, 60, 60},         // X7
    {5, 5, 10, 10, 30, 60, 60, 60, 60},          // X8
    {10, 10, 10, 10, 10, 10, 10, 10, 10},        // X9
    {5, 5, 5, 15, 15, 15, 30, 30, 30},           // X10
    {2, 3, 15, 20, 20, 20, 20, 20, 20},          // X11
    {30, 30, 30, 30, 30, 30, 30, 30, 30},        // X12
    {30, 30, 120, 120, 120, 120, 120, 120, 120}, // X13
    {30, 30, 60, 60, 60, 60, 60, 60, 60},        // X14
    {10, 20, 30, 60, 60, 60, 60, 60, 60},        // X15
    {15, 15, 15, 15, 15, 15, 15, 15, 15},        // X16
    {15, 15, 15, 15, 30, 30, 30, 30, 30},        // X17
    {4, 2, 4, 2, 4, 2, 4, 2, 4},                 // X18
    {5, 5, 10, 10, 10, 10, 10, 10, 10},          // X19
};

// The six single values of an item, in the order in which SetExpPara() takes them after the item
// pointer. The rows of kS are filled by position and five of the six members are ints, so two
// swapped values still compile and silently become a different expectation.
struct SSet
{
    float wenDown;
    int wenCiShu;
    int wenTime;
    int xieTime;
    int xieLastTime;
    int jiTime;
};
// S1 reads as m_fWenDown 0.1, m_nWenCiShu 2, m_nWenTime 60, m_nXieTime 60, m_nXieLastTime 180 and
// m_nJiTime 60. Neighbouring rows may differ in a single value: S2 and S3 have 60 against 120 for
// m_nXieLastTime, S5 and S6 have 2 against 1 for m_nWenCiShu.
const SSet kS[26] = {
    {0.1f, 2, 60, 60, 180, 60},   // S1
    {0.1f, 2, 60, 15, 60, 60},    // S2
    {0.1f, 2, 60, 15, 120, 60},   // S3
    {0.1f, 2, 10, 20, 40, 60},    // S4
    {0.1f, 2, 60, 30, 180, 60},   // S5
    {0.1f, 1, 60, 30, 180, 60},   // S6
    {0.1f, 1, 60, 60, 180, 60},   // S7
    {0.1f, 1, 60, 15, 60, 60},    // S8
    {0.01f, 4, 5, 60, 60, 60},    // S9
    {0.05f, 1, 30, 15, 15, 60},   // S10
    {0.5f, 1, 60, 15, 15, 60},    // S11
    {0.1f, 1, 30, 60, 120, 60},   // S12
    {0.1f, 2, 30, 15, 60, 60},    // S13
    {0.1f, 1, 60, 60, 120, 60},   // S14
    {0.1f, 2, 60, 20, 60, 60},    // S15
    {0.1f, 2, 60, 15, 120, 30},   // S16
    {0.1f, 1, 60, 30, 120, 60},   // S17
    {0.25f, 1, 60, 30, 180, 60},  // S18
    {0.1f, 2, 60, 30, 120, 60},   // S19
    {0.1f, 2, 120, 60, 180, 120}, // S20
    {0.1f, 2, 60, 60, 0, 60},     // S21
    {0.01f, 3, 10, 60, 0, 60},    // S22
    {0.01f, 3, 10, 30, 30, 60},   // S23
    {0.03f, 2, 30, 30, 30, 60},   // S24
    {0.03f, 2, 4, 2, 2, 4},       // S25
    {0.1f, 2, 20, 10, 30, 20},    // S26
};

// "J1 X1 S1" -> the item those rows give; "" -> an item left all zero.
CExpGuiFanItem expectedItem(const QString& cell)
{
    CExpGuiFanItem item;
    item.Clear();
    if (cell.isEmpty())
        return item;
    // split() keeps empty parts, so a cell needs exactly one blank between its three labels. A
    // doubled blank would give four parts and stop at the assertion in a debug build.
    const QStringList parts = cell.split(QLatin1Char(' '));
    Q_ASSERT(parts.size() == 3);
    // mid(1) drops the letter and the rest becomes a row number less one, so "J15" gives 14. The
    // letter itself is not looked at: the position in the cell decides the table, which fixes the
    // order J, X, S. Text that is not a number converts to 0 and would give row -1.
    const int j = parts[0].mid(1).toInt() - 1;
    const int x = parts[1].mid(1).toInt() - 1;
    const int s = parts[2].mid(1).toInt() - 1;
    for (int i = 0; i < 9; ++i) {
        item.m_nJiaZaiTime[i] = kJ[j][i];
        item.m_nXieZaiTime[i] = kX[x][i];
    }
    item.m_fWenDown = kS[s].wenDown;
    item.m_nWenCiShu = kS[s].wenCiShu;
    item.m_nWenTime = kS[s].wenTime;
    item.m_nXieTime = kS[s].xieTime;
    item.m_nXieLastTime = kS[s].xieLastTime;
    item.m_nJiTime = kS[s].jiTime;
    return item;
}

// Puts the two nine-value lists and the six single values of an item into one line, so a failed
// comparison shows both items whole instead of the first field that differs. "J1 X1 S1" ends in
// "wen 0.1/2/60 xie 60/180 ji 60". The float is printed with a limited number of digits, so a test
// that needs the exact value compares m_fWenDown on its own.
QString describe(const CExpGuiFanItem& it)
{
    QStringList j, x;
    for (int i = 0; i < 9; ++i) {
        j << QString::number(it.m_nJiaZaiTime[i]);
        x << QString::number(it.m_nXieZaiTime[i]);
    }
    // One arg() call fills in both lists. Each later arg() replaces the lowest marker still left,
    // so the calls have to stay in the order of %3 to %8.
    return QStringLiteral("J[%1] X[%2] wen %3/%4/%5 xie %6/%7 ji %8")
        .arg(j.join(','), x.join(','))
        .arg(double(it.m_fWenDown))
        .arg(it.m_nWenCiShu)
        .arg(it.m_nWenTime)
        .arg(it.m_nXieTime)
        .arg(it.m_nXieLastTime)
        .arg(it.m_nJiTime);
}

// A macro and not a function, because QCOMPARE returns from the function it stands in when it
// fails. Expanded in place, it ends the test itself and reports the line of the test; inside a
// helper it would only leave the helper and the test would run on.
#define COMPARE_ITEM(actual, expected) QCOMPARE(describe(actual), describe(expected))

// Compares position, code, title, both method flags and both items. The items go through their own
// operator==, not through describe(), so no rounding for print is involved here.
bool sameStandard(const CExpGuiFan& a, const CExpGuiFan& b)
{
    return a.m_nIndex == b.m_nIndex && a.m_strCode == b.m_strCode && a.m_strTitle == b.m_strTitle &&
           a.m_bMethod[0] == b.m_bMethod[0] && a.m_bMethod[1] == b.m_bMethod[1] &&
           a.m_Item[0] == b.m_Item[0] && a.m_Item[1] == b.m_Item[1];
}

// True when both lists hold the same kinds with the same standards in the same order. The current
// selection m_nCurGuiFan and the flag m_bFlag are not part of the comparison, so two catalogues
// that differ in these alone count as the same.
bool sameCatalogue(const QVector<CExp>& a, const QVector<CExp>& b)
{
    if (a.size() != b.size())
        return false;
    for (int k = 0; k < a.size(); ++k) {
        // The number of standards is compared before the inner loop, which uses one index for both
        // lists and relies on them being equally long.
        if (a[k].m_nKind != b[k].m_nKind || a[k].m_strName != b[k].m_strName ||
            a[k].m_vecGuiFan.size() != b[k].m_vecGuiFan.size())
            return false;
        for (int i = 0; i < a[k].m_vecGuiFan.size(); ++i) {
            if (!sameStandard(a[k].m_vecGuiFan[i], b[k].m_vecGuiFan[i]))
                return false;
        }
    }
    return true;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs a slot with the one
// of the same name ending in _data, which supplies its rows. Both names have to change together,
// or the test would run without its rows.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fullBuild_nameTable_matchesSlots_data();
    void fullBuild_nameTable_matchesSlots();
    void fullBuild_slot18_isFourLatinCapitals();
    void fullBuild_kinds_data();
    void fullBuild_kinds();
    void fullBuild_standard_matchesTable_data();
    void fullBuild_standard_matchesTable();
    void fullBuild_codesOfSlot1And19_compareEqual();

    void initialBuild_nameTable_data();
    void initialBuild_nameTable();
    void initialBuild_kinds_data();
    void initialBuild_kinds();
    void initialBuild_customStandard_followsFirstStandard();

    void setExpPara_storesInDocumentedOrder();
    void customWrite_touchesOnlyItsItem_data();
    void customWrite_touchesOnlyItsItem();
    void customWrite_plan_namesCustomStandard();
    void customWrite_thenFullBuild_isUndone();
    void rewrites_changeOnlyTheirValues();

    void nameLookup_outsideTable_isEmpty();
    void builds_tellWhichCatalogueIsHeld();
    void lookups_outOfRange_giveFailureValue_data();
    void lookups_outOfRange_giveFailureValue();
    void findGuiFan_matchesTrimmedCode_data();
    void findGuiFan_matchesTrimmedCode();

    void rebuildWhileReading_readersSeeWholeCatalogues();

private:
    // Owned here and rebuilt by init(), so that no catalogue change made by one test reaches the
    // next. The root is declared first and therefore also outlives the document if the members are
    // destroyed without cleanup().
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CDoc> m_doc;
};

// Qt Test calls this before each test function and again before each data row. The root comes
// first so that it exists for the whole life of the document, from constructor to destructor.
void TestCatalogue::init()
{
    m_root.reset(new TestRoot);
    m_doc.reset(new CDoc);
}

void TestCatalogue::cleanup()
{
    // The reverse of init(): the document goes while its root still exists.
    m_doc.reset();
    m_root.reset();
}

// Expected text for the name table of the full catalogue, which has 50 slots. The texts are not
// unique: slots 2 and 5 agree, and so do 1 and 19, so a text does not lead back to one slot. Slot
// 18 has no row here and is checked by a test of its own.
void TestCatalogue::fullBuild_nameTable_matchesSlots_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::newRow("slot 0") << 0 << QStringLiteral("GB50007-2011");
    QTest::newRow("slot 1") << 1 << QStringLiteral("JGJ106-2014");
    QTest::newRow("slot 2") << 2 << QStringLiteral("DBJ15-60-2008");
    QTest::newRow("slot 3") << 3 << QStringLiteral("DBJ15-60-2008快速");
    QTest::newRow("slot 4") << 4 << QStringLiteral("DGJ32-2012收敛");
    QTest::newRow("slot 5") << 5 << QStringLiteral("DBJ15-60-2008");
    QTest::newRow("slot 6") << 6 << QStringLiteral("JT/T738-2009");
    QTest::newRow("slot 7") << 7 << QStringLiteral("DB32/T291-1999");
    QTest::newRow("slot 8") << 8 << QStringLiteral("DB32向上标准");
    QTest::newRow("slot 9") << 9 << QStringLiteral("JGJ79-2002");
    QTest::newRow("slot 10") << 10 << QStringLiteral("JGJ79-2012");
    QTest::newRow("slot 11") << 11 << QStringLiteral("GB50021-2001");
    QTest::newRow("slot 12") << 12 << QStringLiteral("DB42/269-2003");
    QTest::newRow("slot 13") << 13 << QStringLiteral("DG/TJ08-40-2010");
    QTest::newRow("slot 14") << 14 << QStringLiteral("JT/T738-2009粗粒土");
    QTest::newRow("slot 15") << 15 << QStringLiteral("JT/T738-2009细粒土");
    QTest::newRow("slot 16") << 16 << QStringLiteral("下位移判稳");
    QTest::newRow("slot 17") << 17 << QStringLiteral("JGJ/T403-2017");
    QTest::newRow("slot 19") << 19 << QStringLiteral("JGJ106-2014");
    QTest::newRow("slot 20") << 20 << QStringLiteral("江西-自平衡");
    QTest::newRow("slot 21") << 21 << QStringLiteral("SJG09-2015收敛");
    QTest::newRow("slot 22") << 22 << QStringLiteral("DB13(J)148-2012收敛");
    QTest::newRow("slot 23") << 23 << QStringLiteral("JGJ340-2015");
    QTest::newRow("slot 24") << 24 << QStringLiteral("DLT5024-2005");
    QTest::newRow("slot 25") << 25 << QStringLiteral("TB10106-2010");
    QTest::newRow("slot 26") << 26 << QStringLiteral("DLT5024-2005(0.25)");
    QTest::newRow("slot 27") << 27 << QStringLiteral("DLT5024-2005(0.10)");
    QTest::newRow("slot 28") << 28 << QStringLiteral("DB42/242-2014");
    QTest::newRow("slot 29") << 29 << QStringLiteral("DBJ15-60-2008慢速");
    QTest::newRow("slot 30") << 30 << QStringLiteral("DBJ/T45-031-2016快速");
    QTest::newRow("slot 31") << 31 << QStringLiteral("GB50007-2011(150判稳)");
    QTest::newRow("slot 32") << 32 << QStringLiteral("JGJ79-2012(150判稳)");
    QTest::newRow("slot 33") << 33 << QStringLiteral("JGJ340-2015(150判稳)");
    QTest::newRow("slot 34") << 34 << QStringLiteral("DBJ15-60-2008(岩石)");
    QTest::newRow("slot 35") << 35 << QStringLiteral("DBJ15-60-2008(土层)");
    QTest::newRow("slot 36") << 36 << QStringLiteral("TB10018-2003");
    QTest::newRow("slot 37") << 37 << QStringLiteral("GB50025-2004");
    QTest::newRow("slot 38") << 38 << QStringLiteral("JTS237-2017");
    QTest::newRow("slot 39") << 39 << QStringLiteral("JTJ255-2002");
    // Slots 40 to 49 must be empty. QString compares a null and an empty string as equal, so
    // either form passes.
    for (int slot = 40; slot < 50; ++slot)
        QTest::addRow("slot %d", slot) << slot << QString();
}

void TestCatalogue::fullBuild_nameTable_matchesSlots()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    m_doc->InitFullGuiFan();
    // The same slot is read from the table directly and through the accessor, so that a wrong
    // table entry and a wrong index in GetGuiFanName() show up as different failures.
    QCOMPARE(m_doc->m_strGuiFanName[slot], text);
    QCOMPARE(m_doc->GetGuiFanName(slot), text);
}

void TestCatalogue::nameLookup_outsideTable_isEmpty()
{
    m_doc->InitFullGuiFan();
    // Valid slots run from 0 to 49. These are the neighbour on each side and the smallest int, and
    // each has to give an empty name.
    QCOMPARE(m_doc->GetGuiFanName(-1), QString());
    QCOMPARE(m_doc->GetGuiFanName(50), QString());
    QCOMPARE(m_doc->GetGuiFanName(INT_MIN), QString());
}

void TestCatalogue::builds_tellWhichCatalogueIsHeld()
{
    QVERIFY(!m_doc->IsFullGuiFan()); // a new document holds the initial catalogue
    m_doc->InitFullGuiFan();
    QVERIFY(m_doc->IsFullGuiFan());
    m_doc->InitGuiFan();
    QVERIFY(!m_doc->IsFullGuiFan());
    // Full counts by kind, 72 in total. They are asked for right after InitGuiFan(), while the
    // document holds the shorter initial catalogue: kind 0 has 12 standards there, yet the answer
    // must be 15. The function is static and so does not depend on what a document holds.
    const int full[11] = {15, 6, 4, 8, 8, 10, 10, 2, 2, 3, 4};
    for (int kind = 0; kind < 11; ++kind)
        QCOMPARE(CDoc::GetFullGuiFanNum(kind), full[kind]);
    // -1 marks a kind that does not exist; 0 would read as a kind without standards.
    QCOMPARE(CDoc::GetFullGuiFanNum(-1), -1);
    QCOMPARE(CDoc::GetFullGuiFanNum(11), -1);
}

// Pins the form of this name, four capitals from A to Z, rather than its exact text. The standard
// at kind 3, index 4 has to carry the same text as its code, which is why the table test can take
// its expected code from the slot.
void TestCatalogue::fullBuild_slot18_isFourLatinCapitals()
{
    m_doc->InitFullGuiFan();
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Z]{4}$")).match(m_doc->m_strGuiFanName[18]).hasMatch());
    QCOMPARE(m_doc->m_vecExp[3].m_vecGuiFan[4].m_strCode, m_doc->m_strGuiFanName[18]);
}

// position is the index into m_vecExp, kind the value stored in the entry. They agree except at
// position 2, which stores 1 just as position 1 does. m_nKind can therefore not serve as an index
// into the list, and a search by it would find two entries for 1.
void TestCatalogue::fullBuild_kinds_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::newRow("0") << 0 << 0 << QStringLiteral("单桩竖向抗压") << 15;
    QTest::newRow("1") << 1 << 1 << QStringLiteral("单桩竖向抗拔") << 6;
    QTest::newRow("2 stores kind 1") << 2 << 1 << QStringLiteral("岩石锚杆抗拔") << 4;
    QTest::newRow("3") << 3 << 3 << QStringLiteral("自平衡") << 8;
    QTest::newRow("4") << 4 << 4 << QStringLiteral("复合地基") << 8;
    QTest::newRow("5") << 5 << 5 << QStringLiteral("浅层平板") << 10;
    QTest::newRow("6") << 6 << 6 << QStringLiteral("深层平板") << 10;
    QTest::newRow("7") << 7 << 7 << QStringLiteral("原位试验-土层") << 2;
    QTest::newRow("8") << 8 << 8 << QStringLiteral("原位试验-岩基") << 2;
    QTest::newRow("9") << 9 << 9 << QStringLiteral("岩基荷载") << 3;
    QTest::newRow("10") << 10 << 10 << QStringLiteral("水平静载") << 4;
}

void TestCatalogue::fullBuild_kinds()
{
    QFETCH(int, position);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, count);
    m_doc->InitFullGuiFan();
    QCOMPARE(m_doc->m_vecExp.size(), 11);
    // The reference points into the document's own vector, so the catalogue must not be rebuilt
    // while it is in use. The calls below only ask for counts.
    const CExp& exp = m_doc->m_vecExp[position];
    QCOMPARE(exp.m_nKind, kind);
    QCOMPARE(exp.m_strName, name);
    QCOMPARE(exp.m_nCurGuiFan, 0);
    QCOMPARE(exp.m_bFlag, false);
    QCOMPARE(exp.m_vecGuiFan.size(), count);
    QCOMPARE(m_doc->GetGuiFanNum(position), count);
    // The custom standard is the last one of its kind, so its index follows from the count: 14 for
    // kind 0 with 15 standards, 1 for kind 7 with 2.
    QCOMPARE(m_doc->GetCustomGuiFan(position), count - 1);
    QCOMPARE(exp.m_vecGuiFan.last().m_strCode, QStringLiteral("自定义"));
}

// One row for each of the 72 standards of the full catalogue. slot names the entry of the name
// table that the code must equal, or -1 where the code has no slot. The two flags go with the two
// items, but a cleared flag does not imply an empty item, so flags and items are listed and
// compared separately.
void TestCatalogue::fullBuild_standard_matchesTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("method0");
    QTest::addColumn<bool>("method1");
    QTest::addColumn<QString>("item0");
    QTest::addColumn<QString>("item1");
    // Read in full, the first item has m_nJiaZaiTime 5, 10, 15, 15, 15, 30, 30, 30, 30 from J1,
    // m_nXieZaiTime 15, 15 and then 30 seven times from X1, and the six values of S1. The second
    // takes J2, X2 and S2 in the same way.
    QTest::newRow("k0 i0") << 0 << 0 << QStringLiteral("JGJ106-2014") << 19
                           << QStringLiteral("建筑基桩检测技术规范") << true << true
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("J2 X2 S2");
    // An empty cell stands for an item whose values are all zero. It is still compared, so a value
    // left over in an item without a method would fail the row.
    QTest::newRow("k0 i1") << 0 << 1 << QStringLiteral("GB50007-2011") << 0
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J3 X1 S1") << QStringLiteral("");
    QTest::newRow("k0 i2") << 0 << 2 << QStringLiteral("DBJ15-60-2008快速") << 3
                           << QStringLiteral("DBJ15-60-2008") << false << true << QStringLiteral("")
                           << QStringLiteral("J2 X2 S3");
    QTest::newRow("k0 i3") << 0 << 3 << QStringLiteral("DGJ32-2012收敛") << 4
                           << QStringLiteral("江苏省地基基础检测规范") << true << false
                           << QStringLiteral("J4 X3 S4") << QStringLiteral("");
    // The second flag is off although the second item holds values. Such rows show that a reader
    // has to ask m_bMethod whether a method is offered and cannot infer it from the numbers.
    QTest::newRow("k0 i4") << 0 << 4 << QStringLiteral("DB42/242-2014") << 28 << QStringLiteral("Hubei")
                           << true << false << QStringLiteral("J3 X1 S1") << QStringLiteral("J2 X2 S2");
    QTest::newRow("k0 i5") << 0 << 5 << QStringLiteral("DG/TJ08-40-2010") << 13
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J1 X4 S5") << QStringLiteral("J1 X5 S2");
    QTest::newRow("k0 i6") << 0 << 6 << QStringLiteral("SJG09-2015收敛") << 21 << QStringLiteral("SJG09-2015")
                           << false << true << QStringLiteral("") << QStringLiteral("J5 X2 S3");
    QTest::newRow("k0 i7") << 0 << 7 << QStringLiteral("DB13(J)148-2012收敛") << 22
                           << QStringLiteral("建筑地基基础设计规范") << false << true << QStringLiteral("")
                           << QStringLiteral("J2 X2 S3");
    QTest::newRow("k0 i8") << 0 << 8 << QStringLiteral("JGJ340-2015") << 23
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J1 X6 S1") << QStringLiteral("J2 X7 S2");
    QTest::newRow("k0 i9") << 0 << 9 << QStringLiteral("DLT5024-2005") << 24
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("J6 X8 S6");
    QTest::newRow("k0 i10") << 0 << 10 << QStringLiteral("TB10106-2010") << 25
                            << QStringLiteral("建筑基桩检测技术规范") << true << false
                            << QStringLiteral("J1 X6 S1") << QStringLiteral("J6 X8 S6");
    QTest::newRow("k0 i11") << 0 << 11 << QStringLiteral("DBJ15-60-2008慢速") << 29
                            << QStringLiteral("建筑基桩检测技术规范") << true << false
                            << QStringLiteral("J1 X2 S1") << QStringLiteral("J2 X2 S2");
    QTest::newRow("k0 i12") << 0 << 12 << QStringLiteral("JTS237-2017") << 38
                            << QStringLiteral("建筑基桩检测技术规范") << true << true
                            << QStringLiteral("J7 X2 S7") << QStringLiteral("J7 X2 S8");
    QTest::newRow("k0 i13") << 0 << 13 << QStringLiteral("JTJ255-2002") << 39
                            << QStringLiteral("建筑基桩检测技术规范") << true << true
                            << QStringLiteral("J7 X2 S7") << QStringLiteral("J7 X2 S8");
    // The custom standard has no entry in the name table, hence slot -1. In kind 0 it repeats both
    // items and both flags of index 0: J1 X1 S1 and J2 X2 S2.
    QTest::newRow("k0 i14") << 0 << 14 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                            << true << QStringLiteral("J1 X1 S1") << QStringLiteral("J2 X2 S2");
    QTest::newRow("k1 i0") << 1 << 0 << QStringLiteral("GB50007-2011") << 0 << QStringLiteral("GB50007-2011")
                           << true << false << QStringLiteral("J3 X1 S1") << QStringLiteral("");
    QTest::newRow("k1 i1") << 1 << 1 << QStringLiteral("JGJ106-2014") << 19
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("");
    QTest::newRow("k1 i2") << 1 << 2 << QStringLiteral("DBJ15-60-2008慢速") << 29
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J1 X2 S1") << QStringLiteral("J2 X2 S2");
    QTest::newRow("k1 i3") << 1 << 3 << QStringLiteral("JTS237-2017") << 38
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J7 X2 S7") << QStringLiteral("");
    QTest::newRow("k1 i4") << 1 << 4 << QStringLiteral("JTJ255-2002") << 39
                           << QStringLiteral("建筑基桩检测技术规范") << true << false
                           << QStringLiteral("J7 X2 S7") << QStringLiteral("");
    // Here the first standard, index 0, has only a first item. The custom standard takes J3 X1 S1
    // for both of its items and has both flags set, so its second method does not start out with
    // zeros.
    QTest::newRow("k1 i5") << 1 << 5 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J3 X1 S1") << QStringLiteral("J3 X1 S1");
    QTest::newRow("k2 i0") << 2 << 0 << QStringLiteral("GB50007-2011") << 0 << QStringLiteral("GB50007-2011")
                           << true << false << QStringLiteral("J4 X9 S9") << QStringLiteral("");
    QTest::newRow("k2 i1") << 2 << 1 << QStringLiteral("DBJ15-60-2008(岩石)") << 34
                           << QStringLiteral("GB50007-2011") << true << false << QStringLiteral("J4 X3 S10")
                           << QStringLiteral("");
    QTest::newRow("k2 i2") << 2 << 2 << QStringLiteral("DBJ15-60-2008(土层)") << 35
                           << QStringLiteral("GB50007-2011") << true << false << QStringLiteral("J7 X3 S11")
                           << QStringLiteral("");
    QTest::newRow("k2 i3") << 2 << 3 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J4 X9 S9") << QStringLiteral("J4 X9 S9");
    // In kind 3 the custom standard at index 7 again repeats both items of this row, so a change
    // here has to be carried over to that row as well.
    QTest::newRow("k3 i0") << 3 << 0 << QStringLiteral("JT/T738-2009粗粒土") << 14
                           << QStringLiteral("广东省地基基础检侧规范") << true << true
                           << QStringLiteral("J3 X10 S12") << QStringLiteral("J1 X5 S13");
    QTest::newRow("k3 i1") << 3 << 1 << QStringLiteral("JT/T738-2009细粒土") << 15
                           << QStringLiteral("广东省地基基础检侧规范") << true << true
                           << QStringLiteral("J3 X10 S14") << QStringLiteral("J1 X5 S2");
    QTest::newRow("k3 i2") << 3 << 2 << QStringLiteral("下位移判稳") << 16
                           << QStringLiteral("广东省地基基础检侧规范") << true << true
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("J1 X5 S2");
    QTest::newRow("k3 i3") << 3 << 3 << QStringLiteral("JGJ/T403-2017") << 17
                           << QStringLiteral("广东省地基基础检侧规范") << true << false
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("J1 X1 S1");
    // The code comes from slot 18 and is put in by the test at run time, so the code cell plays no
    // part. The first flag is off while the first item is filled, the mirror image of kind 0,
    // index 4.
    QTest::newRow("k3 i4") << 3 << 4 << QStringLiteral("") << 18 << QStringLiteral("广东省地基基础检侧规范")
                           << false << true << QStringLiteral("J1 X1 S1") << QStringLiteral("J8 X11 S15");
    QTest::newRow("k3 i5") << 3 << 5 << QStringLiteral("江西-自平衡") << 20
                           << QStringLiteral("广东省地基基础检侧规范") << true << true
                           << QStringLiteral("J1 X1 S1") << QStringLiteral("J1 X5 S2");
    QTest::newRow("k3 i6") << 3 << 6 << QStringLiteral("DBJ/T45-031-2016快速") << 30
                           << QStringLiteral("广东省地基基础检侧规范") << false << true << QStringLiteral("")
                           << QStringLiteral("J2 X2 S16");
    QTest::newRow("k3 i7") << 3 << 7 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J3 X10 S12") << QStringLiteral("J1 X5 S13");
    QTest::newRow("k4 i0") << 4 << 0 << QStringLiteral("JGJ79-2002") << 9
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J9 X12 S6") << QStringLiteral("");
    QTest::newRow("k4 i1") << 4 << 1 << QStringLiteral("JGJ79-2012") << 10
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J9 X12 S6") << QStringLiteral("");
    QTest::newRow("k4 i2") << 4 << 2 << QStringLiteral("DBJ15-60-2008") << 2
                           << QStringLiteral("广东省地基基础检侧规范") << true << false
                           << QStringLiteral("J1 X5 S17") << QStringLiteral("");
    // J9 with X13 means 30 in all nine loading entries, but 30, 30 and then 120 seven times in the
    // other list. X13 appears in this row alone.
    QTest::newRow("k4 i3") << 4 << 3 << QStringLiteral("JGJ340-2015") << 23
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J9 X13 S7") << QStringLiteral("");
    QTest::newRow("k4 i4") << 4 << 4 << QStringLiteral("DLT5024-2005(0.25)") << 26
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J6 X8 S18") << QStringLiteral("");
    QTest::newRow("k4 i5") << 4 << 5 << QStringLiteral("DLT5024-2005(0.10)") << 27
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J6 X8 S6") << QStringLiteral("");
    QTest::newRow("k4 i6") << 4 << 6 << QStringLiteral("TB10106-2010") << 25
                           << QStringLiteral("建筑地基处理技术规范") << true << false
                           << QStringLiteral("J1 X14 S6") << QStringLiteral("");
    QTest::newRow("k4 i7") << 4 << 7 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J9 X12 S6") << QStringLiteral("J9 X12 S6");
    // Kinds 5 and 6 have the same ten standards with equal codes, titles, flags and items. A
    // change to one block therefore needs a look at the other.
    QTest::newRow("k5 i0") << 5 << 0 << QStringLiteral("GB50007-2011") << 0
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k5 i1") << 5 << 1 << QStringLiteral("DBJ15-60-2008") << 2
                           << QStringLiteral("广东省地基基础检侧规范") << true << false
                           << QStringLiteral("J1 X5 S19") << QStringLiteral("");
    QTest::newRow("k5 i2") << 5 << 2 << QStringLiteral("JGJ79-2012") << 10
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k5 i3") << 5 << 3 << QStringLiteral("JGJ340-2015") << 23
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X15 S1") << QStringLiteral("");
    // Indexes 4, 5 and 6 have the same title, flags and items as 0, 2 and 3. Only the code and the
    // position tell them apart, so a comparison of the values alone cannot show which of the two
    // was chosen.
    QTest::newRow("k5 i4") << 5 << 4 << QStringLiteral("GB50007-2011(150判稳)") << 31
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k5 i5") << 5 << 5 << QStringLiteral("JGJ79-2012(150判稳)") << 32
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k5 i6") << 5 << 6 << QStringLiteral("JGJ340-2015(150判稳)") << 33
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X15 S1") << QStringLiteral("");
    // The one standard in this kind, apart from the custom one, that has a second method. The
    // custom row below follows index 0 and not this one.
    QTest::newRow("k5 i7") << 5 << 7 << QStringLiteral("TB10018-2003") << 36
                           << QStringLiteral("建筑地基基础设计规范") << true << true
                           << QStringLiteral("J11 X16 S1") << QStringLiteral("J12 X16 S20");
    QTest::newRow("k5 i8") << 5 << 8 << QStringLiteral("GB50025-2004") << 37
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J13 X17 S1") << QStringLiteral("");
    QTest::newRow("k5 i9") << 5 << 9 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J10 X5 S19") << QStringLiteral("J10 X5 S19");
    // Repeats the block of kind 5 row by row, under its own kind number. The two are listed
    // separately so that a difference in either kind is reported with its own row name.
    QTest::newRow("k6 i0") << 6 << 0 << QStringLiteral("GB50007-2011") << 0
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k6 i1") << 6 << 1 << QStringLiteral("DBJ15-60-2008") << 2
                           << QStringLiteral("广东省地基基础检侧规范") << true << false
                           << QStringLiteral("J1 X5 S19") << QStringLiteral("");
    QTest::newRow("k6 i2") << 6 << 2 << QStringLiteral("JGJ79-2012") << 10
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k6 i3") << 6 << 3 << QStringLiteral("JGJ340-2015") << 23
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X15 S1") << QStringLiteral("");
    QTest::newRow("k6 i4") << 6 << 4 << QStringLiteral("GB50007-2011(150判稳)") << 31
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k6 i5") << 6 << 5 << QStringLiteral("JGJ79-2012(150判稳)") << 32
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X5 S19") << QStringLiteral("");
    QTest::newRow("k6 i6") << 6 << 6 << QStringLiteral("JGJ340-2015(150判稳)") << 33
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J10 X15 S1") << QStringLiteral("");
    QTest::newRow("k6 i7") << 6 << 7 << QStringLiteral("TB10018-2003") << 36
                           << QStringLiteral("建筑地基基础设计规范") << true << true
                           << QStringLiteral("J11 X16 S1") << QStringLiteral("J12 X16 S20");
    QTest::newRow("k6 i8") << 6 << 8 << QStringLiteral("GB50025-2004") << 37
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J13 X17 S1") << QStringLiteral("");
    QTest::newRow("k6 i9") << 6 << 9 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J10 X5 S19") << QStringLiteral("J10 X5 S19");
    // Kinds 7 and 8 hold one named standard and the custom one. With so short a list, index 2 is
    // already out of range, which the lookup test makes use of.
    QTest::newRow("k7 i0") << 7 << 0 << QStringLiteral("GB50021-2001") << 11 << QStringLiteral("GB50021-2001")
                           << true << false << QStringLiteral("J6 X12 S21") << QStringLiteral("");
    QTest::newRow("k7 i1") << 7 << 1 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J6 X12 S21") << QStringLiteral("J6 X12 S21");
    QTest::newRow("k8 i0") << 8 << 0 << QStringLiteral("GB50021-2001") << 11 << QStringLiteral("GB50021-2001")
                           << true << false << QStringLiteral("J14 X12 S22") << QStringLiteral("");
    QTest::newRow("k8 i1") << 8 << 1 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J14 X12 S22") << QStringLiteral("J14 X12 S22");
    QTest::newRow("k9 i0") << 9 << 0 << QStringLiteral("GB50007-2011") << 0
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J5 X9 S23") << QStringLiteral("");
    QTest::newRow("k9 i1") << 9 << 1 << QStringLiteral("JGJ340-2015") << 23
                           << QStringLiteral("建筑地基基础设计规范") << true << false
                           << QStringLiteral("J5 X9 S24") << QStringLiteral("");
    QTest::newRow("k9 i2") << 9 << 2 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                           << true << QStringLiteral("J5 X9 S23") << QStringLiteral("J5 X9 S23");
    // This row uses slot 1 where kind 0 uses slot 19 for the same text. Its second item
    // alternates: J15 and X18 both give 4, 2, 4, 2 up to a final 4, and S25 adds 0.03, 2, 4, 2, 2,
    // 4.
    QTest::newRow("k10 i0") << 10 << 0 << QStringLiteral("JGJ106-2014") << 1
                            << QStringLiteral("建筑基桩检测技术规范") << true << true
                            << QStringLiteral("J1 X1 S1") << QStringLiteral("J15 X18 S25");
    QTest::newRow("k10 i1") << 10 << 1 << QStringLiteral("GB50007-2011") << 0
                            << QStringLiteral("GB50007-2011") << true << true << QStringLiteral("J3 X1 S1")
                            << QStringLiteral("J15 X18 S25");
    // Both items are J4 X19 S26 while the second flag is off, so equal items do not mean that both
    // methods are offered.
    QTest::newRow("k10 i2") << 10 << 2 << QStringLiteral("JTS237-2017") << 38
                            << QStringLiteral("建筑地基基础设计规范") << true << false
                            << QStringLiteral("J4 X19 S26") << QStringLiteral("J4 X19 S26");
    // The first standard of this kind has a different second item, J15 X18 S25, yet the custom
    // standard repeats J1 X1 S1 in both places. Only kinds 0 and 3 take over the second item; the
    // others use the first item twice.
    QTest::newRow("k10 i3") << 10 << 3 << QStringLiteral("自定义") << -1 << QStringLiteral("自定义") << true
                            << true << QStringLiteral("J1 X1 S1") << QStringLiteral("J1 X1 S1");
}

void TestCatalogue::fullBuild_standard_matchesTable()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(int, slot);
    QFETCH(QString, title);
    QFETCH(bool, method0);
    QFETCH(bool, method1);
    QFETCH(QString, item0);
    QFETCH(QString, item1);
    m_doc->InitFullGuiFan();
    CExpGuiFan g;
    // GetGuiFan() fills g and reports success. The check stops the test on a failed lookup, before
    // the untouched g could be compared.
    QVERIFY(m_doc->GetGuiFan(kind, index, g));
    QCOMPARE(g.m_nIndex, index);
    // For slot 18 the row cannot know the text, so it is read from the name table. code is the
    // local copy that QFETCH made, and changing it leaves the row data as it is.
    if (slot == 18)
        code = m_doc->m_strGuiFanName[18];
    QCOMPARE(g.m_strCode, code);
    // Ties the code to its slot as well as to the literal text, so a name table and a standard
    // that drift apart are noticed. The custom rows have slot -1 and skip this, as it would index
    // before the table.
    if (slot >= 0)
        QCOMPARE(g.m_strCode, m_doc->m_strGuiFanName[slot]);
    QCOMPARE(g.m_strTitle, title);
    QCOMPARE(g.m_bMethod[0], method0);
    QCOMPARE(g.m_bMethod[1], method1);
    COMPARE_ITEM(g.m_Item[0], expectedItem(item0));
    COMPARE_ITEM(g.m_Item[1], expectedItem(item1));
    // The float is the nearest single to the documented decimal.
    if (!item0.isEmpty())
        QCOMPARE(g.m_Item[0].m_fWenDown, expectedItem(item0).m_fWenDown);
}

// Slots 1 and 19 are separate entries with the same text, used by kind 10 and kind 0. Code that
// compares standards by their code must see them as equal, so the two entries have to be edited
// together.
void TestCatalogue::fullBuild_codesOfSlot1And19_compareEqual()
{
    m_doc->InitFullGuiFan();
    QCOMPARE(m_doc->m_vecExp[10].m_vecGuiFan[0].m_strCode, m_doc->m_vecExp[0].m_vecGuiFan[0].m_strCode);
    QCOMPARE(m_doc->m_strGuiFanName[1], m_doc->m_strGuiFanName[19]);
    int total = 0;
    for (const CExp& e : m_doc->m_vecExp)
        total += e.m_vecGuiFan.size();
    // 15 + 6 + 4 + 8 + 8 + 10 + 10 + 2 + 2 + 3 + 4 = 72. The reader threads further down use the
    // same total to recognise the full catalogue, so adding a standard means changing both places.
    QCOMPARE(total, 72);
}

void TestCatalogue::initialBuild_nameTable_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    // The place in this array is the slot number, so an entry may be changed but not removed or
    // moved. Compared with the full catalogue, slots 3, 16 and 17 have other texts and slots 28 to
    // 35 are still empty. The null entry keeps the place of slot 18.
    const char* const texts[40] = {
        "GB50007-2011",
        "JGJ106-2014",
        "DBJ15-60-2008",
        "DBJ15-60-2008收敛",
        "DGJ32-2012收敛",
        "DBJ15-60-2008",
        "JT/T738-2009",
        "DB32/T291-1999",
        "DB32向上标准",
        "JGJ79-2002",
        "JGJ79-2012",
        "GB50021-2001",
        "DB42/269-2003",
        "DG/TJ08-40-2010",
        "JT/T738-2009粗粒土",
        "JT/T738-2009细粒土",
        "向下位移判稳",
        "JGJ/T403-2016",
        nullptr,
        "JGJ106-2014",
        "江西-自平衡",
        "SJG09-2015收敛",
        "DB13(J)148-2012收敛",
        "JGJ340-2015",
        "DLT5024-2005",
        "TB10106-2010",
        "DLT5024-2005(0.25)",
        "DLT5024-2005(0.10)",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "TB10018-2003",
        "GB50025-2004",
        "JTS237-2017",
        "JTJ255-2002",
    };
    // Slot 18 is passed over, so its null pointer never becomes an expected text. The literals are
    // plain bytes, and fromUtf8() decodes the Chinese characters in them.
    for (int slot = 0; slot < 40; ++slot) {
        if (slot != 18)
            QTest::addRow("slot %d", slot) << slot << QString::fromUtf8(texts[slot]);
    }
    for (int slot = 40; slot < 50; ++slot)
        QTest::addRow("slot %d", slot) << slot << QString();
}

// No build call comes first: what is tested is the state that the constructor leaves behind, and
// calling InitGuiFan() here would hide a constructor that does not build.
void TestCatalogue::initialBuild_nameTable()
{
    QFETCH(int, slot);
    QFETCH(QString, text);
    // A freshly built document holds the initial catalogue.
    QCOMPARE(m_doc->m_strGuiFanName[slot], text);
}

// Lists the codes of each kind in their stored order, since the order decides the index by which a
// plan refers to a standard. The lists hold 12, 3, 2, 7, 8, 5, 5, 2, 2, 3 and 3 codes, 52
// together. The entry "@18" is a marker that the test replaces with the text of slot 18.
void TestCatalogue::initialBuild_kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codes");
    const QString custom = QStringLiteral("自定义");
    QTest::newRow("0") << 0 << QStringLiteral("单桩竖向抗压")
                       << QStringList{"JGJ106-2014",    "GB50007-2011",        "DBJ15-60-2008收敛",
                                      "DGJ32-2012收敛", "DB42/269-2003",       "DG/TJ08-40-2010",
                                      "SJG09-2015收敛", "DB13(J)148-2012收敛", "JGJ340-2015",
                                      "DLT5024-2005",   "TB10106-2010",        custom};
    QTest::newRow("1") << 1 << QStringLiteral("单桩竖向抗拔")
                       << QStringList{"GB50007-2011", "JGJ106-2014", custom};
    QTest::newRow("2") << 2 << QStringLiteral("岩石锚杆抗拔") << QStringList{"GB50007-2011", custom};
    QTest::newRow("3") << 3 << QStringLiteral("自平衡") << QStringList{"JT/T738-2009粗粒土",
                                                                       "JT/T738-2009细粒土",
                                                                       "向下位移判稳",
                                                                       "JGJ/T403-2016",
                                                                       "@18",
                                                                       "江西-自平衡",
                                                                       custom};
    QTest::newRow("4") << 4 << QStringLiteral("复合地基")
                       << QStringList{
                              "JGJ79-2002",         "JGJ79-2012",         "DBJ15-60-2008", "JGJ340-2015",
                              "DLT5024-2005(0.25)", "DLT5024-2005(0.10)", "TB10106-2010",  custom};
    // Shared by kinds 5 and 6, which hold the same five codes in the initial catalogue too.
    const QStringList plate{"GB50007-2011", "DBJ15-60-2008", "JGJ79-2012", "JGJ340-2015", custom};
    QTest::newRow("5") << 5 << QStringLiteral("浅层平板") << plate;
    QTest::newRow("6") << 6 << QStringLiteral("深层平板") << plate;
    QTest::newRow("7") << 7 << QStringLiteral("原位试验-土层") << QStringList{"GB50021-2001", custom};
    QTest::newRow("8") << 8 << QStringLiteral("原位试验-岩基") << QStringList{"GB50021-2001", custom};
    QTest::newRow("9") << 9 << QStringLiteral("岩基荷载")
                       << QStringList{"GB50007-2011", "JGJ340-2015", custom};
    QTest::newRow("10") << 10 << QStringLiteral("水平静载")
                        << QStringList{"JGJ106-2014", "GB50007-2011", custom};
}

void TestCatalogue::initialBuild_kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QStringList, codes);
    QCOMPARE(m_doc->m_vecExp.size(), 11);
    CExp exp;
    QVERIFY(m_doc->GetExp(kind, exp));
    QCOMPARE(exp.m_strName, name);
    QCOMPARE(exp.m_nCurGuiFan, 0);
    QCOMPARE(exp.m_bFlag, false);
    QStringList actual;
    for (const CExpGuiFan& g : exp.m_vecGuiFan)
        actual << g.m_strCode;
    // Replaces the marker in the local copy of the list. replaceInStrings() works on parts of
    // strings, so the marker has to be a text that occurs in no real code.
    codes.replaceInStrings(QStringLiteral("@18"), m_doc->m_strGuiFanName[18]);
    QCOMPARE(actual, codes);
    // The stored index must match the position, because lookups go by position while a copied
    // standard carries only m_nIndex to say where it came from.
    for (int i = 0; i < exp.m_vecGuiFan.size(); ++i)
        QCOMPARE(exp.m_vecGuiFan[i].m_nIndex, i);
}

// States how the custom standard is derived from the first one of its kind, where the table for
// the full catalogue lists the resulting values. The first flag and item are copied in each kind;
// the second ones depend on the kind.
void TestCatalogue::initialBuild_customStandard_followsFirstStandard()
{
    int total = 0;
    for (int kind = 0; kind < 11; ++kind) {
        CExp exp;
        QVERIFY(m_doc->GetExp(kind, exp));
        total += exp.m_vecGuiFan.size();
        const CExpGuiFan& first = exp.m_vecGuiFan.first();
        const CExpGuiFan& custom = exp.m_vecGuiFan.last();
        QCOMPARE(custom.m_strTitle, QStringLiteral("自定义"));
        QCOMPARE(custom.m_bMethod[0], first.m_bMethod[0]);
        COMPARE_ITEM(custom.m_Item[0], first.m_Item[0]);
        // Kinds 0 and 3 take over the second flag and item as they are. In the other kinds the
        // second method is switched on and given the first item, even in kind 10, so it has usable
        // values from the start.
        if (kind == 0 || kind == 3) {
            QCOMPARE(custom.m_bMethod[1], first.m_bMethod[1]);
            COMPARE_ITEM(custom.m_Item[1], first.m_Item[1]);
        } else {
            QCOMPARE(custom.m_bMethod[1], true);
            COMPARE_ITEM(custom.m_Item[1], first.m_Item[0]);
        }
    }
    // 12 + 3 + 2 + 7 + 8 + 5 + 5 + 2 + 2 + 3 + 3 = 52, the total by which the reader threads
    // recognise the initial catalogue.
    QCOMPARE(total, 52);
}

void TestCatalogue::setExpPara_storesInDocumentedOrder()
{
    CExpGuiFanItem item;
    CDoc::SetExpPara(&item, 0.1f, 2, 60, 15, 60, 60);
    QCOMPARE(item.m_fWenDown, 0.1f);
    QCOMPARE(item.m_nWenCiShu, 2);
    QCOMPARE(item.m_nWenTime, 60);
    QCOMPARE(item.m_nXieTime, 15);
    QCOMPARE(item.m_nXieLastTime, 60);
    QCOMPARE(item.m_nJiTime, 60);
    // The first call passes 60 for three of its arguments, so a mix-up among those would go
    // unseen. This one uses a different number for each int, 3 to 7, and any two swapped arguments
    // fail. It also shows that a second call replaces the earlier values.
    CDoc::SetExpPara(&item, 0.5f, 3, 4, 5, 6, 7);
    QCOMPARE(item.m_nWenCiShu, 3);
    QCOMPARE(item.m_nWenTime, 4);
    QCOMPARE(item.m_nXieTime, 5);
    QCOMPARE(item.m_nXieLastTime, 6);
    QCOMPARE(item.m_nJiTime, 7);
    int t[9] = {0};
    // A falling series gives t[0] = 9 and t[8] = 1, so a shifted or reversed order cannot pass.
    CDoc::SetExpTime(t, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(t[i], 9 - i);
}

// 11 kinds with two methods each give 22 rows.
void TestCatalogue::customWrite_touchesOnlyItsItem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("quick");
    for (int kind = 0; kind < 11; ++kind) {
        QTest::addRow("kind %d method 0", kind) << kind << 0;
        QTest::addRow("kind %d method 1", kind) << kind << 1;
    }
}

// Takes a copy of the catalogue, writes one item of the custom standard, and compares everything
// else with the copy. This guards the rule that a write through the custom standard leaves the
// named standards and the other method alone.
void TestCatalogue::customWrite_touchesOnlyItsItem()
{
    QFETCH(int, kind);
    QFETCH(int, quick);
    m_doc->InitFullGuiFan();
    const QVector<CExp> before = m_doc->GetExpList();
    // The two lists share no number, 1 to 9 against 11 to 19, so lists that were exchanged or
    // written to the same place are noticed.
    const int jia[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int xie[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    const int custom = m_doc->WriteCustomGuiFan(kind, quick, jia, xie, 0.07f, 3, 25, 35, 45, 55);
    // The return value is the index of the custom standard, the last one of the kind: 14 for kind
    // 0 and 1 for kind 7. It is the same for both methods.
    QCOMPARE(custom, before[kind].m_vecGuiFan.size() - 1);

    const QVector<CExp> after = m_doc->GetExpList();
    for (int k = 0; k < 11; ++k) {
        QCOMPARE(after[k].m_vecGuiFan.size(), before[k].m_vecGuiFan.size());
        for (int i = 0; i < after[k].m_vecGuiFan.size(); ++i) {
            // The written standard is left out here and checked field by field after the loop.
            if (k == kind && i == custom)
                continue;
            QVERIFY2(sameStandard(after[k].m_vecGuiFan[i], before[k].m_vecGuiFan[i]),
                     qPrintable(QStringLiteral("kind %1 index %2 changed").arg(k).arg(i)));
        }
    }
    const CExpGuiFan& was = before[kind].m_vecGuiFan[custom];
    const CExpGuiFan& now = after[kind].m_vecGuiFan[custom];
    QCOMPARE(now.m_strCode, was.m_strCode);
    QCOMPARE(now.m_strTitle, was.m_strTitle);
    QCOMPARE(now.m_bMethod[0], was.m_bMethod[0]);
    QCOMPARE(now.m_bMethod[1], was.m_bMethod[1]);
    // quick picks the item: 0 writes m_Item[0], 1 writes m_Item[1]. This line looks at the other
    // one, which has to keep its old values; for quick = 1 that is m_Item[0]. The flags compared
    // above stay as well, so a write does not switch a method on or off.
    COMPARE_ITEM(now.m_Item[quick ? 0 : 1], was.m_Item[quick ? 0 : 1]);
    const CExpGuiFanItem& w = now.m_Item[quick ? 1 : 0];
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(w.m_nJiaZaiTime[i], jia[i]);
        QCOMPARE(w.m_nXieZaiTime[i], xie[i]);
    }
    QCOMPARE(w.m_fWenDown, 0.07f);
    QCOMPARE(w.m_nWenCiShu, 3);
    QCOMPARE(w.m_nWenTime, 25);
    QCOMPARE(w.m_nXieTime, 35);
    QCOMPARE(w.m_nXieLastTime, 45);
    QCOMPARE(w.m_nJiTime, 55);
}

// Covers the overload that takes a plan. It reads the values from the plan, writes them to the
// custom standard and then changes the plan so that it refers to that standard.
void TestCatalogue::customWrite_plan_namesCustomStandard()
{
    m_doc->InitFullGuiFan();
    CSetData plan;
    plan.m_nGuiFan = 3;
    plan.m_bCustomGuiFan = false;
    plan.m_nQuick = 1;
    // The lists start at 20 and 40 and rise by one, so each entry can be traced: entry 8 of the
    // first is 28, entry 0 of the second 40.
    for (int i = 0; i < 9; ++i) {
        plan.m_nJiaZaiTime[i] = 20 + i;
        plan.m_nXieZaiTime[i] = 40 + i;
    }
    plan.m_fWenDown = 0.2f;
    plan.m_nWenCiShu = 4;
    plan.m_nWenTime = 30;
    plan.m_nXieTime = 10;
    plan.m_nXieLastTime = 20;
    plan.m_nJiTime = 90;
    // Kind 5 has ten standards in the full catalogue, so the custom one is at 9. The plan came in
    // with index 3 and must leave with 9 and its custom flag set.
    QCOMPARE(m_doc->WriteCustomGuiFan(5, plan), 9);
    QCOMPARE(plan.m_nGuiFan, 9);
    QCOMPARE(plan.m_bCustomGuiFan, true);
    CExpGuiFanItem item;
    // m_nQuick was 1, so the values have to be in the second item.
    QVERIFY(m_doc->GetGuiFanItem(5, 9, 1, item));
    QCOMPARE(item.m_nJiaZaiTime[8], 28);
    QCOMPARE(item.m_nXieZaiTime[0], 40);
    QCOMPARE(item.m_nJiTime, 90);

    // A kind the catalogue does not hold leaves the plan as it was.
    plan.m_nGuiFan = 2;
    // Index 2 and a cleared flag differ from what a successful write leaves behind, so a plan that
    // was changed before the kind was checked would be noticed.
    plan.m_bCustomGuiFan = false;
    QCOMPARE(m_doc->WriteCustomGuiFan(11, plan), -1);
    QCOMPARE(plan.m_nGuiFan, 2);
    QCOMPARE(plan.m_bCustomGuiFan, false);
}

// A rebuild starts from the built-in values and keeps nothing of what was written. Anyone who
// wants custom values to survive a call of InitFullGuiFan() has to save them and write them again.
void TestCatalogue::customWrite_thenFullBuild_isUndone()
{
    m_doc->InitFullGuiFan();
    const QVector<CExp> fresh = m_doc->GetExpList();
    const int jia[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int kind = 0; kind < 11; ++kind) {
        // Both items of each custom standard are overwritten, and a result of 0 or more is the
        // index that was written to.
        QVERIFY(m_doc->WriteCustomGuiFan(kind, 0, jia, jia, 9.0f, 9, 9, 9, 9, 9) >= 0);
        QVERIFY(m_doc->WriteCustomGuiFan(kind, 1, jia, jia, 9.0f, 9, 9, 9, 9, 9) >= 0);
    }
    // Confirms first that the writes had an effect; without it, the comparison after the rebuild
    // would also pass if nothing had been written.
    QVERIFY(!sameCatalogue(m_doc->GetExpList(), fresh));
    m_doc->InitFullGuiFan();
    QVERIFY(sameCatalogue(m_doc->GetExpList(), fresh));
    // Again a copy of the first standard.
    const CExpGuiFan custom = m_doc->m_vecExp[1].m_vecGuiFan.last();
    COMPARE_ITEM(custom.m_Item[0], m_doc->m_vecExp[1].m_vecGuiFan.first().m_Item[0]);
}

void TestCatalogue::rewrites_changeOnlyTheirValues()
{
    m_doc->InitFullGuiFan();
    // Kind 3, index 4 has S15 in its second item, so m_nJiTime goes from 60 to 720 while
    // m_nWenCiShu keeps its 2. The rewriting calls return 1 for done and 0 for refused.
    QCOMPARE(m_doc->SetGuiFanJiTime(3, 4, 1, 720), 1);
    CExpGuiFanItem item;
    QVERIFY(m_doc->GetGuiFanItem(3, 4, 1, item));
    QCOMPARE(item.m_nJiTime, 720);
    QCOMPARE(item.m_nWenCiShu, 2);

    // The count comes before the float in the arguments. This item has S17, where the count is 1
    // already, so the visible change is m_fWenDown from 0.1 to 0.25; m_nWenTime stays at 60.
    QCOMPARE(m_doc->SetGuiFanWen(4, 2, 0, 1, 0.25f), 1);
    QVERIFY(m_doc->GetGuiFanItem(4, 2, 0, item));
    QCOMPARE(item.m_nWenCiShu, 1);
    QCOMPARE(item.m_fWenDown, 0.25f);
    QCOMPARE(item.m_nWenTime, 60);

    QVERIFY(m_doc->SetCurGuiFan(4, 2));
    QCOMPARE(m_doc->m_vecExp[4].m_nCurGuiFan, 2);
}

// Each row has at least one argument out of range for the full catalogue. The limits sit right
// behind the last valid value: kind 11, index 15 in kind 0, index 2 in kind 7 and method 2. The
// extreme ints would expose a range check that overflows.
void TestCatalogue::lookups_outOfRange_giveFailureValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("method");
    QTest::newRow("kind -1") << -1 << 0 << 0;
    QTest::newRow("kind 11") << 11 << 0 << 0;
    QTest::newRow("kind INT_MAX") << INT_MAX << 0 << 0;
    QTest::newRow("kind INT_MIN") << INT_MIN << 0 << 0;
    QTest::newRow("index -1") << 0 << -1 << 0;
    QTest::newRow("index = count") << 0 << 15 << 0;
    QTest::newRow("index past kind 7") << 7 << 2 << 0;
    QTest::newRow("index INT_MAX") << 10 << INT_MAX << 0;
    // In the two method rows kind 0 and index 0 exist, so only the calls that take a method are
    // expected to fail.
    QTest::newRow("method 2") << 0 << 0 << 2;
    QTest::newRow("method -1") << 0 << 0 << -1;
}

void TestCatalogue::lookups_outOfRange_giveFailureValue()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, method);
    m_doc->InitFullGuiFan();
    const QVector<CExp> before = m_doc->GetExpList();
    const bool kindOk = kind >= 0 && kind < 11;
    // kindOk is tested first and cuts the expression short, since before[kind] must not be
    // evaluated for a kind outside the list.
    const bool indexOk = kindOk && index >= 0 && index < before[kind].m_vecGuiFan.size();

    CExpGuiFanItem item;
    // These three take kind, index and method, so they fail in each row whichever argument is
    // wrong.
    QCOMPARE(m_doc->GetGuiFanItem(kind, index, method, item), false);
    QCOMPARE(m_doc->SetGuiFanJiTime(kind, index, method, 1), 0);
    QCOMPARE(m_doc->SetGuiFanWen(kind, index, method, 1, 1.0f), 0);
    // Calls without a method argument are expected to fail only if the kind or the index is wrong.
    // Lookups then give false or an empty string.
    if (!indexOk) {
        CExpGuiFan g;
        QCOMPARE(m_doc->GetGuiFan(kind, index, g), false);
        QCOMPARE(m_doc->GetGuiFanCode(kind, index), QString());
        QCOMPARE(m_doc->SetCurGuiFan(kind, index), false);
    }
    // Calls that go by kind alone. Those that return an index or a count use -1 for failure,
    // because 0 is the valid index of the first standard.
    if (!kindOk) {
        CExp e;
        QCOMPARE(m_doc->GetExp(kind, e), false);
        QCOMPARE(m_doc->GetGuiFanNum(kind), -1);
        QCOMPARE(m_doc->GetCustomGuiFan(kind), -1);
        QCOMPARE(m_doc->GetExpName(kind), QString());
        // The custom code exists in each kind of the catalogue, so -1 can only be due to the kind.
        QCOMPARE(m_doc->FindGuiFan(kind, QStringLiteral("自定义")), -1);
        const int t[9] = {0};
        QCOMPARE(m_doc->WriteCustomGuiFan(kind, 0, t, t, 0.0f, 0, 0, 0, 0, 0), -1);
    }
    // A refused call must also leave the standards untouched.
    QVERIFY(sameCatalogue(m_doc->GetExpList(), before));
}

// Blanks around the code searched for are ignored, so the padded custom code is found at 14, the
// last index of kind 0. In kind 5 the code at index 4 begins with the same text as the one at 0,
// and the expected answer is 0. An unknown or empty code gives -1.
void TestCatalogue::findGuiFan_matchesTrimmedCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("index");
    QTest::newRow("custom with blanks") << 0 << QStringLiteral("  自定义 ") << 14;
    QTest::newRow("first of kind 10") << 10 << QStringLiteral("JGJ106-2014") << 0;
    QTest::newRow("first of two in kind 5") << 5 << QStringLiteral("GB50007-2011") << 0;
    QTest::newRow("DBJ in kind 4") << 4 << QStringLiteral("DBJ15-60-2008") << 2;
    QTest::newRow("unknown") << 0 << QStringLiteral("XYZ") << -1;
    QTest::newRow("empty") << 0 << QString() << -1;
}

void TestCatalogue::findGuiFan_matchesTrimmedCode()
{
    QFETCH(int, kind);
    QFETCH(QString, code);
    QFETCH(int, index);
    m_doc->InitFullGuiFan();
    QCOMPARE(m_doc->FindGuiFan(kind, code), index);
}

namespace {

// Reads the catalogue over and over and counts every snapshot that is not one
// of the two whole catalogues.
class CReader : public QThread
{
public:
    // The pointer is borrowed. The document has to outlive the thread, so the test waits for both
    // readers before it returns and cleanup() destroys the document.
    explicit CReader(CDoc* doc) : m_doc(doc) {}
    // Atomic because two threads use them at once: the test sets m_stop and reads the counters
    // while run() is still counting.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_bad{0};
    std::atomic<int> m_reads{0};

protected:
    void run() override
    {
        const int jia[9] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
        while (!m_stop) {
            // Holds one snapshot for the whole round, so the number of kinds and the total are
            // taken from the same list even if a rebuild happens in between.
            const QVector<CExp> list = m_doc->GetExpList();
            int total = 0;
            for (const CExp& e : list)
                total += e.m_vecGuiFan.size();
            // A whole catalogue has 11 kinds with 72 standards when full and 52 when initial. Any
            // other figure means that the list was copied during a build. The writes below replace
            // values and add no standard, so they do not move these totals.
            if (list.size() != 11 || (total != 72 && total != 52))
                ++m_bad;
            // A running test rewrites its own standard meanwhile.
            m_doc->SetGuiFanWen(4, 2, 0, 1, 0.1f);
            // The custom standard of kind 1 is at index 5 in one catalogue and at 2 in the other.
            // The call takes no index, so it can be made whichever of the two is held at the
            // moment.
            m_doc->WriteCustomGuiFan(1, 0, jia, jia, 0.1f, 2, 60, 15, 60, 60);
            // A separate call, which may already see a later catalogue than the snapshot did. It
            // is therefore checked against both possible counts, 15 and 12, and not against the
            // list above.
            const int count = m_doc->GetGuiFanNum(0);
            if (count != 15 && count != 12)
                ++m_bad;
            // Counted at the end of the round, so m_reads stands for finished rounds.
            ++m_reads;
        }
    }

private:
    CDoc* m_doc;
};

} // namespace

// Switches between the two catalogues while two threads read and write through the same document.
// The readers keep the counts, and the checks are made here, in the thread that runs the test.
void TestCatalogue::rebuildWhileReading_readersSeeWholeCatalogues()
{
    CReader a(m_doc.get());
    CReader b(m_doc.get());
    a.start();
    b.start();
    QElapsedTimer spent;
    spent.start();
    // Runs on until there have been 300 rebuilds and each reader has finished 300 rounds, so a
    // slow start of a thread does not shorten the overlap. After 20 seconds it stops in any case,
    // and the check on m_reads then fails instead of the test hanging.
    for (int i = 0; (i < 300 || a.m_reads < 300 || b.m_reads < 300) && spent.elapsed() < 20000; ++i) {
        // Even rounds build the initial catalogue and odd ones the full one, so each step after
        // the first replaces one catalogue with the other.
        if (i % 2)
            m_doc->InitFullGuiFan();
        else
            m_doc->InitGuiFan();
    }
    // Both threads are told to stop before either is waited for. The waits come before the first
    // check, because a failing check leaves the function and would destroy the QThread objects,
    // which must not happen while they run.
    a.m_stop = true;
    b.m_stop = true;
    a.wait();
    b.wait();
    QVERIFY(a.m_reads >= 300 && b.m_reads >= 300);
    QCOMPARE(a.m_bad.load(), 0);
    QCOMPARE(b.m_bad.load(), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
