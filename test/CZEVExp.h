#pragma once

#include "CData.h"
#include "CExpPara.h"
#include "CExpParaTmp.h"
#include "CInspection.h"
#include "CSetBasic.h"
#include "CSetBeep.h"
#include "CSetData.h"
#include "CSetDisplay.h"
#include "CSetGPRS.h"
#include "CSetInit.h"
#include "CSetPeg.h"
#include "CSetSensor.h"
#include "CThreadStates.h"
#include "Data_Struct.h"
#include "sTSAddress.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class CAcqLoop;
class GPRSWorkThread;
class QueryThread;

// The readings and the log of a test, copied under its data lock and shared
// with the test's own until the acquisition thread next changes them. That
// thread changes them in place once it sees them unshared, and Qt's look at
// the share count orders nothing: so a copy is let go only after the same
// lock has been taken and let go, which it keeps alive (a save may end after
// its test is gone).
class CSharedRecords
{
public:
    CSharedRecords() = default;
    CSharedRecords(std::shared_ptr<QMutex> lock, const QVector<Data_Struct>& readings,
                   const QVector<Log_Struct>& log);
    CSharedRecords(const CSharedRecords& other);
    CSharedRecords(CSharedRecords&& other) noexcept;
    CSharedRecords& operator=(const CSharedRecords& other);
    CSharedRecords& operator=(CSharedRecords&& other) noexcept;
    ~CSharedRecords() { Release(); }

    const QVector<Data_Struct>& Readings() const { return m_readings; }
    const QVector<Log_Struct>& Log() const { return m_log; }

private:
    void Release();

    std::shared_ptr<QMutex> m_lock;
    QVector<Data_Struct> m_readings;
    QVector<Log_Struct> m_log;
};

// What one test file is made of, copied at one moment (the readings and
// the log under the data lock), so that the bytes can be built and written
// in another thread while the test goes on. order is the write order of
// the copy (CAtomicWrite::NextOrder).
struct CTestFileImage
{
    QByteArray head;
    CSetInit in;
    CSetGPRS gprs;
    float yaLiZero = 0;
    CSetPeg peg;
    CSetData data;
    CSetSensor sensor;
    CExpPara para;
    int upData = -1;
    int upLog = -1;
    bool jiLiang = false; // the metrology switch
    CSharedRecords records;
    quint64 order = 0;
};

// The outcome of a test's last saves, shared with the saves under way so
// that one ending after its test is gone touches nothing freed. failed: the
// last write of the test file (or a backup since) failed; reported: the
// window has told the operator of this failing streak (GUI thread only).
struct CSaveOutcome
{
    std::atomic<bool> failed{false};
    bool reported = false;
    const quint64 id;
    explicit CSaveOutcome(quint64 n) : id(n) {}
};

// One static-load test: its settings records, working state, state hub, data
// store with its data lock, inspection order, upload address book and its
// acquisition and upload threads. Up to three exist at once, one per slot of
// pZEVExp. The creator loads the per-test settings and then puts the test in
// its slot (PutInSlot); the constructor does neither.
//
// Other layers add their operations of the test object (settings file, test
// file, bus exchanges, upload packets) in their own source files.
//
// The acquisition and upload threads are built above the test model: their
// layers register how a test makes (attach) and deletes (detach) its thread,
// and each registers itself in every program that links it. A test made
// where a layer is not linked goes without that thread.
class CZEVExp
{
public:
    enum
    {
        CHANNELS = 16
    };

    struct ThreadHooks
    {
        void (*attach)(CZEVExp*);
        void (*detach)(CZEVExp*);
    };
    static void SetAcquisitionHooks(ThreadHooks hooks, CAcqLoop* (*loopOf)(QueryThread*));
    static void SetUploadHooks(ThreadHooks hooks);
    // m_pQueryThread as the layers below acquisition see it; null without one.
    CAcqLoop* AcqLoop() const;

