/*
 * Pins down the settings files of a CDoc: software choices as counted UTF-16 JSON, public settings
 * as a 26-byte record, a single text in inst.inst, and a file of model and versions. Some tests
 * save and compare the raw bytes with ones built here; others write bytes by hand and check what
 * an open call changes or leaves alone when the input is missing, cut or damaged. The software
 * choices live in globals shared by all tests, so they are reset around each one, and a recording
 * runner takes the place of the real command runner.
 */
#include "CCommandRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "TestRoot.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cjson/cJSON.h>

#include <memory>

namespace {

// These variables outlive every CDoc, so without a reset one test would start with the choices of
// the last. The -1 in gSoftwareType means "not chosen yet" to CheckSoftIni(), while the 0 in
// gGPRSType and gGPRSHead is a valid choice.
void resetGlobals()
{
    SENSORNUM = 8;
    gSoftwareType = -1;
    gGPRSType = 0;
    gGPRSHead = 0;
    gbAllowSet = false;
    gbDebug = false;
    gbZhuaBao = false;
    gbAllow = false;
}

QByteArray be32(quint32 v)
{
    // High byte first, the default order of QDataStream; each char() keeps the low eight bits, so
    // be32(14) gives 00 00 00 0E.
    QByteArray b;
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    return b;
}

// A text as the stream layout gives it: byte count, then UTF-16BE code units.
QByteArray streamText(const QString& s)
{
    // The count is in bytes, not characters: "1.1.1" has five code units and gets the count 10.
    QByteArray b = be32(quint32(s.size() * 2));
    for (QChar c : s)
        b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return b;
}

// A file that cannot be opened gives the same empty array as an empty one, so a comparison with
// non-empty expected bytes fails in both cases.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The QFile closes on return, so the bytes are in the file before the caller lets the document
// read it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

// A snapshot of the seven globals that Software.ini carries, taken before an open that must fail
// and compared afterwards. A further saved choice has to be added to the fields, to Now() and to
// the comparison, or a change to it goes unnoticed.
struct SGlobals
{
    int sensors, softType, gprsType, gprsHead;
    bool allowSet, debug, zhuaBao;
    static SGlobals Now()
    {
        // The values are matched to the fields by position, so this order must follow the
        // declarations above; two swapped ints would still compile.
        return {SENSORNUM, gSoftwareType, gGPRSType, gGPRSHead, gbAllowSet, gbDebug, gbZhuaBao};
    }
    bool operator==(const SGlobals& o) const
    {
        return sensors == o.sensors && softType == o.softType && gprsType == o.gprsType &&
               gprsHead == o.gprsHead && allowSet == o.allowSet && debug == o.debug && zhuaBao == o.zhuaBao;
    }
};

// The default document's public settings: version "1.1.1", the eight panel
// switches (all on but the upload one) and backlight 9.
const unsigned char kDefaultPublic[26] = {
    0x00, 0x00, 0x00, 0x0A,                                     // byte count 10
    0x00, 0x31, 0x00, 0x2E, 0x00, 0x31, 0x00, 0x2E, 0x00, 0x31, // "1.1.1"
    0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x01, 0x01,             // pile .. oil pressure
    0x00, 0x00, 0x00, 0x09,                                     // backlight
};

QByteArray defaultPublic()
{
    // The length is given because the data starts with zero bytes and has no terminator. It adds
    // up as 4 for the count, 10 for the version, 8 switches and 4 for the light, so the switches
    // start at offset 14 and the light at 22.
    return QByteArray(reinterpret_cast<const char*>(kDefaultPublic), 26);
}

// Matches one state only: gGPRSHead at 1, gSoftwareType at 0 and the rest as resetGlobals() leaves
// them. Key order and the lack of blanks count, since the file is compared byte for byte.
const char* const kSoftJson =
    "{\"Version\":\"2.2.81101-SBC\",\"SENSORNUM\":8,\"gGPRSType\":0,\"gGPRSHead\":1,\"gSoftwareType\":0,"
    "\"gbAllowSet\":0,\"gbDebug\":0,\"gbZhuaBao\":0}";

} // namespace

