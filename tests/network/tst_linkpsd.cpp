// The password keyboard: the length limit of the keys and of OK, the case
// toggle, back, clear, cancel, and what the caller gets.
#include "CDlgLinkPsd.h"
#include "CModalAnswerer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Finds the button by its object name and clicks it, so a test goes through the same clicked
// signal as a user. When there is no such button, QVERIFY2 records the failure with the name and
// returns from this helper only; the calling test goes on.
void Press(CDlgLinkPsd& dlg, const QString& key)
{
    QAbstractButton* button = dlg.findChild<QAbstractButton*>(key);
    QVERIFY2(button, qPrintable(key));
    button->click();
}

QString Edit(CDlgLinkPsd& dlg)
{
    return dlg.findChild<QLineEdit*>("EditValue")->text();
}

QLabel* Msg(CDlgLinkPsd& dlg)
{
    return dlg.findChild<QLabel*>("lbMsg");
}

} // namespace

// Every test function builds a dialog of its own, so no typed text or case state passes from one
// to the next.
class TestLinkPsd : public QObject
{
    Q_OBJECT

private slots:
    void opens_lowerCaseMaskedWithTitle();
    void keys_maximum50_fiftyFirstIgnored();
    void prefilledTooLong_onlyShortened_okRefused();
    void toggle_letterThenUpper_bothCasesKept();
    void keys_symbolsDigitsSpace_data();
    void keys_symbolsDigitsSpace();
    void ok_blanksOnly_emptyMessage_thenKeyHidesIt();
    void ok_trimsPrefilled();
    void backOnEmpty_staysEmpty_cancelReturnsZero();
    void answerer_typesThroughRealKeys();
};

void TestLinkPsd::opens_lowerCaseMaskedWithTitle()
{
    CDlgLinkPsd dlg("abc", "", 50, nullptr);
    QCOMPARE(dlg.findChild<QAbstractButton*>("BtnA")->text(), QString("a"));
    QCOMPARE(dlg.findChild<QAbstractButton*>("BtnChar")->text(), QString("大写"));
    QCOMPARE(dlg.findChild<QLabel*>("lbShow")->text(), QString("输入网络的密码："));
    QCOMPARE(dlg.findChild<QLineEdit*>("EditValue")->echoMode(), QLineEdit::Password);
    QCOMPARE(Edit(dlg), QString("abc"));
    // The constructor already sets the full-screen state, since the dialog is never shown here.
    QVERIFY(dlg.windowState() & Qt::WindowFullScreen);
    QCOMPARE(dlg.ModalText(), QString("输入网络的密码："));
}

void TestLinkPsd::keys_maximum50_fiftyFirstIgnored()
{
    CDlgLinkPsd dlg("", "", 50, nullptr);
    for (int i = 0; i < 49; ++i)
        Press(dlg, "Btn7");
    // With 49 characters against a maximum of 50, Judge gives 1: one more fits. At 50 characters
    // it gives 0, as checked at the end.
    QCOMPARE(dlg.Judge(Edit(dlg)), 1);
    Press(dlg, "BtnK");
    QCOMPARE(Edit(dlg).size(), 50);
    QVERIFY(Edit(dlg).endsWith("7k"));
    // The field is full, so a letter and the space key must both be ignored.
    Press(dlg, "BtnK");
    Press(dlg, "BtnNull");
    QCOMPARE(Edit(dlg).size(), 50);
    QCOMPARE(dlg.Judge(Edit(dlg)), 0);
}

void TestLinkPsd::prefilledTooLong_onlyShortened_okRefused()
{
    // The maximum bounds what the keys add, not what the caller passes in: 60 characters stay 60,
    // and a further key is ignored.
    CDlgLinkPsd dlg(QString(60, 'x'), "", 50, nullptr);
    Press(dlg, "BtnA");
    QCOMPARE(Edit(dlg).size(), 60);
    // OK must refuse the long text: the result stays 0 and the message becomes visible.
    Press(dlg, "BtnOK");
    QCOMPARE(dlg.result(), 0);
    QCOMPARE(Msg(dlg)->text(), QString("输入字符超过最大字符个数，请重新输入！"));
    QVERIFY(!Msg(dlg)->isHidden());
    // Ten steps back bring 60 characters down to exactly 50, which is still too many for another
    // key.
    for (int i = 0; i < 10; ++i)
        Press(dlg, "BtnBack");
    QVERIFY(!Msg(dlg)->isHidden()); // back leaves the message
    Press(dlg, "BtnA");             // still at the maximum
    QCOMPARE(Edit(dlg), QString(50, 'x'));
    // One more step back leaves 49, so the letter fits again. A key that is taken also hides the
    // message.
    Press(dlg, "BtnBack");
    Press(dlg, "BtnA");
    QCOMPARE(Edit(dlg).size(), 50);
    QVERIFY(Msg(dlg)->isHidden());
    Press(dlg, "BtnOK");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_strValue, QString(49, 'x') + "a");
}

