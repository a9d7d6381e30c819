#pragma once

#include <QDateTime>
#include <QString>

// Services of the instrument's own hardware, reached through the acquisition
// FPGA's character device (descriptor fdgpmc, opened by main). Each one is a thin
// wrapper around ioctl requests of group 'P' (CFpgaDevice.h). While fdgpmc is
// negative every service returns at once with its "no device" result and
// touches nothing. No service takes a lock.

// Backlight at level 0-10 (callers pass the user's level + 1; 0 dims after idle
// time). Always remembers the level in giCurLight. 1, or 0 without the device.
int SetLight(int level);
// true: backlight dark, giCurLight kept (1, or 0 without the device);
// false: SetLight(giCurLight), result 1.
int SetLock(bool lock);
// One beep: tone into the first beeper register, 3000 - tone into the second,
// the caller sleeps ms milliseconds (clock seam), then both registers 0.
// 1, or 0 at once without sound when there is no device.
int SetBeep(int tone, int ms);
// Starts one battery conversion. 1, or 0 without the device.
int StartBattery();
// Host battery level 0-10; reads the firmware date once into m_strHardVar to
// pick the scale. 9 without the device.
int GetBattery();
// Level from the mean of three readings (boards with 2018 firmware); 9 without the device.
int GetBattery2018();
// Level from a single reading (older boards); 9 without the device.
int GetBatteryOld();
// Routing of "/dev/ttyS1": 0 the radio module's configuration interface,
// 1 normal operation. 1, or 0 without the device.
int SetInistType(int route);
// Link on "/dev/ttyS1": 0 radio link, 1 wired link. 1, or 0 without the device.
int SetConnectType(int link);
// Bluetooth module power (1 on, 0 off): the ioctl result, or the (negative)
// descriptor without the device.
int SetBluetooth(int power);
// FPGA firmware date as "yyyyMMdd", or "XXXXX" without the device.
QString GetFirwareVersion();

// Conversions the services apply, exposed for the callers that show them.
// Level 0-10 of a battery reading on the averaged (2018) or single-reading scale.
int BatteryLevel2018(unsigned int mean);
int BatteryLevelOld(int reading);
// Text "yyyyMMdd" of a packed date (bits 15-9 year - 2015, 8-5 month, 4-0 day).
QString FirwareDateText(unsigned int packed);
// Backlight PWM period of the board whose firmware date text is given
// (before "20160901": 1100, later: 10000) and the duty of a level on it.
int LightPeriod(const QString& firmwareDate);
int LightDuty(int period, int level);

// Sleeps the calling thread (clock seam); 1.
int MySleep(int ms);
// Seconds from start to end by their times of day (end past midnight when its
// hour is smaller); 0 when end is earlier or the difference negative. 1.
int CompareTime(QDateTime start, QDateTime end, int& seconds);
