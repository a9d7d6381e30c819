/*
 * Builds a catalogue of eleven test kinds, each with a list of standards ending in an editable
 * custom one, and hands out copies of it. Standards pick rows from constant tables by number;
 * fillItem expands those rows and BuildGuiFan assembles the result before swapping it into
 * m_vecExp. m_mutexGuiFan guards the catalogue, the name table and the full flag. Callers address
 * values by list position, standard index and method 0 or 1. InitGuiFan or InitFullGuiFan has to
 * fill the catalogue before lookups can succeed, and running either again drops custom values and
 * selections.
 */
#include "CDoc.h"

#include <QCoreApplication>
#include <QMutexLocker>

// The catalogue of testing standards: which standards each kind of test offers
// and how a test under each is timed and judged. The rows below are shared by
// many standards; a standard names a loading row, an unloading row and a set of
// stability and hold values per method.

namespace {

// Loading record-interval rows J1..J15 (minutes); row 0 is unused.
const int kJiaZai[16][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},          {5, 10, 15, 15, 15, 30, 30, 30, 30}, // J1
    {5, 10, 15, 15, 15, 15, 15, 15, 15},                                       // J2
    {5, 5, 5, 15, 15, 15, 30, 30, 30},                                         // J3
    {5, 5, 5, 5, 5, 5, 5, 5, 5},                                               // J4
    {10, 10, 10, 10, 10, 10, 10, 10, 10},                                      // J5
    {5, 5, 10, 10, 15, 15, 30, 30, 30},                                        // J6
    {5, 10, 15, 30, 30, 30, 30, 30, 30},                                       // J7
    {2, 3, 15, 20, 20, 60, 60, 60, 60},                                        // J8
    {30, 30, 30, 30, 30, 30, 30, 30, 30},                                      // J9
    {10, 10, 10, 15, 15, 30, 30, 30, 30},                                      // J10
    {1, 2, 2, 5, 5, 15, 15, 15, 30},                                           // J11
    {15, 15, 15, 15, 15, 15, 15, 15, 15},                                      // J12
    {15, 15, 15, 15, 30, 30, 30, 30, 30},                                      // J13
    {1, 2, 2, 5, 10, 10, 10, 10, 10},                                          // J14
    {4, 2, 4, 2, 4, 2, 4, 2, 4},                                               // J15 (cyclic)
};

// Unloading record-interval rows X1..X19 (minutes).
const int kXieZai[20][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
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
    {4, 2, 4, 2, 4, 2, 4, 2, 4},                 // X18 (cyclic)
    {5, 5, 10, 10, 10, 10, 10, 10, 10},          // X19
};

// Stability and hold sets S1..S26.
struct SSet
{
    // The field order is both the column order of kSet and the argument order of SetExpPara. Five
    // of the six are plain ints, so a swapped pair would still compile and silently give wrong
    // values.
    float wenDown;
    int wenCiShu;
    int wenTime;
    int xieTime;
    int xieLastTime;
    int jiTime;
};
// The row number is the S number, with row 0 as an all-zero filler. S9, for example, reads as
// wenDown 0.01, wenCiShu 4, wenTime 5, and 60 for each of xieTime, xieLastTime and jiTime.
const SSet kSet[27] = {
    {0.0f, 0, 0, 0, 0, 0},        {0.1f, 2, 60, 60, 180, 60}, // S1
    {0.1f, 2, 60, 15, 60, 60},                                // S2
    {0.1f, 2, 60, 15, 120, 60},                               // S3
    {0.1f, 2, 10, 20, 40, 60},                                // S4
    {0.1f, 2, 60, 30, 180, 60},                               // S5
    {0.1f, 1, 60, 30, 180, 60},                               // S6
    {0.1f, 1, 60, 60, 180, 60},                               // S7
    {0.1f, 1, 60, 15, 60, 60},                                // S8
    {0.01f, 4, 5, 60, 60, 60},                                // S9
    {0.05f, 1, 30, 15, 15, 60},                               // S10
    {0.5f, 1, 60, 15, 15, 60},                                // S11
    {0.1f, 1, 30, 60, 120, 60},                               // S12
    {0.1f, 2, 30, 15, 60, 60},                                // S13
    {0.1f, 1, 60, 60, 120, 60},                               // S14
    {0.1f, 2, 60, 20, 60, 60},                                // S15
    {0.1f, 2, 60, 15, 120, 30},                               // S16
    {0.1f, 1, 60, 30, 120, 60},                               // S17
    {0.25f, 1, 60, 30, 180, 60},                              // S18
    {0.1f, 2, 60, 30, 120, 60},                               // S19
    {0.1f, 2, 120, 60, 180, 120},                             // S20
    {0.1f, 2, 60, 60, 0, 60},                                 // S21
    {0.01f, 3, 10, 60, 0, 60},                                // S22
    {0.01f, 3, 10, 30, 30, 60},                               // S23
    {0.03f, 2, 30, 30, 30, 60},                               // S24
    {0.03f, 2, 4, 2, 2, 4},                                   // S25
    {0.1f, 2, 20, 10, 30, 20},                                // S26
};

