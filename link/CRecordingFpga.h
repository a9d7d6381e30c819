#pragma once

#include "CFpgaDevice.h"

#include <QMap>
#include <QMutex>
#include <QVector>

// An FPGA device that records every request instead of reaching a driver, and
// answers read requests from a script. For tests and simulators:
//
//     CRecordingFpga fpga;               // installs itself; the destructor restores
//     fdgpmc = 3;                        // any descriptor >= 0 counts as open
//     fpga.SetAnswers(CFpgaDevice::ReqBatteryRead, {135, 135, 134});
//     GetBattery2018();                  // -> 9
//     fpga.Calls();                      // request codes and values, in order
//
// Safe to use from several threads (the warning thread beeps while the GUI
// thread sets the backlight).
class CRecordingFpga : public CFpgaDevice
{
public:
    struct Call
    {
        unsigned long request; // the full ioctl request code
        int number;            // the request number within group 'P'
        bool read;             // a read request
        int value;             // the value written, or the value answered
        int fd;                // the descriptor the request went to
    };

    // install: make this the device in use until destruction.
    explicit CRecordingFpga(bool install = true);
    ~CRecordingFpga() override;

    int Write(int fd, int number, int value) override;
    int Read(int fd, int number, int* value) override;

    // Answers of read requests of that number, in order; the last one repeats.
    // A number without answers reads 0.
    void SetAnswers(int number, const QVector<int>& answers);
    // Result of every request (0 by default, as a driver that accepts it).
    void SetResult(int result);

    QVector<Call> Calls() const;
    // The writes only, as (number, value) pairs.
    QVector<QPair<int, int>> Writes() const;
    void Clear();

private:
    mutable QMutex m_mutex;
    QVector<Call> m_calls;
    QMap<int, QVector<int>> m_answers;
    QMap<int, int> m_next;
    int m_nResult = 0;
    bool m_bInstalled = false;
};
