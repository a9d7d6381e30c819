/*
 * Drives the load plan page through keypad entries and button clicks and checks both the fields
 * shown and the hub's m_SetData. Open gives the page its owner and a copy of the plan before init
 * fills the fields, so a test prepares the hub, the test slot and the global switches first. A
 * modal dialog blocks the click that opens it, which is why its answer is queued in CModalAnswerer
 * beforehand. Stage lists travel as one string: SetStages writes it into the plan, Stages reads it
 * from the fields. In the plan -1 marks an empty stage, while 0 is a real one.
 */
#include "CDlgConversion.h"
#include "CDlgConversionYaLi.h"
#include "CDlgSet.h"
#include "CDlgSetData.h"
#include "SetupTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The load plan page through its real keys and keypads, on a set-up hub as
// its owner: field entry and what follows from it, the OK refusals and what
// OK stores, the coefficient conversion, the shield and sensor-kind states,
// the cyclic horizontal test and the wizard's Next.
class TestDlgSetData : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void entry_maxLoad_derivesAndRegenerates();
    void entry_loadCount_derivesFirstStage_data();
    void entry_loadCount_derivesFirstStage();
    void entry_countLimits_data();
    void entry_countLimits();
    void entry_customStageRaisesMaximum_shorterListKeepsIt();
    void entry_shieldTakesNegative_cancelChangesNothing();

    void ok_refusals_data();
    void ok_refusals();
    void ok_stores_data();
    void ok_stores();
    void ok_forceSensor_clearsOilColumn();

    void conversion_jackMethods_data();
    void conversion_jackMethods();
    void conversion_forceSensor_data();
    void conversion_forceSensor();
    void conversion_thenCancel_keepsIt_rejectedChangesNothing();

    void shield_visibility_data();
    void shield_visibility();
    void sensorKind_preselection();
    void convergenceStandard_fixesPlan();
    void horizontalCyclic_hidesUnloading();
    void wizard_next_data();
    void wizard_next();
    void escape_takesCancelPath();
    void screenshots();
};

namespace {

// A hub as the page's owner, in settings mode, for test slot 0.
struct Owner
{
    // Declared before hub, so it is constructed first and destroyed last, and the hub has its test
    // slot for its whole life.
    SetupSlots fixture;
    CDlgSet hub{0, 0};
};

// Stage loads from "a b _ c" ("_" leaves -1); the rest stays -1.
void SetStages(float* stages, int size, const QString& joined)
{
    // The empty string is handled apart because split would return one empty value, which toFloat
    // reads as 0, a real stage. With "100 _ 300" entries 0 and 2 become 100 and 300, and the
    // others become -1.
    const QStringList values = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(' '));
    for (int i = 0; i < size; ++i)
        stages[i] = i < values.size() && values.at(i) != QLatin1String("_") ? values.at(i).toFloat() : -1.0f;
}

// The page's stage fields joined up to the last filled one, "_" for an empty one.
QString Stages(QWidget* page, const char* prefix, int size)
{
    // The field names count from 1 and the plan's arrays from 0, so edJia1 belongs to entry 0.
    QStringList out;
    for (int i = 1; i <= size; ++i) {
        const QString text = EditText(page, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i));
        out << (text.isEmpty() ? QStringLiteral("_") : text);
    }
    // Trailing gaps are dropped, inner ones stay as "_", so "500 _ 900" does not compare equal to
    // "500 900". A page without stages gives the empty string.
    while (!out.isEmpty() && out.last() == QLatin1String("_"))
        out.removeLast();
    return out.join(QLatin1Char(' '));
}

// Returns null when no child has both this name and this type. The tests dereference the result at
// once, so the names must match the page's object names exactly.
template <typename T> T* Find(QWidget* page, const char* name)
{
    return page->findChild<T*>(QLatin1String(name));
}

void Open(CDlgSetData& page, CDlgSet& owner)
{
    // init needs both: the plan supplies the values, the owner the test type and the area. The
    // page works on its own copy of m_SetData; the hub's original is what the tests look at
    // afterwards.
    page.m_pOwner = &owner;
    page.m_SetData = owner.m_SetData;
    page.init();
}

QString Plan(QWidget* page)
{
    // The order is maximum, loading count, first stage, allowed drop and correction, so "2500 10
    // 500 25 25" is a maximum of 2500 in 10 stages with a first stage of 500.
    QStringList fields;
    for (const char* name : {"edMaxLoad", "edJiaJiShu", "edFirstLoad", "edAllowDown", "edJiaXiuDing"})
        fields << EditText(page, name);
    return fields.join(QLatin1Char(' '));
}

// The plan columns the OK tables share, in this order.
void AddPlanColumns()
{
    // Rows stream their values in the order the columns are added, so a column inserted here
    // shifts the values in ok_refusals_data and ok_stores_data alike. Both tables add columns of
    // their own before and after these.
    QTest::addColumn<bool>("customJia");
    QTest::addColumn<bool>("customXie");
    QTest::addColumn<float>("maxLoad");
    QTest::addColumn<float>("first");
    QTest::addColumn<int>("jiNum");
    QTest::addColumn<int>("xieJiNum");
    QTest::addColumn<QString>("jia");
    QTest::addColumn<QString>("xie");
}

// The owner's plan from the shared columns of the current row.
void FetchPlan(CSetData& plan)
{
    // QFETCH looks up the row being run by column name, so it works from this helper too, provided
    // the test's table has called AddPlanColumns.
    QFETCH(bool, customJia);
    QFETCH(bool, customXie);
    QFETCH(float, maxLoad);
    QFETCH(float, first);
    QFETCH(int, jiNum);
    QFETCH(int, xieJiNum);
    QFETCH(QString, jia);
    QFETCH(QString, xie);
    plan.m_fMaxLoad = maxLoad;
    plan.m_fFirstLoad = first;
    plan.m_nJiNum = jiNum;
    plan.m_nXieJiNum = xieJiNum;
    plan.m_bZiDingJia = customJia;
    plan.m_bZiDingXie = customXie;
    // All 20 entries of both arrays are overwritten, with -1 where the row's list is empty. A test
    // that wants its own value in them has to set it after this call.
    SetStages(plan.m_fZiDingJia, 20, jia);
    SetStages(plan.m_fZiDingXie, 20, xie);
}

} // namespace

