// Every form of the program at every screen size the start screen supports, in
// Chinese and in English, with the longest texts its run-time labels take:
// no text is cut, no widget runs into a sibling, and every window and its keys
// lie on the screen (the rule is in TextFits.h; a small form with a text too
// long for its key shows that the rule fails).
#include "TextFits.h"

#include "BluetoothConfigDlg.h"
#include "CChooseUpload.h"
#include "CDemoRunner.h"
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
#include "CSetData.h"
#include "CSetSensor.h"
#include "CWifiSettings.h"
#include "CZEVExp.h"
#include "InspectionDlg.h"
#include "QDlgSetWifi.h"
#include "QDlgSetWifi2.h"
#include "TestRoot.h"
#include "TimeDateDlg.h"
#include "TSAdressDlg.h"
#include "TSAdressSelDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

using Build = std::function<QDialog*()>;

// One row of the form table. The name is the test row's label, part of the picture's file name and
// the key by which keysWhole and dialogFont find a form, so a name must stay unique, and renaming
// one means changing those lists too.
struct Form
{
    const char* name;
    // Makes a new form on each call and hands it to the caller, who deletes it. A form is built
    // only after Prepare has set the language, the screen and the channel count, so one entry
    // serves rows of all sizes and both languages.
    Build build;
};

// Compares the texts by their width in pixels in the label's own font, not by their number of
// characters: a short Chinese text can be wider than a longer Latin one. Of two equally wide texts
// the first is kept, and an empty list gives an empty string.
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
// label, the information lines on the line that shows them in turn.
void FillMain(CDlgMain* w)
{
    QLabel* basic = w->findChild<QLabel*>(QStringLiteral("lbBasicInfo"));
    // Measured in the font the label has at this moment, so the window must be fully constructed
    // before it is filled.
    basic->setText(
        Longest(basic->font(), QStringList(gCtrlInfo.m_vecInfo.begin(), gCtrlInfo.m_vecInfo.end())));
    QLabel* info = w->findChild<QLabel*>(QStringLiteral("lbExpInfo"));
    QStringList states;
    for (const QString& s : w->m_strExpState)
        states << s;
    info->setText(Longest(info->font(), states));
    QLabel* warn = w->findChild<QLabel*>(QStringLiteral("lbWarn4"));
    // The texts are translated when the label is filled, so the English row compares the English
    // texts, and a different warning may win there than in Chinese.
    warn->setText(
        Longest(warn->font(), {CDlgMain::tr("通讯出错"), CDlgMain::tr("压力超值"), CDlgMain::tr(" 调 表 "),
                               CDlgMain::tr("GPRS出错"), CDlgMain::tr("GPS出错")}));
}

// The list is made once, at the first call, and its order then stays fixed: everyForm passes a
// form's index from the data function to the test. The tr calls sit inside the builders, so they
// run in the language of the current row and not in that of the first call.
const QList<Form>& Forms()
{
    static const QList<Form> forms = {
        // The start screen is built before any test exists: its document
        // lets go of the slots without deleting what is in them.
        {"CDlgZEV",
         [] {
             // The test that init put in slot 0 is taken out and deleted here first; the start
             // screen's document would drop the pointer and the test would leak.
             delete CZEVExp::TakeFromSlot(0);
             return new CDlgZEV;
         }},
        {"CDlgMain acquisition",
         [] {
             auto* w = new CDlgMain(CDlgMain::MODE_ACQUISITION);
             // Stopped before the labels are filled: a later tick could otherwise put other texts
             // in them while the window is laid out, measured and drawn.
             w->m_pTimer->stop();
             FillMain(w);
             return w;
         }},
        // The lock key as a locked screen shows it.
        {"CDlgMain acquisition locked",
         [] {
             auto* w = new CDlgMain(CDlgMain::MODE_ACQUISITION);
             w->m_pTimer->stop();
             FillMain(w);
             // Set after FillMain, on the finished window. The line break puts the two Chinese
             // characters one above the other, so the height of the key counts here as well as its
             // width.
             w->findChild<QPushButton*>(QStringLiteral("btnLock"))->setText(CDlgMain::tr("解\n锁"));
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
        {"CDlgSet wizard page 2",
         [] {
             auto* w = new CDlgSet(0, 1);
             // Pages count from 0, so 1 is the page that the row's name calls page 2.
             w->UpDateShowType(1);
             return w;
         }},
        {"CDlgSetData wizard", [] { return new CDlgSetData(0, 1); }},
        {"CDlgSetSensor wizard", [] { return new CDlgSetSensor(0, false, 1); }},
        {"CDlgConversion wizard", [] { return new CDlgConversion(0, 1); }},
        {"CDlgConversionYaLi wizard", [] { return new CDlgConversionYaLi(0, 1); }},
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
             // The first arg fills %1 and the second fills %2, giving a question about pile
             // SZ-2024-118 with 1234 readings. The pile's name must hold no %2 of its own, as the
             // second arg would fill that in too.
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
             // The numbers run from 1 to 20, so the items from 10 on are one digit longer than the
             // first nine.
             for (int i = 1; i <= 20; ++i)
                 items << QStringLiteral("JGJ106-2014 %1").arg(i);
             return new CDlgSelPageKey(items, QPoint(0, 0), true);
         }},
        {"TimeDateDlg", [] { return new TimeDateDlg; }},
    };
    return forms;
}

