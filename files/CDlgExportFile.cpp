/*
 * Every view of the two lists is built by reLayOut, which sets the texts for m_nLevel, reads the
 * list afresh from CFileStore and lets changePage fill the keys. A press reaches PressEntry
 * through eventFilter, and the chooser's answer leads to OpenEntry, ExportEntry or DeleteEntry.
 * Whatever changes the level, the debug view or the files on disk must be followed by reLayOut, or
 * the keys name entries that are no longer there. CDlgProgress reads m_vecProject, m_vecFile and
 * m_strProject straight from this dialog, so they must stay as shown while an export runs.
 */
#include "CDlgExportFile.h"
#include "ui_CDlgExportFile.h"

#include "CDlgFileOpt.h"
#include "CDlgKeyChar.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgProgress.h"
#include "CDoc.h"
#include "CFileStore.h"
#include "CFileViewer.h"
#include "CGlobals.h"
#include "CPasswordSetting.h"
#include "CUsbStick.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {

// The numbers are not padded: 8:05:00 on 1 January 2020 reads 2020年1月1日 8:5:0.
QString TimeText(const QDateTime& t)
{
    return CDlgExportFile::tr("修改时间: %1年%2月%3日 %4:%5:%6")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour())
        .arg(t.time().minute())
        .arg(t.time().second());
}

} // namespace

