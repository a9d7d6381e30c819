/*
 * Checks the numeric pad: how its keys change the edit, what OK accepts, and where the pad puts
 * itself on the screen. The constructor takes the field name, the initial text, the touched point
 * and a minimum and maximum, where 0 and 0 mean no range; SetLimit may then set the sign rule and
 * the number of decimals. Key strings from the tables go through KeyName and Touch to the real
 * buttons. Length and decimals are limited while typing, sign and range are judged at OK, and a
 * refusal opens a notice that a CModalAnswerer has to answer.
 */
#include "CDlgKeyNum.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "CScreenSize.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// One key per character: digits, '.' point, '-' sign, '<' back, 'c' clear, 'K' OK.
QString KeyName(QChar c)
{
    if (c.isDigit())
        return QStringLiteral("Btn") + c;
    switch (c.toLatin1()) {
    case '.':
        return QStringLiteral("BtnDot");
    case '-':
        return QStringLiteral("BtnSign");
    case '<':
        return QStringLiteral("BtnBack");
    case 'c':
        return QStringLiteral("BtnClear");
    case 'K':
        return QStringLiteral("BtnOK");
    default:
        return QString();
    }
}

// Rule sets for the tables, stored there as int. NoLimit leaves SetLimit uncalled, which is not
// the same as unlimited: the pad keeps its defaults of three decimals and no negatives, with the
// sign and point keys still enabled.
enum Limit
{
    NoLimit,
    Int,
    Dec2,
    Signed2,
    Signed0
};

// SetLimit takes whether negatives are allowed, then the number of decimals. Call this before
// touching keys, as it sets the rules they follow.
void ApplyLimit(CDlgKeyNum& pad, int limit)
{
    switch (limit) {
    case Int:
        pad.SetLimit(false, 0);
        break;
    case Dec2:
        pad.SetLimit(false, 2);
        break;
    case Signed2:
        pad.SetLimit(true, 2);
        break;
    case Signed0:
        pad.SetLimit(true, 0);
        break;
    default:
        break;
    }
}

} // namespace

class TestKeyNum : public QObject
{
    Q_OBJECT

private slots:
    void keys_changeTheEdit_data();
    void keys_changeTheEdit();
    void ok_acceptsOrRefuses_data();
    void ok_acceptsOrRefuses();
    void limit_disablesSignAndPointKeys();
    void refusedOk_thenCancel_closesRejected();
    void longFieldName_doesNotWidenThePad();
    void prompt_namesTheFieldBesideTheEdit_data();
    void prompt_namesTheFieldBesideTheEdit();
    void placement_followsTheTouchedSide_data();
    void placement_followsTheTouchedSide();
    void shownPad_liesOnTheTouchedSide();
    void answerer_typesThroughTheRealKeys();
};

void TestKeyNum::keys_changeTheEdit_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");

    // The initial text starts out selected: a first digit or sign replaces it, while back ignores
    // the selection and removes just the last character.
    QTest::newRow("first digit replaces the preselected text") << "12.5" << int(NoLimit) << "7"
                                                               << "7";
    QTest::newRow("first back keeps the point") << "12.5" << int(NoLimit) << "<"
                                                << "12.";
    QTest::newRow("first sign gives a lone minus") << "12.5" << int(NoLimit) << "-"
                                                   << "-";
    // 12.5 already has a point, so the key is refused and the selection survives; 7 then replaces
    // the whole text.
    QTest::newRow("first point keeps the selection, next digit replaces") << "12.5" << int(NoLimit) << ".7"
                                                                          << "7";
    // 12 has no point yet, so the point is appended and the selection dropped; 3 and 4 then follow
    // it.
    QTest::newRow("first point appends to a whole number") << "12" << int(NoLimit) << ".34"
                                                           << "12.34";
    QTest::newRow("three decimals take no fourth") << "" << int(NoLimit) << "1.2345"
                                                   << "1.234";
    QTest::newRow("two decimals take no third") << "" << int(Dec2) << "1.234"
                                                << "1.23";
    // Back removes the 5 and drops the selection, leaving the 1 and its point from the initial
    // text. With 0 decimals the 7 has no place after that point.
    QTest::newRow("integer field takes no digit after a point") << "1.5" << int(Int) << "<7"
                                                                << "1.";
    QTest::newRow("sign twice removes it") << "" << int(Signed2) << "5--"
                                           << "5";
    // The sign counts towards the eight characters: a minus in front makes nine, and the 8 falls
    // off the end.
    QTest::newRow("sign on eight digits pushes the last out") << "" << int(Signed0) << "12345678-"
                                                              << "-1234567";
    QTest::newRow("point on eight digits changes nothing") << "" << int(NoLimit) << "12345678."
                                                           << "12345678";
    QTest::newRow("ninth digit is dropped") << "" << int(NoLimit) << "123456789"
                                            << "12345678";
    QTest::newRow("initial text is cut to eight") << "123456789" << int(NoLimit) << ""
                                                  << "12345678";
    QTest::newRow("back on empty stays empty") << "" << int(NoLimit) << "<<"
                                               << "";
    QTest::newRow("clear empties") << "12.5" << int(NoLimit) << "c3"
                                   << "3";
}

