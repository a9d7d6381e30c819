#include "CDlgMain.h"

#include "DlgMainBench.h"

#include "CAtomicWrite.h"
#include "CClock.h"
#include "CDlgMainFlags.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CMyTable.h"
#include "CPasswordSetting.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "TestRoot.h"
#include "WarnThread.h"
#include "WindowInput.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <QWindow>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <sys/resource.h>

// The main window's one-second tick, driven tick by tick on a manual clock:
// periodic saving and backups (read back by the test file reader), the
// recover file, the edit permission behind the held button and the
// permission password, its lapse, the idle backlight, the order of the
// alarms and the recovery chain's next slot.
class TestDlgMainTick : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void save_every120Ticks_backupEvery457();
    void recoverFile_onlyWithItsSwitch_data();
    void recoverFile_onlyWithItsSwitch();
    void viewingMode_savesNothing();
    void permissionHold_data();
    void permissionHold();
    void permission_closedByASecondHold_withoutPassword();
    void permission_lapsesOnThe600thTick();
    void backlight_idle_data();
    void backlight_idle();
    void alarms_inTheirOrder();
    void recoveryChain_nextSlotOutsideTheList_endsTheChain();
    void refusedSaves_warnOncePerStreak_nextSaveTried();
    void refusedFinalSave_endKeepsBackupAndRecoverFile();
    void refusedFinalSave_triedAgain_endsOnceWritten();
    void refusedFinalSave_leaving_asksAndKeepsBackup();
    void saveUnderWay_waitedFor_data();
    void saveUnderWay_waitedFor();

private:
    void Build(int mode = CDlgMain::MODE_ACQUISITION);
    void Ticks(int n);
    // The shown test, set up as a running test with a file name.
    CZEVExp* Running(int slot, int runWord = 290);
    static void AddReadings(CZEVExp* t, int n);
    // The readings of a test file, -1 when it cannot be read whole.
    static int ReadingsIn(const QString& path, bool main = true);
    // The shown running test (32 readings on disk, backup and recover file
    // too) ends with 38 while its project folder is a file, so the end's
    // save is refused; the folder with its files stands at the path given.
    CZEVExp* EndRefused(QString* aside);
    static bool PutFolderBack(const QString& file, const QString& aside);

    CDlgMainBench m_bench;
    std::unique_ptr<CDlgMain>& m_window = m_bench.window;
    CSilentPlayer& m_player = m_bench.player;
    std::unique_ptr<CManualClock>& m_clock = m_bench.clock;
};

void TestDlgMainTick::init()
{
    QVERIFY(m_bench.Open());
}

void TestDlgMainTick::cleanup()
{
    m_bench.Close();
}

void TestDlgMainTick::Build(int mode)
{
    m_bench.Build(mode);
    QCOMPARE(m_pWarnThread, &m_player);
}

void TestDlgMainTick::Ticks(int n)
{
    for (int k = 0; k < n; ++k) {
        m_clock->Advance(1000);
        m_window->UpdateTime();
        // The tick hands its saves to the saver thread; a second is ample.
        m_window->WaitForSaves();
    }
}

CZEVExp* TestDlgMainTick::Running(int slot, int runWord)
{
    if (!pZEVExp[slot])
        CZEVExp::PutInSlot(slot, new CZEVExp(slot));
    CZEVExp* t = pZEVExp[slot];
    t->m_SetInit.m_strProject = QStringLiteral("P1");
    t->m_SetInit.m_strPile = QStringLiteral("Z%1").arg(slot + 1);
    t->m_ThreadStates.m_nRunState = runWord;
    {
        Data_Struct d;
        d.fKongZai = 100;
        d.fWeiYi[0] = 1.25f;
        QMutexLocker lock(&t->m_DataMutex);
        t->m_Data.m_vecData.append(d);
        t->m_Data.m_vecData.append(d);
    }
    return t;
}

