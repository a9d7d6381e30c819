/*
 * Steers a pre-loading run through m_nStep, from idle to loading, then holding with possible
 * top-ups, then done. The OK key starts the run and later pauses or resumes it, while the steps
 * after loading are driven by the load values that the thread sends to OnCurHeZai. UpdateView must
 * follow a change of step or pause so that the keys and the status text match. Both ways out after
 * a start pass through FinishThread, which waits for the thread's loop before the dialog closes.
 */
#include "CDlgYuYa.h"
#include "ui_CDlgYuYa.h"

#include "CClock.h"
#include "CDlgKeyNum.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CZEVExp.h"
#include "YuYaThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMutexLocker>

namespace {

// Gives null for a slot number outside 0 to 2 as well as for an empty slot, so callers need a
// single test.
CZEVExp* TestOf(int slot)
{
    return (slot >= 0 && slot < 3) ? pZEVExp[slot] : nullptr;
}

} // namespace

CDlgYuYa::CDlgYuYa(int test, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_nStep(STEP_IDLE), m_nExitStep(0),
      m_nTest(test), m_fHeZaiScale(1.0f), m_bBuZaiPause(false), ui(new Ui::CDlgYuYa), m_bStarted(false)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}").arg(3 * gCtrlInfo.m_nLayout1));

    CZEVExp* exp = TestOf(test);
    const bool kPa = exp && exp->m_SetData.m_bKPa;
    // The scale converts between the display unit and the stored load. With an area of 0.5, an
    // entry of 100 kPa is stored as 50 and divided by 0.5 again for display. An area near zero
    // counts as 1, which keeps the divisions valid.
    if (kPa)
        m_fHeZaiScale = exp->m_SetInit.m_fArea > 0.000001f ? exp->m_SetInit.m_fArea : 1.0f;
    if (kPa) {
        ui->lbKongZai->setText(tr("预压荷载(kPa)："));
        ui->lbHeZai->setText(tr("当前荷载(kPa)："));
    } else {
        ui->lbKongZai->setText(tr("预压荷载(kN)："));
        ui->lbHeZai->setText(tr("当前荷载(kN)："));
    }

    ui->btnOK->setFont(gCtrlInfo.m_font3);
    ui->btnCancel->setFont(gCtrlInfo.m_font3);
    ui->edKongZai->installEventFilter(this);
    ui->edTime->installEventFilter(this);

    if (exp) {
        ui->edKongZai->setText(QString::number(exp->m_fYuYaLoad / m_fHeZaiScale, 'f', 0));
        ui->edTime->setText(QString::number(exp->m_nYuYaTime));
    }

    // The thread object is shared through a global pointer, so an existing one is reused, but the
    // destructor deletes it in either case.
    if (!m_pYuYaThread)
        m_pYuYaThread = new YuYaThread(nullptr);
    connect(m_pYuYaThread, &YuYaThread::SetCurHeZai, this, &CDlgYuYa::OnCurHeZai);
    connect(m_pYuYaThread, &YuYaThread::UpdateDataToView, this, &CDlgYuYa::UpdateDataToView1);

    for (int k = 0; k < 8; ++k) {
        m_pLbHead[k] = findChild<QLabel*>(QStringLiteral("edDis%1").arg(k + 1));
        m_pLbReal[k] = findChild<QLabel*>(QStringLiteral("edRealDis%1").arg(k + 1));
        m_pLbInit[k] = findChild<QLabel*>(QStringLiteral("edInitDis%1").arg(k + 1));
        m_pLbChange[k] = findChild<QLabel*>(QStringLiteral("edChange%1").arg(k + 1));
        // The form has eight rows. SENSORNUM is tested before m_bUsed is indexed, and rows beyond
        // it or of unused gauges are hidden.
        const bool inRange = k < SENSORNUM;
        const bool used = inRange && exp && exp->m_SetSensor.m_bUsed[k];
        for (QLabel* l : {m_pLbHead[k], m_pLbReal[k], m_pLbInit[k], m_pLbChange[k]})
            l->setVisible(used);
        if (used) {
            m_pLbReal[k]->setText(QStringLiteral("--"));
            m_pLbInit[k]->setText(QStringLiteral("--"));
            m_pLbChange[k]->setText(QStringLiteral("--"));
        }
    }

    ui->lbCurHeZai->setText(tr("预压未开始"));
    ui->lbCurTime->setText(tr("预压未开始"));
}

