// The upload menu of the assistant-link edition, its settings dialog and the
// upload choice: result codes, the record they leave in the document, the
// refusals, placement, and pictures of the three for a person to look at.
#include "CChooseUpload.h"
#include "CDlgDataUpBT1.h"
#include "CDlgSetGPRSBT1.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHotspotJoin.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Takes the place of the real Wi-Fi join. The menu obtains its object through the factory, out of
// the test's reach, so the count of joins and the answers to give are static and shared by every
// instance.
struct FakeJoin : CHotspotJoin
{
    static int s_joins;
    static QString s_name;
    static QString s_gateWay;
    void Join() override { ++s_joins; }
    QString LinkedName() const override { return s_name; }
    QString GateWay() const override { return s_gateWay; }
};
int FakeJoin::s_joins = 0;
QString FakeJoin::s_name;
QString FakeJoin::s_gateWay;

// Makes an answer that presses one button of the dialog it is given. The name must be that of a
// QPushButton in that dialog, as the search result is used directly, and the text must outlive the
// answer, since only its pointer is kept.
CModalAnswerer::AnswerFn Click(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

// Sends the focus event straight to the field, so its keypad opens without the dialog being shown
// or active. The call returns only after the event is handled, so the queued answer has been used
// by then.
void Focus(QDialog* d, const char* field)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(d->findChild<QLineEdit*>(QLatin1String(field)), &in);
}

} // namespace

// Runs the real dialogs with exec and lets a CModalAnswerer act as the user. Answers are queued
// beforehand and used in the order the dialogs open, including boxes opened from within another
// dialog. Results are read from the menu, the global upload parameters and the document m_exp.
// These are shared by all tests, so init puts them back to a known state.
class TestAssistantMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void noInstrumentNumber_noWifiDialog_minus2();
    void wifi_data();
    void wifi();
    void connectServer_data();
    void connectServer();
    void endAskedFirst();
    void simpleSteps_data();
    void simpleSteps();
    void placement_data();
    void placement();
    void settings_numberFromFileOrClosedTest();
    void settings_okRefusesBlankStoresUntrimmed();
    void settings_keypadLengthsAndNumbers();
    void chooseUpload();
    void screenshots();

private:
    TestRoot* m_root = nullptr;
    CZEVExp* m_exp = nullptr;
};

void TestAssistantMenu::initTestCase()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    gCtrlInfo.SetFont();
    gCtrlInfo.m_nCurExp = 0;
    m_exp = new CZEVExp(0);
    pZEVExp[0] = m_exp;
    // Set before any menu is built, so every Wi-Fi step in these tests reaches a FakeJoin.
    CHotspotJoin::SetFactory([] { return new FakeJoin; });
}

void TestAssistantMenu::cleanupTestCase()
{
    // An empty factory takes the place of the one that makes FakeJoin objects.
    CHotspotJoin::SetFactory(CHotspotJoin::Factory());
    // The table does not own the document, so its entry is cleared before the document is deleted.
    pZEVExp[0] = nullptr;
    delete m_exp;
    delete m_root;
}

// Runs before each test and also before each data row, so a row may change the number, the state
// or the peer without passing it on to the next. The instrument number is set both in the saved
// setting and in the document, as the dialogs read one or the other.
void TestAssistantMenu::init()
{
    gCtrlInfo.SaveYQBH(QStringLiteral("YQ2021"));
    gCtrlInfo.m_upLoadPara = sUpLoad_Para();
    FakeJoin::s_joins = 0;
    FakeJoin::s_name = QStringLiteral("\"phone\"");
    FakeJoin::s_gateWay = QStringLiteral("192.168.43.1");
    m_exp->m_ThreadStates.SetState(0, 257, false);
    m_exp->m_SetGPRS.m_strDeviceNo = QStringLiteral("YQ2021");
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral("LS01");
}