// Qt Test runs each private slot as a test, except init(), cleanup() and the slots ending in
// _data, which supply the rows for the slot of the same name.
class TestSettingsFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void softIni_written_isCountAndUtf16Json_data();
    void softIni_written_isCountAndUtf16Json();
    void softIni_roundTrip_restoresChoicesAndVersion();
    void softIni_save_syncsDisk();
    void softIni_missing_returnsFalseGlobalsKept();
    void softIni_missingKey_leavesItsGlobal();
    void softIni_values_data();
    void softIni_values();
    void softIni_damaged_returnsFalseGlobalsKept_data();
    void softIni_damaged_returnsFalseGlobalsKept();
    void softIni_unwritable_returnsFailure();

    void checkSoftIni_firstMissingChoice_data();
    void checkSoftIni_firstMissingChoice();

    void publicIni_defaultDocument_goldenBytes();
    void publicIni_save_alsoWritesSoftIni();
    void publicIni_roundTrip();
    void publicIni_open_readsSoftIniFirst();
    void publicIni_missing_returns1AndCreatesDataFolder();
    void publicIni_otherVersion_deletedAndLightKept();
    void publicIni_rewriteOverLongerFile_holdsNewContentOnly();
    void publicIni_truncated_data();
    void publicIni_truncated();
    void publicIni_lightOutOfRange_changesNothing();
    void publicIni_unwritable_returnsFailure();

    void yqbh_missing_isEmpty();
    void yqbh_roundTripAndBytes();
    void yqbh_damaged_isEmpty_data();
    void yqbh_damaged_isEmpty();

    void varFile_holdsModelAndVersions();
    void varFile_unwritable_returnsFailure();

    void addJson_forms_data();
    void addJson_forms();
    void getJsonValue_absentOrWrongType_leavesValue();

private:
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CDoc> m_doc;
    // Handed to CCommandRunner by address, so it must live until cleanup() sets the runner back to
    // null.
    CRecordingRunner m_runner;
};

// Runs before every row, not just once per function. Globals, runner and root are ready before the
// document is constructed, so anything its constructor reads or runs meets the test's state.
void TestSettingsFiles::init()
{
    resetGlobals();
    m_runner.Clear();
    CCommandRunner::Set(&m_runner);
    m_root.reset(new TestRoot);
    m_doc.reset(new CDoc);
}

// The document goes first, while the root and the runner it may use are still there.
void TestSettingsFiles::cleanup()
{
    m_doc.reset();
    m_root.reset();
    CCommandRunner::Set(nullptr);
    resetGlobals();
}

// The rows also show the version text following the choices: gGPRSType 0 leads to SB and 1 to SW,
// while with every choice at -1 the text stops at S.
void TestSettingsFiles::softIni_written_isCountAndUtf16Json_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("softType");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("gprsHead");
    QTest::addColumn<bool>("allowSet");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("zhuaBao");
    QTest::addColumn<QString>("json");
    QTest::newRow("bluetooth, choice 1")
        << 8 << 0 << 0 << 1 << false << false << false << QString::fromLatin1(kSoftJson);
    QTest::newRow("wifi, three tests, switches")
        << 8 << 1 << 1 << 2 << true << true << true
        << QStringLiteral("{\"Version\":\"2.2.81101-SWGZD\",\"SENSORNUM\":8,\"gGPRSType\":1,\"gGPRSHead\":2,"
                          "\"gSoftwareType\":1,\"gbAllowSet\":1,\"gbDebug\":1,\"gbZhuaBao\":1}");
    QTest::newRow("unset choices, 4 channels")
        << 4 << -1 << -1 << -1 << false << false << false
        << QStringLiteral("{\"Version\":\"2.2.81101-S\",\"SENSORNUM\":4,\"gGPRSType\":-1,\"gGPRSHead\":-1,"
                          "\"gSoftwareType\":-1,\"gbAllowSet\":0,\"gbDebug\":0,\"gbZhuaBao\":0}");
}

void TestSettingsFiles::softIni_written_isCountAndUtf16Json()
{
    QFETCH(int, sensors);
    QFETCH(int, softType);
    QFETCH(int, gprsType);
    QFETCH(int, gprsHead);
    QFETCH(bool, allowSet);
    QFETCH(bool, debug);
    QFETCH(bool, zhuaBao);
    QFETCH(QString, json);
    SENSORNUM = sensors;
    gSoftwareType = softType;
    gGPRSType = gprsType;
    gGPRSHead = gprsHead;
    gbAllowSet = allowSet;
    gbDebug = debug;
    gbZhuaBao = zhuaBao;
    // Called after the globals are set, because the Version text in the file has to agree with
    // them.
    m_doc->GetSoftVer();
    QCOMPARE(m_doc->SaveSoftIni(), 1);
    QCOMPARE(m_doc->GetSoftIniPath(), m_root->AppDir() + QStringLiteral("/Software.ini"));
    const QByteArray bytes = readAll(m_root->AppDir() + QStringLiteral("/Software.ini"));
    // The count is checked by itself first, so a wrong length is reported as such before the whole
    // content is compared.
    QCOMPARE(bytes.left(4), be32(quint32(json.size() * 2)));
    QCOMPARE(bytes, streamText(json));
}

