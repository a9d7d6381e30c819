/*
 * Checks CDoc, which holds the program's settings, fonts, version text, data folder and info
 * lines, against a temporary root. Each test starts from reset globals and a new TestRoot, because
 * CDoc reads the globals and creates its data folder under the root as soon as it is built. Where
 * a test object is needed, it is put both in m_tests, which owns it, and in the global pZEVExp,
 * where CDoc looks for it. cleanup() empties those slots before it frees the objects and the root.
 * The global gCtrlInfo is built before any of this, so its folder lies beside the executable.
 */
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTextCodec>
#include <QtTest>

#include <memory>

namespace {

// Called before and after each test, so values set for one data row do not reach the next.
// DETAILCOLS is not covered: a test that changes it has to put it back itself.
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
    gLanguage = 0;
}

// The parent folder must exist. A failed QVERIFY returns from this helper only: the test is marked
// as failed, but the caller goes on.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestDoc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void globalDocument_builtBeforeMain_besideExecutableWithoutColumns();
    void construct_underTestRoot_createsOnlyItsDataFolder();
    void construct_defaults_data();
    void construct_defaults();
    void setDefault_restoresDefaultsButKeepsLightAndVersions();
    void setDefault_columnsFollowDetailCols();
    void setDefault_resetsEveryPresentTest();

    void setFont_sizesByLanguageAndLayout_data();
    void setFont_sizesByLanguageAndLayout();
    void setFont_yaheikr_standsInForInstalledChineseFont();

    void getSoftVer_variants_data();
    void getSoftVer_variants();

    void getDataPath_names_data();
    void getDataPath_names();
    void getDataPath_unsafeProjectName_staysInDataFolder_data();
    void getDataPath_unsafeProjectName_staysInDataFolder();
    void getDataPath_emptyNameWithoutTest_createsNoProject();

    void deleteDirectory_removesTreeAndFiles();
    void deleteDirectory_symlink_removesLinkOnly();
    void checkFileExist();
    void otherSpellings_shareTheFields();

    void testCounts_occupiedSlots_data();
    void testCounts_occupiedSlots();
    void infoLines_initialAndForTest();
    void infoLines_emptySlot_unchanged();
    void infoLines_kindOutsideCatalogue_givesEmptyLines();

private:
    std::unique_ptr<TestRoot> m_root;
    // Owns the test objects. pZEVExp holds the same pointers at the same index without owning
    // them, so an object must be entered in both.
    CZEVExp* m_tests[3] = {nullptr, nullptr, nullptr};
};

void TestDoc::init()
{
    resetGlobals();
    // The root has to stand before a test builds its CDoc, whose constructor already creates the
    // data folder. Building the new TestRoot comes after the globals are back at their starting
    // values.
    m_root.reset(new TestRoot);
}

void TestDoc::cleanup()
{
    for (int i = 0; i < 3; ++i) {
        // The global slot is emptied before the object is deleted, so nothing can reach a freed
        // test through it. Unused slots hold null, for which delete does nothing.
        pZEVExp[i] = nullptr;
        delete m_tests[i];
        m_tests[i] = nullptr;
    }
    m_root.reset();
    resetGlobals();
}

void TestDoc::globalDocument_builtBeforeMain_besideExecutableWithoutColumns()
{
    // Built by the static initialiser, before the application object and
    // before DETAILCOLS got its value.
    const QString exeDir = QCoreApplication::applicationDirPath();
    // gCtrlInfo was built before a TestRoot existed, so its path starts at the executable's folder
    // and not at the root of this test.
    QCOMPARE(gCtrlInfo.m_strDataPath, exeDir + QStringLiteral("/ZEV-FILE"));
    QVERIFY(QFileInfo(gCtrlInfo.m_strDataPath).isDir());
    // An executable folder that was still unknown at that early moment would have been empty and
    // given this path at the top of the file system.
    QVERIFY(gCtrlInfo.m_strDataPath != QStringLiteral("/ZEV-FILE"));
    QCOMPARE(DETAILCOLS, 23);
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i) {
        // With no columns at that time there was nothing to switch on or number. A CDoc built
        // later has column 22 shown, with order 23.
        QCOMPARE(gCtrlInfo.m_bColShow[i], false);
        QCOMPARE(gCtrlInfo.m_nColOrder[i], 0);
    }
    QCOMPARE(gCtrlInfo.m_vecExp.size(), 11);
    // Qt serves GB2312 through its superset codec.
    QCOMPARE(QTextCodec::codecForLocale(), QTextCodec::codecForName("GB2312"));
}