// One method's values: loading row, unloading row, set; all 0 leaves it zero.
struct SItem
{
    // fillItem uses these directly as array indices, so j must stay within 0 to 15, x within 0 to
    // 19 and s within 0 to 26.
    int j;
    int x;
    int s;
};
// For a method without values of its own: fillItem stops after clearing the item.
const SItem kNone = {0, 0, 0};

// The method flags and the items are independent. The "Hubei" row has method1 false but still
// carries {2, 2, 2}, and those values are filled into the catalogue all the same.
struct SStandard
{
    // A slot says nothing about the position in a list, and several kinds may use the same one:
    // slot 0 appears in kKind0, kKind1 and kKind2, among others.
    int slot; // name-table slot the code is copied from
    const char* title;
    bool method0;
    bool method1;
    SItem item0;
    SItem item1;
};

// Full name table, slots 0-39 (40-49 stay empty).
const char* const kFullNames[40] = {
    "GB50007-2011",          // 0
    "JGJ106-2014",           // 1
    "DBJ15-60-2008",         // 2
    "DBJ15-60-2008快速",     // 3
    "DGJ32-2012收敛",        // 4
    "DBJ15-60-2008",         // 5
    "JT/T738-2009",          // 6
    "DB32/T291-1999",        // 7
    "DB32向上标准",          // 8
    "JGJ79-2002",            // 9
    "JGJ79-2012",            // 10
    "GB50021-2001",          // 11
    "DB42/269-2003",         // 12
    "DG/TJ08-40-2010",       // 13
    "JT/T738-2009粗粒土",    // 14
    "JT/T738-2009细粒土",    // 15
    "下位移判稳",            // 16
    "JGJ/T403-2017",         // 17
    "ZPHF",                  // 18: self-balanced method with fixed hold times
    "JGJ106-2014",           // 19
    "江西-自平衡",           // 20
    "SJG09-2015收敛",        // 21
    "DB13(J)148-2012收敛",   // 22
    "JGJ340-2015",           // 23
    "DLT5024-2005",          // 24
    "TB10106-2010",          // 25
    "DLT5024-2005(0.25)",    // 26
    "DLT5024-2005(0.10)",    // 27
    "DB42/242-2014",         // 28
    "DBJ15-60-2008慢速",     // 29
    "DBJ/T45-031-2016快速",  // 30
    "GB50007-2011(150判稳)", // 31
    "JGJ79-2012(150判稳)",   // 32
    "JGJ340-2015(150判稳)",  // 33
    "DBJ15-60-2008(岩石)",   // 34
    "DBJ15-60-2008(土层)",   // 35
    "TB10018-2003",          // 36
    "GB50025-2004",          // 37
    "JTS237-2017",           // 38
    "JTJ255-2002",           // 39
};

// Where the initial table differs from the full one (slots 28-35 stay empty).
const char* initialName(int slot)
{
    // slot must lie within 0 to 39, the size of kFullNames. Slots 3, 16 and 17 have their own
    // wording here, and a null result tells BuildGuiFan to leave the name as it was.
    switch (slot) {
    case 3:
        return "DBJ15-60-2008收敛";
    case 16:
        return "向下位移判稳";
    case 17:
        return "JGJ/T403-2016";
    default:
        break;
    }
    if (slot >= 28 && slot <= 35)
        return nullptr;
    return kFullNames[slot];
}

