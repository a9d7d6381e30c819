/*
 * Checks CPasswordSetting from two sides of the password file. Some tests let Change() or Reset()
 * write the file and then look at its bytes through FileBody() or ask a second instance; others
 * write a line by hand and see whether Matches() takes the stored password or falls back to the
 * factory one. init() makes a new TestRoot before each test and each data row, and the tests count
 * on starting there without a password file. The write fault of CAtomicWrite is shared by the
 * whole process, so cleanup() clears it before the root goes.
 */
#include "CAtomicWrite.h"
#include "CPasswordSetting.h"
#include "TestRoot.h"

#include <QFile>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// The access passwords: factory values, trimming, change and reset through
// the file beside the executable, its permissions and contents, damaged
// files, failed writes.
class TestPasswordSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void factory_data();
    void factory();
    void change_persistsAsSaltedDigestOnly();
    void change_otherNamesKeepTheirLines();
    void reset_backToFactory();
    void change_emptyRefused();
    void change_failedWrite_keepsOldPassword();
    void damagedLine_data();
    void damagedLine();
    void iterationsAtTheEdges_accepted_data();
    void iterationsAtTheEdges_accepted();
    void digest_isPbkdf2Sha256();
    void sameBytes();

private:
    QByteArray FileBody() const;
    // Owned here and replaced for each run: Qt Test calls init() and cleanup() around every data
    // row, not just around every test function.
    std::unique_ptr<TestRoot> m_root;
};

void TestPasswordSetting::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
}

void TestPasswordSetting::cleanup()
{
    // A failed QVERIFY returns from its test at once, which can skip the test's own SetFault(-1);
    // clearing it here keeps the fault out of the next test.
    CAtomicWrite::SetFault(-1);
    m_root.reset();
}

QByteArray TestPasswordSetting::FileBody() const
{
    QFile f(CPasswordSetting::FilePath());
    // A file that cannot be opened reads as empty, so a caller has to check for content it expects
    // and not only for content that must be absent.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestPasswordSetting::factory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("permission") << CPasswordSetting::PERMISSION << "907318" << true;
    QTest::newRow("permission trimmed") << CPasswordSetting::PERMISSION << "  907318 " << true;
    QTest::newRow("permission wrong") << CPasswordSetting::PERMISSION << "907319" << false;
    // The first five of the six digits: a comparison that stopped at the end of the shorter text
    // would accept them.
    QTest::newRow("permission prefix") << CPasswordSetting::PERMISSION << "90731" << false;
    QTest::newRow("permission empty") << CPasswordSetting::PERMISSION << "" << false;
    QTest::newRow("screen lock") << CPasswordSetting::SCREEN_LOCK << "907318" << true;
    QTest::newRow("delete") << CPasswordSetting::DELETE_FILE << "580297" << true;
    QTest::newRow("delete not permission") << CPasswordSetting::DELETE_FILE << "907318" << false;
    QTest::newRow("service") << CPasswordSetting::SERVICE << "3074" << true;
    QTest::newRow("unknown name") << "Other"
                                  << "" << false;
}

void TestPasswordSetting::factory()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    CPasswordSetting psd(name);
    QCOMPARE(psd.Matches(typed), matches);
    // Holds for the rows with a wrong password and the unknown name too: IsFactory() tells whether
    // a stored password is in force, not whether the typed one matched.
    QVERIFY(psd.IsFactory());
    // Asking never writes anything.
    QVERIFY(!QFile::exists(CPasswordSetting::FilePath()));
}

void TestPasswordSetting::change_persistsAsSaltedDigestOnly()
{
    CPasswordSetting psd(CPasswordSetting::PERMISSION);
    // The blanks around the password are dropped before it is digested, which is why the other
    // instance matches the bare text.
    QVERIFY(psd.Change(QStringLiteral(" 4711abc ")));
    // Another instance (another screen) reads the file.
    CPasswordSetting again(CPasswordSetting::PERMISSION);
    QVERIFY(!again.IsFactory());
    QVERIFY(again.Matches(QStringLiteral("4711abc")));
    QVERIFY(!again.Matches(QStringLiteral("907318")));

    const QByteArray body = FileBody();
    QVERIFY(!body.contains("4711abc"));
    QVERIFY(!body.contains("907318"));
    // One line holds name, method, iteration count, salt and digest, parted by single blanks.
    // Exactly five parts also shows that there is only one line: a second one would give nine, as
    // a line feed does not split.
    const QList<QByteArray> f = body.trimmed().split(' ');
    QCOMPARE(f.size(), 5);
    QCOMPARE(f[0], QByteArray("Permission"));
    QCOMPARE(f[1], QByteArray("pbkdf2-sha256"));
    QCOMPARE(f[2].toInt(), int(CPasswordSetting::ITERATIONS));
    QCOMPARE(QByteArray::fromHex(f[3]).size(), int(CPasswordSetting::SALT_BYTES));
    // The salt differs from run to run, so the expected digest is worked out again from the salt
    // the file itself holds.
    QCOMPARE(QByteArray::fromHex(f[4]),
             CPasswordSetting::Digest(QStringLiteral("4711abc"), QByteArray::fromHex(f[3]),
                                      CPasswordSetting::ITERATIONS));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(CPasswordSetting::FilePath()).constData(), &st), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner and
    // nothing for group and others.
    QCOMPARE(int(st.st_mode & 0777), 0600);

    // The same password again gets a new salt.
    QVERIFY(psd.Change(QStringLiteral("4711abc")));
    QVERIFY(FileBody() != body);
}

