#pragma once

#include "CModalDialog.h"

#include <QVector>

namespace Ui {
class CDlgSenseStandIn;
}

// STAND-IN for the detection result sheet of sensor management (CDlgSense)
// until it is built: lists the displacement channels with their values or as
// not connected. Accepted ("重新侦测") means detect again, rejected done.
class CDlgSenseStandIn : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgSenseStandIn(bool showFrequency, QWidget* parent = nullptr);
    ~CDlgSenseStandIn() override;

    void Init();
    QString ModalText() const override;

    bool m_bExist[16];
    float m_fValue[16];
    bool m_bFrequency;

public slots:
    void UndateSense(bool value, QVector<bool> connected, QVector<float> values);

private slots:
    void on_btnAgain_clicked();
    void on_btnReturn_clicked();

private:
    Ui::CDlgSenseStandIn* ui;
};
