/*
 * Edits the records of one test slot, as a settings hub or, with mode 1, as a wizard that leads
 * through the pages one after another. init() moves the records into the form and UpdateData()
 * moves the form back, so that pages opened from here work on what was typed. Touches on fields
 * and boxes are turned into pads by eventFilter(); a changed type, standard, unit or method then
 * reworks the dependent fields. OK checks names, number and load plan, and the wizard also copies
 * the records into the test.
 */
#include "CDlgSet.h"

#include "ui_CDlgSet.h"

#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgPegSet.h"
#include "CDlgSelPageKey.h"
#include "CDlgSetBasic.h"
#include "CDlgSetDisplay.h"
#include "CDlgSetupPages.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CPaths.h"
#include "CPickBoxWidth.h"
#include "CScreenSize.h"
#include "CSetupFields.h"
#include "CTouchCatcher.h"
#include "CZEVExp.h"
#include "TimeDateDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>

namespace {

// Compared with TestState(): a started or paused test locks fields in the constructor, and an open
// file lets CheckTestNumber() pass without a search for duplicates.
const int kStateStarted = 260;
const int kStatePaused = 261;
const int kStateFileOpen = 263;

CZEVExp* SlotTest(int slot)
{
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

QString Fixed(double value, int decimals)
{
    return QStringLiteral("%1").arg(value, 0, 'f', decimals);
}

// The width may be fractional: 1.5 times a layout width of 85 is written as 127.5px. The sheet
// also sets push buttons to a height of 100, which a button can override with a sheet of its own,
// as btnSetPeg does.
QString StyleSheet(double width)
{
    return QStringLiteral(
               "QLineEdit{width:%1px;color:black;}QComboBox{width:%1px;}QPushButton{height:100px;}")
        .arg(width, 0, 'g');
}

} // namespace

// The order matters: the style sheet and field widths come first, then the filters, then init(),
// and the lock last, because init() and the standard logic enable fields that a running test must
// keep disabled.
CDlgSet::CDlgSet(int testSlot, int mode, QWidget* parent)
    : CModalDialog(parent), m_nExp(testSlot), m_bSimulate(false), m_nMode(mode), m_nStep(0),
      m_pTimer(nullptr), ui(new Ui::CDlgSet)
{
    ui->setupUi(this);
    ui->lbVar3->hide();
    ui->lbVar2->setText(tr("VKT静载采集软件 %1").arg(gCtrlInfo.m_strSoftVer));

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgSet::UpdateTime);

    const int width = gCtrlInfo.m_nLayout1;
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(StyleSheet(1.5 * width));
    setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, true);
    // The wizard measures its fields in UpDateShowType(), once the groups of its page are shown,
    // so only the hub is measured here.
    if (m_nMode != 1)
        ApplyFieldWidth(1.5 * width);
    ui->lb19->setFixedWidth(4 * width);
    if (m_nMode == 1) {
        UpDateShowType(0);
    } else {
        ui->lbSenType->hide();
        ui->rBtnSenType1->hide();
        ui->rBtnSenType2->hide();
        ui->btnLast->hide();
        ui->btnNext->hide();
    }

    for (QLabel* label : {ui->lb1, ui->lb3, ui->lb4, ui->lb6, ui->lb18}) {
        label->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
        label->setFont(gCtrlInfo.m_font1);
    }
    for (QPushButton* button : {ui->btnSetBasic, ui->btnSetData, ui->btnSetSensor, ui->btnSetDisplay,
                                ui->btnSetBeep, ui->btnOK, ui->btnLast, ui->btnNext})
        button->setFont(gCtrlInfo.m_font3);

    // Every field is entered on a pad: a touch gives a line edit the focus,
    // which the filter takes away again at once (so the next touch opens the
    // pad again). Line edits take the focus only from a touch, so that showing
    // the page does not open a pad by itself.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (edit == ui->edJia10)
            continue;
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->installEventFilter(this);
    }
    // The boxes are filtered for mouse presses: their own drop-down list is replaced by a choice
    // pad.
    for (QComboBox* combo :
         {ui->cbDataDanWei, ui->cbInitExpType, ui->cbDataGuiFan, ui->cbInitType, ui->cbTestMethod})
        combo->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);

    init();

    // A sixth of the screen each, less what the row's margins and gaps take,
    // so that the row never makes the window wider than the screen.
    const QMargins margins = layout()->contentsMargins();
    const int gaps = 5 * qMax(0, ui->hButtons->spacing());
    // On a screen 800 wide with margins of 9 and gaps of 6, 800 / 6 - 1 = 132 and (800 - 18 - 30)
    // / 6 = 125, so 125 is used: six buttons, gaps and margins take 798.
    const int buttonWidth = qMin(CScreenSize::Width() / 6 - 1,
                                 (CScreenSize::Width() - margins.left() - margins.right() - gaps) / 6);
    for (QPushButton* button :
         {ui->btnSetBasic, ui->btnSetData, ui->btnSetSensor, ui->btnSetDisplay, ui->btnSetBeep, ui->btnOK})
        button->setFixedWidth(buttonWidth);

    // The lock set is still empty while init() runs above, so the ApplyLock() below is what first
    // disables these widgets. From then on SetEnabledUnlessLocked() and the ApplyLock() at the end
    // of init() hold them disabled.
    const int state = TestState();
    if (state == kStateStarted || state == kStatePaused) {
        // The test number names the running test's file; it stays even with
        // the edit permission.
        m_locked.insert(ui->edInitPile);
        if (!gbAllow) {
            for (QWidget* widget : std::initializer_list<QWidget*>{ui->cbDataGuiFan, ui->cbDataDanWei,
                                                                   ui->cbInitExpType, ui->cBtnQuick})
                m_locked.insert(widget);
        }
    }
    ApplyLock();
    ui->cBtnAutoJudge->hide();

    ui->btnSetPeg->setStyleSheet(QStringLiteral("QPushButton{height:%1px;}").arg(width));
    ui->btnSetPeg->setFont(gCtrlInfo.m_font1);
    ui->btnSetPeg->setEnabled(m_SetInit.m_nExpType == 3);
    ui->edJia10->setEnabled(false);
}

CDlgSet::~CDlgSet()
{
    delete ui;
}

// ---- record to form and back ----

