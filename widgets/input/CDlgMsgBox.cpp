/*
 * Shows one text with an OK key and beeps while it is being built, before it is run. With a mode
 * of 1 or more it also polls its slot and may close without a key.
 */
#include "CDlgMsgBox.h"

#include "ui_CDlgMsgBox.h"

#include "CInputServices.h"

#include <QTimer>

CDlgMsgBox::CDlgMsgBox(QString text, int slot, int mode, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExpIndex(slot), m_nMode(mode), m_pTimer(nullptr), ui(new Ui::CDlgMsgBox)
{
    ui->setupUi(this);
    // Notices carry names, numbers and texts from files and peers: never markup.
    ui->labelMsg->setTextFormat(Qt::PlainText);
    ui->labelMsg->setText(text);

    QFont font(QStringLiteral("yaheikr"), 25);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    setFont(font);

    // Only a test that exists and has its sound switched off silences the notice.
    const CInputServices::SlotState state = CInputServices::Slot(slot);
    if (!(state.bPresent && !state.bSoundOn))
        CInputServices::Beep(3000, 100);

    if (m_nMode >= 1) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &CDlgMsgBox::UpdateTime);
        m_pTimer->start(700);
    }

    adjustSize();
    setFixedSize(size());
}

CDlgMsgBox::~CDlgMsgBox()
{
    delete ui;
}

QString CDlgMsgBox::ModalText() const
{
    return ui->labelMsg->text();
}

// Mode 1 stays open while the battery value is 0, mode 2 while it is 1; any other value closes the
// box. Higher modes stay as long as the test is present. An empty slot closes the box in each
// polling mode.
void CDlgMsgBox::UpdateTime()
{
    const CInputServices::SlotState state = CInputServices::Slot(m_nExpIndex);
    if (state.bPresent) {
        if (m_nMode == 1 && state.nBattery == 0)
            return;
        if (m_nMode == 2 && state.nBattery == 1)
            return;
        if (m_nMode != 1 && m_nMode != 2)
            return;
    }
    if (m_pTimer)
        m_pTimer->stop();
    accept();
}

// Gives the same result as closing by itself, so the caller cannot tell the two apart.
void CDlgMsgBox::on_BtnOK_clicked()
{
    accept();
}
