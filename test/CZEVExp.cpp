/*
 * Builds, resets and destroys a test, shares it through the slot array, and answers questions
 * about its gauges, cycle and oil pressure. Readings and log entries enter m_Data here under the
 * data lock, while slots and alarm sounds have a lock of their own. In a recovery, fnAddDataBoth
 * puts stored displacements in place of the incoming ones until GetRecoverBasev turns the stored
 * values into new references and ends that substitution.
 */
#include "CZEVExp.h"

#include "CAtomicWrite.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>

#include <cstring>

CZEVExp* pZEVExp[3] = {nullptr, nullptr, nullptr};

namespace {
// Guards the slot array and m_SetBeep against the warning player, see
// CZEVExp::PutInSlot. Constant-initialised like the pointers below.
QBasicMutex gSlotLock;

// Plain pointers, constant-initialised: the layers register before main.
CZEVExp::ThreadHooks gAcquisitionHooks = {nullptr, nullptr};
CAcqLoop* (*gLoopOf)(QueryThread*) = nullptr;
CZEVExp::ThreadHooks gUploadHooks = {nullptr, nullptr};
} // namespace

// The constructor is what calls attach, so a test built before this registration is not given its
// thread by it afterwards.
void CZEVExp::SetAcquisitionHooks(ThreadHooks hooks, CAcqLoop* (*loopOf)(QueryThread*))
{
    gAcquisitionHooks = hooks;
    gLoopOf = loopOf;
}

void CZEVExp::SetUploadHooks(ThreadHooks hooks)
{
    gUploadHooks = hooks;
}

CZEVExp* CZEVExp::PutInSlot(int slot, CZEVExp* test)
{
    // Nothing is stored for a bad slot. The caller gets its own test back and still owns it.
    if (slot < 0 || slot > 2)
        return test;
    QMutexLocker lock(&gSlotLock);
    CZEVExp* old = pZEVExp[slot];
    pZEVExp[slot] = test;
    return old;
}

bool CZEVExp::CopySlotSounds(int slot, CSetBeep& sounds)
{
    if (slot < 0 || slot > 2)
        return false;
    QMutexLocker lock(&gSlotLock);
    const CZEVExp* test = pZEVExp[slot];
    if (!test)
        return false;
    // Copied while the lock is held: once it is released, the test may leave its slot and be
    // deleted.
    sounds = test->m_SetBeep;
    return true;
}

void CZEVExp::SetSounds(const CSetBeep& sounds)
{
    QMutexLocker lock(&gSlotLock);
    m_SetBeep = sounds;
}

CAcqLoop* CZEVExp::AcqLoop() const
{
    // Needs both the thread and the registered lookup; without either one the answer is null.
    return m_pQueryThread && gLoopOf ? gLoopOf(m_pQueryThread) : nullptr;
}

CZEVExp::CZEVExp(int slot)
    : m_nID(slot), m_byAddr(3), m_fYuYaLoad(0), m_nYuYaTime(0), m_nYuYaSpare(0), m_nYuYaBuZaiTime(0),
      m_ThreadStates(nullptr), m_pQueryThread(nullptr), m_pGPRSWorkThread(nullptr), m_nInspectionType(0),
      m_nUpData(-1), m_nUpLog(-1), m_nGprsResume(0), m_nGprsEnd(0), m_bGprsEndDone(false),
      m_bGprsResumeUp(false), m_nGprsMode(0), m_nGprsHeadMode(0), m_nP7Minutes(0), m_nP7Base(0),
      m_nP7Level(0), m_nP8Level(0), m_byP8Built(0), m_byP8Sent(0), m_nTSAddress(-1), m_bRecover(false),
      m_bRecoverFirst(true), m_bUpOption(false), m_bUseStore(false), m_nLastReply(0), m_bSimulate(false),
      m_nJiRecord(-1)
{
    // Shared by all tests and counted up atomically, so outcome ids start at 1 and a later test in
    // the same slot gets a different one.
    static std::atomic<quint64> s_tests{0};
    m_pSaveOutcome = std::make_shared<CSaveOutcome>(++s_tests);
    for (float& f : m_fStoreValue)
        f = 0;
    std::memset(m_byLastReply, 0, sizeof(m_byLastReply));

    CDoc::AttachTestSlots();
    SetDefault();
    m_ThreadStates.SetDefault();

    // Attached only after the records and state words have their start values, because the hook
    // receives the test itself.
    if (gAcquisitionHooks.attach)
        gAcquisitionHooks.attach(this);
    if (gUploadHooks.attach)
        gUploadHooks.attach(this);

    m_nJiRecord = -1;
    m_strCapture.clear();
}

