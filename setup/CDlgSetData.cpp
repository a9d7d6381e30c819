/*
 * Shows a test's load plan as text in kN or kPa, lets a keypad change it field by field, and
 * stores it once it has passed the checks. The fields hold the working state: Texts() gathers them
 * into one record, CLoadPlan's functions rework that record, and SetTexts() puts it back. Loads
 * are divided by a divisor when shown and multiplied by it again when stored, so both directions
 * must use the same unit and area. The constructor runs before an owner is known, so whatever
 * depends on the test type, standard or area waits for init().
 */
#include "CDlgSetData.h"

#include "ui_CDlgSetData.h"

#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgSet.h"
#include "CDlgSetupPages.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"
#include "CSetupRules.h"
#include "CZEVExp.h"

#include <QKeyEvent>

namespace {

// Blocks until the message is closed, so callers can return straight after it with the page still
// open behind.
void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

// What the keypad of each watched field allows.
struct SEntry
{
    const char* name;  // object name; "edJia" and "edXie" stand for every stage field
    const char* title; // field name on the keypad, in the page's context
    int decimals;
    bool negative;
    // Picks the range rule in CheckEntry() and the follow-up change in FollowEntry(); both are
    // handed this value by Enter().
    ELoadPlanField field;
};

// The titles are only marked for translation here and are translated by tr() in Enter(), so their
// context has to stay the class name. A field that is watched but has no row here opens no keypad.
const SEntry kEntries[] = {
    {"edMaxLoad", QT_TRANSLATE_NOOP("CDlgSetData", "最大加载"), 0, false, ELoadPlanField::MaxLoad},
    {"edFirstLoad", QT_TRANSLATE_NOOP("CDlgSetData", "首级荷载"), 0, false, ELoadPlanField::FirstLoad},
    {"edAllowDown", QT_TRANSLATE_NOOP("CDlgSetData", "允许掉载"), 0, false, ELoadPlanField::Other},
    {"edJiaXiuDing", QT_TRANSLATE_NOOP("CDlgSetData", "加载修订"), 0, false, ELoadPlanField::Other},
    {"edJiaJiShu", QT_TRANSLATE_NOOP("CDlgSetData", "加载分级"), 0, false, ELoadPlanField::LoadCount},
    {"edXieJiShu", QT_TRANSLATE_NOOP("CDlgSetData", "卸载分级"), 0, false, ELoadPlanField::UnloadCount},
    {"edXiShu", QT_TRANSLATE_NOOP("CDlgSetData", "压力传感器系数"), 3, false, ELoadPlanField::Other},
    // The shield offsets every computed load and may pull it down.
    {"edYaPing", QT_TRANSLATE_NOOP("CDlgSetData", "压力屏蔽"), 0, true, ELoadPlanField::Other},
    {"edJia", QT_TRANSLATE_NOOP("CDlgSetData", "加载"), 0, false, ELoadPlanField::Other},
    {"edXie", QT_TRANSLATE_NOOP("CDlgSetData", "卸载"), 0, false, ELoadPlanField::Other},
};

// Tries the full name first, so "edJiaJiShu" finds its own row before the stage prefix is looked
// at. Otherwise the rest after the prefix must be a number: "edJia12" leaves "12" and is looked up
// again as "edJia", while "edFirstLoadBak" matches nothing and gives null. The second lookup ends
// at once because both prefixes are rows of the table.
const SEntry* EntryOf(const QString& name)
{
    for (const SEntry& entry : kEntries) {
        if (name == QLatin1String(entry.name))
            return &entry;
    }
    for (const char* stage : {"edJia", "edXie"}) {
        if (name.startsWith(QLatin1String(stage))) {
            bool number = false;
            name.midRef(int(qstrlen(stage))).toInt(&number);
            if (number)
                return EntryOf(QLatin1String(stage));
        }
    }
    return nullptr;
}

} // namespace

