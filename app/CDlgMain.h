#pragma once

#include "CDlgProcess.h"
#include "CModalDialog.h"
#include "Data_Struct.h"
#include "QAssitantLoadCtrl.h"

#include <QDateTime>
#include <QModelIndex>
#include <QString>
#include <QVector>

#include <memory>

class CDlgSet;
class CDlgShowStates;
class CFileSaveThread;
class CZEVExp;
struct CSaveOutcome;
class QAssitantThread;
class QLabel;
class QMouseEvent;
class QThread;
class QTimer;

namespace Ui {
class CDlgMain;
}

// The main acquisition window: up to three tests in the slots of pZEVExp, one
// of them shown (gCtrlInfo.m_iCurExp), the others running and saving behind
// it. The start screen builds it on its stack and runs it modally.
//
// The class is spread over several source files, one per area:
//   CDlgMain.cpp         members, construction, wiring, teardown
//   CDlgMainLayout.cpp   layOut and InitGraph
//   CDlgMainPending.cpp  slots and operations whose behaviour is still to
//                        come, grouped by area; each area moves its bodies
//                        into a file of its own (CDlgMainTables.cpp,
//                        CDlgMainStart.cpp, ...) as it is built.
//
// Every signal of a worker thread arrives here as a queued call in the GUI
// thread and carries values only; a slot that concerns a test gets its slot
// first and must not assume the slot still holds a test.
class CDlgMain : public CModalDialog
{
    Q_OBJECT

public:
    // Window modes, fixed at construction.
    enum
    {
        MODE_ACQUISITION = 0,
        MODE_VIEWING = 1,
        MODE_METROLOGY = 2
    };

    explicit CDlgMain(int mode, QWidget* parent = nullptr);
    // Stops every thread it still finds running before it releases anything
    // (see Teardown); a thread that will not stop is never deleted.
    ~CDlgMain() override;

    void ConnectSignsalAndSlot(int slot);
    void InitExp(bool initViews);
    // Does nothing: the file manager calls it when it opens or deletes files.
    void CloseAllFile();
    void OpenFile(QString path);
    // The file OpenFile last loaded for viewing; empty until one was.
    QString m_strLastOpened;

    // The shown test, or null when its slot is empty.
    CZEVExp* ShownExp() const;
    // The test in the slot, or null (also for a slot outside 0 to 2).
    static CZEVExp* Exp(int slot);

    // How long the teardown waits for each thread to end (real ms).
    static void SetThreadWaitMs(int ms);
    static int ThreadWaitMs();
    // Tests whose thread did not stop in time when a window was destroyed
    // and that are kept until their threads end.
    static int KeptTests();

    void layOut();
    void InitGraph();

