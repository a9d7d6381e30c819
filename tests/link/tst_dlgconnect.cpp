// The networking dialog and the node search dialog, against the simulated
// radio network on a pty (data boxes at nodes 3 and 7).
#include "CDlgConnect.h"
#include "CDlgID.h"
#include "CModalAnswerer.h"
#include "SearchIDThread.h"
#include "tst_dlgnet_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// The field is found by its object name and read without a null check, so the dialog must own a
// QLineEdit called edID.
QString EditText(QWidget* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("edID"))->text();
}

// One node box: checked, enabled, style.
QString BoxState(CDlgID* dlg, int node)
{
    // Nodes count from 1 and m_pNode from 0, so node 3 is m_pNode[2].
    QCheckBox* box = dlg->m_pNode[node - 1];
    // A ticked, tappable blue box reads "xe color:blue;". The style sheet is compared as written,
    // so a changed space or semicolon counts as a difference.
    return QStringLiteral("%1%2 %3")
        .arg(box->isChecked() ? 'x' : '-')
        .arg(box->isEnabled() ? 'e' : 'd')
        .arg(box->styleSheet());
}

// Gives one string per node in node order, so the list can be compared in one step with
// ResultStates() and a mismatch names the entry. Entry 0 is node 1.
QStringList BoxStates(CDlgID* dlg)
{
    QStringList out;
    for (int node = 1; node <= 10; ++node)
        out << BoxState(dlg, node);
    return out;
}

// Builds the picture expected after a pass has ended: found nodes ticked, enabled and blue, the
// others unticked, disabled and gray. For {3, 7} entries 2 and 6 are "xe color:blue;" and the
// other eight are "-d color:gray;".
QStringList ResultStates(const QVector<int>& found)
{
    QStringList out;
    for (int node = 1; node <= 10; ++node)
        out << (found.contains(node) ? QStringLiteral("xe color:blue;") : QStringLiteral("-d color:gray;"));
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// with empty test slots, no beeps and no found nodes. Tests add their own CZEVExp objects before
// they build a dialog. Dialogs live inside the test functions and are gone before cleanup() takes
// the network away.
class TestDlgConnect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form_namesAndTexts();
    void build_visibilityRules_data();
    void build_visibilityRules();
    void keys_resultCodes_data();
    void keys_resultCodes();
    void setBtnText_relabels_data();
    void setBtnText_relabels();

    void nodeEntry_keypadAndDuplicates_data();
    void nodeEntry_keypadAndDuplicates();
    void proposeNode_data();
    void proposeNode();

    void search_nodes3And7_proposesInOrderAndFillsAddress();
    void search_retryKeepsResultUntilNodesAnswerAgain();
    void destructor_waitsForARunningPass();

    void dlgID_passResult_data();
    void dlgID_passResult();
    void dlgID_stateRules();

private:
    CNetFixture* m_net = nullptr;
};

void TestDlgConnect::init()
{
    // The fixture's constructor swaps in the test clock, the pty and the globals, so it has to
    // come before anything a test does. If the check after it fails, Qt Test skips the test
    // function for this row.
    m_net = new CNetFixture;
    QVERIFY(m_net->IsValid());
}

void TestDlgConnect::cleanup()
{
    // The destructor deletes the tests in the slots and puts the saved globals back, so a setting
    // such as gSoftwareType does not leak into the next row.
    delete m_net;
    m_net = nullptr;
}

