// The new-test wizard end to end through the real pages and keypads:
// information, standard, conversion, load plan, sensors and "开始实验", and
// every "上一步" stepping back exactly one step.
#include "SetupTestSupport.h"

#include "CDlgSet.h"
#include "CModalDialog.h"
#include "WindowInput.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

CModalAnswerer::AnswerFn Press(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

// The page's key touched through its window, as the finger reaches it.
CModalAnswerer::AnswerFn Touch(const char* button)
{
    return [button](QDialog* d) {
        QVERIFY2(CModalAnswerer::Press(d->findChild<QPushButton*>(QLatin1String(button))), button);
    };
}

// Escape as the keyboard sends it: to the window that has the focus.
bool Escape()
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus)
        return false;
    QTest::keyClick(focus, Qt::Key_Escape);
    return true;
}

QStringList Titles(const CModalAnswerer& answers, int from)
{
    QStringList titles;
    for (const CModalRecord& r : answers.Seen().mid(from))
        titles << (r.strClass == QLatin1String("CDlgKeyNum") ? QStringLiteral("keypad") : r.strTitle);
    return titles;
}

} // namespace

class TestSetupWizard : public QObject
{
    Q_OBJECT

private slots:
    void wizard_throughEveryPage_startsTestOnce();
    void wizard_lastStepsBackOneStepEachTime();
    void wizard_lastOnThePlan_dropsWhatWasTyped();
    void wizard_run_staysModalUntilItEnds();
    void wizard_backFromConversion_isModalAgain();
};

