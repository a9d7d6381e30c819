#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CUsbStick;
class QFileInfo;

// Copies test data from the data directory to the USB stick: all projects,
// one project, all listed test files of a project or one test file. Each
// project goes to a folder of its name in the stick's root; files arrive
// unchanged (content and modification time), each flushed to the stick
// before the next one. The stick is mounted for one export and unmounted on
// every way out of it.
//
//     CUsbExport job(stick);
//     job.m_ask = [](bool project, const QString& name) { return ...; };
//     job.m_progress = [](int step, ...) { ... };
//     const CUsbExport::SReport& r = job.ExportProject(name, path);
class CUsbExport
{
public:
    enum Step
    {
        STEP_PROJECT,  // a project starts (project)
        STEP_FILE,     // a file is copied (project, file)
        STEP_ONE_FILE, // the one-file export starts (project, file)
        STEP_DONE,     // the end of a multi-file export
        STEP_DONE_ONE  // the end of the one-file export
    };

    struct SReport
    {
        bool bMounted = false; // false: the stick was not mounted, nothing was written
        int nCopied = 0;       // files that arrived on the stick
        QStringList failed;    // "project/file" not copied, or a folder not replaced
        // Names the stick cannot hold: no single name, characters FAT refuses,
        // a link found where the export would write, or a name that the stick
        // folds together (letter case) with an earlier one of this export.
        QStringList refused;
        bool bFlushed = true;   // every flush worked
        bool bUnmounted = true; // the unmount worked
        // Something went wrong before the unmount.
        bool Failing() const { return !failed.isEmpty() || !refused.isEmpty() || !bFlushed; }
        bool Ok() const
        {
            return bMounted && failed.isEmpty() && refused.isEmpty() && bFlushed && bUnmounted;
        }
    };

    explicit CUsbExport(CUsbStick& stick);

    // Asked when the project folder (project true) or the test file (name
    // without extension) is on the stick already; true replaces it.
    std::function<bool(bool project, const QString& name)> m_ask;
    // Each step of the export, before the work of that step, with the
    // progress value that goes with it.
    std::function<void(int step, const QString& project, const QString& file, int value)> m_progress;

    // Mode 1: every project of the list, counts[k] the export files of projects[k].
    const SReport& ExportAllProjects(const QStringList& projects, const QList<int>& counts);
    // Mode 2: one project folder (path) under its name.
    const SReport& ExportProject(const QString& name, const QString& path);
    // Mode 3: the listed test files (with extension) of one project.
    const SReport& ExportFiles(const QString& project, const QStringList& files);
    // Mode 4: one test file (path) into the project's folder.
    const SReport& ExportFile(const QString& project, const QString& path);

    const SReport& Report() const { return m_report; }

    // A single path component that a FAT stick can hold: none of "*/:<>?\|
    // and no control character, not ending in a blank or a dot.
    static bool FitsStick(const QString& name);
    // Copies one file over (the target must not exist), keeps its
    // modification time and flushes it to the device. False on any failure;
    // a partial target is removed, but a target that was there before (or a
    // link) is neither written nor removed.
    static bool CopyFile(const QString& source, const QString& target);

private:
    bool Mount();
    void Step(int step, const QString& project, const QString& file, int value);
    bool Ask(bool project, const QString& name);
    // The stick folder of a project, ready to receive files; asks first
    // when ask is set and it exists. 1 ready, 0 declined, -1 failed.
    int PrepareFolder(const QString& project, bool ask);
    // Copies source to the folder and flushes it; failures are recorded.
    void CopyOne(const QString& project, const QString& source, const QString& folder);
    bool RefuseName(const QString& name);
    // Which of names to write: the first of those that the stick folds
    // together (letter case, or the same name twice); the others are refused
    // (reported as prefix + name).
    QVector<bool> Unfolded(const QStringList& names, const QString& prefix);
    // A link on the stick where the export would write: refused.
    bool RefuseLink(const QFileInfo& info, const QString& name);
    void Unmount(bool flushFirst);

    CUsbStick& m_stick;
    SReport m_report;
};
