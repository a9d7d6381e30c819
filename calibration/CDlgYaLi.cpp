/*
 * Shows the current load of the selected test and edits the force zero correction applied to it.
 * Construction takes one reading and fills the edit field from the stored correction or that
 * reading. Touching the field opens a number pad, and both the trial button and OK write the
 * field's text into the test's temporary parameters. Everything goes through Test(), which may
 * give null, so each user checks it first.
 */
#include "CDlgYaLi.h"

#include "ui_CDlgYaLi.h"

#include "CDlgKeyNum.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QString Fixed(float value)
{
    return QString::number(double(value), 'f', 2);
}

} // namespace

CDlgYaLi::CDlgYaLi(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::CDlgYaLi),
      m_bRead(false)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}").arg(gCtrlInfo.m_nLayout1 * 3));
    ui->edNew->installEventFilter(this);

    ReadLoad();
    CZEVExp* test = Test();
    const float stored = test ? test->m_ExpParaTmp.m_nYaLiZero : 0.0f;
    if (stored > -0.000001f && stored < 0.0000001f) {
        // With no correction the reading is the uncorrected load; a failed
        // reading proposes nothing, so 0 is never offered as a correction.
        if (m_bRead)
            ui->edNew->setText(ui->lbCur->text());
    } else {
        ui->edNew->setText(Fixed(stored));
    }
    // Focus starts on the button because focus arriving in edNew opens the number pad.
    ui->btnOK->setFocus();
}

CDlgYaLi::~CDlgYaLi()
{
    delete ui;
}

QString CDlgYaLi::ModalText() const
{
    return ui->lbNote->text();
}

CZEVExp* CDlgYaLi::Test() const
{
    const int shown = gCtrlInfo.m_nCurExp;
    return shown >= 0 && shown <= 2 ? pZEVExp[shown] : nullptr;
}

bool CDlgYaLi::ReadLoad()
{
    ui->btnGet->setText(tr("获取中…"));
    // Lets the changed caption be painted before the exchange holds up this thread.
    QCoreApplication::processEvents();
    float load = 0, pressure = 0;
    int raw = 0;
    CZEVExp* test = Test();
    m_bRead = false;
    if (test) {
        test->myComboSensorSet();
        m_bRead = test->myCombo(load, pressure, raw, false, false) == 0;
    }
    ui->lbCur->setText(m_bRead ? Fixed(load) : tr("读取失败"));
    ui->btnGet->setText(tr("获取"));
    return m_bRead;
}

void CDlgYaLi::on_btnGet_clicked()
{
    ReadLoad();
}

void CDlgYaLi::on_BtnJudge_clicked()
{
    ui->BtnJudge->setText(tr("修正中…"));
    QCoreApplication::processEvents();
    // Stored before reading, so that the new load is taken with this correction in place. Text
    // that is not a number gives 0.
    if (CZEVExp* test = Test())
        test->m_ExpParaTmp.m_nYaLiZero = ui->edNew->text().toFloat();
    ReadLoad();
    ui->BtnJudge->setText(tr("修正"));
}

void CDlgYaLi::on_btnOK_clicked()
{
    if (CZEVExp* test = Test())
        test->m_ExpParaTmp.m_nYaLiZero = ui->edNew->text().toFloat();
    accept();
}

void CDlgYaLi::on_btnCancel_clicked()
{
    reject();
}

void CDlgYaLi::EnterCorrection()
{
    // Takes the focus off edNew first; otherwise its return when the pad closes would be another
    // FocusIn and open the pad again.
    setFocus();
    CDlgKeyNum pad(tr("修正"), ui->edNew->text(), ui->edNew->mapToGlobal(QPoint(0, 0)), 0, 0, nullptr);
    pad.SetLimit(true, 2);
    if (pad.exec() == QDialog::Accepted)
        ui->edNew->setText(Fixed(pad.m_fValue));
}

bool CDlgYaLi::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edNew && event->type() == QEvent::FocusIn)
        EnterCorrection();
    return CModalDialog::eventFilter(watched, event);
}