// QtTest calls this before every test function and again before every data row. It puts the shared
// globals back to known values, because tests such as shield_visibility change gbAllow and gbDebug
// and the next one would inherit them.
void TestDlgSetData::init()
{
    gCtrlInfo.InitFullGuiFan();
    gbAllow = false;
    gbDebug = false;
    gbAllowSet = false;
    gCtrlInfo.m_bBigLayout = 0;
}

void TestDlgSetData::entry_maxLoad_derivesAndRegenerates()
{
    Owner o;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    // A maximum of 2000 in 10 stages fills nine fields: the first stage is worth two steps, 2 ×
    // 2000 ÷ 10 = 400, and the others follow 200 apart.
    QCOMPARE(Stages(&page, "edJia", 20), QStringLiteral("400 600 800 1000 1200 1400 1600 1800 2000"));
    // This goes straight into the field, past the keypad. The count shown after the next entry is
    // 10 again, so a new maximum resets the count along with the values derived from it.
    page.findChild<QLineEdit*>(QStringLiteral("edJiaJiShu"))->setText(QStringLiteral("7"));

    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("2500"));
    TouchEdit(&page, QStringLiteral("edMaxLoad"));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().strText, QStringLiteral("输入最大加载的值为："));
    // 10 stages of 250 from 2500 ÷ 5; drop and correction 2500 ÷ 100.
    QCOMPARE(Plan(&page), QStringLiteral("2500 10 500 25 25"));
    QCOMPARE(EditText(&page, "edFirstLoadBak"), QStringLiteral("500.00"));
    QCOMPARE(Stages(&page, "edJia", 20), QStringLiteral("500 750 1000 1250 1500 1750 2000 2250 2500"));
    QCOMPARE(Stages(&page, "edXie", 10), QStringLiteral("2000 1500 1000 500 0"));

    // The keypad keeps the maximum at 1 or more.
    answers.PushNumber(QStringLiteral("0"));
    answers.PushAccept(); // its range notice
    answers.PushReject();
    TouchEdit(&page, QStringLiteral("edMaxLoad"));
    // Dialogs are listed in the order they appeared: 0 is the first keypad, 1 the second and 2 the
    // notice about the range. The queued reject then ends the second keypad and the old maximum
    // stays.
    QCOMPARE(answers.Seen().at(2).strClass, QStringLiteral("CDlgMsgBox"));
    QCOMPARE(EditText(&page, "edMaxLoad"), QStringLiteral("2500"));
}

void TestDlgSetData::entry_loadCount_derivesFirstStage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("jia");
    // 2 × 2000 ÷ 8 = 500, 2000/8/10 = 25; step 250.
    QTest::newRow("compressive") << 0 << "2000 8 500 25 25"
                                 << "500 750 1000 1250 1500 1750 2000";
    // 2000 ÷ 8 = 250 for the composite foundation.
    QTest::newRow("composite foundation") << 4 << "2000 8 250 25 25"
                                          << "250 500 750 1000 1250 1500 1750 2000";
}

void TestDlgSetData::entry_loadCount_derivesFirstStage()
{
    QFETCH(int, type);
    QFETCH(QString, plan);
    QFETCH(QString, jia);
    Owner o;
    // The type has to be set before Open because it selects the formula. The same 8 stages give a
    // first stage of 500 and seven fields for type 0, but 250 and eight fields for type 4.
    o.hub.m_SetInit.m_nExpType = type;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("8"));
    TouchEdit(&page, QStringLiteral("edJiaJiShu"));
    QCOMPARE(Plan(&page), plan);
    QCOMPARE(Stages(&page, "edJia", 20), jia);
}

void TestDlgSetData::entry_countLimits_data()
{
    // The rows stand on both sides of each limit: loading refuses 0 and 100 and takes 99,
    // unloading refuses 0 and 50 and takes 49.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::newRow("100 loading") << "edJiaJiShu"
                                 << "100"
                                 << "修改失败，加载分级应该小于100！";
    QTest::newRow("0 loading") << "edJiaJiShu"
                               << "0"
                               << "修改失败，加载分级应该大于0！";
    QTest::newRow("99 loading") << "edJiaJiShu"
                                << "99"
                                << "";
    QTest::newRow("50 unloading") << "edXieJiShu"
                                  << "50"
                                  << "修改失败，卸载分级应该小于50！";
    QTest::newRow("0 unloading") << "edXieJiShu"
                                 << "0"
                                 << "修改失败，卸载分级应该大于0！";
    QTest::newRow("49 unloading") << "edXieJiShu"
                                  << "49"
                                  << "";
}

void TestDlgSetData::entry_countLimits()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Owner o;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    // Read before the entry, since a refused count has to leave the field and both stage lists as
    // they were.
    const QString before = EditText(&page, field);
    const QString jia = Stages(&page, "edJia", 20);
    const QString xie = Stages(&page, "edXie", 10);

    CModalAnswerer answers;
    // The keypad gets its queued number; a notice that follows is accepted by default, so a row
    // without a refusal needs no different set-up.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    answers.PushNumber(typed);
    TouchEdit(&page, field);
    if (!refusal.isEmpty()) {
        // The first dialog seen is the keypad itself, and mid(1) skips it. Comparing the whole
        // remaining list also fails on a second, unexpected notice.
        QCOMPARE(SeenTexts(answers).mid(1), QStringList{refusal});
        QCOMPARE(EditText(&page, field), before);
        QCOMPARE(Stages(&page, "edJia", 20), jia);
        QCOMPARE(Stages(&page, "edXie", 10), xie);
        return;
    }
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(EditText(&page, field), typed);
    if (field == QLatin1String("edXieJiShu")) {
        // W = 2000/49: nine fields of the 49.
        QCOMPARE(Stages(&page, "edXie", 10), QStringLiteral("1959 1918 1878 1837 1796 1755 1714 1673 1633"));
    } else {
        // 2 × 2000 ÷ 99 = 40.4 from the first stage, steps of 20.2: a full table.
        QCOMPARE(EditText(&page, "edFirstLoad"), QStringLiteral("40"));
        // The drop is 2000 ÷ 99 ÷ 10 = 2.02, shown as 2. Field 20 holds 40.4 + 19 × 20.2 = 424.2.
        QCOMPARE(EditText(&page, "edAllowDown"), QStringLiteral("2"));
        QCOMPARE(EditText(&page, "edJia20"), QStringLiteral("424"));
    }
}

