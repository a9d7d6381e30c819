// The settings button copies the shown test's records into the set-up dialog
// and back only under the bus lock, under which the sensing thread writes the
// channel flags and test parameters of the same records.
#include "DlgMainBench.h"

#include "CDlgSet.h"

#include <QSemaphore>
#include <QThread>
#include <QtTest>

namespace {

// A sensing pass: takes the bus, and while holding it writes a channel flag
// of the test's sensor record (in) or notes the pile number (out).
class SensingPass : public QThread
{
public:
    SensingPass(CZEVExp* test, bool writes) : m_pTest(test), m_bWrites(writes) {}
    QSemaphore holding;
    QString pileWhileHeld;

protected:
    void run() override
    {
        gCtrlInfo.m_mutexCom.lock();
        holding.release();
        QThread::msleep(300);
        if (m_bWrites)
            m_pTest->m_SetSensor.m_bChannel[5] = true;
        pileWhileHeld = m_pTest->m_SetInit.m_strPile;
        gCtrlInfo.m_mutexCom.unlock();
    }

private:
    CZEVExp* m_pTest;
    bool m_bWrites;
};

} // namespace

class TestDlgMainSetBusLock : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.Open()); }
    void cleanup() { m_bench.Close(); }

    void copyIn_waitsForTheSensingPass();
    void copyBack_waitsForTheSensingPass();

private:
    CDlgMainBench m_bench;
};

void TestDlgMainSetBusLock::copyIn_waitsForTheSensingPass()
{
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
    CZEVExp* exp = pZEVExp[0];
    QVERIFY(exp);
    exp->m_SetSensor.m_bChannel[5] = false;
    SensingPass pass(exp, true);
    pass.start();
    pass.holding.acquire();
    bool copied = false;
    CModalAnswerer answers;
    answers.Push([&copied](QDialog* d) {
        auto* dlg = qobject_cast<CDlgSet*>(d);
        QVERIFY(dlg);
        copied = dlg->m_SetSensor.m_bChannel[5];
        dlg->reject();
    });
    answers.SetDefault([](QDialog* d) { d->reject(); });
    m_bench.window->on_btnSet_clicked();
    QVERIFY(pass.wait(5000));
    // The copy was taken after the pass let the bus go: it holds the pass's flag.
    QVERIFY(copied);
}

void TestDlgMainSetBusLock::copyBack_waitsForTheSensingPass()
{
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
    CZEVExp* exp = pZEVExp[0];
    QVERIFY(exp);
    exp->m_SetInit.m_strPile = QStringLiteral("P1");
    SensingPass pass(exp, false);
    CModalAnswerer answers;
    answers.Push([&pass](QDialog* d) {
        auto* dlg = qobject_cast<CDlgSet*>(d);
        QVERIFY(dlg);
        dlg->m_SetInit.m_strPile = QStringLiteral("P2");
        pass.start();
        pass.holding.acquire();
        dlg->accept();
    });
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_bench.window->on_btnSet_clicked();
    QVERIFY(pass.wait(5000));
    QCOMPARE(pass.pileWhileHeld, QStringLiteral("P1"));
    QCOMPARE(exp->m_SetInit.m_strPile, QStringLiteral("P2"));
}

QTEST_MAIN(TestDlgMainSetBusLock)
#include "tst_dlgmain_setbuslock.moc"