void TestSettingsFiles::softIni_roundTrip_restoresChoicesAndVersion()
{
    SENSORNUM = 8;
    gGPRSType = 0;
    gGPRSHead = 1;
    gSoftwareType = 0;
    m_doc->GetSoftVer();
    QCOMPARE(m_doc->SaveSoftIni(), 1);

    // The globals are moved away from the saved values, for example SENSORNUM from 8 to 4, and a
    // second document reads the file. A match can then come only from what was read, not from what
    // was left over.
    resetGlobals();
    SENSORNUM = 4;
    gGPRSType = 2;
    gbDebug = true;
    CDoc reader;
    QVERIFY(reader.OpenSoftIni());
    QCOMPARE(SENSORNUM, 8);
    QCOMPARE(gGPRSType, 0);
    QCOMPARE(gGPRSHead, 1);
    QCOMPARE(gSoftwareType, 0);
    QCOMPARE(gbAllowSet, false);
    QCOMPARE(gbDebug, false);
    QCOMPARE(gbZhuaBao, false);
    QCOMPARE(reader.m_strSoftVer, QStringLiteral("2.2.81101-SBC"));
    QCOMPARE(reader.m_strModel, QStringLiteral("ZU5V"));
}

void TestSettingsFiles::softIni_save_syncsDisk()
{
    // Drops whatever was recorded since init(), so that the list must be exactly one "sync" from
    // this save.
    m_runner.Clear();
    QCOMPARE(m_doc->SaveSoftIni(), 1);
    QCOMPARE(m_runner.CallLines(), QStringList{QStringLiteral("sync")});
}

void TestSettingsFiles::softIni_missing_returnsFalseGlobalsKept()
{
    // Moved off its reset value 0, so an open that fell back to defaults would be noticed.
    gGPRSType = 2;
    const SGlobals before = SGlobals::Now();
    QVERIFY(!m_doc->OpenSoftIni());
    QVERIFY(SGlobals::Now() == before);
}

void TestSettingsFiles::softIni_missingKey_leavesItsGlobal()
{
    writeAll(m_doc->GetSoftIniPath(),
             streamText(QStringLiteral("{\"Version\":\"x\",\"SENSORNUM\":4,\"gGPRSType\":1,\"gGPRSHead\":2,"
                                       "\"gSoftwareType\":1,\"gbAllowSet\":1,\"gbZhuaBao\":1}")));
    // The text above has no gbDebug key. Starting from true shows that an absent key leaves the
    // global as it was instead of clearing it.
    gbDebug = true;
    QVERIFY(m_doc->OpenSoftIni());
    QCOMPARE(gbDebug, true);
    QCOMPARE(SENSORNUM, 4);
    QCOMPARE(gGPRSType, 1);
    QCOMPARE(gGPRSHead, 2);
    QCOMPARE(gSoftwareType, 1);
    QCOMPARE(gbAllowSet, true);
    QCOMPARE(gbZhuaBao, true);
    // The version texts follow the new globals.
    QCOMPARE(m_doc->m_strModel, QStringLiteral("VO5V"));
    QCOMPARE(m_doc->m_strSoftVer, QStringLiteral("2.2.81101-SWGZD"));
}

