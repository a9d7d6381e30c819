#include "CAtomicWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A save takes milliseconds; a temporary file this much older than the
// file that replaced it belongs to no write in progress.
const int kStaleTempSecs = 600;

std::atomic<bool> g_sync{true};
std::atomic<int> g_faultStep{-1};
std::atomic<bool> g_faultLeaveTemp{false};

bool faultAt(int step)
{
    return g_faultStep.load() == step;
}

void syncFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files a killed program or a power cut left behind. Only those
// much older than the file just written: a younger one may be another
// thread's write in progress. Ages come from the file system alone.
void removeStaleTemps(const QString& folder, const QString& fileName, const QString& written)
{
    const QDateTime fresh = QFileInfo(written).lastModified();
    if (!fresh.isValid())
        return;
    const QFileInfoList temps = QDir(folder).entryInfoList(
        QStringList() << fileName + QStringLiteral(".??????"), QDir::Files | QDir::Hidden);
    for (const QFileInfo& t : temps) {
        if (t.lastModified().secsTo(fresh) > kStaleTempSecs)
            QFile::remove(t.absoluteFilePath());
    }
}

} // namespace

bool CAtomicWrite::Write(const QString& path, const QByteArray& body, const QByteArray& marker,
                         bool ownerOnly)
{
    if (path.isEmpty() || marker.size() > body.size())
        return false;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();

    // A unique temporary name: two threads saving the same test each write
    // their own, and the later rename wins with a complete file.
    QTemporaryFile temp(folder + QLatin1Char('/') + info.fileName() + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    const bool leaveTemp = g_faultLeaveTemp.load();
    auto fail = [&]() {
        if (leaveTemp) {
            temp.setAutoRemove(false);
            temp.close();
        }
        return false;
    };

    if (faultAt(StepOpen) || !temp.open())
        return false;
    if (faultAt(StepBody))
        return fail();
    if (temp.write(body) != body.size())
        return fail();
    if (!marker.isEmpty()) {
        if (faultAt(StepMarker))
            return fail();
        if (!temp.seek(0) || temp.write(marker) != marker.size())
            return fail();
    }
    if (faultAt(StepFlush) || !temp.flush())
        return fail();
    if (g_sync.load()) {
        if (faultAt(StepSync) || ::fsync(temp.handle()) != 0)
            return fail();
    } else if (faultAt(StepSync)) {
        return fail();
    }
    // The stored files are read by the file manager and copied to USB sticks.
    // The temporary file starts as the owner's alone, which a secret keeps.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!ownerOnly)
        permissions |= QFileDevice::ReadGroup | QFileDevice::ReadOther;
    temp.setPermissions(permissions);
    const QString tempName = temp.fileName();
    temp.close();
    if (faultAt(StepClose) || temp.error() != QFileDevice::NoError)
        return fail();
    // rename(2) replaces the old file in one step; QFile::rename would refuse
    // an existing target and need a remove first, leaving a moment without one.
    if (faultAt(StepRename) ||
        std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(path).constData()) != 0)
        return fail();
    temp.setAutoRemove(false);
    if (g_sync.load())
        syncFolder(folder);
    removeStaleTemps(folder, info.fileName(), path);
    return true;
}

void CAtomicWrite::SetSync(bool on)
{
    g_sync = on;
}

bool CAtomicWrite::Sync()
{
    return g_sync.load();
}

void CAtomicWrite::SetFault(int step, bool leaveTemp)
{
    g_faultLeaveTemp = leaveTemp;
    g_faultStep = step;
}
