#pragma once

#include "Data_Struct.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <atomic>

// Working memory of a running test, shared by its acquisition thread, its bus
// exchanges and the main window. Never stored in the settings file; the test
// file keeps only a few of its fields. The handshake fields (requests, reports,
// answers) are atomics: each is set by one side and cleared by the other, and
// the side that acts on a request takes it with exchange(false), so a request
// set between a read and a clear is never lost.
class CExpParaTmp
{
public:
    enum
    {
        CHANNELS = 16
    };

    CExpParaTmp()
    {
        m_bConnected = false;
        m_bRun0 = false;
        m_bNextStep = false;
        m_bNextData = false;
        m_bStartInit = false;
        m_bJiaZai = true;
        m_fTarget = 200;
        m_fCurJi = 0;
        m_nRun1 = 0;
        m_nRun2 = 0;
        m_nPause1 = 0;
        m_nPause2 = 0;
        m_nMsgAnswer = -1;
        for (std::atomic<bool>& b : m_bRunFlag)
            b = false;
        m_bRunFlag2 = false;
        for (int k = 0; k < CHANNELS; ++k) {
            m_bSense[k] = false;
            m_nRun3[k] = 0;
            m_nRun4[k] = 0;
            m_bAdjust[k] = false;
            m_nRun6[k] = 0;
            m_fRefRun[k] = 0;
            for (int& v : m_nTiaoBiao[k])
                v = -6666;
            m_nRun14[k] = 0;
            m_fNoValue[k] = -6666;
            m_nRun21[k] = 0;
            // Filled from the stored copy before use; zero keeps it defined.
            m_fBaseBak[k] = 0;
        }
        m_nSense1 = 0;
        m_nSense2 = 0;
        m_bTiaoBiaoState = false;
        m_bTiaoBiao = false;
        m_nXieChoice = 1;
        m_bPumpOK = false;
        for (std::atomic<bool>& b : m_bFlags)
            b = false;
        for (int k = 0; k < 20; ++k) {
            m_bRun7[k] = false;
            m_nRun8[k] = 0;
            m_bRun18[k] = false;
            m_nFanXiang[k] = 6666;
        }
        m_nRun9 = 0;
        m_nRun10 = 0;
        m_bRun11 = false;
        m_bRun12 = false;
        m_bRun13 = false;
        m_nRun15 = 0;
        m_fRun16 = -1;
        m_fRun17 = -1;
        for (bool& b : m_bSenseOpt)
            b = false;
        m_nSense3 = 0;
        m_nSense4 = 0;
        m_nSense5 = 0;
        m_nSense6 = 0;
        m_nCurXie = 0;
        m_nXieStep = 0;
        m_nXieCount = 0;
        m_nXieNum = 0;
        m_bPause = false;
        for (float& f : m_fRun19)
            f = -1;
        m_nRun20 = 0;
        m_nYaLiZero = 0;
        m_bLinkErr = false;
        m_bRecoverBase = false;
        m_bLinkErr2 = false;
        for (std::atomic<int>& v : m_nBattery)
            v = -1;
        m_bLinkErr3 = false;
        m_nRun22 = 0;
        m_nRun23 = 0;
    }

    // The named handshake flags alias entries of m_bFlags, so the working state
    // is not copyable (a copy would alias the original's flags).
    CExpParaTmp(const CExpParaTmp&) = delete;
    CExpParaTmp& operator=(const CExpParaTmp&) = delete;

    // Indexes into m_bFlags.
    enum
    {
        FLAG_MAXLIMITCHANGED = 2, // a set-up changed the pressure over-limit value
        FLAG_YALIMAX = 3,         // the over-limit question is open
        FLAG_SENSORADJUST = 4,
        FLAG_XIEZAIOPEN = 10, // the unloading confirmation is open
        FLAG_NEWJI = 13       // a new level began
    };

    std::atomic<bool> m_bConnected;
    std::atomic<bool> m_bRun0;
    std::atomic<bool> m_bNextStep;
    std::atomic<bool> m_bNextData;
    std::atomic<bool> m_bStartInit;
    bool m_bJiaZai;
    float m_fTarget;
    float m_fCurJi;
    int m_nRun1;
    int m_nRun2;
    QDateTime m_tmStart;
    QDateTime m_tmJi;
    int m_nPause1;
    int m_nPause2;
    std::atomic<int> m_nMsgAnswer;
    std::atomic<bool> m_bRunFlag[7];
    std::atomic<bool> m_bRunFlag2;
    bool m_bSense[CHANNELS];
    int m_nRun3[CHANNELS];
    int m_nRun4[CHANNELS];
    int m_nSense1;
    int m_nSense2;
    bool m_bAdjust[CHANNELS];
    int m_nRun6[CHANNELS];
    std::atomic<bool> m_bTiaoBiaoState;
    std::atomic<bool> m_bTiaoBiao;
    float m_fRefRun[CHANNELS];
    std::atomic<int> m_nXieChoice;
    std::atomic<bool> m_bPumpOK;
    std::atomic<bool> m_bFlags[15];
    std::atomic<bool>& m_bMaxLimitChanged = m_bFlags[FLAG_MAXLIMITCHANGED];
    std::atomic<bool>& m_bYaLiMax = m_bFlags[FLAG_YALIMAX];
    std::atomic<bool>& m_bNewJi = m_bFlags[FLAG_NEWJI];
    bool m_bRun7[20];
    int m_nRun8[20];
    int m_nRun9;
    int m_nRun10;
    std::atomic<bool> m_bRun11;
    QVector<Data_Struct> m_vecRaw;
    QVector<float> m_vecF1;
    QVector<float> m_vecF2;
    std::atomic<bool> m_bRun12;
    std::atomic<bool> m_bRun13;
    int m_nTiaoBiao[CHANNELS][5];
    int m_nRun14[CHANNELS];
    float m_fNoValue[CHANNELS];
    int m_nRun15;
    float m_fRun16;
    float m_fRun17;
    bool m_bRun18[20];
    bool m_bSenseOpt[4];
    int m_nFanXiang[20];
    int m_nSense3;
    int m_nSense4;
    int m_nSense5;
    int m_nSense6;
    int m_nCurXie;
    int m_nXieStep;
    int m_nXieCount;
    int m_nXieNum;
    std::atomic<bool> m_bPause;
    float m_fRun19[10];
    int m_nRun20;
    // Force zero correction (kN), subtracted from every force-sensor load;
    // the test file keeps it in whole kN.
    float m_nYaLiZero;
    std::atomic<bool> m_bLinkErr;
    std::atomic<bool> m_bRecoverBase;
    std::atomic<bool> m_bLinkErr2;
    int m_nRun21[CHANNELS];
    float m_fBaseBak[CHANNELS];
    std::atomic<int> m_nBattery[4]; // the bus threads write, the window's tick reads
    std::atomic<bool> m_bLinkErr3;
    int m_nRun22;
    int m_nRun23;
    // An upload status text reported a failure; the window's tick turns it
    // into one beep and clears it (GUI thread only).
    bool m_bGprsAlarm = false;
    QString m_strRun1;
    QString m_strRun2;
    QString m_strChannel[CHANNELS];
};