void CDlgSet::init()
{
    // Setting a box by code runs none of the On...Changed() handlers, which are called from
    // ApplyChoice(), so the dependent fields are set up here step by step: lists first, then the
    // standard's values, then the type's labels and visibility.
    const int type = m_SetInit.m_nExpType;
    ui->edInitPile->setText(m_SetInit.m_strPile);
    ui->edInitProject->setText(m_SetInit.m_strProject);
    ui->edInitQianNote->setText(m_SetInit.m_strQianNo);
    ui->edInitWeiNote->setText(m_SetInit.m_strWeiYiNo);
    ui->edInitYaNote->setText(m_SetInit.m_strYaLiNo);
    ui->edInitUint->setText(m_SetInit.m_strUnit);
    // A blank test number gets today's date; otherwise the stored date is kept.
    if (m_SetInit.m_strPile.trimmed().isEmpty())
        ui->edInitDate->setText(ZevNow().date().toString(QStringLiteral("yyyy-MM-dd")));
    else
        ui->edInitDate->setText(m_SetInit.m_strDate);
    ui->edInitArea->setText(Fixed(m_SetInit.m_fArea, 2));
    ui->edInitPileD->setText(Fixed(m_SetInit.m_fPileD, 0));
    ui->edInitPilelen->setText(Fixed(m_SetInit.m_fPileLen, 2));
    ui->edInitSJCZL->setText(
        Fixed(CSetupRules::ShownCapacity(m_SetInit.m_fDesignLoad, m_SetData.m_bKPa, m_SetInit.m_fArea), 2));

    ui->cbInitType->clear();
    ui->cbInitType->addItems({tr("方形"), tr("圆形"), tr("其它板形")});
    ui->cbInitType->setCurrentIndex(m_SetInit.m_nPlateShape);
    ui->cbDataDanWei->clear();
    ui->cbDataDanWei->addItems({QStringLiteral("kN"), QStringLiteral("kPa")});
    ui->cbDataDanWei->setCurrentIndex(m_SetData.m_bKPa ? 1 : 0);
    ui->lbSJCZL->setText(m_SetData.m_bKPa ? tr("设计承载力(kPa)") : tr("设计承载力(kN)"));
    ui->edJia10->setText(QString());

    // The standard part.
    ui->cbInitExpType->clear();
    for (const CExp& exp : gCtrlInfo.GetExpList())
        ui->cbInitExpType->addItem(exp.m_strName);
    ui->cbInitExpType->setCurrentIndex(type);
    int index = m_SetData.m_nGuiFan;
    // A position in the list and the index of a standard are different numbers. A standard the
    // list does not hold gives a negative position, and the first entry is shown instead.
    FillStandardList(qMax(0, StandardList().PositionOf(index)));
    ui->cBtnQuick->setChecked(m_SetData.m_nQuick == 1 && type != 10);
    const CExp exp = TypeEntry(type);
    SetParaByGuiFan(exp, index, ui->cBtnQuick->isChecked(), false);
    ui->edQuickTime->setText(QString::number(m_SetData.m_nJiTime));
    ShowLight();
    SetParaByGuiFan(exp, index, m_SetData.m_nQuick != 0, false);
    ChangeByExp(type);

    ui->rBtnSenType2->setChecked(m_SetData.m_nYaLiType == 1);
    ui->rBtnSenType1->setChecked(m_SetData.m_nYaLiType != 1);
    ui->cBtnAutoJudge->setChecked(m_bSimulate);
    UpdateShowAutoJudge();
    if (ui->edInitPile->text().trimmed().isEmpty())
        ui->cBtnAutoJudge->setChecked(false);

    ui->cbTestMethod->clear();
    ui->cbTestMethod->addItems({tr("循环法"), tr("维持荷载法")});
    ui->cbTestMethod->setCurrentIndex(m_SetData.m_nCycleMode);
    ui->edCycle->setText(QString::number(m_SetData.m_nCycleNum));

    if (type == 10) {
        ui->cBtnQuick->setEnabled(false);
        ui->lbMethod->show();
        ui->cbTestMethod->show();
        const bool cyclic = ShowHorizontalMethod();
        // Read again because ShowHorizontalMethod() may have put the record back to standard 0.
        index = m_SetData.m_nGuiFan;
        ui->lbCycle->setEnabled(m_nMode == 1);
        ui->edCycle->setEnabled(m_nMode == 1);
        SetParaByGuiFan(exp, index, cyclic, false);
        ShowCyclicRows(cyclic);
        // The dashes come last, since SetParaByGuiFan() writes numbers into the same fields.
        if (cyclic)
            ShowCyclicDashes();
    } else {
        ui->lbMethod->hide();
        ui->cbTestMethod->hide();
        ui->lbCycle->hide();
        ui->edCycle->hide();
        ShowCyclicRows(false);
    }
    // The steps above may have enabled a locked widget, so the lock is applied at the end.
    ApplyLock();
}

// Reads the whole form into the records, without judging the values; CheckPlan() does that later.
// The type is taken over first because the standard list is built from it. A type, shape or method
// box with no selection leaves its record as it was.
void CDlgSet::UpdateData()
{
    if (ui->cbInitExpType->currentIndex() >= 0)
        m_SetInit.m_nExpType = ui->cbInitExpType->currentIndex();
    if (ui->cbInitType->currentIndex() >= 0)
        m_SetInit.m_nPlateShape = ui->cbInitType->currentIndex();
    m_SetInit.m_strPile = ui->edInitPile->text().trimmed();
    m_SetInit.m_strProject = ui->edInitProject->text().trimmed();
    m_SetInit.m_strQianNo = ui->edInitQianNote->text().trimmed();
    m_SetInit.m_strWeiYiNo = ui->edInitWeiNote->text().trimmed();
    m_SetInit.m_strYaLiNo = ui->edInitYaNote->text().trimmed();
    m_SetInit.m_strUnit = ui->edInitUint->text().trimmed();
    m_SetInit.m_strDate = ui->edInitDate->text().trimmed();
    m_SetInit.m_fArea = CSetupRules::FloatOf(ui->edInitArea->text());
    m_SetInit.m_fPileD = CSetupRules::FloatOf(ui->edInitPileD->text());
    m_SetInit.m_fPileLen = CSetupRules::FloatOf(ui->edInitPilelen->text());
    m_SetData.m_bKPa = ui->cbDataDanWei->currentIndex() != 0;
    // The conversion needs the unit and the area just read, so it must follow both.
    m_SetInit.m_fDesignLoad = CSetupRules::StoredCapacity(CSetupRules::FloatOf(ui->edInitSJCZL->text()),
                                                          m_SetData.m_bKPa, m_SetInit.m_fArea);

    // Field edJia1 belongs to array entry 0 and edJia9 to entry 8. The result of findChild() is
    // used without a null check, so the form has to keep these eighteen names.
    for (int i = 0; i < 9; ++i) {
        m_SetData.m_nJiaZaiTime[i] =
            CSetupRules::IntOf(findChild<QLineEdit*>(QStringLiteral("edJia%1").arg(i + 1))->text());
        m_SetData.m_nXieZaiTime[i] =
            CSetupRules::IntOf(findChild<QLineEdit*>(QStringLiteral("edXie%1").arg(i + 1))->text());
    }
    m_SetData.m_nXieTime = CSetupRules::IntOf(ui->edXieTime->text());
    m_SetData.m_nXieLastTime = CSetupRules::IntOf(ui->edXieLastTime->text());
    m_SetData.m_fWenDown = CSetupRules::FloatOf(ui->edWenDown->text());
    m_SetData.m_nWenCiShu = CSetupRules::IntOf(ui->edWenCiShu->text());
    m_SetData.m_nWenTime = CSetupRules::IntOf(ui->edWenTime->text());
    m_SetData.m_nJiTime = CSetupRules::IntOf(ui->edQuickTime->text());
    m_SetData.m_nQuick = ui->cBtnQuick->isChecked() ? 1 : 0;

    // A position that names no standard of the type leaves the record's own.
    const int index = CurrentGuiFan();
    if (index >= 0) {
        m_SetData.m_nGuiFan = index;
        m_SetData.m_bCustomGuiFan = CSetupRules::IsCustom(TypeEntry(m_SetInit.m_nExpType), index);
    }
    if (ui->cbTestMethod->currentIndex() >= 0)
        m_SetData.m_nCycleMode = ui->cbTestMethod->currentIndex();
    m_SetData.m_nCycleNum = CSetupRules::IntOf(ui->edCycle->text());
    CSetupRules::UpdateLoadStep(m_SetData);
    m_bSimulate = ui->cBtnAutoJudge->isChecked();
}

