/*
 * Decides which upload menu keys are offered, checks and starts an upload, and talks to the
 * hand-held peer. Each exchange takes the same path: m_myPack builds a frame,
 * gCtrlInfo.SendGPRSData sends it and returns a verdict, and a message method turns the outcome
 * into text, empty when there is nothing to report. The server address and the peer's states are
 * shared through gCtrlInfo: LinkCheck writes the address that Confirmation later shows.
 * StartConfirmed tests neither the pile number nor the user's consent, so PileReady and the
 * question have to come first.
 */
#include "CBtUpload.h"

#include "CClock.h"
#include "CCommandRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CMyPack.h"
#include "CMySock.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "GPRSWorkThread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>

#include <cstring>

namespace {

const int kCheckPauseMs = 500;
const int kInfoCommand = 81;
const int kServerCommand = 82;
const int kStatusOrder = 4;
const int kFrameSize = 256;
const int kFirstClockYear = 2013;
const char* const kIssueFormat = "yyyy-MM-dd HH:mm:ss";

QString Tr(const char* text)
{
    return QCoreApplication::translate("CBtUpload", text);
}

// Copies the pile number under the data mutex and releases it on return. PileReady calls this
// before it takes the same mutex itself; a plain QMutex locked twice by one thread would deadlock.
QString PileOf(CZEVExp& exp)
{
    QMutexLocker lock(&exp.m_DataMutex);
    return exp.m_SetInit.m_strPile;
}

// Pauses the test's own upload thread for a check that needs the link to
// itself, and gives it back as it was: a thread that had paused itself after
// failed sends is not set going by a check.
class ThreadPause
{
public:
    explicit ThreadPause(CZEVExp& exp)
        : m_pThread(exp.m_pGPRSWorkThread && exp.m_pGPRSWorkThread->isRunning() ? exp.m_pGPRSWorkThread
                                                                                : nullptr),
          m_bWasPaused(m_pThread && m_pThread->m_bPause.load())
    {
        if (!m_pThread)
            return;
        m_pThread->Pause();
        // Half a second for the thread to come to rest before the check uses the link.
        ZevSleep(kCheckPauseMs);
    }
    ~ThreadPause()
    {
        // Running is asked again because the thread may have ended during the check.
        if (m_pThread && !m_bWasPaused && m_pThread->isRunning())
            m_pThread->Continue();
    }

private:
    // Not owned. It must stay declared before m_bWasPaused: members are initialised in declaration
    // order, and the flag's initialiser reads this pointer.
    GPRSWorkThread* m_pThread;
    bool m_bWasPaused;
};

// A status reply of the peer: "VKT" 68 L L 68 04 00, then the states. The
// decoder itself refuses a reply whose head or length does not hold up.
bool IsStatusReply(const unsigned char* reply, int len)
{
    // The command sits at index 7, after "VKT" (0 to 2), 68, L, L and 68 (3 to 6), so at least 8
    // bytes are needed before it may be read.
    return len >= 8 && reply[7] == kStatusOrder;
}

} // namespace

// Starts from the defaults in Keys, and the later blocks mostly take keys away, so their order
// matters. Example: words 321 and 336, send mode 0, link status 1 and platform 0 leave set-up, GPS
// update and photo enabled, while start, resume and end are off.
CBtUpload::Keys CBtUpload::MenuKeys(int uploadWord, int gpsWord, int sendMode, int linkStatus, int platform)
{
    Keys k;
    k.setUp = true;
    k.updateGps = k.photo = uploadWord != 320;
    k.resume = uploadWord == 323;
    k.end = uploadWord == 322;
    if (gpsWord == 338) {
        k.setUp = k.resume = k.end = false;
    } else if (uploadWord != 320) {
        k.start = false;
    }
    // Send mode 0 needs link status 1 for everything sent to the peer; in the other modes GPS
    // update and photo are not offered at all.
    if (sendMode == 0) {
        if (linkStatus != 1)
            k.updateGps = k.photo = k.start = false;
    } else {
        k.updateGps = k.photo = false;
    }
    if (platform == 7)
        k.updateGps = k.photo = false;
    return k;
}

QString CBtUpload::PlatformName(int protocol)
{
    static const char* const names[] = {"VKT",  "广西", "南京", "安徽", "河北", "山西",
                                        "武汉", "上海", "徐州", "淄博", "广东"};
    // Any number outside the table falls back to entry 0. The bound 10 is the last index of the 11
    // names and has to move with the table.
    if (protocol < 0 || protocol > 10)
        protocol = 0;
    return QString::fromUtf8(names[protocol]);
}