// An upload menu for the shown test, placed above a point as its key places it.
template <class Menu> QDialog* PlacedAt(const QPoint& point)
{
    Menu* menu;
    // The choice has to be made at compile time: with a plain if, both constructor calls would
    // have to compile for every menu type, and the types are built with different arguments.
    if constexpr (std::is_same_v<Menu, CChooseUpload>)
        menu = new Menu;
    else
        menu = new Menu(0, 0);
    // The point is given before the menu is handed out, so the caller can read the final place
    // from its geometry. The caller owns the menu.
    menu->SetPoint(point);
    return menu;
}

// Every key of a laid-out window lies whole on the screen or in a pane that
// pans only up and down, and no key is wider or higher than the pane it is in.
QStringList KeyFaults(const QString& name, QWidget* dialog, const QSize& screen)
{
    // Call this only after TextFits::Check or LayOut has laid the dialog out, since it reads the
    // positions and sizes as they stand. It returns one line for each key at fault and an empty
    // list when all keys are whole.
    QStringList faults;
    // Null for a dialog without such a pane; all its keys are then measured against the screen.
    auto* pane = dialog->findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    for (QAbstractButton* key : dialog->findChildren<QAbstractButton*>()) {
        // Asks whether the key would show once the dialog does, so keys on hidden pages are left
        // out whether or not the dialog itself is on the screen at this moment.
        if (!key->isVisibleTo(dialog))
            continue;
        if (pane && pane->isAncestorOf(key)) {
            // Mapped to the pane's content and not to its viewport, so the result does not depend
            // on how far the pane is scrolled.
            const QRect in(key->mapTo(pane->widget(), QPoint(0, 0)), key->size());
            // QRect::right() is the last pixel inside the key, hence >=: in a viewport 800 pixels
            // wide, a key 100 wide at x 700 ends at 799 and fits, while at x 701 it ends at 800
            // and is cut. Vertically only the height counts, since panning up and down can bring
            // the key into view.
            if (in.right() >= pane->viewport()->width() || in.height() > pane->viewport()->height())
                faults << QStringLiteral("%1: key %2 at %3,%4 %5 is cut by the pane %6")
                              .arg(name, TextFits::Name(key))
                              .arg(in.x())
                              .arg(in.y())
                              .arg(TextFits::Size(in.size()), TextFits::Size(pane->viewport()->size()));
        } else if (!QRect(QPoint(0, 0), screen)
                        .contains(QRect(key->mapTo(dialog, QPoint(0, 0)), key->size()))) {
            // The key's place is taken within the dialog, as if the dialog's top left corner were
            // that of the screen.
            faults << QStringLiteral("%1: key %2 lies off the screen").arg(name, TextFits::Name(key));
        }
    }
    return faults;
}

// A form with a key too narrow for its text and two labels on top of each
// other: what the rule exists to find.
class CFixtureForm : public QDialog
{
public:
    // fixture_fails looks for the object names, texts and sizes set here word for word, so a
    // change to one of them must be made there too.
    CFixtureForm()
    {
        // Well inside the 800x480 screen of the first check, so the faults found then come from
        // the widgets and not from the size of the window.
        resize(300, 200);
        auto* key = new QPushButton(QStringLiteral("数据详表数据总表"), this);
        key->setObjectName(QStringLiteral("btnLong"));
        // Eight Chinese characters in 60 pixels leave 7.5 pixels for each, before any margin.
        key->setGeometry(10, 10, 60, 40);
        auto* a = new QLabel(QStringLiteral("A"), this);
        a->setObjectName(QStringLiteral("lbA"));
        a->setGeometry(10, 100, 80, 30);
        auto* b = new QLabel(QStringLiteral("B"), this);
        b->setObjectName(QStringLiteral("lbB"));
        // A covers x 10 to 89 and y 100 to 129, B covers x 50 to 129 and y 110 to 139, so they
        // share an area of 40 by 20 pixels. This is the one overlap meant: the other widgets are
        // placed clear of these two and of each other.
        b->setGeometry(50, 110, 80, 30);
        // Tabs as wide as a style sheet makes them, the second too narrow
        // for its text; a pick box whose current item fits and whose other
        // one does not.
        auto* tabs = new QTabWidget(this);
        // The width is fixed for each tab, so the long text cannot widen its own tab as it would
        // without the style sheet.
        tabs->setStyleSheet(QStringLiteral("QTabBar::tab{width:60px;height:24px;}"));
        tabs->addTab(new QWidget, QStringLiteral("Q-s"));
        tabs->addTab(new QWidget, QStringLiteral("数据详表数据总表"));
        // At 190 pixels the widget is wider than its two tabs of 60 together; it is the tab's own
        // width that cuts the text, not a lack of room in the bar.
        tabs->setGeometry(100, 10, 190, 80);
        auto* pick = new QComboBox(this);
        pick->setObjectName(QStringLiteral("cbPick"));
        // Adding items to an empty box makes the first one current, so the box shows A. The second
        // item, ten characters for a box of 80 pixels, is found only by a check that goes through
        // the whole list.
        pick->addItems({QStringLiteral("A"), QStringLiteral("单桩竖向抗压静载试验")});
        pick->setGeometry(100, 150, 80, 30);
    }
};

} // namespace