void TestDoc::construct_underTestRoot_createsOnlyItsDataFolder()
{
    const QStringList before = m_root->Listing();
    QCOMPARE(before, QStringList{QStringLiteral("opt")});
    // The machine may have such a folder already, so its state before and after is compared
    // instead of demanding that it is absent.
    const bool atFsRootBefore = QFileInfo::exists(QStringLiteral("/ZEV-FILE"));
    const QString besideExe = QCoreApplication::applicationDirPath() + QStringLiteral("/ZEV-FILE");
    // This folder exists already because of gCtrlInfo. Its modification time would change if the
    // new document created an entry in it.
    const QDateTime besideExeTime = QFileInfo(besideExe).lastModified();
    std::unique_ptr<CDoc> doc(new CDoc);
    QCOMPARE(doc->m_strDataPath, m_root->AppDir() + QStringLiteral("/ZEV-FILE"));
    QCOMPARE(m_root->Listing(), (QStringList{QStringLiteral("opt"), QStringLiteral("opt/ZEV-FILE")}));
    QCOMPARE(QFileInfo::exists(QStringLiteral("/ZEV-FILE")), atFsRootBefore);
    QCOMPARE(QFileInfo(besideExe).lastModified(), besideExeTime);
}

void TestDoc::construct_defaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    // The data function runs before init(), so m_root is not there yet and the document needs a
    // root of its own. The rows keep copies of the values, so both objects may be gone when the
    // rows are tested.
    TestRoot root;
    CDoc d;
    // The field's name serves as the row's tag too, so a failure tells which field is wrong.
    auto row = [](const char* name, const QVariant& a, const QVariant& e) {
        QTest::newRow(name) << QString::fromLatin1(name) << a << e;
    };
    // The fields read with load() are atomics, which cannot be copied into a QVariant themselves.
    row("m_nCurExp", d.m_nCurExp.load(), 0);
    row("m_vecNodeID", d.m_vecNodeID.size(), 0);
    row("m_strDataFolder", d.m_strDataFolder, "ZEV-FILE");
    row("m_strFileExt", d.m_strFileExt, ".org");
    row("m_strSpare", d.m_strSpare, "");
    row("m_strPublicIni", d.m_strPublicIni, "ZEVSetU.ini");
    row("m_strSensorFolder", d.m_strSensorFolder, "SensorPara");
    row("m_strQianFolder", d.m_strQianFolder, "QianPara");
    row("m_strBiaoDingFolder", d.m_strBiaoDingFolder, "BiaoDingPara");
    row("m_nSendMode", d.m_nSendMode, 0);
    row("m_nConnState", d.m_nConnState.load(), -1);
    row("m_nPairState", d.m_nPairState.load(), -1);
    row("m_nLinkState", d.m_nLinkState.load(), -1);
    row("m_nGpsState", d.m_nGpsState.load(), -1);
    row("m_nCardState", d.m_nCardState.load(), -1);
    row("m_nAssistState", d.m_nAssistState, 0);
    row("m_nAssistRun", d.m_nAssistRun, 0);
    row("m_upLoadPara.m_nTaskNo", d.m_upLoadPara.m_nTaskNo, 0);
    row("m_upLoadPara.m_nPort", d.m_upLoadPara.m_nPort, 0);
    row("m_upLoadPara.m_strPeer", d.m_upLoadPara.m_strPeer, "");
    row("m_bWifiJoined", d.m_bWifiJoined, false);
    row("m_bPhoneLinked", d.m_bPhoneLinked, false);
    row("m_bPhotoMode", d.m_bPhotoMode, false);
    row("m_bFinishUpload", d.m_bFinishUpload, false);
    // Only the fact that an address is set is tested, not which one: isEmpty() must give false.
    row("m_strServerIP not empty", d.m_strServerIP.isEmpty(), false);
    row("m_strServerPort", d.m_strServerPort, "5005");
    row("m_bShowPile", d.m_bShowPile, true);
    row("m_bShowID", d.m_bShowID, true);
    row("m_bShowExp", d.m_bShowExp, true);
    row("m_bShowWarn", d.m_bShowWarn, true);
    row("m_bShowGPRS", d.m_bShowGPRS, false);
    row("m_bShowKongZai", d.m_bShowKongZai, true);
    row("m_bShowHeZai", d.m_bShowHeZai, true);
    row("m_bShowYouYa", d.m_bShowYouYa, true);
    row("m_nLight", d.m_nLight, 9);
    row("m_pSock", d.m_pSock == nullptr, true);
    row("m_strModel", d.m_strModel, "ZU5V");
    row("m_strSoftVer", d.m_strSoftVer, "2.2.81101-SB");
    row("m_strHardVer", d.m_strHardVer, "1.0");
    row("m_strIniVer", d.m_strIniVer, "1.1.1");
    row("m_vecRecover", d.m_vecRecover.size(), 0);
    row("m_fLongitude", d.m_fLongitude, 0.0f);
    row("m_fLatitude", d.m_fLatitude, 0.0f);
    row("m_nLayout0", d.m_nLayout0, 30);
    row("m_nLayout1", d.m_nLayout1, 50);
    row("m_nLayout2", d.m_nLayout2, 70);
    row("m_nLayout3", d.m_nLayout3, 30);
    row("m_nLayout4", d.m_nLayout4, 60);
    row("m_nLayout5", d.m_nLayout5, 70);
    row("m_vecInfo", d.m_vecInfo.size(), 0);
    row("m_nInfoIndex", d.m_nInfoIndex, 0);
    row("m_bBigLayout", d.m_bBigLayout, 0);
    row("m_nShowType", d.m_nShowType, 0);
    // The last of the 23 columns. Orders count from 1 while the index counts from 0, so index 22
    // has order 23.
    row("m_bColShow[22] (DETAILCOLS 23)", d.m_bColShow[22], true);
    row("m_nColOrder[22]", d.m_nColOrder[22], 23);
    row("m_bShowLog", d.m_bShowLog, false);
    row("m_bShowBattery", d.m_bShowBattery, true);
    row("m_bReturnToStart", d.m_bReturnToStart, true);
    row("m_nSensorNum", d.m_nSensorNum, 8);
    row("m_bSensing", d.m_bSensing, false);
    row("m_bFirstLink", d.m_bFirstLink, true);
    row("m_bUpDlg", d.m_bUpDlg, false);
    row("m_bAllowShown", d.m_bAllowShown, false);
    row("m_bComFlag", d.m_bComFlag, false);
    row("m_bBiaoDing", d.m_bBiaoDing, false);
    row("m_nBDChannel", d.m_nBDChannel, 0);
    row("m_nBDKind", d.m_nBDKind, 0);
    row("m_bAutoRecover", d.m_bAutoRecover.load(), false);
    row("m_bPrint", d.m_bPrint, false);
    row("m_strDebugFolder", d.m_strDebugFolder, "[VKT-BREVANTO]");
    row("m_vecExp", d.m_vecExp.size(), 11);
}

