/*
 * Drives the full-screen text pad through its real buttons and checks the text it builds and what
 * OK does with it. The tables hold key strings whose characters KeyName turns into object names;
 * Touch clicks those buttons, and the tests read the edit named EditValue or, after OK, m_strText.
 * The maximum length acts at two points: a key that would exceed it is dropped, and OK refuses
 * text that is still longer. A CModalAnswerer has to exist before a notice or exec() needs an
 * answer, and its Seen() list shows which dialogs came up.
 */
#include "CDlgKeyChar.h"
#include "CModalAnswerer.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Keys by token: a letter, digit or symbol is its key; '^' toggles the case key,
// '<' back, '~' clear, '_' space ("BtnNull"). Symbols use their own names below.
QString KeyName(QChar c)
{
    if (c.isDigit())
        return QStringLiteral("Btn") + c;
    // Both cases of a letter name the same button, so 'a' and 'A' in a table are one key; the
    // pad's case key decides what gets typed.
    if (c.isLetter())
        return QStringLiteral("Btn") + c.toUpper();
    // Tables can use just the tokens listed here. '^' and '_' are taken by the case and space
    // keys, so the buttons that type those two characters are reached by object name in
    // symbolKeys_appendTheirCharacters.
    switch (c.toLatin1()) {
    case '^':
        return QStringLiteral("BtnChar");
    case '<':
        return QStringLiteral("BtnBack");
    case '~':
        return QStringLiteral("BtnClear");
    case '_':
        return QStringLiteral("BtnNull");
    case '#':
        return QStringLiteral("BtnS1");
    case ',':
        return QStringLiteral("BtnS2");
    case '!':
        return QStringLiteral("BtnS3");
    case '%':
        return QStringLiteral("BtnS6");
    case '-':
        return QStringLiteral("BtnS7");
    case '+':
        return QStringLiteral("BtnS8");
    default:
        return QString();
    }
}

QLineEdit* Edit(QWidget* pad)
{
    return pad->findChild<QLineEdit*>(QStringLiteral("EditValue"));
}

} // namespace

class TestKeyChar : public QObject
{
    Q_OBJECT

private slots:
    void keys_buildTheText_data();
    void keys_buildTheText();
    void ok_trimsOrRefuses_data();
    void ok_trimsOrRefuses();
    void caseKey_namesTheCaseItSwitchesTo();
    void symbolKeys_appendTheirCharacters();
    void passwordMode_showsOnlyMasks();
    void passwordMode_answererRecordsNoText();
    void cancel_closesRejected();
    void fullScreen_andPrompt();
};

void TestKeyChar::keys_buildTheText_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    QTest::newRow("appends to the initial text") << "J2" << 15 << "00"
                                                 << "J200";
    QTest::newRow("full text takes no more") << "" << 15 << "ABCDEFGHIJKLMNOPQ"
                                             << "ABCDEFGHIJKLMNO";
    // P is dropped as the sixteenth character, back takes O away, and Z lands in the freed
    // fifteenth place.
    QTest::newRow("back then Z replaces the last") << "" << 15 << "ABCDEFGHIJKLMNOP<Z"
                                                   << "ABCDEFGHIJKLMNZ";
    QTest::newRow("keys append after leading and trailing spaces") << " A " << 15 << "B"
                                                                   << " A B";
    QTest::newRow("lower case after the case key") << "" << 15 << "A^B"
                                                   << "Ab";
    // The first '^' gives lower case, so 'a' types a; the second returns to upper case, so the
    // token 'b' types B.
    QTest::newRow("case key twice gives upper again, typed letters stay") << "" << 15 << "^a^b"
                                                                          << "aB";
    QTest::newRow("space key") << "" << 15 << "A_B"
                               << "A B";
    QTest::newRow("clear empties") << "XYZ" << 15 << "~1"
                                   << "1";
    QTest::newRow("back on empty stays empty") << "" << 15 << "<<"
                                               << "";
    QTest::newRow("short maximum") << "" << 8 << "123456789"
                                   << "12345678";
    // The maximum stops keys but does not cut the initial text: all 20 characters stay, to be
    // judged at OK.
    QTest::newRow("over-long initial text takes no key") << "ABCDEFGHIJKLMNOPQRST" << 15 << "Z"
                                                         << "ABCDEFGHIJKLMNOPQRST";
}

void TestKeyChar::keys_buildTheText()
{
    QFETCH(QString, initial);
    QFETCH(int, maxLength);
    QFETCH(QString, keys);
    QFETCH(QString, shown);

    CDlgKeyChar pad(initial, QStringLiteral("千斤顶编号"), maxLength);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    for (QChar c : keys)
        QVERIFY2(Touch(&pad, KeyName(c)), qPrintable(QString(c)));
    QCOMPARE(Edit(&pad)->text(), shown);
}

void TestKeyChar::ok_trimsOrRefuses_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");

    QTest::newRow("trimmed on OK") << "  J200 "
                                   << "" << true << "J200" << QString();
    // Trimming comes before the blank check, so three spaces are refused and the edit is left
    // empty.
    QTest::newRow("spaces only are blank") << "   "
                                           << "" << false << ""
                                           << "输入为空，请重新输入！";
    QTest::newRow("empty is blank") << ""
                                    << "" << false << ""
                                    << "输入为空，请重新输入！";
    QTest::newRow("over the maximum names it") << "ABCDEFGHIJKLMNOPQRST"
                                               << "" << false << "ABCDEFGHIJKLMNOPQRST"
                                               << "输入字符超过最大字符个数15，请重新输入！";
    // 20 - 5 = 15 characters, exactly the maximum, which OK accepts.
    QTest::newRow("back five times fits again") << "ABCDEFGHIJKLMNOPQRST"
                                                << "<<<<<" << true << "ABCDEFGHIJKLMNO" << QString();
}