void TestSetupWizard::wizard_throughEveryPage_startsTestOnce()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    CZEVExp* test = fixture.Test(0);
    CDlgSet dlg(0, 1);
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    dlg.show();
    QSignalSpy started(&dlg, &CDlgSet::SetDlgData);

    CModalAnswerer answers;
    answers.PushText(QStringLiteral("WZ1"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext")); // information -> standard
    QCOMPARE(dlg.m_nStep, 1);

    answers.Push(Press("btnNext")); // conversion: its own Next
    answers.Push(Press("btnNext")); // load plan: its own Next
    answers.Push([&answers](QDialog* page) {
        // Sensors: channel 4 left out, a correction typed on channel 1, then start.
        page->findChild<QCheckBox*>(QStringLiteral("cBtnCheck4"))->click();
        answers.PushNumber(QStringLiteral("0.75"));
        TouchEdit(page, QStringLiteral("ed1"));
        page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    });
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(Titles(answers, 1), (QStringList{"系数换算", "数据设置", "传感器设置", "keypad"}));
    QCOMPARE(started.count(), 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(test->m_SetInit.m_strPile, QStringLiteral("WZ1"));
    QVERIFY(test->m_SetSensor.m_bUsed[0]);
    QVERIFY(!test->m_SetSensor.m_bUsed[3]);
    QVERIFY(!test->m_SetSensor.m_bExist[3]);
    QCOMPARE(test->m_SetSensor.m_fOffset[0], 0.75f);
    QCOMPARE(test->m_SetSensor.m_vecWeiYi[0].size(), 21);
}

void TestSetupWizard::wizard_lastStepsBackOneStepEachTime()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    CDlgSet dlg(0, 1);
    dlg.show();
    QSignalSpy started(&dlg, &CDlgSet::SetDlgData);
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("WZ2"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext"));

    answers.Push(Press("btnNext")); // conversion
    answers.Push(Press("btnNext")); // load plan
    answers.Push(Press("btnLast")); // sensors: back to the load plan
    answers.Push(Press("btnNext")); // load plan again: forward
    answers.Push(Press("btnLast")); // sensors again: back
    answers.Push(Press("btnLast")); // load plan: back to the conversion
    answers.Push(Press("btnLast")); // conversion: back to the standard page
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(Titles(answers, 1), (QStringList{"系数换算", "数据设置", "传感器设置", "数据设置", "传感器设置",
                                              "数据设置", "系数换算"}));
    QCOMPARE(dlg.m_nStep, 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(started.count(), 0);

    // The standard page's own back leads to the information page.
    Click(&dlg, QStringLiteral("btnLast"));
    QCOMPARE(dlg.m_nStep, 0);
    QCOMPARE(fixture.Test(0)->m_SetInit.m_strPile, CSetInit().m_strPile);
}

void TestSetupWizard::wizard_lastOnThePlan_dropsWhatWasTyped()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    CZEVExp* test = fixture.Test(0);
    const CSetData before = test->m_SetData;
    CDlgSet dlg(0, 1);
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    dlg.show();
    QSignalSpy started(&dlg, &CDlgSet::SetDlgData);
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("WZ3"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext"));

    const QStringList fields = {"edMaxLoad", "edJiaJiShu", "edFirstLoad", "edJia1", "edJia4"};
    QStringList first;
    QStringList typed;
    QStringList second;
    QStringList refusals;
    auto shown = [fields](QDialog* page) {
        QStringList out;
        for (const QString& name : fields)
            out << EditText(page, name);
        return out;
    };
    auto secondVisit = [&answers, &second, shown](QDialog* page) {
        second = shown(page);
        answers.Push(Press("btnNext")); // sensors: start
        page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    };
    auto jackAgain = [&answers, secondVisit](QDialog* conversion) {
        // The jack rated at 3 000 kN this time.
        answers.PushNumber(QStringLiteral("3000"));
        TouchEdit(conversion, QStringLiteral("ed_C1_QIANLI"));
        answers.Push(secondVisit);
        conversion->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    };
    answers.Push(Press("btnNext")); // conversion: the jack as it is (2 000 kN)
    answers.Push([&answers, &refusals, &first, &typed, shown, jackAgain](QDialog* page) {
        first = shown(page);
        answers.PushNumber(QStringLiteral("3000"));
        TouchEdit(page, QStringLiteral("edMaxLoad"));
        answers.PushNumber(QStringLiteral("5"));
        TouchEdit(page, QStringLiteral("edJiaJiShu"));
        typed = shown(page);
        answers.Push([&refusals](QDialog* notice) {
            refusals << qobject_cast<CModalDialog*>(notice)->ModalText();
            notice->accept();
        });
        page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
        // Back to the jack: what was typed here goes with the page.
        answers.Push(jackAgain);
        page->findChild<QPushButton*>(QStringLiteral("btnLast"))->click();
    });
    Click(&dlg, QStringLiteral("btnNext"));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(refusals, (QStringList{QStringLiteral("最大荷载值不能大于千斤顶的额定出力2000kN!")}));
    QCOMPARE(typed.mid(0, 2), (QStringList{"3000", "5"}));
    QVERIFY(first != typed);
    // The second visit shows the plan as it was stored, and Next keeps it.
    QCOMPARE(second, first);
    QCOMPARE(started.count(), 1);
    QCOMPARE(test->m_SetData.m_fMaxLoad, before.m_fMaxLoad);
    QCOMPARE(test->m_SetData.m_nJiNum, before.m_nJiNum);
    QCOMPARE(test->m_SetData.m_fFirstLoad, before.m_fFirstLoad);
}

// Run by exec() as the main window runs it: the wizard is the modal window
// from its first page to its end, also while it is aside for its pages, and
// its exec() returns once, after the test has its set-up.
void TestSetupWizard::wizard_run_staysModalUntilItEnds()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    CZEVExp* test = fixture.Test(0);
    CDlgSet dlg(0, 1);
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    bool returned = false;
    QStringList along;
    const auto look = [&dlg, &returned, &along](const QString& at) {
        along << QStringLiteral("%1 waiting=%2 fault=%3")
                     .arg(at)
                     .arg(!returned && dlg.IsRunningModal())
                     .arg(WindowInput::ModalFault());
    };
    connect(&dlg, &CDlgSet::SetDlgData, this, [&look] { look(QStringLiteral("started")); });

    CModalAnswerer answers;
    WindowInput::Use(answers);
    answers.Push([&answers, &look](QDialog* wizard) {
        answers.PushText(QStringLiteral("WZ4"));
        TouchEdit(wizard, QStringLiteral("edInitPile"));
        Touch("btnNext")(wizard); // information -> standard
        answers.Push([&look](QDialog* conversion) {
            look(QStringLiteral("conversion"));
            Touch("btnNext")(conversion);
        });
        answers.Push(Touch("btnNext")); // load plan
        answers.Push(Touch("btnNext")); // sensors: start
        Touch("btnNext")(wizard);
    });
    const int result = dlg.exec();
    returned = true;
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(Titles(answers, 2), (QStringList{"系数换算", "数据设置", "传感器设置"}));
    QCOMPARE(along, (QStringList{"conversion waiting=1 fault=", "started waiting=1 fault="}));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(test->m_SetInit.m_strPile, QStringLiteral("WZ4"));
}

// 上一步 on the conversion page brings the wizard back modal and active, its
// exec() still waiting: Escape takes its own way back and then its cancel
// question, and only the answer to that ends the run.
void TestSetupWizard::wizard_backFromConversion_isModalAgain()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    QWidget behind; // the main window under the wizard
    behind.resize(320, 240);
    behind.show();
    QVERIFY(QTest::qWaitForWindowExposed(&behind));
    CDlgSet dlg(0, 1);
    bool returned = false;
    QStringList back;
    CModalAnswerer answers;
    WindowInput::Use(answers);
    answers.Push([&](QDialog* wizard) {
        answers.PushText(QStringLiteral("WZ5"));
        TouchEdit(wizard, QStringLiteral("edInitPile"));
        Touch("btnNext")(wizard);
        answers.Push(Touch("btnLast")); // conversion: back to the standard page
        Touch("btnNext")(wizard);
        QTRY_VERIFY(QGuiApplication::focusWindow() == dlg.windowHandle());
        back << QStringLiteral("step=%1 modal=%2 waiting=%3 fault=%4")
                    .arg(dlg.m_nStep)
                    .arg(QApplication::activeModalWidget() == wizard)
                    .arg(!returned && dlg.IsRunningModal())
                    .arg(WindowInput::ModalFault());
        QVERIFY(Escape()); // the standard page's way back
        back << QStringLiteral("step=%1").arg(dlg.m_nStep);
        answers.PushAccept(); // 确定要取消本次操作吗？
        QVERIFY(Escape());
    });
    const int result = dlg.exec();
    returned = true;
    QCOMPARE(back, (QStringList{"step=1 modal=1 waiting=1 fault=", "step=0"}));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(SeenTexts(answers).last(), QStringLiteral("确定要取消本次操作吗？"));
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(fixture.Test(0)->m_SetInit.m_strPile, CSetInit().m_strPile);
}

QTEST_MAIN(TestSetupWizard)
#include "tst_setupwizard.moc"