void TestDoc::construct_defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    // Comparing as text lets a size of 11 match whatever its integer type is. A bool still cannot
    // pass for a number, because it becomes "true" or "false" and not "1" or "0".
    QCOMPARE(actual.toString(), expected.toString());
}

void TestDoc::setDefault_restoresDefaultsButKeepsLightAndVersions()
{
    CDoc d;
    // The fields checked below first get values other than their defaults. Otherwise a field that
    // SetDefault() leaves alone would look the same as one it resets.
    d.m_nLight = 3;
    d.m_strHardVer = QStringLiteral("20170101");
    d.m_nSendMode = 2;
    d.m_nLinkState = 1;
    d.m_strServerIP = QStringLiteral("10.0.0.1");
    d.m_strServerPort = QStringLiteral("1");
    d.m_bShowGPRS = true;
    d.m_bShowPile = false;
    d.m_fLatitude = 22.5f;
    d.m_nInfoIndex = 4;
    d.m_bAutoRecover = true;
    d.m_nLayout1 = 99;
    d.m_vecInfo << QStringLiteral("keep");
    CRecoverFile r;
    r.m_strPath = QStringLiteral("/x");
    d.m_vecRecover << r;
    const int jia[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    // Stores a custom entry whose times are all 7, to see below whether SetDefault() keeps it.
    d.WriteCustomGuiFan(0, 0, jia, jia, 1.0f, 1, 1, 1, 1, 1);
    // The data folder is removed so that its presence at the end proves that SetDefault() creates
    // it again.
    QDir(d.m_strDataPath).removeRecursively();

    d.SetDefault();
    // A new document has light 9 and hardware version "1.0", so these two values were kept and not
    // set again.
    QCOMPARE(d.m_nLight, 3);
    QCOMPARE(d.m_strHardVer, QStringLiteral("20170101"));
    QCOMPARE(d.m_nSendMode, 0);
    QCOMPARE(d.m_nLinkState, -1);
    QCOMPARE(d.m_strServerPort, QStringLiteral("5005"));
    QVERIFY(d.m_strServerIP != QStringLiteral("10.0.0.1"));
    QCOMPARE(d.m_bShowGPRS, false);
    QCOMPARE(d.m_bShowPile, true);
    QCOMPARE(d.m_fLatitude, 0.0f);
    QCOMPARE(d.m_nInfoIndex, 0);
    QCOMPARE(d.m_bAutoRecover, false);
    QCOMPARE(d.m_nLayout1, 50);
    // The lists are left alone as well: the info line, the recover entry and the custom entry with
    // its 7 all survive.
    QCOMPARE(d.m_vecInfo, QVector<QString>{QStringLiteral("keep")});
    QCOMPARE(d.m_vecRecover.size(), 1);
    QCOMPARE(d.m_vecExp[0].m_vecGuiFan.last().m_Item[0].m_nJiaZaiTime[0], 7);
    QVERIFY(QFileInfo(d.m_strDataPath).isDir());
}

void TestDoc::setDefault_columnsFollowDetailCols()
{
    const int old = DETAILCOLS;
    CDoc d;
    // 19 columns: indices 0 to 18 must be shown with orders 1 to 19, and the rest must stay as
    // they are.
    DETAILCOLS = 4 + 15;
    // All columns are cleared first, so those beyond the count keep false and 0 only if
    // SetDefault() does not touch them.
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i) {
        d.m_bColShow[i] = false;
        d.m_nColOrder[i] = 0;
    }
    d.SetDefault();
    for (int i = 0; i < ZEV_MAX_DETAILCOLS; ++i) {
        QCOMPARE(d.m_bColShow[i], i < 19);
        QCOMPARE(d.m_nColOrder[i], i < 19 ? i + 1 : 0);
    }
    // More columns than the options hold never writes past them.
    DETAILCOLS = 40;
    d.SetDefault();
    QCOMPARE(d.m_nColOrder[22], 23);
    // Later tests count on the old value, and resetGlobals() does not restore it.
    DETAILCOLS = old;
}

