#include "CHotspotJoinDlg.h"

#include "CWifiLinkState.h"
#include "QDlgSetWifi2.h"

void CHotspotJoinDlg::Join()
{
    QDlgSetWifi2 dlg;
    dlg.exec();
}

QString CHotspotJoinDlg::LinkedName() const
{
    return CWifiLinkState::LinkSuc(CWifiLinkState::AssistantSetUp);
}

QString CHotspotJoinDlg::GateWay() const
{
    // Before any join through the dialog the interface's own address still
    // tells where the phone is.
    const QString joined = QDlgSetWifi2::GateWay();
    return joined.isEmpty() ? GateWayOf(QStringLiteral("ra0")) : joined;
}

void CHotspotJoinDlg::Install()
{
    SetFactory([] { return static_cast<CHotspotJoin*>(new CHotspotJoinDlg); });
}
