/*
 * Runs CDlgPegSet against test records from a SetupSlots fixture, with a CModalAnswerer replying
 * to the pads and messages the page opens. The record is set first and the page built after it; a
 * case that types also queues its reply before touching the field. The checks read the edit texts,
 * the dialogs seen, and the record after btnOK or btnCancel.
 */
#include "CDlgPegSet.h"
#include "CModalAnswerer.h"
#include "SetupTestSupport.h"

#include <QtTest>

// The pile-parameter dialog works on the shown test itself: its values, the
// keypad ranges bound by the test's pile length, OK and Cancel.
class TestDlgPegSet : public QObject
{
    Q_OBJECT

private slots:
    void freshTest_showsRecordDefaults();
    void entry_rangesAndDecimals_data();
    void entry_rangesAndDecimals();
    void ok_writesShownTestRounded_cancelWritesNothing();
};

void TestDlgPegSet::freshTest_showsRecordDefaults()
{
    SetupSlots fixture(2);
    // Slot 1 is current while slot 0 gets an upper length of 5, so reading 20.00 proves that the
    // page shows the current slot.
    gCtrlInfo.m_nCurExp = 1;
    fixture.Test(0)->m_SetPeg.m_fUpLen = 5;
    CDlgPegSet page;
    QCOMPARE(page.windowTitle(), QStringLiteral("试桩参数"));
    const QStringList shown = {EditText(&page, "edUpPegLen"), EditText(&page, "edMidPegLen"),
                               EditText(&page, "edPegMode"), EditText(&page, "edPegDensity"),
                               EditText(&page, "edPegDrag")};
    QCOMPARE(shown, (QStringList{"20.00", "0.00", "30.00", "2500.00", "0.80"}));
    QVERIFY(SaveShot(&page, QStringLiteral("CDlgPegSet.png")));
}

void TestDlgPegSet::entry_rangesAndDecimals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<float>("pileLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    // The refused 16 leaves the default 20.00 in place although that is over the 15 m pile too:
    // the limit applies to typed values, not to the stored one.
    QTest::newRow("upper 16 over a 15 m pile") << "edUpPegLen" << 15.0f << "16" << false << "20.00";
    QTest::newRow("upper 15 on a 15 m pile") << "edUpPegLen" << 15.0f << "15" << true << "15.00";
    QTest::newRow("middle without pile length") << "edMidPegLen" << 0.0f << "500" << true << "500.00";
    // With the next two rows this brackets the modulus: 0.5 is too small, 1000 is the inclusive
    // top and 1000.01 is refused.
    QTest::newRow("modulus 0.5") << "edPegMode" << 15.0f << "0.5" << false << "30.00";
    QTest::newRow("modulus 1000") << "edPegMode" << 15.0f << "1000" << true << "1000.00";
    QTest::newRow("modulus 1000.01") << "edPegMode" << 15.0f << "1000.01" << false << "30.00";
    QTest::newRow("ratio 3.5") << "edPegDrag" << 15.0f << "3.5" << true << "3.50";
    QTest::newRow("three decimals cannot be typed") << "edPegDrag" << 15.0f << "1.234" << true << "1.23";
}

void TestDlgPegSet::entry_rangesAndDecimals()
{
    QFETCH(QString, field);
    QFETCH(float, pileLength);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);

    SetupSlots fixture;
    fixture.Test(0)->m_SetInit.m_fPileLen = pileLength;
    CDlgPegSet page;
    CModalAnswerer answers;
    answers.PushNumber(typed);
    if (!accepted)
        answers.PushAccept(); // the keypad's refusal; the keypad is then cancelled
    TouchEdit(&page, field);
    // A refusal adds a second dialog, the message, after the keypad itself.
    QCOMPARE(answers.Seen().size(), accepted ? 1 : 2);
    QCOMPARE(answers.Seen().first().strClass, QStringLiteral("CDlgKeyNum"));
    QCOMPARE(EditText(&page, field), shown);
}

void TestDlgPegSet::ok_writesShownTestRounded_cancelWritesNothing()
{
    SetupSlots fixture;
    // The third decimal is a marker: the page holds two, so 0.333 survives Cancel and becomes 0.33
    // after OK, even with this field untouched.
    fixture.Test(0)->m_SetPeg.m_fRatio = 0.333f;
    {
        CDlgPegSet page;
        CModalAnswerer answers;
        answers.PushNumber(QStringLiteral("2400"));
        TouchEdit(&page, QStringLiteral("edPegDensity"));
        Click(&page, QStringLiteral("btnCancel"));
        QCOMPARE(page.result(), int(QDialog::Rejected));
    }
    QCOMPARE(fixture.Test(0)->m_SetPeg.m_fDensity, 2500.0f);
    QCOMPARE(fixture.Test(0)->m_SetPeg.m_fRatio, 0.333f);

    CDlgPegSet page;
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("2400"));
    TouchEdit(&page, QStringLiteral("edPegDensity"));
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(fixture.Test(0)->m_SetPeg.m_fDensity, 2400.0f);
    QCOMPARE(fixture.Test(0)->m_SetPeg.m_fRatio, 0.33f);
    QCOMPARE(fixture.Test(0)->m_SetPeg.m_fUpLen, 20.0f);
}

QTEST_MAIN(TestDlgPegSet)
#include "tst_dlgpegset.moc"
