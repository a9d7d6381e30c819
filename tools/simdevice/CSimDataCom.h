#pragma once

#include "QCom.h"

#include <QByteArray>

class CSimDevice;

// The simulated field behind the data-box port inside the process: a QCom
// whose far end is a CSimDevice instead of a serial device, so that code using
// myDataCom cannot tell the difference. Replies are cut into frames by the
// port's own frame assembly (link type 0), and every wait the real port makes
// (nSendWait after sending, the receive time-out of an unanswered attempt,
// nRetryWait after a failed one) is spent on the clock seam. With a manual
// clock, hours of a test pass in seconds.
//
//     CSimDevice field;
//     field.AddBox(3, ZevMsecs());
//     CSimDataCom port(&field);
//     port.OpenPort("/dev/ttyS1", 9600);
//     myDataCom = &port;                  // the test's exchanges now reach the box
//
// The device is not owned.
class CSimDataCom : public QCom
{
public:
    explicit CSimDataCom(CSimDevice* device);
    ~CSimDataCom() override;

    int OpenPort(const char* path, int baud) override;
    int ClosePort() override;
    bool IsOpen() override;
    int SendData(unsigned char* buf, int n) override;
    int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms) override;
    int RecvData(unsigned char* rx, int* rxLen) override;
    int ComClearBuf() override;
    int SetType(int linkType) override;

    // Bytes on their way back that no receive has taken yet.
    QByteArray Pending() const { return m_pending; }

private:
    // Hands the request to the field at the current clock time.
    void Deliver(const unsigned char* tx, int n);
    // One receive attempt: 1 a whole frame was cut from the pending bytes.
    int TakeFrame(unsigned char* rx, int* rxLen);

    CSimDevice* m_pDevice;
    QByteArray m_pending;
};
