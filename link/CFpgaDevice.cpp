/*
 * Issues the FPGA requests as ioctl calls and lets another device object take the kernel's place.
 * Callers fetch the current device through Get for each request, so a device installed by Set
 * takes effect from the next one.
 */
#include "CFpgaDevice.h"

#include "CCommandRunner.h"
#include "CLinkGlobals.h"
#include "CPaths.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>

namespace {
CFpgaDevice g_kernelDevice;
// Null stands for the kernel device; atomic because Get and Set may run on different threads.
std::atomic<CFpgaDevice*> g_device(nullptr);
} // namespace

unsigned long CFpgaDevice::WriteRequest(int number)
{
    // With the generic Linux encoding, number 9 gives 0x40045009: write direction, size 4, group
    // 'P' (0x50), number 9.
    return (unsigned long)_IOW('P', number, int);
}

unsigned long CFpgaDevice::ReadRequest(int number)
{
    return (unsigned long)_IOR('P', number, int);
}

int CFpgaDevice::Write(int fd, int number, int value)
{
    return ::ioctl(fd, WriteRequest(number), (unsigned long)value);
}

int CFpgaDevice::Read(int fd, int number, int* value)
{
    return ::ioctl(fd, ReadRequest(number), value);
}

CFpgaDevice* CFpgaDevice::Get()
{
    CFpgaDevice* device = g_device.load();
    return device ? device : &g_kernelDevice;
}

void CFpgaDevice::Set(CFpgaDevice* device)
{
    g_device.store(device);
}

QString CFpgaDevice::NodePath()
{
    return CPaths::Fixed(QStringLiteral("/dev/brevantofpga"));
}

int CFpgaDevice::OpenNode()
{
    const QString node = NodePath();
    // The node may exist already; the result is not looked at.
    CCommandRunner::Get()->Run(QStringLiteral("mknod"),
                               {node, QStringLiteral("c"), QStringLiteral("201"), QStringLiteral("0")});
    // The open alone decides success, whether mknod created the node or found it there.
    fdgpmc = ::open(QFile::encodeName(node).constData(), O_RDWR);
    if (fdgpmc < 0) {
        printf("open brevantofpga error\r\n");
        fflush(stdout);
    }
    return fdgpmc;
}
