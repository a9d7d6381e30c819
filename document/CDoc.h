#pragma once

#include <atomic>

#include "CExp.h"
#include "CExpGuiFan.h"
#include "CExpGuiFanItem.h"
#include "CRecoverFile.h"
#include "sUpLoad_Para.h"

#include <QFileInfo>
#include <QFont>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>

class CMySock;
class CSetData;
class CZEVExp;
struct cJSON;

// Detail-table columns the document keeps options for (SENSORNUM + 15 at most).
#define ZEV_MAX_DETAILCOLS 23
// Slots of the standard-name table.
#define ZEV_GUIFAN_NAMES 50

// The program-wide settings object (one instance, gCtrlInfo, built before main).
// Every subsystem reads and writes its fields directly; the three locks serialise
// the data-box line, the upload exchanges and the debug log.
class CDoc
{
public:
    CDoc();
    ~CDoc();

    // ---- construction, defaults, fonts, version texts, paths ----
    void SetDefault();
    void SetFont();
    QString GetSoftVer();
    QString GetExePath();
    QString GetDataPath(int slot, QString name);
    bool CheckFileExist(QString path);
    // Removes a file, or a folder with everything below it (hidden entries
    // too); a link is removed itself, never what it points to. True when it
    // is gone afterwards.
    bool DeleteDirectory(QFileInfo info);

    // ---- test counts and information lines ----
    int GetIDNum();
    int GetIDRunNum();
    void SetInitBasicInfo();
    void SetCurBasicInfo(int slot);

    // ---- software, public, instrument-number and variable files ----
    QString GetSoftIniPath();
    QString GetWorkingPath();
    int SaveSoftIni();
    bool OpenSoftIni();
    QString CheckSoftIni();
    int SavePublicINIFile();
    int OpenPublicINIFile();
    // Returns 1 when the file was written, 0 when it could not be.
    int SaveYQBH(QString number);
    QString GetYQBH();
    int SaveVarFile();

    QString AddJson(QString key, bool value, bool last);
    QString AddJson(QString key, int value, bool last);
    QString AddJson(QString key, QString value, bool last);
    QString AddJson(QString key, const char* value, bool last);
    QString AddJson(QString key, double value, bool last);
    QString AddJson(QString key, float value, bool last);
    int GetJsonValue(cJSON* object, QString key, int& value);
    int GetJsonValue(cJSON* object, QString key, bool& value);
    int GetJsonValue(cJSON* object, QString key, double& value);
    int GetJsonValue(cJSON* object, QString key, float& value);
    int GetJsonValue(cJSON* object, QString key, QString& value);

    // ---- standards catalogue ----
    static void SetExpTime(int* out, int t1, int t2, int t3, int t4, int t5, int t6, int t7, int t8, int t9);
    static void SetExpPara(CExpGuiFanItem* item, float wenDown, int wenCiShu, int wenTime, int xieTime,
                           int xieLastTime, int jiTime);
    // Initial catalogue (every document builds it when constructed).
    void InitGuiFan();
    // Full catalogue; the main window's UpdateDoc() calls it on gCtrlInfo.
    void InitFullGuiFan();
    // true once the full catalogue has been built into this document.
    bool IsFullGuiFan();
    // Standards of the kind in the full catalogue (the custom one included),
    // whichever catalogue this document holds; -1 for no such kind.
    static int GetFullGuiFanNum(int kind);

    // Lookups for every thread. They work under the catalogue lock on a
    // consistent catalogue and never read outside it: a kind or standard index
    // that is not in the catalogue gives the failure value (-1, false, empty).
    int GetExpNum();
    int GetGuiFanNum(int kind);    // standards of the kind, -1 for no such kind
    int GetCustomGuiFan(int kind); // index of the kind's custom standard, -1
    bool GetExp(int kind, CExp& out);
    bool GetGuiFan(int kind, int index, CExpGuiFan& out);
    bool GetGuiFanItem(int kind, int index, int method, CExpGuiFanItem& out);
    QString GetExpName(int kind);
    QString GetGuiFanCode(int kind, int index);
    // Text of a standard-name table slot (readers recognise standards by it);
    // empty for a slot outside 0-49.
    QString GetGuiFanName(int slot);
    // First standard of the kind whose code, trimmed, equals the trimmed text; -1.
    int FindGuiFan(int kind, QString code);
    QVector<CExp> GetExpList();
    bool SetCurGuiFan(int kind, int index);

