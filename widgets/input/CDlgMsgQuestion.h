#pragma once

#include "CModalDialog.h"

#include <QString>

class QTimer;

namespace Ui {
class CDlgMsgQuestion;
}

// The modal question of the whole system: a text and up to three keys (OK,
// Cancel, a second OK), an optional count-down that answers by itself, and kind
// 3, which waits for the test's upload thread to deliver its end packet.
class CDlgMsgQuestion : public CModalDialog
{
    Q_OBJECT

public:
    CDlgMsgQuestion(int slot, QString text, bool compact, QWidget* parent = nullptr);
    ~CDlgMsgQuestion() override;

    void SetType(int kind, QString title, QString text, QString okText, QString cancelText, QString ok2Text);
    void SetAlign(Qt::Alignment alignment);
    void SetStartTimer(int seconds, bool keepCancel, bool confirm);

    QString ModalText() const override;

public slots:
    // The count-down's one-second tick.
    void UpdateTime();

private slots:
    void on_BtnOK_clicked();
    void on_BtnCancle_clicked();
    void on_BtnOK2_clicked();

public:
    int m_nExpIndex;
    // Which key closed the box: 1 OK, 0 Cancel, 2 second OK; -1 while no key
    // closed it (a count-down that answered by itself leaves it at -1).
    int m_nResult;
    int m_nType;
    int m_nTime;
    bool m_bConfirm;
    QTimer* m_pTimer;

private:
    bool UploadStillSending() const;

    void FitToContents();

    Ui::CDlgMsgQuestion* ui;
    QString m_strText;
    bool m_bCompact;
    bool m_bBuilt;
};