CDlgExportFile::CDlgExportFile(int mode, QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nPageSize(CFileStore::PAGE_SIZE), m_nPageCount(0), m_nCurPage(1), m_nProjectPage(1),
      m_pDlgMain(nullptr), m_bSelectOnly(false), m_nLevel(0), m_nOpenResult(-1), m_nMode(mode),
      m_bDebugView(false), m_bSortName(false), m_bSortTime(true), m_bSortSize(false), m_bSortReverse(false),
      m_pTimer(new QTimer(this)), ui(new Ui::CDlgExportFile)
{
    ui->setupUi(this);
    setWindowState(windowState() | Qt::WindowFullScreen);
    // The order of this array is the order of the entries: entry k of a page stands on key k, and
    // eventFilter and PressEntry use the same index.
    QPushButton* keys[15] = {ui->BtnFile,    ui->BtnFile_2,  ui->BtnFile_3,  ui->BtnFile_4,  ui->BtnFile_5,
                             ui->BtnFile_6,  ui->BtnFile_7,  ui->BtnFile_8,  ui->BtnFile_9,  ui->BtnFile_10,
                             ui->BtnFile_11, ui->BtnFile_12, ui->BtnFile_13, ui->BtnFile_14, ui->BtnFile_15};
    for (int i = 0; i < 15; ++i) {
        m_pBtnFile[i] = keys[i];
        // The entry keys answer through the event filter, not through clicked slots.
        m_pBtnFile[i]->installEventFilter(this);
    }
    for (QWidget* w : {static_cast<QWidget*>(ui->BtnByTime_2), static_cast<QWidget*>(ui->BtnByTime),
                       static_cast<QWidget*>(ui->BtnBySize), static_cast<QWidget*>(ui->BtnByReserve),
                       static_cast<QWidget*>(ui->groupBox_3)})
        w->hide();
    setFont(gCtrlInfo.m_font1);
    for (QPushButton* key : m_pBtnFile)
        key->setFont(gCtrlInfo.m_font2);
    for (QPushButton* key :
         {ui->BtnPre, ui->BtnNext, ui->BtnReturn, ui->BtnExportAll, ui->BtnDelAll, ui->BtnQuit})
        key->setFont(gCtrlInfo.m_font3);
    if (mode == 1)
        ui->BtnQuit->setText(tr("退出"));
    connect(m_pTimer, &QTimer::timeout, this, &CDlgExportFile::UpdateTime);
    // Comes last: it needs the widgets, the key array and the start values of level and page.
    reLayOut();
}

CDlgExportFile::~CDlgExportFile()
{
    m_vecFile.clear();
    m_vecProject.clear();
    // The Ui object is a plain struct without a parent, so it must be deleted here; the widgets go
    // with the dialog.
    delete ui;
}

QString CDlgExportFile::ModalText() const
{
    return ui->gbTitle->title();
}

// Return and Quit are left alone, so an empty list can still be left.
void CDlgExportFile::ClearPage()
{
    for (QPushButton* key : m_pBtnFile) {
        key->setText(QString());
        key->setEnabled(false);
    }
    ui->lbPageShow->setText(QStringLiteral("0/0"));
    for (QPushButton* key : {ui->BtnPre, ui->BtnNext, ui->BtnExportAll, ui->BtnDelAll})
        key->setEnabled(false);
}

// The page number is kept across the reload and only clamped, so the list stays where it was after
// a deletion.
void CDlgExportFile::reLayOut()
{
    if (m_nLevel == 0) {
        ui->BtnReturn->setEnabled(false);
        ui->BtnDelAll->setText(tr("删除所有工程文件"));
        ui->BtnExportAll->setText(tr("导出所有工程文件"));
        ui->gbTitle->setTitle(tr("工程列表"));
    } else {
        ui->BtnReturn->setEnabled(true);
        ui->BtnDelAll->setText(tr("删除当前工程文件"));
        ui->BtnExportAll->setText(tr("导出当前工程文件"));
        ui->gbTitle->setTitle(m_strProject + tr("工程桩号列表"));
    }
    ClearPage();
    // Both lists are emptied, so only the one of the current level can hold entries afterwards.
    m_vecFile.clear();
    m_vecProject.clear();
    // The open project is looked up with true rather than m_bDebugView, so the lookup does not
    // depend on the debug switch. A project that has gone leaves the list empty.
    if (m_nLevel == 0)
        m_vecProject = CFileStore::Projects(m_bDebugView).toVector();
    else if (CFileStore::Projects(true).contains(m_strProject))
        m_vecFile = CFileStore::PileFiles(CFileStore::ProjectDir(m_strProject)).toVector();
    const int entries = m_nLevel == 0 ? m_vecProject.size() : m_vecFile.size();
    m_nPageCount = CFileStore::PageCount(entries);
    // A list that was empty shows its first page once it has entries again.
    m_nCurPage = CFileStore::ClampPage(m_nCurPage, m_nPageCount);
    // A page below 1 means there is nothing to show; the blank keys and 0/0 from ClearPage then
    // stay.
    if (m_nCurPage >= 1)
        changePage(m_nCurPage);
}

// Relies on m_nPageCount belonging to the list of the current level, as reLayOut leaves it.
void CDlgExportFile::changePage(int page)
{
    const QVector<QString>& list = m_nLevel == 0 ? m_vecProject : m_vecFile;
    if (list.isEmpty()) {
        ClearPage();
        return;
    }
    // A page out of range is ignored and the shown one stays: with 3 pages, 0 and 4 do nothing.
    if (page < 1 || page > m_nPageCount)
        return;
    m_nCurPage = page;
    const QStringList entries = CFileStore::Page(list.toList(), page);
    for (int k = 0; k < 15; ++k) {
        // The last page may hold fewer than 15 entries; the keys left over are blanked and
        // disabled, which also makes eventFilter pass over them.
        const bool used = k < entries.size();
        QString text;
        // A test file is shown without its last four characters, and PressEntry appends
        // gCtrlInfo.m_strFileExt to get the name back. The extension must therefore be four
        // characters long, dot included.
        if (used)
            text = m_nLevel == 0 ? entries[k] : entries[k].left(entries[k].size() - 4);
        m_pBtnFile[k]->setText(text);
        m_pBtnFile[k]->setEnabled(used);
    }
    ui->lbPageShow->setText(QStringLiteral("%1/%2").arg(page).arg(m_nPageCount));
    ui->BtnNext->setEnabled(page != m_nPageCount);
    ui->BtnPre->setEnabled(m_nPageCount >= 2);
    ui->BtnExportAll->setEnabled(true);
    ui->BtnDelAll->setEnabled(true);
}

void CDlgExportFile::on_BtnNext_clicked()
{
    if (m_nCurPage < m_nPageCount)
        changePage(m_nCurPage + 1);
}

// The check matters on page 1, where changePage leaves this key enabled as soon as there are two
// pages.
void CDlgExportFile::on_BtnPre_clicked()
{
    if (m_nCurPage > 1)
        changePage(m_nCurPage - 1);
}

void CDlgExportFile::on_BtnReturn_clicked()
{
    // The level must change before reLayOut, which picks the list by it. m_nProjectPage is the
    // page on which the project was pressed.
    m_nLevel = 0;
    m_nCurPage = m_nProjectPage;
    reLayOut();
}

// Acts on the press, not the release. Returning true keeps the press from the button, so it
// neither goes down nor emits clicked; a disabled key's press takes the normal way.
bool CDlgExportFile::eventFilter(QObject* obj, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < 15; ++k) {
            if (obj == m_pBtnFile[k] && m_pBtnFile[k]->isEnabled()) {
                PressEntry(k);
                return true;
            }
        }
    }
    return CModalDialog::eventFilter(obj, event);
}

