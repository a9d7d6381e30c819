/*
 * Drives gCtrlInfo through saving, opening, renumbering and clearing Recover<slot>.ini, the file
 * that holds the path of the test in a slot. Record() puts a test into the global pZEVExp and
 * writes both its test file and its recover file; the test functions then delete, damage or reopen
 * these and compare what is left on disk and in m_vecRecover. pZEVExp, gCtrlInfo, gSoftwareType
 * and the installed command runner are global and outlive a test function, so init() and cleanup()
 * bring them to a known state around each one.
 */
#include "CAtomicWrite.h"
#include "CCommandRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "Text7.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so the tests ask
// QFile::exists when absence itself is the point.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

class TestRecover : public QObject
{
    Q_OBJECT

private:
    TestRoot* m_root = nullptr;
    CRecordingRunner m_runner;
    QString m_appDir;

    QString Recover(int slot) { return m_appDir + QStringLiteral("/Recover%1.ini").arg(slot); }

    // A test in the slot with its file saved and its recover file written.
    void Record(int slot, const QString& project, const QString& pile)
    {
        CZEVExp* e = new CZEVExp(slot);
        e->m_SetInit.m_strProject = project;
        e->m_SetInit.m_strPile = pile;
        // The global array owns the object from here on; cleanup() deletes it.
        pZEVExp[slot] = e;
        // The test file must exist too: opening drops a recover file whose test file is gone.
        QCOMPARE(e->SaveFile(false), 0);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(slot, false), 1);
    }
    // Where SaveFile puts a test: project "P1" and pile "12" give <app
    // dir>/ZEV-FILE/P1/Pile12.org. It follows m_appDir, so a test that moves the application
    // folder must change m_appDir as well.
    QString TestFile(const QString& project, const QString& pile)
    {
        return m_appDir + QStringLiteral("/ZEV-FILE/") + project + QStringLiteral("/Pile") + pile +
               QStringLiteral(".org");
    }

