/*
 * Checks how CSensorFiles writes and reads its three text formats: sensor tables, Qian files and
 * BiaoDing point lists. The save tests compare whole files or their endings byte for byte, and the
 * open tests feed lines typed by hand, so that a mistake shared by writer and reader cannot hide.
 * For each format one test also cuts a valid file at every possible length and works out the
 * expected result from the offsets of its lines. A temporary application folder and a fixed clock
 * are set up before each test and removed after it.
 */
#include "BiaoDing_Struct.h"
#include "CClock.h"
#include "CSensorFiles.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The file layouts below are typed from the documented formats; every line ends
// with CR LF. The clock is fixed so that the save-time line is known.
namespace {

// Used both to set the clock and as the expected Save_Time text, so it has to keep the form
// yyyy-MM-dd hh:mm:ss that init() parses.
const char* const kTime = "2020-01-01 08:00:00";

// The marker keeps a missing file from comparing equal to an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Truncate matters where a test writes the same name again with shorter content: the old tail
// would otherwise be read as further lines. A failed check marks the test as failed but returns
// from this helper alone.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// The last line gets its CR LF too, so an empty last entry stands for an empty line before the end
// of the file.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// Offset of the start of line index i (0-based) in bytes.
int lineStart(const QByteArray& bytes, int i)
{
    int at = 0;
    // Each turn goes one past the next line feed. When none is left, indexOf gives -1 and the
    // offset falls back to 0, so i must not exceed the number of line ends in bytes.
    for (int k = 0; k < i; ++k)
        at = bytes.indexOf('\n', at) + 1;
    return at;
}

// nNo is left alone; the tests look at it just in points read from a file, where the reader
// numbers them.
BiaoDing_Struct point(float v1, float v2, float v3)
{
    BiaoDing_Struct p;
    p.fValue1 = v1;
    p.fValue2 = v2;
    p.fValue3 = v3;
    p.bValid = true;
    return p;
}

} // namespace

// QtTest calls init() and cleanup() around each data row as well, so the rows of one test do not
// see each other's files.
class TestSensorFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sensorSave_reversed_documentedBytes();
    void sensorSave_stepLine_data();
    void sensorSave_stepLine();
    void sensorRoundTrip_keepsListsStepDirection();
    void sensorSave_overLongerFile_leavesNothingOld();
    void sensorSave_unwritablePath_returnsZero();
    void sensorOpen_oldFormat_21PointsImplied();
    void sensorOpen_oldFormatWithoutList_minusOne();
    void sensorOpen_moreFrequencies_extrapolatesByStep();
    void sensorOpen_moreDisplacements_dropsExtra();
    void sensorOpen_damaged_data();
    void sensorOpen_damaged();
    void sensorOpen_everyTruncation();

    void qianSave_documentedBytes_data();
    void qianSave_documentedBytes();
    void qianOpen_cases();
    void qianOpen_everyTruncation();

    void biaoDingSave_documentedBytes();
    void biaoDingSave_wholeNumbersAndZeroRows();
    void biaoDingSave_rowsBeyondList_clamped();
    void biaoDingOpen_markersAndCarriedValues();
    void biaoDingOpen_missingFile_listUnchanged();
    void biaoDingOpen_everyTruncation();

private:
    TestRoot* m_root = nullptr;
    CManualClock* m_clock = nullptr;
    QString path(const QString& name) const { return m_root->AppDir() + QLatin1Char('/') + name; }
};

void TestSensorFiles::init()
{
    m_root = new TestRoot;
    m_clock = new CManualClock(QDateTime::fromString(kTime, "yyyy-MM-dd hh:mm:ss"));
    CClock::Set(m_clock);
}

void TestSensorFiles::cleanup()
{
    // The clock is taken out before it is deleted, so that CClock is not left with a pointer to a
    // dead object.
    CClock::Set(nullptr);
    delete m_clock;
    delete m_root;
}

