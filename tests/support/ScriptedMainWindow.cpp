/*
 * Plays the window's part for up to three tests, held in slots 0 to 2 by their m_nID. Attach wires
 * a test's signals as queued calls, so the slots run when this object's thread handles its events.
 * Some slots act at once; the scripted answers go through Later into m_due and run only when
 * RunDue is called. Answers that touch a test look it up again by slot, since it may have been
 * detached meanwhile. The button methods and Tick are called directly and work on the same flags
 * and state words.
 */
#include "ScriptedMainWindow.h"

#include "CClock.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "QueryThread.h"

CScriptedMainWindow::CScriptedMainWindow(QObject* parent) : QObject(parent) {}

CScriptedMainWindow::~CScriptedMainWindow()
{
    // Detach reads m_nID through the pointer, so an attached test must outlive this object or be
    // detached before it is deleted.
    for (CZEVExp* t : m_tests)
        if (t)
            Detach(t);
}

CZEVExp* CScriptedMainWindow::Test(int slot) const
{
    return slot >= 0 && slot < 3 ? m_tests[slot] : nullptr;
}

void CScriptedMainWindow::Attach(CZEVExp* exp)
{
    if (!exp || exp->m_nID < 0 || exp->m_nID > 2)
        return;
    // Clears the slot whichever test holds it, so attaching twice does not deliver each signal
    // twice.
    Detach(exp);
    const int slot = exp->m_nID;
    m_tests[slot] = exp;
    // The connections belong to this thread object; one put in its place later would need a new
    // Attach.
    QueryThread* q = exp->m_pQueryThread;
    CThreadStates* h = &exp->m_ThreadStates;
    auto& c = m_connections[slot];
    const auto queued = Qt::QueuedConnection;
    c << connect(q, &QueryThread::UpdateDataToView, this, &CScriptedMainWindow::UpdateDataToView, queued);
    c << connect(q, &QueryThread::SetShowExpStates, this, &CScriptedMainWindow::UpdateShowExpStates, queued);
    c << connect(q, &QueryThread::SetMessageBox, this, &CScriptedMainWindow::OnMessageBox, queued);
    c << connect(q, &QueryThread::SetEnterXieZai, this, &CScriptedMainWindow::OnEnterXieZai, queued);
    c << connect(q, &QueryThread::SetYaLiMax, this, &CScriptedMainWindow::OnYaLiMax, queued);
    c << connect(q, &QueryThread::SetLog, this, &CScriptedMainWindow::OnLog, queued);
    c << connect(q, &QueryThread::SetPumpStates, this, &CScriptedMainWindow::OnPumpStates, queued);
    c << connect(h, &CThreadStates::SetExpState, this, &CScriptedMainWindow::UpdateExpState, queued);
    c << connect(h, &CThreadStates::SetSensorLost, this, &CScriptedMainWindow::UpdateSensorLost, queued);
    c << connect(h, &CThreadStates::SetSensorAdjust, this, &CScriptedMainWindow::UpdateSensorAdjust, queued);
    c << connect(h, &CThreadStates::SetBattery, this, &CScriptedMainWindow::UpdateBattery, queued);
}

void CScriptedMainWindow::Detach(CZEVExp* exp)
{
    if (!exp || exp->m_nID < 0 || exp->m_nID > 2)
        return;
    const int slot = exp->m_nID;
    // Disconnecting does not recall queued calls already posted, so the slots must still cope with
    // Test() returning null.
    for (const auto& c : m_connections[slot])
        disconnect(c);
    m_connections[slot].clear();
    m_tests[slot] = nullptr;
}

void CScriptedMainWindow::Later(std::function<void()> fn)
{
    // With the clock at 5000 and a delay of 300 the answer is due at 5300. A delay of 0 still
    // waits for the next RunDue.
    m_due.append({ZevMsecs() + m_script.answerDelayMs, std::move(fn)});
}

