#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// The stored test files as the file manager sees them: the data directory
// holds one folder per project, each project folder the test files of its
// piles ("Pile" + pile + extension) and their "_Bak" copies. Listings are
// read afresh from the file system at every call.
class CFileStore
{
public:
    enum
    {
        PAGE_SIZE = 15
    };

    // The data directory beside the executable, without a trailing slash.
    static QString DataDir();
    static QString ProjectDir(const QString& project);

    // Project folders, newest first (equal times by name); the debug-log
    // folder only when withDebug is set. Hidden entries are never listed.
    static QStringList Projects(bool withDebug);
    // Test files of a folder (names ending in the test-file extension, exact
    // case, "_Bak" copies included), newest first, equal times by name.
    static QStringList PileFiles(const QString& folder);
    // The files an export copies from a folder: names ending in "org" or
    // "ORG", by name ignoring case.
    static QStringList ExportFiles(const QString& folder);

    static int PageCount(int entries);
    // The entries of one page (counted from 1).
    static QStringList Page(const QStringList& list, int page);
    // The page to show after a re-listing: lowered to the last page, and the
    // first page once a list that was empty has entries again; 0 for an
    // empty list.
    static int ClampPage(int page, int pageCount);

    // Test files (main and "_Bak") of the tests that are running or paused
    // in a slot.
    static QStringList BusyFiles();
    // The path is one of those files or a folder that holds one.
    static bool HoldsBusyFile(const QString& path);
};