void TestSettingsFiles::softIni_values_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<bool>("debug");
    QTest::newRow("text where a number belongs counts as 0") << "{\"gGPRSType\":\"W\"}" << 8 << 0 << false;
    QTest::newRow("json true counts") << "{\"gbDebug\":true}" << 8 << 0 << true;
    QTest::newRow("json false") << "{\"gbDebug\":false}" << 8 << 0 << false;
    QTest::newRow("non-zero number is true") << "{\"gbDebug\":7}" << 8 << 0 << true;
    // A refused count does not spoil the rest of the file: SENSORNUM stays at its reset value 8,
    // while gGPRSType 1 from the same object is taken.
    QTest::newRow("absurd channel count kept out")
        << "{\"SENSORNUM\":1000,\"gGPRSType\":1}" << 8 << 1 << false;
    QTest::newRow("negative channel count kept out") << "{\"SENSORNUM\":-4}" << 8 << 0 << false;
    QTest::newRow("4 channels") << "{\"SENSORNUM\":4}" << 4 << 0 << false;
    // Only the two counts the screens are laid out for are taken.
    QTest::newRow("6 channels kept out") << "{\"SENSORNUM\":6}" << 8 << 0 << false;
    QTest::newRow("1 channel kept out") << "{\"SENSORNUM\":1}" << 8 << 0 << false;
    QTest::newRow("empty object") << "{}" << 8 << 0 << false;
    QTest::newRow("blanks and line breaks") << "{ \"gGPRSType\" : 2 ,\n \"gbDebug\" : 1 }" << 8 << 2 << true;
}

void TestSettingsFiles::softIni_values()
{
    QFETCH(QString, json);
    QFETCH(int, sensors);
    QFETCH(int, gprsType);
    QFETCH(bool, debug);
    // Starting at 2 makes the text row meaningful: "W" must turn the value into 0, not leave it
    // alone.
    gGPRSType = 2;
    writeAll(m_doc->GetSoftIniPath(), streamText(json));
    QVERIFY(m_doc->OpenSoftIni());
    QCOMPARE(SENSORNUM, sensors);
    // Rows without this key must keep the 2 set above, so their gprsType column is not used.
    QCOMPARE(gGPRSType, json.contains(QStringLiteral("gGPRSType")) ? gprsType : 2);
    QCOMPARE(gbDebug, debug);
}

void TestSettingsFiles::softIni_damaged_returnsFalseGlobalsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray valid = streamText(QString::fromLatin1(kSoftJson));
    // One row for each proper prefix. Below four bytes even the count is incomplete; from there on
    // the count promises more bytes than follow. The full length is left out because it is valid.
    for (int n = 0; n < valid.size(); ++n)
        QTest::addRow("cut to %d of %d bytes", n, int(valid.size())) << valid.left(n);
    QTest::newRow("odd byte count") << (be32(3) + QByteArray("\0{\0", 3));
    // The count is even, so it can be refused only for being larger than the file, not for being
    // odd.
    QTest::newRow("count past the end") << (be32(0x7FFFFFFE) + valid.mid(4));
    // QDataStream writes this count for a null QString, as distinct from the count 0 of an empty
    // one in the next row.
    QTest::newRow("null text") << be32(0xFFFFFFFF);
    QTest::newRow("empty text") << be32(0);
    QTest::newRow("not json") << streamText(QStringLiteral("Version=2.2"));
    QTest::newRow("unclosed object") << streamText(QStringLiteral("{\"SENSORNUM\":4,"));
    // This row and the next two hold valid JSON whose top level is not an object, so parsing alone
    // is not enough to accept a file.
    QTest::newRow("array") << streamText(QStringLiteral("[4,1]"));
    QTest::newRow("number") << streamText(QStringLiteral("4"));
    QTest::newRow("json text") << streamText(QStringLiteral("\"SENSORNUM\""));
    // Well-formed JSON with a correct count but more than 80000 bytes long, which leaves its size
    // as the reason to refuse it.
    QTest::newRow("oversized file") << streamText(
        QStringLiteral("{\"SENSORNUM\":8,\"gGPRSType\":0,\"Version\":\"") + QString(40000, QLatin1Char('x')) +
        QStringLiteral("\"}"));
}

void TestSettingsFiles::softIni_damaged_returnsFalseGlobalsKept()
{
    QFETCH(QByteArray, bytes);
    // All five values differ from those in kSoftJson, so a damaged file that was applied even in
    // part would change the snapshot.
    SENSORNUM = 4;
    gGPRSType = 2;
    gGPRSHead = 2;
    gSoftwareType = 3;
    gbZhuaBao = true;
    const SGlobals before = SGlobals::Now();
    writeAll(m_doc->GetSoftIniPath(), bytes);
    QVERIFY(!m_doc->OpenSoftIni());
    QVERIFY(SGlobals::Now() == before);
}

