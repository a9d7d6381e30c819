/*
 * Exercises CDlgMsgQuestion: its keys and their results, the countdown in the key caption, the
 * confirmation asked on an early OK, and the wait for the upload to end when m_nType is 3. Time
 * passes only through direct UpdateTime() calls, one per simulated second. CModalAnswerer takes
 * its queued answers in the order in which dialogs open, so a test that expects a warning queues
 * the outer box's answer first and the warnings' answers after it. The slot state comes from
 * FakeSlots, which a test can change between two ticks.
 */
#include "CDlgMsgQuestion.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Finds a key by object name at any depth. The result is null for an unknown name and callers use
// it unchecked, so the name has to match the dialog exactly.
QPushButton* Key(QWidget* box, const char* name)
{
    return box->findChild<QPushButton*>(QLatin1String(name));
}

QString Label(QWidget* box)
{
    return box->findChild<QLabel*>(QStringLiteral("LBShow"))->text();
}

} // namespace

class TestMsgQuestion : public QObject
{
    Q_OBJECT

private slots:
    void plainBox_hasOkAndCancel();
    void keys_giveTheirResults_data();
    void keys_giveTheirResults();
    void countDown_answersByItselfAtTheLastTick();
    void countDown_cutsAnOldCountFromTheCaption();
    void countDown_withoutCancel_hidesIt();
    void confirmedCountDown_secondCancelResumes();
    void confirmedCountDown_secondOkCloses();
    void kind3_waitsForTheEndPacket();
    void kind3_countDownOver_reenablesKeys();
    void kind3_earlyOk_asksBeforeLeaving();
    void setType_threeKeysCollapseTheSpacers();
    void beep_onlyForAnExistingTestWithSound_data();
    void beep_onlyForAnExistingTestWithSound();
    void compact_takesHalfTheScreenWidth();
    void text_isPlainAndAlignable();
};

void TestMsgQuestion::plainBox_hasOkAndCancel()
{
    CDlgMsgQuestion box(0, QStringLiteral("是否恢复试验?"), false);
    QCOMPARE(box.windowTitle(), QStringLiteral("消息"));
    // isHidden() is used because the box is never shown here: isVisible() would be false for each
    // key, while isHidden() reports only the keys hidden explicitly.
    QVERIFY(!Key(&box, "BtnOK")->isHidden());
    QVERIFY(!Key(&box, "BtnCancle")->isHidden());
    QVERIFY(Key(&box, "BtnOK2")->isHidden());
    QCOMPARE(Key(&box, "BtnOK")->height(), 60);
    QCOMPARE(Key(&box, "BtnOK")->width(), 180);
    QCOMPARE(box.m_nTime, 0);
    QCOMPARE(box.m_bConfirm, false);
    QVERIFY(!box.m_pTimer->isActive());
    // -1 means that no key has been pressed; 0, 1 and 2 are left for the keys.
    QCOMPARE(box.m_nResult, -1);
}

void TestMsgQuestion::keys_giveTheirResults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("exec");
    QTest::addColumn<int>("result");
    // Both OK keys accept the dialog, so exec() gives 1 for either; only m_nResult, 1 or 2, tells
    // them apart.
    QTest::newRow("OK") << "BtnOK" << 1 << 1;
    QTest::newRow("Cancel") << "BtnCancle" << 0 << 0;
    QTest::newRow("second OK") << "BtnOK2" << 1 << 2;
}

void TestMsgQuestion::keys_giveTheirResults()
{
    QFETCH(QString, key);
    QFETCH(int, exec);
    QFETCH(int, result);
    CModalAnswerer answers;
    answers.PushKeys({key});
    CDlgMsgQuestion box(0, QStringLiteral("x"), false);
    // The plain box hides BtnOK2, so a caption for it is set here to make all three keys
    // available.
    box.SetType(0, QString(), QStringLiteral("x"), QStringLiteral("是"), QStringLiteral("否"),
                QStringLiteral("再"));
    QCOMPARE(box.exec(), exec);
    QCOMPARE(box.m_nResult, result);
}

