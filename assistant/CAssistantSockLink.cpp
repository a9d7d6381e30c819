#include "CAssistantSockLink.h"

#include "CMySock.h"

CAssistantSockLink::CAssistantSockLink() : m_pSock(new CMySock) {}

CAssistantSockLink::~CAssistantSockLink()
{
    delete m_pSock;
}

void CAssistantSockLink::SetPeer(const QString& address, int port)
{
    m_pSock->SetIPAndPort(address, port);
    m_pSock->SetSockNULL();
}

QString CAssistantSockLink::Address() const
{
    return m_pSock->SockIP();
}

void CAssistantSockLink::Open()
{
    m_pSock->InitSock();
}

bool CAssistantSockLink::IsConnected()
{
    return m_pSock->IsConnected();
}

void CAssistantSockLink::SetKeep(bool keep)
{
    m_pSock->m_bKeepLink = keep;
}

int CAssistantSockLink::Send(const unsigned char* tx, int n, const Heard& heard)
{
    return m_pSock->SendData(const_cast<unsigned char*>(tx), n, heard);
}

int CAssistantSockLink::Exchange(const unsigned char* tx, int n, unsigned char* rx, int* rxLen, int waitMs)
{
    return m_pSock->SendData2(const_cast<unsigned char*>(tx), n, rx, rxLen, waitMs, 31);
}

int CAssistantSockLink::Listen(unsigned char* rx, int* rxLen, int ms)
{
    // The frame exchange with nothing to write: a wait of w listens 3 x w ms.
    // The connection is kept after the exchange before, so it is not opened
    // again.
    const int wait = qMax(1, (ms + 2) / 3);
    return m_pSock->SendData2(nullptr, 0, rx, rxLen, wait, 31);
}

void CAssistantSockLink::Discard()
{
    m_pSock->ComClearBuf();
}

void CAssistantSockLink::Cancel()
{
    m_pSock->m_bStop = true;
}
