/*
 * Mirrors the tests held in pZEVExp into a grid of labels, one column per slot and one row per
 * display flag. Init pulls the texts and the newest reading out of the tests, and the state
 * updates are thin calls to it, so a refresh of one kind redraws the others too. UpdateShow
 * handles row visibility separately, from the flags that CDlgShowStatesSet::Flag exposes.
 * Switching and creating tests is not done here: the keys emit signals and leave the work to
 * whoever is connected.
 */
#include "CDlgShowStates.h"
#include "ui_CDlgShowStates.h"

#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgShowStatesSet.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CZEVExp.h"

#include <QEvent>
#include <QLayout>
#include <QMutexLocker>

namespace {

QString Fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

CDlgShowStates::CDlgShowStates(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_bShow(false), ui(new Ui::CDlgShowStates)
{
    ui->setupUi(this);
    m_pGb[0] = ui->gb1;
    m_pGb[1] = ui->gb2;
    m_pGb[2] = ui->gb3;
    m_pGb[3] = ui->gb4;
    m_pGb[4] = ui->gb5;
    // The widgets are found by object name, a stem plus the column counted from 1, so k = 0 looks
    // up lbPile1. A name changed in the form still compiles but makes findChild return null here.
    for (int k = 0; k < COLUMNS; ++k) {
        const QString n = QString::number(k + 1);
        m_pLbPile[k] = findChild<QLabel*>(QStringLiteral("lbPile") + n);
        m_pLbID[k] = findChild<QLabel*>(QStringLiteral("lbID") + n);
        m_pLbExp[k] = findChild<QLabel*>(QStringLiteral("lbExpState") + n);
        m_pLbWarn[k] = findChild<QLabel*>(QStringLiteral("lbWarnState") + n);
        m_pLbGPRS[k] = findChild<QLabel*>(QStringLiteral("lbGPRSState") + n);
        m_pLbKongZai[k] = findChild<QLabel*>(QStringLiteral("lbKongZai") + n);
        m_pLbHeZai[k] = findChild<QLabel*>(QStringLiteral("lbHeZai") + n);
        m_pLbYouYa[k] = findChild<QLabel*>(QStringLiteral("lbYouYa") + n);
        m_pBtnChange[k] = findChild<QPushButton*>(QStringLiteral("btnChange") + n);
    }
    UpdateShow();
    m_bShow = false;
    Init(true);
}

CDlgShowStates::~CDlgShowStates()
{
    delete ui;
}

// The table is local, but its entries point at the member arrays, so the returned row stays valid
// as long as the dialog does. The item is not range-checked and must be 0 to ROWS - 1, in the same
// order as Header and CDlgShowStatesSet::Flag.
QLabel** CDlgShowStates::Row(int item)
{
    QLabel** rows[ROWS] = {m_pLbPile, m_pLbID,      m_pLbExp,   m_pLbWarn,
                           m_pLbGPRS, m_pLbKongZai, m_pLbHeZai, m_pLbYouYa};
    return rows[item];
}

QLabel* CDlgShowStates::Header(int item) const
{
    QLabel* headers[ROWS] = {ui->lbPile, ui->lbID,      ui->lbExp,   ui->lbWarn,
                             ui->lbGPRS, ui->lbKongZai, ui->lbHeZai, ui->lbYouYa};
    return headers[item];
}

void CDlgShowStates::Show()
{
    // m_bShow makes repeated calls harmless; Hide and the exit key rely on the same flag.
    if (m_bShow)
        return;
    m_bShow = true;
    show();
}

void CDlgShowStates::Hide()
{
    if (m_bShow)
        on_btnExit_clicked();
}

void CDlgShowStates::Init(bool full)
{
    for (int k = 0; k < COLUMNS; ++k) {
        // This test must come before the slot is read: columns 3 and 4 have no slot behind them,
        // so they are only hidden.
        if (k >= 3) {
            m_pGb[k]->hide();
            continue;
        }
        // The key of the current test is greyed, since switching to it would change nothing.
        m_pBtnChange[k]->setEnabled(k != gCtrlInfo.m_iCurExp);
        CZEVExp* exp = pZEVExp[k];
        if (!exp) {
            m_pGb[k]->hide();
            continue;
        }
        m_pGb[k]->show();
        m_pLbPile[k]->setText(exp->PileNumber());
        m_pLbID[k]->setText(QStringLiteral("%1").arg(unsigned(exp->m_byAddr)));
        m_pLbExp[k]->setText(exp->m_strExpState);
        m_pLbGPRS[k]->setText(exp->m_strGPRSState);

        bool any = false;
        // The newest reading is copied under the lock and formatted after it is released, so the
        // labels are never drawn while the mutex is held.
        Data_Struct live;
        {
            // The acquisition thread appends readings meanwhile.
            QMutexLocker lock(&exp->m_DataMutex);
            if (!exp->m_Data.m_vecData.isEmpty()) {
                live = exp->m_Data.m_vecData.constLast();
                any = true;
            }
        }
        // A test without readings shows blanks instead of zeros. With m_bKPa set, the loads are
        // divided by the area: 250 over an area of 0.5 reads 500kPa, while without it the same
        // load reads 250kN.
        if (!any) {
            m_pLbKongZai[k]->setText(QString());
            m_pLbHeZai[k]->setText(QString());
            m_pLbYouYa[k]->setText(QString());
        } else if (exp->m_SetData.m_bKPa) {
            // As on the status panel: no plate area counts as one square metre.
            const float area = exp->m_SetInit.m_fArea < 1e-6f ? 1.0f : exp->m_SetInit.m_fArea;
            m_pLbKongZai[k]->setText(QStringLiteral("%1kPa").arg(Fixed(live.fKongZai / area, 0)));
            m_pLbHeZai[k]->setText(QStringLiteral("%1kPa").arg(Fixed(live.fHeZai / area, 0)));
        } else {
            m_pLbKongZai[k]->setText(QStringLiteral("%1kN").arg(Fixed(live.fKongZai, 0)));
            m_pLbHeZai[k]->setText(QStringLiteral("%1kN").arg(Fixed(live.fHeZai, 0)));
        }
        if (any)
            m_pLbYouYa[k]->setText(QStringLiteral("%1MPa").arg(Fixed(live.fYouYa, 2)));
        m_pLbWarn[k]->setText(exp->m_strWarnState);
    }
    // A state refresh stops here, so the window keeps its size while the readings change.
    if (!full)
        return;
    adjustSize();
    if (pZEVExp[0] && pZEVExp[1] && pZEVExp[2])
        ui->btnNew->setEnabled(false);
}

void CDlgShowStates::UpdateData()
{
    Init(true);
}

void CDlgShowStates::UpdateAllStates()
{
    Init(false);
}

void CDlgShowStates::UpdateWarnStates()
{
    Init(false);
}

void CDlgShowStates::UpdateExpStates()
{
    Init(false);
}

void CDlgShowStates::UpdateShow()
{
    // Headers and labels are switched together, and only the three columns that Init can fill are
    // touched. The window is then fitted to the rows that remain.
    for (int item = 0; item < ROWS; ++item) {
        const bool on = CDlgShowStatesSet::Flag(item);
        Header(item)->setVisible(on);
        QLabel** row = Row(item);
        for (int k = 0; k < 3; ++k)
            row[k]->setVisible(on);
    }
    adjustSize();
}

void CDlgShowStates::SetVisbile(bool pile, bool id, bool exp, bool warn, bool gprs, bool kongZai, bool heZai,
                                bool youYa)
{
    // The array order has to match the item numbers of CDlgShowStatesSet::Flag. The flags are
    // changed in memory only; on_btnSet_clicked is the path that also saves them.
    const bool flags[ROWS] = {pile, id, exp, warn, gprs, kongZai, heZai, youYa};
    for (int item = 0; item < ROWS; ++item)
        CDlgShowStatesSet::Flag(item) = flags[item];
    UpdateShow();
}

void CDlgShowStates::SetLayoutsInvalidate()
{
    QLayout* top = layout();
    if (!top)
        return;
    for (QLayout* child : top->findChildren<QLayout*>())
        child->invalidate();
}

void CDlgShowStates::on_btnSet_clicked()
{
    CDlgShowStatesSet chooser(nullptr);
    // The chooser has already written the flags when it returns 1, so what is left is to redraw
    // the rows and save. Any other result leaves both the display and the file alone.
    if (chooser.exec() != 1)
        return;
    UpdateShow();
    gCtrlInfo.SavePublicINIFile();
}

void CDlgShowStates::on_btnNew_clicked()
{
    // The slots are checked again at the click, because they may have filled up since the last
    // full Init.
    if (pZEVExp[0] && pZEVExp[1] && pZEVExp[2]) {
        ui->btnNew->setEnabled(false);
        CDlgMsgBox notice(tr("新建试验失败，已达试验最大个数！"), 0, 0);
        notice.exec();
        return;
    }
    // One test in the wrong state is enough to refuse a new one: either it is connected with link
    // type 1, or its state words show the combination below while m_bRun13 is off. The request
    // goes out only after all slots have passed.
    for (CZEVExp* exp : pZEVExp) {
        if (!exp)
            continue;
        if (exp->m_ExpParaTmp.m_bConnected && exp->m_ExpPara.m_nLinkType == 1) {
            CDlgMsgBox notice(tr("已连接有线，不能新建试验！"), 0, 0);
            notice.exec();
            return;
        }
        const int word = exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
        if ((word == 260 || word == 261) && exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 290 &&
            !exp->m_ExpParaTmp.m_bRun13) {
            CDlgMsgBox notice(tr("操作失败！有试验正在加/卸载中，暂时无法新建，请稍候再试！"), 0, 0);
            notice.exec();
            return;
        }
    }
    CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, tr("确定要新建试验吗？"), false);
    if (question.exec() == 1)
        emit SetNewID();
}

// Returning true marks these events as handled, so activation and presses on the title bar do not
// reach the base class; other events take their normal way.
bool CDlgShowStates::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return CModalDialog::event(e);
    }
}

void CDlgShowStates::reject()
{
    on_btnExit_clicked();
}

// Ends with Accepted even when it was reached through reject. Clearing m_bShow lets a later Show
// open the window again.
void CDlgShowStates::on_btnExit_clicked()
{
    m_bShow = false;
    done(QDialog::Accepted);
}

// The signal carries the column counted from 0, one less than the number in the key's name.
void CDlgShowStates::on_btnChange5_clicked()
{
    emit SetChangeID(4);
}

void CDlgShowStates::on_btnChange4_clicked()
{
    emit SetChangeID(3);
}

void CDlgShowStates::on_btnChange3_clicked()
{
    emit SetChangeID(2);
}

void CDlgShowStates::on_btnChange2_clicked()
{
    emit SetChangeID(1);
}

void CDlgShowStates::on_btnChange1_clicked()
{
    emit SetChangeID(0);
}