void TestMsgQuestion::countDown_answersByItselfAtTheLastTick()
{
    CModalAnswerer answers;
    QStringList captions;
    bool closedEarly = false;
    answers.Push([&](QDialog* dialog) {
        auto* box = static_cast<CDlgMsgQuestion*>(dialog);
        QVERIFY(box->m_pTimer->isActive());
        QCOMPARE(box->m_pTimer->interval(), 1000);
        bool closed = false;
        connect(box, &QDialog::finished, [&closed](int) { closed = true; });
        // A countdown of 300 shows 299 after tick 1 and 1 after tick 299, and closes on tick 300.
        // The flag is read before each tick, so closedEarly is set only if an earlier tick than
        // the 300th closed the box.
        for (int tick = 1; tick <= 300; ++tick) {
            if (closed) {
                closedEarly = true;
                return;
            }
            box->UpdateTime();
            captions << Key(box, "BtnOK")->text();
        }
    });
    CDlgMsgQuestion box(0, QStringLiteral("检测到未完成的试验，是否恢复?"), false);
    box.SetStartTimer(300, true, false);
    QCOMPARE(box.exec(), 1);
    QVERIFY(!closedEarly);
    QCOMPARE(captions.size(), 300);
    QCOMPARE(captions.at(0), QStringLiteral("确定(299)"));
    QCOMPARE(captions.at(298), QStringLiteral("确定(1)"));
    // A timeout and a pressed OK both return 1 from exec(); m_nResult is what separates them.
    QCOMPARE(box.m_nResult, -1); // no key closed it
    QVERIFY(answers.Seen().at(0).bClosed);
}

void TestMsgQuestion::countDown_cutsAnOldCountFromTheCaption()
{
    CDlgMsgQuestion box(0, QStringLiteral("x"), false);
    // The caption already ends in a count. The tick has to replace it, giving 确定(59) and not
    // 确定(12)(59).
    box.SetType(0, QString(), QStringLiteral("x"), QStringLiteral("确定(12)"), QStringLiteral("取消"),
                QString());
    box.SetStartTimer(60, true, false);
    box.UpdateTime();
    QCOMPARE(Key(&box, "BtnOK")->text(), QStringLiteral("确定(59)"));

    CDlgMsgQuestion odd(0, QStringLiteral("x"), false);
    // A caption that starts with its bracket is kept whole and the count is added behind it;
    // cutting at the bracket would leave no caption at all.
    odd.SetType(0, QString(), QStringLiteral("x"), QStringLiteral("(A)"), QStringLiteral("取消"), QString());
    odd.SetStartTimer(60, true, false);
    odd.UpdateTime();
    QCOMPARE(Key(&odd, "BtnOK")->text(), QStringLiteral("(A)(59)"));

    // With OK hidden the count goes on the second OK.
    CDlgMsgQuestion second(0, QStringLiteral("x"), false);
    // An empty caption hides OK, which moves the count to BtnOK2: 10 becomes 9 after one tick.
    second.SetType(0, QString(), QStringLiteral("x"), QString(), QStringLiteral("取消"),
                   QStringLiteral("继续"));
    second.SetStartTimer(10, true, false);
    second.UpdateTime();
    QCOMPARE(Key(&second, "BtnOK2")->text(), QStringLiteral("继续(9)"));
}

void TestMsgQuestion::countDown_withoutCancel_hidesIt()
{
    CDlgMsgQuestion box(0, QStringLiteral("x"), false);
    // The second argument decides whether Cancel is offered, the third is kept in m_bConfirm.
    box.SetStartTimer(300, false, true);
    QVERIFY(Key(&box, "BtnCancle")->isHidden());
    QCOMPARE(box.m_bConfirm, true);
}

void TestMsgQuestion::confirmedCountDown_secondCancelResumes()
{
    CModalAnswerer answers;
    int timeAfterResume = -1;
    bool activeAfterResume = false;
    answers.Push([&](QDialog* dialog) {
        auto* box = static_cast<CDlgMsgQuestion*>(dialog);
        // Ten ticks take the count from 300 to 290, the value expected after the warning is turned
        // down.
        for (int i = 0; i < 10; ++i)
            box->UpdateTime();
        // click() returns only after the nested warning has been answered, so the next lines
        // already see the state after it.
        Key(box, "BtnOK")->click(); // early OK: asks first (answered below: its 取消)
        timeAfterResume = box->m_nTime;
        activeAfterResume = box->m_pTimer->isActive();
        // One more tick shows that the countdown really goes on: 290 becomes 289, and that value
        // remains when the box closes.
        box->UpdateTime();
        Key(box, "BtnOK")->click(); // asks again (answered below: its 确定)
    });
    // These two answer the warnings, in order: the first keeps the box open, the second lets it
    // close.
    answers.PushSecondOk();
    answers.PushAccept();
    CDlgMsgQuestion box(0, QStringLiteral("预热中，请等待五分钟"), false);
    box.SetStartTimer(300, false, true);
    QCOMPARE(box.exec(), 1);
    QCOMPARE(timeAfterResume, 290);
    QVERIFY(activeAfterResume);
    QCOMPARE(box.m_nTime, 289);
    QCOMPARE(box.m_nResult, 1);
    // One entry for the box itself and one for each warning, in the order in which they opened.
    QCOMPARE(answers.Seen().size(), 3);
    const QString warning =
        QStringLiteral("警告：本次预热未达到指定的时间！如若取消会影响到数据的准确性，确定要取消本次预热吗?");
    QCOMPARE(answers.Seen().at(1).strText, warning);
    QCOMPARE(answers.Seen().at(1).nResult, 1); // its 取消 is the second OK: accepted, result 2
    QCOMPARE(answers.Seen().at(2).strText, warning);
    QVERIFY(answers.Seen().at(0).bClosed);
}

