#include "CUsbStick.h"

#include "CCommandRunner.h"
#include "CPaths.h"

#include <QFileInfo>

CUsbStick::CUsbStick() : m_device(CPaths::Fixed("/dev/sda1")), m_mountPoint(CPaths::Fixed("/mnt")) {}

bool CUsbStick::IsPresent() const
{
    return QFileInfo::exists(m_device);
}

bool CUsbStick::MountVerified()
{
    m_bMounted = false;
    // mount's own answer is not the judge: a stick left mounted by an earlier
    // export or update makes it fail ("already mounted") although the stick is
    // there. What counts is whether the mount point is a mounted file system.
    CCommandRunner::Get()->Exec("mount", {m_device, m_mountPoint});
    m_bMounted = CCommandRunner::Get()->Exec("mountpoint", {"-q", m_mountPoint}) == 0;
    return m_bMounted;
}

bool CUsbStick::CopyInto(const QString& file, const QString& folder)
{
    return CCommandRunner::Get()->Exec("cp", {"-rfa", file, folder}) == 0;
}

bool CUsbStick::Sync()
{
    return CCommandRunner::Get()->Exec("sync") == 0;
}

bool CUsbStick::Unmount()
{
    const bool ok = CCommandRunner::Get()->Exec("umount", {m_mountPoint}) == 0;
    if (ok)
        m_bMounted = false;
    return ok;
}

bool CUsbStick::Release()
{
    const bool synced = Sync();
    const bool unmounted = Unmount();
    return synced && unmounted;
}