    explicit CZEVExp(int slot);
    ~CZEVExp();

    // The operations below that touch m_Data take m_DataMutex themselves
    // (SetDefault, GetRecoverBasev, fnAddDataBoth, fnAddLog, fnEndDataBoth);
    // the lock is not recursive, so never call them while holding it.

    // Resets the run-time state; the settings records stay, except the alarm
    // sound values.
    void SetDefault();

    // The pile number, copied under m_DataMutex: the upload thread renames the
    // pile when a platform refuses the number, while the screens show it.
    QString PileNumber();

    // ---- the slots and the alarm sounds, shared with the warning player ----
    // The warning player's thread looks a slot up and reads the alarm sounds
    // of the test in it while the GUI thread puts tests in, takes them out and
    // deletes them, and edits their sounds. One lock orders the two sides: a
    // test goes into its slot with its sounds loaded and leaves it before it
    // is deleted, m_SetBeep of a test that may be in a slot changes only
    // through SetSounds, and the player takes a copy (CopySlotSounds) and
    // never touches the test afterwards. The GUI thread, the only writer,
    // reads both without the lock. The lock is taken last and held for a copy
    // only: never call out while holding it.

    // Puts test (null: frees the slot) in slot 0-2; returns what was there,
    // which the caller deletes or keeps.
    static CZEVExp* PutInSlot(int slot, CZEVExp* test);
    static CZEVExp* TakeFromSlot(int slot) { return PutInSlot(slot, nullptr); }
    // The sounds of the test in the slot; false (sounds untouched) for a free
    // slot or a slot outside 0-2.
    static bool CopySlotSounds(int slot, CSetBeep& sounds);
    // Replaces m_SetBeep as a whole.
    void SetSounds(const CSetBeep& sounds);

    // Gauge groups, see CData::ExtractData.
    int JudgeSensorUp(int& groupOne, int& groupZero);
    int JudgeSensorUp();
    int JudgeSenSorTop(int& count);
    int JudgeCycle();
    int IsHideZero();

    // Oil pressure (MPa) for a load (kN) through the jack conversion.
    float GetYouYa(float load);
    // Restores base and reference values after a recovery or link restoration;
    // both arrays have 16 entries. 0 when the store holds no reading.
    int GetRecoverBasev(const bool* enabled, float* base);

    // Adds a reading under the data lock and rebuilds every table. bExist is
    // passed on, not read. Always 1.
    int fnAddDataBoth(bool* bExist, Data_Struct reading, bool record);
    // Appends a log entry stamped with the clock's time, unless its text
    // repeats the last entry's. Always 1.
    int fnAddLog(int kind, QString text, float oldValue = 0, float newValue = 0);
    int fnEndDataBoth();
    // Removes the backup file for good (its folder synced): 1 when it is
    // gone or was not there, 0 when that is not sure.
    int DeleteBakFile();
    // The acquisition loop's coefficient check; it never fails.
    int fnCheckXishu(int channel);

    // ---- load schedule ----
    float GetNextLoad();
    float GetNextUnLoad(float cur, float step, int nSteps, int counter);
    float GetNextUnLoad();
    void NextJi(bool advance);
    void NextJiaHeZai();

public:
    int m_nID; // slot 0..2; the test number of signals, warnings and files
    // Bus node address of the test's data box; a networking's thread sets it
    // while the window shows it.
    std::atomic<unsigned char> m_byAddr;
    CSetBasic m_SetBasic;
    CSetInit m_SetInit;
    CSetPeg m_SetPeg;
    CSetData m_SetData;
    CSetSensor m_SetSensor;
    CSetBeep m_SetBeep;
    CSetGPRS m_SetGPRS;
    CExpPara m_ExpPara;
    CExpParaTmp m_ExpParaTmp;

