/*
 * Forwards transport calls to the object the current type selects, through one lookup that yields
 * null when the type is unknown or its object does not exist yet. Such a call then returns 0,
 * false or null, or does nothing, so callers need no null check of their own. Switching the type
 * leaves the other object as it was, open or closed, until the destructor closes and deletes both.
 */
#include "CMyGPRS.h"

#include "CMySock.h"
#include "QCom.h"

namespace {

// The upcasts live here because the header only forward-declares both classes.
CGPRS* AsTransport(CMySock* sock)
{
    return sock;
}
CGPRS* AsTransport(QCom* com)
{
    return com;
}

} // namespace

CMyGPRS::CMyGPRS() : m_nType(TypeSerial), m_pMySock(nullptr), m_pQCom(nullptr) {}

CMyGPRS::~CMyGPRS()
{
    // Both objects are owned here, so pointers taken from MyQCom or MySock dangle afterwards.
    if (m_pQCom) {
        m_pQCom->ClosePort();
        delete m_pQCom;
        m_pQCom = nullptr;
    }
    if (m_pMySock) {
        m_pMySock->ClosePort();
        delete m_pMySock;
        m_pMySock = nullptr;
    }
}

static CGPRS* Selected(const CMyGPRS* g)
{
    if (g->m_nType == CMyGPRS::TypeSerial)
        return g->m_pQCom ? AsTransport(g->m_pQCom) : nullptr;
    if (g->m_nType == CMyGPRS::TypeTcp)
        return g->m_pMySock ? AsTransport(g->m_pMySock) : nullptr;
    return nullptr;
}

// A 0 is not a failure by itself: it also means the object already existed.
int CMyGPRS::InitMyGPRS()
{
    if (m_nType == TypeSerial) {
        if (m_pQCom)
            return 0;
        m_pQCom = new QCom;
        return 1;
    }
    if (m_nType == TypeTcp) {
        if (m_pMySock)
            return 0;
        m_pMySock = new CMySock;
        return 1;
    }
    return 0;
}

int CMyGPRS::SetMyGPRSType(int type)
{
    // Any value is stored. ClosePort reaches only the selected transport, so one that must not
    // stay open has to be closed before the switch.
    m_nType = type;
    return InitMyGPRS();
}

int CMyGPRS::OpenPort(const char* device, int baud)
{
    // The result is ignored because 0 may just mean the object exists; the lookup below decides.
    InitMyGPRS();
    CGPRS* t = Selected(this);
    return t ? t->OpenPort(device, baud) : 0;
}

int CMyGPRS::SendData(unsigned char* buf, int n)
{
    CGPRS* t = Selected(this);
    return t ? t->SendData(buf, n) : 0;
}

int CMyGPRS::SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms)
{
    CGPRS* t = Selected(this);
    if (!t)
        return 0;
    // Must come before the request: clearing afterwards could discard its reply.
    t->ComClearBuf();
    return t->SendData(tx, n, rx, rxLen, ms);
}

int CMyGPRS::RecvData(unsigned char* buf, int* len)
{
    CGPRS* t = Selected(this);
    return t ? t->RecvData(buf, len) : 0;
}

int CMyGPRS::ClosePort()
{
    CGPRS* t = Selected(this);
    return t ? t->ClosePort() : 0;
}

bool CMyGPRS::IsOpen()
{
    CGPRS* t = Selected(this);
    return t ? t->IsOpen() : false;
}

int CMyGPRS::SetType(int linkType)
{
    CGPRS* t = Selected(this);
    return t ? t->SetType(linkType) : 0;
}

int CMyGPRS::SetSendType(int sendType)
{
    CGPRS* t = Selected(this);
    return t ? t->SetSendType(sendType) : 0;
}

int CMyGPRS::SetGPRSType(int protocol)
{
    CGPRS* t = Selected(this);
    return t ? t->SetGPRSType(protocol) : 0;
}

int CMyGPRS::ComClearBuf()
{
    CGPRS* t = Selected(this);
    return t ? t->ComClearBuf() : 0;
}

void CMyGPRS::SetIPAndPort(QString ip, int port)
{
    if (CGPRS* t = Selected(this))
        t->SetIPAndPort(ip, port);
}

void CMyGPRS::SetSockNULL()
{
    if (CGPRS* t = Selected(this))
        t->SetSockNULL();
}

void CMyGPRS::InitSock()
{
    if (CGPRS* t = Selected(this))
        t->InitSock();
}

int CMyGPRS::GetType()
{
    CGPRS* t = Selected(this);
    return t ? t->m_nLinkType : 0;
}

QTcpSocket* CMyGPRS::GetTcpSocket()
{
    CGPRS* t = Selected(this);
    return t ? t->m_pTcpSocket : nullptr;
}

bool CMyGPRS::IsSockConnected()
{
    if (m_nType != TypeTcp || !m_pMySock)
        return false;
    return m_pMySock->IsConnected();
}

void CMyGPRS::SetPrint(bool trace)
{
    if (CGPRS* t = Selected(this))
        t->m_bTrace = trace;
}

int CMyGPRS::SetTime(int wait, int pause, int third)
{
    // Times are not remembered here: set before the serial object exists, they are lost and 0 is
    // returned.
    if (m_nType == TypeSerial && m_pQCom) {
        m_pQCom->m_time.SetTime(wait, pause, third);
        return 1;
    }
    if (m_nType == TypeTcp && m_pMySock)
        return 1; // the TCP client's times are fixed
    return 0;
}
