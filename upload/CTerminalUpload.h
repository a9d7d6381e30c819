#pragma once

#include "CGprsResume.h"

#include <QString>
#include <QStringList>

class CZEVExp;

// The terminal upload (the RQ terminal on the serial line) below its menu:
// which menu keys a test's words allow, the Xuzhou pile-number rule, and the
// GPS and upload starts that take "/dev/ttyS2" in turns.
class CTerminalUpload
{
public:
    enum Action
    {
        ActionGps = 0,
        ActionUpload = 1,
        ActionResume = 2,
        ActionEnd = 3
    };

    struct Keys
    {
        bool gps = false;
        bool upload = false;
        bool resume = false;
        bool end = false;
        bool gpsEnds = false; // the GPS key ends a fetch in progress
    };

    // The menu's keys by upload word and GPS word.
    static Keys MenuKeys(int uploadWord, int gpsWord);

    // The Xuzhou platform's pile numbers are at most four digits. The warning
    // form (the menu) zero-fills and stores the pile whatever it holds and
    // gives the notices to show; the refusing form (the start) stores it only
    // when it passes, else gives the notice and false.
    static QStringList XuZhouWarn(QString& pile);
    static bool XuZhouRefuse(QString& pile, QString* notice);
    // The warning form on a set-up test: for a Xuzhou test (platform 8) the
    // pile is read and stored back under the data lock, each notice shown
    // in between; a test of another platform is left alone.
    static void XuZhouWarnPile(CZEVExp& exp, const std::function<void(const QString&)>& notice);

    enum Result
    {
        Started = 0,
        NotStarted = 1, // the port was (re)opened; the upload word was not 320
        PortFailed = -1,
        AnHuiRefused = -2,
        PileRefused = -3,
        GpsRefused = -4 // another test uploads on the shared port
    };

    // Starts the test's upload: the Xuzhou rule, the platform-9 flag, the GPS
    // port given up, the upload transport opened at the platform's speed,
    // Anhui's link test, and the thread started when the word is 320. Texts
    // go through info; a refused pile number's notice through notice.
    static int StartUpload(CZEVExp& exp, const CGprsResume::Info& info,
                           const std::function<void(const QString&)>& notice);

    // Takes "/dev/ttyS2" for a GPS fix: refused while any test uploads on
    // it; else the upload port is closed, the GPS port made afresh (after its
    // thread has returned) and the GPS thread started for GPS word 336 or 340.
    static int StartGps(CZEVExp& exp, const CGprsResume::Info& info);

    // The message of a refused GPS fix.
    static QString GpsRefusedText();
};
