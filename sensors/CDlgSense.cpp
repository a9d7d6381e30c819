/*
 * Shows the sensor channels and four pressures of the selected test as check boxes that serve as
 * indicators, not inputs. Channel data arrives through SetLive or, after Attach, with each
 * UpdateValue signal; both fill m_bExist and m_fValue, and Init paints the boxes from them. Init
 * also fetches the pressures itself, under the bus lock. A flag given at construction chooses
 * between raw frequencies and converted values.
 */
#include "CDlgSense.h"

#include "ui_CDlgSense.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace {

// Null when no valid slot is selected or the slot is empty, so callers must check. Slots 0 to 2
// exist.
CZEVExp* ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

} // namespace

// The boxes must be in m_pBtn before Init and the visibility loop use them. Init runs on zeroed
// channel data, so those rows first read as not connected.
CDlgSense::CDlgSense(bool frequency, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_fValue{}, m_bExist{}, m_pBtn{}, m_bFreq(frequency), ui(new Ui::CDlgSense),
      m_pSource(nullptr), m_bPress{}, m_fPress{}
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    // One arg call replaces both %1 markers, giving line edits and combo boxes the same width.
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}").arg(gCtrlInfo.m_nLayout1));
    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    QCheckBox* const boxes[CHANNELS] = {
        ui->rBtn1, ui->rBtn2,  ui->rBtn3,  ui->rBtn4,  ui->rBtn5,  ui->rBtn6,  ui->rBtn7,  ui->rBtn8,
        ui->rBtn9, ui->rBtn10, ui->rBtn11, ui->rBtn12, ui->rBtn13, ui->rBtn14, ui->rBtn15, ui->rBtn16};
    for (int k = 0; k < CHANNELS; ++k)
        m_pBtn[k] = boxes[k];
    Init();
    ui->btnCancel->hide();
    const int n = Channels();
    for (int k = 0; k < CHANNELS; ++k)
        m_pBtn[k]->setVisible(k < n);
    ui->btnReTry->hide();
    // Room for a reading such as "16#:-12.345", not only for the form's texts.
    const int room = QFontMetrics(gCtrlInfo.m_font1).horizontalAdvance(QStringLiteral("16#:-000.000")) + 30;
    for (QCheckBox* box : m_pBtn)
        box->setMinimumWidth(room);
    // The designed size is too small for the display fonts: the layout's
    // needs win before the size is fixed.
    const QSize size = this->size().expandedTo(sizeHint());
    setFixedSize(size.width(), size.height());
    if (m_bFreq)
        ui->gbWeiyi->setTitle(tr("实时频率(Hz)"));
}

CDlgSense::~CDlgSense()
{
    delete ui;
}

// Holds the configured sensor number to the boxes that exist: 20 gives 16, and -1 gives 0.
int CDlgSense::Channels()
{
    return qBound(0, SENSORNUM, int(CHANNELS));
}

// Stores the values without repainting; they appear when Init next runs.
void CDlgSense::SetLive(const SenseThread::SLive& live)
{
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = live.bExist[k];
        m_fValue[k] = m_bFreq ? live.fRaw[k] : live.fWeiYi[k];
    }
}

// The queued connection runs the slot in the dialog's own thread, where widgets may be touched.
// The thread isn't owned here, and each call adds another connection.
void CDlgSense::Attach(SenseThread* thread)
{
    m_pSource = thread;
    connect(thread, &SenseThread::UpdateValue, this, &CDlgSense::UndateSense, Qt::QueuedConnection);
}

// Paints one row: index 2 with 1.5 and three decimals reads "3#:1.500". Only a null box gives
// false.
bool CDlgSense::SetBtnStateAndText(QCheckBox* box, bool present, int index, float value, int decimals)
{
    if (!box)
        return false;
    if (present) {
        box->setChecked(true);
        box->setEnabled(true);
        box->setStyleSheet(QStringLiteral("color:blue;"));
        box->setFont(gCtrlInfo.m_font1);
        box->setText(QStringLiteral("%1#:%2").arg(index + 1).arg(double(value), 0, 'f', decimals));
    } else {
        box->setEnabled(false);
        box->setChecked(false);
        box->setStyleSheet(QStringLiteral("color:gray;"));
        box->setFont(gCtrlInfo.m_font1);
        box->setText(tr("%1#:未接").arg(index + 1));
    }
    return true;
}

// With no test or a busy bus the old values stay; before a first successful read those are the
// constructor's zeros, shown as not connected.
void CDlgSense::ReadPressures()
{
    CZEVExp* test = ShownTest();
    if (!test)
        return;
    // The decoder writes these under the bus lock. A refresh never waits for
    // an exchange: while the bus is busy the rows keep the last values read.
    if (!gCtrlInfo.m_mutexCom.tryLock())
        return;
    for (int k = 0; k < 4; ++k) {
        m_bPress[k] = test->m_ExpParaTmp.m_bSenseOpt[k];
        m_fPress[k] = test->m_ExpParaTmp.m_fRun19[k];
    }
    gCtrlInfo.m_mutexCom.unlock();
}

