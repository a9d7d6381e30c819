// Every form of the program at every screen size the start screen supports, in
// Chinese and in English, with the longest texts its run-time labels take:
// no text is cut, no widget runs into a sibling, and every window and its keys
// lie on the screen (the rule is in TextFits.h; a small form with a text too
// long for its key shows that the rule fails).
#include "TextFits.h"

#include "BluetoothConfigDlg.h"
#include "CChooseUpload.h"
#include "CDlgAllow.h"
#include "CDlgAutoCheck.h"
#include "CDlgBD.h"
#include "CDlgBeep.h"
#include "CDlgBiaoDing.h"
#include "CDlgColorMsg.h"
#include "CDlgConnect.h"
#include "CDlgConversion.h"
#include "CDlgConversionYaLi.h"
#include "CDlgDataUp.h"
#include "CDlgDataUpBT.h"
#include "CDlgDataUpBT1.h"
#include "CDlgEnterXieZai.h"
#include "CDlgExportFile.h"
#include "CDlgFile.h"
#include "CDlgFileOpt.h"
#include "CDlgID.h"
#include "CDlgInstType.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgLinkPsd.h"
#include "CDlgMain.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgPegSet.h"
#include "CDlgProcess.h"
#include "CDlgProgress.h"
#include "CDlgPumpStates.h"
#include "CDlgSelPageKey.h"
#include "CDlgSense.h"
#include "CDlgSensorChoose.h"
#include "CDlgSensorFiles.h"
#include "CDlgSensorOpt.h"
#include "CDlgSensorPara.h"
#include "CDlgSet.h"
#include "CDlgSetBasic.h"
#include "CDlgSetBD.h"
#include "CDlgSetData.h"
#include "CDlgSetDisplay.h"
#include "CDlgSetGPRS.h"
#include "CDlgSetGPRSBT.h"
#include "CDlgSetGPRSBT1.h"
#include "CDlgSetID.h"
#include "CDlgSetSensor.h"
#include "CDlgSetSystem.h"
#include "CDlgShowStates.h"
#include "CDlgShowStatesSet.h"
#include "CDlgStartExpType.h"
#include "CDlgSYNC.h"
#include "CDlgYaLi.h"
#include "CDlgYuYa.h"
#include "CDlgZEV.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "InspectionDlg.h"
#include "QDlgSetWifi.h"
#include "QDlgSetWifi2.h"
#include "TestRoot.h"
#include "TimeDateDlg.h"
#include "TSAdressDlg.h"
#include "TSAdressSelDlg.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Build = std::function<QDialog*()>;

struct Form
{
    const char* name;
    Build build;
};

QString Longest(const QFont& font, const QStringList& texts)
{
    const QFontMetrics fm(font);
    QString best;
    for (const QString& t : texts)
        if (fm.horizontalAdvance(t) > fm.horizontalAdvance(best))
            best = t;
    return best;
}

// The main window's labels with their longest run-time texts: the state
// texts on the information label, the warning texts on the shared warning
// label.
void FillMain(CDlgMain* w)
{
    QLabel* info = w->findChild<QLabel*>(QStringLiteral("lbExpInfo"));
    QStringList states;
    for (const QString& s : w->m_strExpState)
        states << s;
    info->setText(Longest(info->font(), states));
    QLabel* warn = w->findChild<QLabel*>(QStringLiteral("lbWarn4"));
    warn->setText(
        Longest(warn->font(), {QObject::tr("通讯出错"), QObject::tr("压力超值"), QObject::tr(" 调 表 "),
                               QObject::tr("GPRS出错"), QObject::tr("GPS出错")}));
}

