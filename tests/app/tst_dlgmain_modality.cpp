// The main window after its waits, worked the way a touch arrives: through
// the window system, where the toolkit's modality applies. Networking runs
// the wait box modally and the detection that follows puts the same box up
// without blocking; once each has ended, no hidden window may stay modal and
// a touch on the window's keys and tabs must reach them.
#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "ConnectThread.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "DlgMainBench.h"
#include "RunWindowFixture.h"
#include "SenseThread.h"
#include "WarnThread.h"
#include "WindowInput.h"

#include <QLabel>
#include <QTabBar>
#include <QtTest>

namespace {

bool PressNamed(QDialog* d, const char* name)
{
    return CModalAnswerer::Press(d->findChild<QAbstractButton*>(QLatin1String(name)));
}

} // namespace

class TestDlgMainModality : public QObject, private CRunWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void afterNetworkingAndDetection_touchesReachTheWindow();
    void waitShownWithoutExec_blocksNothing_execBlocksOnlyWhileUp();

private:
    // The window's keys and tabs take a touch; empty when they all did.
    QString TouchesReachWindow(CModalAnswerer& answers);
};

void TestDlgMainModality::initTestCase()
{
    m_pPlayer = new CSilentPlayer;
}

void TestDlgMainModality::cleanup()
{
    {
        CModalAnswerer answers;
        ReleaseWindow();
    }
    CScreenSize::Set(QSize());
}

QString TestDlgMainModality::TouchesReachWindow(CModalAnswerer& answers)
{
    const QString modal = WindowInput::ModalFault();
    if (!modal.isEmpty())
        return modal;
    // 返回 is reached: held down under the touch, and a full touch asks
    // whether to leave (declined below).
    if (!WindowInput::PressReaches(m_pWindow->ui->btnFile))
        return QStringLiteral("a touch on 返回 did not reach it");
    // The question is declined by the default answer, whatever else the
    // detection puts up meanwhile.
    const int seen = answers.Seen().size();
    WindowInput::Press(m_pWindow->ui->btnFile);
    QStringList shown;
    bool asked = false;
    for (int i = seen; i < answers.Seen().size(); ++i) {
        const CModalRecord& r = answers.Seen().at(i);
        shown << r.strClass + QLatin1Char(' ') + r.strText;
        asked = asked || (r.strClass == QLatin1String("CDlgMsgQuestion") &&
                          r.strText == QStringLiteral("确定要返回到主界面吗？"));
    }
    if (!asked)
        return QStringLiteral("返回 did not ask to leave (shown: %1)").arg(shown.join(QStringLiteral(", ")));
    // A tab of the tables and one of the curves.
    for (QTabWidget* tabs : {m_pWindow->ui->tabWidget1, m_pWindow->ui->tabWidget2}) {
        if (tabs->count() < 2)
            continue;
        const int other = tabs->currentIndex() == 0 ? 1 : 0;
        QTabBar* bar = tabs->tabBar();
        QWindow* window = m_pWindow->windowHandle();
        const QPoint at = bar->mapTo(m_pWindow, bar->tabRect(other).center());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        if (tabs->currentIndex() != other)
            return QStringLiteral("a touch on the tab \"%1\" did not reach it").arg(tabs->tabText(other));
    }
    return WindowInput::ModalFault();
}

void TestDlgMainModality::afterNetworkingAndDetection_touchesReachTheWindow()
{
    gbLock = false;
    CScreenSize::Set(QSize(800, 480));
    // The one-test edition, which offers the wired link; the networking
    // dialog at construction is cancelled.
    Build();
    if (QTest::currentTestFailed())
        return;
    m_pWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
    m_harness->Clock().Register(m_pConnectThread);

    // Every dialog is shown, modal, and pressed through its window.
    CModalAnswerer answers;
    WindowInput::Use(answers);
    QStringList faults;
    answers.SetDefault([&](QDialog* d) {
        const QString cls = QString::fromLatin1(d->metaObject()->className());
        if (!d->isVisible() || QApplication::activeModalWidget() != d)
            faults << cls + QStringLiteral(" is not the shown modal window");
        if (cls == QLatin1String("CDlgConnect")) {
            // The networking: wired; the offer of a new test after the
            // detection: cancelled.
            if (!PressNamed(d, "BtnLine"))
                PressNamed(d, "BtnCancle");
            return;
        }
        if (cls == QLatin1String("CDlgAutoCheck")) {
            m_harness->Clock().Register(m_pSenseThread);
            d->accept();
            return;
        }
        if (cls == QLatin1String("CDlgSense")) {
            d->reject(); // no second detection
            return;
        }
        const QLabel* says = d->findChild<QLabel*>(QStringLiteral("LBShow"));
        if (says && says->text() == QStringLiteral("确定要返回到主界面吗？")) {
            PressNamed(d, "BtnCancle"); // stay in the window
            return;
        }
        if (!PressNamed(d, "BtnOK"))
            d->reject();
    });

    m_pWindow->on_btnConnet_clicked();
    CZEVExp* exp = pZEVExp[0];
    QVERIFY(exp->m_ExpParaTmp.m_bConnected);
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_LINK), 275);
    // The networking's wait has ended; the detection runs behind the same
    // wait box, put up without blocking the window.
    QCOMPARE(exp->m_ThreadStates.GetState(CThreadStates::KIND_SENSE), 353);
    QVERIFY(m_pWindow->m_dlgProcess.isVisible());
    QStringList unreached;
    const QString afterNetworking = TouchesReachWindow(answers);
    if (!afterNetworking.isEmpty())
        unreached << QStringLiteral("after networking: ") + afterNetworking;

    QVERIFY(m_harness->RunUntil(
        [&] {
            return exp->m_ThreadStates.GetState(CThreadStates::KIND_SENSE) == 352 && !gCtrlInfo.m_bSensing;
        },
        60 * 1000));
    m_harness->RunFor(2000);
    QVERIFY(!m_pWindow->m_dlgProcess.isVisible());
    QStringList classes;
    for (const CModalRecord& r : answers.Seen())
        classes << r.strClass;
    QVERIFY2(classes.contains(QStringLiteral("CDlgSense")), qPrintable(classes.join(' ')));
    const QString afterDetection = TouchesReachWindow(answers);
    if (!afterDetection.isEmpty())
        unreached << QStringLiteral("after detection: ") + afterDetection;
    QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join("; ")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));

    if (m_pSenseThread) {
        m_pSenseThread->Finish();
        QVERIFY(m_harness->RunUntil([] { return !m_pSenseThread->isRunning(); }, 60 * 1000));
    }
}

void TestDlgMainModality::waitShownWithoutExec_blocksNothing_execBlocksOnlyWhileUp()
{
    // A member wait used as the window uses it: run modally, closed from
    // inside its own wait and put up again at once without exec().
    CDlgProcess wait;
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    bool blockedWhileUp = false;
    QTimer::singleShot(0, &wait, [&] {
        blockedWhileUp = QApplication::activeModalWidget() == &wait && wait.isVisible();
        wait.Close();
        wait.show();
    });
    wait.exec();
    QVERIFY(blockedWhileUp);
    QVERIFY(wait.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    wait.Close();
    QVERIFY(!wait.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    // Shown again after the exec() has returned: still blocks nothing.
    wait.show();
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
    wait.hide();
    // A second modal run ends as cleanly.
    QTimer::singleShot(0, &wait, [&] { wait.Close(); });
    wait.exec();
    QCOMPARE(WindowInput::ModalFault(), QString());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr));
}

QTEST_MAIN(TestDlgMainModality)
#include "tst_dlgmain_modality.moc"
