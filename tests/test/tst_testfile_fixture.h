/*
 * Supplies known input and expected output for tests of the written test file. FillFixed loads a
 * CZEVExp and two globals with fixed values, while Row and Log build single records to add to it.
 * A test then writes the expected image into a CGolden at explicit offsets and passes both buffers
 * to FirstDiff, which tells where they part. FillFixed changes gCtrlInfo and gbJiLiang for the
 * whole process and does not put them back.
 */
#pragma once

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

// A test with a distinct value in every field the test file holds, and a
// byte buffer filled at explicit offsets to compare written files against.
namespace TestFileFixture {

inline void FillFixed(CZEVExp& e)
{
    gCtrlInfo.m_strModel = QStringLiteral("ZU5V");
    gCtrlInfo.m_strSoftVer = QStringLiteral("V1.2.3.4567BW"); // 13 characters
    gbJiLiang = true;

    CSetInit& in = e.m_SetInit;
    in.m_nExpType = 0;
    in.m_strProject = QStringLiteral("工程A");
    in.m_strPile = QStringLiteral("12");
    in.m_fLongitude = 113.25f;
    in.m_fLatitude = 23.5f;
    in.m_fDesignLoad = 3000;
    in.m_fPileLen = 20.5f;
    in.m_fPileD = 0.8f;
    in.m_nPlateShape = 1;
    in.m_fArea = 0.5f;
    in.m_strQianNo = QStringLiteral("Q-01");
    in.m_strWeiYiNo = QStringLiteral("W-02");
    in.m_strYaLiNo = QStringLiteral("Y-03");
    in.m_strUnit = QStringLiteral("Unit A");
    in.m_strUnit2 = QStringLiteral("Unit B");
    in.m_strDate = QStringLiteral("2014-09-29");
    in.m_strTime = QStringLiteral("10:20:30");
    e.m_ExpParaTmp.m_nYaLiZero = 17;
    e.m_SetGPRS.m_strGprsExtra = QStringLiteral("EXTRA");
    e.m_SetPeg.m_fUpLen = 12.5f;
    e.m_SetPeg.m_fModulus = 31.0f;
    e.m_SetPeg.m_fDensity = 2600;
    e.m_SetPeg.m_fRatio = 0.75f;
    e.m_SetPeg.m_fMidLen = 10.25f;

    CSetData& d = e.m_SetData;
    d.m_fJiJianBeiShu = 1.5f;
    d.m_fBuJunBeiShu = 2.5f;
    d.m_nMaxJiaTime = 180;
    d.m_fMaxChenJiang = 40;
    d.m_fMaxLoad = 6000;
    d.m_fFirstLoad = 1200;
    d.m_fAllowDown = 0.125f;
    d.m_nJiNum = 10;
    d.m_nXieJiNum = 5;
    d.m_nGuiFan = 0;
    // The two tables run 1 to 9 and 11 to 19, so they share no value and an exchanged table or a
    // shifted index shows up in the bytes.
    for (int k = 0; k < 9; ++k) {
        d.m_nJiaZaiTime[k] = k + 1;
        d.m_nXieZaiTime[k] = k + 11;
    }
    d.m_nXieTime = 60;
    d.m_nXieLastTime = 180;
    d.m_nWenCiShu = 2;
    d.m_nWenTime = 30;
    d.m_fWenDown = 0.1f;
    d.m_nQuick = 1;
    d.m_nJiTime = 120;
    d.m_nYaPing = 1;
    d.m_fYaPing = 0.5f;
    d.m_bZiDingJia = true;
    // At each index the first table holds twice the second: 100 and 50 at index 0, 2000 and 1000
    // at index 19.
    for (int k = 0; k < 20; ++k) {
        d.m_fZiDingJia[k] = 100.0f * (k + 1);
        d.m_fZiDingXie[k] = 50.0f * (k + 1);
    }
    d.m_fYaLiXiShu = 1.25f;
    // The fractions make truncating and rounding to an integer give different results: 4096.7
    // becomes 4096 or 4097, 12.9 becomes 12 or 13.
    d.m_conv.m_fADH = 4096.7f;
    d.m_conv.m_fADL = 12.9f;
    d.m_conv.m_fChuanQiang = 0.3f;
    d.m_conv.m_fMaxYouYa = 63;
    d.m_conv.m_fQianLi = 2000;
    d.m_conv.m_nQianNum = 2;
    d.m_conv.m_fA = 0.0315f;
    d.m_conv.m_fB = 0.2f;
    // Each cell spells out its own position, so swapped indices are visible: [3][4] holds 304.5,
    // while [4][3] holds 403.5.
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 10; ++r)
            d.m_conv.m_fTable[c][r] = c * 100 + r + 0.5f;
    d.m_conv.m_nMethod = 1;
    d.m_nMode2 = 1;
    d.m_nMode1 = 0;
    d.m_bKPa = true;
    d.m_nDecimals = 3;
    d.m_nCycleMode = 1;
    d.m_nCycleNum = 4;

