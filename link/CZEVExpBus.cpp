// The test's bus exchanges with its data box and control box, and the
// post-processing of a full reading into settlements.
//
// Lock order: the document's bus lock is held for a whole exchange; the debug
// log takes its own lock inside (bus -> log is the one nesting allowed), and
// the test's data lock is only taken as a leaf (nothing else is locked while
// it is held). No exchange calls another locking exchange while it holds the
// bus lock: the combined ones (myCombo(), myComboSensorSet(), SendInit) call
// their parts one after the other.
#include "CZEVExp.h"

#include "CAcqLoop.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "QCom.h"
#include "WarnThread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <cmath>

namespace {

const int kReplyWaitMs = 5000;
const int kBufSize = 300;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CZEVExp", text);
}

QString Hex(const unsigned char* bytes, int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QString::asprintf("%02X ", bytes[i]);
    return text;
}

int Trunc(double v)
{
    // Held before the conversion: a zero divisor or a wild coefficient must
    // not reach the frame as an undefined integer.
    if (!(v == v))
        return 0;
    if (v > 2.0e9)
        v = 2.0e9;
    if (v < -2.0e9)
        v = -2.0e9;
    return static_cast<int>(v);
}

} // namespace

// ---- helpers ----

int CZEVExp::RoundInit(double value, bool up)
{
    // The half is added or taken away before the cut toward zero: 99.8 gives 100 upward but 99
    // downward, 99.2 gives 99 upward but 98 downward. From zero up, the downward result never
    // exceeds the value.
    return Trunc(up ? value + 0.5 : value - 0.5);
}

// Cuts toward zero instead of rounding to nearest: 1.239 with two decimals gives 1.23. The nudge
// of 0.00001 away from zero makes up for float error; 1.15 is held as 1.14999998 and would
// otherwise come out as 1.14. A count of decimals other than 3 is taken as two.
float CZEVExp::RoundSettlement(float value, int decimals)
{
    const double scale = decimals == 3 ? 1000.0 : 100.0;
    const double v = value;
    const double shifted = v >= 0 ? (v + 0.00001) * scale : (v - 0.00001) * scale;
    return static_cast<float>(std::trunc(shifted) / scale);
}

void CZEVExp::BusLog(const QString& text)
{
    // The pile number under the data lock (a leaf, let go before the log's
    // own lock): the upload thread renames the pile meanwhile.
    gCtrlInfo.SaveDebugInfo(text, PileNumber(), m_bRecover.load());
}

void CZEVExp::BusCaptureRequest(const unsigned char* tx, int n)
{
    if (gbZhuaBao)
        BusLog(Hex(tx, n));
}

void CZEVExp::BusCaptureReply()
{
    if (gbZhuaBao)
        BusLog(m_strCapture.toUpper());
}

void CZEVExp::BusWarning()
{
    if (m_pWarnThread)
        m_pWarnThread->OnWarning(m_nID, 3, 3);
}

void CZEVExp::BusPause()
{
    MySleep(myDataCom ? myDataCom->m_time.nRetryWait : 50);
}

void CZEVExp::BusFlush()
{
    if (myDataCom)
        myDataCom->ComClearBuf();
}

// got is BusRequest()'s result. Zero means that a wrong or undecodable frame came in, so the line
// gets time to deliver the rest before it is cleared.
void CZEVExp::BusDrainAfter(int got)
{
    if (got == 0) {
        BusPause();
        BusFlush();
    }
    BusFlush();
}

bool CZEVExp::BusReply(const unsigned char* rx, int len, int kind) const
{
    int addr = -1;
    return m_myPack.judgeMsg(rx, len, addr, nullptr) == kind && addr == m_byAddr;
}