// Sets up what needs no owner: buttons for the mode, the stage arrays, event filters and the locks
// that follow from the test's present state. m_pOwner is still null here, so no loads are filled
// in.
CDlgSetData::CDlgSetData(int test, int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(test), m_pOwner(nullptr), m_nGuiFan(CLoadPlan::PRESET_PLAIN), m_nMode(mode),
      ui(new Ui::CDlgSetData)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    // Never shown, but not idle: StorePlan() takes the stored first-stage load from this field and
    // not from edFirstLoad.
    ui->edFirstLoadBak->hide();

    if (m_nMode != 0) {
        // The wizard's previous step has already converted the coefficient.
        ui->gBoxYaLi->hide();
        ui->btnOK->hide();
        ui->btnCancel->hide();
        ui->btnLast->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ui->btnNext->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        ui->btnLast->hide();
        ui->btnNext->hide();
        adjustSize();
    }
    if (gCtrlInfo.m_bBigLayout == 0)
        setWindowState(windowState() | Qt::WindowFullScreen);

    // Position in these lists is the stage number less one, so edJia1 must come first; the checks,
    // the enabling by count and the stored arrays rely on that order.
    QLineEdit* const jia[] = {ui->edJia1,  ui->edJia2,  ui->edJia3,  ui->edJia4,  ui->edJia5,
                              ui->edJia6,  ui->edJia7,  ui->edJia8,  ui->edJia9,  ui->edJia10,
                              ui->edJia11, ui->edJia12, ui->edJia13, ui->edJia14, ui->edJia15,
                              ui->edJia16, ui->edJia17, ui->edJia18, ui->edJia19, ui->edJia20};
    QLineEdit* const xie[] = {ui->edXie1, ui->edXie2, ui->edXie3, ui->edXie4, ui->edXie5,
                              ui->edXie6, ui->edXie7, ui->edXie8, ui->edXie9, ui->edXie10};
    std::copy(std::begin(jia), std::end(jia), m_pJia);
    std::copy(std::begin(xie), std::end(xie), m_pXie);

    const QString stageSheet = QStringLiteral("color:black;font-size:%1px;").arg(17);
    // edFirstLoadBak is left out because it is never entered by hand. Each field added here also
    // needs a row in kEntries.
    QList<QLineEdit*> watched = {ui->edAllowDown, ui->edFirstLoad, ui->edXiShu,      ui->edYaPing,
                                 ui->edJiaJiShu,  ui->edXieJiShu,  ui->edJiaXiuDing, ui->edMaxLoad};
    for (QLineEdit* stage : m_pJia) {
        stage->setStyleSheet(stageSheet);
        watched.append(stage);
    }
    for (QLineEdit* stage : m_pXie) {
        stage->setStyleSheet(stageSheet);
        watched.append(stage);
    }
    setStyleSheet(
        tr("QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}"
           "QCheckBox::checked{color:red;}QCheckBox::unchecked{color:black;}")
            .arg(gCtrlInfo.m_nLayout1));
    for (QPushButton* button : {ui->btnOK, ui->btnCancel, ui->btnLast, ui->btnNext})
        button->setFont(gCtrlInfo.m_font3);

    // A touch gives a field the focus, which the filter takes back at once so
    // that the next touch opens the pad again; fields take the focus only
    // from a touch, so that showing the page opens no pad by itself.
    for (QLineEdit* edit : watched) {
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->installEventFilter(this);
    }
    setFocusPolicy(Qt::StrongFocus);

    // The range test comes before the array is read. A slot outside 0 to 2, or one without a test,
    // counts as state 0 and as having no sensors.
    CZEVExp* owned = m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr;
    const int state = owned ? owned->m_ThreadStates.GetState(0) : 0;
    const SShieldState shield = CLoadPlan::ShieldState(state, gbAllow, gbDebug, gbAllowSet);
    // The lock covers the coefficient as well as the shield, since both change how a pressure
    // reading turns into a load.
    if (shield.bLocked) {
        ui->cBtnYaPing->setEnabled(false);
        ui->edYaPing->setEnabled(false);
        ui->edXiShu->setEnabled(false);
    }
    if (shield.bUnchecked) {
        ui->cBtnYaPing->setChecked(false);
        ui->edYaPing->setEnabled(false);
    }
    ui->cBtnYaPing->setVisible(shield.bVisible);
    ui->edYaPing->setVisible(shield.bVisible);

    bool present[4] = {false, false, false, false};
    if (owned) {
        for (int i = 0; i < 4; ++i)
            present[i] = owned->m_ExpParaTmp.m_bSenseOpt[i];
    }
    const CLoadPlan::ESensorChoice choice = CLoadPlan::SensorChoice(present);
    // With CHOICE_NONE both sensor kinds stay selectable. Otherwise the kind that was not chosen
    // is disabled, so the user cannot switch to it.
    if (choice != CLoadPlan::CHOICE_NONE) {
        const bool oil = choice == CLoadPlan::CHOICE_OIL;
        ui->rBtnYaLi1->setChecked(oil);
        ui->rBtnYaLi1->setEnabled(oil);
        ui->rBtnYaLi2->setChecked(!oil);
        ui->rBtnYaLi2->setEnabled(!oil);
    }
    // After the style sheet, which sets the fields' widths.
    CScreenSize::Fit(this, !gCtrlInfo.m_bBigLayout);
}

