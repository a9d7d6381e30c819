/*
 * Builds paths from two shared strings, the root prefix and the program folder, and checks names
 * before they become part of a path. One mutex guards both strings, and they are handed out as
 * copies. The program folder is looked up on first use and then kept, unless it was set
 * beforehand.
 */
#include "CPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <climits>
#include <unistd.h>

namespace {

// Function-local statics: safe to reach from other translation units' static
// initialisers (the document is built before main).
QMutex& pathMutex()
{
    static QMutex m;
    return m;
}

QString& rootValue()
{
    static QString v = QStringLiteral("/");
    return v;
}

QString& appDirValue()
{
    static QString v;
    return v;
}

QString exeDir()
{
    char buf[PATH_MAX + 1];
    // readlink writes no terminator; reading at most PATH_MAX bytes leaves the last place in buf
    // for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return QDir::currentPath();
    buf[n] = '\0';
    return QFileInfo(QString::fromLocal8Bit(buf, int(n))).absolutePath();
}

QString stripSlash(QString s)
{
    // The size test keeps "/" itself from becoming empty.
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

} // namespace

QString CPaths::Root()
{
    QMutexLocker lock(&pathMutex());
    return rootValue();
}

void CPaths::SetRoot(const QString& root)
{
    QMutexLocker lock(&pathMutex());
    rootValue() = root.isEmpty() ? QStringLiteral("/") : stripSlash(root);
}

QString CPaths::Fixed(const QString& absolutePath)
{
    const QString root = Root();
    if (root == QLatin1String("/"))
        return absolutePath;
    // Leading slashes go so that the join has exactly one: root "/tmp/x" and "/dev/ttyS1" give
    // "/tmp/x/dev/ttyS1".
    QString rel = absolutePath;
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return root + QLatin1Char('/') + rel;
}

QString CPaths::AppDir()
{
    QMutexLocker lock(&pathMutex());
    if (appDirValue().isEmpty())
        appDirValue() = exeDir();
    return appDirValue();
}

void CPaths::SetAppDir(const QString& dir)
{
    QMutexLocker lock(&pathMutex());
    // An empty folder makes the next AppDir() look up the executable's folder again.
    appDirValue() = stripSlash(dir);
}

QString CPaths::BesideApp(const QString& name)
{
    return AppDir() + QLatin1Char('/') + name;
}

bool CPaths::IsSafeComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    }
    return true;
}

bool CPaths::IsPlainComponent(const QString& name)
{
    if (!IsSafeComponent(name) || name.startsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
