// The upload thread against the simulated platform on 127.0.0.1, on the
// virtual clock: what a test sends on every platform, and the reactions to
// silence, error answers, garbage, the pile refusals and the project request.

#include "UploadRig.h"

#include "CGprsPack.h"
#include "CGprsSchedule.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

using namespace UploadTexts;
using Action = CSimPlatformCore::Action;

namespace {

const QString kFmt = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Turns a time text into days since 1899-12-30 with the time of day as a fraction, the form of the
// packets' oleTime. 2024-03-01 09:00:00 is day 45352 plus 9/24, so 45352.375.
double Ole(const QString& text)
{
    const QDateTime t = QDateTime::fromString(text, kFmt);
    return QDate(1899, 12, 30).daysTo(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

// Log packets go out in between the others, so the order of the remaining kinds is compared
// without them; the log texts are checked on their own.
QStringList WithoutLogs(const QStringList& kinds)
{
    QStringList out;
    for (const QString& k : kinds)
        if (k != QLatin1String("log"))
            out << k;
    return out;
}

// Three readings (levels 1 and 2) and a log of every kind the filter tells apart.
void Fill(UploadRig& rig)
{
    rig.AddReading(0, QStringLiteral("2024-03-01 09:00:00"));
    rig.AddReading(100, QStringLiteral("2024-03-01 09:10:00"));
    rig.AddReading(100, QStringLiteral("2024-03-01 09:20:00"));
    // The seven entries differ in type and ending. Types 0, 1, 2 and 5 occur, and the last text
    // has no closing mark. wholeSequence_perPlatform waits for log cursor 7, so adding an entry
    // here means changing that number too.
    rig.AddLog(0, QStringLiteral("开始加载!"));
    rig.AddLog(0, QStringLiteral("记录完成."));
    rig.AddLog(1, QStringLiteral("参数修改!"));
    rig.AddLog(5, QStringLiteral("提示!"));
    rig.AddLog(2, QStringLiteral("压力屏蔽."));
    rig.AddLog(0, QStringLiteral("压力屏蔽开启."));
    rig.AddLog(0, QStringLiteral("无结尾"));
}

// The project is accepted and the first record is due.
bool UpToRecords(UploadRig& rig)
{
    return rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() >= 0; }, 120 * 1000);
}

} // namespace

class TestGprsThread : public QObject
{
    Q_OBJECT

private slots:
    void wholeSequence_perPlatform_data();
    void wholeSequence_perPlatform();

    void projectUnanswered_pausesWith323_continueBrings322();
    void endUnanswered_fiveTimes_endsWith325();
    void endRequested_backlogNotSent();
    void reply22_sendsOneProjectPacket();
    void pileRefused_data();
    void pileRefused();
    void faultyReply_neverAdvancesCursor_data();
    void faultyReply_neverAdvancesCursor();
    void updateFails_thenSucceeds_noAlarm();
    void droppedConnection_relinksAndResends();
    void nanjing_relayDetailCode_isDelivered();
};

void TestGprsThread::wholeSequence_perPlatform_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("logs");
    // Readings 0 and 1 go as records as soon as a newer one exists. Reading 2 is the newest, so it
    // goes first as an update and, once the test has ended, again as a record.
    const QStringList own = {"project", "record", "record", "update", "record", "end"};
    // The closing mark is cut off before sending. The type 5 entry and the one without a mark are
    // missing on each platform.
    const QStringList logsAll = {"开始加载", "记录完成", "参数修改", "压力屏蔽", "压力屏蔽开启"};
    const int relay = CSimPlatformCore::RelayStyle;
    const int server = CSimPlatformCore::ServerStyle;
    QTest::newRow("0 maker, relay") << 0 << relay << own << logsAll;
    QTest::newRow("0 maker, server") << 0 << server << own << logsAll;
    for (int p : {1, 4, 5, 6, 9})
        QTest::newRow(qPrintable(QStringLiteral("%1 relay").arg(p)))
            << p << relay << own << QStringList{"开始加载"};
    QTest::newRow("10 Guangdong") << 10 << relay << own << QStringList{"开始加载", "记录完成", "参数修改"};
    // No project, update or end packet here: three readings give three records and nothing else.
    const QStringList three = {"record", "record", "record"};
    QTest::newRow("2 Nanjing, relay") << 2 << relay << three << QStringList();
    QTest::newRow("2 Nanjing, server") << 2 << server << three << QStringList();
    // This platform gets the update of the newest reading, but neither a project nor an end
    // packet.
    const QStringList anhui = {"record", "record", "update", "record"};
    QTest::newRow("3 Anhui, relay") << 3 << relay << anhui << QStringList();
    QTest::newRow("3 Anhui, server") << 3 << server << anhui << QStringList();
    // Project and end are sent but no update, so the newest reading goes out once, after the test
    // has ended.
    const QStringList shanghai = {"project", "record", "record", "record", "end"};
    QTest::newRow("7 Shanghai, relay") << 7 << relay << shanghai << QStringList();
    QTest::newRow("7 Shanghai, server") << 7 << server << shanghai << QStringList();
    // Every first reading of a level opens it and goes again as a record.
    const QStringList five = {"record", "record", "record", "record", "record"};
    QTest::newRow("8 Xuzhou, relay") << 8 << relay << five << QStringList();
    QTest::newRow("8 Xuzhou, server") << 8 << server << five << QStringList();
}