    CSetSensor& s = e.m_SetSensor;
    CExpPara& p = e.m_ExpPara;
    // The flag arrays use different channel patterns (0 to 2, 0 to 3, only 1, and 0, 2, 9), so
    // most mix-ups between them change the result.
    for (int k = 0; k < 16; ++k) {
        p.m_bSwitch2[k] = k < 3;
        p.m_bSwitch[k] = k < 3;
        s.m_bUsed[k] = k < 4;
        s.m_bFangXiang[k] = k == 1;
        s.m_bChannel[k] = k < 4;
        s.m_fOffset[k] = k * 0.25f;
        s.m_bExist[k] = k == 0 || k == 2 || k == 9;
        s.m_nYongTu[k] = k % 3;
        p.m_fRef[k] = k + 0.5f;
    }
    s.m_fRange = 50;
    s.m_fGaugeGap = 500;
    p.m_nControlMode = 2;
    p.m_bProtect = true;
    p.m_nLoadMode = 1;
    p.m_fJiaSpeed = 1.5f;
    p.m_fBuSpeed = 2.5f;
    p.m_nLinkType = 1;
    e.m_SetGPRS.m_nProtocol = 7;
    e.m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV12345");
    e.m_SetGPRS.m_strSerialNo = QStringLiteral("SER-9");
    e.m_SetGPRS.m_nGprsWork = 1;
    e.m_nUpData = 300;
    e.m_nUpLog = 7;
}

// All 16 fWeiYi values are set to zero here; a test that needs displacements assigns them on the
// returned row.
inline Data_Struct Row(float kongZai, const QString& time, float heZai, float youYa)
{
    Data_Struct r;
    r.fKongZai = kongZai;
    r.strTime = time;
    r.fHeZai = heZai;
    r.fYouYa = youYa;
    for (int k = 0; k < 16; ++k)
        r.fWeiYi[k] = 0;
    return r;
}

inline Log_Struct Log(int type, const QString& text, const QString& time, float o, float n)
{
    Log_Struct l;
    l.nType = type;
    l.strText = text;
    l.strTime = time;
    l.fOld = o;
    l.fNew = n;
    return l;
}

// Bytes placed at the offsets of the documented layout.
class CGolden
{
public:
    // The size is fixed here and the bytes start as zero, so an offset that no call writes is
    // expected to be zero. The writers never grow the buffer: offset plus width must stay within
    // size.
    explicit CGolden(int size) : m_b(size, '\0') {}
    void I32(int off, qint32 v) { qToLittleEndian<qint32>(v, m_b.data() + off); }
    void U16(int off, quint16 v) { qToLittleEndian<quint16>(v, m_b.data() + off); }
    // Only the low eight bits are kept, so 300 would be stored as 44.
    void U8(int off, int v) { m_b[off] = char(v); }
    void F32(int off, float v)
    {
        // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and lands as
        // 00 00 80 3F on any host byte order.
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        qToLittleEndian<quint32>(bits, m_b.data() + off);
    }
    // bytes, padded with pad to width.
    void Field(int off, int width, const QByteArray& bytes, char pad)
    {
        // Input longer than width is cut without a terminator: with width 4, "ABCDEF" gives
        // "ABCD", and "AB" gives "AB" plus two pad bytes.
        for (int k = 0; k < width; ++k)
            m_b[off + k] = k < bytes.size() ? bytes.at(k) : pad;
    }
    // Refers to the internal buffer, so it is valid only while the CGolden lives.
    QByteArray& Bytes() { return m_b; }

private:
    QByteArray m_b;
};

// First offset where two buffers differ, -1 when equal.
inline int FirstDiff(const QByteArray& a, const QByteArray& b)
{
    const int n = qMin(a.size(), b.size());
    for (int i = 0; i < n; ++i)
        if (a.at(i) != b.at(i))
            return i;
    // When one buffer is the start of the other, the shorter length is the first difference: sizes
    // 10 and 12 give 10.
    return a.size() == b.size() ? -1 : n;
}

} // namespace TestFileFixture