void TestKeyNum::keys_changeTheEdit()
{
    QFETCH(QString, initial);
    QFETCH(int, limit);
    QFETCH(QString, keys);
    QFETCH(QString, shown);

    CDlgKeyNum pad(QStringLiteral("荷载"), initial, QPoint(400, 300), 0, 0);
    ApplyLimit(pad, limit);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    for (QChar c : keys)
        QVERIFY2(Touch(&pad, KeyName(c)), qPrintable(KeyName(c)));
    QCOMPARE(pad.findChild<QLineEdit*>("EditValue")->text(), shown);
}

void TestKeyNum::ok_acceptsOrRefuses_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("notice");

    const QString none;
    const QString range = QStringLiteral("荷载的数值范围有误，请输入1到200之间的数!");
    // The rows start from the selected text 55. Clear comes first here because a leading point
    // would append to it and give 55.5, as a later row shows; OK then completes .5 to 0.5.
    QTest::newRow("leading point gets a zero")
        << int(NoLimit) << 0.f << 0.f << "c.5" << true << 0.5f << "0.5" << none;
    QTest::newRow("minus point gets a zero")
        << int(Signed2) << 0.f << 0.f << "-.5" << true << -0.5f << "-0.5" << none;
    QTest::newRow("lone minus reads as zero")
        << int(Signed2) << 0.f << 0.f << "-" << true << 0.f << "-" << none;
    QTest::newRow("below the range") << int(NoLimit) << 1.f << 200.f << "0" << false << 0.f << "" << range;
    QTest::newRow("above the range") << int(NoLimit) << 1.f << 200.f << "200.5" << false << 0.f << ""
                                     << range;
    QTest::newRow("lower bound inclusive")
        << int(NoLimit) << 1.f << 200.f << "1" << true << 1.f << "1" << none;
    QTest::newRow("upper bound inclusive")
        << int(NoLimit) << 1.f << 200.f << "200" << true << 200.f << "200" << none;
    // -5 lies within -10 to 10, but a negative minimum does not permit a sign; SetLimit has to.
    QTest::newRow("negative inside a range is refused by the sign rule")
        << int(NoLimit) << -10.f << 10.f << "-5" << false << 0.f << ""
        << "不能输入负数，请重新输入！";
    QTest::newRow("negative without permission") << int(NoLimit) << 0.f << 0.f << "-5" << false << 0.f << ""
                                                 << "不能输入负数，请重新输入！";
    QTest::newRow("no range: 99999 accepted")
        << int(NoLimit) << 0.f << 0.f << "99999" << true << 99999.f << "99999" << none;
    // Without a range there is still a ceiling for positive input: 99999 passes and 100000 does
    // not.
    QTest::newRow("no range: 100000 refused") << int(NoLimit) << 0.f << 0.f << "100000" << false << 0.f << ""
                                              << "输入的数值范围有误，请重新输入！";
    QTest::newRow("no range: large negative allowed")
        << int(Signed0) << 0.f << 0.f << "-5000000" << true << -5000000.f << "-5000000" << none;
    // A minimum of 0 with a nonzero maximum still counts as a range. Six significant digits turn
    // 9999999 into 1e+07 in the notice.
    QTest::newRow("range bounds in six significant digits")
        << int(NoLimit) << 0.f << 9999999.f << "10000000" << false << 0.f << ""
        << "荷载的数值范围有误，请输入0到1e+07之间的数!";
    QTest::newRow("empty is refused") << int(NoLimit) << 0.f << 0.f << "c" << false << 0.f << ""
                                      << "输入为空，请重新输入！";
    QTest::newRow("point first appends to the initial text")
        << int(NoLimit) << 0.f << 0.f << ".5" << true << 55.5f << "55.5" << none;
    QTest::newRow("trailing point reads as the whole number")
        << int(NoLimit) << 0.f << 0.f << "12." << true << 12.f << "12." << none;
}