void TestGprsThread::wholeSequence_perPlatform()
{
    QFETCH(int, platform);
    QFETCH(int, style);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, logs);
    UploadRig rig(platform, CSimPlatformCore::Style(style));
    Fill(rig);
    rig.Start();
    // Tells whether an update has to be waited for. Without this the run would hang on platforms
    // that never send one, or end the test before the update went out on the others.
    const bool updates = CGprsPack::MakerLayout(platform) || platform == 3;
    QVERIFY(rig.RunUntil(
        [&] {
            return rig.exp->m_nGprsLog.load() == 7 && rig.exp->m_nGprsRecord.load() == 2 &&
                   (!updates || rig.Count("update") == 1);
        },
        600 * 1000));
    // Set only now: in state 262 the newest reading would go straight out as a record and no
    // update would be seen. Cursor 2 above shows that just this reading is left.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    QVERIFY(rig.Ended());

    const auto packets = rig.sim.Packets();
    for (const auto& p : packets)
        QVERIFY2(p.ok, qPrintable(p.kind + ": " + p.problem));
    QCOMPARE(WithoutLogs(rig.sim.Kinds()), kinds);
    QStringList sentLogs;
    QVector<double> times;
    QVector<int> xuzhou;
    for (const auto& p : packets) {
        if (p.kind == QLatin1String("log"))
            sentLogs << p.text;
        if (p.kind == QLatin1String("record") && CGprsPack::MakerLayout(platform))
            times << p.oleTime;
        if (p.kind == QLatin1String("update") && CGprsPack::MakerLayout(platform))
            QCOMPARE(p.mode, platform == 0 ? 2 : 3);
        if (platform == 8) {
            // Picks the number that stands directly before the closing @@End_$$ of the text.
            const auto m = QRegularExpression(QStringLiteral("\\|(\\d+)@@End_\\$\\$$")).match(p.text);
            QVERIFY(m.hasMatch());
            xuzhou << m.captured(1).toInt();
        }
    }
    QCOMPARE(sentLogs, logs);
    if (CGprsPack::MakerLayout(platform)) {
        const QVector<double> want = {Ole("2024-03-01 09:00:00"), Ole("2024-03-01 09:10:00"),
                                      Ole("2024-03-01 09:20:00")};
        QCOMPARE(times.size(), 3);
        // The tolerance of 1e-6 days is under 0.1 seconds, far below the ten minutes between
        // readings.
        for (int i = 0; i < 3; ++i)
            QVERIFY(qAbs(times[i] - want[i]) < 1e-6);
    }
    if (platform == 8)
        QCOMPARE(xuzhou, QVector<int>({1, 1, 2, 2, 3}));
    QCOMPARE(rig.Word(), 325);
    QVERIFY(rig.exp->m_bGprsEndDone.load());
    // The cursor ends at the number of readings, one past the last index, so the newest has gone
    // as a record too.
    QCOMPARE(rig.exp->m_nGprsRecord.load(), 3);
    // Platforms without an end packet finish as well, with the done flag set, but show T16 instead
    // of T4.
    const bool endPacket = CGprsPack::MakerLayout(platform) || platform == 7;
    QVERIFY(rig.Texts().contains(endPacket ? T4 : T16));
    QCOMPARE(rig.Alarms(), 0);
    // The Wi-Fi method notes every answered exchange as a working link.
    QCOMPARE(gCtrlInfo.m_nPairState, 1);
}