void TestDlgSetData::entry_customStageRaisesMaximum_shorterListKeepsIt()
{
    Owner o;
    CSetData& plan = o.hub.m_SetData;
    // Six stages are stored against a loading count of 10, so fields 1 to 10 can be edited
    // although 7 to 10 are empty. With custom stages the maximum cannot be typed; it follows the
    // stages instead.
    plan.m_bZiDingJia = true;
    SetStages(plan.m_fZiDingJia, 20, QStringLiteral("200 400 600 800 1000 1200"));
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    QVERIFY(!Find<QLineEdit>(&page, "edMaxLoad")->isEnabled());
    QVERIFY(Find<QLineEdit>(&page, "edJia10")->isEnabled());
    QVERIFY(!Find<QLineEdit>(&page, "edJia11")->isEnabled());
    // Opening does not derive the maximum yet: the stored 2000 is shown although the highest stage
    // is 1200.
    QCOMPARE(EditText(&page, "edMaxLoad"), QStringLiteral("2000"));

    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("2600"));
    TouchEdit(&page, QStringLiteral("edJia7"));
    QCOMPARE(EditText(&page, "edMaxLoad"), QStringLiteral("2600"));
    QCOMPARE(EditText(&page, "edAllowDown"), QStringLiteral("26")); // 2600/10/10

    // Fewer stages empty the fields beyond them, but the maximum still
    // follows the longer list until the next entry.
    answers.PushNumber(QStringLiteral("5"));
    TouchEdit(&page, QStringLiteral("edJiaJiShu"));
    QCOMPARE(Stages(&page, "edJia", 20), QStringLiteral("200 400 600 800 1000"));
    QCOMPARE(EditText(&page, "edMaxLoad"), QStringLiteral("2600"));
    QVERIFY(!Find<QLineEdit>(&page, "edJia6")->isEnabled());
    // An entry in an unrelated field is enough to derive the maximum again, now from the five
    // stages left, the highest of which is 1000.
    answers.PushNumber(QStringLiteral("20"));
    TouchEdit(&page, QStringLiteral("edAllowDown"));
    QCOMPARE(EditText(&page, "edMaxLoad"), QStringLiteral("1000"));
    QCOMPARE(EditText(&page, "edAllowDown"), QStringLiteral("20")); // 1000/5/10
}

void TestDlgSetData::entry_shieldTakesNegative_cancelChangesNothing()
{
    Owner o;
    // The shield field appears only with a started state, the permission and the debug switch
    // together, as the rows of shield_visibility show. All three have to be set before Open.
    o.fixture.Test(0)->m_ThreadStates.SetState(0, 260, false);
    gbAllow = true;
    gbDebug = true;
    o.hub.m_SetData.m_nYaPing = 1;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    page.show();
    QVERIFY(Find<QLineEdit>(&page, "edYaPing")->isVisible());

    CModalAnswerer answers;
    answers.PushNumber(QStringLiteral("-35"));
    TouchEdit(&page, QStringLiteral("edYaPing"));
    QCOMPARE(EditText(&page, "edYaPing"), QStringLiteral("-35"));
    // The false leaves the keypad unconfirmed: the digits are entered, but the field keeps 1.000.
    answers.PushNumber(QStringLiteral("1.23456"), false);
    TouchEdit(&page, QStringLiteral("edXiShu"));
    QCOMPARE(EditText(&page, "edXiShu"), QStringLiteral("1.000"));
    QCOMPARE(answers.Seen().last().strText, QStringLiteral("输入压力传感器系数的值为："));

    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(o.hub.m_SetData.m_fYaPing, -35.0f);
    QCOMPARE(o.hub.m_SetData.m_nYaPing, 1);
}

void TestDlgSetData::ok_refusals_data()
{
    QTest::addColumn<bool>("force");
    AddPlanColumns();
    QTest::addColumn<QString>("text");
    // The counts belong to the row because OK replaces a custom count by the number of stages it
    // finds, and that stays visible after a refusal: a planned 10 with three stages typed shows as
    // 3.
    QTest::addColumn<QString>("counts"); // loading and unloading counts shown after OK

    // In the order OK checks them; each row passes every earlier check.
    QTest::newRow("custom loading count 1") << false << true << false << 2000.0f << 400.0f << 1 << 5 << "100"
                                            << ""
                                            << "自定义加载分级至少要保证有两级!"
                                            << "1 5";
    // The planned count of 5 passes the previous check, but only one stage is filled. This refusal
    // comes before the count is rewritten, so 5 is still shown.
    QTest::newRow("one custom loading stage")
        << false << true << false << 2000.0f << 400.0f << 5 << 5 << "100"
        << ""
        << "请输入至少两级自定义加载值!"
        << "5 5";
    // The loading count is already rewritten to the 2 stages typed.
    QTest::newRow("one custom unloading stage")
        << false << true << true << 0.0f << 400.0f << 6 << 5 << "100 200"
        << "50"
        << "请输入至少两级自定义卸载值!"
        << "2 5";
    QTest::newRow("maximum 0") << false << false << false << 0.0f << 0.0f << 10 << 5 << ""
                               << ""
                               << "最大荷载值不能小于1!"
                               << "10 5";
    QTest::newRow("over the jack") << false << false << false << 2500.0f << 500.0f << 10 << 5 << ""
                                   << ""
                                   << "最大荷载值不能大于千斤顶的额定出力2000kN!"
                                   << "10 5";
    // 400 kN would pass the jack's 2000, but not the force sensor's 300. The sensor kind decides
    // which limit applies.
    QTest::newRow("over the force sensor") << true << false << false << 400.0f << 80.0f << 10 << 5 << ""
                                           << ""
                                           << "最大荷载值不能大于300kN!"
                                           << "10 5";
    QTest::newRow("loading stage 2 below 1")
        << false << true << false << 2000.0f << 400.0f << 10 << 5 << "200 100 300"
        << ""
        << "自定义加载第2级输入的值应该大于第1级的值!"
        << "3 5";
    // Equal neighbours are refused like falling ones, so custom loading stages have to rise
    // strictly.
    QTest::newRow("equal loading neighbours")
        << false << true << false << 2000.0f << 400.0f << 10 << 5 << "100 100 300"
        << ""
        << "自定义加载第2级输入的值应该大于第1级的值!"
        << "3 5";
    QTest::newRow("loading stage 3 below 2")
        << false << true << false << 2000.0f << 400.0f << 10 << 5 << "100 200 150 300"
        << ""
        << "自定义加载第3级输入的值应该大于第2级的值!"
        << "4 5";
    QTest::newRow("unloading stage 2 above 1") << false << false << true << 2000.0f << 400.0f << 10 << 5 << ""
                                               << "100 200"
                                               << "自定义卸载第2级输入的值应该小于第1级的值！"
                                               << "10 2";
    // The mirror image for unloading: the stages have to fall strictly, and 300 after 300 is
    // refused.
    QTest::newRow("equal unloading neighbours")
        << false << false << true << 2000.0f << 400.0f << 10 << 5 << ""
        << "300 300"
        << "自定义卸载第2级输入的值应该小于第1级的值！"
        << "10 2";
    // 100 after 300 passes, then 200 after 100 is refused, so the text names stage 3. The
    // unloading count already shows the four stages found.
    QTest::newRow("unloading stage 3 above 2") << false << false << true << 2000.0f << 400.0f << 10 << 5 << ""
                                               << "300 100 200 50"
                                               << "自定义卸载第3级输入的值应该小于第2级的值!"
                                               << "10 4";
    // Custom 500, 1000 against the generated first unloading stage 1600.
    QTest::newRow("unloading above the last loading")
        << false << true << false << 2000.0f << 400.0f << 10 << 5 << "500 1000"
        << ""
        << "卸载第一级的值应该小于最后一级加载值!"
        << "2 5";
    // 30 stages fill the table (last 100 + 19 × 66.7 = 1367): that comparison
    // is skipped, the one with the maximum is not.
    QTest::newRow("unloading at the maximum") << false << false << true << 2000.0f << 100.0f << 30 << 5 << ""
                                              << "2000 1000"
                                              << "卸载第一级的值应该小于最大荷载值!"
                                              << "30 2";
}