void TestDoc::setDefault_resetsEveryPresentTest()
{
    CDoc d;
    // Slots 0 and 2 are filled and slot 1 stays null, so SetDefault() has to step over a gap and
    // not stop at it.
    m_tests[0] = new CZEVExp(0);
    m_tests[2] = new CZEVExp(2);
    pZEVExp[0] = m_tests[0];
    pZEVExp[2] = m_tests[2];
    // The expected text is read from a new test object, so this test does not depend on its
    // wording.
    const QString fresh = m_tests[0]->m_strExpState;
    m_tests[0]->m_strExpState = QStringLiteral("changed");
    m_tests[2]->m_strExpState = QStringLiteral("changed");
    d.SetDefault();
    QCOMPARE(m_tests[0]->m_strExpState, fresh);
    QCOMPARE(m_tests[2]->m_strExpState, fresh);
}

void TestDoc::setFont_sizesByLanguageAndLayout_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("bigLayout");
    QTest::addColumn<QList<int>>("sizes");
    // In English the layout makes no difference. In Chinese the big layout changes three fonts
    // only: the second and third go from 22 to 26 points and the fourth from 15 to 16.
    QTest::newRow("english") << 1 << 0 << QList<int>{15, 17, 17, 15, 16, 13, 12};
    QTest::newRow("english, big layout") << 1 << 1 << QList<int>{15, 17, 17, 15, 16, 13, 12};
    QTest::newRow("chinese, big layout") << 0 << 1 << QList<int>{17, 26, 26, 16, 16, 13, 12};
    QTest::newRow("chinese") << 0 << 0 << QList<int>{17, 22, 22, 15, 16, 13, 12};
}

void TestDoc::setFont_sizesByLanguageAndLayout()
{
    QFETCH(int, language);
    QFETCH(int, bigLayout);
    QFETCH(QList<int>, sizes);
    CDoc d;
    // The language and the layout are set after the document is built, so SetFont() has to be
    // called again to take them up.
    gLanguage = language;
    d.m_bBigLayout = bigLayout;
    d.SetFont();
    const QFont* fonts[7] = {&d.m_font1, &d.m_font2, &d.m_font3, &d.m_font4,
                             &d.m_font5, &d.m_font6, &d.m_font7};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(fonts[i]->family(), QStringLiteral("yaheikr"));
        QCOMPARE(fonts[i]->pointSize(), sizes[i]);
        // 50 is the normal weight on Qt 5's scale.
        QCOMPARE(fonts[i]->weight(), 50);
        QCOMPARE(fonts[i]->italic(), false);
    }
}

