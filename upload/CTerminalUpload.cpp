/*
 * Decides which upload keys the terminal offers, normalises pile numbers for platform 8, and
 * starts the upload or the GPS fetch on the serial port they share. Both starts follow the same
 * path: check first, give up the port through CGprsResume, open it again for the new user, then
 * start the worker thread if the state word allows it. The order matters, since one side must have
 * released the port before the other opens it. Failures are reported through the callbacks and the
 * returned code.
 */
#include "CTerminalUpload.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"
#include "GPSWorkThread.h"

#include <QCoreApplication>

namespace {

QString Red(const QString& text)
{
    return QStringLiteral("<b><font color=red>") + text + QStringLiteral("</font></b>");
}

QString UpdateMessage()
{
    return QCoreApplication::translate(
        "CTerminalUpload", "您已选择徐州数据传输协议，请将桩号更新为长度小于或等于4的全数字字符！");
}

QString ChangeMessage()
{
    return QCoreApplication::translate(
        "CTerminalUpload", "您已选择徐州数据传输协议，请将桩号更改为长度小于或等于4的全数字字符！");
}

// QChar::isDigit would also take digits of other scripts; a pile number may hold only ASCII 0 to
// 9.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Pads to four places, so "7" becomes "0007"; an empty or longer text comes back unchanged.
QString ZeroFilled(const QString& s)
{
    if (s.isEmpty() || s.size() >= 4)
        return s;
    return QString(4 - s.size(), QLatin1Char('0')) + s;
}

} // namespace

CTerminalUpload::Keys CTerminalUpload::MenuKeys(int uploadWord, int gpsWord)
{
    Keys k;
    k.upload = true;
    k.gps = uploadWord == 320;
    k.end = uploadWord == 322;
    k.resume = uploadWord == 323;
    // A GPS word of 338 overrides the upload word: with 322 and 338 the upload and end keys go off
    // again and only the GPS key remains.
    if (gpsWord == 338) {
        k.gps = true;
        k.gpsEnds = true;
        k.upload = k.resume = k.end = false;
    }
    return k;
}

QStringList CTerminalUpload::XuZhouWarn(QString& pile)
{
    QStringList notices;
    QString s = pile.trimmed();
    if (s.size() > 4)
        notices << UpdateMessage();
    s = ZeroFilled(s);
    // Every non-digit adds a notice of its own: "A1B" is padded to "0A1B", gives two notices and
    // is still stored.
    for (QChar c : s)
        if (!IsDigit(c))
            notices << ChangeMessage();
    pile = s;
    return notices;
}

void CTerminalUpload::XuZhouWarnPile(CZEVExp& exp, const std::function<void(const QString&)>& notice)
{
    if (exp.m_SetGPRS.m_nProtocol != 8)
        return;
    QString pile;
    {
        QMutexLocker lock(&exp.m_DataMutex);
        pile = exp.m_SetInit.m_strPile;
    }
    for (const QString& text : XuZhouWarn(pile))
        notice(text);
    QMutexLocker lock(&exp.m_DataMutex);
    exp.m_SetInit.m_strPile = pile;
}

bool CTerminalUpload::XuZhouRefuse(QString& pile, QString* notice)
{
    QString s = pile.trimmed();
    // Length is tested before padding and digits after it: " 12 " passes as "0012", while "12a"
    // fails and leaves the caller's text as it was.
    bool ok = s.size() <= 4;
    if (ok) {
        s = ZeroFilled(s);
        for (QChar c : s)
            ok = ok && IsDigit(c);
    }
    if (!ok) {
        if (notice)
            *notice = UpdateMessage();
        return false;
    }
    pile = s;
    return true;
}

int CTerminalUpload::StartUpload(CZEVExp& exp, const CGprsResume::Info& info,
                                 const std::function<void(const QString&)>& notice)
{
    const int id = exp.m_nID;
    exp.m_nGprsResume = 2;
    const int platform = exp.m_SetGPRS.m_nProtocol;
    if (platform == 8) {
        QString message;
        QString pile;
        {
            QMutexLocker lock(&exp.m_DataMutex);
            pile = exp.m_SetInit.m_strPile;
        }
        if (!XuZhouRefuse(pile, &message)) {
            notice(message);
            return PileRefused;
        }
        QMutexLocker lock(&exp.m_DataMutex);
        exp.m_SetInit.m_strPile = pile;
    }
    // A cursor of 0 or less means no reading has been delivered yet; a resumed upload further on
    // keeps the flag it has.
    if (platform == 9 && exp.m_nGprsRecord <= 0)
        exp.m_SetGPRS.m_nGprsWork = 2;
    info(id, QCoreApplication::translate("CTerminalUpload", "正在准备GPRS传输，请稍候……"), true);

    CGprsResume::ReleaseGpsPort();
    if (!CGprsResume::OpenTransport(exp)) {
        info(id, Red(QCoreApplication::translate("CTerminalUpload", "串口打开失败！")), false);
        return PortFailed;
    }
    if (!CGprsResume::AnHuiLinkTest(exp, info))
        return AnHuiRefused;
    if (exp.m_ThreadStates.GetState(CThreadStates::KIND_GPRS) != 320 || !exp.m_pGPRSWorkThread)
        return NotStarted;
    exp.m_pGPRSWorkThread->Start();
    exp.m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 321, true);
    return Started;
}

QString CTerminalUpload::GpsRefusedText()
{
    return QCoreApplication::translate("CTerminalUpload", "其他试验正在上传数据，不能进行GPS定位！");
}

int CTerminalUpload::StartGps(CZEVExp& exp, const CGprsResume::Info& info)
{
    if (!CGprsResume::TakePortForGps()) {
        info(exp.m_nID, Red(GpsRefusedText()), false);
        return GpsRefused;
    }
    // The GPS thread reads through the old port object: it must have
    // returned before the object is replaced.
    CGprsResume::ReleaseGpsPort();
    if (!OpenGpsCom()) {
        info(exp.m_nID, Red(QCoreApplication::translate("CTerminalUpload", "串口打开失败！")), false);
        return PortFailed;
    }
    const int word = exp.m_ThreadStates.GetState(CThreadStates::KIND_GPS);
    if ((word != 336 && word != 340) || !m_pGPSWorkThread)
        return NotStarted;
    // Set before the start, so the thread never runs while the word still reads 336 or 340.
    exp.m_ThreadStates.SetState(CThreadStates::KIND_GPS, 337, true);
    m_pGPSWorkThread->Start();
    return Started;
}
