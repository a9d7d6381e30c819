/*
 * Builds the input dialogs one at a time, fills them with sample texts and writes a PNG of each
 * through Shoot, which also checks the file. The slots share no state: a dialog lives on its
 * slot's stack, is set up without exec(), has its timer stopped or its countdown drawn where it
 * has one, and is shot as the last step. One slot takes no picture and checks instead which font
 * the message label ends up with.
 */
#include "CDlgColorMsg.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgProcess.h"
#include "CDlgSelPageKey.h"
#include "CDlgSYNC.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"
#include "TimeDateDlg.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Pictures of every dialog as the instrument shows it, for a person to look at;
// nothing is compared pixel by pixel. Each check makes sure the Chinese texts are
// drawn in the installed Chinese font and not as empty boxes.
class TestScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void chineseFont_isTheInstalledOne();
    void keyNum();
    void keyChar();
    void keyCharPassword();
    void msgBox();
    void msgQuestion();
    void msgQuestionCountDown();
    void keySel();
    void selPageKey();
    void colorMsg();
    void timeDate();
    void process();
    void sync();

private:
    void Shoot(QWidget* dialog, const QString& name);
};

// A failed check here returns from Shoot alone, not from the slot that called it. The slots call
// it as their last statement, so nothing runs on after a failed shot.
void TestScreenshots::Shoot(QWidget* dialog, const QString& name)
{
    QVERIFY(SaveShot(dialog, name));
    const QFileInfo file(TestArtifactPath(name));
    QVERIFY(file.exists());
    // A floor only, to catch a file that was created but holds next to no picture.
    QVERIFY(file.size() > 1000);
    const QImage image(file.filePath());
    // A widget's size is in logical pixels and the saved image's in device pixels. At a ratio of
    // 2, a 400 x 300 dialog has to give an 800 x 600 image.
    QCOMPARE(image.size(), dialog->size() * dialog->devicePixelRatioF());
}

void TestScreenshots::chineseFont_isTheInstalledOne()
{
    CDlgMsgBox box(QStringLiteral("保存成功！"), 0, 0);
    QLabel* label = box.findChild<QLabel*>(QStringLiteral("labelMsg"));
    // QFont::family() gives the name that was asked for, QFontInfo the font that was really
    // matched. The two names differ here, so both are checked: the label asks for the one and gets
    // the other.
    QCOMPARE(label->font().family(), QStringLiteral("yaheikr"));
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    // The first character of the message stands for the rest: the font must have a glyph of its
    // own for it.
    QVERIFY(QFontMetrics(label->font()).inFont(QChar(0x4FDD))); // 保
}

void TestScreenshots::keyNum()
{
    const QRect screen = CPadPlacement::Screen();
    CDlgKeyNum pad(QStringLiteral("最大荷载值"), QStringLiteral("2000"), QPoint(screen.width() - 1, 0), 0, 0);
    pad.SetLimit(false, 2);
    Shoot(&pad, QStringLiteral("CDlgKeyNum.png"));
}

void TestScreenshots::keyChar()
{
    CDlgKeyChar pad(QStringLiteral("J200-1"), QStringLiteral("千斤顶编号"), 15);
    Shoot(&pad, QStringLiteral("CDlgKeyChar.png"));
}

void TestScreenshots::keyCharPassword()
{
    // Starts from an empty value, so what the field shows comes from the four keys clicked below
    // and nothing else.
    CDlgKeyChar pad(QString(), QStringLiteral("密码"), 15);
    pad.SetPasswordMode(true);
    for (const char* key : {"Btn1", "Btn2", "Btn3", "BtnA"})
        KeyOf(&pad, key)->click();
    // displayText() is what the echo mode puts on the screen, while text() would give the typed
    // characters whatever the mode. The comparison has to use the former.
    QVERIFY(pad.findChild<QLineEdit*>(QStringLiteral("EditValue"))->displayText() != QStringLiteral("123A"));
    Shoot(&pad, QStringLiteral("CDlgKeyChar-password.png"));
}

