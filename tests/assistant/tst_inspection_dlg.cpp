/*
 * Drives the inspection-order dialog through real widget events against a simulated platform and
 * checks what it requests, shows, accepts and refuses. Bridge and Road build the order texts, the
 * simulator hands them out, and the dialog's state, labels and result are compared afterwards.
 * Each test starts from a fresh root directory, simulator, virtual clock and link object, because
 * the code under test reaches these through globals. The last test skips dialog and link and
 * checks the simulator's own framing, on which the request checks of the other tests rest.
 */
#include "CCommandRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyGPRS.h"
#include "CMySock.h"
#include "CSimPlatform.h"
#include "InspectionDlg.h"
#include "TestRoot.h"

#include "TestClocks.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <cjson/cJSON.h>

#include <memory>

namespace {

// The literals hold Chinese text as UTF-8 bytes, so they are decoded explicitly here instead of
// relying on an implicit conversion.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a bridge order with three piles, numbered 3, secondPile and 5. An empty secondPile gives
// a pile that is listed but has no number.
QString Bridge(const QString& method = "4", const QString& secondPile = "4")
{
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside method could
    // not be mistaken for the second placeholder.
    return S(R"({"time":"2026-12-26 10:00:00","id":17,"number":"A01","structName":"大桥","pierNum":"12#",)"
             R"("applyMethod":"%1","pileList":[{"pileId":"p1","pileNo":"3"},{"pileId":"p2","pileNo":"%2"},)"
             R"({"pileId":"p3","pileNo":"5"}]})")
        .arg(method, secondPile);
}

// Builds a road order: it has startMile but neither pierNum nor pileList, so tests can reach the
// paths where no pile is needed.
QString Road(const QString& method = "4")
{
    return S(R"({"time":"2026-12-26 11:00:00","id":"","number":"RD-7","startMile":"K0","applyMethod":"%1"})")
        .arg(method);
}

QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// QtTest runs init and cleanup around each test, and around each row of a data-driven one. Marker
// files, recorded commands and simulator scripts therefore do not carry over from row to row.
class TestInspectionDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void markers_createdEmptyOnceWithOneSync();
    void markers_unsafeOrMissingNames_refused_data();
    void markers_unsafeOrMissingNames_refused();

    void interactive_fetchesOnFirstActivationOnly();
    void interactive_markedPile_flaggedAndStillAccepted();
    void ok_refusals_data();
    void ok_refusals();
    void reply_notJson_keepsNoOrder();
    void cached_beforeAnyFetch_nothingShown();
    void cached_afterFetch_showsWithoutRequest();
    void getters_pierDesignationAndNumbers();

    void dateTimeValidity_data();
    void dateTimeValidity();

    void simPlatform_orderFrames();

private:
    // Shows the dialog and waits until it is the active window.
    bool Open(InspectionDlg& dlg);
    // The name is the Qt object name given in the dialog. findChild returns null when nothing
    // matches both name and type, so a widget renamed there must be renamed here too.
    template <typename T> T* Find(InspectionDlg& dlg, const char* name) { return dlg.findChild<T*>(name); }

    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CPeerClock> m_clock;
    std::unique_ptr<CSimPlatform> m_sim;
    std::unique_ptr<CSimPlatformWifi> m_wifi;
    CRecordingRunner m_runner;
    // Holds the global link object while a test runs with its own; cleanup puts it back.
    CMyGPRS* m_savedGprs = nullptr;
};