const char* const kJiJian = "建筑基桩检测技术规范";
const char* const kJiChu = "建筑地基基础设计规范";
const char* const kChuLi = "建筑地基处理技术规范";
const char* const kGuangDong = "广东省地基基础检侧规范";

// Standards of each kind without the custom one, which the builder adds.
const SStandard kKind0[] = {
    {19, kJiJian, true, true, {1, 1, 1}, {2, 2, 2}},
    {0, "建筑地基基础设计规范", true, false, {3, 1, 1}, kNone},
    {3, "DBJ15-60-2008", false, true, kNone, {2, 2, 3}},
    {4, "江苏省地基基础检测规范", true, false, {4, 3, 4}, kNone},
    {28, "Hubei", true, false, {3, 1, 1}, {2, 2, 2}},
    {13, kJiJian, true, false, {1, 4, 5}, {1, 5, 2}},
    {21, "SJG09-2015", false, true, kNone, {5, 2, 3}},
    {22, kJiChu, false, true, kNone, {2, 2, 3}},
    {23, kJiJian, true, false, {1, 6, 1}, {2, 7, 2}},
    {24, kJiJian, true, false, {1, 1, 1}, {6, 8, 6}},
    {25, kJiJian, true, false, {1, 6, 1}, {6, 8, 6}},
    {29, kJiJian, true, false, {1, 2, 1}, {2, 2, 2}},
    {38, kJiJian, true, true, {7, 2, 7}, {7, 2, 8}},
    {39, kJiJian, true, true, {7, 2, 7}, {7, 2, 8}},
};
const SStandard kKind1[] = {
    {0, "GB50007-2011", true, false, {3, 1, 1}, kNone}, {19, kJiJian, true, false, {1, 1, 1}, kNone},
    {29, kJiJian, true, false, {1, 2, 1}, {2, 2, 2}},   {38, kJiJian, true, false, {7, 2, 7}, kNone},
    {39, kJiJian, true, false, {7, 2, 7}, kNone},
};
const SStandard kKind2[] = {
    {0, "GB50007-2011", true, false, {4, 9, 9}, kNone},
    {34, "GB50007-2011", true, false, {4, 3, 10}, kNone},
    {35, "GB50007-2011", true, false, {7, 3, 11}, kNone},
};
// The first row matters beyond its own entry, because the custom standard is copied from it. Here
// and in kKind0 that copy is kept as it is, so the first row has to offer both methods and carry
// values for both.
const SStandard kKind3[] = {
    {14, kGuangDong, true, true, {3, 10, 12}, {1, 5, 13}},
    {15, kGuangDong, true, true, {3, 10, 14}, {1, 5, 2}},
    {16, kGuangDong, true, true, {1, 1, 1}, {1, 5, 2}},
    {17, kGuangDong, true, false, {1, 1, 1}, {1, 1, 1}},
    {18, kGuangDong, false, true, {1, 1, 1}, {8, 11, 15}},
    {20, kGuangDong, true, true, {1, 1, 1}, {1, 5, 2}},
    {30, kGuangDong, false, true, kNone, {2, 2, 16}},
};
const SStandard kKind4[] = {
    {9, kChuLi, true, false, {9, 12, 6}, kNone},     {10, kChuLi, true, false, {9, 12, 6}, kNone},
    {2, kGuangDong, true, false, {1, 5, 17}, kNone}, {23, kChuLi, true, false, {9, 13, 7}, kNone},
    {26, kChuLi, true, false, {6, 8, 18}, kNone},    {27, kChuLi, true, false, {6, 8, 6}, kNone},
    {25, kChuLi, true, false, {1, 14, 6}, kNone},
};
// Shallow and deep plate-load tests share their list.
const SStandard kKind5[] = {
    {0, kJiChu, true, false, {10, 5, 19}, kNone},  {2, kGuangDong, true, false, {1, 5, 19}, kNone},
    {10, kJiChu, true, false, {10, 5, 19}, kNone}, {23, kJiChu, true, false, {10, 15, 1}, kNone},
    {31, kJiChu, true, false, {10, 5, 19}, kNone}, {32, kJiChu, true, false, {10, 5, 19}, kNone},
    {33, kJiChu, true, false, {10, 15, 1}, kNone}, {36, kJiChu, true, true, {11, 16, 1}, {12, 16, 20}},
    {37, kJiChu, true, false, {13, 17, 1}, kNone},
};
// With the custom standard added, a list of one row gives two entries, at indices 0 and 1.
const SStandard kKind7[] = {
    {11, "GB50021-2001", true, false, {6, 12, 21}, kNone},
};
const SStandard kKind8[] = {
    {11, "GB50021-2001", true, false, {14, 12, 22}, kNone},
};
const SStandard kKind9[] = {
    {0, kJiChu, true, false, {5, 9, 23}, kNone},
    {23, kJiChu, true, false, {5, 9, 24}, kNone},
};
// Traced for method 1 of the first row, {15, 18, 25}: loading and unloading intervals both
// alternate 4, 2, 4 and so on, and S25 supplies 0.03, 2, 4, 2, 2, 4.
const SStandard kKind10[] = {
    {1, kJiJian, true, true, {1, 1, 1}, {15, 18, 25}},
    {0, "GB50007-2011", true, true, {3, 1, 1}, {15, 18, 25}},
    {38, kJiChu, true, false, {4, 19, 26}, {4, 19, 26}},
};