void TestAssistantMenu::noInstrumentNumber_noWifiDialog_minus2()
{
    // A number made only of blanks counts as none, so this takes the same path as an empty string.
    gCtrlInfo.SaveYQBH(QStringLiteral("  "));
    CModalAnswerer answers;
    answers.Push(Click("btnGprs"));
    answers.PushAccept();
    CDlgDataUpBT1 menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QCOMPARE(menu.m_nResult, -2);
    // The refusal comes before the Wi-Fi step: no join is tried, and the menu still closes as
    // accepted, so a caller must look at m_nResult and not only at the dialog's answer.
    QCOMPARE(FakeJoin::s_joins, 0);
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(answers.Seen().at(1).strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(answers.Seen().at(1).strText,
             QString::fromUtf8("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
}

void TestAssistantMenu::wifi_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gateWay");
    QTest::addColumn<int>("result");
    // The linked name alone decides. Without a gateway the result is still 1 and the peer is left
    // empty; without a name it is -2.
    QTest::newRow("joined") << "\"phone\""
                            << "192.168.43.1" << 1;
    QTest::newRow("joined, no gateway") << "\"phone\""
                                        << "" << 1;
    QTest::newRow("not joined") << ""
                                << "" << -2;
}

void TestAssistantMenu::wifi()
{
    QFETCH(QString, name);
    QFETCH(QString, gateWay);
    FakeJoin::s_name = name;
    FakeJoin::s_gateWay = gateWay;
    {
        // The log is cleared under the document's own lock, and the inner block releases that lock
        // before the menu runs.
        QMutexLocker lock(&m_exp->m_DataMutex);
        m_exp->m_Data.m_vecLog.clear();
    }
    const int logs = 0;
    CModalAnswerer answers;
    answers.Push(Click("btnGprs"));
    CDlgDataUpBT1 menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QTEST(menu.m_nResult, "result");
    // Checked before the second menu below is built, since that one joins too. The count is 1 even
    // in the row that fails: a join was tried.
    QCOMPARE(FakeJoin::s_joins, 1);
    QCOMPARE(gCtrlInfo.m_upLoadPara.m_strPeer, gateWay);
    // Only a successful step leaves an entry in the log, a single one of type 5.
    QCOMPARE(m_exp->m_Data.m_vecLog.size(), logs + (menu.m_nResult == 1 ? 1 : 0));
    if (menu.m_nResult == 1) {
        QCOMPARE(m_exp->m_Data.m_vecLog.last().nType, 5);
        QCOMPARE(m_exp->m_Data.m_vecLog.last().strText, QString::fromUtf8("上传设置"));
    }
    // With autoConnect the menu has closed by itself before it is run.
    CModalAnswerer none;
    CDlgDataUpBT1 automatic(0, 1);
    QCOMPARE(automatic.exec(), int(QDialog::Accepted));
    QTEST(automatic.m_nResult, "result");
    // The second menu did its work without opening any dialog for the answerer to see.
    QCOMPARE(none.Seen().size(), 0);
}

void TestAssistantMenu::connectServer_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("settingsOk");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("notice");
    // Result 2 needs both numbers and a peer. A missing peer gives -3 without a word, a missing
    // number gives -3 with a notice.
    QTest::newRow("ids and peer") << "LS01"
                                  << "192.168.43.1" << true << 2 << false;
    QTest::newRow("ids, no Wi-Fi yet") << "LS01"
                                       << "" << true << -3 << false;
    QTest::newRow("no serial number") << ""
                                      << "192.168.43.1" << true << -3 << true;
    // Cancel stores nothing, and init has emptied the upload parameters. The notice therefore
    // appears although the document itself holds both numbers.
    QTest::newRow("settings cancelled, nothing stored") << "LS01"
                                                        << "192.168.43.1" << false << -3 << true;
}

void TestAssistantMenu::connectServer()
{
    QFETCH(QString, serial);
    QFETCH(QString, peer);
    QFETCH(bool, settingsOk);
    m_exp->m_SetGPRS.m_strSerialNo = serial;
    gCtrlInfo.m_upLoadPara.m_strPeer = peer;
    CModalAnswerer answers;
    answers.Push(Click("btnUpdateGps"));
    answers.Push(Click(settingsOk ? "btnOK" : "btnCancel"));
    // Meant for the notice. In rows without one this answer is simply left over, and Seen counts
    // two dialogs, the menu and its settings, in place of three.
    answers.PushAccept();
    CDlgDataUpBT1 menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QTEST(menu.m_nResult, "result");
    QFETCH(bool, notice);
    QCOMPARE(answers.Seen().size(), notice ? 3 : 2);
    if (notice)
        QCOMPARE(answers.Seen().at(2).strText, QString::fromUtf8("测试仪编号与流水号不能为空!"));
    // OK copies both numbers to the upload parameters even when the serial number is blank; the
    // refusal comes after that.
    if (settingsOk) {
        QCOMPARE(gCtrlInfo.m_upLoadPara.m_strUpText1, QStringLiteral("YQ2021"));
        QCOMPARE(gCtrlInfo.m_upLoadPara.m_strUpText2, serial);
    }
}

void TestAssistantMenu::endAskedFirst()
{
    CModalAnswerer answers;
    // The first answer drives the menu and presses the end button twice. Each press opens the
    // question from inside this function, so the two answers queued below are used while it is
    // still running: a no, then a yes.
    answers.Push([](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("btnFinishGprs"))->click();
        // After the no the menu must still be open: its result stays 0 and the button can be
        // pressed again.
        QVERIFY(!static_cast<CDlgDataUpBT1*>(d)->result());
        d->findChild<QPushButton*>(QStringLiteral("btnFinishGprs"))->click();
    });
    answers.PushReject();
    answers.PushAccept();
    CDlgDataUpBT1 menu(0, 0);
    QCOMPARE(menu.exec(), int(QDialog::Accepted));
    QCOMPARE(menu.m_nResult, 5);
    QCOMPARE(answers.Seen().at(1).strText, QString::fromUtf8("确定要结束GPRS吗?"));
}