void TestDlgConnect::form_namesAndTexts()
{
    // Slot 0 is the shown test because the fixture sets m_nCurExp to 0; its node 3 is what the
    // field must show below.
    m_net->AddTest(0, 3);
    CDlgConnect dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("组网方式"));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    const QList<QPair<const char*, QString>> texts = {
        {"lbID", QStringLiteral("节点号:")},       {"btnSearch", QStringLiteral(" 搜  索 ")},
        {"BtnNoLine", QStringLiteral("无线组网")}, {"BtnLine", QStringLiteral("有线组网")},
        {"BtnSetID", QStringLiteral("配置")},      {"BtnCancle_2", QStringLiteral("取消")}};
    for (const auto& t : texts) {
        QWidget* w = Child(&dlg, t.first);
        QVERIFY2(w, t.first);
        // Child() returns a plain QWidget, so the cast decides how the text is read: lbID is a
        // label, the other five names are push buttons.
        const QString text = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                      : qobject_cast<QPushButton*>(w)->text();
        QCOMPARE(text, t.second);
    }
    QCOMPARE(EditText(&dlg), QStringLiteral("3"));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QCOMPARE(dlg.m_nConnectMode, 0);
}

// The wired key is expected where slot 0 holds the sole test. The node group is hidden for
// software types 0 and 2, and the node field is disabled in the rows with run state 290 or 291.
void TestDlgConnect::build_visibilityRules_data()
{
    QTest::addColumn<int>("softwareType");
    QTest::addColumn<QVector<int>>("testSlots");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("runState");
    QTest::addColumn<bool>("wired");
    QTest::addColumn<bool>("nodeGroup");
    QTest::addColumn<bool>("fieldEnabled");
    QTest::addColumn<int>("address");

    // Tests are made at node 5 + slot.
    QTest::newRow("single test in slot 0") << 1 << QVector<int>{0} << 0 << 288 << true << true << true << 5;
    // A single test is not enough for the wired key: here it sits in slot 1, and the key stays
    // hidden.
    QTest::newRow("shown test in slot 1") << 1 << QVector<int>{1} << 1 << 288 << false << true << true << 6;
    QTest::newRow("two tests, slot 0 shown")
        << 1 << QVector<int>{0, 2} << 0 << 288 << false << true << true << 5;
    QTest::newRow("running") << 1 << QVector<int>{0} << 0 << 290 << true << true << false << 5;
    QTest::newRow("paused") << 1 << QVector<int>{0} << 0 << 291 << true << true << false << 5;
    // The test is made at node 5 like the others, but building the dialog must move it to node 3.
    // The same holds for the railway row.
    QTest::newRow("one-test edition: node 3")
        << 0 << QVector<int>{0} << 0 << 288 << true << false << true << 3;
    QTest::newRow("railway edition: node 3")
        << 2 << QVector<int>{0} << 0 << 290 << true << false << false << 3;
}

void TestDlgConnect::build_visibilityRules()
{
    QFETCH(int, softwareType);
    QFETCH(QVector<int>, testSlots);
    QFETCH(int, shown);
    QFETCH(int, runState);
    QFETCH(bool, wired);
    QFETCH(bool, nodeGroup);
    QFETCH(bool, fieldEnabled);
    QFETCH(int, address);

    // The software type, the tests and the shown slot must be in place before the constructor
    // runs, because the rules are checked right after it with no further call.
    gSoftwareType = softwareType;
    // Each slot gets a different node, so showing the wrong test would be noticed: slots 0 and 2
    // give nodes 5 and 7.
    for (int slot : testSlots)
        m_net->AddTest(slot, 5 + slot)->m_ThreadStates.m_nRunState = runState;
    gCtrlInfo.m_nCurExp = shown;
    CDlgConnect dlg;
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the dialog itself hid the key.
    QCOMPARE(!Child(&dlg, "BtnLine")->isHidden(), wired);
    QVERIFY(Child(&dlg, "BtnSetID")->isHidden());
    QVERIFY(!Child(&dlg, "BtnNoLine")->isHidden());
    QVERIFY(!Child(&dlg, "BtnCancle_2")->isHidden());
    for (const char* name : {"lbID", "edID", "btnSearch"})
        QCOMPARE(!Child(&dlg, name)->isHidden(), nodeGroup);
    QCOMPARE(Child(&dlg, "edID")->isEnabled(), fieldEnabled);
    QCOMPARE(EditText(&dlg), QString::number(address));
    // The field could show the right number while the test kept its old one, so the address in the
    // test is checked as well.
    QCOMPARE(int(pZEVExp[shown]->m_byAddr), address);
}