QString CBtUpload::Confirmation(CZEVExp& exp)
{
    const QChar nl = QLatin1Char('\n');
    QString text = Tr("请确保以下参数无误:\n");
    text += Tr("     试验编号：") + PileOf(exp) + nl;
    text += Tr("     传输规范：") + PlatformName(exp.m_SetGPRS.m_nProtocol) + nl;
    text += Tr("       IP地址 ：") + gCtrlInfo.m_strServerIP + nl;
    text += Tr("       端口号 ：") + gCtrlInfo.m_strServerPort + nl;
    text += Tr("     设备编号：") + exp.m_SetGPRS.m_strDeviceNo.trimmed() + nl;
    text += Tr("       流水号 ：") + exp.m_SetGPRS.m_strSerialNo.trimmed() + nl;
    text += Tr("现在确定要开始上传吗？(确定＝开始上传，取消＝重新输入)      ");
    return text;
}

// Only platform 8 goes past the test for an empty number. XuZhouRefuse returns true when the
// number can be used, contrary to what its name suggests, and it works on the local copy, which is
// then stored under the mutex. notice may be null for the empty case.
bool CBtUpload::PileReady(CZEVExp& exp, QString* notice)
{
    QString pile = PileOf(exp);
    if (pile.trimmed().isEmpty()) {
        if (notice)
            *notice = Tr("桩号为空，请输入桩号！");
        return false;
    }
    if (exp.m_SetGPRS.m_nProtocol != 8)
        return true;
    if (!CTerminalUpload::XuZhouRefuse(pile, notice))
        return false;
    QMutexLocker lock(&exp.m_DataMutex);
    exp.m_SetInit.m_strPile = pile;
    return true;
}

// The upload word is read after the link test, so a word that is no longer 320 by then still
// prevents the start. It becomes 321 only once the thread has been told to start; on a false
// return the word is left alone, though the log entry has been written.
bool CBtUpload::StartConfirmed(CZEVExp& exp, const CGprsResume::Info& info)
{
    exp.fnAddLog(5, Tr("开始GPRS上传"), 0, 1);
    info(exp.m_nID, Tr("正在准备GPRS传输，请稍候……"), true);
    if (!CGprsResume::AnHuiLinkTest(exp, info))
        return false;
    if (exp.m_ThreadStates.GetState(CThreadStates::KIND_GPRS) != 320 || !exp.m_pGPRSWorkThread)
        return false;
    exp.m_pGPRSWorkThread->Start();
    exp.m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 321, true);
    return true;
}

// The reply buffer is there because the send call fills it; its bytes are dropped and the verdict
// alone goes back, to be worded by InfoMessage.
int CBtUpload::SendInfo(CZEVExp& exp, int mode)
{
    unsigned char frame[kFrameSize];
    unsigned char reply[CMySock::MaxReply];
    std::memset(frame, 0, sizeof(frame));
    const int n = m_myPack.PackBTInfo(frame, exp.m_SetGPRS.m_strDeviceNo, exp.m_SetGPRS.m_strSerialNo,
                                      exp.m_SetInit.m_strProject, PileOf(exp), kInfoCommand, mode, 0);
    int replyLen = 0;
    return gCtrlInfo.SendGPRSData(frame, n, reply, &replyLen);
}

// Negative verdicts are failures of the exchange, positive ones refusals by the peer. Every
// verdict not listed gives an empty text, which callers read as accepted, so a new refusal code
// needs its own case here.
QString CBtUpload::InfoMessage(int verdict, bool photo)
{
    switch (verdict) {
    case -1:
        return Tr("通信出错，请检查VKT-RQ模块！");
    case -2:
        return Tr("接收数据异常！");
    case 5:
        return Tr("有字段为空，请检测输入！");
    case 7:
        return photo ? Tr("该功能已打开,请在RQ上进行查看！") : Tr("该功能已打开,请在VKT-RQ上进行查看！");
    case 8:
        return photo ? Tr("SD卡异常,请检测RQ！") : Tr("SD卡异常,请检测VKT-RQ！");
    default:
        return QString();
    }
}

QString CBtUpload::AnnounceMessage(int verdict)
{
    return InfoMessage(verdict, false);
}