void TestSettingsFiles::softIni_unwritable_returnsFailure()
{
    // A folder with the file's name makes the open for writing fail whatever rights the test runs
    // with. The last check makes sure that the failed save did not remove it.
    QVERIFY(QDir().mkpath(m_doc->GetSoftIniPath()));
    QCOMPARE(m_doc->SaveSoftIni(), 0);
    QVERIFY(QFileInfo(m_doc->GetSoftIniPath()).isDir());
}

// The choices are checked in the order gGPRSType, gGPRSHead, gSoftwareType, and the first one at
// -1 decides the message. An empty text means that nothing is missing.
void TestSettingsFiles::checkSoftIni_firstMissingChoice_data()
{
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("gprsHead");
    QTest::addColumn<int>("softType");
    QTest::addColumn<QString>("message");
    QTest::newRow("all set") << 0 << 0 << 0 << QString();
    QTest::newRow("all unset: the upload method first")
        << -1 << -1 << -1 << QStringLiteral("请选择一个上传方式!");
    QTest::newRow("project type and version unset") << 1 << -1 << -1 << QStringLiteral("请选择一个工程类型!");
    QTest::newRow("version unset") << 2 << 1 << -1 << QStringLiteral("请选择一个软件版本!");
    QTest::newRow("only the method unset") << -1 << 1 << 1 << QStringLiteral("请选择一个上传方式!");
}

void TestSettingsFiles::checkSoftIni_firstMissingChoice()
{
    QFETCH(int, gprsType);
    QFETCH(int, gprsHead);
    QFETCH(int, softType);
    QFETCH(QString, message);
    gGPRSType = gprsType;
    gGPRSHead = gprsHead;
    gSoftwareType = softType;
    QCOMPARE(m_doc->CheckSoftIni(), message);
}

void TestSettingsFiles::publicIni_defaultDocument_goldenBytes()
{
    QCOMPARE(m_doc->GetWorkingPath(), m_root->AppDir() + QStringLiteral("/ZEVSetU.ini"));
    QCOMPARE(m_doc->SavePublicINIFile(), 1);
    const QByteArray bytes = readAll(m_root->AppDir() + QStringLiteral("/ZEVSetU.ini"));
    QCOMPARE(bytes.size(), 26);
    // Compared as spaced hex so that a mismatch can be read in the test log. The single zero among
    // the switches, at offset 18, is the upload one.
    QCOMPARE(bytes.toHex(' '), defaultPublic().toHex(' '));
}

void TestSettingsFiles::publicIni_save_alsoWritesSoftIni()
{
    // With these two set, the globals are in the state that kSoftJson describes.
    gGPRSHead = 1;
    gSoftwareType = 0;
    m_doc->GetSoftVer();
    QCOMPARE(m_doc->SavePublicINIFile(), 1);
    QCOMPARE(readAll(m_doc->GetSoftIniPath()), streamText(QString::fromLatin1(kSoftJson)));
    QVERIFY(m_runner.CallLines().contains(QStringLiteral("sync")));
}

void TestSettingsFiles::publicIni_roundTrip()
{
    // Pile, Exp, GPRS, KongZai, YouYa and the light differ from the defaults in kDefaultPublic, so
    // a new document can have these values only from the file.
    m_doc->m_bShowPile = false;
    m_doc->m_bShowID = true;
    m_doc->m_bShowExp = false;
    m_doc->m_bShowWarn = true;
    m_doc->m_bShowGPRS = true;
    m_doc->m_bShowKongZai = false;
    m_doc->m_bShowHeZai = true;
    m_doc->m_bShowYouYa = false;
    m_doc->m_nLight = 4;
    QCOMPARE(m_doc->SavePublicINIFile(), 1);

    CDoc reader;
    QCOMPARE(reader.OpenPublicINIFile(), 1);
    QCOMPARE(reader.m_bShowPile, false);
    QCOMPARE(reader.m_bShowID, true);
    QCOMPARE(reader.m_bShowExp, false);
    QCOMPARE(reader.m_bShowWarn, true);
    QCOMPARE(reader.m_bShowGPRS, true);
    QCOMPARE(reader.m_bShowKongZai, false);
    QCOMPARE(reader.m_bShowHeZai, true);
    QCOMPARE(reader.m_bShowYouYa, false);
    QCOMPARE(reader.m_nLight, 4);
}