CDlgSetData::~CDlgSetData()
{
    delete ui;
}

// Without an owner the type is taken as 0, which lets the page work on its own copy.
int CDlgSetData::OwnerType() const
{
    return m_pOwner ? m_pOwner->m_SetInit.m_nExpType : 0;
}

// Mixes two sources: the test type comes from the owner, the cycle mode from the page's own copy.
bool CDlgSetData::HorizontalCyclic() const
{
    return CSetupRules::IsHorizontalCyclic(OwnerType(), m_SetData.m_nCycleMode);
}

// Factor between shown and stored loads, by the unit in the page's copy. With a divisor of 2, a
// stored shield of 500 is shown as 250, and StorePlan() turns 250 back into 500.
double CDlgSetData::Divisor() const
{
    return CLoadPlan::Divisor(m_SetData.m_bKPa, m_pOwner ? m_pOwner->m_SetInit.m_fArea : 0.0f);
}

// Call after m_pOwner and m_SetData are set. The order matters: the preset and both check boxes
// must be in place before the two automatic-list handlers run, and the counts must be in their
// fields before ChangeDaiWei(), which reads them back from there.
void CDlgSetData::init()
{
    const int type = OwnerType();
    // The standard in the owner's plan goes before the one in the page's copy, which serves only
    // when there is no owner.
    const int standard = m_pOwner ? m_pOwner->m_SetData.m_nGuiFan : m_SetData.m_nGuiFan;
    m_nGuiFan = CLoadPlan::SchedulePreset(gCtrlInfo.GetGuiFanCode(type, standard), gCtrlInfo.GetGuiFanName(4),
                                          type, standard);

    ui->edXiShu->setText(CLoadPlan::Text(m_SetData.m_fYaLiXiShu, 3));
    ui->edJiaJiShu->setText(QString::number(m_SetData.m_nJiNum));
    ui->edXieJiShu->setText(QString::number(m_SetData.m_nXieJiNum));

    ui->cBtnYaPing->setChecked(m_SetData.m_nYaPing != 0);
    ui->edYaPing->setEnabled(m_SetData.m_nYaPing != 0);
    ui->cBtnAutoJia->setChecked(m_SetData.m_bZiDingJia);
    ui->cBtnAutoXie->setChecked(m_SetData.m_bZiDingXie);

    ChangeDaiWei(m_SetData.m_bKPa);
    // Called directly because setChecked() does not emit clicked(), so the lists and the enabled
    // states would otherwise not follow the boxes.
    on_cBtnAutoJia_clicked();
    on_cBtnAutoXie_clicked();

    // Type 0 is the oil pressure sensor and any other value the force sensor; OK writes back 0 or
    // 1.
    const bool force = m_SetData.m_nYaLiType != 0;
    ui->rBtnYaLi1->setChecked(!force);
    ui->rBtnYaLi2->setChecked(force);

    // The cyclic horizontal test unloads by cycles, not by stages.
    const bool cyclic = HorizontalCyclic();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui->gBox2, ui->label_16, ui->label_17, ui->cBtnAutoXie})
        widget->setVisible(!cyclic);
    for (QLineEdit* stage : m_pXie)
        stage->setVisible(!cyclic);
    ui->edFirstLoadBak->hide();
    ui->edXieJiShu->setEnabled(!cyclic);
    // Must come after the handlers above, which work with the count in this field. The dash is no
    // number, which is why on_btnNext_clicked() asks for no minimum of unloading stages in this
    // test.
    if (cyclic)
        ui->edXieJiShu->setText(QStringLiteral("-"));

    setFocus();
}

