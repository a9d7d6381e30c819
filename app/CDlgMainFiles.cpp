// Loading a test file into the shown test: recovering an interrupted test
// so that it can continue (by hand or through the automatic chain), and
// opening a test for viewing. A file that cannot be read whole is replaced
// by its backup copy when that can.

#include "CDlgMain.h"
#include "ui_CDlgMain.h"

#include "CDlgExportFile.h"
#include "CDlgMainFlags.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CMainFileViewer.h"
#include "CZEVExp.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPushButton>

#include <cmath>

namespace {

enum
{
    FROM_FILE,
    FROM_BACKUP_SILENT, // the file was left unfinished ("BAD")
    FROM_BACKUP_TOLD
};

// The test file when it reads whole, else its backup copy when that does: a
// damaged file is never read over the test when a whole copy stands beside
// it, however much newer it is. With neither whole the reader's own answer
// stands, the backup's after an unfinished write.
int ReadWithBackup(CZEVExp* exp, const QString& path, int& from)
{
    from = FROM_FILE;
    const int file = CZEVExp::CheckFile(path, true);
    if (file == 0 && exp->OpenFile(path, true) == 0)
        return 0;
    if (CZEVExp::CheckFile(path, false) == 0 && exp->OpenFile(path, false) == 0) {
        from = file == -2 ? FROM_BACKUP_SILENT : FROM_BACKUP_TOLD;
        return 0;
    }
    int result = exp->OpenFile(path, true);
    if (result == -2)
        result = exp->OpenFile(path, false);
    return result;
}

QString BackupText(const QString& path)
{
    return CDlgMain::tr("试验文件不完整，已改用备份文件：\n%1")
        .arg(QFileInfo(CZEVExp::BackupPath(path)).fileName());
}

QString FailureText(int result)
{
    if (result == -2)
        return CDlgMain::tr("打开文件失败, 此文件已损坏!");
    if (result == -1)
        return CDlgMain::tr("打开文件失败!此文件可能已损坏或者是暂不支持的文件格式，请尝试用分析软件打开！");
    return CDlgMain::tr("打开文件失败！");
}

void Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

} // namespace

bool CDlgMain::WasUnloading(const QVector<Data_Struct>& readings)
{
    for (int k = readings.size() - 1; k > 0; --k) {
        const float later = readings[k].fKongZai;
        const float earlier = readings[k - 1].fKongZai;
        if (std::fabs(earlier - later) > 0.1f)
            return earlier > later;
    }
    return false;
}

int CDlgMain::RecoverFile(QString path)
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return 0;
    int from = FROM_FILE;
    const int result = ReadWithBackup(exp, path, from);
    if (result != 0) {
        Notice(FailureText(result));
        return 0;
    }
    CExpParaTmp& t = exp->m_ExpParaTmp;
    {
        QMutexLocker data(&exp->m_DataMutex);
        if (exp->m_Data.m_vecData.isEmpty())
            return 0;
        exp->m_Data.ExtractData(exp);
        // The loop enters the stage at the current level: the test goes on
        // at the level it stood at, not at the first one.
        t.m_fTarget = exp->m_Data.m_vecData.last().fKongZai;
        t.m_fCurJi = t.m_fTarget;
        t.m_bRun0 = WasUnloading(exp->m_Data.m_vecData);
        CDlgMainFlags::RecoveredReadings(t) = exp->m_Data.m_vecData.size();
        CDlgMainFlags::RecoveredLogRows(t) = exp->m_Data.m_vecLog.size();
    }
    // The file keeps the readings the settlements were counted from; the
    // continuing loop takes its bases from this copy, not from the box.
    for (int k = 0; k < CExpParaTmp::CHANNELS; ++k)
        t.m_fBaseBak[k] = exp->m_ExpPara.m_fRef[k];
    t.m_bRecoverBase = true;

    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 259, true);
    gCtrlInfo.SetCurBasicInfo(gCtrlInfo.m_iCurExp);
    UpdateShowType(gCtrlInfo.m_nShowType);
    ui->tabWidget1->setCurrentIndex(0);
    ui->tabWidget2->setCurrentIndex(qMin(2, ui->tabWidget2->count() - 1));
    exp->m_bRecover = true;
    exp->m_bRecoverFirst = true;
    exp->m_bGprsResumeUp = true;
    if (from != FROM_FILE) {
        exp->fnAddLog(0, tr("由备份文件恢复"), 0, 0);
        gCtrlInfo.SaveDebugInfo(QStringLiteral("recovered from the backup copy of ") + path,
                                exp->m_SetInit.m_strPile, true);
    }
    if (from == FROM_BACKUP_TOLD) {
        // After the caller's step: the automatic chain goes on (the test is
        // started) while the notice waits for the user.
        const QString text = BackupText(path);
        QMetaObject::invokeMethod(
            this, [text]() { Notice(text); }, Qt::QueuedConnection);
    }
    exp->fnAddLog(0, tr("恢复试验数据"), 0, 0);
    return 1;
}

