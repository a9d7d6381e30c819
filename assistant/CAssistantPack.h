#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

class CZEVExp;
struct Data_Struct;
struct Log_Struct;

// The frames of the assistant link (upload to the phone application over its
// Wi-Fi hotspot): pure functions on byte buffers, no transport and no lock.
// Every frame has a 31-byte head (kind, sub-kind, task number, pile, sequence
// byte, frame counter, body length, head and body sums); numbers are
// little-endian, texts GB2312.
class CAssistantPack
{
public:
    enum
    {
        HEAD_LEN = 31,
        TASK_MIN = 22, // a task frame's number and pile
        BUF_LEN = 5000,
        MAX_BODY = BUF_LEN - HEAD_LEN,
        DATA_LEN = 135,
        LOG_LEN = 96,
        PILE_LEN = 16,
        TIME_LEN = 20,
        LOG_TEXT_LEN = 32,
        CHANNELS = 16,
        // Frame kinds (head byte 0).
        KIND_HEART = 0,
        KIND_PARA = 1,
        KIND_DATA = 2,
        KIND_LOG = 3,
        // Sub-kinds (head byte 1) of what the instrument sends.
        SUB_TASK = 1,
        SUB_FRAME = 6,
        SUB_END = 7,
        SUB_HEART = 8,
        // Reply codes (byte 1 of a reply).
        REPLY_RESEND = 3,
        REPLY_OK = 5,
        REPLY_HEART = 8
    };
    // A channel not sent.
    static constexpr float NO_VALUE = -1000.0f;

    // Stage of a reading, from the loads of the readings up to it.
    struct Stage
    {
        int nDirection = 1; // 1 entered by a rise of load, 0 by a fall
        int nStage = 1;     // 1 for the first stage
        int nInStage = 1;   // record number within the stage
        int nMinutes = 0;   // scheduled minutes within the stage
    };

    // One reply of the phone (the 31-byte head).
    struct Reply
    {
        int nKind = -1;
        int nCode = -1;
        int nSeq = 0;
        int nCounter = 0;
        bool bSumOK = true;
    };

    // What a walk over received bytes found.
    struct TaskScan
    {
        bool bFound = false;
        int nAt = 0; // where the task frame begins
        int nTask = 0;
        QString strPile;
        // All 31 bytes of the task's head are there (else only its number
        // and pile); the head sum is known, and checked, only then.
        bool bWhole = false;
        bool bSumOK = true;
        // Bytes [nKeepFrom, size) are a head cut by the end of the bytes (at
        // most 30); size when there is none. A body running past the end is
        // not followed into what arrives next.
        int nKeepFrom = 0;
    };

    // loads[0..i] are the loads of the readings up to the one looked at.
    static Stage StageOf(const QVector<float>& loads, const int loadMinutes[9], const int unloadMinutes[9]);
    // 0 to 7 for a corrected reading (kind 2) of gauge 表1 to 表8; else 255.
    static int GaugeIndex(const Log_Struct& entry);
    // The 20-byte time field: a time of day alone gets today's date in front.
    static QString TimeText(const QString& time, const QDate& today);

    // Writes the head fields but the sums; returns 29.
    static int WriteHead(unsigned char* buf, int kind, int subKind, int task, const QString& pile,
                         int sequence, int counter, int bodyLen);
    // Head sum over bytes 0-28, body sum over the body.
    static void WriteSums(unsigned char* buf, int bodyLen);

    static int Heartbeat(unsigned char* buf);
    // The data frame of reading index (0-based).
    static int DataFrame(unsigned char* buf, int task, const QString& pile, int index,
                         const Data_Struct& reading, const Stage& stage, int counter,
                         const bool shown[CHANNELS], int sensorNum, const QDate& today);
    static int LogFrame(unsigned char* buf, int task, const QString& pile, const Log_Struct& entry,
                        int counter, const QDate& today);
    // Parameter (isEnd false) or end frame around the GB2312 text; 0 when the
    // text does not fit the send buffer.
    static int ParaFrame(unsigned char* buf, int task, const QString& pile, int counter,
                         const QByteArray& text, bool isEnd);

    // The parameter text of a test for the issued pile.
    static QString ParaText(const CZEVExp& exp, const QString& pile);
    // A text value as it stands between the double quotes of the parameter text.
    static QString Quoted(const QString& text);

    // A reply of at least 31 bytes; nKind -1 for a shorter one.
    static Reply ReadReply(const unsigned char* buf, int len);
    // Task number and pile of a task frame (at least 22 bytes at frame).
    static int TaskNumber(const unsigned char* frame);
    static QString TaskPile(const unsigned char* frame);
    // Walks whole frames by their body lengths from offset from looking for a
    // task frame. A task is seen once its first TASK_MIN bytes are there; any
    // other head only when all 31 of its bytes are.
    static TaskScan FindTask(const QByteArray& bytes, int from = 0);
    // Head sum of a 31-byte head as sent.
    static bool HeadSumOK(const unsigned char* head);
};
