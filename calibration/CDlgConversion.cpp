/*
 * Edits the conversion record m_conv on one page per method, all pages sharing that record. init()
 * fills a page from it and applies the direct-entry box; later edits run UpdateData, which reads
 * the page, recalculates it and stores it back, so the record follows the screen at once. The
 * event filter answers touches on fields and lists with keypads and pick pads. Jack files are
 * loaded into and saved from the same record, and accepting goes through CheckData, which can
 * refuse it.
 */
#include "CDlgConversion.h"

#include "ui_CDlgConversion.h"

#include "CAtomicWrite.h"
#include "CConversionCalc.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgListPad.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CPickBoxWidth.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "GetAlgAB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QVector>

using CConversionCalc::Text;
using CConversionCalc::Value;

namespace {

// The index is the method number. Method 3's widgets are named C5, so their names have to be built
// through this table and not from the number.
const char* const kPagePrefix[4] = {"C1", "C2", "C3", "C5"};

// Page flags 0 to 3 of the record: the method's page is in direct entry.
bool& Direct(CSetConversion& conv, int method)
{
    return conv.m_bRow[method];
}

// Rebuilds the list as 1 to MAX_JACKS, so a count sits at index count - 1: three jacks select
// index 2, and StorePage adds the 1 back.
void SetCount(QComboBox* list, int count)
{
    list->clear();
    for (int i = 1; i <= CConversionCalc::MAX_JACKS; ++i)
        list->addItem(QString::number(i));
    // A count no list entry shows selects nothing.
    list->setCurrentIndex(count >= 1 && count <= CConversionCalc::MAX_JACKS ? count - 1 : -1);
}

} // namespace

CDlgConversion::CDlgConversion(int slot, int wizard, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExpIndex(slot), m_nWizard(wizard), ui(new Ui::CDlgConversion), m_bInInit(false)
{
    ui->setupUi(this);
    // Fills m_page and m_fields, which the red rows, the event filters and init() below read, so
    // it has to come before them.
    BuildPages();

    // Both modes end in the same two paths: OK and Next call OnAccept, Cancel and Last call
    // reject(). Only the visible pair of keys and the window size differ.
    if (m_nWizard) {
        ui->btnOK->hide();
        ui->btnCancel->hide();
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        ui->btnLast->hide();
        ui->btnNext->hide();
    }

    setFont(gCtrlInfo.m_font1);
    QString sheet;
    if (!m_nWizard) {
        sheet = QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}")
                    .arg(QString::number(gCtrlInfo.m_nLayout1 * 2.5));
    }
    // Tabs of zero size hide the tab bar; the page is changed through the method list cBoxSel
    // instead.
    sheet += QStringLiteral("QTabBar::tab{width:0px;height:0px;font-size:0px;}");
    setStyleSheet(sheet);
    CScreenSize::Fit(this, m_nWizard != 0);

    // The values a wrong entry here would spoil most stand out in red.
    QList<QWidget*> red = {ui->label,
                           ui->lb_C1_QIANLI,
                           ui->lb_C2_QIANLI,
                           ui->lb_C5_QIANLI,
                           ui->lb_C1_CHUANQIANG,
                           ui->lb_C2_CHUANQIANG,
                           ui->lb_C3_CHUANQIANG,
                           ui->lb_C5_CHUANQIANG,
                           ui->lb_C1_QIANQIANG,
                           ui->lb_C1_QIANNUM,
                           ui->lb_C2_QIANNUM,
                           ui->lb_C5_QIANNUM,
                           ui->lb_C5_NEIJING};
    for (QWidget* label : red) {
        label->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
        label->setFont(gCtrlInfo.m_font1);
    }
    for (QCheckBox* row : m_page[2].pRow) {
        row->setStyleSheet(QStringLiteral("QCheckBox{color:red;}"));
        row->setFont(gCtrlInfo.m_font1);
    }
    for (QWidget* button : {ui->btnOK, ui->btnCancel, ui->btnLast, ui->btnNext})
        button->setFont(gCtrlInfo.m_font3);
    // The label takes the focus away from a field, so that the next touch on
    // the same field opens its keypad again.
    ui->label->setFocusPolicy(Qt::ClickFocus);

    // The measured-values page is never offered; afterwards a page's index is its method.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tab_3));
    // removeTab takes the page out of the tabs but does not delete it, so it is hidden as well.
    ui->tab_3->hide();

    init(m_conv.m_nMethod);
    for (QLineEdit* field : m_fields.keys())
        field->installEventFilter(this);
    for (const PageWidgets& page : m_page) {
        if (page.pCount)
            page.pCount->installEventFilter(this);
        page.pBox->installEventFilter(this);
        for (QCheckBox* row : page.pRow) {
            if (row)
                row->installEventFilter(this);
        }
    }
    ui->cBoxSel->installEventFilter(this);
    ui->cbQianList->installEventFilter(this);

    // Stops before page 3, which is handled everywhere as a page without ADH and ADL fields.
    for (int m = 0; m < 3; ++m) {
        m_page[m].pADH->setEnabled(false);
        m_page[m].pADL->setEnabled(false);
    }

    // The method names are the longest items; the box shows the picked one whole.
    ui->cBoxSel->setMinimumWidth(CPickBoxWidth::ForItems(ui->cBoxSel));

    if (!m_nWizard) {
        // Its contents' size, no larger than the screen (adjustSize would
        // hold a window to two thirds of the display it happens to run on).
        resize(sizeHint());
        CScreenSize::Fit(this, false);
        setFixedSize(size());
    }

    // A started test keeps its conversion method unless the user holds the edit permission.
    CZEVExp* test = (m_nExpIndex >= 0 && m_nExpIndex <= 2) ? pZEVExp[m_nExpIndex] : nullptr;
    // A slot outside 0 to 2 gives no test and so no lock.
    if (!gbAllow && test) {
        const int progress = test->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
        if (progress == 260 || progress == 261) {
            ui->cBoxSel->setEnabled(false);
            ui->btnOK->setEnabled(false);
        }
    }

    // The files have to be listed before one can be selected; init() ran earlier, so its selection
    // is repeated here.
    SearchFile();
    SelectJackFile(m_conv.m_nQianFile);

    // FillPage and StorePage both skip the sensor pressure for method 3, so its field is not
    // shown.
    ui->lb_C5_CHUANQIANG->hide();
    ui->ed_C5_CHUANQIANG->hide();
    // The sensor pressure is display only on these pages: it arrives from the record or from a
    // jack file, and a disabled field takes no focus and opens no keypad.
    for (const PageWidgets& page : m_page)
        page.pChuanQiang->setEnabled(false);
}