void TestDlgMainTick::save_every120Ticks_backupEvery457()
{
    Build();
    CZEVExp* running = Running(0, 290);
    CZEVExp* paused = Running(2, 291);
    CZEVExp* stopped = Running(1, 288);
    const QString file0 = running->GetFilePath(false, false);
    const QString bak0 = running->GetFilePath(true, false);
    const QString file2 = paused->GetFilePath(false, false);
    const QString file1 = stopped->GetFilePath(false, false);

    Ticks(119);
    QVERIFY(!QFile::exists(file0));
    Ticks(1);
    QVERIFY(QFile::exists(file0));
    QVERIFY(QFile::exists(file2)); // a paused test is saved like a running one
    QVERIFY(!QFile::exists(file1));
    QVERIFY(!QFile::exists(bak0));
    {
        CZEVExp back(1);
        QCOMPARE(back.OpenFile(file0, true), 0);
        QCOMPARE(back.m_SetInit.m_strPile, QStringLiteral("Z1"));
        QCOMPARE(back.m_Data.m_vecData.size(), 2);
        QCOMPARE(back.m_Data.m_vecData[0].fWeiYi[0], 1.25f);
    }
    QVERIFY(QFile::remove(file0));
    Ticks(119);
    QVERIFY(!QFile::exists(file0));
    Ticks(1); // tick 240
    QVERIFY(QFile::exists(file0));

    Ticks(456 - 240);
    QVERIFY(!QFile::exists(bak0));
    Ticks(1); // tick 457
    QVERIFY(QFile::exists(bak0));
    QVERIFY(QFile::exists(paused->GetFilePath(true, false)));
    {
        CZEVExp back(1);
        QCOMPARE(back.OpenFile(file0, false), 0); // the backup copy
        QCOMPARE(back.m_SetInit.m_strPile, QStringLiteral("Z1"));
    }
    // The counters started again at 457: the next backup is 457 ticks on.
    QVERIFY(QFile::remove(bak0));
    Ticks(456);
    QVERIFY(!QFile::exists(bak0));
    Ticks(1);
    QVERIFY(QFile::exists(bak0));
}

void TestDlgMainTick::recoverFile_onlyWithItsSwitch_data()
{
    QTest::addColumn<bool>("autoRecover");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
}

void TestDlgMainTick::recoverFile_onlyWithItsSwitch()
{
    QFETCH(bool, autoRecover);
    Build();
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = autoRecover;
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);
    QVERIFY(!QFile::exists(recover));
    Ticks(120);
    QCOMPARE(QFile::exists(recover), autoRecover);
    if (autoRecover) {
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(false), 1);
        QCOMPARE(gCtrlInfo.m_vecRecover[0].m_strPath, t->GetFilePath(false, false));
    }
}

void TestDlgMainTick::viewingMode_savesNothing()
{
    Build(CDlgMain::MODE_VIEWING);
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = true;
    QLabel* info = m_window->findChild<QLabel*>("lbBasicInfo");
    const QString before = info->text();
    CDlgMainFlags::SettlementOverLimit(t->m_ExpParaTmp) = true;
    Ticks(130);
    QVERIFY(!QFile::exists(t->GetFilePath(false, false)));
    QVERIFY(!QFile::exists(gCtrlInfo.GetRecoverFilePath(0)));
    QCOMPARE(info->text(), before);
    QVERIFY(!m_player.IsPending());
    // The clock goes on.
    QCOMPARE(m_window->findChild<QPushButton*>("btnTime")->text(),
             ZevNow().toString(QStringLiteral("yyyyMMdd\nhh:mm:ss")));
}