bool CZEVExp::BusAck(const unsigned char* rx, int len)
{
    // Classified without the test first: another box's acknowledgement on the
    // shared line must not touch this test's restart counter or battery.
    if (!BusReply(rx, len, CMyPack::KIND_ACK))
        return false;
    int addr = -1;
    bool restarted = false;
    // The second pass hands over the test, so that the frame's status can reach it. A restart
    // found here takes effect only while a link fault is pending, as ComLinkErr() otherwise
    // returns early.
    m_myPack.judgeMsg(rx, len, addr, this, &restarted);
    if (restarted)
        ComLinkErr(false, true);
    return true;
}

// Runs the two-step exchange: the box acknowledges the request and then, when expectKind is
// positive, sends a data frame into the same rx. Gives 1 when the expected frames came, 0 when a
// wrong one came, -1 without a client or a first reply, -2 when no data followed the
// acknowledgement. The caller holds the bus lock.
int CZEVExp::BusRequest(unsigned char* tx, int n, int expectKind, unsigned char* rx, int& len)
{
    len = 0;
    if (!myDataCom)
        return -1;
    CCaptureScope capture(myDataCom, gbZhuaBao ? &m_strCapture : nullptr);
    BusCaptureRequest(tx, n);
    m_strCapture.clear();
    int got = myDataCom->SendData(tx, n, rx, &len, kReplyWaitMs);
    BusCaptureReply();
    if (got != 1 || len <= 0)
        return -1;
    if (!BusAck(rx, len))
        return 0;
    if (expectKind <= 0)
        return 1;
    m_strCapture.clear();
    len = 0;
    got = myDataCom->RecvData(rx, &len);
    BusCaptureReply();
    if (got != 1 || len <= 0)
        return -2;
    return BusReply(rx, len, expectKind) ? 1 : 0;
}

// Holds back pressure jumps by repeating the last good pair. With a reference of 10, a reading of
// 35 is replaced by 10 three times in a row; the fourth passes as read, while the reference stays
// at 10. A reading at or above m_fMaxYouYa counts as a jump too. A negative reference means that
// none is held yet, so the first reading is taken unchecked.
void CZEVExp::CheckPressure(float& pressure, float& load, const unsigned char* reply, int len)
{
    CExpParaTmp& t = m_ExpParaTmp;
    if (t.m_fRun16 < 0) {
        t.m_fRun16 = pressure;
        t.m_fRun17 = load;
        t.m_nRun15 = 0;
        return;
    }
    if (pressure - t.m_fRun16 > 20 || pressure >= m_SetData.m_conv.m_fMaxYouYa) {
        ++t.m_nRun15;
        if (t.m_nRun15 <= 3) {
            BusLog(Tr("油压第%1次异常，异常值为：%2, 替换成的值为：%3\n                      Len:%4   :")
                       .arg(t.m_nRun15)
                       .arg(pressure)
                       .arg(t.m_fRun16)
                       .arg(len));
            BusLog(Hex(reply, len));
            pressure = t.m_fRun16;
            load = t.m_fRun17;
        }
        return;
    }
    t.m_fRun16 = pressure;
    t.m_fRun17 = load;
    t.m_nRun15 = 0;
}

void CZEVExp::CheckChannels(const bool* presence, float* displacements, bool filter,
                            const unsigned char* reply, int len)
{
    CExpParaTmp& t = m_ExpParaTmp;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (!m_ExpPara.m_bSwitch[ch] || !presence[ch])
            continue;
        float limit = 50;
        if (t.m_nFanXiang[ch] == 1 && m_SetSensor.m_fRange > 98)
            limit = 100;
        const float value = displacements[ch];
        int& counter = t.m_nRun14[ch];
        float& last = t.m_fNoValue[ch];
        auto accept = [&]() {
            counter = 0;
            last = value;
        };
        auto replace = [&]() {
            BusLog(Tr("%1# 第%2次异常，异常值为：%3, 替换成的值为：%4\n                      Len:%5   :")
                       .arg(ch + 1)
                       .arg(counter)
                       .arg(value)
                       .arg(last)
                       .arg(len));
            BusLog(Hex(reply, len));
            displacements[ch] = last;
        };
        // Without filtering, or with a reference at or below -6666, nothing is compared and the
        // reading becomes the new reference.
        if (!filter || last <= -6666) {
            accept();
        } else {
            const float d = std::fabs(value - last);
            // A jump above the limit is replaced five times and then passes as read, but one above
            // 200 is replaced every time. The reference does not move in either case.
            if (d > limit) {
                ++counter;
                if (counter <= 5 || d > 200)
                    replace();
            } else if (d > 10 && !t.m_bLinkErr2) {
                // Smaller jumps are replaced twice: with last = 12, a reading of 30 differs by 18,
                // so the first two give 12 and the third gives 30. After a link fault m_bLinkErr2
                // is still set here, and the same 30 is accepted at once as the new reference.
                ++counter;
                if (counter <= 2)
                    replace();
            } else {
                accept();
            }
        }
        // Put back to 10 and not to 0, so that a channel which has used up its replacements does
        // not begin a new round of them.
        if (counter > 99999)
            counter = 10;
    }
}