    // ---- members, in the order of the window's description ----
    int m_iMode;
    int m_iAutoRecoverNext;
    float m_fScreenHeight;
    float m_fScreenWidth;
    int m_iBtnWidth;
    int m_iBarHeight;
    QTimer* m_pTimer;
    CDlgSet* m_pDlgSet;
    CDlgShowStates* m_pDlgShowStates;
    bool m_bNoScreenSave;
    bool m_bGraphShow[5];
    QString m_strExpState[20];
    int m_iSaveTicks;
    int m_iBakTicks;
    CDlgProcess m_dlgProcess;
    int m_iCursorX;
    int m_iCursorY;
    int m_iIdleTicks;
    int m_iBatteryTicks;
    int m_iTableTab;
    int m_iGraphTab;
    bool m_bBtnHeld;
    int m_iHeldTicks;
    int m_iAllowTicks;
    bool m_bQuit;
    QLabel* m_pLbSensor[12];
    bool m_bSetupOffered;
    QDateTime m_timeNext[3];
    int m_iDetailBlank;
    int m_iTotalBlank;
    int m_iLogBlank;
    QString m_strLastGPRSInfo;
    QAssitantLoadCtrl m_assistantCtrl;
    QAssitantThread* m_pAssistantThread;
    Ui::CDlgMain* ui;
    bool m_bRestartShowStates;
    // Writes the tick's periodic saves; leaving, ending a test and the
    // window's end wait for it (CDlgMainTick.cpp).
    CFileSaveThread* m_pSaver = nullptr;
    // Every save handed to the saver is on disk (or has failed).
    void WaitForSaves();
    // An ended test whose final save the disk refused: the tick tries the
    // test file again until it is written (CDlgMainUnsaved.cpp). The entry
    // holds the test's save outcome, so it names that test only.
    std::shared_ptr<CSaveOutcome> m_pEndUnsaved[3];
    QString m_strEndState[3]; // the state text the end showed
    bool EndUnsaved(int slot) const;
    // Readings of that test not in its file on disk (0 when it is settled).
    int UnsavedReadings(int slot) const;

signals:
    void MsgGPRS(int type);
    void HandleNofityInfo(int sign);

public slots:
    void on_btnLock_released();
    void on_btnLock_pressed();
    void on_btnComSLGT_clicked();
    void on_btnComQS_clicked();
    void on_btnExpAdd_clicked();
    void on_btnExp3_clicked();
    void on_btnExp2_clicked();
    void on_btnExp1_clicked();
    void OnReStartDlgShowStates();
    void UpdateChangeID(int id);
    void on_btnID_clicked();
    void UpdateGPRS();
    void UpdateMsgGPRS(int type);
    void on_btnConnet_released();
    void on_btnConnet_pressed();
    void UpdateSetDlgData();
    void on_btnNextData_clicked();
    void on_btnSLGT_released();
    void on_btnSLGT_clicked();
    void on_btnSLGQ_clicked();
    void on_btnQS_clicked();
    void on_btnLog_clicked();
    void on_btnTotal_clicked();
    void on_btnDetail_clicked();
    void on_btnTime_released();
    void on_btnTime_pressed();
    void on_tbData_doubleClicked(QModelIndex index);
    void on_tbData_clicked(QModelIndex index);
    void on_btnFinishExp_clicked();
    void on_btnPauseExp_clicked();
    void on_btnLock_clicked();
    void on_btnTiaoBiao_clicked();
    void on_btnSense_clicked();
    void on_btnNext_clicked();
    void on_btnResuseExp_clicked();
    void on_btnStart_clicked();
    void on_btnConnet_clicked();
    void on_btnDataUp_clicked();
    void onDataUpBT(int type);
    void onDataUpBT();
    void onDataUpAssistant(int type);
    void onDataUpTC(int type);
    void onDataUpTC();
    void onDataUpRQ(int type = 0);
    void on_btnSet_clicked();
    void on_btnTime_clicked();
    void on_tabWidget1_currentChanged(int index);
    void on_btnFile_clicked();
    void on_btnChange_clicked();
    void UpdateTime();
    void UpdateDataToView(int id, bool isTrue);
    void UpdateViewToData();
    void UpdateShowExpStates(int id, int i);
    void UpdateShowExpStates(int id, QString value);
    void UpdateWaring(int id, int type, bool value);
    void UpdateExpState();
    void OnEnterXieZai(int id);
    void OnMessageBox(int id, QString msg, int type);
    void UndateConnect(int id, bool value);
    // The sensing thread sends copies of its pass (presence, displacements).
    void UndateSense(bool value, QVector<bool> tempportstat, QVector<float> tempweiyi);
    void UndateGPRSInfo(int id, QString text, bool isOK);
    void UpdateSensorLost(int id, int paraA, int paraB);
    void UpdateSensorAdjust(int id, int paraA);
    void UpdateBattery(int id, int para);
    void HandleIssueTask(QString strBoltNum, int iTaskNum);
    void HandleSetWarning(int type);
    void HandleSetLinkResult(int result);
    void OnLog(int id, QString key, float v1, float v2);
    void OnYaLiMax(int id);
    void OnSetMouseClick(int row, int col, QString text);
    void UpdateDataExp();
    void OnPumpStates(int id, bool flag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Escape leaves through the window's own leaving path.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

public:
    // ---- operations of the other areas of the window ----
    // Tables (headings, status page, warning labels).
    void InitXTable();
    void InitZTable();
    void InitLogTable();
    void TBDataHeadSpan();
    void UpdateTab6();
    void UpDateInitText(bool withStates);
    // View switching.
    void UpdateShowType(int type);
    // Status panel and buttons.
    void UpdateShowView();
    void SetBtnStates();
    void UpDateDlgStates();
    void UpDateDlgStatesAll();
    void EndShownTest();
    // Starting a test.
    bool SendChannelConfiguration(CZEVExp* exp);
    bool AskYesNo(int slot, const QString& text);
    void LogStartParameters(CZEVExp* exp);
    // Events from running tests.
    void OnCurBattery(int level);
    // Gauge resetting.
    bool TiaoBiao(bool begin);
    // Networking.
    int Connect(int slot, bool wired, bool silent);
    int ConnectOK(int slot, bool recovering);
    int ConnectFaild(int slot, bool recovering);
    void AutoRecoverConnect(int slot, bool wired);
    static int LineBaud();
    void RebuildShownViews(bool rereadSettings);
    // The shown test's readings taken afresh from its record (its views
    // rebuilt when asked), then its basic information and graphs redrawn.
    void ShowExtracted(CZEVExp* exp, bool initViews);
    bool AskNextRecovery(int slot, const QString& text);
    bool MoreToRecover(int slot) const;
    // Test slots.
    void ChangeID(int slot);
    // Recovering and opening test files.
    int RecoverFile(QString path);
    void AutoRecoverFile(int slot);
    // Leaving.
    // File viewing: the file manager; 1 when it was closed with OK, 0 when it was quit.
    int OnBtnFile();
    // The separate start program the window hands over to ("/opt/DW"; empty restores it).
    static void SetStartProgram(const QString& path);
    // Clock: the commands that set the system and hardware clock to t (false: t not valid).
    static bool SetClock(const QDateTime& t);
    // Catalogue and upload.
    void UpdateDoc();
    void AutoRecoverGPRS();

private:
    // The test of the slot whose signals this window receives; null when
    // the slot is empty or out of range, so a late signal of a test that
    // has gone changes nothing.
    CZEVExp* SignalExp(int id) const;
    // Finishes every worker thread this window may find running and waits
    // for each; the tests whose threads do not end in time are handed to the
    // keeper. true when all have stopped.
    bool Teardown();
    // Deletes what only later areas build (the set-up wizard, the state panel).
    void DeleteDialogs();
    void ReleasePorts(bool threadsStopped);
    // The steps of the one-second tick (CDlgMainTick.cpp).
    void TickRecovery();
    void TickSave();
    // Tells the operator of a test whose file could not be written, once
    // per failing streak.
    void TickSaveFailures();
    // A save of the saver has ended: the upload resumption that follows it,
    // and the end of a test whose final save had been refused.
    void OnSaved(int slot, bool bak, bool ok, qulonglong outcomeId);
    // The shown test's final save was refused: keep trying (EndShownTest).
    void KeepEndUnsaved(int slot);
    // The ended test's file holds every reading now: the end as usual
    // (backup and recover file removed). false while it does not.
    bool SettleEnd(int slot);
    // Tries the unsaved ends once more, then asks, for each still unsaved,
    // whether to go all the same: false to stay.
    bool ConfirmDropUnsaved(int onlySlot = -1);
    void TickBacklight();
    void TickAlarms();
    void TickPermission();
    void TogglePermission();

public:
    // The test was unloading: the newest two readings whose loads differ by more than 0.1 fall.
    static bool WasUnloading(const QVector<Data_Struct>& readings);
};
