// The sensor dialogs through their real keys: the channel chooser, the file
// action sheet, the file browser (listing, import, export and copies over the
// USB stick layer), the point table and the sensor set-up page.
#include "../setup/SetupTestSupport.h"

#include "CCommandRunner.h"
#include "CDlgSensorChoose.h"
#include "CDlgSensorFiles.h"
#include "CDlgSensorOpt.h"
#include "CDlgSensorPara.h"
#include "CDlgSetSensor.h"
#include "CPaths.h"
#include "CSensorFiles.h"
#include "CSensorRules.h"
#include "CSetData.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Records every command; "cp" really copies (so a copy lands in the folder),
// unless told to fail; "mount" may be told to fail, and "mountpoint" to find
// the mount point a plain folder (a mount reported done but not made).
class CopyingRunner : public CRecordingRunner
{
public:
    // The flags are read afresh on each Run, so a test can change them between two presses in the
    // same dialog and take it through failure and success in turn.
    bool failMount = false;
    bool notMounted = false;
    bool failCopy = false;
    bool failUnmount = false;
    // The base class records the call first, so a command that is about to fail still shows up in
    // Calls(). The result starts at exit code 0, so a program not named below, such as sync,
    // succeeds without doing anything.
    Result Run(const QString& program, const QStringList& args, int timeoutMs = 30000) override
    {
        CRecordingRunner::Run(program, args, timeoutMs);
        Result r;
        r.exitCode = 0;
        if (program == "mount" && failMount)
            r.exitCode = 32;
        if (program == "umount" && failUnmount)
            r.exitCode = 32;
        if (program == "mountpoint" && notMounted)
            r.exitCode = 1;
        if (program == "cp") {
            // The size test comes before args[1] and args[2] are read, which keeps a short
            // argument list from indexing past its end. The copy needs exactly three arguments,
            // with the source second and the target folder third. QFile::copy does not overwrite,
            // so a target that already exists gives exit code 1.
            if (failCopy || args.size() != 3)
                r.exitCode = 1;
            else
                r.exitCode = QFile::copy(args[1], args[2] + "/" + QFileInfo(args[1]).fileName()) ? 0 : 1;
        }
        return r;
    }
    // Reduces the record to program names in call order, so that a test can compare a whole mount,
    // copy and release sequence with one list and ignore the arguments.
    QStringList Programs() const
    {
        QStringList list;
        for (const Call& c : Calls())
            list << c.program;
        return list;
    }
};

// Installs the runner for the length of a block. The destructor body runs before the member is
// destroyed, so CCommandRunner has let go of the pointer by the time the runner dies, also when a
// failed check leaves the test early.
struct RunnerScope
{
    CopyingRunner runner;
    RunnerScope() { CCommandRunner::Set(&runner); }
    ~RunnerScope() { CCommandRunner::Set(nullptr); }
};

// Each value is computed from its index rather than by adding up, so no rounding error builds up
// along the list. Range(0, 2.5f, 21) gives 0, 2.5, ... 50, a sensor of 50 mm in 20 steps, and a
// count of 0 gives an empty list.
QVector<float> Range(float from, float step, int count)
{
    QVector<float> list;
    for (int i = 0; i < count; ++i)
        list << from + float(i) * step;
    return list;
}

// Built from gCtrlInfo on each call and not cached, so it follows the settings in force at that
// moment. The tests create their SetupSlots before they ask for it.
QString Store()
{
    return gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder;
}

// Takes displacements first and frequencies second, and writes through the production code, so the
// dialogs read a file in the real format. A failed QCOMPARE in a helper marks the test as failed
// but returns only from the helper; the calling test runs on.
void WriteSen(const QString& dir, const QString& name, const QVector<float>& w, const QVector<float>& f)
{
    QDir().mkpath(dir);
    QCOMPARE(CSensorFiles::SaveSensorFile(name, dir + "/" + name + ".sen", w, f, true), 1);
}

// An empty plain file plays the part of the stick's device node. Without it the dialogs report
// that no device was found and run no command; with it they go on to mount. Tests that cover both
// cases call this between the two.
void MakeDevice()
{
    QDir().mkpath(CPaths::Fixed("/dev"));
    QFile node(CPaths::Fixed("/dev/sda1"));
    QVERIFY(node.open(QIODevice::WriteOnly));
}

// The first button has no number in its name and the others count from 2: position 0 is BtnFile,
// position 1 is BtnFile_2 and position 14 is BtnFile_15. An unknown position gives a null pointer.
QPushButton* FileButton(QWidget* browser, int position)
{
    return browser->findChild<QPushButton*>(position == 0 ? QString("BtnFile")
                                                          : QString("BtnFile_%1").arg(position + 1));
}

// The chooser answered with a channel and, in save mode, a model typed into its field.
CModalAnswerer::AnswerFn Choose(int channel, const QString& model = QString())
{
    // Channel and model are captured by value because the answer runs later, from inside exec().
    // Channel 0 leaves the radio buttons alone. The test is isNull and not isEmpty, so a caller
    // can still type an empty text on purpose, while leaving the argument out leaves the field
    // untouched.
    return [channel, model](QDialog* d) {
        if (channel > 0)
            d->findChild<QRadioButton*>(QString("rBtn%1").arg(channel))->click();
        if (!model.isNull())
            d->findChild<QLineEdit*>("edSave")->setText(model);
        d->findChild<QPushButton*>("btnOK")->click();
    };
}

// The lambda keeps the bare pointer, not a copy of the text, so the name must outlive the answer.
// String literals, as passed in these tests, do.
CModalAnswerer::AnswerFn Sheet(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(button)->click(); };
}

} // namespace