void TestGprsThread::projectUnanswered_pausesWith323_continueBrings322()
{
    UploadRig rig(0);
    // Scripted actions are used up one per packet of that kind, so the first two project packets
    // stay unanswered and the third is accepted.
    rig.sim.Script("project", {Action{CSimPlatformCore::Silent, 0}, Action{CSimPlatformCore::Silent, 0}});
    Fill(rig);
    rig.Start();
    QVERIFY(rig.RunUntil([&] { return rig.Word() == 323; }, 600 * 1000));
    QCOMPARE(rig.Count("project"), 2);
    QVERIFY(rig.Thread()->m_bPause.load());
    // No alarm at the first silence, one at the second; the texts in order.
    QCOMPARE(rig.Alarms(), 1);
    // T1 comes with each attempt, T8 with a silence that leads to a retry and T9 with the one that
    // gives up.
    QCOMPARE(rig.Texts(), QStringList({T1, T8, T1, T9}));
    QCOMPARE(gCtrlInfo.m_nPairState, -1);
    // Paused: nothing more is sent and the word stays.
    rig.RunUntil([] { return false; }, 60 * 1000);
    QCOMPARE(rig.Count("project"), 2);
    QCOMPARE(rig.Word(), 323);

    // Continue alone has to take the word from 323 back to 322 and send the project again, which
    // is now answered.
    rig.Thread()->Continue();
    QVERIFY(rig.RunUntil([&] { return rig.Word() == 322; }, 10 * 1000));
    QVERIFY(rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() == 0; }, 60 * 1000));
    QCOMPARE(rig.Count("project"), 3);
    QVERIFY(rig.Texts().contains(T2));
}

void TestGprsThread::endUnanswered_fiveTimes_endsWith325()
{
    UploadRig rig(0);
    // One silence more than the five attempts expected, so a sixth attempt would stay unanswered
    // as well and show up in the count.
    rig.sim.Script("end", QVector<Action>(6, Action{CSimPlatformCore::Silent, 0}));
    rig.AddReading(0, QStringLiteral("2024-03-01 09:00:00"));
    // With the test already ended, the single reading goes as a record and the end packet is due
    // right after it.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    rig.Start();
    QVERIFY(rig.Ended(1200 * 1000));
    QCOMPARE(rig.Count("end"), 5);
    QCOMPARE(rig.Word(), 325);
    // The word still becomes 325, so only this flag tells an end that was accepted from one that
    // was given up.
    QVERIFY(!rig.exp->m_bGprsEndDone.load());
    const QStringList texts = rig.Texts();
    QCOMPARE(texts.count(T8), 4);
    // The fifth silence gives up, and the last text says so.
    QCOMPARE(texts.last(), T9);
    // Here the first silence raises an alarm too, one for each of the five attempts, unlike the
    // project packet, where the first stays quiet.
    QCOMPARE(rig.Alarms(), 5);
}

void TestGprsThread::endRequested_backlogNotSent()
{
    UploadRig rig(0);
    for (int i = 0; i < 5; ++i)
        rig.AddReading(100 * i, QStringLiteral("2024-03-01 09:%1:00").arg(i * 10, 2, 10, QLatin1Char('0')));
    // Cursor 1 of 5 readings means the project and reading 0 have gone; readings 1 to 4 are the
    // backlog.
    rig.exp->m_nGprsRecord = 1;
    rig.exp->m_nGprsLog = 0;
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_GPRS, 324, false);
    rig.Start();
    QVERIFY(rig.Ended());
    // The kinds are compared unfiltered, which works because no log was added. The cursor staying
    // at 1 shows that the backlog was left out and not marked as sent.
    QCOMPARE(rig.sim.Kinds(), QStringList({"end"}));
    QCOMPARE(rig.exp->m_nGprsRecord.load(), 1);
    QCOMPARE(rig.Word(), 325);
}

void TestGprsThread::reply22_sendsOneProjectPacket()
{
    UploadRig rig(0);
    // Only the first record is answered with code 22; the project and record packets after it are
    // accepted.
    rig.sim.Script("record", {Action{CSimPlatformCore::Error, 22}});
    Fill(rig);
    rig.Start();
    QVERIFY(rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() == 1; }, 600 * 1000));
    rig.Stop();
    const QStringList kinds = WithoutLogs(rig.sim.Kinds());
    // Code 22 makes the thread send the project once more before it repeats the record. Only the
    // first four kinds are compared, as more packets may have left before the stop.
    QCOMPARE(kinds.mid(0, 4), QStringList({"project", "record", "project", "record"}));
}

