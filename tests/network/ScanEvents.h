#pragma once

#include "ResultsScanDriver.h"

#include <QByteArray>
#include <QtEndian>

// Builds a scan-result event stream as a wireless-extensions driver (version
// 19 and later) hands it over: every event a 16-bit length and a 16-bit code
// in host order, then its value. Addresses are a 16-byte socket address
// (family 1, then the six bytes), qualities the four bytes quality, level,
// noise, updated, and names, element runs, encryption and custom texts a
// 16-bit length and 16-bit flags followed by the bytes.
class ScanEvents
{
public:
    enum
    {
        Ap = 0x8B15,
        Essid = 0x8B1B,
        Mode = 0x8B07,
        Freq = 0x8B05,
        Encode = 0x8B2B,
        Rate = 0x8B21,
        Qual = 0x8C01,
        Custom = 0x8C02,
        GenIe = 0x8C05
    };

    ScanEvents& ap(const QByteArray& mac6)
    {
        QByteArray value(16, '\0');
        value[0] = 1; // ARPHRD_ETHER, host order (little-endian here)
        value.replace(2, 6, mac6.left(6));
        return event(Ap, value);
    }
    ScanEvents& essid(const QByteArray& name, quint16 flags = 1) { return point(Essid, name, flags); }
    // An ESSID event whose length field says more than the bytes that follow.
    ScanEvents& essidClaiming(int claimed, const QByteArray& bytes)
    {
        return point(Essid, bytes, 1, claimed);
    }
    ScanEvents& encode(bool on) { return point(Encode, QByteArray(), on ? 0x0800 : 0x8800); }
    ScanEvents& genie(const QByteArray& elements) { return point(GenIe, elements, 0); }
    ScanEvents& custom(const QByteArray& text) { return point(Custom, text, 0); }
    ScanEvents& qual(quint8 quality)
    {
        QByteArray value(4, '\0');
        value[0] = char(quality);
        value[1] = char(0xC0);
        value[3] = 0x0F;
        return event(Qual, value);
    }
    ScanEvents& mode(quint32 mode) { return event(Mode, le32(mode)); }
    ScanEvents& freq(qint32 m, qint16 e)
    {
        QByteArray value = le32(quint32(m));
        value += char(e & 0xFF);
        value += char((e >> 8) & 0xFF);
        value += QByteArray(2, '\0');
        return event(Freq, value);
    }
    ScanEvents& rate(qint32 bitsPerSecond)
    {
        QByteArray value = le32(quint32(bitsPerSecond));
        value += QByteArray(4, '\0');
        return event(Rate, value);
    }
    // A whole network in the order drivers report it.
    ScanEvents& network(const QByteArray& mac6, const QByteArray& name, quint8 quality, bool encrypted = true,
                        const QByteArray& elements = QByteArray())
    {
        ap(mac6).essid(name).mode(3).freq(2437, 6).encode(encrypted).rate(54000000).qual(quality);
        if (!elements.isEmpty())
            genie(elements);
        return custom("tsf=0000000000000000");
    }

    QByteArray bytes() const { return m_bytes; }

private:
    static QByteArray le32(quint32 v)
    {
        QByteArray out(4, '\0');
        qToLittleEndian(v, out.data());
        return out;
    }
    ScanEvents& event(quint16 code, const QByteArray& value)
    {
        QByteArray head(4, '\0');
        qToLittleEndian(quint16(4 + value.size()), head.data());
        qToLittleEndian(code, head.data() + 2);
        m_bytes += head + value;
        return *this;
    }
    ScanEvents& point(quint16 code, const QByteArray& payload, quint16 flags, int claimed = -1)
    {
        QByteArray value(4, '\0');
        qToLittleEndian(quint16(claimed >= 0 ? claimed : payload.size()), value.data());
        qToLittleEndian(flags, value.data() + 2);
        return event(code, value + payload);
    }

    QByteArray m_bytes;
};

// Information elements as IEEE 802.11 lays them out.
namespace Ie {
// RSN: version 1, group suite, pairwise suites, one PSK key-management suite.
inline QByteArray Rsn(char group, const QByteArray& pairwise)
{
    QByteArray body = QByteArray::fromHex("0100") + QByteArray::fromHex("000FAC") + group;
    body += char(pairwise.size()) + QByteArray(1, '\0');
    for (char p : pairwise)
        body += QByteArray::fromHex("000FAC") + p;
    body += QByteArray::fromHex("0100000FAC02") + QByteArray::fromHex("0000");
    return QByteArray(1, char(0x30)) + char(body.size()) + body;
}
// Vendor-specific WPA (00-50-F2 type 1) with the same fields.
inline QByteArray Wpa(char group, const QByteArray& pairwise)
{
    QByteArray body =
        QByteArray::fromHex("0050F201") + QByteArray::fromHex("0100") + QByteArray::fromHex("0050F2") + group;
    body += char(pairwise.size()) + QByteArray(1, '\0');
    for (char p : pairwise)
        body += QByteArray::fromHex("0050F2") + p;
    body += QByteArray::fromHex("01000050F202");
    return QByteArray(1, char(0xDD)) + char(body.size()) + body;
}
} // namespace Ie