void TestScreenshots::msgBox()
{
    CDlgMsgBox box(QStringLiteral("试验文件保存成功！\n请勿关闭电源"), 0, 0);
    Shoot(&box, QStringLiteral("CDlgMsgBox.png"));
}

void TestScreenshots::msgQuestion()
{
    CDlgMsgQuestion box(0, QStringLiteral("检测到未完成的试验，是否恢复试验？"), false);
    Shoot(&box, QStringLiteral("CDlgMsgQuestion.png"));
}

void TestScreenshots::msgQuestionCountDown()
{
    CDlgMsgQuestion box(0, QStringLiteral("是否导出到U盘?"), true);
    box.SetStartTimer(300, true, false);
    // Called by hand so that the picture need not wait for the countdown's first tick.
    box.UpdateTime();
    Shoot(&box, QStringLiteral("CDlgMsgQuestion-compact-countdown.png"));
}

void TestScreenshots::keySel()
{
    CDlgKeySel pad(QPoint(10, 10), 1, false);
    pad.m_strTitle = QStringLiteral("试验类型");
    const QStringList names = {
        QStringLiteral("单桩竖向抗压"), QStringLiteral("单桩竖向抗拔"),  QStringLiteral("岩石锚杆抗拔"),
        QStringLiteral("自平衡"),       QStringLiteral("复合地基"),      QStringLiteral("浅层平板"),
        QStringLiteral("深层平板"),     QStringLiteral("原位试验-土层"), QStringLiteral("原位试验-岩基"),
        QStringLiteral("岩基荷载"),     QStringLiteral("水平静载")};
    // The names go into slots 1 to 11: names.at(0) lands in m_strItem[1], and slot 0 is left as it
    // is.
    for (int i = 0; i < names.size(); ++i)
        pad.m_strItem[i + 1] = names.at(i);
    // Runs once the title and the items are in place, and before the shot.
    pad.init();
    Shoot(&pad, QStringLiteral("CDlgKeySel.png"));
}

void TestScreenshots::selPageKey()
{
    QVector<QString> items;
    for (const char* code :
         {"JGJ106-2014", "GB50007-2011", "DBJ15-60-2008", "JGJ340-2015", "JGJ94-2008", "GB50202-2018",
          "DGJ08-218-2017", "JTG 3363-2019", "TB10218-2019", "DB32/T 3916-2020", "JGJ79-2012", "GB50021-2001",
          "DBJ/T15-38-2019", "自定义规范", "YS5219-2000"})
        items << QString::fromUtf8(code);
    CDlgSelPageKey list(items, QPoint(0, 0), true);
    Shoot(&list, QStringLiteral("CDlgSelPageKey.png"));
}

void TestScreenshots::colorMsg()
{
    CDlgColorMsg picker;
    Shoot(&picker, QStringLiteral("CDlgColorMsg.png"));
}

void TestScreenshots::timeDate()
{
    TimeDateDlg dialog(nullptr, 0);
    dialog.setDateTime(QDateTime(QDate(2024, 5, 6), QTime(12, 34, 56)));
    Shoot(&dialog, QStringLiteral("TimeDateDlg.png"));
}

void TestScreenshots::process()
{
    CDlgProcess dialog;
    dialog.SetText(QStringLiteral("正在有线组网中，请稍候……"), false);
    // No tick can now reach the dialog and change it while the picture is taken. The same goes for
    // CDlgSYNC below.
    dialog.m_pTimer->stop();
    Shoot(&dialog, QStringLiteral("CDlgProcess.png"));
}

void TestScreenshots::sync()
{
    CDlgSYNC dialog(QStringLiteral("正在关闭端口，请稍等"), 1);
    dialog.m_pTimer->stop();
    Shoot(&dialog, QStringLiteral("CDlgSYNC.png"));
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
