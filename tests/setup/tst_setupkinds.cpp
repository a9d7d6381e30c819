// The channel kinds a data box reports reach the set-up pages: a detection
// run against the simulated box, then the set-up dialog's sensor button and
// the wizard's sensor step, through the real pages.
#include "AcqHarness.h"
#include "SetupTestSupport.h"

#include "CDlgSet.h"
#include "SenseThread.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

// The box carries gauges 1 to 3 of the given kinds; a detection pass of a new
// test takes them over into the test object.
bool Detect(CAcqHarness& h, const QVector<int>& kinds)
{
    QVector<int> channels;
    for (int k = 0; k < kinds.size(); ++k)
        channels << k + 1;
    FitOnly(h, channels, kinds);
    Fresh(h.Exp());
    SenseThread s;
    h.Clock().Register(&s);
    s.Start(0);
    return h.RunUntil([&] { return s.GetRun() == 0 && !s.isRunning(); }, 60000);
}

CModalAnswerer::AnswerFn Press(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

// Channels 1 to 3 whose model chooser shows, as "1,2,3" with 0 for hidden.
QString ModelsShown(QDialog* page)
{
    QStringList shown;
    for (int ch = 1; ch <= 3; ++ch)
        shown << (page->findChild<QComboBox*>(QStringLiteral("cbID%1").arg(ch))->isHidden()
                      ? QStringLiteral("0")
                      : QString::number(ch));
    return shown.join(QLatin1Char(','));
}

} // namespace

class TestSetupKinds : public QObject
{
    Q_OBJECT

private slots:
    void sensorPage_followsTheBoxsKinds_data();
    void sensorPage_followsTheBoxsKinds();
    void wizard_rangeRowForPointTableGauges_data();
    void wizard_rangeRowForPointTableGauges();
};

void TestSetupKinds::sensorPage_followsTheBoxsKinds_data()
{
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<QString>("models");  // channels whose model chooser shows
    QTest::addColumn<QString>("refusal"); // of OK; empty: accepted
    QTest::newRow("frequency-type gauge on 2") << QVector<int>{0, 1, 0} << "0,2,0"
                                               << "请设置2#传感器的参数!";
    QTest::newRow("fixed-formula gauge on 3") << QVector<int>{0, 0, 2} << "0,0,0" << QString();
    QTest::newRow("digital gauges") << QVector<int>{0, 0, 0} << "0,0,0" << QString();
}

void TestSetupKinds::sensorPage_followsTheBoxsKinds()
{
    QFETCH(QVector<int>, kinds);
    QFETCH(QString, models);
    QFETCH(QString, refusal);
    CAcqHarness h;
    QVERIFY(h.IsValid());
    QVERIFY(Detect(h, kinds));
    CZEVExp* test = h.Exp();
    for (int k = 0; k < kinds.size(); ++k)
        QCOMPARE(test->m_ExpParaTmp.m_nFanXiang[k], kinds[k]);

    CDlgSet dlg(0, 0);
    dlg.m_SetInit = test->m_SetInit;
    dlg.m_SetData = test->m_SetData;
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    CModalAnswerer answers;
    QString shown;
    answers.Push([&](QDialog* page) {
        shown = ModelsShown(page);
        answers.PushAccept(); // the refusal, when there is one
        page->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    Click(&dlg, QStringLiteral("btnSetSensor"));
    QCOMPARE(shown, models);
    const QList<CModalRecord>& seen = answers.Seen();
    QCOMPARE(seen.at(0).strTitle, QStringLiteral("传感器设置"));
    if (refusal.isEmpty()) {
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.at(0).nResult, int(QDialog::Accepted));
    } else {
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(1).strText, refusal);
        QVERIFY(seen.at(0).nResult != QDialog::Accepted);
    }
}

void TestSetupKinds::wizard_rangeRowForPointTableGauges_data()
{
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<bool>("rangeRow");
    QTest::newRow("frequency-type gauge") << QVector<int>{0, 1, 0} << true;
    QTest::newRow("fixed-formula gauge") << QVector<int>{2, 0, 0} << true;
    QTest::newRow("digital gauges") << QVector<int>{0, 0, 0} << false;
}

void TestSetupKinds::wizard_rangeRowForPointTableGauges()
{
    QFETCH(QVector<int>, kinds);
    QFETCH(bool, rangeRow);
    CAcqHarness h;
    QVERIFY(h.IsValid());
    QVERIFY(Detect(h, kinds));
    CZEVExp* test = h.Exp();

    CDlgSet dlg(0, 1);
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    dlg.show();
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("K1"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext")); // information -> standard

    bool rowShown = false;
    answers.Push(Press("btnNext")); // conversion
    answers.Push(Press("btnNext")); // load plan
    answers.Push([&](QDialog* page) {
        rowShown = !page->findChild<QComboBox*>(QStringLiteral("cbSensorMax"))->isHidden();
        if (rowShown) {
            // The 100 mm range can be chosen here: its step takes effect at once.
            answers.PushPick(QStringLiteral("100"));
            TouchCombo(page, QStringLiteral("cbSensorMax"));
        }
        answers.Push(Press("btnLast")); // load plan: back to the conversion
        answers.Push(Press("btnLast")); // conversion: back to the standard page
        page->findChild<QPushButton*>(QStringLiteral("btnLast"))->click();
    });
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(rowShown, rangeRow);
    QCOMPARE(test->m_SetSensor.m_fPointStep, rangeRow ? 5.0f : 2.5f);
}

QTEST_MAIN(TestSetupKinds)
#include "tst_setupkinds.moc"
