/*
 * Checks the upload schedule's rules on objects filled by hand, with no thread or connection
 * involved. A table-driven test takes its rows from the function of the same name with _data
 * added, builds fresh readings, settings, cursors and states from them, calls CGprsSchedule and
 * compares the answer. In the record decision the codes 0 to 4 mean nothing, project, update,
 * record and end. The two cursors are indices into the readings and the log, and a record cursor
 * of -1 means the project has not been accepted yet. No row depends on another one.
 */
#include "CGprsSchedule.h"
#include "CGprsTables.h"
#include "CSetData.h"
#include "CZEVExp.h"

#include <QtTest>

Q_DECLARE_METATYPE(QVector<float>)
Q_DECLARE_METATYPE(QStringList)

namespace {

// Replaces the readings with one per load. The index becomes the minute, so index 4 gets 10:04:00
// and no two readings share a time; the comparison with the last time sent relies on that. Keep to
// 60 readings, since minute 60 is no valid time.
void SetReadings(CZEVExp& exp, const QVector<float>& loads)
{
    exp.m_Data.m_vecData.clear();
    for (int i = 0; i < loads.size(); ++i) {
        Data_Struct r;
        r.fKongZai = loads.at(i);
        r.strTime = QStringLiteral("2012-10-29 10:%1:00").arg(i, 2, 10, QLatin1Char('0'));
        exp.m_Data.m_vecData.append(r);
    }
}

// Sets only the text, so the rows that use this test how an entry's text ends and not its other
// fields.
void SetLog(CZEVExp& exp, const QStringList& texts)
{
    exp.m_Data.m_vecLog.clear();
    for (const QString& t : texts) {
        Log_Struct e;
        e.strText = t;
        exp.m_Data.m_vecLog.append(e);
    }
}

} // namespace

class TestGprsSchedule : public QObject
{
    Q_OBJECT

private slots:
    void testRecord_decisionTable_data();
    void testRecord_decisionTable();
    void testLog_cursorMoves_data();
    void testLog_cursorMoves();
    void expInfo_phaseLevelRecord_data();
    void expInfo_phaseLevelRecord();
    void expInfo_indexOutside_leavesOutputs();
    void levelMinutes_data();
    void levelMinutes();
    void checkPara_firstMissingText_data();
    void checkPara_firstMissingText();
};

// With 5 readings the newest has index 4: cursor 4 means only the newest is left, cursor 5 that
// all have gone.
void TestGprsSchedule::testRecord_decisionTable_data()
{
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expState");
    QTest::addColumn<int>("gprsState");
    QTest::addColumn<bool>("lastTimeSent"); // the newest reading's time was sent as an update
    QTest::addColumn<bool>("endDone");
    QTest::addColumn<int>("due");

    // Cursor -1 alone does not make the project due: without a first reading the answer stays 0.
    QTest::newRow("noReadings_noProjectYet") << 0 << -1 << 260 << 322 << false << false << 0;
    QTest::newRow("noReadings_at324") << 0 << 2 << 260 << 324 << false << false << 0;
    QTest::newRow("project") << 3 << -1 << 260 << 322 << false << false << 1;
    // Index 2 lies behind the newest index 4, so it goes as a record whether or not its time was
    // sent before.
    QTest::newRow("backlog_record") << 5 << 2 << 260 << 322 << false << false << 3;
    // While the test runs, the newest reading goes only as an update, and only when its time
    // differs from the last one sent.
    QTest::newRow("newest_sameTime_nothing") << 5 << 4 << 260 << 322 << true << false << 0;
    QTest::newRow("newest_newTime_update") << 5 << 4 << 260 << 322 << false << false << 2;
    // The sixth reading makes index 4 an older one. It is now due as a record although its time
    // already went out as an update.
    QTest::newRow("afterNewReading_record") << 6 << 4 << 260 << 322 << true << false << 3;
    // In states 262 and 263 no newer reading is waited for, so the newest goes as a record at
    // once.
    QTest::newRow("ended262_newestAsRecord") << 5 << 4 << 262 << 322 << true << false << 3;
    QTest::newRow("ended263_newestAsRecord") << 5 << 4 << 263 << 322 << true << false << 3;
    // Cursor 5 equals the count, so only the end is left. The done flag in the next row keeps it
    // from being due again.
    QTest::newRow("allSent_end") << 5 << 5 << 262 << 322 << false << false << 4;
    QTest::newRow("allSent_endDone") << 5 << 5 << 262 << 322 << false << true << 0;
    // At 324 the readings behind are given up: cursor 1 of 5 gives the end and not a record.
    QTest::newRow("endRequested_backlogDropped") << 5 << 1 << 260 << 324 << false << false << 4;
    // With state 259 the newest reading is still sent before the end, but only if the cursor
    // already stands on it; cursor 2 in the next row gives the end directly.
    QTest::newRow("endRequested_restoredNewest") << 5 << 4 << 259 << 324 << false << false << 3;
    QTest::newRow("endRequested_restoredBacklog") << 5 << 2 << 259 << 324 << false << false << 4;
    // Cursors outside -1 to the count make nothing due, so they never serve as an index.
    QTest::newRow("cursorPastEnd") << 5 << 7 << 260 << 322 << false << false << 0;
    QTest::newRow("cursorBelowMinusOne") << 5 << -3 << 260 << 322 << false << false << 0;
}

