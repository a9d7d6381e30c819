/*
 * A placeholder page for the main window: mode 1 gives the file-viewing heading, any other value
 * the acquisition one, and its single key accepts the dialog.
 */
#include "CMainWindowStandIn.h"

#include <QPushButton>

CMainWindowStandIn::CMainWindowStandIn(int mode, QWidget* parent)
    : CStandInDialog(QStringLiteral("CMainWindowStandIn"), mode == 1 ? tr("文件查看") : tr("试验采集"),
                     tr("主窗口尚未完成：此处将显示试验的表格、曲线和状态。"), parent),
      m_nMode(mode)
{
    connect(AddKey(QStringLiteral("btnQuit"), tr("退出")), &QPushButton::clicked, this, &QDialog::accept);
}
