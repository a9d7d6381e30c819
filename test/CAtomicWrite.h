#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces a file as a whole. The new content goes into a temporary file in the
// same folder, is flushed and synced to disk and only then renamed over the old
// file, so a power cut or a killed program at any moment leaves either the old
// or the new file complete; the folder is synced after the rename.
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
        StepCount
    };

    // true when the file now holds body (with marker over its start). A file
    // that holds secrets (ownerOnly) is readable by its owner alone from the
    // moment it exists; every other file is readable by all.
    //
    // order (from NextOrder, taken when the content was copied) keeps a
    // file from going back in time: a write whose order is below that of
    // the last write done to the same path is skipped (true, the newer
    // content is there). 0 writes in any case.
    static bool Write(const QString& path, const QByteArray& body, const QByteArray& marker = QByteArray(),
                      bool ownerOnly = false, quint64 order = 0);
    // A number above every one handed out before.
    static quint64 NextOrder();

    // Benchmarks only: skip the fsync of file and folder (the rename stays).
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
