#include "SearchIDThread.h"
#include "CClock.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "QCom.h"

#include <QMutexLocker>

SearchIDThread::SearchIDThread(QObject* parent) : QThread(parent), m_bFinish(false) {}

SearchIDThread::~SearchIDThread()
{
    if (isRunning()) {
        Finish();
        ZevWaitThread(this);
    }
}

void SearchIDThread::Finish()
{
    m_bFinish = true;
}

void SearchIDThread::run()
{
    // A Finish() left from before this start concerns no pass.
    m_bFinish = false;
    Search();
}

bool SearchIDThread::IsNodeReply(const unsigned char* reply, int len, int node)
{
    if (!reply || len != CMyPack::LEN_CONNECT_REPLY)
        return false;
    _RF_NODE_STAT_S record;
    return m_myPack.UnPackConnect(reply, len, record) == 1 && int(record.nAddr) == node;
}

void SearchIDThread::PrepareDataCom()
{
    if (myDataCom && myDataCom->IsOpen())
        return;
    // Created through the one creator of the line, so that a window opening
    // it for the first time at the same moment gets this same object.
    QCom* com = EnsureDataCom();
    com->SetType(0);
    com->m_time.SetTime(800, 50);
    // A failed open is not reported on its own: every node then counts as
    // not found.
    com->OpenPort("/dev/ttyS1", 9600);
}

void SearchIDThread::Search()
{
    {
        CZevMutexLocker lock(&gCtrlInfo.m_mutexCom);
        PrepareDataCom();
        SetConnectType(0);
        gCtrlInfo.m_vecNodeID.clear();
        for (int node = FIRST_NODE; node <= LAST_NODE; ++node) {
            if (m_bFinish)
                break;
            emit SetSearchID(node);
            unsigned char tx[CMyPack::LEN_SHORT] = {0};
            m_myPack.PackConnect(tx, CMyPack::CONNECT_RADIO, (unsigned char)node);
            tx[4] = (unsigned char)m_myPack.CheckCS(tx, 4);
            unsigned char rx[320] = {0};
            int rxLen = 0;
            const int got = myDataCom->SendData(tx, CMyPack::LEN_SHORT, rx, &rxLen, TIMEOUT_MS);
            const bool found =
                got == 1 && rxLen > 0 && rxLen <= int(sizeof(rx)) && IsNodeReply(rx, rxLen, node);
            if (found)
                gCtrlInfo.m_vecNodeID.append(node);
            emit SetState(node, found);
        }
    }
    m_bFinish = false;
    emit SetFinish();
}
