/*
 * Shows six alarm thresholds and five beep rows from the copies in m_SetData and m_SetBeep, and
 * lets the user change them before OK writes them into the owner. init() moves the copies into the
 * widgets and clears the edit marks, so it has to run after the opener has filled them. A touch on
 * a threshold field is caught by eventFilter(), which opens a number pad and marks the field.
 * on_btnOK_clicked() then stores the marked thresholds and the state of the five rows.
 */
#include "CDlgBeep.h"
#include "CScreenSize.h"

#include "ui_CDlgBeep.h"

#include "CDlgKeyNum.h"
#include "CDlgSet.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CSetupRules.h"

#include <QKeyEvent>

namespace {

// The fields in the order of the threshold table, with their keypad titles.
enum
{
    F_MULTIPLY,
    F_ALLOW,
    F_LOADTIME,
    F_MAXSUBSIDE,
    F_YALI,
    F_WEIYI
};

// Indexed by the field enum, as are kDefaults and Edit(), so a new field has to take the same
// place in each. The strings are only marked for translation here; eventFilter() looks them up
// with tr(), which needs the context CDlgBeep.
const char* const kTitles[CDlgBeep::THRESHOLDS] = {
    QT_TRANSLATE_NOOP("CDlgBeep", "级间沉降倍数"), QT_TRANSLATE_NOOP("CDlgBeep", "不均匀沉降允许"),
    QT_TRANSLATE_NOOP("CDlgBeep", "最长加载时间"), QT_TRANSLATE_NOOP("CDlgBeep", "最大允许沉降"),
    QT_TRANSLATE_NOOP("CDlgBeep", "压力超值"),     QT_TRANSLATE_NOOP("CDlgBeep", "位移表伸缩量")};

// Put into the fields as text by the default key. The pressure default counts in the shown unit:
// with kPa and a plate area of 0.5 the 20000 is stored as 20000 * 0.5 = 10000.
const char* const kDefaults[CDlgBeep::THRESHOLDS] = {"5", "10", "600", "10", "20000", "48"};

const int kDefaultTimes[CSetBeep::ENTRIES] = {300, 500, 600, 800, 1000};

// Rounds to no decimals, so 2.4 is shown as 2; the stored value keeps its fraction unless the
// field is marked as edited.
QString Whole(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

// init() runs here on the freshly made records, while m_pOwner is still null and Factor()
// therefore gives 1; the opener's own call brings in the real values. The on_..._clicked slots are
// connected by name in setupUi(), so renaming a slot or its widget breaks the link without a
// compile error.
CDlgBeep::CDlgBeep(int testSlot, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(testSlot), m_pOwner(nullptr), m_bSoundOpen(true), ui(new Ui::CDlgBeep), m_bEdited{}
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    if (!gCtrlInfo.m_bBigLayout)
        setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, !gCtrlInfo.m_bBigLayout);
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}"
                                 "QCheckBox::indicator{width:17px;height:17px;}")
                      .arg(gCtrlInfo.m_nLayout1));
    CScreenSize::KeepFonts(this);
    for (QPushButton* button : {ui->btnOK, ui->btnCancel, ui->btnDefault})
        button->setFont(gCtrlInfo.m_font3);
    // Row i belongs to m_SetBeep.m_Entry[i]; init() and OK rely on this order.
    m_row[0] = {ui->cBtnWarn, ui->lbPinLv, ui->hSliderPiLv, ui->lbDelay, ui->hSliderDelay, ui->btnTest};
    m_row[1] = {ui->cBtnWarn1, ui->lbPinLv1, ui->hSliderPiLv1, ui->lbDelay1, ui->hSliderDelay1, ui->btnTest1};
    m_row[2] = {ui->cBtnWarn2, ui->lbPinLv2, ui->hSliderPiLv2, ui->lbDelay2, ui->hSliderDelay2, ui->btnTest2};
    m_row[3] = {ui->cBtnWarn3, ui->lbPinLv3, ui->hSliderPiLv3, ui->lbDelay3, ui->hSliderDelay3, ui->btnTest3};
    m_row[4] = {ui->cBtnWarn4, ui->lbPinLv4, ui->hSliderPiLv4, ui->lbDelay4, ui->hSliderDelay4, ui->btnTest4};
    init();
    for (int i = 0; i < THRESHOLDS; ++i)
        Edit(i)->installEventFilter(this);
    ui->btnClose->hide();
}

