/*
 * Edits the displacement channels of one test on a working copy, m_SetSensor, which Init spreads
 * over the widgets and OK writes to the owner's record once its checks have passed. The
 * constructor runs Init while the owner is still null, so Init has to run again after the owner
 * and the working copy are set. Taps on fields and lists go through eventFilter, which opens
 * keypads in place of Qt's own editing. The point step is the exception to the copy: it lives in
 * the test under its mutex and changes at once.
 */
#include "CDlgSetSensor.h"
#include "ui_CDlgSetSensor.h"

#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgSensorFiles.h"
#include "CDlgSensorPara.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"
#include "CSensorRules.h"
#include "CSetData.h"
#include "CZEVExp.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace {

// The position of an item is the use code stored in m_nYongTu, so the order must not change. Index
// 2 exists for type 3 alone and is the value CheckPileTop counts as a pile-top gauge. An empty
// list makes Init select index -1, and OK then stores -1 as the use.
QStringList UseItems(int type)
{
    switch (type) {
    case 0:
    case 1:
        return {QCoreApplication::translate("CDlgSetSensor", "基桩"),
                QCoreApplication::translate("CDlgSetSensor", "锚桩")};
    case 3:
        return {QCoreApplication::translate("CDlgSetSensor", "向上"),
                QCoreApplication::translate("CDlgSetSensor", "向下"),
                QCoreApplication::translate("CDlgSetSensor", "桩顶")};
    case 10:
        return {QCoreApplication::translate("CDlgSetSensor", "上表"),
                QCoreApplication::translate("CDlgSetSensor", "下表")};
    default:
        return {};
    }
}

// The width at which a list shows its longest item whole.
int WidthForItems(const QComboBox* combo)
{
    int text = 0;
    for (int k = 0; k < combo->count(); ++k)
        text = std::max(text, combo->fontMetrics().horizontalAdvance(combo->itemText(k)));
    // The style is asked how much of a 1000-pixel list it leaves for text; the rest is frame and
    // arrow. With a field of 970 pixels and a longest item of 80, the result is 80 + 6 + 30 = 116.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, 1000, combo->sizeHint().height());
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // The item is drawn a few pixels inside the field.
    const int inset = 6;
    return text + inset + option.rect.width() - field.width();
}

// Gives null for a slot outside 0 to 2, and the entry of a valid slot may be null as well, so each
// caller tests the result before using it.
CZEVExp* TestAt(int slot)
{
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

} // namespace

