#pragma once

#include "CModalDialog.h"

class CZEVExp;
class QDlgSetWifi;

namespace Ui {
class CDlgSetGPRSBT;
}

// The upload set-up of the Bluetooth and Wi-Fi methods for one test: the
// server from the test's address book, the identifiers the packets carry and
// the site position; the link check that tells the peer the server and shows
// its states; for Wi-Fi the network join and (railway edition) the inspection
// order. OK stores the values step by step, announces the test to the peer,
// checks the link again and accepts only when the peer answered. Values
// stored before a later step stops stay stored.
class CDlgSetGPRSBT : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSetGPRSBT(int test, QWidget* parent = nullptr);
    ~CDlgSetGPRSBT() override;

    // Runs what the filling left for the shown dialog (the Wi-Fi join or the
    // link check), then waits for the user.
    int exec() override;

    void Init();
    // 0 the checking state, 1 the peer's states.
    void UpdateText(int mode);
    // 1 the fields pass, 0 after showing why not.
    int CheckPara();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_nExp;
    bool m_bSending;
    bool m_bCheckOk;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnCheck_clicked();
    void on_btnWifi_clicked();
    void on_btnBJD_clicked();

private:
    enum Pending
    {
        PendingNone,
        PendingWifi,
        PendingCheck
    };

    CZEVExp* Exp() const;
    int UploadWord() const;
    bool Tcp() const;
    void PickServer();
    void FillServers();
    static void Notice(const QString& text);
    static void ProcessEvents();

    Ui::CDlgSetGPRSBT* ui;
    QDlgSetWifi* m_pWifi;
    Pending m_pending;
};