void TestSettingsFiles::publicIni_open_readsSoftIniFirst()
{
    writeAll(m_doc->GetSoftIniPath(), streamText(QStringLiteral("{\"gGPRSType\":2,\"gSoftwareType\":1}")));
    // ZEVSetU.ini does not exist here, yet the call returns 1 and takes over the choices, so
    // Software.ini is read whether or not the public file is there.
    QCOMPARE(m_doc->OpenPublicINIFile(), 1);
    QCOMPARE(gGPRSType, 2);
    QCOMPARE(gSoftwareType, 1);
    QCOMPARE(m_doc->m_strSoftVer, QStringLiteral("2.2.81101-ST"));
}

void TestSettingsFiles::publicIni_missing_returns1AndCreatesDataFolder()
{
    // Removed first, so that finding the folder afterwards proves that the open call created it.
    // The settings file itself must not be created by reading.
    QDir(m_doc->m_strDataPath).removeRecursively();
    m_doc->m_nLight = 5;
    QCOMPARE(m_doc->OpenPublicINIFile(), 1);
    QCOMPARE(m_doc->m_nLight, 5);
    QVERIFY(QFileInfo(m_root->AppDir() + QStringLiteral("/ZEV-FILE")).isDir());
    QVERIFY(!QFileInfo::exists(m_doc->GetWorkingPath()));
}

void TestSettingsFiles::publicIni_otherVersion_deletedAndLightKept()
{
    // Has the same 26-byte layout as the current format, with only the version differing. Its
    // switches are all off and its light is 2, so reading on past the version would change the
    // values checked below.
    QByteArray old = streamText(QStringLiteral("1.0.7"));
    old += QByteArray(8, '\0');
    old += be32(2);
    writeAll(m_doc->GetWorkingPath(), old);
    m_doc->m_nLight = 6;
    QCOMPARE(m_doc->OpenPublicINIFile(), -1);
    QCOMPARE(m_doc->m_nLight, 6);
    QCOMPARE(m_doc->m_bShowPile, true);
    QVERIFY(!QFileInfo::exists(m_doc->GetWorkingPath()));
    // The next save writes the current format.
    QCOMPARE(m_doc->SavePublicINIFile(), 1);
    QCOMPARE(m_doc->OpenPublicINIFile(), 1);
}

void TestSettingsFiles::publicIni_rewriteOverLongerFile_holdsNewContentOnly()
{
    // Forty extra bytes make the file 66 long; a save that did not cut it to 26 would leave the
    // tail behind.
    writeAll(m_doc->GetWorkingPath(), defaultPublic() + QByteArray(40, 'T'));
    QCOMPARE(m_doc->SavePublicINIFile(), 1);
    QCOMPARE(readAll(m_doc->GetWorkingPath()), defaultPublic());
    QCOMPARE(m_doc->OpenPublicINIFile(), 1);
    // A longer file of the current version still reads: only the content is taken.
    writeAll(m_doc->GetWorkingPath(), defaultPublic() + QByteArray(40, 'T'));
    // Set to 1 so that the 9 must come from the file.
    m_doc->m_nLight = 1;
    QCOMPARE(m_doc->OpenPublicINIFile(), 1);
    QCOMPARE(m_doc->m_nLight, 9);
}

void TestSettingsFiles::publicIni_truncated_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    // The count and version take 4 + 10 = 14 bytes. Any shorter cut leaves no readable version and
    // gives -1; cuts from 14 to 25 bytes have the version but not the complete record and give 0.
    for (int n = 0; n < 26; ++n)
        QTest::addRow("cut to %d bytes", n) << n << (n < 14 ? -1 : 0);
}

void TestSettingsFiles::publicIni_truncated()
{
    QFETCH(int, length);
    QFETCH(int, result);
    // Every switch off and the light at 3 in the document; the file would say otherwise.
    QByteArray content = defaultPublic();
    writeAll(m_doc->GetWorkingPath(), content.left(length));
    m_doc->m_bShowPile = m_doc->m_bShowID = m_doc->m_bShowExp = m_doc->m_bShowWarn = false;
    m_doc->m_bShowKongZai = m_doc->m_bShowHeZai = m_doc->m_bShowYouYa = false;
    // On, because this is the one switch the file holds as off. With even 25 bytes nothing may be
    // taken over, so all fields have to be read before the first one is assigned.
    m_doc->m_bShowGPRS = true;
    m_doc->m_nLight = 3;
    QCOMPARE(m_doc->OpenPublicINIFile(), result);
    QCOMPARE(m_doc->m_bShowPile, false);
    QCOMPARE(m_doc->m_bShowYouYa, false);
    QCOMPARE(m_doc->m_bShowGPRS, true);
    QCOMPARE(m_doc->m_nLight, 3);
    // A file without a readable version is of another format and goes; one cut
    // after its version is left for the next save to replace.
    QCOMPARE(QFileInfo::exists(m_doc->GetWorkingPath()), result == 0);
}

