/*
 * Turns requests for light, sound, battery, port routing and firmware date into reads and writes
 * of FPGA registers. The services check NoDevice before touching the device, then go through
 * DevWrite or DevRead, which use the shared descriptor fdgpmc. Pure conversions such as LightDuty
 * and FirwareDateText stand apart, so they work without a device.
 */
#include "CHardware.h"

#include "CClock.h"
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"

#include <QDebug>

namespace {

bool NoDevice()
{
    return fdgpmc < 0;
}

int DevWrite(int number, int value)
{
    return CFpgaDevice::Get()->Write(fdgpmc, number, value);
}

// The driver writes a whole int: the variable it fills is an int.
int DevRead(int number)
{
    // Stays 0 if the driver fills nothing in, since the request's result is not looked at.
    int value = 0;
    CFpgaDevice::Get()->Read(fdgpmc, number, &value);
    return value;
}

// Bounds for levels 10 down to 1. They must stay in descending order, because LevelOf stops at the
// first one exceeded.
const int kScale2018[10] = {134, 131, 128, 125, 121, 118, 114, 111, 108, 105};
const int kScaleOld[10] = {199, 195, 191, 187, 184, 179, 174, 169, 164, 159};

// A reading must exceed a bound, not just reach it. On kScale2018, 126 first exceeds 125 at index
// 3 and gives level 7, while 125 itself gives level 6.
int LevelOf(const int* bounds, long long reading)
{
    for (int i = 0; i < 10; ++i) {
        if (reading > bounds[i])
            return 10 - i;
    }
    return 0;
}

} // namespace

int LightPeriod(const QString& firmwareDate)
{
    // Text in the form yyyyMMdd sorts like the dates. The "XXXXX" of a missing device sorts after
    // the digits and so gets 10000.
    return firmwareDate.left(8) < QLatin1String("20160901") ? 1100 : 10000;
}

// Low levels share a floor so that the light stays on: period 1100 gives 100 for levels 0 and 1,
// period 10000 gives 2000 for levels 0 to 2. Level 10 gives 1000 and 10000.
int LightDuty(int period, int level)
{
    if (period == 1100)
        return level <= 1 ? 100 : 100 * level;
    return level <= 1 ? 2000 : 1000 * level;
}

int SetLight(int level)
{
    // Stored before the device check, so the level is remembered even when nothing can be written.
    giCurLight = level;
    if (NoDevice())
        return 0;
    const int period = LightPeriod(gCtrlInfo.m_strHardVer);
    DevWrite(CFpgaDevice::ReqLightPeriod, period);
    DevWrite(CFpgaDevice::ReqLightDuty, LightDuty(period, level));
    return 1;
}

int SetLock(bool lock)
{
    if (!lock) {
        SetLight(giCurLight);
        return 1;
    }
    if (NoDevice())
        return 0;
    // giCurLight keeps the level that unlocking restores.
    DevWrite(CFpgaDevice::ReqLightPeriod, LightPeriod(gCtrlInfo.m_strHardVer));
    DevWrite(CFpgaDevice::ReqLightDuty, 0);
    return 1;
}

// Blocks the caller for the length of the beep. A tone of 1000 writes 1000 and 2000 to the two
// registers.
int SetBeep(int tone, int ms)
{
    if (NoDevice())
        return 0;
    DevWrite(CFpgaDevice::ReqBeep1, tone);
    DevWrite(CFpgaDevice::ReqBeep2, 3000 - tone);
    if (ms > 0)
        ZevSleep(ms);
    DevWrite(CFpgaDevice::ReqBeep1, 0);
    DevWrite(CFpgaDevice::ReqBeep2, 0);
    return 1;
}

int StartBattery()
{
    if (NoDevice())
        return 0;
    DevWrite(CFpgaDevice::ReqBatteryStart, 1);
    return 1;
}

int BatteryLevel2018(unsigned int mean)
{
    return LevelOf(kScale2018, mean);
}

int BatteryLevelOld(int reading)
{
    return LevelOf(kScaleOld, reading);
}

int GetBattery()
{
    if (m_strHardVar.isEmpty())
        m_strHardVar = GetFirwareVersion();
    if (m_strHardVar.left(4) == QLatin1String("2018"))
        return GetBattery2018();
    return GetBatteryOld();
}

int GetBattery2018()
{
    if (NoDevice())
        return 9;
    long long sum = 0;
    for (int i = 0; i < 3; ++i) {
        StartBattery();
        // Gives the conversion 10 ms before its result is read; the three rounds block the caller
        // for about 30 ms.
        ZevSleep(10);
        sum += DevRead(CFpgaDevice::ReqBatteryRead);
    }
    qDebug() << "power--1:" << sum;
    // A reading below zero is no charge, not a huge unsigned one.
    const unsigned int mean = sum > 0 ? (unsigned int)(sum / 3) : 0u;
    return BatteryLevel2018(mean);
}

int GetBatteryOld()
{
    if (NoDevice())
        return 9;
    StartBattery();
    ZevSleep(10);
    const int reading = DevRead(CFpgaDevice::ReqBatteryRead);
    qDebug() << "power--2:" << reading;
    return BatteryLevelOld(reading);
}

// The result 1 says that the request was issued; the driver's own result is not passed on, unlike
// in SetBluetooth.
int SetInistType(int route)
{
    if (NoDevice())
        return 0;
    DevWrite(CFpgaDevice::ReqInistType, route);
    return 1;
}

int SetConnectType(int link)
{
    if (NoDevice())
        return 0;
    DevWrite(CFpgaDevice::ReqConnectType, link);
    return 1;
}

int SetBluetooth(int power)
{
    if (NoDevice())
        return fdgpmc;
    return DevWrite(CFpgaDevice::ReqBluetooth, power);
}

QString FirwareDateText(unsigned int packed)
{
    // Example: 0x06EF splits into year 3, month 7 and day 15, giving "20180715".
    packed &= 0xFFFFu;
    return QString::asprintf("%04d%02d%02d", (int)(packed >> 9) + 2015, (int)((packed >> 5) & 0x0F),
                             (int)(packed & 0x1F));
}

QString GetFirwareVersion()
{
    if (NoDevice())
        return QStringLiteral("XXXXX");
    // The date sits in the low 16 bits of the int the driver writes.
    return FirwareDateText((unsigned int)DevRead(CFpgaDevice::ReqFirmwareDate));
}

int MySleep(int ms)
{
    if (ms > 0)
        ZevSleep(ms);
    return 1;
}

int CompareTime(QDateTime start, QDateTime end, int& seconds)
{
    if (end < start) {
        seconds = 0;
        return 1;
    }
    const QTime s = start.time();
    const QTime e = end.time();
    // From 23:59:50 to 00:00:10 the end hour becomes 24, so 86410 - 86390 gives 20 seconds.
    int endHour = e.hour();
    if (endHour < s.hour())
        endHour += 24;
    const int from = s.hour() * 3600 + s.minute() * 60 + s.second();
    const int to = endHour * 3600 + e.minute() * 60 + e.second();
    seconds = to - from >= 0 ? to - from : 0;
    return 1;
}