void TestDlgMainTick::permissionHold_data()
{
    QTest::addColumn<bool>("serviceSwitch");
    QTest::addColumn<int>("heldTicks");
    QTest::addColumn<QString>("typed"); // empty: the keypad is cancelled
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("no service switch") << false << 5 << "907318" << false << QStringList();
    QTest::newRow("released on tick 2") << true << 2 << "907318" << false << QStringList();
    QTest::newRow("right password") << true << 3 << "907318" << true
                                    << QStringList{"CDlgKeyChar", "CDlgMsgBox"};
    QTest::newRow("right password, blanks")
        << true << 3 << " 907318 " << true << QStringList{"CDlgKeyChar", "CDlgMsgBox"};
    QTest::newRow("held on, toggles once")
        << true << 8 << "907318" << true << QStringList{"CDlgKeyChar", "CDlgMsgBox"};
    QTest::newRow("wrong password") << true << 3 << "123456" << false
                                    << QStringList{"CDlgKeyChar", "CDlgMsgBox"};
    QTest::newRow("keypad cancelled") << true << 3 << "" << false << QStringList{"CDlgKeyChar"};
}

void TestDlgMainTick::permissionHold()
{
    QFETCH(bool, serviceSwitch);
    QFETCH(int, heldTicks);
    QFETCH(QString, typed);
    QFETCH(bool, granted);
    QFETCH(QStringList, dialogs);
    Build();
    gbAllowSet = serviceSwitch;
    CZEVExp* t = pZEVExp[0];
    const int logRows = t->m_Data.m_vecLog.size();

    CModalAnswerer answers;
    if (typed.isEmpty()) {
        answers.PushReject();
    } else {
        answers.PushText(typed);
        answers.PushAccept();
    }
    m_window->on_btnTime_pressed();
    Ticks(heldTicks);
    m_window->on_btnTime_released();
    Ticks(1);

    QCOMPARE(gbAllow, granted);
    QCOMPARE(gCtrlInfo.m_bAllowShown, granted);
    QCOMPARE(m_window->findChild<CMyTable*>("tbTableData")->m_bDoubleClick, granted);
    QStringList seen;
    for (const CModalRecord& r : answers.Seen())
        seen << r.strClass;
    QCOMPARE(seen, dialogs);
    if (granted) {
        QCOMPARE(answers.Seen()[1].strText, QStringLiteral("已打开"));
        QCOMPARE(t->m_Data.m_vecLog.size(), logRows + 1);
        const Log_Struct& row = t->m_Data.m_vecLog.last();
        QCOMPARE(row.nType, 5);
        QCOMPARE(row.strText, QStringLiteral("QX打开"));
        QCOMPARE(row.fOld, 0.0f);
        QCOMPARE(row.fNew, 1.0f);
    } else {
        QCOMPARE(t->m_Data.m_vecLog.size(), logRows);
    }
    if (dialogs.size() == 2 && !granted)
        QCOMPARE(answers.Seen()[1].strText, QStringLiteral("密码输入不正确！"));
}

void TestDlgMainTick::permission_closedByASecondHold_withoutPassword()
{
    Build();
    gbDebug = true;
    QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Change(QStringLiteral("abc123")));
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("907318")); // the factory value no longer opens it
    answers.PushAccept();
    m_window->on_btnLock_pressed();
    Ticks(3);
    m_window->on_btnLock_released();
    QVERIFY(!gbAllow);
    answers.PushText(QStringLiteral("abc123"));
    answers.PushAccept();
    m_window->on_btnLock_pressed();
    Ticks(3);
    m_window->on_btnLock_released();
    QVERIFY(gbAllow);

    answers.PushAccept();
    m_window->on_btnTime_pressed();
    Ticks(3);
    m_window->on_btnTime_released();
    QVERIFY(!gbAllow);
    QCOMPARE(answers.Seen().size(), 5);
    QCOMPARE(answers.Seen()[4].strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(answers.Seen()[4].strText, QStringLiteral("已关闭"));
    const Log_Struct& row = pZEVExp[0]->m_Data.m_vecLog.last();
    QCOMPARE(row.strText, QStringLiteral("QX关闭"));
    QCOMPARE(row.fOld, 1.0f);
    QCOMPARE(row.fNew, 0.0f);
    QVERIFY(!m_window->findChild<CMyTable*>("tbTableData")->m_bDoubleClick);
}

