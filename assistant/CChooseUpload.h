#pragma once

#include "CModalDialog.h"

#include <QPoint>

namespace Ui {
class CChooseUpload;
}

// The small choice between the Wi-Fi upload (to the phone application) and
// the normal upload.
class CChooseUpload : public CModalDialog
{
    Q_OBJECT

public:
    explicit CChooseUpload(QWidget* parent = nullptr);
    ~CChooseUpload() override;

    // Above the point: left edge at its x, bottom edge one pixel above it.
    void SetPoint(QPoint point);

    bool m_bWifi; // true Wi-Fi upload, false normal upload

private slots:
    void on_WifiUpload_clicked();
    void on_NormalUpload_clicked();
    void on_pushButton_clicked();

private:
    Ui::CChooseUpload* ui;
};
