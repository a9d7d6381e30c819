// The main window's views: which detail columns exist, the log and curve
// pages with their captions, the widths of the two halves (UpdateShowType),
// and the table, curve and display-type buttons of the bottom bar.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CGraph.h"
#include "CHardware.h"
#include "CMyTable.h"
#include "CZEVExp.h"

void CDlgMain::UpdateShowType(int type)
{
    for (QLabel* l : {ui->lbWarn1, ui->lbWarn2, ui->lbWarn3, ui->lbWarn4})
        l->setFont(gCtrlInfo.m_font4);
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;

    int a = 0;
    int b = 0;
    const bool twoGroup = exp->JudgeSensorUp(a, b) == 1;
    const bool cyclic = exp->JudgeCycle() == 1;
    int top = 0;
    const bool withTop = exp->JudgeSenSorTop(top) == 1;
    const int kind = exp->m_SetInit.m_nExpType;

    // The document holds the detail fields of at most eight gauges.
    const int n = qBound(0, SENSORNUM, ZEV_MAX_DETAILCOLS - 15);
    bool* show = gCtrlInfo.m_bColShow;
    CSetSensor& sensor = exp->m_SetSensor;
    for (int c = 0; c < n; ++c) {
        show[6 + c] = sensor.m_bChannel[c] && sensor.m_bUsed[c];
        if (!sensor.m_bChannel[c])
            sensor.m_bUsed[c] = false;
    }
    for (int j = 0; j < 3; ++j) {
        show[n + 9 + j] = twoGroup && show[n + 6 + j];
        show[n + 12 + j] = kind == 3 && withTop && show[n + 6 + j];
    }
    show[1] = cyclic;

    InitXTable();
    InitZTable();
    InitLogTable();

    if (!gCtrlInfo.m_bShowLog && ui->tabWidget1->count() == 3)
        ui->tabWidget1->removeTab(2);
    else if (gCtrlInfo.m_bShowLog && ui->tabWidget1->count() == 2)
        ui->tabWidget1->insertTab(2, ui->tabLog, tr("日志表"));

    if (ui->tabWidget2->count() == 6) {
        ui->tabWidget2->removeTab(3);
        ui->tabWidget2->removeTab(3);
    } else if (ui->tabWidget2->count() == 5) {
        ui->tabWidget2->removeTab(3);
    }

    UpdateDataToView(gCtrlInfo.m_iCurExp, true);
    for (CMyTable* t : {ui->tbTableData, ui->tbTableDataTotal, ui->tbTableLog})
        t->SetBeginColDefault();
    for (CMyTable* t : {ui->tbTableData, ui->tbTableDataTotal, ui->tbTableLog})
        t->PageMoveToBottom();

    int batteryWidth = 0;
    if (!gCtrlInfo.m_bShowBattery) {
        ui->lbBattery->hide();
        ui->lBarBattery->hide();
        ui->lBarBattery->setFixedWidth(0);
    } else {
        if (GetBattery() < 1) {
            ui->lBarBattery->hide();
            ui->lbBattery->show();
        } else {
            ui->lBarBattery->show();
            ui->lbBattery->hide();
        }
        ui->lBarBattery->setFixedWidth(25);
        batteryWidth = 25;
    }

    const float width = m_fScreenWidth - m_iBtnWidth - batteryWidth;
    if (type == 1) {
        ui->tabWidget2->hide();
        ui->tabWidget1->setFixedWidth(int(width));
    } else {
        if (m_iMode == MODE_VIEWING) {
            ui->btnQS->setEnabled(true);
            ui->btnSLGQ->setEnabled(true);
        }
        if (kind == 10 && exp->m_SetData.m_nCycleMode == 0) {
            ui->btnSLGT->setEnabled(false);
            ui->btnSLGQ->setChecked(true);
        } else {
            ui->btnSLGT->setEnabled(true);
        }
        ui->tabWidget1->setFixedWidth(int(width * 0.5));
        ui->tabWidget2->setFixedWidth(int(width * 0.5));
        ui->tabWidget2->show();

        // The captions break before "曲线" in file viewing, whose tabs are
        // narrow buttons.
        const QString s = m_iMode == MODE_VIEWING ? QStringLiteral("\n") : QString();
        if (ui->tabWidget2->count() == 3)
            ui->tabWidget2->insertTab(2, ui->tab5, tr("s-lgt曲线"));

        QString caption[3];
        if (kind == 10) {
            caption[0] = tr("H-t-Y0%1曲线").arg(s);
            caption[1] = tr("H-ΔY0/ΔH%1曲线").arg(s);
            caption[2] = tr("H-lgt%1曲线").arg(s);
        } else if (kind == 1 || kind == 2) {
            caption[0] = tr("U-δ%1曲线").arg(s);
            caption[1] = tr("δ-lgU%1曲线").arg(s);
            caption[2] = tr("δ-lgt%1曲线").arg(s);
        } else if (exp->m_SetData.m_bKPa) {
            caption[0] = tr("p-s%1曲线").arg(s);
            caption[1] = tr("s-lgp%1曲线").arg(s);
            caption[2] = tr("s-lgt%1曲线").arg(s);
        } else {
            caption[0] = tr("Q-s%1曲线").arg(s);
            caption[1] = tr("s-lgQ%1曲线").arg(s);
            caption[2] = tr("s-lgt%1曲线").arg(s);
        }
        for (int k = 0; k < 3; ++k)
            m_bGraphShow[k] = true;
        if (kind == 10 && exp->m_SetData.m_nCycleMode == 0 && ui->tabWidget2->count() == 4) {
            ui->tabWidget2->removeTab(2);
            caption[2].clear();
            m_bGraphShow[2] = false;
        }
        ui->btnSLGT->setEnabled(true);
        m_bGraphShow[3] = kind == 3;
        m_bGraphShow[4] = kind == 3;
        CGraph* graphs[5] = {ui->wgGraph1, ui->wgGraph2, ui->wgGraph3, ui->wgGraph4, ui->wgGraph5};
        for (int k = 0; k < 5; ++k)
            graphs[k]->SetShow(m_bGraphShow[k]);

        ui->tabWidget2->setTabText(0, caption[0]);
        ui->tabWidget2->setTabText(1, caption[1]);
        if (!cyclic)
            ui->tabWidget2->setTabText(2, caption[2]);
        ui->btnQS->setText(caption[0]);
        ui->btnSLGQ->setText(caption[1]);
        if (cyclic) {
            ui->btnSLGT->hide();
            ui->btnSLGQ->setChecked(true);
        } else {
            // A cyclic horizontal test shown before hid the button; its page
            // is back, so is the button where the view keys are shown at all
            // (in file viewing). In acquisition the view keys stay hidden: a
            // shown one is squeezed into a sliver of the key row.
            if (m_iMode == MODE_VIEWING)
                ui->btnSLGT->show();
            ui->btnSLGT->setText(caption[2]);
        }
    }

    for (CMyTable* t : {ui->tbTableData, ui->tbTableDataTotal, ui->tbTableLog})
        t->repaint();
}

