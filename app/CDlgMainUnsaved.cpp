// An ended test whose final save the disk refused (full, read-only, a file
// where its folder was): its newest readings are only in memory. The
// backup copy and the recover file stay, the tick tries the test file again
// at every save, and the test ends as usual once the file holds every
// reading. Leaving the window or closing the test asks first.

#include "CDlgMain.h"

#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QMutexLocker>

namespace {

int ReadingsInMemory(CZEVExp* exp)
{
    QMutexLocker lock(&exp->m_DataMutex);
    return exp->m_Data.m_vecData.size();
}

} // namespace

bool CDlgMain::EndUnsaved(int slot) const
{
    CZEVExp* exp = Exp(slot);
    return exp && m_pEndUnsaved[slot] && exp->m_pSaveOutcome == m_pEndUnsaved[slot];
}

int CDlgMain::UnsavedReadings(int slot) const
{
    if (!EndUnsaved(slot))
        return 0;
    CZEVExp* exp = Exp(slot);
    int onDisk = 0;
    const QString path = exp->GetFilePath(false, false);
    if (path.isEmpty() || CZEVExp::CheckFile(path, true, &onDisk) != 0)
        onDisk = 0;
    return qMax(0, ReadingsInMemory(exp) - onDisk);
}

void CDlgMain::KeepEndUnsaved(int slot)
{
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return;
    m_pEndUnsaved[slot] = exp->m_pSaveOutcome;
    // The end tells of this failure itself; the tick's notice of a failing
    // streak would say it a second time.
    exp->m_pSaveOutcome->reported = true;
    m_strEndState[slot] = exp->m_strExpState;
    UpdateShowExpStates(slot, QStringLiteral("<b><font color=red>") + tr("读数未保存") +
                                  QStringLiteral("</font></b>"));
}

bool CDlgMain::SettleEnd(int slot)
{
    if (!EndUnsaved(slot))
        return false;
    CZEVExp* exp = Exp(slot);
    // The disk decides: the last write succeeded and the file holds every
    // reading the test has.
    if (exp->m_pSaveOutcome->failed || UnsavedReadings(slot) > 0)
        return false;
    const QString path = exp->GetFilePath(false, false);
    if (path.isEmpty() || CZEVExp::CheckFile(path, true) != 0)
        return false;
    m_pEndUnsaved[slot].reset();
    exp->DeleteBakFile();
    gCtrlInfo.ClearRecoverFile(slot);
    gCtrlInfo.SaveDebugInfo(QStringLiteral("the ended test's file was written on a later try"),
                            exp->m_SetInit.m_strPile, exp->m_bRecover);
    UpdateShowExpStates(slot, m_strEndState[slot]);
    m_strEndState[slot].clear();
    return true;
}

bool CDlgMain::ConfirmDropUnsaved(int onlySlot)
{
    for (int s = 0; s < 3; ++s) {
        if ((onlySlot >= 0 && s != onlySlot) || !EndUnsaved(s))
            continue;
        // One more try before asking: the disk may take it by now.
        WaitForSaves();
        if (SettleEnd(s))
            continue;
        Exp(s)->SaveFile(false);
        if (SettleEnd(s))
            continue;
        const int unsaved = UnsavedReadings(s);
        if (unsaved == 0)
            continue;
        CDlgMsgQuestion question(
            s,
            tr("桩%1:还有%2条读数未保存到文件，确定退出吗？").arg(Exp(s)->m_SetInit.m_strPile).arg(unsaved),
            false);
        // The test may have gone while the question was open.
        if (question.exec() != 1)
            return false;
    }
    return true;
}
