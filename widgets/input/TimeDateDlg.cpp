/*
 * Turns touch keys into edits of one date-time field. Digit keys post key events to the field, the
 * step keys move its current section, and OnOK() copies the field's value into m_dateTime before
 * it accepts. Typed digits therefore live in the field alone until then, and getDateTime() after a
 * rejected close does not show them.
 */
#include "TimeDateDlg.h"

#include "ui_TimeDateDlg.h"

#include "CClock.h"
#include "CInputServices.h"
#include "CPadPlacement.h"

#include <QCoreApplication>
#include <QKeyEvent>

TimeDateDlg::TimeDateDlg(QWidget* parent, int mode)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nMode(mode), m_dateTime(ZevNow()), ui(new Ui::TimeDateDlg)
{
    ui->setupUi(this);
    const QRect screen = CPadPlacement::Screen();
    setGeometry(QRect(0, 0, screen.width(), screen.height()));

    ui->lbTitle->setText(mode == 1 ? tr("设置日期") : tr("设置时间"));

    MyTDEdit* field = ui->dateTimeEdit;
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setFixedHeight(60);
    field->setDisplayFormat(mode == 1 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Set before the value, so the field brings a start value outside the range to the nearer end;
    // m_dateTime keeps the unbounded value until OnOK().
    field->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
                            QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59)));
    field->setSelectedSection(QDateTimeEdit::NoSection);
    field->setDateTime(m_dateTime);

    ui->BtnOK->setFixedHeight(80);
    ui->BtnCancel->setFixedHeight(80);
    setFont(CInputServices::DisplayFont(1));
    const QFont keyFont = CInputServices::DisplayFont(2);
    QPushButton* const digits[10] = {ui->Btn0, ui->Btn1, ui->Btn2, ui->Btn3, ui->Btn4,
                                     ui->Btn5, ui->Btn6, ui->Btn7, ui->Btn8, ui->Btn9};
    for (QPushButton* key : {ui->BtnOK, ui->BtnCancel, ui->BtnLeft, ui->BtnRight})
        key->setFont(keyFont);
    for (QPushButton* key : digits) {
        key->setFont(keyFont);
        // Digit and step keys act when the finger comes down; OK and cancel wait for the full
        // click, so sliding off them before lifting calls them off.
        connect(key, &QPushButton::pressed, this, &TimeDateDlg::OnInsertData);
    }
    // The field keeps the focus: the digit keys type into it.
    for (QPushButton* key : findChildren<QPushButton*>())
        key->setFocusPolicy(Qt::NoFocus);

    connect(ui->BtnLeft, &QPushButton::pressed, this, &TimeDateDlg::OnLeft);
    connect(ui->BtnRight, &QPushButton::pressed, this, &TimeDateDlg::OnRight);
    connect(ui->BtnOK, &QPushButton::clicked, this, &TimeDateDlg::OnOK);
    connect(ui->BtnCancel, &QPushButton::clicked, this, &TimeDateDlg::reject);
    ui->BtnCurTime->hide();
    connect(ui->BtnCurTime, &QPushButton::clicked, this, &TimeDateDlg::OnCurTime);
    // The focus goes to the dialog, not to the field, so OnInsertData() may have to focus the
    // field for the first digit.
    setFocus();
}

TimeDateDlg::~TimeDateDlg()
{
    delete ui;
}

MyTDEdit* TimeDateDlg::Field() const
{
    return ui->dateTimeEdit;
}

QString TimeDateDlg::ModalText() const
{
    return ui->lbTitle->text();
}

void TimeDateDlg::setDateTime(QDateTime dateTime)
{
    m_dateTime = dateTime;
    ui->dateTimeEdit->setDateTime(dateTime);
}

QDateTime TimeDateDlg::getDateTime() const
{
    return m_dateTime;
}

void TimeDateDlg::OnInsertData()
{
    // The position in this array is the digit itself; a call from another sender matches nothing
    // and does nothing.
    QPushButton* const digits[10] = {ui->Btn0, ui->Btn1, ui->Btn2, ui->Btn3, ui->Btn4,
                                     ui->Btn5, ui->Btn6, ui->Btn7, ui->Btn8, ui->Btn9};
    for (int n = 0; n < 10; ++n) {
        if (sender() != digits[n])
            continue;
        // Focusing the field selects its first part; the digit belongs to the
        // part the user touched or stepped to, so that one is put back.
        MyTDEdit* field = ui->dateTimeEdit;
        if (!field->hasFocus()) {
            // Read before setFocus(), which would change it.
            const int section = field->currentSectionIndex();
            field->setFocus();
            field->setCurrentSectionIndex(section);
            field->setSelectedSection(field->currentSection());
        }
        // For n = 7 this gives the text "7" and Qt::Key_7. The event queue takes ownership of the
        // event and delivers it after this slot has returned.
        const QChar digit(char('0' + n));
        QCoreApplication::postEvent(
            field, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + n, Qt::NoModifier, QString(digit)));
        return;
    }
}

void TimeDateDlg::OnLeft()
{
    MyTDEdit* field = ui->dateTimeEdit;
    const int index = field->currentSectionIndex();
    if (index > 0) {
        field->setCurrentSectionIndex(index - 1);
        field->setSelectedSection(field->currentSection());
    }
}

void TimeDateDlg::OnRight()
{
    MyTDEdit* field = ui->dateTimeEdit;
    const int index = field->currentSectionIndex();
    // On the last part the index stays, but the part is selected again.
    if (index < field->sectionCount() - 1)
        field->setCurrentSectionIndex(index + 1);
    field->setSelectedSection(field->currentSection());
}

void TimeDateDlg::OnOK()
{
    // Leaves the part being typed before the value is read: from index 2 of three parts the steps
    // go 2, 1, 2, and from index 0, where OnLeft() does nothing, they go 0, 0, 1.
    OnLeft();
    OnRight();
    m_dateTime = ui->dateTimeEdit->dateTime();
    accept();
}

void TimeDateDlg::OnCurTime()
{
    // Changes m_dateTime at once, without waiting for OnOK().
    setDateTime(ZevNow());
}
