#pragma once

#include "CModalDialog.h"

#include <QString>

class QPushButton;

namespace Ui {
class CDlgLinkPsd;
}

// The full-screen keyboard on which a Wi-Fi password is typed (the instrument
// has no keyboard). Keys only append at the end, while the text is shorter
// than the maximum; the text is shown masked. After an accepted close the
// caller reads m_strValue: trimmed, not empty, at most the maximum long.
class CDlgLinkPsd : public CModalDialog
{
    Q_OBJECT

public:
    CDlgLinkPsd(QString text, QString name, int maxLen, QWidget* parent = nullptr);
    ~CDlgLinkPsd() override;

    // 1 (after hiding the message line) when text is shorter than the maximum.
    int Judge(QString text);
    // With title mode 1 the title asks for a file name.
    void init();

    QString ModalText() const override;

public:
    QString m_strValue;

private slots:
    void on_BtnA_clicked();
    void on_BtnB_clicked();
    void on_BtnC_clicked();
    void on_BtnD_clicked();
    void on_BtnE_clicked();
    void on_BtnF_clicked();
    void on_BtnG_clicked();
    void on_BtnH_clicked();
    void on_BtnI_clicked();
    void on_BtnJ_clicked();
    void on_BtnK_clicked();
    void on_BtnL_clicked();
    void on_BtnM_clicked();
    void on_BtnN_clicked();
    void on_BtnO_clicked();
    void on_BtnP_clicked();
    void on_BtnQ_clicked();
    void on_BtnR_clicked();
    void on_BtnS_clicked();
    void on_BtnT_clicked();
    void on_BtnU_clicked();
    void on_BtnV_clicked();
    void on_BtnW_clicked();
    void on_BtnX_clicked();
    void on_BtnY_clicked();
    void on_BtnZ_clicked();
    void on_Btn0_clicked();
    void on_Btn1_clicked();
    void on_Btn2_clicked();
    void on_Btn3_clicked();
    void on_Btn4_clicked();
    void on_Btn5_clicked();
    void on_Btn6_clicked();
    void on_Btn7_clicked();
    void on_Btn8_clicked();
    void on_Btn9_clicked();
    void on_BtnS1_clicked();
    void on_BtnS2_clicked();
    void on_BtnS3_clicked();
    void on_BtnS4_clicked();
    void on_BtnS5_clicked();
    void on_BtnS6_clicked();
    void on_BtnS7_clicked();
    void on_BtnS8_clicked();
    void on_BtnNull_clicked();
    void on_BtnChar_clicked();
    void on_BtnBack_clicked();
    void on_BtnClear_clicked();
    void on_BtnOK_clicked();
    void on_BtnCancle_clicked();

private:
    void AppendKey(QPushButton* key);
    QPushButton* LetterKey(int index) const;
    void ShowMessage(const QString& text);

    int m_nTitleMode;
    int m_nMaxLen;
    Ui::CDlgLinkPsd* ui;
};