void TestDlgMainTick::permission_lapsesOnThe600thTick()
{
    Build();
    gbAllowSet = true;
    QCOMPARE(giShutTime, 10);
    CModalAnswerer answers;
    answers.PushText(QStringLiteral("907318"));
    answers.PushAccept();
    m_window->on_btnTime_pressed();
    Ticks(3); // the third tick grants, and counts as the first
    m_window->on_btnTime_released();
    QVERIFY(gbAllow);
    const int logRows = pZEVExp[0]->m_Data.m_vecLog.size();
    Ticks(598);
    QVERIFY(gbAllow);
    Ticks(1);
    QVERIFY(!gbAllow);
    QVERIFY(!m_window->findChild<CMyTable*>("tbTableData")->m_bDoubleClick);
    QCOMPARE(answers.Seen().size(), 2); // silently
    QCOMPARE(pZEVExp[0]->m_Data.m_vecLog.size(), logRows);
}

void TestDlgMainTick::backlight_idle_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<bool>("noScreenSave");
    QTest::addColumn<bool>("dark");
    QTest::newRow("power saving") << true << false << true;
    QTest::newRow("power saving off") << false << false << false;
    QTest::newRow("wizard open") << true << true << false;
}

void TestDlgMainTick::backlight_idle()
{
    QFETCH(bool, saving);
    QFETCH(bool, noScreenSave);
    QFETCH(bool, dark);
    Build();
    CZEVExp* t = pZEVExp[0];
    t->m_SetBasic.m_bShengDian = saving;
    t->m_SetBasic.m_nIdleTime = 20;
    m_window->m_bNoScreenSave = noScreenSave;
    gCtrlInfo.m_iLight = 6;

    QCursor::setPos(100, 120);
    QCOMPARE(QCursor::pos(), QPoint(100, 120));
    Ticks(1); // the pointer moved: active, counting from here
    QVERIFY(gbUserContorl);
    QVERIFY(giCurLight != 0);
    Ticks(9);
    QVERIFY(gbUserContorl);
    Ticks(1); // the tenth idle tick
    QVERIFY(!gbUserContorl);
    Ticks(9);
    QVERIFY(giCurLight != 0);
    Ticks(1); // the twentieth idle tick
    QCOMPARE(giCurLight == 0, dark);
    Ticks(30);
    QCOMPARE(giCurLight == 0, dark);

    // A touch on the same spot is no movement; only one elsewhere wakes it.
    QCursor::setPos(100, 120);
    Ticks(1);
    QCOMPARE(giCurLight == 0, dark);
    QCursor::setPos(300, 200);
    Ticks(1);
    QCOMPARE(giCurLight, 7);
    QVERIFY(gbUserContorl);
}

