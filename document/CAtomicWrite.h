#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The changes to the disk that saved data rests on, each made so that it
// outlasts a power cut before it counts as done.
//
// Write replaces a file as a whole. The new content goes into a temporary file
// in the same folder, is flushed and synced to disk and only then renamed over
// the old file, so a power cut or a killed program at any moment leaves either
// the old or the new file complete. A rename, a new file or folder and a
// removal live in the folder that holds them until that folder is synced: each
// call here syncs it before it says done, and a folder that cannot be synced
// makes the call fail (a save refused).
//
// With a marker, the body is written first and the marker is then written over
// its first bytes, the last write before the file is closed (the test file
// carries "BAD" until it is complete and "VKT" afterwards).
//
// Writes of the same file run one at a time (those of different files do
// not wait for each other), so a temporary file of the same name found after
// a successful write belongs to no write in progress: it was left by a killed
// program or a power cut, and is removed.
class CAtomicWrite
{
public:
    // The steps of one write, in order; a fault can be injected at each.
    enum Step
    {
        StepOpen,
        StepBody,
        StepMarker,
        StepFlush,
        StepSync,
        StepClose,
        StepRename,
        // The folder's sync after the rename (the file is replaced already);
        // also the folder syncs of MakeDir, Remove and Rename.
        StepSyncFolder,
        StepCount
    };

    // true when the file now holds body (with marker over its start) for
    // good; false also when it holds it but its folder could not be synced,
    // so the rename may not outlast a power cut. A file that holds secrets
    // (ownerOnly) is readable by its owner alone from the moment it exists;
    // every other file is readable by all.
    //
    // order (from NextOrder, taken when the content was copied) keeps a
    // file from going back in time: a write whose order is below that of
    // the last write done to the same path is skipped (true, the newer
    // content is there). 0 writes in any case.
    static bool Write(const QString& path, const QByteArray& body, const QByteArray& marker = QByteArray(),
                      bool ownerOnly = false, quint64 order = 0);
    // A number above every one handed out before.
    static quint64 NextOrder();

    // Makes the folder when it is missing and syncs the folder above it.
    // true when the folder is there; one made here whose entry could not be
    // made durable is removed again (the writes into it then fail).
    static bool MakeDir(const QString& path);
    // Removes the file and syncs its folder. true when the file is gone for
    // good; a missing file is no error.
    static bool Remove(const QString& path);
    // rename(2): replaces a file at to in one step; both folders are synced.
    static bool Rename(const QString& from, const QString& to);

    // One change made to the disk, as a recorder is told it once done.
    struct SOp
    {
        enum Kind
        {
            Create,   // a new file at path holding bytes
            SyncFile, // the content of the file at path synced
            Move,     // the entry path renamed to to (replacing one there)
            Unlink,   // the file at path removed
            MakeFolder,
            RemoveFolder,
            SyncFolder // the entries of the folder at path synced
        };
        Kind kind;
        QString path;
        QString to;
        QByteArray bytes;
    };
    // Tests only: each change made here is handed to the recorder in the
    // order made, from the thread that made it, one call at a time (nullptr:
    // none).
    static void SetRecorder(std::function<void(const SOp& op)> recorder);

    // Benchmarks only: skip the fsync of files and folders (the renames stay).
    static void SetSync(bool on);
    static bool Sync();

    // Tests only: the next writes fail at step (-1: no fault) as a full disk
    // would; with leaveTemp the partly written temporary file stays behind as
    // it would after the program was killed at that step.
    static void SetFault(int step, bool leaveTemp = false);
    // Tests only: called in the writing thread once the temporary file is
    // complete, before it replaces the file (a write held under way).
    static void SetBeforeRename(std::function<void(const QString& path)> hook);
};