// ---- exchanges ----

int CZEVExp::myCombo(bool* presence, float* displacements, float* raw, float& load, float& pressure, int& AD,
                     bool filter, bool spare, bool alarm)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int len = 0;
    for (int attempt = 1;; ++attempt) {
        BusFlush();
        int n = 0;
        m_myPack.PackMSG(m_byAddr, tx, n, CMyPack::CMD_FULL, m_ExpPara.m_nControlMode);
        const int got = BusRequest(tx, n, CMyPack::KIND_FULL, rx, len);
        bool decoded = false;
        if (got == 1) {
            // A reply too short for what its presence bits announce is no
            // answer either.
            decoded = m_myPack.UnpackMSG(rx, len, presence, m_ExpParaTmp.m_bSenseOpt,
                                         m_ExpParaTmp.m_bSenseOpt + 2, m_ExpParaTmp.m_nFanXiang,
                                         displacements, raw, m_ExpParaTmp.m_fRun19, m_ExpParaTmp.m_fRun19 + 2,
                                         load, pressure, AD, filter, spare, &gCtrlInfo, this) == 1;
        }
        if (decoded)
            break;
        if (got == -1)
            qDebug() << "Link Error!";
        BusPause();
        BusFlush();
        if (attempt >= 2) {
            BusFlush();
            if (alarm) {
                qDebug() << "########## Warning ##############";
                BusWarning();
            }
            ComLinkErr(true, false);
            return -1;
        }
        // The fault is raised before the second attempt too. If that one succeeds, CheckChannels()
        // finds m_bLinkErr2 set and accepts a change up to its limit.
        ComLinkErr(true, false);
    }

    if (gbZhuaBao)
        BusLog(QStringLiteral("AD:%1,yali:%2,fYouYa:%3,").arg(AD).arg(load).arg(pressure).toUpper());
    m_nLastReply = qMin(len, (int)sizeof m_byLastReply);
    memcpy(m_byLastReply, rx, (size_t)m_nLastReply);

    CheckPressure(pressure, load, rx, len);
    CheckChannels(presence, displacements, filter, rx, len);

    // Restart check against the counter this reply reported; a reply without
    // a status byte reports nothing and cannot show a restart.
    bool restarted = false;
    std::atomic<int>* bat = m_ExpParaTmp.m_nBattery;
    const bool hasStatus = len > 2 && rx[2] != rx[1];
    // A negative stored count leaves nothing to compare with. A stored 4 against a reported 5 is a
    // restart; 5 is then stored, so that the next reading does not report it again.
    if (hasStatus && bat[CMyPack::BAT_RESTART] >= 0 &&
        bat[CMyPack::BAT_RESTART] != bat[CMyPack::BAT_REPORTED]) {
        fnAddLog(5, Tr("数据盒重启"), bat[CMyPack::BAT_RESTART], bat[CMyPack::BAT_REPORTED]);
        // ComLinkErr() acts on a restart only when a fault is pending, so one is raised first; the
        // later call ends it and requests the settings. This must come before m_fLastWeiYi is
        // overwritten, because it saves the displacements from before the restart.
        ComLinkErr(true, true);
        bat[CMyPack::BAT_RESTART] = bat[CMyPack::BAT_REPORTED].load();
        restarted = true;
    }
    for (int ch = 0; ch < CHANNELS; ++ch)
        m_fLastWeiYi[ch] = displacements[ch];
    // Ends the fault only after the filters have run, since CheckChannels() reads the flag cleared
    // here.
    ComLinkErr(false, restarted);
    // The bus is released first, as a slot connected directly to the battery signal would
    // otherwise run with the lock held.
    bus.unlock();
    UpdateBattery();
    return 0;
}

