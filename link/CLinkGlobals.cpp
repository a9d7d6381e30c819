#include "CLinkGlobals.h"

#include "CMyGPRS.h"
#include "CMyPack.h"
#include "QCom.h"

#include <QMutex>

// Constant-initialised: valid before any static constructor of the program.
int fdgpmc = -1;
QCom* myDataCom = nullptr;
QCom* myGpsCom = nullptr;
QCom* myInistCom = nullptr;
int TOTALCOLS = 15;
GPSWorkThread* m_pGPSWorkThread = nullptr;
WarnThread* m_pWarnThread = nullptr;
ConnectThread* m_pConnectThread = nullptr;
SenseThread* m_pSenseThread = nullptr;
YuYaThread* m_pYuYaThread = nullptr;

// Built by the static initialiser in this order: the codec, the upload
// selector (no transport chosen yet), the cached firmware date.
CMyPack m_myPack;
CMyGPRS* myGprsCom = new CMyGPRS;
QString m_strHardVar;

namespace {

// The data-box line this module made; a line a test installed is not ours to delete.
QCom* gOwnDataCom = nullptr;

QMutex& DataComMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

QCom* EnsureDataCom()
{
    QMutexLocker lock(&DataComMutex());
    if (!myDataCom) {
        myDataCom = new QCom;
        gOwnDataCom = myDataCom;
    }
    return myDataCom;
}

void ReleaseDataCom()
{
    QMutexLocker lock(&DataComMutex());
    if (myDataCom)
        myDataCom->ClosePort();
    if (myDataCom && myDataCom == gOwnDataCom)
        delete myDataCom;
    gOwnDataCom = nullptr;
    myDataCom = nullptr;
}

int OpenGpsCom()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (!myGpsCom)
        myGpsCom = new QCom;
    else
        myGpsCom->ClosePort();
    myGpsCom->SetType(2);
    myGpsCom->m_time.SetTime(900, 800);
    return myGpsCom->OpenPort("/dev/ttyS2", 9600);
}