// Relabels the page and refills the loads from m_SetData, so loads typed since the last fill are
// replaced. It does not change m_SetData.m_bKPa, by which Divisor() goes when the plan is stored;
// a caller that switches the unit has to keep the two in step.
void CDlgSetData::ChangeDaiWei(bool kPa)
{
    ui->lb1->setText(kPa ? tr("最大荷载值(kPa):") : tr("最大荷载值(kN):"));
    ui->lb2->setText(kPa ? tr("首级荷载值(kPa):") : tr("首级荷载值(kN):"));
    ui->lb3->setText(kPa ? tr("允许掉载值(kPa):") : tr("允许掉载值(kN):"));
    ui->lb4->setText(kPa ? tr("加载修订值(kPa):") : tr("加载修订值(kN):"));
    ui->cBtnYaPing->setText(kPa ? tr("压力屏蔽(kPa)") : tr("压力屏蔽(kN)"));
    ui->gBox1->setTitle(kPa ? tr("加载(kPa)") : tr("加载(kN)"));
    ui->gBox2->setTitle(kPa ? tr("卸载(kPa)") : tr("卸载(kN)"));

    // Uses the unit passed in rather than Divisor(), which would go by the flag in m_SetData.
    const double divisor = CLoadPlan::Divisor(kPa, m_pOwner ? m_pOwner->m_SetInit.m_fArea : 0.0f);
    SLoadPlanTexts shown = CLoadPlan::Shown(m_SetData, divisor);
    // The counts are the page's own; only the loads change with the unit.
    shown.strJiaJiShu = ui->edJiaJiShu->text();
    shown.strXieJiShu = ui->edXieJiShu->text();
    SetTexts(shown);
    // The shield is not part of SLoadPlanTexts, so it is filled in here and read straight from its
    // field in StorePlan().
    ui->edYaPing->setText(CLoadPlan::Text(m_SetData.m_fYaPing / divisor, 0));
}

// A snapshot of the fields as they stand, with no conversion: the loads are still in the unit on
// the page.
SLoadPlanTexts CDlgSetData::Texts() const
{
    SLoadPlanTexts page;
    page.strMaxLoad = ui->edMaxLoad->text();
    page.strFirstLoad = ui->edFirstLoad->text();
    page.strFirstLoadBak = ui->edFirstLoadBak->text();
    page.strAllowDown = ui->edAllowDown->text();
    page.strJiaXiuDing = ui->edJiaXiuDing->text();
    page.strJiaJiShu = ui->edJiaJiShu->text();
    page.strXieJiShu = ui->edXieJiShu->text();
    for (int i = 0; i < SLoadPlanTexts::LOADING; ++i)
        page.strJia[i] = m_pJia[i]->text();
    for (int i = 0; i < SLoadPlanTexts::UNLOADING; ++i)
        page.strXie[i] = m_pXie[i]->text();
    return page;
}

