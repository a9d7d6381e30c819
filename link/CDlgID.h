#pragma once

#include "CModalDialog.h"

class QCheckBox;

namespace Ui {
class CDlgID;
}

// The node search as it runs and its result: one box per node address 1 to
// 10, checked and blue for a node that answered, unchecked, grey and disabled
// for one that did not. Fed by the signals of SearchIDThread; the result
// itself is the document's m_vecNodeID. The networking dialog owns one and
// runs it for every search.
//
// While a pass runs the dialog cannot be left: both keys are disabled and a
// reject (Escape, the window's close) is refused, so its owner never reads
// the found nodes or deletes the thread in the middle of a pass.
class CDlgID : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        NODES = 10
    };

    explicit CDlgID(QWidget* parent = nullptr);
    ~CDlgID() override;

    // true: the searching state; false: the result of the finished pass.
    void UpdateData(bool searching);
    bool IsSearching() const { return m_bSearching; }
    QString ModalText() const override;

public slots:
    void OnSearchID(int id);
    void OnSetState(int id, bool isOK);
    void OnFinish();
    // Return: refused while searching.
    void reject() override;

signals:
    void SearchIDRetry();

private slots:
    void on_btnReTry_clicked();
    void on_btnOK_clicked();
    void on_rBtn1_clicked();
    void on_rBtn2_clicked();
    void on_rBtn3_clicked();
    void on_rBtn4_clicked();
    void on_rBtn5_clicked();
    void on_rBtn6_clicked();
    void on_rBtn7_clicked();
    void on_rBtn8_clicked();
    void on_rBtn9_clicked();
    void on_rBtn10_clicked();

private:
    void SetNode(int id, bool found);
    void Retap(int id);

public:
    QCheckBox* m_pNode[NODES];

private:
    Ui::CDlgID* ui;
    bool m_bSearching;
};
