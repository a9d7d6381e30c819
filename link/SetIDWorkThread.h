#pragma once

#include <QThread>

#include <atomic>

// The worker behind the ID setting screens: reads and writes the network ID of
// the host's radio module, the ID of the control box and the control box's
// sub-node number, one request at a time, on the ID-setting port myInistCom
// ("/dev/ttyS1" through the port multiplexer).
//
// The owner calls Start() once, then GetID / SetID and waits for SetValue
// before the next request; Finish(), Continue() and wait() before deleting it.
//
// myInistCom shares its device with the data-box line, so every round of a
// request holds the document's bus lock: no test's exchange, connect or node
// search can interleave its bytes with ours. A request whose replies are
// never accepted is served again at most MAX_ROUNDS times and then fails,
// so a babbling device cannot keep the worker (and the bus) forever.
//
// The work is in ServeRequest(), which a test can call on its own thread
// without starting the worker.
class SetIDWorkThread : public QThread
{
    Q_OBJECT

public:
    // Request kinds.
    enum
    {
        KIND_READ_HOST = 0,
        KIND_READ_BOX = 1,
        KIND_WRITE_HOST = 2,
        KIND_WRITE_BOX = 3,
        KIND_READ_SUBNODE = 5,
        KIND_WRITE_SUBNODE = 6
    };

    enum
    {
        WAIT_MS = 200,    // poll of the flags while waiting for a request
        TRIES = 2,        // exchanges of one round
        MAX_ROUNDS = 3,   // rounds of a request whose replies are not accepted
        TIMEOUT_MS = 5000 // time-out argument of an exchange
    };

    explicit SetIDWorkThread(QObject* parent = nullptr);
    // Finishes and waits for the worker if it still runs.
    ~SetIDWorkThread() override;

    // Pause set, finish cleared, thread started at the inherited priority.
    void Start();
    // Queue a read (0, 1, 5) or a write (2, 3, 6) and release the worker.
    void GetID(int kind);
    void SetID(int kind, int value);
    void Continue();
    void Pause();
    // The worker leaves its loop the next time it looks: within WAIT_MS while
    // waiting, after the current round while serving.
    void Finish();

    // Serves one request and returns its result: the value read, 0 after a
    // successful write, -1 on failure (port not opened, no reply, replies not
    // accepted in MAX_ROUNDS rounds, finish asked for, unknown kind).
    int ServeRequest(int kind, int value);

    std::atomic<bool> m_bPause;
    std::atomic<bool> m_bFinish;
    std::atomic<int> m_nType;
    std::atomic<int> m_nValue;

signals:
    void SetValue(int type, int id);

protected:
    void run() override;

private:
    enum RoundResult
    {
        RoundDone, // *result holds the outcome
        RoundAgain // replies came but none was accepted
    };

    // Port preparation and up to TRIES exchanges, under the bus lock.
    RoundResult ServeRound(int kind, int value, int* result);
    // 1 accepted (result set), -1 deciding failure, 0 not accepted.
    static int Judge(int kind, const unsigned char* reply, int len, int* result);
};
