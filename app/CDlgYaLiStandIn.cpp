/*
 * Gives a placeholder dialog a single key that accepts; nothing is read from the sensor or stored.
 */
#include "CDlgYaLiStandIn.h"

#include <QPushButton>

CDlgYaLiStandIn::CDlgYaLiStandIn(QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgYaLiStandIn"), tr("压力修正"),
                     tr("力传感器零点修正尚未完成：此处将读取当前力值并确认修正值。"), parent)
{
    connect(AddKey(QStringLiteral("BtnOK"), tr("确定")), &QPushButton::clicked, this, &QDialog::accept);
}