const QList<Form>& Forms()
{
    static const QList<Form> forms = {
        // The start screen is built before any test exists: its document
        // lets go of the slots without deleting what is in them.
        {"CDlgZEV",
         [] {
             delete CZEVExp::TakeFromSlot(0);
             return new CDlgZEV;
         }},
        {"CDlgMain acquisition",
         [] {
             auto* w = new CDlgMain(CDlgMain::MODE_ACQUISITION);
             w->m_pTimer->stop();
             FillMain(w);
             return w;
         }},
        {"CDlgMain viewing",
         [] {
             auto* w = new CDlgMain(CDlgMain::MODE_VIEWING);
             w->m_pTimer->stop();
             return w;
         }},
        {"CDlgEnterXieZai", [] { return new CDlgEnterXieZai; }},
        {"CDlgPumpStates", [] { return new CDlgPumpStates(true); }},
        {"CDlgShowStates", [] { return new CDlgShowStates; }},
        {"CDlgShowStatesSet", [] { return new CDlgShowStatesSet; }},
        {"CDlgStartExpType", [] { return new CDlgStartExpType(0, 0); }},
        {"CDlgYuYa", [] { return new CDlgYuYa(0); }},
        {"CChooseUpload", [] { return new CChooseUpload; }},
        {"CDlgDataUpBT", [] { return new CDlgDataUpBT(0, 0); }},
        {"CDlgDataUpBT1", [] { return new CDlgDataUpBT1(0, 0); }},
        {"CDlgSetGPRSBT", [] { return new CDlgSetGPRSBT(0); }},
        {"CDlgSetGPRSBT1", [] { return new CDlgSetGPRSBT1(0); }},
        {"InspectionDlg", [] { return new InspectionDlg(true); }},
        {"CDlgBD", [] { return new CDlgBD(0); }},
        {"CDlgBiaoDing", [] { return new CDlgBiaoDing; }},
        {"CDlgConversion", [] { return new CDlgConversion(0, 0); }},
        {"CDlgConversionYaLi", [] { return new CDlgConversionYaLi(0, 0); }},
        {"CDlgSetBD", [] { return new CDlgSetBD(0); }},
        {"CDlgYaLi", [] { return new CDlgYaLi; }},
        {"CDlgExportFile", [] { return new CDlgExportFile(0); }},
        {"CDlgFile", [] { return new CDlgFile; }},
        {"CDlgFileOpt", [] { return new CDlgFileOpt; }},
        {"CDlgProgress", [] { return new CDlgProgress; }},
        {"CDlgConnect", [] { return new CDlgConnect; }},
        {"CDlgID", [] { return new CDlgID; }},
        {"CDlgSetID", [] { return new CDlgSetID; }},
        {"BluetoothConfigDlg", [] { return new BluetoothConfigDlg; }},
        {"CDlgLinkPsd", [] { return new CDlgLinkPsd(QString(), QStringLiteral("VKT-5G"), 32); }},
        {"QDlgSetWifi", [] { return new QDlgSetWifi; }},
        {"QDlgSetWifi2", [] { return new QDlgSetWifi2; }},
        {"CDlgSense", [] { return new CDlgSense(false); }},
        {"CDlgSensorChoose", [] { return new CDlgSensorChoose(CDlgSensorChoose::MODE_SAVE); }},
        {"CDlgSensorFiles",
         [] {
             return new CDlgSensorFiles(0, QDir::tempPath(), QObject::tr("传感器文件"),
                                        QStringLiteral("sen"));
         }},
        {"CDlgSensorOpt",
         [] { return new CDlgSensorOpt(2, QStringLiteral("ABC"), QStringLiteral("ABC.sen"), QString()); }},
        {"CDlgSensorPara", [] { return new CDlgSensorPara(100, 5, 21); }},
        {"CDlgSetSensor", [] { return new CDlgSetSensor(0, false, 0); }},
        {"CDlgBeep", [] { return new CDlgBeep(0); }},
        {"CDlgPegSet", [] { return new CDlgPegSet; }},
        {"CDlgSet", [] { return new CDlgSet(0, 0); }},
        {"CDlgSet wizard", [] { return new CDlgSet(0, 1); }},
        {"CDlgSetBasic", [] { return new CDlgSetBasic(0, 0); }},
        {"CDlgSetData", [] { return new CDlgSetData(0, 0); }},
        {"CDlgSetDisplay", [] { return new CDlgSetDisplay(0); }},
        {"CDlgAllow", [] { return new CDlgAllow; }},
        {"CDlgAutoCheck", [] { return new CDlgAutoCheck; }},
        {"CDlgInstType", [] { return new CDlgInstType(1); }},
        {"CDlgSetSystem", [] { return new CDlgSetSystem; }},
        {"CDlgDataUp", [] { return new CDlgDataUp(0, 0); }},
        {"CDlgSetGPRS", [] { return new CDlgSetGPRS; }},
        {"TSAdressDlg", [] { return new TSAdressDlg; }},
        {"TSAdressSelDlg", [] { return new TSAdressSelDlg; }},
        {"CDlgColorMsg", [] { return new CDlgColorMsg; }},
        {"CDlgKeyChar",
         [] { return new CDlgKeyChar(QStringLiteral("J200-1"), QObject::tr("千斤顶编号"), 15); }},
        {"CDlgKeyNum",
         [] {
             return new CDlgKeyNum(QObject::tr("最大荷载值"), QStringLiteral("2000"), QPoint(0, 0), 0, 0);
         }},
        {"CDlgKeySel", [] { return new CDlgKeySel(QPoint(0, 0), 1, false); }},
        {"CDlgMsgBox",
         [] {
             return new CDlgMsgBox(
                 QObject::tr("检测到本机系统时间不对，请先在“系统设置”界面里设置好系统时间!"), 0, 0);
         }},
        {"CDlgMsgQuestion", [] { return new CDlgMsgQuestion(0, QObject::tr("确定要结束GPRS吗?"), false); }},
        {"CDlgMsgQuestion unsaved readings",
         [] {
             return new CDlgMsgQuestion(
                 0, CDlgMain::tr("桩%1:还有%2条读数未保存到文件，确定退出吗？").arg("SZ-2024-118").arg(1234),
                 false);
         }},
        {"CDlgMsgQuestion unsaved end packet",
         [] {
             return new CDlgMsgQuestion(
                 0,
                 CDlgMain::tr("试验文件未能写入！\n若试验完成，请点击\"确定\"发送结束包;\n"
                              "若试验未完成，后续需要恢复试验，请点击\"取消\"上传结束包!"),
                 false);
         }},
        {"CDlgMsgBox backup used",
         [] {
             return new CDlgMsgBox(
                 CDlgMain::tr("试验文件不完整，已改用备份文件：\n%1").arg("PileSZ-2024-118_Bak.org"), 0, 0);
         }},
        {"CDlgProcess", [] { return new CDlgProcess; }},
        {"CDlgSYNC", [] { return new CDlgSYNC(QObject::tr("正在关闭端口，请稍等"), 1); }},
        {"CDlgSelPageKey",
         [] {
             QVector<QString> items;
             for (int i = 1; i <= 20; ++i)
                 items << QStringLiteral("JGJ106-2014 %1").arg(i);
             return new CDlgSelPageKey(items, QPoint(0, 0), true);
         }},
        {"TimeDateDlg", [] { return new TimeDateDlg; }},
    };
    return forms;
}