// Reads load and pressure in a single attempt, without displacements. Unlike the full reading, a
// failure gives a warning but does not raise the link fault.
int CZEVExp::myCombo(float& load, float& pressure, int& AD, bool spare1, bool spare2)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int n = 0;
    int len = 0;
    m_myPack.PackMSG(m_byAddr, tx, n, CMyPack::CMD_QUICK, m_ExpPara.m_nControlMode);
    int got = BusRequest(tx, n, CMyPack::KIND_QUICK, rx, len);
    if (got == 1 && m_myPack.UnpackMSG(rx, len, m_ExpParaTmp.m_bSenseOpt, m_ExpParaTmp.m_bSenseOpt + 2,
                                       m_ExpParaTmp.m_fRun19, m_ExpParaTmp.m_fRun19 + 2, load, pressure, AD,
                                       spare1, spare2, &gCtrlInfo, this) != 1)
        got = 0;
    if (got != 1) {
        BusDrainAfter(got);
        BusWarning();
        return -1;
    }
    if (gbZhuaBao)
        BusLog(QStringLiteral("AD:%1,yali:%2,fYouYa:%3,").arg(AD).arg(load).arg(pressure).toUpper());
    m_nLastReply = qMin(len, (int)sizeof m_byLastReply);
    memcpy(m_byLastReply, rx, (size_t)m_nLastReply);
    CheckPressure(pressure, load, rx, len);
    bus.unlock();
    UpdateBattery();
    return 0;
}

// Asks which channels answer. BusRequest() is not used, because it waits for the data frame once,
// while here up to three receives follow the acknowledgement. presence may be null when only the
// results in m_ExpParaTmp matter. A failure returns -1 without a warning.
int CZEVExp::myCombo(bool* presence)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    if (!myDataCom)
        return -1;
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int n = 0;
    int len = 0;
    BusFlush();
    CCaptureScope capture(myDataCom, gbZhuaBao ? &m_strCapture : nullptr);
    m_myPack.PackMSG(m_byAddr, tx, n, CMyPack::CMD_PRESENCE, m_ExpPara.m_nControlMode);
    BusCaptureRequest(tx, n);
    m_strCapture.clear();
    int got = myDataCom->SendData(tx, n, rx, &len, kReplyWaitMs);
    BusCaptureReply();
    if (got != 1 || len <= 0) {
        BusFlush();
        return -1;
    }
    if (BusAck(rx, len)) {
        got = 0;
        for (int attempt = 0; attempt < 3 && got != 1; ++attempt) {
            m_strCapture.clear();
            len = 0;
            got = myDataCom->RecvData(rx, &len);
            BusCaptureReply();
            if (got != 1 || len <= 0) {
                got = 0;
                BusPause();
                BusFlush();
            }
        }
        bool scratch[CHANNELS];
        if (got == 1 && BusReply(rx, len, CMyPack::KIND_PRESENCE) &&
            m_myPack.UnpackMSG(rx, len, presence ? presence : scratch, m_ExpParaTmp.m_bSenseOpt,
                               m_ExpParaTmp.m_bSenseOpt + 2, m_ExpParaTmp.m_nFanXiang, &gCtrlInfo) == 1)
            return 0;
    }
    BusPause();
    BusFlush();
    BusFlush();
    return -1;
}

