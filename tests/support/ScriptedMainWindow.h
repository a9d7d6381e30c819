#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class CZEVExp;

// A stand-in for the main acquisition window in tests: it lives in the test's
// main thread, receives the signals of a test's QueryThread and CThreadStates
// as queued calls (the same wiring as the real window), answers them by a
// script, drives the tests through the same flags and words as the window's
// buttons, and plays the one-second tick.
//
// The answers are not given inside the slots: a slot notes the answer, due
// m_script.answerDelayMs of clock time later, and RunDue() (called by the
// harness on every step of the main thread) carries out what is due. So a
// scripted "user" can be slow, and nothing is answered while the main thread
// is not stepping.
//
// The window's side of each signal, as scripted:
//   SetEnterXieZai   xieZaiAnswer 1 automatic / 0 manual: stores the mode,
//                    logs "自动卸载!" / "手动卸载!", Continue, run word 290;
//                    -1 refuses: Finish.
//   SetMessageBox    type 1 (next-level question): with questionOk, clears
//                    the question flag, run word 290, Continue. Type 0 and 102
//                    are only noted (onManualPrompt is called for 102).
//   SetYaLiMax       Pause, run word 291, log "暂停试验"; with yaLiMaxContinue
//                    log "继续试验", clear the armed flag, Continue, 290.
//   SetPumpStates    with pumpConfirm: pump-position confirmed, Continue.
//   SetLog           log entry of kind 5.
//   SetExpState      a test word 262 is closed to 263 (no notification).
//   SetSensorLost    -1: run word 291.
class CScriptedMainWindow : public QObject
{
    Q_OBJECT

public:
    struct Script
    {
        int xieZaiAnswer = 1;        // 1 automatic, 0 manual, -1 refuse (finish)
        qint64 answerDelayMs = 0;    // clock ms before an answer is given
        bool questionOk = true;      // type-1 questions are answered with OK
        bool pumpConfirm = true;     // pump prompts are confirmed
        bool yaLiMaxContinue = true; // the over-limit question is answered yes
        bool closeEndedTests = true; // test word 262 becomes 263 on refresh
        bool userActive = false;     // gbUserContorl as the tick leaves it
        int saveEvery = 0;           // save the test file every n ticks (0 never)
    };

    explicit CScriptedMainWindow(QObject* parent = nullptr);
    ~CScriptedMainWindow() override;

    // Wires the test's thread and hub to this window (queued connections).
    void Attach(CZEVExp* exp);
    void Detach(CZEVExp* exp);

    // The window's buttons.
    void StartTest(int slot);    // Start; test word 260 (restored) or 261; run word 290
    void PauseTest(int slot);    // stop request, Pause, run word 291
    void ContinueTest(int slot); // Continue, run word 290
    void FinishTest(int slot);   // stop request, Finish

    // The one-second tick: tick flags into warnings (through onWarning),
    // gbUserContorl from the script, the periodic save.
    void Tick();
    // Carries out the answers that are due at the current clock time.
    void RunDue();
    // Clock time of the earliest answer still to give; -1 none.
    qint64 NextDue() const;

    Script m_script;
    // Where the tick's warnings go (test, type, count); none when empty.
    std::function<void(int, int, int)> onWarning;
    // Called for a type-102 notice once its answer is due (to clear a
    // prompt flag, for example).
    std::function<void(int, const QString&)> onManualPrompt;

    int m_nTicks = 0;
    int m_nShownState[3] = {-1, -1, -1}; // last status code shown per slot
    QString m_strLastMessage[3];
    int m_nQuestions = 0; // type-1 questions received
    int m_nXieZaiAsked = 0;

public slots:
    void UpdateDataToView(int id, bool b);
    void UpdateShowExpStates(int id, int code);
    void OnMessageBox(int id, QString msg, int type);
    void OnEnterXieZai(int id);
    void OnYaLiMax(int id);
    void OnLog(int id, QString key, float a, float b);
    void OnPumpStates(int id, bool isLoad);
    void UpdateExpState();
    void UpdateSensorLost(int id, int paraA, int paraB);
    void UpdateSensorAdjust(int id, int paraA);
    void UpdateBattery(int id, int para);

private:
    CZEVExp* Test(int slot) const;
    void Later(std::function<void()> fn);

    struct Due
    {
        qint64 at;
        std::function<void()> fn;
    };
    QVector<Due> m_due;
    CZEVExp* m_tests[3] = {nullptr, nullptr, nullptr};
    QVector<QMetaObject::Connection> m_connections[3];
};