void TestDlgMainTick::alarms_inTheirOrder()
{
    Build();
    Running(2);
    CZEVExp* t = pZEVExp[2];
    CExpParaTmp& f = t->m_ExpParaTmp;
    using namespace CDlgMainFlags;
    t->m_ExpPara.m_bProtect = true;
    // The standing alarms, each heard in turn as the ones before it go.
    std::atomic<bool>* flags[] = {&PressureOverLimit(f),   &GaugeResetWarning(f),   &PressureLow(f),
                                  &SettlementUneven(f),    &SettlementOverLimit(f), &StageEndQuestion(f),
                                  &ManualUnloadingBeep(f), &UnloadPromptBeep(f),    &SensorBeep(f)};
    const int kinds[] = {4, 5, 2, 1, 0, 101, 101, 101, 101};
    const int counts[] = {3, 3, 3, 3, 3, 3, 3, 3, 1};
    for (std::atomic<bool>* b : flags)
        *b = true;
    for (int k = 0; k < 9; ++k) {
        Ticks(1);
        QVERIFY2(m_player.IsPending(), qPrintable(QString::number(k)));
        QCOMPARE(m_player.m_nTest, 2);
        QCOMPARE(m_player.m_nKind, kinds[k]);
        QCOMPARE(m_player.m_nCount, counts[k]);
        m_player.m_bPending = false;
        // Standing: still set after its tick.
        QVERIFY(*flags[k]);
        *flags[k] = false;
    }
    Ticks(1);
    QVERIFY(!m_player.IsPending());

    // The one-shot requests are asked once and gone after their tick, heard
    // or not; the record beep comes before the stage change, both before the
    // sensor beep.
    RecordBeep(f) = true;
    StageChange(f) = true;
    SensorBeep(f) = true;
    Ticks(1);
    QCOMPARE(m_player.m_nKind, 101);
    QCOMPARE(m_player.m_nCount, 1);
    QVERIFY(!RecordBeep(f));
    QVERIFY(!StageChange(f));
    QVERIFY(SensorBeep(f));
    m_player.m_bPending = false;
    SensorBeep(f) = false;
    StageChange(f) = true;
    Ticks(1);
    QCOMPARE(m_player.m_nKind, 103);
    QCOMPARE(m_player.m_nCount, 1);
    m_player.m_bPending = false;
    // A failed upload status text: one beep, once.
    f.m_bGprsAlarm = true;
    Ticks(1);
    QVERIFY(m_player.IsPending());
    QCOMPARE(m_player.m_nKind, 103);
    QCOMPARE(m_player.m_nCount, 1);
    QVERIFY(!f.m_bGprsAlarm);
    m_player.m_bPending = false;
    Ticks(1);
    QVERIFY(!m_player.IsPending());

    // A level flag asks again every tick; low pressure only with protection.
    SettlementUneven(f) = true;
    Ticks(1);
    QCOMPARE(m_player.m_nKind, 1);
    m_player.m_bPending = false;
    Ticks(1);
    QCOMPARE(m_player.m_nKind, 1);
    m_player.m_bPending = false;
    SettlementUneven(f) = false;
    t->m_ExpPara.m_bProtect = false;
    PressureLow(f) = true;
    Ticks(1);
    QVERIFY(!m_player.IsPending());
}

void TestDlgMainTick::recoveryChain_nextSlotOutsideTheList_endsTheChain()
{
    Build();
    gCtrlInfo.m_vecRecover.clear();
    gCtrlInfo.m_bAutoRecover = true;
    m_window->m_iAutoRecoverNext = 1;
    Ticks(1);
    QCOMPARE(m_window->m_iAutoRecoverNext, -1);
    QVERIFY(!gCtrlInfo.m_bAutoRecover);
    // Without the flag a pending index waits.
    m_window->m_iAutoRecoverNext = 1;
    Ticks(1);
    QCOMPARE(m_window->m_iAutoRecoverNext, 1);
}

QTEST_MAIN(TestDlgMainTick)
#include "tst_dlgmain_tick.moc"

void TestDlgMainTick::AddReadings(CZEVExp* t, int n)
{
    Data_Struct d;
    d.fKongZai = 200;
    d.fWeiYi[0] = 2.5f;
    QMutexLocker lock(&t->m_DataMutex);
    for (int k = 0; k < n; ++k)
        t->m_Data.m_vecData.append(d);
}

int TestDlgMainTick::ReadingsIn(const QString& path, bool main)
{
    CZEVExp back(1);
    if (back.OpenFile(path, main) != 0)
        return -1;
    return back.m_Data.m_vecData.size();
}