// The direction false writes both lists from last to first and turns the step's sign: 0, 2.5, 5 is
// stored as 5, 2.5, 0 with the step -2.5. Reading returns the stored order and does not turn the
// lists round again.
void TestSensorFiles::sensorSave_reversed_documentedBytes()
{
    const QString p = path("a.sen");
    QCOMPARE(CSensorFiles::SaveSensorFile("T1", p, {0, 2.5f, 5}, {1000, 1100, 1200}, false), 1);
    const QByteArray want =
        crlf({"Sensor_Para_Format:", QString("Save_Time:") + kTime, "Version  :4.1 ", "SEN_TYPE :T1",
              "Sensor_Size:3", "Sensor_Move:-2.5", "Sensor_Dire:0", "", "Sensor_WeiYi:", "5.00", "2.50",
              "0.00", "", "Sensor_PinLv:", "1200", "1100", "1000"});
    QCOMPARE(fileBytes(p), want);

    QVector<float> w, f;
    float step = 0;
    // Starts at a value no file holds, so that the 0 checked below must have been read.
    int dir = 7;
    QCOMPARE(CSensorFiles::OpenSensorFile(p, w, f, step, dir), 1);
    QCOMPARE(w, QVector<float>({5, 2.5f, 0}));
    QCOMPARE(f, QVector<float>({1200, 1100, 1000}));
    QCOMPARE(step, -2.5f);
    QCOMPARE(dir, 0);
}

// The step is the third displacement less the second, or the second less the first when there are
// just two; with fewer points it is 2.5. In the last row 6 - 1 gives 5.0, where the first pair
// would give 1 and the last pair 94.
void TestSensorFiles::sensorSave_stepLine_data()
{
    QTest::addColumn<QVector<float>>("weiYi");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << QVector<float>() << "Sensor_Move:2.5";
    QTest::newRow("one point") << QVector<float>{3} << "Sensor_Move:2.5";
    QTest::newRow("two points") << QVector<float>{1, 4} << "Sensor_Move:3.0";
    QTest::newRow("third minus second") << QVector<float>{0, 1, 6, 100} << "Sensor_Move:5.0";
}

void TestSensorFiles::sensorSave_stepLine()
{
    QFETCH(QVector<float>, weiYi);
    QFETCH(QString, line);
    const QString p = path("s.sen");
    QCOMPARE(CSensorFiles::SaveSensorFile("", p, weiYi, QVector<float>(weiYi.size(), 1000), true), 1);
    // Splitting at the line feed leaves the CR at the end of each piece. value() gives an empty
    // text for a line that is not there, so a short file fails the comparison instead of going out
    // of range.
    const QList<QByteArray> lines = fileBytes(p).split('\n');
    QCOMPARE(QString::fromLatin1(lines.value(5)), line + "\r");
    QCOMPARE(QString::fromLatin1(lines.value(4)), QString("Sensor_Size:%1\r").arg(weiYi.size()));
}

// Displacements run from 0 to 50 and frequencies from 11868 to 19868. Multiples of 2.5 and whole
// numbers lose nothing in two decimals or none, so the lists can be compared exactly.
void TestSensorFiles::sensorRoundTrip_keepsListsStepDirection()
{
    const QString p = path("rt.sen");
    QVector<float> w0, f0;
    for (int j = 0; j < 21; ++j) {
        w0 << 2.5f * j;
        f0 << 11868 + 400 * j;
    }
    QCOMPARE(CSensorFiles::SaveSensorFile(QStringLiteral("型号A"), p, w0, f0, true), 1);
    QVector<float> w, f;
    float step = 0;
    int dir = 0;
    QCOMPARE(CSensorFiles::OpenSensorFile(p, w, f, step, dir), 1);
    QCOMPARE(w, w0);
    QCOMPARE(f, f0);
    QCOMPARE(step, 2.5f);
    QCOMPARE(dir, 1);
    // The type text is stored in GB2312.
    QVERIFY(fileBytes(p).contains(QByteArray("SEN_TYPE :\xD0\xCD\xBA\xC5"
                                             "A\r\n")));
}

