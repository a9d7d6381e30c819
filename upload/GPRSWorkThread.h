#pragma once

#include <QString>
#include <QThread>

#include <atomic>

class CZEVExp;

// The upload thread of one test. The test object creates it (not started) and
// deletes it; the upload menus and the window's resumption start it.
//
// Each pass asks the test what is due (project, update of the newest reading,
// a new record, the end), builds the packet of the test's platform, sends it
// through the document's upload exchange and turns the reply into cursor
// moves, status texts (SetGPRSInfo), alarms (SetWarning, type 6) and the
// upload word. A failed upload never touches the acquisition: the cursors
// keep their place so that a later pass, or a resumption, goes on from there.
//
// The flags are plain requests the loop looks at between exchanges; they are
// atomics because the GUI thread sets them while the loop runs.
class GPRSWorkThread : public QThread
{
    Q_OBJECT

public:
    // How a step of a pass ends.
    enum Outcome
    {
        GoLogStep, // the log step in the same pass
        GoWait,    // the pacing wait, then the next pass
        GoNextPass // the next pass at once
    };

    enum
    {
        BufferSize = 1024,
        // End packets sent in a row without an answer before the upload ends.
        EndTries = 5
    };

    explicit GPRSWorkThread(QObject* parent = nullptr);
    ~GPRSWorkThread() override;

    void Start();
    void Pause();
    void Continue();
    void Finish();
    // 1 while not paused, 0 while paused.
    int GetState() const;
    // The pacing wait between passes (ms) for the test as it stands.
    int PacingMs() const;
    void SleepForAgain();

    // One pass of the loop; false once the finish flag was found. run()
    // repeats it.
    bool RunPass();

    std::atomic<bool> m_bRunning;
    CZEVExp* m_pExp;
    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;

signals:
    void SetGPRSInfo(int id, QString str, bool isOK);
    void SetWarning(int id, int type, int num);

protected:
    void run() override;

private:
    int Slot() const;
    int Protocol() const;
    // Sends one packet and waits for the verdict of the reply; under the
    // Bluetooth and Wi-Fi methods the outcome goes into the document's link
    // status unless note is false.
    int Send(int length, bool note = true);
    void Info(const QString& text, bool ok);
    void Fail(const QString& text);
    void Alarm();
    void SetPlatformFlag();
    // Accepted (0, 1, 29 or 32; 32 also sets the platform flag).
    bool Delivered(int result);
    // No answer to a record or log packet: alarm, text, the pacing wait.
    Outcome Unanswered();
    void EndUpload(bool done);
    // The server asked for the project information again: one kind-11 packet,
    // its answer ignored.
    Outcome ProjectAgain();

    Outcome ProjectStep();
    Outcome UpdateStep();
    Outcome RecordStep();
    Outcome EndStep();
    Outcome LogStep();

    Outcome ProjectOwn();
    Outcome ProjectShangHai();
    Outcome ProjectUnanswered();
    Outcome RecordOwn();
    Outcome RecordText(bool xuzhou);
    Outcome RecordNanjing();
    Outcome EndOwn();
    Outcome EndShangHai();
    Outcome EndUnanswered();
    // The texts' level and record numbers for the reading at the cursor.
    void Place(int cursor);
    QString Sending() const;
    QString Sent() const;

    unsigned char m_buf[BufferSize];
    int m_nFail;          // consecutive failures (project and end packets)
    bool m_bLastUpdateOk; // the last update was answered
    int m_nLevel;
    int m_nRecord;
    bool m_bUnloading;
};
