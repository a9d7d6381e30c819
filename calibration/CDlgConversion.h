#pragma once

#include "CModalDialog.h"
#include "CSetConversion.h"

#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace CConversionCalc {
struct Page;
}

namespace Ui {
class CDlgConversion;
}

// "系数换算": the jack conversion of a test, edited on a copy of its record by
// one of four methods (simple, calibration table, standard equation, jack inner
// diameter), with jack files to store and recall the six main values. The
// caller writes its record into m_conv, calls init(m_conv.m_nMethod), runs
// exec() and copies m_conv back only on 1.
class CDlgConversion : public CModalDialog
{
    Q_OBJECT

public:
    // slot: the test whose state and alarm sounds count; wizard non-zero: a
    // full-screen step of the set-up wizard (Last and Next) instead of a
    // fixed-size dialog (OK and Cancel).
    CDlgConversion(int slot, int wizard, QWidget* parent = nullptr);
    ~CDlgConversion() override;

    void init(int method);
    void SearchFile();
    // Recalculates the page shown from its fields and stores it in m_conv.
    // forceGiven: false after an entry of the jack rated pressure (method 3).
    int UpdateData(bool forceGiven);
    // 1 when m_conv may be accepted, 0 after a refusal notice.
    int CheckData();

    // The least-squares line of the calibration table.
    static int GetAlgAB(float* x, float* y, int n, float& A, float& B);
    QString ModalText() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnOK_clicked();
    void on_btnNext_clicked();
    void on_btnCancel_clicked();
    void on_btnLast_clicked();
    void on_btnSave_clicked();
    void on_cBtnC1_clicked();
    void on_cBtnC2_clicked();
    void on_cBtnC3_clicked();
    void on_cBtnC5_clicked();
    void on_cBtn_C3_1_clicked();
    void on_cBtn_C3_2_clicked();
    void on_cBtn_C3_3_clicked();
    void on_cBtn_C3_4_clicked();
    void on_cBtn_C3_5_clicked();
    void on_tabWidget_currentChanged(int index);

public:
    int m_nExpIndex;
    CSetConversion m_conv;
    int m_nWizard;

private:
    // The widgets of one method's page; those a page lacks are null.
    struct PageWidgets
    {
        QLineEdit* pADH = nullptr;
        QLineEdit* pADL = nullptr;
        QLineEdit* pChuanQiang = nullptr;
        QLineEdit* pQianQiang = nullptr;
        QLineEdit* pQianLi = nullptr;
        QLineEdit* pA = nullptr;
        QLineEdit* pB = nullptr;
        QLineEdit* pNeiJing = nullptr;
        QComboBox* pCount = nullptr;
        QCheckBox* pBox = nullptr;
        QLineEdit* pPa[10] = {};
        QLineEdit* pLi[10] = {};
        QCheckBox* pRow[5] = {};
        QLineEdit* pRowA[5] = {};
        QLineEdit* pRowB[5] = {};
        QLineEdit* pRowLi[5] = {};
    };
    // How a field is typed on the numeric keypad.
    struct FieldSpec
    {
        QString strTitle;
        int nDecimals = 2;
        bool bNegative = false;
        bool bForceGiven = true;
    };

    template <class T> T* Find(const QString& name) const;
    void BuildPages();
    void AddField(QLineEdit* field, const QString& title, int decimals, bool negative, bool forceGiven);
    void FocusAway();
    void FillPage(int method);
    CConversionCalc::Page ReadPage(int method) const;
    void StorePage(int method, const CConversionCalc::Page& page);
    void ApplyBox(int method);
    void OnRow(int row);
    void OnAccept();
    void EnterField(QLineEdit* field);
    void PickFromList(QComboBox* list);
    void LoadJackFile(const QString& name);
    void SelectJackFile(int index);
    void Notice(const QString& text);

    Ui::CDlgConversion* ui;
    PageWidgets m_page[4];
    QHash<QLineEdit*, FieldSpec> m_fields;
    bool m_bInInit;
};