// Two refusals with different rules: code 24 puts (0) behind the number whatever it ends in and
// raises no alarm, while -5 counts an existing bracket up and raises one.
void TestGprsThread::pileRefused_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("alarms");
    const int pileTaken = CSimPlatformCore::PileTaken;
    const int error = CSimPlatformCore::Error;
    QTest::newRow("24: (0) appended") << error << 24 << "P7"
                                      << "P7(0)" << 0;
    QTest::newRow("24 on P7(3): (0) appended") << error << 24 << "P7(3)"
                                               << "P7(3)(0)" << 0;
    QTest::newRow("-5: (0) appended") << pileTaken << 0 << "P7"
                                      << "P7(0)" << 1;
    QTest::newRow("-5: P7(3) -> P7(4)") << pileTaken << 0 << "P7(3)"
                                        << "P7(4)" << 1;
    QTest::newRow("-5: P7(9) -> P7(10)") << pileTaken << 0 << "P7(9)"
                                         << "P7(10)" << 1;
    // Only the last digit in the bracket is counted up: 9 becomes 10 behind the unchanged 1, which
    // gives (110).
    QTest::newRow("-5: A12(19) -> A12(110)") << pileTaken << 0 << "A12(19)"
                                             << "A12(110)" << 1;
}

void TestGprsThread::pileRefused()
{
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, pile);
    QFETCH(QString, next);
    QFETCH(int, alarms);
    UploadRig rig(0);
    rig.exp->m_SetInit.m_strPile = pile;
    rig.sim.Script("project", {Action{CSimPlatformCore::ActionType(type), code}});
    Fill(rig);
    rig.Start();
    // The record cursor leaves -1 only once a project packet is accepted, so by now the refused
    // one has been followed by another.
    QVERIFY(UpToRecords(rig));
    rig.Stop();
    const auto packets = rig.sim.Packets();
    QCOMPARE(packets.at(0).kind, QStringLiteral("project"));
    QCOMPARE(packets.at(0).pile, pile);
    // The new number is written into the test's own settings, not just into the packet. It is read
    // after Stop, when the upload thread no longer changes it.
    QCOMPARE(rig.exp->m_SetInit.m_strPile, next);
    // The next project packet carries the new number.
    int second = -1;
    for (int i = 1; i < packets.size() && second < 0; ++i)
        if (packets.at(i).kind == QLatin1String("project"))
            second = i;
    QVERIFY(second > 0);
    QCOMPARE(packets.at(second).pile, next);
    QCOMPARE(rig.Alarms(), alarms);
    QCOMPARE(rig.Texts().contains(T17), alarms == 1);
}

// Each row gives the first record one bad answer and the text it must bring. Garbage, a refused
// code and an unknown code all show T10, silence shows T8 and -5 shows T17.
void TestGprsThread::faultyReply_neverAdvancesCursor_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    const int relay = CSimPlatformCore::RelayStyle;
    const int server = CSimPlatformCore::ServerStyle;
    QTest::newRow("relay, garbage") << relay << int(CSimPlatformCore::Garbage) << 0 << T10;
    QTest::newRow("server, garbage") << server << int(CSimPlatformCore::Garbage) << 0 << T10;
    QTest::newRow("relay, detail 66") << relay << int(CSimPlatformCore::Error) << 66 << T10;
    QTest::newRow("server, E66") << server << int(CSimPlatformCore::Error) << 66 << T10;
    QTest::newRow("server, E11 (unknown code)") << server << int(CSimPlatformCore::Error) << 11 << T10;
    QTest::newRow("relay, silence") << relay << int(CSimPlatformCore::Silent) << 0 << T8;
    QTest::newRow("relay, -5") << relay << int(CSimPlatformCore::PileTaken) << 0 << T17;
}