void CDlgSense::Init()
{
    ReadPressures();
    QCheckBox* const pressure[4] = {ui->rBtnYouYa1, ui->rBtnYouYa2, ui->rBtnDingYa1, ui->rBtnDingYa2};
    // The remainder restarts the numbering for each pair, so the boxes read 1#, 2#, 1#, 2#.
    for (int k = 0; k < 4; ++k)
        SetBtnStateAndText(pressure[k], m_bPress[k], k % 2, m_fPress[k], 2);
    CZEVExp* test = ShownTest();
    // The test decides the channels' precision, with two decimals when none is selected; pressures
    // always use two.
    const int decimals = test ? test->m_SetData.m_nDecimals : 2;
    const int n = Channels();
    for (int k = 0; k < n; ++k)
        SetBtnStateAndText(m_pBtn[k], m_bExist[k], k, m_fValue[k], decimals);
}

// A failed pass leaves the rows as they were. Vectors shorter than the box count are allowed: the
// missing channels become absent with value 0.
void CDlgSense::UndateSense(bool ok, QVector<bool> presence, QVector<float> values)
{
    if (!ok)
        return;
    // The pass's own copies: presence and readings of one pass stay together.
    SenseThread::SLive live;
    // Frequencies aren't in the signal's values, so one snapshot is taken before the loop and
    // serves every row.
    if (m_bFreq && m_pSource)
        live = m_pSource->GetLive();
    for (int k = 0; k < CHANNELS; ++k) {
        m_bExist[k] = k < presence.size() && presence[k];
        if (m_bFreq)
            m_fValue[k] = m_pSource ? live.fRaw[k] : 0.0f;
        else
            m_fValue[k] = k < values.size() ? values[k] : 0.0f;
    }
    Init();
}

// Closing by OK gives the rejected result, as Cancel does; only the retry handler accepts.
void CDlgSense::on_btnOK_clicked()
{
    reject();
}

void CDlgSense::on_btnCancel_clicked()
{
    reject();
}

void CDlgSense::on_btnReTry_clicked()
{
    accept();
}

// Escape takes the same path as OK; other keys go to the base dialog.
void CDlgSense::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnOK_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

// A click has already toggled the box, so this and the handlers below tick it again, keeping the
// tick as a sign of presence. setChecked doesn't emit clicked, so the handler isn't re-entered.
void CDlgSense::on_rBtn1_clicked()
{
    ui->rBtn1->setChecked(true);
}

void CDlgSense::on_rBtn2_clicked()
{
    ui->rBtn2->setChecked(true);
}

void CDlgSense::on_rBtn3_clicked()
{
    ui->rBtn3->setChecked(true);
}

void CDlgSense::on_rBtn4_clicked()
{
    ui->rBtn4->setChecked(true);
}

void CDlgSense::on_rBtn5_clicked()
{
    ui->rBtn5->setChecked(true);
}

void CDlgSense::on_rBtn6_clicked()
{
    ui->rBtn6->setChecked(true);
}

void CDlgSense::on_rBtn7_clicked()
{
    ui->rBtn7->setChecked(true);
}

void CDlgSense::on_rBtn8_clicked()
{
    ui->rBtn8->setChecked(true);
}

void CDlgSense::on_rBtn9_clicked()
{
    ui->rBtn9->setChecked(true);
}

void CDlgSense::on_rBtn10_clicked()
{
    ui->rBtn10->setChecked(true);
}

void CDlgSense::on_rBtn11_clicked()
{
    ui->rBtn11->setChecked(true);
}

void CDlgSense::on_rBtn12_clicked()
{
    ui->rBtn12->setChecked(true);
}

void CDlgSense::on_rBtn13_clicked()
{
    ui->rBtn13->setChecked(true);
}

void CDlgSense::on_rBtn14_clicked()
{
    ui->rBtn14->setChecked(true);
}

void CDlgSense::on_rBtn15_clicked()
{
    ui->rBtn15->setChecked(true);
}

void CDlgSense::on_rBtn16_clicked()
{
    ui->rBtn16->setChecked(true);
}

// The pressure boxes are restored the same way. Absent ones are disabled and can't be clicked, so
// no handler ticks a missing sensor.
void CDlgSense::on_rBtnYouYa1_clicked()
{
    ui->rBtnYouYa1->setChecked(true);
}

void CDlgSense::on_rBtnYouYa2_clicked()
{
    ui->rBtnYouYa2->setChecked(true);
}

void CDlgSense::on_rBtnDingYa1_clicked()
{
    ui->rBtnDingYa1->setChecked(true);
}

void CDlgSense::on_rBtnDingYa2_clicked()
{
    ui->rBtnDingYa2->setChecked(true);
}