CDlgConversion::~CDlgConversion()
{
    delete ui;
}

QString CDlgConversion::ModalText() const
{
    return windowTitle();
}

// Gives null when the dialog has no such widget. The code tests pADH, pNeiJing, pCount and the row
// fields for this, because not every page has them.
template <class T> T* CDlgConversion::Find(const QString& name) const
{
    return findChild<T*>(name);
}

// Registers a field for keypad entry. The constructor puts the event filter on every registered
// field, and EnterField takes the pad's title, decimals and sign rule from here and passes
// forceGiven on to UpdateData.
void CDlgConversion::AddField(QLineEdit* field, const QString& title, int decimals, bool negative,
                              bool forceGiven)
{
    FieldSpec spec;
    spec.strTitle = title;
    spec.nDecimals = decimals;
    spec.bNegative = negative;
    spec.bForceGiven = forceGiven;
    m_fields.insert(field, spec);
}

void CDlgConversion::BuildPages()
{
    // Widgets are found by object name, so a rename in the form breaks the lookup without a
    // compile error. The sensor and jack pressure, force, A, B and the direct-entry box are used
    // later without a null test, so each of the four pages must have them.
    for (int m = 0; m < 4; ++m) {
        const QString c = QLatin1String(kPagePrefix[m]);
        PageWidgets& p = m_page[m];
        p.pADH = Find<QLineEdit>(QStringLiteral("ed_%1_ADH").arg(c));
        p.pADL = Find<QLineEdit>(QStringLiteral("ed_%1_ADL").arg(c));
        p.pChuanQiang = Find<QLineEdit>(QStringLiteral("ed_%1_CHUANQIANG").arg(c));
        p.pQianQiang = Find<QLineEdit>(QStringLiteral("ed_%1_QIANQIANG").arg(c));
        p.pQianLi = Find<QLineEdit>(QStringLiteral("ed_%1_QIANLI").arg(c));
        p.pA = Find<QLineEdit>(QStringLiteral("ed_%1_A").arg(c));
        p.pB = Find<QLineEdit>(QStringLiteral("ed_%1_B").arg(c));
        p.pNeiJing = Find<QLineEdit>(QStringLiteral("ed_%1_NEIJING").arg(c));
        p.pCount = Find<QComboBox>(QStringLiteral("cb_%1_QIANNUM").arg(c));
        p.pBox = Find<QCheckBox>(QStringLiteral("cBtn%1").arg(c));
        if (p.pADH) {
            AddField(p.pADH, tr("ADH"), 0, false, true);
            AddField(p.pADL, tr("ADL"), 0, false, true);
        }
        AddField(p.pChuanQiang, tr("传感器额定工作压强"), 2, false, true);
        // The jack pressure is the only field registered with forceGiven false: after it is
        // edited, Recalculate is told that the force is not the given value.
        AddField(p.pQianQiang, tr("千斤顶额定工作压强"), 2, false, false);
        AddField(p.pQianLi, tr("千斤顶额定工作出力"), 2, false, true);
        AddField(p.pA, tr("A"), 6, true, true);
        AddField(p.pB, tr("B"), 6, true, true);
        if (p.pNeiJing)
            AddField(p.pNeiJing, tr("千斤顶内径"), 2, false, true);
    }
    // Widget names count from 1 and indices from 0, so row 0 is ed_C2_PA1 with ed_C2_YALI1.
    for (int i = 0; i < CConversionCalc::ROWS; ++i) {
        PageWidgets& p = m_page[1];
        p.pPa[i] = Find<QLineEdit>(QStringLiteral("ed_C2_PA%1").arg(i + 1));
        p.pLi[i] = Find<QLineEdit>(QStringLiteral("ed_C2_YALI%1").arg(i + 1));
        AddField(p.pPa[i], tr("压强"), 2, false, true);
        AddField(p.pLi[i], tr("压力"), 2, false, true);
    }
    // Each equation row's check box also needs its own click slot below; cBtn_C3_1 to cBtn_C3_5
    // call OnRow with 0 to 4.
    for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
        PageWidgets& p = m_page[2];
        p.pRow[i] = Find<QCheckBox>(QStringLiteral("cBtn_C3_%1").arg(i + 1));
        p.pRowA[i] = Find<QLineEdit>(QStringLiteral("ed_C3_A%1").arg(i + 1));
        p.pRowB[i] = Find<QLineEdit>(QStringLiteral("ed_C3_B%1").arg(i + 1));
        p.pRowLi[i] = Find<QLineEdit>(QStringLiteral("ed_C3_LI%1").arg(i + 1));
        AddField(p.pRowA[i], tr("A"), 6, true, true);
        AddField(p.pRowB[i], tr("B"), 6, true, true);
        AddField(p.pRowLi[i], tr("额定出力"), 0, false, true);
    }
}