void TestDlgConnect::keys_resultCodes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::newRow("radio") << "BtnNoLine" << 1 << int(QDialog::Accepted);
    QTest::newRow("wired") << "BtnLine" << 2 << int(QDialog::Accepted);
    QTest::newRow("ID setting") << "BtnSetID" << 3 << int(QDialog::Accepted);
    QTest::newRow("cancel") << "BtnCancle_2" << 0 << int(QDialog::Rejected);
    QTest::newRow("Escape takes the cancel path") << "Escape" << 0 << int(QDialog::Rejected);
}

void TestDlgConnect::keys_resultCodes()
{
    QFETCH(QString, key);
    QFETCH(int, mode);
    QFETCH(int, result);
    m_net->AddTest(0, 3);
    CDlgConnect dlg;
    // The ID key is offered by a relabelling only.
    dlg.SetBtnText(QStringLiteral("无线组网"), QStringLiteral("有线组网"), QStringLiteral("配置"),
                   QStringLiteral("取消"));
    // No row expects 7. A key that left the mode untouched would therefore fail, and the cancel
    // path has to set it back to 0.
    dlg.m_nConnectMode = 7;
    CModalAnswerer answers;
    // Answers are queued before exec(), which does not return until the dialog has been ended.
    if (key == QLatin1String("Escape"))
        answers.Push([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    else
        answers.PushKeys({key});
    QCOMPARE(dlg.exec(), result);
    QCOMPARE(dlg.m_nConnectMode, mode);
    QVERIFY(answers.Seen().first().bClosed);
}

// The texts go to BtnNoLine, BtnLine, BtnSetID and BtnCancle_2 in that order, and an empty text
// hides its key. The node group goes in the row where the last two are empty, but stays when just
// the second one is.
void TestDlgConnect::setBtnText_relabels_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("shown"); // visible keys with their texts
    QTest::addColumn<bool>("nodeGroup");

    QTest::newRow("question after a detection")
        << QStringList{"开始新试验", "取消", "", ""} << QStringList{"BtnNoLine=开始新试验", "BtnLine=取消"}
        << false;
    QTest::newRow("all four") << QStringList{"一", "二", "三", "四"}
                              << QStringList{"BtnNoLine=一", "BtnLine=二", "BtnSetID=三", "BtnCancle_2=四"}
                              << true;
    QTest::newRow("second empty") << QStringList{"一", "", "三", "四"}
                                  << QStringList{"BtnNoLine=一", "BtnSetID=三", "BtnCancle_2=四"} << true;
}

void TestDlgConnect::setBtnText_relabels()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, shown);
    QFETCH(bool, nodeGroup);
    m_net->AddTest(0, 3);
    CDlgConnect dlg;
    // Taken before the relabelling, to show below that the dialog becomes narrower once the node
    // group is gone.
    const QSize before = dlg.size();
    dlg.SetBtnText(texts[0], texts[1], texts[2], texts[3]);
    QStringList visible;
    for (const char* name : {"BtnNoLine", "BtnLine", "BtnSetID", "BtnCancle_2"}) {
        auto* key = qobject_cast<QPushButton*>(Child(&dlg, name));
        // Hidden keys are left out of the list, so one comparison covers both which keys are
        // offered and what they say.
        if (!key->isHidden())
            visible << QStringLiteral("%1=%2").arg(QLatin1String(name), key->text());
    }
    QCOMPARE(visible, shown);
    for (const char* name : {"lbID", "edID", "btnSearch"})
        QCOMPARE(!Child(&dlg, name)->isHidden(), nodeGroup);
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    if (!nodeGroup)
        QVERIFY(dlg.width() < before.width());

    // The question's answers are the result codes of the keys they sit on.
    CModalAnswerer answers;
    // The result belongs to the key and not to its text: BtnLine labelled "取消" still gives mode 2.
    // With an empty second text the key is hidden and cannot be pressed, so the mode is expected
    // to be 0.
    answers.PushKeys({QStringLiteral("BtnLine")});
    dlg.exec();
    if (texts[1].isEmpty())
        QCOMPARE(dlg.m_nConnectMode, 0);
    else
        QCOMPARE(dlg.m_nConnectMode, 2);
}