CDlgSetSensor::CDlgSetSensor(int slot, bool kinds, int wizard, QWidget* parent)
    : CModalDialog(parent), m_pOwner(nullptr), m_nExp(slot), m_bKinds(kinds), m_nWizard(wizard),
      ui(new Ui::CDlgSetSensor)
{
    // The kinds the data box reported for the test's channels: a frequency-type
    // gauge (kind 1) needs its model here.
    std::fill(m_nKind, m_nKind + 16, 0);
    // The kinds are copied once, here. ApplyVisibility and the model check in OK both work from
    // this copy, and without a test all kinds stay 0, which hides the model lists.
    if (CZEVExp* test = TestAt(slot))
        std::copy(test->m_ExpParaTmp.m_nFanXiang, test->m_ExpParaTmp.m_nFanXiang + 16, m_nKind);
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, true);
    for (int i = 0; i < 16; ++i) {
        const int n = i + 1;
        // The widgets are found by their object names in the form, numbered from 1 while the
        // arrays count from 0. The pointers are used without a null test, so renaming a widget in
        // the form means changing the pattern here too.
        m_pCheck[i] = findChild<QCheckBox*>(QString("cBtnCheck%1").arg(n));
        m_pDirection[i] = findChild<QComboBox*>(QString("cb%1").arg(n));
        m_pUse[i] = findChild<QComboBox*>(QString("cbType%1").arg(n));
        m_pOffset[i] = findChild<QLineEdit*>(QString("ed%1").arg(n));
        m_pOffsetLabel[i] = findChild<QLabel*>(QString("lb%1").arg(n));
        m_pJudge[i] = findChild<QCheckBox*>(QString("cBtnCheckPanWen%1").arg(n));
        m_pModel[i] = findChild<QComboBox*>(QString("cbID%1").arg(n));
        // The clicked signal comes only from the user. Init, UpDateStates and the defaults button
        // call setChecked, which does not emit it, so they do not overwrite m_bExist through
        // CheckClicked.
        connect(m_pCheck[i], &QCheckBox::clicked, this, [this, i] { CheckClicked(i); });
        for (QWidget* w : {static_cast<QWidget*>(m_pCheck[i]), static_cast<QWidget*>(m_pDirection[i]),
                           static_cast<QWidget*>(m_pUse[i]), static_cast<QWidget*>(m_pModel[i]),
                           static_cast<QWidget*>(m_pOffset[i])})
            w->installEventFilter(this);
        // Gaining focus is what opens the keypad in eventFilter. Click focus alone keeps the Tab
        // key from opening one keypad after another.
        m_pOffset[i]->setFocusPolicy(Qt::ClickFocus);
    }
    ui->edDistance->setFocusPolicy(Qt::ClickFocus);
    ApplyVisibility();
    if (m_nWizard) {
        for (QWidget* w : {ui->btnCancel, ui->btnDefault, ui->btnOK, ui->btnSensorSet})
            w->hide();
        // The range list is only hidden, not emptied: OK still reads the range from its current
        // text.
        if (!m_bKinds) {
            ui->lbLimit->hide();
            ui->cbSensorMax->hide();
            ui->lbLimit2->hide();
        }
    } else {
        ui->btnLast->hide();
        ui->btnNext->hide();
    }
    const int width = gCtrlInfo.m_nLayout1;
    if (Locked())
        setStyleSheet(
            tr("QLineEdit{width:%1px;color:black;}QComboBox{width:%1px;color:black;}QCheckBox{color:black;}"
               "QCheckBox::indicator{width:17px;height:17px;}")
                .arg(width));
    else
        setStyleSheet(
            tr("QLineEdit{width:%1px;}QComboBox{width:%1px;}QCheckBox::indicator{width:17px;height:17px;}")
                .arg(width));
    CScreenSize::KeepFonts(this);
    for (QPushButton* b :
         {ui->btnDefault, ui->btnSensorSet, ui->btnOK, ui->btnCancel, ui->btnLast, ui->btnNext})
        b->setFont(gCtrlInfo.m_font3);
    ui->edDistance->installEventFilter(this);
    Init();
    ui->cbSensorMax->installEventFilter(this);
}

CDlgSetSensor::~CDlgSetSensor()
{
    delete ui;
}

void CDlgSetSensor::ApplyVisibility()
{
    // SENSORNUM is held to 0 to 16 because the widget arrays have 16 entries. The second pair of
    // headings appears from channel 7 and the third from channel 13, so with 8 channels the first
    // two groups are headed.
    const int shown = std::min(16, std::max(0, SENSORNUM));
    ui->lba->show();
    ui->label_16->setVisible(shown >= 7);
    ui->lbb->setVisible(shown >= 7);
    ui->label_20->setVisible(shown >= 13);
    ui->lbc->setVisible(shown >= 13);
    for (int i = 0; i < 16; ++i) {
        const bool on = i < shown;
        for (QWidget* w : {static_cast<QWidget*>(m_pCheck[i]), static_cast<QWidget*>(m_pDirection[i]),
                           static_cast<QWidget*>(m_pUse[i]), static_cast<QWidget*>(m_pOffset[i]),
                           static_cast<QWidget*>(m_pOffsetLabel[i]), static_cast<QWidget*>(m_pJudge[i])})
            w->setVisible(on);
        // The model list needs both a visible channel and kind 1. OK demands a model name under
        // the same two conditions, so the user is not asked for something that is not on the page.
        m_pModel[i]->setVisible(on && m_nKind[i] == 1);
    }
}

// Without a test the state counts as 0 and the page is open for editing. gbAllow lifts the lock
// even in the two locking states.
bool CDlgSetSensor::Locked() const
{
    CZEVExp* test = TestAt(m_nExp);
    const int state = test ? test->m_ThreadStates.GetState(0) : 0;
    return (state == 260 || state == 261) && !gbAllow;
}

// Falls back to two decimals until the owner and its data record are set, which is the case during
// the constructor's own Init.
int CDlgSetSensor::Decimals() const
{
    return m_pOwner && m_pOwner->pSetData ? m_pOwner->pSetData->m_nDecimals : 2;
}

