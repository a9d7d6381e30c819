/*
 * Shows and edits the m_vecPinLv values of the channels in a table, one column per channel and one
 * row per displacement step. The opener fills the per-channel lists and then calls Init, which
 * builds the table; LoadData carries lists to cells and UpdateData carries cells back and
 * recomputes the slopes. File work goes through RunBrowser, which lends the lists to
 * CDlgSensorFiles and takes them back.
 */
#include "CDlgSensorPara.h"
#include "CScreenSize.h"
#include "ui_CDlgSensorPara.h"

#include "CAtomicWrite.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgSensorChoose.h"
#include "CDlgSensorFiles.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CSensorRules.h"
#include "CUsbStick.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidgetItem>

#include <algorithm>

// A negative point count becomes 0, as m_nPoints serves as the table's row count. The table stays
// unfilled until Init.
CDlgSensorPara::CDlgSensorPara(float range, float step, int points, QWidget* parent)
    : CModalDialog(parent), m_nPoints(std::max(0, points)), m_fRange(range), m_fStep(step),
      ui(new Ui::CDlgSensorPara)
{
    ui->setupUi(this);
    std::fill(m_fSlope, m_fSlope + 16, 0.0f);
    setWindowModality(Qt::WindowModal);
    setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, true);
    for (QPushButton* button : {ui->btnPer, ui->btnFile, ui->btnImport, ui->btnSave, ui->btnOK})
        button->setFont(gCtrlInfo.m_font2);
    ui->tbData->horizontalHeader()->setFixedHeight(24);
}

CDlgSensorPara::~CDlgSensorPara()
{
    delete ui;
}

int CDlgSensorPara::Columns() const
{
    return std::min(16, std::max(0, SENSORNUM));
}

void CDlgSensorPara::Init()
{
    setFocus();
    ui->btnPer->setText(tr("位移步长\n%1mm").arg(double(m_fStep), 0, 'f', 1));
    UpdateTable();
}

// Rebuilds the table from nothing. The items have to be created before LoadData runs, since it
// writes only to cells that have one.
void CDlgSensorPara::UpdateTable()
{
    QTableWidget* table = ui->tbData;
    table->clear();
    table->setRowCount(m_nPoints);
    table->setColumnCount(Columns());
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    QStringList columns;
    for (int c = 0; c < Columns(); ++c)
        columns << QString("#%1").arg(c + 1);
    table->setHorizontalHeaderLabels(columns);
    QStringList rows;
    // Row r stands for r times the step: with 2.5 the labels run 0.0, 2.5, 5.0.
    for (int r = 0; r < m_nPoints; ++r)
        rows << QString::number(double(r * m_fStep), 'f', 1);
    table->setVerticalHeaderLabels(rows);
    for (int r = 0; r < m_nPoints; ++r) {
        for (int c = 0; c < Columns(); ++c) {
            auto* item = new QTableWidgetItem(QString());
            item->setTextAlignment(Qt::AlignCenter);
            table->setItem(r, c, item);
        }
    }
    // Cells are not typed into directly; input comes through the number pad in EnterCell, which
    // checks it.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LoadData();
}

// A list shorter than the table is continued with its last value: with 3 values and 5 rows, rows 3
// and 4 repeat the third. An empty list leaves its column blank.
void CDlgSensorPara::LoadData()
{
    for (int c = 0; c < Columns(); ++c) {
        const QVector<float>& list = m_vecPinLv[c];
        for (int r = 0; r < m_nPoints; ++r) {
            QString text;
            if (list.size() > r)
                text = tr("%1").arg(double(list.at(r)), 0, 'g', 6);
            else if (!list.isEmpty())
                text = tr("%1").arg(double(list.last()), 0, 'g', 6);
            if (QTableWidgetItem* item = ui->tbData->item(r, c))
                item->setText(text);
        }
    }
}

// Reads back only as many rows as the list holds, so the repeated values that LoadData shows below
// the end do not lengthen it. An empty cell ends its column, and the entries from there on keep
// their values.
void CDlgSensorPara::UpdateData()
{
    for (int c = 0; c < Columns(); ++c) {
        for (int r = 0; r < m_nPoints && r < m_vecPinLv[c].size(); ++r) {
            QTableWidgetItem* item = ui->tbData->item(r, c);
            const QString text = item ? item->text().trimmed() : QString();
            if (text.isEmpty())
                break;
            m_vecPinLv[c][r] = text.toFloat();
        }
    }
    // Covers all 16 channels, not only the shown columns, because the lists exist for each of
    // them.
    for (int c = 0; c < 16; ++c)
        m_fSlope[c] = CSensorRules::Slope(m_vecWeiYi[c], m_vecPinLv[c]);
}

