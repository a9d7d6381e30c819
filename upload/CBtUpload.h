#pragma once

#include "CGprsResume.h"

#include <QDateTime>
#include <QString>

class CZEVExp;

// The Bluetooth and Wi-Fi upload (upload methods 0 and 1) below its menu and
// set-up: which menu keys a test's state allows, the start's confirmation
// text, and the exchanges with the hand-held peer that relays the packets
// (the server frame, the status order, the information frame). No widgets:
// the dialogs show what these hand back.
class CBtUpload
{
public:
    // The menu's chosen actions.
    enum Action
    {
        ActionSetUp = -1,
        ActionStart = 1,
        ActionResume = 2,
        ActionEnd = 3,
        ActionUpdateGps = 4,
        ActionPhoto = 5
    };

    struct Keys
    {
        bool setUp = true;
        bool updateGps = false;
        bool photo = false;
        bool start = true;
        bool resume = false;
        bool end = false;
    };

    // The menu's keys by the test's upload and GPS words, the document's send
    // mode and upload link status, and the test's platform.
    static Keys MenuKeys(int uploadWord, int gpsWord, int sendMode, int linkStatus, int platform);

    // The platform's name in the start's confirmation ("VKT" for any unknown).
    static QString PlatformName(int protocol);
    // The question the user confirms before the upload starts.
    static QString Confirmation(CZEVExp& exp);

    // The pile number a start needs: not empty, and for the Xuzhou platform
    // at most four digits (zero-filled and stored). false with the notice.
    static bool PileReady(CZEVExp& exp, QString* notice);
    // The confirmed start: logged, reported, the Anhui platform's link test,
    // and the upload thread started when the upload word is 320. true when
    // the thread was started.
    static bool StartConfirmed(CZEVExp& exp, const CGprsResume::Info& info);

    // The information frame (command 81) with mode 0 announce the test, 1
    // refresh the peer's GPS, 2 open its photo upload; the peer's verdict.
    static int SendInfo(CZEVExp& exp, int mode);
    // The message of a refused information frame; empty when the verdict is
    // an acceptance. photo names the RQ in the "already open" and card texts.
    static QString InfoMessage(int verdict, bool photo);
    // The same for the set-up's announcement (8 has its own text there).
    static QString AnnounceMessage(int verdict);

    // How a link check ended.
    enum Check
    {
        CheckDone = 0,    // the status reply was decoded into the document
        PortClosed = 1,   // the upload transport is not open
        ServerUnanswered, // the server frame went unanswered
        ServerRefused,    // the peer is uploading a file of its own
        StatusUnanswered, // the status order went unanswered
        StatusFaulty,     // the peer took the order as faulty
        StatusUnreadable  // the reply was no status reply: nothing taken
    };

    // The link check of the set-up: the peer states set unknown, the test's
    // own upload thread paused for it (and continued on every way out), the
    // server of the test's selected address-book entry told to the peer, its
    // status asked and decoded; the test then takes the document's position.
    // A thread that was paused before the check stays paused.
    static int LinkCheck(CZEVExp& exp, bool tcp);
    // The message box of a failed check (empty for none).
    static QString CheckMessage(int check, bool tcp);

    // The order's issue time sets the instrument's clock only when it reads
    // as "yyyy-MM-dd HH:mm:ss", lies in 2013 or later, and the clock is off by
    // it (before now, or more than five minutes ahead). The commands run
    // through the command runner; true when they ran.
    static bool SetClockFromOrder(const QString& issueTime, bool clockIsOff);
    static bool ClockTimeUsable(const QString& issueTime, QDateTime* parsed = nullptr);
};