// Overwrites every field of the record, so a caller that means to change a few should start from
// Texts(); otherwise the rest is lost.
void CDlgSetData::SetTexts(const SLoadPlanTexts& page)
{
    ui->edMaxLoad->setText(page.strMaxLoad);
    ui->edFirstLoad->setText(page.strFirstLoad);
    ui->edFirstLoadBak->setText(page.strFirstLoadBak);
    ui->edAllowDown->setText(page.strAllowDown);
    ui->edJiaXiuDing->setText(page.strJiaXiuDing);
    ui->edJiaJiShu->setText(page.strJiaJiShu);
    ui->edXieJiShu->setText(page.strXieJiShu);
    for (int i = 0; i < SLoadPlanTexts::LOADING; ++i)
        m_pJia[i]->setText(page.strJia[i]);
    for (int i = 0; i < SLoadPlanTexts::UNLOADING; ++i)
        m_pXie[i]->setText(page.strXie[i]);
}

// Also run by init() and after each keypad entry, so it must give the same result when repeated. A
// checked box means a custom list; unchecked, the stages come from the preset in m_nGuiFan.
void CDlgSetData::on_cBtnAutoJia_clicked()
{
    const bool custom = ui->cBtnAutoJia->isChecked();
    SLoadPlanTexts page = Texts();
    CLoadPlan::ApplyLoading(page, custom, m_nGuiFan);
    SetTexts(page);

    // Read from the record after ApplyLoading(), so a count changed there is the one that applies.
    // In a custom list with a count of 8, stages 1 to 8 can be edited and 9 to 20 cannot; a count
    // above 20 opens all twenty.
    const float count = CLoadPlan::Value(page.strJiaJiShu);
    for (int k = 1; k <= SLoadPlanTexts::LOADING; ++k)
        m_pJia[k - 1]->setEnabled(custom && k <= count);
    ui->edMaxLoad->setEnabled(!custom);
    // The convergence preset fixes the first stage and the count, but only while the list is
    // automatic. A custom list keeps its count editable under any preset, as the count decides how
    // many stages are open.
    const bool fixedPlan = !custom && m_nGuiFan == CLoadPlan::PRESET_CONVERGENCE;
    ui->edFirstLoad->setEnabled(!custom && !fixedPlan);
    ui->edJiaJiShu->setEnabled(!fixedPlan);
}

// The unloading counterpart of on_cBtnAutoJia_clicked(), over ten stages.
void CDlgSetData::on_cBtnAutoXie_clicked()
{
    const bool custom = ui->cBtnAutoXie->isChecked();
    SLoadPlanTexts page = Texts();
    CLoadPlan::ApplyUnloading(page, custom, m_nGuiFan);
    SetTexts(page);

    const float count = CLoadPlan::Value(page.strXieJiShu);
    for (int k = 1; k <= SLoadPlanTexts::UNLOADING; ++k)
        m_pXie[k - 1]->setEnabled(custom && k <= count);
    // An automatic list under another preset leaves the count field enabled or disabled as it was.
    if (custom)
        ui->edXieJiShu->setEnabled(true);
    else if (m_nGuiFan == CLoadPlan::PRESET_CONVERGENCE)
        ui->edXieJiShu->setEnabled(false);
}

// Switching off only locks the field. Its value stays and is still stored, with m_nYaPing telling
// whether the shield is on.
void CDlgSetData::on_cBtnYaPing_clicked()
{
    ui->edYaPing->setEnabled(ui->cBtnYaPing->isChecked());
}

