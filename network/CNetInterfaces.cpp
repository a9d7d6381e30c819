/*
 * Takes a snapshot of the interfaces and answers questions about it. The lookups work on what they
 * are given, so a caller can pass one List() result through Find, FirstIpv4 and GateWayOf without
 * asking the system again.
 */
#include "CNetInterfaces.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>

namespace {

// Guards the installed provider, which one thread may replace while another lists.
QMutex& ProviderMutex()
{
    static QMutex mutex;
    return mutex;
}

CNetInterfaces::Provider& InstalledProvider()
{
    static CNetInterfaces::Provider provider;
    return provider;
}

QList<CNetInterface> SystemInterfaces()
{
    QList<CNetInterface> list;
    for (const QNetworkInterface& system : QNetworkInterface::allInterfaces()) {
        CNetInterface one;
        one.strName = system.name();
        for (const QNetworkAddressEntry& entry : system.addressEntries())
            one.addresses << entry.ip();
        list << one;
    }
    return list;
}

} // namespace

QList<CNetInterface> CNetInterfaces::List()
{
    Provider provider;
    {
        // Only the copy is made under the lock. The provider runs after its release, so it may
        // itself call SetProvider without deadlock.
        QMutexLocker locker(&ProviderMutex());
        provider = InstalledProvider();
    }
    return provider ? provider() : SystemInterfaces();
}

void CNetInterfaces::SetProvider(Provider provider)
{
    QMutexLocker locker(&ProviderMutex());
    InstalledProvider() = provider;
}

bool CNetInterfaces::Find(const QList<CNetInterface>& interfaces, const QString& name, CNetInterface* found)
{
    for (const CNetInterface& one : interfaces) {
        // Only the system's name is trimmed; a name passed with outer spaces finds nothing.
        if (one.strName.trimmed() == name) {
            // The caller may pass null just to test for presence; without a match the target is
            // left unchanged.
            if (found)
                *found = one;
            return true;
        }
    }
    return false;
}

QString CNetInterfaces::FirstIpv4(const CNetInterface& interface)
{
    for (const QHostAddress& address : interface.addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QString();
}

QString CNetInterfaces::GateWayOf(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1String("169.254")))
        return QString();
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    // A text without a dot, such as "fe80::1", has no last part to replace.
    if (dot < 0)
        return QString();
    return address.left(dot + 1) + QLatin1Char('1');
}