void TestDoc::setFont_yaheikr_standsInForInstalledChineseFont()
{
    CDoc d;
    d.SetFont();
    // The second call must not add the substitute again, because the list belongs to the whole
    // application and not to one document. The size of 1 below checks this.
    d.SetFont();
    const QStringList subs = QFont::substitutes(QStringLiteral("yaheikr"));
    QCOMPARE(subs.size(), 1);
    // Qt 5 may give substitute names in lower case, so the case is evened out before comparing.
    QCOMPARE(subs[0].toLower(), QStringLiteral("wenquanyi micro hei"));
    // The font the screens get really has the Chinese characters.
    QCOMPARE(QFontInfo(d.m_font1).family(), QStringLiteral("WenQuanYi Micro Hei"));
    // QFont::family() only returns the requested name, so the glyphs themselves are tested here,
    // with sample characters from the program's texts. This needs the substitute font to be
    // installed on the machine.
    const QFontMetrics fm(d.m_font2);
    for (QChar c : QStringLiteral("欢迎使用单桩竖向抗压"))
        QVERIFY(fm.inFont(c));
}

void TestDoc::getSoftVer_variants_data()
{
    QTest::addColumn<int>("sensors");
    QTest::addColumn<int>("softType");
    QTest::addColumn<int>("gprsType");
    QTest::addColumn<int>("gprsHead");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("zhuaBao");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("version");
    // The model depends on the channels and the software type: with 8 channels type 1 gives ZO5Z
    // and types 0 and -1 give ZU5V, while the 4-channel rows give VO5V.
    QTest::newRow("8 channels, three tests") << 8 << 1 << 0 << 0 << false << false << false << "ZO5Z"
                                             << "2.2.81101-SB";
    QTest::newRow("8 channels, one test") << 8 << 0 << 0 << 0 << false << false << false << "ZU5V"
                                          << "2.2.81101-SB";
    QTest::newRow("8 channels, unset") << 8 << -1 << 0 << 0 << false << false << false << "ZU5V"
                                       << "2.2.81101-SB";
    QTest::newRow("4 channels, three tests") << 4 << 1 << 0 << 0 << false << false << false << "VO5V"
                                             << "2.2.81101-SB";
    QTest::newRow("4 channels, railway") << 4 << 2 << 0 << 0 << false << false << false << "VO5V"
                                         << "2.2.81101-SB";
    // After the "S" comes a letter for the GPRS type, 0 B, 1 W, 2 T, and then one for the choice,
    // 1 C, 2 G. Other values in these rows, such as 3 or -1, add no letter. Type 0 with choice 1
    // thus gives "SBC".
    QTest::newRow("bluetooth, choice 1") << 8 << 0 << 0 << 1 << false << false << false << "ZU5V"
                                         << "2.2.81101-SBC";
    QTest::newRow("wifi, choice 2") << 8 << 0 << 1 << 2 << false << false << false << "ZU5V"
                                    << "2.2.81101-SWG";
    QTest::newRow("terminal, choice 3") << 8 << 0 << 2 << 3 << false << false << false << "ZU5V"
                                        << "2.2.81101-ST";
    QTest::newRow("no method, switches") << 8 << 0 << -1 << 0 << true << true << true << "ZU5V"
                                         << "2.2.81101-SQZD";
    QTest::newRow("method 3, choice -1") << 8 << 0 << 3 << -1 << false << false << true << "ZU5V"
                                         << "2.2.81101-SD";
    // The switches follow in a fixed order: Q for gbAllow, Z for gbZhuaBao, D for gbDebug. Type 1,
    // choice 1 and all three switches make "S" + "W" + "C" + "QZD".
    QTest::newRow("all letters") << 8 << 1 << 1 << 1 << true << true << true << "ZO5Z"
                                 << "2.2.81101-SWCQZD";
    QTest::newRow("capture only") << 8 << 1 << 2 << 2 << false << true << false << "ZO5Z"
                                  << "2.2.81101-STGZ";
}

