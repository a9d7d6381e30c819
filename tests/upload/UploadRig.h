/*
 * Sets up the surroundings of one upload test, lets the test drive the upload thread, and puts the
 * saved globals back at the end. A test builds an UploadRig, adds readings or log entries, calls
 * Start, waits with RunUntil or Ended, then reads the collected texts and warnings. Signals are
 * handled on the thread that emits them, so what they collect is guarded by m_mutex, while the
 * experiment's tables are guarded by its own m_DataMutex. UploadTexts holds the strings to compare
 * with.
 */
#pragma once

// One test's upload thread against the simulated platform on 127.0.0.1, on
// the virtual clock: the TCP client of the Wi-Fi method (or a given
// transport), the re-join pointed at the platform, the thread's texts and
// alarms collected.

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CSimPlatform.h"
#include "CThreadStates.h"
#include "CVirtualClock.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "TestRoot.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace UploadTexts {
inline QString Red(const QString& t)
{
    return QStringLiteral("<b><font color=red>") + t + QStringLiteral("</font></b>");
}
const QString T1 = QStringLiteral("正发送工程信息,等待服务器端确认……");
const QString T2 = QStringLiteral("工程信息发送成功!");
const QString T4 = QStringLiteral("结束包发送成功!");
const QString T8 = Red(QStringLiteral("服务器无响应,稍候重新发送!"));
const QString T9 = Red(QStringLiteral("服务器无响应,传输中止!"));
const QString T10 = Red(QStringLiteral("服务器端返回包出错,稍候重发送!"));
const QString T16 = QStringLiteral("GPRS已成功结束!");
// The comma in this text is full-width, while T8 to T10 have the ASCII one; an exact comparison
// depends on it.
const QString T17 = Red(QStringLiteral("网络中断，稍候重试!"));
const QString T18 = QStringLiteral("......");
} // namespace UploadTexts

class UploadRig
{
public:
    struct Info
    {
        QString text;
        bool ok;
    };