// The forms read process-wide state: the language, the fonts, the screen size, the channel count,
// the test slots and the command runner. QtTest calls init before and cleanup after each data row,
// so every row starts from the same state. Within a row the order is fixed: Prepare, then build
// the form, then lay it out and check it.
class TestTextFits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyForm_data();
    void everyForm();
    void placedOnScreen_data();
    void placedOnScreen();
    void keysWhole_data();
    void keysWhole();
    void sensorPage_data();
    void sensorPage();
    void dialogFont_data();
    void dialogFont();
    void infoLines_english();
    void fixture_fails();

private:
    void SetLanguage(int language);
    // The language, the screen and the start screen's channel count for it,
    // as on the instrument.
    void Prepare(const QSize& screen, int language);
    static void SavePicture(QWidget* window, const QString& prefix, const QString& form, const QSize& screen,
                            int language);

    // The file into which the demo runner logs its commands and from which everyForm reads them
    // back. It needs m_root, so it can be used only between init and cleanup.
    QString DemoLog() const { return m_root->Root() + QStringLiteral("/commands.log"); }

    std::unique_ptr<TestRoot> m_root;
    // The Wi-Fi dialogs scan as they appear: the demo's tools answer, on the
    // test's root, as they do for the demo.
    std::unique_ptr<CDemoRunner> m_tools;
    // A member, because installing a translator does not pass its ownership to the application: it
    // has to live for as long as it is installed.
    QTranslator m_english;
    // The channel count found by init. Prepare and sensorPage overwrite the global one, and
    // cleanup puts this value back.
    int m_nSensors = 4;
};

void TestTextFits::init()
{
    // Saved before anything in the row can change it.
    m_nSensors = SENSORNUM;
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->IsValid());
    // Made after the root, whose path it is given, and released before it in cleanup.
    m_tools = std::make_unique<CDemoRunner>(m_root->Root(), DemoLog());
    // Hands over a bare pointer. m_tools keeps the ownership, so the runner has to be unset before
    // m_tools is released.
    CCommandRunner::Set(m_tools.get());
    // These globals get fixed values here, so a row does not depend on what a form of an earlier
    // row left in them.
    gSoftwareType = 0;
    gCtrlInfo.m_iCurExp = 0;
    gCtrlInfo.m_bAutoRecover = false;
    // Through the slot lock: a main window's warning player of an earlier
    // row may still be looking the slot up.
    auto* test = new CZEVExp(0);
    test->m_SetInit.m_strProject = QStringLiteral("P1");
    test->m_SetInit.m_strPile = QStringLiteral("Z1");
    // The slot takes over the new test and hands back what it held before, which is deleted here.
    // Deleting null does nothing, so an empty slot needs no special case.
    delete CZEVExp::PutInSlot(0, test);
}

void TestTextFits::cleanup()
{
    // The dialogs are locals of the test functions and are gone by now, so the language, the tests
    // and the tools they used can be taken away.
    SetLanguage(0);
    // A default QSize is invalid, -1 by -1; it replaces the size that the row had set.
    CScreenSize::Set(QSize());
    SENSORNUM = m_nSensors;
    // Empties all three slots and not just the one init filled, in case a form put a test in
    // another. Slots that hold nothing give null, which delete accepts.
    for (int slot = 0; slot < 3; ++slot)
        delete CZEVExp::TakeFromSlot(slot);
    // Unset first, so that the global pointer never points to a deleted runner.
    CCommandRunner::Set(nullptr);
    m_tools.reset();
    m_root.reset();
}

