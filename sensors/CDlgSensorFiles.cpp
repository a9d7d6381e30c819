/*
 * Pages through the matching files of a folder and acts on the one pressed. reLayOut reads the
 * folder and counts the pages, changePage puts one page on the buttons, and a press travels
 * through eventFilter to PressFile. Depending on m_nMode, the press closes the dialog with
 * m_nAction and m_strPath set, or opens CDlgSensorOpt and then imports, copies or deletes here.
 * Imports land in the public per-channel arrays, which the opener can fill before exec() and read
 * back afterwards.
 */
#include "CDlgSensorFiles.h"
#include "CScreenSize.h"
#include "ui_CDlgSensorFiles.h"

#include "CAtomicWrite.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSensorChoose.h"
#include "CDlgSensorOpt.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CSensorRules.h"
#include "CUsbStick.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>

CDlgSensorFiles::CDlgSensorFiles(int mode, QString dir, QString title, QString ext, QWidget* parent)
    : CModalDialog(parent), m_nAction(0), m_strExt(ext), m_fFileStep(2.5f), m_fStep(2.5f), m_nMode(mode),
      m_nPageBtnNum(CSensorRules::FILES_PER_PAGE), m_nPageNum(0), m_nCurPage(1), m_strDir(dir),
      ui(new Ui::CDlgSensorFiles)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font3);
    setWindowState(windowState() | Qt::WindowFullScreen);
    CScreenSize::Fit(this, true);
    ui->gbTitle->setTitle(title);
    // The array order is the page order: index i holds the i-th file of the page, which PressFile
    // and changePage rely on.
    QPushButton* buttons[15] = {ui->BtnFile,    ui->BtnFile_2,  ui->BtnFile_3,  ui->BtnFile_4,
                                ui->BtnFile_5,  ui->BtnFile_6,  ui->BtnFile_7,  ui->BtnFile_8,
                                ui->BtnFile_9,  ui->BtnFile_10, ui->BtnFile_11, ui->BtnFile_12,
                                ui->BtnFile_13, ui->BtnFile_14, ui->BtnFile_15};
    for (int i = 0; i < 15; ++i) {
        m_pBtn[i] = buttons[i];
        m_pBtn[i]->installEventFilter(this);
        m_pBtn[i]->setFont(gCtrlInfo.m_font2);
    }
    for (QPushButton* button : {ui->BtnPre, ui->BtnNext, ui->BtnExportAll, ui->BtnDelAll, ui->BtnQuit})
        button->setFont(gCtrlInfo.m_font3);
    // Needs m_pBtn filled and m_strDir and m_strExt set, as it lists the folder and writes to the
    // buttons.
    reLayOut();
    // In mode 1 the listed folder is the stick, so the bulk copy runs towards the instrument and
    // is worded as an import.
    if (mode == 1)
        ui->BtnExportAll->setText(tr("导入所有文件"));
    // Mode 3 only picks a file, so the bulk actions are taken away.
    if (mode == 3) {
        ui->BtnDelAll->hide();
        ui->BtnExportAll->hide();
    }
}

CDlgSensorFiles::~CDlgSensorFiles()
{
    delete ui;
}

QString CDlgSensorFiles::LocalStore() const
{
    return gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strSensorFolder;
}

// Lists the folder again and must follow each change to its files. Everything is blanked and
// disabled first, so an empty folder stays at "0/0" with no active button. The current page is
// fitted to the new page count, so deleting files does not leave the view on a page that is gone.
void CDlgSensorFiles::reLayOut()
{
    for (QPushButton* button : m_pBtn) {
        button->setText(QString());
        button->setEnabled(false);
    }
    ui->lbPageShow->setText("0/0");
    for (QPushButton* button : {ui->BtnPre, ui->BtnNext, ui->BtnExportAll, ui->BtnDelAll})
        button->setEnabled(false);
    m_strFiles = CSensorRules::ListFiles(m_strDir, m_strExt);
    m_nPageNum = CSensorRules::PageCount(m_strFiles.size());
    if (m_nCurPage > 0) {
        m_nCurPage = CSensorRules::ClampPage(m_nCurPage, m_nPageNum);
        if (m_nCurPage >= 1)
            changePage(m_nCurPage);
    }
}

// Shows one page and makes it current. A page above the count is ignored and m_nCurPage stays as
// it was; callers pass pages from 1 up.
void CDlgSensorFiles::changePage(int page)
{
    if (m_strFiles.isEmpty()) {
        for (QPushButton* button : m_pBtn) {
            button->setText(QString());
            button->setEnabled(false);
        }
        ui->lbPageShow->setText("0/0");
        for (QPushButton* button : {ui->BtnPre, ui->BtnNext, ui->BtnExportAll, ui->BtnDelAll})
            button->setEnabled(false);
        return;
    }
    if (page > m_nPageNum)
        return;
    m_nCurPage = page;
    const QStringList files = CSensorRules::Page(m_strFiles, page);
    // Positions past the end of the page are cleared, so no name of the previous page remains:
    // with 3 files on the last page, buttons 0-2 are filled and 3-14 are blank and disabled.
    for (int i = 0; i < 15; ++i) {
        const bool used = i < files.size();
        m_pBtn[i]->setText(used ? CSensorRules::ShownName(files.at(i), m_strExt) : QString());
        m_pBtn[i]->setEnabled(used);
    }
    ui->lbPageShow->setText(QString("%1/%2").arg(page).arg(m_nPageNum));
    ui->BtnNext->setEnabled(page < m_nPageNum);
    ui->BtnPre->setEnabled(page > 1);
    ui->BtnExportAll->setEnabled(true);
    ui->BtnDelAll->setEnabled(true);
}

