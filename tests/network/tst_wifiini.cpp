// "wifi.ini": the stream layout typed from the format, round trips, files of
// another format or damaged ones, the bound on the count, and how it is
// written (owner only, whole replace).
#include "CWifiIni.h"
#include "CWifiJoiner.h"
#include "CWifiLinkState.h"
#include "TestRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A text as the stream keeps it: a 32-bit byte count, then UTF-16 high byte first.
QByteArray Text(const QString& s)
{
    QByteArray out(4, '\0');
    // The count is in bytes and size() counts 16-bit units, hence the doubling: "Office" has 6
    // units and gets the count 12.
    qToBigEndian(quint32(s.size() * 2), out.data());
    for (QChar c : s) {
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xFF);
    }
    return out;
}

QByteArray Be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// Typed out as bytes instead of built with Text(), so the layout tests notice a change of the tag
// or of its encoding.
const QByteArray kTagBytes = QByteArray::fromHex("00000012"
                                                 "0031002E0030002E00300030003600310037");

// A complete record for the tests to alter. The network last joined is kept with quotes around its
// name, while the names in the list stand without them; quotes there belong to the name.
CWifiIniData Sample()
{
    CWifiIniData d;
    d.strIniVer = CWifiIni::Tag();
    d.vecPsd = {{"Office", "secret-pass"}, {"Lab \"2\"", "pa ss word"}};
    d.strSsid = "\"Office\"";
    d.strPsd = "secret-pass";
    d.strAuthMode = "WPA2PSK";
    d.strEncrypType = "AES";
    d.timeReLink = QTime(8, 30, 15, 250);
    return d;
}

// Compares the contents, the order of the list included, but not the version tag.
bool Same(const CWifiIniData& a, const CWifiIniData& b)
{
    // Equal sizes must be settled first, because the loop indexes both lists by the length of the
    // first.
    if (a.vecPsd.size() != b.vecPsd.size())
        return false;
    for (int i = 0; i < a.vecPsd.size(); ++i) {
        if (a.vecPsd[i].strSsid != b.vecPsd[i].strSsid || a.vecPsd[i].strPsd != b.vecPsd[i].strPsd)
            return false;
    }
    return a.strSsid == b.strSsid && a.strPsd == b.strPsd && a.strAuthMode == b.strAuthMode &&
           a.strEncrypType == b.strEncrypType && a.timeReLink == b.timeReLink;
}

// Writes raw bytes past CWifiIni::Save, so a test can lay down damaged files. A short write counts
// as a failure.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestWifiIni : public QObject
{
    Q_OBJECT

private slots:
    void encode_empty_isTagCountFourEmptyTextsAndTime();
    void encode_sample_matchesLayout();
    void roundTrip_throughFile_sameNetworks();
    void load_otherTag_fileDeletedDataUnchanged();
    void load_damaged_data();
    void load_damaged();
    void load_lastMillisecondOfDayAndEmptyModes_loads();
    void save_entriesBeyond255_keepsFirst255();
    void save_ownerOnly_andNoStaleTail();
    void joiner_firstWrittenSecondReads_sameNetworksAndLast();
    void joiner_sameNetworkTwice_oneEntryNewerPassword();
};

void TestWifiIni::encode_empty_isTagCountFourEmptyTextsAndTime()
{
    CWifiIniData d;
    d.strIniVer = CWifiIni::Tag();
    d.timeReLink = QTime(0, 0, 1);
    // QDataStream writes a null QString as the length FFFFFFFF with no text after it. Sample's
    // texts are not null and carry a real length.
    const QByteArray nullText = QByteArray::fromHex("FFFFFFFF");
    QCOMPARE(CWifiIni::Encode(d).toHex(),
             (kTagBytes + Be32(0) + nullText + nullText + nullText + nullText + Be32(1000)).toHex());
    // An invalid time goes out as FFFFFFFF too, where one second past midnight gave 1000
    // milliseconds.
    d.timeReLink = QTime();
    QVERIFY(CWifiIni::Encode(d).endsWith(QByteArray::fromHex("FFFFFFFF")));
}

void TestWifiIni::encode_sample_matchesLayout()
{
    // The time is counted in milliseconds since midnight: 8:30:15.250 is 30615 seconds and 250 ms,
    // so 30615250.
    const QByteArray expected = kTagBytes + Be32(2) + Text("Office") + Text("secret-pass") +
                                Text("Lab \"2\"") + Text("pa ss word") + Text("\"Office\"") +
                                Text("secret-pass") + Text("WPA2PSK") + Text("AES") + Be32(30615250);
    QCOMPARE(CWifiIni::Encode(Sample()).toHex(), expected.toHex());
}