// Each slot builds its own fixture and dialogs. The sensor count is a global that many tests
// change, so it is the one thing put back here, around each test function and each data row.
class TestSensorDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_nSensors = SENSORNUM; }
    // Runs also after a check has failed and left the test early, which a reset at the end of the
    // test body would not, so one failure does not give the next test a wrong channel count.
    void cleanup() { SENSORNUM = m_nSensors; }

    void chooser_channelsAndRefusals();
    void sheet_textsAndCodes();
    void browser_pagingAndListing();
    void browser_pressUsesRealName_modeThree();
    void browser_importIntoChannel_convertsStep();
    void browser_importRefusesBadStep();
    void browser_export_noDeviceFailuresAndOverwrite();
    void browser_importAll_clashDeclined();
    void browser_delete();
    void table_rowsColumnsAndValues();
    void table_entryRefusalAndSlope();
    void table_saveReadBack_unsafeNameAndFailure();
    void table_usbImport_noDeviceOrFailedMount();
    void stick_mountNotMade_stopsWithDeviceNotice();
    void page_visibility_data();
    void page_visibility();
    void page_rangeChangeAndCancel();
    void page_importRefusesStep();
    void page_okRules();
    void page_pileTop();

private:
    int m_nSensors = 0;
};

void TestSensorDialogs::chooser_channelsAndRefusals()
{
    SetupSlots fx;
    SENSORNUM = 4;
    {
        CDlgSensorChoose c(CDlgSensorChoose::MODE_SAVE);
        // isHidden is used because the dialog has not been shown yet. isVisible would be false for
        // every child of an unshown dialog and could not tell a hidden channel from an offered
        // one.
        QVERIFY(!c.findChild<QRadioButton*>("rBtn4")->isHidden());
        QVERIFY(c.findChild<QRadioButton*>("rBtn5")->isHidden());
        QCOMPARE(c.windowTitle(), QString("保存"));
        CModalAnswerer answers;
        answers.Push(Choose(0, "ABC"));
        answers.PushAccept();
        answers.Push(Choose(3, "   "));
        answers.PushAccept();
        answers.Push(Choose(7 - 4, " ABC "));
        QCOMPARE(c.exec(), int(QDialog::Rejected)); // the first answer is refused, then rejected
        // The chooser itself is the first dialog seen, so the refusal box it raised stands at
        // index 1.
        QCOMPARE(SeenTexts(answers).mid(1, 1), QStringList{"请选择一个表!"});
    }
    SENSORNUM = 8;
    CDlgSensorChoose c(CDlgSensorChoose::MODE_SAVE);
    QVERIFY(!c.findChild<QRadioButton*>("rBtn8")->isHidden());
    QVERIFY(c.findChild<QRadioButton*>("rBtn9")->isHidden());
    CModalAnswerer answers;
    // One answer plays a whole session, because a refused OK leaves the chooser open. Ticking 3
    // and then 7 shows that the last choice counts, and the blanks around ABC show that the model
    // is trimmed before it is tested and stored.
    answers.Push([](QDialog* d) {
        d->findChild<QRadioButton*>("rBtn3")->click();
        d->findChild<QRadioButton*>("rBtn7")->click();
        d->findChild<QLineEdit*>("edSave")->setText("   ");
        d->findChild<QPushButton*>("btnOK")->click(); // blank model: refused
        d->findChild<QLineEdit*>("edSave")->setText(" ABC ");
        d->findChild<QPushButton*>("btnOK")->click();
    });
    // Answers the refusal box, which opens inside the first OK click while the lambda above is
    // still running. It must therefore be queued before exec() is called.
    answers.PushAccept();
    QCOMPARE(c.exec(), int(QDialog::Accepted));
    QCOMPARE(c.m_nChannel, 7);
    QCOMPARE(c.m_strName, QString("ABC"));
    QCOMPARE(SeenTexts(answers).last(), QString("请输入传感器型号!"));

    // Import mode needs only a channel; the model field is hidden and the name empty.
    CDlgSensorChoose imp(CDlgSensorChoose::MODE_IMPORT);
    QVERIFY(imp.findChild<QLineEdit*>("edSave")->isHidden());
    CModalAnswerer a2;
    a2.Push(Choose(2));
    QCOMPARE(imp.exec(), int(QDialog::Accepted));
    QCOMPARE(imp.m_nChannel, 2);
    QVERIFY(imp.m_strName.isEmpty());

    // The model field is typed on the character keypad.
    CDlgSensorChoose typed(CDlgSensorChoose::MODE_SAVE);
    CModalAnswerer a3;
    a3.PushText("XY12");
    TouchEdit(&typed, "edSave");
    QCOMPARE(typed.findChild<QLineEdit*>("edSave")->text(), QString("XY12"));
    QCOMPARE(a3.Seen().first().strClass, QString("CDlgKeyChar"));
}

void TestSensorDialogs::sheet_textsAndCodes()
{
    SetupSlots fx;
    struct Row
    {
        int mode;
        QString open, exp;
    };
    // The object names stay the same in all three modes while the captions of two buttons change
    // with the mode. That is why the other tests press buttons by object name and not by text.
    for (const Row& r :
         {Row{0, "导入到表", "导出到U盘"}, Row{1, "导入到表", "导入到本地"}, Row{2, "打开", "导入到通道"}}) {
        CDlgSensorOpt sheet(r.mode, "ABC", "/x/ABC.sen", QString());
        QCOMPARE(sheet.windowTitle(), QString("ABC"));
        QCOMPARE(sheet.findChild<QPushButton*>("BtnOpen")->text(), r.open);
        QCOMPARE(sheet.findChild<QPushButton*>("BtnExport")->text(), r.exp);
        QCOMPARE(sheet.findChild<QPushButton*>("BtnDel")->text(), QString("删  除"));
        QVERIFY(sheet.findChild<QWidget*>("groupBox_3")->isHidden());
    }
    // The result of exec() only tells an action from a return; m_nResult tells which action.
    // Export, for instance, gives 1 and code 2, while return gives 0 and code -1. A new sheet is
    // built for each case, so no code is carried over from the one before.
    const struct
    {
        const char* button;
        int result;
        int code;
    } cases[] = {{"BtnOpen", 1, 1}, {"BtnExport", 1, 2}, {"BtnDel", 1, 3}, {"BtnReturn", 0, -1}};
    for (const auto& c : cases) {
        CDlgSensorOpt sheet(2, "ABC", "/x/ABC.sen", QString());
        CModalAnswerer answers;
        answers.Push(Sheet(c.button));
        QCOMPARE(sheet.exec(), c.result);
        QCOMPARE(sheet.m_nResult, c.code);
    }
}