float CDlgSetSensor::TestStep() const
{
    CZEVExp* test = TestAt(m_nExp);
    // A page without a test works with a step of 2.5, the same value StepForRange gives for the
    // small range.
    if (!test)
        return 2.5f;
    QMutexLocker lock(&test->m_DataMutex);
    return test->m_SetSensor.m_fPointStep;
}

void CDlgSetSensor::SetTestStep(float step)
{
    // The acquisition thread reads the step while a test runs.
    CZEVExp* test = TestAt(m_nExp);
    // Without a test the new step is dropped, and TestStep goes on answering 2.5.
    if (!test)
        return;
    QMutexLocker lock(&test->m_DataMutex);
    test->m_SetSensor.m_fPointStep = step;
}

void CDlgSetSensor::Init()
{
    // Shows the widgets again according to channel count and kind. It has to come before the
    // hiding by test type further down, which it would otherwise undo.
    ApplyVisibility();
    ui->btnOK->setFocus();
    const int type = m_pOwner ? m_pOwner->nExpType : -1;
    const QStringList uses = m_pOwner ? UseItems(type) : QStringList();
    for (int i = 0; i < 16; ++i) {
        m_pCheck[i]->setChecked(m_SetSensor.m_bUsed[i]);
        m_pJudge[i]->setChecked(m_SetSensor.m_bExist[i]);
        m_pDirection[i]->clear();
        m_pDirection[i]->addItems({tr("压缩"), tr("伸长")});
        m_pDirection[i]->setCurrentIndex(m_SetSensor.m_bFangXiang[i] ? 1 : 0);
        m_pOffset[i]->setText(QString::number(double(m_SetSensor.m_fOffset[i]), 'f', Decimals()));
        m_pUse[i]->clear();
        m_pUse[i]->addItems(uses);
        // A reference, so a corrected code also lands in the working copy. A code with no item for
        // this test type becomes 0: a stored 2 is kept for type 3, but turns into 0 for type 10,
        // which has two items.
        int& use = m_SetSensor.m_nYongTu[i];
        if (use < 0 || (use == 2 && type != 3) || use >= uses.size())
            use = 0;
        m_pUse[i]->setCurrentIndex(uses.isEmpty() ? -1 : use);
        m_pModel[i]->clear();
        m_pModel[i]->addItem(m_SetSensor.m_strSensorName[i]);
        m_pModel[i]->setCurrentIndex(0);
    }
    ui->cbSensorMax->clear();
    ui->cbSensorMax->addItems({"50", "100"});
    // The range is compared as text without decimals, so 50.0 finds "50". A range that is not in
    // the list gives index -1 and leaves the list without a selection.
    ui->cbSensorMax->setCurrentIndex(
        ui->cbSensorMax->findText(QString::number(double(m_SetSensor.m_fRange), 'f', 0)));
    // Reads the channel boxes, so it must follow the loop that ticks them.
    UpDateStates();
    // These are the types for which UseItems returns entries. For the others the loop hides the
    // empty use lists; when the lists are wanted its condition ends it at once.
    const bool useShown = type == 0 || type == 1 || type == 3 || type == 10;
    for (int i = 0; i < 16 && !useShown; ++i)
        m_pUse[i]->hide();
    ui->label_2->setVisible(type == 10);
    ui->edDistance->setVisible(type == 10);
    ui->edDistance->setText(QString::number(double(m_SetSensor.m_fGaugeGap), 'f', 2));
    // Comes last because the widths depend on the items just filled in and on which widgets are
    // visible.
    FitScreen();
}

void CDlgSetSensor::FitScreen()
{
    // The direction and use lists may shrink to their longest item, and no
    // further (the English items are longer than the style's width).
    for (int i = 0; i < 16; ++i)
        for (QComboBox* combo : {m_pDirection[i], m_pUse[i]})
            combo->setMinimumWidth(WidthForItems(combo));
    // Four channels side by side with their English lists are wider than an
    // 800-pixel screen, and than a 1024-pixel one with the longer items:
    // there each channel's box and lists stand one above the other, four
    // channels to a row still, so the page pans only up and down.
    StackChannels(false);
    // The layouts keep the sizes of each widget as it was when they last
    // asked (before the page hid the channels above SENSORNUM and the model
    // lists, while it is not yet shown); they ask again here.
    for (QWidget* w : findChildren<QWidget*>())
        w->updateGeometry();
    // The overflow is measured with the channels side by side. A page stacked by an earlier Init
    // was put back above, so it returns to the wide form when the new items fit.
    if (CScreenSize::Overflow(this) > 0)
        StackChannels(true);
}