void TestSettingsFiles::publicIni_lightOutOfRange_changesNothing()
{
    QByteArray content = defaultPublic();
    // Offset 14 is the pile switch. It is off in the file but must stay on in the document, which
    // shows that a bad light rejects the whole record and not just the light.
    content[14] = 0;
    content.replace(22, 4, be32(12));
    writeAll(m_doc->GetWorkingPath(), content);
    m_doc->m_nLight = 2;
    QCOMPARE(m_doc->OpenPublicINIFile(), 0);
    QCOMPARE(m_doc->m_nLight, 2);
    QCOMPARE(m_doc->m_bShowPile, true);
    // Read as a signed 32-bit number this is -1, the case below the range, where 12 was the case
    // above it.
    content.replace(22, 4, be32(0xFFFFFFFF));
    writeAll(m_doc->GetWorkingPath(), content);
    QCOMPARE(m_doc->OpenPublicINIFile(), 0);
    QCOMPARE(m_doc->m_nLight, 2);
}

void TestSettingsFiles::publicIni_unwritable_returnsFailure()
{
    QVERIFY(QDir().mkpath(m_doc->GetWorkingPath()));
    QCOMPARE(m_doc->SavePublicINIFile(), 0);
}

void TestSettingsFiles::yqbh_missing_isEmpty()
{
    QCOMPARE(m_doc->GetYQBH(), QString());
}

void TestSettingsFiles::yqbh_roundTripAndBytes()
{
    QCOMPARE(m_doc->SaveYQBH(QStringLiteral("ZEV2017")), 1);
    // Seven characters give the count 0e, which is 14, and each one follows as two bytes, high
    // byte first.
    QCOMPARE(readAll(m_root->AppDir() + QStringLiteral("/inst.inst")).toHex(' '),
             QByteArray("00 00 00 0e 00 5a 00 45 00 56 00 32 00 30 00 31 00 37"));
    QCOMPARE(m_doc->GetYQBH(), QStringLiteral("ZEV2017"));
    // A shorter number replaces the file as a whole.
    QCOMPARE(m_doc->SaveYQBH(QStringLiteral("号1")), 1);
    // Two characters take 4 + 2 * 2 = 8 bytes, down from the 18 of the first save, so no old tail
    // may remain.
    QCOMPARE(readAll(m_root->AppDir() + QStringLiteral("/inst.inst")).size(), 8);
    QCOMPARE(m_doc->GetYQBH(), QStringLiteral("号1"));
}

void TestSettingsFiles::yqbh_damaged_isEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray valid = streamText(QStringLiteral("A12"));
    for (int n = 0; n < valid.size(); ++n)
        QTest::addRow("cut to %d bytes", n) << valid.left(n);
    // All five bytes are present, so the odd count is the only thing wrong.
    QTest::newRow("odd count") << (be32(5) + QByteArray(5, 'A'));
    // Claims 1 GiB with two bytes behind it; the count has to be checked against what is really
    // there.
    QTest::newRow("count past the end") << (be32(0x40000000) + QByteArray("\0A", 2));
    // The count is right and the text complete, 80004 bytes in all, so only its size speaks
    // against it.
    QTest::newRow("oversized file") << streamText(QString(40000, QLatin1Char('7')));
}

void TestSettingsFiles::yqbh_damaged_isEmpty()
{
    QFETCH(QByteArray, bytes);
    writeAll(m_root->AppDir() + QStringLiteral("/inst.inst"), bytes);
    QCOMPARE(m_doc->GetYQBH(), QString());
}

