/*
 * Runs the set-up pages as modal dialogs on the owner's records. The order inside an opener is
 * fixed: construct the page, hand over the owner pointer and the record copies, call init, then
 * exec(). InstType is the exception, as it takes just a mode and hands no result back.
 */
#include "CDlgSetupPages.h"

#include "CDlgBeep.h"
#include "CDlgConversion.h"
#include "CDlgConversionYaLi.h"
#include "CDlgInstType.h"
#include "CDlgSet.h"
#include "CDlgSetData.h"
#include "CDlgSetDisplay.h"
#include "CDlgSetSensor.h"

int CDlgSetupPages::LoadPlan(CDlgSet* owner, int slot, int wizard)
{
    CDlgSetData page(slot, wizard);
    page.m_pOwner = owner;
    page.m_SetData = owner->m_SetData;
    page.init();
    return page.exec();
}

int CDlgSetupPages::Sensors(CDlgSet* owner, int slot, bool kinds, int wizard)
{
    // The sensor page points at this small local record instead of the owner. It is declared
    // before the page and so destroyed after it, which keeps the pointer valid for the page's
    // whole life.
    SSensorOwner records;
    records.nExpType = owner->m_SetInit.m_nExpType;
    records.pSetData = &owner->m_SetData;
    records.pSetSensor = &owner->m_SetSensor;
    CDlgSetSensor page(slot, kinds, wizard);
    page.m_pOwner = &records;
    page.m_SetSensor = owner->m_SetSensor;
    page.Init();
    return page.exec();
}

int CDlgSetupPages::Alarms(CDlgSet* owner, int slot)
{
    CDlgBeep page(slot);
    page.m_pOwner = owner;
    page.m_SetData = owner->m_SetData;
    page.m_SetBeep = owner->m_SetBeep;
    page.init();
    return page.exec();
}

int CDlgSetupPages::Display(CDlgSet* owner, int slot)
{
    CDlgSetDisplay page(slot);
    page.m_pOwner = owner;
    page.init();
    return page.exec();
}

int CDlgSetupPages::Conversion(int slot, int wizard, CSetConversion& record)
{
    CDlgConversion page(slot, wizard);
    page.m_conv = record;
    page.init(record.m_nMethod);
    const int result = page.exec();
    // The page edits its own copy, so a cancelled dialog leaves the caller's record as it was.
    if (result == QDialog::Accepted)
        record = page.m_conv;
    return result;
}

int CDlgSetupPages::ConversionYaLi(int slot, int wizard, CSetConversionYaLi& record)
{
    CDlgConversionYaLi page(slot, wizard);
    page.m_convYaLi = record;
    page.Init();
    const int result = page.exec();
    if (result == QDialog::Accepted)
        record = page.m_convYaLi;
    return result;
}

void CDlgSetupPages::InstType(int mode)
{
    CDlgInstType dialog(mode);
    dialog.exec();
}
