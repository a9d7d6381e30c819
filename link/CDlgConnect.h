#pragma once

#include "CModalDialog.h"

#include <QString>
#include <QVector>

class CDlgID;
class CZEVExp;
class SearchIDThread;

namespace Ui {
class CDlgConnect;
}

// The networking mode of the shown test's data box: radio (1), wired (2), the
// ID setting (3) or cancel (0), in m_nConnectMode after exec(); the opener
// does the networking. Also sets the test's node address on the numeric
// keypad and searches the field network through SearchIDThread and CDlgID.
// SetBtnText relabels it as a plain question of up to four keys.
class CDlgConnect : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        MODE_CANCEL = 0,
        MODE_RADIO = 1,
        MODE_WIRED = 2,
        MODE_SETID = 3
    };

    explicit CDlgConnect(QWidget* parent = nullptr);
    // Waits for a pass still running before the thread goes.
    ~CDlgConnect() override;

    // An empty t1 to t3 hides that key; an empty t4 hides the cancel key and
    // the node group.
    void SetBtnText(QString t1, QString t2, QString t3, QString t4);

    // The node the search proposes: the first found node (ascending) that at
    // least one existing test does not use; -1 when there is none. addresses
    // holds the node address of each existing test in slot order.
    static int ProposeNode(const QVector<int>& found, const QVector<int>& addresses);

    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_nConnectMode;
    SearchIDThread* m_pSearchThread;
    CDlgID* m_pDlgID;

public slots:
    void OnSearchIDRetry();
    // Escape and the window's close take the cancel key's path.
    void reject() override;

private slots:
    void on_BtnNoLine_clicked();
    void on_BtnLine_clicked();
    void on_BtnSetID_clicked();
    void on_BtnCancle_2_clicked();
    void on_btnSearch_clicked();

private:
    CZEVExp* ShownTest() const;
    void EnterNode();
    void FitSize();

    Ui::CDlgConnect* ui;
    int m_nSlot;
};