// A form with a key too narrow for its text and two labels on top of each
// other: what the rule exists to find.
class CFixtureForm : public QDialog
{
public:
    CFixtureForm()
    {
        resize(300, 200);
        auto* key = new QPushButton(QStringLiteral("数据详表数据总表"), this);
        key->setObjectName(QStringLiteral("btnLong"));
        key->setGeometry(10, 10, 60, 40);
        auto* a = new QLabel(QStringLiteral("A"), this);
        a->setObjectName(QStringLiteral("lbA"));
        a->setGeometry(10, 100, 80, 30);
        auto* b = new QLabel(QStringLiteral("B"), this);
        b->setObjectName(QStringLiteral("lbB"));
        b->setGeometry(50, 110, 80, 30);
    }
};

} // namespace

class TestTextFits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyForm_data();
    void everyForm();
    void fixture_fails();

private:
    void SetLanguage(int language);

    std::unique_ptr<TestRoot> m_root;
    QTranslator m_english;
};

void TestTextFits::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    gSoftwareType = 0;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    // Through the slot lock: a main window's warning player of an earlier
    // row may still be looking the slot up.
    auto* test = new CZEVExp(0);
    test->m_SetInit.m_strProject = QStringLiteral("P1");
    test->m_SetInit.m_strPile = QStringLiteral("Z1");
    delete CZEVExp::PutInSlot(0, test);
}

void TestTextFits::cleanup()
{
    SetLanguage(0);
    CScreenSize::Set(QSize());
    for (int slot = 0; slot < 3; ++slot)
        delete CZEVExp::TakeFromSlot(slot);
    m_root.reset();
}

void TestTextFits::SetLanguage(int language)
{
    QCoreApplication::removeTranslator(&m_english);
    gLanguage = language;
    if (language == 1) {
        QVERIFY(m_english.load(QStringLiteral(":/trans/EN.qm")));
        QCoreApplication::installTranslator(&m_english);
    }
    gCtrlInfo.SetFont();
}

void TestTextFits::everyForm_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    const QList<QSize> screens = {QSize(800, 480), QSize(800, 600), QSize(1024, 600), QSize(1024, 768)};
    for (int f = 0; f < Forms().size(); ++f)
        for (const QSize& s : screens)
            for (int language : {0, 1})
                QTest::addRow("%s %dx%d %s", Forms()[f].name, s.width(), s.height(), language ? "en" : "zh")
                    << f << s << language;
}

void TestTextFits::everyForm()
{
    QFETCH(int, form);
    QFETCH(QSize, screen);
    QFETCH(int, language);
    SetLanguage(language);
    CScreenSize::Set(screen);
    // The start screen's channel count follows the screen, as on the instrument.
    SENSORNUM = screen.width() <= 1000 ? 4 : 8;
    CModalAnswerer answers;
    std::unique_ptr<QDialog> dialog(Forms()[form].build());
    QVERIFY(dialog);
    const QStringList faults = TextFits::Check(
        QStringLiteral("%1 at %2").arg(QLatin1String(Forms()[form].name), TextFits::Size(screen)),
        dialog.get(), screen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTextFits::fixture_fails()
{
    CFixtureForm form;
    const QStringList faults = TextFits::Check(QStringLiteral("fixture"), &form, QSize(800, 480));
    QVERIFY2(faults.filter(QStringLiteral("btnLong \"数据详表数据总表\" needs")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(faults.filter(QStringLiteral("lbA 80x30 overlaps lbB 80x30")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    // Larger than the screen, and its key beyond its right edge.
    form.resize(900, 200);
    form.findChild<QPushButton*>()->setGeometry(850, 10, 100, 40);
    const QStringList big = TextFits::Check(QStringLiteral("fixture"), &form, QSize(800, 480));
    QVERIFY(!big.filter(QStringLiteral("window 900x200 is larger than the screen 800x480")).isEmpty());
    QVERIFY(!big.filter(QStringLiteral("key btnLong")).isEmpty());
}

QTEST_MAIN(TestTextFits)
#include "tst_text_fits.moc"
