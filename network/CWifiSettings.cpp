/*
 * Keeps two process-wide strings behind one mutex. The getters copy a value out under the lock;
 * the setters check the new value first and lock only to store it, so a refused value leaves the
 * old one in place. The strings live in a function-local static, built with the defaults on first
 * use.
 */
#include "CWifiSettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

const char* const kDefaultInterface = "ra0";
const char* const kDefaultModule = "rt3070sta.ko";

struct Settings
{
    QMutex mutex;
    QString strInterface = QString::fromLatin1(kDefaultInterface);
    QString strModule = QString::fromLatin1(kDefaultModule);
};

Settings& Current()
{
    static Settings settings;
    return settings;
}

bool HasControl(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

QString CWifiSettings::InterfaceName()
{
    QMutexLocker locker(&Current().mutex);
    return Current().strInterface;
}

bool CWifiSettings::SetInterfaceName(const QString& name)
{
    // Fifteen is what a Linux interface name holds beside its NUL.
    if (name.isEmpty() || name.size() > 15 || name.startsWith(QLatin1Char('-')) || HasControl(name))
        return false;
    for (QChar c : name) {
        if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char(':'))
            return false;
    }
    QMutexLocker locker(&Current().mutex);
    Current().strInterface = name;
    return true;
}

QString CWifiSettings::ModulePath()
{
    QMutexLocker locker(&Current().mutex);
    return Current().strModule;
}

bool CWifiSettings::SetModulePath(const QString& path)
{
    // Blanks are allowed here, unlike in the interface name: "my drivers/a.ko" is taken, "-f" is
    // refused.
    if (path.isEmpty() || path.startsWith(QLatin1Char('-')) || HasControl(path))
        return false;
    QMutexLocker locker(&Current().mutex);
    Current().strModule = path;
    return true;
}

void CWifiSettings::Reset()
{
    QMutexLocker locker(&Current().mutex);
    Current().strInterface = QString::fromLatin1(kDefaultInterface);
    Current().strModule = QString::fromLatin1(kDefaultModule);
}
