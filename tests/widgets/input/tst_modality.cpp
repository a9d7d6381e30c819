// The dialogs' place on the toolkit's modal stack, and touches that arrive the
// way the window system delivers them: only to what was on the screen when
// they were made.
#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgProcess.h"
#include "CModalAnswerer.h"
#include "CModalDialog.h"
#include "CTouchCatcher.h"
#include "CVirtualClock.h"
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
    void realInputAnswerer_holdsATestClockUntilItsAnswerRuns();
    void touchNotSeen_doesNotAnswerANewQuestion_data();
    void touchNotSeen_doesNotAnswerANewQuestion();
    void droppedPress_whoseReleaseTheToolkitSwallowed_eatsNoLaterTap_data();
    void droppedPress_whoseReleaseTheToolkitSwallowed_eatsNoLaterTap();
    void inputExtension_weighsOnlyItsOwnWholeButtonEvents();
    void newPageInTheSameWindow_guardsItsKeys();
    void keyChangedAfterThePress_takesNoPress_data();
    void keyChangedAfterThePress_takesNoPress();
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

void TestModality::realInputAnswerer_holdsATestClockUntilItsAnswerRuns()
{
    // On a test clock the operator answers in no time: while the answer
    // waits for its dialogs to come up (the full-screen pad's exposure, the
    // question under it covered meanwhile), a served thread sleeping on the
    // clock gets no virtual time, however slowly the machine shows them.
    // Once answered, the loop's waits let the clock run again.
    CVirtualClock clock;
    CClock::Set(&clock);
    clock.RegisterCurrent();
    std::atomic<bool> more(true);
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        while (more)
            ZevSleep(1000);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    }));
    clock.Register(worker.get());
    worker->start();
    QVector<qint64> seen;
    {
        CModalAnswerer answers;
        WindowInput::Use(answers);
        answers.Push([&](QDialog* d) {
            seen << clock.Elapsed();
            CDlgKeyChar pad(QStringLiteral("T1"), QStringLiteral("pile"), 15);
            pad.exec();
            QVERIFY(CModalAnswerer::Press(d->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))));
        });
        answers.Push([&](QDialog* d) {
            seen << clock.Elapsed();
            QVERIFY(CModalAnswerer::Press(d->findChild<QAbstractButton*>(QStringLiteral("BtnOK"))));
        });
        CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
        question.exec();
        seen << clock.Elapsed();
    }
    more = false;
    QTimer guard; // real time, only against a hang
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    guard.start(20000);
    const int result = loop.exec();
    worker->wait(20000);
    clock.UnregisterCurrent();
    CClock::Set(nullptr);
    QCOMPARE(result, 0);
    QCOMPARE(seen, QVector<qint64>({0, 0, 0}));
}

namespace {

const uint8_t kExtension = 131;
const uint32_t kShownStamp = 5000000; // the window system's time when the question showed

// An input event of the X server's core protocol as the X11 platform hands it
// to native filters: type 4 press, 5 release, 6 motion.
QByteArray CoreEvent(uint8_t type, uint32_t window, const QPoint& global, uint32_t stamp)
{
    QByteArray e(32, '\0');
    auto put = [&e](int at, auto value) { std::memcpy(e.data() + at, &value, sizeof value); };
    put(0, type);
    put(1, uint8_t(type == 6 ? 0 : 1));
    put(4, stamp);
    put(12, window);
    put(20, int16_t(global.x()));
    put(22, int16_t(global.y()));
    return e;
}

// A pointer event of the X server's input extension as the X11 platform
// hands it to native filters: the fixed part (with the library's full
// sequence at byte 32), then the button and valuator masks.
QByteArray InputExtensionEvent(uint8_t extension, uint16_t type, uint32_t window, const QPoint& global,
                               uint32_t stamp, uint32_t length = 12, uint32_t flags = 0)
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
    put(8, type);
    put(12, stamp);
    put(16, uint32_t(type == 6 ? 0 : 1));
    put(24, window);
    put(36, int32_t(global.x()) * 65536);
    put(40, int32_t(global.y()) * 65536);
    put(60, flags);
    return e;
}