// The address column is 2 wherever the entry is refused or cancelled, as the shown test must then
// keep its node. The duplicate is turned down with a different notice from the one for numbers
// outside 1 to 10.
void TestDlgConnect::nodeEntry_keypadAndDuplicates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("address"); // of the shown test afterwards
    QTest::addColumn<QStringList>("notices");

    // The shown test (slot 0) is at node 2, the test in slot 2 at node 4.
    QTest::newRow("free node") << "6" << true << 6 << QStringList();
    QTest::newRow("its own node") << "2" << true << 2 << QStringList();
    QTest::newRow("node of another test")
        << "4" << true << 2 << QStringList{QStringLiteral("输入失败，该节点号已存在！")};
    QTest::newRow("11 refused by the keypad")
        << "11" << true << 2 << QStringList{QStringLiteral("节点号的数值范围有误，请输入1到10之间的数!")};
    QTest::newRow("0 refused by the keypad")
        << "0" << true << 2 << QStringList{QStringLiteral("节点号的数值范围有误，请输入1到10之间的数!")};
    QTest::newRow("keypad cancelled") << "5" << false << 2 << QStringList();
}

void TestDlgConnect::nodeEntry_keypadAndDuplicates()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, address);
    QFETCH(QStringList, notices);
    m_net->AddTest(0, 2);
    m_net->AddTest(2, 4);
    CDlgConnect dlg;
    CModalAnswerer answers;
    // Accepts message boxes as they appear, so rows with and without a notice run through the same
    // code. Other dialogs are left alone, which keeps the keypad under the control of the queued
    // number.
    answers.SetDefault([](QDialog* d) {
        if (d->inherits("CDlgMsgBox"))
            d->accept();
    });
    answers.PushNumber(typed, ok);
    // The focus event is delivered synchronously and the keypad is served inside this call. The
    // answers must be queued before it, and the checks can follow without waiting.
    TouchField(&dlg, "edID");

    QCOMPARE(answers.Seen().first().strClass, QStringLiteral("CDlgKeyNum"));
    QCOMPARE(answers.Seen().first().strText, QStringLiteral("输入节点号的值为："));
    QStringList seen;
    // The keypad is recorded in the same list, so the records are filtered by class to leave the
    // notices.
    for (const CModalRecord& r : answers.Seen())
        if (r.strClass == QLatin1String("CDlgMsgBox"))
            seen << r.strText;
    QCOMPARE(seen, notices);
    QCOMPARE(int(pZEVExp[0]->m_byAddr), address);
    QCOMPARE(EditText(&dlg), QString::number(address));
    QCOMPARE(int(pZEVExp[2]->m_byAddr), 4);
}

// In these rows the first found node is taken unless all tests already sit on it. With tests at 3
// and 7, node 3 is still proposed, since one test is elsewhere; with both at 3 it is skipped and 9
// follows. The value -1 means that there is nothing to propose.
void TestDlgConnect::proposeNode_data()
{
    QTest::addColumn<QVector<int>>("found");
    QTest::addColumn<QVector<int>>("addresses");
    QTest::addColumn<int>("node");
    QTest::newRow("single test at 2, found 2 and 5") << QVector<int>{2, 5} << QVector<int>{2} << 5;
    QTest::newRow("single test at 7, found 2 and 5") << QVector<int>{2, 5} << QVector<int>{7} << 2;
    QTest::newRow("only its own node found") << QVector<int>{2} << QVector<int>{2} << -1;
    QTest::newRow("nothing found") << QVector<int>{} << QVector<int>{2} << -1;
    QTest::newRow("two tests at 3 and 7, found 3 and 7") << QVector<int>{3, 7} << QVector<int>{3, 7} << 3;
    QTest::newRow("two tests both at 3, found 3") << QVector<int>{3} << QVector<int>{3, 3} << -1;
    QTest::newRow("two tests both at 3, found 3 and 9") << QVector<int>{3, 9} << QVector<int>{3, 3} << 9;
}

