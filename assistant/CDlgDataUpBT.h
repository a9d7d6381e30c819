#pragma once

#include "CModalDialog.h"

#include <QPoint>

namespace Ui {
class CDlgDataUpBT;
}

// The upload menu of the Bluetooth and Wi-Fi methods for one test: the
// set-up (run from here), start, resume and end of the upload, and the
// peer's GPS refresh and photo upload. It closes with the chosen action
// (CBtUpload::Action), which the main window carries out; after the set-up
// it accepts with the action still -1.
class CDlgDataUpBT : public CModalDialog
{
    Q_OBJECT

public:
    CDlgDataUpBT(int test, int type, QWidget* parent = nullptr);
    ~CDlgDataUpBT() override;

    // Above the point: left edge at its x, twice as high, bottom edge one
    // pixel above it.
    void SetPoint(QPoint p);

    int m_nAction;
    int m_nExp;

private slots:
    void on_btnGps_clicked();
    void on_btnGprs_clicked();
    void on_btnUpdateGps_clicked();
    void on_btnPhoto_clicked();
    void on_btnStartGprs_clicked();
    void on_btnReGprs_clicked();
    void on_btnFinishGprs_clicked();
    void on_btnCancel_clicked();

private:
    void Choose(int action);
    // What an accepted set-up leaves for the next start.
    void AfterSetUp();

    Ui::CDlgDataUpBT* ui;
};