// The platform's road for one event (4 press, 5 release, 6 motion): on X11
// the native filters see it first and may take it; what they leave goes to
// the window with the event's own time stamp. "qt" is a platform without
// native events (linuxfb, eglfs), where only the toolkit's stamp is there.
void Feed(CTouchCatcher& catcher, const QString& path, uint8_t type, QWindow* window, const QPoint& global,
          uint32_t stamp)
{
    if (path != QLatin1String("qt")) {
        const uint32_t id = uint32_t(window->winId());
        QByteArray e = path == QLatin1String("xi") ? InputExtensionEvent(kExtension, type, id, global, stamp)
                                                   : CoreEvent(type, id, global, stamp);
        if (catcher.nativeEventFilter("xcb_generic_event_t", e.data(), nullptr))
            return;
    }
    const QEvent::Type kind = type == 4   ? QEvent::MouseButtonPress
                              : type == 5 ? QEvent::MouseButtonRelease
                                          : QEvent::MouseMove;
    const Qt::MouseButtons held = type == 4 ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, held,
                        type == 6 ? Qt::NoButton : Qt::LeftButton, kind, Qt::NoModifier, int(stamp));
}

// A catcher on the application, on a clock the test moves.
struct CaughtOnClock
{
    CManualClock clock;
    CTouchCatcher catcher;
    CaughtOnClock()
    {
        CClock::Set(&clock);
        catcher.SetInputExtension(kExtension);
        qApp->installEventFilter(&catcher);
    }
    ~CaughtOnClock()
    {
        qApp->removeEventFilter(&catcher);
        CClock::Set(nullptr);
    }
};

} // namespace

void TestModality::touchNotSeen_doesNotAnswerANewQuestion_data()
{
    QTest::addColumn<QString>("path");  // core, xi (input extension), qt
    QTest::addColumn<QString>("on");    // the window the press is addressed to
    QTest::addColumn<int>("madeMs");    // when the press was made, from the question's showing
    QTest::addColumn<int>("arrivesMs"); // when the program reads it
    QTest::addColumn<bool>("answers");
    const int after = CTouchCatcher::kGuardMs + 20;
    // Made before the question existed and queued while the program was
    // busy: it was meant for the window behind.
    QTest::newRow("old, on the window behind, read at once") << "core"
                                                             << "behind" << -800 << 0 << false;
    QTest::newRow("old, on the window behind, read 1.2 s later") << "core"
                                                                 << "behind" << -800 << 1200 << false;
    QTest::newRow("old, on the window behind, input extension") << "xi"
                                                                << "behind" << -800 << 1200 << false;
    QTest::newRow("old, addressed to the question") << "core"
                                                    << "question" << -800 << 1200 << false;
    QTest::newRow("old, toolkit's stamps") << "qt"
                                           << "question" << -800 << 1200 << false;
    // The second touch of a double touch, just after the question showed.
    QTest::newRow("guard, on the window behind") << "core"
                                                 << "behind" << 100 << 100 << false;
    QTest::newRow("guard, on the question") << "core"
                                            << "question" << 100 << 100 << false;
    QTest::newRow("guard, input extension") << "xi"
                                            << "question" << 300 << 300 << false;
    QTest::newRow("guard, toolkit's stamps") << "qt"
                                             << "question" << 300 << 300 << false;
    // A touch made once the question could be read answers it.
    QTest::newRow("after the guard") << "core"
                                     << "question" << after << after << true;
    QTest::newRow("after the guard, input extension") << "xi"
                                                      << "question" << after << after << true;
    QTest::newRow("after the guard, toolkit's stamps") << "qt"
                                                       << "question" << after << after << true;
    // Made long before the question showed (the program busy that long in a
    // bus exchange): as old as it is, however far behind.
    const int read = CTouchCatcher::kGuardMs + 500;
    QTest::newRow("9 s old") << "core"
                             << "question" << -9000 << read << false;
    QTest::newRow("11 s old") << "core"
                              << "question" << -11000 << read << false;
    QTest::newRow("30 s old") << "core"
                              << "question" << -30000 << read << false;
    QTest::newRow("30 s old, input extension") << "xi"
                                               << "question" << -30000 << read << false;
    QTest::newRow("11 s old, toolkit's stamps") << "qt"
                                                << "question" << -11000 << read << false;
}

