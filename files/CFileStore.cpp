/*
 * Reads the data directory and turns it into the name lists, pages and busy checks the file
 * manager works with. The listing methods filter the directory entries and hand back bare file
 * names, so a caller joins them to a folder path again. Page arithmetic works on such lists alone
 * and touches no file. The busy check goes the other way: it collects the paths of tests under way
 * from the global test slots and compares them with a given path. Nothing is cached between calls.
 */
#include "CFileStore.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Newest first; equal times by name so that the order is the same at every
// listing.
QStringList NewestFirst(QFileInfoList entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        // The name decides only between equal times. Comparing the time first keeps this a strict
        // ordering, which the sort requires.
        if (ta != tb)
            return ta > tb;
        return a.fileName() < b.fileName();
    });
    QStringList names;
    for (const QFileInfo& info : entries)
        names << info.fileName();
    return names;
}

QString Clean(const QString& path)
{
    // Works on the text of the path alone, so it also serves for a path that does not exist; links
    // are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QString CFileStore::DataDir()
{
    return gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strDataFolder;
}

QString CFileStore::ProjectDir(const QString& project)
{
    return DataDir() + QLatin1Char('/') + project;
}

QStringList CFileStore::Projects(bool withDebug)
{
    QFileInfoList folders = QDir(DataDir()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    if (!withDebug) {
        folders.erase(
            std::remove_if(folders.begin(), folders.end(),
                           [](const QFileInfo& f) { return f.fileName() == gCtrlInfo.m_strDebugFolder; }),
            folders.end());
    }
    return NewestFirst(folders);
}

QStringList CFileStore::PileFiles(const QString& folder)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QFileInfo& f) {
                                   // A file named just like the extension, with nothing before it,
                                   // is no test file and is dropped too.
                                   return !f.fileName().endsWith(gCtrlInfo.m_strFileExt, Qt::CaseSensitive) ||
                                          f.fileName() == gCtrlInfo.m_strFileExt;
                               }),
                files.end());
    return NewestFirst(files);
}

QStringList CFileStore::ExportFiles(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Just these two spellings count: a name ending in "Org" is not exported.
        if (name.endsWith(QLatin1String("org")) || name.endsWith(QLatin1String("ORG")))
            names << name;
    }
    return names;
}

int CFileStore::PageCount(int entries)
{
    // Rounds up: with 15 to a page, 15 entries give 29 / 15 = 1 page and 16 give 30 / 15 = 2.
    return entries <= 0 ? 0 : (entries + PAGE_SIZE - 1) / PAGE_SIZE;
}

QStringList CFileStore::Page(const QStringList& list, int page)
{
    if (page < 1)
        return {};
    // Page 2 starts at index 15. The last page may be shorter, and a page past the end comes back
    // empty.
    return list.mid((page - 1) * PAGE_SIZE, PAGE_SIZE);
}

int CFileStore::ClampPage(int page, int pageCount)
{
    if (pageCount <= 0)
        return 0;
    // Page 4 of 3 becomes 3, and page 0, left from an empty list, becomes 1.
    return qBound(1, page, pageCount);
}

QStringList CFileStore::BusyFiles()
{
    QStringList files;
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        const int run = exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN);
        // 290 is running and 291 paused; in any other run state the slot's files do not count as
        // busy.
        if (run != 290 && run != 291)
            continue;
        for (bool bak : {false, true}) {
            const QString path = exp->GetFilePath(bak, false);
            if (!path.isEmpty())
                files << path;
        }
    }
    return files;
}

bool CFileStore::HoldsBusyFile(const QString& path)
{
    const QString target = Clean(path);
    for (const QString& busy : BusyFiles()) {
        const QString file = Clean(busy);
        // The slash keeps a folder from matching a sibling whose name merely starts the same: "P1"
        // holds "P1/a" but not "P10/a".
        if (file == target || file.startsWith(target + QLatin1Char('/')))
            return true;
    }
    return false;
}
