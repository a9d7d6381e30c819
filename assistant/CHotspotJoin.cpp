/*
 * Supplies the object through which the assistant link finds the phone's hotspot. Create asks the
 * installed factory first and falls back to a built-in join, which shows no dialog and reads the
 * last join's result, then the state of the Wi-Fi interface. The factory is shared by all callers,
 * so a mutex guards it.
 */
#include "CHotspotJoin.h"

#include "CWifiLinkState.h"

#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>

namespace {

// The instrument's Wi-Fi interface.
const char* const kWifiInterface = "ra0";

// What the Wi-Fi set-up's last join for the assistant found; without one, the
// Wi-Fi interface's own address tells the gateway.
class CInterfaceHotspot : public CHotspotJoin
{
public:
    void Join() override {}
    QString LinkedName() const override
    {
        const QString name = CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp);
        if (!name.isEmpty())
            return name;
        // Without a recorded join the interface's own name stands in for the network's, so a
        // non-empty result still means linked.
        return GateWayOf(QString::fromLatin1(kWifiInterface)).isEmpty() ? QString()
                                                                        : QString::fromLatin1(kWifiInterface);
    }
    QString GateWay() const override
    {
        const QString joined = CWifiLinkState::GateWay2();
        return joined.isEmpty() ? GateWayOf(QString::fromLatin1(kWifiInterface)) : joined;
    }
};

QMutex gFactoryLock;
CHotspotJoin::Factory gFactory;

} // namespace

CHotspotJoin* CHotspotJoin::Create()
{
    // Copied under the lock and called after its release: a factory that itself called SetFactory
    // would otherwise deadlock on this non-recursive mutex.
    Factory factory;
    {
        QMutexLocker lock(&gFactoryLock);
        factory = gFactory;
    }
    if (factory)
        if (CHotspotJoin* join = factory())
            return join;
    // Also reached when the installed factory returns null.
    return new CInterfaceHotspot;
}

void CHotspotJoin::SetFactory(const Factory& factory)
{
    QMutexLocker lock(&gFactoryLock);
    gFactory = factory;
}

QString CHotspotJoin::GateWayOf(const QString& interfaceName)
{
    const QNetworkInterface itf = QNetworkInterface::interfaceFromName(interfaceName);
    if (!itf.isValid() || !(itf.flags() & QNetworkInterface::IsUp))
        return QString();
    for (const QNetworkAddressEntry& entry : itf.addressEntries()) {
        const QHostAddress ip = entry.ip();
        if (ip.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const quint32 v4 = ip.toIPv4Address();
        return QHostAddress((v4 & 0xFFFFFF00u) | 1u).toString();
    }
    return QString();
}
