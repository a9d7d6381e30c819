#pragma once

#include <QThread>

#include <atomic>

// A test's state hub: the seven state words every thread of the test reads and
// writes, and the signals through which the test's reading post-processing
// reaches the main window. It derives from QThread only to be a QObject with
// signals; it is never started.
//
// Every value of a word of kind k is 256 + 16 * k + sub-state. The GPS word is
// stored before the upload word although its kind is higher; callers address
// the words by kind only.
class CThreadStates : public QThread
{
    Q_OBJECT

public:
    enum
    {
        KIND_EXP = 0,  // test progress
        KIND_LINK = 1, // data box networked
        KIND_RUN = 2,  // acquisition running or paused
        KIND_SPARE = 3,
        KIND_GPRS = 4,  // live upload
        KIND_GPS = 5,   // GPS position
        KIND_SENSE = 6, // sensor detection, file opening
        KINDS = 7
    };

    explicit CThreadStates(QObject* parent = nullptr);

    // Puts all seven words to their initial values without notifying.
    void SetDefault();

    // The word of that kind; 256 (no value of any word) for an unknown kind.
    int GetState(int kind) const;
    // Stores the word and, with notify, emits SetExpState. An upload the user
    // has ended (324) is never put back into "sending" (322); an unknown kind
    // is ignored.
    void SetState(int kind, int value, bool notify);

    // Read and written whole by several threads without a lock.
    std::atomic<int> m_nExpState;
    std::atomic<int> m_nLinkState;
    std::atomic<int> m_nRunState;
    std::atomic<int> m_nSpareState;
    std::atomic<int> m_nGPSState;
    std::atomic<int> m_nGPRSState;
    std::atomic<int> m_nSenseState;

signals:
    void SetExpState();
    // channel 1-16 for one lost channel, -1 when every channel is lost; spare 0.
    void SetSensorLost(int id, int paraA, int paraB);
    // 1 a gauge must be reset; -10 and -11 before and after a re-read of the box's sensors.
    void SetSensorAdjust(int id, int paraA);
    // 0 critical, 1 low.
    void SetBattery(int id, int para);

private:
    std::atomic<int>* Word(int kind);
};
