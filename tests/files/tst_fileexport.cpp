// Exports from a temporary data directory to a temporary stick through the
// file manager's keys and the progress dialog: what arrives on the stick, the
// commands around it, the replace questions and every failure reported with
// nothing written outside the stick.
#include "FilesFixture.h"

#include "CDlgExportFile.h"
#include "CDlgProgress.h"
#include "CModalAnswerer.h"
#include "CUsbExport.h"
#include "CUsbStick.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The -1 defaults stay in place when the progress dialog's handler never ran, so they cannot be
// mistaken for a real count such as the 5 of a finished export.
struct Bar
{
    int max = -1;
    int value = -1;
    QString text;
};

// The progress dialog: its timer's slot runs the export; the bar and line
// as they stand at the end are kept.
void PushRun(CModalAnswerer& answers, Bar* bar = nullptr)
{
    // The lambda keeps the bare pointer, so the caller's Bar must outlive the click or press that
    // opens the dialog. A failing QVERIFY in here leaves the lambda alone: the test function goes
    // on, with the Bar still at its defaults.
    answers.Push([bar](QDialog* d) {
        auto* progress = qobject_cast<CDlgProgress*>(d);
        QVERIFY(progress);
        // Calling the slot directly runs the whole export before the next line, so the widgets
        // read below hold their final state. Replace questions raised by the export are met inside
        // this call, which is why their answers are queued after PushRun().
        progress->OnTimer();
        progress->grab().save(TestArtifactPath("fileexport_progress.png"));
        if (bar) {
            bar->max = progress->findChild<QProgressBar*>("pBarProgress")->maximum();
            bar->value = progress->findChild<QProgressBar*>("pBarProgress")->value();
            bar->text = progress->findChild<QLabel*>("lbShow")->text();
        }
    });
}

QString LastText(const CModalAnswerer& answers)
{
    // An empty string for "no dialog seen" makes the caller's comparison fail with a readable
    // message; last() on an empty list would stop the program.
    return answers.Seen().isEmpty() ? QString() : answers.Seen().last().strText;
}

QStringList Texts(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strText;
    return out;
}

// Builds the run of equal program names expected between mount and umount. Repeat("sync", 5) gives
// five entries, and n = 0 gives an empty list that can still be joined with others.
QStringList Repeat(const QString& s, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << s;
    return out;
}

// A press on an entry key.
void Press(CDlgExportFile& manager, const QString& entry)
{
    // The entry must be on the page now shown. All dialogs that follow from the press have been
    // answered when mousePress() returns, so their answers have to be queued before Press() is
    // called.
    QPushButton* key = Key(manager, entry);
    QVERIFY2(key, qPrintable(entry));
    QTest::mousePress(key, Qt::LeftButton);
}

} // namespace

class TestFileExport : public QObject
{
    Q_OBJECT

private:
    // Rebuilt around each test function and each data row, so files, stick contents and the log of
    // started programs do not carry over from one row to the next.
    std::unique_ptr<FilesFixture> fx;

    // A: a test file and its backup; B: empty; "C D": three export files
    // (one upper-case, one without the dot) and a text file.
    void ThreeProjects()
    {
        // The number is the file's age in minutes before Base(): the 30 here is checked later as
        // Base() minus 1800 seconds. The content is the file's own name, which lets a test tell an
        // exported file from an "old" one.
        FilesFixture::PutPile("A", "Pile1.org", 30);
        FilesFixture::PutPile("A", "Pile1_Bak.org", 31);
        QDir().mkpath(FilesFixture::DataDir() + "/B");
        FilesFixture::PutPile("C D", "Pile1.org", 20);
        FilesFixture::PutPile("C D", "Pile2.ORG", 21);
        FilesFixture::PutPile("C D", "Pile3org", 22);
        FilesFixture::PutPile("C D", "notes.txt", 23);
        // The folders are dated last, because putting files into a folder changes its modification
        // time. Ages 3, 2 and 1 then give the list C D, B, A, newest first.
        FilesFixture::Touch(FilesFixture::DataDir() + "/A", 3);
        FilesFixture::Touch(FilesFixture::DataDir() + "/B", 2);
        FilesFixture::Touch(FilesFixture::DataDir() + "/C D", 1);
    }

private slots:
    void init()
    {
        fx = std::make_unique<FilesFixture>();
        QVERIFY(fx->root.IsValid());
        FilesFixture::PlugStick();
    }
    void cleanup() { fx.reset(); }

