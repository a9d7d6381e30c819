#pragma once

#include "CModalDialog.h"

#include <QPoint>
#include <QString>

namespace Ui {
class CDlgKeyNum;
}

// The on-screen numeric keypad through which every number is typed. Built on the
// caller's stack at the touch point, optionally limited, run with exec(); after an
// accepted close the caller reads m_fValue (and m_strText).
class CDlgKeyNum : public CModalDialog
{
    Q_OBJECT

public:
    CDlgKeyNum(QString name, QString text, QPoint point, float min, float max, QWidget* parent = nullptr);
    ~CDlgKeyNum() override;

    // Negatives allowed (the sign key) and digits allowed after the point (0: no point key).
    void SetLimit(bool negative, int decimal);
    // Replaces the range given to the constructor; equal bounds mean no range.
    void SetMinMaxValue(float min, float max);
    // Digit entry: replaces the preselected initial text on the first key and
    // keeps at most m_nDecimal digits after the point.
    void InsertData(QString text);

    QString ModalText() const override;

public:
    float m_fValue;
    QString m_strText;
    bool m_bNegative;
    QString m_strName;
    bool m_bFirstKey;
    int m_nDecimal;

private slots:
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
    void on_BtnDot_clicked();
    void on_BtnSign_clicked();
    void on_BtnBack_clicked();
    void on_BtnClear_clicked();
    void on_BtnOK_clicked();
    void on_BtnCancle_clicked();

private:
    void Refuse(const QString& message);
    // The width the edit needs to show its longest text whole.
    int EditWidth() const;

    Ui::CDlgKeyNum* ui;

public:
    float m_fMax;
    float m_fMin;
};
