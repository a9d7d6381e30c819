/*
 * Exercises how CZEVExp loads, saves, edits and selects the entries of its address book,
 * TSAdress.ini under the test root's AppDir. Books built byte by byte go to disk through Write, so
 * the loader is checked against the exact file layout and not merely against what the saver
 * produces; the round trip then holds the saver to the same layout. The selected index and the
 * platform in m_SetGPRS are checked together, because loading or selecting can change one to match
 * the other. QtTest calls init before each test function and data row, so none of them finds a
 * book left by another.
 */
#include "CZEVExp.h"
#include "TestRoot.h"
#include "Text7.h"

#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Four bytes, high byte first: 5005 = 0x138D gives 00 00 13 8D. Shifting an unsigned value keeps
// the bit pattern of negative input, so -1 gives FF FF FF FF, which the null name below relies on.
QByteArray Int(qint32 v)
{
    QByteArray b;
    b.append(char(quint32(v) >> 24))
        .append(char(quint32(v) >> 16))
        .append(char(quint32(v) >> 8))
        .append(char(v));
    return b;
}

// An entry as stored: name, the four octets, port, platform.
QByteArray Entry(const QString& name, int port, int platform)
{
    return Text7(name) + Int(10) + Int(0) + Int(0) + Int(1) + Int(port) + Int(platform);
}

// A book of entries with the given platforms, named E0, E1, ...
QByteArray Book(const QVector<int>& platforms, int selected)
{
    QByteArray b = Text7(QStringLiteral("1.2")) + Int(platforms.size()) + Int(selected);
    // Port 5000 + i ties an entry to its index, so a test can tell that entries came back in
    // order.
    for (int i = 0; i < platforms.size(); ++i)
        b += Entry(QStringLiteral("E%1").arg(i), 5000 + i, platforms.at(i));
    return b;
}

// The address differs from the default entry's 127.x.x.1, so a test can see that an entry was
// overwritten.
sTSAddress Address(const QString& name, int port, int platform)
{
    sTSAddress e;
    e.strName = name;
    e.nIP[0] = 192;
    e.nIP[1] = 168;
    e.nIP[2] = 1;
    e.nIP[3] = 20;
    e.nPort = port;
    e.nProtocol = platform;
    return e;
}

} // namespace

class TestAddressBook : public QObject
{
    Q_OBJECT

    TestRoot* m_root = nullptr;
    QString Path() const { return m_root->AppDir() + QStringLiteral("/TSAdress.ini"); }
    // True only if the file opened and took every byte. The local QFile closes on return, which
    // flushes it, so a load right after this call reads the complete book. It needs m_root, hence
    // it works only between init and cleanup.
    bool Write(const QByteArray& bytes)
    {
        QFile f(Path());
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    // A failing QCOMPARE returns from this helper only, and the calling test goes on. The size
    // check comes first so that at(0) is not reached on an empty book.
    void CheckDefault(const CZEVExp& e)
    {
        QCOMPARE(e.m_vecTSAddress.size(), 1);
        QCOMPARE(e.m_vecTSAddress.at(0).strName, QStringLiteral("TEST"));
        QCOMPARE(e.m_vecTSAddress.at(0).nIP[0], 127);
        QCOMPARE(e.m_vecTSAddress.at(0).nIP[3], 1);
        QCOMPARE(e.m_vecTSAddress.at(0).nPort, 5005);
        QCOMPARE(e.m_vecTSAddress.at(0).nProtocol, 0);
        QCOMPARE(e.m_nTSAddress, 0);
    }

private slots:
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
    }
    void cleanup()
    {
        delete m_root;
        m_root = nullptr;
    }

