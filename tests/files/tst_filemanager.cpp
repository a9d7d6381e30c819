// The test-file manager through its keys: listing, paging and the order of
// the entries, the chooser, deleting with the delete password, the files of
// a running test, the debug view and picking a file for recovery.
#include "FilesFixture.h"

#include "CDlgExportFile.h"
#include "CDlgFile.h"
#include "CDlgFileOpt.h"
#include "CFileStore.h"
#include "CFileViewer.h"
#include "CModalAnswerer.h"
#include "CPasswordSetting.h"
#include "CThreadStates.h"
#include "CZEVExp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Reads the entry keys of the current page. Only empty texts at the end are cut off, so a gap
// between two entries stays in the result and fails the comparison.
QStringList Shown(CDlgExportFile& manager)
{
    QStringList out;
    for (QPushButton* key : manager.m_pBtnFile)
        out << key->text();
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// The label reads "current/total", and "0/0" stands for an empty list.
QString Page(CDlgExportFile& manager)
{
    return manager.findChild<QLabel*>("lbPageShow")->text();
}

// The name must be the key's object name in the form; findChild() returns null for an unknown one.
bool Enabled(CDlgExportFile& manager, const char* name)
{
    return manager.findChild<QPushButton*>(name)->isEnabled();
}

QStringList Texts(const CModalAnswerer& answers)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen())
        out << r.strText;
    return out;
}

// Given to the manager as m_pDlgMain, it records what the manager asks of the main window. A test
// can set last beforehand to pretend that a certain file is being shown.
struct Viewer : CFileViewer
{
    QStringList opened;
    int closed = 0;
    QString last;
    void OpenFile(const QString& path) override
    {
        opened << path;
        last = path;
    }
    // Counts the call and leaves last alone, so LastOpenedPath() still names the file after
    // closing. An expected count of 1 thus also rules out a second close for the same file.
    void CloseAllFile() override { ++closed; }
    QString LastOpenedPath() const override { return last; }
};

} // namespace

class TestFileManager : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FilesFixture> fx;

    // Makes n empty project folders whose names sort the same way as their ages: the list shows
    // Prj01 first. With n = 0 nothing is created.
    static void Projects(int n)
    {
        for (int i = 1; i <= n; ++i) {
            // Padded to two digits, so i = 1 gives Prj01 and i = 16 gives Prj16.
            const QString dir = FilesFixture::DataDir() + QString("/Prj%1").arg(i, 2, 10, QChar('0'));
            QDir().mkpath(dir);
            FilesFixture::Touch(dir, i); // Prj01 newest
        }
    }

