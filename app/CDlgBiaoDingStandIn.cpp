#include "CDlgBiaoDingStandIn.h"

#include <QPushButton>

CDlgBiaoDingStandIn::CDlgBiaoDingStandIn(QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgBiaoDingStandIn"), tr("仪器标定"),
                     tr("标定菜单尚未完成：位移、油压和力传感器的标定将在此进行。"), parent)
{
    connect(AddKey(QStringLiteral("btnQuit"), tr("退出")), &QPushButton::clicked, this, &QDialog::accept);
}
