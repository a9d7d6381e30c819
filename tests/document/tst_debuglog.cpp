/*
 * Tests the debug log, the version probe on data file headers and the hourly service codes, all by
 * calling the global gCtrlInfo or CDoc and then looking at return values and files on disk. Before
 * a test or data row runs, init() builds a new TestRoot folder tree and puts the shared manual
 * clock back to 14:30:05, so timestamps and codes are predictable. The tests write input files
 * with WriteAll, order them in time with SetAge and read logs back with ReadAll. gCtrlInfo itself
 * lives on across tests, so a test must not leave one of its locks held.
 */
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CServiceCode.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <sys/time.h>

namespace {

// Gives an empty array both for a file that can't be opened and for an empty one, so a missing log
// shows up as a failed comparison in the caller.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Creates missing parent folders first, so a test can name a file in a project folder that does
// not exist yet. A short write counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Sets a file's or folder's modification time to seconds after 2020-01-01.
void SetAge(const QString& path, int seconds)
{
    struct timeval tv[2];
    // utimes takes the access time in tv[0] and the modification time in tv[1]; both get the same
    // value.
    tv[0].tv_sec = 1577836800 + seconds;
    tv[0].tv_usec = 0;
    tv[1] = tv[0];
    // QVERIFY returns only from this helper: a failure is recorded, but the calling test runs on.
    QVERIFY(::utimes(QFile::encodeName(path).constData(), tv) == 0);
}

// Writes 300 lines to one pile's log from its own thread. The tag tells the two writers apart when
// the lines are counted.
class CLogger : public QThread
{
public:
    CLogger(const QString& tag, const QString& pile) : m_tag(tag), m_pile(pile) {}
    void run() override
    {
        // The long tail makes torn or mixed lines visible: the reader demands exactly 400 x after
        // the number.
        const QString filler(400, QLatin1Char('x'));
        for (int i = 0; i < 300; ++i)
            gCtrlInfo.SaveDebugInfo(m_tag + QStringLiteral(" %1 ").arg(i) + filler, m_pile, false);
    }

private:
    QString m_tag;
    QString m_pile;
};

} // namespace

class TestDebugLog : public QObject
{
    Q_OBJECT

private:
    // Valid only between init() and cleanup(); LogDir() and DataDir() dereference it without a
    // check.
    TestRoot* m_root = nullptr;
    // One clock serves all tests, so changes made by Advance or SetNow last until init() resets
    // it.
    CManualClock m_clock{QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5))};

    QString LogDir() { return m_root->Root() + QStringLiteral("/opt/ZEV-FILE/[VKT-BREVANTO]"); }
    QString DataDir() { return m_root->AppDir() + QStringLiteral("/ZEV-FILE"); }