// Shows one of the wizard's two own pages: 0 is the test information, any other value the standard
// and its times. The hub's buttons are hidden on both, and on page 0 the left key cancels the
// wizard instead of going back. The width is measured again for each page, since the visible rows
// differ.
void CDlgSet::UpDateShowType(int page)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui->gBox2, ui->gBox5, ui->btnSetBasic, ui->btnSetData,
                                         ui->btnSetSensor, ui->btnSetBeep, ui->btnSetDisplay, ui->btnOK})
        widget->hide();
    ui->btnLast->show();
    ui->btnNext->show();
    const bool info = page == 0;
    setWindowTitle(info ? tr("实验基本设置1") : tr("实验基本设置2"));
    ui->btnLast->setText(info ? tr("取消本次操作") : tr("上一步"));
    ui->gBoxInfo->setVisible(info);
    ui->lbSenType->setVisible(info);
    ui->rBtnSenType1->setVisible(info);
    ui->rBtnSenType2->setVisible(info);
    ui->gBoxGuiFan->setVisible(!info);
    ui->gBoxPanWen->setVisible(!info);
    ui->gBoxTime->setVisible(!info);
    // Measured with the page's own groups shown.
    ApplyFieldWidth((info ? 3.0 : 1.5) * gCtrlInfo.m_nLayout1);
    // The keys stay where they were: a quick second touch on 下一步 must not
    // turn the page the user has not seen yet.
    CTouchCatcher::NewPage(this);
}

void CDlgSet::SetFieldWidth(double width)
{
    setStyleSheet(StyleSheet(width));
    // The page's fields keep the dialog's font under the new style sheet.
    CScreenSize::KeepFonts(this);
}

// Returns true as soon as the page fits; on false the last tried width stays set. Example: at 120
// the page is 200 too wide, and the ten assumed fields give 120 - 200 / 10 = 100. If 60 remain
// there, the slope is (200 - 60) / (120 - 100) = 7 and the next width is 100 - ceil(60 / 7) = 91.
bool CDlgSet::NarrowFields(double width, int narrowest, int lowest)
{
    // What the rows ask for beyond the screen grows with the fields' width,
    // by as many pixels per pixel as the widest row has fields, and a row
    // that takes over as the widest at a narrower width grows more slowly:
    // the overflow is convex in the width. Each try polishes the whole page
    // again under its new style sheet, which is most of what opening the
    // dialog costs, so the tries are few: the first step shares the overflow
    // among the record intervals' ten fields (the usual widest row), each
    // later one follows the slope the last two tries showed, and a width
    // that slope already rules out is not tried. The fields stop at
    // narrowest, then at lowest.
    const int kRowFields = 10;
    double floor = narrowest;
    double lastWidth = 0;
    int lastOver = 0;
    for (int tries = 0; tries < 16; ++tries) {
        SetFieldWidth(width);
        const int over = CScreenSize::Overflow(this);
        if (over <= 0)
            return true;
        const bool measured = tries > 0;
        const double slope = measured ? (lastOver - over) / (lastWidth - width) : kRowFields;
        lastWidth = width;
        lastOver = over;
        // The widest width that could still fit, and the next to try.
        const double fits = slope > 0 ? width - over / slope : -1;
        // Where narrowing did not reduce the overflow, the slope is not positive, and the -1 lies
        // below both floors, so the loop below ends the search.
        double next = slope > 0 ? width - std::ceil(over / slope) : -1;
        while (next < floor) {
            // A guess, or a slope that leaves the floor possible (a pixel
            // of rounding in the sizes allowed for): the floor is tried.
            if (width > floor && (!measured || fits >= floor - 1)) {
                next = floor;
                break;
            }
            // Example with floors 45 and 30: at width 45 with 40 too many and a slope of 8, the
            // next width is 40. That is below 45, which has just been tried, so the floor drops to
            // 30 and 40 is tried.
            if (floor <= lowest)
                return false;
            floor = lowest;
        }
        width = next;
    }
    return false;
}

// Tries up to three arrangements of the groups. Each starts again from the full width, because
// stacking a group frees room for wider fields.
void CDlgSet::ApplyFieldWidth(double width)
{
    // On a screen too narrow for the page's rows side by side (800 pixels, the
    // longer English labels) the fields narrow first, down to what still
    // shows a value of four digits; then the stability group goes under the
    // standard group and the version and brightness groups under the test
    // information, and the fields narrow further. The page then scrolls up
    // and down but never sideways, where it would cut fields and keys.
    const int kFourDigits = 45;
    const int kNarrowest = 30;
    // The test kind's names are longer than the other fields' values: its
    // box is always wide enough for each of them whole. The date beside it
    // keeps its ten characters whole too: a wider kind box leaves the
    // information's fields no room to spare, and the groups beside move
    // below rather than cut it.
    QStringList kinds;
    for (const CExp& exp : gCtrlInfo.GetExpList())
        kinds << exp.m_strName;
    ui->cbInitExpType->setMinimumWidth(CPickBoxWidth::ForItems(ui->cbInitExpType, font(), kinds));
    QStyleOptionFrame frame;
    frame.initFrom(ui->edInitDate);
    const int lineMargin = 2; // the line edit's own, inside its frame
    // The minimum is the text plus the inner margin and the frame on both sides: a text of 90 with
    // a frame of 2 gives 90 + 4 + 4 = 98.
    ui->edInitDate->setMinimumWidth(
        QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000-00-00")) + 2 * lineMargin +
        2 * ui->edInitDate->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, ui->edInitDate));
    QBoxLayout* const sideBySide[] = {ui->hStandard, ui->hTop};
    // An earlier call may have stacked the groups, as each wizard page is measured anew, so the
    // search starts side by side again.
    for (QBoxLayout* row : sideBySide)
        row->setDirection(QBoxLayout::LeftToRight);
    if (NarrowFields(width, kFourDigits, kFourDigits))
        return;
    ui->hStandard->setDirection(QBoxLayout::TopToBottom);
    if (NarrowFields(width, kFourDigits, kFourDigits))
        return;
    ui->hTop->setDirection(QBoxLayout::TopToBottom);
    // Where nothing fits, the fields are left at their narrowest.
    if (!NarrowFields(width, kFourDigits, kNarrowest))
        SetFieldWidth(kNarrowest);
}

// ---- standard logic ----

CExp CDlgSet::TypeEntry(int type) const
{
    CExp exp;
    gCtrlInfo.GetExp(type, exp);
    return exp;
}

