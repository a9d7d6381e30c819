// The force zero correction dialog and the calibration settings dialog on a
// simulated data box in the process: the proposal of the correction, trying
// and storing it, a failed reading, and the settings' rows by kind, their
// checks and what they write into the shown test.
#include "CDlgSetBD.h"
#include "CDlgYaLi.h"
#include "CSetConversion.h"
#include "CSimDataCom.h"
#include "CSimDevice.h"
#include "tst_calibration_fixture.h"

#include "TestClocks.h"

#include <QRadioButton>
#include <QtTest>

// Runs CDlgYaLi and CDlgSetBD against a simulated box whose raw count each test can choose. init()
// builds the chain from clock to box to link, then publishes the link in myDataCom and a fresh
// test in pZEVExp[0], the globals through which the dialogs find their data. A count set with
// Box() becomes a load in kN, and the tests follow that load into labels, fields and the stored
// correction m_nYaLiZero. CDlgSetBD takes its start values from members set before init() is
// called on it.
class tst_DlgSetBD : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void yaLi_noCorrection_proposesReading_okStores();
    void yaLi_storedCorrection_shownAndSubtracted();
    void yaLi_whatCountsAsZero_data();
    void yaLi_whatCountsAsZero();
    void yaLi_judgeThenCancel_keepsTried();
    void yaLi_negativeEntered();
    void yaLi_failedReading_saysSoProposesNothing();

    void setBD_rowsByKind_data();
    void setBD_rowsByKind();
    void setBD_channelButtons_sensorNum8();
    void setBD_compressionStartBelow10_refused();
    void setBD_forceRangeChecks();
    void setBD_decreaseStartsAtRange();
    void setBD_displacementKinds_zeroCorrectionCleared();
    void setBD_zeroFromSensor_uncorrectedLoad_correctionKept();
    void setBD_zeroFromSensor_failedReading_fieldUnchanged();
    void setBD_coefficientFromJackConversion();

private:
    // Sets the raw count that the next reading will return. The address 3 has to agree with
    // box.address and m_byAddr in init().
    void Box(double count)
    {
        m_field->Edit(3, [count](CSimBox& b) { b.SetValue(count); });
    }

    CFastClock* m_clock = nullptr;
    // Built on m_clock, as m_com is built on m_field, so cleanup() deletes the dependent object
    // first in both cases.
    CClockScope* m_scope = nullptr;
    CSimDevice* m_field = nullptr;
    CSimDataCom* m_com = nullptr;
    CCalibrationFixture* m_fx = nullptr;
};

void tst_DlgSetBD::init()
{
    m_fx = new CCalibrationFixture;
    QVERIFY(m_fx->IsValid());
    m_clock = new CFastClock(50);
    m_scope = new CClockScope(m_clock);
    m_field = new CSimDevice;
    CSimBox::Config box;
    box.address = 3;
    // Box channel 0 delivers force instead of oil pressure, which is what the correction dialog
    // reads in these tests.
    box.oil[0] = false;
    box.force[0] = true;
    m_field->AddBox(box);
    m_com = new CSimDataCom(m_field);
    m_com->SetType(0);
    QVERIFY(m_com->OpenPort("/dev/ttyS1", 9600));
    myDataCom = m_com;
    CZEVExp* test = new CZEVExp(0);
    pZEVExp[0] = test;
    test->m_byAddr = 3;
    test->m_SetData.m_nYaLiType = 1;
    // Load = count / 100 / 5 x range: with 62.5 kN a count is 1/8 kN.
    test->m_SetData.m_convYaLi.m_fRange = 62.5f;
    // With coefficient and number at 1 neither scales the load, so the expected values follow from
    // the count alone: 10 / 8 = 1.25, 20 / 8 = 2.5, 40 / 8 = 5.
    test->m_SetData.m_convYaLi.m_fXiShu = 1;
    test->m_SetData.m_convYaLi.m_nQianNum = 1;
    Box(10); // 1.25 kN on unloaded sensors
}

void tst_DlgSetBD::cleanup()
{
    // Cleared before the link is deleted, so that the global never points to a freed object. The
    // rest goes in reverse order of creation.
    myDataCom = nullptr;
    delete m_com;
    m_com = nullptr;
    delete m_field;
    m_field = nullptr;
    delete m_scope;
    m_scope = nullptr;
    delete m_clock;
    m_clock = nullptr;
    delete m_fx;
    m_fx = nullptr;
}