void CDlgConversion::FocusAway()
{
    ui->label->setFocus();
}

// Shows the record on the page of the given method and makes it the current one. A method outside
// 0 to 3 changes nothing.
void CDlgConversion::init(int method)
{
    if (method < 0 || method > 3)
        return;
    m_bInInit = true;
    // Changing the tab emits currentChanged, whose slot would call init() again; m_bInInit stops
    // that. The tab must also be current before ApplyBox, because UpdateData works on the current
    // page.
    ui->tabWidget->setCurrentIndex(method);
    ui->cBoxSel->clear();
    ui->cBoxSel->addItems({tr("简易换算"), tr("标定表换算"), tr("标准方程换算"), tr("千斤顶内径换算")});
    ui->cBoxSel->setCurrentIndex(method);
    // The page must be filled first: ApplyBox ends in UpdateData, which stores the page's texts in
    // m_conv, so texts left from an earlier visit would overwrite the record.
    FillPage(method);
    ApplyBox(method);
    for (int m = 0; m < 3; ++m) {
        m_page[m].pADH->setEnabled(false);
        m_page[m].pADL->setEnabled(false);
    }
    SelectJackFile(m_conv.m_nQianFile);
    m_bInInit = false;
}

// Since the pages share figures such as m_fMaxYouYa, m_fQianLi, m_fA and m_fB, a value entered
// under one method appears on the next page opened.
void CDlgConversion::FillPage(int method)
{
    const PageWidgets& p = m_page[method];
    const CSetConversion& c = m_conv;
    if (p.pADH) {
        p.pADH->setText(Text(c.m_fADH, 0));
        p.pADL->setText(Text(c.m_fADL, 0));
    }
    if (method != 3)
        p.pChuanQiang->setText(Text(c.m_fChuanQiang, 2));
    p.pQianQiang->setText(Text(c.m_fMaxYouYa, 2));
    p.pQianLi->setText(Text(c.m_fQianLi, 2));
    p.pA->setText(Text(c.m_fA, 6));
    p.pB->setText(Text(c.m_fB, 6));
    if (p.pCount)
        SetCount(p.pCount, c.m_nQianNum);
    if (p.pNeiJing)
        p.pNeiJing->setText(Text(c.m_fNeiJing, 2));
    if (method == 1) {
        for (int i = 0; i < CConversionCalc::ROWS; ++i) {
            p.pPa[i]->setText(Text(c.m_fTable[0][i], 2));
            p.pLi[i]->setText(Text(c.m_fTable[1][i], 2));
        }
    }
    if (method == 2) {
        for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
            p.pRowA[i]->setText(Text(c.m_fTable[2][i], 6));
            p.pRowB[i]->setText(Text(c.m_fTable[3][i], 6));
            p.pRowLi[i]->setText(Text(c.m_fTable[4][i], 0));
            // A row counts as used when its A and its rated force both reach 1e-6: A 0.05 with
            // force 2000 ticks it, A 0.05 with force 0 does not. In direct entry no row is ticked
            // from the table.
            if (!c.m_bRow[2] && c.m_fTable[2][i] >= 1e-6f && c.m_fTable[4][i] >= 1e-6f)
                p.pRow[i]->setChecked(true);
        }
    }
    if (method == 3)
        p.pQianQiang->setEnabled(false);
    // setChecked emits no clicked(), so the enabling of the fields does not follow by itself;
    // init() calls ApplyBox right after this.
    p.pBox->setChecked(c.m_bRow[method]);
}

