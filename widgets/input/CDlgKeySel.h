#pragma once

#include "CModalDialog.h"

#include <QPoint>
#include <QString>

class QPushButton;
class QTimer;

namespace Ui {
class CDlgKeySel;
}

// The pick pad: up to eleven named keys and a cancel key in three columns, placed
// on the side of the screen that was touched. The caller fills m_strTitle,
// m_strItem[1..16] and m_bEnable[1..15], calls init() and exec(), and reads
// m_strSel after an accepted close. With SetType(1) or SetType(3) a key held for
// 3000 ms offers to delete the jack (".qian") or force-sensor (".lisen") file it
// names.
class CDlgKeySel : public CModalDialog
{
    Q_OBJECT

public:
    CDlgKeySel(QPoint point, int largeFont, bool userText, QWidget* parent = nullptr);
    ~CDlgKeySel() override;

    void init();
    void SetType(int kind);
    void OnOK();

    QString ModalText() const override;

public slots:
    // The hold timer's timeout.
    void UpdateTime();

private slots:
    void on_Btn1_clicked();
    void on_Btn1_pressed();
    void on_Btn1_released();
    void on_Btn2_clicked();
    void on_Btn2_pressed();
    void on_Btn2_released();
    void on_Btn3_clicked();
    void on_Btn3_pressed();
    void on_Btn3_released();
    void on_Btn4_clicked();
    void on_Btn4_pressed();
    void on_Btn4_released();
    void on_Btn5_clicked();
    void on_Btn5_pressed();
    void on_Btn5_released();
    void on_Btn6_clicked();
    void on_Btn6_pressed();
    void on_Btn6_released();
    void on_Btn7_clicked();
    void on_Btn7_pressed();
    void on_Btn7_released();
    void on_Btn8_clicked();
    void on_Btn8_pressed();
    void on_Btn8_released();
    void on_Btn9_clicked();
    void on_Btn9_pressed();
    void on_Btn9_released();
    void on_Btn10_clicked();
    void on_Btn10_pressed();
    void on_Btn10_released();
    void on_Btn11_clicked();
    void on_Btn11_pressed();
    void on_Btn11_released();
    void on_Btn12_clicked();
    void on_Btn12_pressed();
    void on_Btn12_released();
    void on_Btn13_clicked();
    void on_Btn13_pressed();
    void on_Btn13_released();
    void on_Btn14_clicked();
    void on_Btn14_pressed();
    void on_Btn14_released();
    void on_Btn15_clicked();
    void on_Btn15_pressed();
    void on_Btn15_released();
    void on_Btn16_clicked();
    void on_Btn16_pressed();
    void on_Btn16_released();

private:
    void Choose(int key);
    void Pressed(int key);
    void Released(int key);
    void DeleteFileOfKey(int key);

    Ui::CDlgKeySel* ui;

public:
    QString m_strSel;
    QString m_strTitle;
    QString m_strItem[17];   // 1 to 16
    bool m_bEnable[16];      // 1 to 15
    QPushButton* m_pBtn[17]; // 1 to 16
    int m_nType;
    int m_nPressBtn;
    QTimer* m_pTimer;
    bool m_bUserText;

private:
    // A hold that reached its timeout already answered this touch: the click that
    // ends the touch chooses nothing.
    bool m_bHoldDone;
};