    void load_reconciles_data()
    {
        QTest::addColumn<QVector<int>>("platforms");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("testPlatform");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("platform");

        // An index outside the book is moved to the nearest end, and that entry's platform
        // replaces the test's. Here 7 becomes 2 and platform 6 is taken, although entry 0 matches
        // the test's platform 0.
        QTest::newRow("storedPastEnd_last") << QVector<int>{0, 4, 6} << 7 << 0 << 2 << 6;
        QTest::newRow("storedNegative_first") << QVector<int>{3, 4, 6} << -1 << 6 << 0 << 3;
        QTest::newRow("agree") << QVector<int>{0, 7} << 1 << 7 << 1 << 7;
        // With a usable index the test's platform decides: entry 0 has platform 0, the test wants
        // 7, so the selection moves to the first entry with 7, index 1 and not 2.
        QTest::newRow("testPlatformWins_firstMatch") << QVector<int>{0, 7, 7} << 0 << 7 << 1 << 7;
        // If no entry has the wanted platform, the last entry is selected and the test takes over
        // its platform.
        QTest::newRow("noEntryForPlatform_last") << QVector<int>{0, 3} << 0 << 7 << 1 << 3;
        // A platform of -1 means there is nothing to match, so the stored index stands.
        QTest::newRow("noPlatform_takesEntry") << QVector<int>{5, 9} << 1 << -1 << 1 << 9;
        QTest::newRow("guangdong") << QVector<int>{0, 10} << 0 << 10 << 1 << 10;
        QTest::newRow("terminalChoiceLost") << QVector<int>{0} << 0 << 7 << 0 << 0;
    }
    void load_reconciles()
    {
        QFETCH(QVector<int>, platforms);
        QFETCH(int, stored);
        QFETCH(int, testPlatform);
        QFETCH(int, selected);
        QFETCH(int, platform);
        QVERIFY(Write(Book(platforms, stored)));
        CZEVExp e(0);
        e.m_SetGPRS.m_nProtocol = testPlatform;
        QCOMPARE(e.LoadTSAdressINI(), 1);
        QCOMPARE(e.m_vecTSAddress.size(), platforms.size());
        QCOMPARE(e.m_nTSAddress, selected);
        QCOMPARE(e.m_SetGPRS.m_nProtocol, platform);
        // The modulo picks entry 1 where there is one and entry 0 in a one-entry book, so at()
        // stays in range.
        QCOMPARE(e.m_vecTSAddress.at(1 % platforms.size()).nPort, 5000 + 1 % platforms.size());
    }