CDlgBeep::~CDlgBeep()
{
    delete ui;
}

QLineEdit* CDlgBeep::Edit(int field) const
{
    switch (field) {
    case F_MULTIPLY:
        return ui->edSubsideMultiply;
    case F_ALLOW:
        return ui->edSubsideAllow;
    case F_LOADTIME:
        return ui->edMaxLoadTime;
    case F_MAXSUBSIDE:
        return ui->edMaxSubside;
    case F_YALI:
        return ui->edMaxYaLi;
    default:
        return ui->edWeiYi;
    }
}

// In kPa mode with an area of 0.5, a stored 100 is shown as 100 / 0.5 = 200, and OK multiplies it
// by 0.5 again. An area of at most 0.000001 counts as 1, which keeps init() from dividing by zero.
float CDlgBeep::Factor() const
{
    if (!m_SetData.m_bKPa || !m_pOwner)
        return 1.0f;
    const float area = m_pOwner->m_SetInit.m_fArea;
    return area <= 0.000001f ? 1.0f : area;
}

void CDlgBeep::init()
{
    ui->btnOK->setFocus();
    ui->lbYaLi->setText(m_SetData.m_bKPa ? tr("压力超值(kPa):") : tr("压力超值(kN):"));
    const float factor = Factor();
    ui->edMaxLoadTime->setText(Whole(m_SetData.m_nMaxJiaTime));
    ui->edMaxSubside->setText(Whole(m_SetData.m_fMaxChenJiang));
    ui->edSubsideAllow->setText(Whole(m_SetData.m_fBuJunBeiShu));
    ui->edSubsideMultiply->setText(Whole(m_SetData.m_fJiJianBeiShu));
    ui->edMaxYaLi->setText(Whole(m_SetData.m_fMaxYaLi / factor));
    ui->edWeiYi->setText(Whole(m_SetData.m_fWeiYiMax));
    for (bool& edited : m_bEdited)
        edited = false;

    bool any = false;
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        const CSetBeep::Entry& entry = m_SetBeep.m_Entry[i];
        // The ranges come before the values because a slider clamps setValue() to its current
        // range.
        m_row[i].tone->setRange(TONE_MIN, TONE_MAX);
        m_row[i].time->setRange(TIME_MIN, TIME_MAX);
        m_row[i].tone->setValue(entry.m_nFreq);
        m_row[i].time->setValue(entry.m_nTime);
        m_row[i].check->setChecked(entry.m_bOn);
        any = any || entry.m_bOn;
    }
    // The switch has no record of its own: it counts as open when at least one sound is on.
    m_bSoundOpen = any;
    ShowSwitch();
    if (!m_bSoundOpen)
        SetSoundOpen(false);
    for (int i = 0; i < CSetBeep::ENTRIES; ++i)
        UpdateRow(i);
}

void CDlgBeep::ShowSwitch()
{
    ui->btnOpen->setText(m_bSoundOpen ? tr("声音关闭") : tr("声音打开"));
}

// Applies the switch to the five rows, checking or clearing them together. It does not set
// m_bSoundOpen, which ShowSwitch() reads for the key's text, so a caller sets that first.
void CDlgBeep::SetSoundOpen(bool on)
{
    ShowSwitch();
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        m_row[i].check->setEnabled(on);
        m_row[i].check->setChecked(on);
    }
    // setChecked() emits no clicked signal, so the sliders and test keys are brought in line here.
    for (int i = 0; i < CSetBeep::ENTRIES; ++i)
        UpdateRow(i);
}

void CDlgBeep::UpdateRow(int entry)
{
    const SRow& row = m_row[entry];
    const bool on = row.check->isChecked();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{row.toneLabel, row.tone, row.timeLabel, row.time, row.test})
        widget->setEnabled(on);
}

void CDlgBeep::TestBeep(int entry)
{
    // Uses the slider positions, so a setting can be heard before OK stores it.
    SetBeep(m_row[entry].tone->value(), m_row[entry].time->value());
}

