#pragma once

// What the whole-test runs share: a loading plan taken from the catalogue, a
// jack conversion that maps 1 kN onto one AD count of the simulated box, the
// stages of a run read back from its readings, the record schedule checks,
// the test file round trip, the main window's recovery of an interrupted test
// and the operator's hand on the pump valve.
#include "AcqHarness.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QDateTime>

#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>

namespace WholeTest {

const char* const kFmt = "yyyy-MM-dd hh:mm:ss";
inline QString End()
{
    return QStringLiteral("恭喜，试验已成功结束!");
}
inline QString JackAuto()
{
    return QStringLiteral("为保护千斤顶，仪器不会继续自动往下卸载，请手动将千斤顶收回!");
}
inline QString JackManual()
{
    return QStringLiteral("为保护千斤顶，请根据现场情况将千斤顶收回!");
}

struct SPlan
{
    int type = 0;
    QString code = QStringLiteral("JGJ106-2014");
    int method = 0; // 1 the quick maintained-load method
    float first = 400;
    float step = 400;
    float max = 1200;
    int xieLevels = 3;
    int loadMode = 1; // automatic loading
};

// The plan of a test as the set-up dialog leaves it: the standard's item
// copied into the loading plan. The jack conversion puts 1 kN on one AD count
// of the box (0.025 MPa per kN on a 60 MPa sensor over 2400 counts); its
// offset of 0.6 count makes the box's set-point, rounded up for loading,
// stand just above each target, as a real pump overshoots a little.
inline bool ApplyPlan(CZEVExp* t, const SPlan& p)
{
    gCtrlInfo.InitFullGuiFan();
    const int index = gCtrlInfo.FindGuiFan(p.type, p.code);
    if (index < 0)
        return false;
    CExpGuiFanItem item;
    if (!gCtrlInfo.GetGuiFanItem(p.type, index, p.method, item))
        return false;
    CSetData& d = t->m_SetData;
    d.m_conv.m_fA = 0.025f;
    d.m_conv.m_fB = 0.015f;
    d.m_conv.m_fChuanQiang = 60;
    d.m_fFirstLoad = p.first;
    d.m_fStep = p.step;
    d.m_fMaxLoad = p.max;
    d.m_nJiNum = int(std::lround(p.max / p.step));
    d.m_nXieJiNum = p.xieLevels;
    d.m_nGuiFan = index;
    d.m_bCustomGuiFan = index == gCtrlInfo.GetCustomGuiFan(p.type);
    d.m_nQuick = p.method;
    for (int k = 0; k < 9; ++k) {
        d.m_nJiaZaiTime[k] = item.m_nJiaZaiTime[k];
        d.m_nXieZaiTime[k] = item.m_nXieZaiTime[k];
    }
    d.m_fWenDown = item.m_fWenDown;
    d.m_nWenCiShu = item.m_nWenCiShu;
    d.m_nWenTime = item.m_nWenTime;
    d.m_nXieTime = item.m_nXieTime;
    d.m_nXieLastTime = item.m_nXieLastTime;
    d.m_nJiTime = item.m_nJiTime;
    t->m_SetInit.m_nExpType = p.type;
    // The test date the set-up leaves: the test file keeps times of day only.
    t->m_SetInit.m_strDate = ZevNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    t->m_ExpPara.m_nLoadMode = p.loadMode;
    // The gauges switched on are the ones chosen for the test (the test file
    // keeps the choice).
    for (int k = 0; k < 16; ++k)
        t->m_ExpPara.m_bSwitch2[k] = t->m_ExpPara.m_bSwitch[k];
    t->m_ExpParaTmp.m_fCurJi = p.first;
    return true;
}

inline QDateTime Time(const Data_Struct& d)
{
    return QDateTime::fromString(d.strTime, QLatin1String(kFmt));
}

// Consecutive readings with the same level load.
struct SStage
{
    float level = 0;
    QVector<Data_Struct> rows;
    QDateTime Start() const { return Time(rows.first()); }
    QDateTime Last() const { return Time(rows.last()); }
    qint64 Offset(int i) const { return Start().secsTo(Time(rows[i])); }
};

inline QVector<SStage> Stages(const QVector<Data_Struct>& r)
{
    QVector<SStage> out;
    for (const Data_Struct& d : r) {
        if (out.isEmpty() || std::fabs(double(out.last().level) - double(d.fKongZai)) >= 0.01) {
            SStage s;
            s.level = d.fKongZai;
            out.append(s);
        }
        out.last().rows.append(d);
    }
    return out;
}

inline int Interval(const int* intervals, int k)
{
    return intervals[qBound(1, k, 9) - 1];
}

// Every record of the stage after its first lies at the schedule: record k
// at the sum of the first k intervals plus the accumulated lateness of the
// cycle, at most `slack` seconds per record (a record is taken at the first
// cycle after it is due).
inline QString CheckSchedule(const SStage& s, const int* intervals, int slack)
{
    for (int i = 1; i < s.rows.size(); ++i) {
        const qint64 gap = Time(s.rows[i - 1]).secsTo(Time(s.rows[i]));
        const qint64 due = qint64(Interval(intervals, i)) * 60;
        if (gap < due || gap > due + slack)
            return QStringLiteral("stage %1 record %2 at %3: %4 s after the one before, due after %5 s")
                .arg(double(s.level))
                .arg(i + 1)
                .arg(s.rows[i].strTime)
                .arg(gap)
                .arg(due);
    }
    return QString();
}

inline int Scheduled(const int* intervals, int records)
{
    int sum = 0;
    for (int j = 1; j < records; ++j)
        sum += Interval(intervals, j);
    return sum;
}

// The fewest records whose schedule reaches the hold time.
inline int RecordsForHold(const int* intervals, int holdMinutes)
{
    int n = 1;
    while (Scheduled(intervals, n) < holdMinutes)
        ++n;
    return n;
}

inline QVector<float> AutoTargets(const SPlan& p)
{
    QVector<float> v;
    const double step = double(p.max) / qMax(p.xieLevels, 1);
    for (int k = 1; k < p.xieLevels; ++k)
        v.append(float(double(p.max) - k * step));
    v.append(0.1f * p.max);
    return v;
}

inline QVector<float> ManualTargets(const SPlan& p)
{
    QVector<float> v = AutoTargets(p);
    v.last() = 0;
    return v;
}

// The log texts of the events of one kind, in order.
inline QStringList LogKeys(const CAcqHarness& h, int slot = 0)
{
    QStringList out;
    for (const CAcqHarness::Event& e : h.Events(CAcqHarness::EV_LOG, slot))
        out.append(e.text);
    return out;
}

// The file keeps the channels of the test; the others read back as no value.
inline bool SameReading(const Data_Struct& a, const Data_Struct& b, const bool* used)
{
    if (a.fKongZai != b.fKongZai || a.strTime != b.strTime || a.fHeZai != b.fHeZai || a.fYouYa != b.fYouYa)
        return false;
    for (int k = 0; k < 16; ++k)
        if (used[k] && a.fWeiYi[k] != b.fWeiYi[k])
            return false;
    return true;
}

// The main window writes the test file of an ended test; a fresh test object
// reads it back. Empty when both agree reading for reading and row for row.
inline QString FileRoundTrip(CZEVExp* t)
{
    if (t->SaveFile(false) != 0)
        return QStringLiteral("the test file was not written");
    const QString path = t->GetFilePath(false, false);
    CZEVExp back(2);
    const int r = back.OpenFile(path, true);
    if (r != 0)
        return QStringLiteral("the reader refused the file: %1").arg(r);
    QVector<Data_Struct> a;
    QVector<Log_Struct> la;
    {
        QMutexLocker l(&t->m_DataMutex);
        a = t->m_Data.m_vecData;
        la = t->m_Data.m_vecLog;
    }
    const QVector<Data_Struct>& b = back.m_Data.m_vecData;
    bool used[16];
    for (int k = 0; k < 16; ++k)
        used[k] = k < SENSORNUM && t->m_ExpPara.m_bSwitch[k];
    if (a.size() != b.size())
        return QStringLiteral("%1 readings written, %2 read").arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i)
        if (!SameReading(a[i], b[i], used)) {
            QString w;
            for (int k = 0; k < 16; ++k)
                w += QStringLiteral(" %1/%2").arg(double(a[i].fWeiYi[k])).arg(double(b[i].fWeiYi[k]));
            return QStringLiteral("reading %1 differs: level %2/%3 time %4/%5 load %6/%7 oil %8/%9 gauges%10")
                .arg(i + 1)
                .arg(double(a[i].fKongZai))
                .arg(double(b[i].fKongZai))
                .arg(a[i].strTime, b[i].strTime)
                .arg(double(a[i].fHeZai))
                .arg(double(b[i].fHeZai))
                .arg(double(a[i].fYouYa))
                .arg(double(b[i].fYouYa))
                .arg(w);
        }
    const QVector<Log_Struct>& lb = back.m_Data.m_vecLog;
    if (la.size() != lb.size())
        return QStringLiteral("%1 log rows written, %2 read").arg(la.size()).arg(lb.size());
    for (int i = 0; i < la.size(); ++i)
        if (la[i].nType != lb[i].nType || la[i].strText != lb[i].strText || la[i].strTime != lb[i].strTime ||
            la[i].fOld != lb[i].fOld || la[i].fNew != lb[i].fNew)
            return QStringLiteral("log row %1 differs").arg(i + 1);
    if (back.m_SetData.m_fMaxLoad != t->m_SetData.m_fMaxLoad ||
        back.m_SetData.m_nXieJiNum != t->m_SetData.m_nXieJiNum ||
        back.m_SetInit.m_nExpType != t->m_SetInit.m_nExpType)
        return QStringLiteral("the plan read back differs");
    return QString();
}