void TestDlgSetData::ok_refusals()
{
    QFETCH(bool, force);
    QFETCH(QString, text);
    QFETCH(QString, counts);

    Owner o;
    CSetData& plan = o.hub.m_SetData;
    FetchPlan(plan);
    plan.m_nYaLiType = force ? 1 : 0;
    // plan refers into the hub, so later reads see what OK wrote there. This copy is taken once
    // the row and the sensor kind are in place and serves as the state to keep.
    const CSetData before = plan;
    CDlgSetData page(0, 0);
    Open(page, o.hub);

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&page, QStringLiteral("btnOK"));
    // One notice exactly: OK has to stop at the first failed check and not go on to the next.
    QCOMPARE(SeenTexts(answers), QStringList{text});
    QVERIFY(page.result() != QDialog::Accepted);
    QCOMPARE(EditText(&page, "edJiaJiShu") + QLatin1Char(' ') + EditText(&page, "edXieJiShu"), counts);
    QCOMPARE(plan.m_fMaxLoad, before.m_fMaxLoad);
    QCOMPARE(plan.m_nJiNum, before.m_nJiNum);
    // An accepted OK sets this to 1.1 times the maximum, so a changed value here would reveal a
    // plan stored in part.
    QCOMPARE(plan.m_fMaxYaLi, before.m_fMaxYaLi);
    QCOMPARE(plan.m_bZiDingJia, before.m_bZiDingJia);
}

void TestDlgSetData::ok_stores_data()
{
    // The plan columns are what the hub holds before opening and the stored columns what it holds
    // after OK, both in kN. Only shownMax is in the unit the page displays, so 2000 kN on 2 m²
    // appears as 1000.
    QTest::addColumn<bool>("kPa");
    QTest::addColumn<float>("area");
    AddPlanColumns();
    QTest::addColumn<QString>("label");    // lb1 as shown
    QTest::addColumn<QString>("shownMax"); // edMaxLoad as shown
    QTest::addColumn<float>("storedFirst");
    QTest::addColumn<int>("storedJiNum");
    QTest::addColumn<int>("storedXieJiNum");
    QTest::addColumn<QString>("storedJia"); // the 20 stored loading stages up to the last ≥ 0
    QTest::addColumn<QString>("storedXie");

    QTest::newRow("kN, automatic lists stored as custom stages")
        << false << 2.0f << false << false << 2000.0f << 400.0f << 10 << 5 << ""
        << ""
        << "最大荷载值(kN):"
        << "2000" << 400.0f << 10 << 5 << "400 600 800 1000 1200 1400 1600 1800 2000"
        << "1600 1200 800 400 0";
    // 2000 kN on 2 m² is 1000 kPa; the first stage 401.25 kN is kept as
    // 200.63 kPa, stored as 401.26 kN; stages 201, 301, ... 901 kPa, then 1000.
    QTest::newRow("kPa on 2 m²") << true << 2.0f << false << false << 2000.0f << 401.25f << 10 << 5 << ""
                                 << ""
                                 << "最大荷载值(kPa):"
                                 << "1000" << 401.26f << 10 << 5
                                 << "402 602 802 1002 1202 1402 1602 1802 2000"
                                 << "1600 1200 800 400 0";
    // An area of 0 cannot be divided by, so the label says kPa while the values are shown and
    // stored as they are. The loading count still falls from 10 to the three stages typed.
    QTest::newRow("kPa on area 0: unscaled")
        << true << 0.0f << true << false << 2000.0f << 400.0f << 10 << 5 << "500 1000 1900"
        << ""
        << "最大荷载值(kPa):"
        << "2000" << 400.0f << 3 << 5 << "500 1000 1900"
        << "1600 1200 800 400 0";
    // Fields 1-3, a gap, field 5: three stages counted and checked, field 5 still stored.
    QTest::newRow("custom gap") << false << 1.0f << true << false << 2000.0f << 400.0f << 10 << 5
                                << "500 1000 1900 _ 50"
                                << ""
                                << "最大荷载值(kN):"
                                << "2000" << 400.0f << 3 << 5 << "500 1000 1900 _ 50"
                                << "1600 1200 800 400 0";
    // Both counts are cut to the stages found: loading from 25 to the 20 fields of the table,
    // unloading from 5 to 3. The first unloading stage, 90, lies below the last loading stage,
    // 200, so nothing is refused.
    QTest::newRow("custom 25 stages, 20 filled")
        << false << 1.0f << true << true << 2000.0f << 400.0f << 25 << 5
        << "10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 160 170 180 190 200"
        << "90 60 30"
        << "最大荷载值(kN):"
        << "2000" << 400.0f << 20 << 3
        << "10 20 30 40 50 60 70 80 90 100 110 120 130 140 150 160 170 180 190 200"
        << "90 60 30";
    // 30 stages fill the table, last 1367 below the first unloading 1600: no refusal.
    QTest::newRow("30 stages past the table")
        << false << 1.0f << false << false << 2000.0f << 100.0f << 30 << 5 << ""
        << ""
        << "最大荷载值(kN):"
        << "2000" << 100.0f << 30 << 5
        << "100 167 233 300 367 433 500 567 633 700 767 833 900 967 1033 1100 "
           "1167 1233 1300 1367"
        << "1600 1200 800 400 0";
}