void TestAssistantMenu::simpleSteps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("result");
    // The second column is what exec returns, 1 for accepted and 0 for rejected. Cancel is the
    // only one of these steps that rejects, and it leaves -1 as the result.
    QTest::newRow("pause") << "btnPhoto" << 1 << 3;
    QTest::newRow("resume") << "btnReGprs" << 1 << 4;
    QTest::newRow("cancel") << "btnCancel" << 0 << -1;
}

void TestAssistantMenu::simpleSteps()
{
    QFETCH(QString, button);
    m_exp->m_ThreadStates.SetState(0, 262, false);
    CModalAnswerer answers;
    answers.Push([button](QDialog* d) {
        // Every shown step is there whatever the upload is doing.
        for (const char* name :
             {"btnGprs", "btnUpdateGps", "btnPhoto", "btnReGprs", "btnFinishGprs", "btnCancel"})
            QVERIFY(d->findChild<QPushButton*>(QLatin1String(name))->isEnabled());
        // Asks isHidden and not isVisible, because it tells whether the button itself was hidden,
        // whatever the state of the window around it.
        QVERIFY(d->findChild<QPushButton*>(QStringLiteral("btnGps"))->isHidden());
        QVERIFY(d->findChild<QPushButton*>(QStringLiteral("btnStartGprs"))->isHidden());
        d->findChild<QPushButton*>(button)->click();
    });
    CDlgDataUpBT1 menu(0, 0);
    QTEST(menu.exec(), "accepted");
    QTEST(menu.m_nResult, "result");
}

void TestAssistantMenu::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("geometry");
    // QRect built from two points includes both corners, so this is 170 wide and 536 high. The
    // menu ends at 699, just above the point: 700 - 536 = 164.
    QTest::newRow("room above the point")
        << QSize(1024, 768) << QPoint(40, 700) << QRect(QPoint(40, 164), QPoint(209, 699));
    // Only 405 pixels lie above the point, too few for 536, so the menu takes the full height of
    // 480 from the top and keeps its left edge at 504.
    QTest::newRow("upload key at 800x480") << QSize(800, 480) << QPoint(504, 405) << QRect(504, 0, 170, 480);
    // 700 + 170 would pass the right edge, so the menu moves left to 800 - 170 = 630. The height
    // still fits: 560 - 536 = 24.
    QTest::newRow("point off the right edge")
        << QSize(800, 600) << QPoint(700, 560) << QRect(630, 24, 170, 536);
}

void TestAssistantMenu::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, point);
    // Has to come before the menu is built and placed, as it decides the size of screen both steps
    // work with.
    CScreenSize::Set(screen);
    CDlgDataUpBT1 menu(0, 0);
    // The form's size, whatever the buttons' texts would ask for.
    QCOMPARE(menu.size(), QSize(170, 268));
    menu.SetPoint(point);
    // SetPoint has done its work by now, so the made-up screen is taken away before the geometry
    // is compared and before the second dialog is placed.
    CScreenSize::Set(QSize());
    QTEST(menu.geometry(), "geometry");
    QVERIFY(QRect(QPoint(0, 0), screen).contains(menu.geometry()));
    CChooseUpload choose;
    const QSize size = choose.size();
    choose.SetPoint(QPoint(10, 500));
    // The upload choice keeps its own size and stands with its lower edge on the point.
    QCOMPARE(choose.geometry(), QRect(QPoint(10, 500 - size.height()), size));
}

void TestAssistantMenu::settings_numberFromFileOrClosedTest()
{
    // Differs from the saved YQ2021, so the text in the field tells which of the two was read. The
    // saved number is shown until the state is 263; then the document's own number is.
    m_exp->m_SetGPRS.m_strDeviceNo = QStringLiteral("OLD7");
    {
        CDlgSetGPRSBT1 dlg(0);
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edInstID"))->text(), QStringLiteral("YQ2021"));
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edLiuID"))->text(), QStringLiteral("LS01"));
    }
    m_exp->m_ThreadStates.SetState(0, 263, false);
    CDlgSetGPRSBT1 closed(0);
    QCOMPARE(closed.findChild<QLineEdit*>(QStringLiteral("edInstID"))->text(), QStringLiteral("OLD7"));
}

