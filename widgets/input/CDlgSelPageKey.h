#pragma once

#include "CModalDialog.h"

#include <QPoint>
#include <QString>
#include <QVector>

class QPushButton;

namespace Ui {
class CDlgSelPageKey;
}

// The paged pick list: fourteen entry keys a page, with page keys and a page
// counter, for choices longer than the pick pad holds. After an accepted close the
// caller reads m_strSel (the chosen entry, trimmed).
class CDlgSelPageKey : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSelPageKey(QVector<QString> items, QPoint point, bool keepOrder, QWidget* parent = nullptr);
    ~CDlgSelPageKey() override;

    void ChangePage(int page);

    QString ModalText() const override;

private slots:
    void on_BtnSel1_clicked();
    void on_BtnSel2_clicked();
    void on_BtnSel3_clicked();
    void on_BtnSel4_clicked();
    void on_BtnSel5_clicked();
    void on_BtnSel6_clicked();
    void on_BtnSel7_clicked();
    void on_BtnSel8_clicked();
    void on_BtnSel9_clicked();
    void on_BtnSel10_clicked();
    void on_BtnSel11_clicked();
    void on_BtnSel12_clicked();
    void on_BtnSel13_clicked();
    void on_BtnSel14_clicked();
    void on_BtnPre_clicked();
    void on_BtnNext_clicked();
    void on_BtnQuit_clicked();

private:
    void Choose(int key);

    Ui::CDlgSelPageKey* ui;

public:
    QString m_strSel;
    QVector<QString> m_vecItem;
    int m_nPageSize;
    int m_nPageCount;
    int m_nCurPage;
    QPushButton* m_pBtn[14];
};
