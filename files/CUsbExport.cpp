/*
 * Carries out an export in four variants that share one frame: mount, prepare the project folder,
 * copy file by file, unmount. Each variant starts a fresh report when it mounts, and the helpers
 * add refused names and failures to it instead of stopping the export, so that one bad file does
 * not cost the others. Questions and progress go out through the two callbacks, which must be set
 * before the export is started. After a successful mount each return path has to pass through
 * Unmount, whereas a failed mount returns at once.
 */
#include "CUsbExport.h"

#include "CDoc.h"
#include "CFileStore.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CUsbStick.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

CUsbExport::CUsbExport(CUsbStick& stick) : m_stick(stick) {}

bool CUsbExport::FitsStick(const QString& name)
{
    if (!CPaths::IsSafeComponent(name))
        return false;
    for (const QChar c : name) {
        // Control characters are refused along with the listed ones; a name such as "Test:1" fails
        // on its colon.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\"*/:<>?\\|").contains(c))
            return false;
    }
    return !name.endsWith(QLatin1Char(' ')) && !name.endsWith(QLatin1Char('.'));
}

namespace {

// A FAT stick compares names without regard to letter case.
QString Folded(const QString& path)
{
    // Serves only as a key for comparing; files are written under their own spelling.
    return path.toCaseFolded();
}

} // namespace

bool CUsbExport::CopyFile(const QString& source, const QString& target)
{
    // Whatever stands there already (a file, perhaps one of this export under
    // a name the stick folds together, or a link) is not this copy's to remove.
    const QFileInfo before(target);
    // The link is tested separately because exists() follows it and reports false for a link whose
    // target is gone.
    if (before.exists() || before.isSymLink())
        return false;
    if (!QFile::copy(source, target)) {
        // The target was absent a moment ago, so what stands there now is taken for the partial
        // copy, unless it is a link.
        if (!QFileInfo(target).isSymLink())
            QFile::remove(target);
        return false;
    }
    QFile out(target);
    bool ok = out.open(QIODevice::ReadWrite);
    if (ok) {
        // The stick is read on other machines by time: the copy keeps the
        // time the test file was last written.
        out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        // Comes after the time is set, so that the sync covers it too. flush() only hands Qt's
        // buffer to the system; fsync() makes the system write it to the device.
        ok = out.flush() && ::fsync(out.handle()) == 0;
        out.close();
    }
    if (!ok)
        QFile::remove(target);
    return ok;
}

bool CUsbExport::Mount()
{
    // Starts from a clean report, since the same object may run several exports and bFlushed would
    // otherwise stay false after one bad flush.
    m_report = SReport();
    m_report.bMounted = m_stick.MountVerified();
    return m_report.bMounted;
}

void CUsbExport::Step(int step, const QString& project, const QString& file, int value)
{
    if (m_progress)
        m_progress(step, project, file, value);
}

bool CUsbExport::Ask(bool project, const QString& name)
{
    // Without a callback the answer is no, so nothing on the stick is replaced unasked.
    return m_ask && m_ask(project, name);
}

bool CUsbExport::RefuseName(const QString& name)
{
    if (FitsStick(name))
        return false;
    m_report.refused << name;
    return true;
}

QVector<bool> CUsbExport::Unfolded(const QStringList& names, const QString& prefix)
{
    QVector<bool> keep;
    QSet<QString> seen;
    for (const QString& name : names) {
        const QString key = Folded(name);
        // The result runs parallel to names: "A1.org", "a1.org", "B.org" give true, false, true,
        // and the second is reported as refused.
        keep << !seen.contains(key);
        if (!keep.last())
            m_report.refused << prefix + name;
        seen.insert(key);
    }
    return keep;
}

bool CUsbExport::RefuseLink(const QFileInfo& info, const QString& name)
{
    // Writing through a link would write wherever it points, off the stick.
    if (!info.isSymLink())
        return false;
    m_report.refused << name;
    return true;
}