void TestSensorFiles::sensorSave_overLongerFile_leavesNothingOld()
{
    const QString p = path("long.sen");
    // The new content has no letter x, so a single one found afterwards would be left over from
    // the old file.
    writeBytes(p, QByteArray(5000, 'x'));
    QCOMPARE(CSensorFiles::SaveSensorFile("", p, {0}, {1}, true), 1);
    QVERIFY(!fileBytes(p).contains('x'));
    QVERIFY(fileBytes(p).endsWith("Sensor_PinLv:\r\n1\r\n"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(m_root->AppDir()).entryList(QDir::Files | QDir::Hidden), QStringList({"long.sen"}));
}

// Three ways to fail for the sensor file: the folder is missing, the target is itself a folder,
// the path is empty. The other two savers are tried with a missing folder.
void TestSensorFiles::sensorSave_unwritablePath_returnsZero()
{
    QCOMPARE(CSensorFiles::SaveSensorFile("", path("no-such-dir/x.sen"), {0}, {1}, true), 0);
    QDir().mkpath(path("adir"));
    QCOMPARE(CSensorFiles::SaveSensorFile("", path("adir"), {0}, {1}, true), 0);
    QCOMPARE(CSensorFiles::SaveSensorFile("", QString(), {0}, {1}, true), 0);
    QCOMPARE(CSensorFiles::SaveQianFile(path("no-such-dir/x.qian"), 1, 2, 3, 4, 5, 6, 0), 0);
    // An empty list with 0 rows is a valid save elsewhere, so the 0 returned here comes from the
    // path.
    QVector<BiaoDing_Struct> pts;
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(0, "", path("no-such-dir/x.rs"), 0, 2, pts, 1), 0);
}

// The old format has frequencies but no displacements, step or direction. The reader supplies 21
// displacements, 0 to 50 in steps of 2.5, and the direction 1.
void TestSensorFiles::sensorOpen_oldFormat_21PointsImplied()
{
    QStringList lines{"Sensor_Para_Format:", "Save_Time:2010-01-01 00:00:00", "Version  :2.0 ", "anything",
                      "Sensor_Para:"};
    // Four lines more than the 21 that count: the last one taken is 10000 + 20, and 10021 to 10024
    // are ignored.
    for (int j = 0; j < 25; ++j)
        lines << QString::number(10000 + j);
    writeBytes(path("old.sen"), crlf(lines));
    QVector<float> w, f;
    float step = 0;
    int dir = 0;
    QCOMPARE(CSensorFiles::OpenSensorFile(path("old.sen"), w, f, step, dir), 1);
    QCOMPARE(f.size(), 21);
    QCOMPARE(w.size(), 21);
    QCOMPARE(w.first(), 0.0f);
    QCOMPARE(w[1], 2.5f);
    QCOMPARE(w.last(), 50.0f);
    QCOMPARE(f.last(), 10020.0f);
    QCOMPARE(step, 2.5f);
    QCOMPARE(dir, 1);
}

void TestSensorFiles::sensorOpen_oldFormatWithoutList_minusOne()
{
    // The numbers are there, but without the "Sensor_Para:" line before them they are not taken as
    // a list.
    writeBytes(path("old.sen"), crlf({"a", "b", "Version  :2.0 ", "10000", "10100"}));
    QVector<float> w{9}, f{9};
    float step = 7;
    int dir = 7;
    QCOMPARE(CSensorFiles::OpenSensorFile(path("old.sen"), w, f, step, dir), -1);
    QCOMPARE(w, QVector<float>{9});
    QCOMPARE(step, 7.0f);
    QCOMPARE(dir, 7);
}

// Seven frequencies meet five displacements. There is no Sensor_Move line, so the step 2 has to
// come from the table, and it continues the list after 8 with 10 and 12.
void TestSensorFiles::sensorOpen_moreFrequencies_extrapolatesByStep()
{
    QStringList lines{"Sensor_Para_Format:",
                      "Save_Time:x",
                      "Version  :4.1 ",
                      "SEN_TYPE :",
                      "Sensor_Size:7",
                      "Sensor_Dire:1",
                      "",
                      "Sensor_WeiYi:",
                      "0.00",
                      "2.00",
                      "4.00",
                      "6.00",
                      "8.00",
                      "",
                      "Sensor_PinLv:"};
    for (int j = 0; j < 7; ++j)
        lines << QString::number(1000 + j);
    writeBytes(path("x.sen"), crlf(lines));
    QVector<float> w, f;
    float step = 0;
    int dir = 0;
    QCOMPARE(CSensorFiles::OpenSensorFile(path("x.sen"), w, f, step, dir), 1);
    QCOMPARE(w, QVector<float>({0, 2, 4, 6, 8, 10, 12}));
    QCOMPARE(f.size(), 7);
    QCOMPARE(step, 2.0f);
    QCOMPARE(dir, 1);
}

