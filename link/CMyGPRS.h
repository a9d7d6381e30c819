#pragma once

#include <QString>

class CMySock;
class QCom;
class QTcpSocket;

// The upload transport selector behind myGprsCom: at most one serial transport
// and one TCP client, each created on first use and kept; every transport
// operation goes to the one the type selects. It does no I/O and keeps no lock
// of its own: the document's upload exchanges serialise its use, and the
// transports protect themselves.
class CMyGPRS
{
public:
    enum
    {
        TypeSerial = 0,
        TypeTcp = 1
    };

    CMyGPRS();
    ~CMyGPRS();

    // Creates the object of the current type: 1 created, 0 already there or
    // the type selects nothing.
    int InitMyGPRS();
    int SetMyGPRSType(int type);
    int OpenPort(const char* device, int baud);

    int SendData(unsigned char* buf, int n);
    // Drains stale input first, so a late answer to an earlier request is not
    // taken for this one's reply.
    int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms);
    int RecvData(unsigned char* buf, int* len);
    int ClosePort();
    bool IsOpen();
    int SetType(int linkType);
    int SetSendType(int sendType);
    int SetGPRSType(int protocol);
    int ComClearBuf();
    void SetIPAndPort(QString ip, int port);
    void SetSockNULL();
    void InitSock();

    // Link type of the selected transport; 0 without one.
    int GetType();
    // The serial transport has no socket and the TCP client keeps a plain
    // connection of its own, so this is always null; use IsSockConnected.
    QTcpSocket* GetTcpSocket();
    // The TCP client's connection is up; false for the serial transport.
    bool IsSockConnected();
    void SetPrint(bool trace);
    int SetTime(int wait, int pause, int third);

    // The selected transports themselves (null when absent), for the callers
    // that need the TCP client's own exchanges.
    CMySock* MySock() const { return m_pMySock; }
    QCom* MyQCom() const { return m_pQCom; }

    int m_nType;
    CMySock* m_pMySock;
    QCom* m_pQCom;

private:
    CMyGPRS(const CMyGPRS&) = delete;
    CMyGPRS& operator=(const CMyGPRS&) = delete;
};