int CZEVExp::myComboAD(int& upper, int& lower)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int n = 0;
    int len = 0;
    m_myPack.PackMSG(m_byAddr, tx, n, CMyPack::CMD_AD, m_ExpPara.m_nControlMode);
    int got = BusRequest(tx, n, CMyPack::KIND_AD, rx, len);
    // Unpacked into copies, so that upper and lower keep their old values when the exchange or the
    // decoding fails.
    int up = upper;
    int low = lower;
    if (got == 1 && m_myPack.UnpackMSG(rx, len, up, low) != 1)
        got = 0;
    if (got != 1) {
        BusDrainAfter(got);
        BusWarning();
        return -1;
    }
    upper = up;
    lower = low;
    return 0;
}

// Turns a target load into the numbers of the settings frame and sends it. roundUp sets the
// rounding direction of the derived values; SendInit() has it true for loading and false for
// unloading. Returns 0 once acknowledged, -1 after a warning.
int CZEVExp::myComboInit(float target, bool roundUp)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    const CSetConversion& conv = m_SetData.m_conv;
    const CSetConversionYaLi& force = m_SetData.m_convYaLi;

    int step = Trunc(m_SetData.m_fMaxLoad / 100.0);
    // One percent of the maximum load, held between 2 and 200: 5000 gives 50, while 150 gives 1
    // and is lifted to 2.
    step = qBound(2, step, 200);

    const double p = double(target) * conv.m_fA + conv.m_fB;
    int P = RoundInit(p, roundUp);
    if (P > conv.m_fMaxYouYa)
        P = Trunc(conv.m_fMaxYouYa);
    // W follows the capped P in the ratio 20 to 7: P = 35 gives 100 with roundUp and 99 without.
    int W = RoundInit(P * 20.0 / 7.0, roundUp);
    if (W < 0)
        W = 0;

    int V = 0;
    if (m_SetData.m_nYaLiType == 0) {
        // Maps p onto the span from m_fADL to m_fADH: with p = 30, m_fChuanQiang = 60 and limits
        // of 100 and 500, V is 100 + 0.5 × 400 = 300. The p used here is neither rounded nor
        // capped, so V needs limits of its own.
        const double span = conv.m_fChuanQiang != 0 ? p / conv.m_fChuanQiang : 0.0;
        V = RoundInit(conv.m_fADL + span * (conv.m_fADH - conv.m_fADL), roundUp);
        if (V < conv.m_fADL)
            V = Trunc(conv.m_fADL);
        if (V > conv.m_fADH)
            V = Trunc(conv.m_fADH);
    } else if (m_SetData.m_nYaLiType == 1) {
        const double divisor = double(force.m_nQianNum) * force.m_fRange;
        // The target plus m_nYaLiZero as a share of m_nQianNum × m_fRange: a sum of 1000 over 2 ×
        // 1000 is 0.5, and m_fXiShu = 2 makes that 0.5 × 10 × 100 = 500. A zero divisor gives 0.
        const double v = divisor != 0 ? (double(target) + m_ExpParaTmp.m_nYaLiZero) / divisor *
                                            (force.m_fXiShu * 5.0) * 100.0
                                      : 0.0;
        V = RoundInit(v, roundUp);
    } else {
        V = Trunc(m_SetData.m_fJiaXiuDing + 0.5);
    }
    // The set-point is V counted from m_fADL, so 300 above 100 gives 200. A fractional m_fADL
    // leaves a fraction, and roundUp decides whether a half is added before the cut.
    const double S = double(V) - conv.m_fADL;
    const int setPoint = roundUp ? Trunc(S + 0.5) : Trunc(S);

    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    for (int attempt = 1; attempt <= 2; ++attempt) {
        int n = 0;
        int len = 0;
        m_myPack.PackMSG(m_byAddr, tx, n, setPoint, 0, V, Trunc(m_ExpPara.m_fJiaSpeed),
                         Trunc(m_ExpPara.m_fBuSpeed), step, 10, W);
        const int got = BusRequest(tx, n, 0, rx, len);
        if (got == 1)
            return 0;
        if (got == 0)
            break; // a frame that is not the node's acknowledgement: no second try
    }
    BusWarning();
    return -1;
}

