#pragma once

#include "CGprsContext.h"
#include "CGprsTables.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class CByteWriter;
class CZEVExp;

// The upload packets of one test. An object is made for one packet (or a few
// built at the same moment): it copies the readings and the log once, under
// the test's data lock, and builds from the copy, so the acquisition is never
// held up while a packet is built or sent.
//
// Every builder fills the caller's buffer of size bytes and returns the number
// of bytes to send; -1 when the reading or log row asked for does not exist
// (or a reading is hidden by the hide-zero rule); BufferTooSmall when the
// packet would not fit (nothing is written then).
//
// The maker's layout (platforms 0, 1, 4, 5, 6, 9 and 10): a 72-byte header,
// the body, 0x46 and the 8-bit sum of every byte before it. Numbers are
// little-endian, dates OLE dates, texts GB2312 in fixed space-filled fields.
class CGprsPack
{
public:
    enum
    {
        BufferTooSmall = -2,
        HeadLen = 72,
        TrailerLen = 2,
        KindWrapped = 0,
        KindFile = 11,
        KindRecord = 12,
        KindLog = 13,
        KindEnd = 14,
        KindFile2 = 27,
        KindFile43 = 43,
        LenFile = 253,
        LenFile2 = 250,
        LenFile43 = 502,
        LenRecord = 166,
        LenLog = 121,
        LenEnd = 94,
        // Record modes: a new reading; the newest reading again on platform 0
        // and on the other platforms of the maker's layout.
        ModeNew = 1,
        ModeChanged = 2,
        ModeChangedRegional = 3,
        NanjingLimit = 300,
        XuzhouLimit = 500,
        // Free texts (device, serial and pile numbers) of a regional record
        // that would pass its limit are cut to this, the header's field width.
        FreeTextCut = 16
    };

    CGprsPack(CZEVExp& exp, const CGprsContext& context);
    // With the program's current context.
    explicit CGprsPack(CZEVExp& exp);

    int PackGPRSHead(unsigned char* buf, int size, int total, unsigned char kind);
    int PackGPRSFile(unsigned char* buf, int size);
    int PackGPRSFile2(unsigned char* buf, int size);
    int PackGPRSFile20170624(unsigned char* buf, int size);
    int PackGPRSData(unsigned char* buf, int size, int index, int mode);
    int PackGPRSLog(unsigned char* buf, int size, int index);
    int PackGPRSEnd(unsigned char* buf, int size);

    // ---- regional platforms ----
    // Bodies of platforms 3, 7 and 8 go out wrapped in the maker's header
    // (kind 0) under send mode 0, bare under send mode 1.
    //
    // Nanjing (2): one text record per reading, at most NanjingLimit bytes.
    // The log cursor moves on to the first start, resume, continue or pause
    // entry, which the record carries (logIncluded).
    int PackGPRSDataVezozEv(int index, unsigned char* buf, int size, bool& logIncluded);
    // Anhui (3): the link test (110 wrapped, 36 bare) and the record of a
    // reading, big-endian (mode 1 new: 206 / 132, mode 2 changed: 194 / 120).
    int PackGPRSDataAnHuiTest(unsigned char* buf, int size);
    int PackGPRSDataAnHuiByPile(unsigned char* buf, int size, int index, int mode);
    // Shanghai (7): UTF-16LE texts. The project clears the test's minute
    // counters, each record moves them on.
    int fn_p_SendFileShangHai(unsigned char* buf, int size);
    int fn_p_SendDataShangHai(unsigned char* buf, int size, int index);
    int fn_p_SendEndShangHai(unsigned char* buf, int size);
    // Xuzhou (8): a Base64 text record, at most XuzhouLimit bytes before
    // encoding; the first reading of a level opens it (code 102) once.
    int fn_p_SendDataXuZhou(unsigned char* buf, int size, int index);

    // The Shanghai and Xuzhou method texts, and the Xuzhou method code.
    int XuZhouMethod() const;
    // The Anhui time: milliseconds from 1970-01-01 08:00 on the instrument's clock.
    static qint64 AnHuiMsecs(const QDateTime& time);

    // Platforms whose packets follow the maker's layout.
    static bool MakerLayout(int protocol);
    // The record mode of the newest reading sent again.
    static int ChangedMode(int protocol);

    // Days since 1899-12-30 plus the fraction of the day.
    static double OleDate(const QDateTime& time);
    // A reading's or log row's time; a text holding only the time of day
    // ("hh:mm:ss") is taken on today's date.
    static QDateTime ReadingTime(const QString& text, const QDateTime& now);
    // A float truncated toward zero; 0 for a value no int can hold (a division
    // by a zero setting), so no infinite value is ever converted.
    static int TruncInt(double value);

private:
    QByteArray Head(int total, int kind);
    QByteArray File();
    QByteArray File2();
    QByteArray File43();
    QByteArray Data(int index, int mode);
    QByteArray Log(int index);
    QByteArray End();

    // 1, or the bearing-plate area when loads are given as pressure on it.
    float LoadDivisor();
    QString HeadPile() const;
    QDateTime StartTime() const;
    void PlanFields(CByteWriter& w, int loadMode);
    void PlateFields(CByteWriter& w);
    void Trailer(CByteWriter& w);
    int Emit(const QByteArray& packet, unsigned char* buf, int size) const;
    // The reading at index with its place in the load schedule (the record
    // number after hide-zero; raw before); null outside the readings.
    const Data_Struct* Placed(int index, bool& unloading, int& level, int& record, int* raw = nullptr) const;
    // Under send mode 0 a regional body inside the maker's header.
    QByteArray Wrap(const QByteArray& body);
    // Channel displacements with the test's own displacement decimals.
    QString Displacement(float value) const;
    QByteArray NanjingRecord(int index, bool& logIncluded);
    QByteArray AnHuiTest();
    QByteArray AnHuiRecord(int index, int mode);
    QByteArray ShangHaiFile();
    QByteArray ShangHaiRecord(int index);
    QByteArray ShangHaiEnd();
    QByteArray XuZhouRecord(int index);

    CZEVExp& m_exp;
    CGprsContext m_ctx;
    CGprsTables m_tables;
};