// Built anew from the records on each call. Type and method must therefore be in m_SetInit and
// m_SetData before a position is turned into an index, and the box has to be filled again when
// either changes, or its positions may no longer match.
CStandardList CDlgSet::StandardList() const
{
    return CStandardList::Build(TypeEntry(m_SetInit.m_nExpType), m_SetInit.m_nExpType,
                                m_SetData.m_nCycleMode);
}

int CDlgSet::CurrentGuiFan() const
{
    return StandardList().IndexAt(ui->cbDataGuiFan->currentIndex());
}

void CDlgSet::FillStandardList(int position)
{
    ui->cbDataGuiFan->clear();
    for (const QString& code : StandardList().Codes())
        ui->cbDataGuiFan->addItem(code);
    ui->cbDataGuiFan->setCurrentIndex(position);
}

// Applies a standard to m_SetData and then shows the result. If ApplyStandard() returns false, the
// form stays as it is; with recordOnly the fields are left alone as well. The fields are filled
// from the record, not from the type's entry, so form and record agree afterwards.
void CDlgSet::SetParaByGuiFan(CExp type, int index, bool quick, bool recordOnly)
{
    if (!CSetupRules::ApplyStandard(m_SetData, type, index, quick) || recordOnly)
        return;
    SetEnabledUnlessLocked(ui->cbDataDanWei, CSetupRules::IsPlateType(m_SetInit.m_nExpType));
    for (int i = 0; i < 9; ++i) {
        findChild<QLineEdit*>(QStringLiteral("edJia%1").arg(i + 1))
            ->setText(QString::number(m_SetData.m_nJiaZaiTime[i]));
        findChild<QLineEdit*>(QStringLiteral("edXie%1").arg(i + 1))
            ->setText(QString::number(m_SetData.m_nXieZaiTime[i]));
    }
    ui->edWenDown->setText(Fixed(m_SetData.m_fWenDown, 2));
    ui->edWenCiShu->setText(QString::number(m_SetData.m_nWenCiShu));
    ui->edWenTime->setText(QString::number(m_SetData.m_nWenTime));
    ui->edXieTime->setText(QString::number(m_SetData.m_nXieTime));
    ui->edXieLastTime->setText(QString::number(m_SetData.m_nXieLastTime));
    ui->edQuickTime->setText(QString::number(m_SetData.m_nJiTime));
    SetParaState(CSetupRules::IsCustom(type, index), quick, CSetupRules::QuickAllowed(type, index), 0);
}

// Carries the decisions of ScheduleStates() over to the widgets. The quick box goes through the
// lock because a running test may hold it; the schedule fields are never in the lock set. Setting
// the box here does not run on_cBtnQuick_clicked(), as setChecked() emits no clicked signal.
void CDlgSet::SetParaState(bool custom, bool quick, bool quickAllowed, int)
{
    const SScheduleStates s = CSetupRules::ScheduleStates(custom, quick, quickAllowed, m_SetInit.m_nExpType,
                                                          m_SetData.m_nCycleMode);
    for (int i = 1; i <= 9; ++i) {
        findChild<QLineEdit*>(QStringLiteral("edJia%1").arg(i))->setEnabled(s.bSchedule);
        findChild<QLineEdit*>(QStringLiteral("edXie%1").arg(i))->setEnabled(s.bSchedule);
    }
    ui->edXieTime->setEnabled(s.bSchedule);
    ui->edXieLastTime->setEnabled(s.bSchedule);
    SetEnabledUnlessLocked(ui->cBtnQuick, s.bQuickBox);
    ui->cBtnQuick->setChecked(s.bQuickChecked);
    ui->edQuickTime->setEnabled(s.bQuickTime);
    ui->edWenCiShu->setEnabled(s.bStability);
    ui->edWenTime->setEnabled(s.bStability);
    ui->edWenDown->setEnabled(s.bStability);
}

// Adapts labels, visibility and the unit-dependent fields to a test type. For type 10 it also
// applies the standard again, with the cyclic method as the quick flag. It reads the unit from the
// box, not from the record, so the box must be set before the call.
void CDlgSet::ChangeByExp(int type)
{
    ui->btnSetPeg->setEnabled(type == 3);
    if (type != 10) {
        ui->lbMethod->hide();
        ui->cbTestMethod->hide();
        ui->lbCycle->hide();
        ui->edCycle->hide();
        ShowCyclicRows(false);
        const bool anchor = type == 2;
        ui->lbInitPilelen->setText(anchor ? tr("锚杆长度(m):") : tr("桩长(m):"));
        ui->lbInitPileD->setText(anchor ? tr("锚杆直径(mm):") : tr("桩径(mm):"));
    } else {
        ui->lbMethod->show();
        ui->cbTestMethod->show();
        const bool cyclic = ShowHorizontalMethod();
        SetParaByGuiFan(TypeEntry(type), m_SetData.m_nGuiFan, cyclic, false);
        ShowCyclicRows(false);
        // Has to follow ShowCyclicRows(false), which writes the same label.
        ui->lb19->setText(cyclic ? tr("每级加/卸载循环定时(min):") : tr("加载记录时间间隔(min):"));
        ui->lbInitPilelen->setText(tr("桩长(m):"));
        ui->lbInitPileD->setText(tr("桩径(mm):"));
    }

    // In kN the pile's length and diameter can be entered, in kPa the plate's shape and area.
    const bool kN = ui->cbDataDanWei->currentText() == QLatin1String("kN");
    ui->edInitPilelen->setEnabled(kN);
    ui->edInitPileD->setEnabled(kN);
    ui->cbInitType->setEnabled(!kN);
    ui->edInitArea->setEnabled(!kN);

    const QString colour =
        type <= 3 ? QStringLiteral("QLabel{color:black;}") : QStringLiteral("QLabel{color:red;}");
    for (QLabel* label : {ui->lb2, ui->lbInitArea}) {
        label->setStyleSheet(colour);
        label->setFont(gCtrlInfo.m_font1);
    }
    CSetupRules::ApplyTypeDecimals(m_SetData, type);
}

void CDlgSet::UpdateShowAutoJudge()
{
    ui->cBtnAutoJudge->setChecked(false);
    ui->cBtnAutoJudge->setEnabled(false);
}

// Prepares the horizontal test's standard and cycle count, and tells whether the cyclic method,
// entry 0 of the method box, is set. It can change m_nGuiFan, for example from 3 to 0, so a caller
// must read the index again afterwards.
bool CDlgSet::ShowHorizontalMethod()
{
    // A standard the horizontal list does not offer (or past the third) falls
    // back to the first.
    const CStandardList list = StandardList();
    if (m_SetData.m_nGuiFan > 2 || list.PositionOf(m_SetData.m_nGuiFan) < 0) {
        m_SetData.m_nGuiFan = 0;
        ui->cbDataGuiFan->setCurrentIndex(qMax(0, list.PositionOf(0)));
    }
    const bool cyclic = m_SetData.m_nCycleMode == 0;
    ui->lbCycle->setVisible(cyclic);
    ui->edCycle->setVisible(cyclic);
    return cyclic;
}