void TestGprsSchedule::testRecord_decisionTable()
{
    QFETCH(int, readings);
    QFETCH(int, cursor);
    QFETCH(int, expState);
    QFETCH(int, gprsState);
    QFETCH(bool, lastTimeSent);
    QFETCH(bool, endDone);
    QFETCH(int, due);
    CZEVExp exp(0);
    SetReadings(exp, QVector<float>(readings, 100.f));
    exp.m_nGprsRecord = cursor;
    // Keeps the log cursor in step with the record cursor: both are -1 before the project is
    // accepted.
    exp.m_nGprsLog = cursor < 0 ? -1 : 0;
    exp.m_ThreadStates.SetState(CThreadStates::KIND_EXP, expState, false);
    exp.m_ThreadStates.SetState(CThreadStates::KIND_GPRS, gprsState, false);
    exp.m_bGprsEndDone = endDone;
    // The size check keeps last() from being called on an empty vector. The empty text differs
    // from each reading's time and so stands for no update sent yet.
    exp.m_strGprsLastTime = lastTimeSent && readings > 0 ? exp.m_Data.m_vecData.last().strTime : QString();
    QCOMPARE(CGprsSchedule::TestRecordForGprs(exp), due);
    QCOMPARE(exp.m_nGprsRecord, cursor); // the decision moves nothing
}

void TestGprsSchedule::testLog_cursorMoves_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("cursorAfter");

    // Entries 0, 2 and 3 end in an exclamation mark or a full stop once blanks are trimmed and are
    // due; entry 1 has no such ending and is skipped.
    const QStringList mixed{"开始试验!", "压力屏蔽", "暂停试验!", " 完成. "};
    QTest::newRow("empty") << QStringList() << 0 << 0 << 0 << 0;
    // Log texts wait for the project: at record cursor -1 even a fitting entry is not due and the
    // log cursor stays.
    QTest::newRow("projectNotAccepted") << mixed << -1 << 0 << 0 << 0;
    QTest::newRow("due_bang") << mixed << 0 << 0 << 1 << 0;
    QTest::newRow("skipsToNext") << mixed << 2 << 1 << 1 << 2;
    QTest::newRow("due_dotAfterBlanks") << mixed << 2 << 3 << 1 << 3;
    QTest::newRow("atEnd") << mixed << 2 << 4 << 0 << 4;
    QTest::newRow("pastEnd") << mixed << 2 << 9 << 0 << 9;
    // The unfit last entry moves the cursor from 1 to 2, the log's size, so it is not looked at
    // again.
    QTest::newRow("lastNeverSent_cursorPastIt") << QStringList{"a!", "b"} << 1 << 1 << 0 << 2;
    QTest::newRow("logCursorBehind_startsAtFirst") << QStringList{"a", "b!"} << 0 << -1 << 1 << 1;
}