void CDlgSetSensor::StackChannels(bool stacked)
{
    for (int i = 0; i < 16; ++i)
        if (auto* channel = findChild<QBoxLayout*>(QString("hCh%1").arg(i + 1)))
            channel->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Derives what can be edited from the channel's presence and its tick. Whatever changes a tick in
// code has to call this afterwards, as Init, CheckClicked and the defaults button do.
void CDlgSetSensor::UpDateStates()
{
    for (int i = 0; i < 16; ++i) {
        const bool present = m_SetSensor.m_bChannel[i];
        const bool ticked = present && m_pCheck[i]->isChecked();
        m_pCheck[i]->setEnabled(present);
        for (QWidget* w : {static_cast<QWidget*>(m_pDirection[i]), static_cast<QWidget*>(m_pUse[i]),
                           static_cast<QWidget*>(m_pModel[i]), static_cast<QWidget*>(m_pOffset[i]),
                           static_cast<QWidget*>(m_pJudge[i])})
            w->setEnabled(ticked);
        // A channel that is absent or not ticked cannot take part in judging. For a ticked one the
        // box follows the working copy, which CheckClicked updates beforehand.
        m_pJudge[i]->setChecked(ticked && m_SetSensor.m_bExist[i]);
    }
    // This second pass must stay after the first, whose enabling it overrides. On a locked page
    // the corrections of ticked channels remain editable, and the judging boxes keep the state the
    // first pass gave them.
    if (Locked()) {
        for (int i = 0; i < 16; ++i) {
            const bool ticked = m_pCheck[i]->isChecked();
            m_pCheck[i]->setEnabled(false);
            m_pDirection[i]->setEnabled(false);
            m_pUse[i]->setEnabled(false);
            m_pModel[i]->setEnabled(false);
            m_pOffset[i]->setEnabled(ticked);
            m_pOffsetLabel[i]->setEnabled(ticked);
        }
        ui->btnDefault->setEnabled(false);
    }
}

// Ticking a channel also makes it a judging one, and clearing it takes it out. m_bExist has to be
// set before UpDateStates, which reads it to set the judging box.
void CDlgSetSensor::CheckClicked(int channel)
{
    m_SetSensor.m_bExist[channel] = m_pCheck[channel]->isChecked();
    UpDateStates();
}

void CDlgSetSensor::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// Offers the list's items on a selection pad and maps the answer back by its text. The pad's
// entries are filled from 1, and at most nine names are passed, so a longer list would lose its
// tail. Cancelling leaves the selection alone.
void CDlgSetSensor::PickCombo(QComboBox* combo, const QString& title, const QStringList& names)
{
    setFocus();
    CDlgKeySel pad(combo->mapToGlobal(QPoint(0, 0)) + QPoint(200, 0), 1, false);
    pad.m_strTitle = title;
    for (int i = 0; i < names.size() && i < 9; ++i)
        pad.m_strItem[i + 1] = names.at(i);
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return;
    // The match is exact, so an item whose text is merely contained in another cannot be picked by
    // mistake. An unknown text changes nothing.
    const int index = combo->findText(pad.m_strSel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// Changes the range together with everything that depends on it. Choosing 100 gives a step of 5, a
// travel of 98 and 21 displacements from 0 to 100; choosing 50 gives 2.5, 48 and 21 displacements
// from 0 to 50.
void CDlgSetSensor::ChooseRange()
{
    setFocus();
    CDlgKeySel pad(ui->cbSensorMax->mapToGlobal(QPoint(0, 0)) + QPoint(200, 0), 1, false);
    pad.m_strTitle = tr("传感器量程");
    pad.m_strItem[1] = "50";
    pad.m_strItem[2] = "100";
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return;
    const int index = ui->cbSensorMax->findText(pad.m_strSel);
    if (index < 0)
        return;
    ui->cbSensorMax->setCurrentIndex(index);
    const float range = pad.m_strSel.toFloat();
    const float step = CSensorRules::StepForRange(range);
    // The step and the owner's travel take effect now, before OK. Cancel compares the ranges to
    // put both back.
    SetTestStep(step);
    if (m_pOwner && m_pOwner->pSetData)
        m_pOwner->pSetData->m_fWeiYiMax = CSensorRules::TravelForRange(range);
    // Only the displacements are rebuilt. The readings keep their own length, so the two lists can
    // differ until OK cuts them to the shorter one.
    for (int i = 0; i < 16; ++i)
        m_SetSensor.m_vecWeiYi[i] = CSensorRules::Displacements(range, step);
}

void CDlgSetSensor::ImportModel(int channel)
{
    const QString folder = gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder;
    CDlgSensorFiles browser(3, folder, tr("文件列表(本机上所有传感器文件)"), "sen");
    if (browser.exec() != QDialog::Accepted)
        return;
    QVector<float> weiYi;
    QVector<float> pinLv;
    float step = 2.5f;
    int direction = 1;
    // The reader reports success with 1. A file that reads well but has no frequencies is refused
    // as well, since it would leave the channel without a table.
    if (gCtrlInfo.OpenSensorFile(browser.m_strPath, weiYi, pinLv, step, direction) != 1 || pinLv.isEmpty()) {
        Notice(tr("此文件保存格式不对或者已被损坏！可以尝试升级软件!"));
        return;
    }
    // A step of 7.5 passes and one of 3.0 is refused. The check stands before the first write, so
    // a refused file leaves the channel's points and model name intact.
    if (!CSensorRules::StepUsable(step)) {
        Notice(tr("导入失败，该传感器文件步径不为2.5mm的倍数！"));
        return;
    }
    // The file's two lists may differ in length; cutting both to the shorter gives each frequency
    // its displacement.
    const int n = std::min(weiYi.size(), pinLv.size());
    m_SetSensor.m_vecWeiYi[channel] = weiYi.mid(0, n);
    m_SetSensor.m_vecReading[channel] = pinLv.mid(0, n);
    // The list holds just the current model as its single item. OK and the table page take the
    // name from this text.
    m_pModel[channel]->clear();
    m_pModel[channel]->addItem(browser.m_strName);
    m_pModel[channel]->setCurrentIndex(0);
}

bool CDlgSetSensor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == ui->edDistance) {
            // The page takes the focus before the keypad opens. Otherwise the field would get it
            // back when the keypad closes, and that new focus event would open the keypad again.
            setFocus();
            CDlgKeyNum pad(tr("上下表距(mm)"), ui->edDistance->text(),
                           ui->edDistance->mapToGlobal(QPoint(0, 0)), 0, 0);
            pad.SetLimit(false, 2);
            if (pad.exec() == QDialog::Accepted)
                ui->edDistance->setText(QString::number(double(pad.m_fValue), 'f', 2));
            return true;
        }
        for (int i = 0; i < 16; ++i) {
            if (watched != m_pOffset[i])
                continue;
            setFocus();
            CDlgKeyNum pad(tr("传感器值"), m_pOffset[i]->text(), m_pOffset[i]->mapToGlobal(QPoint(0, 0)), 0,
                           0);
            pad.SetLimit(true, Decimals());
            if (pad.exec() == QDialog::Accepted)
                m_pOffset[i]->setText(QString::number(double(pad.m_fValue), 'f', Decimals()));
            return true;
        }
    }
    // Presses on the lists are consumed here, so Qt's own drop-down does not open. The channel
    // boxes and edit fields carry the same filter, and their presses go on to the base class.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo)
            return CModalDialog::eventFilter(watched, event);
        // A disabled widget still reaches its event filter, so without this test a tap on a locked
        // page would open the selection pad.
        if (!combo->isEnabled())
            return true;
        if (combo == ui->cbSensorMax) {
            ChooseRange();
            return true;
        }
        for (int i = 0; i < 16; ++i) {
            if (combo == m_pDirection[i] || combo == m_pUse[i]) {
                QStringList names;
                for (int k = 0; k < combo->count(); ++k)
                    names << combo->itemText(k);
                PickCombo(combo, combo == m_pDirection[i] ? tr("传感器方向") : tr("传感器用途"), names);
                return true;
            }
            if (combo == m_pModel[i]) {
                setFocus();
                ImportModel(i);
                return true;
            }
        }
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgSetSensor::on_btnSensorSet_clicked()
{
    const float range = ui->cbSensorMax->currentText().toFloat();
    const float step = TestStep();
    // The added 1 counts the point at zero: 50 / 2.5 + 1 gives 21, as does 100 / 5 + 1. A step of
    // 0 gives no points instead of a division by zero.
    const int points = step > 0.0f ? int(range / step + 1.0f) : 0;
    CDlgSensorPara table(range, step, points);
    for (int i = 0; i < 16; ++i) {
        // The table page receives pairs of equal length even when a range change has left the
        // working lists uneven.
        const int n = std::min(m_SetSensor.m_vecReading[i].size(), m_SetSensor.m_vecWeiYi[i].size());
        table.m_vecPinLv[i] = m_SetSensor.m_vecReading[i].mid(0, n);
        table.m_vecWeiYi[i] = m_SetSensor.m_vecWeiYi[i].mid(0, n);
        if (!m_SetSensor.m_vecReading[i].isEmpty())
            table.m_strSensorName[i] = m_pModel[i]->currentText().trimmed();
    }
    table.Init();
    if (table.exec() != QDialog::Accepted)
        return;
    // Like a change of range, the step goes to the test straight away, while names, slopes and
    // points stay in the working copy until OK.
    SetTestStep(table.m_fStep);
    for (int i = 0; i < 16; ++i) {
        m_pModel[i]->clear();
        m_pModel[i]->addItem(table.m_strSensorName[i]);
        m_pModel[i]->setCurrentIndex(0);
        m_SetSensor.m_fSlope[i] = table.m_fSlope[i];
        m_SetSensor.m_vecReading[i] = table.m_vecPinLv[i];
        // Displacements are recomputed for as many points as there are frequencies, so three
        // frequencies at a step of 5 get 0, 5 and 10.
        m_SetSensor.m_vecWeiYi[i] = CSensorRules::StepList(table.m_fStep, table.m_vecPinLv[i].size());
    }
}

// Resets the widgets only; nothing reaches the owner before OK. Present channels are all ticked,
// while absent ones keep their state.
void CDlgSetSensor::on_btnDefault_clicked()
{
    for (int i = 0; i < 16; ++i) {
        m_pOffset[i]->setText(tr("0.00"));
        if (m_SetSensor.m_bChannel[i])
            m_pCheck[i]->setChecked(true);
    }
    // Needed after the ticks, because setChecked does not run CheckClicked and the lists of newly
    // ticked channels would stay disabled.
    UpDateStates();
    const int type = m_pOwner ? m_pOwner->nExpType : -1;
    for (int i = 0; i < 16; ++i) {
        m_pDirection[i]->setCurrentIndex(type == 1 || type == 2 ? 0 : 1);
        if (m_pUse[i]->count() > 0)
            m_pUse[i]->setCurrentIndex(0);
    }
}

// Runs all checks first and writes afterwards; each refusal shows a notice and keeps the page
// open. Without an owner record there is nowhere to write, so the button does nothing.
void CDlgSetSensor::on_btnOK_clicked()
{
    if (!m_pOwner || !m_pOwner->pSetSensor)
        return;
    int present = 0;
    int ticked = 0;
    int judging = 0;
    for (int i = 0; i < 16; ++i) {
        // Absent channels count neither as ticked nor as judging. If no channel is present at all,
        // both minimum checks and the pile-top check are skipped and the page can still be
        // accepted.
        if (!m_SetSensor.m_bChannel[i])
            continue;
        ++present;
        ticked += m_pCheck[i]->isChecked() ? 1 : 0;
        judging += m_pJudge[i]->isChecked() ? 1 : 0;
    }
    if (present > 0 && ticked == 0) {
        Notice(tr("请至少选择一个位移传感器进行显示!"));
        return;
    }
    if (present > 0 && judging == 0) {
        Notice(tr("请至少选择一个位移传感器参与判稳!"));
        return;
    }
    // Goes over the channels on the screen, whether ticked or not, with the same limit as
    // ApplyVisibility.
    for (int i = 0; i < std::min(16, std::max(0, SENSORNUM)); ++i) {
        if (m_nKind[i] == 1 && m_pModel[i]->currentText().trimmed().isEmpty()) {
            Notice(tr("请设置%1#传感器的参数!").arg(i + 1));
            return;
        }
    }
    // The pile-top rules are checked on the page's values before anything is
    // written back, so a refused OK leaves the owner's record as it was.
    const int type = m_pOwner->nExpType;
    bool shown[16];
    int use[16];
    bool judge[16];
    for (int i = 0; i < 16; ++i) {
        shown[i] = m_pCheck[i]->isChecked();
        use[i] = m_pUse[i]->count() > 0 ? m_pUse[i]->currentIndex() : -1;
        // For type 3 a pile-top gauge loses its judging mark here, whatever its box shows. If it
        // was the only judging gauge, the earlier count passes and CheckPileTop then answers 3.
        judge[i] = m_pJudge[i]->isChecked() && !(type == 3 && use[i] == 2);
    }
    if (type == 3 && present > 0) {
        switch (CSensorRules::CheckPileTop(shown, use, judge, ticked)) {
        case 1:
            Notice(tr("桩顶位移传感器数量为0-4，请重新设置位移传感器!"));
            return;
        case 2:
            Notice(tr("不能只存在桩顶位移，请重新设置位移传感器!"));
            return;
        case 3:
            Notice(tr("桩顶位移不参与判稳,请重新选择位移传感器参与判稳!"));
            return;
        default:
            break;
        }
    }
    // Nothing below can refuse any more, so the owner's record is either written in full or left
    // untouched.
    CSetSensor& out = *m_pOwner->pSetSensor;
    const float step = TestStep();
    out.m_fRange = ui->cbSensorMax->currentText().toFloat();
    for (int i = 0; i < 16; ++i) {
        out.m_bUsed[i] = shown[i];
        out.m_bFangXiang[i] = m_pDirection[i]->currentIndex() != 0;
        out.m_nYongTu[i] = use[i];
        out.m_strSensorName[i] = m_pModel[i]->currentText().trimmed();
        out.m_fOffset[i] = m_pOffset[i]->text().toFloat();
        out.m_fSlope[i] = m_SetSensor.m_fSlope[i];
        out.m_bExist[i] = judge[i];
        // After a range change there may be 21 displacements but only 15 readings; both lists are
        // then stored with 15 points. The displacements are recomputed from the test's current
        // step so that they agree with it.
        const int n = std::min(m_SetSensor.m_vecWeiYi[i].size(), m_SetSensor.m_vecReading[i].size());
        out.m_vecReading[i] = m_SetSensor.m_vecReading[i].mid(0, n);
        out.m_vecWeiYi[i] = CSensorRules::StepList(step, n);
    }
    const float gap = ui->edDistance->text().toFloat();
    m_SetSensor.m_fGaugeGap = gap;
    out.m_fGaugeGap = gap;
    accept();
}

// Takes back what ChooseRange wrote early. With 50 stored and 100 on the page, the step returns to
// 2.5 and the travel to 48. The ranges are compared as whole numbers, which avoids a float
// comparison.
void CDlgSetSensor::on_btnCancel_clicked()
{
    if (m_pOwner && m_pOwner->pSetSensor) {
        const float stored = m_pOwner->pSetSensor->m_fRange;
        if (int(stored) != int(ui->cbSensorMax->currentText().toFloat())) {
            SetTestStep(CSensorRules::StepForRange(stored));
            if (m_pOwner->pSetData)
                m_pOwner->pSetData->m_fWeiYiMax = CSensorRules::TravelForRange(stored);
        }
    }
    reject();
}

void CDlgSetSensor::on_btnLast_clicked()
{
    reject();
}

// Going forward passes the same checks as OK, so the wizard ends as Accepted only with a page that
// was written back.
void CDlgSetSensor::on_btnNext_clicked()
{
    on_btnOK_clicked();
}

void CDlgSetSensor::keyPressEvent(QKeyEvent* event)
{
    // Escape is routed through the page's own buttons, so that in plain mode a changed range is
    // taken back before the dialog closes.
    if (event->key() == Qt::Key_Escape) {
        if (m_nWizard)
            on_btnLast_clicked();
        else
            on_btnCancel_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
