/*
 * Pins the test-file format byte by byte and checks that saving survives interruption and reading
 * survives damage. GoldenFixed builds the expected bytes independently of the writer, SmallFile
 * gives the reader tests a valid file to cut, flip or patch, and the last tests put saving through
 * kills, planned faults and competing threads. Bytes built in memory begin with BAD and a saved
 * file with VKT, so tests that write such bytes themselves change the marker before they expect
 * them to be read. Clock, SENSORNUM, catalogue, gbJiLiang and fault setting are shared by the
 * tests.
 */
#include "CAtomicWrite.h"
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "tst_testfile_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestFileFixture;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Creates the folder first, as QFile does not make missing ones. A short write counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Compares the bits and not the values: a stored float must come back unchanged, so 0 and -0
// differ and a NaN equals itself.
bool SameF(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// The three readings and two log entries of the layout test.
void FillRows(CZEVExp& e)
{
    // 0.005 is put on channel 1 and on channel 4 because the two must come out differently:
    // channel 1 is in use and keeps it, channel 4 is not and is stored as -6666. The 1.5 on
    // channel 5, also unused, is large enough to be kept.
    Data_Struct r0 = Row(600, QStringLiteral("2014-09-29 10:20:30"), 601.5f, 6.25f);
    r0.fWeiYi[0] = 0.125f;
    r0.fWeiYi[1] = 0.005f;
    r0.fWeiYi[4] = 0.005f;
    r0.fWeiYi[5] = 1.5f;
    Data_Struct r1 = Row(1200, QStringLiteral("2014-09-29 23:59:00"), 1201, 12.5f);
    r1.fWeiYi[0] = 0.5f;
    // This time has no date and is earlier than the one before it, so the reader has to work out
    // that midnight has passed.
    Data_Struct r2 = Row(1200, QStringLiteral("00:01:00"), 1199, 12.25f);
    r2.fWeiYi[2] = -0.75f;
    e.m_Data.m_vecData = {r0, r1, r2};
    // 10:2 is shorter than the 8 bytes of the time field, which shows how the rest of the field is
    // filled.
    e.m_Data.m_vecLog = {Log(0, QStringLiteral("开始试验"), QStringLiteral("2014-09-29 10:20:30"), 0, 0),
                         Log(3, QStringLiteral("X"), QStringLiteral("10:2"), 1.5f, 2.5f)};
}

// The fixed part of the fixture, every field at its documented offset.
void GoldenFixed(CGolden& g, int n)
{
    // Fields are packed with no gaps for alignment: the single byte at 838 puts the next integer
    // at 839. Texts here are filled up with spaces, unlike the times and texts of the readings and
    // the log, which are filled with zero bytes.
    g.Field(0, 40, QByteArrayLiteral("VKT-ZU5V-2.1.0-20130618-V1.2.3.4567BW"), ' ');
    g.I32(40, 0);
    // 工程A in the file's encoding: two characters of two bytes and one of one byte make 5, followed
    // by 75 spaces.
    g.Field(44, 80, QByteArray::fromHex("b9a4b3cc41"), ' ');
    g.Field(124, 80, QByteArrayLiteral("12"), ' ');
    g.F32(204, 113.25f);
    g.F32(208, 23.5f);
    g.F32(212, 3000);
    g.F32(216, 20.5f);
    g.F32(220, 0.8f);
    g.I32(224, 1);
    g.F32(228, 0.5f);
    g.Field(232, 80, QByteArrayLiteral("Q-01"), ' ');
    g.Field(312, 80, QByteArrayLiteral("W-02"), ' ');
    g.Field(392, 80, QByteArrayLiteral("Y-03"), ' ');
    g.Field(472, 80, QByteArrayLiteral("Unit A"), ' ');
    g.Field(552, 80, QByteArrayLiteral("Unit A"), ' ');
    g.Field(632, 8, QByteArrayLiteral("20140929"), ' ');
    g.Field(640, 8, QByteArrayLiteral("10:20:30"), ' ');
    g.I32(648, 17);
    g.Field(652, 16, QByteArrayLiteral("EXTRA"), ' ');
    g.F32(668, 12.5f);
    g.F32(672, 31.0f);
    g.F32(676, 2600);
    g.F32(680, 0.75f);
    g.F32(684, 10.25f);
    g.F32(698, 1.5f);
    g.F32(702, 2.5f);
    g.I32(706, 180);
    g.F32(710, 40);
    g.F32(714, 6000);
    g.F32(718, 1200);
    g.F32(722, 0.125f);
    g.I32(726, 10);
    g.I32(730, 5);
    g.I32(734, 0);
    for (int k = 0; k < 9; ++k) {
        g.I32(738 + 4 * k, k + 1);
        g.I32(778 + 4 * k, k + 11);
    }
    g.I32(818, 60);
    g.I32(822, 180);
    g.I32(826, 2);
    g.I32(830, 30);
    g.F32(834, 0.1f);
    g.U8(838, 1);
    g.I32(839, 120);
    g.U8(843, 1);
    g.F32(844, 0.5f);
    g.U8(848, 1);
    for (int k = 0; k < 20; ++k)
        g.F32(849 + 4 * k, 100.0f * (k + 1));
    // The file has ten entries for each of these lists, although the plan's m_fZiDingXie has 20;
    // the round trip checks that entry 15 is left as it was.
    for (int k = 0; k < 10; ++k) {
        g.F32(929 + 4 * k, 50.0f * (k + 1));
        g.F32(969 + 4 * k, 50.0f * (k + 1));
    }
    g.F32(1009, 1.25f);
    g.I32(1013, 4096);
    g.I32(1017, 12);
    g.F32(1021, 0.3f);
    g.F32(1025, 63);
    g.F32(1029, 2000);
    g.I32(1033, 2);
    g.F32(1037, 0.0315f);
    g.F32(1041, 0.2f);
    // The first two columns of the table have ten rows. The five columns after them fill only
    // five, but still take 40 bytes each: row 4 of column 6 is at 1125 + 40 * (6 - 2) + 4 * 4 =
    // 1301.
    for (int r = 0; r < 10; ++r) {
        g.F32(1045 + 4 * r, r + 0.5f);
        g.F32(1085 + 4 * r, 100 + r + 0.5f);
    }
    for (int c = 2; c < 7; ++c)
        for (int r = 0; r < 5; ++r)
            g.F32(1125 + 40 * (c - 2) + 4 * r, c * 100 + r + 0.5f);
    g.I32(1325, 1);
    g.Field(1329, 40, QByteArrayLiteral("JGJ106-2014"), ' ');
    g.U8(1370, 1);
    g.U8(1371, 1);
    g.U8(1373, 2);
    g.U8(1374, 3);
    g.U8(1375, 1);
    g.U8(1376, 4);
    for (int k = 0; k < 16; ++k) {
        // Three switches are on here but four channels at 1461, so a reader that mixed up the two
        // fields would be noticed.
        g.U8(1429 + k, k < 3 ? 1 : 0);
        g.U8(1445 + k, k == 1 ? 1 : 0);
        g.U8(1461 + k, k < 4 ? 1 : 0);
        g.F32(1477 + 4 * k, k * 0.25f);
        g.U8(1547 + k, k % 3);
        g.F32(1646 + 4 * k, k + 0.5f);
    }
    g.F32(1541, 50);
    // One bit per channel, low byte first: 0x05 is channels 0 and 2, and 0x02 in the second byte
    // is channel 9.
    g.U8(1545, 0x05);
    g.U8(1546, 0x02);
    g.F32(1563, 500);
    g.U8(1645, 2);
    g.U8(1710, 1);
    g.U8(1711, 1);
    g.F32(1712, 1.5f);
    g.F32(1716, 2.5f);
    g.U8(1720, 1);
    g.U8(1721, 1);
    g.U8(1722, 7);
    g.Field(1723, 20, QByteArrayLiteral("DEV12345"), ' ');
    g.Field(1743, 20, QByteArrayLiteral("SER-9"), ' ');
    g.U16(1763, 300);
    g.U16(1765, 7);
    g.U8(1767, 1);
    // The number of readings; their columns begin right behind it at 1774.
    g.I32(1770, n);
}

// A small valid file: the fixture with two readings and one log entry.
QByteArray SmallFile()
{
    // With 84 bytes for a reading and 47 for a log entry the size is 1774 + 2 * 84 + 4 + 47 = 1993
    // bytes. The marker is still BAD, so callers replace the first three bytes when the file is to
    // be read.
    CZEVExp e(0);
    FillFixed(e);
    e.m_Data.m_vecData = {Row(600, QStringLiteral("2014-09-29 10:20:30"), 600, 6),
                          Row(1200, QStringLiteral("2014-09-29 10:50:30"), 1200, 12)};
    e.m_Data.m_vecLog = {Log(0, QStringLiteral("开始试验"), QStringLiteral("2014-09-29 10:20:30"), 0, 0)};
    return e.GetFileBytes();
}

} // namespace