// Runs two exchanges in a fixed order, first the server frame and then the status order, and
// returns at the first failure with the code for that step. The three states are set to -1
// beforehand, so a check that fails early does not leave results of a previous one standing.
int CBtUpload::LinkCheck(CZEVExp& exp, bool tcp)
{
    gCtrlInfo.m_nPairState = -1;
    gCtrlInfo.m_nLinkState = -1;
    gCtrlInfo.m_nCardState = -1;
    // Lives until the function returns, so each return below also hands the link back to the
    // thread.
    ThreadPause pause(exp);
    // The TCP client connects for each exchange by itself: it counts as open
    // once it exists. The serial port must really be open.
    const bool open = myGprsCom && (myGprsCom->m_nType == CMyGPRS::TypeTcp ? myGprsCom->MySock() != nullptr
                                                                           : myGprsCom->IsOpen());
    if (!open)
        return PortClosed;

    // Without a valid selection the address already in gCtrlInfo is sent to the peer unchanged.
    const int sel = exp.m_nTSAddress;
    if (sel >= 0 && sel < exp.m_vecTSAddress.size()) {
        const sTSAddress& entry = exp.m_vecTSAddress.at(sel);
        gCtrlInfo.m_strServerIP = QStringLiteral("%1.%2.%3.%4")
                                      .arg(entry.nIP[0])
                                      .arg(entry.nIP[1])
                                      .arg(entry.nIP[2])
                                      .arg(entry.nIP[3]);
        gCtrlInfo.m_strServerPort = QStringLiteral("%1").arg(entry.nPort);
    }
    if (tcp && myGprsCom->MySock())
        qInfo() << "upload peer:" << myGprsCom->MySock()->SockIP() << myGprsCom->MySock()->SockPort();

    unsigned char frame[kFrameSize];
    unsigned char reply[CMySock::MaxReply];
    int replyLen = 0;
    int n = m_myPack.PackSockInfo(frame, kServerCommand, gCtrlInfo.m_strServerIP, gCtrlInfo.m_strServerPort);
    int verdict = gCtrlInfo.SendGPRSData(frame, n, reply, &replyLen);
    if (verdict == -1)
        return ServerUnanswered;
    if (verdict == -2)
        return ServerRefused;

    n = m_myPack.PackBTOrder(frame, kStatusOrder);
    // Cleared so that the length of the first reply cannot be taken for that of the status reply.
    replyLen = 0;
    verdict = gCtrlInfo.SendGPRSData(frame, n, reply, &replyLen);
    if (verdict == -1)
        return StatusUnanswered;
    if (verdict == -2)
        return StatusFaulty;
    // Only a reply whose head and length hold up moves the position.
    if (!IsStatusReply(reply, replyLen) || m_myPack.UnPackBT(reply, replyLen, &gCtrlInfo) != 1)
        return StatusUnreadable;
    // UnPackBT has written the decoded position to gCtrlInfo; the test gets it only here, after
    // both reply checks have passed.
    exp.m_SetInit.m_fLongitude = gCtrlInfo.m_fLongitude;
    exp.m_SetInit.m_fLatitude = gCtrlInfo.m_fLatitude;
    return CheckDone;
}

// The two unanswered cases share one text, since the remedy is the same. tcp selects between
// naming the hand-held program and naming the module.
QString CBtUpload::CheckMessage(int check, bool tcp)
{
    switch (check) {
    case PortClosed:
        return Tr("打开串口失败，当前串口不存在或者已被占用！");
    case ServerUnanswered:
    case StatusUnanswered:
        return tcp ? Tr("通信出错，请检查手持端传输程序是否正常开启！") : Tr("通信出错，请检查VKT-RQ模块！");
    case ServerRefused:
        return tcp ? Tr("IP设置失败，手持端有文件正在上传！") : Tr("IP设置失败，VKT-RQ上有文件正在上传！");
    case StatusFaulty:
        return tcp ? Tr("手持端传输程序接收数据异常！") : Tr("VKT-RQ接收数据异常！");
    case StatusUnreadable:
        return Tr("接收数据异常！");
    default:
        return QString();
    }
}

// The format is 19 characters long, so anything shorter is turned away before parsing. An
// impossible date fails isValid, and 2012-12-31 23:59:59 fails the year test. parsed may be null
// and is written only on success.
bool CBtUpload::ClockTimeUsable(const QString& issueTime, QDateTime* parsed)
{
    if (issueTime.size() <= 18)
        return false;
    const QDateTime t = QDateTime::fromString(issueTime, QLatin1String(kIssueFormat));
    if (!t.isValid() || t.date().year() < kFirstClockYear)
        return false;
    if (parsed)
        *parsed = t;
    return true;
}

// The caller judges whether the clock is off; with false nothing is parsed or run. True means that
// the commands were issued.
bool CBtUpload::SetClockFromOrder(const QString& issueTime, bool clockIsOff)
{
    QDateTime t;
    if (!clockIsOff)
        return false;
    if (!ClockTimeUsable(issueTime, &t)) {
        qWarning() << "inspection order: issue time not taken for the clock:" << issueTime;
        return false;
    }
    CCommandRunner* runner = CCommandRunner::Get();
    const QTime time = t.time();
    qInfo() << "inspection order: clock set from" << ZevNow().toString(QLatin1String(kIssueFormat)) << "to"
            << t.toString(QLatin1String(kIssueFormat));
    // This form of the date has no seconds, hence the second call with the time alone. Example:
    // 2013-04-05 14:07:09 gives "040514072013" and then "14:7:9".
    runner->Run(QStringLiteral("date"), {QStringLiteral("-s"), t.toString(QStringLiteral("MMddhhmmyyyy"))});
    runner->Run(QStringLiteral("date"),
                {QStringLiteral("-s"),
                 QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second())});
    // Has to come last, as it copies the finished system time into the hardware clock.
    runner->Run(QStringLiteral("hwclock"), {QStringLiteral("--systohc")});
    return true;
}
