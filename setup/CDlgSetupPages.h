#pragma once

class CDlgSet;
class CSetConversion;
class CSetConversionYaLi;

// The one place where the set-up dialog opens the pages that other parts of
// the program build. Each opener builds the page on the stack, hands it the
// owner's records as the page expects and returns its exec() result; an
// accepted page has written into the owner's copies (or the given record).
class CDlgSetupPages
{
public:
    // The load plan page on owner->m_SetData; wizard 1 shows Last and Next.
    static int LoadPlan(CDlgSet* owner, int slot, int wizard);
    // The sensor page on owner->m_SetSensor; kinds: a channel needs a point table.
    static int Sensors(CDlgSet* owner, int slot, bool kinds, int wizard);
    // The alarm page on owner->m_SetData and owner->m_SetBeep.
    static int Alarms(CDlgSet* owner, int slot);
    // The display page (works on the test object and the document).
    static int Display(CDlgSet* owner, int slot);
    // The two load conversions, on the record passed (edited when accepted).
    static int Conversion(int slot, int wizard, CSetConversion& record);
    static int ConversionYaLi(int slot, int wizard, CSetConversionYaLi& record);
    // The service-switch dialog (instrument type dialog in mode 2).
    static void InstType(int mode);
};
