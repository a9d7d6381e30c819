/*
 * Loads the remembered networks once at construction, then forwards each call to an upload set-up
 * joiner without status output.
 */
#include "CWifiJoinerReLink.h"

#include "CWifiLinkState.h"

CWifiJoinerReLink::CWifiJoinerReLink() : m_joiner(CWifiLinkState::UploadSetUp)
{
    m_joiner.LoadPsdIni();
}

int CWifiJoinerReLink::ReLink()
{
    return m_joiner.ReLink();
}

QString CWifiJoinerReLink::GateWay() const
{
    return m_joiner.GateWay();
}

int CWifiJoinerReLink::Port() const
{
    return m_joiner.Port();
}