void TestDlgConnect::proposeNode()
{
    QFETCH(QVector<int>, found);
    QFETCH(QVector<int>, addresses);
    QFETCH(int, node);
    // Called on the class with plain lists, so neither a dialog nor tests in the slots are needed.
    QCOMPARE(CDlgConnect::ProposeNode(found, addresses), node);
}

// The search runs on the simulated network; the answer to the node search
// dialog waits (with the event loop turning, so the thread's signals arrive)
// until the pass has ended, looks at it and returns.
void TestDlgConnect::search_nodes3And7_proposesInOrderAndFillsAddress()
{
    m_net->UseShortDataCom();
    m_net->AddTest(0, 3);
    CDlgConnect dlg;
    // These are filled inside the answer and checked after it. A failing QVERIFY in the lambda
    // leaves just the lambda, so the start values are chosen to fail the later checks if a step
    // was not reached.
    QStringList after;
    bool progressHidden = false;
    QString progress;
    bool escapeRefused = false;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        auto* id = qobject_cast<CDlgID*>(d);
        QVERIFY(id);
        QVERIFY(id->IsSearching());
        // No way out while the pass runs.
        QSignalSpy left(d, &QDialog::finished);
        QTest::keyClick(d, Qt::Key_Escape);
        // Escape must not have ended the dialog, and the return key must be disabled too, since
        // either would leave a running pass behind.
        escapeRefused = left.isEmpty() && !Child(d, "btnOK")->isEnabled();
        // Waits until the progress text speaks of a node, which shows that the thread's signals
        // reach the dialog during the pass.
        QTRY_VERIFY_WITH_TIMEOUT(d->findChild<QLabel*>("lbShow")->text().contains("节点"), 10000);
        // Copied now, because the label is hidden once the pass has ended.
        progress = d->findChild<QLabel*>("lbShow")->text();
        QTRY_VERIFY_WITH_TIMEOUT(!id->IsSearching(), 30000);
        after = BoxStates(id);
        progressHidden = d->findChild<QLabel*>("lbShow")->isHidden();
        QVERIFY(Touch(d, "btnOK"));
    });
    // The call goes by the slot's name and runs directly, as both sides are in one thread. It
    // returns after the search dialog has been answered, so the captured values are complete
    // below.
    QVERIFY(QMetaObject::invokeMethod(&dlg, "on_btnSearch_clicked"));

    QVERIFY(escapeRefused);
    QVERIFY(progress.startsWith(QStringLiteral("正在搜索节点")));
    QCOMPARE(after, ResultStates({3, 7}));
    QVERIFY(progressHidden);
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{3, 7}));
    // One beep for each found node: two boxes answer, so two entries of tone and milliseconds are
    // recorded.
    QCOMPARE(m_net->m_beeps.size(), 2);
    QCOMPARE(m_net->m_beeps.first(), qMakePair(3000, 100));
    // The first found node other than the test's own is proposed; the test
    // keeps its node until the user confirms the proposal on the keypad.
    QCOMPARE(EditText(&dlg), QStringLiteral("7"));
    QCOMPARE(int(pZEVExp[0]->m_byAddr), 3);
    answers.PushAccept(); // the keypad opens with the proposal: OK
    // Accepting the keypad without typing takes over the proposed 7, and it is this step that
    // moves the test from node 3.
    TouchField(&dlg, "edID");
    QCOMPARE(int(pZEVExp[0]->m_byAddr), 7);

    // The networking itself is the opener's: the chosen mode comes back.
    answers.PushKeys({QStringLiteral("BtnNoLine")});
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_nConnectMode, 1);
}

