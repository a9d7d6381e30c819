/*
 * Lets the user read and write two IDs through a worker thread and store the instrument number
 * directly. A key leads through Read or Write to Request, which records the pending kind, shows
 * the busy state and hands the job to the worker; OnValue takes the answer and returns the dialog
 * to idle. m_nPending is the one mark of being busy, so a single request runs at a time. Leaving
 * ends the worker first and then restores the port routing.
 */
#include "CDlgSetID.h"

#include "ui_CDlgSetID.h"

#include "CClock.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "SetIDWorkThread.h"

#include <QEvent>
#include <QTimer>

CDlgSetID::CDlgSetID(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_bHostIDChanged(false), m_bBoxIDChanged(false), m_pTimer(nullptr), m_nCount(0), m_pWorker(nullptr),
      ui(new Ui::CDlgSetID), m_nPending(-1), m_nPendingValue(0), m_bRouted(false)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(
        QStringLiteral("QLineEdit{width:%1px;color:black;}").arg(1.5 * gCtrlInfo.m_nLayout1, 0, 'g'));
    ui->btnOK->setFont(gCtrlInfo.m_font3);

    // Focus on one of these fields opens an on-screen pad instead of a cursor; see eventFilter.
    ui->edNewData->installEventFilter(this);
    ui->edNewHost->installEventFilter(this);
    ui->edYQBH->installEventFilter(this);
    ui->btnOK->setFocus();

    ui->pBar->setStyleSheet(QStringLiteral("QProgressBar::chunk {height:7px;margin:0.1px;}"));
    ui->pBar->setRange(0, BAR_MAX);
    ui->pBar->setValue(0);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgSetID::UpdateTime);
    ui->lbShow->hide();
    ui->pBar->hide();

    // Created without a parent, so the destructor has to delete it.
    m_pWorker = new SetIDWorkThread;
    m_pWorker->Start();
    connect(m_pWorker, &SetIDWorkThread::SetValue, this, &CDlgSetID::OnValue);
    ui->btnOK->setFocus();

    const QString number = gCtrlInfo.GetYQBH();
    if (number.trimmed().isEmpty()) {
        ui->lbYQBH->setText(QStringLiteral("<b><font color=red>") + tr("未设置") +
                            QStringLiteral("</font></b>"));
    } else {
        // A number from a file is shown as it is, never as markup.
        ui->lbYQBH->setTextFormat(Qt::PlainText);
        ui->lbYQBH->setText(number);
    }

    adjustSize();
    setFixedSize(size());
}

// The worker goes first, so it can no longer touch the port when the routing is restored.
// m_bRouted is still set only if a request was made and the exit key did not already restore the
// routing.
CDlgSetID::~CDlgSetID()
{
    // The worker's own destructor finishes and waits for a worker still running.
    delete m_pWorker;
    if (m_bRouted)
        SetInistType(1);
    delete ui;
}

int CDlgSetID::BarValue() const
{
    return ui->pBar->value();
}

void CDlgSetID::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// Switches between busy and idle display. The exit key stays enabled while busy; on_btnOK_clicked
// refuses the exit itself. Going idle leaves the text line visible, because OnValue writes the
// result into it.
void CDlgSetID::SetProcess(bool busy)
{
    ui->btnOK->setFocus();
    QPushButton* keys[4] = {ui->btnGetData, ui->btnGetHost, ui->btnUpdateData, ui->btnUpdateHost};
    if (busy) {
        ui->lbShow->show();
        ui->pBar->show();
        m_nCount = 0;
        ui->pBar->setValue(0);
        m_pTimer->start(TICK_MS);
        for (QPushButton* key : keys)
            key->setEnabled(false);
        ui->lbShow->setText(tr("操作正在进行时，请稍候……"));
        return;
    }
    m_pTimer->stop();
    ui->pBar->setValue(BAR_MAX);
    for (QPushButton* key : keys)
        key->setEnabled(true);
}