// The opposite case: displacements 0 to 15 in seven lines, but five frequencies, so 12.5 and 15
// are cut off. Sensor_Dire:0 is returned as it stands and does not turn the list round. The lines
// SEN_TYPE and Sensor_Size are missing without harm.
void TestSensorFiles::sensorOpen_moreDisplacements_dropsExtra()
{
    QStringList lines{"Sensor_Para_Format:", "Save_Time:x",   "Version  :4.1 ",
                      "Sensor_Move:2.5",     "Sensor_Dire:0", "",
                      "Sensor_WeiYi:"};
    for (int j = 0; j < 7; ++j)
        lines << QString::number(2.5 * j, 'f', 2);
    lines << ""
          << "Sensor_PinLv:";
    for (int j = 0; j < 5; ++j)
        lines << QString::number(1000 + j);
    writeBytes(path("x.sen"), crlf(lines));
    QVector<float> w, f;
    float step = 0;
    int dir = 1;
    QCOMPARE(CSensorFiles::OpenSensorFile(path("x.sen"), w, f, step, dir), 1);
    QCOMPARE(w, QVector<float>({0, 2.5f, 5, 7.5f, 10}));
    QCOMPARE(f.size(), 5);
    QCOMPARE(dir, 0);
}

void TestSensorFiles::sensorOpen_damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    // One displacement and one frequency, the smallest table that still opens, as the row for
    // version 5.9 shows; the result of the version rows thus hangs on the version line.
    const QStringList body{"", "Sensor_WeiYi:", "0.00", "", "Sensor_PinLv:", "1000"};
    // Versions from 6.0 on are refused with -2 while 5.9 is still read, and "inf" falls on the
    // refused side. A negative version gives -1, but text that is no number does not stop the
    // reading.
    QTest::newRow("version 6.0") << crlf(QStringList{"a", "b", "Version  :6.0 "} + body) << -2;
    QTest::newRow("version 5.9") << crlf(QStringList{"a", "b", "Version  :5.9 "} + body) << 1;
    QTest::newRow("version -1") << crlf(QStringList{"a", "b", "Version  :-1 "} + body) << -1;
    QTest::newRow("version inf") << crlf(QStringList{"a", "b", "Version  :inf"} + body) << -2;
    QTest::newRow("version not a number") << crlf(QStringList{"a", "b", "Version  :abc"} + body) << 1;
    QTest::newRow("version on first line") << crlf({"Version  :4.1 "}) << -1;
    QTest::newRow("no version line") << crlf(QStringList{"a", "b", "c"} + body) << -1;
    QTest::newRow("empty file") << QByteArray() << -1;
    // Both sections are needed: with either one missing the result is -2, not a table with one
    // side empty.
    QTest::newRow("no frequencies") << crlf({"a", "b", "Version  :4.1 ", "Sensor_WeiYi:", "1"}) << -2;
    QTest::newRow("no displacements") << crlf({"a", "b", "Version  :4.1 ", "Sensor_PinLv:", "1"}) << -2;
    // "nan" and "inf" read as numbers but are damage in a table or a step.
    const QStringList head{"a", "b", "Version  :4.1 "};
    QTest::newRow("nan frequency") << crlf(head + QStringList{"Sensor_WeiYi:", "0.00", "2.50", "",
                                                              "Sensor_PinLv:", "1000", "nan"})
                                   << -1;
    QTest::newRow("inf displacement")
        << crlf(head + QStringList{"Sensor_WeiYi:", "0.00", "-inf", "", "Sensor_PinLv:", "1000", "1100"})
        << -1;
    QTest::newRow("nan step") << crlf(head + QStringList{"Sensor_Move:nan", "Sensor_WeiYi:", "0.00", "",
                                                         "Sensor_PinLv:", "1000", "1100"})
                              << -1;
    QTest::newRow("old format nan") << crlf({"a", "b", "Version  :2.0 ", "Sensor_Para:", "1000", "NaN"})
                                    << -1;
    QByteArray junk;
    // The same bytes in every run. As 37 is odd, 256 steps in a row go through all 256 byte
    // values, zero bytes and line feeds included.
    for (int k = 0; k < 3000; ++k)
        junk.append(char((k * 37 + 11) & 0xFF));
    QTest::newRow("binary junk") << junk << -1;
    // One byte over the limit. Nothing but line feeds would give -1 for the missing version, so -2
    // shows that the size is what decides.
    QTest::newRow("too large") << QByteArray(CSensorFiles::MAX_FILE_BYTES + 1, '\n') << -2;
}

