/*
 * Lets the user pick how the data box is connected and leaves the choice in m_nConnectMode for the
 * opener to read. The test slot is fixed when the dialog is built. The node address follows a path
 * of its own: focusing the field opens the keypad, and a confirmed number is written to the test
 * at once, so cancelling the dialog later does not take it back. A search runs in a thread that
 * reports to a second dialog, and its result only fills the field.
 */
#include "CDlgConnect.h"

#include "ui_CDlgConnect.h"

#include "CClock.h"
#include "CDlgID.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "SearchIDThread.h"

#include <QEvent>

#include <cstdio>

namespace {
// Run word of a test that is running or paused: its node cannot change then.
const int kRunRunning = 290;
const int kRunPaused = 291;
// The node every box answers at outside the three-test edition.
const int kSingleNode = 3;
const int kFirstNode = 1;
const int kLastNode = 10;
} // namespace

CDlgConnect::CDlgConnect(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nConnectMode(MODE_CANCEL), m_pSearchThread(nullptr), m_pDlgID(nullptr), ui(new Ui::CDlgConnect),
      m_nSlot(gCtrlInfo.m_nCurExp)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    for (QWidget* w : {static_cast<QWidget*>(ui->BtnNoLine), static_cast<QWidget*>(ui->BtnLine),
                       static_cast<QWidget*>(ui->BtnSetID), static_cast<QWidget*>(ui->BtnCancle_2),
                       static_cast<QWidget*>(ui->edID)})
        w->setFont(gCtrlInfo.m_font2);

    CZEVExp* test = ShownTest();
    ui->edID->setText(QString::number(test ? int(test->m_byAddr) : kSingleNode));
    // Stays hidden in the networking question; SetBtnText() brings it up when given a third text.
    ui->BtnSetID->hide();
    // Focus on the field is caught in eventFilter(), which opens the keypad in place of typing.
    ui->edID->installEventFilter(this);

    // Any other software type has no choice of node: the group is hidden and the test itself is
    // set to the fixed node, not just the display.
    if (gSoftwareType != 1) {
        ui->edID->hide();
        ui->lbID->hide();
        ui->btnSearch->hide();
        ui->edID->setText(QString::number(kSingleNode));
        if (test)
            test->m_byAddr = kSingleNode;
    }
    // The wired link serves a single test in slot 0 only.
    if (m_nSlot != 0 || gCtrlInfo.GetIDNum() > 1)
        ui->BtnLine->hide();
    if (test) {
        const int run = test->m_ThreadStates.m_nRunState;
        // A disabled field takes no focus, so the keypad cannot open while the test is running or
        // paused.
        if (run == kRunRunning || run == kRunPaused)
            ui->edID->setEnabled(false);
    }
    FitSize();

    m_pSearchThread = new SearchIDThread;
    m_pDlgID = new CDlgID;
    // Connected once here, before any start, so that no report of a pass is missed; a retry from
    // the search dialog comes back to this dialog, which owns the thread.
    connect(m_pSearchThread, &SearchIDThread::SetSearchID, m_pDlgID, &CDlgID::OnSearchID);
    connect(m_pSearchThread, &SearchIDThread::SetFinish, m_pDlgID, &CDlgID::OnFinish);
    connect(m_pSearchThread, &SearchIDThread::SetState, m_pDlgID, &CDlgID::OnSetState);
    connect(m_pDlgID, &CDlgID::SearchIDRetry, this, &CDlgConnect::OnSearchIDRetry);
}

CDlgConnect::~CDlgConnect()
{
    // A pass still running ends its current node first (the thread's own
    // destructor cuts it short and waits).
    delete m_pSearchThread;
    // Deleted after the thread, because it receives the thread's signals.
    delete m_pDlgID;
    delete ui;
}

CZEVExp* CDlgConnect::ShownTest() const
{
    // The current slot may lie outside the three or be empty; callers have to expect null.
    return (m_nSlot >= 0 && m_nSlot < 3) ? pZEVExp[m_nSlot] : nullptr;
}

void CDlgConnect::FitSize()
{
    // setFixedSize() pins minimum and maximum, so both are released first; otherwise adjustSize()
    // could not follow keys that were hidden or shown since.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
}

