#pragma once

#include <QString>

// The USB stick: its device node and the mount point it is mounted on, both
// under the path root (CPaths::Fixed), driven through the command runner with
// argument lists. Every step reports whether it worked; a caller that gets
// false shows its failure notice and never browses or reports success.
//
//     CUsbStick stick;
//     if (!stick.IsPresent())     -> "no device" notice
//     if (!stick.MountVerified()) -> failure notice (the mount point is not the stick)
//     stick.CopyInto(file, stick.MountPoint()) ...
//     stick.Release();            // sync, then unmount
class CUsbStick
{
public:
    CUsbStick();

    // "/dev/sda1" and "/mnt" under the path root.
    QString DeviceNode() const { return m_device; }
    QString MountPoint() const { return m_mountPoint; }

    bool IsPresent() const;
    // Mounts the stick, then makes sure it really is mounted on the mount
    // point ("mountpoint -q"), whatever mount answered (it fails on a stick
    // that is mounted already): a mount that reports success but left the
    // folder a plain folder of the instrument is a failure, so that nothing
    // meant for the stick is ever written into, or read from, the
    // instrument's own folder.
    bool MountVerified();
    // Copies one file into a folder keeping its times and mode ("cp -rfa").
    static bool CopyInto(const QString& file, const QString& folder);
    static bool Sync();
    bool Unmount();
    // Sync and unmount; both run even when the first fails.
    bool Release();
    // True after a successful MountVerified and before Unmount.
    bool IsMounted() const { return m_bMounted; }

private:
    QString m_device;
    QString m_mountPoint;
    bool m_bMounted = false;
};
