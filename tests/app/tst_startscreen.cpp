// The start screen: channel count and detail columns from the screen width and
// the software settings, the edition of an older installation, the clock and
// installation checks of the acquisition button, recovery at start-up, the
// system settings button and Escape; pictures in Chinese and English.
#include "CAppStart.h"
#include "CClock.h"
#include "CDlgZEV.h"
#include "CModalAnswerer.h"
#include "CStartRules.h"
#include "StartFixture.h"

#include "CScreenSize.h"
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTranslator>
#include <QtTest>
#include <QVBoxLayout>

class tst_StartScreen : public QObject
{
    Q_OBJECT

private slots:
    void sensorNum_fromWidth_data();
    void sensorNum_fromWidth();
    void sensorNum_fromSoftwareIni_data();
    void sensorNum_fromSoftwareIni();
    void edition_inferred_data();
    void edition_inferred();
    void edition_olderInstallation_threeTestsBluetoothSecondProject();
    void shownAgain_coversTheScreenWithItsKeys();
    void clockRule_data();
    void clockRule();
    void acquisition_clockAndInstallationChecks_data();
    void acquisition_clockAndInstallationChecks();
    void recoverFile_opensMainWindowAtConstruction();
    void systemSettings_savesTestFileOnlyWhenAccepted_data();
    void systemSettings_savesTestFileOnlyWhenAccepted();
    void escape_doesNothing();
    void pictures_chineseAndEnglish();
};

void tst_StartScreen::sensorNum_fromWidth_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("spacer");
    QTest::newRow("800x480") << QSize(800, 480) << 4 << 40;
    QTest::newRow("exactly 1000 wide is narrow") << QSize(1000, 600) << 4 << 40;
    QTest::newRow("1024x600") << QSize(1024, 600) << 8 << 40;
    QTest::newRow("1024x768 taller spacer") << QSize(1024, 768) << 8 << 60;
    QTest::newRow("750 high keeps the spacer") << QSize(1024, 750) << 8 << 40;
}

void tst_StartScreen::sensorNum_fromWidth()
{
    QFETCH(QSize, screen);
    QFETCH(int, sensors);
    QFETCH(int, spacer);
    StartFixture f;
    CScreenSize::Set(screen);
    // Earlier column settings must not survive.
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i) {
        gCtrlInfo.m_bColShow[i] = false;
        gCtrlInfo.m_iColOrder[i] = 0;
    }
    CModalAnswerer answers;
    CDlgZEV dlg;
    QCOMPARE(SENSORNUM, sensors);
    QCOMPARE(gCtrlInfo.m_iSensorNum, sensors);
    QCOMPARE(DETAILCOLS, sensors + 15);
    for (int i = 0; i < DETAILCOLS; ++i) {
        QVERIFY(gCtrlInfo.m_bColShow[i]);
        QCOMPARE(gCtrlInfo.m_iColOrder[i], i + 1);
    }
    if (DETAILCOLS < ZEV_MAX_DETAILCOLS)
        QCOMPARE(gCtrlInfo.m_iColOrder[DETAILCOLS], 0);
    QSpacerItem* top = dlg.findChild<QVBoxLayout*>(QStringLiteral("verticalLayout"))->itemAt(0)->spacerItem();
    QVERIFY(top);
    QCOMPARE(top->sizeHint().height(), spacer);
    QCOMPARE(answers.Seen().size(), 0);
}

void tst_StartScreen::sensorNum_fromSoftwareIni_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("sensors");
    QTest::newRow("4 on a wide screen") << QSize(1024, 600) << 4 << 4;
    QTest::newRow("8 on a narrow screen") << QSize(800, 480) << 8 << 8;
    QTest::newRow("6 refused, width rule") << QSize(800, 480) << 6 << 4;
    QTest::newRow("16 refused, width rule") << QSize(1024, 600) << 16 << 8;
    QTest::newRow("0 refused, width rule") << QSize(1024, 600) << 0 << 8;
}

