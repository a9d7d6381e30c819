/*
 * Runs a full-screen character pad that edits one line of text. EditValue holds the text being
 * typed; the character keys and Back read it into m_strText, change it there and write it back, so
 * both agree after a change. Character keys type their own caption, which is why switching the
 * case comes down to renaming the letter keys. OK trims and checks the text before accepting, and
 * the caller then reads m_strText while the pad still exists.
 */
#include "CDlgKeyChar.h"

#include "ui_CDlgKeyChar.h"

#include "CDlgMsgBox.h"
#include "CInputServices.h"
#include "CTouchCatcher.h"

// The starting text is not cut to maxLength here. A longer one can be shortened with Back or
// Clear, and OK refuses it until it fits.
CDlgKeyChar::CDlgKeyChar(QString text, QString name, int maxLength, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_nMaxLen(maxLength),
      ui(new Ui::CDlgKeyChar), m_bPassword(false)
{
    ui->setupUi(this);
    setFont(CInputServices::DisplayFont(1));
    // Plain text keeps markup characters in the field name from being read as formatting.
    ui->lbShow->setTextFormat(Qt::PlainText);
    ui->lbShow->setText(tr("输入%1的值为：").arg(name));
    ui->EditValue->setText(text);
    ui->EditValue->deselect();
    // Shown full screen when run; set here so that the first show is already full.
    setWindowState(windowState() | Qt::WindowFullScreen);

    const QFont keyFont = CInputServices::DisplayFont(2);
    for (QPushButton* key :
         {ui->BtnA,  ui->BtnB,  ui->BtnC,    ui->BtnD,    ui->BtnE,  ui->BtnF, ui->BtnG,  ui->BtnH,
          ui->BtnI,  ui->BtnJ,  ui->BtnK,    ui->BtnL,    ui->BtnM,  ui->BtnN, ui->BtnO,  ui->BtnP,
          ui->BtnQ,  ui->BtnR,  ui->BtnS,    ui->BtnT,    ui->BtnU,  ui->BtnV, ui->BtnW,  ui->BtnX,
          ui->BtnY,  ui->BtnZ,  ui->BtnChar, ui->BtnNull, ui->Btn0,  ui->Btn1, ui->Btn2,  ui->Btn3,
          ui->Btn4,  ui->Btn5,  ui->Btn6,    ui->Btn7,    ui->Btn8,  ui->Btn9, ui->BtnS1, ui->BtnS2,
          ui->BtnS3, ui->BtnS4, ui->BtnS5,   ui->BtnS6,   ui->BtnS7, ui->BtnS8})
        key->setFont(keyFont);
    // A letter key that changes its case types the letter it shows: the
    // same key to the touch guard.
    for (int i = 0; i < 26; ++i)
        LetterKey(i)->setProperty(CTouchCatcher::kLiveText, true);
    const QFont editFont = CInputServices::DisplayFont(3);
    for (QPushButton* key : {ui->BtnBack, ui->BtnClear, ui->BtnOK, ui->BtnCancle})
        key->setFont(editFont);
}

CDlgKeyChar::~CDlgKeyChar()
{
    // Leave no copy of a password in the pad's memory once the caller is done.
    if (m_bPassword) {
        m_strText.fill(QLatin1Char(' '));
        ui->EditValue->clear();
    }
    delete ui;
}

// Hides the typed characters, and also decides whether the destructor wipes the text. The mode is
// off after construction, so a caller sets it before running the pad.
void CDlgKeyChar::SetPasswordMode(bool password)
{
    m_bPassword = password;
    ui->EditValue->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

QString CDlgKeyChar::ModalText() const
{
    return ui->lbShow->text();
}

// Maps 0 to 25 onto A to Z, and gives null outside that range. The loops over the letters use
// exactly these 26 indices and so dereference the result directly.
QPushButton* CDlgKeyChar::LetterKey(int index) const
{
    QPushButton* const keys[26] = {ui->BtnA, ui->BtnB, ui->BtnC, ui->BtnD, ui->BtnE, ui->BtnF, ui->BtnG,
                                   ui->BtnH, ui->BtnI, ui->BtnJ, ui->BtnK, ui->BtnL, ui->BtnM, ui->BtnN,
                                   ui->BtnO, ui->BtnP, ui->BtnQ, ui->BtnR, ui->BtnS, ui->BtnT, ui->BtnU,
                                   ui->BtnV, ui->BtnW, ui->BtnX, ui->BtnY, ui->BtnZ};
    return (index >= 0 && index < 26) ? keys[index] : nullptr;
}

// Adds at the end of the text, wherever the cursor stands. At the limit the key has no effect:
// with m_nMaxLen 8, an eighth character is taken and a ninth is ignored.
void CDlgKeyChar::Append(const QString& character)
{
    m_strText = ui->EditValue->text();
    if (m_strText.length() < m_nMaxLen) {
        m_strText += character;
        ui->EditValue->setText(m_strText);
    }
}

// The caption is the typed character, so the same handler types A or a depending on what the key
// shows. Changing a key's caption changes its input.
void CDlgKeyChar::AppendCaption(QPushButton* key)
{
    Append(key->text());
}

void CDlgKeyChar::on_BtnA_clicked()
{
    AppendCaption(ui->BtnA);
}
void CDlgKeyChar::on_BtnB_clicked()
{
    AppendCaption(ui->BtnB);
}
void CDlgKeyChar::on_BtnC_clicked()
{
    AppendCaption(ui->BtnC);
}
void CDlgKeyChar::on_BtnD_clicked()
{
    AppendCaption(ui->BtnD);
}
void CDlgKeyChar::on_BtnE_clicked()
{
    AppendCaption(ui->BtnE);
}
void CDlgKeyChar::on_BtnF_clicked()
{
    AppendCaption(ui->BtnF);
}
void CDlgKeyChar::on_BtnG_clicked()
{
    AppendCaption(ui->BtnG);
}
void CDlgKeyChar::on_BtnH_clicked()
{
    AppendCaption(ui->BtnH);
}
void CDlgKeyChar::on_BtnI_clicked()
{
    AppendCaption(ui->BtnI);
}
void CDlgKeyChar::on_BtnJ_clicked()
{
    AppendCaption(ui->BtnJ);
}
void CDlgKeyChar::on_BtnK_clicked()
{
    AppendCaption(ui->BtnK);
}
void CDlgKeyChar::on_BtnL_clicked()
{
    AppendCaption(ui->BtnL);
}
void CDlgKeyChar::on_BtnM_clicked()
{
    AppendCaption(ui->BtnM);
}
void CDlgKeyChar::on_BtnN_clicked()
{
    AppendCaption(ui->BtnN);
}
void CDlgKeyChar::on_BtnO_clicked()
{
    AppendCaption(ui->BtnO);
}
void CDlgKeyChar::on_BtnP_clicked()
{
    AppendCaption(ui->BtnP);
}
void CDlgKeyChar::on_BtnQ_clicked()
{
    AppendCaption(ui->BtnQ);
}
void CDlgKeyChar::on_BtnR_clicked()
{
    AppendCaption(ui->BtnR);
}
void CDlgKeyChar::on_BtnS_clicked()
{
    AppendCaption(ui->BtnS);
}
void CDlgKeyChar::on_BtnT_clicked()
{
    AppendCaption(ui->BtnT);
}
void CDlgKeyChar::on_BtnU_clicked()
{
    AppendCaption(ui->BtnU);
}
void CDlgKeyChar::on_BtnV_clicked()
{
    AppendCaption(ui->BtnV);
}
void CDlgKeyChar::on_BtnW_clicked()
{
    AppendCaption(ui->BtnW);
}
void CDlgKeyChar::on_BtnX_clicked()
{
    AppendCaption(ui->BtnX);
}
void CDlgKeyChar::on_BtnY_clicked()
{
    AppendCaption(ui->BtnY);
}
void CDlgKeyChar::on_BtnZ_clicked()
{
    AppendCaption(ui->BtnZ);
}
void CDlgKeyChar::on_Btn0_clicked()
{
    AppendCaption(ui->Btn0);
}
void CDlgKeyChar::on_Btn1_clicked()
{
    AppendCaption(ui->Btn1);
}
void CDlgKeyChar::on_Btn2_clicked()
{
    AppendCaption(ui->Btn2);
}
void CDlgKeyChar::on_Btn3_clicked()
{
    AppendCaption(ui->Btn3);
}
void CDlgKeyChar::on_Btn4_clicked()
{
    AppendCaption(ui->Btn4);
}
void CDlgKeyChar::on_Btn5_clicked()
{
    AppendCaption(ui->Btn5);
}
void CDlgKeyChar::on_Btn6_clicked()
{
    AppendCaption(ui->Btn6);
}
void CDlgKeyChar::on_Btn7_clicked()
{
    AppendCaption(ui->Btn7);
}
void CDlgKeyChar::on_Btn8_clicked()
{
    AppendCaption(ui->Btn8);
}
void CDlgKeyChar::on_Btn9_clicked()
{
    AppendCaption(ui->Btn9);
}
// The S1 to S8 keys follow the same rule: the caption set for the key is what it types.
void CDlgKeyChar::on_BtnS1_clicked()
{
    AppendCaption(ui->BtnS1);
}
void CDlgKeyChar::on_BtnS2_clicked()
{
    AppendCaption(ui->BtnS2);
}
void CDlgKeyChar::on_BtnS3_clicked()
{
    AppendCaption(ui->BtnS3);
}
void CDlgKeyChar::on_BtnS4_clicked()
{
    AppendCaption(ui->BtnS4);
}
void CDlgKeyChar::on_BtnS5_clicked()
{
    AppendCaption(ui->BtnS5);
}
void CDlgKeyChar::on_BtnS6_clicked()
{
    AppendCaption(ui->BtnS6);
}
void CDlgKeyChar::on_BtnS7_clicked()
{
    AppendCaption(ui->BtnS7);
}
void CDlgKeyChar::on_BtnS8_clicked()
{
    AppendCaption(ui->BtnS8);
}

// The space is passed directly instead of through the caption. Spaces inside the text survive OK,
// those at either end are trimmed.
void CDlgKeyChar::on_BtnNull_clicked()
{
    Append(QStringLiteral(" "));
}

void CDlgKeyChar::on_BtnChar_clicked()
{
    // The caption names the case the key switches to.
    const bool toUpper = ui->BtnChar->text() == tr("大写");
    // Letter i is i places after A or a: index 2 becomes C or c. Text already typed keeps its
    // case.
    for (int i = 0; i < 26; ++i)
        LetterKey(i)->setText(QString(QChar((toUpper ? 'A' : 'a') + i)));
    // The caption is the only record of the current case, so it has to change together with the
    // letters; otherwise the next press would set the same case again.
    ui->BtnChar->setText(toUpper ? tr("小写") : tr("大写"));
}

// Removes the last character, wherever the cursor stands; on an empty text nothing happens.
void CDlgKeyChar::on_BtnBack_clicked()
{
    m_strText = ui->EditValue->text();
    m_strText.chop(1);
    ui->EditValue->setText(m_strText);
}

void CDlgKeyChar::on_BtnClear_clicked()
{
    m_strText.clear();
    ui->EditValue->clear();
}

// m_strText may already hold typed text at this point, so a caller must check the dialog result
// before using it.
void CDlgKeyChar::on_BtnCancle_clicked()
{
    reject();
}

// The message runs modally on top of the pad. The pad stays open afterwards with its text, ready
// for correction.
void CDlgKeyChar::Refuse(const QString& message)
{
    CDlgMsgBox box(message, 0, 0, nullptr);
    box.exec();
}

void CDlgKeyChar::on_BtnOK_clicked()
{
    // Trimming comes before both checks: a text of blanks counts as empty, and eight characters
    // followed by a space still fit a limit of 8.
    m_strText = ui->EditValue->text().trimmed();
    // The trimmed text goes back into the edit, so that after a refusal the pad shows what was
    // checked.
    ui->EditValue->setText(m_strText);
    if (m_strText.isEmpty()) {
        Refuse(tr("输入为空，请重新输入！"));
        return;
    }
    if (m_strText.length() > m_nMaxLen) {
        Refuse(tr("输入字符超过最大字符个数%1，请重新输入！").arg(m_nMaxLen));
        return;
    }
    accept();
}