void tst_DlgSetBD::yaLi_noCorrection_proposesReading_okStores()
{
    // The constructor already takes a reading, so count and stored correction must be in place
    // before this line. With no correction stored, the whole 1.25 kN is offered as the new one.
    CDlgYaLi dialog;
    QCOMPARE(m_fx->TextOf(&dialog, "lbCur"), QStringLiteral("1.25"));
    QCOMPARE(m_fx->TextOf(&dialog, "edNew"), QStringLiteral("1.25"));
    QCOMPARE(m_fx->TextOf(&dialog, "btnGet"), QStringLiteral("获取"));
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 1.25f);
    // A second dialog reads the same 1.25 kN but now subtracts the correction just stored, which
    // leaves 0.00.
    CDlgYaLi again;
    QCOMPARE(m_fx->TextOf(&again, "lbCur"), QStringLiteral("0.00"));
    QVERIFY(dialog.grab().save(TestArtifactPath(QStringLiteral("calibration_yali.png")), "PNG"));
}

void tst_DlgSetBD::yaLi_storedCorrection_shownAndSubtracted()
{
    Box(20); // 2.5 kN
    // The two texts agree but have different origins: edNew shows the stored correction, lbCur the
    // load after it, 2.5 - 1.25. Had the dialog ignored the stored value, it would offer 2.50.
    pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = 1.25f;
    CDlgYaLi dialog;
    QCOMPARE(m_fx->TextOf(&dialog, "edNew"), QStringLiteral("1.25"));
    QCOMPARE(m_fx->TextOf(&dialog, "lbCur"), QStringLiteral("1.25"));
}

void tst_DlgSetBD::yaLi_whatCountsAsZero_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("proposed");
    // The limit for zero lies between these two magnitudes. Below it the reading of 1.25 is
    // proposed; above it the stored value is shown, and two decimals turn -0.000001 into "-0.00"
    // with its sign kept. The second row also shows that a negative value is not taken for zero
    // merely because of its sign.
    QTest::newRow("5e-8 is zero") << 0.00000005f << "1.25";
    QTest::newRow("-1e-6 is not") << -0.000001f << "-0.00";
}

void tst_DlgSetBD::yaLi_whatCountsAsZero()
{
    QFETCH(float, stored);
    QFETCH(QString, proposed);
    pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = stored;
    CDlgYaLi dialog;
    QCOMPARE(m_fx->TextOf(&dialog, "edNew"), proposed);
}

void tst_DlgSetBD::yaLi_judgeThenCancel_keepsTried()
{
    Box(40); // 5 kN
    CDlgYaLi dialog;
    dialog.findChild<QLineEdit*>(QStringLiteral("edNew"))->setText(QStringLiteral("2.00"));
    // Trying a value reads again and subtracts it: 5 - 2 = 3.00. It also writes the 2 into
    // m_nYaLiZero at once, which is why Cancel afterwards does not bring the old correction back.
    m_fx->Click(&dialog, "BtnJudge");
    QCOMPARE(m_fx->TextOf(&dialog, "lbCur"), QStringLiteral("3.00"));
    QCOMPARE(m_fx->TextOf(&dialog, "BtnJudge"), QStringLiteral("修正"));
    m_fx->Click(&dialog, "btnCancel");
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 2.0f);
}

void tst_DlgSetBD::yaLi_negativeEntered()
{
    CModalAnswerer answers;
    CDlgYaLi dialog;
    // Must be queued before the focus event: sendEvent() delivers it directly, and the keypad
    // opens and closes inside that call.
    answers.PushNumber("-1.5");
    QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edNew"));
    // May live on the stack because sendEvent() does not take ownership, unlike postEvent().
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    QCOMPARE(edit->text(), QStringLiteral("-1.50"));
    QCOMPARE(answers.Seen().size(), 1);
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, -1.5f);
}

void tst_DlgSetBD::yaLi_failedReading_saysSoProposesNothing()
{
    // Silenced before the dialog exists, since the constructor's own reading is the first one that
    // has to fail. No value is proposed then, so a failure can't be mistaken for a load of zero.
    m_field->Edit(3, [](CSimBox& b) { b.m_bSilent = true; });
    CDlgYaLi dialog;
    QCOMPARE(m_fx->TextOf(&dialog, "lbCur"), QStringLiteral("读取失败"));
    QCOMPARE(m_fx->TextOf(&dialog, "edNew"), QString());
    // A failed try leaves the field as typed.
    dialog.findChild<QLineEdit*>(QStringLiteral("edNew"))->setText(QStringLiteral("0.50"));
    m_fx->Click(&dialog, "BtnJudge");
    QCOMPARE(m_fx->TextOf(&dialog, "edNew"), QStringLiteral("0.50"));
    QCOMPARE(m_fx->TextOf(&dialog, "lbCur"), QStringLiteral("读取失败"));
}

