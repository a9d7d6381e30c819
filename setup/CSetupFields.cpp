#include "CSetupFields.h"

#include <QtGlobal>

namespace {

#define ZEV_SET(text) QT_TRANSLATE_NOOP("CDlgSet", text)
#define ZEV_PEG(text) QT_TRANSLATE_NOOP("CDlgPegSet", text)

const SNumField kSetNumbers[] = {
    {"edInitArea", ZEV_SET("承压板面积"), 0.01f, 1000, 2},
    {"edInitSJCZL", ZEV_SET("设计承载力"), 0.01f, 9999999, 2},
    {"edInitPileD", ZEV_SET("桩径"), 1, 10000, 0},
    {"edInitPilelen", ZEV_SET("桩长"), 1, 200, 2},
    {"edWenCiShu", ZEV_SET("判稳次数"), 1, 20, 0},
    {"edWenDown", ZEV_SET("稳定沉降"), 0.01f, 100, 2},
    {"edWenTime", ZEV_SET("判稳时间"), 1, 600, 0},
    {"edXieLastTime", ZEV_SET("末级时间"), 1, 600, 0},
    {"edXieTime", ZEV_SET("卸载时间"), 0, 99999, 0},
    {"edQuickTime", ZEV_SET("维荷时间"), 1, 1200, 0},
    {"edCycle", ZEV_SET("循环次数"), 1, 5, 0},
};
const SNumField kJia = {"edJia", ZEV_SET("加载定时"), 1, 200, 0};
const SNumField kXie = {"edXie", ZEV_SET("卸载定时"), 1, 200, 0};
const SNumField kAnchorD = {"edInitPileD", ZEV_SET("锚杆直径"), 1, 10000, 0};
const SNumField kAnchorLen = {"edInitPilelen", ZEV_SET("锚杆长度"), 1, 200, 2};

const STextField kSetTexts[] = {
    {"edInitProject", ZEV_SET("工程名称"), 15},      {"edInitUint", ZEV_SET("检测单位"), 15},
    {"edInitPile", ZEV_SET("试桩编号"), 15},         {"edInitQianNote", ZEV_SET("千斤顶编号"), 40},
    {"edInitYaNote", ZEV_SET("压力传感器编号"), 40}, {"edInitWeiNote", ZEV_SET("位移传感器编号"), 80},
};

const SNumField kPegNumbers[] = {
    {"edUpPegLen", ZEV_PEG("上段桩桩长"), 0, 0, 2},
    {"edMidPegLen", ZEV_PEG("中段桩桩长"), 0, 0, 2},
    {"edPegMode", ZEV_PEG("桩身弹模"), 1, 1000, 2},
    {"edPegDensity", ZEV_PEG("混凝土密度"), 0, 9999, 2},
    {"edPegDrag", ZEV_PEG("桩身抗拔-抗压阻力比"), 0, 10, 2},
};

// edJia1 ... edJia9 (edJia10 is fixed), edXie1 ... edXie9.
bool IsNumbered(const QString& name, const char* prefix)
{
    const QString p = QLatin1String(prefix);
    if (!name.startsWith(p))
        return false;
    bool ok = false;
    const int n = name.mid(p.size()).toInt(&ok);
    return ok && n >= 1 && n <= 9 && name.size() == p.size() + 1;
}

} // namespace

const SNumField* CSetupFields::SetNumber(const QString& name, int testType)
{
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

SNumField CSetupFields::PegNumber(const QString& name, float pileLength, bool* found)
{
    for (int i = 0; i < int(sizeof(kPegNumbers) / sizeof(kPegNumbers[0])); ++i) {
        SNumField f = kPegNumbers[i];
        if (name != QLatin1String(f.name))
            continue;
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