void TestDlgSetData::ok_stores()
{
    QFETCH(bool, kPa);
    QFETCH(float, area);
    QFETCH(float, maxLoad);
    QFETCH(bool, customJia);
    QFETCH(bool, customXie);
    QFETCH(QString, label);
    QFETCH(QString, shownMax);
    QFETCH(float, storedFirst);
    QFETCH(int, storedJiNum);
    QFETCH(int, storedXieJiNum);
    QFETCH(QString, storedJia);
    QFETCH(QString, storedXie);

    Owner o;
    // The area is part of m_SetInit and not of the plan, so the page gets it through its owner. It
    // has to be there before Open, which already shows the converted values.
    o.hub.m_SetInit.m_fArea = area;
    CSetData& plan = o.hub.m_SetData;
    plan.m_bKPa = kPa;
    FetchPlan(plan);
    plan.m_fYaLiXiShu = 1.23456f;
    // This has to follow FetchPlan, which resets the entry to -1.
    plan.m_fZiDingXie[15] = 77; // beyond the 10 shown: never written
    // Starts false, so that the true found after OK must come from the page: a plan with the oil
    // sensor switches this column on, one with the force sensor switches it off.
    gCtrlInfo.m_bColShow[5] = false;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    QCOMPARE(Find<QLabel>(&page, "lb1")->text(), label);
    QCOMPARE(EditText(&page, "edMaxLoad"), shownMax);
    QCOMPARE(EditText(&page, "edXiShu"), QStringLiteral("1.235"));

    CModalAnswerer answers;
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(SeenTexts(answers), QStringList());
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(plan.m_fMaxLoad, maxLoad);
    QCOMPARE(plan.m_fFirstLoad, storedFirst);
    QCOMPARE(plan.m_nJiNum, storedJiNum);
    QCOMPARE(plan.m_nXieJiNum, storedXieJiNum);
    // OK takes the coefficient from the text of its field, which has three decimals, so 1.23456
    // comes back as 1.235. The first stage of the kPa row is rounded the same way, to two
    // decimals.
    QCOMPARE(plan.m_fYaLiXiShu, 1.235f);
    // A tenth above the maximum load: 2000 gives 2200.
    QCOMPARE(plan.m_fMaxYaLi, float(double(maxLoad) * 1.1));
    QCOMPARE(plan.m_fZiDingXie[15], 77.0f);
    QCOMPARE(plan.m_bZiDingJia, customJia);
    QCOMPARE(plan.m_bZiDingXie, customXie);
    QCOMPARE(plan.m_nYaLiType, 0);
    QVERIFY(gCtrlInfo.m_bColShow[5]);
    // The counterpart of Stages for the stored arrays. Values below 0 count as empty, while 0 is
    // kept, because it ends an unloading list such as "1600 1200 800 400 0".
    auto joined = [](const float* stages, int size) {
        QStringList out;
        for (int i = 0; i < size; ++i)
            out << (stages[i] < 0 ? QStringLiteral("_") : QString::number(double(stages[i]), 'f', 0));
        while (!out.isEmpty() && out.last() == QLatin1String("_"))
            out.removeLast();
        return out.join(QLatin1Char(' '));
    };
    QCOMPARE(joined(plan.m_fZiDingJia, 20), storedJia);
    QCOMPARE(joined(plan.m_fZiDingXie, 10), storedXie);
}

void TestDlgSetData::ok_forceSensor_clearsOilColumn()
{
    Owner o;
    o.hub.m_SetData.m_fMaxLoad = 300;
    o.hub.m_SetData.m_fFirstLoad = 60;
    // Starts true, the opposite of what the force sensor has to leave behind.
    gCtrlInfo.m_bColShow[5] = true;
    // Oil 1# and a force sensor present: both kinds stay open to the user.
    o.fixture.Test(0)->m_ExpParaTmp.m_bSenseOpt[0] = true;
    o.fixture.Test(0)->m_ExpParaTmp.m_bSenseOpt[2] = true;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    // The plan was opened with the oil sensor and the kind is changed on the page, so OK has to go
    // by the button. The maximum equals the sensor's limit of 300, which still passes; the refusal
    // table uses 400.
    Click(&page, QStringLiteral("rBtnYaLi2"));
    CModalAnswerer answers;
    Click(&page, QStringLiteral("btnOK")); // 300 kN is the force sensor's full range
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(o.hub.m_SetData.m_nYaLiType, 1);
    QVERIFY(!gCtrlInfo.m_bColShow[5]);
}

void TestDlgSetData::conversion_jackMethods_data()
{
    // ADH stays at the record's 3000. With adl 600 the span is 2400; with adl 3000 it is 0, the
    // quotient has no value, and the coefficient is set to 1 instead.
    QTest::addColumn<int>("method");
    QTest::addColumn<float>("adl");
    QTest::addColumn<QString>("shown");
    // 70 MPa × 2000 kN × 2 jacks ÷ ((3000 − 600) × 63 MPa) = 280000 ÷ 151200.
    QTest::newRow("simple") << 0 << 600.0f << "1.852";
    QTest::newRow("calibration table") << 1 << 600.0f << "1.852";
    // Without the number of jacks: 140000 ÷ 151200.
    QTest::newRow("standard equation") << 2 << 600.0f << "0.926";
    QTest::newRow("inner diameter") << 3 << 600.0f << "1.852";
    QTest::newRow("ADH equal to ADL") << 0 << 3000.0f << "1.000";
    QTest::newRow("unknown method leaves it") << 7 << 600.0f << "0.500";
}