CDlgYuYa::~CDlgYuYa()
{
    if (m_pYuYaThread) {
        // Disconnecting first keeps signals from reaching a dialog that is half destroyed while
        // the thread is being deleted.
        disconnect(m_pYuYaThread, nullptr, this, nullptr);
        delete m_pYuYaThread;
        m_pYuYaThread = nullptr;
    }
    delete ui;
}

QString CDlgYuYa::ModalText() const
{
    return windowTitle();
}

bool CDlgYuYa::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    // A field that gains focus opens the number pad instead of a cursor. The focus is moved to the
    // dialog first, so that the next tap on the field counts as a new FocusIn. Once a run has
    // started the event is still swallowed, which makes both fields read-only.
    if (edit && (edit == ui->edKongZai || edit == ui->edTime) && event->type() == QEvent::FocusIn) {
        setFocus(Qt::OtherFocusReason);
        if (m_nStep == STEP_IDLE) {
            const bool load = edit == ui->edKongZai;
            const float max = load ? 999999.0f : 999.0f;
            CDlgKeyNum pad(load ? tr("预压荷载") : tr("预压时间"), edit->text(),
                           edit->mapToGlobal(QPoint(0, 0)), 1, max);
            pad.SetMinMaxValue(1, max);
            pad.SetLimit(false, 0);
            if (pad.exec() == 1)
                edit->setText(QString::number(pad.m_fValue, 'f', 0));
        }
        return true;
    }
    return CModalDialog::eventFilter(watched, event);
}

bool CDlgYuYa::Ask(const QString& text)
{
    CDlgMsgQuestion question(m_nTest, text, false);
    return question.exec() == 1;
}

void CDlgYuYa::on_btnOK_clicked()
{
    CZEVExp* exp = TestOf(m_nTest);
    if (!exp || !m_pYuYaThread)
        return;
    switch (m_nStep) {
    case STEP_IDLE: {
        bool ok = false;
        // Both entries are parsed and checked before anything is stored or started, so a refused
        // value leaves the test and the step unchanged.
        const double load = ui->edKongZai->text().trimmed().toDouble(&ok);
        if (!ok || load < 1) {
            CDlgMsgBox notice(tr("请设置预压荷载值！"), m_nTest, 0);
            notice.exec();
            return;
        }
        const double minutes = ui->edTime->text().trimmed().toDouble(&ok);
        if (!ok || minutes < 1) {
            CDlgMsgBox notice(tr("请设置预压时间！"), m_nTest, 0);
            notice.exec();
            return;
        }
        // The load is stored in the unscaled unit, and the time loses any fraction of a minute.
        exp->m_fYuYaLoad = float(load * m_fHeZaiScale);
        exp->m_nYuYaTime = int(minutes);
        m_nStep = STEP_LOADING;
        ui->lbCurHeZai->setText(QStringLiteral("--"));
        // The thread works on the shown test: it is ours for the moment it
        // takes it, whichever test the window shows now.
        const int shown = gCtrlInfo.m_iCurExp;
        gCtrlInfo.m_iCurExp = m_nTest;
        m_pYuYaThread->Start();
        gCtrlInfo.m_iCurExp = shown;
        m_bStarted = true;
        UpdateView();
        break;
    }
    case STEP_LOADING:
        // Pausing has to be confirmed, resuming does not. In this step the thread's own m_bPause
        // tells which of the two the key means.
        if (m_pYuYaThread->m_bPause) {
            m_pYuYaThread->Continue();
            UpdateView();
        } else if (Ask(tr("确定要暂停加压么？"))) {
            m_pYuYaThread->Pause();
            UpdateView();
        }
        break;
    case STEP_TOPUP:
        // Top-up keeps its pause in m_bBuZaiPause, which OnCurHeZai clears whenever a top-up
        // begins or ends.
        if (m_bBuZaiPause) {
            m_bBuZaiPause = false;
            m_pYuYaThread->Continue();
            UpdateView();
        } else if (Ask(tr("确定要暂停补压么？"))) {
            m_bBuZaiPause = true;
            m_pYuYaThread->Pause();
            UpdateView();
        }
        break;
    default:
        break;
    }
}