    explicit UploadRig(int platform, CSimPlatformCore::Style style = CSimPlatformCore::RelayStyle,
                       bool tcp = true)
        : sim(platform, style)
    {
        // The virtual clock goes in first, so that what is built below already runs on it.
        CClock::Set(&clock);
        clock.RegisterCurrent();
        m_saved = myGprsCom;
        myGprsCom = new CMyGPRS;
        m_oldType = gGPRSType;
        m_oldSoft = gSoftwareType;
        m_oldHead = gGPRSHead;
        gGPRSType = 1;
        gSoftwareType = 0;
        gGPRSHead = 0;
        gCtrlInfo.m_nSendMode = 0;
        if (tcp) {
            // The platform must be started before its port is asked for; both the re-join and the
            // client are given that port.
            sim.Start();
            wifi.reset(new CSimPlatformWifi(sim.Port()));
            myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp);
            myGprsCom->InitMyGPRS();
            myGprsCom->SetIPAndPort(QStringLiteral("127.0.0.1"), sim.Port());
            myGprsCom->SetType(1);
        }
        exp.reset(new CZEVExp(0));
        pZEVExp[0] = exp.get();
        exp->m_SetGPRS.m_nProtocol = platform;
        exp->m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV1");
        exp->m_SetGPRS.m_strSerialNo = QStringLiteral("SN0001");
        exp->m_SetInit.m_strProject = QStringLiteral("Prj");
        exp->m_SetInit.m_strPile = QStringLiteral("P7");
        exp->m_nGprsEnd = 1;
        exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
        Wire(exp->m_pGPRSWorkThread);
    }

    // The thread is stopped first, while the experiment, transport and clock it uses still exist.
    // The experiment then goes before the transport, and the clock is removed last because Stop
    // needs it to make time pass.
    ~UploadRig()
    {
        Stop();
        pZEVExp[0] = nullptr;
        exp.reset();
        delete myGprsCom;
        myGprsCom = m_saved;
        gGPRSType = m_oldType;
        gSoftwareType = m_oldSoft;
        gGPRSHead = m_oldHead;
        wifi.reset();
        sim.Stop();
        clock.UnregisterCurrent();
        CClock::Set(nullptr);
    }

    void Wire(GPRSWorkThread* t)
    {
        // A direct connection runs the lambda at once on the emitting thread, so no event loop is
        // needed to collect texts, but the lock is.
        QObject::connect(
            t, &GPRSWorkThread::SetGPRSInfo, t,
            [this](int, QString text, bool ok) {
                QMutexLocker lock(&m_mutex);
                m_infos.append({text, ok});
            },
            Qt::DirectConnection);
        QObject::connect(
            t, &GPRSWorkThread::SetWarning, t,
            [this](int, int type, int count) {
                QMutexLocker lock(&m_mutex);
                // Type and count are packed into one number: type 6 with count 3 becomes 603,
                // which Alarms looks for.
                m_warnings.append(type * 100 + count);
            },
            Qt::DirectConnection);
    }

    GPRSWorkThread* Thread() const { return exp->m_pGPRSWorkThread; }

    void Start()
    {
        // Registered before it starts, so the clock knows the thread from its first moment.
        clock.Register(Thread());
        Thread()->Start();
    }

    // Finishes the thread and runs the clock until it has returned.
    void Stop()
    {
        if (!exp || !Thread()->isRunning())
            return;
        Thread()->Finish();
        RunUntil([this] { return !Thread()->isRunning(); }, 120 * 1000);
        ZevWaitThread(Thread());
    }

    // Checks the condition every 50 ms of clock time and gives up after maxMs. The last check
    // after the loop catches a condition that came true during the final sleep, and also makes a
    // maxMs of 0 a plain test.
    bool RunUntil(const std::function<bool()>& done, qint64 maxMs)
    {
        const qint64 end = ZevMsecs() + maxMs;
        while (ZevMsecs() < end) {
            if (done())
                return true;
            ZevSleep(50);
        }
        return done();
    }
    bool Ended(qint64 maxMs = 600 * 1000)
    {
        return RunUntil([this] { return !Thread()->isRunning(); }, maxMs);
    }

    // Puts the same value in both load fields, under the lock the upload thread's packets also
    // take when copying the tables.
    void AddReading(float load, const QString& time)
    {
        Data_Struct d;
        d.fKongZai = load;
        d.fHeZai = load;
        d.strTime = time;
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_Data.m_vecData.append(d);
    }
    void AddLog(int type, const QString& text)
    {
        Log_Struct l;
        l.nType = type;
        l.strText = text;
        l.strTime = QStringLiteral("2024-03-01 09:00:00");
        QMutexLocker lock(&exp->m_DataMutex);
        exp->m_Data.m_vecLog.append(l);
    }
    int Readings() const
    {
        QMutexLocker lock(&exp->m_DataMutex);
        return exp->m_Data.m_vecData.size();
    }

    // Returns a copy, so the caller can go through it while the thread keeps adding texts. Texts
    // relies on this and takes no lock itself.
    QVector<Info> Infos() const
    {
        QMutexLocker lock(&m_mutex);
        return m_infos;
    }
    QStringList Texts() const
    {
        QStringList t;
        for (const Info& i : Infos())
            t << i.text;
        return t;
    }
    // Upload alarms raised (type 6, three times each).
    int Alarms() const
    {
        QMutexLocker lock(&m_mutex);
        return m_warnings.count(603);
    }
    int OtherWarnings() const
    {
        QMutexLocker lock(&m_mutex);
        return m_warnings.size() - m_warnings.count(603);
    }
    int Word() const { return exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS); }
    int Count(const QString& kind) const { return sim.Kinds().count(kind); }

    TestRoot root;
    CVirtualClock clock;
    CSimPlatform sim;
    std::unique_ptr<CSimPlatformWifi> wifi;
    std::unique_ptr<CZEVExp> exp;

private:
    CMyGPRS* m_saved = nullptr;
    int m_oldType = 0;
    int m_oldSoft = 0;
    int m_oldHead = 0;
    mutable QMutex m_mutex;
    QVector<Info> m_infos;
    QVector<int> m_warnings;
};
