#pragma once

#include "CModalDialog.h"

#include <QString>

namespace Ui {
class CDlgSensorChoose;
}

// Asks for one displacement channel and, when a sensor file is to be saved,
// for the sensor's model name. After Accepted the caller reads m_nChannel
// (1-16) and m_strName (trimmed; empty in import mode).
class CDlgSensorChoose : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        MODE_IMPORT = 0,
        MODE_SAVE = 1
    };

    explicit CDlgSensorChoose(int mode, QWidget* parent = nullptr);
    ~CDlgSensorChoose() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_nChannel;
    int m_nMode;
    QString m_strName;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void Choose(int channel);

    Ui::CDlgSensorChoose* ui;
};
