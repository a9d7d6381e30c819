#pragma once

#include "CModalDialog.h"

class CZEVExp;

namespace Ui {
class CDlgSetGPRS;
}

// The terminal upload's set-up for the shown test: platform, device and
// serial numbers, site position, restart or resume. OK checks the values,
// stores them and asks the user to confirm a summary; it is usable only
// before the upload has started.
class CDlgSetGPRS : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgSetGPRS(QWidget* parent = nullptr);
    ~CDlgSetGPRS() override;

    void Init();
    // 1 the fields pass, 0 after showing why not.
    int CheckPara();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The summary the user confirms before the upload starts.
    QString Summary() const;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();

private:
    void PickPlatform();
    void SetNanjingFields(bool nanjing);
    static CZEVExp* Shown();
    static void Notice(const QString& text);

    Ui::CDlgSetGPRS* ui;
};