void CDlgMain::on_btnResuseExp_clicked()
{
    CZEVExp* exp = ShownExp();
    if (!exp)
        return;
    exp->fnAddLog(0, tr("手动恢复试验!"), 0, 1);
    CMainFileViewer viewer(this);
    CDlgExportFile files(1);
    files.m_bSelectOnly = true;
    files.m_pDlgMain = &viewer;
    if (files.exec() != 1 || files.m_strSelectFile.isEmpty())
        return;
    RecoverFile(files.m_strSelectFile);
    ui->tbTableData->PageMoveToBottom();
    ui->tbTableDataTotal->PageMoveToBottom();
    ui->tbTableLog->PageMoveToBottom();
}

void CDlgMain::AutoRecoverFile(int slot)
{
    if (slot < 0 || slot >= 3 || slot >= gCtrlInfo.m_vecRecover.size())
        return;
    if (slot > 0)
        on_btnID_clicked();
    CZEVExp* exp = Exp(slot);
    if (!exp)
        return;
    exp->OpenINIFile(gCtrlInfo.m_vecRecover[slot].m_nIndex);
    if (Connect(slot, false, true) == 0)
        ConnectFaild(slot, false);
}

void CDlgMain::OpenFile(QString path)
{
    CZEVExp* exp = ShownExp();
    if (!path.isEmpty())
        m_strLastOpened = path;
    if (exp && !path.isEmpty()) {
        CThreadStates& states = exp->m_ThreadStates;
        states.SetState(CThreadStates::KIND_SENSE, 355, true);
        m_dlgProcess.SetText(tr("正在打开文件中，请稍候……"), true);
        if (!m_dlgProcess.m_bActive)
            m_dlgProcess.show();
        int from = FROM_FILE;
        const int result = ReadWithBackup(exp, path, from);
        if (result != 0) {
            states.SetState(CThreadStates::KIND_SENSE, 352, true);
            m_dlgProcess.Close();
            Notice(FailureText(result));
            if (result == -1) {
                // No partial file is shown.
                QMutexLocker data(&exp->m_DataMutex);
                exp->m_Data.m_vecData.clear();
            }
            return;
        }
        bool empty;
        {
            QMutexLocker data(&exp->m_DataMutex);
            empty = exp->m_Data.m_vecData.isEmpty();
        }
        if (empty) {
            states.SetState(CThreadStates::KIND_SENSE, 352, true);
            m_dlgProcess.Close();
            return;
        }
        // Viewed first, then rebuilt: a viewed file's stages last as the
        // record schedule lays them out.
        states.SetState(CThreadStates::KIND_EXP, 263, true);
        {
            QMutexLocker data(&exp->m_DataMutex);
            exp->m_Data.ExtractData(exp);
        }
        gCtrlInfo.SetCurBasicInfo(gCtrlInfo.m_iCurExp);
        gCtrlInfo.m_bAllowShown = false;
        UpdateShowType(gCtrlInfo.m_nShowType);
        ui->tabWidget1->setCurrentIndex(0);
        ui->tabWidget2->setCurrentIndex(qMin(2, ui->tabWidget2->count() - 1));
        states.SetState(CThreadStates::KIND_SENSE, 352, true);
        m_dlgProcess.Close();
        if (from == FROM_BACKUP_TOLD)
            Notice(BackupText(path));
        if (m_iMode != MODE_VIEWING)
            return;
        ui->lbInfo1->setText(tr("工程名称:%1").arg(exp->m_SetInit.m_strProject));
        ui->lbInfo2->setText(tr("桩号:%1").arg(exp->PileNumber()));
        ui->lbInfo3->setText(tr("测试日期:%1").arg(exp->m_SetInit.m_strDate));
        ui->lbInfo4->hide();
        ui->lbInfo5->hide();
    }
    if (m_iMode != MODE_VIEWING)
        return;
    layOut();
    ui->btnDetail->setChecked(true);
    if (ui->btnSLGT->isVisible())
        ui->btnSLGT->setChecked(true);
    else
        ui->btnSLGQ->setChecked(true);
}
