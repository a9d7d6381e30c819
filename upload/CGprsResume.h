#pragma once

#include <QString>

#include <functional>

class CZEVExp;

// The main window's part of the upload below its widgets: the status slot's
// bookkeeping and the resumption of a restored test's upload. The window
// calls these from the GUI thread and shows what they hand back.
class CGprsStatusBoard
{
public:
    // What the window does with one status text.
    struct Shown
    {
        bool label = false; // show text in the status label (the test is shown)
        QString text;       // the text to show (the last success for "......")
        bool gpsNotice = false;
        QString gpsText; // the notice of a GPS position, for a message box
    };

    // The status slot: keeps the last success text, sets the test's alarm
    // flag for a failure, stores the text in the test and says what to show.
    Shown Update(int id, const QString& str, bool isOK, int shownSlot);

    QString m_strLastSuccess;
};

class CGprsResume
{
public:
    enum Result
    {
        Resumed = 0,
        NotStarted = 1, // the upload word was not 320: nothing more done
        PortFailed = -1,
        AnHuiRefused = -2
    };

    using Info = std::function<void(int id, const QString& text, bool isOK)>;

    // The tick's decision: a restored test, acquisition running or paused,
    // never resumed, past its second record. Sets the marker to 1 when due,
    // so a test is resumed at most once.
    static bool TickDue(CZEVExp& exp);

    // The serial speed of the upload transport for the test's platform.
    static int Baud(const CZEVExp& exp);

    // Resumes the upload of a restored test: the GPS port is given up (its
    // thread finished and waited for first), the upload transport opened and
    // set up, an Anhui test packet sent, and the thread started when its
    // word is 320. Every status text goes through info.
    static int AutoRecoverGPRS(CZEVExp& exp, const Info& info);

    // Sets the upload transport up for the test's platform (modem link
    // type, platform, send mode, timings) and opens "/dev/ttyS2" at Baud().
    static bool OpenTransport(CZEVExp& exp);
    // The Anhui platform's link test before its upload starts: true when the
    // platform is another or the server took it; a refusal is reported
    // through info in red.
    static bool AnHuiLinkTest(CZEVExp& exp, const Info& info);

    // Frees "/dev/ttyS2" of the GPS port for the upload transport. The GPS
    // thread is asked to finish and waited for before the port goes.
    static void ReleaseGpsPort();

    // A GPS fix may take "/dev/ttyS2" only while no test uploads; then the
    // upload port is closed. false: some test uploads, nothing changed.
    static bool TakePortForGps();
};