// Order matters: the global clock and runner are replaced before anything can use them, and the
// simulator must be started before its port is passed on. The clock's callback tests m_sim for
// null because the clock exists before the simulator does.
void TestInspectionDlg::init()
{
    m_root.reset(new TestRoot);
    QVERIFY(m_root->IsValid());
    // The client's silence and reply windows pass on a virtual clock, and
    // only once the relay has answered all it was sent (or stays silent by
    // its script): a loaded machine makes the test slower, never its verdict.
    m_clock.reset(
        new CPeerClock([this](int fd) { return !CPeerClock::Sending(fd) && m_sim && m_sim->Idle(); }));
    CClock::Set(m_clock.get());
    CCommandRunner::Set(&m_runner);
    m_sim.reset(new CSimPlatform(0));
    QVERIFY(m_sim->Start());
    m_wifi.reset(new CSimPlatformWifi(m_sim->Port()));
    m_savedGprs = myGprsCom;
    myGprsCom = new CMyGPRS;
    QCOMPARE(myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp), 1);
    // This text is static and outlives each dialog, so an order fetched by one test would
    // otherwise appear in the cached dialogs of the next.
    InspectionDlg::g_strJson.clear();
}

// Takes down the users before what they use: socket and link object go while the simulator still
// exists, and the global clock pointer is cleared before the clock itself is destroyed.
void TestInspectionDlg::cleanup()
{
    delete gCtrlInfo.m_pSock;
    gCtrlInfo.m_pSock = nullptr;
    delete myGprsCom;
    myGprsCom = m_savedGprs;
    m_wifi.reset();
    m_sim.reset();
    CCommandRunner::Set(nullptr);
    m_runner.Clear();
    CClock::Set(nullptr);
    m_clock.reset();
    m_root.reset();
}

// Activation is what starts the dialog's fetch, so merely showing it would not be enough. Callers
// wrap this in QVERIFY, which ends the test if the window is not active within five seconds.
bool TestInspectionDlg::Open(InspectionDlg& dlg)
{
    dlg.show();
    dlg.activateWindow();
    return QTest::qWaitForWindowActive(&dlg, 5000);
}

// A mark is an empty file named after the pile, inside a directory named after the order. Its
// existence is the whole information, so size 0 is expected.
void TestInspectionDlg::markers_createdEmptyOnceWithOneSync()
{
    const QString root = m_root->Root() + "/2018-InspectionConfig";
    QVERIFY(!InspectionDlg::IsUploaded("3", "A01"));
    InspectionDlg::SetUploaded("3", "A01");
    QVERIFY(QFileInfo(root + "/A01").isDir());
    QFileInfo marker(root + "/A01/3");
    QVERIFY(marker.isFile());
    QCOMPARE(marker.size(), 0);
    QCOMPARE(m_runner.CallLines(), QStringList({"sync"}));
    // Marking the same pile again finds the mark in place and must not run a second sync; the
    // recorded list stays at one entry.
    InspectionDlg::SetUploaded("3", "A01");
    QCOMPARE(m_runner.CallLines(), QStringList({"sync"}));
    QVERIFY(InspectionDlg::IsUploaded("3", "A01"));
    // A mark counts for one pair of pile and order: neither another pile of A01 nor pile 3 of A02
    // is affected.
    QVERIFY(!InspectionDlg::IsUploaded("4", "A01"));
    QVERIFY(!InspectionDlg::IsUploaded("3", "A02"));
}

// Both names become path components, so each row holds a value that would leave the order's
// directory, name a directory itself, or name nothing.
void TestInspectionDlg::markers_unsafeOrMissingNames_refused_data()
{
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QString>("order");
    QTest::newRow("empty pile") << ""
                                << "A01";
    QTest::newRow("empty order") << "3"
                                 << "";
    QTest::newRow("pile with a slash") << "3/4"
                                       << "A01";
    QTest::newRow("pile climbing out") << "../../etc"
                                       << "A01";
    QTest::newRow("order climbing out") << "3"
                                        << "..";
    QTest::newRow("order is a dot") << "3"
                                    << ".";
    QTest::newRow("order with a slash") << "3"
                                        << "A/01";
    // Joined from pieces because a plain C string would end at the NUL and leave just "3", a valid
    // name.
    QTest::newRow("pile with a NUL") << QString("3") + QChar(0) + "x"
                                     << "A01";
}