private slots:
    void init()
    {
        fx = std::make_unique<FilesFixture>();
        QVERIFY(fx->root.IsValid());
    }
    void cleanup()
    {
        // The array is global and outlives the test, so an entry left behind would make later
        // tests see a running test. The loop takes each pointer by reference so that the null
        // reaches the array; deleting a null pointer does nothing.
        for (CZEVExp*& t : pZEVExp) {
            delete t;
            t = nullptr;
        }
        fx.reset();
    }

    void paging_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("pre");
        QTest::addColumn<bool>("next");
        // A page holds 15 entries, so the rows cover the empty list, a full page and the first
        // entry too many.
        QTest::newRow("none") << 0 << "0/0" << false << false;
        QTest::newRow("one page") << 15 << "1/1" << false << false;
        // On page one of two both paging keys are expected enabled, BtnPre included; on the last
        // page only BtnNext is off.
        QTest::newRow("two pages") << 16 << "1/2" << true << true;
    }
    void paging()
    {
        QFETCH(int, entries);
        QFETCH(QString, first);
        QFETCH(bool, pre);
        QFETCH(bool, next);
        Projects(entries);
        CDlgExportFile manager(0);
        QCOMPARE(Page(manager), first);
        QCOMPARE(Enabled(manager, "BtnPre"), pre);
        QCOMPARE(Enabled(manager, "BtnNext"), next);
        // An empty list has nothing to export, so this key depends on the entries and not on the
        // number of pages. BtnReturn is off because the project list is the top level.
        QCOMPARE(Enabled(manager, "BtnExportAll"), entries > 0);
        QCOMPARE(Enabled(manager, "BtnReturn"), false);
        QCOMPARE(Shown(manager).size(), qMin(entries, 15));
        // The sixteenth entry moves to the first key of page two. The second key must be disabled
        // there, not merely blank, since it was in use on page one.
        if (entries == 16) {
            manager.findChild<QPushButton*>("BtnNext")->click();
            QCOMPARE(Page(manager), QString("2/2"));
            QCOMPARE(Shown(manager), QStringList({"Prj16"}));
            QVERIFY(!manager.m_pBtnFile[1]->isEnabled());
            QVERIFY(Enabled(manager, "BtnPre"));
            QVERIFY(!Enabled(manager, "BtnNext"));
        }
    }

    void newestFirst_downTheColumns()
    {
        Projects(15);
        CDlgExportFile manager(0);
        QGridLayout* grid = manager.findChild<QGridLayout*>("gridLayout");
        QVERIFY(grid);
        // Five rows are filled before the next column starts: k = 7, which is Prj08, belongs in
        // row 2 of column 1.
        for (int k = 0; k < 15; ++k) {
            QPushButton* key = Key(manager, QString("Prj%1").arg(k + 1, 2, 10, QChar('0')));
            QVERIFY(key);
            int row, column, rs, cs;
            grid->getItemPosition(grid->indexOf(key), &row, &column, &rs, &cs);
            QCOMPARE(row, k % 5);
            QCOMPARE(column, k / 5);
        }
        manager.resize(800, 480);
        manager.grab().save(TestArtifactPath("filemanager_projects.png"));
    }

    void pileFiles_backupsAndCase()
    {
        FilesFixture::PutPile("P", "Pile1.org", 3);
        FilesFixture::PutPile("P", "Pile1_Bak.org", 2);
        FilesFixture::PutPile("P", "Pile2.ORG", 1);
        FilesFixture::PutPile("P", "Pile3org", 1);
        FilesFixture::PutPile("P", "Pile4.org", 0);
        // Two traps for the listing: a folder whose name ends like a pile file, and a loose file
        // beside the projects. Neither may show up as an entry.
        QDir().mkpath(FilesFixture::DataDir() + "/P/inner.org");
        FilesFixture::Put(FilesFixture::DataDir() + "/Loose.org", "x");
        CDlgExportFile manager(0);
        QCOMPARE(Shown(manager), QStringList({"P"}));
        CModalAnswerer answers;
        Choose(manager, answers, "P", "BtnOpen");
        QCOMPARE(manager.m_nLevel, 1);
        // The order follows the ages 0, 2 and 3. Pile2.ORG and Pile3org are left out, as the list
        // takes the lower-case ".org" alone, and the ending is cut from the key texts.
        QCOMPARE(Shown(manager), QStringList({"Pile4", "Pile1_Bak", "Pile1"}));
        // One of the two lists is filled at a time: entering a project empties m_vecProject, and
        // returning empties m_vecFile.
        QCOMPARE(manager.m_vecProject.size(), 0);
        QCOMPARE(manager.findChild<QGroupBox*>("gbTitle")->title(), QString("P工程桩号列表"));
        QVERIFY(Enabled(manager, "BtnReturn"));
        manager.findChild<QPushButton*>("BtnReturn")->click();
        QCOMPARE(manager.m_nLevel, 0);
        QCOMPARE(manager.m_vecFile.size(), 0);
    }

    void chooser_textsAndSize()
    {
        // The size of 2560 bytes is 2.5 times 1024, which lets the chooser line below show a
        // fraction.
        FilesFixture::Put(FilesFixture::DataDir() + "/P/Pile9.org", QByteArray(2560, 'x'));
        QFile f(FilesFixture::DataDir() + "/P/Pile9.org");
        // Setting the time needs an open file. ReadWrite keeps the 2560 bytes, whereas opening
        // with WriteOnly would empty the file.
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2015, 3, 7), QTime(9, 5, 3)), QFileDevice::FileModificationTime);
        f.close();
        FilesFixture::Touch(FilesFixture::DataDir() + "/P", 0);
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        QStringList lines;
        QSize size;
        int keyHeight = 0;
        // Runs while the chooser is open and copies out what is compared later, because the dialog
        // may be gone after the press. It has to click a key at the end, or the modal dialog would
        // stay open.
        auto look = [&](QDialog* d) {
            auto* opt = qobject_cast<CDlgFileOpt*>(d);
            QVERIFY(opt);
            lines = QStringList{opt->m_strFileName, opt->m_strFileSize, opt->m_strFileTime};
            size = opt->size();
            keyHeight = opt->findChild<QPushButton*>("BtnOpen")->height();
            opt->grab().save(TestArtifactPath("filemanager_chooser.png"));
            opt->findChild<QPushButton*>("BtnReturn")->click();
        };
        answers.Push(look);
        QTest::mousePress(Key(manager, "P"), Qt::LeftButton);
        QCOMPARE(lines[0], QString("工程名: P"));
        QCOMPARE(lines[1], QString("桩数量: 包含1个桩文件"));
        QCOMPARE(size, QSize(533, 300));
        QCOMPARE(keyHeight, 66);
        // Return does nothing: still the project list.
        QCOMPARE(answers.Seen().last().nResult, 1);
        QCOMPARE(manager.m_nLevel, 0);
        Choose(manager, answers, "P", "BtnOpen");
        answers.Push(look);
        QTest::mousePress(Key(manager, "Pile9"), Qt::LeftButton);
        // Month, day, hour, minute and second are written without leading zeros: 09:05:03 becomes
        // 9:5:3.
        QCOMPARE(lines, QStringList({"桩文件名: Pile9", "文件大小: 2.5KB (2560字节)",
                                     "修改时间: 2015年3月7日 9:5:3"}));
    }

    void chooser_emptyLineHidden()
    {
        CDlgFileOpt opt;
        opt.m_strFileName = "a";
        opt.m_strFileTime = "c";
        opt.init();
        // The dialog is not shown in this test, so isVisible() would be false for both labels.
        // isHidden() tells the label that init() hid from one that is just not on screen yet.
        QVERIFY(opt.findChild<QLabel*>("lbFileSize")->isHidden());
        QVERIFY(!opt.findChild<QLabel*>("lbFileName")->isHidden());
        // Escape is Return: accepted with nothing chosen.
        opt.m_nResult = 2;
        // By default QDialog answers Escape with reject(), so the test watches accepted() to see
        // that the key is handled differently here.
        QSignalSpy accepted(&opt, &QDialog::accepted);
        QTest::keyClick(&opt, Qt::Key_Escape);
        QCOMPARE(accepted.count(), 1);
        // The 2 set before the key press must be gone, or the caller would act on a choice that
        // was not made.
        QCOMPARE(opt.m_nResult, -1);
    }

    void delete_password_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("factory value") << "580297" << true;
        // Blanks at both ends of the typed password are ignored, so this row must delete the file
        // like the one before.
        QTest::newRow("blanks around it") << " 580297 " << true;
        QTest::newRow("wrong") << "580298" << false;
    }
    void delete_password()
    {
        QFETCH(QString, typed);
        QFETCH(bool, deleted);
        FilesFixture::PutPile("P", "Pile1.org");
        FilesFixture::PutPile("P", "Pile2.org");
        CDlgExportFile manager(0);
        Viewer viewer;
        // Pretends that the main window shows the very file about to be deleted.
        viewer.last = FilesFixture::DataDir() + "/P/Pile1.org";
        manager.m_pDlgMain = &viewer;
        CModalAnswerer answers;
        Choose(manager, answers, "P", "BtnOpen");
        // The four answers in their order: the chooser's delete key, the confirmation, the
        // password and the closing notice. A wrong password changes just the text of the last one.
        answers.PushKeys({"BtnDel"});
        answers.PushAccept();
        answers.PushText(typed);
        answers.PushAccept();
        QTest::mousePress(Key(manager, "Pile1"), Qt::LeftButton);
        QCOMPARE(QFile::exists(FilesFixture::DataDir() + "/P/Pile1.org"), !deleted);
        QCOMPARE(Texts(answers).last(),
                 deleted ? QString("删除文件成功!") : QString("删除失败，密码输入不正确！"));
        QCOMPARE(Shown(manager), deleted ? QStringList({"Pile2"}) : QStringList({"Pile1", "Pile2"}));
        // The file the main window shows is let go of before it goes.
        QCOMPARE(viewer.closed, deleted ? 1 : 0);
    }

    void delete_changedPassword()
    {
        // The password to change is picked by its key; the result is checked because the rest of
        // the test depends on the new value being stored.
        QVERIFY(CPasswordSetting(QLatin1String(CPasswordSetting::DELETE_FILE)).Change("1234"));
        Projects(2);
        CDlgExportFile manager(0);
        CModalAnswerer answers;
        // The first attempt types the factory value, which must no longer work, so the folder has
        // to be there for the second attempt with the new password.
        answers.PushKeys({"BtnDel"});
        answers.PushAccept();
        answers.PushText("580297");
        answers.PushAccept();
        QTest::mousePress(Key(manager, "Prj01"), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(FilesFixture::DataDir() + "/Prj01"));
        answers.PushKeys({"BtnDel"});
        answers.PushAccept();
        answers.PushText("1234");
        answers.PushAccept();
        QTest::mousePress(Key(manager, "Prj01"), Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(FilesFixture::DataDir() + "/Prj01"));
        QCOMPARE(Texts(answers).last(), QString("删除工程成功!"));
    }

    void deleteAll_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("every project") << 0;
        QTest::newRow("one project") << 1;
    }
    void deleteAll()
    {
        QFETCH(int, level);
        FilesFixture::PutPile("P", "Pile1.org");
        FilesFixture::PutPile("PX", "Pile1.org");
        // The debug folder is not listed in the normal view, yet deleting everything must remove
        // it as well.
        FilesFixture::Put(FilesFixture::DataDir() + "/" + gCtrlInfo.m_strDebugFolder + "/log.org", "log");
        CDlgExportFile manager(0);
        Viewer viewer;
        // Shown in the main window: a file of "PX", whose name begins like "P".
        viewer.last = FilesFixture::DataDir() + "/PX/Pile1.org";
        manager.m_pDlgMain = &viewer;
        CModalAnswerer answers;
        if (level == 1)
            Choose(manager, answers, "P", "BtnOpen");
        // No chooser comes first here, as the key is on the manager itself: confirmation,
        // password, closing notice.
        answers.PushAccept();
        answers.PushText("580297");
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnDelAll")->click();
        QCOMPARE(Texts(answers).last(), QString("删除成功!"));
        // Deleting all files of a project removes its folder too, so from level 1 the manager has
        // to go back to the project list.
        QCOMPARE(manager.m_nLevel, 0);
        if (level == 0) {
            // The data directory itself must survive; just its contents go, hidden entries
            // included.
            QVERIFY(QDir(FilesFixture::DataDir()).exists());
            QVERIFY(QDir(FilesFixture::DataDir())
                        .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            QCOMPARE(Page(manager), QString("0/0"));
            QCOMPARE(viewer.closed, 1);
        } else {
            QVERIFY(!QFileInfo::exists(FilesFixture::DataDir() + "/P"));
            QCOMPARE(Shown(manager), QStringList({"PX"}));
            // Deleting P must not close a file of PX. Comparing the shown path with ".../P"
            // without a separator behind it would match ".../PX/Pile1.org" as well.
            QCOMPARE(viewer.closed, 0);
        }
    }

    void runningTest_filesRefused_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<bool>("refused");
        QTest::newRow("running") << 290 << true;
        QTest::newRow("paused") << 291 << true;
        QTest::newRow("ended") << 288 << false;
    }
    void runningTest_filesRefused()
    {
        QFETCH(int, run);
        QFETCH(bool, refused);
        // The array owns the object, and cleanup() deletes it even when a check below fails.
        // Project "P" and pile "7" correspond to Pile7.org and its backup Pile7_Bak.org.
        pZEVExp[1] = new CZEVExp(1);
        pZEVExp[1]->m_SetInit.m_strProject = "P";
        pZEVExp[1]->m_SetInit.m_strPile = "7";
        pZEVExp[1]->m_ThreadStates.SetState(CThreadStates::KIND_RUN, run, false);
        FilesFixture::PutPile("P", "Pile7.org");
        FilesFixture::PutPile("P", "Pile7_Bak.org");
        FilesFixture::PutPile("Q", "Pile1.org");
        const QString notice = refused ? "该试验正在进行，不能删除！" : "删除工程成功!";
        const QStringList deleteKeys{"BtnDel"};
        // Queues what follows the delete key. A refusal shows its notice at once, so no
        // confirmation or password is queued in that case.
        auto deleting = [&](CModalAnswerer& answers) {
            if (!refused) {
                answers.PushAccept();
                answers.PushText("580297");
            }
            answers.PushAccept();
        };
        CDlgExportFile manager(0);
        // The project folder, each of its two files, and everything at once.
        CModalAnswerer answers;
        answers.PushKeys(deleteKeys);
        deleting(answers);
        QTest::mousePress(Key(manager, "P"), Qt::LeftButton);
        QCOMPARE(Texts(answers).last(), notice);
        QCOMPARE(QFileInfo::exists(FilesFixture::DataDir() + "/P"), refused);
        // In the ended row the project is gone by now, and nothing is left for the checks below.
        if (!refused)
            return;
        Choose(manager, answers, "P", "BtnOpen");
        // The backup belongs to the running test just as the file itself does, although its name
        // differs from the pile's.
        for (const char* pile : {"Pile7_Bak", "Pile7"}) {
            answers.PushKeys(deleteKeys);
            answers.PushAccept();
            QTest::mousePress(Key(manager, pile), Qt::LeftButton);
            QCOMPARE(Texts(answers).last(), notice);
        }
        manager.findChild<QPushButton*>("BtnReturn")->click();
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnDelAll")->click();
        QCOMPARE(Texts(answers).last(), QString("有试验正在进行，其文件不能删除！"));
        QVERIFY(QFileInfo::exists(FilesFixture::DataDir() + "/P/Pile7.org"));
        QVERIFY(QFileInfo::exists(FilesFixture::DataDir() + "/P/Pile7_Bak.org"));
        // Project Q has no part in the running test but stays as well: deleting everything is
        // refused as a whole, not carried out for the rest.
        QVERIFY(QFileInfo::exists(FilesFixture::DataDir() + "/Q/Pile1.org"));
    }

    void lastEntryDeleted_previousPage_thenListingShowsFirstPage()
    {
        // Sixteen entries put Prj16 alone on page two. Deleting it leaves one page, so the manager
        // has to step back instead of showing an empty page 2.
        Projects(16);
        CDlgExportFile manager(0);
        manager.findChild<QPushButton*>("BtnNext")->click();
        CModalAnswerer answers;
        answers.PushKeys({"BtnDel"});
        answers.PushAccept();
        answers.PushText("580297");
        answers.PushAccept();
        QTest::mousePress(Key(manager, "Prj16"), Qt::LeftButton);
        QCOMPARE(Page(manager), QString("1/1"));
        // An emptied list that gets entries again shows its first page.
        QVERIFY(gCtrlInfo.DeleteDirectory(QFileInfo(FilesFixture::DataDir())));
        QDir().mkpath(FilesFixture::DataDir());
        manager.reLayOut();
        // An empty list sets the current page to 0. Once a folder appears, the next reLayOut() has
        // to move on to page 1, or the new entry would not be shown.
        QCOMPARE(manager.m_nCurPage, 0);
        QDir().mkpath(FilesFixture::DataDir() + "/New");
        manager.reLayOut();
        QCOMPARE(Page(manager), QString("1/1"));
        QCOMPARE(Shown(manager), QStringList({"New"}));
    }

    void debugView_byHoldingQuit()
    {
        FilesFixture::PutPile("P", "Pile1.org");
        FilesFixture::Put(FilesFixture::DataDir() + "/" + gCtrlInfo.m_strDebugFolder + "/log.org", "log");
        CDlgExportFile manager(0);
        QCOMPARE(Shown(manager), QStringList({"P"}));
        QPushButton* quit = manager.findChild<QPushButton*>("BtnQuit");
        CModalAnswerer answers;
        // Held: the hold timer fires; released: the Quit question, cancelled.
        QTest::mousePress(quit, Qt::LeftButton);
        // The press starts the timer. Its signal is then emitted by hand, which spares the test
        // the wait of three seconds.
        QVERIFY(manager.m_pTimer->isActive());
        QCOMPARE(manager.m_pTimer->interval(), 3000);
        QVERIFY(QMetaObject::invokeMethod(manager.m_pTimer, "timeout"));
        // Queued before the release, because the release completes the click and opens the
        // question inside that call. Rejecting it keeps the manager open, and the debug view must
        // outlast the cancelled question.
        answers.PushReject();
        QTest::mouseRelease(quit, Qt::LeftButton);
        QCOMPARE(Texts(answers), QStringList({"确定要返回到主界面吗？"}));
        QVERIFY(manager.m_bDebugView);
        QVERIFY(Shown(manager).contains(gCtrlInfo.m_strDebugFolder));
        // A debug log is not opened for viewing.
        Viewer viewer;
        manager.m_pDlgMain = &viewer;
        Choose(manager, answers, gCtrlInfo.m_strDebugFolder, "BtnOpen");
        // The chooser's open key is followed by a notice and not by the viewer, hence the second
        // answer.
        answers.PushKeys({"BtnOpen"});
        answers.PushAccept();
        QTest::mousePress(Key(manager, "log"), Qt::LeftButton);
        QVERIFY(Texts(answers).last().startsWith("此为调试文件"));
        QVERIFY(viewer.opened.isEmpty());
        // At the pile list holding the key starts nothing.
        QTest::mousePress(quit, Qt::LeftButton);
        QVERIFY(!manager.m_pTimer->isActive());
        // The hold does nothing at this level, but the release is still a click and asks the Quit
        // question, so an answer is needed here too.
        answers.PushReject();
        QTest::mouseRelease(quit, Qt::LeftButton);
    }

    void open_browseAndPick_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("browse") << 0;
        QTest::newRow("pick for recovery") << 1;
    }
    void open_browseAndPick()
    {
        QFETCH(int, mode);
        FilesFixture::PutPile("P", "Pile3.org");
        const QString path = FilesFixture::DataDir() + "/P/Pile3.org";
        CDlgExportFile manager(mode);
        // Picking for recovery is set in two places, the constructor's mode and this flag; the
        // test keeps the two in step.
        manager.m_bSelectOnly = mode == 1;
        Viewer viewer;
        manager.m_pDlgMain = &viewer;
        QCOMPARE(manager.findChild<QPushButton*>("BtnQuit")->text(),
                 mode == 1 ? QString("退出") : QString("返回主界面"));
        QSignalSpy accepted(&manager, &QDialog::accepted);
        CModalAnswerer answers;
        Choose(manager, answers, "P", "BtnOpen");
        Choose(manager, answers, "Pile3", "BtnOpen");
        QCOMPARE(accepted.count(), 1);
        // The chosen path is handed over in both modes. The difference lies in who opens it:
        // browsing passes it to the viewer, picking leaves that to the caller and keeps
        // m_nOpenResult at -1.
        QCOMPARE(manager.m_strSelectFile, path);
        QCOMPARE(viewer.opened, mode == 1 ? QStringList() : QStringList({path}));
        QCOMPARE(manager.m_nOpenResult, mode == 1 ? -1 : 0);
        // Quit asks its own question.
        QSignalSpy rejected(&manager, &QDialog::rejected);
        // Accepting the Quit question ends the manager with rejected(), so a caller can tell
        // leaving from choosing a file.
        answers.PushAccept();
        manager.findChild<QPushButton*>("BtnQuit")->click();
        QCOMPARE(Texts(answers).last(),
                 mode == 1 ? QString("确定要退出吗？") : QString("确定要返回到主界面吗？"));
        QCOMPARE(rejected.count(), 1);
    }

    // The bare file-list form: its entry keys numbered down the columns, and
    // its one handled key deletes nothing and keeps it open.
    void fileListForm_showsOnly()
    {
        FilesFixture::PutPile("P", "Pile1.org");
        CDlgFile form;
        auto* grid = form.findChild<QGridLayout*>();
        QVERIFY(grid);
        for (int i = 1; i <= 15; ++i) {
            // The first key has no number in its name and the others run from BtnFile_2 to
            // BtnFile_15. For i = 8 the expected place is row 2, column 1.
            const QString name = i == 1 ? QString("BtnFile") : QString("BtnFile_%1").arg(i);
            auto* key = form.findChild<QPushButton*>(name);
            QVERIFY2(key, qPrintable(name));
            // Starting at -1 makes a key that is not in the grid fail the check, since
            // getItemPosition() leaves the values alone for an unknown index.
            int row = -1, column = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(key), &row, &column, &rs, &cs);
            QCOMPARE(row, (i - 1) % 5);
            QCOMPARE(column, (i - 1) / 5);
            QCOMPARE(key->text(), i == 2 ? QString("文件2") : QString("文件1"));
        }
        QCOMPARE(form.findChild<QLabel*>("lbPageShow")->text(), QString("2/3"));
        form.show();
        CModalAnswerer answers;
        for (const char* key : {"BtnDelAll", "BtnExportAll", "BtnQuit"})
            form.findChild<QPushButton*>(key)->click();
        QVERIFY(form.isVisible());
        // No answers were queued, and none may be needed: the three keys must not open any dialog.
        QVERIFY(answers.Seen().isEmpty());
        QVERIFY(QFile::exists(FilesFixture::DataDir() + "/P/Pile1.org"));
    }
};

// QTEST_MAIN defines main(), so this source has to be built as a program of its own, apart from
// the export tests.
QTEST_MAIN(TestFileManager)
#include "tst_filemanager.moc"
