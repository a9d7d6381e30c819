/*
 * Keeps the books on upload status texts and restarts the upload of a restored test on a serial
 * port that GPS uses too. TickDue claims the resumption by moving the test's marker from 0 to 1,
 * and AutoRecoverGPRS sets it to 2 and does the work: release the GPS port, open the transport,
 * run the link test, start the thread. Each step needs the one before it, and a failure ends the
 * sequence with its own result. The port objects and the tests are globals shared with the rest of
 * the program.
 */
#include "CGprsResume.h"

#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsPack.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"
#include "QCom.h"

#include <QCoreApplication>

#include <cstring>

namespace {

QString Red(const QString& text)
{
    return QStringLiteral("<b><font color=red>") + text + QStringLiteral("</font></b>");
}

} // namespace

CGprsStatusBoard::Shown CGprsStatusBoard::Update(int id, const QString& str, bool isOK, int shownSlot)
{
    Shown shown;
    // An id outside 0 to 2, or an empty slot, has no test to mark; the text is still handed back
    // for display.
    CZEVExp* exp = (id >= 0 && id < 3) ? pZEVExp[id] : nullptr;
    QString text = str;
    // The dots stand for the last success and are replaced by it, never stored as one. The alarm
    // flag is only raised here, not cleared.
    if (text == QLatin1String("......")) {
        text = m_strLastSuccess;
        if (!isOK && exp)
            exp->m_ExpParaTmp.m_bGprsAlarm = true;
    } else if (isOK) {
        m_strLastSuccess = text;
    } else if (exp) {
        exp->m_ExpParaTmp.m_bGprsAlarm = true;
    }
    shown.text = text;
    shown.label = id == shownSlot;
    if (exp)
        exp->m_strGprsInfo = text;
    // Recognised by its translated wording, so the sender has to translate it in the same context.
    if (text == QCoreApplication::translate("CGprsResume", "获取GPS成功!")) {
        // The position comes from the test on display, not from the one that reported; without
        // one, zeros are shown.
        const CZEVExp* s = (shownSlot >= 0 && shownSlot < 3) ? pZEVExp[shownSlot] : nullptr;
        shown.gpsNotice = true;
        shown.gpsText = QCoreApplication::translate("CGprsResume", "获取GPS成功! 经度:%1 纬度:%2")
                            .arg(s ? s->m_SetInit.m_fLongitude : 0.0f, 0, 'f', 4)
                            .arg(s ? s->m_SetInit.m_fLatitude : 0.0f, 0, 'f', 4);
    }
    return shown;
}

bool CGprsResume::TickDue(CZEVExp& exp)
{
    const int run = exp.m_ThreadStates.GetState(CThreadStates::KIND_RUN);
    if (run != 290 && run != 291)
        return false;
    int unresumed = 0;
    // The exchange stands last because it changes the marker: it runs only when all else holds,
    // and it succeeds only from 0.
    if (!exp.m_bRecover || exp.m_nGprsRecord <= 1 || !exp.m_nGprsResume.compare_exchange_strong(unresumed, 1))
        return false;
    return true;
}

int CGprsResume::Baud(const CZEVExp& exp)
{
    return gGPRSType == 2 && exp.m_SetGPRS.m_nProtocol != 2 ? 57600 : 9600;
}

void CGprsResume::ReleaseGpsPort()
{
    // The GPS thread reads through myGpsCom: it must have returned before the
    // object goes.
    if (m_pGPSWorkThread && m_pGPSWorkThread->isRunning()) {
        m_pGPSWorkThread->Finish();
        ZevWaitThread(m_pGPSWorkThread);
    }
    if (myGpsCom) {
        // The global is cleared before the port is closed and deleted, so it never points to a
        // deleted object.
        QCom* gps = myGpsCom;
        myGpsCom = nullptr;
        gps->ClosePort();
        delete gps;
    }
}

bool CGprsResume::TakePortForGps()
{
    // All tests are checked before the port is touched. A running thread blocks the port whatever
    // its word says, and so do the words 321 to 324.
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        const int word = exp->m_ThreadStates.GetState(CThreadStates::KIND_GPRS);
        const bool threadRuns = exp->m_pGPRSWorkThread && exp->m_pGPRSWorkThread->isRunning();
        if (threadRuns || (word >= 321 && word <= 324))
            return false;
    }
    if (myGprsCom)
        myGprsCom->ClosePort();
    return true;
}

bool CGprsResume::OpenTransport(CZEVExp& exp)
{
    if (!myGprsCom)
        return false;
    // Type, platform, send mode and timings are set before the port is opened.
    myGprsCom->InitMyGPRS();
    myGprsCom->SetType(1);
    myGprsCom->SetGPRSType(exp.m_SetGPRS.m_nProtocol);
    myGprsCom->SetSendType(gCtrlInfo.m_nSendMode);
    myGprsCom->SetTime(3500, 1200, 0);
    return myGprsCom->OpenPort("/dev/ttyS2", Baud(exp)) != 0;
}

bool CGprsResume::AnHuiLinkTest(CZEVExp& exp, const Info& info)
{
    if (exp.m_SetGPRS.m_nProtocol != 3)
        return true;
    unsigned char buf[GPRSWorkThread::BufferSize];
    std::memset(buf, 0, sizeof(buf));
    int length;
    {
        CGprsPack pack(exp);
        length = pack.PackGPRSDataAnHuiTest(buf, sizeof(buf));
    }
    // A packet that could not be built counts as a communication failure. Only -1, 2 and 3 refuse;
    // other results let the upload start.
    const int result = length > 0 ? gCtrlInfo.SendGPRSData(buf, length, exp.m_nID, true) : -1;
    QString refusal;
    if (result == -1)
        refusal = QCoreApplication::translate("CGprsResume", "通信出错，请检测GPRS模块和服务器！");
    else if (result == 2)
        refusal = QCoreApplication::translate("CGprsResume", "服务器接收数据异常，稍候重新发送！");
    else if (result == 3)
        refusal = QCoreApplication::translate("CGprsResume", "指定的流水号和桩号在服务器中不存在！");
    if (refusal.isEmpty())
        return true;
    info(exp.m_nID, Red(refusal), false);
    return false;
}

int CGprsResume::AutoRecoverGPRS(CZEVExp& exp, const Info& info)
{
    const int id = exp.m_nID;
    // Set before any step can fail, so TickDue does not start a second attempt after a failure.
    exp.m_nGprsResume = 2;
    info(id, QCoreApplication::translate("CGprsResume", "正在准备恢复GPRS传输，请稍候……"), true);

    ReleaseGpsPort();
    if (!OpenTransport(exp)) {
        info(id, Red(QCoreApplication::translate("CGprsResume", "恢复GPRS失败！串口无法打开！")), false);
        return PortFailed;
    }
    if (!AnHuiLinkTest(exp, info))
        return AnHuiRefused;

    // Checked only after the link test, so the transport is already open when this returns.
    if (exp.m_ThreadStates.GetState(CThreadStates::KIND_GPRS) != 320 || !exp.m_pGPRSWorkThread)
        return NotStarted;
    exp.m_pGPRSWorkThread->Start();
    // The word changes before the signal goes out, so a slot called directly reads the new state.
    exp.m_ThreadStates.m_nGPRSState = 321;
    emit exp.m_ThreadStates.SetExpState();
    info(id,
         QStringLiteral("<b>") + QCoreApplication::translate("CGprsResume", "恢复GPRS成功！") +
             QStringLiteral("</b>"),
         true);
    return Resumed;
}
