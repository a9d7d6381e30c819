/*
 * Puts an OK and a Cancel key on a placeholder dialog, wired straight to accept and reject, so the
 * result tells only which was pressed.
 */
#include "CDlgSetSystemStandIn.h"

#include <QPushButton>

CDlgSetSystemStandIn::CDlgSetSystemStandIn(QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgSetSystemStandIn"), tr("系统设置"),
                     tr("系统设置页面尚未完成：时钟、背光、语言和上传方式将在此设置。"), parent)
{
    connect(AddKey(QStringLiteral("BtnOK"), tr("确定")), &QPushButton::clicked, this, &QDialog::accept);
    connect(AddKey(QStringLiteral("BtnCancel"), tr("取消")), &QPushButton::clicked, this, &QDialog::reject);
}