void CDlgSetID::UpdateTime()
{
    // Counts 0 to 5 and wraps to 0, so at 200 ms a tick one cycle takes 1.2 s. It shows activity,
    // not progress.
    m_nCount = m_nCount >= BAR_MAX ? 0 : m_nCount + 1;
    ui->pBar->setValue(m_nCount);
}

// Callers check IsBusy first, since a second request would overwrite the pending kind and value.
void CDlgSetID::Request(int kind, int value, bool write)
{
    // A worker told to finish by an exit that could not wait for it serves
    // again rather than leave the dialog busy for ever.
    if (!m_pWorker->isRunning() || m_pWorker->m_bFinish) {
        // The old run is waited for before the restart, because a QThread that is still running
        // ignores start.
        ZevWaitThread(m_pWorker, EXIT_WAIT_MS);
        m_pWorker->Start();
    }
    // Kind and value are recorded before the worker gets the job, as OnValue drops an answer that
    // matches no pending kind.
    m_nPending = kind;
    m_nPendingValue = value;
    m_bRouted = true;
    SetProcess(true);
    if (write)
        m_pWorker->SetID(kind, value);
    else
        m_pWorker->GetID(kind);
}

void CDlgSetID::Read(int kind)
{
    Request(kind, 0, false);
}

// Turns the entered text into an ID and sends it only if it passes the checks; otherwise a notice
// appears and nothing changes.
void CDlgSetID::Write(int kind, const QString& text)
{
    if (IsBusy())
        return;
    const QString entry = text.trimmed();
    if (entry.isEmpty()) {
        Notice(tr("请输入一个ID值!"));
        return;
    }
    bool ok = false;
    const double number = entry.toDouble(&ok);
    // Checked before the truncation, so that no huge or foreign text becomes
    // an ID on the wire.
    if (!ok || !(number > ID_MIN - 1.0 && number < ID_MAX + 1.0)) {
        // The open bounds are -1 and 100000, so whatever passes truncates into 0 to 99999: 99999.7
        // becomes 99999 and -0.5 becomes 0, while 100000 is refused. A NaN fails both comparisons
        // and is refused as well.
        Notice(tr("输入的ID值超过范围[0,99999]!"));
        return;
    }
    Request(kind, int(number), true);
}

void CDlgSetID::on_btnGetHost_clicked()
{
    if (IsBusy())
        return;
    Read(SetIDWorkThread::KIND_READ_HOST);
    // The old value is cleared so that it cannot pass for the answer while the read is running.
    ui->lbCurHost->clear();
}

void CDlgSetID::on_btnGetData_clicked()
{
    if (IsBusy())
        return;
    Read(SetIDWorkThread::KIND_READ_BOX);
    ui->lbCurData->clear();
}

void CDlgSetID::on_btnUpdateHost_clicked()
{
    Write(SetIDWorkThread::KIND_WRITE_HOST, ui->edNewHost->text());
}

void CDlgSetID::on_btnUpdateData_clicked()
{
    Write(SetIDWorkThread::KIND_WRITE_BOX, ui->edNewData->text());
}