// Asks for a new value for one cell. Cancelling, or a value of zero or less, leaves the cell as it
// was. An accepted value is rounded to a whole number, 1234.6 becoming 1235, and UpdateData then
// reads the table back and renews the slopes.
void CDlgSensorPara::EnterCell(int row, int column)
{
    QTableWidgetItem* item = ui->tbData->item(row, column);
    if (!item)
        return;
    const QString name = tr("%1# %2mm").arg(column + 1).arg(QString::number(double(row * m_fStep), 'f', 1));
    CDlgKeyNum pad(name, item->text(), QCursor::pos(), 0, 0);
    pad.SetLimit(false, 0);
    if (pad.exec() != QDialog::Accepted)
        return;
    if (pad.m_fValue <= 0.0f) {
        CDlgMsgBox(tr("输入无效！"), 0, 0).exec();
        return;
    }
    item->setText(QString::number(double(pad.m_fValue), 'f', 0));
    UpdateData();
}

void CDlgSensorPara::on_tbData_cellClicked(int row, int column)
{
    EnterCell(row, column);
}

void CDlgSensorPara::on_tbData_cellDoubleClicked(int row, int column)
{
    EnterCell(row, column);
}

// The table is read back before closing, so lists and slopes agree when the opener sees Accepted.
void CDlgSensorPara::on_btnOK_clicked()
{
    UpdateData();
    accept();
}

void CDlgSensorPara::on_btnSave_clicked()
{
    CDlgSensorChoose chooser(CDlgSensorChoose::MODE_SAVE);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const int n = chooser.m_nChannel;
    const QString model = chooser.m_strName;
    // Guards the n - 1 index into the 16 lists below.
    if (n < 1 || n > 16)
        return;
    // The model becomes the file's name: one plain component inside the folder.
    if (!CPaths::IsPlainComponent(model)) {
        CDlgMsgBox(tr("传感器型号不能用作文件名!"), 0, 0).exec();
        return;
    }
    const QString folder = gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder;
    CAtomicWrite::MakeDir(folder);
    const int saved = gCtrlInfo.SaveSensorFile(model, folder + "/" + model + ".sen", m_vecWeiYi[n - 1],
                                               m_vecPinLv[n - 1], true);
    CDlgMsgBox(saved == 1 ? tr("保存数据成功!") : tr("保存数据失败!"), 0, 0).exec();
}

// Runs the file browser on copies of all 16 channels' lists and names. They are taken back
// whatever exec() returns, because imports happen while the browser stays open and its quit button
// ends it with Rejected.
void CDlgSensorPara::RunBrowser(int mode, const QString& dir, const QString& title)
{
    CDlgSensorFiles browser(mode, dir, title, "sen");
    // Imported points are converted to this step, so they match the rows of this table.
    browser.m_fStep = m_fStep;
    for (int c = 0; c < 16; ++c) {
        browser.m_vecPinLv[c] = m_vecPinLv[c];
        browser.m_vecWeiYi[c] = m_vecWeiYi[c];
        browser.m_strSensorName[c] = m_strSensorName[c];
    }
    browser.exec();
    for (int c = 0; c < 16; ++c) {
        m_vecPinLv[c] = browser.m_vecPinLv[c];
        m_vecWeiYi[c] = browser.m_vecWeiYi[c];
        m_strSensorName[c] = browser.m_strSensorName[c];
    }
    // Only the cells are refreshed here; the slopes follow at the next UpdateData, from a cell
    // entry or OK.
    LoadData();
}

void CDlgSensorPara::on_btnFile_clicked()
{
    RunBrowser(0, gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder,
               tr("文件列表(本机上所有传感器文件)"));
}

void CDlgSensorPara::on_btnImport_clicked()
{
    CUsbStick stick;
    if (!stick.IsPresent()) {
        CDlgMsgBox(tr("连接失败, 找不到设备!"), 0, 0).exec();
        return;
    }
    CAtomicWrite::MakeDir(gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder);
    // After a failed mount, or one reported done but not made, the mount point
    // is the instrument's own folder, not the stick: it is never browsed.
    if (!stick.MountVerified()) {
        CDlgMsgBox(tr("连接失败, U盘无法挂载!"), 0, 0).exec();
        return;
    }
    // The stick stays mounted while the browser is open, as its list and copies read from there,
    // and is released only after it has closed.
    RunBrowser(1, stick.MountPoint(), tr("文件列表(请确保已插入U盘，并且根目录下有*.SEN 的文件)"));
    if (!stick.Release())
        CDlgMsgBox(tr("U盘未能安全移除!"), 0, 0).exec();
}

// Escape acts as OK: edits are kept and the dialog ends with Accepted.
void CDlgSensorPara::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnOK_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