void TestSensorDialogs::browser_pagingAndListing()
{
    SetupSlots fx;
    const QString dir = fx.root.Root() + "/files";
    {
        // The folder has not been created at this point, so this covers a path that does not
        // exist: no pages, and no button that could act on a file.
        CDlgSensorFiles empty(0, dir, "t", "sen");
        QCOMPARE(empty.findChild<QLabel*>("lbPageShow")->text(), QString("0/0"));
        QVERIFY(!FileButton(&empty, 0)->isEnabled());
        QVERIFY(!empty.findChild<QPushButton*>("BtnNext")->isEnabled());
        QVERIFY(!empty.findChild<QPushButton*>("BtnExportAll")->isEnabled());
    }
    QDir().mkpath(dir);
    // A page holds 15 files, on positions 0 to 14, so 16 is the smallest number that needs a
    // second page and leaves a single file, f00, on it.
    for (int i = 0; i < 16; ++i) {
        QFile f(dir + QString("/f%1.sen").arg(i, 2, 10, QChar('0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // The time is set in a second session, after the content has been written and closed,
        // because writing would move the modification time again. setFileTime needs an open file.
        // The stamps lie one second apart, so f15 is clearly the newest and the order does not
        // depend on how fast the loop ran.
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + i), QFileDevice::FileModificationTime);
    }
    CDlgSensorFiles b(0, dir, "t", "sen");
    QCOMPARE(b.findChild<QLabel*>("lbPageShow")->text(), QString("1/2"));
    QCOMPARE(FileButton(&b, 0)->text(), QString("f15")); // newest first
    QCOMPARE(FileButton(&b, 14)->text(), QString("f01"));
    QVERIFY(!b.findChild<QPushButton*>("BtnPre")->isEnabled());
    b.findChild<QPushButton*>("BtnNext")->click();
    QCOMPARE(b.findChild<QLabel*>("lbPageShow")->text(), QString("2/2"));
    QCOMPARE(FileButton(&b, 0)->text(), QString("f00"));
    // Buttons past the last file must lose their text as well as be disabled, or the names from
    // page 1 would still stand on page 2.
    QVERIFY(!FileButton(&b, 1)->isEnabled());
    QVERIFY(FileButton(&b, 1)->text().isEmpty());
    QVERIFY(!b.findChild<QPushButton*>("BtnNext")->isEnabled());
    QVERIFY(b.findChild<QPushButton*>("BtnPre")->isEnabled());
    QVERIFY(SaveShot(&b, "CDlgSensorFiles_page2.png"));

    // Mode 3 only picks one file for the caller, so the buttons that act on the whole folder are
    // hidden.
    CDlgSensorFiles one(3, dir, "t", "sen");
    QVERIFY(one.findChild<QPushButton*>("BtnExportAll")->isHidden());
    QVERIFY(one.findChild<QPushButton*>("BtnDelAll")->isHidden());
}

void TestSensorDialogs::browser_pressUsesRealName_modeThree()
{
    SetupSlots fx;
    const QString dir = fx.root.Root() + "/files";
    // Written as A.sen and then renamed, since WriteSen always adds a lower-case ending. A path
    // put together from the shown name and ".sen" would not be found on a case-sensitive disk, so
    // the browser has to keep the name as listed.
    WriteSen(dir, "A", Range(0, 2.5f, 21), Range(1000, 10, 21));
    QVERIFY(QFile::rename(dir + "/A.sen", dir + "/A.SEN"));
    CDlgSensorFiles b(3, dir, "t", "sen");
    QCOMPARE(FileButton(&b, 0)->text(), QString("A"));
    CModalAnswerer answers;
    // A press without a release is enough, so the file buttons act when pressed and not when
    // clicked. The dialog is not run with exec(); accepting it still sets the result read on the
    // next line.
    QTest::mousePress(FileButton(&b, 0), Qt::LeftButton);
    QCOMPARE(b.result(), int(QDialog::Accepted));
    QCOMPARE(b.m_nAction, 1);
    QCOMPARE(b.m_strName, QString("A"));
    // Found on a case-sensitive disk by its listed name.
    QCOMPARE(b.m_strPath, dir + "/A.SEN");
    QVERIFY(QFile::exists(b.m_strPath));
    QVERIFY(answers.Seen().isEmpty()); // no action sheet in mode 3
}

void TestSensorDialogs::browser_importIntoChannel_convertsStep()
{
    SetupSlots fx;
    const QString dir = Store();
    // Eleven points 5 mm apart, from 0 to 50 mm, with the frequency rising by 40 each. The table
    // works in 2.5 mm steps, so each gap gains a point halfway: between 1000 at 0 mm and 1040 at 5
    // mm comes 1020 at 2.5 mm. That makes the 21 points rising by 20 that are expected below.
    WriteSen(dir, "S5", Range(0, 5, 11), Range(1000, 40, 11));
    CDlgSensorFiles b(0, dir, "t", "sen");
    b.m_fStep = 2.5f;
    // Old points of a different length, to show that an import replaces the channel's lists and
    // does not add to them. Channel 2 is index 1.
    b.m_vecPinLv[1] = {1, 2};
    b.m_vecWeiYi[1] = {0, 2.5f};
    CModalAnswerer answers;
    // The answers are used in the order the dialogs open: action sheet, chooser, then the success
    // message. That message counts channels from 1, as the chooser does.
    answers.Push(Sheet("BtnOpen"));
    answers.Push(Choose(2));
    answers.PushAccept();
    b.PressFile(0);
    QCOMPARE(SeenTexts(answers).last(), QString("已成功导入数据到表2!"));
    QCOMPARE(b.m_vecWeiYi[1], Range(0, 2.5f, 21));
    QCOMPARE(b.m_vecPinLv[1], Range(1000, 20, 21));
    QCOMPARE(b.m_strSensorName[1], QString("S5"));

    // A declined chooser changes nothing.
    CModalAnswerer a2;
    a2.Push(Sheet("BtnOpen"));
    a2.PushReject();
    // A marker value that no file contains, so any write to the channel after the declined chooser
    // would show.
    b.m_vecPinLv[1] = {1};
    b.PressFile(0);
    QCOMPARE(b.m_vecPinLv[1], QVector<float>{1});
}

void TestSensorDialogs::browser_importRefusesBadStep()
{
    SetupSlots fx;
    const QString dir = Store();
    // Points 1 mm apart cannot be brought onto the 2.5 mm grid, since 1 is not a multiple of 2.5.
    WriteSen(dir, "S1", Range(0, 1, 21), Range(1000, 10, 21));
    // A file of step 0 (all points at one displacement) is refused too.
    WriteSen(dir, "S0", QVector<float>(5, 10.0f), Range(1000, 10, 5));
    CDlgSensorFiles b(0, dir, "t", "sen");
    for (int i = 0; i < 2; ++i) {
        CModalAnswerer answers;
        answers.Push(Sheet("BtnOpen"));
        answers.PushAccept();
        b.PressFile(i);
        // Either text is accepted for either file. The list is ordered by modification time and
        // the two files are written right after each other, so it is not certain which one is on
        // the first button.
        const QString text = SeenTexts(answers).last();
        QVERIFY2(text == "导入失败，该传感器文件步径不为2.5mm的倍数！" || text == "读取传感器参数失败！",
                 qPrintable(text));
        QVERIFY(b.m_vecPinLv[0].isEmpty());
    }
}

void TestSensorDialogs::browser_export_noDeviceFailuresAndOverwrite()
{
    SetupSlots fx;
    RunnerScope scope;
    const QString dir = Store();
    WriteSen(dir, "E1", Range(0, 2.5f, 21), Range(1000, 10, 21));
    // One browser serves all the blocks below, and their order matters: the successful export
    // leaves E1.sen on the stick, and that file is what makes the later exports ask before
    // overwriting.
    CDlgSensorFiles b(0, dir, "t", "sen");
    {
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("导出数据失败, 找不到设备!"));
        // The device is looked for before the first command, so without one not even a mount is
        // tried.
        QVERIFY(scope.runner.Calls().isEmpty());
    }
    MakeDevice();
    const QString mnt = CPaths::Fixed("/mnt");
    QDir().mkpath(mnt);
    {
        // A failed mount: mount fails and nothing is mounted on the mount point.
        scope.runner.failMount = true;
        scope.runner.notMounted = true;
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("导出数据失败, U盘无法挂载!"));
        // The mount point is still asked after mount has failed, so the exit code of mount alone
        // does not settle the matter. With nothing mounted the export ends there, with no copy and
        // no umount.
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint"}));
        scope.runner.failMount = false;
        scope.runner.notMounted = false;
    }
    {
        scope.runner.Clear();
        // Even when the copy fails the stick is synced and unmounted, so a failed export does not
        // leave it mounted.
        scope.runner.failCopy = true;
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("导出失败!"));
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint", "cp", "sync", "umount"}));
        scope.runner.failCopy = false;
    }
    {
        scope.runner.Clear();
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("导出完成!"));
        QVERIFY(QFile::exists(mnt + "/E1.sen"));
    }
    {
        // Already on the stick: asked first; declined, nothing copied and the stick released.
        scope.runner.Clear();
        // Declining happens after the mount, so umount still has to run. There is no sync, because
        // nothing was written.
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushReject();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("E1 传感器文件已存在，确定要重新导出吗？"));
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint", "umount"}));
    }
    {
        // Declined with a stick that will not unmount: said so.
        scope.runner.Clear();
        scope.runner.failUnmount = true;
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushReject();
        // A third answer is needed here, for the notice about the failed unmount that follows the
        // declined question.
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("U盘未能安全移除!"));
        scope.runner.failUnmount = false;
    }
    {
        // Export all with the one file confirmed.
        scope.runner.Clear();
        // The first accept confirms overwriting E1, the second closes the completion message. The
        // whole batch runs inside one mount and one unmount.
        CModalAnswerer answers;
        answers.PushAccept();
        answers.PushAccept();
        b.findChild<QPushButton*>("BtnExportAll")->click();
        QCOMPARE(SeenTexts(answers).last(), QString("导出完成!"));
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint", "cp", "sync", "umount"}));
    }
}

