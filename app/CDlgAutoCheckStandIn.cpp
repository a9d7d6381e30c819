#include "CDlgAutoCheckStandIn.h"

#include <QPushButton>

CDlgAutoCheckStandIn::CDlgAutoCheckStandIn(QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgAutoCheckStandIn"), tr("传感器自检"),
                     tr("传感器自检尚未完成：此处将逐一检查数据盒的传感器。"), parent)
{
    connect(AddKey(QStringLiteral("BtnOK"), tr("确定")), &QPushButton::clicked, this, &QDialog::accept);
}