int CUsbExport::PrepareFolder(const QString& project, bool ask)
{
    const QString folder = m_stick.MountPoint() + QLatin1Char('/') + project;
    const QFileInfo info(folder);
    if (RefuseLink(info, project))
        return -1;
    if (info.exists()) {
        if (!ask) {
            // A mode that does not ask adds its files to the folder already there and leaves its
            // other contents alone. A plain file of that name cannot take files and counts as
            // failed.
            if (info.isDir())
                return 1;
            m_report.failed << project;
            return -1;
        }
        // Declining is a choice of the user, not an error, so nothing goes into the report.
        if (!Ask(true, project))
            return 0;
        // The old folder goes as a whole, so afterwards it holds just the files of this export.
        // mkdir() below needs the name to be free.
        if (!gCtrlInfo.DeleteDirectory(info)) {
            m_report.failed << project;
            return -1;
        }
    }
    if (!QDir().mkdir(folder)) {
        m_report.failed << project;
        return -1;
    }
    return 1;
}

void CUsbExport::CopyOne(const QString& project, const QString& source, const QString& folder)
{
    const QString name = QFileInfo(source).fileName();
    const QString target = folder + QLatin1Char('/') + name;
    const QFileInfo onStick(target);
    // Checked before CopyFile(), which would also turn a link down, so that the report lists it as
    // refused and not as failed.
    if (RefuseLink(onStick, project + QLatin1Char('/') + name))
        return;
    if (CopyFile(source, target))
        ++m_report.nCopied;
    else
        m_report.failed << project + QLatin1Char('/') + name;
    // Sync() stands on the left so that it runs even after an earlier flush has failed; the flag,
    // once false, stays false for the rest of the export.
    m_report.bFlushed = CUsbStick::Sync() && m_report.bFlushed;
}

void CUsbExport::Unmount(bool flushFirst)
{
    if (flushFirst)
        m_report.bFlushed = CUsbStick::Sync() && m_report.bFlushed;
    m_report.bUnmounted = m_stick.Unmount();
}

const CUsbExport::SReport& CUsbExport::ExportAllProjects(const QStringList& projects,
                                                         const QList<int>& counts)
{
    if (!Mount())
        return m_report;
    int c = 0;
    int total = 0;
    // A project without an entry in counts adds 0 to the total.
    for (int k = 0; k < projects.size(); ++k)
        total += k < counts.size() ? counts[k] : 0;
    QSet<QString> projectKeys;
    for (int k = 0; k < projects.size(); ++k) {
        const QString& name = projects[k];
        const int count = k < counts.size() ? counts[k] : 0;
        Step(STEP_PROJECT, name, QString(), c);
        if (RefuseName(name)) {
            // A skipped project still moves the bar by its share. With counts 3 and 2, refusing
            // the first sets c to 3, and the second project's files report 4 and 5 of 5.
            c += count;
            continue;
        }
        // Two projects the stick would take for one folder: the second is
        // not merged into (or asked to replace) the first.
        if (projectKeys.contains(Folded(name))) {
            m_report.refused << name;
            c += count;
            continue;
        }
        projectKeys.insert(Folded(name));
        // Covers both a declined replacement and a failure; the next project is tried either way.
        if (PrepareFolder(name, true) != 1) {
            c += count;
            continue;
        }
        const QString source = CFileStore::ProjectDir(name);
        const QString target = m_stick.MountPoint() + QLatin1Char('/') + name;
        const QStringList files = CFileStore::ExportFiles(source);
        const QVector<bool> keep = Unfolded(files, name + QLatin1Char('/'));
        for (int f = 0; f < files.size(); ++f) {
            // Counted before the keep test, so that a refused file advances the bar as well.
            ++c;
            Step(STEP_FILE, name, files[f], c);
            if (keep[f])
                CopyOne(name, source + QLatin1Char('/') + files[f], target);
        }
    }
    Step(STEP_DONE, QString(), QString(), total);
    // No extra flush is needed for the copies here, as CopyOne() syncs after each one.
    Unmount(false);
    return m_report;
}

