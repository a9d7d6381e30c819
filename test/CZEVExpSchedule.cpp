// The load schedule of a test: next loading and unloading targets and the
// bookkeeping of a new loading level.
#include "CZEVExp.h"

#include "CDoc.h"
#include "CGlobals.h"

#include <cmath>

namespace {
// Positions of the singled-out standards in their kind's list.
const int kKindCompressive = 0;
const int kKindSelfBalanced = 3;
const int kGuiFanDbj15Quick = 2; // "DBJ15-60-2008快速"
const int kGuiFanDgj32 = 3;      // "DGJ32-2012收敛"
// Indexes the self-balanced list, while the two values above index the compressive one, so each is
// tested together with the kind.
const int kGuiFanSelfBalanced4 = 4;
} // namespace

float CZEVExp::GetNextLoad()
{
    const float cur = m_ExpParaTmp.m_fCurJi;
    const float max = m_SetData.m_fMaxLoad;
    const float first = m_SetData.m_fFirstLoad;
    const float step = m_SetData.m_fStep;
    const int kind = m_SetInit.m_nExpType;
    const int guiFan = m_SetData.m_nGuiFan;

    if (m_SetData.m_bZiDingJia) {
        const float* L = m_SetData.m_fZiDingJia;
        float v = 0;
        // Relies on ascending entries: one within 1 of the current load yields its successor, the
        // first one further above is taken itself. With 200, 400, 600, a load of 400.3 gives 600
        // and 300 gives 400.
        for (int k = 0; k < 20; ++k) {
            if ((int)cur == (int)L[k] || std::fabs(cur - L[k]) < 1) {
                v = (float)(int)(k < 19 ? L[k + 1] : L[19]);
                break;
            }
            if ((int)cur < (int)L[k] || L[k] - cur >= 1) {
                v = (float)(int)L[k];
                break;
            }
        }
        const float result = (float)((double)v + 0.00001);
        if (v > (float)(int)max)
            m_ExpParaTmp.m_fCurJi = max;
        return result;
    }

    float next;
    if (kind == kKindCompressive && guiFan == kGuiFanDgj32) {
        // The 2 is slack for a load just short of the switch to single steps. With first 200 and
        // step 100 the limit is 598: 200, 400, 600, 700.
        next = cur < first + 4 * step - 2 ? cur + 2 * step : cur + step;
        if (next > max)
            next = max;
    } else if (kind == kKindCompressive && guiFan == kGuiFanDbj15Quick) {
        // Double steps end earlier here: 200, 400, 500 with the same numbers.
        next = cur < first + 2 * step - 2 ? cur + 2 * step : cur + step;
        if (next > max - 1)
            next = max;
    } else {
        next = cur + step;
        // Snapping within 1 of the maximum avoids a sliver of a last level: 999.5 becomes 1000.
        if (next >= max - 1)
            next = max;
    }
    return (float)((double)next + 0.00001);
}

float CZEVExp::GetNextUnLoad(float cur, float step, int nSteps, int counter)
{
    float next;
    if (m_SetData.m_bZiDingXie) {
        const float* U = m_SetData.m_fZiDingXie;
        next = cur;
        // Entries must descend here: with 800, 600, a load of 1000 gives 800, then 600. If no
        // entry fits, the load stays at cur.
        for (int k = 0; k < 10; ++k) {
            if ((int)U[k] == (int)cur || std::fabs(cur - U[k]) < 1) {
                next = k < 9 ? U[k + 1] : U[9];
                break;
            }
            if ((int)U[k] < (int)cur || cur - U[k] >= 1) {
                next = U[k];
                break;
            }
        }
        if (next < 0)
            next = 0;
    } else if (m_SetInit.m_nExpType == kKindCompressive && m_SetData.m_nGuiFan == kGuiFanDgj32) {
        // These targets ignore cur and step: a loading step of 100 gives 500, 300, then 0.
        if (counter == 1)
            next = 5 * m_SetData.m_fStep;
        else if (counter == 2)
            next = 3 * m_SetData.m_fStep;
        else
            next = 0;
    } else {
        // The last step drops to zero whatever remains: 1000 by 300 in 4 steps gives 700, 400,
        // 100, 0.
        next = counter == nSteps ? 0 : cur - step;
    }
    if ((double)next <= 1.00001)
        return 0;
    return next;
}

// Leaves the step counter alone, so repeated calls return the same target until it is advanced
// elsewhere.
float CZEVExp::GetNextUnLoad()
{
    return GetNextUnLoad((float)m_ExpParaTmp.m_nCurXie, (float)m_ExpParaTmp.m_nXieStep,
                         m_ExpParaTmp.m_nXieNum, m_ExpParaTmp.m_nXieCount);
}

// Without advance the current level starts afresh at an unchanged load.
void CZEVExp::NextJi(bool advance)
{
    m_nJiRecord = -1;
    m_ExpParaTmp.m_bNewJi = true;
    if (advance)
        m_ExpParaTmp.m_fCurJi = GetNextLoad();
    // Must follow the advance, as the holding time depends on the new level.
    if (m_SetInit.m_nExpType == kKindSelfBalanced && m_SetData.m_nGuiFan == kGuiFanSelfBalanced4) {
        // The last level of this standard is held twelve hours, the others one.
        const int t = m_ExpParaTmp.m_fCurJi >= m_SetData.m_fMaxLoad - 1 ? 720 : 60;
        m_SetData.m_nJiTime = t;
        gCtrlInfo.SetGuiFanJiTime(kKindSelfBalanced, kGuiFanSelfBalanced4, 1, t);
    }
}

void CZEVExp::NextJiaHeZai()
{
    m_nJiRecord = -1;
    NextJi(true);
    // Taken after NextJi, so the target is the new level.
    m_ExpParaTmp.m_fTarget = m_ExpParaTmp.m_fCurJi;
    m_ExpParaTmp.m_bJiaZai = true;
}
