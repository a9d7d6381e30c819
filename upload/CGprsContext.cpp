/*
 * Fills one context from the program-wide settings and the given test, so that code using it need
 * not read those globals itself.
 */
#include "CGprsContext.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

CGprsContext CGprsContext::Current(CZEVExp& exp)
{
    CGprsContext c;
    c.nSoftwareType = gSoftwareType;
    c.nGPRSHead = gGPRSHead;
    c.nSensorNum = SENSORNUM;
    c.nSendMode = gCtrlInfo.m_nSendMode;
    c.bHideZero = exp.IsHideZero() != 0;
    c.strGuiFanCode = gCtrlInfo.GetGuiFanCode(exp.m_SetInit.m_nExpType, exp.m_SetData.m_nGuiFan);
    // The platform-8 method codes look at entries 0 to 9.
    for (int i = 0; i < 10; ++i)
        c.guiFanNames.append(gCtrlInfo.GetGuiFanName(i));
    // One clock reading serves every time completed from this context.
    c.now = ZevNow();
    return c;
}