// Copies the page's texts and ticks into a plain struct, so the recalculation needs no widgets.
// Entries the page has no widget for keep the struct's defaults.
CConversionCalc::Page CDlgConversion::ReadPage(int method) const
{
    const PageWidgets& p = m_page[method];
    CConversionCalc::Page page;
    page.strQianQiang = p.pQianQiang->text();
    page.strQianLi = p.pQianLi->text();
    page.strA = p.pA->text();
    page.strB = p.pB->text();
    if (p.pNeiJing)
        page.strNeiJing = p.pNeiJing->text();
    // A page without a count list reads as index 0, one jack. A list with nothing selected gives
    // -1, which StorePage turns into a count of 0.
    page.nCountIndex = p.pCount ? p.pCount->currentIndex() : 0;
    page.bDirect = p.pBox->isChecked();
    for (int i = 0; i < CConversionCalc::ROWS; ++i) {
        if (p.pPa[i]) {
            page.strPa[i] = p.pPa[i]->text();
            page.strLi[i] = p.pLi[i]->text();
        }
    }
    for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
        if (p.pRow[i]) {
            page.bRow[i] = p.pRow[i]->isChecked();
            page.strRowA[i] = p.pRowA[i]->text();
            page.strRowB[i] = p.pRowB[i]->text();
            page.strRowLi[i] = p.pRowLi[i]->text();
        }
    }
    return page;
}

// Writes a recalculated page into the record. Whatever the method does not use stays as it was, so
// the diameter survives a visit to the other pages and ADH and ADL survive a visit to page 3.
void CDlgConversion::StorePage(int method, const CConversionCalc::Page& page)
{
    const PageWidgets& p = m_page[method];
    CSetConversion& c = m_conv;
    if (method != 2)
        c.m_nQianNum = page.nCountIndex + 1;
    // In direct entry the table fields are locked, and the record keeps the table it already had.
    // The equations below follow the same rule.
    if (method == 1 && !page.bDirect) {
        for (int i = 0; i < CConversionCalc::ROWS; ++i) {
            c.m_fTable[0][i] = Value(page.strPa[i]);
            c.m_fTable[1][i] = Value(page.strLi[i]);
        }
    }
    if (method == 2 && !page.bDirect) {
        for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
            c.m_fTable[2][i] = Value(page.strRowA[i]);
            c.m_fTable[3][i] = Value(page.strRowB[i]);
            c.m_fTable[4][i] = Value(page.strRowLi[i]);
        }
    }
    if (method == 3) {
        c.m_fNeiJing = CConversionCalc::Diameter(page.strNeiJing);
    } else {
        // ReadPage does not carry these three values, so they come straight from the fields.
        c.m_fADH = Value(p.pADH->text());
        c.m_fADL = Value(p.pADL->text());
        c.m_fChuanQiang = Value(p.pChuanQiang->text());
    }
    c.m_fMaxYouYa = Value(page.strQianQiang);
    c.m_fQianLi = Value(page.strQianLi);
    c.m_fA = Value(page.strA);
    c.m_fB = Value(page.strB);
}