void TestKeyNum::ok_acceptsOrRefuses()
{
    QFETCH(int, limit);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(QString, notice);

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* dialog) { dialog->accept(); });
    CDlgKeyNum pad(QStringLiteral("荷载"), QStringLiteral("55"), QPoint(400, 300), min, max);
    ApplyLimit(pad, limit);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    for (QChar c : keys)
        QVERIFY(Touch(&pad, KeyName(c)));
    // Taken before OK, so that the refusal branch can prove the edit was left alone; on acceptance
    // m_strText may differ from it, as .5 becomes 0.5.
    const QString typed = pad.findChild<QLineEdit*>("EditValue")->text();
    QVERIFY(Touch(&pad, QStringLiteral("BtnOK")));

    QCOMPARE(pad.result() == QDialog::Accepted, accepted);
    // A refused pad has to stay open for correction; result() alone could not tell it from a
    // rejected one.
    QCOMPARE(pad.isVisible(), !accepted);
    if (accepted) {
        QCOMPARE(pad.m_fValue, value);
        QCOMPARE(pad.m_strText, text);
        QCOMPARE(answers.Seen().size(), 0);
    } else {
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgMsgBox"));
        QCOMPARE(answers.Seen().at(0).strText, notice);
        // A refusal leaves the typed text as it was.
        QCOMPARE(pad.findChild<QLineEdit*>("EditValue")->text(), typed);
    }
}

void TestKeyNum::limit_disablesSignAndPointKeys()
{
    CDlgKeyNum pad(QStringLiteral("x"), QString(), QPoint(), 0, 0);
    QVERIFY(KeyOf(&pad, "BtnSign")->isEnabled());
    QVERIFY(KeyOf(&pad, "BtnDot")->isEnabled());
    // Until SetLimit is called the sign key is enabled although negatives are not allowed, so a
    // minus can be typed and it is OK that refuses it.
    QCOMPARE(pad.m_nDecimal, 3);
    QCOMPARE(pad.m_bNegative, false);
    pad.SetLimit(false, 0);
    QVERIFY(!KeyOf(&pad, "BtnSign")->isEnabled());
    QVERIFY(!KeyOf(&pad, "BtnDot")->isEnabled());
    // A second call replaces the first: both keys come back, and the decimals can go above the
    // default of 3.
    pad.SetLimit(true, 4);
    QVERIFY(KeyOf(&pad, "BtnSign")->isEnabled());
    QVERIFY(KeyOf(&pad, "BtnDot")->isEnabled());
    QCOMPARE(pad.m_nDecimal, 4);
}

void TestKeyNum::refusedOk_thenCancel_closesRejected()
{
    CModalAnswerer answers;
    CDlgKeyNum pad(QStringLiteral("桩号"), QString(), QPoint(10, 10), 0, 0);
    answers.PushKeys({"BtnOK", "BtnCancle"}); // the pad: OK on an empty edit, then Cancel
    answers.PushAccept();                     // the blank notice its OK opens
    // Seen() lists the dialogs in the order they open, the pad at 0 and its notice at 1, though
    // the notice closes first.
    QCOMPARE(pad.exec(), int(QDialog::Rejected));
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgKeyNum"));
    QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("输入桩号的值为："));
    QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("输入为空，请重新输入！"));
    QCOMPARE(answers.Unanswered(), 0);
}

void TestKeyNum::longFieldName_doesNotWidenThePad()
{
    CDlgKeyNum shortName(QStringLiteral("A"), QString(), QPoint(), 0, 0);
    CDlgKeyNum longName(QStringLiteral("一个非常非常非常长的字段名称用来检查键盘宽度"), QString(), QPoint(),
                        0, 0);
    // Minimum equal to maximum means a fixed size, so the name cannot stretch the pad; the title
    // still carries it in full.
    QCOMPARE(longName.size(), shortName.size());
    QCOMPARE(longName.minimumSize(), longName.maximumSize());
    QCOMPARE(longName.windowTitle(), QStringLiteral("一个非常非常非常长的字段名称用来检查键盘宽度"));
}

void TestKeyNum::prompt_namesTheFieldBesideTheEdit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    // Three names on three screens. The spaces around the first name check that the prompt trims
    // it; the last is too long to fit, so its rows ask for less.
    for (const QSize& screen : {QSize(800, 480), QSize(800, 600), QSize(1024, 600)}) {
        const QByteArray size =
            QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
        QTest::newRow(size + " load") << screen << QStringLiteral(" 最大荷载值 ") << true;
        QTest::newRow(size + " address") << screen << QStringLiteral("地址") << true;
        QTest::newRow(size + " long name")
            << screen << QStringLiteral("一个非常非常非常长的字段名称用来检查键盘宽度") << false;
    }
}

