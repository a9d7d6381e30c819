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

    void touchDuringTheStartsExchange_pressesOnlyAKeyThatLookedSo_data();
    void touchDuringTheStartsExchange_pressesOnlyAKeyThatLookedSo();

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

void TestDlgMainTouch::touchDuringTheStartsExchange_pressesOnlyAKeyThatLookedSo_data()
{
    QTest::addColumn<QString>("place");   // the key of the old row touched
    QTest::addColumn<int>("madeMs");      // when, after the start options' OK
    QTest::addColumn<QString>("there");   // the key at that place once the row has changed
    QTest::addColumn<QString>("pressed"); // the key the touch pressed
    QTest::addColumn<bool>("laidOut");    // the new row laid out before the touch is read
    QTest::newRow("old 恢复试验, 500 ms after OK") << "btnResuseExp" << 500 << "btnPauseExp"
                                                   << "" << true;
    QTest::newRow("old 开始试验, 700 ms after OK") << "btnStart" << 700 << "btnFinishExp"
                                                   << "" << true;
    // Read before the toolkit has laid out the row: the keys still stand
    // where the rebuilding of the row left them.
    QTest::newRow("old 恢复试验, row not laid out yet") << "btnResuseExp" << 500 << QString() << "" << false;
    QTest::newRow("old 开始试验, row not laid out yet") << "btnStart" << 700 << QString() << "" << false;
    // A key that keeps its text and state is the key that was touched.
    QTest::newRow("设置, unchanged") << "btnSet" << 500 << "btnSet"
                                     << "btnSet" << true;
}

void TestDlgMainTouch::touchDuringTheStartsExchange_pressesOnlyAKeyThatLookedSo()
{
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

    ShowWatch rowChange;
    rowChange.key = m_pWindow->ui->btnPauseExp;
    m_pWindow->ui->btnPauseExp->installEventFilter(&rowChange);
    QObject marker; // what is posted or connected here ends with the test
    QStringList keysPressed;
    for (QAbstractButton* key : m_pWindow->findChildren<QAbstractButton*>()) {
        const QString name = key->objectName();
        connect(key, &QAbstractButton::pressed, &marker, [&keysPressed, name] { keysPressed << name; });
    }

    auto* touched = m_pWindow->findChild<QAbstractButton*>(place);
    QVERIFY(touched);
    QPoint at;
    qint64 okAt = -1;
    qint64 made = -1;
    bool posted = false;
    QString thereThen;
    QString rowThen;
    bool downThen = false;
    const auto touch = [&] {
        // The queued touch, handed over once the GUI thread is back, here
        // after the toolkit has laid out the new row.
        if (laidOut)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        keysPressed.clear(); // the start key's own press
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
    // The simulated box takes its time over the channel configuration, and
    // the touch is made meanwhile.
    m_harness->onExchange = [&](const CAcqHarness::Exchange& e) {
        if (e.cmd != 'H' || posted || QThread::currentThread() != qApp->thread())
            return;
        posted = true;
        ZevSleep(int(okAt + 1000 - ZevMsecs()));
        QMetaObject::invokeMethod(&marker, touch, Qt::QueuedConnection);
    };
    CModalAnswerer answers;
    answers.PushReject(); // no pre-loading
    answers.Push([&](QDialog* d) {
        at = touched->mapToGlobal(touched->rect().center());
        okAt = ZevMsecs();
        made = okAt + madeMs;
        auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("btnOK"));
        QVERIFY(ok);
        ok->click();
    });
    m_pWindow->ui->btnStart->click();
    m_harness->onExchange = nullptr;
    QVERIFY(posted);
    QCoreApplication::processEvents();
    QVERIFY(exp->m_pQueryThread->isRunning());
    QVERIFY(!m_pWindow->ui->btnPauseExp->isHidden());
    // The touch was made while the old row was on the screen, and by the
    // time it was read another key (or the same) stood at its place.
    QVERIFY(rowChange.shownAt > made);
    QVERIFY(made - shownAt > CTouchCatcher::kGuardMs);
    if (!there.isEmpty())
        QVERIFY2(thereThen == there, qPrintable(thereThen + QStringLiteral(" there; the row: ") + rowThen));
    QCOMPARE(keysPressed.join(' '), pressed);
    QCOMPARE(downThen, !pressed.isEmpty());
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 290);
    QVERIFY(m_harness->StopThread(exp));
}

QTEST_MAIN(TestDlgMainTouch)
#include "tst_dlgmain_touch.moc"
