#pragma once

#include "CModalDialog.h"
#include "sTSAddress.h"

#include <QPoint>

namespace Ui {
class TSAdressDlg;
}

// One new upload server for the shown test's address book, typed through
// the keypads; accepted once the entry was added or overwritten.
class TSAdressDlg : public CModalDialog
{
    Q_OBJECT

public:
    explicit TSAdressDlg(QWidget* parent = nullptr);
    ~TSAdressDlg() override;

    void SetInfo();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void IPEdit_clicked(int k);
    void PortEdit_clicked();
    void AdressName_Edit_clicked();

    // The platforms a new entry may take: Nanjing and Zibo are not offered.
    static QList<int> OfferedPlatforms();

    sTSAddress m_Address;

private slots:
    void on_OK_BTN_clicked();
    void on_CANCEL_BTN_clicked();

private:
    void PickPlatform();
    static QPoint KeypadPoint();
    static void Notice(const QString& text);

    Ui::TSAdressDlg* ui;
};
