#pragma once

#include "CStandInDialog.h"

#include <QVector>

class QLabel;

// Stand-in for the detection result sheet until it is built: one line per
// channel (connected or not, its displacement), refreshed by the sensing
// thread's live passes. "重新侦测" accepts (detect again), "退出" closes.
class CDlgSenseStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    enum
    {
        CHANNELS = 16
    };

    explicit CDlgSenseStandIn(bool calibration, QWidget* parent = nullptr);

    void Init();

    bool m_bExist[CHANNELS] = {};
    float m_fWeiYi[CHANNELS] = {};

public slots:
    void UndateSense(bool value, QVector<bool> present, QVector<float> values);

private:
    QLabel* m_pLines;
};