void TestKeyChar::ok_trimsOrRefuses()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QFETCH(QString, notice);

    CModalAnswerer answers;
    // The notice comes up during the click on OK, so its answer has to be set before that touch.
    // The pad itself is shown, not executed, and so does not count in Seen().
    answers.SetDefault([](QDialog* dialog) { dialog->accept(); });
    CDlgKeyChar pad(initial, QStringLiteral("名称"), 15);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    for (QChar c : keys)
        QVERIFY(Touch(&pad, KeyName(c)));
    QVERIFY(Touch(&pad, QStringLiteral("BtnOK")));

    // result() is 0 both for a rejected dialog and for one still open, so false here says no more
    // than that OK did not accept.
    QCOMPARE(pad.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(pad.m_strText, text);
        QCOMPARE(answers.Seen().size(), 0);
    } else {
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().at(0).strText, notice);
        // The pad shows the trimmed text after a refusal.
        QCOMPARE(Edit(&pad)->text(), text);
    }
}

void TestKeyChar::caseKey_namesTheCaseItSwitchesTo()
{
    CDlgKeyChar pad(QString(), QStringLiteral("x"), 15);
    // The caption names the case the next press brings: it reads lower case while the letter keys
    // still show capitals.
    QCOMPARE(KeyOf(&pad, "BtnChar")->text(), QStringLiteral("小写"));
    QCOMPARE(KeyOf(&pad, "BtnQ")->text(), QStringLiteral("Q"));
    KeyOf(&pad, "BtnChar")->click();
    QCOMPARE(KeyOf(&pad, "BtnChar")->text(), QStringLiteral("大写"));
    for (char c = 'A'; c <= 'Z'; ++c)
        QCOMPARE(KeyOf(&pad, QStringLiteral("Btn") + QChar(c))->text(), QString(QChar(c).toLower()));
    KeyOf(&pad, "BtnChar")->click();
    QCOMPARE(KeyOf(&pad, "BtnChar")->text(), QStringLiteral("小写"));
    QCOMPARE(KeyOf(&pad, "BtnZ")->text(), QStringLiteral("Z"));
}

void TestKeyChar::symbolKeys_appendTheirCharacters()
{
    CDlgKeyChar pad(QString(), QStringLiteral("x"), 15);
    for (const char* key : {"BtnS1", "BtnS2", "BtnS3", "BtnS4", "BtnS5", "BtnS6", "BtnS7", "BtnS8"})
        KeyOf(&pad, key)->click();
    // The expected string follows the button order S1 to S8, so S4 types '^' and S5 types '_'.
    QCOMPARE(Edit(&pad)->text(), QStringLiteral("#,!^_%-+"));
}

void TestKeyChar::passwordMode_showsOnlyMasks()
{
    CDlgKeyChar pad(QString(), QStringLiteral("密码"), 15);
    pad.SetPasswordMode(true);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    for (QChar c : QStringLiteral("AB12"))
        QVERIFY(Touch(&pad, KeyName(c)));
    // text() returns the typed characters in password mode too; displayText() is what the screen
    // shows, so the mask is checked there.
    const QString shown = Edit(&pad)->displayText();
    QCOMPARE(shown.size(), 4);
    QVERIFY(!shown.contains(QLatin1Char('A')));
    QVERIFY(!shown.contains(QLatin1Char('1')));
    // Four equal characters prove a mask without fixing which character the style uses.
    QCOMPARE(shown, QString(4, shown.at(0)));
    QVERIFY(Touch(&pad, QStringLiteral("BtnOK")));
    QCOMPARE(pad.result(), int(QDialog::Accepted));
    QCOMPARE(pad.m_strText, QStringLiteral("AB12"));
}

void TestKeyChar::passwordMode_answererRecordsNoText()
{
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("Secret9"));
    CDlgKeyChar pad(QString(), QStringLiteral("密码"), 15);
    pad.SetPasswordMode(true);
    QCOMPARE(pad.exec(), int(QDialog::Accepted));
    QCOMPARE(pad.m_strText, QStringLiteral("Secret9"));
    QCOMPARE(answers.Seen().size(), 1);
    // The record holds the prompt alone; the typed password must show up neither there nor in the
    // title.
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("输入密码的值为："));
    QVERIFY(!answers.Seen().at(0).strTitle.contains(QStringLiteral("Secret9")));
}

void TestKeyChar::cancel_closesRejected()
{
    CModalAnswerer answers;
    answers.PushKeys({"BtnA", "BtnB", "BtnCancle"});
    CDlgKeyChar pad(QStringLiteral("old"), QStringLiteral("x"), 15);
    QCOMPARE(pad.exec(), int(QDialog::Rejected));
}

void TestKeyChar::fullScreen_andPrompt()
{
    CDlgKeyChar pad(QString(), QStringLiteral("<b>名称</b>"), 15);
    QVERIFY(pad.windowState() & Qt::WindowFullScreen);
    QLabel* prompt = pad.findChild<QLabel*>(QStringLiteral("lbShow"));
    QCOMPARE(prompt->text(), QStringLiteral("输入<b>名称</b>的值为："));
    // Plain text keeps markup in a field name visible as typed; AutoText, the QLabel default,
    // would render the name in bold.
    QCOMPARE(prompt->textFormat(), Qt::PlainText);
    // A default button is what Enter presses in a QDialog; the cast is needed because isDefault()
    // belongs to QPushButton.
    QVERIFY(static_cast<QPushButton*>(KeyOf(&pad, "BtnOK"))->isDefault());
}

QTEST_MAIN(TestKeyChar)
#include "tst_keychar.moc"