CZEVExp::~CZEVExp()
{
    // The owner has finished and waited for both threads; the thread objects
    // only wait once more before they go.
    if (m_pQueryThread && gAcquisitionHooks.detach)
        gAcquisitionHooks.detach(this);
    if (m_pGPRSWorkThread && gUploadHooks.detach)
        gUploadHooks.detach(this);
}

QString CZEVExp::PileNumber()
{
    QMutexLocker lock(&m_DataMutex);
    return m_SetInit.m_strPile;
}

void CZEVExp::SetDefault()
{
    {
        // The block ends the data lock before SetSounds takes the slot lock further down.
        QMutexLocker lock(&m_DataMutex);
        // Assigning an empty vector only lets go of the old block; a file image that shares it
        // keeps its readings.
        m_Data.m_vecData = QVector<Data_Struct>();
        m_Data.m_vecLog = QVector<Log_Struct>();
    }
    m_strExpState = QCoreApplication::translate("CZEVExp", "试验未开始");
    m_strWarnState.clear();
    m_strGPRSState = QCoreApplication::translate("CZEVExp", "传输未开始");

    m_nUpData = -1;
    m_nUpLog = -1;
    m_nGprsResume = 0;
    m_nGprsEnd = 0;
    m_bGprsEndDone = false;
    m_bGprsResumeUp = false;
    m_strGprsLastTime.clear();
    m_nGprsMode = 0;
    m_nGprsHeadMode = 0;
    m_nP7Minutes = 0;
    m_nP7Base = 0;
    m_nP7Level = 0;
    m_nP8Level = 0;
    m_byP8Built = 0;
    m_byP8Sent = 0;
    m_nInspectionType = 0;
    m_nTSAddress = -1;

    m_bRecover = false;
    m_bRecoverFirst = true;
    m_bUpOption = false;
    m_bUseStore = false;

    static const int kBeepTime[CSetBeep::ENTRIES] = {300, 500, 600, 800, 1000};
    // Edited in a copy and put back in one piece by SetSounds, so the warning player cannot read a
    // half-changed set. Fields other than frequency and time keep their values.
    CSetBeep sounds = m_SetBeep;
    for (int k = 0; k < CSetBeep::ENTRIES; ++k) {
        sounds.m_Entry[k].m_nFreq = 3000;
        sounds.m_Entry[k].m_nTime = kBeepTime[k];
    }
    SetSounds(sounds);
}

// For kinds 3 and 10 the used channels are split by m_nYongTu, and the result is 1 only when both
// groups have a member. Used channels with 1, 1, 0 and 2 give groupOne 2, groupZero 1 and result
// 1; the 2 is not counted. For other kinds all used channels fall into one group and the result is
// 0.
int CZEVExp::JudgeSensorUp(int& groupOne, int& groupZero)
{
    groupOne = 0;
    groupZero = 0;
    QMutexLocker lock(&m_SensorFlagsMutex);
    const int kind = m_SetInit.m_nExpType;
    // Held to 0-16 so that the loops stay inside the per-channel arrays whatever SENSORNUM is.
    const int channels = qBound(0, SENSORNUM, (int)CHANNELS);
    if (kind == 3 || kind == 10) {
        for (int i = 0; i < channels; ++i) {
            if (!m_SetSensor.m_bUsed[i])
                continue;
            if (m_SetSensor.m_nYongTu[i] == 1)
                ++groupOne;
            else if (m_SetSensor.m_nYongTu[i] == 0)
                ++groupZero;
        }
        return (groupOne != 0 && groupZero != 0) ? 1 : 0;
    }
    for (int i = 0; i < channels; ++i) {
        if (!m_SetSensor.m_bUsed[i])
            continue;
        if (kind == 1 || kind == 2)
            ++groupZero;
        else
            ++groupOne;
    }
    return 0;
}

int CZEVExp::JudgeSensorUp()
{
    int groupOne = 0;
    int groupZero = 0;
    return JudgeSensorUp(groupOne, groupZero);
}

// Counts the used pile-top gauges, which JudgeSensorUp leaves out. For a kind other than 3 both
// count and result are 0.
int CZEVExp::JudgeSenSorTop(int& count)
{
    count = 0;
    if (m_SetInit.m_nExpType != 3)
        return 0;
    QMutexLocker lock(&m_SensorFlagsMutex);
    const int channels = qBound(0, SENSORNUM, (int)CHANNELS);
    for (int i = 0; i < channels; ++i) {
        if (m_SetSensor.m_bUsed[i] && m_SetSensor.m_nYongTu[i] == 2)
            ++count;
    }
    return count > 0 ? 1 : 0;
}

// Gives the cycle mode plus one, which leaves 0 free for a test of another kind or a mode outside
// 0-1.
int CZEVExp::JudgeCycle()
{
    if (m_SetInit.m_nExpType != 10)
        return 0;
    switch (m_SetData.m_nCycleMode) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return 0;
    }
}

