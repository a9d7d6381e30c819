#pragma once

#include "CModalDialog.h"

#include <QString>

namespace Ui {
class CDlgSensorOpt;
}

// The actions on one sensor file, worded after the browser's mode. Accepted with
// m_nResult 1, 2 or 3 (first, second action, delete); Rejected by Return.
class CDlgSensorOpt : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSensorOpt(int mode, QString title, QString name, QString size, QWidget* parent = nullptr);
    ~CDlgSensorOpt() override;

    int m_nResult;
    int m_nMode;

private slots:
    void on_BtnOpen_clicked();
    void on_BtnExport_clicked();
    void on_BtnDel_clicked();
    void on_BtnReturn_clicked();

private:
    Ui::CDlgSensorOpt* ui;
};