void TestDlgMainTick::refusedSaves_warnOncePerStreak_nextSaveTried()
{
    Build();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = true;
    const QString file = t->GetFilePath(false, false);
    Ticks(120);
    QCOMPARE(ReadingsIn(file), 2);

    // A file where the project's folder was (this holds for root too): the
    // folder itself goes aside with the save in it.
    const QString folder = QFileInfo(file).absolutePath();
    const QString aside = folder + QStringLiteral(".aside");
    QVERIFY(QDir().rename(folder, aside));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    AddReadings(t, 1);
    m_player.m_bPending = false;
    Ticks(121); // the save at 240 fails
    QVERIFY(t->m_pSaveOutcome->failed);
    QVERIFY(m_player.IsPending());
    QCOMPARE(m_player.m_nTest, 0);
    QCOMPARE(m_player.m_nKind, 101);
    QCOMPARE(m_player.m_nCount, 3);
    QCoreApplication::processEvents();
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().at(0).strClass, QStringLiteral("CDlgMsgBox"));
    QVERIFY(answers.Seen().at(0).strText.contains(QStringLiteral("Z1")));
    QVERIFY(answers.Seen().at(0).strText.contains(QStringLiteral("无法写入")));
    // The save before stays whole.
    QCOMPARE(ReadingsIn(aside + QStringLiteral("/PileZ1.org")), 2);

    // The next save is tried and fails again: the same streak, told once.
    m_player.m_bPending = false;
    Ticks(120); // 361
    QVERIFY(t->m_pSaveOutcome->failed);
    QCoreApplication::processEvents();
    QVERIFY(!m_player.IsPending());
    QCOMPARE(answers.Seen().size(), 1);

    // The folder back: the next save goes through, and nothing more is said.
    QVERIFY(QFile::remove(folder));
    QVERIFY(QDir().rename(aside, folder));
    Ticks(119); // 480
    QVERIFY(!t->m_pSaveOutcome->failed);
    QCOMPARE(ReadingsIn(file), 3);
    Ticks(1);
    QCoreApplication::processEvents();
    QVERIFY(!m_player.IsPending());
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(gCtrlInfo.OpenAllRecoverFile(false), 1);
    QCOMPARE(gCtrlInfo.m_vecRecover[0].m_strPath, file);
}

void TestDlgMainTick::refusedFinalSave_endKeepsBackupAndRecoverFile()
{
    Build();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = true;
    AddReadings(t, 3000); // about 250 kB
    const QString file = t->GetFilePath(false, false);
    const QString bak = t->GetFilePath(true, false);
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);
    Ticks(457);
    QCOMPARE(ReadingsIn(file), 3002);
    QCOMPARE(ReadingsIn(file, false), 3002);
    QVERIFY(QFile::exists(recover));

    // A disk that takes no more than 64 kB in a file, for root as well:
    // the final save cannot be written.
    AddReadings(t, 1);
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    m_window->EndShownTest();
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QVERIFY(t->m_pSaveOutcome->failed);
    QCOMPARE(m_window->UnsavedReadings(0), 1); // the one the full disk refused
    QCOMPARE(ReadingsIn(file), 3002);
    QCOMPARE(ReadingsIn(file, false), 3002);
    QVERIFY(QFile::exists(recover));
    m_window->SetBtnStates(); // the closed test's form, again
    QVERIFY(QFile::exists(recover));
    QCoreApplication::processEvents();
    bool told = false;
    for (const CModalRecord& r : answers.Seen())
        told = told ||
               (r.strText.contains(QStringLiteral("无法写入")) && r.strText.contains(QStringLiteral("备份")));
    QVERIFY(told);
}

CZEVExp* TestDlgMainTick::EndRefused(QString* aside)
{
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = true;
    AddReadings(t, 30);
    const QString file = t->GetFilePath(false, false);
    Ticks(457);
    if (ReadingsIn(file) != 32 || ReadingsIn(file, false) != 32 ||
        !QFile::exists(gCtrlInfo.GetRecoverFilePath(0)))
        return nullptr;
    // A file where the project's folder was (this holds for root too).
    const QString folder = QFileInfo(file).absolutePath();
    *aside = folder + QStringLiteral(".aside");
    QFile blocker(folder);
    if (!QDir().rename(folder, *aside) || !blocker.open(QIODevice::WriteOnly))
        return nullptr;
    blocker.close();
    AddReadings(t, 6);
    m_window->EndShownTest();
    return t;
}

bool TestDlgMainTick::PutFolderBack(const QString& file, const QString& aside)
{
    const QString folder = QFileInfo(file).absolutePath();
    return QFile::remove(folder) && QDir().rename(aside, folder);
}