const CUsbExport::SReport& CUsbExport::ExportProject(const QString& name, const QString& path)
{
    // Listed before the mount, since the number of files also sets the final progress value.
    const QStringList files = CFileStore::ExportFiles(path);
    Step(STEP_PROJECT, name, QString(), 0);
    if (!Mount())
        return m_report;
    Step(STEP_PROJECT, name, QString(), 1);
    if (RefuseName(name)) {
        Unmount(false);
        return m_report;
    }
    if (PrepareFolder(name, true) != 1) {
        Unmount(false);
        // One more than the last file's value: three files report 1, 2, 3 and the end reports 4.
        Step(STEP_DONE, QString(), QString(), files.size() + 1);
        return m_report;
    }
    const QString target = m_stick.MountPoint() + QLatin1Char('/') + name;
    const QVector<bool> keep = Unfolded(files, name + QLatin1Char('/'));
    int c = 0;
    for (int f = 0; f < files.size(); ++f) {
        ++c;
        Step(STEP_FILE, name, files[f], c);
        if (keep[f])
            CopyOne(name, path + QLatin1Char('/') + files[f], target);
    }
    Unmount(false);
    Step(STEP_DONE, QString(), QString(), files.size() + 1);
    return m_report;
}

const CUsbExport::SReport& CUsbExport::ExportFiles(const QString& project, const QStringList& files)
{
    if (!Mount())
        return m_report;
    if (RefuseName(project)) {
        Unmount(false);
        return m_report;
    }
    const QString target = m_stick.MountPoint() + QLatin1Char('/') + project;
    // The folder is not asked about here; the question comes for each file that is already on the
    // stick.
    if (PrepareFolder(project, false) == 1) {
        const QString source = CFileStore::ProjectDir(project);
        const QVector<bool> keep = Unfolded(files, project + QLatin1Char('/'));
        int i = 0;
        for (const QString& file : files) {
            ++i;
            Step(STEP_FILE, project, file, i);
            // The names come from the caller and are joined to paths below, so one that is not a
            // single path component must not get that far.
            if (!CPaths::IsSafeComponent(file)) {
                m_report.refused << file;
                continue;
            }
            // i counts from 1 for the progress display, keep from 0.
            if (!keep[i - 1])
                continue;
            const QFileInfo onStick(target + QLatin1Char('/') + file);
            if (RefuseLink(onStick, project + QLatin1Char('/') + file))
                continue;
            if (onStick.exists()) {
                // Drops the last four characters, dot and extension, for the question: "P1.org" is
                // asked about as "P1". A no skips this file alone.
                if (!Ask(false, file.left(file.size() - 4)))
                    continue;
                // The old file must be gone first, because CopyFile() refuses a target that
                // exists.
                if (!gCtrlInfo.DeleteDirectory(onStick)) {
                    m_report.failed << project + QLatin1Char('/') + file;
                    continue;
                }
            }
            CopyOne(project, source + QLatin1Char('/') + file, target);
        }
    }
    Step(STEP_DONE, QString(), QString(), files.size());
    // Flushes once more, which also covers an export that changed the stick without reaching
    // CopyOne().
    Unmount(true);
    return m_report;
}

const CUsbExport::SReport& CUsbExport::ExportFile(const QString& project, const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    Step(STEP_ONE_FILE, project, file, 0);
    if (!Mount())
        return m_report;
    if (RefuseName(project)) {
        Unmount(false);
        return m_report;
    }
    const QString target = m_stick.MountPoint() + QLatin1Char('/') + project;
    if (PrepareFolder(project, false) != 1) {
        Unmount(false);
        return m_report;
    }
    const QFileInfo onStick(target + QLatin1Char('/') + file);
    if (RefuseLink(onStick, project + QLatin1Char('/') + file)) {
        Unmount(false);
        return m_report;
    }
    if (onStick.exists()) {
        // Declining ends the export with an empty failure list, so the report still reads as a
        // success with nCopied at 0.
        if (!Ask(false, file.left(file.size() - 4))) {
            Unmount(false);
            Step(STEP_DONE_ONE, QString(), QString(), 2);
            return m_report;
        }
        if (!gCtrlInfo.DeleteDirectory(onStick)) {
            m_report.failed << project + QLatin1Char('/') + file;
            Unmount(false);
            return m_report;
        }
    }
    CopyOne(project, path, target);
    Unmount(false);
    Step(STEP_DONE_ONE, QString(), QString(), 2);
    return m_report;
}
