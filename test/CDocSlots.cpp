#include "CDoc.h"

#include "CAtomicWrite.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CSetData.h"
#include "CZEVExp.h"

#include <QCoreApplication>
#include <QDir>

// The document's view of the three test slots: counts, information lines,
// defaults and the project folder of a slot's test.

namespace {

const int kRunStateRunning = 290;

QString trQ(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

CZEVExp* slotTest(int slot)
{
    if (slot < 0 || slot > 2)
        return nullptr;
    return pZEVExp[slot];
}

} // namespace

void CDoc::AttachTestSlots()
{
    SetTestSlotHooks({&CDoc::ClearTestSlots, &CDoc::ResetTestDefaults});
}

void CDoc::ClearTestSlots()
{
    // A document is only built while no test exists: the tests are not deleted.
    for (int i = 0; i < 3; ++i)
        CZEVExp::TakeFromSlot(i);
}

void CDoc::ResetTestDefaults()
{
    for (int i = 0; i < 3; ++i) {
        if (pZEVExp[i])
            pZEVExp[i]->SetDefault();
    }
}

int CDoc::GetIDNum()
{
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (pZEVExp[i])
            ++n;
    }
    return n;
}

int CDoc::GetIDRunNum()
{
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (pZEVExp[i] && pZEVExp[i]->m_ThreadStates.m_nRunState == kRunStateRunning)
            ++n;
    }
    return n;
}

void CDoc::SetCurBasicInfo(int slot)
{
    CZEVExp* test = slotTest(slot);
    if (!test)
        return;
    const int kind = test->m_SetInit.m_nExpType;
    m_vecInfo.clear();
    m_vecInfo.append(trQ("欢迎使用ZEV"));
    m_vecInfo.append(test->m_SetInit.m_strProject);
    // A kind or standard the catalogue does not hold shows as an empty line.
    m_vecInfo.append(GetExpName(kind));
    m_vecInfo.append(GetGuiFanCode(kind, test->m_SetData.m_nGuiFan));
    m_vecInfo.append(test->m_SetInit.m_strPile);
    m_nInfoIndex = 0;
}

QString CDoc::GetDataPath(int slot, QString name)
{
    QString project;
    bool haveProject = false;
    if (name.trimmed().isEmpty()) {
        if (CZEVExp* test = slotTest(slot)) {
            project = test->m_SetInit.m_strProject;
            haveProject = true;
        }
    } else {
        project = name;
        haveProject = true;
    }

    m_strDataPath = GetExePath() + QLatin1Char('/') + m_strDataFolder;
    CAtomicWrite::MakeDir(m_strDataPath);

    // The project name becomes one folder below the data directory. Without a
    // test to take it from, or when it would reach outside (a separator, ".."),
    // the data directory itself is the answer and nothing more is created.
    if (!haveProject || !CPaths::IsSafeComponent(project))
        return m_strDataPath;

    const QString path = m_strDataPath + QLatin1Char('/') + project;
    if (name.isEmpty())
        CAtomicWrite::MakeDir(path);
    return path;
}

int CDoc::WriteCustomGuiFan(int kind, CSetData& plan)
{
    const int custom = WriteCustomGuiFan(kind, plan.m_nQuick, plan.m_nJiaZaiTime, plan.m_nXieZaiTime,
                                         plan.m_fWenDown, plan.m_nWenCiShu, plan.m_nWenTime, plan.m_nXieTime,
                                         plan.m_nXieLastTime, plan.m_nJiTime);
    if (custom < 0)
        return -1;
    plan.m_nGuiFan = custom;
    plan.m_bCustomGuiFan = true;
    return custom;
}