void TestLinkPsd::toggle_letterThenUpper_bothCasesKept()
{
    CDlgLinkPsd dlg("", "", 50, nullptr);
    Press(dlg, "BtnQ");
    Press(dlg, "BtnChar");
    QCOMPARE(dlg.findChild<QAbstractButton*>("BtnChar")->text(), QString("小写"));
    QCOMPARE(dlg.findChild<QAbstractButton*>("BtnZ")->text(), QString("Z"));
    // The toggle changes what the next keys type, not what is already in the field: "q" stays
    // small beside the new "Q".
    Press(dlg, "BtnQ");
    QCOMPARE(Edit(dlg), QString("qQ"));
    Press(dlg, "BtnChar");
    QCOMPARE(dlg.findChild<QAbstractButton*>("BtnZ")->text(), QString("z"));
    QCOMPARE(Edit(dlg), QString("qQ"));
}

// Qt Test runs this before the test of the same name, which then runs once for each row.
void TestLinkPsd::keys_symbolsDigitsSpace_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("BtnS1") << "BtnS1"
                           << "#";
    QTest::newRow("BtnS2") << "BtnS2"
                           << ",";
    QTest::newRow("BtnS3") << "BtnS3"
                           << "!";
    QTest::newRow("BtnS4") << "BtnS4"
                           << "^";
    QTest::newRow("BtnS5") << "BtnS5"
                           << "_";
    QTest::newRow("BtnS6") << "BtnS6"
                           << "%";
    QTest::newRow("BtnS7") << "BtnS7"
                           << "-";
    QTest::newRow("BtnS8") << "BtnS8"
                           << "+";
    QTest::newRow("Btn0") << "Btn0"
                          << "0";
    QTest::newRow("Btn9") << "Btn9"
                          << "9";
    QTest::newRow("BtnNull") << "BtnNull"
                             << " ";
}

void TestLinkPsd::keys_symbolsDigitsSpace()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    CDlgLinkPsd dlg("p", "", 50, nullptr);
    Press(dlg, key);
    // The prefilled "p" shows that a key appends and does not replace. The BtnNull row gives "p ",
    // so a blank is kept while typing.
    QCOMPARE(Edit(dlg), "p" + text);
}

void TestLinkPsd::ok_blanksOnly_emptyMessage_thenKeyHidesIt()
{
    CDlgLinkPsd dlg("", "", 50, nullptr);
    Press(dlg, "BtnNull");
    Press(dlg, "BtnNull");
    // Two blanks trim to nothing, so OK treats them as an empty input. The field itself is emptied
    // as well.
    Press(dlg, "BtnOK");
    QCOMPARE(dlg.result(), 0);
    QCOMPARE(Edit(dlg), QString());
    QCOMPARE(Msg(dlg)->text(), QString("输入为空，请重新输入！"));
    QVERIFY(!Msg(dlg)->isHidden());
    Press(dlg, "Btn1");
    QVERIFY(Msg(dlg)->isHidden());
    // "1" is a valid input, so this OK brings no message back; clear then empties the field and
    // leaves the message hidden.
    Press(dlg, "BtnOK");
    Press(dlg, "BtnClear");
    QCOMPARE(Edit(dlg), QString());
    QVERIFY(Msg(dlg)->isHidden());
}

void TestLinkPsd::ok_trimsPrefilled()
{
    CDlgLinkPsd dlg("  secret word  ", "", 50, nullptr);
    Press(dlg, "BtnOK");
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Only the outer blanks go; the one between the words stays. The trimmed text must reach both
    // the result and the field.
    QCOMPARE(dlg.m_strValue, QString("secret word"));
    QCOMPARE(Edit(dlg), QString("secret word"));
}

void TestLinkPsd::backOnEmpty_staysEmpty_cancelReturnsZero()
{
    CDlgLinkPsd dlg("", "", 50, nullptr);
    Press(dlg, "BtnBack");
    QCOMPARE(Edit(dlg), QString());
    Press(dlg, "BtnA");
    Press(dlg, "BtnB");
    Press(dlg, "BtnBack");
    QCOMPARE(Edit(dlg), QString("a"));
    // findChild needs the exact object name, so the key must be asked for in this spelling.
    Press(dlg, "BtnCancle");
    QCOMPARE(dlg.result(), 0);
}

void TestLinkPsd::answerer_typesThroughRealKeys()
{
    // The answerer has to exist before exec(), which does not return until the keyboard is closed.
    CModalAnswerer answers;
    // The text needs both cases, a digit, a blank and a symbol, so typing it takes the case toggle
    // too. The prefilled "old" must not be left in the result.
    answers.PushText("Ab3 #x");
    CDlgLinkPsd dlg("old", "", 50, nullptr);
    QCOMPARE(dlg.exec(), 1);
    QCOMPARE(dlg.m_strValue, QString("Ab3 #x"));
    QCOMPARE(answers.Seen().first().strText, QString("输入网络的密码："));
}

QTEST_MAIN(TestLinkPsd)
#include "tst_linkpsd.moc"
