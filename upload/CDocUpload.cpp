// The document's upload exchanges: upload packets, terminal commands and the
// inspection-order request, each under the upload lock; the server check of
// tests that upload at once; the byte-order helpers of the packet builders; the
// GPS position request.

#include "CDoc.h"

#include "CClock.h"
#include "CGlobals.h"
#include "CInspection.h"
#include "CLinkGlobals.h"
#include "CMyGPRS.h"
#include "CMyPack.h"
#include "CMySock.h"
#include "CPaths.h"
#include "CThreadStates.h"
#include "CWifiReLink.h"
#include "CZEVExp.h"
#include "QCom.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QThread>

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kReplySize = CMySock::MaxReply;
const int kUploadWaitMs = 5000;
const int kInspectionWaitMs = 1000;
// The reply is read up to the length it declares, at most this much.
const int kInspectionBuffer = CMySock::MaxInspection;

// The peer the Wi-Fi re-join found: the gateway of the remembered network and
// the Wi-Fi upload port. An empty address when no link came up.
struct WifiPeer
{
    QString ip;
    int port = 0;
};

WifiPeer ReLinkWifi()
{
    std::unique_ptr<CWifiReLink> wifi(CWifiReLink::Create());
    wifi->ReLink();
    WifiPeer peer;
    peer.ip = wifi->GateWay();
    peer.port = wifi->Port();
    return peer;
}

// Pending GUI events are handled only with the upload lock free: a slot run
// from here may start another exchange in this same thread, and the lock is
// not recursive.
void ProcessEventsUnlocked()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

int ClampLength(int len, int size)
{
    return std::max(0, std::min(len, size));
}

// Verdict of a command or inspection reply: the relay status when the upload
// transport collects relay frames (link types 1 and 4), else 1.
int CommandVerdict(const unsigned char* reply, int len)
{
    const int linkType = myGprsCom ? myGprsCom->GetType() : 0;
    int verdict = 1;
    if ((linkType == 1 || linkType == 4) && m_myPack.UnPackRelayState(reply, len, false, verdict))
        return verdict;
    return 1;
}

// Runs one exchange over link. When it fails for want of a connection while
// uploads go over Wi-Fi, the network is re-joined, link is pointed at the peer
// found and the exchange runs once more; after a second such failure the link
// is re-pointed again for the next exchange. Only a Wi-Fi upload has a network
// to re-join: over the serial transport a connection failure ends at once.
template <typename Link, typename Exchange> int ExchangeRejoiningWifi(Link* link, Exchange exchange)
{
    for (int attempt = 1;; ++attempt) {
        const int result = exchange();
        if (result != -1 || !myGprsCom || myGprsCom->m_nType != CMyGPRS::TypeTcp)
            return result;
        const WifiPeer peer = ReLinkWifi();
        link->SetIPAndPort(peer.ip, peer.port);
        link->SetSockNULL();
        if (attempt >= 2)
            return result;
    }
}

// "VKT" followed by the short frame 10 00 status detail ...
bool IsRelayStatus(const unsigned char* reply, int len)
{
    return len >= 8 && std::memcmp(reply, "VKT", 3) == 0 && reply[3] == 0x10 && reply[4] == 0x00;
}

