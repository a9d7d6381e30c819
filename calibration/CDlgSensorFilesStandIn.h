#pragma once

#include "CModalDialog.h"

#include <QString>

namespace Ui {
class CDlgSensorFilesStandIn;
}

// STAND-IN for the sensor-file browser of sensor management (CDlgSensorFiles
// in its mode 2) until it is built: the files of one extension in a folder,
// newest first; "打开" gives action 1, "导入到通道" action 2, both with the
// chosen file's full path.
class CDlgSensorFilesStandIn : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSensorFilesStandIn(int mode, QString dir, QString title, QString ext, QWidget* parent = nullptr);
    ~CDlgSensorFilesStandIn() override;

    QString ModalText() const override;
    // Selects the file of that name (without folder); false when not listed.
    bool Choose(const QString& fileName);

    int m_nMode;
    int m_nAction; // 1 open, 2 import into the channel; 0 none
    QString m_strPath;

private slots:
    void on_btnOpen_clicked();
    void on_btnImport_clicked();
    void on_btnCancel_clicked();

private:
    void Take(int action);

    Ui::CDlgSensorFilesStandIn* ui;
    QString m_strDir;
};
