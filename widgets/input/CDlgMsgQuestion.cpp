/*
 * Asks a question and closes on a key or when a count-down runs out. The constructor builds a
 * plain OK and Cancel box; SetType() may then change its kind, texts and keys, and SetStartTimer()
 * starts the one-second ticks that UpdateTime() handles. Kind 3 does not close at zero but watches
 * the slot's upload state on each tick. The key handlers set m_nResult before closing, and OK may
 * first open a second box of this same class.
 */
#include "CDlgMsgQuestion.h"

#include "ui_CDlgMsgQuestion.h"

#include "CInputServices.h"
#include "CPadPlacement.h"

#include <QTimer>

namespace {
// Upload word of a test whose upload thread is still sending.
const int kUploadSending = 322;
} // namespace

CDlgMsgQuestion::CDlgMsgQuestion(int slot, QString text, bool compact, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExpIndex(slot), m_nResult(-1), m_nType(0), m_nTime(0), m_bConfirm(false), m_pTimer(nullptr),
      ui(new Ui::CDlgMsgQuestion), m_strText(text), m_bCompact(compact), m_bBuilt(false)
{
    ui->setupUi(this);
    // Questions carry names and texts from files and peers: never markup.
    ui->LBShow->setTextFormat(Qt::PlainText);
    ui->LBShow->setText(text);

    SetType(0, tr("消息"), text, tr("确定"), tr("取消"), QString());

    setFont(CInputServices::DisplayFont(3));
    const QFont keyFont = CInputServices::DisplayFont(2);
    const int button = CInputServices::ButtonSize();
    for (QPushButton* key : {ui->BtnOK, ui->BtnOK2, ui->BtnCancle}) {
        key->setFont(keyFont);
        key->setFixedHeight(button);
        key->setFixedWidth(3 * button);
    }

    // On a 1000 by 600 screen the box is 500 by 120 at (250, 120), centred across, and the keys
    // are 2 button sizes wide instead of 3.
    if (compact) {
        const QRect screen = CPadPlacement::Screen();
        const int width = screen.width();
        const int height = screen.height();
        setFixedHeight(height / 5);
        setFixedWidth(width / 2);
        move(width / 4, height / 5);
        for (QPushButton* key : {ui->BtnOK, ui->BtnOK2, ui->BtnCancle})
            key->setFixedWidth(2 * button);
    }

    // Unlike the notice, a question beeps only for a test that exists and wants sound.
    const CInputServices::SlotState state = CInputServices::Slot(slot);
    if (slot >= 0 && state.bPresent && state.bSoundOn)
        CInputServices::Beep(3000, 100);

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgMsgQuestion::UpdateTime);

    // The SetType() call above ran with this false and skipped the fitting, because fonts and key
    // sizes were not set yet.
    m_bBuilt = true;
    FitToContents();
}

void CDlgMsgQuestion::FitToContents()
{
    // A compact box keeps the size it was given; any other box fits what it shows,
    // also after a later SetType changed its text or keys.
    if (m_bCompact)
        return;
    // The last setFixedSize() pinned both limits; they must be lifted and the layout brought up to
    // date before adjustSize() can find a new size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    adjustSize();
    setFixedSize(size());
}

CDlgMsgQuestion::~CDlgMsgQuestion()
{
    delete ui;
}

QString CDlgMsgQuestion::ModalText() const
{
    return ui->LBShow->text();
}

// A blank title keeps the old one, while a blank text hides the label and a blank key text hides
// that key. A text given in a later call shows them again.
void CDlgMsgQuestion::SetType(int kind, QString title, QString text, QString okText, QString cancelText,
                              QString ok2Text)
{
    m_nType = kind;
    if (!title.trimmed().isEmpty())
        setWindowTitle(title);
    if (text.trimmed().isEmpty()) {
        ui->LBShow->hide();
    } else {
        ui->LBShow->setText(text);
        ui->LBShow->show();
    }
    const struct
    {
        QPushButton* key;
        const QString& text;
    } keys[] = {{ui->BtnOK, okText}, {ui->BtnCancle, cancelText}, {ui->BtnOK2, ok2Text}};
    for (const auto& k : keys) {
        if (k.text.trimmed().isEmpty()) {
            k.key->hide();
        } else {
            k.key->setText(k.text);
            k.key->show();
        }
    }
    // With three keys the spacers give up their room. The layout must be invalidated for a changed
    // spacer to take effect.
    if (!okText.trimmed().isEmpty() && !cancelText.trimmed().isEmpty() && !ok2Text.trimmed().isEmpty()) {
        for (QSpacerItem* spacer : {ui->horizontalSpacer, ui->horizontalSpacer_2})
            spacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        ui->horizontalLayout->invalidate();
    }
    if (m_bBuilt)
        FitToContents();
}

