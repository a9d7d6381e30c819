#pragma once

#include "CModalDialog.h"
#include "CWifiJoiner.h"

#include <QIcon>
#include <QModelIndex>
#include <QString>

namespace Ui {
class QDlgSetWifi;
}

// What the two full-screen Wi-Fi set-up dialogs share: one form, the list of
// the scan table with signal icons, a network's details, the scan, connect and
// back buttons, and the joiner that does the work. QDlgSetWifi serves the TCP
// upload, QDlgSetWifi2 the assistant link; they differ only in the joiner's
// set-up and in what they do when shown.
class QDlgSetWifiBase : public CModalDialog
{
    Q_OBJECT

public:
    ~QDlgSetWifiBase() override;

    void SetBtnEnabled(bool enabled);
    // An empty text hides the status line; else it shows text in blue (ok) or
    // red and gets it painted before the blocking work that follows.
    void SetLbShow(bool ok, const QString& text);
    // One row per scan record (at most 255), its signal icon and its name.
    void ShowInfo();
    // Five lines about scan record row in the details text.
    void ShowDetail(int row);

    // ":/images/WifiSignal_N.png" for a quality in percent.
    static QString IconNameFromSign(int quality);
    static QIcon GetIconFromSign(int quality);

    bool CheckRa0() const { return m_joiner.CheckRa0(); }
    bool CheckSockLink() { return m_joiner.CheckSockLink(); }
    bool CheckDHCP() { return m_joiner.CheckDHCP(); }
    int Link(const QString& ssid, const QString& password, int index, bool quiet);
    int ReLink() { return m_joiner.ReLink(); }

    CWifiJoiner& Joiner() { return m_joiner; }
    const CWifiJoiner& Joiner() const { return m_joiner; }

    QString ModalText() const override;

protected:
    QDlgSetWifiBase(int setUp, QWidget* parent);
    // Escape leaves through the back button, which saves the remembered networks.
    void keyPressEvent(QKeyEvent* event) override;

    Ui::QDlgSetWifi* ui;
    CWifiJoiner m_joiner;

protected slots:
    void on_list_doubleClicked(const QModelIndex& index);
    void on_list_clicked(const QModelIndex& index);
    void on_btnLink_clicked();
    void on_BtnExit_clicked();
    void on_btnTest_clicked();
};