void CDlgSensorFiles::on_BtnNext_clicked()
{
    if (m_nCurPage < m_nPageNum)
        changePage(m_nCurPage + 1);
}

void CDlgSensorFiles::on_BtnPre_clicked()
{
    if (m_nCurPage > 1)
        changePage(m_nCurPage - 1);
}

// Acts on the mouse press rather than on a click, and consumes it, so the button itself does not
// see the press. A disabled button stands for no file and its press goes on to the base class.
bool CDlgSensorFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 15; ++i) {
            if (watched == m_pBtn[i] && m_pBtn[i]->isEnabled()) {
                PressFile(i);
                return true;
            }
        }
    }
    return CModalDialog::eventFilter(watched, event);
}

// Looks the name up in the same page slice that changePage showed, so position and button agree as
// long as m_strFiles is unchanged. A position outside the page gives an empty string, which
// PressFile takes as nothing to do.
QString CDlgSensorFiles::ListedName(int position) const
{
    const QStringList files = CSensorRules::Page(m_strFiles, m_nCurPage);
    return position >= 0 && position < files.size() ? files.at(position) : QString();
}

void CDlgSensorFiles::PressFile(int position)
{
    // The shown name is only for display: the file is always reached by its
    // listed name, so "A.SEN" is found on a case-sensitive disk.
    const QString fileName = ListedName(position);
    if (fileName.isEmpty())
        return;
    const QString shown = m_pBtn[position]->text();
    // Set before the option sheet opens, so path and name describe the last pressed file even when
    // the sheet is cancelled. An opener should therefore go by Accepted and m_nAction.
    m_strPath = m_strDir + "/" + fileName;
    m_strName = shown.trimmed();
    if (m_nMode == 3) {
        m_nAction = 1;
        accept();
        return;
    }
    CDlgSensorOpt sheet(m_nMode, shown, m_strPath, QString());
    if (sheet.exec() != QDialog::Accepted || sheet.m_nResult < 0)
        return;
    // The same result means different work per mode. Result 1 hands the file to the opener in mode
    // 2 and imports it into a channel otherwise. Result 2 hands it over in mode 2, exports to the
    // stick in mode 0 and copies to the local store in mode 1. Result 3 deletes in each of them.
    switch (sheet.m_nResult) {
    case 1:
        if (m_nMode == 2) {
            m_nAction = 1;
            accept();
        } else {
            ImportToChannel(m_strPath, m_strName);
        }
        break;
    case 2:
        if (m_nMode == 2) {
            m_nAction = 2;
            accept();
        } else if (m_nMode == 0) {
            ExportOne(fileName, shown);
        } else {
            CopyToLocal(fileName, shown);
        }
        break;
    case 3:
        DeleteOne(m_strPath);
        break;
    default:
        break;
    }
}

void CDlgSensorFiles::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

bool CDlgSensorFiles::AskOverwrite(const QString& shown)
{
    CDlgMsgQuestion question(0, tr("%1 传感器文件已存在，确定要重新导出吗？").arg(shown), true);
    return question.exec() == QDialog::Accepted;
}

// Reads a sensor file into one channel's lists. The file and its step are checked before a channel
// is asked for, and the lists are written last, so a bad file or a cancelled choice leaves all
// channels as they were.
void CDlgSensorFiles::ImportToChannel(const QString& path, const QString& name)
{
    SPointList file;
    float step = 2.5f;
    int direction = 1;
    if (gCtrlInfo.OpenSensorFile(path, file.weiYi, file.pinLv, step, direction) != 1 ||
        file.pinLv.isEmpty()) {
        Notice(tr("读取传感器参数失败！"));
        return;
    }
    if (!CSensorRules::StepUsable(step)) {
        Notice(tr("导入失败，该传感器文件步径不为2.5mm的倍数！"));
        return;
    }
    // Kept from here on even if the channel choice below is cancelled.
    m_fFileStep = step;
    const SPointList normal = CSensorRules::NormaliseImport(file, step);
    CDlgSensorChoose chooser(CDlgSensorChoose::MODE_IMPORT);
    if (chooser.exec() != QDialog::Accepted || chooser.m_nChannel < 1 || chooser.m_nChannel > 16)
        return;
    // Channels are numbered from 1 and the arrays from 0: table 3 is written to index 2.
    const int c = chooser.m_nChannel - 1;
    // The points are brought from the file's step to m_fStep, the step the opener works with.
    // Without this, entry r would not belong to displacement r times the opener's step.
    const SPointList converted = CSensorRules::ConvertStep(normal, step, m_fStep);
    m_vecWeiYi[c] = converted.weiYi;
    m_vecPinLv[c] = converted.pinLv;
    m_strSensorName[c] = name;
    Notice(tr("已成功导入数据到表%1!").arg(chooser.m_nChannel));
}

