/*
 * Collects the start value, step, direction and channel of a calibration run, with a layout that
 * depends on the kind passed in. The constructor shows and labels the widgets for that kind; init
 * then fills them from m_fInit, m_fPer, m_nDir and m_nBDChannel, so these must be set before it is
 * called. Fields are entered on a keypad opened by eventFilter. OK reads everything back, and also
 * writes coefficients, force range and zero correction into the test currently shown, which Test
 * looks up anew each time.
 */
#include "CDlgSetBD.h"

#include "ui_CDlgSetBD.h"

#include "CCalibrationCalc.h"
#include "CDlgConversion.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSetupRules.h"
#include "CZEVExp.h"

#include <QCoreApplication>
#include <QEvent>

using namespace CCalibrationCalc;

namespace {

// Prints a fixed number of decimals, so 5 with 2 decimals reads "5.00". It writes a decimal point
// whatever the system language, as toFloat() expects when the fields are read back.
QString Fixed(float value, int decimals)
{
    return QString::number(double(value), 'f', decimals);
}

} // namespace

CDlgSetBD::CDlgSetBD(int kind, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_fInit(0), m_fPer(0),
      m_nDir(1), m_nBDChannel(-1), m_nKind(kind), ui(new Ui::CDlgSetBD)
{
    ui->setupUi(this);
    QRadioButton* const buttons[16] = {ui->rBtn1,  ui->rBtn2,  ui->rBtn3,  ui->rBtn4,  ui->rBtn5,  ui->rBtn6,
                                       ui->rBtn7,  ui->rBtn8,  ui->rBtn9,  ui->rBtn10, ui->rBtn11, ui->rBtn12,
                                       ui->rBtn13, ui->rBtn14, ui->rBtn15, ui->rBtn16};
    for (int i = 0; i < 16; ++i)
        m_pBtn[i] = buttons[i];
    setFont(gCtrlInfo.m_font1);
    ui->btnOK->setFont(gCtrlInfo.m_font2);
    ui->btnCancel->setFont(gCtrlInfo.m_font2);

    const bool displacement = kind == KIND_GRID || kind == KIND_FREQUENCY;
    // Relies on the numeric order of the kinds: those with a coefficient must be numbered from
    // KIND_OIL upward, the displacement kinds below it.
    ui->lbXiShu->setVisible(kind >= KIND_OIL);
    ui->edXiShu->setVisible(kind >= KIND_OIL);
    ui->btnXiShu->setVisible(kind == KIND_OIL);
    const bool direction = kind == KIND_FREQUENCY || kind == KIND_FORCE;
    ui->lbDir->setVisible(direction);
    ui->rBtnBig->setVisible(direction);
    ui->rBtnSmall->setVisible(direction);
    ui->lbLi->setVisible(kind == KIND_FORCE);
    ui->edLi->setVisible(kind == KIND_FORCE);
    ui->lbZero->setVisible(kind == KIND_FORCE);
    ui->edZero->setVisible(kind == KIND_FORCE);
    ui->btnZero->setVisible(kind == KIND_FORCE);
    ui->gBoxSensor->setVisible(displacement);
    if (displacement) {
        const int shown = ChannelButtons(SENSORNUM);
        for (int i = 0; i < 16; ++i)
            m_pBtn[i]->setVisible(i < shown);
    }

    CZEVExp* test = Test();
    if (kind == KIND_OIL) {
        ui->lbXiShu->setText(tr("压力传感器系数"));
        ui->lbInit->setText(tr("油压预设初始值(MPa)"));
        ui->lbPer->setText(tr("油压步径值(MPa)"));
        if (test)
            ui->edXiShu->setText(Fixed(test->m_SetData.m_fYaLiXiShu, 3));
    } else if (kind == KIND_FORCE) {
        ui->lbXiShu->setText(tr("力传感器修正系数"));
        ui->lbDir->setText(tr("测试方式"));
        ui->rBtnBig->setText(tr("增大"));
        ui->rBtnSmall->setText(tr("减小"));
        ui->lbInit->setText(tr("初始测量值(kN)"));
        ui->lbPer->setText(tr("测量步径(kN)"));
        if (test) {
            ui->edXiShu->setText(Fixed(test->m_SetData.m_convYaLi.m_fXiShu, 5));
            // The default format gives six significant digits, enough to show the keypad's highest
            // range, 100000, without an exponent.
            ui->edLi->setText(QString::number(double(test->m_SetData.m_convYaLi.m_fRange)));
            ui->edZero->setText(Fixed(test->m_ExpParaTmp.m_nYaLiZero, 2));
        }
    }
    for (QLineEdit* field : {ui->edXiShu, ui->edInit, ui->edPer, ui->edLi, ui->edZero})
        field->installEventFilter(this);
    adjustSize();
    setFixedSize(sizeHint());
}

CDlgSetBD::~CDlgSetBD()
{
    delete ui;
}

QString CDlgSetBD::ModalText() const
{
    return windowTitle();
}

// Gives null when the current index is outside 0 to 2 or the slot is empty, so callers have to
// check the result before using it.
CZEVExp* CDlgSetBD::Test() const
{
    const int shown = gCtrlInfo.m_nCurExp;
    return shown >= 0 && shown <= 2 ? pZEVExp[shown] : nullptr;
}

void CDlgSetBD::init()
{
    // Force values are shown in whole kN, the other kinds with two decimals.
    const int decimals = m_nKind == KIND_FORCE ? 0 : 2;
    ui->edInit->setText(Fixed(m_fInit, decimals));
    ui->edPer->setText(Fixed(m_fPer, decimals));
    CZEVExp* test = Test();
    if ((m_nKind == KIND_GRID || m_nKind == KIND_FREQUENCY) && test) {
        for (int i = 0; i < SENSORNUM && i < 16; ++i) {
            m_pBtn[i]->setChecked(i == m_nBDChannel);
            // Only channels switched on in the test can be chosen.
            m_pBtn[i]->setEnabled(test->m_ExpPara.m_bSwitch[i]);
        }
    }
    if (m_nKind == KIND_FORCE && test)
        ui->edXiShu->setText(Fixed(test->m_SetData.m_convYaLi.m_fXiShu, 5));
    // Direction 1 means increasing; every other value selects the decreasing button, and OK stores
    // that as 0.
    ui->rBtnBig->setChecked(m_nDir == 1);
    ui->rBtnSmall->setChecked(m_nDir != 1);
}

void CDlgSetBD::on_rBtnBig_clicked()
{
    ui->rBtnBig->setChecked(true);
    ui->rBtnSmall->setChecked(false);
    ui->edInit->setText(QStringLiteral("0.00"));
}

void CDlgSetBD::on_rBtnSmall_clicked()
{
    ui->rBtnSmall->setChecked(true);
    ui->rBtnBig->setChecked(false);
    // A decreasing run starts at the top: a force run at the full sensor range, a displacement run
    // at 50, well above the 10 mm that OK demands for this direction.
    ui->edInit->setText(m_nKind == KIND_FORCE ? ui->edLi->text() : QStringLiteral("50.00"));
}

void CDlgSetBD::Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0, nullptr);
    box.exec();
}

