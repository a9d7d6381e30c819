#pragma once

#include <QThread>

class CZEVExp;

// Networks the data box of one test: finds it through the radio module or on
// the wired line, learns its node number, takes a first full reading to set
// the gauges' base values, reads the box's pressure-input AD points into the
// test's conversion records and derives the pressure-sensor coefficient.
//
// The program holds one instance (m_pConnectThread). Its owner writes the slot
// of the test into m_nID and starts it; each start makes one attempt and ends
// with exactly one SetConnect(slot, ok).
//
// The link steps hold the document's bus lock; the full reading and the AD
// read take it themselves. A failed first wired attempt is retried once while
// the document's m_bFirstLink is set (the document's defaults set it); the
// retry clears it, so no attempt loops.
//
// The attempt is Connect(), which a test can call on its own thread.
class ConnectThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        LINK_RADIO = 0,
        LINK_WIRED = 1,
        TIMEOUT_MS = 5000
    };

    explicit ConnectThread(QObject* parent = nullptr);
    // Waits for a running attempt (an attempt always ends by itself).
    ~ConnectThread() override;

    // One attempt for the slot in m_nID: emits SetConnect and returns its ok.
    bool Connect();

    // Base values, use flags, sensor switches, AD points and coefficient from
    // a first reading; the common part after either link. false when the
    // full reading failed.
    static bool TakeFirstReading(CZEVExp* test);

    int m_nID; // slot 0..2 of the test in pZEVExp

signals:
    void SetConnect(int slot, bool ok);

protected:
    void run() override;

private:
    // The link steps; true when the box answered and its node is known.
    static bool LinkRadio(CZEVExp* test);
    static bool LinkWired(CZEVExp* test);
    // One pass of the wired steps under the bus lock: 1 linked, 0 the box
    // did not answer the first two steps, -1 a later step failed. On 0 with
    // m_bFirstLink set, the flag is cleared, the line flushed and *retry set.
    static int WiredPass(CZEVExp* test, bool* retry);
};
