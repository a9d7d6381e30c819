#include "CAtomicWrite.h"

#include "CClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_sync{true};
std::atomic<int> g_faultStep{-1};
std::atomic<bool> g_faultLeaveTemp{false};
std::atomic<quint64> g_order{0};

// One write at a time to each file, and the order of the last write done
// to it. Only writes of the same file wait for each other: a save held up by
// a slow disk does not stall a small settings file or another test's save.
struct SFileLock
{
    QMutex mutex;
    quint64 lastOrder = 0; // under mutex
};

QMutex g_tableLock; // g_files, g_beforeRename
QHash<QString, std::shared_ptr<SFileLock>> g_files;
std::function<void(const QString&)> g_beforeRename;

// Held while a folder is made and its entry synced: a caller that finds the
// folder there counts on it only once the maker's sync is done.
QMutex g_dirLock;

QMutex g_recordLock; // g_recorder, and its calls one at a time
std::function<void(const CAtomicWrite::SOp&)> g_recorder;
std::atomic<bool> g_recording{false};

std::shared_ptr<SFileLock> fileLock(const QString& path)
{
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker lock(&g_tableLock);
    std::shared_ptr<SFileLock>& entry = g_files[key];
    if (!entry)
        entry = std::make_shared<SFileLock>();
    return entry;
}

std::function<void(const QString&)> beforeRename()
{
    QMutexLocker lock(&g_tableLock);
    return g_beforeRename;
}

bool faultAt(int step)
{
    return g_faultStep.load() == step;
}

void record(CAtomicWrite::SOp::Kind kind, const QString& path, const QString& to = QString(),
            const QByteArray& bytes = QByteArray())
{
    if (!g_recording.load())
        return;
    QMutexLocker lock(&g_recordLock);
    if (g_recorder)
        g_recorder(CAtomicWrite::SOp{kind, path, to, bytes});
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool syncFolder(const QString& folder)
{
    if (faultAt(CAtomicWrite::StepSyncFolder))
        return false;
    if (!g_sync.load())
        return true;
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (ok)
        record(CAtomicWrite::SOp::SyncFolder, folder);
    return ok;
}

// Temporary files a killed program or a power cut left behind: with the
// writes of a file one at a time, none of them is in progress. Nothing
// rests on their removal, so the folder is not synced for it.
void removeStaleTemps(const QString& folder, const QString& fileName)
{
    const QFileInfoList temps = QDir(folder).entryInfoList(
        QStringList() << fileName + QStringLiteral(".??????"), QDir::Files | QDir::Hidden);
    for (const QFileInfo& t : temps) {
        if (QFile::remove(t.absoluteFilePath()))
            record(CAtomicWrite::SOp::Unlink, t.absoluteFilePath());
    }
}

} // namespace

bool CAtomicWrite::Write(const QString& path, const QByteArray& body, const QByteArray& marker,
                         bool ownerOnly, quint64 order)
{
    if (path.isEmpty() || marker.size() > body.size())
        return false;
    const std::shared_ptr<SFileLock> file = fileLock(path);
    CZevMutexLocker one(&file->mutex);
    if (order != 0 && order < file->lastOrder)
        return true;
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
    if (g_recording.load()) {
        QByteArray written = body;
        written.replace(0, marker.size(), marker);
        record(SOp::Create, temp.fileName(), QString(), written);
    }
    if (g_sync.load()) {
        if (faultAt(StepSync) || ::fsync(temp.handle()) != 0)
            return fail();
        record(SOp::SyncFile, temp.fileName());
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
    if (const std::function<void(const QString&)> hook = beforeRename())
        hook(path);
    // rename(2) replaces the old file in one step; QFile::rename would refuse
    // an existing target and need a remove first, leaving a moment without one.
    if (faultAt(StepRename) ||
        std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(path).constData()) != 0)
        return fail();
    temp.setAutoRemove(false);
    record(SOp::Move, tempName, path);
    // The file holds the new content from here on, whether or not the
    // rename is yet durable: an older write must not follow it.
    if (order != 0)
        file->lastOrder = order;
    const bool durable = syncFolder(folder);
    removeStaleTemps(folder, info.fileName());
    return durable;
}

bool CAtomicWrite::MakeDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    QMutexLocker made(&g_dirLock);
    if (::mkdir(name.constData(), 0777) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    record(SOp::MakeFolder, path);
    if (syncFolder(folderOf(path)))
        return true;
    // Left in place, the folder would be taken as durable by every later
    // call; removed, the next one makes it again and syncs.
    if (::rmdir(name.constData()) == 0)
        record(SOp::RemoveFolder, path);
    return false;
}

bool CAtomicWrite::Remove(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return errno == ENOENT;
    record(SOp::Unlink, path);
    return syncFolder(folderOf(path));
}

bool CAtomicWrite::Rename(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty() ||
        std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    record(SOp::Move, from, to);
    const QString target = folderOf(to);
    const QString source = folderOf(from);
    const bool durable = syncFolder(target);
    return (source == target || syncFolder(source)) && durable;
}

void CAtomicWrite::SetRecorder(std::function<void(const SOp& op)> recorder)
{
    QMutexLocker lock(&g_recordLock);
    g_recording = bool(recorder);
    g_recorder = std::move(recorder);
}

quint64 CAtomicWrite::NextOrder()
{
    return ++g_order;
}

void CAtomicWrite::SetBeforeRename(std::function<void(const QString& path)> hook)
{
    QMutexLocker lock(&g_tableLock);
    g_beforeRename = std::move(hook);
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