bool AppendToStick(const unsigned char* packet, int length)
{
    QFile file(CPaths::Fixed("/mnt/ZEV-UPLOAD.dat"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const qint64 written = file.write(reinterpret_cast<const char*>(packet), length);
    return written == length && file.flush();
}

} // namespace

int CDoc::SendGPRSData(unsigned char* packet, int length, int slot, bool wantReply)
{
    qDebug("==== SendGPRSData22222:=====");
    QMutexLocker locker(&m_mutexGPRS);
    if (!packet || length < 0)
        return -1;
    if (m_nSendMode == 2)
        return AppendToStick(packet, length) ? 1 : -1;
    if (!myGprsCom)
        return -1;

    unsigned char reply[kReplySize + 8];
    int replyLen = 0;
    const int result = ExchangeRejoiningWifi(myGprsCom, [&] {
        std::memset(reply, 0, sizeof(reply));
        replyLen = 0;
        myGprsCom->ComClearBuf();
        return wantReply ? myGprsCom->SendData(packet, length, reply, &replyLen, kUploadWaitMs)
                         : myGprsCom->SendData(packet, length);
    });
    if (result != 1)
        return -1;
    if (!wantReply)
        return 1;

    replyLen = ClampLength(replyLen, kReplySize);
    int protocol = 0;
    if (slot >= 0 && slot < 3 && pZEVExp[slot])
        protocol = pZEVExp[slot]->m_SetGPRS.m_nProtocol;
    bool understood = true;
    const int verdict =
        JudgeUploadReply(reply, replyLen, myGprsCom->GetType(), m_nSendMode, protocol, understood);
    // Perhaps the tail of an older answer: the next packet goes out on a
    // fresh connection, where nothing old can reach it.
    if (!understood)
        myGprsCom->SetSockNULL();
    return verdict;
}

int CDoc::JudgeUploadReply(const unsigned char* reply, int len, int linkType, int sendMode, int protocol,
                           bool& understood)
{
    understood = true;
    // Nothing came: no reply, before any platform's rule can read an answer
    // into it (the Shanghai rule gives 2, an error answer, to anything that
    // is not "OK").
    if (!reply || len <= 0)
        return -1;
    int verdict = 0;
    // A relay status frame is the relay's word on the packet; it is told by
    // its prefix and its two fixed bytes together, so that a server answer
    // that happens to hold 10 00 at bytes 3 and 4 is not taken for one.
    // Relay frames come on the upload paths (link types 1 and 4), and on
    // the others only while the packets go to the relay (send mode 0).
    const bool relayPath = linkType == 1 || linkType == 4 || sendMode == 0;
    if (relayPath && IsRelayStatus(reply, len) && m_myPack.UnPackRelayState(reply, len, true, verdict))
        return verdict;

    switch (protocol) {
    case 2:
        verdict = m_myPack.UnpackGprsVezozEv(reply, len);
        break;
    case 3:
        verdict = m_myPack.UnpackGprsP3(reply, len);
        break;
    case 7:
        // "OK" in 16-bit characters needs byte 2 inside the answer.
        verdict = m_myPack.UnpackGprsP7(reply, len);
        break;
    default:
        verdict = m_myPack.UnpackGprs(reply, len);
        break;
    }
    // Something came back that no decoder accepts: an error answer (the
    // packet goes again later), never "no reply" and never an acceptance.
    if (verdict == -1) {
        understood = false;
        return ReplyNotUnderstood;
    }
    return verdict;
}

int CDoc::SendGPRSData(unsigned char* command, int length, unsigned char* reply, int* replyLen)
{
    if (!command || length < 0 || !reply || !replyLen)
        return -1;
    *replyLen = 0;
    ProcessEventsUnlocked();
    int verdict = -1;
    {
        QMutexLocker locker(&m_mutexGPRS);
        const int result = !myGprsCom ? -1 : ExchangeRejoiningWifi(myGprsCom, [&] {
            *replyLen = 0;
            return myGprsCom->SendData(command, length, reply, replyLen, kUploadWaitMs);
        });
        if (result == 1) {
            *replyLen = ClampLength(*replyLen, kReplySize);
            verdict = CommandVerdict(reply, *replyLen);
        }
    }
    ProcessEventsUnlocked();
    return verdict;
}

int CDoc::SendGPRSDataInspection(unsigned char* request, int length, unsigned char* reply, int* replyLen,
                                 int replySize)
{
    if (!request || length < 0 || !reply || !replyLen || replySize < 1)
        return -1;
    *replyLen = 0;
    ProcessEventsUnlocked();
    int verdict = -1;
    {
        QMutexLocker locker(&m_mutexGPRS);
        if (!m_pSock) {
            m_pSock = new CMySock;
            m_pSock->SetSockNULL();
            const WifiPeer peer = ReLinkWifi();
            m_pSock->SetIPAndPort(peer.ip, peer.port);
            m_pSock->InitSock();
        }
        const int result = ExchangeRejoiningWifi(m_pSock, [&] {
            *replyLen = 0;
            return m_pSock->SendDataInspection(request, length, reply, replyLen, kInspectionWaitMs,
                                               replySize);
        });
        if (result == 1) {
            *replyLen = ClampLength(*replyLen, replySize);
            verdict = CommandVerdict(reply, *replyLen);
        }
    }
    ProcessEventsUnlocked();
    return verdict;
}

int CDoc::GetInspection(QString& text)
{
    text.clear();
    unsigned char order[16];
    const int orderLen = m_myPack.PackBTOrder(order, 9);
    std::vector<unsigned char> buffer(kInspectionBuffer, 0);
    unsigned char* reply = buffer.data();
    int replyLen = 0;
    const int result = SendGPRSDataInspection(order, orderLen, reply, &replyLen, kInspectionBuffer);
    replyLen = ClampLength(replyLen, kInspectionBuffer);
    const int judged = ReadInspectionReply(reply, replyLen, text);
    if (judged == -1) {
        // Whatever this was, its rest must not meet the next request.
        if (m_pSock && replyLen > 0)
            m_pSock->SetSockNULL();
        return -1;
    }
    if (judged != 1)
        return judged;
    return result < 0 ? result : 1;
}

int CDoc::ReadInspectionReply(const unsigned char* reply, int len, QString& text)
{
    text.clear();
    if (!reply || len < 11 || std::memcmp(reply, "VKT", 3) != 0 || reply[7] != 9)
        return -1;

    // The length comes from the peer: the text never runs past what arrived.
    // The one bound on the list's size is the reply's, CMySock::MaxInspection.
    const int declared = reply[4] + 256 * reply[5] - 2;
    const int count = std::min(declared, len - 9);
    if (count > 0) {
        const char* json = reinterpret_cast<const char*>(reply + 9);
        // The orders are one object that ends the text; anything else (an
        // array, a bare value, an object followed by more) is no order list.
        cJSON* parsed = CInspection::ParseWhole(json, count);
        const bool isObject = parsed && cJSON_IsObject(parsed);
        cJSON_Delete(parsed);
        if (!isObject)
            return InspectionNotJson;
        // A peer may end the text as a C string; its NULs are no part of it.
        int used = count;
        while (used > 0 && json[used - 1] == '\0')
            --used;
        text = QString::fromUtf8(json, used);
    }
    return 1;
}

int CDoc::JudgeGPRSIPAndPort(int slot)
{
    if (slot < 0 || slot > 2 || !pZEVExp[slot])
        return 1;
    const CZEVExp* exp = pZEVExp[slot];
    const int sel = exp->m_nTSAddress;
    if (sel < 0 || sel >= exp->m_vecTSAddress.size())
        return 1;
    const sTSAddress& entry = exp->m_vecTSAddress.at(sel);
    const QString ip =
        QString("%1.%2.%3.%4").arg(entry.nIP[0]).arg(entry.nIP[1]).arg(entry.nIP[2]).arg(entry.nIP[3]);
    const QString port = QString("%1").arg(entry.nPort);
    for (int i = 0; i < 3; ++i) {
        const CZEVExp* other = pZEVExp[i];
        if (!other || other->m_ThreadStates.m_nGPRSState == 320)
            continue;
        if (ip != m_strServerIP || port != m_strServerPort)
            return 0;
    }
    return 1;
}

void CDoc::MemCpy(unsigned char* buf, int value, int n)
{
    const quint32 v = static_cast<quint32>(value);
    n = std::max(0, std::min(n, 4));
    for (int i = 0; i < n; ++i)
        buf[i] = static_cast<unsigned char>(v >> (8 * (n - 1 - i)));
}

void CDoc::MemCpy(unsigned char* buf, quint64 value, int n)
{
    n = std::max(0, std::min(n, 8));
    for (int i = 0; i < n; ++i)
        buf[i] = static_cast<unsigned char>(value >> (8 * (n - 1 - i)));
}

void CDoc::MemCpy(unsigned char* buf, float value, int n)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    MemCpy(buf, static_cast<int>(bits), n);
}

void CDoc::MemCpy(unsigned char* buf, double value, int n)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    MemCpy(buf, bits, n);
}