struct SKind
{
    // Not the same as the position in kKinds. Position 2 stores 1, as position 1 does, while the
    // lookup methods take the position as their kind argument.
    int kind; // m_nKind as stored
    const char* name;
    const SStandard* standards;
    int fullCount;    // without the custom standard
    // Counts from the front of the list, so row order matters: inserting a row among the leading
    // ones pushes another out of the initial catalogue. Apart from slot 28, which BuildGuiFan
    // replaces, the leading rows avoid the slots that have no initial name.
    int initialCount; // the initial catalogue's leading part of the list
};

// Taking fullCount from the array size keeps it right when rows are added; initialCount is written
// by hand and has to be checked then.
#define ZEV_N(a) int(sizeof(a) / sizeof((a)[0]))
// The order of these rows is the kind numbering that callers use, 0 to 10. Positions 5 and 6 point
// at the same list but get separate copies in the catalogue, so their custom standards can be
// edited independently.
const SKind kKinds[11] = {
    {0, "单桩竖向抗压", kKind0, ZEV_N(kKind0), 11}, {1, "单桩竖向抗拔", kKind1, ZEV_N(kKind1), 2},
    {1, "岩石锚杆抗拔", kKind2, ZEV_N(kKind2), 1},  {3, "自平衡", kKind3, ZEV_N(kKind3), 6},
    {4, "复合地基", kKind4, ZEV_N(kKind4), 7},      {5, "浅层平板", kKind5, ZEV_N(kKind5), 4},
    {6, "深层平板", kKind5, ZEV_N(kKind5), 4},      {7, "原位试验-土层", kKind7, ZEV_N(kKind7), 1},
    {8, "原位试验-岩基", kKind8, ZEV_N(kKind8), 1}, {9, "岩基荷载", kKind9, ZEV_N(kKind9), 2},
    {10, "水平静载", kKind10, ZEV_N(kKind10), 2},
};
#undef ZEV_N

// Turns three row numbers into a complete item. For {3, 1, 1} the loading times become 5, 5, 5,
// 15, 15, 15, 30, 30, 30, the unloading times 15, 15 and then seven times 30, and the set S1 gives
// 0.1, 2, 60, 60, 180, 60.
void fillItem(CExpGuiFanItem& item, const SItem& ref)
{
    item.Clear();
    if (ref.j == 0 && ref.x == 0 && ref.s == 0)
        return;
    const int* j = kJiaZai[ref.j];
    const int* x = kXieZai[ref.x];
    const SSet& s = kSet[ref.s];
    CDoc::SetExpTime(item.m_nJiaZaiTime, j[0], j[1], j[2], j[3], j[4], j[5], j[6], j[7], j[8]);
    CDoc::SetExpTime(item.m_nXieZaiTime, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8]);
    CDoc::SetExpPara(&item, s.wenDown, s.wenCiShu, s.wenTime, s.xieTime, s.xieLastTime, s.jiTime);
}

} // namespace