// Works out the sensor coefficient in a sub-dialog for the sensor kind selected. The dialog edits
// a copy of the record, so cancelling it leaves the owner's record as it was.
void CDlgSetData::on_pushButton_clicked()
{
    if (!m_pOwner)
        return;
    CSetData& plan = m_pOwner->m_SetData;
    float coefficient = plan.m_fYaLiXiShu;
    if (ui->rBtnYaLi1->isChecked()) {
        CSetConversion record = plan.m_conv;
        if (CDlgSetupPages::Conversion(m_nExp, 0, record) != QDialog::Accepted)
            return;
        plan.m_conv = record;
        // When no coefficient can be worked out, the accepted record is kept while the coefficient
        // and its field stay unchanged.
        if (!CSetupRules::JackCoefficient(record, coefficient))
            return;
    } else {
        CSetConversionYaLi record = plan.m_convYaLi;
        if (CDlgSetupPages::ConversionYaLi(m_nExp, 0, record) != QDialog::Accepted)
            return;
        plan.m_convYaLi = record;
        coefficient = CSetupRules::ForceCoefficient(record);
    }
    plan.m_fYaLiXiShu = coefficient;
    // The field has to follow, because OK stores the coefficient from its text and would otherwise
    // put the old one back.
    ui->edXiShu->setText(CLoadPlan::Text(coefficient, 3));
}

// Turns a refusal into its message. nStage and nOther are stage numbers counted from 1, and fLimit
// is used by the two device limits alone.
void CDlgSetData::ShowRefusal(const SLoadPlanCheck& check)
{
    const int s = check.nStage;
    // The general format drops trailing zeros, so a limit of 1500.0 reads 1500.
    const QString limit = QString::number(check.fLimit, 'g', 6);
    QString text;
    switch (check.eRefusal) {
    case ELoadPlanRefusal::None:
        return;
    case ELoadPlanRefusal::CustomLoadCount:
        text = tr("自定义加载分级至少要保证有两级!");
        break;
    case ELoadPlanRefusal::CustomLoadStages:
        text = tr("请输入至少两级自定义加载值!");
        break;
    case ELoadPlanRefusal::CustomUnloadStages:
        text = tr("请输入至少两级自定义卸载值!");
        break;
    case ELoadPlanRefusal::MaxLoadBelow1:
        text = tr("最大荷载值不能小于1!");
        break;
    case ELoadPlanRefusal::OverJack:
        text = tr("最大荷载值不能大于千斤顶的额定出力%1kN!").arg(limit);
        break;
    case ELoadPlanRefusal::OverForce:
        text = tr("最大荷载值不能大于%1kN!").arg(limit);
        break;
    case ELoadPlanRefusal::LoadOrder:
        // The first and last stages have one neighbour and so a fixed text. In between, the later
        // stage must be named first: stage 5 against 4 reads "5 above 4", while stage 5 against 6
        // swaps the placeholders and reads "6 above 5".
        if (s == 1)
            text = tr("自定义加载第2级输入的值应该大于第1级的值!");
        else if (s == SLoadPlanTexts::LOADING)
            text = tr("自定义加载第20级输入的值应该大于第19级的值！");
        else if (check.nOther < s)
            text = tr("自定义加载第%1级输入的值应该大于第%2级的值!").arg(s).arg(check.nOther);
        else
            text = tr("自定义加载第%2级输入的值应该大于第%1级的值!").arg(s).arg(check.nOther);
        break;
    case ELoadPlanRefusal::UnloadOrder:
        // Same choice of wording as for loading, with the later stage required to be the smaller
        // one.
        if (s == 1)
            text = tr("自定义卸载第2级输入的值应该小于第1级的值！");
        else if (s == SLoadPlanTexts::UNLOADING)
            text = tr("自定义卸载第10级输入的值应该小于第9级的值！");
        else if (check.nOther < s)
            text = tr("自定义卸载第%1级输入的值应该小于第%2级的值!").arg(s).arg(check.nOther);
        else
            text = tr("自定义卸载第%2级输入的值应该小于第%1级的值!").arg(s).arg(check.nOther);
        break;
    case ELoadPlanRefusal::UnloadAboveLastLoad:
        text = tr("卸载第一级的值应该小于最后一级加载值!");
        break;
    case ELoadPlanRefusal::UnloadAboveMax:
        text = tr("卸载第一级的值应该小于最大荷载值!");
        break;
    }
    Notice(text);
}

