/*
 * Supplies the default behaviour of a transport: a trace line and the result 1, with no data
 * moved. The setters also store their value in the matching field, which derived transports
 * inherit.
 */
#include "CGPRS.h"

#include <QDebug>
#include <QString>

CGPRS::CGPRS()
    : m_bOpen(false), m_nBaud(9600), m_nLinkType(1), m_nSendType(0), m_nProtocol(0), m_pTcpSocket(nullptr),
      m_bTrace(false)
{
}

CGPRS::~CGPRS() = default;

int CGPRS::SendData(unsigned char*, int)
{
    qDebug() << "CGPRS:SendData1";
    return 1;
}

// The reply buffer and its length are left untouched, so the caller's initial values stand after a
// default call.
int CGPRS::SendData(unsigned char*, int, unsigned char*, int*, int)
{
    qDebug() << "CGPRS:SendData2";
    return 1;
}

int CGPRS::RecvData(unsigned char*, int*)
{
    qDebug() << "CGPRS:RecvData";
    return 1;
}

int CGPRS::ClosePort()
{
    qDebug() << "CGPRS:ClosePort";
    m_bOpen = false;
    return 1;
}

// m_bOpen is not set here, so IsOpen still reports false until a derived transport sets it.
int CGPRS::OpenPort(const char*, int)
{
    qDebug() << "CGPRS:OpenPort";
    return 1;
}

int CGPRS::SetGPRSType(int protocol)
{
    qDebug() << "CGPRS:SetGPRSType";
    m_nProtocol = protocol;
    return 1;
}

int CGPRS::SetType(int linkType)
{
    qDebug() << "CGPRS:SetType";
    m_nLinkType = linkType;
    return 1;
}

int CGPRS::SetSendType(int sendType)
{
    qDebug() << "CGPRS:SetSendType";
    m_nSendType = sendType;
    return 1;
}

int CGPRS::ComClearBuf()
{
    qDebug() << "CGPRS:ComClearBuf";
    return 1;
}

bool CGPRS::IsOpen()
{
    qDebug().noquote() << (m_bOpen ? "CGPRS:IsOpen:true" : "CGPRS:IsOpen:false");
    return m_bOpen;
}

void CGPRS::SetIPAndPort(QString, int) {}

void CGPRS::SetSockNULL() {}

void CGPRS::InitSock() {}

// The sum wraps at 256: bytes 200 and 100 add up to 300 and give 44.
unsigned char CGPRS::GetCS(const unsigned char* data, int count)
{
    if (!data || count <= 0)
        return 0;
    unsigned char sum = 0;
    for (int i = 0; i < count; ++i)
        sum = (unsigned char)(sum + data[i]);
    return sum;
}