int CZEVExp::myCombo()
{
    if (myComboInit(m_ExpParaTmp.m_fCurJi, true) == -1) {
        BusWarning();
        return -1;
    }
    return 0;
}

// Sends the channel flags and the coefficient once and waits for the acknowledgement. Both frames
// go to the debug log even with capturing off. Without a client got stays -1 and the call ends in
// the warning.
int CZEVExp::myComboSensorSet(bool* useFlags, float coefficient)
{
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int n = 0;
    int len = 0;
    m_myPack.PackMSG(m_byAddr, tx, n, useFlags, coefficient, m_SetData.m_nYaLiType != 0,
                     m_ExpParaTmp.m_bSenseOpt, m_ExpParaTmp.m_bSenseOpt + 2);
    BusLog(Hex(tx, n));
    int got = -1;
    if (myDataCom) {
        CCaptureScope capture(myDataCom, gbZhuaBao ? &m_strCapture : nullptr);
        m_strCapture.clear();
        got = myDataCom->SendData(tx, n, rx, &len, kReplyWaitMs);
        BusCaptureReply();
    }
    if (got == 1 && len > 0) {
        BusLog(Hex(rx, len));
        if (BusAck(rx, len))
            return 0;
        BusPause();
        BusFlush();
    }
    BusWarning();
    BusFlush();
    return -1;
}

int CZEVExp::myComboSensorSet()
{
    bool flags[CHANNELS];
    // Copied once, so that all three attempts send the same flags even if a switch changes
    // meanwhile.
    for (int ch = 0; ch < CHANNELS; ++ch)
        flags[ch] = m_ExpPara.m_bSwitch[ch];
    int result = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = myComboSensorSet(flags, m_SetData.m_fYaLiXiShu);
        if (result >= 0)
            break;
        qDebug() << "########### start error ##################";
    }
    return result;
}

int CZEVExp::SendInit()
{
    // m_bRun0 is the unloading flag the acquisition thread keeps; m_bJiaZai only
    // marks a stage that has just begun and is already clear while a stage
    // holds, so it cannot choose the set-point after a box restart.
    const int r = m_ExpParaTmp.m_bRun0 ? myComboInit(float(m_ExpParaTmp.m_nCurXie), false) : myCombo();
    // The sensor settings follow only after the load settings were acknowledged. The negative
    // result makes fnZuhe() keep the request for a later call.
    if (r < 0)
        return -1;
    return myComboSensorSet();
}

// Sends a control command, preceded by any settings still outstanding after a restart. If those
// fail, the command is held back too, so the box is not told to act without them.
int CZEVExp::fnZuhe(int command, bool skip)
{
    // Taken before it is served: a restart seen while the settings go out asks
    // for them once more.
    if (m_ExpParaTmp.m_bStartInit.exchange(false) && SendInit() < 0) {
        m_ExpParaTmp.m_bStartInit = true;
        return -1;
    }
    // Locked only now, because SendInit() takes the bus lock for each of its parts and must be
    // finished first.
    CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
    if (command == CMyPack::CMD_LOAD) {
        if (skip)
            return 0;
        BusPause();
    }
    unsigned char tx[kBufSize];
    unsigned char rx[kBufSize];
    int n = 0;
    int len = 0;
    // An unknown command builds nothing: nothing is sent and nothing claims
    // that the box obeyed.
    if (m_myPack.PackMSG(m_byAddr, tx, n, command, m_ExpPara.m_nControlMode) != 1)
        return -1;
    const int got = BusRequest(tx, n, 0, rx, len);
    if (got == 1)
        return 0;
    BusDrainAfter(got);
    bus.unlock();
    BusWarning();
    return -1;
}

int CZEVExp::myCombo(bool& flag)
{
    flag = false;
    return 0;
}