// Switches the interval rows between two layouts: the cyclic one hides the nine edXie fields and
// shows edJia10 with a fixed 2, the other does the reverse. UpdateData() does not read edJia10, so
// its text is for display only.
void CDlgSet::ShowCyclicRows(bool cyclic)
{
    ui->lb19->setText(cyclic ? tr("每级加/卸载循环定时(min):") : tr("加载记录时间间隔(min):"));
    ui->lb20->setVisible(!cyclic);
    for (int i = 1; i <= 9; ++i)
        findChild<QLineEdit*>(QStringLiteral("edXie%1").arg(i))->setVisible(!cyclic);
    ui->edJia10->setVisible(cyclic);
    if (cyclic) {
        ui->edJia10->setText(QStringLiteral("2"));
        ui->edJia10->setEnabled(false);
    }
}

void CDlgSet::ShowCyclicDashes()
{
    for (QLineEdit* edit :
         {ui->edQuickTime, ui->edXieTime, ui->edXieLastTime, ui->edWenCiShu, ui->edWenDown, ui->edWenTime})
        edit->setText(QStringLiteral("-"));
}

// The box has already changed state when this runs, so a refusal has to clear it again. The
// question comes up only when quick mode is switched on for a custom standard.
void CDlgSet::on_cBtnQuick_clicked()
{
    const CExp exp = TypeEntry(m_SetInit.m_nExpType);
    if (CSetupRules::IsCustom(exp, CurrentGuiFan()) && ui->cBtnQuick->isChecked()) {
        CDlgMsgQuestion question(
            m_nExp,
            tr("确认要使用此规范进行试验吗？选择该规范，仪器将不进行判稳，达到指定时间后直接进入下一级！"),
            false);
        if (question.exec() != 1) {
            ui->cBtnQuick->setChecked(false);
            return;
        }
    }
    SetParaByGuiFan(exp, m_SetData.m_nGuiFan, ui->cBtnQuick->isChecked(), false);
    UpdateShowAutoJudge();
}

// ---- the running-test lock ----

void CDlgSet::SetEnabledUnlessLocked(QWidget* widget, bool enabled)
{
    // Disabling takes effect in any case; enabling is ignored for a locked widget, so the standard
    // logic need not know about a running test.
    widget->setEnabled(enabled && !m_locked.contains(widget));
}

void CDlgSet::ApplyLock()
{
    for (QWidget* widget : m_locked)
        widget->setEnabled(false);
}

// Gives 0 without a test, which equals none of the three state constants, so nothing is locked.
int CDlgSet::TestState() const
{
    CZEVExp* test = SlotTest(m_nExp);
    return test ? test->m_ThreadStates.GetState(0) : 0;
}

bool CDlgSet::HasPointTableSensors() const
{
    // A frequency-type (1) or fixed-formula (2) gauge among the instrument's
    // channels makes the sensor page offer the range and the point tables.
    CZEVExp* test = SlotTest(m_nExp);
    if (!test)
        return false;
    // Keeps the loop within CHANNELS even if SENSORNUM is larger.
    const int channels = qBound(0, SENSORNUM, int(CZEVExp::CHANNELS));
    for (int k = 0; k < channels; ++k) {
        const int kind = test->m_ExpParaTmp.m_nFanXiang[k];
        if (kind == 1 || kind == 2)
            return true;
    }
    return false;
}

// ---- field entry ----

bool CDlgSet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true hides the event from the field, so the edit does not start its own text
    // entry. A field that is neither the date nor in the text table is treated as a number.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            setFocus(Qt::OtherFocusReason);
            if (edit == ui->edInitDate)
                EnterDate(edit);
            else if (CSetupFields::SetText(edit->objectName()))
                EnterText(edit);
            else
                EnterNumber(edit);
            return true;
        }
    }
    // The second press of a quick double touch arrives as a double-click event, which a combo box
    // would answer with its own list. A disabled box falls through to the default handling.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (combo && combo->isEnabled()) {
            setFocus(Qt::OtherFocusReason);
            EnterChoice(combo);
            return true;
        }
    }
    return CModalDialog::eventFilter(watched, event);
}

QPoint CDlgSet::PadPoint(QWidget* widget) const
{
    return widget->mapToGlobal(QPoint(0, 0));
}

// Called only for names that SetText() knows, as eventFilter() has checked; the field is used here
// without a null check.
void CDlgSet::EnterText(QLineEdit* edit)
{
    const STextField* field = CSetupFields::SetText(edit->objectName());
    CDlgKeyChar pad(edit->text(), tr(field->title), 15);
    pad.m_nMaxLen = field->maxLength;
    if (pad.exec() == 1)
        edit->setText(pad.m_strText);
}

void CDlgSet::EnterNumber(QLineEdit* edit)
{
    // Range and decimals are looked up by test type as well as by field. A name without an entry
    // opens no pad.
    const SNumField* field = CSetupFields::SetNumber(edit->objectName(), m_SetInit.m_nExpType);
    if (!field)
        return;
    CDlgKeyNum pad(tr(field->title), edit->text(), PadPoint(edit), field->min, field->max);
    pad.SetLimit(false, field->decimals);
    if (pad.exec() != 1)
        return;
    // The plate area divides loads shown in kPa, so values under 0.0001 are refused and the old
    // text stays.
    if (edit == ui->edInitArea && pad.m_fValue < 0.0001f) {
        Notice(tr("承压板面积不能小于零!"));
        return;
    }
    edit->setText(Fixed(pad.m_fValue, field->decimals));
}

