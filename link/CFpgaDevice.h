#pragma once

#include <QString>

// The acquisition FPGA's character device (major 201, minor 0) as one seam:
// every hardware service issues its requests through CFpgaDevice::Get(), which
// is the kernel's ioctl unless a test or a simulator installed another device.
//
// Requests are the standard Linux encoding with group 'P' and a 4-byte int
// argument: a write request passes its value by value as the third ioctl
// argument, a read request a pointer to an int that the driver fills.
class CFpgaDevice
{
public:
    // Request numbers of the device.
    enum
    {
        ReqBatteryRead = 3,   // read: latest battery converter reading
        ReqBatteryStart = 7,  // write 1: start a conversion
        ReqInistType = 9,     // write 0/1: routing of /dev/ttyS1
        ReqFirmwareDate = 17, // read: packed firmware date (low 16 bits)
        ReqBluetooth = 20,    // write 1/0: Bluetooth module power
        ReqLightPeriod = 24,  // write: backlight PWM period
        ReqConnectType = 28,  // write 0/1: radio or wired link on /dev/ttyS1
        ReqBeep1 = 29,        // write: first beeper register
        ReqBeep2 = 30,        // write: second beeper register
        ReqLightDuty = 31     // write: backlight PWM duty (0 dark)
    };

    virtual ~CFpgaDevice() = default;

    // _IOW('P', number, int) and _IOR('P', number, int).
    static unsigned long WriteRequest(int number);
    static unsigned long ReadRequest(int number);

    // One write request carrying value; the driver's result.
    virtual int Write(int fd, int number, int value);
    // One read request; the driver writes a 4-byte int into *value.
    virtual int Read(int fd, int number, int* value);

    // The device in use (the kernel's unless one was installed).
    static CFpgaDevice* Get();
    // Installs a device; nullptr restores the kernel's. The caller keeps ownership.
    static void Set(CFpgaDevice* device);

    // The node under the path root: CPaths::Fixed("/dev/brevantofpga").
    static QString NodePath();
    // For main: creates the node (mknod through the command runner), opens it
    // read-write and stores the descriptor in fdgpmc; on failure prints
    // "open brevantofpga error" and leaves fdgpmc negative. Returns fdgpmc.
    static int OpenNode();
};
