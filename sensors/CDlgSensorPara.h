#pragma once

#include "CModalDialog.h"

#include <QString>
#include <QVector>

namespace Ui {
class CDlgSensorPara;
}

// Full-screen editor of the point tables of frequency-type gauges: one column
// per channel, one row per displacement point. Fits each channel's slope,
// saves one channel as a sensor file and loads files from the local store or
// the USB stick. After Accepted the opener takes the frequency lists, the model
// names, the slopes and the step.
class CDlgSensorPara : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSensorPara(float range, float step, int points, QWidget* parent = nullptr);
    ~CDlgSensorPara() override;

    void Init();
    void UpdateTable();
    void LoadData();
    void UpdateData();
    // A tap on a cell (keypad entry), as the table's signals do.
    void EnterCell(int row, int column);

public:
    QVector<float> m_vecPinLv[16];
    QVector<float> m_vecWeiYi[16];
    float m_fSlope[16];
    int m_nPoints;
    float m_fRange;
    float m_fStep;
    QString m_strSensorName[16];

private slots:
    void on_tbData_cellClicked(int row, int column);
    void on_tbData_cellDoubleClicked(int row, int column);
    void on_btnSave_clicked();
    void on_btnFile_clicked();
    void on_btnImport_clicked();
    void on_btnOK_clicked();

private:
    int Columns() const;
    void RunBrowser(int mode, const QString& dir, const QString& title);
    void keyPressEvent(QKeyEvent* event) override;

    Ui::CDlgSensorPara* ui;
};
