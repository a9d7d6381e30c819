/*
 * Offers up to eleven choices and a cancel key and hands the chosen item back in m_strSel. The
 * constructor sizes and places the pad; the caller then sets the items and calls init(), which
 * copies them to the keys. The numbered slots just pass their key number to Choose(), Pressed()
 * and Released(). Once SetType() has made the timer, a press starts it and a release stops it; a
 * timeout leads through UpdateTime() to a question and then to DeleteFileOfKey().
 */
#include "CDlgKeySel.h"

#include "ui_CDlgKeySel.h"

#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CInputServices.h"
#include "CPadPlacement.h"
#include "CPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

CDlgKeySel::CDlgKeySel(QPoint point, int largeFont, bool userText, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgKeySel), m_nType(0), m_nPressBtn(-1), m_pTimer(nullptr), m_bUserText(userText),
      m_bHoldDone(false)
{
    ui->setupUi(this);

    const QRect screen = CPadPlacement::Screen();
    const int width = screen.width();
    const int height = screen.height();
    int padWidth, padHeight, keyWidth;
    // The divisions round down: on a 1024 by 600 screen, flag 0 gives a pad of 779 by 300 with
    // keys 259 wide, any other flag 512 by 210 with keys 169 wide.
    if (CInputServices::LayoutFlag() == 0) {
        padWidth = 4 * width / 5 - 40;
        padHeight = height / 2;
        keyWidth = (4 * width / 5 - 40) / 3;
    } else {
        padWidth = width / 2;
        padHeight = height / 3 + 10;
        keyWidth = (width / 2 - 5) / 3;
    }
    setFixedSize(padWidth, padHeight);

    QPushButton* const keys[16] = {ui->Btn1,  ui->Btn2,  ui->Btn3,  ui->Btn4,  ui->Btn5,  ui->Btn6,
                                   ui->Btn7,  ui->Btn8,  ui->Btn9,  ui->Btn10, ui->Btn11, ui->Btn12,
                                   ui->Btn13, ui->Btn14, ui->Btn15, ui->Btn16};
    // Entry 0 stays null so that the index equals the key's number; loops over the keys must start
    // at 1.
    m_pBtn[0] = nullptr;
    for (int i = 1; i <= 16; ++i) {
        m_pBtn[i] = keys[i - 1];
        m_pBtn[i]->setFixedWidth(keyWidth);
    }

    for (int i = 1; i <= 15; ++i) {
        m_strItem[i] = QString();
        m_bEnable[i] = true;
    }
    m_bEnable[0] = true;
    m_strItem[16] = tr("取消");

    setFont(CInputServices::DisplayFont(largeFont ? 2 : 1));

    move(CPadPlacement::TopLeft(point, screen.size(), size()));

    for (int i = 12; i <= 15; ++i)
        m_pBtn[i]->hide();

    adjustSize();
    setFixedSize(size());
    // The size the keys take may differ from the one placed by: the pad stays
    // where it was put unless that now crosses an edge.
    CPadPlacement::Place(this, QRect(pos(), size()));
}

CDlgKeySel::~CDlgKeySel()
{
    delete ui;
}

QString CDlgKeySel::ModalText() const
{
    return m_strTitle;
}

// With m_bUserText set, only the title is applied and the keys keep their captions and enabled
// states. Choose() still returns m_strItem in that mode, so the items have to be filled as well.
void CDlgKeySel::init()
{
    setWindowTitle(m_strTitle);
    if (m_bUserText)
        return;
    for (int i = 1; i <= 16; ++i)
        m_pBtn[i]->setText(m_strItem[i]);
    // This loop only disables: a second init() does not enable a key again.
    for (int i = 1; i <= 15; ++i) {
        if (m_strItem[i] == tr("") || !m_bEnable[i])
            m_pBtn[i]->setEnabled(false);
    }
    m_pBtn[16]->setEnabled(true);
}

// The timer is made once, so a repeated call changes the kind without connecting the timeout
// twice. Without a call there is no timer, and a long press is an ordinary choice.
void CDlgKeySel::SetType(int kind)
{
    m_nType = kind;
    if (!m_pTimer) {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &CDlgKeySel::UpdateTime);
    }
}

void CDlgKeySel::OnOK()
{
    accept();
}

void CDlgKeySel::Choose(int key)
{
    if (m_bHoldDone && key == m_nPressBtn) {
        m_bHoldDone = false;
        return;
    }
    // Key 16 rejects only while its item is still the default text. If the caller has put another
    // text there, it is a choice like the others and the pad accepts.
    if (key == 16) {
        if (m_strItem[16] == tr("取消")) {
            m_strSel.clear();
            reject();
        } else {
            m_strSel = m_strItem[16];
            accept();
        }
        return;
    }
    m_strSel = m_strItem[key];
    accept();
}

void CDlgKeySel::Pressed(int key)
{
    // Qt sends pressed, released and clicked in that order, so clearing the flag here keeps an
    // earlier hold from swallowing this touch's click.
    m_nPressBtn = key;
    m_bHoldDone = false;
    if (m_pTimer)
        m_pTimer->start(3000);
}

void CDlgKeySel::Released(int)
{
    if (m_pTimer)
        m_pTimer->stop();
}

void CDlgKeySel::UpdateTime()
{
    // The timer repeats; left running, it would fire again while the question is open.
    if (m_pTimer)
        m_pTimer->stop();
    if ((m_nType != 1 && m_nType != 3) || m_nPressBtn < 1 || m_nPressBtn > 16)
        return;
    const QString name = m_pBtn[m_nPressBtn]->text().trimmed();
    if (name == tr("取消"))
        return;
    // Set before exec(), whose event loop may already deliver the release and click of this touch.
    m_bHoldDone = true;
    CDlgMsgQuestion ask(CInputServices::ShownTest(), tr("确定要删除吗？"), false, nullptr);
    if (ask.exec() != 1)
        return;
    DeleteFileOfKey(m_nPressBtn);
}