void TestDlgSetData::conversion_jackMethods()
{
    QFETCH(int, method);
    QFETCH(float, adl);
    QFETCH(QString, shown);
    Owner o;
    // None of the known methods yields 0.5 in these rows, so finding it again shows that the
    // unknown method 7 left the coefficient alone.
    o.hub.m_SetData.m_fYaLiXiShu = 0.5f;
    CDlgSetData page(0, 0);
    Open(page, o.hub);

    CModalAnswerer answers;
    // The callback runs while Click is still waiting inside the modal dialog, so it has to be
    // queued before the click. A failing QVERIFY in here leaves only the callback; the test
    // function itself goes on.
    answers.Push([method, adl](QDialog* d) {
        auto* conversion = qobject_cast<CDlgConversion*>(d);
        QVERIFY(conversion);
        conversion->m_conv.m_nMethod = method;
        conversion->m_conv.m_nQianNum = 2;
        conversion->m_conv.m_fADL = adl;
        d->accept();
    });
    Click(&page, QStringLiteral("pushButton"));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(EditText(&page, "edXiShu"), shown);
    // The page's OK is not pressed: an accepted conversion puts its record and the coefficient
    // into the hub at once.
    QCOMPARE(o.hub.m_SetData.m_conv.m_nMethod, method);
    QCOMPARE(o.hub.m_SetData.m_conv.m_nQianNum, 2);
    // Compared as text with three decimals, since the stored value is the full quotient,
    // 1.85185... for 280000 ÷ 151200.
    QCOMPARE(QString::number(double(o.hub.m_SetData.m_fYaLiXiShu), 'f', 3), shown);
}

void TestDlgSetData::conversion_forceSensor_data()
{
    QTest::addColumn<float>("adl");
    QTest::addColumn<QString>("shown");
    QTest::newRow("2 × 300 kN × 0.9 ÷ 2400") << 600.0f << "0.225";
    // No span between the two counts: 1, as the jack path has it.
    QTest::newRow("ADH equal to ADL") << 3000.0f << "1.000";
}

void TestDlgSetData::conversion_forceSensor()
{
    QFETCH(float, adl);
    QFETCH(QString, shown);
    Owner o;
    // With the force sensor the same button opens the other conversion dialog. The cast in the
    // callback gives null for the wrong class, and the QVERIFY there reports it.
    o.hub.m_SetData.m_nYaLiType = 1;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    CModalAnswerer answers;
    answers.Push([adl](QDialog* d) {
        auto* conversion = qobject_cast<CDlgConversionYaLi*>(d);
        QVERIFY(conversion);
        conversion->m_convYaLi.m_nQianNum = 2;
        conversion->m_convYaLi.m_fXiShu = 0.9f;
        conversion->m_convYaLi.m_fADL = adl;
        d->accept();
    });
    Click(&page, QStringLiteral("pushButton"));
    QCOMPARE(EditText(&page, "edXiShu"), shown);
    // Dividing by a span of 0 would leave an infinite coefficient in the hub, not just an odd text
    // in the field.
    QVERIFY(std::isfinite(o.hub.m_SetData.m_fYaLiXiShu));
    QCOMPARE(QString::number(double(o.hub.m_SetData.m_fYaLiXiShu), 'f', 3), shown);
    QCOMPARE(o.hub.m_SetData.m_convYaLi.m_fADL, adl);
}

void TestDlgSetData::conversion_thenCancel_keepsIt_rejectedChangesNothing()
{
    Owner o;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    CModalAnswerer answers;
    // The key is pressed instead of calling accept, so the default record has to get through the
    // dialog's own checks for the result to be Accepted.
    answers.PushKeys({QStringLiteral("btnOK")}); // the conversion's own OK with its checks
    Click(&page, QStringLiteral("pushButton"));
    QCOMPARE(answers.Seen().size(), 1);
    QCOMPARE(answers.Seen().first().nResult, int(QDialog::Accepted));
    // The default record: 70 × 2000 × 1 ÷ (2400 × 63).
    QCOMPARE(EditText(&page, "edXiShu"), QStringLiteral("0.926"));
    QCOMPARE(o.hub.m_SetData.m_fYaLiXiShu, 140000.0f / 151200.0f);
    Click(&page, QStringLiteral("btnCancel"));
    QCOMPARE(page.result(), int(QDialog::Rejected));
    // Cancel does not undo the conversion, because the hub received it before the page was closed.
    // The value is the unrounded quotient; the page's OK would have stored the 0.926 of the field.
    QCOMPARE(o.hub.m_SetData.m_fYaLiXiShu, 140000.0f / 151200.0f);

    // A rejected conversion leaves record, coefficient and field alone.
    Owner third;
    third.hub.m_SetData.m_conv.m_fADL = 0;
    CDlgSetData page3(0, 0);
    Open(page3, third.hub);
    CModalAnswerer rejecting;
    rejecting.Push([](QDialog* d) {
        // The dialog edits a record of its own. The 1234 put there must be dropped on reject,
        // which the 0 set above makes visible.
        qobject_cast<CDlgConversion*>(d)->m_conv.m_fADL = 1234;
        d->reject();
    });
    Click(&page3, QStringLiteral("pushButton"));
    QCOMPARE(third.hub.m_SetData.m_conv.m_fADL, 0.0f);
    QCOMPARE(third.hub.m_SetData.m_fYaLiXiShu, 1.0f);
    QCOMPARE(EditText(&page3, "edXiShu"), QStringLiteral("1.000"));
}

void TestDlgSetData::shield_visibility_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("allow");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("coefficientEnabled");
    // The shield fields need the started state, the permission and the debug switch together; each
    // further row lacks one or two of them. The coefficient is locked only in the row without the
    // permission, whether or not the shield is visible.
    QTest::newRow("started, permission, debug") << 260 << true << true << true << true;
    QTest::newRow("started, no permission") << 261 << false << true << false << false;
    QTest::newRow("started, permission, no service switch") << 260 << true << false << false << true;
    QTest::newRow("not started") << 0 << true << true << false << true;
}

