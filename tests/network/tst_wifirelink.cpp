/*
 * Checks which object CWifiReLink::Create() hands out: what an installed factory builds, or the
 * default relink when there is no factory or the factory returns null. The factory is static state
 * that outlives a test, so the tests that install one take it out again before they end. The
 * caller owns the returned object, hence the unique_ptr around each result.
 */
#include "CWifiJoinerReLink.h"
#include "CWifiReLink.h"
#include "FakeWifiReLink.h"
#include "TestRoot.h"

#include <QtTest>

#include <memory>

class TestWifiReLink : public QObject
{
    Q_OBJECT

private slots:
    void create_nothingInstalled_knowsNoNetworkAndPort5005();
    void create_factoryInstalled_usesIt();
    void setFactory_empty_restoresJoinerReLink();
    void create_factoryReturnsNull_fallsBackToDefault();
};

void TestWifiReLink::create_nothingInstalled_knowsNoNetworkAndPort5005()
{
    TestRoot root; // no "wifi.ini": no network remembered
    std::unique_ptr<CWifiReLink> relink(CWifiReLink::Create());
    QVERIFY(relink);
    QCOMPARE(relink->GateWay(), QString());
    QCOMPARE(relink->Port(), 5005);
    QCOMPARE(relink->ReLink(), 0);
    QCOMPARE(relink->GateWay(), QString());
}

void TestWifiReLink::create_factoryInstalled_usesIt()
{
    FakeWifiNetwork network;
    network.Set("127.0.0.1", 40123);
    FakeWifiInstall install(&network);
    std::unique_ptr<CWifiReLink> relink(CWifiReLink::Create());
    QCOMPARE(relink->ReLink(), 1);
    QCOMPARE(relink->GateWay(), QString("127.0.0.1"));
    QCOMPARE(relink->Port(), 40123);
    QCOMPARE(network.relinks.load(), 1);
    relink.reset();
    QCOMPARE(network.destroyed.load(), 1);
}

void TestWifiReLink::setFactory_empty_restoresJoinerReLink()
{
    FakeWifiNetwork network;
    {
        // The inner block ends the installation before Create() runs, so the fake network must
        // count no object made.
        FakeWifiInstall install(&network);
    }
    std::unique_ptr<CWifiReLink> relink(CWifiReLink::Create());
    QVERIFY(dynamic_cast<CWifiJoinerReLink*>(relink.get()) != nullptr);
    QCOMPARE(network.created.load(), 0);
}

void TestWifiReLink::create_factoryReturnsNull_fallsBackToDefault()
{
    TestRoot root;
    CWifiReLink::SetFactory([]() -> CWifiReLink* { return nullptr; });
    std::unique_ptr<CWifiReLink> relink(CWifiReLink::Create());
    // Cleared before the first check, because a failing QVERIFY returns at once and would leave
    // the null factory to later tests.
    CWifiReLink::SetFactory(CWifiReLink::Factory());
    QVERIFY(relink);
    QCOMPARE(relink->ReLink(), 0);
}

QTEST_GUILESS_MAIN(TestWifiReLink)
#include "tst_wifirelink.moc"