    // The custom write: a test's own schedule into its kind's custom standard,
    // item 1 when quick is non-zero, else item 0; switches, code and the other
    // item stay. Returns the custom standard's index (the plan's new m_nGuiFan),
    // -1 when the kind is not in the catalogue.
    int WriteCustomGuiFan(int kind, int quick, const int* jiaZaiTime, const int* xieZaiTime, float wenDown,
                          int wenCiShu, int wenTime, int xieTime, int xieLastTime, int jiTime);
    // The same for a test's loading plan, whose m_nGuiFan and m_bCustomGuiFan
    // then name the custom standard.
    int WriteCustomGuiFan(int kind, CSetData& plan);
    // The two rewrites of a running test on its own standard; 1 done, 0 no such standard.
    int SetGuiFanJiTime(int kind, int index, int method, int jiTime);
    int SetGuiFanWen(int kind, int index, int method, int wenCiShu, float wenDown);

    // ---- sensor, jack and calibration files ----
    // Writers replace the file atomically and return 1 when it was written, 0 when
    // it could not be. Readers of damaged files give their failure value.
    // Sensor file (".sen"): 1 read; -1 no usable version line, a negative version,
    // or an older-format file without points; -2 not readable, version 6 or
    // above, or an empty list. The outputs change only on success.
    int SaveSensorFile(QString type, QString path, QVector<float> weiYi, QVector<float> pinLv,
                       bool direction);
    int OpenSensorFile(QString path, QVector<float>& weiYi, QVector<float>& pinLv, float& step,
                       int& direction);
    // Jack (kind 0, ".qian") or force-sensor (kind 3, ".lisen") file of six values.
    int SaveQianFile(QString path, float a, float b, float c, int n, float d, float e, int kind);
    bool OpenQianFile(QString path, float& a, float& b, float& c, int& n, float& d, float& e);
    // Calibration file of kind 0-3 (".rs", ".tp", ".yali", ".yl"); the points are
    // BiaoDing_Struct (BiaoDing_Struct.h), named with "struct" so that this header
    // needs no include of the record.
    int SaveBiaoDingFile(int kind, QString type, QString path, int rows, int columns,
                         QVector<struct BiaoDing_Struct>& points, float perValue);
    bool OpenBiaoDingFile(int kind, QString path, QVector<struct BiaoDing_Struct>& points);
    // Full path of a file in its folder beside the executable, the folder created
    // when missing; empty (refused) when name is not a single path component.
    // name is without extension; kind 0 ".qian", 3 ".lisen" for the conversion
    // files, 0-3 ".rs", ".tp", ".yali", ".yl" for calibration files.
    QString GetSensorFilePath(QString name);
    QString GetQianFilePath(QString name, int kind);
    QString GetBiaoDingFilePath(QString name, int kind);
    // ---- end sensor, jack and calibration files ----

    // ---- recover files and debug log ----
    // Recover file "Recover" + slot + ".ini" beside the executable: the path of
    // the test file of the test recorded in that slot. SaveRecoverFile: 1
    // written, 0 no test in the slot, a project or pile name that is not a
    // single path component, or a write failure; sync runs sync(2) afterwards.
    int SaveRecoverFile(int slot, bool sync);
    // The content of a recover file naming that test file.
    static QByteArray RecoverFileBytes(const QString& testFile);
    // Appends {path, slot} to m_vecRecover when the recorded test file exists;
    // a recover file naming a test file that is not there (the program was
    // stopped before the test's first save) recovers nothing and is deleted,
    // with a line in the debug log.
    bool OpenRecoverFile(int slot);
    void InitRecoverFile();
    // Rebuilds m_vecRecover (slots 0-2 for the three-test edition, else slot
    // 0), renumbers the files to match when asked; the number of entries.
    int OpenAllRecoverFile(bool renumber);
    // Renames recover file from over to (replacing it in one step): 0 when
    // the numbers are equal, else 1.
    int ChangeRecoverFile(int from, int to);
    int ChangeAllRecoverFile();
    // Removes the slot's recover file for good (its folder synced): 1 when
    // it is gone or was not there, 0 when that is not sure.
    int ClearRecoverFile(int slot);
    int ClearAllRecoverFile(int firstSlot);
    int ClearAllRecoverFile();
    // Per-test settings files "ZEVSetU" + slot + ".ini".
    int ClearIniFile(int slot);
    int ClearAllIniFile();
    // 3 when slot 1's settings file exists (a three-test installation), else 1.
    int Get1Or3();
    QString GetRecoverFilePath(int slot);