void CDlgExportFile::PressEntry(int key)
{
    const QString text = m_pBtnFile[key]->text();
    CDlgFileOpt opt;
    QString path;
    if (m_nLevel == 1) {
        path = CFileStore::ProjectDir(m_strProject) + QLatin1Char('/') + text + gCtrlInfo.m_strFileExt;
        const QFileInfo info(path);
        // Both texts go into one arg call, so a name that itself contains %1 is not taken for a
        // placeholder.
        opt.m_strFileName = QStringLiteral("%1%2").arg(tr("桩文件名: "), text);
        // A file of 1536 bytes reads 1.5KB (1536字节).
        opt.m_strFileSize =
            tr("文件大小: %1KB (%2字节)").arg(double(info.size()) / 1024.0, 0, 'f', 1).arg(info.size());
        opt.m_strFileTime = TimeText(info.lastModified());
    } else {
        path = CFileStore::ProjectDir(text);
        opt.m_strFileName = QStringLiteral("%1%2").arg(tr("工程名: "), text);
        opt.m_strFileSize = tr("桩数量: 包含%1个桩文件").arg(CFileStore::PileFiles(path).size());
        opt.m_strFileTime = TimeText(QFileInfo(path).lastModified());
        // Kept for Return, because OpenEntry sets m_nCurPage to 1 for the file list.
        m_nProjectPage = m_nCurPage;
    }
    // init copies the three texts into the labels, so it must follow their assignment.
    opt.init();
    if (opt.exec() != 1)
        return;
    switch (opt.m_nResult) {
    case 0:
        OpenEntry(text, path);
        break;
    case 1:
        ExportEntry(text, path);
        break;
    case 2:
        DeleteEntry(path);
        break;
    default:
        break;
    }
}

// Opening a project only changes the level and keeps the dialog up; opening a file ends it with
// accept.
void CDlgExportFile::OpenEntry(const QString& text, const QString& path)
{
    if (m_nLevel == 0) {
        m_nLevel = 1;
        m_nCurPage = 1;
        m_strProject = text;
        reLayOut();
        return;
    }
    // Files of the debug folder are not opened; the notice asks for them to be exported instead.
    if (m_bDebugView && m_strProject == gCtrlInfo.m_strDebugFolder) {
        Notice(tr("此为调试文件，请导出此工程下的所有文件并发送给Brevanto，谢谢！"));
        return;
    }
    // Hidden first, so the manager is off the screen while OpenFile runs.
    hide();
    m_strSelectFile = path;
    // With m_bSelectOnly the caller gets just the path, and m_nOpenResult keeps its -1.
    if (!m_bSelectOnly) {
        m_nOpenResult = 0;
        if (m_pDlgMain)
            m_pDlgMain->OpenFile(path);
    }
    accept();
}