void TestDoc::getSoftVer_variants()
{
    QFETCH(int, sensors);
    QFETCH(int, softType);
    QFETCH(int, gprsType);
    QFETCH(int, gprsHead);
    QFETCH(bool, allow);
    QFETCH(bool, zhuaBao);
    QFETCH(bool, debug);
    QFETCH(QString, model);
    QFETCH(QString, version);
    CDoc d;
    // Both fields get values other than their defaults, so the checks at the end show that
    // GetSoftVer() writes them too.
    d.m_nSendMode = 2;
    d.m_strIniVer = QStringLiteral("0");
    // The globals change only after the constructor has run, so GetSoftVer() must read them afresh
    // and not return the version text from then.
    SENSORNUM = sensors;
    gSoftwareType = softType;
    gGPRSType = gprsType;
    gGPRSHead = gprsHead;
    gbAllow = allow;
    gbZhuaBao = zhuaBao;
    gbDebug = debug;
    QCOMPARE(d.GetSoftVer(), version);
    QCOMPARE(d.m_strSoftVer, version);
    QCOMPARE(d.m_strModel, model);
    QCOMPARE(d.m_nSendMode, 0);
    QCOMPARE(d.m_strIniVer, QStringLiteral("1.1.1"));
    // The print flag follows gbDebug.
    QCOMPARE(d.m_bPrint, debug);
}

void TestDoc::getDataPath_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedTail");
    QTest::addColumn<bool>("projectCreated");
    QTest::addColumn<bool>("otherCreated");
    // A null string and an empty one behave alike: the project's name comes from the test in the
    // slot and its folder is created. Two blanks lead to the same path but create nothing, and
    // neither does a name given by the caller.
    QTest::newRow("empty: the test's project, created") << QString() << "/ZEV-FILE/Brevanto" << true << false;
    QTest::newRow("empty text") << QStringLiteral("") << "/ZEV-FILE/Brevanto" << true << false;
    QTest::newRow("two blanks: the test's project, not created")
        << QStringLiteral("  ") << "/ZEV-FILE/Brevanto" << false << false;
    QTest::newRow("ordinary name: not created") << QStringLiteral("P1") << "/ZEV-FILE/P1" << false << false;
    QTest::newRow("chinese name") << QStringLiteral("工程A") << "/ZEV-FILE/工程A" << false << false;
    // Blanks around a real name are part of the path, so " P1" and "P1" are two different folders.
    QTest::newRow("name kept untrimmed") << QStringLiteral(" P1") << "/ZEV-FILE/ P1" << false << false;
}

void TestDoc::getDataPath_names()
{
    QFETCH(QString, name);
    QFETCH(QString, expectedTail);
    QFETCH(bool, projectCreated);
    CDoc d;
    m_tests[1] = new CZEVExp(1);
    m_tests[1]->m_SetInit.m_strProject = QStringLiteral("Brevanto");
    pZEVExp[1] = m_tests[1];
    // The data folder is removed first, to show that GetDataPath() brings it back for each kind of
    // name, even where the project's folder is not created.
    QDir(d.m_strDataPath).removeRecursively();
    QVERIFY(!QFileInfo::exists(d.m_strDataPath));

    const QString path = d.GetDataPath(1, name);
    QCOMPARE(path, m_root->AppDir() + expectedTail);
    QCOMPARE(d.m_strDataPath, m_root->AppDir() + QStringLiteral("/ZEV-FILE"));
    QVERIFY(QFileInfo(d.m_strDataPath).isDir());
    // The returned path need not exist: a caller that passes a name has to create the folder
    // itself before writing there.
    QCOMPARE(QFileInfo(path).isDir(), projectCreated);
    QStringList expected{QStringLiteral("opt"), QStringLiteral("opt/ZEV-FILE")};
    // Listing() gives paths relative to the root, so "opt" and "/ZEV-FILE/Brevanto" join to
    // "opt/ZEV-FILE/Brevanto".
    if (projectCreated)
        expected << QStringLiteral("opt") + expectedTail;
    // The lists are compared in order, so the expected one has to be sorted.
    expected.sort();
    QCOMPARE(m_root->Listing(), expected);
}

void TestDoc::getDataPath_unsafeProjectName_staysInDataFolder_data()
{
    QTest::addColumn<QString>("project");
    QTest::newRow("parent") << QStringLiteral("..");
    // Appended to the data folder this would climb over "ZEV-FILE" and "opt" and end at "etc"
    // directly under the root, where Listing() would show it if it were created.
    QTest::newRow("separator") << QStringLiteral("../../etc");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
}

void TestDoc::getDataPath_unsafeProjectName_staysInDataFolder()
{
    QFETCH(QString, project);
    CDoc d;
    m_tests[0] = new CZEVExp(0);
    m_tests[0]->m_SetInit.m_strProject = project;
    pZEVExp[0] = m_tests[0];
    // The unsafe name is tried both ways, taken from the test in the slot and passed by the
    // caller. Each time the data folder itself is returned.
    QCOMPARE(d.GetDataPath(0, QString()), d.m_strDataPath);
    QCOMPARE(d.GetDataPath(0, project), d.m_strDataPath);
    QCOMPARE(m_root->Listing(), (QStringList{QStringLiteral("opt"), QStringLiteral("opt/ZEV-FILE")}));
}