void CDlgSet::EnterDate(QLineEdit* edit)
{
    TimeDateDlg pad(nullptr, 1);
    const QDate shown = QDate::fromString(edit->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (shown.isValid())
        pad.setDateTime(QDateTime(shown, QTime(0, 0)));
    if (pad.exec() == 1)
        edit->setText(pad.getDateTime().toString(QStringLiteral("yyyy-MM-dd")));
}

void CDlgSet::EnterChoice(QComboBox* combo)
{
    QVector<QString> items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    if (combo == ui->cbDataGuiFan) {
        CDlgSelPageKey pad(items, PadPoint(combo), true);
        if (pad.exec() == 1)
            ApplyChoice(combo, pad.m_strSel);
        return;
    }
    QString title;
    if (combo == ui->cbInitExpType)
        title = tr("试验类型");
    else if (combo == ui->cbDataDanWei)
        title = tr("压力单位");
    else if (combo == ui->cbInitType)
        title = tr("承压板形状");
    else
        title = tr("试验方法");
    CDlgKeySel pad(PadPoint(combo), 1, false);
    pad.m_strTitle = title;
    // The pad's items are filled from index 1, and entries past the twelfth are not offered.
    for (int i = 0; i < items.size() && i < 12; ++i)
        pad.m_strItem[i + 1] = items.at(i);
    pad.init();
    if (pad.exec() == 1)
        ApplyChoice(combo, pad.m_strSel);
}

// Takes over a chosen text. The questions about a custom standard come before the box is changed,
// so that a refusal leaves box and records untouched. The box is then set before the handler runs,
// because the handlers read the boxes.
void CDlgSet::ApplyChoice(QComboBox* combo, const QString& choice)
{
    if (combo == ui->cbDataGuiFan) {
        const CStandardList list = StandardList();
        const int index = list.IndexAt(list.PositionOfCode(choice));
        const CExp exp = TypeEntry(m_SetInit.m_nExpType);
        if (CSetupRules::IsCustom(exp, index)) {
            // The cyclic horizontal test does not take a custom standard; the choice is dropped
            // without a notice.
            if (CSetupRules::IsHorizontalCyclic(m_SetInit.m_nExpType, m_SetData.m_nCycleMode))
                return;
            if (!CSetupRules::HasJudging(exp, index)) {
                CDlgMsgQuestion question(m_nExp,
                                         tr("确认要使用此规范进行试验吗？选择该规范，仪器将不进行判稳，达到指"
                                            "定时间后直接进入下一级！"),
                                         false);
                if (question.exec() != 1)
                    return;
            }
        }
    }
    const int position = combo->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Choosing the current entry again runs no handler, so values the user has entered are not
    // reset.
    if (position < 0 || position == combo->currentIndex())
        return;
    combo->setCurrentIndex(position);
    if (combo == ui->cbInitExpType)
        OnTypeChanged();
    else if (combo == ui->cbDataGuiFan)
        OnStandardChanged(choice);
    else if (combo == ui->cbDataDanWei)
        OnUnitChanged();
    else if (combo == ui->cbTestMethod)
        OnMethodChanged();
}

// The order of steps is needed: the type goes into the record before FillStandardList(), which
// builds the list from it, and the unit box is set before ChangeByExp(), which enables fields by
// the unit shown. OnTypeOrStandardChanged() comes last and applies the first standard of the new
// list.
void CDlgSet::OnTypeChanged()
{
    const int type = ui->cbInitExpType->currentIndex();
    m_SetInit.m_nExpType = type;
    // The horizontal test starts on the cyclic method; its list is built for it.
    if (type == 10) {
        m_SetData.m_nCycleMode = 0;
        ui->cbTestMethod->setCurrentIndex(0);
    }
    FillStandardList(0);
    const bool kPa = CSetupRules::IsPlateType(type);
    ui->cbDataDanWei->setCurrentIndex(kPa ? 1 : 0);
    ui->lbSJCZL->setText(kPa ? tr("设计承载力(kPa)") : tr("设计承载力(kN)"));
    ChangeByExp(type);
    CSetupRules::ApplyTypeChange(m_SetData, m_SetSensor, type);
    OnTypeOrStandardChanged();
}

void CDlgSet::OnStandardChanged(const QString& code)
{
    CSetupRules::ApplyStandardChange(m_SetData, code == gCtrlInfo.GetGuiFanName(4));
    OnTypeOrStandardChanged();
}

// The common end of a change of type or standard. It takes both from the boxes, stores the index
// and marks a custom standard, then applies it, in quick mode when the standard has no stability
// judging. gCtrlInfo is told at once, not only on OK.
void CDlgSet::OnTypeOrStandardChanged()
{
    const int type = ui->cbInitExpType->currentIndex();
    m_SetInit.m_nExpType = type;
    const CExp exp = TypeEntry(type);
    const int index = CurrentGuiFan();
    m_SetData.m_nGuiFan = index;
    gCtrlInfo.SetCurGuiFan(type, index);
    m_SetData.m_bCustomGuiFan = CSetupRules::IsCustom(exp, index);
    SetParaByGuiFan(exp, index, !CSetupRules::HasJudging(exp, index), false);
    if (type == 10) {
        const bool cyclic = ShowHorizontalMethod();
        // A second pass for the horizontal test: the index may have been reset to 0, and here the
        // method decides on quick mode.
        SetParaByGuiFan(exp, m_SetData.m_nGuiFan, cyclic, false);
        ShowCyclicRows(cyclic);
        if (cyclic)
            ShowCyclicDashes();
    } else {
        ShowCyclicRows(false);
    }
    UpdateShowAutoJudge();
}

// The typed capacity is not converted here; UpdateData() later reads the number in the unit shown
// then.
void CDlgSet::OnUnitChanged()
{
    ui->lbSJCZL->setText(ui->cbDataDanWei->currentText() == QLatin1String("kPa") ? tr("设计承载力(kPa)")
                                                                                 : tr("设计承载力(kN)"));
    ChangeByExp(m_SetInit.m_nExpType);
}

void CDlgSet::OnMethodChanged()
{
    // Recorded first, as the list filled next depends on the method.
    m_SetData.m_nCycleMode = ui->cbTestMethod->currentIndex();
    FillStandardList(0);
    const CExp exp = TypeEntry(m_SetInit.m_nExpType);
    const bool cyclic = m_SetData.m_nCycleMode == 0;
    // With the cyclic method an index of 2 or more goes back to 0.
    if (cyclic && m_SetData.m_nGuiFan > 1)
        m_SetData.m_nGuiFan = 0;
    const int position = StandardList().PositionOf(m_SetData.m_nGuiFan);
    // A standard missing from the new list is replaced by the list's first, and the box follows,
    // since qMax(0, -1) is 0.
    if (position < 0)
        m_SetData.m_nGuiFan = StandardList().IndexAt(0);
    ui->cbDataGuiFan->setCurrentIndex(qMax(0, position));
    ui->lbCycle->setVisible(cyclic);
    ui->edCycle->setVisible(cyclic);
    SetParaByGuiFan(exp, m_SetData.m_nGuiFan, cyclic, false);
    ShowCyclicRows(cyclic);
    if (cyclic)
        ShowCyclicDashes();
}

// ---- confirmation and the wizard ----

void CDlgSet::Refuse(const QString& text, EFix fix)
{
    Notice(text);
    // At the wizard's end the hub is hidden: show the page that holds what to
    // correct, so the user is never left with a notice and nothing to act on.
    if (m_nMode != 1 || m_nStep == 0)
        return;
    // Step 2 followed by the next key opens the load plan again; accepting it leads through the
    // sensor page back to OK, so the check is repeated.
    if (fix == EFix::LoadPlan) {
        m_nStep = 2;
        on_btnNext_clicked();
        return;
    }
    // The wizard goes back to the information page with its entries kept; show() is needed because
    // the dialog was put aside when the conversion page opened.
    m_nStep = 0;
    UpDateShowType(0);
    show();
}

// Empty names pass here; the wizard refuses an empty test number on its first page itself.
bool CDlgSet::CheckNames()
{
    // Both names become a folder and a file name: a name that is not one
    // plain path component could reach outside the data folder or hide the file.
    const QString pile = ui->edInitPile->text().trimmed();
    if (!pile.isEmpty() && !CPaths::IsPlainComponent(pile)) {
        Refuse(tr("试验编号不能含有路径符号或控制字符，也不能以点开头，请重新输入！"), EFix::InfoPage);
        return false;
    }
    const QString project = ui->edInitProject->text().trimmed();
    if (!project.isEmpty() && !CPaths::IsPlainComponent(project)) {
        Refuse(tr("工程名称不能含有路径符号或控制字符，也不能以点开头，请重新输入！"), EFix::InfoPage);
        return false;
    }
    return true;
}

// For the number 12 this looks for Pile12.org in the project's data folder, with both names
// trimmed as UpdateData() stores them.
bool CDlgSet::TestFileExists() const
{
    const QString path = gCtrlInfo.GetDataPath(m_nExp, ui->edInitProject->text().trimmed()) +
                         QStringLiteral("/Pile") + ui->edInitPile->text().trimmed() + QStringLiteral(".org");
    return gCtrlInfo.CheckFileExist(path);
}

// Refuses a number that a loaded test or a file of the same project already uses. A test whose
// file is open, or whose number field is disabled, is not checked.
bool CDlgSet::CheckTestNumber()
{
    if (TestState() == kStateFileOpen || !ui->edInitPile->isEnabled())
        return true;
    const QString pile = ui->edInitPile->text().trimmed();
    const QString project = ui->edInitProject->text().trimmed();
    // A running test's upload renames its pile under the test's data lock:
    // the pile numbers are read under it too.
    CZEVExp* own = SlotTest(m_nExp);
    // The test's own number is accepted early, as its own file would otherwise count as a
    // duplicate.
    if (own && pile == own->PileNumber().trimmed())
        return true;
    bool taken = false;
    for (int slot = 0; slot < 3; ++slot) {
        CZEVExp* test = pZEVExp[slot];
        if (test && test->PileNumber().trimmed() == pile && test->m_SetInit.m_strProject.trimmed() == project)
            taken = true;
    }
    if (taken || TestFileExists()) {
        Refuse(tr("已存在该试验编号的文件,请重新输入该试验编号!"), EFix::InfoPage);
        return false;
    }
    return true;
}

// The names and the number are checked on the form's texts before UpdateData(), the load plan on
// the records after it. A refusal returns without closing, having led the wizard to the page
// concerned. An accepted hub leaves the copying to its caller; the wizard copies into the test
// here.
void CDlgSet::on_btnOK_clicked()
{
    CZEVExp* test = SlotTest(m_nExp);
    if (test) {
        QMutexLocker lock(&test->m_DataMutex);
        test->m_nInspectionType = test->m_Inspection.m_bRoad;
    }
    if (test && test->m_Inspection.IsAttached() && test->m_Inspection.m_bRoad == 0) {
        const QString designation = test->m_Inspection.GetPierPileNo();
        if (ui->edInitPile->text().trimmed() != designation) {
            // The number from the inspection record is put into the field before the refusal, so
            // pressing OK again passes this check.
            ui->edInitPile->setText(designation);
            Refuse(tr("您已选择报检单，试桩编号必须与报检单中统一，若需要更改桩号，请在报检单中重新选择桩！"),
                   EFix::InfoPage);
            return;
        }
    }
    if (!CheckNames() || !CheckTestNumber())
        return;

    UpdateData();
    switch (CSetupRules::CheckPlan(m_SetInit, m_SetData)) {
    case EPlanRefusal::MaxLoad:
        Refuse(tr("最大荷载值不能小于10,请点击<数据设置>按钮进行设置!"), EFix::LoadPlan);
        return;
    case EPlanRefusal::LoadStages:
        Refuse(tr("加载级数不能小于2,请点击<数据设置>按钮进行设置!"), EFix::LoadPlan);
        return;
    case EPlanRefusal::UnloadStages:
        Refuse(tr("卸载级数不能小于2,请点击<数据设置>按钮进行设置!"), EFix::LoadPlan);
        return;
    case EPlanRefusal::PlateArea:
        Refuse(tr("承压板面积不能小于零!"), EFix::InfoPage);
        return;
    case EPlanRefusal::None:
        break;
    }

    CSetupRules::ApplyTypeDecimals(m_SetData, m_SetInit.m_nExpType);
    if (test) {
        QMutexLocker lock(&test->m_DataMutex);
        CSetupRules::ApplyTypeDecimals(test->m_SetData, m_SetInit.m_nExpType);
    }
    // The step is above 0 only in the wizard.
    if (m_nStep != 0 && test) {
        {
            // The sensing thread writes the sensor record's channel flags and
            // the test parameters under the bus lock; bus first, then data.
            CZevMutexLocker bus(&gCtrlInfo.m_mutexCom);
            QMutexLocker lock(&test->m_DataMutex);
            test->m_SetBasic = m_SetBasic;
            test->m_SetInit = m_SetInit;
            test->m_SetData = m_SetData;
            test->m_SetSensor = m_SetSensor;
            test->SetSounds(m_SetBeep); // the warning player copies them
            test->m_ExpPara = m_ExpPara;
            // These two start at 0 in the test, whatever the dialog's record holds.
            test->m_SetData.m_nYaPing = 0;
            test->m_SetData.m_fYaPing = 0;
        }
        // Sent after the inner block has released both locks, so that a receiver can take them
        // itself.
        emit SetDlgData();
    }
    if (m_SetData.m_nYaLiType == 1)
        gCtrlInfo.m_bColShow[5] = false;
    gCtrlInfo.m_bColShow[1] = CSetupRules::IsHorizontalCyclic(m_SetInit.m_nExpType, m_SetData.m_nCycleMode);
    accept();
}

// Moves the wizard on from its current step: 0 is the information page, 1 the standard page, 2 the
// load plan and 3 the sensors; the conversion page opens on the way from 1 to 2. The step for the
// expected outcome is set before a page opens and corrected after a refusal. Accepting the
// conversion or the load plan calls this method again, so the next page opens without a further
// touch.
void CDlgSet::on_btnNext_clicked()
{
    switch (m_nStep) {
    case 0: {
        if (ui->edInitPile->text().trimmed().isEmpty()) {
            Notice(tr("试验编号不能为空，请重新输入！"));
            return;
        }
        if (!CheckNames())
            return;
        if (TestFileExists()) {
            Notice(tr("已存在该试验编号的文件,请重新输入该试验编号!"));
            return;
        }
        // Stored here because UpdateData() does not read the two sensor type buttons.
        const bool oil = ui->rBtnSenType1->isChecked();
        m_SetData.m_nYaLiType = oil ? 0 : 1;
        gCtrlInfo.m_bColShow[5] = oil;
        m_nStep = 1;
        UpdateData();
        UpDateShowType(1);
        break;
    }
    case 1: {
        m_nStep = 2;
        // Aside, not ended: the caller's exec() waits for the wizard's end,
        // and a step back shows it modal again.
        StepAside();
        UpdateData();
        bool accepted = false;
        if (m_SetData.m_nYaLiType == 1) {
            // The page works on a copy, so a refusal leaves the record as it was; the coefficient
            // is derived again only from an accepted one.
            CSetConversionYaLi record = m_SetData.m_convYaLi;
            accepted = CDlgSetupPages::ConversionYaLi(m_nExp, 1, record) == QDialog::Accepted;
            if (accepted) {
                m_SetData.m_convYaLi = record;
                m_SetData.m_fYaLiXiShu = CSetupRules::ForceCoefficient(record);
            }
        } else {
            CSetConversion record = m_SetData.m_conv;
            accepted = CDlgSetupPages::Conversion(m_nExp, 1, record) == QDialog::Accepted;
            if (accepted) {
                m_SetData.m_conv = record;
                CSetupRules::JackCoefficient(record, m_SetData.m_fYaLiXiShu);
            }
        }
        if (!accepted) {
            UpdateData();
            m_nStep = 1;
            show();
            return;
        }
        on_btnNext_clicked();
        break;
    }
    case 2:
        m_nStep = 3;
        // After a refusal the step is 1, and the call below opens the conversion page again; after
        // acceptance it is 3 and the same call opens the sensors.
        if (CDlgSetupPages::LoadPlan(this, m_nExp, 1) != QDialog::Accepted) {
            m_nStep = 1;
            UpdateData();
        }
        on_btnNext_clicked();
        break;
    case 3:
        m_nStep = 4;
        UpdateData();
        if (CDlgSetupPages::Sensors(this, m_nExp, HasPointTableSensors(), 1) == QDialog::Accepted) {
            on_btnOK_clicked();
            return;
        }
        // Going back from the sensors opens the load plan, which is case 2.
        m_nStep = 2;
        UpdateData();
        on_btnNext_clicked();
        break;
    default:
        break;
    }
}

// The step is lowered before the page is shown: from 1 it becomes 0, the information page. On that
// page the key asks and then cancels the wizard.
void CDlgSet::on_btnLast_clicked()
{
    switch (m_nStep) {
    case 0: {
        CDlgMsgQuestion question(m_nExp, tr("确定要取消本次操作吗？"), false);
        if (question.exec() == 1)
            reject();
        break;
    }
    case 1:
    case 2:
        --m_nStep;
        UpdateData();
        UpDateShowType(m_nStep);
        break;
    default:
        break;
    }
}

void CDlgSet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // The wizard asks before it cancels; settings mode leaves the records
        // to the caller, who copies them only after an accepted run.
        if (m_nMode == 1) {
            on_btnLast_clicked();
        } else {
            // A hold that is still being timed must not open the code entry after the dialog has
            // closed.
            m_pTimer->stop();
            reject();
        }
        return;
    }
    CModalDialog::keyPressEvent(event);
}

