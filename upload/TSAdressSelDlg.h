#pragma once

#include "CModalDialog.h"

class CZEVExp;

namespace Ui {
class TSAdressSelDlg;
}

// Browses the shown test's upload servers five to a page and selects one by
// name; New adds an entry, Delete removes the named one. Adds and deletes
// stay in the book also when the dialog is cancelled.
class TSAdressSelDlg : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        RowsPerPage = 5
    };

    explicit TSAdressSelDlg(QWidget* parent = nullptr);
    ~TSAdressSelDlg() override;

    void InitDlg();
    // Shows page p (0-based): entries 5p to 5p + 4.
    void RefreshList(int p);
    QString GetAdressName(int i) const;
    QString GetAdressInfo(int i) const;

    int m_nPage; // 1-based

private slots:
    void on_BTN_NAME1_clicked();
    void on_BTN_NAME2_clicked();
    void on_BTN_NAME3_clicked();
    void on_BTN_NAME4_clicked();
    void on_BTN_NAME5_clicked();
    void on_BTN_DATE1_clicked();
    void on_BTN_DATE2_clicked();
    void on_BTN_DATE3_clicked();
    void on_BTN_DATE4_clicked();
    void on_BTN_DATE5_clicked();
    void on_BTN_NEXT_clicked();
    void on_BTN_PREPAGE_clicked();
    void on_BTN_NEW_clicked();
    void on_BTN_DELETE_clicked();
    void on_BTN_OK_clicked();
    void on_BTN_CANCAL_clicked();

private:
    void PickRow(int k);
    static CZEVExp* Shown();
    static void Notice(const QString& text);

    Ui::TSAdressSelDlg* ui;
};