void tst_StartScreen::sensorNum_fromSoftwareIni()
{
    QFETCH(QSize, screen);
    QFETCH(int, stored);
    QFETCH(int, sensors);
    StartFixture f;
    CScreenSize::Set(screen);
    f.WriteSoftIni(stored, 0, 0, 0);
    CModalAnswerer answers;
    CDlgZEV dlg;
    QCOMPARE(SENSORNUM, sensors);
    // The columns follow the count read from the file.
    QCOMPARE(DETAILCOLS, sensors + 15);
    QCOMPARE(gCtrlInfo.m_iSensorNum, sensors);
    QVERIFY(gCtrlInfo.m_bColShow[DETAILCOLS - 1]);
    QCOMPARE(gCtrlInfo.m_iColOrder[DETAILCOLS - 1], DETAILCOLS);
}

void tst_StartScreen::edition_inferred_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("get1Or3");
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<int>("project");
    QTest::addColumn<int>("softwareType");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("gprsHead");
    // current -1 means no edition stored yet; the upload choices start at 5 and 7
    // so that a choice left alone shows.
    QTest::newRow("three tests, Bluetooth, project 2") << -1 << 3 << 1 << 8 << 1 << 2 << 1 << 0 << 1;
    QTest::newRow("one test, terminal, project 1") << -1 << 1 << 1 << 4 << 0 << 1 << 0 << 2 << 0;
    QTest::newRow("project 3") << -1 << 1 << 1 << 4 << 1 << 3 << 0 << 0 << 2;
    QTest::newRow("unknown project leaves the kind") << -1 << 1 << 1 << 4 << 1 << 4 << 0 << 0 << 7;
    QTest::newRow("no older file") << -1 << 3 << -1 << -1 << -1 << -1 << 1 << 5 << 7;
    QTest::newRow("no channel code") << -1 << 1 << 1 << -1 << 1 << 2 << 0 << 5 << 7;
    QTest::newRow("edition already stored") << 0 << 3 << 1 << 8 << 1 << 2 << 0 << 5 << 7;
}

void tst_StartScreen::edition_inferred()
{
    QFETCH(int, current);
    QFETCH(int, get1Or3);
    QFETCH(int, probe);
    QFETCH(int, channels);
    QFETCH(int, terminal);
    QFETCH(int, project);
    const CStartRules::Edition e =
        CStartRules::InferEdition({current, 5, 7}, get1Or3, probe, channels, terminal, project);
    QTEST(e.nSoftwareType, "softwareType");
    QTEST(e.nGPRSType, "gprsType");
    QTEST(e.nGPRSHead, "gprsHead");
}

void tst_StartScreen::edition_olderInstallation_threeTestsBluetoothSecondProject()
{
    StartFixture f;
    CScreenSize::Set(QSize(1024, 600));
    // No software settings; a second test's settings file and an older test
    // file whose header names eight channels, Bluetooth and the second kind.
    CZEVExp second(1);
    QCOMPARE(second.SaveINIFile(), 1);
    QDir().mkpath(f.Beside(QStringLiteral("ZEV-FILE/P1")));
    QFile old(f.Beside(QStringLiteral("ZEV-FILE/P1/Pile1.org")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    QByteArray header("VKTBT8CD");
    header.append(QByteArray(40 - header.size(), '\0'));
    old.write(header);
    old.close();

    CModalAnswerer answers;
    CDlgZEV dlg;
    QCOMPARE(gSoftwareType, 1);
    QCOMPARE(gGPRSType, 0);
    QCOMPARE(gGPRSHead, 1);
    QVERIFY2(dlg.m_strVer.startsWith(QStringLiteral("Brevanto VKT-DW5(D)")), qPrintable(dlg.m_strVer));
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lbShow"))->text(), dlg.m_strVer);
    // Without the FPGA device the hardware version is "XXXXX".
    QVERIFY2(dlg.m_strVer.contains(QStringLiteral("VXXXXX")), qPrintable(dlg.m_strVer));
}

void tst_StartScreen::shownAgain_coversTheScreenWithItsKeys()
{
    // Shown again (after a main window that a recovered test opened), the
    // start screen covers the screen with its four keys, whatever size a
    // window system that ignores the full-screen request left it at.
    StartFixture f;
    CModalAnswerer answers;
    CDlgZEV dlg;
    CScreenSize::Set(QSize(800, 600));
    dlg.setWindowState(Qt::WindowNoState);
    dlg.resize(1223, 450);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QCOMPARE(dlg.geometry(), QRect(0, 0, 800, 600));
    for (const char* key : {"btnSample", "btnSystem", "btnFile", "btnBiaoDing"}) {
        const QWidget* w = dlg.findChild<QWidget*>(QLatin1String(key));
        QVERIFY2(dlg.rect().contains(QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size())), key);
    }
    dlg.hide();
    CScreenSize::Set(QSize());
}

void tst_StartScreen::clockRule_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("2012-12-31") << QDate(2012, 12, 31) << false;
    QTest::newRow("2013-01-01") << QDate(2013, 1, 1) << true;
    QTest::newRow("2000") << QDate(2000, 6, 1) << false;
    QTest::newRow("1999") << QDate(1999, 6, 1) << false;
    QTest::newRow("2024") << QDate(2024, 3, 1) << true;
}

