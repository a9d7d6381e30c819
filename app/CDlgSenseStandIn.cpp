/*
 * Shows detection results in one text label that Init() rebuilds from m_bExist and m_fWeiYi;
 * UndateSense() copies a pass into those arrays, then calls it.
 */
#include "CDlgSenseStandIn.h"

#include "CGlobals.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

CDlgSenseStandIn::CDlgSenseStandIn(bool calibration, QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgSense"), tr("传感器侦测"), tr("侦测结果页尚未完成，仅列出各通道。"),
                     parent),
      m_pLines(new QLabel(this))
{
    Q_UNUSED(calibration);
    m_pLines->setObjectName(QStringLiteral("lbChannels"));
    layout()->addWidget(m_pLines);
    connect(AddKey(QStringLiteral("btnAgain"), tr("重新侦测")), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(AddKey(QStringLiteral("btnQuit"), tr("退出")), &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgSenseStandIn::Init()
{
    QStringList lines;
    // Keeps k inside the arrays: a SENSORNUM of 20 would give 16 lines.
    const int n = qBound(0, SENSORNUM, int(CHANNELS));
    for (int k = 0; k < n; ++k)
        lines << (m_bExist[k] ? tr("%1#: %2 mm").arg(k + 1).arg(double(m_fWeiYi[k]), 0, 'f', 2)
                              : tr("%1#: 未连接").arg(k + 1));
    m_pLines->setText(lines.join(QLatin1Char('\n')));
}

void CDlgSenseStandIn::UndateSense(bool value, QVector<bool> present, QVector<float> values)
{
    if (!value)
        return;
    // Stops at the shortest input: with 8 flags and 6 values, channels 0 to 5 change and the
    // others keep their earlier readings.
    for (int k = 0; k < CHANNELS && k < present.size() && k < values.size(); ++k) {
        m_bExist[k] = present[k];
        m_fWeiYi[k] = values[k];
    }
    Init();
}