void TestDoc::getDataPath_emptyNameWithoutTest_createsNoProject()
{
    CDoc d;
    // Slot 0 is valid but empty, while 7 and -1 lie outside the three slots, so the index has to
    // be checked before pZEVExp is read.
    QCOMPARE(d.GetDataPath(0, QString()), d.m_strDataPath);
    QCOMPARE(d.GetDataPath(7, QString()), d.m_strDataPath);
    QCOMPARE(d.GetDataPath(-1, QStringLiteral("  ")), d.m_strDataPath);
    QCOMPARE(m_root->Listing(), (QStringList{QStringLiteral("opt"), QStringLiteral("opt/ZEV-FILE")}));
}

void TestDoc::deleteDirectory_removesTreeAndFiles()
{
    CDoc d;
    const QString top = m_root->Root() + QStringLiteral("/proj");
    // The tree has nested folders, an empty folder and files on two levels, so removal has to work
    // from the inside out.
    QVERIFY(QDir().mkpath(top + QStringLiteral("/a/b")));
    QVERIFY(QDir().mkpath(top + QStringLiteral("/empty")));
    touch(top + QStringLiteral("/Pile1.org"));
    touch(top + QStringLiteral("/a/b/Pile2.org"));
    const QString single = m_root->Root() + QStringLiteral("/single.org");
    touch(single);

    d.DeleteDirectory(QFileInfo(top));
    QVERIFY(!QFileInfo::exists(top));
    // Despite its name the method takes a single file as well.
    d.DeleteDirectory(QFileInfo(single));
    QVERIFY(!QFileInfo::exists(single));
    // Nothing there: no effect, no failure.
    d.DeleteDirectory(QFileInfo(m_root->Root() + QStringLiteral("/missing")));
    QCOMPARE(m_root->Listing(), (QStringList{QStringLiteral("opt"), QStringLiteral("opt/ZEV-FILE")}));
}

void TestDoc::deleteDirectory_symlink_removesLinkOnly()
{
    CDoc d;
    const QString outside = m_root->Root() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(outside));
    touch(outside + QStringLiteral("/keep.org"));
    const QString proj = d.m_strDataPath + QStringLiteral("/P1");
    QVERIFY(QDir().mkpath(proj));
    // The link lies inside the project but leads to a folder outside it. A removal that followed
    // the link would delete keep.org.
    QVERIFY(QFile::link(outside, proj + QStringLiteral("/link")));

    d.DeleteDirectory(QFileInfo(proj));
    // The project can only disappear if the link in it is removed too.
    QVERIFY(!QFileInfo::exists(proj));
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.org")));
}

void TestDoc::otherSpellings_shareTheFields()
{
    CDoc d;
    // Values are written through one spelling and read through the other, so a separate copy
    // behind either name would fail. The array is tested by one element.
    d.m_iCurExp = 2;
    d.m_iLight = 4;
    d.m_iShowType = 1;
    d.m_iSensorNum = 4;
    d.m_iColOrder[5] = 9;
    d.m_strFirmware = QStringLiteral("20160901");
    d.m_bInBiaoDing = true;
    QCOMPARE(d.m_nCurExp, 2);
    QCOMPARE(d.m_nLight, 4);
    QCOMPARE(d.m_nShowType, 1);
    QCOMPARE(d.m_nSensorNum, 4);
    QCOMPARE(d.m_nColOrder[5], 9);
    QCOMPARE(d.m_strHardVer, QStringLiteral("20160901"));
    QCOMPARE(d.m_bBiaoDing, true);
}

void TestDoc::checkFileExist()
{
    CDoc d;
    // A folder counts as existing just like a file, and an empty path gives false.
    QVERIFY(d.CheckFileExist(d.m_strDataPath));
    touch(m_root->AppDir() + QStringLiteral("/f"));
    QVERIFY(d.CheckFileExist(m_root->AppDir() + QStringLiteral("/f")));
    QVERIFY(!d.CheckFileExist(m_root->AppDir() + QStringLiteral("/g")));
    QVERIFY(!d.CheckFileExist(QString()));
}