void TestSensorDialogs::browser_importAll_clashDeclined()
{
    SetupSlots fx;
    RunnerScope scope;
    MakeDevice();
    const QString mnt = CPaths::Fixed("/mnt");
    WriteSen(mnt, "K1", Range(0, 2.5f, 21), Range(1000, 10, 21));
    WriteSen(mnt, "K2", Range(0, 2.5f, 21), Range(2000, 10, 21));
    // The local K1 has 3 points and the one on the stick 21, so an overwrite would change the
    // content and could not go unnoticed.
    WriteSen(Store(), "K1", Range(0, 2.5f, 3), Range(3000, 10, 3));
    // Read after the local file is written and before the import starts. Comparing the raw bytes
    // afterwards shows that the declined file was not rewritten at all, not even with equal
    // values.
    const QByteArray local = [] {
        QFile f(Store() + "/K1.sen");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    CDlgSensorFiles b(1, mnt, "t", "sen");
    QCOMPARE(b.findChild<QPushButton*>("BtnExportAll")->text(), QString("导入所有文件"));
    CModalAnswerer answers;
    // One question is expected, for K1 only; K2 has no local namesake and is copied without
    // asking. Declining one file skips that file and does not stop the rest of the batch.
    answers.PushReject(); // the clash on K1
    answers.PushAccept();
    b.findChild<QPushButton*>("BtnExportAll")->click();
    QCOMPARE(SeenTexts(answers), (QStringList{"K1 传感器文件已存在，确定要重新导出吗？", "导入完成!"}));
    QVERIFY(QFile::exists(Store() + "/K2.sen"));
    QFile f(Store() + "/K1.sen");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), local);
    QVERIFY(!scope.runner.Programs().contains("umount")); // the opener releases the stick
}