void TestModality::touchNotSeen_doesNotAnswerANewQuestion()
{
    QFETCH(QString, path);
    QFETCH(QString, on);
    QFETCH(int, madeMs);
    QFETCH(int, arrivesMs);
    QFETCH(bool, answers);
    CaughtOnClock caught;
    CTouchCatcher& catcher = caught.catcher;
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    question.move(100, 100);
    bool shown = false;
    QTimer::singleShot(0, &question, [&] {
        shown = QTest::qWaitForWindowExposed(&question);
        auto* ok = question.findChild<QAbstractButton*>(QStringLiteral("BtnOK"));
        const QPoint at = ok->mapToGlobal(ok->rect().center());
        QWindow* target = on == QLatin1String("behind") ? m_pBehind->windowHandle() : question.windowHandle();
        // The pointer seen moving as the question showed: how the window
        // system's clock stands to the program's. (It comes from elsewhere,
        // without a time stamp: the toolkit passes on no move that ends where
        // the pointer stood.)
        const QPoint from = at - QPoint(40, 40);
        qt_handleMouseEvent(target, target->mapFromGlobal(from), from, Qt::NoButton, Qt::NoButton,
                            QEvent::MouseMove, Qt::NoModifier, 0);
        Feed(catcher, path, 6, target, at - QPoint(3, 3), kShownStamp);
        caught.clock.Advance(arrivesMs);
        Feed(catcher, path, 4, target, at, kShownStamp + uint32_t(madeMs));
        Feed(catcher, path, 5, target, at, kShownStamp + uint32_t(madeMs + 30));
        if (question.isVisible()) {
            question.m_nResult = -1;
            question.done(5);
        }
    });
    question.exec();
    QVERIFY(shown);
    QCOMPARE(question.m_nResult == 1, answers);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

void TestModality::droppedPress_whoseReleaseTheToolkitSwallowed_eatsNoLaterTap_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("toolkit's stamps") << "qt";
    QTest::newRow("core") << "core";
    QTest::newRow("input extension") << "xi";
}

void TestModality::droppedPress_whoseReleaseTheToolkitSwallowed_eatsNoLaterTap()
{
    // A press within the guard is dropped; before the finger is lifted a
    // notice comes up over the question, so the toolkit keeps the release
    // from the blocked question. A deliberate tap well after is answered.
    QFETCH(QString, path);
    CaughtOnClock caught;
    CTouchCatcher& catcher = caught.catcher;
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    question.move(100, 100);
    bool shown = false;
    bool downAfterTap = false;
    QTimer::singleShot(0, &question, [&] {
        shown = QTest::qWaitForWindowExposed(&question);
        auto* ok = question.findChild<QAbstractButton*>(QStringLiteral("BtnOK"));
        const QPoint at = ok->mapToGlobal(ok->rect().center());
        QWindow* target = question.windowHandle();
        Feed(catcher, path, 6, target, at - QPoint(3, 3), kShownStamp);
        caught.clock.Advance(100);
        Feed(catcher, path, 4, target, at, kShownStamp + 100);
        CDlgMsgBox notice(QStringLiteral("n"), -1, 0);
        QTimer::singleShot(0, &notice, [&] {
            Feed(catcher, path, 5, target, at, kShownStamp + 130);
            notice.done(0);
        });
        notice.exec();
        const int tap = 100 + CTouchCatcher::kGuardMs + 5000;
        caught.clock.Advance(tap - 100);
        Feed(catcher, path, 4, target, at, kShownStamp + uint32_t(tap));
        Feed(catcher, path, 5, target, at, kShownStamp + uint32_t(tap + 30));
        downAfterTap = ok->isDown();
        if (question.isVisible()) {
            question.m_nResult = -1;
            question.done(5);
        }
    });
    question.exec();
    QVERIFY(shown);
    QCOMPARE(question.m_nResult, 1);
    QVERIFY(!downAfterTap);
}

