#pragma once

#include "CModalDialog.h"

#include <QDateTime>

namespace Ui {
class TimeDateDlg;
}

class MyTDEdit;

// The full-screen touch editor of a date (mode 1) or a date and time (any other
// mode): touch or step to a part of the field, type digits, confirm. It never
// sets the clock; the caller reads getDateTime() after an accepted close.
class TimeDateDlg : public CModalDialog
{
    Q_OBJECT

public:
    explicit TimeDateDlg(QWidget* parent = nullptr, int mode = 0);
    ~TimeDateDlg() override;

    void setDateTime(QDateTime dateTime);
    QDateTime getDateTime() const;

    MyTDEdit* Field() const;
    QString ModalText() const override;

public slots:
    void OnInsertData();
    void OnLeft();
    void OnRight();
    void OnOK();
    void OnCurTime();

public:
    int m_nMode;
    QDateTime m_dateTime;

private:
    Ui::TimeDateDlg* ui;
};