void TestAssistantMenu::settings_okRefusesBlankStoresUntrimmed()
{
    gCtrlInfo.SaveYQBH(QString());
    CModalAnswerer answers;
    answers.PushAccept(); // the notice while the dialog is built
    CDlgSetGPRSBT1 dlg(0);
    // The notice came from the constructor, before exec, so an answer for it had to be waiting
    // already.
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edInstID"))->text(), QString());
    answers.Push(Click("btnOK"));
    answers.PushAccept(); // refused again
    answers.Push([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edInstID"))->setText(QStringLiteral("   "));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    answers.PushAccept();
    answers.Push([](QDialog* d) {
        // Blanks alone are refused, yet a number with a blank at its end is accepted and stored as
        // typed: the check ignores blanks but does not remove them.
        d->findChild<QLineEdit*>(QStringLiteral("edInstID"))->setText(QStringLiteral("N9 "));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // Each answer that leaves the dialog open is followed by a reject: run it three times.
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(m_exp->m_SetGPRS.m_strDeviceNo, QStringLiteral("N9 "));
    QCOMPARE(answers.Unanswered(), 0);
}

void TestAssistantMenu::settings_keypadLengthsAndNumbers()
{
    CModalAnswerer answers;
    CDlgSetGPRSBT1 dlg(0);
    answers.PushText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    Focus(&dlg, "edLiuID");
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edLiuID"))->text(),
             QStringLiteral("ABCDEFGHIJKLMNOP"));
    // The same sixteen letters fit the serial field but lose the last one here, as this field
    // keeps fifteen.
    answers.PushText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    Focus(&dlg, "edInstID");
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edInstID"))->text(),
             QStringLiteral("ABCDEFGHIJKLMNO"));
    answers.PushNumber(QStringLiteral("114.3"));
    Focus(&dlg, "edX");
    // The number from the keypad is written back with four decimals, 114.3 as 114.3000.
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("edX"))->text(), QStringLiteral("114.3000"));
    QCOMPARE(answers.Seen().at(0).strText.isEmpty(), false);
    // Nothing but the instrument number is stored.
    m_exp->m_SetGPRS.m_strSerialNo = QStringLiteral("LS01");
    answers.Push(Click("btnOK"));
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(m_exp->m_SetGPRS.m_strSerialNo, QStringLiteral("LS01"));
    QCOMPARE(m_exp->m_SetGPRS.m_strDeviceNo, QStringLiteral("ABCDEFGHIJKLMNO"));
}

void TestAssistantMenu::chooseUpload()
{
    CModalAnswerer answers;
    // All three answers are queued at once and used one per dialog, so the order here must match
    // the order of a, b and c below. Both upload buttons accept, and only m_bWifi tells them
    // apart.
    answers.Push(Click("WifiUpload"));
    answers.Push(Click("NormalUpload"));
    answers.Push(Click("pushButton"));
    CChooseUpload a;
    QCOMPARE(a.exec(), int(QDialog::Accepted));
    QVERIFY(a.m_bWifi);
    CChooseUpload b;
    QCOMPARE(b.exec(), int(QDialog::Accepted));
    QVERIFY(!b.m_bWifi);
    CChooseUpload c;
    QCOMPARE(c.exec(), int(QDialog::Rejected));
}

void TestAssistantMenu::screenshots()
{
    CDlgDataUpBT1 menu(0, 0);
    // The constructor opens a notice if there is no instrument number, and no answerer waits here
    // to close it. The number saved by init is what keeps this line from stopping.
    CDlgSetGPRSBT1 settings(0);
    CChooseUpload choose;
    const QList<QPair<QWidget*, QString>> shots = {
        {&menu, "CDlgDataUpBT1.png"}, {&settings, "CDlgSetGPRSBT1.png"}, {&choose, "CChooseUpload.png"}};
    for (const auto& shot : shots) {
        shot.first->show();
        // The window must really be on screen before it is grabbed. The size limit that follows
        // catches a picture that was saved but holds next to nothing.
        QVERIFY(QTest::qWaitForWindowExposed(shot.first));
        QVERIFY(shot.first->grab().save(TestArtifactPath(shot.second), "PNG"));
        QVERIFY(QFileInfo(TestArtifactPath(shot.second)).size() > 1000);
        shot.first->hide();
    }
}

// Widgets need a full QApplication, so this program needs a platform to show windows on.
QTEST_MAIN(TestAssistantMenu)
#include "tst_assistant_menu.moc"
