// Touches on the main window's key row while the start's channel
// configuration holds the GUI thread: the window system queues them and hands
// them over once the row has taken the keys of the running test. A touch
// made on a key of the old row must not press the key that took its place.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CTouchCatcher.h"
#include "CZEVExp.h"
#include "DlgMainBench.h"
#include "QueryThread.h"
#include "RunWindowFixture.h"
#include "WarnThread.h"

#include <QAbstractButton>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

// The keys on the screen, from left to right along the bottom row.
QString Row(QWidget* window)
{
    QStringList out;
    for (QAbstractButton* key : window->findChildren<QAbstractButton*>())
        if (key->isVisible())
            out << QStringLiteral("%1@%2,%3%4")
                       .arg(key->objectName())
                       .arg(key->mapTo(window, QPoint()).x())
                       .arg(key->mapTo(window, QPoint()).y())
                       .arg(key->isEnabled() ? "" : "(grey)");
    return out.join(' ');
}

// The window system's clock when the test begins; it runs with the
// program's virtual clock from there.
const uint32_t kStampBase = 7000000;

// Notes when a key comes up (the program's clock).
struct ShowWatch : QObject
{
    QObject* key = nullptr;
    qint64 shownAt = -1;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == key && e->type() == QEvent::Show && shownAt < 0)
            shownAt = ZevMsecs();
        return false;
    }
};

} // namespace

class TestDlgMainTouch : public QObject, private CRunWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void touchDuringAnExchange_pressesOnlyAKeyThatLookedSo_data();
    void touchDuringAnExchange_pressesOnlyAKeyThatLookedSo();

private:
    uint32_t Stamp(qint64 ms) const { return kStampBase + uint32_t(ms - m_nLocalBase); }
    qint64 m_nLocalBase = 0;
};

void TestDlgMainTouch::initTestCase()
{
    m_pPlayer = new CSilentPlayer;
}

void TestDlgMainTouch::cleanup()
{
    {
        CModalAnswerer answers;
        ReleaseWindow();
    }
    CScreenSize::Set(QSize());
}

void TestDlgMainTouch::touchDuringAnExchange_pressesOnlyAKeyThatLookedSo_data()
{
    QTest::addColumn<QString>("road");    // start: the start options' OK; pause: 暂停试验
    QTest::addColumn<QString>("place");   // the key of the row before touched
    QTest::addColumn<int>("madeMs");      // when, after the OK or the key
    QTest::addColumn<QString>("there");   // the key at that place once the row has changed
    QTest::addColumn<QString>("pressed"); // the key the touch pressed
    QTest::addColumn<bool>("laidOut");    // the new row laid out before the touch is read
    // The start: the row changes once the test runs, after the channel
    // configuration.
    QTest::newRow("start, old 恢复试验, 500 ms after OK") << "start"
                                                          << "btnResuseExp" << 500 << "btnPauseExp"
                                                          << "" << true;
    QTest::newRow("start, old 开始试验, 700 ms after OK") << "start"
                                                          << "btnStart" << 700 << "btnFinishExp"
                                                          << "" << true;
    // Read before the toolkit has laid out the row: the keys still stand
    // where the rebuilding of the row left them.
    QTest::newRow("start, old 恢复试验, row not laid out yet")
        << "start"
        << "btnResuseExp" << 500 << QString() << "" << false;
    QTest::newRow("start, old 开始试验, row not laid out yet")
        << "start"
        << "btnStart" << 700 << QString() << "" << false;
    // A key that keeps its text and state is the key that was touched.
    QTest::newRow("start, 设置 unchanged") << "start"
                                           << "btnSet" << 500 << "btnSet"
                                           << "btnSet" << true;
    // The pause: the row changes first, then the pump's stop holds the GUI
    // thread; the second touch of a double touch on 暂停试验 comes meanwhile,
    // where 继续试验 is not painted yet.
    QTest::newRow("pause, 暂停试验 touched again") << "pause"
                                                   << "btnPauseExp" << 300 << "btnStart"
                                                   << "" << true;
    QTest::newRow("pause, 设置 unchanged") << "pause"
                                           << "btnSet" << 300 << "btnSet"
                                           << "btnSet" << true;
}