void TestSensorFiles::sensorOpen_damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    writeBytes(path("d.sen"), bytes);
    // Marker values: after any result other than 1 the lists, step and direction must be as the
    // caller left them, so that a failed open does not harm a table in use.
    QVector<float> w{42}, f{43};
    float step = 2.5f;
    int dir = 1;
    QCOMPARE(CSensorFiles::OpenSensorFile(path("d.sen"), w, f, step, dir), result);
    if (result != 1) {
        QCOMPARE(w, QVector<float>{42});
        QCOMPARE(f, QVector<float>{43});
        QCOMPARE(step, 2.5f);
        QCOMPARE(dir, 1);
    }
    // A missing file gives -2, unlike an empty one, which gives -1.
    QCOMPARE(CSensorFiles::OpenSensorFile(path("missing.sen"), w, f, step, dir), -2);
}

// Every prefix of a small valid file: fewer than three lines or a third line
// not yet reading "Version" gives -1; with no frequency yet -2; from the first
// frequency digit on, 1 with as many frequencies as lines begun.
void TestSensorFiles::sensorOpen_everyTruncation()
{
    QCOMPARE(CSensorFiles::SaveSensorFile("T", path("full.sen"), {0, 2.5f}, {1000, 1100}, true), 1);
    const QByteArray full = fileBytes(path("full.sen"));
    // 7 is the length of "Version": the line counts as soon as that word is complete, even before
    // its number.
    const int versionReady = lineStart(full, 2) + 7;
    const int freq1 = lineStart(full, 13);
    const int freq2 = lineStart(full, 14);
    // Guards the line numbers above: if the layout gained or lost a line, the offsets would point
    // elsewhere and the loop would check the wrong limits.
    QCOMPARE(full.mid(freq1, 4), QByteArray("1000"));
    for (int len = 0; len <= full.size(); ++len) {
        writeBytes(path("cut.sen"), full.left(len));
        QVector<float> w, f;
        float step = -9;
        int dir = -9;
        const int got = CSensorFiles::OpenSensorFile(path("cut.sen"), w, f, step, dir);
        // At len == freq1 the frequency line has no character yet, hence <=. One byte more leaves
        // "1", which already reads as a frequency.
        const int want = len < versionReady ? -1 : len <= freq1 ? -2 : 1;
        QVERIFY2(got == want, qPrintable(QString("length %1: %2, expected %3").arg(len).arg(got).arg(want)));
        if (got == 1) {
            QCOMPARE(f.size(), len <= freq2 ? 1 : 2);
            QCOMPARE(w.first(), 0.0f);
            // Step and direction stand before the frequencies, so they are complete in any cut
            // that opens.
            QCOMPARE(step, 2.5f);
            QCOMPARE(dir, 1);
        } else {
            QCOMPARE(step, -9.0f);
        }
    }
}

// The kind changes the decimals of the third value: 1.234567 is written as 1.23457 for kind 3 and
// as 1.23 for kind 0.
void TestSensorFiles::qianSave_documentedBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("line7");
    QTest::newRow("force sensor, 5 decimals") << 3 << "1.23457";
    QTest::newRow("jack, 2 decimals") << 0 << "1.23";
}