// Checks first and stores after, so a refused plan changes nothing in the target and the page
// stays open. Without an owner the page's own copy is the target.
void CDlgSetData::on_btnOK_clicked()
{
    CSetData& target = m_pOwner ? m_pOwner->m_SetData : m_SetData;
    const bool oil = ui->rBtnYaLi1->isChecked();
    SLoadLimits limits;
    limits.bOil = oil;
    // Each limit is one device's figure times the number of devices: 1000 and 2 give 2000. They
    // come from the target's conversion records, so a conversion just made with the button already
    // counts.
    limits.fJackForce = target.m_conv.m_fQianLi * target.m_conv.m_nQianNum;
    limits.fForceRange = target.m_convYaLi.m_fRange * target.m_convYaLi.m_nQianNum;

    const double divisor = Divisor();
    SLoadPlanTexts page = Texts();
    const bool customJia = ui->cBtnAutoJia->isChecked();
    const bool customXie = ui->cBtnAutoXie->isChecked();
    // The record goes in by reference and may come back changed; the same record is then stored,
    // so what was checked is what is kept.
    const SLoadPlanCheck check = CLoadPlan::CheckOk(page, customJia, customXie, divisor, limits);
    // The counts of custom lists follow the stages filled, refused or not.
    ui->edJiaJiShu->setText(page.strJiaJiShu);
    ui->edXieJiShu->setText(page.strXieJiShu);
    if (check.eRefusal != ELoadPlanRefusal::None) {
        ShowRefusal(check);
        return;
    }

    // A coefficient, not a load, so no divisor is applied.
    target.m_fYaLiXiShu = CLoadPlan::Value(ui->edXiShu->text());
    StorePlan(target, page);
    target.m_nYaLiType = oil ? 0 : 1;

    // This flag belongs to the whole program, not to one test: the column is on for the oil sensor
    // and off for the force sensor. The display page edits the same flag through cBtn4.
    gCtrlInfo.m_bColShow[5] = oil;
    accept();
}

// Adds the wizard's own minimums and then leaves checking, storing and closing to
// on_btnOK_clicked(). The values go into the page's copy even when a minimum fails; the owner's
// plan is untouched until then.
void CDlgSetData::on_btnNext_clicked()
{
    m_SetData.m_fMaxLoad = CLoadPlan::Value(ui->edMaxLoad->text());
    m_SetData.m_nJiNum = CSetupRules::IntOf(ui->edJiaJiShu->text());
    m_SetData.m_nXieJiNum = CSetupRules::IntOf(ui->edXieJiShu->text());
    if (m_SetData.m_fMaxLoad < 10) {
        Notice(tr("最大荷载值不能小于10!"));
        return;
    }
    if (m_SetData.m_nJiNum < 2) {
        Notice(tr("加载级数不能小于2!"));
        return;
    }
    if (HorizontalCyclic() || m_SetData.m_nXieJiNum >= 2)
        on_btnOK_clicked();
    else
        Notice(tr("卸载级数不能小于2!"));
}

