/*
 * Builds a titled page in code, with a line of text and two keys, and stores nothing: the caller
 * learns the user's answer from the dialog result alone.
 */
#include "CDlgPageStandIn.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDlgPageStandIn::CDlgPageStandIn(const QString& title, bool wizard, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("CDlgPageStandIn"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(tr("%1：此页面尚未提供，确认后设置保持不变。").arg(title), this);
    text->setObjectName(QStringLiteral("lbStandIn"));
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    // The wizard flag changes the labels only; the keys end in the same accept() and reject()
    // either way.
    auto* ok = new QPushButton(wizard ? tr("下一步") : tr("确定"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = new QPushButton(wizard ? tr("上一步") : tr("取消"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgPageStandIn::keyPressEvent(QKeyEvent* event)
{
    // Escape counts as the cancel key, so the caller sees Rejected.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