// Keeps the link-fault state. A failure saves the last displacements and raises both flags; the
// next success clears them. A success with restarted set also asks fnZuhe() to resend the settings
// and, if there are records, stores the newest one's values, which make myhandledata() leave
// readings alone during recovery. The result is always 1.
int CZEVExp::ComLinkErr(bool failed, bool restarted)
{
    CExpParaTmp& t = m_ExpParaTmp;
    if (failed) {
        for (int ch = 0; ch < CHANNELS; ++ch)
            t.m_fBaseBak[ch] = m_fLastWeiYi[ch];
        t.m_bLinkErr = true;
        t.m_bLinkErr2 = true;
        return 1;
    }
    if (!t.m_bLinkErr2)
        return 1;
    if (restarted) {
        t.m_bStartInit = true;
        QMutexLocker data(&m_DataMutex);
        if (!m_Data.m_vecData.isEmpty()) {
            t.m_bRecoverBase = true;
            const Data_Struct& newest = m_Data.m_vecData.constLast();
            for (int ch = 0; ch < CHANNELS; ++ch)
                m_fStoreValue[ch] = newest.fWeiYi[ch];
            m_bUseStore = true;
        }
    }
    t.m_bLinkErr = false;
    t.m_bLinkErr2 = false;
    return 1;
}

// Signals a level of 0 or 1 when the healthy level on record is above 1: healthy 3 with level 1
// emits, healthy 1 with level 0 does not.
int CZEVExp::UpdateBattery()
{
    const int level = m_ExpParaTmp.m_nBattery[CMyPack::BAT_LEVEL];
    const int healthy = m_ExpParaTmp.m_nBattery[CMyPack::BAT_HEALTHY];
    if ((level == 0 && healthy != 0) || (level == 1 && healthy != 0 && healthy != 1)) {
        // A box that never reported a healthy level (-1) has nothing to fall from.
        if (healthy > 1)
            emit m_ThreadStates.SetBattery(m_nID, level);
    }
    return 1;
}

// ---- reading post-processing ----

int CZEVExp::myhandledata(bool* presence, float* values, float& spare, bool updatePresence, bool spare2,
                          bool spare3)
{
    Q_UNUSED(spare);
    Q_UNUSED(spare2);
    Q_UNUSED(spare3);
    if (m_bRecover && m_bUseStore)
        return 1;
    if (updatePresence)
        HandlePresence(presence);
    HandleSettlements(presence, values);
    const int shown = qBound(0, SENSORNUM, (int)CHANNELS);
    HandleAdjustments(shown);
    if (!m_ExpParaTmp.m_bRun0)
        HandleSmallBack(presence, values, shown);
    return 1;
}

void CZEVExp::HandlePresence(bool* presence)
{
    // Channels switched on that stopped answering are switched off (and
    // reported); when none answers at all the test pauses.
    bool allLost = true;
    // Judged before the next loop narrows the flags: a channel that answers while switched off
    // still prevents the pause.
    for (int ch = 0; ch < CHANNELS; ++ch)
        if (presence[ch])
            allLost = false;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        bool present = false;
        if (m_ExpPara.m_bSwitch[ch]) {
            if (!presence[ch]) {
                m_ExpPara.m_bSwitch[ch] = false;
                if (ch < SENSORNUM)
                    emit m_ThreadStates.SetSensorLost(m_nID, ch + 1, 0);
            } else {
                present = true;
            }
        }
        presence[ch] = present;
    }
    if (allLost && !gbJiLiang) {
        if (CAcqLoop* loop = AcqLoop())
            loop->Pause();
        emit m_ThreadStates.SetSensorLost(m_nID, -1, 0);
    }
}