void TestInspectionDlg::markers_unsafeOrMissingNames_refused()
{
    QFETCH(QString, pile);
    QFETCH(QString, order);
    InspectionDlg::SetUploaded(pile, order);
    QVERIFY(!InspectionDlg::IsUploaded(pile, order));
    // The listing still shows the lone "opt" entry, so a refused name leaves no half-made
    // directory behind, and no sync is run either.
    QCOMPARE(m_root->Listing(), QStringList({"opt"}));
    QVERIFY(m_runner.CallLines().isEmpty());
    // A dialog that has shown nothing holds no order number.
    InspectionDlg unseen(true);
    unseen.SetUploaded("3");
    QVERIFY(!QFileInfo::exists(m_root->Root() + "/2018-InspectionConfig"));
}

void TestInspectionDlg::interactive_fetchesOnFirstActivationOnly()
{
    m_sim->SetInspection(Bridge());
    InspectionDlg dlg(false);
    // Constructing the dialog sends nothing; the request waits for the window to become active.
    QCOMPARE(m_sim->Kinds(), QStringList());
    QVERIFY(Open(dlg));
    QTRY_COMPARE(m_sim->Kinds(), QStringList({"inspection"}));
    QVERIFY(m_sim->Packets().first().ok);
    // The length 9 is given explicitly because the request contains zero bytes, at which a plain C
    // string would end. The byte before the final 0x16 is the sum of the three before it: 09 + 00
    // + 00 = 09.
    QCOMPARE(m_sim->Packets().first().bytes, QByteArray("VKT\x10\x09\x00\x00\x09\x16", 9));
    QVERIFY(dlg.m_bReceived);
    QCOMPARE(InspectionDlg::g_strJson, Bridge());
    QVERIFY(Find<QFrame>(dlg, "frame_PileList")->isVisible());
    QVERIFY(!Find<QLabel>(dlg, "label_Info")->isVisible());
    QVERIFY(Find<QLabel>(dlg, "label_Inspection_L")->isVisible());
    QCOMPARE(Find<QLabel>(dlg, "PileList_Label")->text(), S("桩的总数量:3"));
    QCOMPARE(Items(Find<QComboBox>(dlg, "PileList_comboBox")), QStringList({"3", "4", "5"}));
    QVERIFY(Find<QLabel>(dlg, "label_Inspection_R")->text().contains(S("桩号:3")));
    for (const char* b : {"OKButton", "GetInspectionButton", "CancelButton"})
        QVERIFY(Find<QPushButton>(dlg, b)->isEnabled());
    QVERIFY(dlg.grab().save(TestArtifactPath("inspection_bridge.png"), "PNG"));

    // A press on the picker opens the pick pad; picking a pile moves the
    // selection and the renderings.
    CModalAnswerer answers;
    // The answer is queued before the click, because the click opens a modal dialog and does not
    // return until that is closed.
    answers.PushPick("5");
    QTest::mouseClick(Find<QComboBox>(dlg, "PileList_comboBox"), Qt::LeftButton);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgSelPageKey"));
    // Pile 5 is the third entry of 3, 4, 5, hence index 2.
    QCOMPARE(Find<QComboBox>(dlg, "PileList_comboBox")->currentIndex(), 2);
    QCOMPARE(dlg.GetPileNo(), QStringLiteral("5"));
    QVERIFY(Find<QLabel>(dlg, "label_Inspection_R")->text().contains(S("桩号:5")));

    // A later activation fetches nothing; the button fetches again.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&dlg, &activate);
    // sendEvent delivers synchronously, so a wrongly repeated request would already be counted
    // here.
    QCOMPARE(m_sim->Kinds().size(), 1);
    m_sim->SetInspection(Road());
    QTest::mouseClick(Find<QPushButton>(dlg, "GetInspectionButton"), Qt::LeftButton);
    QCOMPARE(m_sim->Kinds(), QStringList({"inspection", "inspection"}));
    QCOMPARE(dlg.GetBJDNum(), QStringLiteral("RD-7"));
    // A road order has no piles, so the frame that was visible for the bridge order has to
    // disappear again.
    QVERIFY(!Find<QFrame>(dlg, "frame_PileList")->isVisible());
    dlg.close();

    // A second dialog fetches again on its own activation.
    InspectionDlg again(false);
    QVERIFY(Open(again));
    // Two requests came from the first dialog and one from this one. Text already cached in
    // g_strJson does not spare an interactive dialog its own fetch.
    QTRY_COMPARE(m_sim->Kinds().size(), 3);
}