void TestMsgQuestion::confirmedCountDown_secondOkCloses()
{
    CModalAnswerer answers;
    // Pressed with the full 300 still to go, so the box has to ask before it closes.
    answers.PushKeys({"BtnOK"});
    answers.Push([](QDialog* dialog) {
        // The warning shows 确定 and 取消 (its second OK) and no Cancel key.
        QVERIFY(!Key(dialog, "BtnOK")->isHidden());
        QCOMPARE(Key(dialog, "BtnOK2")->text(), QStringLiteral("取消"));
        QVERIFY(Key(dialog, "BtnCancle")->isHidden());
        Key(dialog, "BtnOK")->click();
    });
    CDlgMsgQuestion box(0, QStringLiteral("预热"), false);
    box.SetStartTimer(300, false, true);
    QCOMPARE(box.exec(), 1);
    QCOMPARE(answers.Seen().size(), 2);
}

void TestMsgQuestion::kind3_waitsForTheEndPacket()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nUploadWord = 322;
    CDlgMsgQuestion box(0, QStringLiteral("正在发送GPRS结束包，请稍候……"), false);
    // Set before SetStartTimer(), since the keys are expected to be disabled as soon as the
    // countdown starts.
    box.m_nType = 3;
    box.SetStartTimer(600, true, false);
    QVERIFY(!Key(&box, "BtnOK")->isEnabled());
    QVERIFY(!Key(&box, "BtnCancle")->isEnabled());
    box.UpdateTime();
    QCOMPARE(Key(&box, "BtnOK")->text(), QStringLiteral("确定(599)"));
    // With the tick above this makes 20 polls at 322, none of which may release the keys.
    for (int i = 0; i < 19; ++i)
        box.UpdateTime();
    QVERIFY(!Key(&box, "BtnOK")->isEnabled());
    // The next poll finds 325 and ends the wait long before the 600 ticks are used up: the timer
    // stops, the keys come back, the count leaves the caption and the text changes.
    fake.states[0].nUploadWord = 325;
    box.UpdateTime();
    QVERIFY(!box.m_pTimer->isActive());
    QVERIFY(Key(&box, "BtnOK")->isEnabled());
    QVERIFY(Key(&box, "BtnCancle")->isEnabled());
    QCOMPARE(Key(&box, "BtnOK")->text(), QStringLiteral("确定"));
    QCOMPARE(Label(&box), QStringLiteral("GPRS数据结束包已经发送成功，可以关闭实验或者主机了"));
    // The box must stay open so that the message can be read; accepting it would have set the
    // result.
    QVERIFY(box.result() != QDialog::Accepted);
}

void TestMsgQuestion::kind3_countDownOver_reenablesKeys()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nUploadWord = 322;
    CDlgMsgQuestion box(0, QStringLiteral("正在发送GPRS结束包"), false);
    box.m_nType = 3;
    box.SetStartTimer(600, true, false);
    // Runs the whole countdown with the upload word still at 322. A plain box would close on the
    // last tick; this one only gives its keys back.
    for (int i = 0; i < 600; ++i)
        box.UpdateTime();
    QCOMPARE(box.m_nTime, 0);
    QVERIFY(Key(&box, "BtnOK")->isEnabled());
    QVERIFY(Key(&box, "BtnCancle")->isEnabled());
    QCOMPARE(Key(&box, "BtnOK")->text(), QStringLiteral("确定"));
    // The timer keeps running at zero, so further ticks arrive and must not take m_nTime below 0
    // or put a count back in the caption.
    QVERIFY(box.m_pTimer->isActive());
    box.UpdateTime(); // later ticks restore the same state
    QCOMPARE(box.m_nTime, 0);
    QCOMPARE(Key(&box, "BtnOK")->text(), QStringLiteral("确定"));
    QVERIFY(box.result() != QDialog::Accepted);
}

void TestMsgQuestion::kind3_earlyOk_asksBeforeLeaving()
{
    FakeSlots fake;
    fake.states[0].bPresent = true;
    fake.states[0].nUploadWord = 322;
    CModalAnswerer answers;
    bool stillOpen = false;
    answers.Push([&](QDialog* dialog) {
        auto* box = static_cast<CDlgMsgQuestion*>(dialog);
        // The keys are disabled during the countdown and click() does nothing on a disabled
        // button, so the count has to run out first. The word is still 322, which is why OK asks
        // before leaving.
        for (int i = 0; i < 600; ++i)
            box->UpdateTime();
        bool closed = false;
        connect(box, &QDialog::finished, [&closed](int) { closed = true; });
        Key(box, "BtnOK")->click(); // asks; its Cancel keeps waiting
        // Read between the two clicks, because the second one closes the box and would hide a
        // wrong close by the first.
        stillOpen = !closed;
        Key(box, "BtnOK")->click(); // asks again; its OK leaves
    });
    answers.PushReject();
    answers.PushAccept();
    CDlgMsgQuestion box(0, QStringLiteral("正在发送GPRS结束包"), false);
    box.m_nType = 3;
    box.SetStartTimer(600, true, false);
    QCOMPARE(box.exec(), 1);
    QVERIFY(stillOpen);
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("GPRS结束包还没有发送成功，确定要退出等待么？"));
}

