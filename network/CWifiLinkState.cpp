/*
 * Keeps one program-wide link record behind a single mutex, with a separate linked name for each
 * set-up. Each accessor locks for one read or write, so two calls in a row may see different
 * states.
 */
#include "CWifiLinkState.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct LinkState
{
    QMutex mutex;
    QString strLinkSuc;
    QString strLinkSuc2;
    QString strGateWay2;
    int iPort2 = CWifiLinkState::DefaultPort;
};

LinkState& State()
{
    // Built on first use, which C++ makes thread-safe, so no start-up order matters.
    static LinkState state;
    return state;
}

} // namespace

QString CWifiLinkState::LinkSuc(int setUp)
{
    QMutexLocker locker(&State().mutex);
    // The copy is made before the locker releases the mutex.
    return setUp == AssistantSetUp ? State().strLinkSuc2 : State().strLinkSuc;
}

void CWifiLinkState::SetLinkSuc(int setUp, const QString& ssid)
{
    QMutexLocker locker(&State().mutex);
    (setUp == AssistantSetUp ? State().strLinkSuc2 : State().strLinkSuc) = ssid;
}

QString CWifiLinkState::GateWay2()
{
    QMutexLocker locker(&State().mutex);
    return State().strGateWay2;
}

void CWifiLinkState::SetGateWay2(const QString& gateWay)
{
    QMutexLocker locker(&State().mutex);
    State().strGateWay2 = gateWay;
}

int CWifiLinkState::Port2()
{
    QMutexLocker locker(&State().mutex);
    return State().iPort2;
}

void CWifiLinkState::SetPort2(int port)
{
    QMutexLocker locker(&State().mutex);
    State().iPort2 = port;
}

void CWifiLinkState::Reset()
{
    // One lock spans all four fields, so no reader sees a half-done reset.
    QMutexLocker locker(&State().mutex);
    State().strLinkSuc.clear();
    State().strLinkSuc2.clear();
    State().strGateWay2.clear();
    State().iPort2 = DefaultPort;
}