void TestGprsSchedule::testLog_cursorMoves()
{
    QFETCH(QStringList, log);
    QFETCH(int, record);
    QFETCH(int, cursor);
    QFETCH(int, due);
    QFETCH(int, cursorAfter);
    CZEVExp exp(0);
    SetReadings(exp, {0, 100});
    SetLog(exp, log);
    exp.m_nGprsRecord = record;
    exp.m_nGprsLog = cursor;
    // Unlike the record decision, this call moves its cursor: past unfit entries, but not past the
    // due one, which stays under the cursor until it has been sent.
    QCOMPARE(CGprsSchedule::TestLogForGprs(exp), due);
    QCOMPARE(exp.m_nGprsLog, cursorAfter);
}

void TestGprsSchedule::expInfo_phaseLevelRecord_data()
{
    QTest::addColumn<QVector<float>>("loads");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hideZero");
    QTest::addColumn<bool>("unloading");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("record");

    // The level counts load steps up to the index, the record counts readings at that load. Index
    // 5 has passed 0, 100 and 200, so level 3, and is the third reading at 200, so record 3.
    // Hide-zero takes one off: record 2.
    const QVector<float> loading{0, 100, 100, 200, 200, 200};
    QTest::newRow("first") << loading << 0 << false << false << 1 << 1;
    QTest::newRow("first_hidden") << loading << 0 << true << false << 1 << 0;
    QTest::newRow("loading_level3_record3") << loading << 5 << false << false << 3 << 3;
    QTest::newRow("loading_hideZero_record2") << loading << 5 << true << false << 3 << 2;
    QTest::newRow("loading_level2_record1") << loading << 1 << false << false << 2 << 1;
    // Index 1 at zero load keeps its number under hide-zero.
    QTest::newRow("hideZero_secondZeroKept") << QVector<float>{0, 0, 100} << 1 << true << false << 1 << 2;
    // Unloading goes on counting levels past the peak: 0, 100, 200 and 100 again make level 4. The
    // readings at 100 from the loading phase do not count, so index 4 is record 2 and not 3.
    const QVector<float> unloading{0, 100, 200, 100, 100};
    QTest::newRow("unloading_level4_record2") << unloading << 4 << false << true << 4 << 2;
    QTest::newRow("unloading_hideZero") << unloading << 4 << true << true << 4 << 1;
    QTest::newRow("unloading_first") << unloading << 3 << false << true << 4 << 1;
    const QVector<float> toZero{0, 200, 400, 200, 0, 0};
    QTest::newRow("unloadedToZero") << toZero << 5 << false << true << 5 << 2;
    // Unloaded to zero, hide-zero spares readings of 0.1 or less.
    QTest::newRow("unloadedToZero_hideZeroKept") << toZero << 5 << true << true << 5 << 2;
    QTest::newRow("unloading_level5")
        << QVector<float>{0, 200, 400, 600, 400} << 4 << false << true << 5 << 1;
    QTest::newRow("loading_repeatLevel")
        << QVector<float>{0, 200, 400, 400, 600} << 3 << false << false << 3 << 2;
    // A rise of at most 1.0 during unloading is no new level.
    QTest::newRow("unloading_smallRise")
        << QVector<float>{0, 400, 200, 200.5f, 100} << 4 << false << true << 4 << 1;
    // While unloading, a step that goes below the reading's load ends the count.
    QTest::newRow("unloading_stepBelowLoad_stops")
        << QVector<float>{0, 400, 200, 600, 300} << 4 << false << true << 2 << 1;
    // The record counts loads within 0.001, the level steps of more than 0.0001.
    QTest::newRow("nearlySameLoad_sameRecordNewLevel")
        << QVector<float>{0, 100, 100.0005f} << 2 << false << false << 3 << 2;
}

void TestGprsSchedule::expInfo_phaseLevelRecord()
{
    QFETCH(QVector<float>, loads);
    QFETCH(int, index);
    QFETCH(bool, hideZero);
    QFETCH(bool, unloading);
    QFETCH(int, level);
    QFETCH(int, record);
    QVector<Data_Struct> data;
    for (float l : loads) {
        Data_Struct r;
        r.fKongZai = l;
        data.append(r);
    }
    // Starts from the opposite value, and from -1 below, so the comparisons hold only if the call
    // really writes all three outputs.
    bool u = !unloading;
    int lv = -1;
    int rec = -1;
    QCOMPARE(CGprsSchedule::GetExpGPRSInfo(data, index, hideZero, u, lv, rec), 0);
    QCOMPARE(u, unloading);
    QCOMPARE(lv, level);
    QCOMPARE(rec, record);
}