void TestMsgQuestion::setType_threeKeysCollapseTheSpacers()
{
    CDlgMsgQuestion box(0, QStringLiteral("x"), false);
    QLayout* row = box.findChild<QLayout*>(QStringLiteral("horizontalLayout"));
    QVERIFY(row);
    auto spacerWidth = [row]() {
        int width = 0;
        // Adds up the hint widths of the spacers only; spacerItem() is null for the items that
        // hold a key.
        for (int i = 0; i < row->count(); ++i) {
            if (QSpacerItem* spacer = row->itemAt(i)->spacerItem())
                width += spacer->sizeHint().width();
        }
        return width;
    };
    QCOMPARE(spacerWidth(), 80); // two keys stay centred
    // With three captions the spacers give up their 80 pixels, so the sum falls to 0.
    box.SetType(0, QStringLiteral("选择"), QStringLiteral("y"), QStringLiteral("A"), QStringLiteral("B"),
                QStringLiteral("C"));
    QCOMPARE(spacerWidth(), 0);
    QCOMPARE(box.windowTitle(), QStringLiteral("选择"));
    // Two spaces count as blank for title and text alike, but differ in effect: the old title
    // stays, while the text label is hidden. An empty caption hides its key.
    box.SetType(0, QStringLiteral("  "), QStringLiteral("  "), QStringLiteral("A"), QString(), QString());
    QCOMPARE(box.windowTitle(), QStringLiteral("选择")); // a blank title keeps the old one
    QVERIFY(box.findChild<QLabel*>(QStringLiteral("LBShow"))->isHidden());
    QVERIFY(Key(&box, "BtnCancle")->isHidden());
}

void TestMsgQuestion::beep_onlyForAnExistingTestWithSound_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("beeps");
    // Present and sound are both on in this row, so the silence can only come from slot -1.
    // CDlgMsgBox does the opposite and beeps without a slot.
    QTest::newRow("no slot is silent") << -1 << true << true << false;
    QTest::newRow("empty slot is silent") << 1 << false << true << false;
    QTest::newRow("test with sound beeps") << 1 << true << true << true;
    QTest::newRow("test without sound is silent") << 1 << true << false << false;
}

void TestMsgQuestion::beep_onlyForAnExistingTestWithSound()
{
    QFETCH(int, slot);
    QFETCH(bool, present);
    QFETCH(bool, soundOn);
    QFETCH(bool, beeps);
    FakeSlots fake;
    for (auto& state : fake.states) {
        state.bPresent = present;
        state.bSoundOn = soundOn;
    }
    // Has to exist before the box, which beeps while it is being constructed.
    BeepCounter beeper;
    CDlgMsgQuestion box(slot, QStringLiteral("x"), false);
    QCOMPARE(beeper.beeps.size(), beeps ? 1 : 0);
    if (beeps)
        QCOMPARE(beeper.beeps.at(0), qMakePair(3000, 100));
}

void TestMsgQuestion::compact_takesHalfTheScreenWidth()
{
    const QRect screen = CPadPlacement::Screen();
    CDlgMsgQuestion box(0, QStringLiteral("是否导出到U盘?"), true);
    // On a screen of 800 by 480 this gives a box of 400 by 96 at (200, 96): centred across, one
    // fifth of the way down.
    QCOMPARE(box.size(), QSize(screen.width() / 2, screen.height() / 5));
    QCOMPARE(box.pos(), QPoint(screen.width() / 4, screen.height() / 5));
    // The compact box narrows its keys from 180 to 120 pixels.
    QCOMPARE(Key(&box, "BtnOK")->width(), 120);
}

void TestMsgQuestion::text_isPlainAndAlignable()
{
    CDlgMsgQuestion box(0, QStringLiteral("<i>桩号</i>"), false);
    QLabel* label = box.findChild<QLabel*>(QStringLiteral("LBShow"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Centred is the default, so the change after SetAlign() is a real one.
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    box.SetAlign(Qt::AlignLeft);
    QCOMPARE(label->alignment(), Qt::Alignment(Qt::AlignLeft));
}

QTEST_MAIN(TestMsgQuestion)
#include "tst_msgquestion.moc"
