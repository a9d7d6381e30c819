#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What the assistant link needs of its TCP connection to the phone: the peer,
// connecting, a plain send that hands over whatever arrived meanwhile, and the
// framed exchange of one frame and one 31-byte reply. The real one is the TCP
// client (CAssistantSockLink); tests put in their own.
//
// All calls come from the sending thread, except Cancel, which the GUI thread
// may call at any time to end a wait at its next poll.
class CAssistantLink
{
public:
    using Heard = std::function<void(const QByteArray&)>;

    virtual ~CAssistantLink() = default;

    // Peer address and port; the connection is not kept (the next Open connects afresh).
    virtual void SetPeer(const QString& address, int port) = 0;
    virtual QString Address() const = 0;
    // Connects afresh unless a kept connection exists; may block for seconds.
    virtual void Open() = 0;
    virtual bool IsConnected() = 0;
    // Keep the connection between exchanges.
    virtual void SetKeep(bool keep) = 0;
    // Writes without waiting for a reply; the bytes that came in meanwhile go
    // to heard. 1 sent, 0 not writable or busy, -1 not connected.
    virtual int Send(const unsigned char* tx, int n, const Heard& heard) = 0;
    // Writes the frame and waits up to 3 x waitMs for one 31-byte reply; a
    // wait of 100 never (re)connects. 1 reply in rx (31 bytes), 0 no reply or
    // cancelled, -1 not connected.
    virtual int Exchange(const unsigned char* tx, int n, unsigned char* rx, int* rxLen, int waitMs) = 0;
    // After an exchange whose reply was not the answer to its frame: waits up
    // to ms for the next 31-byte reply, writing nothing and never
    // (re)connecting. 1 reply in rx, 0 none or cancelled, -1 not connected.
    virtual int Listen(unsigned char* rx, int* rxLen, int ms) = 0;
    // Throws away whatever has arrived and was not read.
    virtual void Discard() = 0;
    // Ends a running wait (connect or reply) at its next poll.
    virtual void Cancel() = 0;
};
