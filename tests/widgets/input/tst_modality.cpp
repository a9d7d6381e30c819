// The dialogs' place on the toolkit's modal stack, and touches that arrive the
// way the window system delivers them.
#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgProcess.h"
#include "CModalAnswerer.h"
#include "CModalDialog.h"
#include "CTouchCatcher.h"
#include "InputTestSupport.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

class TestModality : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void shownAgainInsideItsExec_leavesTheModalStackWhenHidden_data();
    void shownAgainInsideItsExec_leavesTheModalStackWhenHidden();
    void execOfAShownDialog_blocksWhileUp_thenNot();
    void hideEndsTheExec();
    void realInputAnswerer_worksTheShownModalDialog_nestedToo();
    void realInputAnswerer_typesOnTheFullScreenPadWhereItStands();
    void realInputAnswerer_worksTheDialogOnTopFirst();
    void touchWhileADialogAppears_reachesIt_elsewhereStaysBlocked();
    void touchFromTheInputExtension_reachesTheAppearingDialog();
    void touchedKey_keepsItsPressedLookWhileItsWorkRuns();

private:
    std::unique_ptr<TestRoot> m_root;
    QWidget* m_pBehind = nullptr;
};

void TestModality::initTestCase()
{
    m_root = std::make_unique<TestRoot>();
    // The window the dialogs block.
    m_pBehind = new QWidget;
    m_pBehind->setGeometry(0, 0, 600, 400);
    m_pBehind->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pBehind));
}

void TestModality::shownAgainInsideItsExec_leavesTheModalStackWhenHidden_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("wait") << "wait";     // a form without the modal flag
    QTest::newRow("notice") << "notice"; // a form made modal
    QTest::newRow("plain") << "plain";
}

void TestModality::shownAgainInsideItsExec_leavesTheModalStackWhenHidden()
{
    QFETCH(QString, kind);
    std::unique_ptr<CModalDialog> dialog;
    if (kind == QLatin1String("wait"))
        dialog = std::make_unique<CDlgProcess>();
    else if (kind == QLatin1String("notice"))
        dialog = std::make_unique<CDlgMsgBox>(QStringLiteral("n"), -1, 0);
    else
        dialog = std::make_unique<CModalDialog>();
    CModalDialog* d = dialog.get();
    const Qt::WindowModality own = d->windowModality();
    bool modalWhileUp = false;
    // Ended from inside its own wait and at once put up again without exec(),
    // as the main window does with its wait after networking.
    QTimer::singleShot(0, d, [&] {
        modalWhileUp = QApplication::activeModalWidget() == d && d->isVisible();
        d->accept();
        d->show();
    });
    QCOMPARE(d->exec(), int(QDialog::Accepted));
    QVERIFY(modalWhileUp);
    QVERIFY(d->isVisible());
    QCOMPARE(d->windowModality(), own);
    d->hide();
    QCOMPARE(WindowInput::ModalFault(), QString());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    // The window behind takes touches again.
    auto* key = new QPushButton(QStringLiteral("k"), m_pBehind);
    key->setGeometry(10, 10, 80, 40);
    key->show();
    QSignalSpy clicked(key, &QPushButton::clicked);
    QVERIFY(WindowInput::Press(key));
    QCOMPARE(clicked.count(), 1);
    delete key;
}

