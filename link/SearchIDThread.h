#pragma once

#include <QThread>

#include <atomic>

// The node search of the networking screens: one pass over node addresses 1
// to 10 with the radio connect request, reporting node by node which ones
// answered, and the found nodes in the document's m_vecNodeID (ascending).
//
// Each start() makes exactly one pass; a start while a pass runs has no
// effect (QThread::start). The whole pass holds the document's bus lock, so
// no test's exchange and no connect runs meanwhile. The data-box line is
// opened under that lock: an existing myDataCom is reopened in place, never
// replaced, since a test's exchange may be holding the old object.
//
// Finish() cuts a running pass short before its next node (the owner closing
// its screen); the pass still releases the lock and signals SetFinish. The
// flag is cleared when a pass starts and when it ends.
//
// The pass is Search(), which a test can call on its own thread.
class SearchIDThread : public QThread
{
    Q_OBJECT

public:
    enum
    {
        FIRST_NODE = 1,
        LAST_NODE = 10,
        TIMEOUT_MS = 5000
    };

    explicit SearchIDThread(QObject* parent = nullptr);
    // Cuts a running pass short and waits for it.
    ~SearchIDThread() override;

    void Finish();
    // One pass (what run() does).
    void Search();
    // Whether a reply to the search request of node counts as that node: a
    // whole connect reply carrying that node's address (a late answer of
    // another node is no answer).
    static bool IsNodeReply(const unsigned char* reply, int len, int node);

signals:
    void SetSearchID(int id);
    void SetState(int id, bool isOK);
    void SetFinish();

protected:
    void run() override;

private:
    // Makes myDataCom an open data-box line; the caller holds the bus lock.
    static void PrepareDataCom();

    std::atomic<bool> m_bFinish;
};
