#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgFile;
}

// A file-list form that only shows itself: fifteen entry keys, paging and
// three operation keys, none of them doing anything. Nothing in the program
// opens it; the file manager (CDlgExportFile) is the list that works.
class CDlgFile : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgFile(QWidget* parent = nullptr);
    ~CDlgFile() override;

    Ui::CDlgFile* ui;

private slots:
    void on_BtnDelAll_clicked();
};
