/*
 * Tests the system settings page by clicking its keys and comparing the globals, the recorded
 * command lines and what a newly built page shows. Every test gets a fresh root, a recording
 * command runner and a fixed screen size from init, and cleanup gives these back. Answers to modal
 * dialogs are queued before the click, because the click does not return until those dialogs are
 * done. Values a page should show are set before it is built, and a second page often proves that
 * a value was really stored.
 */
#include "CCommandRunner.h"
#include "CDlgSetSystem.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPasswordSetting.h"
#include "CRecordingFpga.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "ui_CDlgSetSystem.h"

#include <QtTest>

class TestDlgSetSystem : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root.reset(new TestRoot);
        // The page's commands go to m_runner, so the machine's own clock is not touched. Clear
        // drops what an earlier test left in the runner, which lives as long as the test object.
        CCommandRunner::Set(&m_runner);
        m_runner.Clear();
        CScreenSize::Set(QSize(800, 480));
        gGPRSType = 1;
        gGPRSHead = 0;
        gSoftwareType = 0;
    }
    void cleanup()
    {
        // Takes the pointer to m_runner out of the global place before the test object, and the
        // runner with it, goes away.
        CCommandRunner::Set(nullptr);
        CScreenSize::Set(QSize());
        m_root.reset();
    }

    void clockCommands_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("second");
        QTest::newRow("plain") << QDateTime(QDate(2015, 1, 21), QTime(11, 30, 20)) << "11:30:20";
        // Hours, minutes and seconds go out without padding: 09:05:07 is sent as 9:5:7.
        QTest::newRow("no zeros") << QDateTime(QDate(2015, 1, 21), QTime(9, 5, 7)) << "9:5:7";
    }
    void clockCommands()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, second);
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushDateTime(at);
        QTest::mouseClick(dialog.ui->btnTime, Qt::LeftButton);
        // This form has no seconds: 21 January 2015, 11:30:20 gives 012111302015. That is why a
        // second date command sets the full time, and hwclock comes last to copy the finished
        // system time to the hardware clock.
        const QString first = at.toString(QStringLiteral("MMddhhmmyyyy"));
        QCOMPARE(m_runner.CallLines(),
                 QStringList({"date -s " + first, "date -s " + second, "hwclock --systohc"}));
        QCOMPARE(answers.Unanswered(), 0); // no failure notice
    }

    // The failing command must be named to the user: the first dialog seen is the date and time
    // entry, the second the notice that mentions hwclock.
    void clockFailureIsReported()
    {
        CCommandRunner::Result failed;
        failed.exitCode = 1;
        m_runner.SetResult(QStringLiteral("hwclock"), failed);
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushDateTime(QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
        answers.PushAccept();
        QTest::mouseClick(dialog.ui->btnTime, Qt::LeftButton);
        QCOMPARE(answers.Seen().size(), 2);
        QVERIFY(answers.Seen().at(1).strText.contains(QStringLiteral("hwclock")));
    }

    // Brightness stays within 1 to 9. Each end is tried twice: at the limit, where the key must
    // change nothing, and one step before it, where the step must still work.
    void brightnessBounds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("driven");
        QTest::newRow("up at 9") << 9 << true << 9 << false;
        QTest::newRow("up at 8") << 8 << true << 9 << true;
        QTest::newRow("down at 1") << 1 << false << 1 << false;
        QTest::newRow("down at 2") << 2 << false << 1 << true;
    }
    void brightnessBounds()
    {
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(int, after);
        QFETCH(bool, driven);
        gCtrlInfo.m_nLight = start;
        CDlgSetSystem dialog;
        // Set after the page is built, so that only the click can change it. A step that happens
        // leaves the new level plus one here, so 8 up to 9 gives 10 and 2 down to 1 gives 2; at a
        // limit the -1 stays.
        giCurLight = -1;
        QTest::mouseClick(up ? dialog.ui->btnAdd : dialog.ui->btnMinus, Qt::LeftButton);
        QCOMPARE(gCtrlInfo.m_nLight, after);
        QCOMPARE(giCurLight, driven ? after + 1 : -1);
        QVERIFY(dialog.ui->gBoxLiangdu->title().endsWith(QString::number(driven ? after : start)));
    }

    // A number of blanks only is refused with a notice; otherwise the blanks around it are cut
    // before it is stored. One answerer serves both clicks, so the second notice is entry 1.
    void instrumentNumber()
    {
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        dialog.ui->edYQBH->setText(QStringLiteral("  "));
        QTest::mouseClick(dialog.ui->btnYQBH, Qt::LeftButton);
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("请输入一个仪器编号!"));

        answers.PushAccept();
        dialog.ui->edYQBH->setText(QStringLiteral("  ZEV-07 "));
        QTest::mouseClick(dialog.ui->btnYQBH, Qt::LeftButton);
        QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("更新仪器编号成功!"));
        QCOMPARE(gCtrlInfo.GetYQBH(), QStringLiteral("ZEV-07"));
        QCOMPARE(dialog.ui->lbYQBH->text(), QStringLiteral("ZEV-07"));
        CDlgSetSystem again;
        QCOMPARE(again.ui->lbYQBH->text(), QStringLiteral("ZEV-07"));
    }

    void okBlockedUntilMethodChosen()
    {
        gGPRSType = -1;
        // Saved as well as set, so the file and the global agree on "nothing chosen" whichever of
        // them the page reads.
        gCtrlInfo.SaveSoftIni();
        CDlgSetSystem dialog;
        QCOMPARE(dialog.ui->cBoxGPRSType->currentIndex(), -1);
        CModalAnswerer answers;
        answers.PushAccept();
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("请选择一个上传方式!"));
        // 0 is the result of a dialog that has not finished, but also the value of Rejected; the
        // same page is used on below.
        QCOMPARE(dialog.result(), 0);

        // Touching the list opens two dialogs in turn, so the order of the answers matters: first
        // the service password, then the pick. "Wifi" is at position 1, and that is the value OK
        // stores.
        answers.PushText(QStringLiteral("3074"));
        answers.PushPick(QStringLiteral("Wifi"));
        dialog.OnListTouched(dialog.ui->cBoxGPRSType);
        QCOMPARE(dialog.ui->cBoxGPRSType->currentIndex(), 1);
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(gGPRSType, 1);
    }

    // The shown test's display record: shown on the page, Default and a picked
    // colour and font stored on Return, and shown again by the next page.
    void displaySettingsRoundTrip()
    {
        // Slot 0 is borrowed for a test with known display values, and the old pointer goes back
        // at the end. The values differ from the defaults checked below, so a Default key that did
        // nothing would be noticed.
        CZEVExp* saved = pZEVExp[0];
        pZEVExp[0] = new CZEVExp(0);
        gCtrlInfo.m_nCurExp = 0;
        CSetDisplay& d = pZEVExp[0]->m_SetDisplay;
        d.m_clrTitleBg = QColor(1, 2, 3);
        d.m_clrXieText = QColor(9, 8, 7);
        d.m_nTitleFont = 9;
        d.m_nJiaFont = 16;
        d.m_nXieFont = 10;
        {
            CDlgSetSystem dialog;
            QCOMPARE(dialog.ui->lbColorTitleBG->palette().color(QPalette::Window), QColor(1, 2, 3));
            QCOMPARE(dialog.ui->lbColorXieText->palette().color(QPalette::Window), QColor(9, 8, 7));
            QCOMPARE(dialog.ui->cBoxTitleFont->currentText(), QStringLiteral("9"));
            QCOMPARE(dialog.ui->cBoxFont->currentText(), QStringLiteral("16"));
            // Default comes first, as it would otherwise overwrite the colour and the font picked
            // after it.
            QTest::mouseClick(dialog.ui->btnDefault, Qt::LeftButton);
            CModalAnswerer answers;
            answers.PushColor(3);
            QTest::mousePress(dialog.ui->lbColorGraphLine, Qt::LeftButton);
            answers.PushPick(QStringLiteral("12")); // a font list asks no password
            dialog.OnListTouched(dialog.ui->cBoxFont);
            // One colour dialog and one pick; a password question would make it three.
            QCOMPARE(answers.Seen().size(), 2);
            QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // A new record serves as the reference: the graph line must have moved away from its
        // default colour, while the other colours are compared with fixed values.
        CSetDisplay defaults;
        QVERIFY(d.m_clrGraphLine.isValid());
        QVERIFY(d.m_clrGraphLine != defaults.m_clrGraphLine);
        QCOMPARE(d.m_clrTitleBg, QColor(255, 255, 255));
        QCOMPARE(d.m_clrTitleText, QColor(0, 0, 0));
        QCOMPARE(d.m_clrGraphText, QColor(0, 0, 255));
        QCOMPARE(d.m_clrJiaBg2, QColor(240, 240, 255));
        QCOMPARE(d.m_clrXieBg2, QColor(240, 240, 255));
        QCOMPARE(d.m_clrXieText, QColor(255, 0, 0));
        QCOMPARE(d.m_nTitleFont, 14);
        QCOMPARE(d.m_nJiaFont, 12);
        // The two table fonts started at 16 and 10 and both end at 12.
        QCOMPARE(d.m_nXieFont, 12);
        {
            // The first page is already destroyed here, so what this one shows can only come from
            // stored values.
            CDlgSetSystem again;
            QCOMPARE(again.ui->lbColorGraphLine->palette().color(QPalette::Window), d.m_clrGraphLine);
            QCOMPARE(again.ui->cBoxFont->currentText(), QStringLiteral("12"));
        }
        delete pZEVExp[0];
        pZEVExp[0] = saved;
    }

    void okBlockedWhileBusy()
    {
        CDlgSetSystem dialog;
        // A disabled btnGetData is how the page knows that an operation is running; OK then gives
        // a notice and leaves the page open.
        dialog.ui->btnGetData->setEnabled(false);
        CModalAnswerer answers;
        answers.PushAccept();
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("操作正在进行中，无法退出!"));
        QCOMPARE(dialog.result(), 0);
    }

    // Return is the page's only exit: a "Software.ini" that cannot be written
    // is told, and the page closes all the same.
    void okSaveFailure_noticeThenCloses()
    {
        const QString path = gCtrlInfo.GetSoftIniPath();
        QFile::remove(path);
        // A folder at the file's path makes opening it for writing fail, whatever rights the test
        // runs with. The folder inside keeps it from being empty, so a plain remove or rename
        // cannot clear it away either.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/taken"))); // a folder holds its place
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen().at(0).strText, QStringLiteral("软件设置保存失败!"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(QDir(path).removeRecursively());
    }

    void servicePasswordGate_data()
    {
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        QTest::newRow("factory") << QString() << "3074" << true;
        QTest::newRow("wrong") << QString() << "1234" << false;
        QTest::newRow("changed, new") << "8800"
                                      << "8800" << true;
        QTest::newRow("changed, factory refused") << "8800"
                                                  << "3074" << false;
    }
    void servicePasswordGate()
    {
        QFETCH(QString, changed);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        if (!changed.isEmpty())
            QVERIFY(CPasswordSetting(CPasswordSetting::SERVICE).Change(changed));
        CDlgSetSystem dialog;
        const QList<QComboBox*> lists = {dialog.ui->cBoxGPRSHead, dialog.ui->cBoxGPRSType,
                                         dialog.ui->cBoxSoftwareType};
        for (QComboBox* list : lists) {
            // A new answerer for each list starts the record of seen dialogs at zero, and shows
            // that the password is asked again for every list.
            CModalAnswerer answers;
            answers.PushText(typed);
            if (opens)
                answers.PushReject(); // the pick pad's Cancel
            else
                answers.PushAccept(); // the wrong-password notice
            const int before = list->currentIndex();
            dialog.OnListTouched(list);
            QCOMPARE(answers.Seen().size(), 2);
            // The class of the second dialog tells whether the gate opened: the pick pad after a
            // right password, the message box after a wrong one. Both paths leave the list's
            // position as it was.
            QCOMPARE(answers.Seen().at(1).strClass, QString(opens ? "CDlgKeySel" : "CDlgMsgBox"));
            QCOMPARE(list->currentIndex(), before);
        }
        // Runs for every row, so Reset must also succeed where no password was changed.
        QVERIFY(CPasswordSetting(CPasswordSetting::SERVICE).Reset());
    }

    // The list has three entries below a width of 1000 and four from there on, so one type can sit
    // at different positions: type 2 is at position 1 on a narrow screen and at 2 on a wide one.
    // The stored number must be the type, not the position.
    void softwareTypeRoundTrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("entries");
        QTest::newRow("narrow assistant") << 999 << 3 << 2 << 3;
        QTest::newRow("narrow railway") << 999 << 2 << 1 << 3;
        QTest::newRow("wide railway") << 1000 << 2 << 2 << 4;
        QTest::newRow("wide three") << 1000 << 1 << 1 << 4;
    }
    void softwareTypeRoundTrip()
    {
        QFETCH(int, width);
        QFETCH(int, stored);
        QFETCH(int, position);
        QFETCH(int, entries);
        CScreenSize::Set(QSize(width, 600));
        gSoftwareType = stored;
        QCOMPARE(gCtrlInfo.SaveSoftIni(), 1);
        CDlgSetSystem dialog;
        QCOMPARE(dialog.ui->cBoxSoftwareType->count(), entries);
        QCOMPARE(dialog.ui->cBoxSoftwareType->currentIndex(), position);
        // A value that is no type; getting the stored one back proves that OK wrote it from the
        // list.
        gSoftwareType = -7;
        QTest::mouseClick(dialog.ui->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(gSoftwareType, stored);
    }

    // At the same width, the background picture is absent at a height of 750 and present at 751.
    void layout_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("background");
        QTest::newRow("800x480") << QSize(800, 480) << false;
        QTest::newRow("1024x750") << QSize(1024, 750) << false;
        QTest::newRow("1024x751") << QSize(1024, 751) << true;
    }
    void layout()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, background);
        CScreenSize::Set(screen);
        CDlgSetSystem dialog;
        QCOMPARE(dialog.styleSheet().contains(QStringLiteral("bg.png")), background);
        QVERIFY(dialog.styleSheet().contains(QStringLiteral("width:75px")));
        QVERIFY(dialog.ui->btnSet->isHidden());
        QVERIFY(dialog.ui->pBar->isHidden());
        dialog.resize(screen);
        // The size in the name keeps the rows from overwriting each other's picture, which is for
        // viewing and decides no check.
        dialog.grab().save(TestArtifactPath(
            QStringLiteral("dlgsetsystem_%1x%2.png").arg(screen.width()).arg(screen.height())));
    }

private:
    CRecordingRunner m_runner;
    QScopedPointer<TestRoot> m_root;
};

QTEST_MAIN(TestDlgSetSystem)
#include "tst_dlgsetsystem.moc"
