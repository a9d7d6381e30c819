#pragma once

#include "CModalDialog.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace Ui {
class CDlgShowStates;
}

// A small window with the three test slots side by side (pile, node, newest
// loads and pressure, test, warning and upload state), a switch key under
// each column, a new-test key and the choice of rows. Not modal: it stays
// beside the main window, which refreshes it while it is shown. The form
// has five columns; only the first three (one per slot) are ever filled.
class CDlgShowStates : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        COLUMNS = 5,
        ROWS = 8
    };

    explicit CDlgShowStates(QWidget* parent = nullptr);
    ~CDlgShowStates() override;

    void Show();
    void Hide();
    // Fills the columns from the slots; full also fits the window and
    // disables the new-test key when every slot holds a test.
    void Init(bool full);
    void UpdateData();
    void UpdateAllStates();
    void UpdateWarnStates();
    void UpdateExpStates();
    // Shows the rows whose display flags are on.
    void UpdateShow();
    void SetVisbile(bool pile, bool id, bool exp, bool warn, bool gprs, bool kongZai, bool heZai, bool youYa);
    void SetLayoutsInvalidate();

    bool m_bShow;
    QGroupBox* m_pGb[COLUMNS];
    QLabel* m_pLbPile[COLUMNS];
    QLabel* m_pLbID[COLUMNS];
    QLabel* m_pLbExp[COLUMNS];
    QLabel* m_pLbWarn[COLUMNS];
    QLabel* m_pLbGPRS[COLUMNS];
    QLabel* m_pLbKongZai[COLUMNS];
    QLabel* m_pLbHeZai[COLUMNS];
    QLabel* m_pLbYouYa[COLUMNS];
    QPushButton* m_pBtnChange[COLUMNS];

signals:
    void SetChangeID(int column);
    void SetNewID();
    void SetRestart();

public slots:
    // Escape and every close route hide the panel as its hide key does.
    void reject() override;

private slots:
    void on_btnSet_clicked();
    void on_btnNew_clicked();
    bool event(QEvent* e) override;
    void on_btnExit_clicked();
    void on_btnChange5_clicked();
    void on_btnChange4_clicked();
    void on_btnChange3_clicked();
    void on_btnChange2_clicked();
    void on_btnChange1_clicked();

private:
    // The labels of an item (the display flags' order), column by column.
    QLabel** Row(int item);
    QLabel* Header(int item) const;

    Ui::CDlgShowStates* ui;
};