    // Pre-loading: target load (kN, set by the pre-loading dialog), hold time
    // (min), a spare word and the summed pump top-up seconds (written by the
    // pre-loading thread, reset only by the constructor).
    float m_fYuYaLoad;
    int m_nYuYaTime;
    int m_nYuYaSpare;
    int m_nYuYaBuZaiTime;
    QDateTime m_tmYuYaStart;

    CThreadStates m_ThreadStates;
    CSetDisplay m_SetDisplay;
    QueryThread* m_pQueryThread;
    GPRSWorkThread* m_pGPRSWorkThread;
    CInspection m_Inspection;
    int m_nInspectionType; // 1 a road-section order is bound, else 0
    CData m_Data;

    // Upload bookkeeping, owned by the upload subsystem. The upload thread
    // moves the cursors and the end flag while the window and the upload
    // menus read and set them, hence atomics.
    std::atomic<int> m_nUpData; // next reading to send as a record, -1 before the project
    std::atomic<int> m_nUpLog;  // next log entry to consider, -1 before the project
    std::atomic<int>& m_nGprsRecord = m_nUpData;
    std::atomic<int>& m_nGprsLog = m_nUpLog;
    std::atomic<int> m_nGprsResume; // 0 not resumed, 1 resume decided, 2 resumed or started
    std::atomic<int> m_nGprsEnd;    // 0 no end packet, 1 send it, 2 waiting for the user
    std::atomic<bool> m_bGprsEndDone;
    bool m_bGprsResumeUp;      // resume the upload (chosen, or the test was restored)
    QString m_strGprsLastTime; // time text of the reading last sent as an update
    int m_nGprsMode;           // mode word of the upload dialogs
    int m_nGprsHeadMode;       // mode word of the packet header
    // Regional protocol state: platform 7 minute counters, platform 8 level and flags.
    int m_nP7Minutes;
    int m_nP7Base;
    int m_nP7Level;
    int m_nP8Level;
    unsigned char m_byP8Built;
    unsigned char m_byP8Sent;

    QVector<sTSAddress> m_vecTSAddress;
    int m_nTSAddress; // selected address-book entry, -1 none
    // Guards m_Data; non-recursive. Owned with the file images taken of the
    // test (CSharedRecords), which let go of their copies under it.
    std::shared_ptr<QMutex> m_pDataLock = std::make_shared<QMutex>();
    QMutex& m_DataMutex = *m_pDataLock;
    // Guards the channel flags of m_SetSensor that a networking's first
    // reading sets in the connecting thread against their readers in other
    // threads (JudgeSensorUp); taken alone, never around another lock.
    QMutex m_SensorFlagsMutex;
    // Guards the start values of m_ExpPara (channel switches, reference
    // values) that a test's thread takes from its first reading against the
    // window's copy of them into the settings file. A leaf: nothing else is
    // taken while it is held.
    QMutex m_ParaMutex;
    QString m_strExpState;
    QString m_strWarnState;
    QString m_strGPRSState;
    QString& m_strGprsInfo = m_strGPRSState;
    std::atomic<bool> m_bRecover;      // the test is under recovery
    std::atomic<bool> m_bRecoverFirst; // the resume path has not yet rebuilt its position
    bool m_bUpOption;
    std::atomic<bool> m_bUseStore; // next readings take their channels from m_fStoreValue
    float m_fStoreValue[CHANNELS];
    unsigned char m_byLastReply[200];
    int m_nLastReply;
    bool m_bSimulate;
    int m_nJiRecord; // record index within the current loading level, -1 new level
    QString m_strCapture;

private:
    CZEVExp(const CZEVExp&) = delete;
    CZEVExp& operator=(const CZEVExp&) = delete;