void CZEVExp::HandleSettlements(const bool* presence, float* values)
{
    // Each present channel: the travel check against the gauge's range, then
    // the reading turned into a settlement from the base.
    CExpParaTmp& t = m_ExpParaTmp;
    const int decimals = m_SetData.m_nDecimals;
    for (int ch = 0; ch < CHANNELS; ++ch) {
        if (!presence[ch]) {
            // Cleared for absent channels as well, so that HandleAdjustments() does not report a
            // gauge on an old flag.
            t.m_bAdjust[ch] = false;
            continue;
        }
        const float v = values[ch];
        const float travel = std::fabs(v - m_ExpPara.m_fRef[ch]);
        if (travel >= m_SetData.m_fWeiYiMax) {
            const QString text = Tr("传感器%1位移超值.").arg(ch + 1);
            // The text is remembered for each channel, so a gauge that stays beyond its travel is
            // logged once and not with every reading.
            if (text != t.m_strChannel[ch]) {
                fnAddLog(3, text, 0, travel);
                t.m_strChannel[ch] = text;
            }
            t.m_bAdjust[ch] = true;
        } else {
            t.m_bAdjust[ch] = false;
        }
        const bool counting = t.m_nFanXiang[ch] == 0;
        // The sign is plus when m_nFanXiang is 0 and m_bFangXiang is false, or when both differ
        // from that, and minus otherwise. With base 10, reading 12.5 and offset 1, plus gives 3.5
        // and minus gives -1.5.
        const float sign = (counting == !m_SetSensor.m_bFangXiang[ch]) ? 1.0f : -1.0f;
        values[ch] =
            RoundSettlement(sign * (v - m_ExpPara.m_fBase[ch]) + m_SetSensor.m_fOffset[ch], decimals);
    }
}

void CZEVExp::HandleAdjustments(int shown)
{
    // A gauge being reset is read again between the two notices; a gauge at
    // the end of its travel is reported while the test runs.
    CExpParaTmp& t = m_ExpParaTmp;
    for (int ch = 0; ch < shown; ++ch) {
        // A counter of 1 to 3 marks a channel whose reading has just begun to jump. One request
        // covers all channels, so the loop ends at the first.
        if (t.m_nRun14[ch] >= 1 && t.m_nRun14[ch] <= 3) {
            emit m_ThreadStates.SetSensorAdjust(m_nID, -10);
            bool scratch[CHANNELS];
            // The array selects the bool* overload, which asks the box; a single bool would select
            // the one that sends nothing.
            myCombo(scratch);
            emit m_ThreadStates.SetSensorAdjust(m_nID, -11);
            break;
        }
    }

    if (CAcqLoop* loop = AcqLoop(); loop && loop->GetState() != 0) {
        for (int ch = 0; ch < shown; ++ch) {
            if (t.m_bAdjust[ch]) {
                emit m_ThreadStates.SetSensorAdjust(m_nID, 1);
                break;
            }
        }
    }
}

void CZEVExp::HandleSmallBack(const bool* presence, float* values, int shown)
{
    // A mean settlement up to 0.2 mm below the last record's keeps that
    // record's values.
    QMutexLocker data(&m_DataMutex);
    const int count = m_Data.m_vecData.size();
    if (count <= 1)
        return;
    // The entry before the newest, index 3 of five records, which is why at least two are needed.
    const Data_Struct& recorded = m_Data.m_vecData.at(count - 2);
    double sumNew = 0, sumOld = 0;
    int used = 0;
    for (int ch = 0; ch < shown; ++ch) {
        if (presence[ch] && m_ExpPara.m_bSwitch[ch] && m_SetSensor.m_bUsed[ch] && m_SetSensor.m_bExist[ch]) {
            sumNew += values[ch];
            sumOld += recorded.fWeiYi[ch];
            ++used;
        }
    }
    const double meanNew = used ? sumNew / used : 0.0;
    const double meanOld = used ? sumOld / used : 0.0;
    // The 0.00001 keeps float noise between equal means from counting as a fall. A mean of 4.90
    // against a recorded 5.00 gives -0.09999, and the recorded values are kept; 4.70 gives
    // -0.29999, and the reading stands. Without a usable channel both means are 0 and nothing is
    // replaced.
    const double back = meanNew - meanOld + 0.00001;
    if (back < 0 && back >= -0.2) {
        for (int ch = 0; ch < shown; ++ch)
            values[ch] = recorded.fWeiYi[ch];
    }
}