// Expects a record that has passed CheckOk(). The stages, flags and shield are stored whether or
// not they are in use, so switching a list back to custom later finds its values again.
void CDlgSetData::StorePlan(CSetData& target, const SLoadPlanTexts& page) const
{
    const double divisor = Divisor();
    // Multiplies in double and rounds to float once, at the end.
    auto load = [divisor](const QString& text) { return float(CLoadPlan::Value(text) * divisor); };
    target.m_fAllowDown = load(page.strAllowDown);
    target.m_fFirstLoad = load(page.strFirstLoadBak);
    target.m_nJiNum = CSetupRules::IntOf(page.strJiaJiShu);
    target.m_fJiaXiuDing = load(page.strJiaXiuDing);
    target.m_fMaxLoad = load(page.strMaxLoad);
    target.m_nXieJiNum = CSetupRules::IntOf(page.strXieJiShu);
    target.m_fYaPing = load(ui->edYaPing->text());
    // The pressure ceiling is 110 percent of the maximum load: 2000 gives 2200.
    target.m_fMaxYaLi = float(double(target.m_fMaxLoad) * 1.1);
    target.m_nYaPing = ui->cBtnYaPing->isChecked() ? 1 : 0;
    for (int i = 0; i < SLoadPlanTexts::LOADING; ++i)
        target.m_fZiDingJia[i] = CLoadPlan::StoredStage(page.strJia[i], divisor);
    for (int i = 0; i < SLoadPlanTexts::UNLOADING; ++i)
        target.m_fZiDingXie[i] = CLoadPlan::StoredStage(page.strXie[i], divisor);
    target.m_bZiDingJia = ui->cBtnAutoJia->isChecked();
    target.m_bZiDingXie = ui->cBtnAutoXie->isChecked();
}

void CDlgSetData::on_btnLast_clicked()
{
    // Back leaves the plan as it was stored: only a checked plan is kept.
    reject();
}

void CDlgSetData::on_btnCancel_clicked()
{
    reject();
}

void CDlgSetData::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_nMode == 0)
            on_btnCancel_clicked();
        else
            on_btnLast_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

// Opens the keypad for a field that gains the focus. The focus goes back to the page before the
// pad opens: if the field still held it when the pad closed, the window would hand it back and the
// pad would open again. The table lookup here is also what lets Enter() use its entry without a
// null check.
bool CDlgSetData::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit != ui->edFirstLoadBak && EntryOf(edit->objectName())) {
            setFocus(Qt::OtherFocusReason);
            Enter(edit);
            return true;
        }
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSetData::Enter(QLineEdit* edit)
{
    const SEntry* entry = EntryOf(edit->objectName());
    ELoadPlanField field = entry->field;
    // All loading stages share one table row, so the first one, which has its own rule, is told
    // apart by its pointer.
    if (edit == m_pJia[0])
        field = ELoadPlanField::FirstStage;

    CDlgKeyNum pad(tr(entry->title), edit->text(), edit->mapToGlobal(QPoint(0, 0)), 0, 0);
    if (field == ELoadPlanField::MaxLoad)
        pad.SetMinMaxValue(1, 999999);
    pad.SetLimit(entry->negative, entry->decimals);
    if (pad.exec() != 1)
        return;
    const float v = pad.m_fValue;

    // Checked before the field is touched, so a refused number leaves the old text in place.
    switch (CLoadPlan::CheckEntry(field, v)) {
    case EEntryRefusal::LoadCountHigh:
        Notice(tr("修改失败，加载分级应该小于100！"));
        return;
    case EEntryRefusal::LoadCountLow:
        Notice(tr("修改失败，加载分级应该大于0！"));
        return;
    case EEntryRefusal::UnloadCountHigh:
        Notice(tr("修改失败，卸载分级应该小于50！"));
        return;
    case EEntryRefusal::UnloadCountLow:
        Notice(tr("修改失败，卸载分级应该大于0！"));
        return;
    case EEntryRefusal::None:
        break;
    }

    // Must precede Texts(), so that the record passed to FollowEntry() already contains the new
    // value.
    edit->setText(CLoadPlan::Text(v, entry->decimals));
    SLoadPlanTexts page = Texts();
    CLoadPlan::FollowEntry(page, field, v, OwnerType(), ui->cBtnAutoJia->isChecked());
    SetTexts(page);
    // Generation depends only on the fields it reads, so one run settles both lists.
    on_cBtnAutoJia_clicked();
    on_cBtnAutoXie_clicked();
}
