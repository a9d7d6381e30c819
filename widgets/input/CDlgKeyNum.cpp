/*
 * Runs a numeric keypad for one value and returns it as a number in m_fValue and as text in
 * m_strText. Digits go through InsertData, which handles the first key and the limit on decimals,
 * while the dot, sign and back keys rewrite the whole text. Ranges are not enforced during typing:
 * OK completes, converts and checks the text, and a refusal leaves the pad open. Limits come from
 * the constructor and can be changed with SetLimit and SetMinMaxValue before the pad runs.
 */
#include "CDlgKeyNum.h"

#include "ui_CDlgKeyNum.h"

#include "CDlgMsgBox.h"
#include "CInputServices.h"
#include "CPadPlacement.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// Shared by the edit's maximum length, the cut of the initial text, the sign key and the width
// rule in EditWidth, which must agree.
const int kMaxChars = 8;
}

CDlgKeyNum::CDlgKeyNum(QString name, QString text, QPoint point, float min, float max, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_fValue(0.0f),
      m_bNegative(false), m_bFirstKey(false), m_nDecimal(3), ui(new Ui::CDlgKeyNum), m_fMax(max), m_fMin(min)
{
    ui->setupUi(this);
    m_strName = name;
    setWindowTitle(name);

    setFont(CInputServices::DisplayFont(1));
    const QFont keyFont = CInputServices::DisplayFont(2);
    for (QPushButton* key :
         {ui->Btn0, ui->Btn1, ui->Btn2, ui->Btn3, ui->Btn4, ui->Btn5, ui->Btn6, ui->Btn7, ui->Btn8, ui->Btn9,
          ui->BtnDot, ui->BtnSign, ui->BtnBack, ui->BtnClear, ui->BtnCancle, ui->BtnOK}) {
        key->setFont(keyFont);
        // A touched key must not take the focus: the edit would drop the
        // selection that tells the first key to replace the initial text.
        key->setFocusPolicy(Qt::NoFocus);
    }

    // Fix the size before the field name goes on the label, so that a long name
    // does not widen the pad.
    adjustSize();
    // The placement below needs the final size, so the size is settled before the position is
    // worked out.
    setFixedSize(size());
    const QRect screen = CPadPlacement::Screen();
    const QPoint topLeft = CPadPlacement::TopLeft(point, screen.size(), size());
    CPadPlacement::Place(this, QRect(topLeft, size()));

    ui->label->setTextFormat(Qt::PlainText);
    ui->label->setText(tr("输入%1的值为：").arg(name.trimmed()));
    // The prompt gets the width it needs beside an edit that still shows its
    // eight characters; a long field name's prompt is cut at the pad's edge
    // instead of widening the pad.
    const QMargins margins = layout()->contentsMargins();
    const int room =
        width() - margins.left() - margins.right() - ui->horizontalLayout->spacing() - EditWidth();
    ui->label->setSizePolicy(QSizePolicy::Fixed, ui->label->sizePolicy().verticalPolicy());
    // The prompt takes its natural width up to the free room: with 120 pixels free, a prompt of 90
    // stays at 90 and one of 200 is held to 120.
    ui->label->setFixedWidth(qBound(0, ui->label->sizeHint().width(), room));

    ui->EditValue->setMaxLength(kMaxChars);
    // A longer initial text is cut to eight characters: "1234.56789" shows as "1234.567".
    ui->EditValue->setText(text.left(kMaxChars));
    ui->EditValue->selectAll();
    // Set after the initial text is in place: the first digit or sign key replaces that text,
    // while dot and back edit it.
    m_bFirstKey = true;

    adjustSize();
    setFixedSize(size());
}

CDlgKeyNum::~CDlgKeyNum()
{
    delete ui;
}

// Computes the width the style needs for eight digits plus margins and frame. The constructor
// subtracts it from the pad's width to find the room for the prompt.
int CDlgKeyNum::EditWidth() const
{
    // The edit's own size rule, for the longest text it takes.
    const QLineEdit* edit = ui->EditValue;
    const QMargins text = edit->textMargins();
    const int chars = edit->fontMetrics().horizontalAdvance(QString(kMaxChars, QLatin1Char('0')));
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    // Two pixels of the edit's inner margin on each side, as it lays out its text.
    const QSize contents(chars + 4 + text.left() + text.right(), edit->sizeHint().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

// Without this call the pad allows three decimals and refuses negative results, whatever the range
// says. A field with a range of -10 to 10 therefore needs negative set to true, or -5 is refused
// at OK.
void CDlgKeyNum::SetLimit(bool negative, int decimal)
{
    m_bNegative = negative;
    ui->BtnSign->setEnabled(negative);
    m_nDecimal = decimal;
    ui->BtnDot->setEnabled(decimal > 0);
}

// Equal limits switch the range check in OK off.
void CDlgKeyNum::SetMinMaxValue(float min, float max)
{
    m_fMin = min;
    m_fMax = max;
}

QString CDlgKeyNum::ModalText() const
{
    return ui->label->text();
}

void CDlgKeyNum::InsertData(QString text)
{
    if (m_bFirstKey) {
        ui->EditValue->clear();
        m_bFirstKey = false;
    }
    // The part from the point on includes the point itself, so its length passes m_nDecimal once
    // all decimals are there. With 3 decimals, "1.23" (length 3) takes another digit and "1.234"
    // (length 4) takes none.
    const QString current = ui->EditValue->text().trimmed();
    const int point = current.indexOf(QLatin1Char('.'));
    if (point >= 0 && current.mid(point).length() > m_nDecimal)
        return;
    ui->EditValue->insert(text);
}

void CDlgKeyNum::on_Btn0_clicked()
{
    InsertData(QStringLiteral("0"));
}
void CDlgKeyNum::on_Btn1_clicked()
{
    InsertData(QStringLiteral("1"));
}
void CDlgKeyNum::on_Btn2_clicked()
{
    InsertData(QStringLiteral("2"));
}
void CDlgKeyNum::on_Btn3_clicked()
{
    InsertData(QStringLiteral("3"));
}
void CDlgKeyNum::on_Btn4_clicked()
{
    InsertData(QStringLiteral("4"));
}
void CDlgKeyNum::on_Btn5_clicked()
{
    InsertData(QStringLiteral("5"));
}
void CDlgKeyNum::on_Btn6_clicked()
{
    InsertData(QStringLiteral("6"));
}
void CDlgKeyNum::on_Btn7_clicked()
{
    InsertData(QStringLiteral("7"));
}
void CDlgKeyNum::on_Btn8_clicked()
{
    InsertData(QStringLiteral("8"));
}
void CDlgKeyNum::on_Btn9_clicked()
{
    InsertData(QStringLiteral("9"));
}

// Keeps the initial text even as the first key: "12" becomes "12.", and the next digit is appended
// because the flag is cleared. A second point is ignored.
void CDlgKeyNum::on_BtnDot_clicked()
{
    m_strText = ui->EditValue->text().trimmed();
    if (!m_strText.contains(QLatin1Char('.'))) {
        m_strText += QLatin1Char('.');
        ui->EditValue->setText(m_strText);
    }
    m_bFirstKey = false;
}

// Toggles a leading minus: "12" becomes "-12" and then "12" again. As the first key it drops the
// initial text and leaves a lone "-".
void CDlgKeyNum::on_BtnSign_clicked()
{
    if (m_bFirstKey) {
        ui->EditValue->clear();
        m_bFirstKey = false;
    }
    m_strText = ui->EditValue->text().trimmed();
    if (!m_strText.contains(QLatin1Char('-')))
        m_strText.prepend(QLatin1Char('-'));
    else
        m_strText.remove(0, 1);
    ui->EditValue->setText(m_strText.left(kMaxChars));
    m_bFirstKey = false;
}

// As the first key it shortens the initial text instead of replacing it: "12" becomes "1", and
// further digits are added to that.
void CDlgKeyNum::on_BtnBack_clicked()
{
    m_strText = ui->EditValue->text().trimmed();
    m_strText.chop(1);
    ui->EditValue->setText(m_strText);
    m_bFirstKey = false;
}

void CDlgKeyNum::on_BtnClear_clicked()
{
    m_strText.clear();
    ui->EditValue->clear();
    m_bFirstKey = false;
}

void CDlgKeyNum::on_BtnCancle_clicked()
{
    reject();
}

void CDlgKeyNum::Refuse(const QString& message)
{
    CDlgMsgBox box(message, 0, 0, nullptr);
    box.exec();
}

void CDlgKeyNum::on_BtnOK_clicked()
{
    m_strText = ui->EditValue->text().trimmed();
    if (m_strText.isEmpty()) {
        Refuse(tr("输入为空，请重新输入！"));
        return;
    }
    // Completes a bare point, so m_strText reaches the caller with a leading zero: ".5" becomes
    // "0.5" and "-.5" becomes "-0.5".
    if (m_strText.startsWith(QLatin1Char('.')))
        m_strText.prepend(QLatin1Char('0'));
    if (m_strText.startsWith(QLatin1String("-.")))
        m_strText.insert(1, QLatin1Char('0'));

    bool ok = false;
    // Text that is no number, such as a lone "-", counts as 0 and still goes through the checks
    // below: a range from 1 refuses it.
    m_fValue = m_strText.toFloat(&ok);
    if (!ok)
        m_fValue = 0.0f;

    // Both limits are themselves allowed: with 0 to 255, 255 passes and 256 is refused.
    if (m_fMin != m_fMax && (m_fValue < m_fMin || m_fValue > m_fMax)) {
        Refuse(tr("%1的数值范围有误，请输入%2到%3之间的数!")
                   .arg(m_strName, QString::number(double(m_fMin), 'g', 6),
                        QString::number(double(m_fMax), 'g', 6)));
        return;
    }
    if (!m_bNegative && m_fValue < 0.0f) {
        Refuse(tr("不能输入负数，请重新输入！"));
        return;
    }
    // With different limits the first check has already refused a value above the maximum, so this
    // one matters when the limits are equal. With both at 0, 99999 passes and 100000 is refused.
    if (m_fValue > m_fMax && (m_fValue > 99999.0f || (m_bNegative && m_fValue < -99999.0f))) {
        Refuse(tr("输入的数值范围有误，请重新输入！"));
        return;
    }
    accept();
}