// Takes the current page through one round: read the texts, recalculate, show the four figures
// that may have changed, store everything in m_conv. With no page from 0 to 3 current it stores
// nothing, and the result is 1 either way.
int CDlgConversion::UpdateData(bool forceGiven)
{
    FocusAway();
    const int method = ui->tabWidget->currentIndex();
    if (method < 0 || method > 3)
        return 1;
    CConversionCalc::Page page = ReadPage(method);
    CConversionCalc::Recalculate(method, page, forceGiven);
    const PageWidgets& p = m_page[method];
    p.pQianQiang->setText(page.strQianQiang);
    p.pQianLi->setText(page.strQianLi);
    p.pA->setText(page.strA);
    p.pB->setText(page.strB);
    StorePage(method, page);
    FocusAway();
    return 1;
}

// Brings the record up to date and validates it. Returns 0 after showing the reason for a refusal,
// and 1 when the record may be accepted.
int CDlgConversion::CheckData()
{
    const int method = ui->tabWidget->currentIndex();
    m_conv.m_nMethod = method;
    m_conv.m_nQianFile = ui->cbQianList->currentIndex();
    // Has to run before the figures are copied below, so that the check sees what the page shows.
    UpdateData(true);

    CConversionCalc::Figures f;
    f.fADH = m_conv.m_fADH;
    f.fADL = m_conv.m_fADL;
    f.fChuanQiang = m_conv.m_fChuanQiang;
    f.fMaxYouYa = m_conv.m_fMaxYouYa;
    f.fQianLi = m_conv.m_fQianLi;
    f.nMethod = method;
    // The range test guards the array index, as the tab index can be -1.
    f.bDirect = method >= 0 && method <= 3 && m_conv.m_bRow[method];
    for (int i = 0; i < CConversionCalc::ROWS; ++i) {
        f.fPa[i] = m_conv.m_fTable[0][i];
        f.fLi[i] = m_conv.m_fTable[1][i];
    }
    for (int i = 0; i < CConversionCalc::EQUATIONS; ++i)
        f.fRowA[i] = m_conv.m_fTable[2][i];

    QString refusal;
    switch (CConversionCalc::Check(f)) {
    case CConversionCalc::AD_NEGATIVE:
        refusal = tr("ADH、ADL不能小于0！");
        break;
    case CConversionCalc::AD_ORDER:
        refusal = tr("ADH应该比ADL大！");
        break;
    case CConversionCalc::SENSOR_PRESSURE:
        refusal = tr("传感器工作压强的值无效！");
        break;
    case CConversionCalc::JACK_PRESSURE:
        refusal = tr("千斤顶工作压强的值无效！");
        break;
    case CConversionCalc::JACK_FORCE:
        refusal = tr("千斤顶额定出力的值无效！");
        break;
    case CConversionCalc::TABLE_UNPAIRED:
        refusal = tr("请成对输入压强和压力的值！");
        break;
    case CConversionCalc::TABLE_EMPTY:
        refusal = tr("请至少输入一组压强压力的值！");
        break;
    case CConversionCalc::EQUATION_EMPTY:
        refusal = tr("请至少输入一组系数值！");
        break;
    default:
        break;
    }
    if (!refusal.isEmpty()) {
        Notice(refusal);
        return 0;
    }
    // Sorted only after the check has passed, so a refused table keeps the order in which it was
    // typed.
    if (method == 1 && !f.bDirect)
        CConversionCalc::SortByForce(m_conv.m_fTable[0], m_conv.m_fTable[1], CConversionCalc::ROWS);
    // Unticked rows are zeroed in the record, and their zero A keeps FillPage from ticking them
    // again when this page is next filled. The count becomes 1 because this page has no jack count
    // of its own.
    if (method == 2) {
        m_conv.m_nQianNum = 1;
        for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
            if (!m_page[2].pRow[i]->isChecked()) {
                m_conv.m_fTable[2][i] = 0.0f;
                m_conv.m_fTable[3][i] = 0.0f;
                m_conv.m_fTable[4][i] = 0.0f;
            }
        }
    }
    return 1;
}

