#pragma once

#include <QString>

class CMyGPRS;
class CMyPack;
class ConnectThread;
class GPSWorkThread;
class QCom;
class SenseThread;
class WarnThread;
class YuYaThread;

// Program-wide objects of the instrument link. The pointers and ints are
// constant-initialised (valid before any static constructor runs); the codec,
// the upload selector and m_strHardVar are built by the static initialiser of
// the link, whose constructors use nothing of the document, so their order
// against gCtrlInfo does not matter.
extern int fdgpmc;           // FPGA device descriptor; -1 until main opens it
extern CMyPack m_myPack;     // the stateless packet codec
extern CMyGPRS* myGprsCom;   // the upload transport selector, no transport chosen yet
extern QCom* myDataCom;      // data-box line "/dev/ttyS1", created on first use
extern QCom* myGpsCom;       // GPS receiver "/dev/ttyS2", created by OpenGpsCom
extern QCom* myInistCom;     // ID-setting port "/dev/ttyS1" via the multiplexer
extern QString m_strHardVar; // firmware date cached by the first GetBattery
extern int TOTALCOLS;        // fixed columns of the detail table (15)

// Program-wide worker threads, created by the dialogs that need them.
extern GPSWorkThread* m_pGPSWorkThread;
extern WarnThread* m_pWarnThread;
extern ConnectThread* m_pConnectThread;
extern SenseThread* m_pSenseThread;
extern YuYaThread* m_pYuYaThread;

// myDataCom, created (closed, with the port defaults) when it does not exist
// yet; safe to call from any thread. Opening it stays the caller's business.
QCom* EnsureDataCom();
// Closes myDataCom and clears the pointer; the line is deleted when
// EnsureDataCom made it. Only when no thread uses the line any more.
void ReleaseDataCom();

// Readies myGpsCom for one GPS acquisition: created when it does not exist
// yet, else closed and reopened in place (the object is never replaced); link
// type 2, timings 900 / 800 ms, "/dev/ttyS2" at 9600 baud. 1 opened, 0 not.
// Called by the upload entry before it starts the GPS thread, never while
// that thread runs.
int OpenGpsCom();