// An existing mark warns but does not block: the user acknowledges the notice and the dialog still
// closes as accepted. The marks are set before the dialog opens so that its pile list can show
// them.
void TestInspectionDlg::interactive_markedPile_flaggedAndStillAccepted()
{
    InspectionDlg::SetUploaded("3", "A01");
    InspectionDlg::SetUploaded("5", "A01");
    m_sim->SetInspection(Bridge("4", ""));
    InspectionDlg dlg(false);
    QVERIFY(Open(dlg));
    QTRY_VERIFY(dlg.m_bReceived);
    // The empty pile number is listed and never flagged.
    QCOMPARE(Items(Find<QComboBox>(dlg, "PileList_comboBox")),
             QStringList({S("3(已检测)"), "", S("5(已检测)")}));
    QVERIFY(dlg.IsUploaded());
    CModalAnswerer answers;
    answers.PushAccept();
    QTest::mouseClick(Find<QPushButton>(dlg, "OKButton"), Qt::LeftButton);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().at(0).strText, S("桩号已检测!"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The dialog reduces the pier to its leading digits, giving 12-3, while the order object keeps
    // the text as received, giving 12#-3.
    QCOMPARE(dlg.GetPierPileNo(), QStringLiteral("12-3"));
    QCOMPARE(dlg.m_inspection.GetPierPileNo(), S("12#-3"));
}

// Here pick is the index in the pile list, not a pile number, and an empty notice means that no
// message box may appear. Index 1 is Bridge's second pile: "4" by default, or the one without a
// number.
void TestInspectionDlg::ok_refusals_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("accepted");
    const QString mismatch = S("当前报检检测方法与仪器类型不相符!!!");
    QTest::newRow("method 1") << Bridge("1") << 0 << mismatch << false;
    QTest::newRow("method not a number") << Bridge("x") << 0 << mismatch << false;
    // The method is compared as a number, so "04" passes as 4, while "x" in the row above is
    // refused like a wrong method.
    QTest::newRow("method 04") << Road("04") << 0 << "" << true;
    QTest::newRow("road, method 4, no pile") << Road() << 0 << "" << true;
    QTest::newRow("bridge pile without number") << Bridge("4", "") << 1 << S("桩号为空!") << false;
    QTest::newRow("bridge pile 4") << Bridge() << 1 << "" << true;
    QTest::newRow("nothing received") << "" << 0 << mismatch << false;
}

void TestInspectionDlg::ok_refusals()
{
    QFETCH(QString, order);
    QFETCH(int, pick);
    QFETCH(QString, notice);
    QFETCH(bool, accepted);
    // The row without an order makes the simulator stay silent, so the dialog has to give up
    // waiting; that wait passes on the virtual clock.
    if (order.isEmpty())
        m_sim->Script("inspection", {{CSimPlatformCore::Silent, 0}});
    m_sim->SetInspection(order);
    InspectionDlg dlg(false);
    QVERIFY(Open(dlg));
    QTRY_COMPARE(m_sim->Kinds().size(), 1);
    QCOMPARE(dlg.m_bReceived, !order.isEmpty());
    if (!dlg.m_inspection.m_bRoad)
        Find<QComboBox>(dlg, "PileList_comboBox")->setCurrentIndex(pick);
    CModalAnswerer answers;
    // Any message box is accepted, so an unexpected one shows up as a wrong count below instead of
    // holding the test up.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QTest::mouseClick(Find<QPushButton>(dlg, "OKButton"), Qt::LeftButton);
    QCOMPARE(answers.Seen().size(), notice.isEmpty() ? 0 : 1);
    if (!notice.isEmpty())
        QCOMPARE(answers.Seen().at(0).strText, notice);
    QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
    // A QDialog that was never closed also reports Rejected, so visibility is what shows that a
    // refusal leaves the dialog open.
    QCOMPARE(dlg.isVisible(), !accepted);
}

