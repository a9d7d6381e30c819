/*
 * Swaps the program's global paths for a temporary tree and puts them back on destruction, so
 * objects must be destroyed in reverse order of creation; the old values are saved before the
 * constructor body overwrites them.
 */
#include "TestRoot.h"

#include "CPaths.h"

#include <QDir>
#include <QDirIterator>

TestRoot::TestRoot() : m_oldRoot(CPaths::Root()), m_oldAppDir(CPaths::AppDir())
{
    CPaths::SetRoot(m_dir.path());
    QDir().mkpath(AppDir());
    CPaths::SetAppDir(AppDir());
}

TestRoot::~TestRoot()
{
    CPaths::SetRoot(m_oldRoot);
    CPaths::SetAppDir(m_oldAppDir);
}

QString TestRoot::AppDir() const
{
    return m_dir.path() + QStringLiteral("/opt");
}

QStringList TestRoot::Listing() const
{
    QStringList out;
    QDir root(m_dir.path());
    // Hidden and system entries count too, so a stray dot file shows up; sorting makes the result
    // independent of directory order.
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << root.relativeFilePath(it.next());
    out.sort();
    return out;
}

QString TestArtifactPath(const QString& fileName)
{
    QString dir = qEnvironmentVariable("ZEV_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/zev-test-artifacts");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + fileName;
}