void TestSensorDialogs::browser_delete()
{
    SetupSlots fx;
    const QString dir = Store();
    WriteSen(dir, "D1", Range(0, 2.5f, 3), Range(1000, 10, 3));
    WriteSen(dir, "D2", Range(0, 2.5f, 3), Range(1000, 10, 3));
    CDlgSensorFiles b(0, dir, "t", "sen");
    // Taken from the button and not assumed, since both files may carry the same modification time
    // and either could be listed first.
    const QString first = FileButton(&b, 0)->text();
    {
        CModalAnswerer answers;
        answers.Push(Sheet("BtnDel"));
        answers.PushReject();
        b.PressFile(0);
        QCOMPARE(b.Files().size(), 2);
    }
    CModalAnswerer answers;
    // Three dialogs follow the press: the sheet, the confirmation and the success message. The
    // list must be read again afterwards, which is why both the file count and the disk are
    // checked.
    answers.Push(Sheet("BtnDel"));
    answers.PushAccept();
    answers.PushAccept();
    b.PressFile(0);
    QCOMPARE(SeenTexts(answers).last(), QString("删除文件成功!"));
    QCOMPARE(b.Files().size(), 1);
    QVERIFY(!QFile::exists(dir + "/" + first + ".sen"));
    CModalAnswerer a2;
    a2.PushAccept();
    a2.PushAccept();
    b.findChild<QPushButton*>("BtnDelAll")->click();
    QCOMPARE(SeenTexts(a2).last(), QString("删除成功!"));
    QVERIFY(b.Files().isEmpty());
    QCOMPARE(b.findChild<QLabel*>("lbPageShow")->text(), QString("0/0"));
}

void TestSensorDialogs::table_rowsColumnsAndValues()
{
    SetupSlots fx;
    SENSORNUM = 8;
    // Range 100 mm, step 5 mm and 21 points, which gives the row headers 0.0 to 100.0.
    CDlgSensorPara t(100, 5, 21);
    // Three lengths that do not fit the table: channel 1 has 11 points for 21 rows, channel 2 has
    // 25, and channel 11 lies beyond the 8 columns shown. The vectors are filled before Init,
    // which builds the cells from them.
    t.m_vecPinLv[0] = Range(1000, 10, 11);
    t.m_vecWeiYi[0] = Range(0, 5, 11);
    t.m_vecPinLv[1] = Range(12860, 1, 25);
    t.m_vecWeiYi[1] = Range(0, 5, 25);
    t.m_vecPinLv[10] = {1, 2, 3};
    t.m_vecWeiYi[10] = {0, 5, 10};
    t.Init();
    auto* table = t.findChild<QTableWidget*>("tbData");
    QCOMPARE(table->rowCount(), 21);
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->horizontalHeaderItem(7)->text(), QString("#8"));
    QCOMPARE(table->verticalHeaderItem(20)->text(), QString("100.0"));
    QCOMPARE(t.findChild<QPushButton*>("btnPer")->text(), QString("位移步长\n5.0mm"));
    // Row 10 holds the last real point, 1000 + 10 * 10 = 1100. Row 15 has no point of its own and
    // shows the same value.
    QCOMPARE(table->item(10, 0)->text(), QString("1100"));
    QCOMPARE(table->item(15, 0)->text(), QString("1100")); // last value repeated
    QCOMPARE(table->item(0, 1)->text(), QString("12860"));
    QVERIFY(table->item(0, 2)->text().isEmpty());
    QVERIFY(SaveShot(&t, "CDlgSensorPara.png"));
    CModalAnswerer answers;
    t.findChild<QPushButton*>("btnOK")->click();
    QCOMPARE(t.result(), int(QDialog::Accepted));
    // The repeated values are for display only. OK must not write them back, or the 11 points
    // would grow to 21 and flatten the fitted line.
    QCOMPARE(t.m_vecPinLv[0].size(), 11);
    QCOMPARE(t.m_vecPinLv[1].size(), 25); // points past the table pass through
    // Channel 1 rises by 10 for every 5 mm, a slope of 2. Channel 11 rises by 1 for every 5 mm, a
    // slope of 0.2.
    QVERIFY(qAbs(t.m_fSlope[0] - 2.0f) < 1e-3f);
    QVERIFY(qAbs(t.m_fSlope[10] - 0.2f) < 1e-3f); // hidden channel fitted too
}

void TestSensorDialogs::table_entryRefusalAndSlope()
{
    SetupSlots fx;
    SENSORNUM = 4;
    CDlgSensorPara t(50, 2.5f, 21);
    // Equal readings have no slope, so the single higher value entered later is what must produce
    // one.
    t.m_vecPinLv[0] = QVector<float>(21, 1000.0f);
    t.m_vecWeiYi[0] = Range(0, 2.5f, 21);
    t.Init();
    auto* table = t.findChild<QTableWidget*>("tbData");
    CModalAnswerer answers;
    answers.PushNumber("0");
    answers.PushAccept();
    t.EnterCell(3, 0);
    QCOMPARE(SeenTexts(answers).size(), 2);
    // The keypad title names the cell by channel and displacement: column 0 is 1#, and row 3 at
    // 2.5 mm a step is 7.5 mm. A refused value leaves the cell as it was.
    QVERIFY(SeenTexts(answers)[0].contains("1# 7.5mm"));
    QCOMPARE(SeenTexts(answers)[1], QString("输入无效！"));
    QCOMPARE(table->item(3, 0)->text(), QString("1000"));
    answers.PushNumber("1210");
    t.EnterCell(20, 0);
    QCOMPARE(table->item(20, 0)->text(), QString("1210"));
    // An accepted value goes into the vector and the fit at once, without OK. It sits at 50 mm,
    // the far end of the table, so raising it tilts the line upwards.
    QCOMPARE(t.m_vecPinLv[0][20], 1210.0f);
    QVERIFY(t.m_fSlope[0] > 0.0f);
}