void TestTextFits::SetLanguage(int language)
{
    // Done for both languages and before the load, because the one translator object is used again
    // for every English row. Removing it when it is not installed has no effect.
    QCoreApplication::removeTranslator(&m_english);
    gLanguage = language;
    if (language == 1) {
        // A failure marks the row as failed but returns only from this function, so the caller
        // runs on.
        QVERIFY(m_english.load(QStringLiteral(":/trans/EN.qm")));
        QCoreApplication::installTranslator(&m_english);
    }
    // Comes last, when the language and the translator are in place. Forms built afterwards find
    // the new fonts; one built before keeps what it took over.
    gCtrlInfo.SetFont();
}

// Has to run before a form is built: the constructors use the translated texts, the fonts and the
// channel count in force at that moment.
void TestTextFits::Prepare(const QSize& screen, int language)
{
    SetLanguage(language);
    CScreenSize::Set(screen);
    // A screen 800 pixels wide gives 4 channels and one of 1024 gives 8. sensorPage sets its own
    // count after this call.
    SENSORNUM = screen.width() <= 1000 ? 4 : 8;
}

// The prefix keeps the pictures of different tests apart: keysWhole and everyForm show some of the
// same forms at the same sizes, and without it one would overwrite the other's file.
void TestTextFits::SavePicture(QWidget* window, const QString& prefix, const QString& form,
                               const QSize& screen, int language)
{
    QString picture = QStringLiteral("text_fits/%1%2_%3_%4.png")
                          .arg(prefix, form, TextFits::Size(screen),
                               language ? QStringLiteral("en") : QStringLiteral("zh"));
    // Form names may hold blanks: "CDlgSet wizard page 2" becomes CDlgSet_wizard_page_2 in the
    // file name.
    picture.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Saving does not create folders, so the picture's folder is made first, with any missing
    // parents; if it exists already, nothing happens.
    QDir().mkpath(QFileInfo(TestArtifactPath(picture)).path());
    window->grab().save(TestArtifactPath(picture));
}

void TestTextFits::everyForm_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    const QList<QSize> screens = {QSize(800, 480), QSize(800, 600), QSize(1024, 600), QSize(1024, 768)};
    // Eight rows for each form: four screens in two languages. The row carries the form's index,
    // as a builder is not a type that a test column holds without being registered. A form added
    // to Forms() is covered here without further change.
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
    // Before the build, so that the constructor already sees the row's language, screen and
    // channel count.
    Prepare(screen, language);
    // Declared before the dialog and therefore destroyed after it, so it is there for the whole
    // life of the form, its constructor and destructor included.
    CModalAnswerer answers;
    std::unique_ptr<QDialog> dialog(Forms()[form].build());
    QVERIFY(dialog);
    const QStringList faults = TextFits::Check(
        QStringLiteral("%1 at %2").arg(QLatin1String(Forms()[form].name), TextFits::Size(screen)),
        dialog.get(), screen);
    // Saved before the verdict, so a failing row leaves a picture of what is wrong.
    SavePicture(dialog.get(), QString(), QLatin1String(Forms()[form].name), screen, language);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // This dialog must also have brought the network interface up through the demo's tools. The
    // log is read after the check, because the dialog starts its scan only when it appears.
    if (qstrcmp(Forms()[form].name, "QDlgSetWifi2") == 0) {
        QFile log(DemoLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString commands = QString::fromLocal8Bit(log.readAll());
        // The blank in front makes ifconfig match as a word of its own and not as the tail of a
        // longer name.
        QVERIFY2(commands.contains(QStringLiteral(" ifconfig %1 up").arg(CWifiSettings::InterfaceName())),
                 qPrintable(commands));
    }
}

void TestTextFits::placedOnScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    for (const QSize& s : {QSize(800, 480), QSize(800, 600), QSize(1024, 600), QSize(1024, 768)})
        for (int language : {0, 1})
            QTest::addRow("%dx%d %s", s.width(), s.height(), language ? "en" : "zh") << s << language;
}

