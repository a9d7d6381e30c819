/*
 * Shows a wait until the shown test leaves its busy states or the time runs out. SetText() resets
 * the counters and starts the timer; nothing else in this class starts it, so without that call
 * the wait does not end by itself. Each tick in UpdateTime() accepts, gives up or moves the bar
 * on.
 */
#include "CDlgProcess.h"

#include "ui_CDlgProcess.h"

#include "CInputServices.h"

#include <QTimer>

namespace {
const int kTickMs = 200;
// The wait gives up once this many milliseconds of ticks have passed.
const int kGiveUpMs = 74999;
const int kBarMax = 5;
// Busy values of the state words the wait follows.
const int kLinkNetworking = 274;
const int kSenseDetecting = 353;
const int kSenseOpening = 355;
} // namespace

CDlgProcess::CDlgProcess(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_pTimer(nullptr), m_nValue(0), m_bActive(false), m_nCount(0), m_bBtnShow(false),
      ui(new Ui::CDlgProcess)
{
    ui->setupUi(this);
    setFont(CInputServices::DisplayFont(1));
    ui->pBar->setStyleSheet(QStringLiteral("QProgressBar::chunk {height:7px;margin:0.1px;}"));
    ui->pBar->setRange(0, kBarMax);
    ui->pBar->setValue(0);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgProcess::UpdateTime);
    ui->btnCancel->hide();
}

CDlgProcess::~CDlgProcess()
{
    delete ui;
}

int CDlgProcess::exec()
{
    return RunModal();
}

QString CDlgProcess::ModalText() const
{
    return ui->lbShow->text();
}

int CDlgProcess::BarValue() const
{
    return ui->pBar->value();
}

bool CDlgProcess::IsBarHidden() const
{
    return ui->pBar->isHidden();
}

void CDlgProcess::SetText(QString text, bool hideBar)
{
    ui->lbShow->setText(text);
    m_nValue = 0;
    ui->pBar->setValue(0);
    m_pTimer->start(kTickMs);
    m_nCount = 0;
    ui->pBar->setVisible(!hideBar);
}

void CDlgProcess::Close()
{
    m_pTimer->stop();
    ui->pBar->setValue(kBarMax);
    m_bActive = false;
    hide();
    accept();
}

void CDlgProcess::SetBtnShow(bool show)
{
    m_bBtnShow = show;
    ui->btnCancel->setVisible(show);
}

void CDlgProcess::UpdateTime()
{
    const CInputServices::SlotState state = CInputServices::Slot(CInputServices::ShownTest());
    // Tested before the time limit, so work that is done by the last tick still accepts. The slot
    // is read anew on each tick, for the test shown at that moment.
    if (state.nLinkWord != kLinkNetworking && state.nSenseWord != kSenseDetecting &&
        state.nSenseWord != kSenseOpening) {
        m_pTimer->stop();
        ui->pBar->setValue(kBarMax);
        m_bActive = false;
        accept();
        return;
    }
    // After 374 waiting ticks the product is 74800 and the wait goes on; after 375 it is 75000 and
    // this tick gives up.
    if (m_nCount * kTickMs > kGiveUpMs) {
        m_pTimer->stop();
        ui->pBar->setValue(kBarMax);
        m_bActive = false;
        // The base version is named because this class's own reject() does nothing.
        CModalDialog::reject();
        return;
    }
    m_bActive = true;
    ui->pBar->setValue(m_nValue);
    // The bar runs from 0 to 5 and back to 0, one round in six ticks or 1.2 s.
    m_nValue = m_nValue >= kBarMax ? 0 : m_nValue + 1;
    ++m_nCount;
}

void CDlgProcess::reject() {}

void CDlgProcess::on_btnCancel_clicked() {}
