/*
 * Keeps a connected flag and a value for each of 16 channels and shows them as one multi-line
 * label. UndateSense stores a new result and redraws through Init. The constructor only clears the
 * arrays, so code that fills them directly has to call Init itself.
 */
#include "CDlgSenseStandIn.h"

#include "ui_CDlgSenseStandIn.h"

#include "CGlobals.h"

#include <QStringList>

CDlgSenseStandIn::CDlgSenseStandIn(bool showFrequency, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_bFrequency(showFrequency), ui(new Ui::CDlgSenseStandIn)
{
    ui->setupUi(this);
    for (int i = 0; i < 16; ++i) {
        m_bExist[i] = false;
        m_fValue[i] = 0;
    }
}

CDlgSenseStandIn::~CDlgSenseStandIn()
{
    delete ui;
}

QString CDlgSenseStandIn::ModalText() const
{
    return ui->lbChannels->text();
}

void CDlgSenseStandIn::Init()
{
    QStringList lines;
    // A SENSORNUM outside 1 to 16 shows all 16 channels, which is as many as the arrays hold.
    const int shown = SENSORNUM > 0 && SENSORNUM <= 16 ? SENSORNUM : 16;
    for (int i = 0; i < shown; ++i)
        lines << (m_bExist[i] ? tr("%1＃: %2 %3")
                                    .arg(i + 1)
                                    .arg(double(m_fValue[i]), 0, 'f', m_bFrequency ? 0 : 2)
                                    .arg(m_bFrequency ? QStringLiteral("Hz") : QStringLiteral("mm"))
                              : tr("%1＃: 未连接").arg(i + 1));
    ui->lbChannels->setText(lines.join(QLatin1Char('\n')));
}

void CDlgSenseStandIn::UndateSense(bool value, QVector<bool> connected, QVector<float> values)
{
    if (!value)
        return;
    // Stops at the shorter vector; channels beyond it keep their earlier flag and value.
    for (int i = 0; i < 16 && i < connected.size() && i < values.size(); ++i) {
        m_bExist[i] = connected[i];
        m_fValue[i] = values[i];
    }
    Init();
}

void CDlgSenseStandIn::on_btnAgain_clicked()
{
    accept();
}

void CDlgSenseStandIn::on_btnReturn_clicked()
{
    reject();
}