void TestDlgConnect::search_retryKeepsResultUntilNodesAnswerAgain()
{
    m_net->UseShortDataCom();
    // The tests sit on exactly the nodes that answer, and at different ones, so neither found node
    // is ruled out as a proposal.
    m_net->AddTest(0, 7);
    m_net->AddTest(1, 3);
    CDlgConnect dlg;
    QStringList atRetry;
    QStringList second;
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        auto* id = qobject_cast<CDlgID*>(d);
        // The first pass must have ended before the box goes silent; otherwise node 3 might not be
        // found at all and there would be no old result to keep.
        QTRY_VERIFY_WITH_TIMEOUT(!id->IsSearching(), 30000);
        // Box 3 is pulled out before the retry.
        m_net->m_field.Edit(3, [](CSimBox& box) { box.m_bSilent = true; });
        QVERIFY(Touch(d, "btnReTry"));
        // Read straight after the click, before the event loop can deliver signals of the new
        // pass, so this is the state that the retry itself leaves.
        atRetry = BoxStates(id);
        // This wait relies on the dialog counting as searching as soon as the retry key returns;
        // otherwise it would end at once with the old result.
        QTRY_VERIFY_WITH_TIMEOUT(!id->IsSearching(), 30000);
        second = BoxStates(id);
        QVERIFY(Touch(d, "btnOK"));
    });
    QVERIFY(QMetaObject::invokeMethod(&dlg, "on_btnSearch_clicked"));
    // During the retry the ticks and colours stay but the found boxes are locked, so "xe" becomes
    // "xd". Boxes not found were disabled already and need no change.
    QStringList kept = ResultStates({3, 7});
    for (QString& s : kept)
        s.replace(QStringLiteral("xe"), QStringLiteral("xd"));
    QCOMPARE(atRetry, kept);
    QCOMPARE(second, ResultStates({7}));
    // The second pass replaces the list of found nodes; if it were added to the first, 3 would
    // still be in it.
    QCOMPARE(gCtrlInfo.m_vecNodeID, (QVector<int>{7}));
    // Two tests at 7 and 3: the first found node is proposed.
    QCOMPARE(EditText(&dlg), QStringLiteral("7"));
}

void TestDlgConnect::destructor_waitsForARunningPass()
{
    m_net->AddTest(0, 3);
    m_net->UseShortDataCom();
    // With no answers on the line the pass has to sit out its waits, which keeps the thread busy
    // when the dialog is destroyed.
    m_net->m_field.SetLineSilent(true);
    // Held by pointer so that the test can choose the moment of destruction and look at the flag
    // afterwards.
    auto dlg = std::make_unique<CDlgConnect>();
    std::atomic<bool> ended{false};
    // Connected without a receiver object, the lambda runs in the thread that emits the signal.
    // The flag is therefore atomic, and it is set even though no event loop turns during the
    // destructor.
    connect(dlg->m_pSearchThread, &QThread::finished, [&ended] { ended = true; });
    QSignalSpy asked(dlg->m_pSearchThread, &SearchIDThread::SetSearchID);
    dlg->OnSearchIDRetry();
    // Destroying the dialog before the thread has asked for a node would not prove that a pass in
    // progress is waited for.
    QTRY_VERIFY(asked.count() >= 1);
    dlg.reset();
    QVERIFY(ended);
}

void TestDlgConnect::dlgID_passResult_data()
{
    QTest::addColumn<QVector<int>>("found");
    QTest::addColumn<bool>("sound");
    QTest::newRow("no node answers") << QVector<int>{} << true;
    QTest::newRow("nodes 1 and 10") << QVector<int>{1, 10} << true;
    QTest::newRow("nodes 3 and 7, sound off") << QVector<int>{3, 7} << false;
}

