#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Stand-in of the assistant-link controller (upload through a phone's Wi-Fi
// hotspot). It holds only what the main window uses of it: the totals to send
// of the shown test, the stop flag the link thread's finish raises, and its
// signals, which nothing emits yet. The assistant-link issue replaces it with
// the controller that speaks the link's frames.
class QAssitantLoadCtrl : public QObject
{
    Q_OBJECT

public:
    explicit QAssitantLoadCtrl(QObject* parent = nullptr);
    ~QAssitantLoadCtrl() override;

    // Records how many detail readings and log entries the shown test holds
    // as the totals to send (no test, or negative counts, give 0).
    void CalcDataTotal();

    int m_nDataTotal = 0;
    int m_nLogTotal = 0;
    std::atomic<bool> m_bStop{false};
    int m_nLastNotify = 0;

public slots:
    void NotifyInfo(int sign);

signals:
    void signalIssuedTask(QString strBoltNum, int iTaskNum);
    void SetGPRSInfo(int id, QString text, bool isOK);
};
