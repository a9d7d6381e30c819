/*
 * Runs real dialogs against CModalAnswerer, which answers them from a queue while their exec()
 * blocks. AskLoadAndConfirm() plays the screen under test: a number pad followed by a question.
 * The tests queue answers first, then open dialogs; each dialog takes the next answer as it opens,
 * and Seen() keeps a record of its class, text and result in that order. The remaining tests cover
 * an empty queue, an answer that closes nothing, a default answer and one answerer inside another.
 */
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CModalAnswerer.h"
#include "InputTestSupport.h"

#include <QtTest>

// A screen of some later subsystem: asks a number and confirms it with a question.
static int AskLoadAndConfirm(float& load)
{
    CDlgKeyNum pad(QStringLiteral("荷载"), QStringLiteral("0"), QPoint(), 1, 5000);
    pad.SetLimit(false, 1);
    if (pad.exec() != 1)
        return 0;
    // QString::arg() prints the value without trailing zeros, so 1500.5 reads 1500.5 and 50 reads
    // 50; the tests compare this text exactly.
    CDlgMsgQuestion ask(0, QStringLiteral("确定加载到%1kN?").arg(double(pad.m_fValue)), false);
    if (ask.exec() != 1)
        return 0;
    // Written only after both dialogs are accepted, so a return of 0 leaves the caller's value
    // untouched.
    load = pad.m_fValue;
    return 1;
}

class TestModalAnswerer : public QObject
{
    Q_OBJECT

private slots:
    void screen_drivenEndToEndThroughTheRealKeys();
    void nestedDialogs_takeTheAnswersInOpeningOrder();
    void nothingQueued_rejectsAndRecordsUnanswered();
    void answerLeavingTheDialogOpen_isFollowedByAReject();
    void defaultAnswer_takesDialogsWithNothingQueued();
    void answerersNest_theNewestAnswers();
};

void TestModalAnswerer::screen_drivenEndToEndThroughTheRealKeys()
{
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("1500.5"));
    answers.PushAccept();
    float load = 0;
    QCOMPARE(AskLoadAndConfirm(load), 1);
    QCOMPARE(load, 1500.5f);
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("确定加载到1500.5kN?"));
    QCOMPARE(answers.Pending(), 0);
}

void TestModalAnswerer::nestedDialogs_takeTheAnswersInOpeningOrder()
{
    CModalAnswerer answers;
    // The pad: 9999 is out of range, its notice is answered, then 50 and OK.
    answers.Push([](QDialog* dialog) {
        for (const char* key :
             {"Btn9", "Btn9", "Btn9", "Btn9", "Btn9", "BtnOK", "BtnClear", "Btn5", "Btn0", "BtnOK"})
            KeyOf(dialog, key)->click();
    });
    // The notice opens inside the first BtnOK click, while the answer above is still running. It
    // takes this second entry there, and then the key loop goes on with BtnClear.
    answers.PushAccept(); // the range notice
    answers.PushReject(); // the question
    float load = 0;
    QCOMPARE(AskLoadAndConfirm(load), 0);
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgKeyNum"));
    // The pad stays first in the record although the notice closed before it: entries are in
    // opening order, and the result is that of the final OK.
    QCOMPARE(answers.Seen().at(0).nResult, 1);
    QCOMPARE(answers.Seen().at(1).strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("荷载的数值范围有误，请输入1到5000之间的数!"));
    QCOMPARE(answers.Seen().at(2).strClass, QStringLiteral("CDlgMsgQuestion"));
    QCOMPARE(answers.Seen().at(2).strText, QStringLiteral("确定加载到50kN?"));
    QCOMPARE(answers.Seen().at(2).nResult, 0);
}

void TestModalAnswerer::nothingQueued_rejectsAndRecordsUnanswered()
{
    CModalAnswerer answers;
    CDlgMsgQuestion ask(0, QStringLiteral("忘记回答的问题"), false);
    // With nothing queued the answerer rejects the dialog, so a forgotten answer shows up as a
    // count instead of a test that hangs.
    QCOMPARE(ask.exec(), 0);
    QCOMPARE(answers.Unanswered(), 1);
    QVERIFY(!answers.Seen().at(0).bAnswered);
}

void TestModalAnswerer::answerLeavingTheDialogOpen_isFollowedByAReject()
{
    CModalAnswerer answers;
    answers.PushKeys({"Btn5"}); // typed, never confirmed
    CDlgKeyNum pad(QStringLiteral("x"), QString(), QPoint(), 0, 0);
    QCOMPARE(pad.exec(), 0);
    // The two flags differ here: an answer did run, but it was the reject afterwards that closed
    // the pad.
    QVERIFY(answers.Seen().at(0).bAnswered);
    QVERIFY(!answers.Seen().at(0).bClosed);
}

void TestModalAnswerer::defaultAnswer_takesDialogsWithNothingQueued()
{
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* dialog) { KeyOf(dialog, "BtnOK")->click(); });
    for (int i = 0; i < 3; ++i) {
        CDlgMsgBox box(QStringLiteral("提示%1").arg(i), 0, 0);
        QCOMPARE(box.exec(), 1);
    }
    QCOMPARE(answers.Seen().size(), 3);
    // A dialog taken by the default counts as answered, even though the queue was empty each time.
    QCOMPARE(answers.Unanswered(), 0);
}

void TestModalAnswerer::answerersNest_theNewestAnswers()
{
    CModalAnswerer outer;
    // This reject must stay queued while the inner answerer exists, and serve the second question
    // once the inner one is destroyed and the outer is current again.
    outer.PushReject();
    {
        CModalAnswerer inner;
        inner.PushAccept();
        CDlgMsgQuestion ask(0, QStringLiteral("内"), false);
        QCOMPARE(ask.exec(), 1);
        QCOMPARE(CModalAnswerer::Current(), &inner);
    }
    QCOMPARE(CModalAnswerer::Current(), &outer);
    CDlgMsgQuestion ask(0, QStringLiteral("外"), false);
    QCOMPARE(ask.exec(), 0);
    QCOMPARE(outer.Seen().size(), 1);
}

QTEST_MAIN(TestModalAnswerer)
#include "tst_modalanswerer.moc"