    // One line "[yyyy/MM/dd hh:mm:ss] " + text in GB2312 appended to the debug
    // log of a pile in "/opt/ZEV-FILE/[VKT-BREVANTO]" ("_R" for a recovered
    // test). Takes only m_mutexLog; a name that is not a single path
    // component or an unwritable folder loses the line.
    void SaveDebugInfo(QString text, QString name, bool recovered);
    QString GetDebugFilePath(QString name, bool recovered);
    // Edition probe on the newest test file of the newest project folder: 1
    // when a channel code was found, else -1 (outputs as far as found).
    int GetSoftwareVer(int& channels, int& terminalKind, int& projectKind);
    // The same on a header text (the first 40 bytes up to the first zero).
    static int GetSoftwareVerFromHeader(const QString& header, int& channels, int& terminalKind,
                                        int& projectKind);
    // The two service access codes of the current hour (see CServiceCode):
    // empty when no service key is configured. Use CheckPassword to compare.
    QString GetPasswordSet1();
    QString GetPasswordSet2();
    // true when the trimmed entry equals one of the two current codes
    // (constant-time compare); never true without a service key.
    bool CheckPassword(QString entry);
    // ---- end recover files and debug log ----

    // ---- upload exchanges ----
    // Each exchange holds m_mutexGPRS for its whole length and never handles
    // GUI events while holding it. A TCP exchange that finds no connection
    // re-joins the remembered Wi-Fi network, switches to its gateway and tries
    // once more.

    // GetInspection: the reply carried text that is not JSON.
    // SendGPRSData: a reply came that neither the relay's status frame nor the
    // platform's decoder accepts.
    enum
    {
        InspectionNotJson = -3,
        ReplyNotUnderstood = -2
    };

    // One upload packet of the test in slot through myGprsCom: 1 sent without
    // a reply wanted, 0 accepted, -1 nothing usable (no connection, busy
    // transport, no reply), -5 pile number refused, ReplyNotUnderstood, other
    // values are the terminal's or the server's codes. A reply is the relay's
    // status frame ("VKT" 10 00 ...) or else judged by the decoder of the
    // test's platform; nothing else counts as delivered.
    int SendGPRSData(unsigned char* packet, int length, int slot, bool wantReply);
    // A terminal command; reply must hold 4096 bytes. 1 a reply without status,
    // 0 accepted, -2 status 0, -5 status 0x20, another status unchanged, -1 failure.
    int SendGPRSData(unsigned char* command, int length, unsigned char* reply, int* replyLen);
    // As the command exchange, over the document's own TCP client m_pSock;
    // reply holds replySize bytes (the inspection list may be far longer than
    // a command's reply).
    int SendGPRSDataInspection(unsigned char* request, int length, unsigned char* reply, int* replyLen,
                               int replySize = 4096);
    // The current inspection orders as JSON text: 1, -1 no usable reply,
    // InspectionNotJson, or the exchange's negative result.
    int GetInspection(QString& text);
    // The judgements of the two exchanges above on the len bytes the peer
    // sent, apart from the exchange, so that they can be tried on any bytes.
    // The upload reply's verdict, as SendGPRSData returns it, for a transport
    // of linkType under sendMode and a test of the platform protocol;
    // understood is false when something came that no decoder accepts (the
    // exchange then drops its connection).
    static int JudgeUploadReply(const unsigned char* reply, int len, int linkType, int sendMode, int protocol,
                                bool& understood);
    // The inspection reply's order text: 1 with text (empty when the frame
    // declares none), -1 when the reply is no order frame, InspectionNotJson.
    static int ReadInspectionReply(const unsigned char* reply, int len, QString& text);
    // 1 when the test in slot may upload to its selected server, 0 when another
    // upload in progress uses a different one.
    int JudgeGPRSIPAndPort(int slot);
    // The low n bytes of value into buf, most significant first (n is limited
    // to the value's size).
    static void MemCpy(unsigned char* buf, int value, int n);
    static void MemCpy(unsigned char* buf, quint64 value, int n);
    static void MemCpy(unsigned char* buf, float value, int n);
    static void MemCpy(unsigned char* buf, double value, int n);
    // One position from the GPS receiver on myGpsCom: 1 stored in m_fLongitude
    // and m_fLatitude, -1 no usable frame, -2 stopped by the user, 0 a binary
    // report whose markers do not match.
    int GetGPSData();
    // ---- end upload exchanges ----

public:
    // The test shown on screen; the worker threads read it to pick their test.
    std::atomic<int> m_nCurExp;
    QVector<int> m_vecNodeID;
    QString m_strDataFolder;
    QString m_strDataPath;
    QString m_strFileExt;
    QString m_strSpare;
    QString m_strPublicIni;
    QString m_strSensorFolder;
    QString m_strQianFolder;
    QString m_strBiaoDingFolder;
    int m_nSendMode;
    // The link status values: written by the upload thread from the peer's
    // replies, read by the screens.
    std::atomic<int> m_nConnState;
    std::atomic<int> m_nPairState;
    std::atomic<int> m_nLinkState;
    std::atomic<int> m_nGpsState;
    std::atomic<int> m_nCardState;
    int m_nAssistState;
    int m_nAssistRun;
    sUpLoad_Para m_upLoadPara;
    bool m_bWifiJoined;
    bool m_bPhoneLinked;
    bool m_bPhotoMode;
    bool m_bFinishUpload;
    QString m_strServerIP;
    QString m_strServerPort;
    bool m_bShowPile;
    bool m_bShowID;
    bool m_bShowExp;
    bool m_bShowWarn;
    bool m_bShowGPRS;
    bool m_bShowKongZai;
    bool m_bShowHeZai;
    bool m_bShowYouYa;
    int m_nLight;
    CMySock* m_pSock;
    QString m_strModel;
    QString m_strSoftVer;
    QString m_strHardVer;
    QString m_strIniVer;
    QVector<CRecoverFile> m_vecRecover;
    float m_fLongitude;
    float m_fLatitude;
    QString m_strGuiFanName[ZEV_GUIFAN_NAMES];
    // Built and written in the GUI thread; other threads use the lookups above.
    QVector<CExp> m_vecExp;
    QFont m_font1;
    QFont m_font2;
    QFont m_font3;
    QFont m_font4;
    QFont m_font5;
    QFont m_font6;
    QFont m_font7;
    int m_nLayout0;
    int m_nLayout1;
    int m_nLayout2;
    int m_nLayout3;
    int m_nLayout4;
    int m_nLayout5;
    QVector<QString> m_vecInfo;
    int m_nInfoIndex;
    int m_bBigLayout;
    int m_nShowType;
    bool m_bColShow[ZEV_MAX_DETAILCOLS];
    int m_nColOrder[ZEV_MAX_DETAILCOLS];
    bool m_bShowLog;
    // The longest loading time (s) that marks a service test: only with it do
    // the log table and the display page's log switch show the operation and
    // diagnostic entries. No settings file holds it; change it here only.
    static constexpr int kLogTableLoadTime = 3074;
    int m_nLogTableLoadTime = kLogTableLoadTime;
    bool m_bShowBattery;
    bool m_bReturnToStart;
    int m_nSensorNum;
    bool m_bSensing;
    bool m_bFirstLink;
    bool m_bUpDlg;
    bool m_bAllowShown;
    bool m_bComFlag;
    bool m_bBiaoDing;
    int m_nBDChannel;
    int m_nBDKind;
    // Set and cleared by the window while a test's thread waits on it before
    // sending its first stage.
    std::atomic<bool> m_bAutoRecover;
    QMutex m_mutexCom;  // bus lock: one exchange on the data-box line
    QMutex m_mutexGPRS; // upload lock: one whole upload exchange
    QMutex m_mutexLog;  // debug-log lock: one append
    bool m_bPrint;
    QString m_strDebugFolder;

