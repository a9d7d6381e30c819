#pragma once

#include <QString>

#include <atomic>

class QTcpSocket;

// The one interface every byte of the instrument passes through: serial ports
// (QLinuxCom, QCom) and the TCP client (CMySock) implement it, the upload
// transport selector forwards to one of them. The operations keep the order of
// the original interface; a transport replaces only what it does itself, the
// rest keeps the defaults below, which print a one-line trace and report success.
//
// Results are plain ints: 1 success, 0 nothing received, -1 port not open
// (further negative codes where an implementation says so).
class CGPRS
{
public:
    CGPRS();
    // Transports are deleted through their own class; the destructor is
    // virtual all the same so that deleting through the interface is sound.
    virtual ~CGPRS();

    // Send only: the default prints "CGPRS:SendData1" and returns 1.
    virtual int SendData(unsigned char* buf, int n);
    // Send, then receive one reply into rx (its length through rxLen) within
    // the transport's time-out; ms is the caller's wish, which a transport may
    // ignore. The default prints "CGPRS:SendData2" and returns 1.
    virtual int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms);
    // Receive one reply without sending. Default: "CGPRS:RecvData", 1.
    virtual int RecvData(unsigned char* rx, int* rxLen);
    // Marks the transport closed. Default: "CGPRS:ClosePort", clears m_bOpen, 1.
    virtual int ClosePort();
    // Default: "CGPRS:OpenPort", 1 (nothing is opened).
    virtual int OpenPort(const char* path, int baud);
    // Upload platform number (m_nProtocol). Default prints "CGPRS:SetGPRSType".
    virtual int SetGPRSType(int protocol);
    // Link type (m_nLinkType): frame rules and receive time-out of a serial port.
    virtual int SetType(int linkType);
    // Upload send type (m_nSendType): 0 Bluetooth module, 1 transmission terminal.
    virtual int SetSendType(int sendType);
    // Discards pending input. Default: "CGPRS:ComClearBuf", 1.
    virtual int ComClearBuf();
    // m_bOpen; the default prints "CGPRS:IsOpen:true" or "CGPRS:IsOpen:false".
    virtual bool IsOpen();
    // TCP only: server address and port, dropping the connection, connecting.
    // The defaults do nothing.
    virtual void SetIPAndPort(QString ip, int port);
    virtual void SetSockNULL();
    virtual void InitSock();

    // 8-bit sum of count bytes; 0 for a count of 0 or less (or no data).
    static unsigned char GetCS(const unsigned char* data, int count);

    bool m_bOpen;             // opened successfully; IsOpen
    int m_nBaud;              // baud of the last OpenPort
    int m_nLinkType;          // 0 data box, 1 upload replies, 2 GPS, 3 text lines, 4 prefixed frames
    int m_nSendType;          // upload send type (link type 1 only)
    int m_nProtocol;          // upload platform number (link type 1 only)
    QTcpSocket* m_pTcpSocket; // the TCP client's socket; null on serial ports
    // Console trace of received bytes (from gbDebug); the window switches it
    // while a bus thread may be receiving on the shared line.
    std::atomic<bool> m_bTrace;

private:
    CGPRS(const CGPRS&) = delete;
    CGPRS& operator=(const CGPRS&) = delete;
};
