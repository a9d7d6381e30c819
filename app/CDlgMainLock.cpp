// The clock button (sets the system and hardware clock) and the screen lock.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CClock.h"
#include "CCommandRunner.h"
#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CPasswordSetting.h"
#include "TimeDateDlg.h"

#include <QCursor>

namespace {

// The screen-lock password, typed masked on the character keypad; false
// when cancelled or wrong. A wrong entry may be retried at once: a pause here
// would stop the window's tick, readings and warnings with it.
bool AskLockPassword(bool& cancelled)
{
    CDlgKeyChar pad(QString(), CDlgMain::tr("密码"), 15);
    pad.SetPasswordMode(true);
    cancelled = pad.exec() != 1;
    if (cancelled)
        return false;
    if (CPasswordSetting(QLatin1String(CPasswordSetting::SCREEN_LOCK)).Matches(pad.m_strText))
        return true;
    return false;
}

} // namespace

bool CDlgMain::SetClock(const QDateTime& t)
{
    // The dates the editor offers; anything else never reaches a command.
    if (!t.isValid() || t.date() < QDate(2000, 1, 1) || t.date() > QDate(2100, 12, 31))
        return false;
    CCommandRunner* runner = CCommandRunner::Get();
    runner->Run(QStringLiteral("date"), {QStringLiteral("-s"), t.toString(QStringLiteral("MMddhhmmyyyy"))});
    // The first form sets no seconds.
    runner->Run(QStringLiteral("date"), {QStringLiteral("-s"), QString::number(t.time().hour()) +
                                                                   t.toString(QStringLiteral(":m:s"))});
    runner->Run(QStringLiteral("hwclock"), {QStringLiteral("--systohc")});
    return true;
}

void CDlgMain::on_btnTime_clicked()
{
    m_bBtnHeld = false;
    m_iHeldTicks = 0;
    if (!gbDebug && !gbAllowSet)
        return;

    {
        TimeDateDlg editor(nullptr, 0);
        if (editor.exec() == 1)
            SetClock(editor.getDateTime());
    }

    const QString year = ZevNow().toString(QStringLiteral("yyyy"));
    if (year == tr("2000") || year < tr("2013"))
        ui->btnTime->setStyleSheet(tr("color:red"));
    else
        ui->btnTime->setStyleSheet(tr("color:black"));
}

void CDlgMain::on_btnLock_clicked()
{
    m_bBtnHeld = false;
    m_iHeldTicks = 0;
    bool cancelled = false;

    // One path both ways: unlocking and locking differ only in their texts
    // and in what follows a locking.
    const bool unlocking = gbLock;
    CDlgMsgQuestion question(gCtrlInfo.m_iCurExp,
                             unlocking ? tr("确定要解锁屏幕吗？") : tr("确定要锁定屏幕吗？"), false);
    if (question.exec() != 1)
        return;
    const bool right = AskLockPassword(cancelled);
    if (cancelled)
        return;
    if (!right) {
        CDlgMsgBox notice(unlocking ? tr("解锁失败，密码输入不正确！") : tr("锁定失败，密码输入不正确！"), 0,
                          0);
        notice.exec();
        return;
    }
    gbLock = !unlocking;
    ui->btnLock->setText(unlocking ? tr("锁\n定") : tr("解\n锁"));
    // After an unlocking the backlight comes back through the tick when the
    // pointer moves.
    SetBtnStates();
    if (unlocking)
        return;
    m_iIdleTicks = 0;
    const QPoint at = QCursor::pos();
    m_iCursorX = at.x();
    m_iCursorY = at.y();
    SetLock(true);
}