void CDlgConnect::SetBtnText(QString t1, QString t2, QString t3, QString t4)
{
    QPushButton* keys[3] = {ui->BtnNoLine, ui->BtnLine, ui->BtnSetID};
    const QString texts[3] = {t1, t2, t3};
    for (int i = 0; i < 3; ++i) {
        keys[i]->setVisible(!texts[i].isEmpty());
        if (!texts[i].isEmpty())
            keys[i]->setText(texts[i]);
    }
    if (t4.isEmpty()) {
        ui->BtnCancle_2->hide();
        ui->lbID->hide();
        ui->edID->hide();
        ui->btnSearch->hide();
    } else {
        ui->BtnCancle_2->show();
        ui->BtnCancle_2->setText(t4);
    }
    FitSize();
}

int CDlgConnect::ProposeNode(const QVector<int>& found, const QVector<int>& addresses)
{
    // With 3 and 5 found and a single test on 3, node 3 is passed over and 5 is proposed. Without
    // any test the inner loop has nothing to compare and the result is -1.
    for (int node : found) {
        for (int address : addresses) {
            if (address != node)
                return node;
        }
    }
    return -1;
}

void CDlgConnect::on_BtnNoLine_clicked()
{
    // Set before accept(), as the opener reads the mode once exec() has returned.
    m_nConnectMode = MODE_RADIO;
    accept();
}

void CDlgConnect::on_BtnLine_clicked()
{
    m_nConnectMode = MODE_WIRED;
    accept();
}

void CDlgConnect::on_BtnSetID_clicked()
{
    m_nConnectMode = MODE_SETID;
    accept();
}

void CDlgConnect::on_BtnCancle_2_clicked()
{
    reject();
}

void CDlgConnect::reject()
{
    // Resets the mode here, so that each way of cancelling leaves 0.
    m_nConnectMode = MODE_CANCEL;
    CModalDialog::reject();
}

void CDlgConnect::on_btnSearch_clicked()
{
    m_pDlgID->UpdateData(true);
    // Started before exec(), which blocks until the search dialog closes; the pass runs alongside
    // it.
    m_pSearchThread->start();
    m_pDlgID->exec();
    // The node search dialog cannot be left during a pass; should it end
    // anyway, the pass is cut short before the found nodes are read.
    if (m_pSearchThread->isRunning()) {
        m_pSearchThread->Finish();
        // Finish() cuts the pass short, and the wait makes sure the thread has ended before
        // m_vecNodeID is read below.
        ZevWaitThread(m_pSearchThread);
    }

    QVector<int> addresses;
    for (CZEVExp* test : pZEVExp) {
        if (test)
            addresses.append(test->m_byAddr);
    }
    const int node = ProposeNode(gCtrlInfo.m_vecNodeID, addresses);
    // Only a proposal: the node changes when the user confirms it on the keypad.
    if (node > 0)
        ui->edID->setText(QString::number(node));
}

void CDlgConnect::OnSearchIDRetry()
{
    // Starting a QThread that is still running does nothing, so a retry cannot lead to two passes
    // at once.
    if (m_pSearchThread)
        m_pSearchThread->start();
}

bool CDlgConnect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edID && event->type() == QEvent::FocusIn) {
        EnterNode();
        // The event is swallowed, so the field itself does not react to the focus.
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

void CDlgConnect::EnterNode()
{
    // Closing the keypad must not hand the focus back to the field.
    ui->BtnNoLine->setFocus();
    CDlgKeyNum pad(tr("节点号"), ui->edID->text(), ui->edID->mapToGlobal(QPoint(0, 0)), kFirstNode,
                   kLastNode);
    pad.SetLimit(false, 0);
    if (pad.exec() != QDialog::Accepted)
        return;
    // The keypad yields a floating value: 3.7 becomes 3. The range is checked again on the whole
    // number that is actually stored.
    const int node = int(pad.m_fValue);
    if (node < kFirstNode || node > kLastNode)
        return;
    CZEVExp* test = ShownTest();
    for (int slot = 0; slot < 3; ++slot) {
        // The test's own slot is left out, so confirming the unchanged number is no conflict. A
        // number used by another slot is refused and the old one stays.
        if (slot != m_nSlot && pZEVExp[slot] && pZEVExp[slot]->m_byAddr == node) {
            CDlgMsgBox(tr("输入失败，该节点号已存在！"), 0, 0).exec();
            return;
        }
    }
    if (test)
        test->m_byAddr = (unsigned char)node;
    // Updated only after the checks, so the field keeps the old node when the entry is cancelled
    // or refused.
    ui->edID->setText(QString::number(node));
    printf("****** %d - %d *****\n", m_nSlot, node);
    // Output to a pipe or file is buffered; flushing makes the line appear right away.
    fflush(stdout);
}