// Fits through the global function after copying the arrays into vectors. x and y must hold at
// least n values; a negative n counts as none. The leading :: is needed because this method hides
// the global function of the same name.
int CDlgConversion::GetAlgAB(float* x, float* y, int n, float& A, float& B)
{
    if (n < 0)
        n = 0;
    QVector<float> vx(n), vy(n);
    for (int i = 0; i < n; ++i) {
        vx[i] = x[i];
        vy[i] = y[i];
    }
    return ::GetAlgAB(vx, vy, n, A, B);
}

// Puts a page into or out of direct entry, from the state of its box. Ticked, A and B are typed by
// hand and the inputs they would otherwise come from are locked; unticked, it is the other way
// round. The method must be 0 to 3, as it indexes m_page unchecked.
void CDlgConversion::ApplyBox(int method)
{
    const PageWidgets& p = m_page[method];
    const bool ticked = p.pBox->isChecked();
    Direct(m_conv, method) = ticked;
    p.pA->setEnabled(ticked);
    p.pB->setEnabled(ticked);
    switch (method) {
    case 0:
    case 3:
        p.pQianQiang->setEnabled(!ticked);
        break;
    case 1:
        for (int i = 0; i < CConversionCalc::ROWS; ++i) {
            p.pPa[i]->setEnabled(!ticked);
            p.pLi[i]->setEnabled(!ticked);
        }
        // Locked in both modes on this page, and on the equation page below.
        p.pQianQiang->setEnabled(false);
        break;
    case 2:
        p.pQianLi->setEnabled(ticked);
        for (int i = 0; i < CConversionCalc::EQUATIONS; ++i) {
            p.pRow[i]->setEnabled(!ticked);
            p.pRowA[i]->setEnabled(!ticked);
            p.pRowB[i]->setEnabled(!ticked);
            p.pRowLi[i]->setEnabled(!ticked);
        }
        p.pQianQiang->setEnabled(false);
        break;
    }
    UpdateData(true);
    // The switch above has just unlocked every row, so OnRow locks the fields of the unticked ones
    // again.
    if (method == 2 && !ticked) {
        for (int i = 0; i < CConversionCalc::EQUATIONS; ++i)
            OnRow(i);
    }
}

// Locking a row does not clear it: the texts stay, so ticking the box again brings the row back as
// it was.
void CDlgConversion::OnRow(int row)
{
    const PageWidgets& p = m_page[2];
    const bool ticked = p.pRow[row]->isChecked();
    p.pRowA[row]->setEnabled(ticked);
    p.pRowB[row]->setEnabled(ticked);
    p.pRowLi[row]->setEnabled(ticked);
    UpdateData(true);
}

void CDlgConversion::on_cBtnC1_clicked()
{
    ApplyBox(0);
}

void CDlgConversion::on_cBtnC2_clicked()
{
    ApplyBox(1);
}

void CDlgConversion::on_cBtnC3_clicked()
{
    ApplyBox(2);
}

void CDlgConversion::on_cBtnC5_clicked()
{
    ApplyBox(3);
}

void CDlgConversion::on_cBtn_C3_1_clicked()
{
    OnRow(0);
}

void CDlgConversion::on_cBtn_C3_2_clicked()
{
    OnRow(1);
}

void CDlgConversion::on_cBtn_C3_3_clicked()
{
    OnRow(2);
}

void CDlgConversion::on_cBtn_C3_4_clicked()
{
    OnRow(3);
}

void CDlgConversion::on_cBtn_C3_5_clicked()
{
    OnRow(4);
}

void CDlgConversion::on_tabWidget_currentChanged(int index)
{
    if (m_bInInit)
        return;
    // init() selects the jack file from the record again, so the list's present choice is saved
    // there first.
    m_conv.m_nQianFile = ui->cbQianList->currentIndex();
    init(index);
}

