#pragma once

#include "CWifiReLink.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <atomic>

// A re-join that runs nothing: it counts its calls and reports the gateway and
// port a test gave it, as a Wi-Fi set-up would after joining that network.
struct FakeWifiNetwork
{
    void Set(const QString& gateWay, int port, int result = 1)
    {
        QMutexLocker locker(&mutex);
        this->gateWay = gateWay;
        this->port = port;
        this->result = result;
    }

    QMutex mutex;
    QString gateWay;
    int port = 5005;
    int result = 1;
    std::atomic<int> relinks{0};
    std::atomic<int> created{0};
    std::atomic<int> destroyed{0};
};

class CFakeWifiReLink : public CWifiReLink
{
public:
    explicit CFakeWifiReLink(FakeWifiNetwork* network) : m_network(network) { ++m_network->created; }
    ~CFakeWifiReLink() override { ++m_network->destroyed; }

    int ReLink() override
    {
        ++m_network->relinks;
        QMutexLocker locker(&m_network->mutex);
        m_strGateWay = m_network->gateWay;
        m_iPort = m_network->port;
        return m_network->result;
    }
    QString GateWay() const override { return m_strGateWay; }
    int Port() const override { return m_iPort; }

private:
    FakeWifiNetwork* m_network;
    QString m_strGateWay;
    int m_iPort = 5005;
};

// Installs the fake for the life of the object and restores the default after.
class FakeWifiInstall
{
public:
    explicit FakeWifiInstall(FakeWifiNetwork* network)
    {
        CWifiReLink::SetFactory([network]() -> CWifiReLink* { return new CFakeWifiReLink(network); });
    }
    ~FakeWifiInstall() { CWifiReLink::SetFactory(CWifiReLink::Factory()); }
};