void TestPasswordSetting::change_otherNamesKeepTheirLines()
{
    QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Change(QStringLiteral("aaa111")));
    QVERIFY(CPasswordSetting(CPasswordSetting::DELETE_FILE).Change(QStringLiteral("bbb222")));
    QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Change(QStringLiteral("ccc333")));
    // Three changes but two names: the second change of PERMISSION replaces its line instead of
    // adding a third.
    QCOMPARE(FileBody().count('\n'), 2);
    QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Matches(QStringLiteral("ccc333")));
    QVERIFY(CPasswordSetting(CPasswordSetting::DELETE_FILE).Matches(QStringLiteral("bbb222")));
    // This name has no line in the file, so its factory password stays in force beside the two
    // stored ones.
    QVERIFY(CPasswordSetting(CPasswordSetting::SCREEN_LOCK).Matches(QStringLiteral("907318")));
}

void TestPasswordSetting::reset_backToFactory()
{
    CPasswordSetting psd(CPasswordSetting::SCREEN_LOCK);
    QVERIFY(psd.Change(QStringLiteral("x1x1x1")));
    // A second stored name shows that Reset() takes out one line only; removing the whole file
    // would lose this password.
    QVERIFY(CPasswordSetting(CPasswordSetting::SERVICE).Change(QStringLiteral("y2")));
    QVERIFY(psd.Reset());
    QVERIFY(psd.IsFactory());
    QVERIFY(psd.Matches(QStringLiteral("907318")));
    QVERIFY(CPasswordSetting(CPasswordSetting::SERVICE).Matches(QStringLiteral("y2")));
}

void TestPasswordSetting::change_emptyRefused()
{
    CPasswordSetting psd(CPasswordSetting::PERMISSION);
    QVERIFY(!psd.Change(QStringLiteral("   ")));
    QVERIFY(psd.IsFactory());
    // Blanks part the fields of a line, so a name with a blank in it would shift every field after
    // it by one; such a name is refused on change.
    QVERIFY(!CPasswordSetting(QStringLiteral("two words"), QStringLiteral("f")).Change(QStringLiteral("p")));
}

void TestPasswordSetting::change_failedWrite_keepsOldPassword()
{
    CPasswordSetting psd(CPasswordSetting::PERMISSION);
    QVERIFY(psd.Change(QStringLiteral("first1")));
    // The fault stays set over both calls below, because Reset() has to write the file as well and
    // must report its failure in the same way.
    CAtomicWrite::SetFault(CAtomicWrite::StepBody);
    QVERIFY(!psd.Change(QStringLiteral("second2")));
    QVERIFY(!psd.Reset());
    CAtomicWrite::SetFault(-1);
    // Neither failed call may have had an effect: still the first password, not the second and not
    // the factory one.
    QVERIFY(psd.Matches(QStringLiteral("first1")));
    QVERIFY(!psd.Matches(QStringLiteral("second2")));
}