void TestSensorDialogs::table_saveReadBack_unsafeNameAndFailure()
{
    SetupSlots fx;
    CDlgSensorPara t(50, 2.5f, 21);
    t.m_vecPinLv[2] = Range(1000, 10, 21);
    t.m_vecWeiYi[2] = Range(0, 2.5f, 21);
    t.Init();
    CModalAnswerer answers;
    answers.Push(Choose(3, "ABC"));
    answers.PushAccept();
    t.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(SeenTexts(answers).last(), QString("保存数据成功!"));
    QVector<float> w, f;
    float step = 0;
    int direction = 0;
    // Read back with the same reader the rest of the program uses, so the test covers the content
    // of the file and not just the success message.
    QCOMPARE(CSensorFiles::OpenSensorFile(Store() + "/ABC.sen", w, f, step, direction), 1);
    QCOMPARE(w, Range(0, 2.5f, 21));
    QCOMPARE(f, Range(1000, 10, 21));

    // The model name becomes part of a path. The first name would climb out of the store, the
    // second would point into a subfolder and the third would give a hidden file. Each must be
    // refused before anything is written.
    for (const QString& bad : {QString("../x"), QString("a/b"), QString(".hidden")}) {
        CModalAnswerer a2;
        a2.Push(Choose(3, bad));
        a2.PushAccept();
        t.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(SeenTexts(a2).last(), QString("传感器型号不能用作文件名!"));
    }
    QVERIFY(!QFile::exists(fx.root.AppDir() + "/x.sen"));

    // A file that cannot be written is never reported as saved.
    QVERIFY(QDir().mkpath(Store() + "/DIR.sen/inner"));
    // DIR.sen exists as a folder, and the folder inside keeps it from being empty. The writer can
    // therefore neither open that path as a file nor put a file in its place.
    CModalAnswerer a3;
    a3.Push(Choose(3, "DIR"));
    a3.PushAccept();
    t.findChild<QPushButton*>("btnSave")->click();
    QCOMPARE(SeenTexts(a3).last(), QString("保存数据失败!"));
}

void TestSensorDialogs::table_usbImport_noDeviceOrFailedMount()
{
    SetupSlots fx;
    RunnerScope scope;
    CDlgSensorPara t(50, 2.5f, 21);
    t.Init();
    {
        CModalAnswerer answers;
        answers.PushAccept();
        t.findChild<QPushButton*>("btnImport")->click();
        QCOMPARE(SeenTexts(answers), QStringList{"连接失败, 找不到设备!"});
        QVERIFY(scope.runner.Calls().isEmpty());
    }
    MakeDevice();
    {
        // Both flags are needed for a true failure: mount reports an error and the mount point
        // turns out to be a plain folder.
        scope.runner.failMount = true;
        scope.runner.notMounted = true;
        CModalAnswerer answers;
        answers.PushAccept();
        t.findChild<QPushButton*>("btnImport")->click();
        // No browser over the instrument's own mount point.
        QCOMPARE(SeenClasses(answers), QStringList{"CDlgMsgBox"});
        QCOMPARE(SeenTexts(answers), QStringList{"连接失败, U盘无法挂载!"});
        scope.runner.failMount = false;
        scope.runner.notMounted = false;
    }
    {
        scope.runner.Clear();
        CModalAnswerer answers;
        // The table opened the stick, so the table releases it once the browser has closed, even
        // if nothing was chosen. The browser's own import-all leaves umount alone for the same
        // reason.
        answers.PushReject(); // the browser closes
        t.findChild<QPushButton*>("btnImport")->click();
        QCOMPARE(SeenClasses(answers), QStringList{"CDlgSensorFiles"});
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint", "sync", "umount"}));
    }
}

void TestSensorDialogs::stick_mountNotMade_stopsWithDeviceNotice()
{
    SetupSlots fx;
    RunnerScope scope;
    MakeDevice();
    const QString mnt = CPaths::Fixed("/mnt");
    // The instrument's own folder, with a sensor file a browser would list.
    WriteSen(mnt, "M1", Range(0, 2.5f, 21), Range(1000, 10, 21));
    WriteSen(Store(), "E1", Range(0, 2.5f, 21), Range(1000, 10, 21));
    // failMount stays false, so mount reports success and only the mountpoint check can reveal
    // that nothing was mounted. Trusting the exit code would copy E1 into the instrument's own
    // folder, or list M1 as if it were on a stick.
    scope.runner.notMounted = true;
    {
        CDlgSensorFiles b(0, Store(), "t", "sen");
        CModalAnswerer answers;
        answers.Push(Sheet("BtnExport"));
        answers.PushAccept();
        b.PressFile(0);
        QCOMPARE(SeenTexts(answers).last(), QString("导出数据失败, U盘无法挂载!"));
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint"}));
        // M1 was there from the start; E1 beside it would mean the export had written into the
        // bare folder.
        QCOMPARE(QDir(mnt).entryList(QDir::Files), QStringList{"M1.sen"});
    }
    {
        scope.runner.Clear();
        CDlgSensorPara t(50, 2.5f, 21);
        t.Init();
        CModalAnswerer answers;
        answers.PushAccept();
        t.findChild<QPushButton*>("btnImport")->click();
        QCOMPARE(SeenClasses(answers), QStringList{"CDlgMsgBox"});
        QCOMPARE(SeenTexts(answers), QStringList{"连接失败, U盘无法挂载!"});
        QCOMPARE(scope.runner.Programs(), (QStringList{"mount", "mountpoint"}));
    }
}

// ---- the sensor set-up page ----

namespace {

// The owner holds plain pointers to the two members beside it. A copy of the fixture would still
// point into the original, so it is built in place and has to outlive the page opened on it.
struct PageFixture
{
    CSetData data;
    CSetSensor sensor;
    SSensorOwner owner;
    explicit PageFixture(int type)
    {
        owner.nExpType = type;
        owner.pSetData = &data;
        owner.pSetSensor = &sensor;
        data.m_nDecimals = 2;
    }
};

// The page gets a pointer to the owner but its own copy of the sensor settings, so edits stay in
// the page until they are written back. Init reads both, so they must be set first, and so must
// m_nKind where a test uses it.
void Open(CDlgSetSensor& page, PageFixture& f)
{
    page.m_pOwner = &f.owner;
    page.m_SetSensor = f.sensor;
    page.Init();
}

} // namespace

void TestSensorDialogs::page_visibility_data()
{
    QTest::addColumn<int>("sensors");
    QTest::newRow("4") << 4;
    QTest::newRow("8") << 8;
}