    // ---- settings and test files ----
public:
    // Per-test settings file "ZEVSetU" + slot + ".ini" beside the executable,
    // replaced as a whole. SaveINIFile: 1 written, 0 it could not be written
    // (the address book is saved either way). OpenINIFile(n) reads slot n, or
    // the test's own slot when n is negative: 1 read or no file, -1 another
    // settings version (the file is deleted), 0 a damaged file (nothing taken
    // from it; the file stays).
    int SaveINIFile();
    int OpenINIFile(int n);
    // Upload-server address book "TSAdress.ini" beside the executable, one
    // file for every slot. Save replaces the file as a whole: 1 written, 0
    // not. Load: 0 when the file is missing, not of this format or damaged
    // (the built-in default book is then in place and the platform stays),
    // else 1 with the selection brought into the list and reconciled with
    // the test's platform protocol number.
    int SaveTSAdressINI();
    int LoadTSAdressINI();
    // The book of the built-in entry alone, selected; 1.
    int SetAdressDefault();
    // Appends the entry, or overwrites the first entry of the same name
    // (case-sensitive) when confirmOverwrite agrees. 0 for an empty name, a
    // port outside 1-65535, an address octet outside 0-255 or a declined
    // overwrite; the selection never moves.
    int AddTSAdress(const sTSAddress& entry, const std::function<bool()>& confirmOverwrite);
    // Selects the first entry of that name and takes its platform; no such
    // entry changes nothing.
    void InitTSAdress(const QString& name);
    // Deletes the first entry of that name when confirmDelete agrees: 1
    // deleted, 0 declined or not found. The selection is left as it was
    // (every reader checks it against the list).
    int DelTSAdress(const QString& name, const std::function<bool()>& confirmDelete);
    // Position of the first entry of that name, -1.
    int FindTSAdress(const QString& name) const;

    // Test file "Pile" + pile + ".org" (or its "_Bak" copy) in the project
    // folder of the data directory; the folders are created when create is
    // set. Empty when the project or pile name is not a single path component.
    QString GetFilePath(bool bak, bool create);
    // Writes the test file; the old file is replaced only once the new one is
    // complete on disk. 0 written, -1 refused name or write failure.
    int SaveFile(QString path);
    // Also keeps m_pSaveOutcome: a test-file write sets failed to its
    // result, a failed backup write sets it.
    int SaveFile(bool bak);
    // The complete file content as written by SaveFile.
    QByteArray GetFileBytes();
    // The copy a save is made from, and the file content it gives (any
    // thread).
    CTestFileImage TakeFileImage();
    static QByteArray FileBytes(const CTestFileImage& image);
    // Records a write's result in the outcome (see SaveFile(bool)).
    static void NoteSave(CSaveOutcome& outcome, bool bak, bool ok);
    std::shared_ptr<CSaveOutcome> m_pSaveOutcome;
    // 0 read, -1 unreadable / not ours / damaged or short, -2 an unfinished
    // write ("BAD"), -3 refused header. bMain false reads the "_Bak" copy.
    int OpenFile(QString path, bool bMain);
    // What OpenFile would answer for the file, without touching any test:
    // 0 only when the file can be read whole. Also -1 for a file that reads
    // but holds what the program never writes (a reading's time that is no
    // time of day, a log entry of zero bytes): damage of the medium, where a
    // whole backup is the better copy. readings, when given, gets the file's
    // reading count (0 unless whole).
    static int CheckFile(QString path, bool bMain, int* readings = nullptr);
    // The "_Bak" copy's path of a test file's path.
    static QString BackupPath(const QString& path);
    // ---- end settings and test files ----