void TestWifiIni::roundTrip_throughFile_sameNetworks()
{
    TestRoot root;
    const QString path = CWifiIni::Path();
    QCOMPARE(path, root.AppDir() + "/wifi.ini");
    QVERIFY(CWifiIni::Save(path, Sample()));
    CWifiIniData read;
    // The record gets the expected tag before it is read into, as in the other Load and Decode
    // tests here.
    read.strIniVer = CWifiIni::Tag();
    QCOMPARE(CWifiIni::Load(path, read), int(CWifiIni::Loaded));
    QVERIFY(Same(read, Sample()));
}

void TestWifiIni::load_otherTag_fileDeletedDataUnchanged()
{
    TestRoot root;
    const QString path = CWifiIni::Path();
    CWifiIniData other = Sample();
    // This tag differs from the right one in a single digit; everything else in the file is valid.
    other.strIniVer = "1.0.00616";
    QVERIFY(WriteFile(path, CWifiIni::Encode(other)));
    CWifiIniData read;
    read.strIniVer = CWifiIni::Tag();
    // A value put in beforehand shows that a refused file leaves the caller's data as it was.
    read.strSsid = "\"Keep\"";
    QCOMPARE(CWifiIni::Load(path, read), int(CWifiIni::Refused));
    // The refused file is gone, which is why the second Load below reports Missing and not
    // Refused.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(read.strSsid, QString("\"Keep\""));
    QVERIFY(read.vecPsd.isEmpty());
    // No file at all changes nothing either.
    QCOMPARE(CWifiIni::Load(path, read), int(CWifiIni::Missing));
}

void TestWifiIni::load_damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Most rows take these valid bytes and spoil one place, so a row is refused for that place
    // alone.
    const QByteArray good = CWifiIni::Encode(Sample());
    QTest::newRow("empty file") << QByteArray();
    // The count is the four bytes after the tag; mid() skips both and keeps the rest of the valid
    // data. The limit is 255, so 256 is the first count too many.
    QTest::newRow("count 256") << kTagBytes + Be32(256) + good.mid(kTagBytes.size() + 4);
    // The same four bytes read as a signed number would be -1, which must not slip under the upper
    // limit.
    QTest::newRow("count -1") << kTagBytes + Be32(0xFFFFFFFF) + good.mid(kTagBytes.size() + 4);
    // A count of 200 is within the limit, but only two entries follow, so the data runs out while
    // reading.
    QTest::newRow("count larger than the data") << kTagBytes + Be32(200) + good.mid(kTagBytes.size() + 4);
    QTest::newRow("cut in the last field") << good.left(good.size() - 2);
    // The length claims about two gigabytes and two bytes follow. It has to be refused, not
    // believed.
    QTest::newRow("text length past the end") << kTagBytes + Be32(1) + QByteArray::fromHex("7FFFFFF0") + "ab";
    // A UTF-16 text takes two bytes a unit, so a length of 3 cannot be right.
    QTest::newRow("odd text length") << kTagBytes + Be32(1) + QByteArray::fromHex("00000003") + "abc" +
                                            good.mid(kTagBytes.size() + 4);
    QTest::newRow("relink time past a day") << good.left(good.size() - 4) + Be32(86400005);
    // A day has 24 * 60 * 60 * 1000 = 86400000 ms, so the last valid value is 86399999 and this is
    // the first one past it.
    QTest::newRow("relink time of a whole day") << good.left(good.size() - 4) + Be32(86400000);
    CWifiIniData d = Sample();
    d.strAuthMode = "WEP";
    QTest::newRow("auth mode WEP") << CWifiIni::Encode(d);
    d = Sample();
    d.strEncrypType = "RC4";
    QTest::newRow("encryption RC4") << CWifiIni::Encode(d);
    d = Sample();
    d.strEncrypType = "aes";
    // The mode names are compared with their case: "AES" is accepted, "aes" is not.
    QTest::newRow("encryption in lower case") << CWifiIni::Encode(d);
    d = Sample();
    // A list with two passwords for one network is refused as a whole; neither of them is picked.
    d.vecPsd = {{"Office", "old"}, {"Lab", "x"}, {"Office", "new"}};
    QTest::newRow("one network listed twice") << CWifiIni::Encode(d);
}

void TestWifiIni::load_damaged()
{
    QFETCH(QByteArray, bytes);
    TestRoot root;
    const QString path = CWifiIni::Path();
    QVERIFY(WriteFile(path, bytes));
    CWifiIniData read;
    read.strIniVer = CWifiIni::Tag();
    QCOMPARE(CWifiIni::Load(path, read), int(CWifiIni::Refused));
    QVERIFY(!QFile::exists(path));
    // Some rows break only in the last field, after the list has been read. Even then nothing of
    // it may reach the caller.
    QVERIFY(read.vecPsd.isEmpty());
    QVERIFY(read.strSsid.isEmpty());
}