// A refusal to overwrite is reported apart from a failure, so callers can treat it as the user's
// choice. The existing file is removed only after a yes.
int CDlgSensorFiles::CopyAsking(const QString& fileName, const QString& shown, const QString& folder)
{
    const QString target = folder + "/" + fileName;
    if (QFile::exists(target)) {
        if (!AskOverwrite(shown))
            return COPY_DECLINED;
        QFile::remove(target);
    }
    return CUsbStick::CopyInto(m_strDir + "/" + fileName, folder) ? COPY_DONE : COPY_FAILED;
}

// On false the user has already been told why, so callers just return. The stick object belongs to
// the caller, who has to release it after the copying.
bool CDlgSensorFiles::MountForExport(CUsbStick& stick)
{
    if (!stick.IsPresent()) {
        Notice(tr("导出数据失败, 找不到设备!"));
        return false;
    }
    if (!stick.MountVerified()) {
        Notice(tr("导出数据失败, U盘无法挂载!"));
        return false;
    }
    return true;
}

void CDlgSensorFiles::ExportOne(const QString& fileName, const QString& shown)
{
    CUsbStick stick;
    if (!MountForExport(stick))
        return;
    const int copied = CopyAsking(fileName, shown, stick.MountPoint());
    // Nothing was copied, so there is no completion message; the stick is still unmounted, and
    // only a failure of that is told.
    if (copied == COPY_DECLINED) {
        if (!stick.Unmount())
            Notice(tr("U盘未能安全移除!"));
        return;
    }
    // Released before the message, since success is claimed only when both the copy and the
    // release went well.
    const bool released = stick.Release();
    Notice(copied == COPY_DONE && released ? tr("导出完成!") : tr("导出失败!"));
}

// Copies from m_strDir, which in this mode is the stick's folder mounted by the opener. It only
// checks that the stick is present and neither mounts nor unmounts it, because the browser goes on
// listing that folder.
void CDlgSensorFiles::CopyToLocal(const QString& fileName, const QString& shown)
{
    CUsbStick stick;
    if (!stick.IsPresent()) {
        Notice(tr("导入数据失败, 找不到设备!"));
        return;
    }
    CAtomicWrite::MakeDir(LocalStore());
    const int copied = CopyAsking(fileName, shown, LocalStore());
    if (copied != COPY_DECLINED)
        Notice(copied == COPY_DONE ? tr("导入完成!") : tr("导入失败!"));
}

void CDlgSensorFiles::DeleteOne(const QString& path)
{
    CDlgMsgQuestion question(0, tr("确定要删除吗?"), false);
    if (question.exec() != QDialog::Accepted)
        return;
    const bool removed = QFile::remove(path);
    // Refreshed before the notice, so the page behind the message already shows the new state,
    // also when the removal failed.
    reLayOut();
    Notice(removed ? tr("删除文件成功!") : tr("删除文件失败!"));
}

// Copies the whole list, not only the shown page. Declined files do not count as failures.
void CDlgSensorFiles::on_BtnExportAll_clicked()
{
    const QStringList files = m_strFiles;
    bool ok = true;
    if (m_nMode == 1) {
        CAtomicWrite::MakeDir(LocalStore());
        // The copy stands left of &&, so the remaining files are still tried after one has failed.
        // Cutting four characters drops a dot and a three-letter extension for the question:
        // "A.SEN" is asked about as "A".
        for (const QString& name : files)
            ok = CopyAsking(name, name.left(name.size() - 4), LocalStore()) != COPY_FAILED && ok;
        Notice(ok ? tr("导入完成!") : tr("导入失败!"));
        return;
    }
    CUsbStick stick;
    if (!MountForExport(stick))
        return;
    for (const QString& name : files)
        ok = CopyAsking(name, name.left(name.size() - 4), stick.MountPoint()) != COPY_FAILED && ok;
    // Release comes first in the expression so that it runs even when a copy failed.
    ok = stick.Release() && ok;
    Notice(ok ? tr("导出完成!") : tr("导出失败!"));
}

void CDlgSensorFiles::on_BtnDelAll_clicked()
{
    CDlgMsgQuestion question(0, tr("确定要删除所有文件?"), false);
    if (question.exec() != QDialog::Accepted)
        return;
    bool ok = true;
    // As with the copies, the removal stands left of && and every listed file is tried.
    for (const QString& name : m_strFiles)
        ok = QFile::remove(m_strDir + "/" + name) && ok;
    reLayOut();
    Notice(ok ? tr("删除成功!") : tr("删除失败!"));
}

void CDlgSensorFiles::on_BtnQuit_clicked()
{
    reject();
}

// Escape takes the same way out as the quit button, so the dialog ends with Rejected.
void CDlgSensorFiles::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        on_BtnQuit_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
