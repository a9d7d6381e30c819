/*
 * Shows the pages that the set-up dialog opens. Each page call passes its own title, and a wizard
 * flag or 0, to one shared helper that runs a modal dialog. The dialog's exec code goes back to
 * the caller, except from the service page, which returns nothing.
 */
#include "CSetupPages.h"

#include "CDlgPageStandIn.h"

#include <QCoreApplication>

namespace {

int RunStandIn(const char* title, int wizard)
{
    // The titles are only marked for translation where they are written; the lookup happens here
    // at each call, so the context must stay "CSetupPages".
    CDlgPageStandIn page(QCoreApplication::translate("CSetupPages", title), wizard != 0);
    return page.exec();
}

} // namespace

int CSetupPages::LoadPlan(CDlgSet*, int, int wizard)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "数据设置"), wizard);
}

int CSetupPages::Sensors(CDlgSet*, int, bool, int wizard)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "传感器设置"), wizard);
}

int CSetupPages::Alarms(CDlgSet*, int)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "报警设置"), 0);
}

int CSetupPages::Display(CDlgSet*, int)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "显示设置"), 0);
}

int CSetupPages::Conversion(int, int wizard, CSetConversion&)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "油压换算"), wizard);
}

int CSetupPages::ConversionYaLi(int, int wizard, CSetConversionYaLi&)
{
    return RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "压力传感器系数"), wizard);
}

void CSetupPages::InstType(int)
{
    RunStandIn(QT_TRANSLATE_NOOP("CSetupPages", "服务设置"), 0);
}