void CDlgConversion::OnAccept()
{
    // The record is already current here, since each keypad entry ends in UpdateData. This is only
    // a question the user may answer with yes, while a refusal by CheckData keeps the dialog open.
    if (CConversionCalc::IsHighPressure(m_conv.m_fMaxYouYa)) {
        CDlgMsgQuestion ask(m_nExpIndex, tr("千斤顶的输入可能有误，额定工作压强超过100MPa，请检查确认！"),
                            false, nullptr);
        if (ask.exec() != 1)
            return;
    }
    if (CheckData() == 1)
        accept();
}

void CDlgConversion::on_btnOK_clicked()
{
    OnAccept();
}

void CDlgConversion::on_btnNext_clicked()
{
    OnAccept();
}

// Does not roll m_conv back: edits were stored as they were made, so only the dialog's result
// tells whether they were accepted.
void CDlgConversion::on_btnCancel_clicked()
{
    reject();
}

void CDlgConversion::on_btnLast_clicked()
{
    reject();
}

void CDlgConversion::Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0, nullptr);
    box.exec();
}

// Rebuilding the list loses its selection, so each caller selects an entry afterwards.
void CDlgConversion::SearchFile()
{
    ui->cbQianList->clear();
    const QString folder = gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strQianFolder;
    CAtomicWrite::MakeDir(folder);
    ui->cbQianList->addItems(CConversionCalc::ListFiles(folder, QStringLiteral(".qian")));
}

// The record remembers a position in the list and not a file name. A position past the end selects
// nothing: 4 with three files listed gives -1.
void CDlgConversion::SelectJackFile(int index)
{
    ui->cbQianList->setCurrentIndex(index >= 0 && index < ui->cbQianList->count() ? index : -1);
}

// Saves the current figures as a jack file. Any question answered with no, or a cancelled pad,
// ends it before anything is written.
void CDlgConversion::on_btnSave_clicked()
{
    UpdateData(true);
    const int method = ui->tabWidget->currentIndex();
    if (method == 2) {
        m_conv.m_nQianNum = 1;
    } else if (m_conv.m_nQianNum > 1) {
        CDlgMsgQuestion ask(m_nExpIndex, tr("是否对%1个千斤顶进行联合编录?").arg(m_conv.m_nQianNum), true,
                            nullptr);
        if (ask.exec() != 1)
            return;
    }
    CDlgKeyChar pad(QString(), tr("千斤顶编号"), 40);
    if (pad.exec() != QDialog::Accepted)
        return;
    const QString path =
        gCtrlInfo.GetQianFilePath(CConversionCalc::JackFileName(pad.m_strText, m_conv.m_nQianNum), 0);
    if (path.isEmpty()) {
        // A jack number that is not one plain file name would leave the jack folder.
        Notice(tr("千斤顶编号无效，不能作为文件名！"));
        return;
    }
    if (QFileInfo::exists(path)) {
        CDlgMsgQuestion ask(m_nExpIndex, tr("此千斤顶文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖"),
                            true, nullptr);
        if (ask.exec() != 1)
            return;
        // The old file is replaced only by a complete new one (the write is atomic).
    }
    // Only the pressures, force, count, A and B are written. Method, tables and equations are not,
    // which is why loading such a file switches the page to direct entry.
    if (gCtrlInfo.SaveQianFile(path, m_conv.m_fChuanQiang, m_conv.m_fMaxYouYa, m_conv.m_fQianLi,
                               m_conv.m_nQianNum, m_conv.m_fA, m_conv.m_fB, 0) != 1) {
        Notice(tr("保存失败，千斤顶文件未能写入！"));
        return;
    }
    Notice(tr("保存成功!"));
    SearchFile();
    ui->cbQianList->setCurrentIndex(ui->cbQianList->count() > 0 ? 0 : -1);
}

