/*
 * Checks the state words held by one CThreadStates hub: what a fresh hub answers, which writes
 * SetState takes or refuses, and when a write raises the SetExpState signal. Each case builds its
 * own hub, so no case depends on words left by another. Writes go in through SetState and are read
 * back through GetState or straight from the members, while a QSignalSpy counts what was emitted.
 * Kinds 0 to 6 each select one word, which starts at 256 + 16 * kind, except kind 0, which starts
 * at 257.
 */
#include "CThreadStates.h"

#include <QSignalSpy>
#include <QtTest>

#include <thread>
#include <vector>

class TestThreadStates : public QObject
{
    Q_OBJECT

private slots:
    void fresh_answersInitialWordPerKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::newRow("test") << 0 << 257;
        QTest::newRow("link") << 1 << 272;
        QTest::newRow("run") << 2 << 288;
        QTest::newRow("spare") << 3 << 304;
        QTest::newRow("upload") << 4 << 320;
        QTest::newRow("gps") << 5 << 336;
        QTest::newRow("sensing") << 6 << 352;
        // Kinds outside 0 to 6 answer 256, a value that no real word starts with.
        QTest::newRow("kind7_unknown") << 7 << 256;
        QTest::newRow("kindMinus1_unknown") << -1 << 256;
    }

    void fresh_answersInitialWordPerKind()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        CThreadStates hub;
        QCOMPARE(hub.GetState(kind), value);
        QVERIFY(!hub.isRunning());
    }

    void words_gpsStoredBeforeUpload()
    {
        // Readers that take a word directly rely on the stored order.
        CThreadStates hub;
        const void* words[] = {&hub.m_nExpState, &hub.m_nLinkState, &hub.m_nRunState,  &hub.m_nSpareState,
                               &hub.m_nGPSState, &hub.m_nGPRSState, &hub.m_nSenseState};
        for (int k = 1; k < 7; ++k)
            QVERIFY(words[k - 1] < words[k]);
        // Upload is kind 4 and gps is kind 5, yet gps is stored first. The initial values, 336 for
        // kind 5 and 320 for kind 4, show that each member still belongs to its own kind despite
        // the swapped order.
        QCOMPARE(hub.m_nGPSState.load(), 336);
        QCOMPARE(hub.m_nGPRSState.load(), 320);
    }

    void setState_withoutNotify_storesSilently()
    {
        CThreadStates hub;
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        hub.SetState(2, 290, false);
        QCOMPARE(hub.GetState(2), 290);
        QCOMPARE(hub.m_nRunState.load(), 290);
        QCOMPARE(spy.count(), 0);
    }

    void setState_withNotify_emitsOnce()
    {
        CThreadStates hub;
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        hub.SetState(2, 290, true);
        QCOMPARE(hub.GetState(2), 290);
        QCOMPARE(spy.count(), 1);
    }

    void setState_eachKindReachesItsOwnWord()
    {
        CThreadStates hub;
        // The values all differ, and every word is written before the first is read, so a write
        // landing in a neighbour's word would show. Upload takes 322 here because its word is
        // still 320 and not 324.
        const int values[] = {262, 275, 291, 304, 322, 340, 353};
        for (int k = 0; k < 7; ++k)
            hub.SetState(k, values[k], false);
        for (int k = 0; k < 7; ++k)
            QCOMPARE(hub.GetState(k), values[k]);
        QCOMPARE(hub.m_nGPSState.load(), 340);
        QCOMPARE(hub.m_nGPRSState.load(), 322);
    }

    void setState_uploadEnded_refusesSending()
    {
        CThreadStates hub;
        hub.SetState(4, 324, false);
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        // With the upload word at 324, a write of 322 is dropped whole: the word stays and no
        // signal goes out, although notify is true.
        hub.SetState(4, 322, true);
        QCOMPARE(hub.GetState(4), 324);
        QCOMPARE(spy.count(), 0);
        // Other values still go in.
        hub.SetState(4, 325, true);
        QCOMPARE(hub.GetState(4), 325);
        QCOMPARE(spy.count(), 1);
    }

    void setState_uploadStopped_acceptsSending()
    {
        CThreadStates hub;
        hub.SetState(4, 323, false);
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        hub.SetState(4, 322, true);
        QCOMPARE(hub.GetState(4), 322);
        QCOMPARE(spy.count(), 1);
    }

    void setState_unknownKind_changesNothingAndStaysSilent()
    {
        CThreadStates hub;
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        // 300 is not the initial value of any kind, so a stray write would show in the loop below.
        hub.SetState(9, 300, true);
        hub.SetState(-1, 300, true);
        const int initial[] = {257, 272, 288, 304, 320, 336, 352};
        for (int k = 0; k < 7; ++k)
            QCOMPARE(hub.GetState(k), initial[k]);
        QCOMPARE(spy.count(), 0);
    }

    void setState_uploadEnded_staysEndedUnderConcurrentSenders()
    {
        CThreadStates hub;
        hub.SetState(4, 324, false);
        QSignalSpy spy(&hub, &CThreadStates::SetExpState);
        std::vector<std::thread> senders;
        for (int t = 0; t < 4; ++t) {
            senders.emplace_back([&hub] {
                for (int k = 0; k < 20000; ++k)
                    hub.SetState(4, 322, true);
            });
        }
        // All 80000 attempts must be over before the word and the count are read. The threads also
        // hold the hub by reference, and a std::thread destroyed while still joinable ends the
        // program.
        for (std::thread& t : senders)
            t.join();
        QCOMPARE(hub.GetState(4), 324);
        QCOMPARE(spy.count(), 0);
    }

    void setDefault_restoresInitialWords()
    {
        CThreadStates hub;
        // Moves every word off its initial value, from 261 for kind 0 to 357 for kind 6. Upload
        // gets 325.
        for (int k = 0; k < 7; ++k)
            hub.SetState(k, 256 + 16 * k + 5, false);
        hub.SetDefault();
        const int initial[] = {257, 272, 288, 304, 320, 336, 352};
        for (int k = 0; k < 7; ++k)
            QCOMPARE(hub.GetState(k), initial[k]);
    }

    void signals_carryTheirArguments()
    {
        CThreadStates hub;
        QSignalSpy lost(&hub, &CThreadStates::SetSensorLost);
        QSignalSpy adjust(&hub, &CThreadStates::SetSensorAdjust);
        QSignalSpy battery(&hub, &CThreadStates::SetBattery);
        emit hub.SetSensorLost(2, -1, 0);
        emit hub.SetSensorAdjust(1, -10);
        emit hub.SetBattery(0, 1);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(lost.at(0), (QList<QVariant>{2, -1, 0}));
        QCOMPARE(adjust.at(0), (QList<QVariant>{1, -10}));
        QCOMPARE(battery.at(0), (QList<QVariant>{0, 1}));
    }
};

QTEST_GUILESS_MAIN(TestThreadStates)
#include "tst_threadstates.moc"
