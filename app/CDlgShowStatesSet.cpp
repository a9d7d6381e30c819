/*
 * Copies the display flags into check boxes when it opens and back again on OK. Box and Flag use
 * the same item order, which is what lets one loop pair each box with its flag; a new flag needs
 * an entry in both tables and a larger FLAGS.
 */
#include "CDlgShowStatesSet.h"
#include "ui_CDlgShowStatesSet.h"

#include "CDoc.h"
#include "CGlobals.h"

#include <QCheckBox>

namespace {

QCheckBox* Box(Ui::CDlgShowStatesSet* ui, int item)
{
    QCheckBox* boxes[CDlgShowStatesSet::FLAGS] = {ui->cBoxPile,  ui->cBoxID,   ui->cBoxExp,
                                                  ui->cBoxWarn,  ui->cBoxGPRS, ui->cBoxKongZai,
                                                  ui->cBoxHeZai, ui->cBoxYouYa};
    return boxes[item];
}

} // namespace

bool& CDlgShowStatesSet::Flag(int item)
{
    // Returns a reference into gCtrlInfo, so assigning to the result changes the document at once.
    // An item out of range is clamped: 9 gives the last flag.
    bool* flags[FLAGS] = {&gCtrlInfo.m_bShowPile,  &gCtrlInfo.m_bShowID,   &gCtrlInfo.m_bShowExp,
                          &gCtrlInfo.m_bShowWarn,  &gCtrlInfo.m_bShowGPRS, &gCtrlInfo.m_bShowKongZai,
                          &gCtrlInfo.m_bShowHeZai, &gCtrlInfo.m_bShowYouYa};
    return *flags[qBound(0, item, FLAGS - 1)];
}

CDlgShowStatesSet::CDlgShowStatesSet(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgShowStatesSet)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    ui->BtnOK->setFont(gCtrlInfo.m_font2);
    for (int i = 0; i < FLAGS; ++i)
        Box(ui, i)->setChecked(Flag(i));
    // These two are greyed but still ticked from their flags, so OK writes back the values they
    // came with.
    ui->cBoxPile->setEnabled(false);
    ui->cBoxID->setEnabled(false);
    setWindowTitle(QString());
}

CDlgShowStatesSet::~CDlgShowStatesSet()
{
    delete ui;
}

void CDlgShowStatesSet::on_BtnOK_clicked()
{
    for (int i = 0; i < FLAGS; ++i)
        Flag(i) = Box(ui, i)->isChecked();
    accept();
}