// out needs room for nine ints, as all nine are written. A null pointer is ignored.
void CDoc::SetExpTime(int* out, int t1, int t2, int t3, int t4, int t5, int t6, int t7, int t8, int t9)
{
    if (!out)
        return;
    out[0] = t1;
    out[1] = t2;
    out[2] = t3;
    out[3] = t4;
    out[4] = t5;
    out[5] = t6;
    out[6] = t7;
    out[7] = t8;
    out[8] = t9;
}

// Writes straight into the item and takes no lock, so a caller passing an item of the shared
// catalogue must already hold m_mutexGuiFan. A null item is ignored.
void CDoc::SetExpPara(CExpGuiFanItem* item, float wenDown, int wenCiShu, int wenTime, int xieTime,
                      int xieLastTime, int jiTime)
{
    if (!item)
        return;
    item->m_fWenDown = wenDown;
    item->m_nWenCiShu = wenCiShu;
    item->m_nWenTime = wenTime;
    item->m_nXieTime = xieTime;
    item->m_nXieLastTime = xieLastTime;
    item->m_nJiTime = jiTime;
}

// Offers only the leading part of each list: kind 0 gets 11 standards plus the custom one, 12 in
// all, against 15 after InitFullGuiFan.
void CDoc::InitGuiFan()
{
    BuildGuiFan(false);
}

void CDoc::InitFullGuiFan()
{
    BuildGuiFan(true);
}

// Standard indices do not carry over between the two catalogues. The custom standard of kind 0
// sits at index 11 in the initial one and at 14 in the full one, so an index kept from before a
// switch may name a different standard or none.
void CDoc::BuildGuiFan(bool full)
{
    // The whole catalogue is built aside and swapped in under the lock, so a
    // reader on another thread sees either the old or the new one, never a
    // catalogue half way through its build.
    const char* context = full ? "CDlgMain" : "QObject";
    // Starts from the present table because the loop below skips slots without text; those keep
    // whatever name they held.
    QString names[ZEV_GUIFAN_NAMES];
    {
        QMutexLocker lock(&m_mutexGuiFan);
        for (int i = 0; i < ZEV_GUIFAN_NAMES; ++i)
            names[i] = m_strGuiFanName[i];
    }
    for (int slot = 0; slot < 40; ++slot) {
        const char* text = full ? kFullNames[slot] : initialName(slot);
        if (text)
            names[slot] = QCoreApplication::translate(context, text);
    }

    QVector<CExp> list;
    // The bound has to match the number of rows in kKinds, as do the one in GetFullGuiFanNum and
    // the kind numbers tested further down.
    for (int k = 0; k < 11; ++k) {
        const SKind& def = kKinds[k];
        CExp exp;
        exp.m_nKind = def.kind;
        exp.m_strName = QCoreApplication::translate(context, def.name);
        exp.m_nCurGuiFan = 0;
        exp.m_bFlag = false;
        const int count = full ? def.fullCount : def.initialCount;
        for (int i = 0; i < count; ++i) {
            const SStandard& s = def.standards[i];
            // Changed only in this local copy, so the values still come from the row for slot 28
            // while the code shown is that of slot 12, DB42/269-2003.
            int slot = s.slot;
            // The initial table has no slot 28; its list shows the older Hubei code there.
            if (!full && slot == 28)
                slot = 12;
            CExpGuiFan g;
            g.Reset();
            // m_nIndex equals the position in m_vecGuiFan, so standards have to be appended in the
            // order of i.
            g.m_nIndex = i;
            g.m_strCode = names[slot];
            g.m_strTitle = QCoreApplication::translate(context, s.title);
            g.m_bMethod[0] = s.method0;
            g.m_bMethod[1] = s.method1;
            fillItem(g.m_Item[0], s.item0);
            fillItem(g.m_Item[1], s.item1);
            exp.m_vecGuiFan.append(g);
        }
        // first() needs a non-empty list, which holds because each count in kKinds is at least 1.
        // The size is read before the append, so it is the position the custom entry will take.
        CExpGuiFan custom = exp.m_vecGuiFan.first();
        custom.m_nIndex = exp.m_vecGuiFan.size();
        custom.m_strCode = QCoreApplication::translate(context, "自定义");
        custom.m_strTitle = custom.m_strCode;
        // The compressive and self-balanced first standards offer both methods
        // with their own values; every other kind's custom standard repeats its
        // first standard's maintained-load values for both methods.
        if (k != 0 && k != 3) {
            // At position 10, for instance, the first standard has {15, 18, 25} for method 1, but
            // the custom one gets the {1, 1, 1} values of method 0 instead.
            custom.m_bMethod[1] = true;
            custom.m_Item[1] = custom.m_Item[0];
        }
        exp.m_vecGuiFan.append(custom);
        list.append(exp);
    }

    // Names, catalogue and flag change under one lock and so always match each other. Two separate
    // getter calls can still fall on either side of a swap; code that needs a consistent view
    // should take one copy with GetExp or GetExpList.
    QMutexLocker lock(&m_mutexGuiFan);
    for (int i = 0; i < ZEV_GUIFAN_NAMES; ++i)
        m_strGuiFanName[i] = names[i];
    // QVector is implicitly shared, so this assignment copies no elements and the lock is held
    // only briefly.
    m_vecExp = list;
    m_bFullGuiFan = full;
}