void TestDlgMainTick::refusedFinalSave_triedAgain_endsOnceWritten()
{
    Build();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QString aside;
    CZEVExp* t = EndRefused(&aside);
    QVERIFY(t);
    const QString file = t->GetFilePath(false, false);
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    QVERIFY(m_window->EndUnsaved(0));
    QCOMPARE(m_window->UnsavedReadings(0), 38);
    QVERIFY(t->m_strExpState.contains(QStringLiteral("读数未保存")));

    // Still refused: tried at the save tick, the old file, backup and
    // recover file stay, and the failure is not told again.
    Ticks(120);
    QCoreApplication::processEvents();
    QVERIFY(m_window->EndUnsaved(0));
    QCOMPARE(ReadingsIn(aside + QStringLiteral("/PileZ1.org")), 32);
    QCOMPARE(ReadingsIn(aside + QStringLiteral("/PileZ1.org"), false), 32);
    QVERIFY(QFile::exists(recover));

    // The folder back: the next save tick writes every reading and the test
    // ends as usual, with no new start.
    QVERIFY(PutFolderBack(file, aside));
    QCOMPARE(m_window->UnsavedReadings(0), 6);
    Ticks(120);
    QCoreApplication::processEvents();
    QCOMPARE(ReadingsIn(file), 38);
    QVERIFY(!m_window->EndUnsaved(0));
    QCOMPARE(m_window->UnsavedReadings(0), 0);
    QVERIFY(!QFile::exists(t->GetFilePath(true, false)));
    QVERIFY(!QFile::exists(recover));
    QVERIFY(!t->m_strExpState.contains(QStringLiteral("读数未保存")));
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_RUN), 288);
    int told = 0;
    for (const CModalRecord& r : answers.Seen()) {
        told += r.strText.contains(QStringLiteral("无法写入")) ? 1 : 0;
        QVERIFY2(!r.strText.contains(QStringLiteral("成功")), qPrintable(r.strText));
    }
    QCOMPARE(told, 1);
    // Nothing is saved any more once it has ended.
    AddReadings(t, 1);
    Ticks(120);
    QCOMPARE(ReadingsIn(file), 38);

    // The loop's end message arriving for an unsaved end says nothing of
    // success; for a saved one it does.
    m_window->m_pEndUnsaved[0] = t->m_pSaveOutcome;
    const int seen = answers.Seen().size();
    m_window->OnMessageBox(0, QueryThread::tr("恭喜，试验已成功结束!"), 0);
    QCOMPARE(answers.Seen().size(), seen);
    m_window->m_pEndUnsaved[0].reset();
    m_window->OnMessageBox(0, QueryThread::tr("恭喜，试验已成功结束!"), 0);
    QCOMPARE(answers.Seen().size(), seen + 1);
}

