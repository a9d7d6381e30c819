/*
 * Hands out re-join objects from an installed factory or, failing that, the Wi-Fi joiner's own.
 */
#include "CWifiReLink.h"

#include "CWifiJoinerReLink.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& FactoryMutex()
{
    static QMutex mutex;
    return mutex;
}

CWifiReLink::Factory& InstalledFactory()
{
    static CWifiReLink::Factory factory;
    return factory;
}

} // namespace

CWifiReLink* CWifiReLink::Create()
{
    Factory factory;
    {
        // The factory is copied under the lock and called after it, so a factory may itself call
        // SetFactory without deadlock.
        QMutexLocker locker(&FactoryMutex());
        factory = InstalledFactory();
    }
    // The re-join itself runs outside the lock: it may take seconds.
    CWifiReLink* relink = factory ? factory() : nullptr;
    // A factory that returns null also gets the default.
    return relink ? relink : new CWifiJoinerReLink;
}

void CWifiReLink::SetFactory(const Factory& factory)
{
    QMutexLocker locker(&FactoryMutex());
    InstalledFactory() = factory;
}