// ---- the pages ----

void CDlgSet::on_btnSetBasic_clicked()
{
    // Qt sends released before clicked, so a short touch arrives here with the timer already off.
    // A hold of three seconds has set the flag before the finger is lifted, and the click that
    // follows is dropped.
    m_pTimer->stop();
    // A hold that reached the service-code entry already answered this touch.
    if (m_bLongPressDone) {
        m_bLongPressDone = false;
        return;
    }
    UpdateData();
    CDlgSetBasic page(m_nExp, 0);
    page.m_pOwner = this;
    page.m_SetBasic = m_SetBasic;
    page.m_ExpPara = m_ExpPara;
    page.Init();
    page.exec();
}

void CDlgSet::on_btnSetBasic_pressed()
{
    // Cleared on each press, as a finger that slides off the button gives no click to clear it.
    m_bLongPressDone = false;
    m_pTimer->start(3000);
}

void CDlgSet::on_btnSetBasic_released()
{
    m_pTimer->stop();
}

// Fires when btnSetBasic has been held for three seconds. The timer is stopped first, since it
// repeats and the pad runs an event loop of its own.
void CDlgSet::UpdateTime()
{
    m_pTimer->stop();
    m_bLongPressDone = true;
    CDlgKeyChar pad(QString(), tr("密码"), 15);
    pad.SetPasswordMode(true);
    if (pad.exec() != 1)
        return;
    const bool match = gCtrlInfo.CheckPassword(pad.m_strText);
    // Overwrites the typed text once it has been compared, so it does not stay in the pad.
    pad.m_strText.fill(QLatin1Char(' '));
    if (match)
        CDlgSetupPages::InstType(2);
    else
        Notice(tr("密码输入不正确！"));
}