// The menus and pads the program places at a touch point, at the points it
// uses: the upload menus above the main window's upload key (where the idle
// key row puts it, and at the row's right end, where a running test's keys
// move it), the keypads and pick lists at a field's corner anywhere on the
// screen, at the edges and past them (the sensor page opens its pick pad
// 200 pixels right of a list). Each lies wholly on the screen with its keys
// whole.
void TestTextFits::placedOnScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, language);
    Prepare(screen, language);
    CModalAnswerer answers;
    const int w = screen.width();
    const int h = screen.height();
    const QString size = TextFits::Size(screen);
    const QString lang = language ? QStringLiteral("en") : QStringLiteral("zh");
    // For an 800x480 screen this covers x 0 to 799 and y 0 to 479. A window that fills it exactly
    // still counts as contained.
    const QRect whole(QPoint(0, 0), screen);
    QStringList faults;

    // The picture and the key's position outlive the main window, which is destroyed at the end of
    // the block, before the first menu is built.
    QPixmap mainPicture;
    QList<QPoint> uploadKeys;
    {
        CDlgMain main(CDlgMain::MODE_ACQUISITION);
        main.m_pTimer->stop();
        // The key has its final place only after the layout; mapped earlier, its position would be
        // the one from before.
        TextFits::LayOut(&main);
        QPushButton* key = main.findChild<QPushButton*>(QStringLiteral("btnDataUp"));
        QVERIFY(key);
        uploadKeys << key->mapTo(&main, QPoint(0, 0));
        mainPicture = main.grab();
    }
    // On an 800x480 screen these are (728, 405), (656, 405) and the last pixel (799, 479). The
    // division comes first and drops the remainder: 800 / 11 is 72, and twice that is 144. On a
    // screen 1024 wide the first two are at x 931 and 838.
    uploadKeys << QPoint(w - w / 11, h - 75) << QPoint(w - w / 11 * 2, h - 75) << QPoint(w - 1, h - 1);

    // The text check runs only at a menu's first point, since its texts are the same at the
    // others; the placement is checked at every point. Faults are gathered in the outer list and
    // not raised here, so one run reports all the bad points.
    const auto check = [&](const QString& what, QDialog* dialog, const QPoint& point, bool first) {
        if (first)
            faults << TextFits::Check(QStringLiteral("%1 at %2").arg(what, size), dialog, screen);
        // Read after the check, so that at the first point it is the geometry the window has once
        // laid out.
        const QRect placed = dialog->geometry();
        if (!whole.contains(placed))
            faults << QStringLiteral("%1 at %2, touched at %3,%4: placed at %5,%6 %7")
                          .arg(what, size)
                          .arg(point.x())
                          .arg(point.y())
                          .arg(placed.x())
                          .arg(placed.y())
                          .arg(TextFits::Size(placed.size()));
    };
    const auto picture = [&](const QString& what, QDialog* menu) {
        // A copy for each menu: painting on it separates it from mainPicture, which stays as it
        // was for the next one.
        QPixmap shot = mainPicture;
        QPainter painter(&shot);
        painter.drawPixmap(menu->geometry().topLeft(), menu->grab());
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        const QString file = QStringLiteral("text_fits/placed_%1_%2_%3.png").arg(what, size, lang);
        QDir().mkpath(QFileInfo(TestArtifactPath(file)).path());
        shot.save(TestArtifactPath(file));
    };

    const QList<std::pair<const char*, std::function<QDialog*(const QPoint&)>>> menus = {
        {"CDlgDataUp", PlacedAt<CDlgDataUp>},
        {"CDlgDataUpBT", PlacedAt<CDlgDataUpBT>},
        {"CDlgDataUpBT1", PlacedAt<CDlgDataUpBT1>},
        {"CChooseUpload", PlacedAt<CChooseUpload>},
    };
    for (const auto& menu : menus) {
        // Point 0 is the key's real place in the main window; that one gets the full check and the
        // picture.
        for (int i = 0; i < uploadKeys.size(); ++i) {
            std::unique_ptr<QDialog> dialog(menu.second(uploadKeys[i]));
            check(QLatin1String(menu.first), dialog.get(), uploadKeys[i], i == 0);
            if (i == 0)
                picture(QLatin1String(menu.first), dialog.get());
        }
    }

    QList<QPoint> touches;
    // On an 800x480 screen x takes 0, 320, 400, 481, 740, 799 and 999, and y takes 0, 192, 240,
    // 289, 450 and 479: 42 points, among them both sides of the middle, the edges, and a column
    // 200 pixels past the last one on the screen.
    for (int x : {0, int(w * 0.4), w / 2, int(w * 0.6) + 1, w - 60, w - 1, w + 199})
        for (int y : {0, int(h * 0.4), h / 2, int(h * 0.6) + 1, h - 30, h - 1})
            touches << QPoint(x, y);
    // The address book's keypads open at a point of their own.
    touches << QPoint(int((w / 2) * 1.2 + 1), int((h / 2) * 1.2 + 1));
    QVector<QString> standards;
    for (int i = 1; i <= 20; ++i)
        standards << QStringLiteral("JGJ106-2014 %1").arg(i);
    // The last builder refers to standards instead of copying it, so the list must not outlive
    // that variable.
    const QList<std::pair<const char*, std::function<QDialog*(const QPoint&)>>> pads = {
        {"CDlgKeyNum",
         [](const QPoint& p) {
             return new CDlgKeyNum(QObject::tr("最大荷载值"), QStringLiteral("2000"), p, 0, 0);
         }},
        {"CDlgKeySel",
         [](const QPoint& p) {
             auto* pad = new CDlgKeySel(p, 1, false);
             pad->m_strTitle = QObject::tr("千斤顶数目");
             for (int i = 1; i <= 9; ++i)
                 pad->m_strItem[i] = QString::number(i);
             // Called once the title and the items are set, so that the pad is made up with them.
             // The items are filled from index 1 to 9; index 0 is left alone.
             pad->init();
             return pad;
         }},
        {"CDlgSelPageKey", [&standards](const QPoint& p) { return new CDlgSelPageKey(standards, p, true); }},
    };
    for (const auto& pad : pads) {
        for (int i = 0; i < touches.size(); ++i) {
            std::unique_ptr<QDialog> dialog(pad.second(touches[i]));
            check(QLatin1String(pad.first), dialog.get(), touches[i], i == 0);
        }
    }
    // The same fault can be found more than once; each text is reported a single time.
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTextFits::keysWhole_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    // Twenty rows: five windows, two screens, two languages. The last name is not in Forms():
    // keysWhole builds that window itself. The others must match a name there exactly.
    for (const char* form : {"CDlgSet wizard", "CDlgSet wizard page 2", "CDlgSetSensor wizard",
                             "CDlgSetSystem", "CDlgSet during a test"})
        for (const QSize& s : {QSize(800, 480), QSize(800, 600)})
            for (int language : {0, 1})
                QTest::addRow("%s %dx%d %s", form, s.width(), s.height(), language ? "en" : "zh")
                    << QString::fromLatin1(form) << s << language;
}

