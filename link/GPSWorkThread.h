#pragma once

#include <QString>
#include <QThread>

#include <atomic>

// Reads the test site's position from the GPS receiver through the document's
// GetGPSData and stores it in the document and in the project record of the
// test the main window shows. One run ends after a position, after three
// failures (warning 7 each time) or after the user stopped it.
class GPSWorkThread : public QThread
{
    Q_OBJECT

public:
    explicit GPSWorkThread(QObject* parent = nullptr);
    ~GPSWorkThread() override;

    // Clears the finish flag and starts the thread at the inherited priority.
    void Start();
    // The loop ends at its next check.
    void Finish();

    // One pass of the loop; false once the finish flag was found set. run()
    // repeats it; tests call it step by step without a thread.
    bool RunStep();

    std::atomic<bool> m_bFinish;

signals:
    void SetGPRSInfo(int id, QString str, bool isOK);
    void SetWarning(int id, int type, int num);

protected:
    void run() override;

private:
    int m_nFailCount;
};