void CDlgBeep::on_btnOpen_clicked()
{
    m_bSoundOpen = !m_bSoundOpen;
    SetSoundOpen(m_bSoundOpen);
}

void CDlgBeep::on_btnClose_clicked()
{
    on_btnOpen_clicked();
}

void CDlgBeep::on_cBtnWarn_clicked()
{
    UpdateRow(0);
}

void CDlgBeep::on_cBtnWarn1_clicked()
{
    UpdateRow(1);
}

void CDlgBeep::on_cBtnWarn2_clicked()
{
    UpdateRow(2);
}

void CDlgBeep::on_cBtnWarn3_clicked()
{
    UpdateRow(3);
}

void CDlgBeep::on_cBtnWarn4_clicked()
{
    UpdateRow(4);
}

void CDlgBeep::on_btnTest_clicked()
{
    TestBeep(0);
}

void CDlgBeep::on_btnTest1_clicked()
{
    TestBeep(1);
}

void CDlgBeep::on_btnTest2_clicked()
{
    TestBeep(2);
}

void CDlgBeep::on_btnTest3_clicked()
{
    TestBeep(3);
}

void CDlgBeep::on_btnTest4_clicked()
{
    TestBeep(4);
}

// Marks the six thresholds as edited, since setText() alone would not get them past the checks in
// on_btnOK_clicked(). Nothing reaches the owner before OK.
void CDlgBeep::on_btnDefault_clicked()
{
    for (int i = 0; i < THRESHOLDS; ++i) {
        Edit(i)->setText(QLatin1String(kDefaults[i]));
        m_bEdited[i] = true;
    }
    m_bSoundOpen = true;
    SetSoundOpen(true);
    for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
        m_row[i].tone->setValue(TONE_MAX);
        m_row[i].time->setValue(kDefaultTimes[i]);
    }
}

bool CDlgBeep::eventFilter(QObject* watched, QEvent* event)
{
    int field = -1;
    for (int i = 0; i < THRESHOLDS; ++i) {
        if (watched == Edit(i))
            field = i;
    }
    if (field < 0 || event->type() != QEvent::FocusIn)
        return CModalDialog::eventFilter(watched, event);
    QLineEdit* edit = Edit(field);
    // The focus leaves the field before the pad opens; a field that kept it would get no new
    // FocusIn, and the next touch would not open the pad.
    ui->btnOK->setFocus();
    CDlgKeyNum pad(tr(kTitles[field]), edit->text(), edit->mapToGlobal(QPoint(0, 0)), 0, 0);
    pad.SetLimit(false, 0);
    if (pad.exec() == 1) {
        edit->setText(Whole(pad.m_fValue));
        m_bEdited[field] = true;
    }
    return true;
}

void CDlgBeep::on_btnOK_clicked()
{
    if (m_pOwner) {
        CSetData& plan = m_pOwner->m_SetData;
        auto value = [this](int field) { return CSetupRules::FloatOf(Edit(field)->text()); };
        if (m_bEdited[F_LOADTIME])
            plan.m_nMaxJiaTime = static_cast<int>(value(F_LOADTIME));
        if (m_bEdited[F_MAXSUBSIDE])
            plan.m_fMaxChenJiang = value(F_MAXSUBSIDE);
        if (m_bEdited[F_ALLOW])
            plan.m_fBuJunBeiShu = value(F_ALLOW);
        if (m_bEdited[F_MULTIPLY])
            plan.m_fJiJianBeiShu = value(F_MULTIPLY);
        if (m_bEdited[F_YALI])
            plan.m_fMaxYaLi = value(F_YALI) * Factor();
        if (m_bEdited[F_WEIYI])
            plan.m_fWeiYiMax = value(F_WEIYI);
        // The sounds have no edit marks: the five rows are written on every OK.
        for (int i = 0; i < CSetBeep::ENTRIES; ++i) {
            CSetBeep::Entry& entry = m_pOwner->m_SetBeep.m_Entry[i];
            entry.m_bOn = m_row[i].check->isChecked();
            entry.m_nFreq = m_row[i].tone->value();
            entry.m_nTime = m_row[i].time->value();
        }
    }
    accept();
}

void CDlgBeep::on_btnCancel_clicked()
{
    reject();
}

void CDlgBeep::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnCancel_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
