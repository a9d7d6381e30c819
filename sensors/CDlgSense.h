#pragma once

#include "CModalDialog.h"
#include "SenseThread.h"

#include <QVector>

class QCheckBox;

namespace Ui {
class CDlgSense;
}

// What a sensor detection found on the shown test: per displacement channel
// whether a sensor answers and its reading (mm, or Hz in frequency mode), and
// the two oil-pressure and two force sensors. Display only; it closes with
// Rejected.
//
//     CDlgSense sheet(false);
//     sheet.SetLive(thread->GetLive());
//     sheet.Init();
//     sheet.Attach(thread);   // queued refresh after every pass
//     thread->UpDate();
//     sheet.exec();
//     thread->Finish();
class CDlgSense : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

    explicit CDlgSense(bool frequency, QWidget* parent = nullptr);
    ~CDlgSense() override;

    void Init();
    // The opener's first values: presence and displacements (frequencies in
    // frequency mode) of a pass.
    void SetLive(const SenseThread::SLive& live);
    // Refreshes from the thread's passes: its UpdateValue reaches UndateSense
    // as a queued call in this sheet's thread, and frequency mode takes the
    // frequencies of the thread's latest pass.
    void Attach(SenseThread* thread);
    bool SetBtnStateAndText(QCheckBox* box, bool present, int index, float value, int decimals);

    float m_fValue[CHANNELS];
    bool m_bExist[CHANNELS];
    QCheckBox* m_pBtn[CHANNELS];
    bool m_bFreq;

public slots:
    void UndateSense(bool ok, QVector<bool> presence, QVector<float> values);

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnReTry_clicked();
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
    void on_rBtn11_clicked();
    void on_rBtn12_clicked();
    void on_rBtn13_clicked();
    void on_rBtn14_clicked();
    void on_rBtn15_clicked();
    void on_rBtn16_clicked();
    void on_rBtnYouYa1_clicked();
    void on_rBtnYouYa2_clicked();
    void on_rBtnDingYa1_clicked();
    void on_rBtnDingYa2_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static int Channels();
    // The four pressure sensors of the shown test, when the bus is free.
    void ReadPressures();

    Ui::CDlgSense* ui;
    SenseThread* m_pSource;
    bool m_bPress[4];
    float m_fPress[4];
};