void TestKeyNum::prompt_namesTheFieldBesideTheEdit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, name);
    QFETCH(bool, whole);
    // Has to come before the pad is built, because the pad already has its size and place when the
    // constructor returns.
    CScreenSize::Set(screen);
    CDlgKeyNum pad(name, QStringLiteral("12345678"), QPoint(), 0, 0);
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    auto* label = pad.findChild<QLabel*>(QStringLiteral("label"));
    auto* edit = pad.findChild<QLineEdit*>(QStringLiteral("EditValue"));
    QVERIFY(label && edit);
    const QString prompt = QStringLiteral("输入%1的值为：").arg(name.trimmed());
    QCOMPARE(label->text(), prompt);
    QCOMPARE(pad.ModalText(), prompt);
    QVERIFY(label->isVisible());
    // The prompt stands whole on the pad when the name is of a usual length,
    // left of the edit, which shows its eight characters whole in any case.
    const int needed = label->fontMetrics().horizontalAdvance(prompt);
    if (whole)
        QVERIFY2(label->width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(needed)));
    else
        QVERIFY(label->width() > 0);
    QVERIFY(label->geometry().right() < edit->geometry().left());
    QVERIFY(edit->width() > edit->fontMetrics().horizontalAdvance(QStringLiteral("12345678")));
    QVERIFY(edit->geometry().right() < pad.width());
    // The forced size outlives the pad, so an invalid size takes its place and later tests do not
    // run on the last row's screen.
    CScreenSize::Set(QSize());
}

void TestKeyNum::placement_followsTheTouchedSide_data()
{
    QTest::addColumn<QPoint>("touch");
    QTest::addColumn<QPoint>("topLeft");
    // Screen 800 x 480, pad 300 x 200: thresholds at x 320 / 480 and y 192 / 288.
    QTest::newRow("top left") << QPoint(0, 0) << QPoint(0, 25);
    // The thresholds are 40 and 60 percent of the screen. Between them the pad is centred: (800 -
    // 300) / 2 = 250 and (480 - 200) / 2 = 140.
    QTest::newRow("centre") << QPoint(400, 240) << QPoint(250, 140);
    // Past the far thresholds the pad is flush with the edges: 800 - 300 = 500 and 480 - 200 =
    // 280.
    QTest::newRow("bottom right") << QPoint(799, 479) << QPoint(500, 280);
    // A touch exactly on a threshold still counts as the middle; one pixel further out, 319 or
    // 481, switches the side.
    QTest::newRow("on the left threshold is centred") << QPoint(320, 192) << QPoint(250, 140);
    QTest::newRow("on the right threshold is centred") << QPoint(480, 288) << QPoint(250, 140);
    QTest::newRow("just past the right threshold") << QPoint(481, 289) << QPoint(500, 280);
    QTest::newRow("just before the left threshold") << QPoint(319, 191) << QPoint(0, 25);
}

void TestKeyNum::placement_followsTheTouchedSide()
{
    QFETCH(QPoint, touch);
    QFETCH(QPoint, topLeft);
    QCOMPARE(CPadPlacement::TopLeft(touch, QSize(800, 480), QSize(300, 200)), topLeft);
}

void TestKeyNum::shownPad_liesOnTheTouchedSide()
{
    const QRect screen = CPadPlacement::Screen();
    const int W = screen.width();
    const int H = screen.height();
    CDlgKeyNum topLeft(QStringLiteral("x"), QString(), QPoint(0, 0), 0, 0);
    QCOMPARE(topLeft.geometry().topLeft(), QPoint(0, 25));
    CDlgKeyNum bottomRight(QStringLiteral("x"), QString(), QPoint(W - 1, H - 1), 0, 0);
    // QRect's bottomRight() is the last pixel inside, left + width - 1, so equality with W - 1 and
    // H - 1 means flush with both edges.
    QCOMPARE(bottomRight.geometry().bottomRight(), QPoint(W - 1, H - 1));
    CDlgKeyNum centre(QStringLiteral("x"), QString(), QPoint(W / 2, H / 2), 0, 0);
    const QSize size = centre.size();
    QCOMPARE(centre.geometry().topLeft(), QPoint((W - size.width()) / 2, (H - size.height()) / 2));
}

void TestKeyNum::answerer_typesThroughTheRealKeys()
{
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("-12.5"));
    CDlgKeyNum pad(QStringLiteral("修正值"), QStringLiteral("3"), QPoint(), 0, 0);
    // Without this, OK would refuse the minus. The expected -12.5 also shows that the initial 3 is
    // replaced, not extended.
    pad.SetLimit(true, 2);
    QCOMPARE(pad.exec(), int(QDialog::Accepted));
    QCOMPARE(pad.m_fValue, -12.5f);
    QCOMPARE(pad.m_strText, QStringLiteral("-12.5"));
}

QTEST_MAIN(TestKeyNum)
#include "tst_keynum.moc"