void CDlgConversion::LoadJackFile(const QString& name)
{
    const int method = ui->tabWidget->currentIndex();
    // Read before SearchFile can rebuild the list; the caller has already selected the chosen file
    // in it.
    const int index = ui->cbQianList->currentIndex();
    const QString path = gCtrlInfo.GetQianFilePath(name, 0);
    float chuan = 0, qiang = 0, li = 0, a = 0, b = 0;
    int count = 0;
    // Every value or none: a damaged file leaves the record as it was.
    const bool read = !path.isEmpty() && QFileInfo(path).isFile() &&
                      gCtrlInfo.OpenQianFile(path, chuan, qiang, li, count, a, b);
    if (!read || count < 1 || count > CConversionCalc::MAX_JACKS) {
        Notice(tr("千斤顶文件已损坏或不完整，未调用！"));
        SearchFile();
        SelectJackFile(m_conv.m_nQianFile);
        return;
    }
    m_conv.m_nQianFile = index;
    // Stores the page's other entries, such as ADH and ADL, because init() below refills the page
    // from the record. Run after the assignments, it would overwrite the loaded values with the
    // old texts.
    UpdateData(true);
    m_conv.m_fChuanQiang = chuan;
    m_conv.m_fMaxYouYa = qiang;
    m_conv.m_fQianLi = li;
    m_conv.m_nQianNum = count;
    m_conv.m_fA = a;
    m_conv.m_fB = b;
    // The file brings finished A and B, so they are taken as direct entries.
    if (method >= 0 && method <= 3)
        Direct(m_conv, method) = true;
    // For example, a file with a = 0.02 for 4 jacks gives A = 0.08 with a count of 1; b is taken
    // over unchanged.
    if (method == 2) {
        // The equation page knows one jack set: a becomes per kN of that set.
        m_conv.m_fA = a * count;
        m_conv.m_nQianNum = 1;
    }
    init(method);
    SearchFile();
    SelectJackFile(m_conv.m_nQianFile);
}

// Lets the user choose an item of a list on the pick pad and carries out what the choice means:
// load a jack file, change the method or set the jack count.
void CDlgConversion::PickFromList(QComboBox* list)
{
    FocusAway();
    QString title;
    if (list == ui->cbQianList)
        title = tr("千斤顶型号");
    else if (list == ui->cBoxSel)
        title = tr("换算方式");
    else
        title = tr("千斤顶数目");
    QString chosen;
    if (!PickOnListPad(list, title, list == ui->cbQianList ? 1 : 0, chosen)) {
        if (list == ui->cbQianList) {
            // Files may have been deleted on the pad.
            SearchFile();
            SelectJackFile(m_conv.m_nQianFile);
        }
        return;
    }
    const int position = list->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (list == ui->cbQianList) {
        // Must precede LoadJackFile, which stores the list's current index as the record's file
        // position.
        list->setCurrentIndex(position);
        LoadJackFile(chosen);
    } else if (list == ui->cBoxSel) {
        if (position >= 0) {
            // A real page change runs init() through currentChanged, and that slot copies the
            // list's position into m_nQianFile, so the file is dropped only after it. The explicit
            // init() also serves a pick of the method already shown, which emits no signal.
            ui->tabWidget->setCurrentIndex(position);
            ui->cbQianList->setCurrentIndex(-1);
            ui->cbQianList->setEditText(QString());
            m_conv.m_nQianFile = -1;
            init(position);
        }
    } else {
        list->setCurrentIndex(position);
    }
    // Stores a new jack count and recalculates with it.
    UpdateData(true);
}

void CDlgConversion::EnterField(QLineEdit* field)
{
    const FieldSpec spec = m_fields.value(field);
    // The focus must be gone before the pad opens. When the pad closes, the window gives the focus
    // back to its last holder, and a FocusIn on the field would open the pad again.
    FocusAway();
    CDlgKeyNum pad(spec.strTitle, field->text(), field->mapToGlobal(QPoint(0, 0)), 0, 0, nullptr);
    pad.SetLimit(spec.bNegative, spec.nDecimals);
    if (pad.exec() != QDialog::Accepted)
        return;
    // The text has to be set before UpdateData, which reads the field and not the pad.
    field->setText(Text(pad.m_fValue, spec.nDecimals));
    UpdateData(spec.bForceGiven);
}

// Replaces the normal reaction of fields and lists by pads. Returning true consumes the event,
// here only after the modal pad has closed; everything else, such as clicks on the check boxes,
// goes on to the base class.
bool CDlgConversion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && m_fields.contains(field)) {
            EnterField(field);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (list) {
            // The list's own pop-up never opens; its pick pad does.
            if (list->isEnabled() && event->type() == QEvent::MouseButtonPress)
                PickFromList(list);
            // Also consumes double clicks and presses on a disabled list, which open nothing.
            return true;
        }
    }
    return CModalDialog::eventFilter(watched, event);
}
