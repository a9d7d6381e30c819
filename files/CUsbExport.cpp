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

#include <unistd.h>

CUsbExport::CUsbExport(CUsbStick& stick) : m_stick(stick) {}

bool CUsbExport::FitsStick(const QString& name)
{
    if (!CPaths::IsSafeComponent(name))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("\"*/:<>?\\|").contains(c))
            return false;
    }
    return !name.endsWith(QLatin1Char(' ')) && !name.endsWith(QLatin1Char('.'));
}

bool CUsbExport::CopyFile(const QString& source, const QString& target)
{
    if (!QFile::copy(source, target)) {
        QFile::remove(target);
        return false;
    }
    QFile out(target);
    bool ok = out.open(QIODevice::ReadWrite);
    if (ok) {
        // The stick is read on other machines by time: the copy keeps the
        // time the test file was last written.
        out.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
        ok = out.flush() && ::fsync(out.handle()) == 0;
        out.close();
    }
    if (!ok)
        QFile::remove(target);
    return ok;
}

bool CUsbExport::Mount()
{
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
    return m_ask && m_ask(project, name);
}

bool CUsbExport::RefuseName(const QString& name)
{
    if (FitsStick(name))
        return false;
    m_report.refused << name;
    return true;
}

int CUsbExport::PrepareFolder(const QString& project, bool ask)
{
    const QString folder = m_stick.MountPoint() + QLatin1Char('/') + project;
    const QFileInfo info(folder);
    if (info.exists() || info.isSymLink()) {
        if (!ask) {
            if (info.isDir())
                return 1;
            m_report.failed << project;
            return -1;
        }
        if (!Ask(true, project))
            return 0;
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
    if (CopyFile(source, folder + QLatin1Char('/') + name))
        ++m_report.nCopied;
    else
        m_report.failed << project + QLatin1Char('/') + name;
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
    for (int k = 0; k < projects.size(); ++k)
        total += k < counts.size() ? counts[k] : 0;
    for (int k = 0; k < projects.size(); ++k) {
        const QString& name = projects[k];
        const int count = k < counts.size() ? counts[k] : 0;
        Step(STEP_PROJECT, name, QString(), c);
        if (RefuseName(name)) {
            c += count;
            continue;
        }
        if (PrepareFolder(name, true) != 1) {
            c += count;
            continue;
        }
        const QString source = CFileStore::ProjectDir(name);
        const QString target = m_stick.MountPoint() + QLatin1Char('/') + name;
        for (const QString& file : CFileStore::ExportFiles(source)) {
            ++c;
            Step(STEP_FILE, name, file, c);
            CopyOne(name, source + QLatin1Char('/') + file, target);
        }
    }
    Step(STEP_DONE, QString(), QString(), total);
    Unmount(false);
    return m_report;
}

const CUsbExport::SReport& CUsbExport::ExportProject(const QString& name, const QString& path)
{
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
        Step(STEP_DONE, QString(), QString(), files.size() + 1);
        return m_report;
    }
    const QString target = m_stick.MountPoint() + QLatin1Char('/') + name;
    int c = 0;
    for (const QString& file : files) {
        ++c;
        Step(STEP_FILE, name, file, c);
        CopyOne(name, path + QLatin1Char('/') + file, target);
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
    if (PrepareFolder(project, false) == 1) {
        const QString source = CFileStore::ProjectDir(project);
        int i = 0;
        for (const QString& file : files) {
            ++i;
            Step(STEP_FILE, project, file, i);
            if (!CPaths::IsSafeComponent(file)) {
                m_report.refused << file;
                continue;
            }
            const QFileInfo onStick(target + QLatin1Char('/') + file);
            if (onStick.exists() || onStick.isSymLink()) {
                if (!Ask(false, file.left(file.size() - 4)))
                    continue;
                if (!gCtrlInfo.DeleteDirectory(onStick)) {
                    m_report.failed << project + QLatin1Char('/') + file;
                    continue;
                }
            }
            CopyOne(project, source + QLatin1Char('/') + file, target);
        }
    }
    Step(STEP_DONE, QString(), QString(), files.size());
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
    if (onStick.exists() || onStick.isSymLink()) {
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