void CDlgSetBD::on_btnOK_clicked()
{
    m_fInit = ui->edInit->text().toFloat();
    m_fPer = ui->edPer->text().toFloat();
    m_nDir = ui->rBtnBig->isChecked() ? 1 : 0;
    CZEVExp* test = Test();
    const float xiShu = ui->edXiShu->text().toFloat();
    if (test)
        test->m_SetData.m_fYaLiXiShu = xiShu;
    if (m_nKind == KIND_GRID || m_nKind == KIND_FREQUENCY) {
        // The first checked button gives the zero-based channel. With none checked, m_nBDChannel
        // keeps the value it had.
        for (int i = 0; i < SENSORNUM && i < 16; ++i)
            if (m_pBtn[i]->isChecked()) {
                m_nBDChannel = i;
                break;
            }
    }
    // Applies to the decreasing direction only: a start of 9.99 is refused and 10 passes. The
    // dialog stays open after the notice.
    if (m_nKind == KIND_FREQUENCY && m_nDir == 0 && m_fInit < 10) {
        Notice(tr("传感器方向为压缩时，初始位移应不小于10mm!"));
        return;
    }
    if (m_nKind == KIND_FORCE) {
        const float range = ui->edLi->text().toFloat();
        // The margin of 0.001 lets a start equal to the range pass despite float rounding: with a
        // range of 500, a start of 500 is accepted and 500.01 refused.
        if (range < m_fInit - 0.001f) {
            Notice(tr("初始测量值不能比力传感器量程大!"));
            return;
        }
        if (range < m_fPer - 0.001f) {
            Notice(tr("测量步径不能比力传感器量程大!"));
            return;
        }
        // The force settings reach the test only after both range checks have passed.
        if (test) {
            test->m_SetData.m_convYaLi.m_fRange = range;
            test->m_SetData.m_convYaLi.m_fXiShu = xiShu;
        }
    }
    if (test)
        test->m_ExpParaTmp.m_nYaLiZero = ui->edZero->text().toFloat();
    accept();
}