void TestDlgMainTick::refusedFinalSave_leaving_asksAndKeepsBackup()
{
    Build();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QString aside;
    CZEVExp* t = nullptr;
    {
        CModalAnswerer quiet;
        quiet.SetDefault([](QDialog* d) { d->accept(); });
        t = EndRefused(&aside);
        QVERIFY(t);
        QCoreApplication::processEvents();
    }
    const QString file = t->GetFilePath(false, false);
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);
    auto* exit = m_window->findChild<QPushButton*>(QStringLiteral("btnFile"));
    QVERIFY(exit);

    // Every question on the screen, its keys touched through the window.
    CModalAnswerer answers;
    WindowInput::Use(answers);
    // Closing the ended test asks the same in place of its own question.
    answers.PushReject();
    QVERIFY(WindowInput::Press(m_window->findChild<QPushButton*>(QStringLiteral("btnConnet"))));
    QCOMPARE(answers.Seen().size(), 1);
    QVERIFY(answers.Seen()[0].strText.contains(QStringLiteral("条读数未保存")));
    QVERIFY(m_window->EndUnsaved(0));
    QCOMPARE(t->m_ThreadStates.GetState(CThreadStates::KIND_EXP), 263);

    answers.PushAccept();         // return to the start screen? yes
    answers.Push([](QDialog* d) { // readings not saved: stay
        d->grab().save(TestArtifactPath(QStringLiteral("unsaved_readings_question.png")), "PNG");
        QVERIFY(CModalAnswerer::Press(d->findChild<QPushButton*>(QStringLiteral("BtnCancle"))));
    });
    QVERIFY(WindowInput::Press(exit));
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(answers.Seen()[2].strClass, QStringLiteral("CDlgMsgQuestion"));
    // No test file is at its place while the folder is a file: none of the
    // 38 readings is on disk there.
    QVERIFY(answers.Seen()[2].strText.contains(QStringLiteral("38条读数未保存")));
    QVERIFY(answers.Seen()[2].strText.contains(QStringLiteral("Z1")));
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->result() != QDialog::Accepted);
    QVERIFY(m_window->EndUnsaved(0));
    QCOMPARE(WindowInput::ModalFault(), QString());

    // Leaving all the same: the backup and the recover file stay for the
    // next start.
    answers.PushAccept();
    answers.PushAccept();
    answers.SetDefault([](QDialog* d) { d->accept(); }); // the port-closing wait
    QVERIFY(WindowInput::Press(exit));
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(answers.Seen()[4].strText.contains(QStringLiteral("38条读数未保存")));
    QVERIFY(QFile::exists(recover));
    QVERIFY(PutFolderBack(file, aside));
    QCOMPARE(ReadingsIn(file), 32);
    QCOMPARE(ReadingsIn(file, false), 32);
    QCOMPARE(gCtrlInfo.OpenAllRecoverFile(false), 1);
    QCOMPARE(gCtrlInfo.m_vecRecover[0].m_strPath, file);
}

void TestDlgMainTick::saveUnderWay_waitedFor_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("leaving the window") << "leave";
    QTest::newRow("ending the test") << "end";
    QTest::newRow("the program's end") << "program end";
}

void TestDlgMainTick::saveUnderWay_waitedFor()
{
    QFETCH(QString, how);
    Build();
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    CZEVExp* t = Running(0);
    t->m_SetBasic.m_bAutoRecover = true;
    AddReadings(t, 500);
    const QString file = t->GetFilePath(false, false);
    const QString recover = gCtrlInfo.GetRecoverFilePath(0);

    // The tick's save is held in the saver just before its file replaces
    // the old one, until a helper lets it go a while later.
    QSemaphore held;
    QSemaphore go;
    std::atomic<bool> holding{true};
    CAtomicWrite::SetBeforeRename([&](const QString& path) {
        if (path == file && holding.exchange(false)) {
            held.release();
            go.acquire();
        }
    });
    for (int k = 0; k < 120; ++k) {
        m_clock->Advance(1000);
        m_window->UpdateTime();
    }
    QVERIFY(held.tryAcquire(1, 60 * 1000));
    QVERIFY(!QFile::exists(file));
    std::atomic<bool> letGo{false};
    std::thread helper([&] {
        QThread::msleep(200);
        letGo = true;
        go.release();
    });

    int expected = 502;
    if (how == QLatin1String("leave")) {
        t->m_ThreadStates.m_nRunState = 288; // leaving is refused while a test runs
        m_window->on_btnFile_clicked();
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
    } else if (how == QLatin1String("end")) {
        AddReadings(t, 1); // the end's own save holds it
        expected = 503;
        m_window->EndShownTest();
    } else {
        m_window.reset();
    }
    const bool waited = letGo;
    const int readings = ReadingsIn(file);
    const bool recoverThere = QFile::exists(recover);
    helper.join();
    CAtomicWrite::SetBeforeRename(nullptr);
    QVERIFY(waited);
    QCOMPARE(readings, expected);
    QCOMPARE(recoverThere, how != QLatin1String("end")); // an ended test has none
    QStringList left = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
    QCOMPARE(left, QStringList() << QStringLiteral("PileZ1.org")); // no temporary file
}
