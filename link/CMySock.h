#pragma once

#include "CGPRS.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>

// The transport interface over one TCP connection to a server given by a
// numeric IPv4 address and a port. A blocking client: every operation runs in
// the calling thread and waits on the connection itself, so no event loop is
// needed. The connection is a plain socket used only under m_mutex, which lets
// the upload threads, the GUI thread and the assistant thread share one client;
// it is replaced only under that lock, never while another exchange runs.
//
// The connection stays up between exchanges while the keep-connection flag is
// set (every exchange that got a reply sets it); with the flag clear every
// exchange connects afresh. A peer that answers each request with its reply
// alone keeps one connection; one that leaves a byte behind (a late or too
// long answer, or one that fills the reply buffer) has the next request sent
// on a fresh connection.
class CMySock : public CGPRS
{
public:
    // The caller's reply buffer holds this many bytes; no exchange delivers more.
    enum
    {
        MaxReply = 4096,
        // The largest inspection reply taken (frame and text, so at most
        // MaxInspection - 9 bytes of JSON): the one bound on an order list.
        // A list is never cut (cut JSON is no order at all), and a bridge
        // pier's pile list runs far past 4 KiB.
        MaxInspection = 64 * 1024
    };

    CMySock();
    ~CMySock() override;

    // Send only: 1 sent, 0 busy or not writable, -1 not connected.
    int SendData(unsigned char* buf, int n) override;
    // The same; what the connection took in meanwhile goes to heard (if any)
    // before it is thrown away. heard runs with the client's lock held and
    // must not call the client.
    using Heard = std::function<void(const QByteArray&)>;
    int SendData(unsigned char* buf, int n, const Heard& heard);
    // Request and reply, waiting up to 3 × ms for the reply: 1 reply delivered,
    // 0 busy, not writable, no reply or cancelled, -1 not connected.
    int SendData(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms) override;
    // Discards whatever the connection holds; 1. Anything found there marks
    // the connection: the next request goes out on a fresh one.
    int ComClearBuf() override;
    void SetIPAndPort(QString ip, int port) override;
    // Drops the kept connection: the next exchange connects afresh. The upload
    // code also calls it after a reply that no decoder understood.
    void SetSockNULL() override;
    // Connection request: nothing while a kept connection exists, else connects
    // anew (up to 5000 ms), then pauses one second. A raised cancel flag ends
    // the connect wait and skips the pause.
    void InitSock() override;

    // Framed exchange of the assistant link: rx may be null (send only); ms = 100
    // uses the present connection and never connects. rxLen counts only bytes
    // delivered into rx (0 unless the result is 1). The reply window is 3 × ms
    // in all, whatever the step of its polls.
    int SendData2(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms, int minLen);
    // Sends, then collects a reply of open length until the peer is silent for
    // a second, or until a framed reply ("VKT", 0x68, 16-bit little-endian
    // length L) holds its whole text (L + 7 bytes). rx holds rxSize bytes; a reply that
    // declares more than rxSize bytes (or more than MaxInspection) is refused
    // (0), one without a declaration is cut at rxSize.
    int SendDataInspection(unsigned char* tx, int n, unsigned char* rx, int* rxLen, int ms,
                           int rxSize = MaxReply);

    // Whether the connection is up now (a closed peer counts as down). For the
    // upload set-up, which tests the link itself; waits while an exchange runs.
    bool IsConnected();

    QString SockIP() const;
    int SockPort() const;

    // Keep-connection and cancel flags; the assistant link reads and writes
    // them directly from its own thread.
    std::atomic<bool> m_bKeepLink;
    std::atomic<bool> m_bStop;
    // Set while an exchange runs; a second caller gets 0 at once.
    std::atomic<bool> m_bBusy;

private:
    CMySock(const CMySock&) = delete;
    CMySock& operator=(const CMySock&) = delete;

    // All of these run with m_mutex held.
    void ConnectLocked();
    // Closes the connection and forgets what it received.
    void CloseLocked();
    // Closes a connection that has broken; what it received stays in m_rxBuf.
    void DropLocked();
    bool ConnectedLocked();
    bool WriteLocked(const QByteArray& block, int waitMs);
    // Connects when needed and writes a request; false when there is no
    // connection. Input left on a kept connection is cleared first.
    bool SendRequestLocked(const unsigned char* tx, int n);
    // Looks for what a kept connection still holds from earlier exchanges (a
    // late answer, the rest of one still streaming in), waiting a moment for
    // quiet: any byte found marks the connection stale, so that the request
    // goes out on a fresh one. No reply is judged that began before its
    // request was written.
    void DrainStaleLocked();
    // Waits up to ms for bytes that were not there before; true when some came.
    bool WaitNewDataLocked(int ms);
    // Moves what the kernel holds into m_rxBuf without waiting; false on end of stream.
    bool PumpLocked(bool* gotAny);
    int DeliverLocked(QByteArray data, unsigned char* rx, int* rxLen);
    // Returns false (and leaves m_bBusy set by nobody) when another exchange runs.
    bool TakeBusy();

    QMutex m_mutex;             // held for the whole of one exchange
    mutable QMutex m_mutexAddr; // server address; taken after m_mutex, never before
    QString m_strSockIP;
    int m_nSockPort;

    int m_fd;                      // -1: no connection
    std::atomic<bool> m_bSockMade; // a connection request has run since the last drop
    bool m_bConnected;
    QByteArray m_rxBuf; // received and not yet delivered
    // The connection may still carry bytes of an earlier answer, in pieces
    // too far apart for the drain to tell from silence: an exchange got no
    // whole reply in its window, a reply ran past its frame or filled the
    // buffer, or old input was found and cleared. The next request connects
    // afresh.
    bool m_bStale;
};
