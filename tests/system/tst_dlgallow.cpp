/*
 * Drives the permission dialog through its own widgets and checks what it leaves in the globals
 * gbAllow, gbAutoShutAllow and giShutTime. Modal dialogs run inside the call that opens them, so
 * the answers are queued in a CModalAnswerer before the focus event or click, and the texts seen
 * are compared afterwards. The password cases are table rows; closing and Escape have a test of
 * their own.
 */
#include "CDlgAllow.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPasswordSetting.h"
#include "TestRoot.h"
#include "ui_CDlgAllow.h"

#include <QtTest>

class TestDlgAllow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root.reset(new TestRoot);
        // The dialog writes these globals, so every row starts from known values; 5 is what a row
        // that leaves the dialog open must still find.
        gbAllow = false;
        gbAutoShutAllow = false;
        giShutTime = 5;
    }
    // Has to empty the pointer before the next init: reset(new TestRoot) builds the new root
    // first, and an old one deleted after that would put its saved paths back over the new ones.
    void cleanup() { m_root.reset(); }

    void open_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("again"); // Yes on the wrong-password question
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("notice");
        QTest::newRow("factory, blanks") << ""
                                         << " 907318 " << false << true << true << "权限已打开!";
        QTest::newRow("wrong, yes") << ""
                                    << "907319" << true << false << false << "密码输入错误,是否重新输入密码?";
        QTest::newRow("wrong, no") << ""
                                   << "907319" << false << false << true << "密码输入错误,是否重新输入密码?";
        QTest::newRow("changed") << "4711"
                                 << "4711" << false << true << true << "权限已打开!";
        QTest::newRow("changed, factory refused")
            << "4711"
            << "907318" << false << false << true << "密码输入错误,是否重新输入密码?";
        QTest::newRow("empty") << ""
                               << "  " << false << false << false << "密码输入为空，请输入一个密码!";
    }
    void open()
    {
        QFETCH(QString, changed);
        QFETCH(QString, typed);
        QFETCH(bool, again);
        QFETCH(bool, allowed);
        QFETCH(bool, closed);
        QFETCH(QString, notice);
        if (!changed.isEmpty())
            QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Change(changed));
        CDlgAllow dialog;
        QCOMPARE(dialog.ui->lbStates->text(), QStringLiteral("<b><font color=red>已关闭</font></b>"));
        QVERIFY(!dialog.ui->edTime->isEnabled());
        CModalAnswerer answers;
        // Focus opens an input pad that needs an answer. Its text is replaced by setText below, so
        // a plain "x" will do for the blank row.
        answers.PushText(typed.trimmed().isEmpty() ? QStringLiteral("x") : typed.trimmed());
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(dialog.ui->edPsd, &focus);
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("输入权限密码的值为："));
        QCOMPARE(dialog.ui->edPsd->echoMode(), QLineEdit::Password);
        dialog.ui->edPsd->setText(typed); // as typed, blanks included
        dialog.ui->checkBox->click();
        dialog.ui->edTime->setText(QStringLiteral("12.9"));
        if (again)
            answers.PushAccept();
        else
            answers.PushReject();
        if (allowed || typed.trimmed().isEmpty())
            answers.PushAccept();
        dialog.ui->btnOpen->click();
        // Entry 0 was the input pad, so the notice of the click is entry 1.
        QCOMPARE(answers.Seen().at(1).strText, notice);
        QCOMPARE(gbAllow, allowed);
        QCOMPARE(dialog.result() == QDialog::Accepted, closed);
        // The time is cut, not rounded: "12.9" becomes 12. It is stored even when the password is
        // refused, as long as the dialog closes.
        QCOMPARE(giShutTime, closed ? 12 : 5);
        QCOMPARE(gbAutoShutAllow, closed);
        if (allowed)
            QCOMPARE(dialog.ui->lbStates->text(), QStringLiteral("<b><font color=green>已打开</font></b>"));
    }

    void closeAndExit()
    {
        gbAllow = true;
        CDlgAllow dialog;
        QCOMPARE(dialog.ui->lbStates->text(), QStringLiteral("<b><font color=green>已打开</font></b>"));
        CModalAnswerer answers;
        answers.PushAccept();
        dialog.ui->edTime->setText(QStringLiteral("30")); // stored although disabled
        dialog.ui->btnClose->click();
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("权限已关闭!"));
        QVERIFY(!gbAllow);
        QCOMPARE(giShutTime, 30);
        QVERIFY(!gbAutoShutAllow);

        // Escape ends the dialog as accepted and stores the time as well; a text that is no number
        // turns the 30 from above into 0.
        CDlgAllow escape;
        escape.ui->edTime->setText(QStringLiteral("abc"));
        QTest::keyClick(&escape, Qt::Key_Escape);
        QCOMPARE(giShutTime, 0);
        QCOMPARE(escape.result(), int(QDialog::Accepted));
    }

private:
    QScopedPointer<TestRoot> m_root;
};

QTEST_MAIN(TestDlgAllow)
#include "tst_dlgallow.moc"