void TestGprsSchedule::expInfo_indexOutside_leavesOutputs()
{
    CZEVExp exp(0);
    SetReadings(exp, {0, 100});
    bool u = true;
    int lv = 7;
    int rec = 9;
    // Two readings allow indices 0 and 1, so 2 is the first one past the end.
    QCOMPARE(CGprsSchedule::GetExpGPRSInfo(exp, 2, u, lv, rec), -1);
    QCOMPARE(CGprsSchedule::GetExpGPRSInfo(exp, -1, u, lv, rec), -1);
    QVERIFY(u);
    QCOMPARE(lv, 7);
    QCOMPARE(rec, 9);
    QCOMPARE(CGprsSchedule::GetExpGPRSInfo(exp, 1, u, lv, rec), 0);
    QCOMPARE(lv, 2);
}

void TestGprsSchedule::levelMinutes_data()
{
    QTest::addColumn<bool>("unloading");
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("minutes");
    QTest::newRow("record0") << false << 0 << 0;
    QTest::newRow("record1") << false << 1 << 0;
    // A record is due after the sum of the intervals before it, so record 1 is at 0 minutes and
    // record 2 at 5. Record 10 adds all nine: 5+5+10+10+15+15+30+30+30 = 150. Beyond that the last
    // interval repeats, so record 12 is at 150+2*30 = 210.
    QTest::newRow("record2") << false << 2 << 5;
    QTest::newRow("record10") << false << 10 << 150;
    QTest::newRow("record12") << false << 12 << 210;
    // Takes the unloading intervals instead: 15+15+30 = 60.
    QTest::newRow("unloading_record4") << true << 4 << 60;
}

void TestGprsSchedule::levelMinutes()
{
    QFETCH(bool, unloading);
    QFETCH(int, record);
    QFETCH(int, minutes);
    CSetData plan;
    const int jia[9] = {5, 5, 10, 10, 15, 15, 30, 30, 30};
    const int xie[9] = {15, 15, 30, 30, 30, 30, 30, 30, 30};
    for (int k = 0; k < 9; ++k) {
        plan.m_nJiaZaiTime[k] = jia[k];
        plan.m_nXieZaiTime[k] = xie[k];
    }
    QCOMPARE(CGprsSchedule::LevelMinutes(plan, unloading, record), minutes);
}

// The texts are checked in the order serial, device, project, pile, and only the first missing one
// is reported. Blanks alone count as missing.
void TestGprsSchedule::checkPara_firstMissingText_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("pile");
    QTest::addColumn<QString>("message");

    QTest::newRow("allMissing_serialFirst") << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "流水号为空，请输入流水号！";
    QTest::newRow("blankSerial") << "  "
                                 << "D"
                                 << "P"
                                 << "K1"
                                 << "流水号为空，请输入流水号！";
    QTest::newRow("device") << "S"
                            << " "
                            << ""
                            << ""
                            << "仪器编号为空，请输入仪器编号！";
    QTest::newRow("project") << "S"
                             << "D"
                             << ""
                             << ""
                             << "工程名称为空，请输入工程名称！";
    QTest::newRow("pile") << "S"
                          << "D"
                          << "P"
                          << ""
                          << "桩号为空，请输入桩号！";
    QTest::newRow("complete") << "S"
                              << "D"
                              << "P"
                              << "K1"
                              << "";
}

void TestGprsSchedule::checkPara_firstMissingText()
{
    QFETCH(QString, serial);
    QFETCH(QString, device);
    QFETCH(QString, project);
    QFETCH(QString, pile);
    QFETCH(QString, message);
    CZEVExp exp(0);
    exp.m_SetGPRS.m_strSerialNo = serial;
    exp.m_SetGPRS.m_strDeviceNo = device;
    exp.m_SetInit.m_strProject = project;
    exp.m_SetInit.m_strPile = pile;
    QString shown;
    // An empty message in the row means that nothing is missing: the call must return 1 and leave
    // the shown text empty.
    QCOMPARE(CGprsSchedule::CheckParaForGprs(exp, &shown), message.isEmpty() ? 1 : 0);
    QCOMPARE(shown, message);
}

QTEST_GUILESS_MAIN(TestGprsSchedule)
#include "tst_gprsschedule.moc"
