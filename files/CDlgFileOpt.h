#pragma once

#include "CModalDialog.h"

#include <QString>

namespace Ui {
class CDlgFileOpt;
}

// The choice on one entry of the file manager: three lines describe it
// (name, size or pile count, time) and four keys answer. Every key accepts;
// the caller acts on m_nResult alone: 0 Open, 1 Export, 2 Delete, -1 Return.
//
//     CDlgFileOpt opt;
//     opt.m_strFileName = ...; opt.m_strFileSize = ...; opt.m_strFileTime = ...;
//     opt.init();
//     if (opt.exec() == 1 && opt.m_nResult >= 0) ...
class CDlgFileOpt : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgFileOpt(QWidget* parent = nullptr);
    ~CDlgFileOpt() override;

    // Shows the three texts; a line whose text is empty is hidden.
    void init();
    QString ModalText() const override;

    int m_nResult;
    QString m_strFileName;
    QString m_strFileSize;
    QString m_strFileTime;

private slots:
    void on_BtnReturn_clicked();
    void on_BtnDel_clicked();
    void on_BtnExport_clicked();
    void on_BtnOpen_clicked();

private:
    void keyPressEvent(QKeyEvent* event) override;

    Ui::CDlgFileOpt* ui;
};