// The thread's signals in their order, as a pass delivers them.
void TestDlgConnect::dlgID_passResult()
{
    QFETCH(QVector<int>, found);
    QFETCH(bool, sound);
    // The sound switch belongs to the test in slot 0, so it is set there before the dialog is
    // built.
    m_net->AddTest(0, 3)->m_SetBeep.m_Entry[0].m_bOn = sound;
    CDlgID dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("搜索节点"));
    QCOMPARE(dlg.ModalText(), QStringLiteral("正在搜索中，请稍等……"));
    for (int node = 1; node <= 10; ++node) {
        dlg.OnSearchID(node);
        QCOMPARE(dlg.ModalText(), QStringLiteral("正在搜索节点%1，请稍等……").arg(node));
        dlg.OnSetState(node, found.contains(node));
    }
    // Even after the tenth node the return key stays locked; it is OnFinish() that opens it.
    QVERIFY(!Child(&dlg, "btnOK")->isEnabled());
    // OnFinish() takes the result from this list, so it must be filled first, as at the end of a
    // pass.
    gCtrlInfo.m_vecNodeID = found;
    dlg.OnFinish();
    QCOMPARE(BoxStates(&dlg), ResultStates(found));
    QVERIFY(Child(&dlg, "lbShow")->isHidden());
    QVERIFY(Child(&dlg, "btnOK")->isEnabled());
    QVERIFY(Child(&dlg, "btnReTry")->isEnabled());
    // With sound on, nodes 1 and 10 give two beeps and an empty result none; with sound off, 3 and
    // 7 give none either.
    QCOMPARE(m_net->m_beeps.size(), sound ? found.size() : 0);
}

void TestDlgConnect::dlgID_stateRules()
{
    m_net->AddTest(0, 3);
    CDlgID dlg;
    // Nodes outside 1 to 10 change nothing and do not beep.
    const QStringList start = BoxStates(&dlg);
    dlg.OnSetState(0, true);
    dlg.OnSetState(11, true);
    QCOMPARE(BoxStates(&dlg), start);
    QVERIFY(m_net->m_beeps.isEmpty());

    // Node 4 is put into the result without an OnSetState() call, so its tick below comes from
    // OnFinish() alone.
    gCtrlInfo.m_vecNodeID = {4};
    dlg.OnFinish();
    // A found node's box stays ticked when tapped; the others cannot be tapped.
    dlg.m_pNode[3]->click();
    QVERIFY(dlg.m_pNode[3]->isChecked());
    // Index 4 is node 5, which was not found. Its box is disabled, and click() does nothing on a
    // disabled button.
    dlg.m_pNode[4]->click();
    QVERIFY(!dlg.m_pNode[4]->isChecked());

    // Return leaves once the pass has ended; retry asks the owner for a pass.
    QSignalSpy retry(&dlg, &CDlgID::SearchIDRetry);
    // No owner is connected here, so no thread starts. The dialog stays in its searching state
    // until OnFinish() is called by hand.
    QVERIFY(Touch(&dlg, "btnReTry"));
    QCOMPARE(retry.count(), 1);
    QVERIFY(dlg.IsSearching());
    QSignalSpy finished(&dlg, &QDialog::finished);
    // While searching, reject() must not emit finished, which also covers Escape, since QDialog
    // sends that key to reject().
    dlg.reject();
    QCOMPARE(finished.count(), 0);
    QVERIFY(!Touch(&dlg, "btnOK"));
    dlg.OnFinish();
    QVERIFY(Touch(&dlg, "btnOK"));
    QCOMPARE(finished.count(), 1);
    // The return key leaves with Rejected; the result of a search is in gCtrlInfo.m_vecNodeID and
    // not in the dialog's code.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDlgConnect)
#include "tst_dlgconnect.moc"
