/*
 * Checks how a CZEVExp saves its settings to the ini file of its slot, with the address book
 * beside it, and what opening takes back from whole, cut, outdated and missing files. Tests run in
 * a fresh TestRoot folder, and the round trips save with one object and open with a second, so
 * that what the second holds came from the file. Server address, software type and catalogue are
 * globals, which tests set again where they matter. SaveINIFile answers 1 or 0; OpenINIFile
 * answers 1 for a file taken or absent, 0 for a damaged one and -1 for another version.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "Text7.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// True only when write took the whole array; a short write or -1 counts as failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// The server address and port belong to the global gCtrlInfo and not to e, yet the file stores
// them. The sensor offsets run from 1.5 to 16.5, none of them 0, so a load that resets them can be
// told from one that keeps them.
void FillSettings(CZEVExp& e)
{
    e.m_SetBasic.m_bAutoRecover = true;
    e.m_SetBasic.m_nIdleTime = 321;
    e.m_SetInit.m_strProject = QStringLiteral("工程A");
    e.m_SetInit.m_strPile = QStringLiteral("12");
    e.m_SetInit.m_nExpType = 0;
    e.m_SetData.m_fMaxLoad = 4000;
    e.m_SetData.m_nGuiFan = 1;
    e.m_SetData.m_nYaLiType = 0;
    for (int k = 0; k < 16; ++k)
        e.m_SetSensor.m_fOffset[k] = 1.5f + k;
    e.m_SetSensor.m_bUsed[5] = true;
    e.m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV7");
    e.m_SetGPRS.m_nProtocol = 0;
    e.m_ExpPara.m_fJiaSpeed = 3.25f;
    e.m_byAddr = 5;
    e.m_bSimulate = true;
    gCtrlInfo.m_strServerIP = QStringLiteral("10.1.2.3");
    gCtrlInfo.m_strServerPort = QStringLiteral("5005");
}

} // namespace

// m_root lives from init to cleanup, so the files of one test or data row do not reach the next.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    TestRoot* m_root = nullptr;
    QString Ini(int slot) { return m_root->AppDir() + QStringLiteral("/ZEVSetU%1.ini").arg(slot); }

private slots:
    void initTestCase()
    {
        SENSORNUM = 8;
        gCtrlInfo.InitFullGuiFan();
    }
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
        // Under software type 1 the stored address is taken as it is; open_address covers the
        // other types. cleanup puts 0 back because this is a global.
        gSoftwareType = 1;
        // Two tests spell this version out as header bytes, so they hold only while it is 1.1.1.
        QCOMPARE(gCtrlInfo.m_strIniVer, QStringLiteral("1.1.1"));
    }
    void cleanup()
    {
        delete m_root;
        m_root = nullptr;
        gSoftwareType = 0;
    }

    // The 13 items are the version text, eight records, two server texts and two single bytes. The
    // expected records come from the same Save methods, so this pins their order and the framing
    // around them, not the bytes inside a record.
    void save_thirteenItemsInOrder()
    {
        CZEVExp e(0);
        FillSettings(e);
        QCOMPARE(e.SaveINIFile(), 1);
        const QByteArray file = ReadAll(Ini(0));

        QByteArray records;
        {
            QDataStream out(&records, QIODevice::WriteOnly);
            // The byte form of a QDataStream depends on its version, so the expected records have
            // to be written with the file's, 7.
            out.setVersion(7);
            e.m_SetBasic.Save(out);
            e.m_SetInit.Save(out);
            e.m_SetData.Save(out);
            e.m_SetSensor.Save(out);
            e.m_SetBeep.Save(out);
            e.m_SetDisplay.Save(out);
            e.m_SetGPRS.Save(out);
            e.m_ExpPara.Save(out);
        }
        // A length of 10 followed by 1.1.1 as five two-byte characters: 4 + 10 = 14 bytes of
        // header.
        const QByteArray head = QByteArray::fromHex("0000000a0031002e0031002e0031");
        // Behind the records come the two server texts, then the address 5 and the simulate switch
        // as one byte each.
        const QByteArray tail = Text7(QStringLiteral("10.1.2.3")) + Text7(QStringLiteral("5005")) +
                                QByteArray::fromHex("05") + QByteArray::fromHex("01");
        QCOMPARE(file.left(14), head);
        QCOMPARE(file.mid(14, records.size()), records);
        QCOMPARE(file.mid(14 + records.size()), tail);
        // The address book is saved with it.
        QVERIFY(QFile::exists(m_root->AppDir() + QStringLiteral("/TSAdress.ini")));
        // The trailing * would also match a temporary file left next to the settings, so exactly
        // one name may be found.
        QCOMPARE(
            QDir(m_root->AppDir()).entryList(QStringList() << QStringLiteral("ZEVSetU0.ini*"), QDir::Files),
            QStringList() << QStringLiteral("ZEVSetU0.ini"));
    }

    void save_unwritable_reportsZero()
    {
        QVERIFY(QDir().mkpath(Ini(0))); // a folder where the file should be
        CZEVExp e(0);
        QCOMPARE(e.SaveINIFile(), 0);
    }

    void open_roundTrip_revisionsZeroed()
    {
        CZEVExp a(0);
        FillSettings(a);
        QCOMPARE(a.SaveINIFile(), 1);
        // Overwrites the shared server values after the save, so that the old ones can come back
        // only from the file.
        gCtrlInfo.m_strServerIP = QStringLiteral("x");
        gCtrlInfo.m_strServerPort = QStringLiteral("y");
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        QVERIFY(b.m_SetBasic.m_bAutoRecover);
        QCOMPARE(b.m_SetBasic.m_nIdleTime, 321);
        QCOMPARE(b.m_SetInit.m_strProject, QStringLiteral("工程A"));
        QCOMPARE(b.m_SetData.m_fMaxLoad, 4000.0f);
        QCOMPARE(b.m_SetData.m_nGuiFan, 1);
        QVERIFY(!b.m_SetData.m_bCustomGuiFan);
        QVERIFY(b.m_SetSensor.m_bUsed[5]);
        // The sensor offsets were saved as 1.5 to 16.5 but are not carried over: opening sets them
        // to 0.
        for (float f : b.m_SetSensor.m_fOffset)
            QCOMPARE(f, 0.0f);
        QCOMPARE(b.m_SetGPRS.m_strDeviceNo, QStringLiteral("DEV7"));
        QCOMPARE(b.m_ExpPara.m_fJiaSpeed, 3.25f);
        QCOMPARE(gCtrlInfo.m_strServerIP, QStringLiteral("10.1.2.3"));
        QCOMPARE(gCtrlInfo.m_strServerPort, QStringLiteral("5005"));
        QCOMPARE(int(b.m_byAddr), 5);
        QVERIFY(b.m_bSimulate);
    }

    // An n of -1 reads the slot the object was made with; an n of 1 reads slot 1 whatever the
    // object's own slot is.
    void open_slotChoice_data()
    {
        QTest::addColumn<int>("testSlot");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("fileSlot");
        QTest::newRow("own slot 2") << 2 << -1 << 2;
        QTest::newRow("slot 1 from a slot-0 test") << 0 << 1 << 1;
        QTest::newRow("slot 1 from a slot-2 test") << 2 << 1 << 1;
    }
    void open_slotChoice()
    {
        QFETCH(int, testSlot);
        QFETCH(int, n);
        QFETCH(int, fileSlot);
        // Each of the three files carries its slot number in the pile name, so the name read back
        // tells which file was opened.
        for (int slot = 0; slot < 3; ++slot) {
            CZEVExp w(slot);
            w.m_SetInit.m_strPile = QStringLiteral("pile of slot %1").arg(slot);
            QCOMPARE(w.SaveINIFile(), 1);
        }
        CZEVExp r(testSlot);
        QCOMPARE(r.OpenINIFile(n), 1);
        QCOMPARE(r.m_SetInit.m_strPile, QStringLiteral("pile of slot %1").arg(fileSlot));
    }

    // The file holds address 5 in each row. Types 0 and 2 end up with 3 instead, and type 1 keeps
    // the stored 5.
    void open_address_data()
    {
        QTest::addColumn<int>("softwareType");
        QTest::addColumn<int>("addr");
        QTest::newRow("one-test edition") << 0 << 3;
        QTest::newRow("three-test edition") << 1 << 5;
        QTest::newRow("railway edition") << 2 << 3;
    }
    void open_address()
    {
        QFETCH(int, softwareType);
        QFETCH(int, addr);
        CZEVExp a(0);
        FillSettings(a);
        QCOMPARE(a.SaveINIFile(), 1);
        // Switched after the save, so the file is written under the same type in each row and the
        // difference comes from opening.
        gSoftwareType = softwareType;
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        QCOMPARE(int(b.m_byAddr), addr);
    }

    void open_otherVersion_deletedRecordsKept()
    {
        QByteArray f = ReadAll(Ini(0));
        CZEVExp a(0);
        FillSettings(a);
        QCOMPARE(a.SaveINIFile(), 1);
        f = ReadAll(Ini(0));
        // The new version text is as long as the old one, so nothing behind the header moves and
        // the version is the one difference.
        f.replace(0, 14, QByteArray::fromHex("0000000a0031002e0031002e0030")); // "1.1.0"
        QVERIFY(WriteAll(Ini(0), f));
        CZEVExp b(0);
        b.m_SetInit.m_strPile = QStringLiteral("mine");
        // Emptied first, so that the last check proves the address book was loaded by the call.
        b.m_vecTSAddress.clear();
        QCOMPARE(b.OpenINIFile(-1), -1);
        QVERIFY(!QFile::exists(Ini(0)));
        QCOMPARE(b.m_SetInit.m_strPile, QStringLiteral("mine"));
        QVERIFY(!b.m_vecTSAddress.isEmpty()); // the address book was still loaded
    }

    // A missing file gives 1, the same as a file that was read, so the result alone does not tell
    // the two apart. The address book ends up with its one default entry.
    void open_missingFile_recordsKeptResult1()
    {
        CZEVExp b(0);
        b.m_SetInit.m_strPile = QStringLiteral("mine");
        QCOMPARE(b.OpenINIFile(-1), 1);
        QCOMPARE(b.m_SetInit.m_strPile, QStringLiteral("mine"));
        QCOMPARE(b.m_vecTSAddress.size(), 1);
        QVERIFY(QDir(m_root->AppDir() + QStringLiteral("/ZEV-FILE")).exists());
    }

    // The cuts run from the bare 14-byte header to one byte short of the whole. Opening must have
    // read the last item before it hands over the first record: a pile name or idle time taken
    // from a cut file would show in the checks. Unlike a file of another version, a damaged one
    // stays on disk.
    void open_everyTruncation_nothingTaken()
    {
        CZEVExp a(0);
        FillSettings(a);
        QCOMPARE(a.SaveINIFile(), 1);
        const QByteArray f = ReadAll(Ini(0));
        for (int len = 14; len < f.size(); ++len) {
            QVERIFY(WriteAll(Ini(0), f.left(len)));
            CZEVExp b(0);
            b.m_SetInit.m_strPile = QStringLiteral("mine");
            b.m_SetBasic.m_nIdleTime = 9;
            const int r = b.OpenINIFile(-1);
            // QCOMPARE alone would not say at which length the result was wrong.
            if (r != 0)
                qWarning("length %d gave %d", len, r);
            QCOMPARE(r, 0);
            QCOMPARE(b.m_SetInit.m_strPile, QStringLiteral("mine"));
            QCOMPARE(b.m_SetBasic.m_nIdleTime, 9);
            QVERIFY(QFile::exists(Ini(0)));
        }
    }

    // Reading ends with the last item, so 300 more bytes behind it change nothing.
    void open_tailOfLargerFile_ignored()
    {
        CZEVExp a(0);
        FillSettings(a);
        QCOMPARE(a.SaveINIFile(), 1);
        QVERIFY(WriteAll(Ini(0), ReadAll(Ini(0)) + QByteArray(300, '\x7f')));
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        QVERIFY(b.m_bSimulate);
    }

    // Standard 40 lies past the end of the catalogue. Opening turns it into the custom entry of
    // kind 0 and copies the plan's own times and limits there. The plan has m_nQuick 1, and the
    // entry is looked up under 1 as well.
    void open_standardPastCatalogue_becomesCustomAndWritten()
    {
        CZEVExp a(0);
        FillSettings(a);
        a.m_SetData.m_nGuiFan = 40;
        a.m_SetData.m_nQuick = 1;
        a.m_SetData.m_nXieZaiTime[8] = 99;
        a.m_SetData.m_fWenDown = 0.25f;
        QCOMPARE(a.SaveINIFile(), 1);
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        const int custom = gCtrlInfo.GetCustomGuiFan(0);
        QCOMPARE(b.m_SetData.m_nGuiFan, custom);
        QVERIFY(b.m_SetData.m_bCustomGuiFan);
        CExpGuiFanItem item;
        QVERIFY(gCtrlInfo.GetGuiFanItem(0, custom, 1, item));
        QCOMPARE(item.m_nXieZaiTime[8], 99);
        QCOMPARE(item.m_fWenDown, 0.25f);
    }

    // Before the main window is built the document holds the initial
    // catalogue (12 standards in kind 0, 5 in kind 5; the full one has 15
    // and 10). The start screen and the system settings read and save the
    // settings then; the stored choice must come through unchanged.
    void open_initialCatalogue_keepsFullCatalogueChoice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("custom");
        QTest::newRow("kind 0 JTS237-2017 (index 12)") << 0 << 12 << 12 << false;
        // Index 11 is the last of the initial 12 but an ordinary standard among the full 15, so
        // judging by the list in use would wrongly mark it custom.
        QTest::newRow("kind 0 DBJ15-60-2008慢速 (index 11, the initial custom slot)")
            << 0 << 11 << 11 << false;
        QTest::newRow("kind 0 full custom (index 14)") << 0 << 14 << 14 << true;
        // 40 is past both lists and becomes the last index of the full one, 15 - 1 = 14, although
        // the list in use has only 12.
        QTest::newRow("kind 0 past the full list") << 0 << 40 << 14 << true;
        QTest::newRow("kind 5 full custom (index 9)") << 5 << 9 << 9 << true;
        QTest::newRow("kind 5 GB50025-2004 (index 8)") << 5 << 8 << 8 << false;
        QTest::newRow("kind 1 standard in both lists") << 1 << 1 << 1 << false;
    }
    void open_initialCatalogue_keepsFullCatalogueChoice()
    {
        QFETCH(int, kind);
        QFETCH(int, stored);
        QFETCH(int, expected);
        QFETCH(bool, custom);
        // Goes back to the short list in each row, as a finished row leaves the full one behind.
        gCtrlInfo.InitGuiFan();
        QVERIFY(!gCtrlInfo.IsFullGuiFan());

        CZEVExp a(0);
        FillSettings(a);
        a.m_SetInit.m_nExpType = kind;
        a.m_SetData.m_nGuiFan = stored;
        a.m_SetData.m_nQuick = 0;
        a.m_SetData.m_nJiaZaiTime[0] = 77;
        QCOMPARE(a.SaveINIFile(), 1);

        // Read and saved again on the start-screen path, then read by the
        // main window after its full build.
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        QCOMPARE(b.m_SetData.m_nGuiFan, expected);
        QCOMPARE(b.m_SetData.m_bCustomGuiFan, custom);
        if (custom) {
            // The custom write lands in the catalogue the document holds.
            CExpGuiFanItem item;
            // The plan says 14 or 9, which the short list does not have, so the times are looked
            // up at the short list's own custom index.
            QVERIFY(gCtrlInfo.GetGuiFanItem(kind, gCtrlInfo.GetCustomGuiFan(kind), 0, item));
            QCOMPARE(item.m_nJiaZaiTime[0], 77);
        }
        // If the first read had changed the choice, this save would store the change and the read
        // after the full build would find it.
        QCOMPARE(b.SaveINIFile(), 1);

        gCtrlInfo.InitFullGuiFan();
        QVERIFY(gCtrlInfo.IsFullGuiFan());
        CZEVExp c(0);
        QCOMPARE(c.OpenINIFile(-1), 1);
        QCOMPARE(c.m_SetData.m_nGuiFan, expected);
        QCOMPARE(c.m_SetData.m_bCustomGuiFan, custom);
    }

    void open_forceSensor_hidesOilPressureColumn()
    {
        CZEVExp a(0);
        FillSettings(a);
        a.m_SetData.m_nYaLiType = 1;
        QCOMPARE(a.SaveINIFile(), 1);
        // Shown beforehand, so that a hidden column is the work of opening. It is put back at the
        // end because the column flags are global.
        gCtrlInfo.m_bColShow[5] = true;
        CZEVExp b(0);
        QCOMPARE(b.OpenINIFile(-1), 1);
        QVERIFY(!gCtrlInfo.m_bColShow[5]);
        gCtrlInfo.m_bColShow[5] = true;
    }

    // Without a file the book holds one entry and number 0 is selected. Its saved form is the tag
    // 1.2, the count and the selected index, then for the entry a name, four numbers, 0x138d
    // (5005) and a last number, the one the load test reads back as the protocol.
    void addressBook_default_documentedBytes()
    {
        CZEVExp e(0);
        QCOMPARE(e.LoadTSAdressINI(), 0); // no file: wrong tag
        QCOMPARE(e.m_vecTSAddress.size(), 1);
        QCOMPARE(e.m_nTSAddress, 0);
        QCOMPARE(e.SaveTSAdressINI(), 1);
        const QByteArray expected = QByteArray::fromHex("00000006"
                                                        "0031002e0032"
                                                        "00000001"
                                                        "00000000"
                                                        "00000008"
                                                        "0054004500530054"
                                                        "0000007f"
                                                        "00000000"
                                                        "00000000"
                                                        "00000001"
                                                        "0000138d"
                                                        "00000000");
        QCOMPARE(ReadAll(m_root->AppDir() + QStringLiteral("/TSAdress.ini")), expected);
    }

    // The two entries have protocols 3 and 5, so the protocol tells which one was selected. An
    // index past the end falls back to the last entry and a negative one to the first. A wrong tag
    // or an impossible count gives the one-entry default book and leaves the protocol alone.
    void addressBook_load_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("protocol");
        const QByteArray two = Text7("A") +
                               QByteArray::fromHex("0000000a000000000000000000000001000013880000000"
                                                   "3") +
                               Text7("B") +
                               QByteArray::fromHex("0000000a000000000000000000000002000013890000000"
                                                   "5");
        const QByteArray tag = Text7("1.2");
        QTest::newRow("second selected")
            << tag + QByteArray::fromHex("0000000200000001") + two << 1 << 2 << 1 << 5;
        QTest::newRow("selected past the end")
            << tag + QByteArray::fromHex("0000000200000009") + two << 1 << 2 << 1 << 5;
        QTest::newRow("negative selected: first entry")
            << tag + QByteArray::fromHex("00000002ffffffff") + two << 1 << 2 << 0 << 3;
        QTest::newRow("count beyond the file: damaged, default")
            << tag + QByteArray::fromHex("7fffffff00000000") + two << 0 << 1 << 0 << 9;
        QTest::newRow("other tag") << Text7("1.1") + QByteArray::fromHex("0000000200000001") + two << 0 << 1
                                   << 0 << 9;
    }
    void addressBook_load()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, result);
        QFETCH(int, entries);
        QFETCH(int, selected);
        QFETCH(int, protocol);
        QVERIFY(WriteAll(m_root->AppDir() + QStringLiteral("/TSAdress.ini"), file));
        CZEVExp e(0);
        // Neither entry has protocol 9, so it remains only if no entry's protocol was taken over.
        e.m_SetGPRS.m_nProtocol = 9;
        QCOMPARE(e.LoadTSAdressINI(), result);
        QCOMPARE(e.m_vecTSAddress.size(), entries);
        QCOMPARE(e.m_nTSAddress, selected);
        QCOMPARE(e.m_SetGPRS.m_nProtocol, protocol);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