void TestSensorDialogs::page_visibility()
{
    QFETCH(int, sensors);
    SetupSlots fx;
    SENSORNUM = sensors;
    PageFixture f(0);
    // The two flags contradict each other on purpose: the channel is absent yet stored as judging.
    // Its box must follow the absence.
    f.sensor.m_bChannel[1] = false; // channel 2 absent
    f.sensor.m_bExist[1] = true;
    CDlgSetSensor page(0, false, 0);
    Open(page, f);
    QVERIFY(!page.findChild<QWidget*>(QString("cBtnCheck%1").arg(sensors))->isHidden());
    QVERIFY(page.findChild<QWidget*>(QString("cBtnCheck%1").arg(sensors + 1))->isHidden());
    QVERIFY(page.findChild<QWidget*>(QString("ed%1").arg(sensors + 1))->isHidden());
    QVERIFY(page.findChild<QWidget*>(QString("cBtnCheckPanWen%1").arg(sensors + 1))->isHidden());
    // Runs with 4 and 8 sensors and so checks both sides of the rule: this label appears from 7
    // channels on.
    QCOMPARE(page.findChild<QWidget*>("lbb")->isHidden(), sensors < 7);
    QVERIFY(page.findChild<QWidget*>("lbc")->isHidden());
    QVERIFY(page.findChild<QWidget*>("cbID1")->isHidden()); // no kind-1 channel
    QVERIFY(page.findChild<QWidget*>("edDistance")->isHidden());
    QVERIFY(page.findChild<QWidget*>("btnNext")->isHidden());
    // The absent channel: disabled, its judging box unticked whatever is stored.
    QVERIFY(!page.findChild<QWidget*>("cBtnCheck2")->isEnabled());
    QVERIFY(!page.findChild<QCheckBox*>("cBtnCheckPanWen2")->isChecked());
    // Ticking a channel makes it judge; unticking clears both.
    auto* check = page.findChild<QCheckBox*>("cBtnCheck3");
    // Channel 3 starts out ticked, so the first click clears it and the second sets it again. The
    // judging box and the combo box must follow both times.
    check->click();
    QVERIFY(!page.findChild<QCheckBox*>("cBtnCheckPanWen3")->isChecked());
    QVERIFY(!page.findChild<QWidget*>("cb3")->isEnabled());
    check->click();
    QVERIFY(page.findChild<QCheckBox*>("cBtnCheckPanWen3")->isChecked());
    QVERIFY(page.findChild<QWidget*>("cb3")->isEnabled());
    if (sensors == 8)
        QVERIFY(SaveShot(&page, "CDlgSetSensor.png"));
}

void TestSensorDialogs::page_rangeChangeAndCancel()
{
    SetupSlots fx;
    SENSORNUM = 4;
    PageFixture f(0);
    f.data.m_fWeiYiMax = 48;
    CDlgSetSensor page(0, false, 0);
    Open(page, f);
    CModalAnswerer answers;
    answers.PushPick("100");
    TouchCombo(&page, "cbSensorMax");
    QCOMPARE(SeenTexts(answers).first(), QString("传感器量程"));
    // Picking a range acts at once, before OK: 100 mm over 20 steps gives a step of 5, and the
    // displacement limit moves to 98, 2 below the new range. Both values live outside the page,
    // which is why Cancel has to put them back.
    QCOMPARE(fx.Test(0)->m_SetSensor.m_fPointStep, 5.0f);
    QCOMPARE(f.data.m_fWeiYiMax, 98.0f);
    QCOMPARE(page.m_SetSensor.m_vecWeiYi[0], Range(0, 5, 21));
    // A new range rebuilds the displacement column only. The readings keep their values and now
    // belong to other displacements.
    QCOMPARE(page.m_SetSensor.m_vecReading[0], f.sensor.m_vecReading[0]);
    page.findChild<QPushButton*>("btnCancel")->click();
    QCOMPARE(fx.Test(0)->m_SetSensor.m_fPointStep, 2.5f);
    QCOMPARE(f.data.m_fWeiYiMax, 48.0f);

    // Wizard: 上一步 restores nothing.
    CDlgSetSensor wizard(0, true, 1);
    Open(wizard, f);
    QVERIFY(wizard.findChild<QWidget*>("btnOK")->isHidden());
    QVERIFY(!wizard.findChild<QWidget*>("cbSensorMax")->isHidden());
    answers.PushPick("100");
    TouchCombo(&wizard, "cbSensorMax");
    wizard.findChild<QPushButton*>("btnLast")->click();
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    // The wizard starts again from 2.5 and 48, as Cancel left them, so 5 and 98 here come from the
    // wizard's own change, which stays after stepping back.
    QCOMPARE(fx.Test(0)->m_SetSensor.m_fPointStep, 5.0f);
    QCOMPARE(f.data.m_fWeiYiMax, 98.0f);
}

void TestSensorDialogs::page_importRefusesStep()
{
    SetupSlots fx;
    SENSORNUM = 4;
    WriteSen(Store(), "M1", Range(0, 1, 21), Range(1000, 10, 21));
    WriteSen(Store(), "M25", Range(0, 2.5f, 11), Range(2000, 10, 11));
    PageFixture f(0);
    CDlgSetSensor page(0, true, 0);
    // Set before Open, because Init decides from the kind whether the file box of channel 1 is
    // shown.
    page.m_nKind[0] = 1;
    Open(page, f);
    QVERIFY(!page.findChild<QWidget*>("cbID1")->isHidden());
    const QVector<float> before = page.m_SetSensor.m_vecReading[0];
    // Picks by name, since the position in the list depends on file times. The dot after the name
    // makes it match whole: "M1." does not match a file called M10.sen.
    auto pick = [](const QString& name) {
        return [name](QDialog* d) {
            auto* b = qobject_cast<CDlgSensorFiles*>(d);
            for (int i = 0; i < b->Files().size(); ++i)
                if (b->Files()[i].startsWith(name + "."))
                    b->PressFile(i);
        };
    };
    CModalAnswerer answers;
    answers.Push(pick("M1"));
    answers.PushAccept();
    TouchCombo(&page, "cbID1");
    QCOMPARE(SeenTexts(answers).last(), QString("导入失败，该传感器文件步径不为2.5mm的倍数！"));
    QCOMPARE(page.m_SetSensor.m_vecReading[0], before);
    answers.Push(pick("M25"));
    TouchCombo(&page, "cbID1");
    QCOMPARE(page.findChild<QComboBox*>("cbID1")->currentText(), QString("M25"));
    // The file has 11 points and the channel takes all 11 as they are; the list is not filled up
    // to the 21 of the table.
    QCOMPARE(page.m_SetSensor.m_vecReading[0], Range(2000, 10, 11));
}