qint64 CScriptedMainWindow::NextDue() const
{
    // The list is in order of noting, not of time, because the delay may change between answers;
    // hence the full search.
    qint64 first = -1;
    for (const Due& d : m_due)
        if (first < 0 || d.at < first)
            first = d.at;
    return first;
}

void CScriptedMainWindow::RunDue()
{
    const qint64 now = ZevMsecs();
    // An answer may schedule further answers: take the due ones out first.
    QVector<Due> due;
    // The index stays put after a removal, as the next entry has moved into its place. At 500,
    // entries due at 400, 600 and 500 give 400 and 500 to run and leave 600.
    for (int i = 0; i < m_due.size();) {
        if (m_due[i].at <= now) {
            due.append(m_due[i]);
            m_due.removeAt(i);
        } else {
            ++i;
        }
    }
    for (const Due& d : due)
        d.fn();
}

// ---- buttons ----

void CScriptedMainWindow::StartTest(int slot)
{
    CZEVExp* t = Test(slot);
    if (!t)
        return;
    t->m_pQueryThread->Start();
    CThreadStates& h = t->m_ThreadStates;
    // Only 259 leads to 260; any other word, even one left by an earlier run, becomes 261.
    h.SetState(CThreadStates::KIND_EXP, h.GetState(CThreadStates::KIND_EXP) == 259 ? 260 : 261, false);
    h.SetState(CThreadStates::KIND_RUN, 290, true);
}

void CScriptedMainWindow::PauseTest(int slot)
{
    CZEVExp* t = Test(slot);
    if (!t)
        return;
    t->m_ExpParaTmp.m_bPause = true;
    t->m_pQueryThread->Pause();
    t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
}

void CScriptedMainWindow::ContinueTest(int slot)
{
    CZEVExp* t = Test(slot);
    if (!t)
        return;
    t->m_pQueryThread->Continue();
    t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
}

void CScriptedMainWindow::FinishTest(int slot)
{
    CZEVExp* t = Test(slot);
    if (!t)
        return;
    // Neither state word is changed here.
    t->m_ExpParaTmp.m_bPause = true;
    t->m_pQueryThread->Finish();
}

// ---- tick ----

void CScriptedMainWindow::Tick()
{
    ++m_nTicks;
    // Written on every tick, so a value set elsewhere lasts only until the next one.
    gbUserContorl = m_script.userActive;
    for (CZEVExp* t : m_tests) {
        if (!t)
            continue;
        CExpParaTmp& w = t->m_ExpParaTmp;
        const int id = t->m_nID;
        auto warn = [&](int type, int count) {
            if (onWarning)
                onWarning(id, type, count);
        };
        // Tick flags of the loading path: [0] [1] pump time-out, [2] uneven
        // settlement, [3] settlement over limit, [4] next-level question
        // pending, [5] stage change.
        if ((w.m_bRunFlag[0] || w.m_bRunFlag[1]) && t->m_ExpPara.m_bProtect)
            warn(2, 3);
        // Flags 0 to 4 are only read here, so their warnings repeat on each tick until something
        // else clears them.
        if (w.m_bRunFlag[2])
            warn(1, 3);
        if (w.m_bRunFlag[3])
            warn(0, 3);
        if (w.m_bRunFlag[4])
            warn(101, 3);
        // Reading and clearing in one step gives one warning per change and loses none set in
        // between.
        if (w.m_bRunFlag[5].exchange(false))
            warn(101, 1);
        if (w.m_bNewJi.exchange(false))
            warn(103, 1);
        const int run = t->m_ThreadStates.GetState(CThreadStates::KIND_RUN);
        // The first test keeps the modulo from dividing by zero. With saveEvery 5, ticks 5, 10 and
        // 15 save, if the run word is 290 or 291.
        if (m_script.saveEvery > 0 && m_nTicks % m_script.saveEvery == 0 && (run == 290 || run == 291))
            t->SaveFile(false);
    }
}

// ---- slots ----

void CScriptedMainWindow::UpdateDataToView(int, bool) {}