void CDlgMain::on_tabWidget1_currentChanged(int index)
{
    m_iTableTab = index;
    UpdateShowType(gCtrlInfo.m_iShowType);
}

namespace {

// The table buttons by page: the pressed one checked, the other two not, and
// its page made current.
void ShowTablePage(Ui::CDlgMain* ui, int index)
{
    ui->btnDetail->setChecked(index == 0);
    ui->btnTotal->setChecked(index == 1);
    ui->btnLog->setChecked(index == 2);
    ui->tabWidget1->setCurrentIndex(index);
}

} // namespace

void CDlgMain::on_btnDetail_clicked()
{
    ShowTablePage(ui, 0);
    on_tabWidget1_currentChanged(0);
}

void CDlgMain::on_btnTotal_clicked()
{
    ShowTablePage(ui, 1);
    on_tabWidget1_currentChanged(1);
}

void CDlgMain::on_btnLog_clicked()
{
    ShowTablePage(ui, 2);
    on_tabWidget1_currentChanged(2);
}

void CDlgMain::on_btnChange_clicked()
{
    if (gCtrlInfo.m_iShowType != 0) {
        gCtrlInfo.m_iShowType = 0;
        UpdateShowType(0);
        ui->btnChange->setText(tr("数据表\n>>"));
    } else {
        gCtrlInfo.m_iShowType = 1;
        UpdateShowType(1);
        ui->btnChange->setText(tr("数据表\n<<"));
    }
    ui->tbTableData->SetAutoNumRowAndCol(true);
    ui->tbTableData->repaint();
    ui->tbTableData->repaint();
}

namespace {

// The curve pages by button: the pressed one checked, the other four not, and
// its page made current.
void ShowCurvePage(Ui::CDlgMain* ui, int index)
{
    QPushButton* const buttons[5] = {ui->btnQS, ui->btnSLGQ, ui->btnSLGT, ui->btnComQS, ui->btnComSLGT};
    for (int k = 0; k < 5; ++k)
        buttons[k]->setChecked(k == index);
    ui->tabWidget2->setCurrentIndex(index);
}

// The combined curves exist for a self-balanced test with gauges in group 1.
bool HasCombinedCurves(CZEVExp* exp)
{
    int a = 0;
    int b = 0;
    if (!exp || exp->m_SetInit.m_nExpType != 3)
        return false;
    exp->JudgeSensorUp(a, b);
    return a >= 1;
}

} // namespace

void CDlgMain::on_btnQS_clicked()
{
    m_iGraphTab = 0;
    ShowCurvePage(ui, 0);
}

void CDlgMain::on_btnSLGQ_clicked()
{
    m_iGraphTab = 1;
    ShowCurvePage(ui, 1);
}

void CDlgMain::on_btnSLGT_clicked()
{
    m_iGraphTab = 2;
    ShowCurvePage(ui, 2);
}

void CDlgMain::on_btnComQS_clicked()
{
    if (!HasCombinedCurves(ShownExp()))
        return;
    m_iGraphTab = 3;
    ShowCurvePage(ui, 3);
}

void CDlgMain::on_btnComSLGT_clicked()
{
    if (!HasCombinedCurves(ShownExp()))
        return;
    m_iGraphTab = 4;
    ShowCurvePage(ui, 4);
}