void CDlgYuYa::on_btnCancel_clicked()
{
    // After a completed hold the key just closes with success and asks nothing.
    if (m_nStep == STEP_DONE) {
        accept();
        return;
    }
    QString text;
    // The exit phase is noted before the question is asked. Holding and topping up both count as
    // 2.
    if (m_nStep == STEP_IDLE) {
        text = tr("确定要退出预压么？");
        m_nExitStep = 0;
    } else if (m_nStep == STEP_LOADING) {
        text = tr("正在加载中，确定要退出么？");
        m_nExitStep = 1;
    } else {
        text = tr("正在维荷中，确定要退出么？");
        m_nExitStep = 2;
    }
    if (!Ask(text))
        return;
    CZEVExp* exp = TestOf(m_nTest);
    if (m_pYuYaThread)
        m_pYuYaThread->Finish();
    if (exp)
        exp->fnZuhe(5, false);
    FinishThread();
    // The base class is called directly, because this dialog's reject comes back to this slot.
    CModalDialog::reject();
}

void CDlgYuYa::reject()
{
    on_btnCancel_clicked();
}

void CDlgYuYa::FinishThread()
{
    // Without a start there is no loop whose end could be awaited, so the wait is skipped. During
    // the wait events are still processed, which keeps the window alive but also means that slots
    // of this dialog can run before the function returns.
    if (!m_pYuYaThread)
        return;
    m_pYuYaThread->Finish();
    if (!m_bStarted)
        return;
    while (!m_pYuYaThread->m_bEnd) {
        QCoreApplication::processEvents();
        ZevSleep(20);
    }
    ZevWaitThread(m_pYuYaThread);
}

// The value is either a load or a signal. About -1 while holding means that a top-up begins, and
// about -2 while topping up means that it has ended; the narrow ranges allow for float rounding.
// The same values in another step fall through as loads, and anything negative is shown as 0.
void CDlgYuYa::OnCurHeZai(float value)
{
    if (m_nStep == STEP_DONE)
        return;
    if (m_nStep == STEP_HOLDING && value > -1.1f && value < -0.9f) {
        m_nStep = STEP_TOPUP;
        m_bBuZaiPause = false;
        UpdateView();
        return;
    }
    if (m_nStep == STEP_TOPUP && value > -2.1f && value < -1.9f) {
        m_nStep = STEP_HOLDING;
        m_bBuZaiPause = false;
        UpdateView();
        return;
    }
    CZEVExp* exp = TestOf(m_nTest);
    if (!exp)
        return;
    ui->lbCurHeZai->setText(value < 0 ? QStringLiteral("0") : QString::number(value / m_fHeZaiScale, 'f', 0));
    // Both sides are compared in the display unit. The holding clock starts when the load is
    // reached, not when the run was started, and the time left is worked out in this same call.
    if (m_nStep == STEP_LOADING && value / m_fHeZaiScale >= exp->m_fYuYaLoad / m_fHeZaiScale + 0.00001f) {
        m_nStep = STEP_HOLDING;
        UpdateView();
        exp->m_tmYuYaStart = ZevNow();
    }
    if (m_nStep != STEP_HOLDING)
        return;
    int held = 0;
    CompareTime(exp->m_tmYuYaStart, ZevNow(), held);
    // Counted in seconds; m_nYuYaBuZaiTime is added, so it lengthens the hold. With 30 minutes,
    // 120 added and 600 held, 1800 + 120 - 600 leaves 1320, shown as 22.0.
    const int left = exp->m_nYuYaTime * 60 + exp->m_nYuYaBuZaiTime - held;
    if (left < 1) {
        // The step is set and the signal disconnected before FinishThread, because its event loop
        // could otherwise deliver another reading and finish the run a second time.
        m_nStep = STEP_DONE;
        ui->lbCurTime->setText(tr("已完成"));
        disconnect(m_pYuYaThread, &YuYaThread::SetCurHeZai, this, &CDlgYuYa::OnCurHeZai);
        FinishThread();
        accept();
        return;
    }
    ui->lbCurTime->setText(QString::number(left / 60.0, 'f', 1));
}