void TestModality::inputExtension_weighsOnlyItsOwnWholeButtonEvents()
{
    CaughtOnClock caught;
    CTouchCatcher& catcher = caught.catcher;
    CDlgMsgQuestion question(-1, QStringLiteral("q"), false);
    question.move(100, 100);
    QStringList taken;
    QTimer::singleShot(0, &question, [&] {
        const uint32_t id = uint32_t(question.windowHandle()->winId());
        auto* cancel = question.findChild<QAbstractButton*>(QStringLiteral("BtnCancle"));
        const QPoint at = cancel->mapToGlobal(cancel->rect().center());
        auto feed = [&](QByteArray e) {
            return catcher.nativeEventFilter("xcb_generic_event_t", e.data(), nullptr) ? "1" : "0";
        };
        // All inside the guard. Another extension's event, one too short to
        // hold what is read, and a press made from a touch (the toolkit takes
        // the touch itself): none is taken here.
        taken << feed(InputExtensionEvent(kExtension, 6, id, at, kShownStamp));
        taken << feed(InputExtensionEvent(kExtension + 1, 4, id, at, kShownStamp));
        taken << feed(InputExtensionEvent(kExtension, 4, id, at, kShownStamp, 6));
        taken << feed(InputExtensionEvent(kExtension, 4, id, at, kShownStamp, 12, 1u << 16));
        // A plain press and its release: both dropped.
        taken << feed(InputExtensionEvent(kExtension, 4, id, at, kShownStamp + 50));
        taken << feed(InputExtensionEvent(kExtension, 5, id, at, kShownStamp + 80));
        question.m_nResult = -1;
        question.done(5);
    });
    question.exec();
    QCOMPARE(taken, QStringList({"0", "0", "0", "0", "1", "1"}));
    QCOMPARE(question.m_nResult, -1);
}

void TestModality::newPageInTheSameWindow_guardsItsKeys()
{
    // A wizard turns its page within one window: a touch on a key of the new
    // page is taken only once the page could be seen.
    CaughtOnClock caught;
    CTouchCatcher& catcher = caught.catcher;
    auto* key = new QPushButton(QStringLiteral("k"), m_pBehind);
    key->setGeometry(10, 110, 80, 40);
    key->show();
    QSignalSpy clicked(key, &QPushButton::clicked);
    QWindow* window = m_pBehind->windowHandle();
    const QPoint at = key->mapToGlobal(key->rect().center());
    Feed(catcher, QStringLiteral("core"), 6, window, at, kShownStamp);
    CTouchCatcher::NewPage(key);
    key->repaint();
    QCOMPARE(catcher.GuardLeftMs(window), CTouchCatcher::kGuardMs);
    caught.clock.Advance(150);
    Feed(catcher, QStringLiteral("core"), 4, window, at, kShownStamp + 150);
    Feed(catcher, QStringLiteral("core"), 5, window, at, kShownStamp + 170);
    QCOMPARE(clicked.count(), 0);
    caught.clock.Advance(CTouchCatcher::kGuardMs);
    QCOMPARE(catcher.GuardLeftMs(window), 0);
    const uint32_t later = kShownStamp + 150 + CTouchCatcher::kGuardMs;
    Feed(catcher, QStringLiteral("core"), 4, window, at, later);
    Feed(catcher, QStringLiteral("core"), 5, window, at, later + 20);
    QCOMPARE(clicked.count(), 1);
    delete key;
}

void TestModality::keyChangedAfterThePress_takesNoPress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("change"); // what happens to the row at 0 ms
    QTest::addColumn<int>("madeMs");     // when the press was made
    QTest::addColumn<QString>("clicked");
    const int after = CTouchCatcher::kGuardMs + 20;
    // Made on the old row while the program was busy, read after the change.
    QTest::newRow("enabled after the press") << "core"
                                             << "enable" << -500 << "";
    QTest::newRow("new text after the press") << "core"
                                              << "text" << -500 << "";
    QTest::newRow("new text, painted before the press is read") << "core"
                                                                << "text painted" << -500 << "";
    QTest::newRow("another key in its place") << "core"
                                              << "replace" << -500 << "";
    QTest::newRow("another key moved to its place") << "core"
                                                    << "move" << -500 << "";
    QTest::newRow("enabled after the press, toolkit's stamps") << "qt"
                                                               << "enable" << -500 << "";
    QTest::newRow("another key in its place, input extension") << "xi"
                                                               << "replace" << -500 << "";
    // The second touch of a double touch, just after the change.
    QTest::newRow("new text, within the guard") << "core"
                                                << "text" << 200 << "";
    QTest::newRow("another key in its place, within the guard") << "core"
                                                                << "replace" << 200 << "";
    // Once the new key could be read it takes the touch.
    QTest::newRow("enabled, after the guard") << "core"
                                              << "enable" << after << "old";
    QTest::newRow("new text, after the guard") << "core"
                                               << "text painted" << after << "old";
    // A new text not painted yet has not been seen, however long ago it was
    // set: the program has been busy since.
    QTest::newRow("new text not painted yet, after the guard") << "core"
                                                               << "text" << after << "";
    QTest::newRow("another key in its place, after the guard") << "core"
                                                               << "replace" << after << "new";
    // A key that keeps its look, or only shows a new value, is the key
    // that was touched.
    QTest::newRow("unchanged") << "core"
                               << "none" << -500 << "old";
    QTest::newRow("unchanged, toolkit's stamps") << "qt"
                                                 << "none" << -500 << "old";
    QTest::newRow("a live value changed") << "core"
                                          << "live text" << -500 << "old";
    QTest::newRow("another key changed") << "core"
                                         << "other text" << -500 << "old";
}

