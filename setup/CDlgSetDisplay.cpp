/*
 * Edits how the program shows a test: colours, font sizes, table columns, widget style, idle time
 * and decimals. The values come from three places, the global gCtrlInfo, the display record of the
 * test in the slot, and the owner's set-up copies, and on_btnOK_clicked() writes them back to the
 * same three. Until then the widgets alone hold the choices; a colour lives in its swatch's
 * palette. The constructor calls init() while m_pOwner is still null, so the opener has to set the
 * owner and call init() again to fill the idle time and the decimals.
 */
#include "CDlgSetDisplay.h"

#include "ui_CDlgSetDisplay.h"

#include "CDlgColorMsg.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgSet.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CScreenSize.h"
#include "CSetDisplay.h"
#include "CSetupRules.h"
#include "CZEVExp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The swatches in the order of the display record's colours.
QColor* Colour(CSetDisplay& d, int field)
{
    // Must list the colours in the same order as Swatch() lists the labels, as both are addressed
    // by one index. The index is not checked, so it has to lie between 0 and SWATCHES - 1. The
    // pointer leads into the record passed in and is good only as long as that record lives.
    QColor* const fields[CDlgSetDisplay::SWATCHES] = {&d.m_clrTitleBg,   &d.m_clrTitleText, &d.m_clrGraphBg,
                                                      &d.m_clrGraphText, &d.m_clrGraphLine, &d.m_clrJiaBg1,
                                                      &d.m_clrJiaBg2,    &d.m_clrJiaText,   &d.m_clrXieBg1,
                                                      &d.m_clrXieBg2,    &d.m_clrXieText};
    return fields[field];
}

// Gives null both for a slot outside 0 to 2 and for a slot without a test, so callers need one
// check.
CZEVExp* SlotTest(int slot)
{
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

} // namespace

CDlgSetDisplay::CDlgSetDisplay(int slot, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nExp(slot), m_pOwner(nullptr), ui(new Ui::CDlgSetDisplay)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    if (!gCtrlInfo.m_bBigLayout)
        setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, !gCtrlInfo.m_bBigLayout);
    // Fields are half as wide again as the common width: 100 gives 150 pixels.
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}"
                                 "QCheckBox::indicator{width:17px;height:17px;}")
                      .arg(1.5 * gCtrlInfo.m_nLayout1));
    CScreenSize::KeepFonts(this);
    // On a screen too narrow for the groups side by side (800 pixels, the
    // longer English labels) the four colour groups go one under the other,
    // then the rows of two groups: the page scrolls up and down, never
    // sideways, where it would cut what lies at its right.
    if (CScreenSize::Overflow(this) > 0) {
        // The order here is the order from top to bottom, as each group moves to column 0 of the
        // row with its index.
        QGroupBox* const colours[] = {ui->groupBox_3, ui->groupBox_6, ui->groupBox_4, ui->groupBox_5};
        for (int i = 0; i < 4; ++i) {
            ui->gridFonts->removeWidget(colours[i]);
            ui->gridFonts->addWidget(colours[i], i, 0);
        }
    }
    // The overflow is measured anew before each row, so the second row stays side by side if
    // turning the first was enough.
    for (QBoxLayout* row : {ui->hTop, ui->hMid})
        if (CScreenSize::Overflow(this) > 0)
            row->setDirection(QBoxLayout::TopToBottom);
    for (QPushButton* button : {ui->btnDefault, ui->btnOK, ui->btnCancel})
        button->setFont(gCtrlInfo.m_font3);
    for (QComboBox* combo : {ui->cBoxJiaFont, ui->cBoxTitleFont, ui->cBoxXieFont}) {
        for (int size = FONT_MIN; size <= FONT_MAX; ++size)
            combo->addItem(QString::number(size));
    }
    // Has to follow the filling of the combos, or SelectFont() would find no size to select.
    init();
    // A label has no click signal, so a press on a swatch is caught in the event filter.
    for (int i = 0; i < SWATCHES; ++i)
        Swatch(i)->installEventFilter(this);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui->cBoxTitleFont, ui->cBoxJiaFont, ui->cBoxXieFont, ui->edTime})
        widget->installEventFilter(this);
    // These two columns are shown but cannot be switched by hand; OK writes back the state that
    // init() or the defaults gave them.
    ui->cBtn0->setEnabled(false);
    ui->cBtn3->setEnabled(false);
}