// A good order is loaded first, so the test shows that a bad reply clears the dialog's own order
// and hides its rendering, yet leaves the cached text alone.
void TestInspectionDlg::reply_notJson_keepsNoOrder()
{
    m_sim->SetInspection(Bridge());
    InspectionDlg dlg(false);
    QVERIFY(Open(dlg));
    QTRY_VERIFY(dlg.m_bReceived);
    // The next reply carries a text that is no JSON.
    m_sim->Script("inspection", {{CSimPlatformCore::Error, 0}});
    QTest::mouseClick(Find<QPushButton>(dlg, "GetInspectionButton"), Qt::LeftButton);
    QCOMPARE(m_sim->Kinds().size(), 2);
    QVERIFY(!dlg.m_bReceived);
    QCOMPARE(Find<QLabel>(dlg, "label_Info")->text(), S("接收报检单失败."));
    QVERIFY(Find<QLabel>(dlg, "label_Info")->isVisible());
    QVERIFY(!Find<QLabel>(dlg, "label_Inspection_L")->isVisible());
    QCOMPARE(dlg.GetApplyMethod(), -1);
    CModalAnswerer answers;
    answers.PushAccept();
    QTest::mouseClick(Find<QPushButton>(dlg, "OKButton"), Qt::LeftButton);
    // Without an order the method is -1, so OK is refused with the same notice as for a wrong
    // method.
    QCOMPARE(answers.Seen().at(0).strText, S("当前报检检测方法与仪器类型不相符!!!"));
    QVERIFY(dlg.isVisible());
    // The cached order is still the good one.
    QCOMPARE(InspectionDlg::g_strJson, Bridge());

    // Text that parses but is not one object is no order either.
    QVERIFY(!dlg.SetJson("[1,2]"));
    QCOMPARE(dlg.m_inspection.GetId(), QString());
    QVERIFY(dlg.grab().save(TestArtifactPath("inspection_failed.png"), "PNG"));
}