void TestWifiIni::load_lastMillisecondOfDayAndEmptyModes_loads()
{
    CWifiIniData d = Sample();
    // Both a null and an empty text are accepted as "no mode"; the check on mode names must let
    // them through.
    d.strAuthMode = QString();
    d.strEncrypType = "";
    d.timeReLink = QTime(23, 59, 59, 999);
    CWifiIniData read;
    read.strIniVer = CWifiIni::Tag();
    QVERIFY(CWifiIni::Decode(CWifiIni::Encode(d), read));
    QCOMPARE(read.timeReLink.msecsSinceStartOfDay(), 86399999);
    QVERIFY(read.strAuthMode.isEmpty());
    QVERIFY(read.strEncrypType.isEmpty());
    d.strAuthMode = "WPAPSK";
    d.strEncrypType = "TKIP";
    QVERIFY(CWifiIni::Decode(CWifiIni::Encode(d), read));
    QCOMPARE(read.strAuthMode, QString("WPAPSK"));
}

void TestWifiIni::save_entriesBeyond255_keepsFirst255()
{
    CWifiIniData d = Sample();
    d.vecPsd.clear();
    // The names differ, so it is the number of entries alone that gets the list shortened.
    for (int i = 0; i < 300; ++i)
        d.vecPsd.append({QString("Net%1").arg(i), "password"});
    const QByteArray bytes = CWifiIni::Encode(d);
    QCOMPARE(bytes.mid(kTagBytes.size(), 4).toHex(), Be32(255).toHex());
    CWifiIniData read;
    read.strIniVer = CWifiIni::Tag();
    QVERIFY(CWifiIni::Decode(bytes, read));
    QCOMPARE(read.vecPsd.size(), 255);
    // The text after the list shows that count and entries agree. If all 300 were written behind a
    // count of 255, the reader would take "Net255" for this field.
    QCOMPARE(read.strSsid, d.strSsid);
}

void TestWifiIni::save_ownerOnly_andNoStaleTail()
{
    TestRoot root;
    const QString path = CWifiIni::Path();
    // A longer old file, readable by all.
    CWifiIniData big = Sample();
    for (int i = 0; i < 50; ++i)
        big.vecPsd.append({QString("Extra%1").arg(i), "another password"});
    QVERIFY(WriteFile(path, CWifiIni::Encode(big)));
    // Readable by group and others on purpose: the new file must not take over these permissions.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    CWifiIniData small;
    small.strIniVer = CWifiIni::Tag();
    small.timeReLink = QTime(1, 0);
    QVERIFY(CWifiIni::Save(path, small));
    // The new contents are much shorter than the old, so bytes left over from the old file would
    // show here.
    QCOMPARE(ReadFile(path), CWifiIni::Encode(small));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits; 0600 is read and write for the
    // owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0600);
    // No temporary file stays beside it.
    QCOMPARE(QDir(root.AppDir()).entryList(QDir::Files), QStringList({"wifi.ini"}));
}

void TestWifiIni::joiner_firstWrittenSecondReads_sameNetworksAndLast()
{
    TestRoot root;
    CWifiJoiner first(CWifiLinkState::UploadSetUp);
    first.RememberPassword("Office", "secret-pass");
    first.m_ini.strSsid = "\"Office\"";
    first.m_ini.strPsd = "secret-pass";
    first.m_ini.strAuthMode = "WPAPSK";
    first.m_ini.strEncrypType = "TKIP";
    first.SavePsdIni();
    // The second joiner belongs to the other set-up and still finds the data: both use the same
    // wifi.ini.
    CWifiJoiner second(CWifiLinkState::AssistantSetUp);
    second.LoadPsdIni();
    QCOMPARE(second.OfferedPassword("Office"), QString("secret-pass"));
    QCOMPARE(second.OfferedPassword("Other"), QString());
    QCOMPARE(second.m_ini.strSsid, QString("\"Office\""));
    QCOMPARE(second.m_ini.strAuthMode, QString("WPAPSK"));
    QCOMPARE(second.m_ini.timeReLink, first.m_ini.timeReLink);
}

void TestWifiIni::joiner_sameNetworkTwice_oneEntryNewerPassword()
{
    CWifiJoiner joiner(CWifiLinkState::UploadSetUp);
    joiner.RememberPassword("Office", "first-pass");
    joiner.RememberPassword("Lab", "lab-pass-1");
    joiner.RememberPassword("Office", "second-pass");
    QCOMPARE(joiner.m_ini.vecPsd.size(), 2);
    // The newer password goes into the entry that is already there, so "Office" keeps its place at
    // the front.
    QCOMPARE(joiner.m_ini.vecPsd[0].strSsid, QString("Office"));
    QCOMPARE(joiner.OfferedPassword("Office"), QString("second-pass"));
    // At 255 entries the oldest gives way to a new network.
    for (int i = 0; i < 300; ++i)
        joiner.RememberPassword(QString("Net%1").arg(i), "password");
    // 302 different names went in and 255 remain, so 47 had to make way, and the newest still
    // stands last.
    QCOMPARE(joiner.m_ini.vecPsd.size(), 255);
    QCOMPARE(joiner.m_ini.vecPsd.last().strSsid, QString("Net299"));
}

QTEST_GUILESS_MAIN(TestWifiIni)
#include "tst_wifiini.moc"