void CScriptedMainWindow::UpdateShowExpStates(int id, int code)
{
    // Codes above 19 are shown as 19, so 25 becomes 19; lower ones pass unchanged.
    if (id >= 0 && id < 3)
        m_nShownState[id] = code > 19 ? 19 : code;
}

void CScriptedMainWindow::OnMessageBox(int id, QString msg, int type)
{
    if (id >= 0 && id < 3)
        m_strLastMessage[id] = msg;
    if (type == 1) {
        ++m_nQuestions;
        // Left unanswered, the question still counts, and flag 4 stays as it is, so Tick goes on
        // warning while it is set.
        if (!m_script.questionOk)
            return;
        Later([this, id] {
            CZEVExp* t = Test(id);
            if (!t)
                return;
            // Cleared before Continue, so the resumed thread does not find the old question still
            // pending.
            t->m_ExpParaTmp.m_bRunFlag[4] = false;
            t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
            t->m_pQueryThread->Continue();
        });
    } else if (type == 102) {
        Later([this, id, msg] {
            if (onManualPrompt)
                onManualPrompt(id, msg);
        });
    }
}

void CScriptedMainWindow::OnEnterXieZai(int id)
{
    ++m_nXieZaiAsked;
    // Copied now, so changing the script during the delay does not alter this answer.
    const int answer = m_script.xieZaiAnswer;
    Later([this, id, answer] {
        CZEVExp* t = Test(id);
        if (!t)
            return;
        if (answer < 0) {
            t->m_pQueryThread->Finish();
            return;
        }
        // Stored before Continue, so the thread has the mode when it resumes.
        t->m_ExpParaTmp.m_nXieChoice = answer;
        t->fnAddLog(0, answer ? tr("自动卸载!") : tr("手动卸载!"), 0, 0);
        t->m_pQueryThread->Continue();
        t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
    });
}

void CScriptedMainWindow::OnYaLiMax(int id)
{
    CZEVExp* t = Test(id);
    if (!t)
        return;
    // The pause is immediate; only the decision to go on waits for the scripted delay.
    t->m_pQueryThread->Pause();
    t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
    t->fnAddLog(0, tr("暂停试验"), 0, 0);
    if (!m_script.yaLiMaxContinue)
        return;
    Later([this, id] {
        CZEVExp* x = Test(id);
        if (!x)
            return;
        x->fnAddLog(0, tr("继续试验"), 0, 0);
        x->m_ExpParaTmp.m_bFlags[0] = false;
        x->m_pQueryThread->Continue();
        x->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 290, true);
    });
}

void CScriptedMainWindow::OnLog(int id, QString key, float a, float b)
{
    if (CZEVExp* t = Test(id))
        t->fnAddLog(5, key, a, b);
}

void CScriptedMainWindow::OnPumpStates(int id, bool)
{
    // Checked when the prompt arrives, not when the answer falls due.
    if (!m_script.pumpConfirm)
        return;
    Later([this, id] {
        CZEVExp* t = Test(id);
        if (!t)
            return;
        t->m_ExpParaTmp.m_bPumpOK = true;
        t->m_pQueryThread->Continue();
    });
}

void CScriptedMainWindow::UpdateExpState()
{
    if (!m_script.closeEndedTests)
        return;
    // The signal names no test, so all slots are looked through.
    for (CZEVExp* t : m_tests) {
        if (!t)
            continue;
        if (t->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 262)
            t->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 263, false);
    }
}

void CScriptedMainWindow::UpdateSensorLost(int id, int paraA, int)
{
    // Other values of paraA are ignored. For -1 only the run word changes; the thread is not told
    // to pause.
    if (paraA != -1)
        return;
    if (CZEVExp* t = Test(id))
        t->m_ThreadStates.SetState(CThreadStates::KIND_RUN, 291, true);
}

void CScriptedMainWindow::UpdateSensorAdjust(int, int) {}

void CScriptedMainWindow::UpdateBattery(int, int) {}
