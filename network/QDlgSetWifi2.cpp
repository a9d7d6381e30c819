/*
 * Scans and re-joins inside setVisible, so an unlinked showing returns only when the attempt is
 * over; the link state, asked again afterwards, picks the final message.
 */
#include "QDlgSetWifi2.h"

#include <QApplication>

QDlgSetWifi2::QDlgSetWifi2(QWidget* parent) : QDlgSetWifiBase(CWifiLinkState::AssistantSetUp, parent)
{
    setObjectName(QStringLiteral("QDlgSetWifi2"));
    CWifiLinkState::SetGateWay2(QString());
    CWifiLinkState::SetPort2(CWifiLinkState::DefaultPort);
    m_joiner.LoadPsdIni();
}

void QDlgSetWifi2::setVisible(bool visible)
{
    QDlgSetWifiBase::setVisible(visible);
    if (!visible)
        return;
    // Lets the dialog appear before the blocking scan.
    QApplication::processEvents();
    const QString linked = CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp);
    if (!linked.isEmpty()) {
        SetLbShow(true, m_joiner.Text("已成功连接") + linked + m_joiner.Text("网络!"));
        return;
    }
    on_btnTest_clicked();
    // The scan handler enabled the buttons on its way out, so they are disabled again for the
    // re-join.
    SetBtnEnabled(false);
    SetLbShow(true, m_joiner.Text("正在连接网络中，请稍候……"));
    m_joiner.ReLink();
    if (CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp).isEmpty())
        SetLbShow(false, m_joiner.Text("连接失败！密码可能不对，请重试!"));
    else
        SetLbShow(true, m_joiner.Text("已成功连接") + m_joiner.m_ini.strSsid + m_joiner.Text("网络!"));
    SetBtnEnabled(true);
}