private slots:
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
        m_appDir = m_root->AppDir();
        // From here a command is recorded instead of run; cleanup() then checks that the record is
        // still empty.
        CCommandRunner::Set(&m_runner);
        m_runner.Clear();
        // With 0 OpenAllRecoverFile reads slot 0 alone, so the tests with several slots need
        // another value.
        gSoftwareType = 1;
    }
    void cleanup()
    {
        // Taken by reference so that the array element itself becomes null. A null element is what
        // marks a slot as empty, and the "empty slot" row of save_refused relies on it.
        for (CZEVExp*& e : pZEVExp) {
            delete e;
            e = nullptr;
        }
        // No shell command is ever needed for these files.
        QCOMPARE(m_runner.CallLines(), QStringList());
        CCommandRunner::Set(nullptr);
        // The list of recovered tests lives in the global object; without this, entries from one
        // test function would still be there in the next.
        gCtrlInfo.InitRecoverFile();
        delete m_root;
        m_root = nullptr;
        gSoftwareType = 0;
    }

    void save_writesPathText()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("12"));
        QCOMPARE(ReadAll(Recover(0)), Text7(m_appDir + QStringLiteral("/ZEV-FILE/P1/Pile12.org")));
    }

    // SaveFile is left out on purpose: the folder New can then come from SaveRecoverFile alone.
    void save_createsProjectFolder()
    {
        CZEVExp* e = new CZEVExp(1);
        e->m_SetInit.m_strProject = QStringLiteral("New");
        e->m_SetInit.m_strPile = QStringLiteral("3");
        pZEVExp[1] = e;
        QCOMPARE(gCtrlInfo.SaveRecoverFile(1, false), 1);
        QVERIFY(QDir(m_appDir + QStringLiteral("/ZEV-FILE/New")).exists());
    }

    void save_refused_data()
    {
        QTest::addColumn<bool>("haveTest");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("pile");
        // No object is put into slot 0 for this row, so its two names are not used.
        QTest::newRow("empty slot") << false << "P1"
                                    << "12";
        // Joined unchecked, this would give <app dir>/ZEV-FILE/../x/Pile12.org, a place beside the
        // data directory instead of inside it.
        QTest::newRow("project leaving the data directory") << true << "../x"
                                                            << "12";
        // Unchecked, the name Pilea/b.org would mean a file b.org in a folder Pilea.
        QTest::newRow("pile with a separator") << true << "P1"
                                               << "a/b";
    }
    void save_refused()
    {
        QFETCH(bool, haveTest);
        QFETCH(QString, project);
        QFETCH(QString, pile);
        if (haveTest) {
            pZEVExp[0] = new CZEVExp(0);
            pZEVExp[0]->m_SetInit.m_strProject = project;
            pZEVExp[0]->m_SetInit.m_strPile = pile;
        }
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 0);
        QVERIFY(!QFile::exists(Recover(0)));
    }

    void save_temporaryLeftByAKill_removedAtTheNextSave()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        // Killed before the rename: the temporary file stays beside Recover0.ini.
        CAtomicWrite::SetFault(CAtomicWrite::StepRename, true);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 0);
        CAtomicWrite::SetFault(-1);
        const QStringList pattern{QStringLiteral("Recover0.ini.*")};
        // The pattern asks for a further dot after .ini, so Recover0.ini itself is not counted,
        // just the temporary file beside it.
        QCOMPARE(QDir(m_appDir).entryList(pattern, QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
        QCOMPARE(QDir(m_appDir).entryList(pattern, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ReadAll(Recover(0)), Text7(TestFile("P1", "1")));
    }

    void openAll_oneTestEdition_readsSlot0Only()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        Record(1, QStringLiteral("P1"), QStringLiteral("2"));
        // Changed after both slots are written, so that a second recover file really is there to
        // be passed over. It must survive the call, which the last check shows.
        gSoftwareType = 0;
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(true), 1);
        QCOMPARE(gCtrlInfo.m_vecRecover[0].m_nIndex, 0);
        QVERIFY(QFile::exists(Recover(1)));
    }

    // The files move down to close the gap, 1 to 0 and 2 to 1, while m_nIndex keeps the number the
    // slot had before. The files are compared by content, since a Recover1.ini exists both before
    // and after and would prove nothing by its name.
    void openAll_slots1And2_renumberedTo0And1()
    {
        Record(1, QStringLiteral("P1"), QStringLiteral("2"));
        Record(2, QStringLiteral("P2"), QStringLiteral("3"));
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(true), 2);
        QCOMPARE(gCtrlInfo.m_vecRecover[0].m_nIndex, 1);
        QCOMPARE(gCtrlInfo.m_vecRecover[1].m_nIndex, 2);
        QCOMPARE(gCtrlInfo.m_vecRecover[0].m_strPath, TestFile("P1", "2"));
        QCOMPARE(ReadAll(Recover(0)), Text7(TestFile("P1", "2")));
        QCOMPARE(ReadAll(Recover(1)), Text7(TestFile("P2", "3")));
        QVERIFY(!QFile::exists(Recover(2)));
    }

    // Slot 0 has a recover file but nothing to recover, so it yields no entry and its number is
    // free. Recover0.ini must end up with the path of slot 1, not with the stale one.
    void openAll_slot0TestGone_slot1RenamedOverIt()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        Record(1, QStringLiteral("P1"), QStringLiteral("2"));
        QVERIFY(QFile::remove(TestFile("P1", "1")));
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(true), 1);
        QCOMPARE(gCtrlInfo.m_vecRecover[0].m_nIndex, 1);
        QCOMPARE(ReadAll(Recover(0)), Text7(TestFile("P1", "2")));
        QVERIFY(!QFile::exists(Recover(1)));
    }

    void openAll_withoutRenumbering_filesStay()
    {
        Record(2, QStringLiteral("P1"), QStringLiteral("2"));
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(false), 1);
        QVERIFY(QFile::exists(Recover(2)));
        QVERIFY(!QFile::exists(Recover(0)));
    }

    void open_testFileGone_noEntryRecoverFileDroppedWithALogLine()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        QVERIFY(QFile::remove(TestFile("P1", "1")));
        QVERIFY(!gCtrlInfo.OpenRecoverFile(0));
        // It would recover nothing at every start to come.
        QVERIFY(!QFile::exists(Recover(0)));
        QVERIFY(gCtrlInfo.m_vecRecover.isEmpty());
        // The dropped path has to appear in the log, in the file system's encoding, as it is the
        // one trace left of the lost test.
        QFile log(gCtrlInfo.GetDebugFilePath(QStringLiteral("1"), false));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains(QFile::encodeName(TestFile("P1", "1"))));
    }

    void open_damagedRecoverFile_noEntry()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        QFile f(Recover(0));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The test file is still in place, so the refusal can come from nothing but the content of
        // the recover file.
        f.write(QByteArray::fromHex("7fffffff0041"));
        f.close();
        gCtrlInfo.InitRecoverFile();
        QVERIFY(!gCtrlInfo.OpenRecoverFile(0));
        QVERIFY(gCtrlInfo.m_vecRecover.isEmpty());
    }

    // The result tells whether a file was moved: 2 to 2 gives 0 and must not delete the file as
    // its own target, 2 to 0 gives 1.
    void change_sameNumber_returns0AndKeepsFile()
    {
        Record(2, QStringLiteral("P1"), QStringLiteral("2"));
        QCOMPARE(gCtrlInfo.ChangeRecoverFile(2, 2), 0);
        QVERIFY(QFile::exists(Recover(2)));
        QCOMPARE(gCtrlInfo.ChangeRecoverFile(2, 0), 1);
        QVERIFY(QFile::exists(Recover(0)));
        QVERIFY(!QFile::exists(Recover(2)));
    }

    // The argument is the first slot to clear: 1 removes the files of slots 1 and 2, and the call
    // without an argument takes slot 0 as well.
    void clear_fromSlot1_keepsSlot0()
    {
        Record(0, QStringLiteral("P1"), QStringLiteral("1"));
        Record(1, QStringLiteral("P1"), QStringLiteral("2"));
        Record(2, QStringLiteral("P1"), QStringLiteral("3"));
        QCOMPARE(gCtrlInfo.ClearAllRecoverFile(1), 1);
        QVERIFY(QFile::exists(Recover(0)));
        QVERIFY(!QFile::exists(Recover(1)));
        QVERIFY(!QFile::exists(Recover(2)));
        QCOMPARE(gCtrlInfo.ClearAllRecoverFile(), 1);
        QVERIFY(!QFile::exists(Recover(0)));
        QCOMPARE(gCtrlInfo.ClearRecoverFile(0), 1); // a missing file is no error
    }

    void clearIni_allSlots()
    {
        for (int slot = 0; slot < 3; ++slot) {
            // A local object is enough, as the slot number alone decides the file name; pZEVExp
            // stays empty throughout.
            CZEVExp e(slot);
            QCOMPARE(e.SaveINIFile(), 1);
        }
        QCOMPARE(gCtrlInfo.ClearIniFile(1), 1);
        QVERIFY(!QFile::exists(m_appDir + QStringLiteral("/ZEVSetU1.ini")));
        QVERIFY(QFile::exists(m_appDir + QStringLiteral("/ZEVSetU0.ini")));
        QCOMPARE(gCtrlInfo.ClearAllIniFile(), 1);
        for (int slot = 0; slot < 3; ++slot)
            QVERIFY(!QFile::exists(m_appDir + QStringLiteral("/ZEVSetU%1.ini").arg(slot)));
    }

    // The mere presence of ZEVSetU1.ini decides: 1 without the file, 3 with it, even at zero
    // bytes.
    void get1Or3_emptySlot1File_is3()
    {
        QCOMPARE(gCtrlInfo.Get1Or3(), 1);
        QFile f(m_appDir + QStringLiteral("/ZEVSetU1.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(gCtrlInfo.Get1Or3(), 3);
    }

    void renumber_blanksInPath_filesMoved()
    {
        // Blanks in the application folder, project and pile would break a move made by an
        // unquoted shell command. The helpers build their paths from m_appDir and the tested code
        // from CPaths, so both are changed before the first Record().
        m_appDir = m_root->Root() + QStringLiteral("/my app dir");
        QVERIFY(QDir().mkpath(m_appDir));
        CPaths::SetAppDir(m_appDir);
        Record(1, QStringLiteral("P 1"), QStringLiteral("2 b"));
        Record(2, QStringLiteral("P 2"), QStringLiteral("3"));
        QCOMPARE(gCtrlInfo.OpenAllRecoverFile(true), 2);
        QCOMPARE(ReadAll(Recover(0)), Text7(TestFile("P 1", "2 b")));
        QCOMPARE(ReadAll(Recover(1)), Text7(TestFile("P 2", "3")));
        QVERIFY(!QFile::exists(Recover(2)));
    }
};

QTEST_GUILESS_MAIN(TestRecover)
#include "tst_recover.moc"