void TestGprsThread::faultyReply_neverAdvancesCursor()
{
    QFETCH(int, style);
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(QString, text);
    UploadRig rig(0, CSimPlatformCore::Style(style));
    rig.sim.Script("record", {Action{CSimPlatformCore::ActionType(type), code}});
    Fill(rig);
    rig.Start();
    QVERIFY(rig.RunUntil([&] { return rig.Count("record") == 1 || rig.Texts().contains(text); }, 600 * 1000));
    QVERIFY(rig.RunUntil([&] { return rig.Texts().contains(text); }, 60 * 1000));
    // Checked as soon as the text appears, before the repeat can be accepted and move the cursor
    // on.
    QCOMPARE(rig.exp->m_nGprsRecord.load(), 0);
    QCOMPARE(rig.Alarms(), 1);
    // The same reading goes again and is then accepted.
    QVERIFY(rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() == 1; }, 600 * 1000));
    rig.Stop();
    const auto packets = rig.sim.Packets();
    QVector<double> times;
    for (const auto& p : packets)
        if (p.kind == QLatin1String("record"))
            times << p.oleTime;
    QVERIFY(times.size() >= 2);
    // Readings lie ten minutes apart, so equal times prove that the same reading went twice.
    QCOMPARE(times.at(0), times.at(1));
}

// A single reading at cursor 0 is always the newest while the test runs, so it is only ever due as
// an update.
void TestGprsThread::updateFails_thenSucceeds_noAlarm()
{
    UploadRig rig(0);
    rig.sim.Script("update", {Action{CSimPlatformCore::Silent, 0}});
    rig.AddReading(0, QStringLiteral("2024-03-01 09:00:00"));
    rig.Start();
    QVERIFY(rig.RunUntil([&] { return rig.Texts().contains(T18); }, 600 * 1000));
    const QStringList texts = rig.Texts();
    // T18 follows T8 directly: it reports that the update got through after a failure, and a
    // failed update raises no alarm.
    QCOMPARE(texts.indexOf(T8) + 1, texts.indexOf(T18));
    QCOMPARE(rig.Alarms(), 0);
    // The time is kept only for an update that was delivered; it is what stops the same reading
    // from being sent again.
    QCOMPARE(rig.exp->m_strGprsLastTime, QStringLiteral("2024-03-01 09:00:00"));
    // A further change of the newest reading: one more update, no text.
    {
        QMutexLocker lock(&rig.exp->m_DataMutex);
        rig.exp->m_Data.m_vecData.last().strTime = QStringLiteral("2024-03-01 09:00:30");
    }
    // Three in all: the silent one, its repeat and the one for the changed time.
    QVERIFY(rig.RunUntil([&] { return rig.Count("update") == 3; }, 60 * 1000));
    rig.Stop();
    QCOMPARE(rig.Texts().count(T18), 1);
}

void TestGprsThread::droppedConnection_relinksAndResends()
{
    UploadRig rig(0);
    rig.sim.Script("record", {Action{CSimPlatformCore::Drop, 0}});
    Fill(rig);
    // Ended before the start, so no update is due and the three readings go purely as records.
    rig.exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 262, false);
    rig.Start();
    QVERIFY(rig.Ended(1200 * 1000));
    // Three records for three readings: the send that was cut off does not appear as a fourth.
    QCOMPARE(WithoutLogs(rig.sim.Kinds()), QStringList({"project", "record", "record", "record", "end"}));
    QVERIFY(rig.sim.Connections() >= 2);
    QVERIFY(rig.wifi->ReLinks() >= 1);
}

void TestGprsThread::nanjing_relayDetailCode_isDelivered()
{
    // Platform 2 takes code 9 for a delivery, whereas on platform 0 a detail code such as 66
    // brings an alarm and a repeat.
    UploadRig rig(2, CSimPlatformCore::RelayStyle);
    // The relay passes the station's result on as its detail code.
    rig.sim.Script("record", {Action{CSimPlatformCore::Error, 9}});
    Fill(rig);
    rig.Start();
    QVERIFY(rig.RunUntil([&] { return rig.exp->m_nGprsRecord.load() == 2; }, 600 * 1000));
    rig.Stop();
    QStringList records;
    for (const auto& p : rig.sim.Packets())
        if (p.kind == QLatin1String("record"))
            records << p.text;
    // The first reading went once: the second packet already carries the next one.
    QVERIFY(records.size() >= 2);
    // A repeat of the first reading would carry the same text, so differing texts show that the
    // cursor moved on after code 9.
    QVERIFY2(records.at(0) != records.at(1), qPrintable(records.at(0)));
    QCOMPARE(rig.Alarms(), 0);
    QVERIFY(!rig.Texts().contains(Red(QStringLiteral("手持端接收数据错误,稍候重新发送!"))));
}

QTEST_GUILESS_MAIN(TestGprsThread)
#include "tst_gprsthread.moc"