void CDlgYuYa::UpdateDataToView1(int id, bool)
{
    CZEVExp* exp = TestOf(id);
    if (!exp)
        return;
    // The first and last readings are copied under the lock, so the labels are filled without
    // holding up whoever adds data.
    Data_Struct first;
    Data_Struct last;
    {
        QMutexLocker lock(&exp->m_DataMutex);
        const QVector<Data_Struct>& data = exp->m_Data.m_vecData;
        if (data.isEmpty())
            return;
        first = data.first();
        last = data.last();
    }
    const int channels = qMin(SENSORNUM, 8);
    for (int k = 0; k < channels; ++k) {
        if (!exp->m_SetSensor.m_bUsed[k])
            continue;
        m_pLbReal[k]->setText(QString::number(last.fWeiYi[k], 'f', 2));
        m_pLbInit[k]->setText(QString::number(first.fWeiYi[k], 'f', 2));
        // Both readings are brought to whole hundredths before subtracting, so that the change
        // agrees with the two figures shown. For 12.346 and 10.001 this gives 1235 and 1000, a
        // change of 2.35; with m_bFangXiang set the sign turns and it reads -2.35.
        const int L = int((last.fWeiYi[k] + 0.0052) * 100);
        const int F = int((first.fWeiYi[k] + 0.0052) * 100);
        const int change = exp->m_SetSensor.m_bFangXiang[k] ? F - L : L - F;
        m_pLbChange[k]->setText(QString::number(change / 100.0, 'f', 2));
    }
}

void CDlgYuYa::UpdateView()
{
    switch (m_nStep) {
    case STEP_LOADING:
        ui->lbCurTime->setFocus();
        ui->btnOK->setEnabled(true);
        ui->btnCancel->setEnabled(true);
        if (m_pYuYaThread && m_pYuYaThread->m_bPause) {
            ui->lbCurTime->setText(tr("已暂停加压"));
            ui->btnOK->setText(tr("继续加压"));
        } else {
            ui->lbCurTime->setText(tr("正在加压中……"));
            ui->btnOK->setText(tr("暂停加压"));
        }
        break;
    // No pause is offered while the load is held, and the time label is left to the countdown in
    // OnCurHeZai.
    case STEP_HOLDING:
        ui->lbCurTime->setFocus();
        ui->btnOK->setEnabled(false);
        ui->btnCancel->setEnabled(true);
        break;
    case STEP_TOPUP:
        ui->btnOK->setEnabled(true);
        if (m_bBuZaiPause) {
            ui->lbCurTime->setText(tr("已暂停补压"));
            ui->btnOK->setText(tr("继续补压"));
        } else {
            ui->lbCurTime->setText(tr("正在补压中……"));
            ui->btnOK->setText(tr("暂停补压"));
        }
        break;
    // The idle texts come from the constructor and the final one from OnCurHeZai, so neither step
    // needs anything here.
    default:
        break;
    }
}