void tst_StartScreen::clockRule()
{
    QFETCH(QDate, date);
    QTEST(CStartRules::ClockAllowsAcquisition(QDateTime(date, QTime(12, 0))), "allowed");
}

void tst_StartScreen::acquisition_clockAndInstallationChecks_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("gprsHead");
    QTest::addColumn<QString>("notice");
    QTest::newRow("clock 2012-12-31 refused")
        << QDate(2012, 12, 31) << 0 << 0
        << QStringLiteral("检测到本机系统时间不对，请先在“系统设置”界面里设置好系统时间!");
    QTest::newRow("clock 2013-01-01 opens the main window") << QDate(2013, 1, 1) << 0 << 0 << QString();
    QTest::newRow("no upload method")
        << QDate(2024, 3, 1) << -1 << 0 << QStringLiteral("在系统设置界面请选择一个上传方式!");
    QTest::newRow("no project type") << QDate(2024, 3, 1) << 1 << -1
                                     << QStringLiteral("在系统设置界面请选择一个工程类型!");
}

void tst_StartScreen::acquisition_clockAndInstallationChecks()
{
    QFETCH(QDate, date);
    QFETCH(int, gprsType);
    QFETCH(int, gprsHead);
    QFETCH(QString, notice);
    StartFixture f;
    f.WriteSoftIni(8, 0, gprsType, gprsHead);
    // The program-wide warning player that the main window starts outlives
    // this function, and may still be inside a pause on this clock: the clock
    // outlives it too.
    static CManualClock clock;
    clock.SetNow(QDateTime(date, QTime(9, 0)));
    CClock::Set(&clock);
    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    {
        CDlgZEV dlg;
        QCOMPARE(CScreenLauncher::Opened().nMainWindow, 0);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnSample")), Qt::LeftButton);
    }
    CClock::Set(nullptr);
    if (notice.isEmpty()) {
        QStringList classes;
        for (const CModalRecord& r : answers.Seen())
            classes << r.strClass;
        QVERIFY2(classes.contains(QStringLiteral("CDlgMain")), qPrintable(classes.join(' ')));
        QCOMPARE(CScreenLauncher::Opened().nMainWindow, 1);
        QCOMPARE(CScreenLauncher::Opened().nLastMode, 0);
    } else {
        QCOMPARE(answers.Seen().size(), 1);
        QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgBox"));
        QCOMPARE(answers.Seen()[0].strText, notice);
        QCOMPARE(CScreenLauncher::Opened().nMainWindow, 0);
    }
}

void tst_StartScreen::recoverFile_opensMainWindowAtConstruction()
{
    StartFixture f;
    f.WriteSoftIni(8, 0, 0, 0);
    // A test recorded in slot 0: its file and the recover file that names it.
    CZEVExp* exp = new CZEVExp(0);
    CZEVExp::PutInSlot(0, exp);
    exp->m_SetInit.m_strProject = QStringLiteral("P1");
    exp->m_SetInit.m_strPile = QStringLiteral("7");
    QCOMPARE(exp->SaveFile(false), 0);
    QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
    delete CZEVExp::TakeFromSlot(0);

    CModalAnswerer answers;
    answers.PushAccept();
    // The main window has come and gone by the time the constructor returns,
    // before main shows the start screen.
    CDlgZEV dlg;
    QCOMPARE(CScreenLauncher::Opened().nMainWindow, 1);
    QCOMPARE(CScreenLauncher::Opened().nLastMode, 0);
    // The main window opens on the recover question (answered OK above).
    QVERIFY(answers.Seen().size() >= 2);
    QCOMPARE(answers.Seen()[0].strClass, QStringLiteral("CDlgMsgQuestion"));
    QVERIFY(answers.Seen()[0].strText.contains(QStringLiteral("检测到上次有未完成的试验")));
    QStringList classes;
    for (const CModalRecord& r : answers.Seen())
        classes << r.strClass;
    QVERIFY2(classes.contains(QStringLiteral("CDlgMain")), qPrintable(classes.join(' ')));
    // Back from the main window, the version line is there.
    QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("lbShow"))->text(), dlg.m_strVer);

    // A recover file whose test file is gone opens nothing.
    QVERIFY(QFile::remove(f.Beside(QStringLiteral("ZEV-FILE/P1/Pile7.org"))));
    CScreenLauncher::ResetCounts();
    CDlgZEV again;
    QCOMPARE(CScreenLauncher::Opened().nMainWindow, 0);
}