    void load_badFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        const QByteArray tag = Text7(QStringLiteral("1.2"));
        const QByteArray one = Entry(QStringLiteral("A"), 80, 3);
        // Empty content stands for "write no file"; load_badFiles skips Write for it.
        QTest::newRow("missing") << QByteArray() << 0;
        QTest::newRow("tag1.1") << Text7(QStringLiteral("1.1")) + Int(1) + Int(0) + one << 0;
        // A count of zero is a valid book and returns 1, unlike the broken ones, yet it also ends
        // in the default entry.
        QTest::newRow("count0") << tag + Int(0) + Int(0) << 1;
        QTest::newRow("countHuge") << tag + Int(0x7FFFFFFF) + Int(0) + one << 0;
        QTest::newRow("countNegative") << tag + Int(-2) + Int(0) + one << 0;
        QTest::newRow("countBeyondEntries") << tag + Int(2) + Int(0) + one << 0;
        QTest::newRow("cutAfterCount") << tag + Int(1) << 0;
        // Names are stored as two-byte characters, so a byte count of 3 cannot be a name. The
        // three bytes are really there and the rest is complete, leaving the odd length as the
        // only defect.
        QByteArray odd = tag + Int(1) + Int(0) + Int(3) + QByteArray("\0A\0", 3) + Int(10) + Int(0) + Int(0) +
                         Int(1) + Int(80) + Int(3);
        QTest::newRow("oddNameLength") << odd << 0;
        // The length is even but points far past the end of the file, so the load has to fail on
        // the missing bytes.
        QByteArray longName = tag + Int(1) + Int(0) + Int(0x7FFFFFF0) + one;
        QTest::newRow("nameLongerThanFile") << longName << 0;
    }
    void load_badFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        if (!file.isEmpty())
            QVERIFY(Write(file));
        CZEVExp e(0);
        // Platform 7 differs from the default entry's 0. If falling back to the default book also
        // reconciled the platform, the last check would see 0.
        e.m_SetGPRS.m_nProtocol = 7;
        QCOMPARE(e.LoadTSAdressINI(), result);
        CheckDefault(e);
        QCOMPARE(e.m_SetGPRS.m_nProtocol, 7); // the platform stays
    }

    void saveLoad_roundTrip_nullNameReadsEmpty()
    {
        CZEVExp e(0);
        e.SetAdressDefault();
        // No question is needed for a new name, so a null callback is accepted here.
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("站点一"), 6001, 7), nullptr), 1);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("B"), 65535, 10), nullptr), 1);
        e.InitTSAdress(QStringLiteral("站点一"));
        QCOMPARE(e.m_nTSAddress, 1);
        QCOMPARE(e.m_SetGPRS.m_nProtocol, 7);
        QCOMPARE(e.SaveTSAdressINI(), 1);
        QFile f(Path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.left(18), Text7(QStringLiteral("1.2")) + Int(3) + Int(1));
        // An entry takes 28 bytes besides its name: a 4-byte length and six integers. Names add
        // two bytes per character, giving 8, 6 and 2.
        QCOMPARE(bytes.size(), 18 + (28 + 8) + (28 + 6) + (28 + 2));

        CZEVExp other(1);
        // Matches the platform of the stored selection, so reconciling leaves index 1 alone.
        other.m_SetGPRS.m_nProtocol = 7;
        QCOMPARE(other.LoadTSAdressINI(), 1);
        QCOMPARE(other.m_vecTSAddress.size(), 3);
        QCOMPARE(other.m_vecTSAddress.at(1).strName, QStringLiteral("站点一"));
        QCOMPARE(other.m_vecTSAddress.at(1).nIP[0], 192);
        QCOMPARE(other.m_vecTSAddress.at(1).nIP[3], 20);
        QCOMPARE(other.m_vecTSAddress.at(2).nPort, 65535);
        QCOMPARE(other.m_nTSAddress, 1);

        // A null name (count 0xFFFFFFFF) reads back as an empty one.
        QVERIFY(Write(Text7(QStringLiteral("1.2")) + Int(1) + Int(0) + Int(-1) + Int(1) + Int(2) + Int(3) +
                      Int(4) + Int(80) + Int(5)));
        // Loading replaces the three entries held so far. No entry has platform 7 now, so the only
        // one is selected and its 5 is taken over.
        QCOMPARE(other.LoadTSAdressINI(), 1);
        QCOMPARE(other.m_vecTSAddress.size(), 1);
        QVERIFY(other.m_vecTSAddress.at(0).strName.isEmpty());
        QCOMPARE(other.m_SetGPRS.m_nProtocol, 5);
    }

    void load_emptyName_savedBackEmptyNotNull()
    {
        const QByteArray book = Text7(QStringLiteral("1.2")) + Int(1) + Int(0) + Int(0) + Int(1) + Int(2) +
                                Int(3) + Int(4) + Int(80) + Int(5);
        QVERIFY(Write(book));
        CZEVExp e(0);
        QCOMPARE(e.LoadTSAdressINI(), 1);
        QCOMPARE(e.m_vecTSAddress.size(), 1);
        QCOMPARE(e.SaveTSAdressINI(), 1);
        QFile f(Path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte count 0 stays 00 00 00 00: the book comes back as it was.
        QCOMPARE(f.readAll().toHex(' '), book.toHex(' '));
    }

    void add_rules()
    {
        CZEVExp e(0);
        e.SetAdressDefault();
        // Counts the questions, which shows whether a call was refused before the user was asked
        // or by the answer.
        int asked = 0;
        const auto yes = [&asked] {
            ++asked;
            return true;
        };
        const auto no = [&asked] {
            ++asked;
            return false;
        };
        // Invalid entries are refused before any question: an empty name, a port outside 1 to
        // 65535, an octet above 255.
        QCOMPARE(e.AddTSAdress(Address(QString(), 80, 0), yes), 0);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("P0"), 0, 0), yes), 0);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("P1"), 65536, 0), yes), 0);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("P2"), 99999, 0), yes), 0);
        sTSAddress badIp = Address(QStringLiteral("IP"), 80, 0);
        badIp.nIP[2] = 256;
        QCOMPARE(e.AddTSAdress(badIp, yes), 0);
        QCOMPARE(asked, 0);
        QCOMPARE(e.m_vecTSAddress.size(), 1);

        // Names match case-sensitively: "Test" is a new entry beside "TEST".
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("Test"), 1, 2), yes), 1);
        QCOMPARE(asked, 0);
        QCOMPARE(e.m_vecTSAddress.size(), 2);
        QCOMPARE(e.m_vecTSAddress.at(1).nPort, 1);

        // A name already in the book is overwritten only after a yes. A no and a null callback
        // both leave the entry as it was, and overwriting happens in place, so the size stays 2.
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("TEST"), 9000, 8), no), 0);
        QCOMPARE(asked, 1);
        QCOMPARE(e.m_vecTSAddress.at(0).nPort, 5005);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("TEST"), 9000, 8), nullptr), 0);
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("TEST"), 9000, 8), yes), 1);
        QCOMPARE(asked, 2);
        QCOMPARE(e.m_vecTSAddress.size(), 2);
        QCOMPARE(e.m_vecTSAddress.at(0).nPort, 9000);
        QCOMPARE(e.m_vecTSAddress.at(0).nIP[0], 192);
        // The selection stays, and its platform waits for the next select.
        QCOMPARE(e.m_nTSAddress, 0);
        QCOMPARE(e.m_SetGPRS.m_nProtocol, 0);
        e.InitTSAdress(QStringLiteral("TEST"));
        QCOMPARE(e.m_SetGPRS.m_nProtocol, 8);
        e.InitTSAdress(QStringLiteral("none"));
        QCOMPARE(e.m_nTSAddress, 0);
    }

    void delete_rules()
    {
        CZEVExp e(0);
        e.SetAdressDefault();
        QCOMPARE(e.AddTSAdress(Address(QStringLiteral("A"), 80, 3), nullptr), 1);
        e.InitTSAdress(QStringLiteral("A"));
        // Deleting matches case as adding does, so "a" does not find "A" even with a yes.
        QCOMPARE(e.DelTSAdress(QStringLiteral("a"), [] { return true; }), 0);
        QCOMPARE(e.DelTSAdress(QStringLiteral("A"), [] { return false; }), 0);
        QCOMPARE(e.m_vecTSAddress.size(), 2);
        QCOMPARE(e.DelTSAdress(QStringLiteral("A"), [] { return true; }), 1);
        // The selected last entry is gone: the index is one past the end
        // until the next select or load.
        QCOMPARE(e.m_vecTSAddress.size(), 1);
        QCOMPARE(e.m_nTSAddress, 1);
        QCOMPARE(e.DelTSAdress(QStringLiteral("TEST"), [] { return true; }), 1);
        QVERIFY(e.m_vecTSAddress.isEmpty());
        QCOMPARE(e.SaveTSAdressINI(), 1);
        QCOMPARE(e.LoadTSAdressINI(), 1); // count 0: the default book
        CheckDefault(e);
    }

    // Each object keeps its own copy of the book, and saving writes that copy whole without
    // merging. b never saw the entry added by a, so its save takes it out of the file again.
    void lastSaveWins()
    {
        CZEVExp a(0);
        CZEVExp b(1);
        QCOMPARE(a.LoadTSAdressINI(), 0);
        QCOMPARE(b.LoadTSAdressINI(), 0);
        QCOMPARE(a.AddTSAdress(Address(QStringLiteral("New"), 80, 0), nullptr), 1);
        QCOMPARE(a.SaveTSAdressINI(), 1);
        QCOMPARE(b.SaveTSAdressINI(), 1);
        CZEVExp c(2);
        QCOMPARE(c.LoadTSAdressINI(), 1);
        QCOMPARE(c.m_vecTSAddress.size(), 1);
    }
};

// Runs on a QCoreApplication, without a display. The .moc include must follow because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAddressBook)
#include "tst_addressbook.moc"