// A negative id means the request failed. For a read, id is the value to show; for a write it only
// tells success, and the value shown is the one that was sent.
void CDlgSetID::OnValue(int type, int id)
{
    // Only the result of the request under way is an answer.
    if (!IsBusy() || type != m_nPending)
        return;
    // The pending state is cleared before the labels are filled, so the keys work again whatever
    // the result.
    const int written = m_nPendingValue;
    m_nPending = -1;
    SetProcess(false);
    const bool ok = id >= 0;
    const QString red = QStringLiteral("<b><font color=red>%1</font></b>");
    const QString bold = QStringLiteral("<b>%1</b>");
    switch (type) {
    case SetIDWorkThread::KIND_READ_HOST:
        ui->lbCurHost->setText(ok ? QString::number(id) : red.arg(tr("获取失败")));
        ui->lbShow->setText(ok ? bold.arg(tr("获取主机ID成功!")) : red.arg(tr("获取主机ID失败!")));
        break;
    case SetIDWorkThread::KIND_READ_BOX:
        ui->lbCurData->setText(ok ? QString::number(id) : red.arg(tr("获取失败")));
        ui->lbShow->setText(ok ? bold.arg(tr("获取数控盒ID成功!"))
                               : red.arg(tr("获取数控盒ID失败,请确保有线已连接!")));
        break;
    case SetIDWorkThread::KIND_WRITE_HOST:
        if (ok) {
            // Set on a successful write and not cleared here, so after the dialog closes it still
            // tells that the ID was changed.
            m_bHostIDChanged = true;
            ui->lbShow->setText(bold.arg(tr("设置主机ID成功!")));
            // The value sent, even if the field was edited meanwhile.
            ui->lbCurHost->setText(QString::number(written));
        } else {
            ui->lbShow->setText(red.arg(tr("设置主机ID失败,请重试几次!")));
        }
        break;
    case SetIDWorkThread::KIND_WRITE_BOX:
        if (ok) {
            m_bBoxIDChanged = true;
            ui->lbShow->setText(bold.arg(tr("设置数控盒ID成功!")));
            ui->lbCurData->setText(QString::number(written));
        } else {
            ui->lbShow->setText(red.arg(tr("设置数控盒ID失败,请确保有线已连接!")));
        }
        break;
    default:
        break;
    }
}

void CDlgSetID::on_btnYQBH_clicked()
{
    const QString number = ui->edYQBH->text().trimmed();
    // The placeholder for a missing number is refused as a number, both translated and in its
    // source form.
    if (number.isEmpty() || number == tr("未设置") || number == QStringLiteral("未设置")) {
        Notice(tr("请输入一个仪器编号!"));
        return;
    }
    if (gCtrlInfo.SaveYQBH(number) != 1) {
        Notice(tr("更新仪器编号失败!"));
        return;
    }
    // The label may still be in the mode that rendered the red placeholder, so plain text is set
    // before the typed number goes in.
    ui->lbYQBH->setTextFormat(Qt::PlainText);
    ui->lbYQBH->setText(number);
    Notice(tr("更新仪器编号成功!"));
}

// Asks the worker to finish before letting it continue, so a released worker already finds the
// request. False means it was still running after EXIT_WAIT_MS; the dialog then stays open and the
// next Request restarts the worker.
bool CDlgSetID::EndWorker()
{
    m_pWorker->Finish();
    m_pWorker->Continue();
    return ZevWaitThread(m_pWorker, EXIT_WAIT_MS);
}

void CDlgSetID::on_btnOK_clicked()
{
    // The busy test comes first, so EndWorker is not reached and a request under way is not cut
    // off.
    if (IsBusy() || !EndWorker()) {
        Notice(tr("操作正在进行中，无法退出!"));
        return;
    }
    // The worker has ended here, so nothing of its own can change the routing afterwards. Clearing
    // m_bRouted keeps the destructor from restoring it a second time.
    SetInistType(1);
    m_bRouted = false;
    accept();
}

void CDlgSetID::reject()
{
    on_btnOK_clicked();
}

bool CDlgSetID::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn)
        return CModalDialog::eventFilter(watched, event);
    if (watched == ui->edNewHost || watched == ui->edNewData) {
        QLineEdit* field = static_cast<QLineEdit*>(watched);
        // Focus moves away before the pad opens. Otherwise the field would get focus back when the
        // pad closes, and that would open the pad again.
        ui->btnOK->setFocus();
        CDlgKeyNum pad(field == ui->edNewHost ? tr("主机ID") : tr("数控盒ID"), field->text(),
                       field->mapToGlobal(QPoint(0, 0)), 0, 0);
        pad.SetLimit(false, 0);
        if (pad.exec() == QDialog::Accepted)
            field->setText(QString::number(pad.m_fValue, 'f', 0));
        // True swallows the focus event, so the field itself does not process it.
        return true;
    }
    if (watched == ui->edYQBH) {
        ui->btnOK->setFocus();
        CDlgKeyChar pad(ui->edYQBH->text(), tr("仪器编号"), YQBH_MAX_LEN);
        if (pad.exec() == QDialog::Accepted)
            ui->edYQBH->setText(pad.m_strText);
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}