// Constructed with true, the dialog only displays the cached text: it sends no request, and Cancel
// is the one button of the three that is enabled.
void TestInspectionDlg::cached_beforeAnyFetch_nothingShown()
{
    m_sim->SetInspection(Bridge());
    InspectionDlg dlg(true);
    QVERIFY(!Find<QPushButton>(dlg, "OKButton")->isEnabled());
    QVERIFY(!Find<QPushButton>(dlg, "GetInspectionButton")->isEnabled());
    QVERIFY(Find<QPushButton>(dlg, "CancelButton")->isEnabled());
    QVERIFY(Open(dlg));
    QTRY_COMPARE(Find<QLabel>(dlg, "label_Info")->text(), S("未接收报检单."));
    QVERIFY(!dlg.m_bReceived);
    QCOMPARE(m_sim->Kinds(), QStringList());
    QTest::mouseClick(Find<QPushButton>(dlg, "CancelButton"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

// The fetching dialog is destroyed before the cached one is built, so the order can only come from
// the static text. The request count stays at 1.
void TestInspectionDlg::cached_afterFetch_showsWithoutRequest()
{
    m_sim->SetInspection(Bridge());
    {
        InspectionDlg fetch(false);
        QVERIFY(Open(fetch));
        QTRY_VERIFY(fetch.m_bReceived);
    }
    InspectionDlg cached(true);
    QVERIFY(Open(cached));
    QTRY_VERIFY(cached.m_bReceived);
    QCOMPARE(m_sim->Kinds().size(), 1);
    QCOMPARE(cached.GetBJDNum(), QStringLiteral("A01"));
    QCOMPARE(Items(Find<QComboBox>(cached, "PileList_comboBox")).size(), 3);
    QVERIFY(!Find<QPushButton>(cached, "OKButton")->isEnabled());
    // Escape takes the cancel path.
    QTest::keyClick(&cached, Qt::Key_Escape);
    QCOMPARE(cached.result(), int(QDialog::Rejected));
}

// Feeds texts straight into SetJson, with no window and no request, to check how the getters
// derive their values.
void TestInspectionDlg::getters_pierDesignationAndNumbers()
{
    InspectionDlg dlg(true);
    QCOMPARE(dlg.GetApplyMethod(), -1);
    QCOMPARE(dlg.GetBJDType(), -1);
    QVERIFY(dlg.SetJson(S(R"({"number":"B","pierNum":"07a#","applyMethod":"4","pileDiameter":"1.2",)"
                          R"("desPileLength":"30~32","pileList":[{"pileNo":"P-2"}]})")));
    // No fetch happens here, so the test raises the received flag itself.
    dlg.m_bReceived = true;
    // The pier number is the leading run of digits, kept as text: "07a#" gives "07", with its
    // zero.
    QCOMPARE(dlg.GetPierNum(), QStringLiteral("07"));
    QCOMPARE(dlg.GetPierPileNo(), QStringLiteral("07-P-2"));
    QCOMPARE(dlg.GetApplyMethod(), 4);
    QCOMPARE(dlg.GetBJDTotal(), 1);
    // A length range yields its lower end: "30~32" gives 30.
    QCOMPARE(dlg.GetPileLength(), 30.0);
    QCOMPARE(dlg.GetPileD(), 1.2);
    QVERIFY(dlg.SetJson(S(R"({"number":"C","pierNum":"x","pileList":[{"pileNo":"9"}]})")));
    // Pier "x" has no leading digits, so the pile number stands alone, without a dash in front.
    QCOMPARE(dlg.GetPierPileNo(), QStringLiteral("9"));
    QVERIFY(dlg.SetJson(Road()));
    QCOMPARE(dlg.GetPierNum(), QString());
    for (const char* yes : {"0", "5", "9"})
        QVERIFY(InspectionDlg::strIsNumber(yes));
    // Exactly one digit counts as a number here, so "10" is refused as well as the empty string.
    for (const char* no : {"", "10", "a", " 1", "-"})
        QVERIFY(!InspectionDlg::strIsNumber(no));
}

// The clock is refused from equal to the issue time back to five minutes behind it, both ends
// included: 300 s behind is false, 301 s behind is true. One second ahead is already valid.
void TestInspectionDlg::dateTimeValidity_data()
{
    QTest::addColumn<QString>("issued");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<bool>("valid");
    QTest::newRow("clock 3 min behind") << "2026-12-26 10:00:00"
                                        << "2026-12-26 09:57:00" << false;
    QTest::newRow("clock exactly 5 min behind") << "2026-12-26 10:00:00"
                                                << "2026-12-26 09:55:00" << false;
    QTest::newRow("clock 5 min 1 s behind") << "2026-12-26 10:00:00"
                                            << "2026-12-26 09:54:59" << true;
    QTest::newRow("clock equal") << "2026-12-26 10:00:00"
                                 << "2026-12-26 10:00:00" << false;
    QTest::newRow("clock 1 s ahead") << "2026-12-26 10:00:00"
                                     << "2026-12-26 10:00:01" << true;
    QTest::newRow("clock a day behind") << "2026-12-26 10:00:00"
                                        << "2026-12-25 10:00:00" << true;
    QTest::newRow("18 characters") << "2026-12-26 10:00:0"
                                   << "2026-12-26 10:00:00" << false;
    QTest::newRow("empty") << ""
                           << "2026-12-26 10:00:00" << false;
    // This row and the two after it have the full 19 characters, so a length check alone would let
    // them through; they have to fail on their content.
    QTest::newRow("month 13") << "2026-13-26 10:00:00"
                              << "2026-12-26 10:00:00" << false;
    QTest::newRow("not a time") << "issued yesterday!!!"
                                << "2026-12-26 10:00:00" << false;
    QTest::newRow("other separators") << "2026/12/26 10:00:00"
                                      << "2026-12-26 10:00:00" << false;
}

void TestInspectionDlg::dateTimeValidity()
{
    QFETCH(QString, issued);
    QFETCH(QString, clock);
    QFETCH(bool, valid);
    const QDateTime now = QDateTime::fromString(clock, "yyyy-MM-dd HH:mm:ss");
    // Guards the table itself: a mistyped clock would give an invalid QDateTime and make the
    // verdict below meaningless.
    QVERIFY(now.isValid());
    QCOMPARE(InspectionDlg::IsValidOfDateTime(issued, now), valid);
}

void TestInspectionDlg::simPlatform_orderFrames()
{
    CSimPlatformCore core(0);
    core.SetInspection(S("{\"n\":\"桩\"}"));
    const QByteArray order9("VKT\x10\x09\x00\x00\x09\x16", 9);
    const QByteArray order5("VKT\x10\x05\x00\x00\x05\x16", 9);
    // Frames are cut by their fixed length, one after the other.
    QCOMPARE(core.Frame(order9.left(5)), 0);
    // Of the 18 bytes offered only the first 9 are claimed; the second frame is left for the next
    // call.
    QCOMPARE(core.Frame(order9 + order5), 9);
    // A frame with a wrong sum is noise: one byte is dropped.
    QCOMPARE(core.Frame(QByteArray("VKT\x10\x09\x00\x00\x08\x16", 9)), -1);

    // "VKT" 68 L(16-bit LE) 68 09 00, then the UTF-8 text; L = text + 2.
    const QByteArray text = QByteArray("{\"n\":\"") + QByteArray("\xE6\xA1\xA9") + QByteArray("\"}");
    // Six bytes before the character, three for it in UTF-8 and two after it. The length counts
    // bytes, not characters, so L is 11 + 2 = 13, or 0x0D.
    QCOMPARE(text.size(), 11);
    QCOMPARE(core.Answer(order9), QByteArray("VKT\x68\x0D\x00\x68\x09\x00", 9) + text);
    // The other order gets a short acknowledgement in the fixed nine-byte form, its sum being 00 +
    // 01 + 00 = 01.
    QCOMPARE(core.Answer(order5), QByteArray("VKT\x10\x00\x01\x00\x01\x16", 9));
    QCOMPARE(core.Kinds(), QStringList({"inspection", "order"}));
    QCOMPARE(core.Packets().at(1).order, 5);

    // Scripted steps are used up one per answer: the first request gets the broken text, the
    // second gets nothing.
    core.Script("inspection", {{CSimPlatformCore::Error, 0}, {CSimPlatformCore::Silent, 0}});
    const QByteArray broken = core.Answer(order9);
    QVERIFY(broken.startsWith("VKT\x68"));
    // Nine bytes of header come before the text, so parsing starts behind them. The frame is well
    // formed and just its text is bad, which is the case the dialog test for a non-JSON reply
    // relies on.
    QVERIFY(!cJSON_ParseWithLength(broken.constData() + 9, broken.size() - 9));
    QCOMPARE(core.Answer(order9), QByteArray());
}

// The class is declared in a source file, not a header, so the moc output with its meta-object
// code has to be included here.
QTEST_MAIN(TestInspectionDlg)
#include "tst_inspection_dlg.moc"
