#pragma once

#include "CGPRS.h"
#include "RX_DATA_POOL.h"
#include "Time_Struct.h"

#include <QString>
#include <QThread>

#include <atomic>

struct termios;

// Line settings on any open serial descriptor, exactly as QLinuxCom applies
// them; the Bluetooth set-up uses them on a descriptor of its own.
// set_speed: speeds 300-115200; any other speed leaves the device unchanged.
void set_speed(int fd, int speed);
// dataBits 7 or 8, stopBits 1 or 2, parity 'N', 'O', 'E', 'S' (either case);
// raw input and output, no software flow control, VMIN 0 / VTIME 0.
// 1 applied, 0 refused or failed.
int set_Parity(int fd, int dataBits, int stopBits, int parity);
// The attribute changes set_Parity makes, on a termios record only (pseudo-
// terminals keep no data-size or parity bits, so tests look at the record).
int SerialLineOptions(struct termios* options, int dataBits, int stopBits, int parity);

// A Linux serial port in raw 8N1 mode. It has no thread of its own: every
// operation runs in the caller. Replies are read one byte at a time without
// blocking and handed to PacketProcess (given by QCom) until a frame is whole
// or the link type's receive time-out has passed; a request-and-reply exchange
// is tried three times. Waits and time-outs go through the clock seam.
//
// ClosePort only marks the port closed; the owner reopens the same object with
// OpenPort (for instance at another speed), which first releases a descriptor
// the object still holds.
class QLinuxCom : public CGPRS
{
public:
    QLinuxCom();
    ~QLinuxCom() override;

    // path is absolute on the instrument ("/dev/ttyS1"); it is opened under
    // the path root (CPaths::Fixed). 1 opened and configured, 0 failed.
    int OpenPort(const char* path, int baud) override;
    // Clears m_bOpen; 1.
    int ClosePort() override;
    // 1 written, -1 no descriptor.
    int SendData(unsigned char* buf, int n) override;
    // Three tries of send, wait nSendWait, one receive attempt, pause
    // nRetryWait. 1 a frame is in rx (length through rxLen), 0 none in three
    // tries, -1 no descriptor, -2 GPS acquisition stopped (link type 2).
    // ms is accepted for the interface: the link type's time-out applies.
    int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms) override;
    // Up to three receive attempts, each followed by nRetryWait when it failed.
    int RecvData(unsigned char* rx, int* rxLen) override;
    // Discards pending input: 1, or -1 without a descriptor.
    int ComClearBuf() override;
    // Stores m_nProtocol without a trace; 1.
    int SetGPRSType(int protocol) override;

    // Frame assembly, given by QCom.
    virtual void Init(RX_DATA_POOL* pool, int mode) = 0;
    // 2 frame complete, 1 byte taken (or frame dropped), 0 byte dropped.
    virtual int PacketProcess(RX_DATA_POOL* pool, unsigned char byte) = 0;

    void set_speed(int fd, int speed);
    int set_Parity(int fd, int dataBits, int stopBits, int parity);

    // One write: 1, or -1 without a descriptor.
    int ComSend(unsigned char* buf, int n);
    // One receive attempt: 1 frame delivered, 0 time-out or read failure,
    // -1 no descriptor, -2 GPS acquisition stopped.
    int ComRec(unsigned char* rx, int* rxLen);

    // Receive time-out of one attempt for the current link type, in ms.
    int ReceiveTimeout() const;

    // Packet capture: bytes received by the thread that set a buffer go into
    // it as hex lines ("0a\r\n"); any other reader of the port captures
    // nothing. A bus exchange sets its own test's buffer while it holds the
    // bus lock (CCaptureScope) and clears it before letting go.
    void SetCapture(QString* sink);

    int m_fd;            // open descriptor; negative: none (0 is a valid descriptor)
    RX_DATA_POOL m_pool; // the frame being assembled
    Time_Struct m_time;  // wait after send, pause after a failed attempt

protected:
    // Appends a received byte to the capture buffer of the calling thread's
    // exchange, if it set one.
    void CaptureByte(unsigned char byte) const;

private:
    // Closes the held descriptor, if any.
    void ReleaseFd();
    // The shown test's GPS word asks to stop (link type 2 only).
    bool GpsStopRequested() const;

    std::atomic<QString*> m_pCapture{nullptr};
    std::atomic<Qt::HANDLE> m_captureThread{nullptr};
};

// Captures the replies of one bus exchange into sink (nothing when sink is
// null or com is null), for the lifetime of the scope.
class CCaptureScope
{
public:
    CCaptureScope(QLinuxCom* com, QString* sink) : m_pCom(sink ? com : nullptr)
    {
        if (m_pCom)
            m_pCom->SetCapture(sink);
    }
    ~CCaptureScope()
    {
        if (m_pCom)
            m_pCom->SetCapture(nullptr);
    }
    CCaptureScope(const CCaptureScope&) = delete;
    CCaptureScope& operator=(const CCaptureScope&) = delete;

private:
    QLinuxCom* m_pCom;
};