CDlgSetDisplay::~CDlgSetDisplay()
{
    delete ui;
}

// The 15 follows from the highest flag used: on_btnOK_clicked() writes up to index s + 6 + 3 * 2 +
// 2 = s + 14, so s + 15 flags must fit. With 4 sensors the last index is 18.
int CDlgSetDisplay::Sensors()
{
    // The document keeps flags for at most ZEV_MAX_DETAILCOLS columns.
    return qBound(0, SENSORNUM, ZEV_MAX_DETAILCOLS - 15);
}

// Same order and same index range as Colour().
QLabel* CDlgSetDisplay::Swatch(int field) const
{
    QLabel* const swatches[SWATCHES] = {ui->lbColorTitleBG,   ui->lbColorTitleText, ui->lbColorGraphBG,
                                        ui->lbColorGraphText, ui->lbColorGraphLine, ui->lbColorJiaBG1,
                                        ui->lbColorJiaBG2,    ui->lbColorJiaText,   ui->lbColorXieBG1,
                                        ui->lbColorXieBG2,    ui->lbColorXieText};
    return swatches[field];
}

// A palette built from one colour also uses it for the Window role, which is the role
// on_btnOK_clicked() reads back.
void CDlgSetDisplay::Paint(QLabel* swatch, const QColor& colour)
{
    swatch->setPalette(QPalette(colour));
}