bool CDlgExportFile::StickPresent()
{
    if (CUsbStick().IsPresent())
        return true;
    Notice(tr("导出数据失败, 找不到设备!"));
    return false;
}

// Only the first trouble found is told, in the order of the export: if names were refused and
// copies failed too, the notice lists the refused ones.
void CDlgExportFile::ReportExport(const CDlgProgress& progress)
{
    const CUsbExport::SReport& r = progress.m_report;
    if (!r.bMounted) {
        Notice(tr("导出数据失败, U盘无法挂载!"));
        return;
    }
    if (!r.refused.isEmpty()) {
        Notice(tr("导出失败，U盘不能保存这些名称：%1").arg(r.refused.join(QStringLiteral(", "))));
        return;
    }
    if (!r.failed.isEmpty()) {
        Notice(tr("导出失败，未能复制：%1").arg(r.failed.join(QStringLiteral(", "))));
        return;
    }
    // Copying alone is not enough: written data may still wait in memory until the stick is
    // flushed and unmounted.
    if (!r.bFlushed || !r.bUnmounted) {
        Notice(tr("导出失败，U盘未能写完，请重新导出!"));
        return;
    }
    Notice(tr("导出完成!"));
}

void CDlgExportFile::ExportEntry(const QString& text, const QString& path)
{
    if (!StickPresent())
        return;
    CDlgProgress progress(this);
    // The list owner and m_bFile must be set before SetInit, which chooses the job by them and
    // returns only when the dialog has closed. The report is complete by then.
    progress.m_pExportFile = this;
    progress.m_bFile = m_nLevel != 0;
    progress.SetInit(text, path);
    ReportExport(progress);
}

void CDlgExportFile::on_BtnExportAll_clicked()
{
    if (!StickPresent())
        return;
    CDlgProgress progress(this);
    progress.m_pExportFile = this;
    progress.m_bFile = m_nLevel != 0;
    progress.SetInit();
    ReportExport(progress);
}

// Giving up at the question or at the password pad returns false without a notice; only a wrong
// password is reported.
bool CDlgExportFile::ConfirmDelete(const QString& question)
{
    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp, question, false);
    if (ask.exec() != 1)
        return false;
    CDlgKeyChar pad(QString(), tr("密码"), 15);
    pad.SetPasswordMode(true);
    if (pad.exec() != QDialog::Accepted)
        return false;
    if (!CPasswordSetting(QLatin1String(CPasswordSetting::DELETE_FILE)).Matches(pad.m_strText)) {
        Notice(tr("删除失败，密码输入不正确！"));
        return false;
    }
    return true;
}

void CDlgExportFile::DeleteEntry(const QString& path)
{
    // Checked before the question, so nobody types a password for a deletion that is refused
    // anyway.
    if (CFileStore::HoldsBusyFile(path)) {
        Notice(tr("该试验正在进行，不能删除！"));
        return;
    }
    if (!ConfirmDelete(tr("确定要删除吗?")))
        return;
    // The file last opened is closed before it is removed from disk.
    if (m_pDlgMain && path == m_pDlgMain->LastOpenedPath())
        m_pDlgMain->CloseAllFile();
    if (m_nLevel == 1) {
        const bool removed = QFile::remove(path);
        // The list is reloaded before the notice, which blocks, so the keys behind it already
        // match the disk.
        reLayOut();
        Notice(removed ? tr("删除文件成功!") : tr("删除文件失败!"));
    } else {
        const bool removed = deleteDirectory(QFileInfo(path));
        reLayOut();
        Notice(removed ? tr("删除工程成功!") : tr("删除工程失败!"));
    }
}