void TestSensorFiles::qianSave_documentedBytes()
{
    QFETCH(int, kind);
    QFETCH(QString, line7);
    const QString p = path("j.qian");
    QCOMPARE(CSensorFiles::SaveQianFile(p, 63, 2000.5f, 1.234567f, 4, 0.125f, -0.5f, kind), 1);
    QCOMPARE(fileBytes(p), crlf({"Qian_Para_Format:", QString("Save_Time:") + kTime, "Version  :3.0 ",
                                 "Qian_Para:", "63.00", "2000.50", line7, "4", "0.125000", "-0.5000000"}));
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    int n = 0;
    QVERIFY(CSensorFiles::OpenQianFile(p, a, b, c, n, d, e));
    QCOMPARE(a, 63.0f);
    QCOMPARE(b, 2000.5f);
    // The third value was rounded on saving, so it is compared with the number in the file and not
    // with the one passed in. The others are exact at the decimals written.
    QCOMPARE(c, line7.toFloat());
    QCOMPARE(n, 4);
    QCOMPARE(d, 0.125f);
    QCOMPARE(e, -0.5f);
}

void TestSensorFiles::qianOpen_cases()
{
    float a = -1, b = -1, c = -1, d = -1, e = -1;
    int n = -1;
    // Seven value lines: the seventh is ignored.
    writeBytes(path("q"), crlf({"hdr", "Qian_Para:", "1", "2", "3", "4.9", "5", "6", "7"}));
    QVERIFY(CSensorFiles::OpenQianFile(path("q"), a, b, c, n, d, e));
    // 4.9 is cut to 4, not rounded to 5.
    QCOMPARE(n, 4);
    QCOMPARE(e, 6.0f);
    // Two sections: the second wins.
    writeBytes(path("q"), crlf({"Qian_Para:", "1", "2", "3", "4", "5", "6", " Qian_Para: ", "11", "12", "13",
                                "14", "15", "16"}));
    QVERIFY(CSensorFiles::OpenQianFile(path("q"), a, b, c, n, d, e));
    // The header of the second section has blanks around it and is still recognised.
    QCOMPARE(a, 11.0f);
    QCOMPARE(e, 16.0f);
    // A short section: false, the values read so far already set, the rest kept.
    a = b = c = d = e = -1;
    n = -1;
    writeBytes(path("q"), crlf({"Qian_Para:", "21", "x", "23"}));
    QVERIFY(!CSensorFiles::OpenQianFile(path("q"), a, b, c, n, d, e));
    QCOMPARE(a, 21.0f);
    QCOMPARE(b, 0.0f); // not a number reads as 0
    QCOMPARE(c, 23.0f);
    // The count is the fourth value, which this section does not reach, so it keeps its start
    // value.
    QCOMPARE(n, -1);
    QCOMPARE(e, -1.0f);
    // No section, a missing file: false, nothing changed.
    writeBytes(path("q"), crlf({"1", "2", "3", "4", "5", "6"}));
    QVERIFY(!CSensorFiles::OpenQianFile(path("q"), a, b, c, n, d, e));
    QVERIFY(!CSensorFiles::OpenQianFile(path("none"), a, b, c, n, d, e));
    QCOMPARE(a, 21.0f);
    // An absurd jack count stays inside the int range.
    writeBytes(path("q"), crlf({"Qian_Para:", "1", "2", "3", "1e30", "5", "6"}));
    QVERIFY(CSensorFiles::OpenQianFile(path("q"), a, b, c, n, d, e));
    // 1e30 is held at the largest int; converting a float beyond the range directly is undefined
    // in C++.
    QCOMPARE(n, 2147483647);
}

