#pragma once

#include "CModalDialog.h"
#include "CSetConversionYaLi.h"

#include <QString>

class QComboBox;
class QLineEdit;

namespace Ui {
class CDlgConversionYaLi;
}

// "系数换算" of a test that measures its load with force sensors: range, jack
// count and correction coefficient, typed or computed as the mean ratio of up
// to ten pairs of theoretical and actual forces, and force-sensor files
// (".lisen") to store and recall them. The caller writes its record into
// m_convYaLi, calls Init(), runs exec() and copies m_convYaLi back only on 1.
class CDlgConversionYaLi : public CModalDialog
{
    Q_OBJECT

public:
    // testIndex: the test being set up; wizard non-zero: a full-screen step of
    // the set-up wizard (Last and Next) instead of OK and Cancel.
    CDlgConversionYaLi(int testIndex, int wizard, QWidget* parent = nullptr);
    ~CDlgConversionYaLi() override;

    void Init();
    void UpdateData();
    int CheckUI();
    void SearchFile();

    QString ModalText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_btnNext_clicked();
    void on_btnCancel_clicked();
    void on_btnLast_clicked();
    void on_cBtnHuanSuan_clicked();
    void on_btnSave_clicked();

public:
    int m_nExpIndex;
    int m_nWizard;
    CSetConversionYaLi m_convYaLi;
    QLineEdit* m_pLiLun[10];
    QLineEdit* m_pShiJi[10];

private:
    void TakeFields();
    void Accept();
    void FocusAway();
    void EnterField(QLineEdit* field);
    void PickFromList(QComboBox* list);
    void SelectModel();
    void Notice(const QString& text);
    QString Folder() const;
    // The permission lock of a started test: the coefficient and OK stay as they are.
    bool Locked() const;

    Ui::CDlgConversionYaLi* ui;
};
