/*
 * Builds a text from on-screen keys, with the edit field as the working copy: a key that types or
 * deletes reads the field, changes the text and writes it back. The label of a key is also the
 * character it types, so switching case only relabels the letters. Judge guards each append, while
 * the OK key trims and checks the whole text again before it accepts. m_strValue is therefore the
 * final result only after an accepted close.
 */
#include "CDlgLinkPsd.h"

#include "ui_CDlgLinkPsd.h"

CDlgLinkPsd::CDlgLinkPsd(QString text, QString name, int maxLen, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nTitleMode(0), m_nMaxLen(maxLen), ui(new Ui::CDlgLinkPsd)
{
    ui->setupUi(this);
    const QFont font(QStringLiteral("yaheikr"), 23, QFont::Normal);
    setFont(font);
    // A network name is foreign text; as plain text, any markup in it is shown literally.
    ui->lbShow->setTextFormat(Qt::PlainText);
    ui->lbShow->setText(tr("输入网络%1的密码：").arg(name));
    ui->EditValue->setText(text);
    setWindowState(windowState() | Qt::WindowFullScreen);
    // Set on each key as well, since a font given to a button in the form would win over the
    // inherited one.
    for (QPushButton* key : findChildren<QPushButton*>())
        key->setFont(font);
    ui->lbMsg->setFont(font);
    // The keyboard opens in lower case.
    on_BtnChar_clicked();
}

CDlgLinkPsd::~CDlgLinkPsd()
{
    // No copy of the password stays behind in the keyboard once the caller is done.
    m_strValue.fill(QLatin1Char(' '));
    ui->EditValue->clear();
    delete ui;
}

QString CDlgLinkPsd::ModalText() const
{
    return ui->lbShow->text();
}

void CDlgLinkPsd::init()
{
    if (m_nTitleMode == 1)
        ui->lbShow->setText(tr("请输入保存文件的名称:"));
}

int CDlgLinkPsd::Judge(QString text)
{
    // Asks whether one more character fits: with a maximum of 8, a text of 7 passes and one of 8
    // does not. On 0 the message line stays as it was.
    if (text.length() < m_nMaxLen) {
        ui->lbMsg->hide();
        return 1;
    }
    return 0;
}

QPushButton* CDlgLinkPsd::LetterKey(int index) const
{
    // Relies on the form's object names: index 0 finds BtnA and index 25 finds BtnZ. Renaming a
    // letter key there would make this return null, which on_BtnChar_clicked dereferences.
    return findChild<QPushButton*>(QStringLiteral("Btn") + QChar('A' + index));
}

void CDlgLinkPsd::AppendKey(QPushButton* key)
{
    // Read afresh because the field may hold the initial text, which m_strValue has not seen yet.
    m_strValue = ui->EditValue->text();
    if (!Judge(m_strValue))
        return;
    m_strValue += key->text();
    ui->EditValue->setText(m_strValue);
}

// Defines one slot per key, named on_<key>_clicked so that setupUi connects it by object name. A
// new key needs its line here, its declaration in the header and a button of that name.
#define LINKPSD_KEY(K)                                                                                       \
    void CDlgLinkPsd::on_##K##_clicked()                                                                     \
    {                                                                                                        \
        AppendKey(ui->K);                                                                                    \
    }
LINKPSD_KEY(BtnA)
LINKPSD_KEY(BtnB)
LINKPSD_KEY(BtnC)
LINKPSD_KEY(BtnD)
LINKPSD_KEY(BtnE)
LINKPSD_KEY(BtnF)
LINKPSD_KEY(BtnG)
LINKPSD_KEY(BtnH)
LINKPSD_KEY(BtnI)
LINKPSD_KEY(BtnJ)
LINKPSD_KEY(BtnK)
LINKPSD_KEY(BtnL)
LINKPSD_KEY(BtnM)
LINKPSD_KEY(BtnN)
LINKPSD_KEY(BtnO)
LINKPSD_KEY(BtnP)
LINKPSD_KEY(BtnQ)
LINKPSD_KEY(BtnR)
LINKPSD_KEY(BtnS)
LINKPSD_KEY(BtnT)
LINKPSD_KEY(BtnU)
LINKPSD_KEY(BtnV)
LINKPSD_KEY(BtnW)
LINKPSD_KEY(BtnX)
LINKPSD_KEY(BtnY)
LINKPSD_KEY(BtnZ)
LINKPSD_KEY(Btn0)
LINKPSD_KEY(Btn1)
LINKPSD_KEY(Btn2)
LINKPSD_KEY(Btn3)
LINKPSD_KEY(Btn4)
LINKPSD_KEY(Btn5)
LINKPSD_KEY(Btn6)
LINKPSD_KEY(Btn7)
LINKPSD_KEY(Btn8)
LINKPSD_KEY(Btn9)
LINKPSD_KEY(BtnS1)
LINKPSD_KEY(BtnS2)
LINKPSD_KEY(BtnS3)
LINKPSD_KEY(BtnS4)
LINKPSD_KEY(BtnS5)
LINKPSD_KEY(BtnS6)
LINKPSD_KEY(BtnS7)
LINKPSD_KEY(BtnS8)
#undef LINKPSD_KEY

void CDlgLinkPsd::on_BtnNull_clicked()
{
    m_strValue = ui->EditValue->text();
    if (!Judge(m_strValue))
        return;
    // The space is written out rather than taken from the key's label.
    m_strValue += QLatin1Char(' ');
    ui->EditValue->setText(m_strValue);
    ui->lbMsg->hide();
}

void CDlgLinkPsd::on_BtnChar_clicked()
{
    // The toggle names the case it switches to; the letters show the other one.
    const bool toUpper = ui->BtnChar->text() == tr("大写");
    for (int i = 0; i < 26; ++i)
        LetterKey(i)->setText(QString(QChar((toUpper ? 'A' : 'a') + i)));
    // This label is the only record of the current case, so it must change together with the
    // letters.
    ui->BtnChar->setText(toUpper ? tr("小写") : tr("大写"));
}

void CDlgLinkPsd::on_BtnBack_clicked()
{
    m_strValue = ui->EditValue->text();
    // On an empty text this changes nothing.
    m_strValue.chop(1);
    ui->EditValue->setText(m_strValue);
}

void CDlgLinkPsd::on_BtnClear_clicked()
{
    m_strValue.clear();
    ui->EditValue->clear();
    ui->lbMsg->hide();
}

void CDlgLinkPsd::on_BtnCancle_clicked()
{
    reject();
}

void CDlgLinkPsd::ShowMessage(const QString& text)
{
    ui->lbMsg->setText(text);
    ui->lbMsg->show();
}

void CDlgLinkPsd::on_BtnOK_clicked()
{
    // Spaces at both ends are dropped before the checks, so a text of spaces alone counts as
    // empty.
    m_strValue = ui->EditValue->text().trimmed();
    ui->EditValue->setText(m_strValue);
    if (m_strValue.isEmpty()) {
        ShowMessage(tr("输入为空，请重新输入！"));
        return;
    }
    // A text of exactly the maximum is accepted, whereas Judge refuses to extend it. A longer one
    // can come from the text given to the constructor.
    if (m_strValue.length() <= m_nMaxLen) {
        accept();
        return;
    }
    ShowMessage(tr("输入字符超过最大字符个数，请重新输入！"));
}
