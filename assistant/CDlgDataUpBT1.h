#pragma once

#include "CModalDialog.h"

#include <QPoint>

class QTimer;

namespace Ui {
class CDlgDataUpBT1;
}

// The upload menu of the assistant-link edition: join the phone's hotspot,
// connect to the phone application, pause, resume and end the upload. It
// closes with a result code; the main window carries out the step.
class CDlgDataUpBT1 : public CModalDialog
{
    Q_OBJECT

public:
    // Result codes of an accepted menu.
    enum
    {
        RESULT_GPS = 0,
        RESULT_WIFI_OK = 1,
        RESULT_WIFI_FAILED = -2,
        RESULT_CONNECT = 2,
        RESULT_NO_IDS = -3,
        RESULT_PAUSE = 3,
        RESULT_RESUME = 4,
        RESULT_END = 5
    };

    CDlgDataUpBT1(int testSlot, int autoConnect, QWidget* parent = nullptr);
    ~CDlgDataUpBT1() override;

    // With autoConnect the Wi-Fi step has already closed the menu: exec()
    // returns at once with that outcome.
    int exec() override;
    // Above the point: left edge at its x, twice as high, bottom edge one
    // pixel above it.
    void SetPoint(QPoint point);

    int m_nResult;
    QTimer* m_pTimer; // never created
    int m_nExp;

public slots:
    void UpdateTime();

private slots:
    void on_btnGprs_clicked();
    void on_btnUpdateGps_clicked();
    void on_btnPhoto_clicked();
    void on_btnReGprs_clicked();
    void on_btnFinishGprs_clicked();
    void on_btnCancel_clicked();
    void on_btnGps_clicked();
    void on_btnStartGprs_clicked();

private:
    void Close(int result);
    static void Notice(const QString& text);

    Ui::CDlgDataUpBT1* ui;
    bool m_bClosed;
};
