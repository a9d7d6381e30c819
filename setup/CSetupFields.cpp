/*
 * Finds the entry rules of a set-up field by its widget name, so that limits and captions sit in
 * tables. SetNumber and SetText return pointers into these constant tables, or null for an unknown
 * name. PegNumber returns a copy instead, because two of its maxima depend on the pile length.
 * Captions are only marked for translation here, so they must be translated where they are used,
 * under the context given in the table.
 */
#include "CSetupFields.h"

#include <QtGlobal>

namespace {

const SNumField kSetNumbers[] = {
    {"edInitArea", QT_TRANSLATE_NOOP("CDlgSet", "承压板面积"), 0.01f, 1000, 2},
    {"edInitSJCZL", QT_TRANSLATE_NOOP("CDlgSet", "设计承载力"), 0.01f, 9999999, 2},
    {"edInitPileD", QT_TRANSLATE_NOOP("CDlgSet", "桩径"), 1, 10000, 0},
    {"edInitPilelen", QT_TRANSLATE_NOOP("CDlgSet", "桩长"), 1, 200, 2},
    {"edWenCiShu", QT_TRANSLATE_NOOP("CDlgSet", "判稳次数"), 1, 20, 0},
    {"edWenDown", QT_TRANSLATE_NOOP("CDlgSet", "稳定沉降"), 0.01f, 100, 2},
    {"edWenTime", QT_TRANSLATE_NOOP("CDlgSet", "判稳时间"), 1, 600, 0},
    {"edXieLastTime", QT_TRANSLATE_NOOP("CDlgSet", "末级时间"), 1, 600, 0},
    {"edXieTime", QT_TRANSLATE_NOOP("CDlgSet", "卸载时间"), 0, 99999, 0},
    {"edQuickTime", QT_TRANSLATE_NOOP("CDlgSet", "维荷时间"), 1, 1200, 0},
    {"edCycle", QT_TRANSLATE_NOOP("CDlgSet", "循环次数"), 1, 5, 0},
};
// One entry serves a whole numbered group; its name is the prefix that IsNumbered matches.
const SNumField kJia = {"edJia", QT_TRANSLATE_NOOP("CDlgSet", "加载定时"), 1, 200, 0};
const SNumField kXie = {"edXie", QT_TRANSLATE_NOOP("CDlgSet", "卸载定时"), 1, 200, 0};
// These reuse two widget names of the table above with other captions for test type 2, so
// SetNumber must try them first.
const SNumField kAnchorD = {"edInitPileD", QT_TRANSLATE_NOOP("CDlgSet", "锚杆直径"), 1, 10000, 0};
const SNumField kAnchorLen = {"edInitPilelen", QT_TRANSLATE_NOOP("CDlgSet", "锚杆长度"), 1, 200, 2};

const STextField kSetTexts[] = {
    {"edInitProject", QT_TRANSLATE_NOOP("CDlgSet", "工程名称"), 15},
    {"edInitUint", QT_TRANSLATE_NOOP("CDlgSet", "检测单位"), 15},
    {"edInitPile", QT_TRANSLATE_NOOP("CDlgSet", "试桩编号"), 15},
    {"edInitQianNote", QT_TRANSLATE_NOOP("CDlgSet", "千斤顶编号"), 40},
    {"edInitYaNote", QT_TRANSLATE_NOOP("CDlgSet", "压力传感器编号"), 40},
    {"edInitWeiNote", QT_TRANSLATE_NOOP("CDlgSet", "位移传感器编号"), 80},
};

// PegNumber replaces the zero maximum of the first two rows by position, so these rows must stay
// at the top.
const SNumField kPegNumbers[] = {
    {"edUpPegLen", QT_TRANSLATE_NOOP("CDlgPegSet", "上段桩桩长"), 0, 0, 2},
    {"edMidPegLen", QT_TRANSLATE_NOOP("CDlgPegSet", "中段桩桩长"), 0, 0, 2},
    {"edPegMode", QT_TRANSLATE_NOOP("CDlgPegSet", "桩身弹模"), 1, 1000, 2},
    {"edPegDensity", QT_TRANSLATE_NOOP("CDlgPegSet", "混凝土密度"), 0, 9999, 2},
    {"edPegDrag", QT_TRANSLATE_NOOP("CDlgPegSet", "桩身抗拔-抗压阻力比"), 0, 10, 2},
};

// edJia1 ... edJia9 (edJia10 is fixed), edXie1 ... edXie9.
bool IsNumbered(const QString& name, const char* prefix)
{
    const QString p = QLatin1String(prefix);
    if (!name.startsWith(p))
        return false;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    // The length test admits a single digit only: edJia05 converts to 5 but is one character too
    // long, and edJia10 already fails the range.
    return ok && n >= 1 && n <= 9 && name.size() == p.size() + 1;
}

} // namespace

const SNumField* CSetupFields::SetNumber(const QString& name, int testType)
{
    // A longer name that merely shares the prefix, such as edJiaJiShu, does not convert to a
    // number and falls through to the tables.
    if (IsNumbered(name, kJia.name))
        return &kJia;
    if (IsNumbered(name, kXie.name))
        return &kXie;
    if (testType == 2) {
        if (name == QLatin1String(kAnchorD.name))
            return &kAnchorD;
        if (name == QLatin1String(kAnchorLen.name))
            return &kAnchorLen;
    }
    for (const SNumField& f : kSetNumbers) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

const STextField* CSetupFields::SetText(const QString& name)
{
    for (const STextField& f : kSetTexts) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

// The caller may pass null for found; an unknown name then shows only in the empty name of the
// result.
SNumField CSetupFields::PegNumber(const QString& name, float pileLength, bool* found)
{
    for (int i = 0; i < int(sizeof(kPegNumbers) / sizeof(kPegNumbers[0])); ++i) {
        SNumField f = kPegNumbers[i];
        if (name != QLatin1String(f.name))
            continue;
        // Neither pile section may be longer than the pile: with a length of 30 both accept 0 to
        // 30. Changing the copy leaves the shared table untouched for the next call.
        if (i < 2)
            f.max = pileLength;
        if (found)
            *found = true;
        return f;
    }
    if (found)
        *found = false;
    return SNumField{"", "", 0, 0, 0};
}