    void allProjects_arriveWithOneMountAndOneUnmount()
    {
        ThreeProjects();
        CDlgExportFile manager(0);
        QCOMPARE(manager.m_vecProject, QVector<QString>({"C D", "B", "A"}));
        CModalAnswerer answers;
        Bar bar;
        // Answers are used up in the order they are queued: the progress dialog, then the closing
        // notice. The stick is empty here, so no replace question comes between them.
        PushRun(answers, &bar);
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnExportAll")->click();
        QCOMPARE(LastText(answers), QString("导出完成!"));
        // The empty project B still arrives as a folder, while notes.txt stays behind. Upper-case
        // ".ORG" and the name without a dot count as export files when whole projects are copied.
        QCOMPARE(FilesFixture::OnStick(), QStringList({"A", "A/Pile1.org", "A/Pile1_Bak.org", "B", "C D",
                                                       "C D/Pile1.org", "C D/Pile2.ORG", "C D/Pile3org"}));
        QCOMPARE(FilesFixture::Read(FilesFixture::Stick() + "/C D/Pile2.ORG"), QByteArray("Pile2.ORG"));
        // The copy keeps the time the test file was written.
        QCOMPARE(QFileInfo(FilesFixture::Stick() + "/A/Pile1.org").lastModified(),
                 FilesFixture::Base().addSecs(-30 * 60));
        // Five syncs match the five copied files, two of A and three of C D; the empty B adds
        // none. The mountpoint check has to follow mount and come before the first copy.
        QCOMPARE(fx->Programs(),
                 QStringList({"mount", "mountpoint"}) + Repeat("sync", 5) + QStringList("umount"));
        QCOMPARE(bar.max, 5);
        QCOMPARE(bar.value, 5);
        QCOMPARE(bar.text, QString("导出完成"));
    }

    void allProjects_replaceQuestion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void allProjects_replaceQuestion()
    {
        QFETCH(bool, confirm);
        ThreeProjects();
        // One foreign file is enough to make folder A exist on the stick, so exactly one question
        // is due, for A. B and C D are copied without asking.
        FilesFixture::Put(FilesFixture::Stick() + "/A/old.txt", "old");
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        PushRun(answers);
        confirm ? answers.PushAccept() : answers.PushReject();
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnExportAll")->click();
        QVERIFY(Texts(answers).contains("工程 A 已存在，确定要重新导出吗？"));
        QCOMPARE(LastText(answers), QString("导出完成!"));
        const QStringList stick = FilesFixture::OnStick();
        QVERIFY(stick.contains("C D/Pile3org"));
        // Replacing clears the folder first, also of files the export does not write.
        QCOMPARE(stick.contains("A/old.txt"), !confirm);
        // Declining skips the whole project, not just clashing names: Pile1.org stays away
        // although the stick held only old.txt. That leaves the three files of C D, hence 3 syncs
        // instead of 5.
        QCOMPARE(stick.contains("A/Pile1.org"), confirm);
        QCOMPARE(fx->Programs().count("sync"), confirm ? 5 : 3);
        QCOMPARE(fx->Programs().count("umount"), 1);
    }

