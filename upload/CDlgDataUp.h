#pragma once

#include "CModalDialog.h"

#include <QPoint>

namespace Ui {
class CDlgDataUp;
}

// The terminal upload menu of one test: GPS fix (or its end), upload start
// after the set-up, resume, end. It closes with the chosen action, which
// the main window carries out.
class CDlgDataUp : public CModalDialog
{
    Q_OBJECT

public:
    CDlgDataUp(int test, int type, QWidget* parent = nullptr);
    ~CDlgDataUp() override;

    // Above the point: left edge at its x, twice as high, bottom edge one
    // pixel above it.
    void SetPoint(QPoint p);

    int m_nAction; // 0 GPS, 1 upload, 2 resume, 3 end; -1 none
    int m_nExp;

private slots:
    void on_btnGps_clicked();
    void on_btnGprs_clicked();
    void on_btnReGprs_clicked();
    void on_btnFinishGprs_clicked();
    void on_btnCancel_clicked();

private:
    void Choose(int action);

    Ui::CDlgDataUp* ui;
};