int CZEVExp::IsHideZero()
{
    const int kind = m_SetInit.m_nExpType;
    if (kind != 0 && kind != 1 && kind != 4 && kind != 5 && kind != 6)
        return 0;
    // Empty for a kind or standard index outside the catalogue.
    const QString code = gCtrlInfo.GetGuiFanCode(kind, m_SetData.m_nGuiFan);
    // A substring match, so a code with more text around this number counts as well; an empty code
    // gives 0.
    return code.contains(QStringLiteral("DBJ15-60-2008"), Qt::CaseSensitive) ? 1 : 0;
}

// Linear conversion held between 0 and the jack's maximum. With m_fA 0.5, m_fB 1 and a maximum of
// 50, a load of 100 gives 51 and is cut to 50.
float CZEVExp::GetYouYa(float load)
{
    const CSetConversion& conv = m_SetData.m_conv;
    float p = load * conv.m_fA + conv.m_fB;
    if (p > conv.m_fMaxYouYa)
        p = conv.m_fMaxYouYa;
    // Catches negative results as well as tiny ones, so a negative m_fB cannot lead to a pressure
    // below zero.
    if ((double)p < 1e-6)
        return 0;
    return p;
}

int CZEVExp::GetRecoverBasev(const bool* enabled, float* base)
{
    for (int i = 0; i < CHANNELS; ++i) {
        // A pending backup overrides the caller's base, and the caller's array is changed with it.
        if (m_ExpParaTmp.m_bRecoverBase)
            base[i] = m_ExpParaTmp.m_fBaseBak[i];
        m_ExpPara.m_fBase[i] = base[i];
    }
    // Both flags are spent here, before the check for an empty store, so they are cleared even
    // when the result is 0. The references stay untouched in that case.
    m_bUseStore = false;
    m_ExpParaTmp.m_bRecoverBase = false;
    {
        QMutexLocker lock(&m_DataMutex);
        if (m_Data.m_vecData.isEmpty())
            return 0;
    }
    for (int i = 0; i < CHANNELS; ++i) {
        if (!enabled[i])
            continue;
        // The new reference lets the channel carry on from its stored displacement. With base 10,
        // stored value 3.5 and offset 0.5, d is 3, so the reference is 7, or 13 when flipped.
        const float d = m_fStoreValue[i] - m_SetSensor.m_fOffset[i];
        // The two direction switches cancel out: the sign turns only when exactly one of them is
        // set.
        const bool flipped = m_SetSensor.m_bFangXiang[i] != (m_ExpParaTmp.m_nFanXiang[i] != 0);
        m_ExpPara.m_fRef[i] = flipped ? base[i] + d : base[i] - d;
        m_ExpPara.m_fBase[i] = base[i];
    }
    return 1;
}

int CZEVExp::fnAddDataBoth(bool* bExist, Data_Struct reading, bool record)
{
    QMutexLocker lock(&m_DataMutex);
    // Both flags must be set. The reading came by value, so only this copy gets the stored
    // displacements and the caller's reading stays as it was.
    if (m_bRecover && m_bUseStore) {
        for (int i = 0; i < CHANNELS; ++i)
            reading.fWeiYi[i] = m_fStoreValue[i];
    }
    // Runs with the data lock held and is handed this test, so nothing it calls back may take that
    // lock again.
    m_Data.fnAdddata(bExist, reading, this, record);
    return 1;
}

int CZEVExp::fnAddLog(int kind, QString text, float oldValue, float newValue)
{
    // The log is appended from the GUI, acquisition and upload threads and read
    // under the data lock; the append takes it too. Never call with it held.
    QMutexLocker lock(&m_DataMutex);
    m_Data.AddLog(kind, text, oldValue, newValue);
    return 1;
}

int CZEVExp::fnEndDataBoth()
{
    // Same lock as the appends, so the closing step cannot fall into the middle of one.
    QMutexLocker lock(&m_DataMutex);
    m_Data.fnEndData();
    return 1;
}

int CZEVExp::DeleteBakFile()
{
    // Pile number 102 gives "Pile102_Bak.org".
    const QString name =
        QStringLiteral("Pile") + m_SetInit.m_strPile + QStringLiteral("_Bak") + QStringLiteral(".org");
    // The pile number is typed by the user: a name that would leave the
    // project folder removes nothing.
    if (!CPaths::IsSafeComponent(name))
        return 1;
    const QString path = gCtrlInfo.GetDataPath(m_nID, QString()) + QStringLiteral("/") + name;
    return CAtomicWrite::Remove(path) ? 1 : 0;
}

int CZEVExp::fnCheckXishu(int channel)
{
    Q_UNUSED(channel);
    return 1;
}