private slots:
    void initTestCase() { CClock::Set(&m_clock); }
    // Takes the pointer to m_clock back out of CClock before the test object that owns the clock
    // goes away.
    void cleanupTestCase() { CClock::Set(nullptr); }
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
        m_clock.SetNow(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 5)));
        // SaveDebugInfo does not create this folder and drops the line without it, but it does
        // create the log folder inside it.
        QVERIFY(QDir().mkpath(m_root->Root() + QStringLiteral("/opt/ZEV-FILE")));
    }
    // Qt Test also calls this after a failed test, so the tree is released even when a QVERIFY
    // returned early.
    void cleanup()
    {
        delete m_root;
        m_root = nullptr;
    }

    void log_lineFormatAndGb2312()
    {
        gCtrlInfo.SaveDebugInfo(QStringLiteral("开始试验 ok"), QStringLiteral("12"), false);
        // Milliseconds: 61 seconds take 14:30:05 to 14:31:06, the time expected on the second
        // line.
        m_clock.Advance(61000);
        gCtrlInfo.SaveDebugInfo(QStringLiteral("second"), QStringLiteral("12"), false);
        const QByteArray expected = QByteArray("[2024/05/06 14:30:05] ") +
                                    QByteArray::fromHex("bfaacabccad4d1e9") +
                                    QByteArray(" ok\n[2024/05/06 14:31:06] second\n");
        QCOMPARE(ReadAll(LogDir() + QStringLiteral("/12.org")), expected);
    }

    void log_recoveredTest_separateFileWithR()
    {
        gCtrlInfo.SaveDebugInfo(QStringLiteral("a"), QStringLiteral("12"), true);
        gCtrlInfo.SaveDebugInfo(QStringLiteral("b"), QStringLiteral("12"), false);
        QCOMPARE(ReadAll(LogDir() + QStringLiteral("/12_R.org")), QByteArray("[2024/05/06 14:30:05] a\n"));
        QCOMPARE(ReadAll(LogDir() + QStringLiteral("/12.org")), QByteArray("[2024/05/06 14:30:05] b\n"));
    }

    void log_unsafeName_nothingWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("separator") << "../../etc/x";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("empty") << "";
    }
    void log_unsafeName_nothingWritten()
    {
        QFETCH(QString, name);
        // The data folder exists at this point, so a missing log can only come from the name being
        // refused. Comparing the whole listing also catches a file created outside the log folder.
        const QStringList before = m_root->Listing();
        gCtrlInfo.SaveDebugInfo(QStringLiteral("x"), name, false);
        for (const QString& p : m_root->Listing())
            QVERIFY2(before.contains(p), qPrintable(p));
    }

    void log_missingDataFolder_lineLostLockReleased()
    {
        QVERIFY(QDir(m_root->Root() + QStringLiteral("/opt/ZEV-FILE")).removeRecursively());
        gCtrlInfo.SaveDebugInfo(QStringLiteral("x"), QStringLiteral("12"), false);
        QVERIFY(!QFile::exists(LogDir()));
        QVERIFY(gCtrlInfo.m_mutexLog.tryLock());
        // Gives back the lock that the successful tryLock took, since later tests log through the
        // same gCtrlInfo.
        gCtrlInfo.m_mutexLog.unlock();
    }

    void log_underBusLock_noDeadlock()
    {
        // SaveDebugInfo must not need m_mutexCom: callers may already hold it, and waiting for it
        // here would hang the test.
        QMutexLocker bus(&gCtrlInfo.m_mutexCom);
        gCtrlInfo.SaveDebugInfo(QStringLiteral("while holding the bus lock"), QStringLiteral("7"), false);
        QVERIFY(ReadAll(LogDir() + QStringLiteral("/7.org")).endsWith("bus lock\n"));
    }

    void log_twoThreads_wholeLines()
    {
        CLogger a(QStringLiteral("A"), QStringLiteral("5"));
        CLogger b(QStringLiteral("B"), QStringLiteral("5"));
        a.start();
        b.start();
        QVERIFY(a.wait(60000));
        QVERIFY(b.wait(60000));
        const QList<QByteArray> lines = ReadAll(LogDir() + QStringLiteral("/5.org")).split('\n');
        QCOMPARE(lines.size(), 601); // 600 lines and the empty rest after the last line feed
        QCOMPARE(lines.last(), QByteArray());
        // The clock stands still during the run, so one fixed timestamp fits all lines. The order
        // of the numbers is not checked, only that each line is whole.
        const QRegularExpression re(QStringLiteral("^\\[2024/05/06 14:30:05\\] ([AB]) (\\d+) x{400}$"));
        int count[2] = {0, 0};
        for (int i = 0; i < 600; ++i) {
            const QRegularExpressionMatch m = re.match(QString::fromLatin1(lines[i]));
            QVERIFY2(m.hasMatch(), lines[i].left(60).constData());
            ++count[m.captured(1) == QLatin1String("A") ? 0 : 1];
        }
        QCOMPARE(count[0], 300);
        QCOMPARE(count[1], 300);
    }

    void probe_headerTable_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("project");
        // The family prefix matches in lower case too, unlike the codes after it, as the bt4 row
        // shows.
        QTest::newRow("vkt RQ8 GD") << "vkt-RQ8-GD-2.1.0" << 1 << 8 << 0 << 3;
        // The project is still set to 1 when no channel code is found, although the result is -1.
        QTest::newRow("VKT without channel code") << "VKT-ZU5V-2.1.0-20130618" << -1 << -1 << -1 << 1;
        QTest::newRow("BT4") << "VKT-BT4-2.1.0" << 1 << 4 << 1 << 1;
        QTest::newRow("BT8 CD") << "VKT-BT8CD-2.1.0" << 1 << 8 << 1 << 2;
        // GD gives project 3 even though CD stands earlier in the text, so position in the header
        // does not decide.
        QTest::newRow("RQ4, GD before CD") << "VKT-RQ4-CD-GD" << 1 << 4 << 0 << 3;
        QTest::newRow("first in table order wins") << "VKT-RQ8-BT4" << 1 << 4 << 1 << 1;
        QTest::newRow("case-sensitive codes") << "VKT-bt4-gd" << -1 << -1 << -1 << 1;
        QTest::newRow("other family") << "XYZ-BT4-GD" << -1 << -1 << -1 << -1;
        QTest::newRow("unfinished file") << "BAD-BT4-GD" << -1 << -1 << -1 << -1;
    }
    void probe_headerTable()
    {
        QFETCH(QString, header);
        QFETCH(int, result);
        QFETCH(int, channels);
        QFETCH(int, terminal);
        QFETCH(int, project);
        // Starting at -1 lets the rows see which outputs a failed lookup leaves without a value.
        int ch = -1;
        int term = -1;
        int proj = -1;
        QCOMPARE(CDoc::GetSoftwareVerFromHeader(header, ch, term, proj), result);
        QCOMPARE(ch, channels);
        QCOMPARE(term, terminal);
        QCOMPARE(proj, project);
    }

    void probe_newestFile_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("channels");
        QTest::newRow("no data directory") << 0 << -1 << -1;
        QTest::newRow("empty data directory") << 1 << -1 << -1;
        QTest::newRow("only other extensions") << 2 << -1 << -1;
        QTest::newRow("newest project, newest file") << 3 << 1 << 8;
        QTest::newRow("debug-log folder newest") << 4 << -1 << -1;
    }
    void probe_newestFile()
    {
        QFETCH(int, layout);
        QFETCH(int, result);
        QFETCH(int, channels);
        const QString data = DataDir();
        // init() has already created the data folder, and layout 0 needs it gone.
        QVERIFY(QDir(data).removeRecursively());
        if (layout >= 1)
            QVERIFY(QDir().mkpath(data));
        // The text would match as a header, so the -1 shows that the .txt extension rules the file
        // out.
        if (layout == 2)
            QVERIFY(WriteAll(data + QStringLiteral("/P1/notes.txt"), "VKT-BT4"));
        if (layout >= 3) {
            QVERIFY(WriteAll(data + QStringLiteral("/Old/Pile1.org"), "VKT-BT4-2.1.0"));
            QVERIFY(WriteAll(data + QStringLiteral("/New/Pile1.org"), "VKT-BT4-2.1.0"));
            // The explicit length 14 keeps the bytes after the zero: 10 for the header, 1 zero, 3
            // for BT4. The probe must stop at the zero; otherwise BT4 would win by table order and
            // give 4 channels instead of 8.
            QVERIFY(WriteAll(data + QStringLiteral("/New/Pile2.org"), QByteArray("VKT-RQ8-GD\0BT4", 14)));
            SetAge(data + QStringLiteral("/New/Pile1.org"), 10);
            SetAge(data + QStringLiteral("/New/Pile2.org"), 20);
            // Folder times are set after the files are written, because creating a file updates
            // the time of its folder.
            SetAge(data + QStringLiteral("/Old"), 100);
            SetAge(data + QStringLiteral("/New"), 200);
        }
        if (layout == 4) {
            gCtrlInfo.SaveDebugInfo(QStringLiteral("VKT-BT4"), QStringLiteral("9"), false);
            // Makes the log folder newer than New (300 against 200). The expected -1 means the
            // probe does not fall back to the project that layout 3 finds.
            SetAge(data + QStringLiteral("/[VKT-BREVANTO]"), 300);
        }
        int ch = -1;
        int term = -1;
        int proj = -1;
        QCOMPARE(gCtrlInfo.GetSoftwareVer(ch, term, proj), result);
        QCOMPARE(ch, channels);
        if (layout == 3) {
            QCOMPARE(term, 0);
            QCOMPARE(proj, 3);
        }
        // Holds for layout 0 as well, where the folder was removed above, so the probe has to
        // create it.
        QVERIFY(QDir(data).exists());
    }

    void serviceCode_noKey_nothingMatches()
    {
        QCOMPARE(gCtrlInfo.GetPasswordSet1(), QString());
        QCOMPARE(gCtrlInfo.GetPasswordSet2(), QString());
        // Without a key both codes are empty, so a plain comparison would accept empty input; it
        // must be refused.
        QVERIFY(!gCtrlInfo.CheckPassword(QString()));
        QVERIFY(!gCtrlInfo.CheckPassword(QStringLiteral("000000")));
        // A key shorter than 8 bytes counts as none.
        QVERIFY(WriteAll(CServiceCode::KeyFilePath(), "[Service]\nKey=short\n"));
        QCOMPARE(gCtrlInfo.GetPasswordSet1(), QString());
    }

    void serviceCode_keySetting_hmacOfDateAndHour_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("code1");
        QTest::addColumn<QString>("code2");
        // HMAC-SHA256 under "service-key-1234" of "ZEV-SERVICE-<form>-yyyyMMddhh", first 8 bytes
        // big-endian modulo 10^digits; 6 + (day + hour) % 3 and 8 + (month + hour) % 4 digits.
        QTest::newRow("14:30") << QTime(14, 30, 5) << "79218036"
                               << "96167644123";
        QTest::newRow("14:59 same hour") << QTime(14, 59, 59) << "79218036"
                                         << "96167644123";
        QTest::newRow("15:00 next hour") << QTime(15, 0, 0) << "195165"
                                         << "44890063";
    }
    void serviceCode_keySetting_hmacOfDateAndHour()
    {
        QFETCH(QTime, time);
        QFETCH(QString, code1);
        QFETCH(QString, code2);
        QVERIFY(WriteAll(CServiceCode::KeyFilePath(), "[Service]\nKey=service-key-1234\n"));
        m_clock.SetNow(QDateTime(QDate(2024, 5, 6), time));
        QCOMPARE(gCtrlInfo.GetPasswordSet1(), code1);
        QCOMPARE(gCtrlInfo.GetPasswordSet2(), code2);
        // Spaces around the input are ignored, but the digits must match in full: one missing or
        // one extra digit is refused below.
        QVERIFY(gCtrlInfo.CheckPassword(QStringLiteral("  ") + code1 + QStringLiteral(" ")));
        QVERIFY(gCtrlInfo.CheckPassword(code2));
        QVERIFY(!gCtrlInfo.CheckPassword(code1.left(code1.size() - 1)));
        QVERIFY(!gCtrlInfo.CheckPassword(code1 + QStringLiteral("0")));
        QVERIFY(!gCtrlInfo.CheckPassword(QString()));
    }

    void serviceCode_previousHour_refused()
    {
        QVERIFY(WriteAll(CServiceCode::KeyFilePath(), "[Service]\nKey=service-key-1234\n"));
        m_clock.SetNow(QDateTime(QDate(2024, 5, 6), QTime(15, 10, 0)));
        // The code of hour 14 ends with that hour; ten minutes into hour 15 there is no grace
        // period. The next check shows that the key was read, so the refusal is not due to a
        // missing key.
        QVERIFY(!gCtrlInfo.CheckPassword(QStringLiteral("79218036")));
        QVERIFY(gCtrlInfo.CheckPassword(QStringLiteral("195165")));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
