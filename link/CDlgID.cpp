/*
 * Shows a node search while it runs and then its outcome on ten check boxes. OnSearchID and
 * OnSetState update the text line and single boxes during a pass; OnFinish then repaints all ten
 * from gCtrlInfo.m_vecNodeID, so the stored list has the last word. m_bSearching decides whether
 * the dialog may be left.
 */
#include "CDlgID.h"

#include "ui_CDlgID.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CInputServices.h"

#include <QCheckBox>

CDlgID::CDlgID(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgID), m_bSearching(true)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    ui->btnOK->setFont(gCtrlInfo.m_font3);

    // Order matters: the box of node n sits at index n - 1, which SetNode and Retap rely on.
    QCheckBox* boxes[NODES] = {ui->rBtn1, ui->rBtn2, ui->rBtn3, ui->rBtn4, ui->rBtn5,
                               ui->rBtn6, ui->rBtn7, ui->rBtn8, ui->rBtn9, ui->rBtn10};
    for (int i = 0; i < NODES; ++i) {
        m_pNode[i] = boxes[i];
        m_pNode[i]->setEnabled(false);
        m_pNode[i]->setChecked(false);
    }
    UpdateData(true);

    // UpdateData(true) has made the text line visible by now, so the frozen size leaves room for
    // it.
    adjustSize();
    setFixedSize(size());
}

CDlgID::~CDlgID()
{
    delete ui;
}

QString CDlgID::ModalText() const
{
    return ui->lbShow->text();
}

void CDlgID::UpdateData(bool searching)
{
    m_bSearching = searching;
    if (searching) {
        // The previous result stays on the boxes until each node is asked again.
        for (QCheckBox* box : m_pNode)
            box->setEnabled(false);
        ui->btnOK->setEnabled(false);
        ui->btnReTry->setEnabled(false);
        ui->lbShow->setText(tr("正在搜索中，请稍等……"));
        ui->lbShow->show();
        return;
    }
    ui->lbShow->hide();
    ui->btnOK->setEnabled(true);
    ui->btnReTry->setEnabled(true);
    const QVector<int>& found = gCtrlInfo.m_vecNodeID;
    for (int id = 1; id <= NODES; ++id)
        SetNode(id, found.contains(id));
}

// Takes an id from 1 to NODES and does not check it; OnSetState filters ids that arrive by signal.
void CDlgID::SetNode(int id, bool found)
{
    QCheckBox* box = m_pNode[id - 1];
    box->setChecked(found);
    box->setEnabled(found);
    box->setStyleSheet(found ? QStringLiteral("color:blue;") : QStringLiteral("color:gray;"));
    box->setFont(gCtrlInfo.m_font1);
}

void CDlgID::OnSearchID(int id)
{
    ui->lbShow->setText(tr("正在搜索节点%1，请稍等……").arg(id));
    ui->lbShow->show();
}

void CDlgID::OnSetState(int id, bool isOK)
{
    if (id < 1 || id > NODES)
        return;
    if (isOK) {
        const CInputServices::SlotState shown = CInputServices::Slot(CInputServices::ShownTest());
        if (shown.bPresent && shown.bSoundOn)
            CInputServices::Beep(3000, 100);
    }
    SetNode(id, isOK);
}

void CDlgID::OnFinish()
{
    UpdateData(false);
}

void CDlgID::reject()
{
    if (m_bSearching)
        return;
    CModalDialog::reject();
}

void CDlgID::on_btnReTry_clicked()
{
    // The searching state is set before the signal, so a slot that starts the pass at once finds
    // the boxes and keys already reset.
    UpdateData(true);
    emit SearchIDRetry();
}

void CDlgID::on_btnOK_clicked()
{
    // Leaves through reject, so the m_bSearching check covers this key too.
    reject();
}

// The click has already toggled the box when this runs, so the mark is put back. setChecked does
// not emit clicked, hence no recursion.
void CDlgID::Retap(int id)
{
    // A found node cannot be unticked; the others are disabled.
    m_pNode[id - 1]->setChecked(true);
}

// setupUi connects these slots by name, so each name must match its widget in the form.
void CDlgID::on_rBtn1_clicked()
{
    Retap(1);
}
void CDlgID::on_rBtn2_clicked()
{
    Retap(2);
}
void CDlgID::on_rBtn3_clicked()
{
    Retap(3);
}
void CDlgID::on_rBtn4_clicked()
{
    Retap(4);
}
void CDlgID::on_rBtn5_clicked()
{
    Retap(5);
}
void CDlgID::on_rBtn6_clicked()
{
    Retap(6);
}
void CDlgID::on_rBtn7_clicked()
{
    Retap(7);
}
void CDlgID::on_rBtn8_clicked()
{
    Retap(8);
}
void CDlgID::on_rBtn9_clicked()
{
    Retap(9);
}
void CDlgID::on_rBtn10_clicked()
{
    Retap(10);
}
