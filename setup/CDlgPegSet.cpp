/*
 * Edits five pile values of the test that is currently shown, entering each on a number pad.
 * init() fills the fields from the test's m_SetPeg, a touch leads through eventFilter() and
 * Enter() to the pad, and OK parses the texts back into the same record under the test's data
 * lock. The test is looked up anew on each use and may be absent, in which case init() leaves the
 * fields alone and OK writes nothing.
 */
#include "CDlgPegSet.h"

#include "ui_CDlgPegSet.h"

#include "CDlgKeyNum.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSetupFields.h"
#include "CSetupRules.h"
#include "CZEVExp.h"

#include <QKeyEvent>
#include <QMutexLocker>

namespace {

// Gives null for a slot outside 0 to 2 as well as for an empty slot, so callers check the result.
CZEVExp* ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

QString Fixed2(float value)
{
    return QStringLiteral("%1").arg(double(value), 0, 'f', 2);
}

} // namespace

CDlgPegSet::CDlgPegSet(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgPegSet)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setWindowTitle(tr("试桩参数"));
    for (QPushButton* button : {ui->btnOK, ui->btnCancel}) {
        button->setStyleSheet(QStringLiteral("QPushButton{height:%1px;}").arg(gCtrlInfo.m_nLayout4));
        button->setFont(gCtrlInfo.m_font3);
    }
    init();
    for (QLineEdit* edit :
         {ui->edUpPegLen, ui->edMidPegLen, ui->edPegMode, ui->edPegDensity, ui->edPegDrag}) {
        // With click focus only, opening the page or moving with Tab does not open a pad.
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->installEventFilter(this);
    }
    ui->btnOK->setFocus();
}

CDlgPegSet::~CDlgPegSet()
{
    delete ui;
}

void CDlgPegSet::init()
{
    CZEVExp* test = ShownTest();
    if (!test)
        return;
    const CSetPeg& peg = test->m_SetPeg;
    ui->edUpPegLen->setText(Fixed2(peg.m_fUpLen));
    ui->edMidPegLen->setText(Fixed2(peg.m_fMidLen));
    ui->edPegMode->setText(Fixed2(peg.m_fModulus));
    ui->edPegDensity->setText(Fixed2(peg.m_fDensity));
    ui->edPegDrag->setText(Fixed2(peg.m_fRatio));
}

bool CDlgPegSet::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return CModalDialog::eventFilter(watched, event);
    if (event->type() != QEvent::FocusIn)
        return CModalDialog::eventFilter(watched, event);
    // Giving the focus to OK first lets the next touch on the same field raise FocusIn again.
    ui->btnOK->setFocus();
    Enter(edit);
    return true;
}

void CDlgPegSet::Enter(QLineEdit* edit)
{
    // The segment lengths are bounded by the pile length the test holds now,
    // not by an unconfirmed entry in the set-up dialog.
    CZEVExp* test = ShownTest();
    const float pileLength = test ? test->m_SetInit.m_fPileLen : 0.0f;
    bool found = false;
    // The field is recognised by its object name, so a widget renamed in the form can lose its
    // pad.
    const SNumField field = CSetupFields::PegNumber(edit->objectName(), pileLength, &found);
    if (!found)
        return;
    CDlgKeyNum pad(tr(field.title), edit->text(), edit->mapToGlobal(QPoint(0, 0)), field.min, field.max);
    pad.SetLimit(false, field.decimals);
    if (pad.exec() == 1)
        edit->setText(Fixed2(pad.m_fValue));
}

void CDlgPegSet::on_btnOK_clicked()
{
    if (CZEVExp* test = ShownTest()) {
        // The lock is held over the five writes, so that code taking the same mutex sees them
        // together.
        QMutexLocker lock(&test->m_DataMutex);
        CSetPeg& peg = test->m_SetPeg;
        peg.m_fUpLen = CSetupRules::FloatOf(ui->edUpPegLen->text());
        peg.m_fMidLen = CSetupRules::FloatOf(ui->edMidPegLen->text());
        peg.m_fModulus = CSetupRules::FloatOf(ui->edPegMode->text());
        peg.m_fDensity = CSetupRules::FloatOf(ui->edPegDensity->text());
        peg.m_fRatio = CSetupRules::FloatOf(ui->edPegDrag->text());
    }
    accept();
}

void CDlgPegSet::on_btnCancel_clicked()
{
    reject();
}

void CDlgPegSet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_btnCancel_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