void CDlgMsgQuestion::SetAlign(Qt::Alignment alignment)
{
    ui->LBShow->setAlignment(alignment);
}

void CDlgMsgQuestion::SetStartTimer(int seconds, bool keepCancel, bool confirm)
{
    m_nTime = seconds;
    m_bConfirm = confirm;
    if (!keepCancel)
        ui->BtnCancle->hide();
    m_pTimer->start(1000);
    // This reads the kind set earlier, so SetType() with kind 3 must come before SetStartTimer()
    // for the keys to be locked during the wait.
    if (m_nType == 3) {
        ui->BtnOK->setEnabled(false);
        ui->BtnCancle->setEnabled(false);
    }
}

// An empty slot counts as finished, so kind 3 does not wait for a test that is gone.
bool CDlgMsgQuestion::UploadStillSending() const
{
    const CInputServices::SlotState state = CInputServices::Slot(m_nExpIndex);
    return state.bPresent && state.nUploadWord == kUploadSending;
}

void CDlgMsgQuestion::UpdateTime()
{
    --m_nTime;

    // isHidden, not isVisible: the count-down runs before the box is shown too.
    QPushButton* key = !ui->BtnOK->isHidden() ? ui->BtnOK : (!ui->BtnOK2->isHidden() ? ui->BtnOK2 : nullptr);
    // The old count is cut at the bracket before the new one is added: 确定(5) becomes 确定(4). A
    // start value of 5 shows 4 after one second and accepts on the fifth tick.
    if (key) {
        QString caption = key->text();
        const int open = caption.indexOf(QLatin1Char('('));
        if (open > 0)
            caption = caption.left(open);
        key->setText(QStringLiteral("%1(%2)").arg(caption).arg(m_nTime));
    }

    if (m_nTime < 1) {
        // Kind 3 only unlocks its keys at zero and goes on ticking, so the end of the upload is
        // still noticed. With the count put back to 0, the next tick makes it -1 and comes here
        // again, which wipes the (-1) just written to the caption.
        if (m_nType == 3) {
            m_nTime = 0;
            ui->BtnOK->setText(tr("确定"));
            ui->BtnOK->setEnabled(true);
            ui->BtnCancle->setEnabled(true);
        } else {
            m_pTimer->stop();
            accept();
            return;
        }
    }

    // This can happen before the count reaches zero and then unlocks the keys early; the box stays
    // open until a key is pressed.
    if (m_nType == 3 && !UploadStillSending()) {
        m_pTimer->stop();
        ui->BtnCancle->setEnabled(true);
        ui->BtnOK->setEnabled(true);
        ui->BtnOK->setText(tr("确定"));
        ui->LBShow->setText(tr("GPRS数据结束包已经发送成功，可以关闭实验或者主机了"));
        ui->LBShow->show();
    }
}

void CDlgMsgQuestion::on_BtnOK_clicked()
{
    m_nResult = 1;
    if (m_bConfirm) {
        m_pTimer->stop();
        const QString text =
            tr("警告：本次预热未达到指定的时间！如若取消会影响到数据的准确性，确定要取消本次预热吗?");
        // The warning's cancel text sits on the second OK key, so both answers accept; m_nResult,
        // not the return of exec(), tells them apart.
        CDlgMsgQuestion warn(m_nExpIndex, text, false, nullptr);
        warn.SetType(0, tr("消息"), text, tr("确定"), QString(), tr("取消"));
        warn.exec();
        if (warn.m_nResult == 2) {
            // Without an argument start() keeps the 1000 ms interval, and m_nTime goes on from
            // where it stopped.
            m_pTimer->start();
            return;
        }
    }
    // Leaving while the upload is still sending needs a second consent; any answer but OK keeps
    // this box open.
    if (m_nExpIndex >= 0 && m_nType == 3 && UploadStillSending()) {
        const QString text = tr("GPRS结束包还没有发送成功，确定要退出等待么？");
        CDlgMsgQuestion ask(m_nExpIndex, text, false, nullptr);
        ask.SetType(0, tr("消息"), text, tr("确定"), tr("取消"), QString());
        if (ask.exec() != 1)
            return;
    }
    m_pTimer->stop();
    accept();
}

void CDlgMsgQuestion::on_BtnCancle_clicked()
{
    m_nResult = 0;
    m_pTimer->stop();
    reject();
}

// Accepts just as OK does, so a caller that offers this key must read m_nResult to know which was
// pressed.
void CDlgMsgQuestion::on_BtnOK2_clicked()
{
    m_nResult = 2;
    m_pTimer->stop();
    accept();
}
