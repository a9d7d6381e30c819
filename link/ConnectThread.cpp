#include "ConnectThread.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QCom.h"

#include <QMutexLocker>

namespace {

// Box ID the wired link records: the wire carries none.
const quint32 kWiredBoxId = 0x43000000u;

// A whole reply of at least a short frame's length starting with that byte.
bool IsFrame(int got, const unsigned char* rx, int len, unsigned char first)
{
    return got == 1 && len >= CMyPack::LEN_SHORT && len <= 300 && rx[0] == first;
}

int Exchange(int kind, unsigned char node, unsigned char* rx, int* rxLen)
{
    unsigned char tx[CMyPack::LEN_SHORT] = {0};
    m_myPack.PackConnect(tx, kind, node);
    *rxLen = 0;
    return myDataCom->SendData(tx, CMyPack::LEN_SHORT, rx, rxLen, ConnectThread::TIMEOUT_MS);
}

} // namespace

ConnectThread::ConnectThread(QObject* parent) : QThread(parent), m_nID(0) {}

ConnectThread::~ConnectThread()
{
    ZevWaitThread(this);
}

void ConnectThread::run()
{
    Connect();
}

bool ConnectThread::Connect()
{
    const int slot = m_nID;
    CZEVExp* test = (slot >= 0 && slot < 3) ? pZEVExp[slot] : nullptr;
    // The window that starts the attempt has opened the line; without a line
    // or a test there is nothing to network.
    bool ok = test && myDataCom;
    if (ok)
        ok = test->m_ExpPara.m_nLinkType == LINK_WIRED ? LinkWired(test) : LinkRadio(test);
    if (ok)
        ok = TakeFirstReading(test);
    emit SetConnect(slot, ok);
    return ok;
}

bool ConnectThread::LinkRadio(CZEVExp* test)
{
    CZevMutexLocker lock(&gCtrlInfo.m_mutexCom);
    SetConnectType(LINK_RADIO);

    // Wake the radio network; these frames get no answer.
    unsigned char wake[CMyPack::LEN_SHORT] = {0};
    m_myPack.PackConnect(wake, CMyPack::CONNECT_WAKE, 2);
    myDataCom->SendData(wake, CMyPack::LEN_SHORT);
    m_myPack.PackConnect(wake, CMyPack::CONNECT_WAKE, 3);
    myDataCom->SendData(wake, CMyPack::LEN_SHORT);

    unsigned char tx[CMyPack::LEN_SHORT] = {0};
    m_myPack.PackConnect(tx, CMyPack::CONNECT_RADIO, test->m_byAddr);
    tx[4] = (unsigned char)m_myPack.CheckCS(tx, 4);
    unsigned char rx[320] = {0};
    int rxLen = 0;
    const int got = myDataCom->SendData(tx, CMyPack::LEN_SHORT, rx, &rxLen, TIMEOUT_MS);
    _RF_NODE_STAT_S record;
    if (got != 1 || rxLen != CMyPack::LEN_CONNECT_REPLY || m_myPack.UnPackConnect(rx, rxLen, record) != 1)
        return false;

    record.nState = 0;
    myDataCom->m_vecNodeStat.clear();
    myDataCom->m_vecNodeStat.append(record);
    test->m_byAddr = (unsigned char)record.nAddr;
    return true;
}

bool ConnectThread::LinkWired(CZEVExp* test)
{
    // At most two passes: the retry clears the flag that allows it.
    for (int pass = 0; pass < 2; ++pass) {
        bool retry = false;
        const int linked = WiredPass(test, &retry);
        if (linked == 1)
            return true;
        if (!retry)
            return false;
    }
    return false;
}