void TestDoc::testCounts_occupiedSlots_data()
{
    QTest::addColumn<QList<int>>("occupied");
    QTest::addColumn<QList<int>>("running");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("runCount");
    QTest::newRow("none") << QList<int>{} << QList<int>{} << 0 << 0;
    QTest::newRow("slot 0") << QList<int>{0} << QList<int>{} << 1 << 0;
    // The running slots must be among the occupied ones, because a run state is only set on
    // objects that exist. Here two tests exist and one of them runs, so the counts are 2 and 1.
    QTest::newRow("slots 0 and 2") << QList<int>{0, 2} << QList<int>{2} << 2 << 1;
    QTest::newRow("all, two running") << QList<int>{0, 1, 2} << QList<int>{0, 1} << 3 << 2;
    QTest::newRow("slot 1 running") << QList<int>{1} << QList<int>{1} << 1 << 1;
}

void TestDoc::testCounts_occupiedSlots()
{
    QFETCH(QList<int>, occupied);
    QFETCH(QList<int>, running);
    QFETCH(int, count);
    QFETCH(int, runCount);
    CDoc d;
    // Slots that are not listed stay null, so both counts have to skip empty slots, also the gap
    // at slot 1.
    for (int s : occupied) {
        m_tests[s] = new CZEVExp(s);
        pZEVExp[s] = m_tests[s];
        // Paused tests do not count as running.
        m_tests[s]->m_ThreadStates.m_nRunState = running.contains(s) ? 290 : 291;
    }
    QCOMPARE(d.GetIDNum(), count);
    QCOMPARE(d.GetIDRunNum(), runCount);
}

void TestDoc::infoLines_initialAndForTest()
{
    CDoc d;
    d.InitFullGuiFan();
    d.SetInitBasicInfo();
    // Without a test there are three lines: the greeting and two default texts.
    QCOMPARE(d.m_vecInfo, (QVector<QString>{QStringLiteral("欢迎使用ZEV"), QStringLiteral("Brevanto"),
                                            QStringLiteral("Brevanto")}));
    QCOMPARE(d.m_nInfoIndex, 0);

    m_tests[2] = new CZEVExp(2);
    pZEVExp[2] = m_tests[2];
    m_tests[2]->m_SetInit.m_strProject = QStringLiteral("工程A");
    m_tests[2]->m_SetInit.m_strPile = QStringLiteral("17");
    // Kind and standard are stored as numbers and shown as names: 4 and 2 become the third and
    // fourth of the five lines, between the project and the pile.
    m_tests[2]->m_SetInit.m_nExpType = 4;
    m_tests[2]->m_SetData.m_nGuiFan = 2;
    // A position other than 0 is set so that the check at the end proves that SetCurBasicInfo()
    // goes back to the first line.
    d.m_nInfoIndex = 2;
    d.SetCurBasicInfo(2);
    QCOMPARE(d.m_vecInfo, (QVector<QString>{QStringLiteral("欢迎使用ZEV"), QStringLiteral("工程A"),
                                            QStringLiteral("复合地基"), QStringLiteral("DBJ15-60-2008"),
                                            QStringLiteral("17")}));
    QCOMPARE(d.m_nInfoIndex, 0);
}

void TestDoc::infoLines_emptySlot_unchanged()
{
    CDoc d;
    d.SetInitBasicInfo();
    d.m_nInfoIndex = 1;
    // An empty slot, one below the range and one just above it: each call must leave both the
    // three lines and the position as they were.
    d.SetCurBasicInfo(1);
    d.SetCurBasicInfo(-1);
    d.SetCurBasicInfo(3);
    QCOMPARE(d.m_vecInfo.size(), 3);
    QCOMPARE(d.m_nInfoIndex, 1);
}

void TestDoc::infoLines_kindOutsideCatalogue_givesEmptyLines()
{
    CDoc d;
    m_tests[0] = new CZEVExp(0);
    pZEVExp[0] = m_tests[0];
    // The catalogue has 11 kinds, numbered 0 to 10, so 11 is the first number outside it.
    m_tests[0]->m_SetInit.m_nExpType = 11;
    m_tests[0]->m_SetData.m_nGuiFan = 99;
    d.SetCurBasicInfo(0);
    // There are still five lines, with empty text for the unknown names, so the other lines keep
    // their positions.
    QCOMPARE(d.m_vecInfo.size(), 5);
    QCOMPARE(d.m_vecInfo[2], QString());
    QCOMPARE(d.m_vecInfo[3], QString());
    // The kind is valid now but the standard is not, so only the standard's line stays empty.
    m_tests[0]->m_SetInit.m_nExpType = 0;
    d.SetCurBasicInfo(0);
    QCOMPARE(d.m_vecInfo[2], QStringLiteral("单桩竖向抗压"));
    QCOMPARE(d.m_vecInfo[3], QString());
}

// A GUI application: the font test asks the font database.
QTEST_MAIN(TestDoc)
#include "tst_doc.moc"