void CDlgSet::on_btnSetData_clicked()
{
    UpdateData();
    CDlgSetupPages::LoadPlan(this, m_nExp, 0);
}

void CDlgSet::on_btnSetSensor_clicked()
{
    UpdateData();
    CDlgSetupPages::Sensors(this, m_nExp, HasPointTableSensors(), 0);
}

void CDlgSet::on_btnSetBeep_clicked()
{
    UpdateData();
    CDlgSetupPages::Alarms(this, m_nExp);
}

void CDlgSet::on_btnSetDisplay_clicked()
{
    UpdateData();
    CZEVExp* test = SlotTest(m_nExp);
    // Remembered so that the style is applied and the fonts are redone only if the page has
    // changed it.
    const int style = test ? test->m_SetDisplay.m_nStyle : 0;
    if (CDlgSetupPages::Display(this, m_nExp) != QDialog::Accepted || !test ||
        test->m_SetDisplay.m_nStyle == style)
        return;
    CDlgSetDisplay::ApplyStyle(test->m_SetDisplay.m_nStyle);
    SetLabelFonts();
}

void CDlgSet::SetLabelFonts()
{
    // A new style resets the fonts of the widgets it polishes.
    setFont(gCtrlInfo.m_font1);
    // The loop over the child widgets below leaves these out.
    const QSet<QWidget*> keep = {ui->lbSJCZL, ui->edInitSJCZL, ui->lbSenType, ui->lbMethod, ui->cbTestMethod,
                                 ui->lbCycle, ui->edCycle,     ui->label_17,  ui->edJia10,  ui->label,
                                 ui->lbVar1,  ui->lbVar2,      ui->lbVar3,    ui->lbVar4};
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->gBoxInfo, ui->gBox2, ui->gBoxGuiFan,
                                                           ui->gBoxPanWen, ui->gBox5, ui->cBtnQuick})
        widget->setFont(gCtrlInfo.m_font1);
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (keep.contains(widget))
            continue;
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QComboBox*>(widget))
            widget->setFont(gCtrlInfo.m_font1);
    }
    for (QPushButton* button : {ui->btnSetBasic, ui->btnSetData, ui->btnSetSensor, ui->btnSetDisplay,
                                ui->btnSetBeep, ui->btnOK, ui->btnLightAdd, ui->btnLightMinus})
        button->setFont(gCtrlInfo.m_font3);
}

void CDlgSet::on_btnSetPeg_clicked()
{
    // The page is given no record: it writes into the shown test itself, so nothing is copied back
    // here.
    CDlgPegSet page;
    page.exec();
}

// ---- brightness ----

void CDlgSet::ShowLight()
{
    ui->lbLiangDu->setText(tr("当前级别：%1").arg(gCtrlInfo.m_nLight));
}

void CDlgSet::on_btnLightAdd_clicked()
{
    // Nothing is sent to the hardware unless the level has changed. SetLight() gets one more than
    // the level, so level 3 is sent as 4.
    bool changed = false;
    gCtrlInfo.m_nLight = CSetupRules::StepLight(gCtrlInfo.m_nLight, +1, changed);
    if (!changed)
        return;
    ShowLight();
    SetLight(gCtrlInfo.m_nLight + 1);
}

// Steps down by the same rules as on_btnLightAdd_clicked().
void CDlgSet::on_btnLightMinus_clicked()
{
    bool changed = false;
    gCtrlInfo.m_nLight = CSetupRules::StepLight(gCtrlInfo.m_nLight, -1, changed);
    if (!changed)
        return;
    ShowLight();
    SetLight(gCtrlInfo.m_nLight + 1);
}