void TestModality::keyChangedAfterThePress_takesNoPress()
{
    QFETCH(QString, path);
    QFETCH(QString, change);
    QFETCH(int, madeMs);
    QFETCH(QString, clicked);
    CaughtOnClock caught;
    CTouchCatcher& catcher = caught.catcher;
    // The old key at the place touched, the new one elsewhere or hidden, a
    // third beside them.
    auto* old = new QPushButton(QStringLiteral("old"), m_pBehind);
    old->setGeometry(10, 200, 80, 40);
    old->setEnabled(change != QLatin1String("enable"));
    old->setProperty(CTouchCatcher::kLiveText, change == QLatin1String("live text"));
    old->setVisible(change != QLatin1String("move"));
    auto* fresh = new QPushButton(QStringLiteral("new"), m_pBehind);
    fresh->setGeometry(change == QLatin1String("move") ? 200 : 10, 200, 80, 40);
    fresh->setVisible(change == QLatin1String("move"));
    auto* beside = new QPushButton(QStringLiteral("beside"), m_pBehind);
    beside->setGeometry(100, 200, 80, 40);
    beside->show();
    QStringList taken;
    connect(old, &QPushButton::clicked, [&] { taken << QStringLiteral("old"); });
    connect(fresh, &QPushButton::clicked, [&] { taken << QStringLiteral("new"); });
    connect(beside, &QPushButton::clicked, [&] { taken << QStringLiteral("beside"); });
    QWindow* window = m_pBehind->windowHandle();
    const QPoint at = m_pBehind->mapToGlobal(QPoint(50, 220));
    // All on the screen for long; the clocks learnt.
    m_pBehind->repaint();
    caught.clock.Advance(3000);
    const uint32_t changeStamp = kShownStamp + 1000;
    Feed(catcher, path, 6, window, at - QPoint(0, 30), kShownStamp);
    caught.clock.Advance(1000);
    if (change == QLatin1String("enable")) {
        old->setEnabled(true);
    } else if (change == QLatin1String("text") || change == QLatin1String("live text")) {
        old->setText(QStringLiteral("old 2"));
    } else if (change == QLatin1String("text painted")) {
        old->setText(QStringLiteral("old 2"));
    } else if (change == QLatin1String("replace")) {
        old->hide();
        fresh->show();
    } else if (change == QLatin1String("move")) {
        fresh->move(10, 200);
    } else if (change == QLatin1String("other text")) {
        beside->setText(QStringLiteral("beside 2"));
    }
    // The window shows the change (the program not busy), but for a text
    // that is not painted yet.
    if (change != QLatin1String("text"))
        m_pBehind->repaint();
    // Read once the change is done, a little after the press was made.
    caught.clock.Advance(qMax(madeMs, 0) + 50);
    Feed(catcher, path, 4, window, at, changeStamp + uint32_t(madeMs));
    Feed(catcher, path, 5, window, at, changeStamp + uint32_t(madeMs + 30));
    QCOMPARE(taken.join(' '), clicked);
    QVERIFY(!old->isDown() && !fresh->isDown());
    delete old;
    delete fresh;
    delete beside;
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
    CaughtOnClock caught;
    auto* key = new QPushButton(QStringLiteral("k"), m_pBehind);
    key->setGeometry(10, 60, 80, 40);
    key->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pBehind));
    // A key that has just come up takes no touch before it is painted and
    // its guard is over.
    key->repaint();
    caught.clock.Advance(CTouchCatcher::kGuardMs + 100);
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
    delete key;
}

QTEST_MAIN(TestModality)
#include "tst_modality.moc"