bool CDoc::IsFullGuiFan()
{
    QMutexLocker lock(&m_mutexGuiFan);
    return m_bFullGuiFan;
}

// Answers from the constant table, so it needs no lock and gives the full count even while the
// initial catalogue is loaded. Kind 0 has 14 standards plus the custom one, which makes 15.
int CDoc::GetFullGuiFanNum(int kind)
{
    if (kind < 0 || kind >= 11)
        return -1;
    return kKinds[kind].fullCount + 1;
}

int CDoc::GetExpNum()
{
    QMutexLocker lock(&m_mutexGuiFan);
    return m_vecExp.size();
}

// Counts the custom standard too and follows the catalogue now loaded, unlike GetFullGuiFanNum. An
// unknown kind gives -1, not 0.
int CDoc::GetGuiFanNum(int kind)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return -1;
    return m_vecExp.at(kind).m_vecGuiFan.size();
}

// The custom standard is the last entry by construction, so its index is the list size less one.
// Anything appended after it would break this method and WriteCustomGuiFan alike.
int CDoc::GetCustomGuiFan(int kind)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size() || m_vecExp.at(kind).m_vecGuiFan.isEmpty())
        return -1;
    return m_vecExp.at(kind).m_vecGuiFan.size() - 1;
}

// out receives a copy that stays valid after the lock is released and does not follow later edits.
// On failure it is left untouched.
bool CDoc::GetExp(int kind, CExp& out)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return false;
    out = m_vecExp.at(kind);
    return true;
}

bool CDoc::GetGuiFan(int kind, int index, CExpGuiFan& out)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return false;
    const QVector<CExpGuiFan>& list = m_vecExp.at(kind).m_vecGuiFan;
    if (index < 0 || index >= list.size())
        return false;
    out = list.at(index);
    return true;
}

// GetGuiFan takes the lock and copies the whole standard; the item is then picked from that local
// copy, with no lock needed here.
bool CDoc::GetGuiFanItem(int kind, int index, int method, CExpGuiFanItem& out)
{
    if (method < 0 || method > 1)
        return false;
    CExpGuiFan g;
    if (!GetGuiFan(kind, index, g))
        return false;
    out = g.m_Item[method];
    return true;
}

QString CDoc::GetExpName(int kind)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return QString();
    return m_vecExp.at(kind).m_strName;
}

QString CDoc::GetGuiFanCode(int kind, int index)
{
    CExpGuiFan g;
    if (!GetGuiFan(kind, index, g))
        return QString();
    return g.m_strCode;
}

// slot is a position in the name table, not a standard index within a kind; GetGuiFanCode serves
// the latter.
QString CDoc::GetGuiFanName(int slot)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (slot < 0 || slot >= ZEV_GUIFAN_NAMES)
        return QString();
    return m_strGuiFanName[slot];
}