int ConnectThread::WiredPass(CZEVExp* test, bool* retry)
{
    CZevMutexLocker lock(&gCtrlInfo.m_mutexCom);
    SetConnectType(LINK_WIRED);

    unsigned char rx[320] = {0};
    int rxLen = 0;
    int got = Exchange(CMyPack::CONNECT_WIRED1, 1, rx, &rxLen);
    if (IsFrame(got, rx, rxLen, 0x10))
        got = Exchange(CMyPack::CONNECT_WIRED2, 1, rx, &rxLen);
    if (!IsFrame(got, rx, rxLen, 0x10)) {
        // The flush belongs to the line's owner of the moment: it is done
        // before the lock is given up, so no other exchange loses its reply.
        if (gCtrlInfo.m_bFirstLink) {
            gCtrlInfo.m_bFirstLink = false;
            myDataCom->ComClearBuf();
            *retry = true;
        }
        return 0;
    }

    rxLen = 0;
    got = myDataCom->RecvData(rx, &rxLen);
    if (!IsFrame(got, rx, rxLen, 0x68))
        return -1;
    const unsigned char address = rx[5];

    got = Exchange(CMyPack::CONNECT_WIRED3, 1, rx, &rxLen);
    if (!IsFrame(got, rx, rxLen, 0x10))
        return -1;
    rxLen = 0;
    got = myDataCom->RecvData(rx, &rxLen);
    if (!IsFrame(got, rx, rxLen, 0x10))
        return -1;

    myDataCom->ComClearBuf();
    _RF_NODE_STAT_S record;
    record.nAddr = address;
    record.nID = kWiredBoxId;
    record.nState = 1;
    myDataCom->m_vecNodeStat.clear();
    myDataCom->m_vecNodeStat.append(record);
    test->m_byAddr = address;
    return 1;
}

bool ConnectThread::TakeFirstReading(CZEVExp* test)
{
    enum
    {
        N = CZEVExp::CHANNELS
    };
    bool presence[N] = {false};
    float displacements[N] = {0};
    float raw[N] = {0};
    float load = 0;
    float pressure = 0;
    int AD = 0;
    if (test->myCombo(presence, displacements, raw, load, pressure, AD, false, false, true) == -1)
        return false;

    CExpPara& para = test->m_ExpPara;
    CSetSensor& sensor = test->m_SetSensor;
    const int channels = qBound(0, SENSORNUM, int(N));
    const int state = test->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    const bool beforeRun = state == 257 || state == 258 || state == 259;
    // The window draws from these flags meanwhile.
    QMutexLocker flags(&test->m_SensorFlagsMutex);
    for (int i = 0; i < channels; ++i) {
        if (beforeRun) {
            para.m_fBase[i] = displacements[i];
            para.m_fRef[i] = displacements[i];
            para.m_bSwitch[i] = presence[i];
            if (state == 259)
                para.m_bSwitch[i] = para.m_bSwitch[i] && para.m_bSwitch2[i];
            else
                para.m_bSwitch2[i] = para.m_bSwitch[i];
        } else {
            para.m_bSwitch[i] = para.m_bSwitch[i] && para.m_bSwitch2[i];
        }
    }
    for (int i = 0; i < channels; ++i) {
        sensor.m_bChannel[i] = para.m_bSwitch2[i];
        sensor.m_bExist[i] = para.m_bSwitch[i];
        sensor.m_bUsed[i] = sensor.m_bChannel[i];
    }
    flags.unlock();

    // A failed read leaves the points the test had (and raises warning 3
    // inside the exchange); the connection stands either way.
    CSetData& data = test->m_SetData;
    int upper = int(data.m_conv.m_fADH);
    int lower = int(data.m_conv.m_fADL);
    test->myComboAD(upper, lower);
    data.m_conv.m_fADH = float(upper);
    data.m_conv.m_fADL = float(lower);
    data.m_convYaLi.m_fADH = float(upper);
    data.m_convYaLi.m_fADL = float(lower);

    if (data.m_fYaLiXiShu > 0.9999f && data.m_fYaLiXiShu < 1.00001f) {
        CSetConversion& conv = data.m_conv;
        conv.m_nMethod = 0;
        const float divisor = (conv.m_fADH - conv.m_fADL) * conv.m_fMaxYouYa;
        data.m_fYaLiXiShu =
            divisor == 0.0f ? 1.0f : conv.m_fChuanQiang * conv.m_fQianLi * conv.m_nQianNum / divisor;
    }
    return true;
}
