/*
 * Checks the colour picker dialog by pressing on it as a user would. A press on a swatch label has
 * to accept the dialog and leave that swatch's opaque colour in m_color, while a press beside the
 * swatches or a rejection leaves m_color invalid. Callers can therefore tell a pick from no pick
 * by isValid() alone.
 */
#include "CDlgColorMsg.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QtTest>

class TestColorMsg : public QObject
{
    Q_OBJECT

private slots:
    void swatch_picksItsColour_data();
    void swatch_picksItsColour();
    void pressOnTheMargin_picksNothing();
    void closedWithoutAPick_leavesTheColourInvalid();
    void size_isHalfTheScreen();
};

void TestColorMsg::swatch_picksItsColour_data()
{
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QColor>("colour");
    // Row order is the contract: row i belongs to the label LBColor_(i + 1), so index 12, black,
    // is expected from LBColor_13.
    const int table[16][3] = {{255, 0, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                              {255, 192, 203}, {255, 128, 0},   {160, 32, 240},  {0, 255, 0},
                              {218, 178, 115}, {230, 230, 215}, {186, 110, 64},  {220, 220, 255},
                              {0, 0, 0},       {87, 33, 77},    {128, 128, 128}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        QTest::addRow("LBColor_%d", i + 1) << i + 1 << QColor(table[i][0], table[i][1], table[i][2], 255);
}

void TestColorMsg::swatch_picksItsColour()
{
    QFETCH(int, swatch);
    QFETCH(QColor, colour);
    CDlgColorMsg picker;
    QVERIFY(!picker.m_color.isValid());
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QLabel* label = picker.findChild<QLabel*>(QStringLiteral("LBColor_%1").arg(swatch));
    QVERIFY(label);
    // The pick happens on the press itself; no release is sent before the result is read.
    QTest::mousePress(label, Qt::LeftButton);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.m_color, colour);
    QCOMPARE(picker.m_color.alpha(), 255);
}

void TestColorMsg::pressOnTheMargin_picksNothing()
{
    CDlgColorMsg picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(picker.isVisible());
    QVERIFY(!picker.m_color.isValid());
}

void TestColorMsg::closedWithoutAPick_leavesTheColourInvalid()
{
    CModalAnswerer answers;
    answers.PushReject();
    CDlgColorMsg picker;
    QCOMPARE(picker.exec(), 0);
    QVERIFY(!picker.m_color.isValid());

    answers.PushColor(13);
    CDlgColorMsg again;
    QCOMPARE(again.exec(), 1);
    // Black still differs from an unset colour, because QColor compares the colour spec as well as
    // the components.
    QCOMPARE(again.m_color, QColor(0, 0, 0));
    QCOMPARE(again.windowTitle(), QStringLiteral("选择颜色"));
}

void TestColorMsg::size_isHalfTheScreen()
{
    const QRect screen = CPadPlacement::Screen();
    CDlgColorMsg picker;
    QCOMPARE(picker.size(), QSize(screen.width() / 2, screen.height() / 2));
}

QTEST_MAIN(TestColorMsg)
#include "tst_colormsg.moc"