void TestDlgSetData::shield_visibility()
{
    QFETCH(int, state);
    QFETCH(bool, allow);
    QFETCH(bool, debug);
    QFETCH(bool, visible);
    QFETCH(bool, coefficientEnabled);
    Owner o;
    // State and switches are set before Open, because init decides from them what to show and
    // enable.
    o.fixture.Test(0)->m_ThreadStates.SetState(0, state, false);
    gbAllow = allow;
    gbDebug = debug;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    // isVisible is false for every child of a dialog that is not shown, so without this the rows
    // that expect a hidden field would pass for the wrong reason.
    page.show();
    QCOMPARE(Find<QCheckBox>(&page, "cBtnYaPing")->isVisible(), visible);
    QCOMPARE(Find<QLineEdit>(&page, "edYaPing")->isVisible(), visible);
    QCOMPARE(Find<QLineEdit>(&page, "edXiShu")->isEnabled(), coefficientEnabled);
    QCOMPARE(Find<QCheckBox>(&page, "cBtnYaPing")->text(), QStringLiteral("压力屏蔽(kN)"));
}

void TestDlgSetData::sensorKind_preselection()
{
    Owner o;
    // A pointer into the test slot's own flags, so a change made here counts for the next page
    // opened. Flag 0 enables rBtnYaLi1 and flag 2 enables rBtnYaLi2.
    bool* present = o.fixture.Test(0)->m_ExpParaTmp.m_bSenseOpt;
    present[0] = present[1] = present[3] = false;
    present[2] = true;
    o.hub.m_SetData.m_nYaLiType = 1;
    {
        CDlgSetData page(0, 0);
        Open(page, o.hub);
        QVERIFY(!Find<QRadioButton>(&page, "rBtnYaLi1")->isEnabled());
        QVERIFY(Find<QRadioButton>(&page, "rBtnYaLi2")->isEnabled());
        QVERIFY(Find<QRadioButton>(&page, "rBtnYaLi2")->isChecked());
    }
    // The flags and the stored kind change sides together. The block above has already destroyed
    // the first page, so the second one starts from the new state alone.
    present[0] = true;
    present[2] = false;
    o.hub.m_SetData.m_nYaLiType = 0;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    QVERIFY(Find<QRadioButton>(&page, "rBtnYaLi1")->isChecked());
    QVERIFY(Find<QRadioButton>(&page, "rBtnYaLi1")->isEnabled());
    QVERIFY(!Find<QRadioButton>(&page, "rBtnYaLi2")->isEnabled());
}

void TestDlgSetData::convergenceStandard_fixesPlan()
{
    Owner o;
    int type = -1;
    int index = -1;
    // Looks through the test types for the one that lists this standard, since the plan stores an
    // index within the type. FindGuiFan is negative where the name is missing, and type and index
    // come from the same pass when the loop ends.
    for (int t = 0; t < gCtrlInfo.GetExpNum() && index < 0; ++t) {
        index = gCtrlInfo.FindGuiFan(t, gCtrlInfo.GetGuiFanName(4));
        type = t;
    }
    QVERIFY(index >= 0);
    o.hub.m_SetInit.m_nExpType = type;
    o.hub.m_SetData.m_nGuiFan = index;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    // The page turns the pair of type and stored index into the number of a preset, and that
    // number selects the stage pattern.
    QCOMPARE(page.m_nGuiFan, int(CLoadPlan::PRESET_CONVERGENCE));
    // The stages are fixed shares of the maximum: 30, 50, 70, 80, 90 and 100 percent of 2000 up,
    // then 50, 30 and 0 percent down. The count field goes on showing the plan's 10 although six
    // loading stages are filled.
    QCOMPARE(Stages(&page, "edJia", 20), QStringLiteral("600 1000 1400 1600 1800 2000"));
    QCOMPARE(Stages(&page, "edXie", 10), QStringLiteral("1000 600 0"));
    QCOMPARE(EditText(&page, "edJiaJiShu"), QStringLiteral("10"));
    QCOMPARE(EditText(&page, "edFirstLoad"), QStringLiteral("600"));
    QVERIFY(!Find<QLineEdit>(&page, "edJiaJiShu")->isEnabled());
    QVERIFY(!Find<QLineEdit>(&page, "edFirstLoad")->isEnabled());
    QVERIFY(Find<QLineEdit>(&page, "edMaxLoad")->isEnabled());

    // The third compressive standard starts its second stage a step later.
    Owner third;
    third.hub.m_SetInit.m_nExpType = 0;
    // Indices start at 0, so 2 is the third standard. The first stage is the usual 400, but the
    // second is 800 instead of 600, and steps of 200 follow, which makes eight fields instead of
    // nine.
    third.hub.m_SetData.m_nGuiFan = 2;
    CDlgSetData second(0, 0);
    Open(second, third.hub);
    QCOMPARE(Stages(&second, "edJia", 20), QStringLiteral("400 800 1000 1200 1400 1600 1800 2000"));
}

void TestDlgSetData::horizontalCyclic_hidesUnloading()
{
    Owner o;
    // Type 10 with cycle mode 0 is the combination without unloading; with mode 1 further down the
    // same type has it again.
    o.hub.m_SetInit.m_nExpType = 10;
    o.hub.m_SetData.m_nCycleMode = 0;
    CDlgSetData page(0, 0);
    Open(page, o.hub);
    page.show();
    QVERIFY(!Find<QGroupBox>(&page, "gBox2")->isVisible());
    QCOMPARE(EditText(&page, "edXieJiShu"), QStringLiteral("-"));
    QVERIFY(!Find<QLineEdit>(&page, "edXieJiShu")->isEnabled());
    // An entry regenerates: "-" reads as no unloading stage, and none is made.
    CModalAnswerer answers;
    // The same maximum as before is enough, because any confirmed entry builds both stage lists
    // anew.
    answers.PushNumber(QStringLiteral("2000"));
    TouchEdit(&page, QStringLiteral("edMaxLoad"));
    QCOMPARE(Stages(&page, "edXie", 10), QString());
    Click(&page, QStringLiteral("btnOK"));
    QCOMPARE(page.result(), int(QDialog::Accepted));
    QCOMPARE(o.hub.m_SetData.m_nXieJiNum, 0);
    QCOMPARE(o.hub.m_SetData.m_fZiDingXie[0], -1.0f);

    // The first page's OK has stored an unloading count of 0 in this hub, so the count is put back
    // together with the new mode.
    o.hub.m_SetData.m_nCycleMode = 1;
    o.hub.m_SetData.m_nXieJiNum = 5;
    CDlgSetData held(0, 0);
    Open(held, o.hub);
    held.show();
    QVERIFY(Find<QGroupBox>(&held, "gBox2")->isVisible());
    QCOMPARE(EditText(&held, "edXieJiShu"), QStringLiteral("5"));
    QVERIFY(Find<QLineEdit>(&held, "edXieJiShu")->isEnabled());
}