// A power cut: the test file as the tick saved it last is all that is left.
// The dying thread is ended without a stop command (the box keeps its load,
// as a jack does), the file is read back into the test as the main window's
// recovery does, and the test is started again.
inline bool KillAndRecover(CAcqHarness& h, int slot = 0)
{
    CZEVExp* t = h.Exp(slot);
    if (t->SaveFile(false) != 0)
        return false;
    const QString path = t->GetFilePath(false, false);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray saved = f.readAll();
    f.close();

    QueryThread* old = h.Thread(slot);
    old->Finish();
    if (!h.RunUntilEnded(slot, 10 * 60 * 1000))
        return false;
    // The end of the dead run wrote nothing the file does not hold.
    QFile w(path);
    if (!w.open(QIODevice::WriteOnly | QIODevice::Truncate) || w.write(saved) != saved.size())
        return false;
    w.close();

    auto* fresh = new QueryThread;
    h.ReplaceThread(slot, fresh);
    if (t->OpenFile(path, true) != 0)
        return false;
    {
        QMutexLocker l(&t->m_DataMutex);
        t->m_Data.ExtractData(t);
    }
    CThreadStates& hub = t->m_ThreadStates;
    hub.SetState(CThreadStates::KIND_EXP, 259, true);
    hub.SetState(CThreadStates::KIND_RUN, 288, false);
    t->m_bRecover = true;
    t->m_bRecoverFirst = true;
    // The stored base values are the references the file keeps.
    for (int k = 0; k < 16; ++k)
        t->m_ExpParaTmp.m_fBaseBak[k] = t->m_ExpPara.m_fRef[k];
    QVector<Data_Struct> r;
    {
        QMutexLocker l(&t->m_DataMutex);
        r = t->m_Data.m_vecData;
    }
    if (r.isEmpty())
        return false;
    CExpParaTmp& w2 = t->m_ExpParaTmp;
    w2.m_fTarget = r.last().fKongZai;
    w2.m_fCurJi = r.last().fKongZai;
    w2.m_bRun0 = false;
    for (int i = r.size() - 1; i > 0; --i) {
        const double d = double(r[i - 1].fKongZai) - double(r[i].fKongZai);
        if (std::fabs(d) > 0.1) {
            w2.m_bRun0 = d > 0;
            break;
        }
    }
    t->fnAddLog(0, QStringLiteral("恢复试验数据"), 0, 0);
    h.Start(slot);
    return true;
}

// The operator opens the pump's return valve by hand.
inline void OpenValve(CAcqHarness& h, int slot = 0)
{
    unsigned char buf[64];
    int len = 0;
    CZEVExp* t = h.Exp(slot);
    if (m_myPack.PackMSG(t->m_byAddr, buf, len, CMyPack::CMD_UNLOAD, t->m_ExpPara.m_nControlMode) != 1)
        return;
    h.Field().Handle(QByteArray(reinterpret_cast<const char*>(buf), len), ZevMsecs());
}

} // namespace WholeTest