// true from the moment the sixth value line has begun.
void TestSensorFiles::qianOpen_everyTruncation()
{
    QCOMPARE(CSensorFiles::SaveQianFile(path("full.qian"), 1, 2, 3, 4, 5, 6, 0), 1);
    const QByteArray full = fileBytes(path("full.qian"));
    const int lastValue = lineStart(full, 9);
    for (int len = 0; len <= full.size(); ++len) {
        writeBytes(path("cut.qian"), full.left(len));
        float a = -1, b = -1, c = -1, d = -1, e = -1;
        int n = -1;
        const bool got = CSensorFiles::OpenQianFile(path("cut.qian"), a, b, c, n, d, e);
        QVERIFY2(got == (len > lastValue), qPrintable(QString("length %1").arg(len)));
        // The fifth value is compared because its line is complete whenever the open succeeds.
        if (got)
            QCOMPARE(d, 5.0f);
    }
}

// A row is a chain of value#number# pairs with two decimals for kind 0. The fifth argument is the
// number of values per row: with 2 the third pair is left out, and reading such a file gives 0 for
// it.
void TestSensorFiles::biaoDingSave_documentedBytes()
{
    QVector<BiaoDing_Struct> pts{point(10, 10.02f, 9.98f), point(20, 20.5f, 19.25f)};
    const QString p = path("c.rs");
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(0, "GRID", p, 2, 3, pts, 2.5f), 1);
    QCOMPARE(fileBytes(p), crlf({"Sensor_Para_Format:0", QString("Save_Time:") + kTime, "Version  :3.0 ",
                                 "PerValue :2.50", "SEN_TYPE :GRID", "",
                                 "Sensor_Para:", "10.00#1#10.02#2#9.98#3#", "20.00#1#20.50#2#19.25#3#"}));
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(0, "GRID", p, 2, 2, pts, 2.5f), 1);
    QVERIFY(fileBytes(p).endsWith("\r\n10.00#1#10.02#2#\r\n20.00#1#20.50#2#\r\n"));

    // Starts with one point, so that the size 2 shows the old list was replaced and not added to.
    QVector<BiaoDing_Struct> back{point(1, 1, 1)};
    QVERIFY(CSensorFiles::OpenBiaoDingFile(0, p, back));
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[1].nNo, 2);
    QCOMPARE(back[1].fValue1, 20.0f);
    QCOMPARE(back[1].fValue2, 20.5f);
    QCOMPARE(back[1].fValue3, 0.0f); // never written, starts at 0
    QVERIFY(back[1].bValid);
}

// Kind 1 writes the same rows without decimals, 100#1# and not 100.00#1#. With 0 rows the file
// ends after "Sensor_Para:", which is still valid: it opens as true with an empty list, unlike a
// file without that line.
void TestSensorFiles::biaoDingSave_wholeNumbersAndZeroRows()
{
    QVector<BiaoDing_Struct> pts;
    for (int k = 0; k < 4; ++k)
        pts << point(100 * (k + 1), 100 * (k + 1) + 2, 100 * (k + 1) - 2);
    const QString p = path("c.tp");
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(1, "", p, 4, 3, pts, 1), 1);
    const QByteArray bytes = fileBytes(p);
    QVERIFY(bytes.startsWith("Sensor_Para_Format:1\r\n"));
    QVERIFY(bytes.endsWith("Sensor_Para:\r\n100#1#102#2#98#3#\r\n200#1#202#2#198#3#\r\n"
                           "300#1#302#2#298#3#\r\n400#1#402#2#398#3#\r\n"));
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(0, "", p, 0, 3, pts, 1), 1);
    QVERIFY(fileBytes(p).endsWith("\r\nSensor_Para:\r\n"));
    QVector<BiaoDing_Struct> back{point(1, 1, 1)};
    QVERIFY(CSensorFiles::OpenBiaoDingFile(0, p, back));
    QVERIFY(back.isEmpty());
}

// The row count is held between 0 and the length of the list: 50 writes the single point there is,
// -3 writes none. Both count as successful saves.
void TestSensorFiles::biaoDingSave_rowsBeyondList_clamped()
{
    QVector<BiaoDing_Struct> pts{point(1, 2, 3)};
    const QString p = path("c.yl");
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(3, "", p, 50, 3, pts, 1), 1);
    QVERIFY(fileBytes(p).endsWith("Sensor_Para:\r\n1#1#2#2#3#3#\r\n"));
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(3, "", p, -3, 3, pts, 1), 1);
    QVERIFY(fileBytes(p).endsWith("Sensor_Para:\r\n"));
}

