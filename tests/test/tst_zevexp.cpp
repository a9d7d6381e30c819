/*
 * Tests CZEVExp through its public members: its state after construction, reset and destruction,
 * the decisions it derives from test kind and gauge groups, the load to pressure conversion, the
 * recovery of base values and the deletion of backup files. Each test builds its own object, so
 * what tests share is global: SENSORNUM, gCtrlInfo and the slots of pZEVExp. initTestCase prepares
 * these before the other tests, and a test that changes them puts them back before it ends. Slots
 * ending in _data supply the rows for the test of the same name, which Qt runs once per row.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "ExpFixture.h"
#include "GPRSWorkThread.h"
#include "QueryThread.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

using ExpFixture::Reading;
using ExpFixture::Same;
using ExpFixture::SetGauges;

namespace {
// Creates missing parent folders and a one-byte file. A failed QVERIFY in here marks the test as
// failed but returns only from Touch, so the calling test carries on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

class TestZEVExp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Channels 8 to 15 now lie beyond the sensor count. judgeSensorUp relies on this when it
        // marks channel 12 as used and expects it not to be counted.
        SENSORNUM = 8;
        // The slots must be empty at the start; the constructor test checks them again to show
        // that creating an object does not register it.
        for (CZEVExp* slot : pZEVExp)
            QCOMPARE(slot, nullptr);
        // The isHideZero tests look up codes in gCtrlInfo by kind and index, so the lists are set
        // up once before them.
        gCtrlInfo.InitFullGuiFan();
    }

    void construct_newTest_initialState()
    {
        // An id other than 0 shows that the address is the id plus one: id 2 gives address 3.
        CZEVExp exp(2);
        QCOMPARE(exp.m_nID, 2);
        QCOMPARE((int)exp.m_byAddr, 3);
        // Seven states with seven different start values, so a state stored under the wrong index
        // fails the comparison.
        const int initial[] = {257, 272, 288, 304, 320, 336, 352};
        for (int k = 0; k < 7; ++k)
            QCOMPARE(exp.m_ThreadStates.GetState(k), initial[k]);
        QVERIFY(!exp.m_ThreadStates.isRunning());
        // The constructor creates both thread objects and points them back at their owner, but
        // starts neither of them.
        QVERIFY(exp.m_pQueryThread);
        QVERIFY(exp.m_pGPRSWorkThread);
        QCOMPARE(exp.m_pQueryThread->m_pExp, &exp);
        QCOMPARE(exp.m_pGPRSWorkThread->m_pExp, &exp);
        QVERIFY(!exp.m_pQueryThread->isRunning());
        QVERIFY(!exp.m_pGPRSWorkThread->isRunning());
        QVERIFY(!exp.m_pQueryThread->m_bRunning);
        QVERIFY(!exp.m_pGPRSWorkThread->m_bRunning);
        QVERIFY(exp.m_Data.m_vecData.isEmpty());
        QVERIFY(exp.m_Data.m_vecLog.isEmpty());
        QVERIFY(exp.m_Data.m_vecXtable.isEmpty());
        // Most of the values from here on are expected again after SetDefault, so a changed start
        // value also has to be changed in setDefault_clearsRunStateKeepsRecords.
        QCOMPARE(exp.m_nTSAddress, -1);
        QCOMPARE(exp.m_nUpData, -1);
        QCOMPARE(exp.m_nUpLog, -1);
        QCOMPARE(exp.m_nJiRecord, -1);
        QVERIFY(exp.m_strCapture.isEmpty());
        QCOMPARE(exp.m_strExpState, QStringLiteral("试验未开始"));
        QCOMPARE(exp.m_strGPRSState, QStringLiteral("传输未开始"));
        QVERIFY(exp.m_strWarnState.isEmpty());
        QVERIFY(!exp.m_bRecover);
        QVERIFY(exp.m_bRecoverFirst);
        QVERIFY(!exp.m_bUseStore);
        QCOMPARE(exp.m_fYuYaLoad, 0.f);
        QCOMPARE(exp.m_nYuYaBuZaiTime, 0);
        // The constructor does not take a slot.
        for (CZEVExp* slot : pZEVExp)
            QCOMPARE(slot, nullptr);
    }

    // A QPointer turns null when its object is destroyed. Both are declared outside the inner
    // block so that they can still be read after exp has gone.
    void destruct_deletesBothThreadObjects()
    {
        QPointer<QueryThread> query;
        QPointer<GPRSWorkThread> upload;
        {
            CZEVExp exp(0);
            query = exp.m_pQueryThread;
            upload = exp.m_pGPRSWorkThread;
            // The query thread has been started and ended before destruction while the upload
            // thread was never started, so the destructor is tried with both. The wait makes sure
            // that run has ended before exp is destroyed.
            exp.m_pQueryThread->Start();
            exp.m_pQueryThread->Finish();
            exp.m_pQueryThread->wait();
        }
        QVERIFY(query.isNull());
        QVERIFY(upload.isNull());
    }

    // Gives members values that differ from their defaults, calls SetDefault and checks two
    // groups: run state, which must return to its start values, and settings such as pile, maximum
    // load, gauge use and beep switches, which must survive.
    void setDefault_clearsRunStateKeepsRecords()
    {
        CZEVExp exp(1);
        SetGauges(exp, {{0, 0, true}});
        // Two readings and one log entry go in first, since an empty list after the reset would
        // otherwise prove nothing.
        exp.fnAddDataBoth(nullptr, Reading(1, "2026-01-05 10:00:00", {1}), true);
        exp.fnAddDataBoth(nullptr, Reading(2, "2026-01-05 10:00:00", {1}), true);
        exp.fnAddLog(0, "a");
        exp.m_SetInit.m_strPile = "P9";
        exp.m_SetData.m_fMaxLoad = 1234;
        // The two switches are set to opposite values, so a reset that turned every entry on, or
        // every entry off, would fail on one of them.
        exp.m_SetBeep.m_Entry[2].m_bOn = false;
        exp.m_SetBeep.m_Entry[3].m_bOn = true;
        exp.m_SetBeep.m_Entry[1].m_nFreq = 1;
        exp.m_SetBeep.m_Entry[4].m_nTime = 1;
        exp.m_nUpData = 5;
        exp.m_nUpLog = 6;
        exp.m_nGprsEnd = 2;
        exp.m_bGprsEndDone = true;
        exp.m_strGprsLastTime = "x";
        exp.m_nP7Level = 3;
        exp.m_byP8Sent = 1;
        exp.m_nTSAddress = 2;
        exp.m_bRecover = true;
        exp.m_bRecoverFirst = false;
        exp.m_bUpOption = true;
        exp.m_bUseStore = true;
        exp.m_strExpState = "x";
        exp.m_strWarnState = "x";
        exp.m_strGPRSState = "x";

        exp.SetDefault();

        QVERIFY(exp.m_Data.m_vecData.isEmpty());
        QVERIFY(exp.m_Data.m_vecLog.isEmpty());
        // The reset restores frequency and duration of all five entries, with one common frequency
        // but a separate duration for each.
        const int times[] = {300, 500, 600, 800, 1000};
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(exp.m_SetBeep.m_Entry[k].m_nFreq, 3000);
            QCOMPARE(exp.m_SetBeep.m_Entry[k].m_nTime, times[k]);
        }
        QVERIFY(!exp.m_SetBeep.m_Entry[2].m_bOn);
        QVERIFY(exp.m_SetBeep.m_Entry[3].m_bOn);
        QCOMPARE(exp.m_SetInit.m_strPile, QStringLiteral("P9"));
        QCOMPARE(exp.m_SetData.m_fMaxLoad, 1234.f);
        QVERIFY(exp.m_SetSensor.m_bUsed[0]);
        QCOMPARE(exp.m_nUpData, -1);
        QCOMPARE(exp.m_nUpLog, -1);
        QCOMPARE(exp.m_nGprsEnd, 0);
        QVERIFY(!exp.m_bGprsEndDone);
        QVERIFY(exp.m_strGprsLastTime.isEmpty());
        QCOMPARE(exp.m_nP7Level, 0);
        QCOMPARE((int)exp.m_byP8Sent, 0);
        QCOMPARE(exp.m_nTSAddress, -1);
        QVERIFY(!exp.m_bRecover);
        QVERIFY(exp.m_bRecoverFirst);
        QVERIFY(!exp.m_bUpOption);
        QVERIFY(!exp.m_bUseStore);
        QCOMPARE(exp.m_strExpState, QStringLiteral("试验未开始"));
        QVERIFY(exp.m_strWarnState.isEmpty());
        QCOMPARE(exp.m_strGPRSState, QStringLiteral("传输未开始"));
        // A reading after the reset starts a new store.
        exp.fnAddDataBoth(nullptr, Reading(3, "2026-01-05 10:00:00", {1}), true);
        // m_vecXtable is not checked straight after the reset; its size of 1 here shows that no
        // earlier row was left in it.
        QCOMPARE(exp.m_Data.m_vecData.size(), 1);
        QCOMPARE(exp.m_Data.m_vecXtable.size(), 1);
    }

    // The rows fix three ways of counting used channels. Kinds 3 and 10 count group 1 and group 0
    // separately, and the result is 1 when group 1 has a channel. Kinds 0 and 5 put every used
    // channel into groupOne, kinds 1 and 2 into groupZero, and their result is 0.
    void judgeSensorUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVector<int>>("groups"); // group per used channel 0..
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("groupOne");
        QTest::addColumn<int>("groupZero");
        QTest::newRow("selfBalanced_upwardOnly") << 3 << QVector<int>{0, 0} << 0 << 0 << 2;
        QTest::newRow("selfBalanced_upAndDown") << 3 << QVector<int>{0, 1} << 1 << 1 << 1;
        // Group 2 enters neither count: of three used channels only channel 0 is counted.
        QTest::newRow("selfBalanced_pileTopCountsNowhere") << 3 << QVector<int>{0, 2, 2} << 0 << 0 << 1;
        QTest::newRow("horizontal_upperAndLower") << 10 << QVector<int>{1, 0, 1} << 1 << 2 << 1;
        // Here the group is ignored: channels of group 0 and group 1 both go into groupOne, giving
        // 2, yet the result stays 0.
        QTest::newRow("compressive_bothGroups_never") << 0 << QVector<int>{0, 1} << 0 << 2 << 0;
        QTest::newRow("uplift_countsZero") << 1 << QVector<int>{0, 1, 2} << 0 << 0 << 3;
        QTest::newRow("anchor_countsZero") << 2 << QVector<int>{0} << 0 << 0 << 1;
        QTest::newRow("plate_countsOne") << 5 << QVector<int>{1, 1} << 0 << 2 << 0;
    }

    void judgeSensorUp()
    {
        QFETCH(int, kind);
        QFETCH(QVector<int>, groups);
        QFETCH(int, result);
        QFETCH(int, groupOne);
        QFETCH(int, groupZero);
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = kind;
        // Starts with no gauge in use, so that only the channels listed in the row can be counted.
        SetGauges(exp, {});
        for (int i = 0; i < groups.size(); ++i) {
            exp.m_SetSensor.m_bUsed[i] = true;
            exp.m_SetSensor.m_nYongTu[i] = groups[i];
        }
        // An unused channel and one beyond SENSORNUM count nowhere.
        exp.m_SetSensor.m_nYongTu[7] = 1;
        exp.m_SetSensor.m_bUsed[12] = true;
        exp.m_SetSensor.m_nYongTu[12] = 1;
        // No count can be -5, so an output that is left unwritten, or added to without being reset
        // first, fails the comparison.
        int one = -5;
        int zero = -5;
        QCOMPARE(exp.JudgeSensorUp(one, zero), result);
        QCOMPARE(one, groupOne);
        QCOMPARE(zero, groupZero);
        // The overload without outputs must agree with the one that reports the counts.
        QCOMPARE(exp.JudgeSensorUp(), result);
    }

    // All rows use the same gauges and only the kind differs. For kinds 10 and 0 the count must be
    // 0 as well, although two gauges of group 2 are in use.
    void judgeSenSorTop_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("count");
        QTest::newRow("selfBalanced_twoPileTop") << 3 << 1 << 2;
        QTest::newRow("horizontal_never") << 10 << 0 << 0;
        QTest::newRow("compressive_never") << 0 << 0 << 0;
    }

    void judgeSenSorTop()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        QFETCH(int, count);
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = kind;
        // Channels 1 and 2 are in group 2. Channel 3 gets the same group below but is not in use,
        // so the expected count is 2 and not 3.
        SetGauges(exp, {{0, 0, true}, {1, 2, false}, {2, 2, true}});
        exp.m_SetSensor.m_nYongTu[3] = 2; // not used
        int n = -5;
        QCOMPARE(exp.JudgeSenSorTop(n), result);
        QCOMPARE(n, count);
    }

    // Only kind 10 gives a result other than 0: mode 0 gives 1 and mode 1 gives 2. Mode 0
    // therefore does not mean that cycling is off.
    void judgeCycle_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        QTest::newRow("horizontal_mode0_cyclic") << 10 << 0 << 1;
        QTest::newRow("horizontal_mode1") << 10 << 1 << 2;
        // An unknown mode gives 0; simply adding one to the mode would give 8.
        QTest::newRow("horizontal_mode7") << 10 << 7 << 0;
        QTest::newRow("compressive_mode0") << 0 << 0 << 0;
        QTest::newRow("selfBalanced_mode1") << 3 << 1 << 0;
    }

    void judgeCycle()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(int, result);
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = kind;
        exp.m_SetData.m_nCycleMode = mode;
        QCOMPARE(exp.JudgeCycle(), result);
    }

    // The result depends on the code text stored for the kind and index, not on the index alone:
    // index 2 gives 1 for kind 0, where index 0 gives 0.
    void isHideZero_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("guiFan");
        QTest::addColumn<int>("result");
        QTest::newRow("compressive_dbj15quick") << 0 << 2 << 1;
        QTest::newRow("compressive_firstStandard") << 0 << 0 << 0;
        // This row and the next, like kind 42 below, name an entry that does not exist; the answer
        // must be 0 without reading outside the lists.
        QTest::newRow("compressive_indexOutside") << 0 << 999 << 0;
        QTest::newRow("compressive_indexNegative") << 0 << -1 << 0;
        QTest::newRow("composite_dbj15") << 4 << 2 << 1;
        QTest::newRow("shallowPlate_dbj15") << 5 << 1 << 1;
        QTest::newRow("deepPlate_dbj15") << 6 << 1 << 1;
        QTest::newRow("kindOutside") << 42 << 0 << 0;
    }

    void isHideZero()
    {
        QFETCH(int, kind);
        QFETCH(int, guiFan);
        QFETCH(int, result);
        // Checks the premise of the row first. If the list of standards is reordered, the test
        // stops here instead of blaming IsHideZero.
        if (result == 1)
            QVERIFY(gCtrlInfo.GetGuiFanCode(kind, guiFan).contains("DBJ15-60-2008"));
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = kind;
        exp.m_SetData.m_nGuiFan = guiFan;
        QCOMPARE(exp.IsHideZero(), result);
    }

    // Gives kind 3 the code that makes other kinds return 1 and expects 0. The same text is then
    // moved to kind 0 as a counter-check, where it must give 1.
    void isHideZero_selfBalancedWithDbj15Code_never()
    {
        // Entry 0 is indexed directly below, so the list for kind 3 must not be empty.
        QVERIFY(gCtrlInfo.GetGuiFanNum(3) > 0);
        const QString saved = gCtrlInfo.m_vecExp[3].m_vecGuiFan[0].m_strCode;
        gCtrlInfo.m_vecExp[3].m_vecGuiFan[0].m_strCode = QStringLiteral("DBJ15-60-2008");
        CZEVExp exp(0);
        exp.m_SetInit.m_nExpType = 3;
        exp.m_SetData.m_nGuiFan = 0;
        const int hide = exp.IsHideZero();
        exp.m_SetInit.m_nExpType = 0;
        // Kind 0 receives the DBJ15 code while its own code is parked in the entry of kind 3.
        gCtrlInfo.m_vecExp[0].m_vecGuiFan[0].m_strCode.swap(gCtrlInfo.m_vecExp[3].m_vecGuiFan[0].m_strCode);
        const int hideCompressive = exp.IsHideZero();
        // This swap has to come before the saved text is restored; the other way round, the parked
        // code of kind 0 would be overwritten and lost.
        gCtrlInfo.m_vecExp[0].m_vecGuiFan[0].m_strCode.swap(gCtrlInfo.m_vecExp[3].m_vecGuiFan[0].m_strCode);
        gCtrlInfo.m_vecExp[3].m_vecGuiFan[0].m_strCode = saved;
        // Compared only after gCtrlInfo is restored, because a failing QCOMPARE returns at once
        // and would leave the changed codes to later tests.
        QCOMPARE(hide, 0);
        QCOMPARE(hideCompressive, 1);
    }

    // The pressure is a times load plus b, held between 0 and the maximum of 63. The first row
    // gives 0.03 * 1000 + 0.5 = 30.5.
    void getYouYa_data()
    {
        QTest::addColumn<float>("a");
        QTest::addColumn<float>("b");
        QTest::addColumn<float>("load");
        QTest::addColumn<float>("pressure");
        QTest::newRow("linear") << 0.03f << 0.5f << 1000.f << 30.5f;
        // The formula gives 150.5 here, so the maximum is returned instead.
        QTest::newRow("aboveMax_exactlyMax") << 0.03f << 0.5f << 5000.f << 63.f;
        QTest::newRow("zeroLoad_zeroOffset") << 0.03f << 0.f << 0.f << 0.f;
        QTest::newRow("zeroLoad_negativeOffset") << 0.03f << -1.f << 0.f << 0.f;
        // The sum is positive but tiny, and 0 is still expected.
        QTest::newRow("belowMicro_zero") << 0.f << 5e-7f << 0.f << 0.f;
    }

    void getYouYa()
    {
        QFETCH(float, a);
        QFETCH(float, b);
        QFETCH(float, load);
        QFETCH(float, pressure);
        CZEVExp exp(0);
        exp.m_SetData.m_conv.m_fA = a;
        exp.m_SetData.m_conv.m_fB = b;
        exp.m_SetData.m_conv.m_fMaxYouYa = 63;
        QVERIFY(Same(exp.GetYouYa(load), pressure));
    }

    // Without readings the call returns 0 and the saved base values replace both the caller's
    // array and m_fBase. The references keep their -7, and both flags are cleared even on this
    // path.
    void getRecoverBasev_noReadings_restoresBaseOnly()
    {
        CZEVExp exp(0);
        bool enabled[16];
        float base[16];
        for (int i = 0; i < 16; ++i) {
            // All channels are enabled, so the unchanged references below can only come from the
            // lack of readings.
            enabled[i] = true;
            base[i] = 1;
            // A different value per channel, 20 to 35, exposes a base restored to the wrong
            // channel.
            exp.m_ExpParaTmp.m_fBaseBak[i] = 20 + i;
            exp.m_ExpPara.m_fRef[i] = -7;
        }
        exp.m_ExpParaTmp.m_bRecoverBase = true;
        exp.m_bUseStore = true;
        QCOMPARE(exp.GetRecoverBasev(enabled, base), 0);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(base[i], 20.f + i);
            QCOMPARE(exp.m_ExpPara.m_fBase[i], 20.f + i);
            QCOMPARE(exp.m_ExpPara.m_fRef[i], -7.f);
        }
        QVERIFY(!exp.m_bUseStore);
        QVERIFY(!exp.m_ExpParaTmp.m_bRecoverBase);
    }

    // With a reading present the reference is the base minus or plus d, where d is the stored
    // value less the offset: 3 - 1 = 2. No reversal gives 10 - 2 = 8, one gives 10 + 2 = 12, and
    // two cancel out to 8 again.
    void getRecoverBasev_withReadings_referenceByDirection()
    {
        CZEVExp exp(0);
        SetGauges(exp, {{0, 0, true}});
        // The reading carries no displacements; its presence alone is enough for the call to
        // return 1.
        exp.fnAddDataBoth(nullptr, Reading(0, "2026-01-05 10:00:00", {}), true);
        bool enabled[16] = {};
        float base[16];
        for (int i = 0; i < 16; ++i) {
            base[i] = 10;
            exp.m_fStoreValue[i] = 3;
            exp.m_SetSensor.m_fOffset[i] = 1; // d = 2
            exp.m_ExpPara.m_fRef[i] = -7;
            exp.m_ExpParaTmp.m_nFanXiang[i] = 0;
            exp.m_SetSensor.m_bFangXiang[i] = false;
        }
        enabled[0] = enabled[1] = enabled[2] = true;
        exp.m_SetSensor.m_bFangXiang[1] = true; // one of the two: base + d
        exp.m_SetSensor.m_bFangXiang[2] = true;
        exp.m_ExpParaTmp.m_nFanXiang[2] = 6666; // both: base - d
        // With the flag off, the base passed in is used as it is and not replaced by a saved one.
        exp.m_ExpParaTmp.m_bRecoverBase = false;
        QCOMPARE(exp.GetRecoverBasev(enabled, base), 1);
        QCOMPARE(exp.m_ExpPara.m_fRef[0], 8.f);
        QCOMPARE(exp.m_ExpPara.m_fRef[1], 12.f);
        QCOMPARE(exp.m_ExpPara.m_fRef[2], 8.f);
        // Channel 3 is not enabled, so its reference stays untouched, while the loop below expects
        // the base to be copied for all 16 channels.
        QCOMPARE(exp.m_ExpPara.m_fRef[3], -7.f);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(exp.m_ExpPara.m_fBase[i], 10.f);
    }

    void deleteBakFile_removesBackupOfThisPile()
    {
        TestRoot root;
        QVERIFY(root.IsValid());
        CZEVExp exp(0);
        // Slot 0 matches the id given to the constructor, which does not fill the slot itself. It
        // holds a plain pointer to a local object, so it must be emptied before exp goes out of
        // scope.
        pZEVExp[0] = &exp;
        exp.m_SetInit.m_strProject = "P1";
        exp.m_SetInit.m_strPile = "12";
        const QString folder = root.AppDir() + "/ZEV-FILE/P1";
        Touch(folder + "/Pile12_Bak.org");
        // Same pile without the _Bak suffix; this file must survive the deletion.
        Touch(folder + "/Pile12.org");
        QCOMPARE(exp.DeleteBakFile(), 1);
        // Emptied before the file checks, since a failing QVERIFY returns at once and would skip
        // it.
        pZEVExp[0] = nullptr;
        QVERIFY(!QFile::exists(folder + "/Pile12_Bak.org"));
        QVERIFY(QFile::exists(folder + "/Pile12.org"));
    }

    // A missing backup also gives 1, so the return value does not tell whether a file was removed.
    void deleteBakFile_noBackup_returns1()
    {
        TestRoot root;
        CZEVExp exp(0);
        pZEVExp[0] = &exp;
        exp.m_SetInit.m_strProject = "P1";
        exp.m_SetInit.m_strPile = "13";
        QCOMPARE(exp.DeleteBakFile(), 1);
        pZEVExp[0] = nullptr;
    }

    // The pile number contains parent steps. Put into the usual name it reads
    // P1/Pile/../../x_Bak.org, which resolves to ZEV-FILE/x_Bak.org, outside the project folder.
    // The call must still return 1 and delete nothing.
    void deleteBakFile_pileNumberLeavingFolder_removesNothing()
    {
        TestRoot root;
        CZEVExp exp(0);
        pZEVExp[0] = &exp;
        exp.m_SetInit.m_strProject = "P1";
        exp.m_SetInit.m_strPile = "/../../x";
        // Files are placed one and two levels above the project folder, so a deletion in either
        // place would be noticed.
        Touch(root.AppDir() + "/x_Bak.org");
        Touch(root.AppDir() + "/ZEV-FILE/x_Bak.org");
        QCOMPARE(exp.DeleteBakFile(), 1);
        pZEVExp[0] = nullptr;
        QVERIFY(QFile::exists(root.AppDir() + "/x_Bak.org"));
        QVERIFY(QFile::exists(root.AppDir() + "/ZEV-FILE/x_Bak.org"));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestZEVExp)
#include "tst_zevexp.moc"
