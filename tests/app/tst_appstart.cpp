// The program's start-up steps: its own option, the window-server option of
// the instrument's start script, the language from the marker file, and the
// demo's path root with its simulated tools.
#include "CAppStart.h"
#include "CCommandRunner.h"
#include "CDemoRunner.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPaths.h"
#include "TestRoot.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QTranslator>
#include <QtTest>

class tst_AppStart : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void programArguments_dropNameAndWindowServerOption();
    void language_fromMarkerFile_data();
    void language_fromMarkerFile();
    void environment_demoRoot_movesPathsAndSimulatesTools();
    void toolkit_drawsOnePointPerPixel_unlessTheUserChose();
};

// PrepareToolkit() fills in QT_FONT_DPI just where the environment has none: unset it becomes 72,
// while a value of 96 set beforehand stays 96. At 72 dots per inch one point is one pixel, which
// is why the 22-point font at the end must measure 22 pixels.
void tst_AppStart::toolkit_drawsOnePointPerPixel_unlessTheUserChose()
{
    const QByteArray before = qgetenv("QT_FONT_DPI");
    qunsetenv("QT_FONT_DPI");
    CAppStart::PrepareToolkit();
    QCOMPARE(qgetenv("QT_FONT_DPI"), QByteArray("72"));
    qputenv("QT_FONT_DPI", QByteArray("96"));
    CAppStart::PrepareToolkit();
    QCOMPARE(qgetenv("QT_FONT_DPI"), QByteArray("96"));
    qputenv("QT_FONT_DPI", before);
    // The test's own application was made at one point per pixel too.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("yaheikr"), 22)).pixelSize(), 22);
}

// The rows pin down how the option is matched. Surrounding blanks are ignored, the whole argument
// must be equal (-1 and -100 fail), and it must come first once the program name and -qws are
// gone: "-qws, -10" passes, "-2, -10" does not.
void tst_AppStart::options_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<bool>("written");
    const QString exe = QStringLiteral("/opt/ZEV");
    QTest::newRow("-10") << QStringList{exe, QStringLiteral("-10")} << true;
    QTest::newRow("blanks around -10") << QStringList{exe, QStringLiteral(" -10 ")} << true;
    QTest::newRow("-qws before -10") << QStringList{exe, QStringLiteral("-qws"), QStringLiteral(" -10 ")}
                                     << true;
    QTest::newRow("-qws after -10") << QStringList{exe, QStringLiteral("-10"), QStringLiteral("-qws")}
                                    << true;
    QTest::newRow("-qws alone") << QStringList{exe, QStringLiteral("-qws")} << false;
    QTest::newRow("-1") << QStringList{exe, QStringLiteral("-1")} << false;
    QTest::newRow("-100") << QStringList{exe, QStringLiteral("-100")} << false;
    QTest::newRow("-10 not first") << QStringList{exe, QStringLiteral("-2"), QStringLiteral("-10")} << false;
    QTest::newRow("none") << QStringList{exe} << false;
}

// HandleOptions() returns true exactly when it has written opt/DWVAR.ini, so both are held against
// the same column. The root is made anew for each row; a file left by an earlier row would break
// the rows that expect none.
void tst_AppStart::options()
{
    QFETCH(QStringList, argv);
    QFETCH(bool, written);
    TestRoot root;
    const QString var = root.Root() + QStringLiteral("/opt/DWVAR.ini");
    QCOMPARE(CAppStart::HandleOptions(CAppStart::ProgramArguments(argv)), written);
    QCOMPARE(QFile::exists(var), written);
    if (!written)
        return;
    // Model, software version and hardware date, as the document holds them.
    QFile file(var);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    // The stream version fixes how a QString is laid out in the file, so it has to agree with the
    // one the writer used.
    in.setVersion(7);
    QString model, soft, hard;
    in >> model >> soft >> hard;
    // Reading past the end yields empty strings and no error of its own, so the status is checked
    // before the texts are compared.
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(model, gCtrlInfo.m_strModel);
    QCOMPARE(soft, gCtrlInfo.m_strSoftVer);
    QCOMPARE(hard, gCtrlInfo.m_strHardVer);
}

// The name goes by position and -qws by value, at both places where it occurs: four entries shrink
// to the single "a".
void tst_AppStart::programArguments_dropNameAndWindowServerOption()
{
    const QStringList args = CAppStart::ProgramArguments(
        {QStringLiteral("ZEV"), QStringLiteral("-qws"), QStringLiteral("a"), QStringLiteral("-qws")});
    QCOMPARE(args, QStringList{QStringLiteral("a")});
}

void tst_AppStart::language_fromMarkerFile_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("EN.lan selects English") << true << 1 << QStringLiteral("Acquisition");
    QTest::newRow("no marker, Chinese") << false << 0 << QStringLiteral("试验采集");
}

void tst_AppStart::language_fromMarkerFile()
{
    QFETCH(bool, marker);
    QFETCH(QString, text);
    TestRoot root;
    if (marker) {
        QFile file(root.AppDir() + QStringLiteral("/EN.lan"));
        // Opening for writing creates the file and nothing is put in it, so its mere presence has
        // to select English.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The row without a marker begins with 1 here, because the row before it ended with 0; the
    // expected 0 must therefore come from SelectLanguage().
    gLanguage = 1 - gLanguage;
    QTEST(CAppStart::SelectLanguage(), "language");
    QTEST(gLanguage, "language");
    QVERIFY(CAppStart::LoadCatalogue());
    QVERIFY(gTor);
    // The source texts are Chinese, so the Chinese row expects the key itself back.
    QCOMPARE(QCoreApplication::translate("CDlgZEV", "试验采集"), text);
    gLanguage = 0;
}

// Runs ApplyEnvironment() twice. Without ZEV_ROOT the runner and the path root must stay as they
// were; with it the root moves to the demo folder and a CDemoRunner takes over, which answers
// hwclock with 0 and logs it in the folder above the demo's root.
void tst_AppStart::environment_demoRoot_movesPathsAndSimulatesTools()
{
    TestRoot root;
    const QString demo = root.Root() + QStringLiteral("/demo/root");
    QVERIFY(QDir().mkpath(demo));
    CCommandRunner* const before = CCommandRunner::Get();
    qunsetenv("ZEV_ROOT");
    CAppStart::ApplyEnvironment();
    QCOMPARE(CCommandRunner::Get(), before);
    QCOMPARE(CPaths::Root(), root.Root());

    qputenv("ZEV_ROOT", QFile::encodeName(demo));
    CAppStart::ApplyEnvironment();
    QCOMPARE(CPaths::Root(), demo);
    QVERIFY(dynamic_cast<CDemoRunner*>(CCommandRunner::Get()));
    QCOMPARE(CCommandRunner::Get()->Exec(QStringLiteral("hwclock"), {QStringLiteral("--systohc")}), 0);
    QVERIFY(QFile::exists(root.Root() + QStringLiteral("/demo/commands.log")));
    // The runner and the variable belong to the whole process and the next test function runs in
    // it too, so both are cleared.
    CCommandRunner::Set(nullptr);
    qunsetenv("ZEV_ROOT");
}

QTEST_MAIN(tst_AppStart)
#include "tst_appstart.moc"