void TestDlgMainTouch::touchDuringAnExchange_pressesOnlyAKeyThatLookedSo()
{
    QFETCH(QString, road);
    QFETCH(QString, place);
    QFETCH(int, madeMs);
    QFETCH(QString, there);
    QFETCH(QString, pressed);
    QFETCH(bool, laidOut);
    CScreenSize::Set(QSize(800, 480));
    gbLock = false;
    Build();
    if (QTest::currentTestFailed())
        return;
    CZEVExp* exp = m_pExp;
    exp->m_ExpParaTmp.m_bConnected = true;
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 258, false);
    for (int k = 0; k < 4; ++k)
        exp->m_ExpPara.m_bSwitch[k] = true;
    m_pWindow->SetBtnStates();

    CTouchCatcher catcher;
    qApp->installEventFilter(&catcher);
    struct Uninstall
    {
        CTouchCatcher* c;
        ~Uninstall() { qApp->removeEventFilter(c); }
    } uninstall{&catcher};
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    const qint64 shownAt = ZevMsecs();
    QWindow* window = m_pWindow->windowHandle();
    // The pointer seen moving: how the window system's clock stands.
    m_nLocalBase = shownAt;
    qt_handleMouseEvent(window, QPointF(5, 5), m_pWindow->mapToGlobal(QPoint(5, 5)), Qt::NoButton,
                        Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, int(Stamp(shownAt)));
    // The user starts a moment after the window came up: the touch below is
    // made some 0.6 s after the window and its keys showed.
    m_harness->RunFor(100);

    const bool pause = road == QLatin1String("pause");
    CModalAnswerer answers;
    if (pause) {
        // A running test; the touch below comes a while after it started.
        answers.PushReject(); // no pre-loading
        answers.Push([](QDialog* d) { d->findChild<QAbstractButton*>(QStringLiteral("btnOK"))->click(); });
        m_pWindow->ui->btnStart->click();
        QVERIFY(exp->m_pQueryThread->isRunning());
        QCoreApplication::processEvents();
        m_harness->RunFor(2000);
        QCoreApplication::processEvents();
        m_pWindow->repaint();
    }

    // The row's change: the key that comes up in it.
    ShowWatch rowChange;
    rowChange.key = pause ? m_pWindow->ui->btnStart : m_pWindow->ui->btnPauseExp;
    rowChange.key->installEventFilter(&rowChange);
    QObject marker; // what is posted or connected here ends with the test
    QStringList keysPressed;
    for (QAbstractButton* key : m_pWindow->findChildren<QAbstractButton*>()) {
        const QString name = key->objectName();
        connect(key, &QAbstractButton::pressed, &marker, [&keysPressed, name] { keysPressed << name; });
    }

    auto* touched = m_pWindow->findChild<QAbstractButton*>(place);
    QVERIFY(touched);
    QPoint at;
    qint64 actionAt = -1;
    qint64 made = -1;
    bool armed = false;
    bool posted = false;
    QString thereThen;
    QString rowThen;
    bool downThen = false;
    const auto touch = [&] {
        // The queued touch, handed over once the GUI thread is back, here
        // after the toolkit has laid out the new row.
        if (laidOut)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        keysPressed.clear(); // the keys' own presses of the road
        rowThen = Row(m_pWindow);
        QWidget* under = m_pWindow->childAt(m_pWindow->mapFromGlobal(at));
        thereThen = under ? under->objectName() : QString();
        const QPoint local = window->mapFromGlobal(at);
        qt_handleMouseEvent(window, local, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, int(Stamp(made)));
        auto* key = qobject_cast<QAbstractButton*>(under);
        downThen = key && key->isDown();
        // Lifted off the key, so that nothing is clicked.
        const QPoint away = m_pWindow->mapToGlobal(QPoint(2, 2));
        qt_handleMouseEvent(window, window->mapFromGlobal(away), away, Qt::LeftButton, Qt::NoButton,
                            QEvent::MouseMove, Qt::NoModifier, int(Stamp(made + 40)));
        qt_handleMouseEvent(window, window->mapFromGlobal(away), away, Qt::NoButton, Qt::LeftButton,
                            QEvent::MouseButtonRelease, Qt::NoModifier, int(Stamp(made + 60)));
    };
    const auto arm = [&] {
        at = touched->mapToGlobal(touched->rect().center());
        actionAt = ZevMsecs();
        made = actionAt + madeMs;
        armed = true;
    };
    // The simulated box takes its time over the exchange that the GUI thread
    // makes (the channel configuration, the pump's stop), and the touch is
    // made meanwhile.
    m_harness->SetOnExchange([&](const CAcqHarness::Exchange&) {
        if (!armed || posted || QThread::currentThread() != qApp->thread())
            return;
        posted = true;
        ZevSleep(int(actionAt + 1000 - ZevMsecs()));
        QMetaObject::invokeMethod(&marker, touch, Qt::QueuedConnection);
    });
    if (pause) {
        arm();
        m_pWindow->ui->btnPauseExp->click();
    } else {
        answers.PushReject(); // no pre-loading
        answers.Push([&](QDialog* d) {
            arm();
            auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
            QVERIFY(ok);
            ok->click();
        });
        m_pWindow->ui->btnStart->click();
    }
    m_harness->SetOnExchange(nullptr);
    QVERIFY(posted);
    QCoreApplication::processEvents();
    QVERIFY(exp->m_pQueryThread->isRunning());
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), pause ? 291 : 290);
    QVERIFY(!static_cast<QWidget*>(rowChange.key)->isHidden());
    // The touch was made while the row before was on the screen (at the
    // start the new one comes after the exchange; at the pause it is not
    // painted before the exchange), and by the time it was read another key
    // (or the same) stood at its place.
    QVERIFY(rowChange.shownAt >= actionAt);
    if (!pause)
        QVERIFY(rowChange.shownAt > made);
    QVERIFY(made - shownAt > CTouchCatcher::kGuardMs);
    if (!there.isEmpty())
        QVERIFY2(thereThen == there, qPrintable(thereThen + QStringLiteral(" there; the row: ") + rowThen));
    QCOMPARE(keysPressed.join(' '), pressed);
    QCOMPARE(downThen, !pressed.isEmpty());
    QVERIFY(m_harness->StopThread(exp));
}

QTEST_MAIN(TestDlgMainTouch)
#include "tst_dlgmain_touch.moc"