void CDlgKeySel::DeleteFileOfKey(int key)
{
    // The key's text becomes one file name inside the jack folder and nothing
    // else: a name that would leave the folder is refused, not cleaned.
    const QString name = m_pBtn[key]->text().trimmed();
    const QString fileName = name + (m_nType == 3 ? QStringLiteral(".lisen") : QStringLiteral(".qian"));
    bool removed = false;
    if (CPaths::IsSafeComponent(name) && CPaths::IsSafeComponent(fileName) &&
        !name.contains(QLatin1String(".."))) {
        // isFile() keeps a folder of that name from counting as a match, and a failed remove()
        // ends in the same message as a missing file.
        QDir folder(CInputServices::JackFolderPath());
        const QFileInfo info(folder.filePath(fileName));
        removed = info.exists() && info.isFile() && folder.remove(fileName);
    }
    if (!removed) {
        CDlgMsgBox box(tr("删除文件失败！"), 0, 0, nullptr);
        box.exec();
        return;
    }
    // The pad stays open after a deletion. m_strItem still holds the name; the disabled key is
    // what keeps it from being chosen.
    m_pBtn[key]->setText(tr(""));
    m_pBtn[key]->setEnabled(false);
}

// setupUi() connects these slots by name (on_, object name, signal), so renaming a slot or a key
// in the form breaks the link without a compile error.
void CDlgKeySel::on_Btn1_clicked()
{
    Choose(1);
}
void CDlgKeySel::on_Btn1_pressed()
{
    Pressed(1);
}
void CDlgKeySel::on_Btn1_released()
{
    Released(1);
}
void CDlgKeySel::on_Btn2_clicked()
{
    Choose(2);
}
void CDlgKeySel::on_Btn2_pressed()
{
    Pressed(2);
}
void CDlgKeySel::on_Btn2_released()
{
    Released(2);
}
void CDlgKeySel::on_Btn3_clicked()
{
    Choose(3);
}
void CDlgKeySel::on_Btn3_pressed()
{
    Pressed(3);
}
void CDlgKeySel::on_Btn3_released()
{
    Released(3);
}
void CDlgKeySel::on_Btn4_clicked()
{
    Choose(4);
}
void CDlgKeySel::on_Btn4_pressed()
{
    Pressed(4);
}
void CDlgKeySel::on_Btn4_released()
{
    Released(4);
}
void CDlgKeySel::on_Btn5_clicked()
{
    Choose(5);
}
void CDlgKeySel::on_Btn5_pressed()
{
    Pressed(5);
}
void CDlgKeySel::on_Btn5_released()
{
    Released(5);
}
void CDlgKeySel::on_Btn6_clicked()
{
    Choose(6);
}
void CDlgKeySel::on_Btn6_pressed()
{
    Pressed(6);
}
void CDlgKeySel::on_Btn6_released()
{
    Released(6);
}
void CDlgKeySel::on_Btn7_clicked()
{
    Choose(7);
}
void CDlgKeySel::on_Btn7_pressed()
{
    Pressed(7);
}
void CDlgKeySel::on_Btn7_released()
{
    Released(7);
}
void CDlgKeySel::on_Btn8_clicked()
{
    Choose(8);
}
void CDlgKeySel::on_Btn8_pressed()
{
    Pressed(8);
}
void CDlgKeySel::on_Btn8_released()
{
    Released(8);
}
void CDlgKeySel::on_Btn9_clicked()
{
    Choose(9);
}
void CDlgKeySel::on_Btn9_pressed()
{
    Pressed(9);
}
void CDlgKeySel::on_Btn9_released()
{
    Released(9);
}
void CDlgKeySel::on_Btn10_clicked()
{
    Choose(10);
}
void CDlgKeySel::on_Btn10_pressed()
{
    Pressed(10);
}
void CDlgKeySel::on_Btn10_released()
{
    Released(10);
}
void CDlgKeySel::on_Btn11_clicked()
{
    Choose(11);
}
void CDlgKeySel::on_Btn11_pressed()
{
    Pressed(11);
}
void CDlgKeySel::on_Btn11_released()
{
    Released(11);
}
void CDlgKeySel::on_Btn12_clicked()
{
    Choose(12);
}
void CDlgKeySel::on_Btn12_pressed()
{
    Pressed(12);
}
void CDlgKeySel::on_Btn12_released()
{
    Released(12);
}
void CDlgKeySel::on_Btn13_clicked()
{
    Choose(13);
}
void CDlgKeySel::on_Btn13_pressed()
{
    Pressed(13);
}
void CDlgKeySel::on_Btn13_released()
{
    Released(13);
}
void CDlgKeySel::on_Btn14_clicked()
{
    Choose(14);
}
void CDlgKeySel::on_Btn14_pressed()
{
    Pressed(14);
}
void CDlgKeySel::on_Btn14_released()
{
    Released(14);
}
void CDlgKeySel::on_Btn15_clicked()
{
    Choose(15);
}
void CDlgKeySel::on_Btn15_pressed()
{
    Pressed(15);
}
void CDlgKeySel::on_Btn15_released()
{
    Released(15);
}
void CDlgKeySel::on_Btn16_clicked()
{
    Choose(16);
}
// Key 16 starts the hold timer too; UpdateTime() turns the hold away while the key's caption is
// the cancel text.
void CDlgKeySel::on_Btn16_pressed()
{
    Pressed(16);
}
void CDlgKeySel::on_Btn16_released()
{
    Released(16);
}