    // Guards m_vecExp and m_strGuiFanName against a rebuild or custom write
    // while another thread reads or rewrites them. Never held while taking
    // another lock.
    QMutex m_mutexGuiFan;
    // The catalogue held is the full one (else the initial one); under m_mutexGuiFan.
    bool m_bFullGuiFan = false;

    // The screens' spellings of a few fields above: the same storage.
    std::atomic<int>& m_iCurExp = m_nCurExp;
    int& m_iLight = m_nLight;
    int& m_iShowType = m_nShowType;
    int& m_iSensorNum = m_nSensorNum;
    int (&m_iColOrder)[ZEV_MAX_DETAILCOLS] = m_nColOrder;
    QString& m_strFirmware = m_strHardVer;
    bool& m_bInBiaoDing = m_bBiaoDing;

private:
    CDoc(const CDoc&) = delete;
    CDoc& operator=(const CDoc&) = delete;

    void BuildGuiFan(bool full);
    // One method's item of a standard, null when kind, index or method is out
    // of range; with m_mutexGuiFan held.
    CExpGuiFanItem* GuiFanItemLocked(int kind, int index, int method);
    // Defined by the test model (test/CDocSlots.cpp), which builds above the
    // document; the document reaches them through the hooks AttachTestSlots
    // sets.
    void ClearTestSlots();
    void ResetTestDefaults();
    struct TestSlotHooks
    {
        void (CDoc::*clear)();
        void (CDoc::*reset)();
    };
    static void SetTestSlotHooks(TestSlotHooks hooks);

public:
    // Called by the test model when it makes a test object: from then on the
    // document clears and resets the test slots through it. Before the first
    // test object there is nothing to clear or reset.
    static void AttachTestSlots();
};