// A size that is not in the list gives index -1 and leaves the combo without a selection, which OK
// takes as "keep the stored size".
void CDlgSetDisplay::SelectFont(QComboBox* combo, int size)
{
    combo->setCurrentIndex(combo->findText(QString::number(size), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Can be called again at any time; it discards choices not yet stored. Parts whose source is
// absent, the test or the owner, are left as they are.
void CDlgSetDisplay::init()
{
    const int s = Sensors();
    const bool* shown = gCtrlInfo.m_bColShow;
    ui->cBtn0->setChecked(shown[0]);
    ui->cBtn1->setChecked(shown[2]);
    ui->cBtn2->setChecked(shown[3]);
    ui->cBtn3->setChecked(shown[4]);
    ui->cBtn4->setChecked(shown[5]);
    // The three flags for each group of columns start after the sensor columns: with 4 sensors
    // these boxes stand for flags 10, 11 and 12.
    ui->cBtn21->setChecked(shown[s + 6]);
    ui->cBtn22->setChecked(shown[s + 7]);
    ui->cBtn23->setChecked(shown[s + 8]);

    CZEVExp* test = SlotTest(m_nExp);
    ui->cBtnLog->setChecked(gCtrlInfo.m_bShowLog);
    // Outside debug mode the box is cleared as well as hidden, so OK also turns the log off. When
    // the test below is the only reason to hide it, the box keeps its state and OK leaves the flag
    // unchanged.
    if (!gbDebug) {
        ui->cBtnLog->setChecked(false);
        ui->cBtnLog->hide();
    }
    if (!test || test->m_SetData.m_nMaxJiaTime != gCtrlInfo.m_nLogTableLoadTime)
        ui->cBtnLog->hide();
    ui->cBtnBattery->setChecked(gCtrlInfo.m_bShowBattery);

    if (test) {
        CSetDisplay& d = test->m_SetDisplay;
        ui->rb1->setChecked(d.m_nStyle == 0);
        ui->rb2->setChecked(d.m_nStyle == 1);
        ui->rb3->setChecked(d.m_nStyle == 2);
        // Any style outside 0 to 2 appears as the fourth choice, and OK then stores it as 3.
        ui->rb4->setChecked(d.m_nStyle < 0 || d.m_nStyle > 2);
        for (int i = 0; i < SWATCHES; ++i)
            Paint(Swatch(i), *Colour(d, i));
        SelectFont(ui->cBoxTitleFont, d.m_nTitleFont);
        SelectFont(ui->cBoxJiaFont, d.m_nJiaFont);
        SelectFont(ui->cBoxXieFont, d.m_nXieFont);
    }

    if (m_pOwner) {
        ui->edTime->setText(QString::number(m_pOwner->m_SetBasic.m_nIdleTime));
        ui->bCheckShengDian->setChecked(m_pOwner->m_SetBasic.m_bShengDian);
        on_bCheckShengDian_clicked();
        const bool rock = m_pOwner->m_SetInit.m_nExpType == 9;
        // The number of decimals can be chosen for test type 9 only; for other types the buttons
        // just show the stored value.
        ui->rbWei2->setEnabled(rock);
        ui->rbWei3->setEnabled(rock);
        // Anything but 3 is shown, and stored again by OK, as 2.
        const bool three = m_pOwner->m_SetData.m_nDecimals == 3;
        ui->rbWei3->setChecked(three);
        ui->rbWei2->setChecked(!three);
    }
    // Keeps the focus off edTime, where gaining it would open the keypad.
    setFocus();
}

// Called directly by init() and the defaults too, since setChecked() emits no clicked(). The time
// is kept and stored even while the switch is off.
void CDlgSetDisplay::on_bCheckShengDian_clicked()
{
    const bool on = ui->bCheckShengDian->isChecked();
    ui->edTime->setEnabled(on);
    ui->lb1->setEnabled(on);
}

// Replaces the widgets' own reactions with touch dialogs: a press on a swatch or combo, and the
// focus arriving in the time field. Other events go on to the base class.
bool CDlgSetDisplay::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < SWATCHES; ++i) {
        if (watched == Swatch(i)) {
            if (event->type() != QEvent::MouseButtonPress)
                return CModalDialog::eventFilter(watched, event);
            PickColour(Swatch(i));
            return true;
        }
    }
    if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        if (event->type() != QEvent::MouseButtonPress)
            return CModalDialog::eventFilter(watched, event);
        if (combo->isEnabled())
            PickFont(combo);
        // The press is swallowed even for a disabled combo, so that its own drop-down list does
        // not open.
        return true;
    }
    if (watched == ui->edTime && event->type() == QEvent::FocusIn) {
        EnterIdleTime();
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

// Repaints the swatch alone; the test's record gets the colour on OK. A cancelled dialog or an
// invalid colour changes nothing.
void CDlgSetDisplay::PickColour(QLabel* swatch)
{
    setFocus();
    CDlgColorMsg picker(this);
    if (picker.exec() == 1 && picker.m_color.isValid())
        Paint(swatch, picker.m_color);
}

void CDlgSetDisplay::PickFont(QComboBox* combo)
{
    setFocus();
    CDlgKeySel pad(combo->mapToGlobal(QPoint(0, 0)), 1, false);
    if (combo == ui->cBoxTitleFont)
        pad.m_strTitle = tr("表头字体大小");
    else if (combo == ui->cBoxJiaFont)
        pad.m_strTitle = tr("加载字体大小");
    else
        pad.m_strTitle = tr("卸载字体大小");
    // The pad's items count from 1, so combo entry 0 goes to item 1, and entries beyond the
    // twelfth are not offered.
    for (int i = 0; i < combo->count() && i < 12; ++i)
        pad.m_strItem[i + 1] = combo->itemText(i);
    pad.init();
    if (pad.exec() != 1)
        return;
    // The loading and unloading rows share one size.
    if (combo == ui->cBoxTitleFont) {
        combo->setCurrentIndex(combo->findText(pad.m_strSel));
    } else {
        // Looked up in each combo separately, so neither depends on the other's index.
        ui->cBoxJiaFont->setCurrentIndex(ui->cBoxJiaFont->findText(pad.m_strSel));
        ui->cBoxXieFont->setCurrentIndex(ui->cBoxXieFont->findText(pad.m_strSel));
    }
}

// Takes the focus off the field before the pad opens, so that closing the pad does not return it
// there and open the pad again.
void CDlgSetDisplay::EnterIdleTime()
{
    setFocus();
    CDlgKeyNum pad(tr("用户无操作时间"), ui->edTime->text(), ui->edTime->mapToGlobal(QPoint(0, 0)), 0, 0);
    pad.SetLimit(false, 0);
    if (pad.exec() == 1)
        ui->edTime->setText(QString::number(pad.m_fValue, 'f', 0));
}

// Resets the widgets and stores nothing, so Cancel still brings back the old settings.
void CDlgSetDisplay::on_btnDefault_clicked()
{
    const CSetDisplay defaults;
    // Colour() needs a record it can point into for writing, which the constant one does not
    // allow.
    CSetDisplay copy = defaults;
    for (int i = 0; i < SWATCHES; ++i)
        Paint(Swatch(i), *Colour(copy, i));
    for (QComboBox* combo : {ui->cBoxTitleFont, ui->cBoxJiaFont, ui->cBoxXieFont})
        SelectFont(combo, 14);
    ui->rb1->setChecked(true);
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{ui->cBtn0, ui->cBtn1, ui->cBtn2, ui->cBtn3, ui->cBtn4,
                                                 ui->cBtn21, ui->cBtn22, ui->cBtn23, ui->cBtnBattery})
        button->setChecked(true);
    ui->cBtnLog->setChecked(false);
    ui->edTime->setText(QStringLiteral("30"));
    ui->bCheckShengDian->setChecked(true);
    on_bCheckShengDian_clicked();
    ui->rbWei2->setChecked(true);
}

// The column flags are written in any case, the display record only when the slot has a test, and
// the idle time, power switch and decimals only when there is an owner.
void CDlgSetDisplay::on_btnOK_clicked()
{
    const int s = Sensors();
    bool* shown = gCtrlInfo.m_bColShow;
    shown[0] = ui->cBtn0->isChecked();
    shown[2] = ui->cBtn1->isChecked();
    shown[3] = ui->cBtn2->isChecked();
    shown[4] = ui->cBtn3->isChecked();
    shown[5] = ui->cBtn4->isChecked();
    shown[s + 6] = ui->cBtn21->isChecked();
    shown[s + 7] = ui->cBtn22->isChecked();
    shown[s + 8] = ui->cBtn23->isChecked();
    // The boxes set one group of three columns and the other two groups copy it. With 4 sensors,
    // flags 10 to 12 are repeated in 13 to 15 and 16 to 18.
    for (int group = 1; group < 3; ++group) {
        for (int k = 0; k < 3; ++k)
            shown[s + 6 + 3 * group + k] = shown[s + 6 + k];
    }
    gCtrlInfo.m_bShowLog = ui->cBtnLog->isChecked();
    gCtrlInfo.m_bShowBattery = ui->cBtnBattery->isChecked();

    if (CZEVExp* test = SlotTest(m_nExp)) {
        // Held until the end of this block, so a thread that takes the same mutex sees the old
        // record or the new one, never a mixture.
        QMutexLocker lock(&test->m_DataMutex);
        CSetDisplay& d = test->m_SetDisplay;
        if (ui->rb1->isChecked())
            d.m_nStyle = 0;
        else if (ui->rb2->isChecked())
            d.m_nStyle = 1;
        else if (ui->rb3->isChecked())
            d.m_nStyle = 2;
        else if (ui->rb4->isChecked())
            d.m_nStyle = 3;
        for (int i = 0; i < SWATCHES; ++i)
            *Colour(d, i) = Swatch(i)->palette().color(QPalette::Window);
        // A size the list does not offer (a combo without a current item)
        // stays as stored rather than becoming 0.
        auto size = [](QComboBox* combo, int& stored) {
            if (combo->currentIndex() >= 0)
                stored = static_cast<int>(CSetupRules::FloatOf(combo->currentText()));
        };
        size(ui->cBoxTitleFont, d.m_nTitleFont);
        size(ui->cBoxJiaFont, d.m_nJiaFont);
        size(ui->cBoxXieFont, d.m_nXieFont);
    }

    if (m_pOwner) {
        // The cast cuts off decimals, but the field is filled with whole numbers only, so nothing
        // is lost.
        m_pOwner->m_SetBasic.m_nIdleTime = static_cast<int>(CSetupRules::FloatOf(ui->edTime->text()));
        m_pOwner->m_SetBasic.m_bShengDian = ui->bCheckShengDian->isChecked();
        m_pOwner->m_SetData.m_nDecimals = ui->rbWei3->isChecked() ? 3 : 2;
    }
    accept();
}

void CDlgSetDisplay::on_btnCancel_clicked()
{
    reject();
}

void CDlgSetDisplay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnCancel_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

// Only 0 selects the windows style; 1, 2, 3 and anything else give fusion.
QString CDlgSetDisplay::StyleName(int stored)
{
    return stored == 0 ? QStringLiteral("windows") : QStringLiteral("fusion");
}

// Changes the look of the whole application, not just this page. The factory returns null for a
// style it does not have; the current style then stays and the result is false. On success
// QApplication takes ownership, so the style must not be deleted here.
bool CDlgSetDisplay::ApplyStyle(int stored)
{
    QStyle* style = QStyleFactory::create(StyleName(stored));
    if (!style)
        return false;
    QApplication::setStyle(style);
    return true;
}
