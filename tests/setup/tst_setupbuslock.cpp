// Starting a test from the wizard writes the records the sensing thread also
// writes (channel flags, test parameters) only while holding the bus lock
// under which that thread writes them.
#include "SetupTestSupport.h"

#include "CDlgSet.h"
#include "CDoc.h"

#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

namespace {

// Holds the bus lock for a short while, as a sensing pass does, and notes the
// pile number the test holds just before letting go.
class BusHolder : public QThread
{
public:
    explicit BusHolder(CZEVExp* test) : m_pTest(test) {}
    QSemaphore holding;
    QString pileWhileHeld;

protected:
    void run() override
    {
        gCtrlInfo.m_mutexCom.lock();
        holding.release();
        QThread::msleep(300);
        pileWhileHeld = m_pTest->m_SetInit.m_strPile;
        gCtrlInfo.m_mutexCom.unlock();
    }

private:
    CZEVExp* m_pTest;
};

CModalAnswerer::AnswerFn Press(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

} // namespace

class TestSetupBusLock : public QObject
{
    Q_OBJECT

private slots:
    void start_waitsForTheBusLock();
};

void TestSetupBusLock::start_waitsForTheBusLock()
{
    SetupSlots fixture;
    SENSORNUM = 4;
    CZEVExp* test = fixture.Test(0);
    const QString before = test->m_SetInit.m_strPile;
    CDlgSet dlg(0, 1);
    dlg.m_SetSensor = test->m_SetSensor;
    dlg.init();
    dlg.show();

    BusHolder holder(test);
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("BL1"));
    TouchEdit(&dlg, QStringLiteral("edInitPile"));
    Click(&dlg, QStringLiteral("btnNext"));
    answers.Push(Press("btnNext")); // conversion
    answers.Push(Press("btnNext")); // load plan
    answers.Push([&holder](QDialog* page) {
        // A sensing pass holds the bus when the sensor page starts the test.
        holder.start();
        holder.holding.acquire();
        page->findChild<QPushButton*>(QStringLiteral("btnNext"))->click();
    });
    Click(&dlg, QStringLiteral("btnNext"));
    QVERIFY(holder.wait(5000));
    QCOMPARE(answers.Unanswered(), 0);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The records were written only after the pass let the bus go.
    QCOMPARE(holder.pileWhileHeld, before);
    QCOMPARE(test->m_SetInit.m_strPile, QStringLiteral("BL1"));
}

QTEST_MAIN(TestSetupBusLock)
#include "tst_setupbuslock.moc"