void CDlgSetBD::on_btnCancel_clicked()
{
    reject();
}

// Proposes a zero correction by measuring the present load. The result goes into the field only;
// the test receives it when OK is pressed.
void CDlgSetBD::on_btnZero_clicked()
{
    CZEVExp* test = Test();
    if (!test)
        return;
    ui->btnZero->setText(tr("获取中…"));
    // Lets the button repaint with its waiting text before the reading holds up the event loop.
    QCoreApplication::processEvents();
    const float kept = test->m_ExpParaTmp.m_nYaLiZero;
    // The correction is set to 0 for the reading so that the old one does not enter the new
    // proposal, and is put back right afterwards whether or not the reading succeeds.
    test->m_ExpParaTmp.m_nYaLiZero = 0;
    float load = 0, pressure = 0;
    int raw = 0;
    const bool read = test->myCombo(load, pressure, raw, false, false) == 0;
    test->m_ExpParaTmp.m_nYaLiZero = kept;
    ui->btnZero->setText(tr("修正"));
    // A failed reading proposes nothing: the field keeps what it showed.
    if (read)
        ui->edZero->setText(Fixed(load, 2));
    else
        Notice(tr("读取压力失败，修正值未改变！"));
}

void CDlgSetBD::on_btnXiShu_clicked()
{
    CZEVExp* test = Test();
    if (!test)
        return;
    CDlgConversion dialog(gCtrlInfo.m_nCurExp, 0);
    // The conversion dialog edits a copy, so cancelling it leaves the test's record untouched.
    dialog.m_conv = test->m_SetData.m_conv;
    dialog.init(dialog.m_conv.m_nMethod);
    if (dialog.exec() != 1)
        return;
    // The accepted conversion is stored in the test at once, not when this dialog's OK is pressed.
    // If no coefficient can be derived from it, the previous coefficient and its field stay as
    // they are.
    test->m_SetData.m_conv = dialog.m_conv;
    float coefficient = 0;
    if (!CSetupRules::JackCoefficient(test->m_SetData.m_conv, coefficient))
        return;
    test->m_SetData.m_fYaLiXiShu = coefficient;
    ui->edXiShu->setText(Fixed(coefficient, 3));
}

void CDlgSetBD::EnterField(QLineEdit* field)
{
    QString title;
    float min = 0, max = 100000000;
    int decimals = 2;
    const float range = ui->edLi->text().toFloat();
    if (field == ui->edInit) {
        title = m_nKind == KIND_OIL ? tr("油压预设初始值")
                                    : (m_nKind == KIND_FORCE ? tr("初始测量值") : tr("位移预设初始值"));
        // A decreasing force run cannot start above the sensor range, so the keypad already limits
        // it; an increasing one is compared with the range when OK is pressed.
        if (m_nKind == KIND_FORCE && ui->rBtnSmall->isChecked())
            max = range;
    } else if (field == ui->edPer) {
        if (m_nKind == KIND_OIL) {
            title = tr("油压步径");
        } else if (m_nKind == KIND_FORCE) {
            title = tr("测量步径");
            // A force step must be at least 1 kN and at most the sensor range shown in edLi.
            min = 1;
            max = range;
        } else {
            // Steps of 2.5 mm (the default, and what sensor files import
            // with) must be typeable.
            title = tr("位移步径");
        }
    } else if (field == ui->edXiShu) {
        title = m_nKind == KIND_FORCE ? tr("力传感器修正系数") : tr("压力传感器系数");
        decimals = m_nKind == KIND_FORCE ? 5 : 3;
    } else if (field == ui->edLi) {
        title = tr("力传感器量程");
        max = 100000;
        decimals = 0;
    } else {
        title = tr("修正");
    }
    // Moves the focus to the dialog itself, because a field that still had it when the keypad
    // closes would receive it again and reopen the keypad.
    setFocus();
    CDlgKeyNum pad(title, field->text(), field->mapToGlobal(QPoint(0, 0)), min, max, nullptr);
    pad.SetLimit(false, decimals);
    if (pad.exec() == QDialog::Accepted)
        field->setText(Fixed(pad.m_fValue, decimals));
}

bool CDlgSetBD::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // This list has to match the one in the constructor that installs the filter; a field
        // missing from either gets no keypad.
        for (QLineEdit* field : {ui->edXiShu, ui->edInit, ui->edPer, ui->edLi, ui->edZero})
            if (watched == field) {
                EnterField(field);
                return true;
            }
    }
    return CModalDialog::eventFilter(watched, event);
}