// Compares with the translated code as stored, ignoring blanks at both ends but not differences of
// case. The first match wins, and -1 means an unknown kind or no match.
int CDoc::FindGuiFan(int kind, QString code)
{
    const QString wanted = code.trimmed();
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return -1;
    const QVector<CExpGuiFan>& list = m_vecExp.at(kind).m_vecGuiFan;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).m_strCode.trimmed() == wanted)
            return i;
    }
    return -1;
}

QVector<CExp> CDoc::GetExpList()
{
    QMutexLocker lock(&m_mutexGuiFan);
    return m_vecExp;
}

// An index out of range leaves the previous selection in place. Rebuilding the catalogue puts the
// selection back to 0.
bool CDoc::SetCurGuiFan(int kind, int index)
{
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size())
        return false;
    CExp& exp = m_vecExp[kind];
    if (index < 0 || index >= exp.m_vecGuiFan.size())
        return false;
    exp.m_nCurGuiFan = index;
    return true;
}

// Overwrites one method of the custom standard and returns its index, or -1 with nothing changed.
// Both arrays must hold at least nine ints. The method flags need no update, since BuildGuiFan
// gives each custom standard both methods.
int CDoc::WriteCustomGuiFan(int kind, int quick, const int* jiaZaiTime, const int* xieZaiTime, float wenDown,
                            int wenCiShu, int wenTime, int xieTime, int xieLastTime, int jiTime)
{
    if (!jiaZaiTime || !xieZaiTime)
        return -1;
    QMutexLocker lock(&m_mutexGuiFan);
    if (kind < 0 || kind >= m_vecExp.size() || m_vecExp.at(kind).m_vecGuiFan.isEmpty())
        return -1;
    QVector<CExpGuiFan>& list = m_vecExp[kind].m_vecGuiFan;
    // Any nonzero quick selects method 1. The pointer leads into the live list, so the lock stays
    // held until the last write.
    CExpGuiFanItem* item = &list.last().m_Item[quick ? 1 : 0];
    const int* j = jiaZaiTime;
    const int* x = xieZaiTime;
    SetExpTime(item->m_nJiaZaiTime, j[0], j[1], j[2], j[3], j[4], j[5], j[6], j[7], j[8]);
    SetExpTime(item->m_nXieZaiTime, x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8]);
    SetExpPara(item, wenDown, wenCiShu, wenTime, xieTime, xieLastTime, jiTime);
    return list.size() - 1;
}

// The caller must hold m_mutexGuiFan and may use the pointer only while holding it, because a
// rebuild replaces the list it points into. Null means that kind, index or method is out of range.
CExpGuiFanItem* CDoc::GuiFanItemLocked(int kind, int index, int method)
{
    if (method < 0 || method > 1 || kind < 0 || kind >= m_vecExp.size())
        return nullptr;
    // Non-const access makes a shared QVector detach first, so an edit through the returned
    // pointer does not reach copies handed out earlier by GetExp or GetExpList.
    QVector<CExpGuiFan>& list = m_vecExp[kind].m_vecGuiFan;
    if (index < 0 || index >= list.size())
        return nullptr;
    return &list[index].m_Item[method];
}

// Works on any standard, not just the custom one, and lasts until the next rebuild. Returns 1 when
// stored and 0 when no such item exists; jiTime itself is not range-checked.
int CDoc::SetGuiFanJiTime(int kind, int index, int method, int jiTime)
{
    QMutexLocker lock(&m_mutexGuiFan);
    CExpGuiFanItem* item = GuiFanItemLocked(kind, index, method);
    if (!item)
        return 0;
    item->m_nJiTime = jiTime;
    return 1;
}

// Both values change under one lock, so a reader never gets the new wenCiShu with the old wenDown.
// The return values are those of SetGuiFanJiTime.
int CDoc::SetGuiFanWen(int kind, int index, int method, int wenCiShu, float wenDown)
{
    QMutexLocker lock(&m_mutexGuiFan);
    CExpGuiFanItem* item = GuiFanItemLocked(kind, index, method);
    if (!item)
        return 0;
    item->m_nWenCiShu = wenCiShu;
    item->m_fWenDown = wenDown;
    return 1;
}
