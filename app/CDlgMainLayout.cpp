/*
 * Fits the main window to the screen and gives its graphs and sensor labels their state before a
 * test. Sizes are worked out from the screen's width and height, then the program mode decides
 * which buttons get a fixed width and which panels are hidden. In viewing mode the shown test
 * matters as well, so opening a file runs the layout again.
 */
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"
#include "CTouchCatcher.h"
#include "CZEVExp.h"

void CDlgMain::layOut()
{
    const QSize screen = CScreenSize::Size();
    m_fScreenHeight = float(screen.height());
    m_fScreenWidth = float(screen.width());
    // Used only as a working value: each mode that sets it puts it back to 0 before the method
    // ends.
    m_iBtnWidth = 0;
    m_iBarHeight = 75;
    const float width = m_fScreenWidth;
    const float height = m_fScreenHeight;

    // A screen 600 high gives 600 - 150 + 20 = 470. The three-test variant lowers only the left
    // tab to 415; the right one keeps 470.
    int tableHeight = int(height - 2 * m_iBarHeight + 20);
    // The variant with three tests keeps room for the slot buttons below.
    if (m_iMode == MODE_ACQUISITION && gSoftwareType == 1)
        tableHeight -= 55;
    ui->tabWidget1->setFixedWidth(int(width * 0.5));
    ui->tabWidget1->setFixedHeight(tableHeight);
    ui->tabWidget2->setFixedWidth(int(width * 0.5));
    ui->tabWidget2->setFixedHeight(int(height - 2 * m_iBarHeight + 20));

    ui->gbShowInfo->setFixedHeight(m_iBarHeight - 20);
    ui->btnSet->setFixedHeight(m_iBarHeight);

    const QFont& second = gCtrlInfo.m_font2;
    for (QPushButton* b :
         {ui->btnSet,       ui->btnDataUp,   ui->btnFile,    ui->btnChange,   ui->btnConnet, ui->btnResuseExp,
          ui->btnFinishExp, ui->btnPauseExp, ui->btnNext,    ui->btnNextData, ui->btnStart,  ui->btnSense,
          ui->btnTiaoBiao,  ui->btnDetail,   ui->btnTotal,   ui->btnLog,      ui->btnQS,     ui->btnSLGQ,
          ui->btnSLGT,      ui->btnComQS,    ui->btnComSLGT, ui->btnID,       ui->btnExpAdd})
        b->setFont(second);
    for (QPushButton* b : {ui->btnExp1, ui->btnExp2, ui->btnExp3})
        b->setFont(gCtrlInfo.m_font1);
    QFont clock(QStringLiteral("yaheikr"), 15, 50, false);
    ui->btnTime->setFont(clock);
    // It shows the clock every second and stays the same key.
    ui->btnTime->setProperty(CTouchCatcher::kLiveText, true);
    // The clock takes what the fixed keys leave of the row (up to its form's
    // 150 pixels): with a test's full key set its own wish would push the
    // last key past the screen's right edge.
    ui->btnTime->setSizePolicy(QSizePolicy::Ignored, ui->btnTime->sizePolicy().verticalPolicy());

    // With no shown test the layout is the one for a test that is not cyclic.
    CZEVExp* shown = ShownExp();
    const bool cyclic = shown && shown->JudgeCycle() == 1;
    if (m_iMode == MODE_ACQUISITION || m_iMode == MODE_METROLOGY) {
        m_iBtnWidth = int(width / 11);
        for (QPushButton* b : {ui->btnChange, ui->btnConnet, ui->btnDataUp, ui->btnFile, ui->btnFinishExp,
                               ui->btnNext, ui->btnNextData, ui->btnPauseExp, ui->btnResuseExp, ui->btnSense,
                               ui->btnSet, ui->btnStart, ui->btnTiaoBiao, ui->btnID})
            b->setFixedWidth(m_iBtnWidth);
        m_iBtnWidth = 0;
        ui->gBFileInfo->hide();
    } else if (m_iMode == MODE_VIEWING) {
        // The row is normally cut into eighths, 128 on a screen 1024 wide. A cyclic test, or a
        // second tab widget with just two pages, hides btnSLGT, so the remaining buttons take a
        // seventh, 146.
        m_iBtnWidth = int(width * 0.125);
        if (cyclic)
            m_iBtnWidth = int(width / 7);
        if (ui->tabWidget2->count() == 2) {
            m_iBtnWidth = int(width / 7);
            ui->btnSLGT->hide();
        }
        ui->btnLog->hide();
        for (QPushButton* b : {ui->btnDetail, ui->btnTotal, ui->btnChange, ui->btnQS, ui->btnSLGQ})
            b->setFixedWidth(m_iBtnWidth);
        if (cyclic)
            ui->btnSLGT->hide();
        else
            ui->btnSLGT->setFixedWidth(m_iBtnWidth);
        ui->btnFile->setFixedWidth(m_iBtnWidth);
        m_iBtnWidth = 0;
        ui->gbShowInfo->hide();
    }
}

void CDlgMain::InitGraph()
{
    CGraph* graphs[5] = {ui->wgGraph1, ui->wgGraph2, ui->wgGraph3, ui->wgGraph4, ui->wgGraph5};
    for (int k = 0; k < 5; ++k)
        graphs[k]->SetType(k);
    for (int k = 0; k < 5; ++k)
        graphs[k]->SetShow(m_bGraphShow[k]);
    // At most twelve labels are filled, even if SENSORNUM is 16, and a negative number fills none.
    // Missing labels are skipped.
    const int gauges = qBound(0, SENSORNUM, 12);
    for (int n = 1; n <= gauges; ++n) {
        QLabel* label = m_pLbSensor[n - 1];
        if (!label)
            continue;
        label->setEnabled(false);
        label->setText(tr("表%1\n试验未开始").arg(n));
    }
}