// The windows a user met with cut keys on the small screens: every key lies
// whole on the screen or in a pane that pans only up and down, no key is
// wider or higher than the pane it is in, and the system settings' status
// line (shown while its keys are greyed after a read) stays on the screen
// below the pane.
void TestTextFits::keysWhole()
{
    QFETCH(QString, form);
    QFETCH(QSize, screen);
    QFETCH(int, language);
    Prepare(screen, language);
    CModalAnswerer answers;
    std::unique_ptr<QDialog> dialog;
    if (form == QLatin1String("CDlgSet during a test")) {
        // Set on the test that init put in slot 0, and before the dialog is built, so the
        // constructor finds it. The state goes away with the test in cleanup.
        pZEVExp[0]->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
        dialog = std::make_unique<CDlgSet>(0, 0);
    } else {
        // A name that matches no form leaves the dialog null, and the check below fails the row.
        for (const Form& f : Forms())
            if (form == QLatin1String(f.name))
                dialog.reset(f.build());
    }
    QVERIFY(dialog);
    if (form == QLatin1String("CDlgSetSystem")) {
        // Shown by hand, as no read takes place here, and before the layout, so that the two take
        // up their room when the keys are placed and measured.
        dialog->findChild<QLabel*>(QStringLiteral("lbShow"))->show();
        dialog->findChild<QWidget*>(QStringLiteral("pBar"))->show();
    }
    const QString name = QStringLiteral("%1 at %2").arg(form, TextFits::Size(screen));
    QStringList faults = TextFits::Check(name, dialog.get(), screen);
    // After Check, which lays the dialog out; KeyFaults relies on those positions.
    faults << KeyFaults(name, dialog.get(), screen);
    auto* pane = dialog->findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    for (const char* status : {"lbShow", "pBar"}) {
        QWidget* w = dialog->findChild<QWidget*>(QLatin1String(status));
        // Most of these windows have no such widgets or do not show them; that is not a fault.
        if (!w || !w->isVisibleTo(dialog.get()))
            continue;
        // A status inside the pane is a fault even when it is in view, because panning could move
        // it off the screen.
        if ((pane && pane->isAncestorOf(w)) ||
            !QRect(QPoint(0, 0), screen).contains(QRect(w->mapTo(dialog.get(), QPoint(0, 0)), w->size())))
            faults
                << QStringLiteral("%1: the status %2 is not on the screen beside the keys").arg(name, status);
    }
    SavePicture(dialog.get(), QStringLiteral("keys_"), form, screen, language);
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTextFits::sensorPage_data()
{
    QTest::addColumn<int>("wizard");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("models");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    // 192 rows: two modes, two channel counts, three types, with and without models, four screens
    // and two languages. The channel count is independent of the screen here, so eight channels
    // are also tried on the narrow one.
    for (int wizard : {0, 1})
        for (int channels : {4, 8})
            for (int type : {0, 3, 10})
                for (bool models : {false, true})
                    for (const QSize& s :
                         {QSize(800, 480), QSize(800, 600), QSize(1024, 600), QSize(1024, 768)})
                        for (int language : {0, 1})
                            QTest::addRow("mode %d, %d channels, type %d%s, %dx%d %s", wizard, channels, type,
                                          models ? ", models" : "", s.width(), s.height(),
                                          language ? "en" : "zh")
                                << wizard << channels << type << models << s << language;
}

// The sensor page as the set-up dialog opens it, with the use lists of the
// test types that have them, for an instrument of four and of eight
// channels, with and without the model lists of frequency-type gauges: no
// field, box or key is cut, the page never pans sideways, and every list
// shows its longest item whole.
void TestTextFits::sensorPage()
{
    QFETCH(int, wizard);
    QFETCH(int, channels);
    QFETCH(int, type);
    QFETCH(bool, models);
    QFETCH(QSize, screen);
    QFETCH(int, language);
    Prepare(screen, language);
    // Has to follow Prepare, which would set the count by the screen's width: this makes eight
    // channels at 800 pixels possible. It also has to precede the page, which is built for this
    // count.
    SENSORNUM = channels;
    CModalAnswerer answers;
    CSetData data;
    CSetSensor record;
    for (int i = 0; i < channels; ++i)
        record.m_bChannel[i] = record.m_bUsed[i] = true;
    // Holds bare pointers to data and record. All three are declared before the page, so they are
    // destroyed after it.
    SSensorOwner owner;
    owner.nExpType = type;
    owner.pSetData = &data;
    owner.pSetSensor = &record;
    CDlgSetSensor page(0, true, wizard);
    page.m_pOwner = &owner;
    page.m_SetSensor = record;
    // Fills all 16 entries whatever the channel count, so none keeps an earlier value.
    std::fill(page.m_nKind, page.m_nKind + 16, models ? 1 : 0);
    // Only now, when the owner, the record and the kinds are set: the page is made up from them.
    page.Init();
    const QString name = QStringLiteral("sensor page mode %1, %2 channels, type %3%4, at %5")
                             .arg(wizard)
                             .arg(channels)
                             .arg(type)
                             .arg(models ? QStringLiteral(", models") : QString())
                             .arg(TextFits::Size(screen));
    QStringList faults = TextFits::Check(name, &page, screen);
    faults << KeyFaults(name, &page, screen);
    auto* pane = page.findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    // The width that counts is that of the viewport when there is a pane, as a scroll bar can make
    // it narrower than the page.
    QWidget* area = pane ? pane->viewport() : static_cast<QWidget*>(&page);
    for (QWidget* w : page.findChildren<QWidget*>()) {
        auto* combo = qobject_cast<QComboBox*>(w);
        if (!w->isVisibleTo(&page) || (!combo && !qobject_cast<QLineEdit*>(w)))
            continue;
        const QRect in(w->mapTo(area, QPoint(0, 0)), w->size());
        // right() is the last pixel inside the widget, so a field ending at 799 fits an area 800
        // wide and one ending at 800 does not.
        if (in.right() >= area->width())
            faults << QStringLiteral("%1: %2 reaches past the right edge").arg(name, TextFits::Name(w));
        if (!combo)
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        // initFrom copies only what all widgets have in common, such as the rectangle and the
        // font. Whether the box is editable has to be set by hand, since the style may lay out its
        // text field differently for it.
        option.editable = combo->isEditable();
        // The part of the box left for the text, without the frame and the arrow as the current
        // style draws them.
        const QRect room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The item is drawn a few pixels inside the field.
        for (int k = 0; k < combo->count(); ++k)
            if (combo->fontMetrics().horizontalAdvance(combo->itemText(k)) + 6 > room.width())
                faults << QStringLiteral("%1: %2 shows \"%3\" cut in %4 pixels")
                              .arg(name, TextFits::Name(combo), combo->itemText(k))
                              .arg(room.width());
    }
    // Names such as mode0_4ch_type3_models keep the pictures of the rows apart; the screen and the
    // language are added by SavePicture.
    SavePicture(&page, QStringLiteral("sensor_"),
                QStringLiteral("mode%1_%2ch_type%3%4")
                    .arg(wizard)
                    .arg(channels)
                    .arg(type)
                    .arg(models ? QStringLiteral("_models") : QString()),
                screen, language);
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTextFits::dialogFont_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("language");
    for (const char* form : {"CDlgSet", "CDlgSet wizard", "CDlgSet wizard page 2", "CDlgConversion",
                             "CDlgConversion wizard", "CDlgConversionYaLi wizard", "CDlgSetData wizard",
                             "CDlgSetSensor wizard", "CDlgBeep", "CDlgSetDisplay", "CDlgSetBasic"})
        for (int language : {0, 1})
            QTest::addRow("%s %s", form, language ? "en" : "zh") << QString::fromLatin1(form) << language;
}

// The set-up pages and the wizard's pages draw their field labels, fields
// and lists in the document's first display font, as the same form does
// outside the wizard; only the maker's lines of the version group are smaller.
void TestTextFits::dialogFont()
{
    QFETCH(QString, form);
    QFETCH(int, language);
    Prepare(QSize(800, 480), language);
    CModalAnswerer answers;
    // Stays -1 if no form has the row's name, so a name misspelt in the data function fails the
    // row.
    int index = -1;
    for (int f = 0; f < Forms().size(); ++f)
        if (form == QLatin1String(Forms()[f].name))
            index = f;
    QVERIFY(index >= 0);
    std::unique_ptr<QDialog> dialog(Forms()[index].build());
    // Only the layout is needed: whether the texts fit is left to the other tests.
    TextFits::LayOut(dialog.get());
    // QFontInfo tells the font really used, and in pixels, so fonts set in points and fonts set in
    // pixels can be compared.
    const int size = QFontInfo(gCtrlInfo.m_font1).pixelSize();
    QStringList small;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog.get()) || w->objectName().startsWith(QLatin1String("lbVar")))
            continue;
        // Push keys are not in this list, so their font may be smaller without failing the test.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
            !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w))
            continue;
        // A label without text, such as one holding a picture or waiting for a message, draws
        // nothing in its font.
        if (qobject_cast<QLabel*>(w) && qobject_cast<QLabel*>(w)->text().trimmed().isEmpty())
            continue;
        const int drawn = QFontInfo(w->font()).pixelSize();
        // Only a smaller font is a fault; larger ones, as in a heading, pass.
        if (drawn < size)
            small << QStringLiteral("%1 %2 px, the dialog's font %3 px")
                         .arg(TextFits::Name(w))
                         .arg(drawn)
                         .arg(size);
    }
    QVERIFY2(small.isEmpty(), qPrintable(small.join(QLatin1Char('\n'))));
}

