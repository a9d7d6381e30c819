#pragma once

#include "CCommandRunner.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// The instrument's operating-system tools as the demo run answers them, so
// that trying the demo never changes the machine it runs on. Every command is
// written to a log (one line: time, exit code, the command, what the demo
// made of it) and answered the way the instrument's tools answer, on the
// files under the demo's path root only:
//   date -s, hwclock, sync, mknod, insmod, ifconfig, iwpriv, udhcpc: success,
//     nothing changes (the demo keeps the host's clock and has no Wi-Fi);
//   ps: the instrument's process list, with the DHCP client once udhcpc ran;
//   mount, mountpoint, umount: the USB stick is the folder the mount point
//     names under the root; the mount table is "/etc/mtab" under the root, so
//     a program started after an update sees the stick as its parent left it;
//   cp: copies between places under the root, refuses any other;
//   a program lying under the root (the program a program update installs):
//     started as the instrument starts it, inside the demo.
// Anything else is refused with 127 and never started.
class CDemoRunner : public CCommandRunner
{
public:
    // root: the demo's path root; logPath: the file every command goes to.
    CDemoRunner(const QString& root, const QString& logPath);

    Result Run(const QString& program, const QStringList& args, int timeoutMs = 30000) override;

    QString LogPath() const { return m_strLog; }

private:
    Result Mount(const QStringList& args);
    Result MountPoint(const QStringList& args);
    Result Umount(const QStringList& args);
    Result Copy(const QStringList& args);
    Result Ps() const;

    // Whether a path lies under the root (after "." and ".." are resolved).
    bool Inside(const QString& path) const;
    QString MtabPath() const;
    QStringList MountLines() const;
    bool WriteMountLines(const QStringList& lines) const;
    // The mount table line of a device or mount point; -1 when none.
    int MountedAt(const QStringList& lines, const QString& path) const;
    void Log(const QString& program, const QStringList& args, const Result& result, const QString& note);

    QString m_strRoot;
    QString m_strLog;
    QMutex m_mutex; // the log, the mount table and the DHCP flag
    bool m_bDhcp = false;
};