void tst_DlgSetBD::setBD_rowsByKind_data()
{
    QTest::addColumn<int>("kind");
    // coefficient row, its button, direction, range, zero, channel group
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    // One digit per widget in the order given above, 1 for shown. Kind 0 has just the channel
    // group, kind 1 adds the direction, kind 2 has the coefficient with its button, and kind 3 has
    // coefficient, direction, range and zero but no button.
    QTest::newRow("0") << 0 << "000001"
                       << "预设初始值(mm)"
                       << "位移步径(mm)";
    QTest::newRow("1") << 1 << "001001"
                       << "预设初始值(mm)"
                       << "位移步径(mm)";
    QTest::newRow("2") << 2 << "110000"
                       << "油压预设初始值(MPa)"
                       << "油压步径值(MPa)";
    QTest::newRow("3") << 3 << "101110"
                       << "初始测量值(kN)"
                       << "测量步径(kN)";
}

void tst_DlgSetBD::setBD_rowsByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, rows);
    QFETCH(QString, start);
    QFETCH(QString, step);
    // Two different coefficients reveal which one a kind displays: kind 2 takes m_fYaLiXiShu with
    // three decimals, 0.123, and kind 3 takes m_convYaLi.m_fXiShu with all five.
    pZEVExp[0]->m_SetData.m_fYaLiXiShu = 0.1234f;
    pZEVExp[0]->m_SetData.m_convYaLi.m_fXiShu = 0.98765f;
    pZEVExp[0]->m_SetData.m_convYaLi.m_fRange = 300;
    CDlgSetBD dialog(kind);
    dialog.m_fInit = 5;
    dialog.m_fPer = 2.5f;
    dialog.init();
    // Gives 0 for a widget that is missing as well as for a hidden one. isHidden() works here
    // although the dialog itself is not on screen.
    auto shown = [&dialog](const char* name) {
        QWidget* w = dialog.findChild<QWidget*>(QLatin1String(name));
        return w && !w->isHidden() ? QLatin1Char('1') : QLatin1Char('0');
    };
    // Starting from an empty QString makes each + append a character to a string.
    const QString got = QString() + shown("edXiShu") + shown("btnXiShu") + shown("rBtnBig") + shown("edLi") +
                        shown("edZero") + shown("gBoxSensor");
    QCOMPARE(got, rows);
    QCOMPARE(m_fx->TextOf(&dialog, "lbInit"), start);
    QCOMPARE(m_fx->TextOf(&dialog, "lbPer"), step);
    QCOMPARE(m_fx->TextOf(&dialog, "edInit"), kind == 3 ? QStringLiteral("5") : QStringLiteral("5.00"));
    if (kind == 2)
        QCOMPARE(m_fx->TextOf(&dialog, "edXiShu"), QStringLiteral("0.123"));
    if (kind == 3) {
        QCOMPARE(m_fx->TextOf(&dialog, "edXiShu"), QStringLiteral("0.98765"));
        QCOMPARE(m_fx->TextOf(&dialog, "edLi"), QStringLiteral("300"));
        QCOMPARE(m_fx->TextOf(&dialog, "rBtnSmall"), QStringLiteral("减小"));
        QVERIFY(dialog.grab().save(TestArtifactPath(QStringLiteral("calibration_setbd_force.png")), "PNG"));
    }
}

void tst_DlgSetBD::setBD_channelButtons_sensorNum8()
{
    // Of the 16 buttons the first SENSORNUM stay visible, and a channel switched off in m_bSwitch
    // has its button disabled.
    SENSORNUM = 8;
    pZEVExp[0]->m_ExpPara.m_bSwitch[0] = true;
    pZEVExp[0]->m_ExpPara.m_bSwitch[1] = false;
    pZEVExp[0]->m_ExpPara.m_bSwitch[2] = true;
    CDlgSetBD dialog(0);
    dialog.m_nBDChannel = 2;
    dialog.init();
    for (int i = 0; i < 16; ++i)
        QCOMPARE(dialog.m_pBtn[i]->isHidden(), i >= 8);
    QVERIFY(!dialog.m_pBtn[1]->isEnabled());
    QVERIFY(dialog.m_pBtn[2]->isChecked());
    dialog.m_pBtn[0]->setChecked(true);
    m_fx->Click(&dialog, "btnOK");
    // Channel 0 is a valid choice, so it must not be confused with having no button checked, the
    // case tried next.
    QCOMPARE(dialog.m_nBDChannel, 0);
    QVERIFY(dialog.grab().save(TestArtifactPath(QStringLiteral("calibration_setbd_grid.png")), "PNG"));
    // Nothing checked: the channel handed in stays.
    CDlgSetBD none(1);
    none.m_nBDChannel = 5;
    none.init();
    m_fx->Click(&none, "btnOK");
    QCOMPARE(none.result(), 1);
    QCOMPARE(none.m_nBDChannel, 5);
}

