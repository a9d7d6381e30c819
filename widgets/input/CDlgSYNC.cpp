/*
 * Shows itself, runs one job from a timer and closes. In mode 1 the job is to wait for the threads
 * to end, otherwise to run the sync command. It accepts in either case, so the result does not
 * tell whether the job succeeded.
 */
#include "CDlgSYNC.h"

#include "ui_CDlgSYNC.h"

#include "CClock.h"
#include "CCommandRunner.h"
#include "CInputServices.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
const int kStartMs = 200;
const int kWaitChecks = 60;
const int kWaitMs = 1000;
} // namespace

CDlgSYNC::CDlgSYNC(QString text, int mode, QWidget* parent)
    : CModalDialog(parent), m_pTimer(nullptr), m_nMode(mode), ui(new Ui::CDlgSYNC)
{
    ui->setupUi(this);
    if (!text.isEmpty()) {
        ui->lbShow->setText(text);
        m_strText = text;
    }
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgSYNC::UpdateTime);
    // The short delay gives the event loop time to paint the box before the job starts.
    show();
    m_pTimer->start(kStartMs);
}

CDlgSYNC::~CDlgSYNC()
{
    delete ui;
}

int CDlgSYNC::exec()
{
    return QDialog::exec();
}

QString CDlgSYNC::ModalText() const
{
    return ui->lbShow->text();
}

bool CDlgSYNC::GetThreadEnd()
{
    return CInputServices::ThreadsEnded();
}

void CDlgSYNC::reject() {}

void CDlgSYNC::Exit()
{
    accept();
}

void CDlgSYNC::UpdateTime()
{
    // Stopped first, or processEvents() below could let the repeating timer enter this slot again.
    m_pTimer->stop();
    if (m_nMode == 1) {
        // Gives up after 60 rounds of 1000 ms. The dots grow from one to five and start over: k =
        // 4 gives five, k = 5 gives one.
        for (int k = 0; k < kWaitChecks && !GetThreadEnd(); ++k) {
            ui->lbShow->setText(m_strText + QString(k % 5 + 1, QLatin1Char('.')));
            // Queued signals of the stopping threads are delivered meanwhile.
            QCoreApplication::processEvents();
            ZevSleep(kWaitMs);
        }
    } else {
        QCoreApplication::processEvents();
        CCommandRunner::Get()->Run(QStringLiteral("sync"), QStringList());
    }
    Exit();
}