    void oneProject_withBlankInName()
    {
        ThreeProjects();
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        Bar bar;
        // The first answer belongs to the chooser that the press on the entry opens; its export
        // key then leads to the progress dialog and the closing notice.
        answers.PushKeys({"BtnExport"});
        PushRun(answers, &bar);
        answers.PushAccept();
        Press(manager, "C D");
        QCOMPARE(LastText(answers), QString("导出完成!"));
        QCOMPARE(FilesFixture::OnStick(),
                 QStringList({"C D", "C D/Pile1.org", "C D/Pile2.ORG", "C D/Pile3org"}));
        // The bar of a single project has one step more than its three files, unlike the export of
        // all projects, where five files gave a maximum of 5.
        QCOMPARE(bar.max, 4);
        QCOMPARE(bar.value, 4);
        // The device path goes through CPaths::Fixed, so the expected line has to be built with
        // the same call and not with the literal path.
        QCOMPARE(fx->runner.CallLines().first(),
                 "mount " + CPaths::Fixed("/dev/sda1") + " " + FilesFixture::Stick());
    }

    void oneProject_declined_copiesNothing()
    {
        ThreeProjects();
        // An empty folder of the same name already raises the question; it need not hold any file.
        QDir().mkpath(FilesFixture::Stick() + "/C D");
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        Bar bar;
        answers.PushKeys({"BtnExport"});
        PushRun(answers, &bar);
        answers.PushReject();
        answers.PushAccept();
        Press(manager, "C D");
        QCOMPARE(FilesFixture::OnStick(), QStringList({"C D"}));
        // Nothing was copied, so no sync is expected, but the stick was mounted and must still be
        // released. The bar also has to reach its end after a refusal.
        QCOMPARE(fx->Programs(), QStringList({"mount", "mountpoint", "umount"}));
        QCOMPARE(bar.value, bar.max);
        QCOMPARE(bar.text, QString("导出完成"));
    }

    void allFiles_oneDeclined_syncAfterEachAndBeforeUnmount()
    {
        for (int i = 1; i <= 4; ++i)
            FilesFixture::PutPile("P", QString("Pile%1.org").arg(i), i);
        // The upper-case file is not in the expected result: exporting from inside a project takes
        // the listed files, and the list leaves out ".ORG". Exporting the whole project does take
        // such a file, as with Pile2.ORG in "C D".
        FilesFixture::PutPile("P", "Pile5.ORG", 9);
        FilesFixture::Put(FilesFixture::Stick() + "/P/Pile2.org", "old");
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        Choose(manager, answers, "P", "BtnOpen");
        QCOMPARE(manager.m_nLevel, 1);
        Bar bar;
        PushRun(answers, &bar);
        answers.PushReject(); // keep Pile2 on the stick
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnExportAll")->click();
        QVERIFY(Texts(answers).contains("桩文件 Pile2 已存在，确定要重新导出吗？"));
        QCOMPARE(FilesFixture::OnStick(),
                 QStringList({"P", "P/Pile1.org", "P/Pile2.org", "P/Pile3.org", "P/Pile4.org"}));
        QCOMPARE(FilesFixture::Read(FilesFixture::Stick() + "/P/Pile2.org"), QByteArray("old"));
        // Four syncs are expected although only three files are copied, since Pile2 is kept. In
        // this export the number of syncs is therefore not the number of copies.
        QCOMPARE(fx->Programs(),
                 QStringList({"mount", "mountpoint"}) + Repeat("sync", 4) + QStringList("umount"));
        // The declined file counts as a step too: four listed files give a maximum of 4, and the
        // value gets there with three copies.
        QCOMPARE(bar.max, 4);
        QCOMPARE(bar.value, 4);
    }