void TestDlgSetData::wizard_next_data()
{
    QTest::addColumn<float>("maxLoad");
    QTest::addColumn<int>("jiNum");
    QTest::addColumn<int>("xieJiNum");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text"); // empty: accepted
    // Next asks for at least 10, while OK's own limit is 1, so a maximum of 9 is stopped by Next.
    QTest::newRow("maximum 9") << 9.0f << 10 << 5 << 0 << "最大荷载值不能小于10!";
    QTest::newRow("one loading stage") << 2000.0f << 1 << 5 << 0 << "加载级数不能小于2!";
    QTest::newRow("one unloading stage") << 2000.0f << 10 << 1 << 0 << "卸载级数不能小于2!";
    // The unloading count of 1 that was refused above passes here, because this test has no
    // unloading. A count of 0 is stored in its place.
    QTest::newRow("cyclic horizontal, no unloading stages") << 2000.0f << 10 << 1 << 10 << "";
    QTest::newRow("accepted") << 2000.0f << 10 << 5 << 0 << "";
    // Next passes, OK's own checks still run.
    QTest::newRow("over the jack") << 2500.0f << 10 << 5 << 0 << "最大荷载值不能大于千斤顶的额定出力2000kN!";
}

void TestDlgSetData::wizard_next()
{
    QFETCH(float, maxLoad);
    QFETCH(int, jiNum);
    QFETCH(int, xieJiNum);
    QFETCH(int, type);
    QFETCH(QString, text);
    Owner o;
    o.hub.m_SetInit.m_nExpType = type;
    CSetData& plan = o.hub.m_SetData;
    plan.m_fMaxLoad = maxLoad;
    plan.m_nJiNum = jiNum;
    plan.m_nXieJiNum = xieJiNum;
    plan.m_nCycleMode = 0;
    plan.m_fYaLiXiShu = 2.5f;
    // The force sensor with a range of 3000 lets the rows with 2000 pass, which the range of 300
    // used elsewhere would refuse. The jack row goes back to kind 0, so that its 2500 meets the
    // limit of 2000.
    plan.m_nYaLiType = 1;
    plan.m_convYaLi.m_fRange = 3000;
    if (text.contains(QStringLiteral("千斤顶")))
        plan.m_nYaLiType = 0;
    // The second argument opens the page as a wizard step: Next takes the place of OK and the
    // pressure group is hidden.
    CDlgSetData page(0, 1);
    Open(page, o.hub);
    page.show();
    QVERIFY(!Find<QGroupBox>(&page, "gBoxYaLi")->isVisible());
    QVERIFY(!Find<QPushButton>(&page, "btnOK")->isVisible());
    QVERIFY(Find<QPushButton>(&page, "btnNext")->isVisible());

    CModalAnswerer answers;
    answers.SetDefault([](QDialog* d) { d->accept(); });
    Click(&page, QStringLiteral("btnNext"));
    if (!text.isEmpty()) {
        QCOMPARE(SeenTexts(answers), QStringList{text});
        QVERIFY(page.result() != QDialog::Accepted);
        // Equal to a new record's value, so neither Next's own refusals nor those of OK's checks
        // behind it have stored the pressure limit.
        QCOMPARE(plan.m_fMaxYaLi, CSetData().m_fMaxYaLi);
        return;
    }
    QCOMPARE(answers.Seen().size(), 0);
    QCOMPARE(page.result(), int(QDialog::Accepted));
    // The hidden pressure group keeps what the page opened with.
    QCOMPARE(plan.m_fYaLiXiShu, 2.5f);
    QCOMPARE(plan.m_nYaLiType, 1);
    QCOMPARE(plan.m_nXieJiNum, type == 10 ? 0 : xieJiNum);
}

void TestDlgSetData::escape_takesCancelPath()
{
    // Both ways of opening the page are tried, since they show different keys. Each pass builds
    // its own owner, so the second starts from an untouched plan.
    for (int mode : {0, 1}) {
        Owner o;
        CDlgSetData page(0, mode);
        Open(page, o.hub);
        page.show();
        QTest::keyClick(&page, Qt::Key_Escape);
        QCOMPARE(page.result(), int(QDialog::Rejected));
        QVERIFY(!page.isVisible());
        // An accepted page would have set this limit from the maximum; the new record's value
        // shows that Escape stored nothing of the kind.
        QCOMPARE(o.hub.m_SetData.m_fMaxYaLi, CSetData().m_fMaxYaLi);
    }
}

void TestDlgSetData::screenshots()
{
    Owner o;
    // With this state and both switches the shield fields are part of the first two pictures.
    o.fixture.Test(0)->m_ThreadStates.SetState(0, 260, false);
    gbAllow = true;
    gbDebug = true;
    {
        CDlgSetData page(0, 0);
        Open(page, o.hub);
        QCOMPARE(page.windowTitle(), QStringLiteral("数据设置"));
        QVERIFY(SaveShot(&page, QStringLiteral("CDlgSetData_settings.png")));
    }
    {
        o.hub.m_SetData.m_bKPa = true;
        o.hub.m_SetInit.m_fArea = 2;
        o.hub.m_SetData.m_bZiDingXie = true;
        SetStages(o.hub.m_SetData.m_fZiDingXie, 20, QStringLiteral("1600 800 200"));
        CDlgSetData page(0, 0);
        Open(page, o.hub);
        QVERIFY(SaveShot(&page, QStringLiteral("CDlgSetData_kPa_custom.png")));
    }
    // Opened on the same hub, so this picture has the kPa unit, the area of 2 and the custom
    // unloading stages set for the previous one.
    CDlgSetData wizard(0, 1);
    Open(wizard, o.hub);
    QVERIFY(SaveShot(&wizard, QStringLiteral("CDlgSetData_wizard.png")));
}

QTEST_MAIN(TestDlgSetData)
#include "tst_dlgsetdata.moc"