// m_root is new for each test or data row. m_clock stands still at noon, so dates that are counted
// back from now come out the same on each run.
class TestTestFile : public QObject
{
    Q_OBJECT

private:
    TestRoot* m_root = nullptr;
    CManualClock m_clock{QDateTime(QDate(2014, 10, 1), QTime(12, 0, 0))};

    // The folder matches the project P1, so paths built here agree with those GetFilePath gives
    // for a test of that project.
    QString FilePath(const QString& name)
    {
        return m_root->AppDir() + QStringLiteral("/ZEV-FILE/P1/") + name;
    }

private slots:
    void initTestCase()
    {
        // With 8 channels, the channel 9 set in the fixture's bits lies out of range, which the
        // round trip relies on.
        SENSORNUM = 8;
        gCtrlInfo.InitFullGuiFan();
        CClock::Set(&m_clock);
    }
    // m_clock is a member, so CClock must let go of it before this object is destroyed.
    void cleanupTestCase() { CClock::Set(nullptr); }
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
        CAtomicWrite::SetFault(-1);
        gbJiLiang = false;
    }
    void cleanup()
    {
        // A failing check leaves its test at once, perhaps with a fault still armed, so the fault
        // is cleared here as well as in init.
        CAtomicWrite::SetFault(-1);
        delete m_root;
        m_root = nullptr;
    }

    // Saves to disk and compares with 2124 bytes put together by hand: 1774 fixed, 3 * 84 for the
    // readings, 4 for the log count and 2 * 47 for the log.
    void layout_fixedTest_matchesEveryOffset()
    {
        CZEVExp e(0);
        FillFixed(e);
        FillRows(e);
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(e.SaveFile(path), 0);
        const QByteArray file = ReadAll(path);

        CGolden g(2124);
        GoldenFixed(g, 3);
        // Readings: control loads, times, loads, pressures, then channel blocks.
        const float kongZai[3] = {600, 1200, 1200};
        const char* times[3] = {"10:20:30", "23:59:00", "00:01:00"};
        const float heZai[3] = {601.5f, 1201, 1199};
        const float youYa[3] = {6.25f, 12.5f, 12.25f};
        for (int i = 0; i < 3; ++i) {
            g.F32(1774 + 4 * i, kongZai[i]);
            // Only the time of day is stored, in 8 bytes; the reader has to find the dates again.
            g.Field(1786 + 8 * i, 8, QByteArray(times[i]), '\0');
            g.F32(1810 + 4 * i, heZai[i]);
            g.F32(1822 + 4 * i, youYa[i]);
        }
        // Channels 0-3 are used and keep small values; unused ones below 0.01 are -6666.
        float w[16][3];
        // A displacement of 0 stays 0 on channels 0 to 3 and becomes -6666 on the others. The
        // assignments below add the values that are kept; channel 4's 0.005 is not among them
        // because it, too, becomes -6666.
        for (int c = 0; c < 16; ++c)
            for (int i = 0; i < 3; ++i)
                w[c][i] = c < 4 ? 0.0f : -6666.0f;
        w[0][0] = 0.125f;
        w[1][0] = 0.005f;
        w[5][0] = 1.5f;
        w[0][1] = 0.5f;
        w[2][2] = -0.75f;
        for (int c = 0; c < 16; ++c)
            for (int i = 0; i < 3; ++i)
                g.F32(1834 + 12 * c + 4 * i, w[c][i]);
        // Log from 1774 + 84 * 3 = 2026.
        g.I32(2026, 2);
        // The log is stored by column as well: the kinds at one byte each, texts of 30 bytes,
        // times of 8, then the old and the new values at 4 bytes each.
        g.U8(2030, 0);
        g.U8(2031, 3);
        g.Field(2032, 30, QByteArray::fromHex("bfaacabccad4d1e9"), '\0');
        g.Field(2062, 30, QByteArrayLiteral("X"), '\0');
        g.Field(2092, 8, QByteArrayLiteral("10:20:30"), '\0');
        g.Field(2100, 8, QByteArrayLiteral("10:2"), '\0');
        g.F32(2108, 0);
        g.F32(2112, 1.5f);
        g.F32(2116, 0);
        g.F32(2120, 2.5f);

        QCOMPARE(file.size(), 2124);
        // An offset leads straight to the field that differs, which two printed arrays of this
        // length would not.
        const int diff = FirstDiff(file, g.Bytes());
        if (diff >= 0)
            qWarning("first difference at offset %d: file %02x, layout %02x", diff, uchar(file.at(diff)),
                     uchar(g.Bytes().at(diff)));
        QCOMPARE(diff, -1);
    }

    // 1774 fixed bytes and a log count of 0 make 1778. The bytes are compared before they are
    // saved, so the marker is BAD here, while the saved file of the layout test begins with VKT.
    void layout_emptyTest_is1778Bytes()
    {
        CZEVExp e(0);
        FillFixed(e);
        const QByteArray file = e.GetFileBytes();
        QCOMPARE(file.size(), 1778);
        CGolden g(1778);
        GoldenFixed(g, 0);
        g.Field(0, 3, QByteArrayLiteral("BAD"), ' '); // in memory, before the marker
        g.I32(1774, 0);
        QCOMPARE(FirstDiff(file, g.Bytes()), -1);
    }

    // Family, model, format version and date take 24 bytes with a model of four characters, which
    // leaves 16 of the 40 for the software version: 13 characters get 3 spaces and 19 are cut to
    // 16.
    void header_modelAndVersion_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("header");
        QTest::newRow("13 characters, 3 spaces")
            << "ZU5V"
            << "V1.2.3.4567BW" << QByteArray("BAD-ZU5V-2.1.0-20130618-V1.2.3.4567BW   ");
        QTest::newRow("longer than 16: first 16")
            << "ZU5V"
            << "ABCDEFGHIJKLMNOPQRS" << QByteArray("BAD-ZU5V-2.1.0-20130618-ABCDEFGHIJKLMNOP");
        QTest::newRow("cut to 16 then trimmed")
            << "ZO5Z"
            << "  1.0 " << QByteArray("BAD-ZO5Z-2.1.0-20130618-1.0       ");
    }
    void header_modelAndVersion()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(QByteArray, header);
        CZEVExp e(0);
        gCtrlInfo.m_strModel = model;
        gCtrlInfo.m_strSoftVer = version;
        QCOMPARE(e.GetFileBytes().left(40), header.leftJustified(40, ' '));
    }

    // Building the bytes changes the test they are built from: an area of 0 becomes 1 in the file
    // at 228 and in m_SetInit too.
    void writer_areaZero_storedAsOneAndTestChanged()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_fArea = 0;
        CGolden g(4);
        g.F32(0, 1.0f);
        QCOMPARE(e.GetFileBytes().mid(228, 4), g.Bytes());
        QVERIFY(SameF(e.m_SetInit.m_fArea, 1.0f));
    }

    // The byte at 1371 is a flag for mode 0 and not the mode itself, so modes 1 and 2 look the
    // same in the file. The round trip reads a stored 1 back as mode 0.
    void writer_mode1_data()
    {
        QTest::addColumn<int>("mode1");
        QTest::addColumn<int>("stored");
        QTest::newRow("0 -> 1") << 0 << 1;
        QTest::newRow("1 -> 0") << 1 << 0;
        QTest::newRow("2 -> 0") << 2 << 0;
    }
    void writer_mode1()
    {
        QFETCH(int, mode1);
        QFETCH(int, stored);
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetData.m_nMode1 = mode1;
        QCOMPARE(int(uchar(e.GetFileBytes().at(1371))), stored);
    }

    void writer_longTexts_cutAt80Bytes()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = QString(90, QLatin1Char('p'));
        // 41 two-byte characters are 82 bytes: the 41st does not fit and is not halved.
        e.m_SetInit.m_strPile = QString(41, QChar(0x6869)); // 桩
        const QByteArray f = e.GetFileBytes();
        QCOMPARE(f.mid(44, 80), QByteArray(80, 'p'));
        QByteArray pile;
        for (int k = 0; k < 40; ++k)
            pile += QByteArray::fromHex("d7ae");
        QCOMPARE(f.mid(124, 80), pile);
        QCOMPARE(f.mid(204, 4), e.GetFileBytes().mid(204, 4));
    }

    // No standard has the index 99, so there is no code to store. The field is still written at
    // its full width, which keeps the fields behind it in place.
    void writer_unknownStandard_codeIsSpaces()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetData.m_nGuiFan = 99;
        QCOMPARE(e.GetFileBytes().mid(1329, 40), QByteArray(40, ' '));
    }

    void roundTrip_fixedTest_sameRecordsExceptDocumented()
    {
        CZEVExp a(0);
        FillFixed(a);
        FillRows(a);
        // Replaces the short 10:2 with a full time, since the dates given to the log entries are
        // checked at the end.
        a.m_Data.m_vecLog[1].strTime = QStringLiteral("2014-09-29 11:00:00");
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(a.SaveFile(path), 0);

        CZEVExp b(1);
        // Four values that opening must leave alone are marked first, so that overwriting them
        // would show.
        b.m_SetInit.m_strTime = QStringLiteral("keep");
        b.m_SetInit.m_strUnit2 = QStringLiteral("keep2");
        b.m_SetData.m_fZiDingXie[15] = -1;
        b.m_SetData.m_fJiaXiuDing = 7.5f;
        // Cleared again after the save, so that the true found below comes from the file.
        gbJiLiang = false;
        QCOMPARE(b.OpenFile(path, true), 0);

        const CSetInit& x = b.m_SetInit;
        QCOMPARE(x.m_strProject, QStringLiteral("工程A"));
        QCOMPARE(x.m_strPile, QStringLiteral("12"));
        QVERIFY(SameF(x.m_fLongitude, 113.25f));
        QVERIFY(SameF(x.m_fPileD, 0.8f));
        QCOMPARE(x.m_nPlateShape, 1);
        QVERIFY(SameF(x.m_fArea, 0.5f));
        QCOMPARE(x.m_strYaLiNo, QStringLiteral("Y-03"));
        QCOMPARE(x.m_strUnit, QStringLiteral("Unit A"));
        QCOMPARE(x.m_strUnit2, QStringLiteral("keep2"));
        QCOMPARE(x.m_strDate, QStringLiteral("2014-09-29"));
        QCOMPARE(x.m_strTime, QStringLiteral("keep"));
        QCOMPARE(b.m_ExpParaTmp.m_nYaLiZero, 17);
        QCOMPARE(b.m_SetGPRS.m_strGprsExtra, QStringLiteral("EXTRA"));
        QVERIFY(SameF(b.m_SetPeg.m_fUpLen, 12.5f));
        QVERIFY(SameF(b.m_SetPeg.m_fMidLen, 10.25f));
        const CSetData& d = b.m_SetData;
        QVERIFY(SameF(d.m_fMaxLoad, 6000));
        QVERIFY(SameF(d.m_fStep, 600));
        QCOMPARE(b.m_ExpParaTmp.m_nXieStep, 1200);
        QCOMPARE(d.m_nGuiFan, 0);
        QVERIFY(!d.m_bCustomGuiFan);
        for (int k = 0; k < 9; ++k) {
            QCOMPARE(d.m_nJiaZaiTime[k], k + 1);
            QCOMPARE(d.m_nXieZaiTime[k], k + 11);
        }
        QCOMPARE(d.m_nJiTime, 120);
        QCOMPARE(d.m_nQuick, 1);
        QVERIFY(d.m_bZiDingJia);
        QVERIFY(SameF(d.m_fZiDingJia[19], 2000));
        QVERIFY(SameF(d.m_fZiDingXie[9], 500));
        QVERIFY(SameF(d.m_fZiDingXie[15], -1)); // entries 10-19 are not in the file
        QVERIFY(SameF(d.m_fJiaXiuDing, 7.5f));
        // The file keeps this value once, at 1013, and opening gives it to both m_conv and
        // m_convYaLi.
        QVERIFY(SameF(d.m_conv.m_fADH, 4096));
        QVERIFY(SameF(d.m_convYaLi.m_fADH, 4096));
        QVERIFY(SameF(d.m_conv.m_fADL, 12));
        QCOMPARE(d.m_conv.m_nQianNum, 2);
        QVERIFY(SameF(d.m_conv.m_fTable[1][9], 109.5f));
        QVERIFY(SameF(d.m_conv.m_fTable[6][4], 604.5f));
        QCOMPARE(d.m_conv.m_nMethod, 1);
        QCOMPARE(d.m_nMode1, 0);
        QCOMPARE(d.m_nMode2, 1);
        QVERIFY(d.m_bKPa);
        QCOMPARE(d.m_nDecimals, 3);
        QCOMPARE(d.m_nCycleNum, 4);
        for (int k = 0; k < 16; ++k) {
            QCOMPARE(b.m_SetSensor.m_bUsed[k], k < 3); // from the stored switches
            QCOMPARE(b.m_ExpPara.m_bSwitch[k], k < 3);
            QCOMPARE(b.m_SetSensor.m_bFangXiang[k], k == 1);
            QCOMPARE(b.m_SetSensor.m_bChannel[k], k < 4);
            QCOMPARE(b.m_SetSensor.m_bExist[k], k == 0 || k == 2); // channel 9 is beyond SENSORNUM
            QCOMPARE(b.m_SetSensor.m_nYongTu[k], k % 3);
            QVERIFY(SameF(b.m_ExpPara.m_fRef[k], k + 0.5f));
            QVERIFY(SameF(b.m_ExpParaTmp.m_fRefRun[k], k + 0.5f));
        }
        QCOMPARE(b.m_ExpPara.m_nControlMode, 2);
        QVERIFY(b.m_ExpPara.m_bProtect);
        QCOMPARE(b.m_ExpPara.m_nLinkType, 1);
        QVERIFY(gbJiLiang);
        QCOMPARE(b.m_SetGPRS.m_nProtocol, 7);
        QCOMPARE(b.m_SetGPRS.m_strDeviceNo, QStringLiteral("DEV12345"));
        QCOMPARE(b.m_SetGPRS.m_strSerialNo, QStringLiteral("SER-9"));
        QCOMPARE(b.m_nUpData, 300);
        QCOMPARE(b.m_nUpLog, 7);

        QCOMPARE(b.m_Data.m_vecData.size(), 3);
        QCOMPARE(b.m_Data.m_vecData[0].strTime, QStringLiteral("2014-09-29 10:20:30"));
        QCOMPARE(b.m_Data.m_vecData[1].strTime, QStringLiteral("2014-09-29 23:59:00"));
        // The test date applies to the first reading. 00:01 after 23:59 can only be a new day, so
        // the date moves on by one.
        QCOMPARE(b.m_Data.m_vecData[2].strTime, QStringLiteral("2014-09-30 00:01:00"));
        QVERIFY(SameF(b.m_Data.m_vecData[0].fHeZai, 601.5f));
        QVERIFY(SameF(b.m_Data.m_vecData[0].fYouYa, 6.25f));
        QVERIFY(SameF(b.m_Data.m_vecData[0].fWeiYi[1], 0.005f));
        // What was written was -6666, not 0.005, and the reader returns what the file holds: a
        // small value on an unused channel does not survive a round trip.
        QVERIFY(SameF(b.m_Data.m_vecData[0].fWeiYi[4], -6666.0f));
        QVERIFY(SameF(b.m_Data.m_vecData[2].fWeiYi[2], -0.75f));
        QCOMPARE(b.m_Data.m_vecLog.size(), 2);
        QCOMPARE(b.m_Data.m_vecLog[0].strText, QStringLiteral("开始试验"));
        QCOMPARE(b.m_Data.m_vecLog[1].nType, 3);
        QVERIFY(SameF(b.m_Data.m_vecLog[1].fNew, 2.5f));
        // Log entries are dated back from now (2014-10-01 12:00).
        QCOMPARE(b.m_Data.m_vecLog[1].strTime, QStringLiteral("2014-10-01 11:00:00"));
        QCOMPARE(b.m_Data.m_vecLog[0].strTime, QStringLiteral("2014-10-01 10:20:30"));
        QVERIFY(b.m_bUseStore);
        // The store takes over the last reading's displacements, and channel 2 of that reading is
        // -0.75.
        QVERIFY(SameF(b.m_fStoreValue[2], -0.75f));
    }

    // Opening a file with the custom standard also changes the shared catalogue: the file's times
    // are written to the custom entry. The test has m_nQuick 0, and the 77 and the 120 are then
    // found under 0.
    void roundTrip_customStandard_writesCatalogue()
    {
        CZEVExp a(0);
        FillFixed(a);
        const int custom = gCtrlInfo.GetCustomGuiFan(0);
        QVERIFY(custom > 0);
        a.m_SetData.m_nGuiFan = custom;
        a.m_SetData.m_nQuick = 0;
        a.m_SetData.m_nJiaZaiTime[0] = 77;
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(a.SaveFile(path), 0);
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_SetData.m_nGuiFan, custom);
        QVERIFY(b.m_SetData.m_bCustomGuiFan);
        CExpGuiFanItem item;
        QVERIFY(gCtrlInfo.GetGuiFanItem(0, custom, 0, item));
        QCOMPARE(item.m_nJiaZaiTime[0], 77);
        QCOMPARE(item.m_nJiTime, 120);
    }

    // -1 is a file of another family, -2 one that still has the BAD marker, and -3 one of the
    // right family whose header is incomplete or names a model or version that is not taken.
    // Versions 2 and 4 are read, version 3 is not.
    void reader_headers_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("result");
        QTest::newRow("VKT") << QByteArray("VKT-ZU5V-2.1.0-20130618-V1") << 0;
        QTest::newRow("vkt") << QByteArray("vkt-ZU5V-2.1.0-20130618-V1") << 0;
        QTest::newRow("BAD") << QByteArray("BAD-ZU5V-2.1.0-20130618-V1") << -2;
        QTest::newRow("other family") << QByteArray("XYZ-ZU5V-2.1.0-20130618-V1") << -1;
        QTest::newRow("model DW") << QByteArray("VKT-DW-2.1.0-20130618-V1") << -3;
        QTest::newRow("version 3") << QByteArray("VKT-ZU5V-3.1.0-20130618-V1") << -3;
        QTest::newRow("version 4") << QByteArray("VKT-ZU5V-4.1.0-20130618-V1") << 0;
        QTest::newRow("no rest") << QByteArray("VKT-ZU5V-2.1.0") << -3;
        QTest::newRow("empty model") << QByteArray("VKT--2.1.0-20130618") << -3;
        QTest::newRow("no dash at all") << QByteArray("VKTZU5V") << -3;
    }
    void reader_headers()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, result);
        QByteArray f = SmallFile();
        f.replace(0, 40, header.leftJustified(40, ' '));
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        b.m_SetInit.m_strPile = QStringLiteral("untouched");
        QCOMPARE(b.OpenFile(path, true), result);
        // A refused header must leave the open test as it was.
        if (result != 0)
            QCOMPARE(b.m_SetInit.m_strPile, QStringLiteral("untouched"));
    }

    void reader_missingFile_minus1()
    {
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(FilePath("none.org"), true), -1);
    }

    // The second argument decides: true reads the named file alone and reports its -2, false goes
    // on to the _Bak file beside it.
    void reader_badHeader_fallsBackToBackup()
    {
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QByteArray main = SmallFile();
        main.replace(0, 3, "BAD");
        QVERIFY(WriteAll(path, main));
        QByteArray bak = SmallFile();
        bak.replace(0, 3, "VKT");
        QVERIFY(WriteAll(FilePath(QStringLiteral("Pile12_Bak.org")), bak));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), -2);
        QCOMPARE(b.OpenFile(path, false), 0);
        QCOMPARE(b.m_Data.m_vecData.size(), 2);
    }

    // A bad n stops the reader before it touches the store. The log count m lies behind the
    // readings, so when m is bad the two readings have already been taken, although the result is
    // -1.
    void reader_counts_data()
    {
        QTest::addColumn<qint32>("n");
        QTest::addColumn<qint32>("m");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("readingsLeft");
        QTest::newRow("negative n") << qint32(-1) << qint32(1) << -1 << 0;
        QTest::newRow("n over a million") << qint32(1000001) << qint32(1) << -1 << 0;
        QTest::newRow("n larger than the file") << qint32(3) << qint32(1) << -1 << 0;
        QTest::newRow("negative m") << qint32(2) << qint32(-5) << -1 << 2;
        QTest::newRow("m over 10000") << qint32(2) << qint32(10001) << -1 << 2;
        QTest::newRow("m larger than the file") << qint32(2) << qint32(2) << -1 << 2;
        QTest::newRow("as written") << qint32(2) << qint32(1) << 0 << 2;
    }
    void reader_counts()
    {
        QFETCH(qint32, n);
        QFETCH(qint32, m);
        QFETCH(int, result);
        QFETCH(int, readingsLeft);
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        CGolden counts(8);
        counts.I32(0, n);
        counts.I32(4, m);
        f.replace(1770, 4, counts.Bytes().left(4));
        // The log count follows the readings: 1774 + 2 * 84 = 1942.
        f.replace(1774 + 2 * 84, 4, counts.Bytes().mid(4));
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        // One reading that is not from the file; if it is still there alone, the store was left as
        // it was.
        b.m_Data.m_vecData = {Row(1, "x", 1, 1)};
        QCOMPARE(b.OpenFile(path, true), result);
        if (readingsLeft == 0)
            QCOMPARE(b.m_Data.m_vecData.size(), 1); // the store was not touched
        else
            QCOMPARE(b.m_Data.m_vecData.size(), readingsLeft);
    }

    // Lengths 0 to 1992 each lack something that the fixed part or the counts call for, so a
    // negative result is due. The whole file is opened last to show that the cut, and not the
    // content, was the reason.
    void reader_everyTruncation_errorAndNoCrash()
    {
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        for (int len = 0; len < f.size(); ++len) {
            QVERIFY(WriteAll(path, f.left(len)));
            CZEVExp b(1);
            const int r = b.OpenFile(path, true);
            if (r >= 0)
                qWarning("length %d read as complete", len);
            QVERIFY(r < 0);
        }
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
    }

    // XOR with 0xA5 turns four bits of one byte at a time. Damage to a plain value may go
    // unnoticed, so 0 is allowed, but a damaged count must not leave more than the 2 readings and
    // 1 log entry the file really has.
    void reader_flippedBytes_knownResultAndNoCrash()
    {
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        for (int at = 0; at < f.size(); ++at) {
            QByteArray g = f;
            g[at] = char(g.at(at) ^ 0xA5);
            QVERIFY(WriteAll(path, g));
            CZEVExp b(1);
            const int r = b.OpenFile(path, true);
            QVERIFY(r == 0 || r == -1 || r == -2 || r == -3);
            QVERIFY(b.m_Data.m_vecData.size() <= 2);
            QVERIFY(b.m_Data.m_vecLog.size() <= 1);
        }
    }

    // The check that chooses between a file and its backup answers what the
    // reader answers, for every cut, every damaged byte and every header,
    // and leaves any test alone; a damaged byte in a reading's stored time
    // (bytes 1782 to 1797 of the two readings) the reader takes, the check
    // does not, as no reading of the program has such a time.
    void checkFile_agreesWithTheReader()
    {
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVector<QByteArray> files;
        // Length f.size() is included, so the whole file is the last of the cuts and the damaged
        // copies start at index f.size() + 1.
        for (int len = 0; len <= f.size(); ++len)
            files << f.left(len);
        const int flipped = files.size(); // files[flipped + at] has byte at damaged
        for (int at = 0; at < f.size(); ++at) {
            QByteArray g = f;
            g[at] = char(g.at(at) ^ 0xA5);
            files << g;
        }
        files << f + QByteArray(100, 'x'); // bytes beyond the counts stay unread
        for (const char* h : {"BAD-ZU5V-2.1.0-20130618-V1", "VKT-DW-2.1.0-20130618-V1", "XYZ-ZU5V-2.1.0"}) {
            QByteArray g = f;
            g.replace(0, 40, QByteArray(h).leftJustified(40, ' '));
            files << g;
        }
        int whole = 0;
        for (int k = 0; k < files.size(); ++k) {
            QVERIFY(WriteAll(path, files[k]));
            // The check does not give -5 as a count, so a value it failed to write would show.
            int readings = -5;
            const int checked = CZEVExp::CheckFile(path, true, &readings);
            CZEVExp b(1);
            const int read = b.OpenFile(path, true);
            const int at = k - flipped;
            // The two loads come first, 2 * 4 bytes, and the two 8-byte times follow them.
            const bool time = at >= 1774 + 2 * 4 && at < 1774 + 2 * 4 + 2 * 8;
            QVERIFY2(
                checked == (time ? -1 : read),
                qPrintable(QStringLiteral("file %1: check %2, reader %3").arg(k).arg(checked).arg(read)));
            if (time)
                QCOMPARE(read, 0);
            // For a refused file the count comes out as 0, not as the number the file claims.
            QCOMPARE(readings, checked == 0 ? b.m_Data.m_vecData.size() : 0);
            whole += read == 0 ? 1 : 0;
        }
        QVERIFY(whole >= 2); // the file itself and the longer one at least
        // The named file still holds the last entry of the list, whose header the check refuses,
        // so a 0 can come only from the backup.
        QVERIFY(WriteAll(FilePath(QStringLiteral("Pile12_Bak.org")), f));
        QCOMPARE(CZEVExp::CheckFile(path, false), 0);
        QCOMPARE(CZEVExp::CheckFile(FilePath(QStringLiteral("none.org")), true), -1);
    }

    // Every kind of file the program writes is whole to the check.
    void checkFile_writtenFiles_whole_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("kind");
        QTest::newRow("layout fixture: after midnight, a short log time") << QStringLiteral("layout") << 0;
        QTest::newRow("no readings, no log") << QStringLiteral("empty") << 0;
        QTest::newRow("just started: the live row only") << QStringLiteral("live") << 0;
        QTest::newRow("log entries of every kind, one without text") << QStringLiteral("log") << 0;
        QTest::newRow("midnight itself") << QStringLiteral("midnight") << 0;
        QTest::newRow("older layout") << QStringLiteral("older") << 0;
        // Kinds 1 to 10 reuse the rows of the layout shape, so the kind is the one thing that
        // differs between them and a failing row names it.
        for (int kind = 1; kind <= 10; ++kind)
            QTest::newRow(qPrintable(QStringLiteral("test kind %1").arg(kind)))
                << QStringLiteral("layout") << kind;
    }
    void checkFile_writtenFiles_whole()
    {
        QFETCH(QString, shape);
        QFETCH(int, kind);
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_nExpType = kind;
        if (shape == QLatin1String("layout") || shape == QLatin1String("older")) {
            FillRows(e);
        } else if (shape == QLatin1String("live")) {
            // A reading with nothing but its default values; the check must still call the file
            // whole.
            e.m_Data.m_vecData = {Data_Struct()};
        } else if (shape == QLatin1String("log")) {
            e.m_Data.m_vecData = {Row(0, QStringLiteral("2014-09-29 10:20:30"), 0, 0)};
            // The minute is a 2 followed by the kind, so the times rise from 10:20 to 10:25. The
            // entry without text comes after them at 11:00.
            for (int type : {0, 1, 3, 5})
                e.m_Data.m_vecLog << Log(type, QStringLiteral("kind %1").arg(type),
                                         QStringLiteral("2014-09-29 10:2%1:00").arg(type), 0, 0);
            e.m_Data.m_vecLog << Log(0, QString(), QStringLiteral("2014-09-29 11:00:00"), 0, 0);
        } else if (shape == QLatin1String("midnight")) {
            // Midnight is stored as the characters 00:00:00, which are not zero bytes, so the
            // check must not take it for a wiped time.
            e.m_Data.m_vecData = {Row(600, QStringLiteral("2014-09-29 23:59:59"), 600, 6),
                                  Row(600, QStringLiteral("2014-09-30 00:00:00"), 600, 6)};
        }
        QByteArray f = e.GetFileBytes();
        f.replace(0, 3, "VKT");
        // Only the header gets an earlier date; the bytes behind it are those of the layout shape.
        if (shape == QLatin1String("older"))
            f.replace(0, 40, QByteArray("VKT-ZU5V-2.1.0-20121201-V1").leftJustified(40, ' '));
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        int readings = -1;
        QCOMPARE(CZEVExp::CheckFile(path, true, &readings), 0);
        QCOMPARE(readings, e.m_Data.m_vecData.size());
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
    }

    // Zeros where the file keeps the readings' times or a whole log entry:
    // the counts and the size still agree and the reader takes the file,
    // the check does not. Zeros among the measured values alone are values.
    void checkFile_zeroedBytes_data()
    {
        // 40 readings: loads at 1774, times at 1934, measured values from
        // 2254; 84 log entries from 5138 (kinds, then texts at 5222, times
        // at 7742, old values at 8414, new values at 8750, the end at 9086).
        QTest::addColumn<int>("from");
        // A from of 0 or more is an offset to clear. -1 clears the whole of log entry 20, column
        // by column, and -2 does the same except for its time.
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("result");
        QTest::newRow("a page in the readings") << 1774 << 2000 << -1;
        QTest::newRow("one reading's time") << 1934 + 8 * 17 << 8 << -1;
        // Starts among the kinds at 5180. 4096 bytes from there would run past the end at 9086, so
        // the length is cut to 3906 below.
        QTest::newRow("a page in the log") << 5138 + 42 << 4096 << -1;
        QTest::newRow("one log entry, column by column") << -1 << 0 << -1;
        // Passes over the 40 loads from 2254 and clears 2414 to 4413, which holds pressures and
        // channel values but no time.
        QTest::newRow("measured values only") << 2254 + 4 * 40 << 2000 << 0;
        QTest::newRow("a log entry's text and values, not its time") << -2 << 0 << 0;
    }
    void checkFile_zeroedBytes()
    {
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(int, result);
        CZEVExp e(0);
        FillFixed(e);
        for (int k = 0; k < 40; ++k)
            e.m_Data.m_vecData << Row(100 * k,
                                      QStringLiteral("2014-09-29 10:%1:00").arg(k, 2, 10, QLatin1Char('0')),
                                      100 * k, k + 1);
        for (int k = 0; k < 84; ++k)
            e.m_Data.m_vecLog << Log(
                k % 6, QStringLiteral("entry %1").arg(k),
                QStringLiteral("2014-09-29 11:%1:00").arg(k % 60, 2, 10, QLatin1Char('0')), k + 1, k + 2);
        QByteArray f = e.GetFileBytes();
        f.replace(0, 3, "VKT");
        // 1774 + 40 * 84 + 4 + 84 * 47 = 9086. The offsets in the rows fit only this number of
        // readings and log entries.
        QCOMPARE(f.size(), 9086);
        const int entry = 20; // every byte of log entry 20, in its five columns
        // Offset and width of the kind, text, time, old value and new value of one entry. Index 2
        // is the time, the column the -2 row leaves out.
        const QVector<QPair<int, int>> columns = {{5138 + entry, 1},
                                                  {5222 + 30 * entry, 30},
                                                  {7742 + 8 * entry, 8},
                                                  {8414 + 4 * entry, 4},
                                                  {8750 + 4 * entry, 4}};
        for (int c = 0; c < columns.size(); ++c) {
            if (from == -1 || (from == -2 && c != 2))
                f.replace(columns[c].first, columns[c].second, QByteArray(columns[c].second, '\0'));
        }
        // Overwrites in place and does not go past the end, since the size must go on agreeing
        // with the counts.
        if (from >= 0)
            f.replace(from, qMin(length, f.size() - from), QByteArray(qMin(length, f.size() - from), '\0'));
        QCOMPARE(f.size(), 9086);
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        int readings = -5;
        QCOMPARE(CZEVExp::CheckFile(path, true, &readings), result);
        QCOMPARE(readings, result == 0 ? 40 : 0);
        CZEVExp b(1);
        // The reader takes the file in each row with its 40 readings, so a -1 above is the
        // stricter judgement of the check alone.
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_Data.m_vecData.size(), 40);
    }

    // The fixture's pile length is 20.5, which replaces a length that is 0 or greater than the
    // pile's. Modulus, density and ratio fall back to 30, 2500 and 0.8 when out of range, and
    // 12.345 is rounded to two decimals, 12.35.
    void reader_pileRepairs_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<float>("stored");
        QTest::addColumn<int>("field"); // 0 up length, 1 modulus, 2 density, 3 ratio, 4 mid length
        QTest::addColumn<float>("expected");
        QTest::newRow("up length over pile length") << 668 << 30.0f << 0 << 20.5f;
        QTest::newRow("up length 0") << 668 << 0.0f << 0 << 20.5f;
        QTest::newRow("up length rounded") << 668 << 12.345f << 0 << 12.35f;
        QTest::newRow("modulus 0") << 672 << 0.0f << 1 << 30.0f;
        QTest::newRow("modulus huge") << 672 << 2e8f << 1 << 30.0f;
        QTest::newRow("density 1000") << 676 << 1000.0f << 2 << 2500.0f;
        QTest::newRow("density ok") << 676 << 1800.0f << 2 << 1800.0f;
        QTest::newRow("ratio 11") << 680 << 11.0f << 3 << 0.8f;
        QTest::newRow("ratio negative") << 680 << -1.0f << 3 << 0.8f;
        QTest::newRow("mid length 0") << 684 << 0.0f << 4 << 20.5f;
    }
    void reader_pileRepairs()
    {
        QFETCH(int, offset);
        QFETCH(float, stored);
        QFETCH(int, field);
        QFETCH(float, expected);
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        CGolden g(4);
        g.F32(0, stored);
        f.replace(offset, 4, g.Bytes());
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        // The order must match the numbers of the field column, as field is used as the index.
        const float got[5] = {b.m_SetPeg.m_fUpLen, b.m_SetPeg.m_fModulus, b.m_SetPeg.m_fDensity,
                              b.m_SetPeg.m_fRatio, b.m_SetPeg.m_fMidLen};
        QCOMPARE(got[field], expected);
    }

    // low and high are the bytes at 1545 and 1546, and bit 0 of the low one is channel 0, so 0x80
    // and 0x01 are channels 7 and 8. With no bit set each of the 16 channels counts. With 0x10 and
    // 4 sensors the one bit is out of range and no channel is left.
    void reader_judgingBits_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("sensors");
        QTest::addColumn<QString>("exist"); // one character per channel
        QTest::newRow("no bit: all 16") << 0 << 0 << 8 << "1111111111111111";
        QTest::newRow("channel 0 alone") << 1 << 0 << 8 << "1000000000000000";
        QTest::newRow("bit beyond SENSORNUM") << 0x10 << 0 << 4 << "0000000000000000";
        QTest::newRow("high byte") << 0x80 << 0x01 << 16 << "0000000110000000";
    }
    void reader_judgingBits()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, sensors);
        QFETCH(QString, exist);
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        f[1545] = char(low);
        f[1546] = char(high);
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        SENSORNUM = sensors;
        CZEVExp b(1);
        const int r = b.OpenFile(path, true);
        // Put back before the first check, because a failing check would leave the function with
        // the global still changed.
        SENSORNUM = 8;
        QCOMPARE(r, 0);
        QString got;
        for (bool e : b.m_SetSensor.m_bExist)
            got += e ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, exist);
    }

    // 0xFFFF is read as -1 and not as 65535, and the log position then becomes 0 even though the
    // file still holds 7 at 1765.
    void reader_upData0xFFFF_minus1AndLog0()
    {
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        f[1763] = char(0xFF);
        f[1764] = char(0xFF);
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_nUpData, -1);
        QCOMPARE(b.m_nUpLog, 0);
    }

    // A zero as the first byte makes the device number count as not stored, so the present one
    // stays. The serial number behind it is still read.
    void reader_deviceNumberZeroByte_keepsValue()
    {
        QByteArray f = SmallFile();
        f.replace(0, 3, "VKT");
        f[1723] = '\0';
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        b.m_SetGPRS.m_strDeviceNo = QStringLiteral("mine");
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_SetGPRS.m_strDeviceNo, QStringLiteral("mine"));
        QCOMPARE(b.m_SetGPRS.m_strSerialNo, QStringLiteral("SER-9"));
    }

    // A stored pressure of 0 is worked out from the load of 1000: 63 * 1000 / (1 * 2000) = 31.5.
    // With no jack the divisor would be 0, so the pressure stays 0.
    void reader_oilPressureZero_fromLoad_data()
    {
        QTest::addColumn<int>("qianNum");
        QTest::addColumn<float>("qianLi");
        QTest::addColumn<float>("expected");
        QTest::newRow("documented example") << 1 << 2000.0f << 31.5f;
        QTest::newRow("no jack: stays 0") << 0 << 2000.0f << 0.0f;
    }
    void reader_oilPressureZero_fromLoad()
    {
        QFETCH(int, qianNum);
        QFETCH(float, qianLi);
        QFETCH(float, expected);
        CZEVExp a(0);
        FillFixed(a);
        a.m_SetData.m_conv.m_fMaxYouYa = 63;
        a.m_SetData.m_conv.m_nQianNum = qianNum;
        a.m_SetData.m_conv.m_fQianLi = qianLi;
        a.m_Data.m_vecData = {Row(1000, QStringLiteral("2014-09-29 10:00:00"), 1000, 0)};
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(a.SaveFile(path), 0);
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_Data.m_vecData[0].fYouYa, expected);
    }

    // The dates are found from the last reading to the first. 01:00 fits the same day as the 13:00
    // after it, while 23:00 is later than 01:00 and so belongs to the day before.
    void reader_noTestDate_datesCountedBackFromNow()
    {
        CZEVExp a(0);
        FillFixed(a);
        a.m_SetInit.m_strDate = QString();
        // Now is 2014-10-01 12:00:00; the last reading at 13:00 is from yesterday.
        a.m_Data.m_vecData = {Row(1, QStringLiteral("23:00:00"), 1, 1),
                              Row(1, QStringLiteral("01:00:00"), 1, 1),
                              Row(1, QStringLiteral("13:00:00"), 1, 1)};
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(a.SaveFile(path), 0);
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_Data.m_vecData[2].strTime, QStringLiteral("2014-09-30 13:00:00"));
        QCOMPARE(b.m_Data.m_vecData[1].strTime, QStringLiteral("2014-09-30 01:00:00"));
        QCOMPARE(b.m_Data.m_vecData[0].strTime, QStringLiteral("2014-09-29 23:00:00"));
    }

    // With this earlier date in the header the two values may be stored as floats, so the .5 of
    // 4096.5 must not be lost. The second is an integer all the same: the form is judged value by
    // value, not once for the file.
    void reader_floatADBeforeSwitchDate_keptAsFloat()
    {
        QByteArray f = SmallFile();
        f.replace(0, 40, QByteArray("VKT-ZU5V-2.1.0-20120101-V1").leftJustified(40, ' '));
        CGolden g(8);
        g.F32(0, 4096.5f);
        g.I32(4, 12); // as an integer's bits the float is tiny: taken as 12
        f.replace(1013, 8, g.Bytes());
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QVERIFY(WriteAll(path, f));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_SetData.m_conv.m_fADH, 4096.5f);
        QCOMPARE(b.m_SetData.m_conv.m_fADL, 12.0f);
    }

    // Converting a float that does not fit an int is undefined in C++, so the results are fixed
    // instead: NaN gives 0, 1e30 the largest int and -3e38 the smallest.
    void extremeFloats_integersStayDefined()
    {
        CZEVExp a(0);
        FillFixed(a);
        a.m_SetData.m_conv.m_fADH = std::numeric_limits<float>::quiet_NaN();
        a.m_SetData.m_conv.m_fADL = 1e30f;
        a.m_SetData.m_fMaxLoad = -3e38f;
        // A single unloading level makes the step the whole maximum load, so -3e38 reaches the
        // conversion undivided.
        a.m_SetData.m_nXieJiNum = 1;
        const QByteArray f = a.GetFileBytes();
        CGolden g(8);
        g.I32(0, 0);
        g.I32(4, 2147483647);
        QCOMPARE(f.mid(1013, 8), g.Bytes());
        const QString path = FilePath(QStringLiteral("Pile12.org"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QCOMPARE(a.SaveFile(path), 0);
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        // The smallest int is written as a difference because 2147483648 itself does not fit an
        // int.
        QCOMPARE(b.m_ExpParaTmp.m_nXieStep, -2147483647 - 1);
    }

    // Project and pile become parts of a path, so a name that could lead out of the data folder,
    // or end the path early, must stop the save.
    void save_unsafeNames_refused_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("pile");
        QTest::newRow("project with slash") << "../etc"
                                            << "12";
        QTest::newRow("project dot-dot") << ".."
                                         << "12";
        QTest::newRow("pile with slash") << "P1"
                                         << "1/../../x";
        QTest::newRow("pile with backslash") << "P1"
                                             << "1\\2";
        // The literal is in two pieces so that \0 and the 2 are not read together as one octal
        // escape, and the length 3 keeps the text behind the zero character.
        QTest::newRow("NUL in pile") << "P1"
                                     << QString::fromUtf8("1\0"
                                                          "2",
                                                          3);
    }
    void save_unsafeNames_refused()
    {
        QFETCH(QString, project);
        QFETCH(QString, pile);
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = project;
        e.m_SetInit.m_strPile = pile;
        // Taken before the save, so that a new file is noticed wherever under the root it appears.
        const QStringList before = m_root->Listing();
        QCOMPARE(e.SaveFile(false), -1);
        // GetFilePath turns down the same names, by giving an empty path.
        QCOMPARE(e.GetFilePath(false, true), QString());
        // At most the data directory itself appears; no file is written anywhere.
        for (const QString& p : m_root->Listing())
            QVERIFY2(before.contains(p) || p == QStringLiteral("opt/ZEV-FILE"), qPrintable(p));
    }

    // Only the upload refuses a test without a project name; such a test
    // must still be saved and recoverable. A blank name is a legal folder.
    void save_emptyOrBlankProject_savedInsideDataDirectory_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("relative");
        QTest::newRow("empty project") << ""
                                       << "ZEV-FILE/Pile12.org";
        // The two spaces are kept as the name of the folder. In the file they cannot be told from
        // the filling of the field, so the project reads back empty, as the trimmed comparison at
        // the end expects.
        QTest::newRow("blank project") << "  "
                                       << "ZEV-FILE/  /Pile12.org";
        QTest::newRow("empty pile") << "P1"
                                    << "ZEV-FILE/P1/Pile.org";
    }
    void save_emptyOrBlankProject_savedInsideDataDirectory()
    {
        QFETCH(QString, project);
        QFETCH(QString, relative);
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = project;
        // The table has no column for the pile; an expected name without a number means it is to
        // be empty.
        if (relative.endsWith(QLatin1String("/Pile.org")))
            e.m_SetInit.m_strPile.clear();
        const QString path = m_root->AppDir() + QLatin1Char('/') + relative;
        QCOMPARE(e.GetFilePath(false, true), path);
        QCOMPARE(e.SaveFile(false), 0);
        QCOMPARE(ReadAll(path).left(3), QByteArray("VKT"));
        CZEVExp b(1);
        QCOMPARE(b.OpenFile(path, true), 0);
        QCOMPARE(b.m_SetInit.m_strProject, project.trimmed());
    }

    void save_legalNames_sameFileNames()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = QStringLiteral("P 1 工程");
        e.m_SetInit.m_strPile = QStringLiteral("12-3 #A");
        QCOMPARE(e.SaveFile(false), 0);
        // true writes the _Bak file and false the main one. Spaces, #, - and Chinese characters
        // pass unchanged into both paths.
        QCOMPARE(e.SaveFile(true), 0);
        const QString dir = m_root->AppDir() + QStringLiteral("/ZEV-FILE/P 1 工程/");
        QVERIFY(QFile::exists(dir + QStringLiteral("Pile12-3 #A.org")));
        QVERIFY(QFile::exists(dir + QStringLiteral("Pile12-3 #A_Bak.org")));
        QCOMPARE(ReadAll(dir + QStringLiteral("Pile12-3 #A.org")).left(3), QByteArray("VKT"));
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2); // no temporary file left
    }

    void powerCut_writerProcessKilled_fileAlwaysReadable()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = QStringLiteral("P1");
        for (int i = 0; i < 200; ++i)
            e.m_Data.m_vecData.append(Row(i, QStringLiteral("2014-09-29 10:00:00"), i, i));
        const QString path = e.GetFilePath(false, true);
        // A complete first save, so that a kill early in round 0 still leaves a file to read.
        QCOMPARE(e.SaveFile(path), 0);
        for (int round = 0; round < 15; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Saves of 200 and 400 readings, one after the other, until killed.
                for (int k = 0;; ++k) {
                    // Two known sizes, so a file mixed from two saves would show as another count
                    // or as a failed read.
                    e.m_Data.m_vecData.resize(k % 2 ? 400 : 200);
                    e.SaveFile(path);
                }
            }
            // Delays of 2 to 14 ms. The first 13 rounds use each of them once, so the kill falls
            // at different points of a save.
            QTest::qSleep(2 + (round * 7) % 13);
            ::kill(child, SIGKILL);
            // The child must be gone before the file is opened, so that what is read is what the
            // kill left behind.
            int status = 0;
            ::waitpid(child, &status, 0);
            CZEVExp b(1);
            QCOMPARE(b.OpenFile(path, true), 0);
            const int n = b.m_Data.m_vecData.size();
            QVERIFY2(n == 200 || n == 400, qPrintable(QString::number(n)));
        }
    }

    void save_temporaryFilesLeftBehind_removedOthersKept()
    {
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = QStringLiteral("P1");
        const QString path = e.GetFilePath(false, true);
        // The two names to be removed are the target's name with a dot and six characters more.
        // .notes has five and must stay.
        const QString stale = path + QStringLiteral(".AbC123");
        const QString fresh = path + QStringLiteral(".XyZ789");
        const QString other = path + QStringLiteral(".notes");
        QVERIFY(WriteAll(stale, "partial"));
        QVERIFY(WriteAll(fresh, "partial"));
        QVERIFY(WriteAll(other, "x"));
        struct timeval tv[2] = {{1577836800, 0}, {1577836800, 0}}; // 2020-01-01
        // Both a temporary file and .notes are made old. One goes and the other stays, so it is
        // the name that decides and not the age.
        QVERIFY(::utimes(QFile::encodeName(stale).constData(), tv) == 0);
        QVERIFY(::utimes(QFile::encodeName(other).constData(), tv) == 0);
        QCOMPARE(e.SaveFile(path), 0);
        // Writes of a file run one at a time: a temporary file of this name, old
        // or young, belongs to no write in progress.
        QVERIFY(!QFile::exists(stale));
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(QFile::exists(other));
    }

    // The saver builds the bytes from the copy later, in its own thread:
    // what changes after the copy (a reading appended, the metrology switch
    // a file opened meanwhile sets) is not in them.
    void save_bytesOfTheCopy_notOfLaterChanges()
    {
        CZEVExp e(0);
        FillFixed(e);
        gbJiLiang = true;
        // The copy has to carry gbJiLiang as well; if FileBytes looked at the global, the bytes
        // would depend on the moment it runs.
        const CTestFileImage image = e.TakeFileImage();
        const QByteArray whole = CZEVExp::FileBytes(image);
        gbJiLiang = false;
        {
            // m_vecData is shared between threads, so it is changed with m_DataMutex held.
            QMutexLocker lock(&e.m_DataMutex);
            e.m_Data.m_vecData.append(Data_Struct());
        }
        QCOMPARE(CZEVExp::FileBytes(image), whole);
        // A new copy does show the changes, which proves that they are of a kind that alters the
        // bytes.
        QVERIFY(CZEVExp::FileBytes(e.TakeFileImage()) != whole);
    }

    // The saver's thread builds a copy and lets go of it; then the
    // acquisition thread adds a reading, in place now that the copy is gone.
    // The two take turns through relaxed atomics, so that only the data lock
    // can order the copy's reads before that write (a race detector sees
    // whether it does), and each copy's bytes stay those of one moment.
    void save_copyLetGoThenReadingAddedInPlace_orderedByTheDataLock()
    {
        CZEVExp e(0);
        FillFixed(e);
        const int readings = 50;
        std::atomic<int> turn{0}; // 2k: a copy is built; 2k + 1: reading k is added
        std::atomic<bool> late{false};
        // Gives up after 60 seconds and sets late, which also lets the other thread go on. Without
        // it a turn that never comes would leave both waiting and join would not return.
        const auto waitFor = [&](int wanted) {
            QElapsedTimer waited;
            waited.start();
            while (turn.load(std::memory_order_relaxed) != wanted && !late.load(std::memory_order_relaxed)) {
                if (waited.elapsed() > 60000)
                    late = true;
                std::this_thread::yield();
            }
        };
        std::thread acquisition([&] {
            for (int k = 0; k < readings; ++k) {
                // Turn 2k + 1 lets this thread add reading k, and the 2k + 2 stored afterwards is
                // the builder's turn for k + 1. With 50 readings the turn ends at 100.
                waitFor(2 * k + 1);
                e.fnAddDataBoth(nullptr, Row(600, QStringLiteral("2014-09-29 10:20:30"), 600, float(k)),
                                true);
                turn.store(2 * k + 2, std::memory_order_relaxed);
            }
        });
        int unstable = 0;
        for (int k = 0; k < readings; ++k) {
            waitFor(2 * k);
            {
                // The inner block ends the copy's life before the turn is passed on; otherwise the
                // reading would be added while the copy is still held, and not in place.
                const CTestFileImage image = e.TakeFileImage();
                // Built twice from the one copy: the same bytes.
                unstable += CZEVExp::FileBytes(image) != CZEVExp::FileBytes(image);
            }
            turn.store(2 * k + 1, std::memory_order_relaxed);
        }
        // Joined before the checks, because a failing check returns at once and destroying a
        // thread that is still joinable ends the program.
        acquisition.join();
        QVERIFY(!late.load());
        QCOMPARE(unstable, 0);
    }

    // A slow disk holding one file's write does not hold the others: the
    // writes wait only for those of the same file.
    void save_anotherFileUnderWay_notWaitedFor()
    {
        const QString held = m_root->AppDir() + QStringLiteral("/held.bin");
        const QString other = m_root->AppDir() + QStringLiteral("/other.bin");
        QSemaphore inside;
        QSemaphore go;
        // Stops the write of held just before its rename and tells the test so through inside. The
        // write of the other path passes straight through.
        CAtomicWrite::SetBeforeRename([&](const QString& path) {
            if (path == held) {
                inside.release();
                go.acquire();
            }
        });
        bool heldOk = false;
        std::thread slow([&] { heldOk = CAtomicWrite::Write(held, QByteArray(4096, 'h')); });
        // Without this wait the second write might be finished before the first is stopped, and
        // the test would show nothing.
        QVERIFY(inside.tryAcquire(1, 60 * 1000));
        QSemaphore done;
        bool otherOk = false;
        std::thread quick([&] {
            otherOk = CAtomicWrite::Write(other, QByteArrayLiteral("other"));
            done.release();
        });
        // Asked while the first write is still stopped. The answer is kept and checked only after
        // the first is let go, both threads are joined and the hook is removed.
        const bool notHeld = done.tryAcquire(1, 60 * 1000);
        go.release();
        slow.join();
        quick.join();
        CAtomicWrite::SetBeforeRename(nullptr);
        QVERIFY(notHeld);
        QVERIFY(otherOk);
        QVERIFY(heldOk);
        QCOMPARE(ReadAll(other), QByteArrayLiteral("other"));
        QCOMPARE(ReadAll(held), QByteArray(4096, 'h'));
    }

    // There are two rows for each step: one where the write fails there, and one that also leaves
    // the temporary file, as a killed program would.
    void powerCut_writeFailsAtEachStep_previousSaveReadable_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("leaveTemp");
        // Every step up to the rename; a fault at the folder's sync after it
        // leaves the new file (tst_powercut).
        for (int s = 0; s <= CAtomicWrite::StepRename; ++s) {
            QTest::newRow(qPrintable(QStringLiteral("fails at step %1").arg(s))) << s << false;
            QTest::newRow(qPrintable(QStringLiteral("killed at step %1").arg(s))) << s << true;
        }
    }
    void powerCut_writeFailsAtEachStep_previousSaveReadable()
    {
        QFETCH(int, step);
        QFETCH(bool, leaveTemp);
        CZEVExp e(0);
        FillFixed(e);
        e.m_SetInit.m_strProject = QStringLiteral("P1");
        for (int i = 0; i < 5; ++i)
            e.m_Data.m_vecData.append(
                Row(100 * i, QStringLiteral("2014-09-29 10:0%1:00").arg(i), 100 * i, i));
        QCOMPARE(e.SaveFile(false), 0);
        // The next save has more readings and fails part way.
        for (int i = 5; i < 9; ++i)
            e.m_Data.m_vecData.append(
                Row(100 * i, QStringLiteral("2014-09-29 10:0%1:00").arg(i), 100 * i, i));
        // The fault is set after a good save of 5 readings, so that is what the failed save of 9
        // must leave on disk.
        CAtomicWrite::SetFault(step, leaveTemp);
        QCOMPARE(e.SaveFile(false), -1);
        CAtomicWrite::SetFault(-1);

        CZEVExp b(1);
        // Opened with true, so the 5 readings come from the main file and not from a backup.
        QCOMPARE(b.OpenFile(e.GetFilePath(false, false), true), 0);
        QCOMPARE(b.m_Data.m_vecData.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(b.m_Data.m_vecData[i].fHeZai, float(100 * i));
        // The folder still lists one test file for the file manager and the probe.
        QCOMPARE(QDir(QFileInfo(e.GetFilePath(false, false)).absolutePath())
                     .entryList(QStringList() << QStringLiteral("*.org"), QDir::Files)
                     .size(),
                 1);
        // And the next save goes through.
        QCOMPARE(e.SaveFile(false), 0);
        // Finding 9 readings shows that nothing left by the failed save gets in the way of the
        // next one.
        CZEVExp c(1);
        QCOMPARE(c.OpenFile(e.GetFilePath(false, false), true), 0);
        QCOMPARE(c.m_Data.m_vecData.size(), 9);
    }
};

QTEST_GUILESS_MAIN(TestTestFile)
#include "tst_testfile.moc"