void TestSensorFiles::biaoDingOpen_markersAndCarriedValues()
{
    writeBytes(path("c.yali"), crlf({"header", "Sensor_Para:", "1.5#1#2.5#2#3.5#3#", "4#1#5#2#",
                                     "7#1#8#2#9#3#10#4#11#5#", "garbage", ""}));
    QVector<BiaoDing_Struct> pts;
    QVERIFY(CSensorFiles::OpenBiaoDingFile(2, path("c.yali"), pts));
    // Five lines follow the header, the text without markers and the empty one included. The CR LF
    // that ends the empty line does not begin a sixth point.
    QCOMPARE(pts.size(), 5);
    QCOMPARE(pts[0].fValue3, 3.5f);
    // Only markers 1 and 2: value 3 carried over from the previous line.
    QCOMPARE(pts[1].fValue1, 4.0f);
    QCOMPARE(pts[1].fValue2, 5.0f);
    QCOMPARE(pts[1].fValue3, 3.5f);
    // Values past the third are dropped.
    QCOMPARE(pts[2].fValue3, 9.0f);
    // A line without markers, and the empty last line, repeat the previous values.
    QCOMPARE(pts[3].fValue1, 7.0f);
    QCOMPARE(pts[4].fValue2, 8.0f);
    for (int k = 0; k < pts.size(); ++k) {
        // Points are numbered from 1 in file order, and a line that just repeats earlier values
        // gets its own number.
        QCOMPARE(pts[k].nNo, k + 1);
        QVERIFY(pts[k].bValid);
    }
    // No "Sensor_Para:": false, the list emptied.
    writeBytes(path("c.yali"), crlf({"1#1#2#2#"}));
    QVERIFY(!CSensorFiles::OpenBiaoDingFile(2, path("c.yali"), pts));
    QVERIFY(pts.isEmpty());
}

// When the file cannot be opened the caller keeps its list; a file that opens but has no
// "Sensor_Para:" line empties it.
void TestSensorFiles::biaoDingOpen_missingFile_listUnchanged()
{
    QVector<BiaoDing_Struct> pts{point(1, 2, 3)};
    QVERIFY(!CSensorFiles::OpenBiaoDingFile(0, path("none.rs"), pts));
    QCOMPARE(pts.size(), 1);
    QVERIFY(!CSensorFiles::OpenBiaoDingFile(0, QString(), pts));
    QCOMPARE(pts.size(), 1);
}

// true once "Sensor_Para:" is complete; one point per line begun after it.
void TestSensorFiles::biaoDingOpen_everyTruncation()
{
    QVector<BiaoDing_Struct> pts{point(1, 2, 3), point(4, 5, 6)};
    QCOMPARE(CSensorFiles::SaveBiaoDingFile(0, "T", path("full.rs"), 2, 3, pts, 1), 1);
    const QByteArray full = fileBytes(path("full.rs"));
    // 12 is the length of "Sensor_Para:". The first line of the file, "Sensor_Para_Format:0",
    // begins alike but must not be taken for the section, or short cuts would already give true.
    const int sectionReady = lineStart(full, 6) + 12;
    const int point1 = lineStart(full, 7);
    const int point2 = lineStart(full, 8);
    for (int len = 0; len <= full.size(); ++len) {
        writeBytes(path("cut.rs"), full.left(len));
        // The start point must be gone at each length: a cut before the section empties the list,
        // one after it replaces the list.
        QVector<BiaoDing_Struct> back{point(9, 9, 9)};
        const bool got = CSensorFiles::OpenBiaoDingFile(0, path("cut.rs"), back);
        QVERIFY2(got == (len >= sectionReady), qPrintable(QString("length %1").arg(len)));
        // A row counts from its first character on, so a cut exactly at the start of a row does
        // not include it.
        const int points = len > point2 ? 2 : len > point1 ? 1 : 0;
        QVERIFY2(back.size() == points,
                 qPrintable(QString("length %1: %2 points").arg(len).arg(back.size())));
    }
}

QTEST_GUILESS_MAIN(TestSensorFiles)
#include "tst_sensorfiles.moc"