void tst_DlgSetBD::setBD_compressionStartBelow10_refused()
{
    CModalAnswerer answers;
    CDlgSetBD dialog(1);
    // Direction 0 is compression, for which a start below 10 mm is refused and the dialog stays
    // open. The limit itself is allowed: 10.00 passes in the second attempt.
    dialog.m_nDir = 0;
    dialog.m_fInit = 5;
    dialog.init();
    answers.PushAccept();
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(m_fx->Texts(answers), QStringList{"传感器方向为压缩时，初始位移应不小于10mm!"});
    QCOMPARE(dialog.result(), 0);
    dialog.findChild<QLineEdit*>(QStringLiteral("edInit"))->setText(QStringLiteral("10.00"));
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(dialog.m_nDir, 0);
    QCOMPARE(dialog.m_fInit, 10.0f);
}

void tst_DlgSetBD::setBD_forceRangeChecks()
{
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    pZEVExp[0]->m_SetData.m_convYaLi.m_fRange = 300;
    CDlgSetBD dialog(3);
    dialog.m_fPer = 10;
    dialog.init();
    QLineEdit* start = dialog.findChild<QLineEdit*>(QStringLiteral("edInit"));
    QLineEdit* step = dialog.findChild<QLineEdit*>(QStringLiteral("edPer"));
    QLineEdit* range = dialog.findChild<QLineEdit*>(QStringLiteral("edLi"));
    // Just above the range of 300 and refused, while exactly 300.00 is accepted further down.
    start->setText(QStringLiteral("300.01"));
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("初始测量值不能比力传感器量程大!"));
    QCOMPARE(dialog.result(), 0);
    // The step of 200 would fit the stored range of 300 but not the 100 typed into the field, so
    // the refusal shows that the check uses the field. The start of 0 lets the first check pass so
    // that the step is reached.
    step->setText(QStringLiteral("200"));
    range->setText(QStringLiteral("100"));
    start->setText(QStringLiteral("0"));
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(m_fx->Texts(answers).last(), QStringLiteral("测量步径不能比力传感器量程大!"));
    QCOMPARE(dialog.result(), 0);
    // A refused OK must write nothing: the stored range is still 300, not the 100 from the field.
    QCOMPARE(pZEVExp[0]->m_SetData.m_convYaLi.m_fRange, 300.0f);
    range->setText(QStringLiteral("300"));
    start->setText(QStringLiteral("300.00"));
    dialog.findChild<QLineEdit*>(QStringLiteral("edXiShu"))->setText(QStringLiteral("1.01000"));
    dialog.findChild<QLineEdit*>(QStringLiteral("edZero"))->setText(QStringLiteral("0.75"));
    m_fx->Click(&dialog, "btnOK");
    QCOMPARE(dialog.result(), 1);
    // The force coefficient goes to two places, m_convYaLi.m_fXiShu and m_fYaLiXiShu, and both
    // have to follow the field.
    QCOMPARE(pZEVExp[0]->m_SetData.m_convYaLi.m_fXiShu, 1.01f);
    QCOMPARE(pZEVExp[0]->m_SetData.m_fYaLiXiShu, 1.01f);
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 0.75f);
}

void tst_DlgSetBD::setBD_decreaseStartsAtRange()
{
    pZEVExp[0]->m_SetData.m_convYaLi.m_fRange = 300;
    CDlgSetBD dialog(3);
    dialog.init();
    // Choosing decrease puts the start at the sensor range, and going back to increase puts it at
    // 0. Kind 1 has no force range and starts a decrease at 50.00 instead.
    m_fx->Click(&dialog, "rBtnSmall");
    QCOMPARE(m_fx->TextOf(&dialog, "edInit"), QStringLiteral("300"));
    m_fx->Click(&dialog, "rBtnBig");
    QCOMPARE(m_fx->TextOf(&dialog, "edInit"), QStringLiteral("0.00"));
    CDlgSetBD grid(1);
    grid.init();
    m_fx->Click(&grid, "rBtnSmall");
    QCOMPARE(m_fx->TextOf(&grid, "edInit"), QStringLiteral("50.00"));
}