// The information line a new main window shows in turn, in English: the
// greeting in the catalogue's English, no Chinese left.
void TestTextFits::infoLines_english()
{
    // Before the main window is built, so that its lines are made with the English catalogue in
    // place.
    Prepare(QSize(800, 480), 1);
    CModalAnswerer answers;
    CDlgMain main(CDlgMain::MODE_ACQUISITION);
    main.m_pTimer->stop();
    // Guards the two checks below: first() needs an element, and the loop would pass without
    // looking at anything if the list were empty.
    QVERIFY(!gCtrlInfo.m_vecInfo.isEmpty());
    QCOMPARE(gCtrlInfo.m_vecInfo.first(), QStringLiteral("VKT-ZEV"));
    // The CJK blocks of Unicode begin at 0x2e80. A V is 0x56 and passes; 通 is 0x901a and fails, as
    // does a full-width comma at 0xff0c.
    for (const QString& line : gCtrlInfo.m_vecInfo)
        for (const QChar c : line)
            QVERIFY2(c.unicode() < 0x2e80, qPrintable(line));
}

void TestTextFits::fixture_fails()
{
    CFixtureForm form;
    const QStringList faults = TextFits::Check(QStringLiteral("fixture"), &form, QSize(800, 480));
    // Exactly one match: the fault must be found and must not be reported twice. The filter looks
    // for part of a line, so the pixel counts that follow "needs", which depend on the font, do
    // not matter.
    QVERIFY2(faults.filter(QStringLiteral("btnLong \"数据详表数据总表\" needs")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    // The pair is expected once, in this order; a second report with B first would not match this
    // filter.
    QVERIFY2(faults.filter(QStringLiteral("lbA 80x30 overlaps lbB 80x30")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    // This is the object name that QTabWidget gives to its own tab bar.
    QVERIFY2(faults.filter(QStringLiteral("qt_tabwidget_tabbar \"数据详表数据总表\" needs")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    // The other half of the rule: a text that fits must not be reported, or a check that complains
    // about everything would pass here.
    QVERIFY2(faults.filter(QStringLiteral("\"Q-s\"")).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(faults.filter(QStringLiteral("cbPick \"单桩竖向抗压静载试验\" needs")).size() == 1,
             qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(faults.filter(QStringLiteral("cbPick \"A\"")).isEmpty(),
             qPrintable(faults.join(QLatin1Char('\n'))));
    // Larger than the screen, and its key beyond its right edge.
    form.resize(900, 200);
    // btnLong is the form's one QPushButton, so no name is needed to find it. It now runs from x
    // 850 to 949, past both the screen at 800 and the window at 900.
    form.findChild<QPushButton*>()->setGeometry(850, 10, 100, 40);
    const QStringList big = TextFits::Check(QStringLiteral("fixture"), &form, QSize(800, 480));
    // Here it is enough that the fault is named at all; how often does not matter.
    QVERIFY(!big.filter(QStringLiteral("window 900x200 is larger than the screen 800x480")).isEmpty());
    QVERIFY(!big.filter(QStringLiteral("key btnLong")).isEmpty());
}

// Supplies main with the QApplication that widgets need. The moc file is included after it because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(TestTextFits)
#include "tst_text_fits.moc"
