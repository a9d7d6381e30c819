#pragma once

// A connection of the assistant link that answers in-process: every frame the
// controller writes is kept, and each exchange is answered by a rule (the
// phone's acknowledgement unless the test says otherwise).

#include "AssistantBytes.h"
#include "CAssistantLink.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <functional>

class FakeAssistantLink : public CAssistantLink
{
public:
    using Rule = std::function<QByteArray(const QByteArray& frame)>;

    // The phone's acknowledgement of a frame: its kind, code 5, its sequence
    // byte and counter, head sum right.
    static QByteArray Ack(const QByteArray& frame, int code = 5, int counter = -1)
    {
        QByteArray r(31, '\0');
        r[0] = frame.at(0);
        r[1] = static_cast<char>(code);
        r[22] = frame.at(22);
        const int c =
            counter < 0 ? (static_cast<unsigned char>(frame.at(25)) | (frame.at(26) << 8)) : counter;
        r[25] = static_cast<char>(c & 0xFF);
        r[26] = static_cast<char>(c >> 8);
        r[29] = static_cast<char>(Sum8(r, 0, 29));
        return r;
    }

    void SetPeer(const QString& address, int port) override
    {
        m_strAddress = address;
        m_nPort = port;
    }
    QString Address() const override { return m_strAddress; }
    void Open() override { ++m_nOpens; }
    bool IsConnected() override { return m_bConnected; }
    void SetKeep(bool keep) override { m_bKeep = keep; }
    int Send(const unsigned char* tx, int n, const Heard& heard) override
    {
        m_plain << QByteArray(reinterpret_cast<const char*>(tx), n);
        if (heard && !m_heard.isEmpty()) {
            const QByteArray bytes = m_heard.takeFirst();
            heard(bytes);
        }
        return 1;
    }
    int Exchange(const unsigned char* tx, int n, unsigned char* rx, int* rxLen, int waitMs) override
    {
        const QByteArray frame(reinterpret_cast<const char*>(tx), n);
        m_sent << frame;
        m_waits << waitMs;
        *rxLen = 0;
        if (!m_bConnected)
            return -1;
        QByteArray reply;
        if (!m_next.isEmpty())
            reply = m_next.takeFirst()(frame);
        else if (m_rule)
            reply = m_rule(frame);
        else
            reply = Ack(frame);
        if (reply.isEmpty())
            return 0;
        std::memcpy(rx, reply.constData(), reply.size());
        *rxLen = reply.size();
        return 1;
    }
    int Listen(unsigned char* rx, int* rxLen, int ms) override
    {
        m_listens << ms;
        *rxLen = 0;
        if (!m_bConnected)
            return -1;
        if (m_later.isEmpty())
            return 0;
        const QByteArray reply = m_later.takeFirst()(m_sent.last());
        if (reply.isEmpty())
            return 0;
        std::memcpy(rx, reply.constData(), reply.size());
        *rxLen = reply.size();
        return 1;
    }
    void Discard() override { ++m_nDiscards; }
    void Cancel() override { ++m_nCancels; }

    // Frames of the exchanges (not the plain sends), with the kind at byte 0.
    QList<QByteArray> Sent(int kind, int subKind = -1) const
    {
        QList<QByteArray> out;
        for (const QByteArray& f : m_sent)
            if (f.at(0) == kind && (subKind < 0 || f.at(1) == subKind))
                out << f;
        return out;
    }

    QString m_strAddress;
    int m_nPort = 0;
    int m_nOpens = 0;
    bool m_bConnected = true;
    bool m_bKeep = false;
    int m_nDiscards = 0;
    int m_nCancels = 0;
    QList<QByteArray> m_plain;
    QList<QByteArray> m_heard; // handed to the arrival handler, one per plain send
    QList<QByteArray> m_sent;
    QList<int> m_waits;
    QList<Rule> m_next;   // one-off answers, in order
    QList<Rule> m_later;  // what comes after an exchange's reply, one per Listen
    QList<int> m_listens; // the time each Listen was given
    Rule m_rule;          // every other answer (default: acknowledge)
};