void CDlgExportFile::on_BtnDelAll_clicked()
{
    const QString target = m_nLevel == 0 ? CFileStore::DataDir() : CFileStore::ProjectDir(m_strProject);
    if (CFileStore::HoldsBusyFile(target)) {
        Notice(tr("有试验正在进行，其文件不能删除！"));
        return;
    }
    if (!ConfirmDelete(m_nLevel == 1 ? tr("确定要删除当前工程下的所有桩文件?")
                                     : tr("确定要删除所有工程及其桩文件?")))
        return;
    if (m_pDlgMain) {
        const QString opened = m_pDlgMain->LastOpenedPath();
        // Only a file below the folder that goes, not one of a folder
        // whose name merely begins the same.
        if (!opened.isEmpty() && opened.startsWith(target + QLatin1Char('/')))
            m_pDlgMain->CloseAllFile();
    }
    // On the project list the target is the data directory itself, which is why it is made again
    // below. For a single project that mkdir finds the directory in place and changes nothing.
    const bool removed = deleteDirectory(QFileInfo(target));
    // The data directory itself stays: the tests save into it.
    QDir().mkdir(CFileStore::DataDir());
    reLayOut();
    Notice(removed ? tr("删除成功!") : tr("删除失败!"));
    // The project's folder was the target, so the view goes back to the project list, even when
    // the removal failed.
    if (m_nLevel == 1)
        on_BtnReturn_clicked();
}

bool CDlgExportFile::deleteDirectory(QFileInfo info)
{
    return gCtrlInfo.DeleteDirectory(info);
}

void CDlgExportFile::on_BtnQuit_clicked()
{
    m_pTimer->stop();
    CDlgMsgQuestion ask(gCtrlInfo.m_iCurExp,
                        m_nMode == 1 ? tr("确定要退出吗？") : tr("确定要返回到主界面吗？"), false);
    // reject lets the caller tell leaving from a file chosen, which ends in accept.
    if (ask.exec() == 1)
        reject();
}

void CDlgExportFile::on_BtnQuit_pressed()
{
    // Only the project list starts the timer; a release before 3000 ms stops it and the view
    // stays.
    if (m_nLevel == 0)
        m_pTimer->start(3000);
}

void CDlgExportFile::on_BtnQuit_released()
{
    m_pTimer->stop();
}

void CDlgExportFile::UpdateTime()
{
    setFocus(Qt::OtherFocusReason);
    // The timer repeats, so without this stop the view would flip again every 3 s while the key is
    // held.
    m_pTimer->stop();
    m_bDebugView = !m_bDebugView;
    reLayOut();
}

// The name, time and size slots each set one flag and clear the other two, so one of them is set
// at a time, as after the constructor.
void CDlgExportFile::on_BtnByTime_2_clicked()
{
    m_bSortName = true;
    m_bSortTime = false;
    m_bSortSize = false;
    reLayOut();
}

void CDlgExportFile::on_BtnByTime_clicked()
{
    m_bSortName = false;
    m_bSortTime = true;
    m_bSortSize = false;
    reLayOut();
}

void CDlgExportFile::on_BtnBySize_clicked()
{
    m_bSortName = false;
    m_bSortTime = false;
    m_bSortSize = true;
    reLayOut();
}

void CDlgExportFile::on_BtnByReserve_clicked()
{
    m_bSortReverse = !m_bSortReverse;
    reLayOut();
}

// Blocks until the box is closed.
void CDlgExportFile::Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0);
    box.exec();
}

void CDlgExportFile::keyPressEvent(QKeyEvent* event)
{
    // Escape asks the Quit question, as the Quit key does.
    if (event->key() == Qt::Key_Escape) {
        on_BtnQuit_clicked();
        // Escape must not go on to the base class: a plain QDialog would reject at once, without
        // the question.
        return;
    }
    CModalDialog::keyPressEvent(event);
}
