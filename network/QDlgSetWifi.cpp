/*
 * Asks the link state once, while the dialog is built, and names a linked network in the status
 * line.
 */
#include "QDlgSetWifi.h"

#include "CWifiLinkState.h"

QDlgSetWifi::QDlgSetWifi(QWidget* parent) : QDlgSetWifiBase(CWifiLinkState::UploadSetUp, parent)
{
    const QString linked = CWifiLinkState::LinkSuc(CWifiLinkState::UploadSetUp);
    if (!linked.isEmpty())
        SetLbShow(true, m_joiner.Text("已成功连接") + linked + m_joiner.Text("网络!"));
    m_joiner.LoadPsdIni();
}