void TestSensorDialogs::page_okRules()
{
    SetupSlots fx;
    SENSORNUM = 4;
    PageFixture f(2);
    {
        CDlgSetSensor page(0, true, 0);
        // Makes channel 3 need parameters that are not supplied. This is the last rule to be
        // reached, so the refusals before it have to be cleared one at a time.
        page.m_nKind[2] = 1;
        Open(page, f);
        for (int i = 1; i <= 4; ++i)
            if (page.findChild<QCheckBox*>(QString("cBtnCheck%1").arg(i))->isChecked())
                page.findChild<QCheckBox*>(QString("cBtnCheck%1").arg(i))->click();
        CModalAnswerer answers;
        answers.PushAccept();
        page.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(SeenTexts(answers), QStringList{"请至少选择一个位移传感器进行显示!"});
        page.findChild<QCheckBox*>("cBtnCheck1")->click();
        // Ticking the channel has just ticked its judging box as well, so this click clears that
        // box and leaves a shown channel that does not judge.
        page.findChild<QCheckBox*>("cBtnCheckPanWen1")->click();
        answers.PushAccept();
        page.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(SeenTexts(answers).last(), QString("请至少选择一个位移传感器参与判稳!"));
        page.findChild<QCheckBox*>("cBtnCheckPanWen1")->click();
        answers.PushAccept();
        page.findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(SeenTexts(answers).last(), QString("请设置3#传感器的参数!"));
        QVERIFY(page.result() != QDialog::Accepted);
        // Channel 2 is unticked in the page but still used in the stored settings, so the three
        // refused attempts wrote nothing back.
        QVERIFY(f.sensor.m_bUsed[1]); // nothing written yet
    }
    CDlgSetSensor page(0, false, 0);
    Open(page, f);
    QVERIFY(page.findChild<QWidget*>("cbType1")->isHidden()); // type 2: no uses
    CModalAnswerer answers;
    answers.PushNumber("-1.25");
    TouchEdit(&page, "ed1");
    page.findChild<QPushButton*>("btnOK")->click();
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(f.sensor.m_fOffset[0], -1.25f);
    // Type 2 has no uses, so OK writes -1 to all 16 entries and not just to the 4 channels in use.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(f.sensor.m_nYongTu[i], -1);
}

void TestSensorDialogs::page_pileTop()
{
    SetupSlots fx;
    SENSORNUM = 8;
    struct Case
    {
        QVector<int> uses; // the use of channels 1-8 (all present and ticked)
        QString refusal;
    };
    // Use 2 marks a pile-top gauge. The first case has two of them, within the limit of 4, and is
    // accepted; the second has five and is refused.
    const QList<Case> cases = {
        {{2, 2, 0, 1, 0, 1, 0, 1}, QString()},
        {{2, 2, 2, 2, 2, 0, 1, 0}, "桩顶位移传感器数量为0-4，请重新设置位移传感器!"},
    };
    for (const Case& c : cases) {
        PageFixture f(3);
        for (int i = 0; i < 8; ++i) {
            f.sensor.m_bChannel[i] = f.sensor.m_bUsed[i] = f.sensor.m_bExist[i] = true;
            f.sensor.m_nYongTu[i] = c.uses[i];
        }
        CDlgSetSensor page(0, false, 0);
        Open(page, f);
        CModalAnswerer answers;
        answers.PushAccept();
        page.findChild<QPushButton*>("btnOK")->click();
        if (c.refusal.isEmpty()) {
            QCOMPARE(page.result(), int(QDialog::Accepted));
            // All the flags were set to true above, so the false ones come from OK: pile-top
            // gauges 1 and 2 lose their judging flag, while gauge 3 keeps it.
            QVERIFY(!f.sensor.m_bExist[0]);
            QVERIFY(!f.sensor.m_bExist[1]);
            QVERIFY(f.sensor.m_bExist[2]);
        } else {
            QCOMPARE(SeenTexts(answers), QStringList{c.refusal});
            // Checked before anything is written back.
            for (int i = 0; i < 8; ++i)
                QVERIFY(f.sensor.m_bExist[i]);
        }
    }
    // Three ticked gauges, all pile-top.
    PageFixture f(3);
    // All 16 channels are switched off first, so that the three set below are the only gauges the
    // rules can count.
    for (int i = 0; i < 16; ++i)
        f.sensor.m_bChannel[i] = f.sensor.m_bUsed[i] = false;
    for (int i = 0; i < 3; ++i) {
        f.sensor.m_bChannel[i] = f.sensor.m_bUsed[i] = f.sensor.m_bExist[i] = true;
        f.sensor.m_nYongTu[i] = 2;
    }
    CDlgSetSensor page(0, false, 0);
    Open(page, f);
    // The copy leaves pile-top gauges out of judging; ticked by hand they still are not enough.
    for (int i = 1; i <= 3; ++i)
        page.findChild<QCheckBox*>(QString("cBtnCheckPanWen%1").arg(i))->click();
    // Three pile-top gauges are within the limit of 4, and their judging boxes are ticked. What is
    // left to refuse is that no gauge of another use is present.
    CModalAnswerer answers;
    answers.PushAccept();
    page.findChild<QPushButton*>("btnOK")->click();
    QCOMPARE(SeenTexts(answers), QStringList{"不能只存在桩顶位移，请重新设置位移传感器!"});
}

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included here or its meta-object code would not
// be linked.
QTEST_MAIN(TestSensorDialogs)
#include "tst_sensordialogs.moc"
