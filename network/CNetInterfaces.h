#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <functional>

// One network interface of the system as the link check sees it.
struct CNetInterface
{
    QString strName;
    QList<QHostAddress> addresses; // in the order the system lists them
};

// The system's network interfaces, and the rule that turns the instrument's own
// address on a Wi-Fi network into the address of that network's gateway.
class CNetInterfaces
{
public:
    using Provider = std::function<QList<CNetInterface>()>;

    // The system's interfaces (QNetworkInterface) unless a test set a provider.
    static QList<CNetInterface> List();
    // An empty provider restores the system's.
    static void SetProvider(Provider provider);

    // The first interface whose trimmed name is name; false when there is none.
    static bool Find(const QList<CNetInterface>& interfaces, const QString& name,
                     CNetInterface* found = nullptr);
    // The first IPv4 address of that interface as text; empty when it has none.
    static QString FirstIpv4(const CNetInterface& interface);
    // The gateway of the network an address lies on: its last part replaced by
    // 1 (192.168.1.100 -> 192.168.1.1). Empty for an automatic link-local
    // address (169.254...), which means no network was joined.
    static QString GateWayOf(const QString& address);
};