void tst_DlgSetBD::setBD_displacementKinds_zeroCorrectionCleared()
{
    // These are the kinds without an edZero row, kind 2 with its oil pressure labels included. OK
    // sets the correction to 0 for them, so it is put back to 3 in each pass.
    for (int kind : {0, 1, 2}) {
        pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = 3;
        CDlgSetBD dialog(kind);
        dialog.init();
        m_fx->Click(&dialog, "btnOK");
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 0.0f);
    }
}

void tst_DlgSetBD::setBD_zeroFromSensor_uncorrectedLoad_correctionKept()
{
    pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = 0.5f;
    CDlgSetBD dialog(3);
    dialog.init();
    QCOMPARE(m_fx->TextOf(&dialog, "edZero"), QStringLiteral("0.50"));
    m_fx->Click(&dialog, "btnZero");
    // The button fetches the load without the stored correction; with it the field would read 1.25
    // - 0.5 = 0.75. The stored 0.5 stays until OK writes the field.
    QCOMPARE(m_fx->TextOf(&dialog, "edZero"), QStringLiteral("1.25"));
    QCOMPARE(m_fx->TextOf(&dialog, "btnZero"), QStringLiteral("修正"));
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 0.5f);
}

void tst_DlgSetBD::setBD_zeroFromSensor_failedReading_fieldUnchanged()
{
    CModalAnswerer answers;
    pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero = 0.5f;
    m_field->Edit(3, [](CSimBox& b) { b.m_bSilent = true; });
    CDlgSetBD dialog(3);
    dialog.init();
    answers.PushAccept();
    m_fx->Click(&dialog, "btnZero");
    // Exactly one message, although the box was silent before the dialog was built: building and
    // init() report nothing, and the button does. The earlier correction survives in both the
    // field and the test.
    QCOMPARE(m_fx->Texts(answers), QStringList{"读取压力失败，修正值未改变！"});
    QCOMPARE(m_fx->TextOf(&dialog, "edZero"), QStringLiteral("0.50"));
    QCOMPARE(pZEVExp[0]->m_ExpParaTmp.m_nYaLiZero, 0.5f);
}

void tst_DlgSetBD::setBD_coefficientFromJackConversion()
{
    // A reference, so the assignments below change the shown test itself, where the conversion
    // dialog finds its input.
    CSetConversion& conv = pZEVExp[0]->m_SetData.m_conv;
    conv.m_nMethod = 0;
    conv.m_fADH = 3000;
    conv.m_fADL = 600;
    conv.m_fChuanQiang = 70;
    conv.m_fMaxYouYa = 70;
    conv.m_fQianLi = 200;
    conv.m_nQianNum = 2;
    CModalAnswerer answers;
    CDlgSetBD dialog(2);
    dialog.init();
    // Cancelling the inner dialog must leave the coefficient at 1.
    answers.PushReject();
    m_fx->Click(&dialog, "btnXiShu");
    QCOMPARE(answers.Seen().first().strClass, QStringLiteral("CDlgConversion"));
    QCOMPARE(pZEVExp[0]->m_SetData.m_fYaLiXiShu, 1.0f);
    // Presses the inner dialog's own button instead of calling accept(), so that whatever it does
    // on OK runs before it closes.
    answers.Push([](QDialog* d) { CCalibrationFixture::Click(d, "btnOK"); });
    m_fx->Click(&dialog, "btnXiShu");
    QCOMPARE(answers.Seen().last().nResult, 1);
    // 70 x 200 x 2 / (2400 x 70).
    QCOMPARE(m_fx->TextOf(&dialog, "edXiShu"), QStringLiteral("0.167"));
    // The field rounds to three decimals, the stored value keeps more: 28000 / 168000 = 0.16667.
    // It is already stored here although OK of the settings dialog was not pressed.
    QCOMPARE(QString::number(pZEVExp[0]->m_SetData.m_fYaLiXiShu, 'f', 4), QStringLiteral("0.1667"));
}

QTEST_MAIN(tst_DlgSetBD)
#include "tst_dlgsetbd.moc"
