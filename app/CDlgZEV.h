#pragma once

#include "CModalDialog.h"

#include <QString>

class QKeyEvent;
class QShowEvent;

namespace Ui {
class CDlgZEV;
}

// The start screen: four big buttons (test acquisition, system settings, file
// viewing, calibration) and the version line. Its constructor does the
// start-up work that needs the settings files (channel count, detail columns,
// installation choices, backlight) and opens the main window at once when an
// interrupted test is to be recovered. Each button runs its window modally and
// comes back here.
class CDlgZEV : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgZEV(QWidget* parent = nullptr);
    ~CDlgZEV() override;

    // The version line (model, hardware and software version), kept in m_strVer.
    QString GetVar();

public slots:
    void UpdateTime();
    void on_btnSample_clicked();
    void on_btnFile_clicked();
    void on_btnBiaoDing_clicked();
    void on_btnLanguage_clicked();
    void on_btnFile_pressed();
    void on_btnFile_released();
    void on_btnSystem_clicked();

protected:
    // The instrument has no way to quit the start screen: Escape does nothing.
    void keyPressEvent(QKeyEvent* event) override;
    // The screen's size at every showing: where no window manager acts on
    // the full-screen request (Xvfb, linuxfb), a showing after the main
    // window (a recovered test) would bring back the form's 1223x450.
    void showEvent(QShowEvent* event) override;

public:
    QString m_strVer;

private:
    void ShowVersionLine();

    Ui::CDlgZEV* ui;
};