void TestPasswordSetting::damagedLine_data()
{
    QTest::addColumn<QByteArray>("line");
    // Each line differs from a sound one in one field only: the count is
    // one the file may hold, so that a short salt or digest is refused for
    // itself and not for its count.
    const QByteArray salt = QByteArray(16, 'a').toHex();
    const QByteArray count = QByteArray::number(CPasswordSetting::MIN_ITERATIONS);
    // This is the true digest of "zz9" for this salt and count, so in the row with the wrong
    // method a reader that ignored the method would let "zz9" in. Where another field is damaged
    // the digest may not fit any more, and IsFactory() is what tells a refused line from an
    // accepted one.
    const QByteArray digest =
        CPasswordSetting::Digest(QStringLiteral("zz9"), QByteArray(16, 'a'), CPasswordSetting::MIN_ITERATIONS)
            .toHex();
    QTest::newRow("method") << "Permission md5 " + count + ' ' + salt + ' ' + digest;
    QTest::newRow("iterations 0") << "Permission pbkdf2-sha256 0 " + salt + ' ' + digest;
    QTest::newRow("iterations huge") << "Permission pbkdf2-sha256 99999999 " + salt + ' ' + digest;
    QTest::newRow("iterations one million") << "Permission pbkdf2-sha256 1000000 " + salt + ' ' + digest;
    // This row and the next lie just outside the range; the bounds themselves are accepted in
    // iterationsAtTheEdges_accepted().
    QTest::newRow("iterations one above the most")
        << "Permission pbkdf2-sha256 " + QByteArray::number(CPasswordSetting::MAX_ITERATIONS + 1) + ' ' +
               salt + ' ' + digest;
    QTest::newRow("iterations one below the least")
        << "Permission pbkdf2-sha256 " + QByteArray::number(CPasswordSetting::MIN_ITERATIONS - 1) + ' ' +
               salt + ' ' + digest;
    // Hex 6161 is the two bytes "aa", the start of the sound salt, in place of 16 bytes.
    QTest::newRow("short salt") << "Permission pbkdf2-sha256 " + count + " 6161 " + digest;
    QTest::newRow("short digest") << "Permission pbkdf2-sha256 " + count + ' ' + salt + " abcd";
    QTest::newRow("missing field") << "Permission pbkdf2-sha256 " + count + ' ' + salt;
    // Bytes that are not text, followed by empty lines that have no fields at all.
    QTest::newRow("binary") << QByteArray("\x01\x02\xff\n\n\n", 6);
}

void TestPasswordSetting::damagedLine()
{
    QFETCH(QByteArray, line);
    QFile f(CPasswordSetting::FilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(line + '\n');
    // Closing flushes the buffered line; before that the password object could find an empty file.
    f.close();
    CPasswordSetting psd(CPasswordSetting::PERMISSION);
    QVERIFY(psd.IsFactory());
    QVERIFY(psd.Matches(QStringLiteral("907318")));
    QVERIFY(!psd.Matches(QStringLiteral("zz9")));
    // A change rewrites the file with one good line.
    QVERIFY(psd.Change(QStringLiteral("zz9")));
    QVERIFY(CPasswordSetting(CPasswordSetting::PERMISSION).Matches(QStringLiteral("zz9")));
}

void TestPasswordSetting::iterationsAtTheEdges_accepted_data()
{
    QTest::addColumn<int>("iterations");
    QTest::newRow("least") << int(CPasswordSetting::MIN_ITERATIONS);
    QTest::newRow("most") << int(CPasswordSetting::MAX_ITERATIONS);
}

void TestPasswordSetting::iterationsAtTheEdges_accepted()
{
    QFETCH(int, iterations);
    const QByteArray salt(16, 'b');
    // Digested with the very count the line names, so a match also shows that the count read from
    // the file is the one used for the typed password.
    const QByteArray digest = CPasswordSetting::Digest(QStringLiteral("edge42"), salt, iterations);
    QFile f(CPasswordSetting::FilePath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Permission pbkdf2-sha256 " + QByteArray::number(iterations) + ' ' + salt.toHex() + ' ' +
            digest.toHex() + '\n');
    f.close();
    CPasswordSetting psd(CPasswordSetting::PERMISSION);
    QVERIFY(!psd.IsFactory());
    QVERIFY(psd.Matches(QStringLiteral("edge42")));
}

void TestPasswordSetting::digest_isPbkdf2Sha256()
{
    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 ("passwd", "salt", 1 iteration).
    const QByteArray expected =
        QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
    // The RFC prints 64 bytes of output; the first 32 are compared, which is one SHA-256 block and
    // does not depend on the second.
    QCOMPARE(CPasswordSetting::Digest(QStringLiteral("passwd"), QByteArray("salt"), 1), expected);
}

void TestPasswordSetting::sameBytes()
{
    QVERIFY(CPasswordSetting::SameBytes(QByteArray("abc"), QByteArray("abc")));
    // The pairs differ in the last byte, in the first byte and in length only, so a loop that
    // skips either end or ignores the length is caught.
    QVERIFY(!CPasswordSetting::SameBytes(QByteArray("abc"), QByteArray("abd")));
    QVERIFY(!CPasswordSetting::SameBytes(QByteArray("xbc"), QByteArray("abc")));
    QVERIFY(!CPasswordSetting::SameBytes(QByteArray("abc"), QByteArray("abcd")));
    QVERIFY(CPasswordSetting::SameBytes(QByteArray(), QByteArray()));
}

// No application object is created, so nothing tested here can rely on one or on an event loop.
QTEST_APPLESS_MAIN(TestPasswordSetting)
#include "tst_passwordsetting.moc"