    // ---- bus exchanges ----
public:
    // Every exchange with the test's data box and control box takes the
    // document's bus lock for its whole length, sends one request on
    // myDataCom and accepts only frames from this test's node (m_byAddr) of
    // the kind it asked for; any other frame counts as no answer. Results:
    // 0 done, -1 failed (warning 3 where said).
    //
    // Full reading: presence (16), displacements after the plausibility
    // filter (16), raw (16), load (kN), pressure (MPa), AD; two tries.
    int myCombo(bool* presence, float* displacements, float* raw, float& load, float& pressure, int& AD,
                bool filter, bool spare, bool alarm);
    // Quick pressure read.
    int myCombo(float& load, float& pressure, int& AD, bool spare1, bool spare2);
    // Sensor presence read (no warning).
    int myCombo(bool* presence);
    // The two AD points of the box's pressure input.
    int myComboAD(int& upper, int& lower);
    // Control parameters for a load target (kN); two tries when the first
    // gets no frame.
    int myComboInit(float target, bool roundUp);
    // myComboInit(current level load, true).
    int myCombo();
    // Channel configuration (the coefficient does not reach the frame).
    int myComboSensorSet(bool* useFlags, float coefficient);
    // The control parameters' use flags, up to three times.
    int myComboSensorSet();
    // Re-sends the box's initial settings (control parameters, channels).
    int SendInit();
    // Control-box command: 3 load, 4 unload, 5 stop, 16 follow-up; command
    // 3 with skip set sends nothing.
    int fnZuhe(int command, bool skip);
    // Kept for the acquisition loop: flag := false, 0, no exchange.
    int myCombo(bool& flag);
    // Link bookkeeping after a failed or a restored exchange.
    int ComLinkErr(bool failed, bool restarted);
    // Battery signal of the state hub on a critical or low box battery; 1.
    int UpdateBattery();
    // Reading post-processing in place: presence narrowed to the channels in
    // use and present, values turned into settlements; always 1.
    int myhandledata(bool* presence, float* values, float& spare, bool updatePresence, bool spare2,
                     bool spare3);

    // Settlement rounded toward zero to 0.001 mm (decimals 3) or 0.01 mm.
    static float RoundSettlement(float value, int decimals);
    // The control-parameter rounding: +0.5 and truncate (up), -0.5 and
    // truncate (down); values far outside the int range are held first.
    static int RoundInit(double value, bool up);

    // Displacements of the last good full reading, the source of the
    // link-loss snapshot.
    float m_fLastWeiYi[CHANNELS] = {};

private:
    // The passes of myhandledata: presence against the switched-on channels,
    // settlements per channel, the gauges' reset and travel notices, and the
    // small step back from the last record.
    void HandlePresence(bool* presence);
    void HandleSettlements(const bool* presence, float* values);
    void HandleAdjustments(int shown);
    void HandleSmallBack(const bool* presence, float* values, int shown);

    // One request under the bus lock already held: send with reply, the
    // node's acknowledgement, and for expectKind > 0 the data reply.
    // 1 done (reply in rx, length in len), 0 a frame that was not the one
    // expected, -1 no frame at all (the line is down), -2 acknowledged but
    // the data reply did not come (a failed exchange, not a link error).
    // Called under the bus lock; the replies are captured into m_strCapture.
    int BusRequest(unsigned char* tx, int n, int expectKind, unsigned char* rx, int& len);
    // Only the node's own acknowledgement reaches the restart and battery
    // bookkeeping. true when rx is it.
    bool BusAck(const unsigned char* rx, int len);
    // A frame of that kind from this test's node.
    bool BusReply(const unsigned char* rx, int len, int kind) const;
    void BusLog(const QString& text);
    void BusCaptureRequest(const unsigned char* tx, int n);
    void BusCaptureReply();
    void BusWarning();
    void BusPause();
    void BusFlush();
    // After a request that gave no usable answer (got from BusRequest): a
    // wrong frame (0) waits the retry pause and drains first; then drains.
    void BusDrainAfter(int got);
    // Pressure plausibility shared by the full and the quick reading.
    void CheckPressure(float& pressure, float& load, const unsigned char* reply, int len);
    // Channel plausibility of the full reading.
    void CheckChannels(const bool* presence, float* displacements, bool filter, const unsigned char* reply,
                       int len);
    // ---- end bus exchanges ----
};

// The three test slots; a null entry is a free slot.
extern CZEVExp* pZEVExp[3];
