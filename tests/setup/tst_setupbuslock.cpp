// Starting a test from the wizard writes the records the sensing thread also
// writes (channel flags, test parameters) only while holding the bus lock
// under which that thread writes them; the test-number check reads the pile
// numbers an upload may rename under the test's data lock.
#include "SetupTestSupport.h"

#include "CDlgSet.h"
#include "CDoc.h"

#include <QMutexLocker>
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

// Renames a test's pile as its upload thread does: under the test's data
// lock, held for a while.
class PileRenamer : public QThread
{
public:
    PileRenamer(CZEVExp* test, const QString& pile) : m_pTest(test), m_strPile(pile) {}
    QSemaphore holding;

protected:
    void run() override
    {
        QMutexLocker lock(&m_pTest->m_DataMutex);
        holding.release();
        QThread::msleep(300);
        m_pTest->m_SetInit.m_strPile = m_strPile;
    }

private:
    CZEVExp* m_pTest;
    QString m_strPile;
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
    void testNumber_readsOtherPilesUnderTheDataLock();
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

void TestSetupBusLock::testNumber_readsOtherPilesUnderTheDataLock()
{
    SetupSlots fixture(2);
    CZEVExp* other = fixture.Test(1);
    other->m_SetInit.m_strProject = QStringLiteral("P");
    other->m_SetInit.m_strPile = QStringLiteral("A");
    CDlgSet dlg(0, 0);
    dlg.m_SetInit = fixture.Test(0)->m_SetInit;
    dlg.init();
    dlg.findChild<QLineEdit*>(QStringLiteral("edInitProject"))->setText(QStringLiteral("P"));
    dlg.findChild<QLineEdit*>(QStringLiteral("edInitPile"))->setText(QStringLiteral("B"));

    // The other test's upload renames its pile to the one being entered.
    PileRenamer renamer(other, QStringLiteral("B"));
    renamer.start();
    renamer.holding.acquire();
    CModalAnswerer answers;
    answers.PushAccept();
    Click(&dlg, QStringLiteral("btnOK"));
    QVERIFY(renamer.wait(5000));
    QCOMPARE(SeenTexts(answers), QStringList{"已存在该试验编号的文件,请重新输入该试验编号!"});
    QVERIFY(dlg.result() != QDialog::Accepted);
}

QTEST_MAIN(TestSetupBusLock)
#include "tst_setupbuslock.moc"
