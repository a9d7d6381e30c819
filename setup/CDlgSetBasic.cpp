/*
 * Shows one page of basic test settings and hands the accepted choices to the set-up dialog that
 * owns the records. Init() loads the widgets from this page's own m_SetBasic and m_ExpPara, so
 * both must be filled before it is called. From then on the edits live only in the widgets. OK
 * writes them to the records of m_pOwner, while Cancel leaves those records untouched.
 */
#include "CDlgSetBasic.h"
#include "CScreenSize.h"

#include "ui_CDlgSetBasic.h"

#include "CDlgSet.h"
#include "CDoc.h"
#include "CGlobals.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cmath>

CDlgSetBasic::CDlgSetBasic(int testSlot, int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(testSlot), m_pOwner(nullptr), m_nMode(mode), ui(new Ui::CDlgSetBasic)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    ui->tbShowInfo->setFont(gCtrlInfo.m_font1);
    setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, true);
    // One arg() call fills both %1 places, so line edits and combo boxes get the same width.
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(gCtrlInfo.m_nLayout1));
    CScreenSize::KeepFonts(this);
    for (QPushButton* button : {ui->btnDefault, ui->btnOK, ui->btnCancel})
        button->setFont(gCtrlInfo.m_font3);
}

CDlgSetBasic::~CDlgSetBasic()
{
    delete ui;
}

void CDlgSetBasic::Init()
{
    ui->bCheckAutoRecover->setChecked(m_SetBasic.m_bAutoRecover);

    // Any value other than 1 or 2 falls to the third button, so one is always chosen. A stored 7
    // shows as rBtnKongZai and goes back as 0 on OK.
    const int control = m_ExpPara.m_nControlMode;
    ui->rBtnBianPing->setChecked(control == 1);
    ui->rBtnSiFu->setChecked(control == 2);
    ui->rBtnKongZai->setChecked(control != 1 && control != 2);

    ui->rBtnBaoOpen->setChecked(m_ExpPara.m_bProtect);
    ui->rBtnBaoClose->setChecked(!m_ExpPara.m_bProtect);

    // The same fallback applies here, but to mode 2: a stored 5 selects rBtnJia2 and is saved as
    // 2.
    const int load = m_ExpPara.m_nLoadMode;
    ui->rBtnJia0->setChecked(load == 0);
    ui->rBtnJia1->setChecked(load == 1);
    ui->rBtnJia2->setChecked(load != 0 && load != 1);

    FillTable();
    setFocus();
}

void CDlgSetBasic::FillTable()
{
    QTableWidget* table = ui->tbShowInfo;
    table->setRowCount(4);
    table->setColumnCount(4);
    table->setHorizontalHeaderLabels({tr("工作方式"), tr("全自动"), tr("半自动"), tr("人工")});
    const QString cells[4][4] = {
        {tr("数据记录"), tr("自动"), tr("自动"), tr("自动")},
        {tr("判稳"), tr("自动"), tr("自动"), tr("自动")},
        {tr("稳定后加下一级荷载"), tr("自动"), tr("不自动加, 报警提示稳定情况"),
         tr("不自动加, 报警提示稳定情况")},
        {tr("补压"), tr("自动"), tr("自动"), tr("不自动补压,报警提示压力不足")},
    };
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The table takes ownership of each item and deletes the one it replaces, so filling
            // it again does not leak.
            auto* item = new QTableWidgetItem(cells[row][column]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled);
            table->setItem(row, column, item);
        }
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setFont(gCtrlInfo.m_font1);
    table->horizontalHeader()->setEnabled(false);
    table->horizontalHeader()->setStyleSheet(QStringLiteral("color:black;"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setTextElideMode(Qt::ElideNone);
    table->setRowHeight(2, 50);
    table->setRowHeight(3, 50);
}

void CDlgSetBasic::on_btnOK_clicked()
{
    // Without an owner, OK still closes the page as accepted but stores nothing.
    if (m_pOwner) {
        CExpPara& para = m_pOwner->m_ExpPara;
        para.m_nControlMode = ui->rBtnBianPing->isChecked() ? 1 : ui->rBtnSiFu->isChecked() ? 2 : 0;
        m_pOwner->m_SetBasic.m_bAutoRecover = ui->bCheckAutoRecover->isChecked();
        // The two speeds have no field here; they come from this page's own record, rounded to
        // whole numbers with halves away from zero, so 2.5 becomes 3.
        para.m_fJiaSpeed = std::round(m_ExpPara.m_fJiaSpeed);
        para.m_fBuSpeed = std::round(m_ExpPara.m_fBuSpeed);
        para.m_bProtect = ui->rBtnBaoOpen->isChecked();
        para.m_nLoadMode = ui->rBtnJia0->isChecked() ? 0 : ui->rBtnJia1->isChecked() ? 1 : 2;
    }
    accept();
}

void CDlgSetBasic::on_btnCancel_clicked()
{
    reject();
}

void CDlgSetBasic::on_btnDefault_clicked()
{
    // Only the widgets change, so the defaults reach the owner on OK and Cancel still drops them.
    ui->bCheckAutoRecover->setChecked(true);
    ui->rBtnBaoOpen->setChecked(true);
    ui->rBtnJia2->setChecked(true);
    ui->rBtnKongZai->setChecked(true);
}

void CDlgSetBasic::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnCancel_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
