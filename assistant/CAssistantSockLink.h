/*
 * Forwards the link interface to one CMySock, created in the constructor and deleted in the
 * destructor. Listen() is an exchange with nothing to write, so it relies on the connection that
 * an earlier exchange kept.
 */
#pragma once

#include "CAssistantLink.h"

class CMySock;

// The assistant link over the instrument's TCP client.
class CAssistantSockLink : public CAssistantLink
{
public:
    CAssistantSockLink();
    ~CAssistantSockLink() override;

    void SetPeer(const QString& address, int port) override;
    QString Address() const override;
    void Open() override;
    bool IsConnected() override;
    void SetKeep(bool keep) override;
    int Send(const unsigned char* tx, int n, const Heard& heard) override;
    int Exchange(const unsigned char* tx, int n, unsigned char* rx, int* rxLen, int waitMs) override;
    int Listen(unsigned char* rx, int* rxLen, int ms) override;
    void Discard() override;
    void Cancel() override;

private:
    // No copies: two objects would hold the same m_pSock and both delete it.
    CAssistantSockLink(const CAssistantSockLink&) = delete;
    CAssistantSockLink& operator=(const CAssistantSockLink&) = delete;

    CMySock* m_pSock;
};