void tst_StartScreen::systemSettings_savesTestFileOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_StartScreen::systemSettings_savesTestFileOnlyWhenAccepted()
{
    QFETCH(bool, accept);
    StartFixture f;
    CModalAnswerer answers;
    CDlgZEV dlg;
    QVERIFY(!QFile::exists(f.Beside(QStringLiteral("ZEVSetU0.ini"))));
    QFile::remove(f.Beside(QStringLiteral("ZEVSetU.ini")));
    QFile::remove(f.Beside(QStringLiteral("Software.ini")));
    // The settings page has only its Return key; a page closed any other way
    // (rejected) keeps the per-test file as it was.
    answers.Push([accept](QDialog* d) {
        if (accept)
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        else
            d->reject();
    });
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btnSystem")), Qt::LeftButton);
    QCOMPARE(CScreenLauncher::Opened().nSystemSettings, 1);
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen()[0].nResult, accept ? 1 : 0);
    QCOMPARE(QFile::exists(f.Beside(QStringLiteral("ZEVSetU0.ini"))), accept);
    QVERIFY(QFile::exists(f.Beside(QStringLiteral("ZEVSetU.ini"))));
    QVERIFY(QFile::exists(f.Beside(QStringLiteral("Software.ini"))));
    // The test stays in slot 0 for the main window to replace.
    QVERIFY(pZEVExp[0]);
    QCOMPARE(gCtrlInfo.m_iCurExp, 0);
}

void tst_StartScreen::escape_doesNothing()
{
    StartFixture f;
    CModalAnswerer answers;
    CDlgZEV dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 0);
    QVERIFY(dlg.isVisible());
    QCOMPARE(answers.Seen().size(), 0);
}

void tst_StartScreen::pictures_chineseAndEnglish()
{
    StartFixture f;
    f.WriteSoftIni(8, 0, 0, 0);
    CScreenSize::Set(QSize(800, 480));
    gLanguage = 0;
    CAppStart::LoadCatalogue();
    CModalAnswerer answers;
    CDlgZEV dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QPushButton* sample = dlg.findChild<QPushButton*>(QStringLiteral("btnSample"));
    QCOMPARE(sample->text(), QStringLiteral("试验采集"));
    QVERIFY(dlg.grab().save(TestArtifactPath(QStringLiteral("CDlgZEV_zh.png"))));

    // The language switch: the marker file, the catalogue and the texts.
    dlg.on_btnLanguage_clicked();
    QCOMPARE(gLanguage, 1);
    QVERIFY(QFile::exists(f.Beside(QStringLiteral("EN.lan"))));
    QCOMPARE(sample->text(), QStringLiteral("Acquisition"));
    QVERIFY2(dlg.m_strVer.contains(QStringLiteral("Hardware version")), qPrintable(dlg.m_strVer));
    QVERIFY(dlg.grab().save(TestArtifactPath(QStringLiteral("CDlgZEV_en.png"))));

    dlg.on_btnLanguage_clicked();
    QCOMPARE(gLanguage, 0);
    QVERIFY(!QFile::exists(f.Beside(QStringLiteral("EN.lan"))));
    QCOMPARE(sample->text(), QStringLiteral("试验采集"));
    QVERIFY(dlg.m_strVer.contains(QStringLiteral("硬件版本")));
}

QTEST_MAIN(tst_StartScreen)
#include "tst_startscreen.moc"
