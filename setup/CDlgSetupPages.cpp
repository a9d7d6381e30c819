#include "CDlgSetupPages.h"

#include "CDlgPageStandIn.h"

#include <QCoreApplication>

namespace {

int RunStandIn(const char* title, int wizard)
{
    CDlgPageStandIn page(QCoreApplication::translate("CDlgSetupPages", title), wizard != 0);
    return page.exec();
}

} // namespace

int CDlgSetupPages::LoadPlan(CDlgSet*, int, int wizard)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "数据设置"), wizard);
}

int CDlgSetupPages::Sensors(CDlgSet*, int, bool, int wizard)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "传感器设置"), wizard);
}

int CDlgSetupPages::Alarms(CDlgSet*, int)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "报警设置"), 0);
}

int CDlgSetupPages::Display(CDlgSet*, int)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "显示设置"), 0);
}

int CDlgSetupPages::Conversion(int, int wizard, CSetConversion&)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "油压换算"), wizard);
}

int CDlgSetupPages::ConversionYaLi(int, int wizard, CSetConversionYaLi&)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "压力传感器系数"), wizard);
}

void CDlgSetupPages::InstType(int)
{
    RunStandIn(QT_TRANSLATE_NOOP("CDlgSetupPages", "服务设置"), 0);
}