    void oneFile_replaceQuestion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("declined") << false;
        QTest::newRow("confirmed") << true;
    }
    void oneFile_replaceQuestion()
    {
        QFETCH(bool, confirm);
        FilesFixture::PutPile("P", "Pile7.org");
        FilesFixture::Put(FilesFixture::Stick() + "/P/Pile7.org", "old");
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        Choose(manager, answers, "P", "BtnOpen");
        Bar bar;
        answers.PushKeys({"BtnExport"});
        PushRun(answers, &bar);
        confirm ? answers.PushAccept() : answers.PushReject();
        answers.PushAccept();
        Press(manager, "Pile7");
        QVERIFY(Texts(answers).contains("桩文件 Pile7 已存在，确定要重新导出吗？"));
        // The content decides whether the file was replaced: "Pile7.org" is what PutPile wrote in
        // the data directory, "old" is what lay on the stick before.
        QCOMPARE(FilesFixture::Read(FilesFixture::Stick() + "/P/Pile7.org"),
                 confirm ? QByteArray("Pile7.org") : QByteArray("old"));
        QCOMPARE(bar.max, 2);
        QCOMPARE(bar.value, 2);
        // This end text carries a full-width exclamation mark, unlike the one after exporting
        // projects, and the comparison is exact.
        QCOMPARE(bar.text, QString("导出完成！"));
        QCOMPARE(fx->Programs(), confirm ? QStringList({"mount", "mountpoint", "sync", "umount"})
                                         : QStringList({"mount", "mountpoint", "umount"}));
    }

    void failures_areReported_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("notice");
        // Tells whether anything may reach the stick. Mount and name failures come before the
        // first copy and leave it empty; copy and sync failures come when files are already there.
        QTest::addColumn<bool>("written");
        QTest::newRow("mount fails") << "mount"
                                     << "导出数据失败, U盘无法挂载!" << false;
        // Here mount itself reports success and only the second check notices that nothing is
        // mounted. Without it the files would land in the plain folder on the local disk, and the
        // export would look successful.
        QTest::newRow("mount leaves a plain folder") << "mountpoint"
                                                     << "导出数据失败, U盘无法挂载!" << false;
        QTest::newRow("copy fails") << "copy"
                                    << "导出失败，未能复制：P/Pile2.org" << true;
        QTest::newRow("sync fails") << "sync"
                                    << "导出失败，U盘未能写完，请重新导出!" << true;
        // The local disk accepts a question mark in a folder name, so such a project can exist and
        // be listed; it has to be refused before anything is written.
        QTest::newRow("name the stick cannot hold") << "name"
                                                    << "导出失败，U盘不能保存这些名称：P?" << false;
    }
    void failures_areReported()
    {
        QFETCH(QString, failing);
        QFETCH(QString, notice);
        QFETCH(bool, written);
        const QString project = failing == "name" ? "P?" : "P";
        for (int i = 1; i <= 3; ++i)
            FilesFixture::PutPile(project, QString("Pile%1.org").arg(i), i);
        // One failing result serves whichever command the row names. The copy and name rows set
        // none, because their failure comes from a missing file and from the project's name.
        CCommandRunner::Result fail;
        fail.exitCode = 32;
        if (failing == "mount" || failing == "mountpoint" || failing == "sync")
            fx->runner.SetResult(failing, fail);
        // A failed mount leaves nothing mounted on the mount point either.
        if (failing == "mount")
            fx->runner.SetResult("mountpoint", fail);
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        // The file list has to be read before Pile2.org is removed below; otherwise the file would
        // not be listed and no copy would fail.
        Choose(manager, answers, project, "BtnOpen");
        // A listed file that is gone by the time it is copied.
        if (failing == "copy")
            QVERIFY(QFile::remove(FilesFixture::DataDir() + "/P/Pile2.org"));
        // Taken after the removal and right before the export, so a difference found later can
        // only come from the export itself.
        const QStringList outside = fx->OutsideStick();
        Bar bar;
        PushRun(answers, &bar);
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnExportAll")->click();
        QCOMPARE(LastText(answers), notice);
        QCOMPARE(fx->OutsideStick(), outside);
        QCOMPARE(!FilesFixture::OnStick().isEmpty(), written);
        QVERIFY(bar.text != "导出完成");
        if (written) {
            QCOMPARE(fx->Programs().count("umount"), 1);
            // The files are listed newest first, so Pile3, the oldest, comes after the failing
            // Pile2. Its arrival shows that one failed file does not end the export.
            QVERIFY(FilesFixture::OnStick().contains("P/Pile3.org"));
        }
        if (failing == "mount" || failing == "mountpoint")
            QVERIFY(!fx->Programs().contains("umount"));
    }

    void stickNames_data()
    {
        // FitsStick() judges one name and not a path, so "a/b" and ".." are refused: as part of a
        // target path they would lead to another folder.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("blank inside") << "C D" << true;
        QTest::newRow("brackets") << "[VKT-BREVANTO]" << true;
        QTest::newRow("chinese") << "桥梁一标" << true;
        QTest::newRow("colon") << "a:b" << false;
        QTest::newRow("question mark") << "a?" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("separator") << "a/b" << false;
        QTest::newRow("parent") << ".." << false;
        // Windows drops dots and blanks at the end of a name, so "a." and "a" would mean the same
        // file there.
        QTest::newRow("trailing dot") << "a." << false;
        QTest::newRow("trailing blank") << "a " << false;
        QTest::newRow("control character") << QString("a") + QChar(1) << false;
        QTest::newRow("empty") << "" << false;
    }
    void stickNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        QCOMPARE(CUsbExport::FitsStick(name), fits);
    }

    void stickLink_neverWrittenThrough_data()
    {
        // What a stick brought along: its project folder, or one file in it,
        // is a link to a folder elsewhere (a file there must stay as it was).
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("folderLink");
        QTest::addColumn<QString>("refused");
        QTest::newRow("folder link, one file") << 4 << true << "P";
        QTest::newRow("folder link, listed files") << 3 << true << "P";
        QTest::newRow("folder link, one project") << 2 << true << "P";
        QTest::newRow("folder link, all projects") << 1 << true << "P";
        // With a real folder P on the stick the refusal concerns the single file and names it with
        // its folder; a linked folder is refused as a whole, as plain "P".
        QTest::newRow("file link, one file") << 4 << false << "P/Pile1.org";
        QTest::newRow("file link, listed files") << 3 << false << "P/Pile1.org";
    }
    void stickLink_neverWrittenThrough()
    {
        // Picks the entry point of CUsbExport: 1 all projects, 2 one project, 3 listed files, 4
        // one file. The export class is driven directly, without dialogs.
        QFETCH(int, mode);
        QFETCH(bool, folderLink);
        QFETCH(QString, refused);
        FilesFixture::PutPile("P", "Pile1.org");
        const QString elsewhere = fx->root.Root() + "/elsewhere";
        FilesFixture::Put(elsewhere + "/Pile1.org", "precious");
        if (folderLink) {
            QVERIFY(QFile::link(elsewhere, FilesFixture::Stick() + "/P"));
        } else {
            QVERIFY(QDir().mkpath(FilesFixture::Stick() + "/P"));
            QVERIFY(QFile::link(elsewhere + "/Pile1.org", FilesFixture::Stick() + "/P/Pile1.org"));
        }
        CUsbStick stick;
        CUsbExport job(stick);
        int asked = 0;
        // Counts the questions and answers yes each time, so a file left alone cannot be explained
        // by a declined question.
        job.m_ask = [&asked](bool, const QString&) { return ++asked > 0; }; // every replacement confirmed
        const QString source = FilesFixture::DataDir() + "/P";
        if (mode == 1)
            job.ExportAllProjects({"P"}, {1});
        else if (mode == 2)
            job.ExportProject("P", source);
        else if (mode == 3)
            job.ExportFiles("P", {"Pile1.org"});
        else
            job.ExportFile("P", source + "/Pile1.org");
        const CUsbExport::SReport& r = job.Report();
        QCOMPARE(FilesFixture::Read(elsewhere + "/Pile1.org"), QByteArray("precious"));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList({"Pile1.org"}));
        QCOMPARE(r.refused, QStringList({refused}));
        QCOMPARE(r.nCopied, 0);
        // The link must be noticed before the question: a confirmed replacement would otherwise
        // clear or overwrite what the link points to. The stick is still unmounted although the
        // report is not Ok().
        QCOMPARE(asked, 0);
        QVERIFY(!r.Ok());
        QVERIFY(r.bUnmounted);
    }

    void foldedNames_foundBeforeCopying_data()
    {
        // Names a FAT stick takes for one: only the first is written, the
        // rest are reported, and nothing this export wrote is asked about or
        // removed.
        QTest::addColumn<int>("mode");
        // Names refused besides the losing spelling of pile 1. The listed files hold PILE1.org
        // twice, so its second mention is reported as well; with all projects, folder "p" falls
        // together with "P".
        QTest::addColumn<QStringList>("alsoRefused");
        QTest::newRow("listed files") << 3 << QStringList({"P/PILE1.org"});
        QTest::newRow("one project") << 2 << QStringList();
        QTest::newRow("all projects") << 1 << QStringList({"p"});
    }
    void foldedNames_foundBeforeCopying()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, alsoRefused);
        FilesFixture::PutPile("P", "PILE1.org");
        FilesFixture::PutPile("P", "Pile1.org");
        FilesFixture::PutPile("P", "Pile2.org");
        FilesFixture::PutPile("p", "Pile9.org");
        CUsbStick stick;
        CUsbExport job(stick);
        int asked = 0;
        job.m_ask = [&asked](bool, const QString&) { return ++asked > 0; };
        // The second list gives the number of files of each project: three in P, one in p.
        if (mode == 1)
            job.ExportAllProjects({"P", "p"}, {3, 1});
        else if (mode == 2)
            job.ExportProject("P", FilesFixture::DataDir() + "/P");
        else
            job.ExportFiles("P", {"PILE1.org", "Pile2.org", "PILE1.org", "Pile1.org"});
        const CUsbExport::SReport& r = job.Report();
        // One of the two names of pile 1 is on the stick, the other reported.
        const QStringList stick1 = FilesFixture::OnStick().filter(QRegularExpression("^P/[Pp][Ii][Ll][Ee]1"));
        // The temporary stick is an ordinary folder that could hold both spellings, so finding
        // just one shows that the export itself compares names without regard to case. Which one
        // wins is left open, as a project's files may be read in either order.
        QCOMPARE(stick1.size(), 1);
        const QString other = stick1.first() == "P/PILE1.org" ? "P/Pile1.org" : "P/PILE1.org";
        QStringList refused = alsoRefused + QStringList(other);
        refused.sort();
        // Both lists are sorted before comparing, since the order of the refusals is not part of
        // what is checked.
        QStringList seen = r.refused;
        seen.sort();
        QCOMPARE(seen, refused);
        QCOMPARE(FilesFixture::OnStick(), QStringList({"P", stick1.first(), "P/Pile2.org"}));
        QCOMPARE(r.nCopied, 2);
        QCOMPARE(asked, 0);
        // Refused names are kept apart from failed copies, yet they alone are enough to make Ok()
        // false.
        QVERIFY(r.failed.isEmpty());
        QVERIFY(!r.Ok());
    }

    void copyFile_targetThere_keptWhole()
    {
        FilesFixture::PutPile("P", "Pile1.org");
        const QString target = FilesFixture::Stick() + "/Pile1.org";
        FilesFixture::Put(target, "written before");
        // CopyFile() reports false for an existing target instead of overwriting it, so a
        // confirmed replacement has to remove the old file first.
        QVERIFY(!CUsbExport::CopyFile(FilesFixture::DataDir() + "/P/Pile1.org", target));
        QCOMPARE(FilesFixture::Read(target), QByteArray("written before"));
    }

    void noStick_noCommand()
    {
        QFile::remove(CPaths::Fixed("/dev/sda1"));
        FilesFixture::PutPile("P", "Pile1.org");
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        // A single answer for the notice and none for a progress dialog: the missing device is
        // noticed before the export starts, and not even mount is tried.
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnExportAll")->click();
        QCOMPARE(Texts(answers), QStringList({"导出数据失败, 找不到设备!"}));
        QVERIFY(fx->runner.Calls().isEmpty());
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it; without it the program does not link.
QTEST_MAIN(TestFileExport)
#include "tst_fileexport.moc"