void TestSettingsFiles::varFile_holdsModelAndVersions()
{
    // CPaths::Fixed() places /opt below the test root, and the folder has to exist before a file
    // can be opened in it.
    QVERIFY(QDir().mkpath(CPaths::Fixed(QStringLiteral("/opt"))));
    gSoftwareType = 1;
    gGPRSType = 1;
    m_doc->GetSoftVer();
    m_doc->m_strHardVer = QStringLiteral("20160901");
    QCOMPARE(m_doc->SaveVarFile(), 1);
    const QString path = m_root->Root() + QStringLiteral("/opt/DWVAR.ini");
    // Three counted texts follow each other with no separator: model, software version, hardware
    // version. A reader has to take them in this order.
    QCOMPARE(readAll(path), streamText(QStringLiteral("ZO5Z")) + streamText(QStringLiteral("2.2.81101-SW")) +
                                streamText(QStringLiteral("20160901")));
    // The machine's own /opt must hold no such file, so a write that bypassed the test root is
    // noticed. The second half lets the check pass when the root is / and both paths mean the same
    // file.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/opt/DWVAR.ini")) || m_root->Root() == QStringLiteral("/"));
}

void TestSettingsFiles::varFile_unwritable_returnsFailure()
{
    QVERIFY(QDir().mkpath(m_root->Root() + QStringLiteral("/opt/DWVAR.ini")));
    QCOMPARE(m_doc->SaveVarFile(), 0);
}

void TestSettingsFiles::addJson_forms_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("expected");
    // Qt Test calls a _data slot before init(), when m_doc is still empty, so the global document
    // is used. AddJson() is called here and not in the test because the argument's type selects
    // the overload, and a column has one fixed type.
    CDoc& d = gCtrlInfo;
    // The last argument tells whether the pair ends the object; true leaves off the trailing
    // comma.
    QTest::newRow("bool true") << d.AddJson(QStringLiteral("gbDebug"), true, false) << "\"gbDebug\":1,";
    QTest::newRow("bool false, last")
        << d.AddJson(QStringLiteral("gbZhuaBao"), false, true) << "\"gbZhuaBao\":0";
    QTest::newRow("int") << d.AddJson(QStringLiteral("SENSORNUM"), 8, false) << "\"SENSORNUM\":8,";
    QTest::newRow("negative int") << d.AddJson(QStringLiteral("gGPRSType"), -1, true) << "\"gGPRSType\":-1";
    QTest::newRow("text") << d.AddJson(QStringLiteral("Version"), QStringLiteral("2.2.81101-SB"), false)
                          << "\"Version\":\"2.2.81101-SB\",";
    // In C++ a char pointer converts to bool more readily than to QString, so without a suitable
    // overload this would come out as 1 instead of "v".
    QTest::newRow("literal text") << d.AddJson(QStringLiteral("k"), "v", true) << "\"k\":\"v\"";
    QTest::newRow("double") << d.AddJson(QStringLiteral("d"), 0.25, true) << "\"d\":0.25";
    // Widened to double, 0.1f is about 0.100000001; the output must still be the short 0.1.
    QTest::newRow("float") << d.AddJson(QStringLiteral("f"), 0.1f, true) << "\"f\":0.1";
}

void TestSettingsFiles::addJson_forms()
{
    QFETCH(QString, pair);
    QFETCH(QString, expected);
    QCOMPARE(pair, expected);
}

void TestSettingsFiles::getJsonValue_absentOrWrongType_leavesValue()
{
    cJSON* root = cJSON_Parse("{\"n\":5,\"s\":\"txt\",\"f\":1.5}");
    QVERIFY(root);
    // Starts at a value the JSON does not contain, so a failed lookup that wrote anything would
    // show. A result of 0 means "not taken", also for a null root.
    int i = 7;
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("missing"), i), 0);
    QCOMPARE(i, 7);
    QCOMPARE(m_doc->GetJsonValue(nullptr, QStringLiteral("n"), i), 0);
    QCOMPARE(i, 7);
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("n"), i), 1);
    QCOMPARE(i, 5);
    QString s = QStringLiteral("keep");
    // A number is not turned into text: the call reports 0 and the string keeps its content.
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("n"), s), 0);
    QCOMPARE(s, QStringLiteral("keep"));
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("s"), s), 1);
    QCOMPARE(s, QStringLiteral("txt"));
    double dv = 0;
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("f"), dv), 1);
    QCOMPARE(dv, 1.5);
    float fv = 0;
    QCOMPARE(m_doc->GetJsonValue(root, QStringLiteral("f"), fv), 1);
    // The float form is expected to come back as 1.5 plus 0.00001, added in double and then
    // narrowed, while the double form above gives plain 1.5. QCOMPARE allows floats a small
    // relative difference.
    QCOMPARE(fv, float(1.5 + 0.00001));
    // The parsed tree belongs to the caller; deleting the root frees all its nodes.
    cJSON_Delete(root);
}

QTEST_GUILESS_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