void TestModality::execOfAShownDialog_blocksWhileUp_thenNot()
{
    CDlgProcess wait;
    wait.show();
    // Put up without exec(): blocks nothing.
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    bool blocked = false;
    QTimer::singleShot(0, &wait, [&] {
        blocked = QApplication::activeModalWidget() == &wait && wait.isVisible();
        wait.Close();
    });
    wait.exec();
    QVERIFY(blocked);
    QVERIFY(!wait.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

void TestModality::hideEndsTheExec()
{
    CModalDialog d;
    QTimer::singleShot(0, &d, [&] { d.hide(); });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(!d.IsRunningModal());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

void TestModality::realInputAnswerer_worksTheShownModalDialog_nestedToo()
{
    CModalAnswerer answers;
    WindowInput::Use(answers);
    QStringList states;
    const auto note = [&](QDialog* d) {
        states << QStringLiteral("%1 %2").arg(d->isVisible()).arg(QApplication::activeModalWidget() == d);
    };
    // The outer question's OK opens an inner notice first.
    answers.Push([&](QDialog* d) {
        note(d);
        CDlgMsgBox inner(QStringLiteral("inner"), -1, 0);
        inner.exec();
        QVERIFY(CModalAnswerer::Press(d->findChild<QAbstractButton*>(QStringLiteral("BtnCancle"))));
    });
    answers.Push([&](QDialog* d) {
        note(d);
        QVERIFY(CModalAnswerer::Press(d->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))));
    });
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    QCOMPARE(question.exec(), 0);
    QCOMPARE(question.m_nResult, 0);
    QCOMPARE(states, QStringList({"1 1", "1 1"}));
    QCOMPARE(answers.Seen().size(), 2);
    QVERIFY(answers.Seen()[0].bClosed && answers.Seen()[1].bClosed);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    // A dialog left with nothing queued is rejected and leaves the stack.
    CDlgMsgQuestion unanswered(-1, QStringLiteral("u"), false);
    QCOMPARE(unanswered.exec(), 0);
    QCOMPARE(answers.Unanswered(), 1);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

void TestModality::realInputAnswerer_typesOnTheFullScreenPadWhereItStands()
{
    // The character pad comes up full screen: the window system resizes it
    // after it is shown. Its keys are pressed where it then stands, so the
    // clear key takes the text it opened with.
    CModalAnswerer answers;
    WindowInput::Use(answers);
    answers.PushText(QStringLiteral("E2E1"));
    CDlgKeyChar pad(QStringLiteral("T1"), QStringLiteral("pile"), 15);
    QCOMPARE(pad.exec(), int(QDialog::Accepted));
    QCOMPARE(pad.m_strText, QStringLiteral("E2E1"));
    QVERIFY(answers.Seen()[0].bClosed);
    QCOMPARE(answers.Seen().size(), 1);
}

void TestModality::realInputAnswerer_worksTheDialogOnTopFirst()
{
    // A second question opens over the first before anyone could answer it
    // (a queued signal in the first one's wait). Its keys are blocked until
    // the one on top is closed, so each is answered while it is on top.
    CModalAnswerer answers;
    WindowInput::Use(answers);
    QStringList order;
    const auto ok = [&](QDialog* d) {
        order << QStringLiteral("%1 %2").arg(d->windowTitle()).arg(QApplication::activeModalWidget() == d);
        QVERIFY(CModalAnswerer::Press(d->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))));
    };
    answers.Push(ok);
    answers.Push(ok);
    CDlgMsgQuestion first(-1, QStringLiteral("first"), false);
    CDlgMsgQuestion second(-1, QStringLiteral("second"), false);
    first.setWindowTitle(QStringLiteral("first"));
    second.setWindowTitle(QStringLiteral("second"));
    QTimer::singleShot(0, &first, [&] { second.exec(); });
    first.exec();
    QCOMPARE(order, QStringList({"second 1", "first 1"}));
    QCOMPARE(first.m_nResult, 1);
    QCOMPARE(second.m_nResult, 1);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

void TestModality::touchWhileADialogAppears_reachesIt_elsewhereStaysBlocked()
{
    CTouchCatcher catcher;
    qApp->installEventFilter(&catcher);
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    question.move(100, 100);
    bool outsideTaken = true;
    bool insideTaken = false;
    QTimer::singleShot(0, &question, [&] {
        QWindow* behind = m_pBehind->windowHandle();
        // A touch through the window system on the window behind, where the
        // dialog does not stand: blocked as before.
        outsideTaken = catcher.Deliver(behind, true, question.geometry().bottomRight() + QPoint(20, 20));
        // One where its Cancel key now stands: the key takes it.
        auto* cancel = question.findChild<QAbstractButton*>(QStringLiteral("BtnCancle"));
        const QPoint at = cancel->mapToGlobal(cancel->rect().center());
        insideTaken = catcher.Deliver(behind, true, at);
        catcher.Deliver(behind, false, at);
    });
    QTimer::singleShot(10 * 1000, &question, [&] {
        question.m_nResult = -1;
        question.done(5);
    });
    QCOMPARE(question.exec(), 0);
    QVERIFY(!outsideTaken);
    QVERIFY(insideTaken);
    QCOMPARE(question.m_nResult, 0);
    qApp->removeEventFilter(&catcher);
}

namespace {

// A pointer button event of the X server's input extension as the X11
// platform hands it to native filters: the fixed part (with the library's
// full sequence at byte 32), then the button and valuator masks.
QByteArray InputExtensionButton(uint8_t extension, bool press, uint32_t window, const QPoint& global,
                                uint32_t length = 12, uint32_t flags = 0)
{
    QByteArray e(36 + 4 * int(length), '\0');
    // A field past the end of a short event is not there to write.
    auto put = [&e](int at, auto value) {
        if (at + int(sizeof value) <= e.size())
            std::memcpy(e.data() + at, &value, sizeof value);
    };
    put(0, uint8_t(35));
    put(1, extension);
    put(4, length);
    put(8, uint16_t(press ? 4 : 5));
    put(16, uint32_t(1));
    put(24, window);
    put(36, int32_t(global.x()) * 65536);
    put(40, int32_t(global.y()) * 65536);
    put(60, flags);
    return e;
}

} // namespace

void TestModality::touchFromTheInputExtension_reachesTheAppearingDialog()
{
    // Where the server has the input extension the toolkit reads the pointer
    // from it alone: a press on the window below arrives only this way.
    const uint8_t kExtension = 131;
    CTouchCatcher catcher;
    catcher.SetInputExtension(kExtension);
    qApp->installEventFilter(&catcher);
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    question.move(100, 100);
    QStringList taken;
    QTimer::singleShot(0, &question, [&] {
        const uint32_t behind = uint32_t(m_pBehind->windowHandle()->winId());
        auto* cancel = question.findChild<QAbstractButton*>(QStringLiteral("BtnCancle"));
        const QPoint at = cancel->mapToGlobal(cancel->rect().center());
        auto feed = [&](QByteArray e) {
            return catcher.nativeEventFilter("xcb_generic_event_t", e.data(), nullptr) ? "1" : "0";
        };
        // Another extension's event, one too short to hold what is read, and
        // a press made from a touch (the toolkit takes the touch itself): none
        // is taken.
        taken << feed(InputExtensionButton(kExtension + 1, true, behind, at));
        taken << feed(InputExtensionButton(kExtension, true, behind, at, 6));
        taken << feed(InputExtensionButton(kExtension, true, behind, at, 12, 1u << 16));
        // A plain press and its release where Cancel now stands: Cancel takes it.
        taken << feed(InputExtensionButton(kExtension, true, behind, at));
        taken << feed(InputExtensionButton(kExtension, false, behind, at));
    });
    QTimer::singleShot(10 * 1000, &question, [&] {
        question.m_nResult = -1;
        question.done(5);
    });
    QCOMPARE(question.exec(), 0);
    QCOMPARE(taken, QStringList({"0", "0", "0", "1", "1"}));
    QCOMPARE(question.m_nResult, 0);
    qApp->removeEventFilter(&catcher);
}

namespace {

// Notes how a key was last painted.
struct PaintWatch : QObject
{
    QAbstractButton* key = nullptr;
    bool lastDown = false;
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == key && e->type() == QEvent::Paint) {
            lastDown = key->isDown();
            ++paints;
        }
        return false;
    }
};

} // namespace

void TestModality::touchedKey_keepsItsPressedLookWhileItsWorkRuns()
{
    CTouchCatcher catcher;
    qApp->installEventFilter(&catcher);
    auto* key = new QPushButton(QStringLiteral("k"), m_pBehind);
    key->setGeometry(10, 60, 80, 40);
    key->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pBehind));
    PaintWatch watch;
    watch.key = key;
    key->installEventFilter(&watch);
    int paintsAtTouch = -1;
    bool downOnScreenDuringWork = false;
    connect(key, &QPushButton::clicked, [&] {
        // The key's work: what the screen shows of the key meanwhile is its
        // last painting.
        downOnScreenDuringWork = watch.lastDown;
        paintsAtTouch = watch.paints;
    });
    QVERIFY(WindowInput::Touch(key));
    QVERIFY(paintsAtTouch > 0); // painted pressed at the touch itself
    QVERIFY(downOnScreenDuringWork);
    // Once the work has given the screen back, the key comes up.
    QTRY_VERIFY(watch.paints > paintsAtTouch && !watch.lastDown);
    qApp->removeEventFilter(&catcher);
    delete key;
}

QTEST_MAIN(TestModality)
#include "tst_modality.moc"
