/*
 * Runs one export on the GUI thread behind a progress bar. SetInit picks one of four jobs from
 * m_bFile and its arguments, sets the bar's range and enters exec through Run; a timer then starts
 * the job from inside that event loop. RunExport joins the job to the exporter's questions and
 * progress steps, keeps its report in m_report and accepts, which lets SetInit return.
 * m_pExportFile and m_bFile must be set before SetInit.
 */
#include "CDlgProgress.h"
#include "ui_CDlgProgress.h"

#include "CDlgExportFile.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CFileStore.h"
#include "CGlobals.h"
#include "CScreenSize.h"
#include "CUsbStick.h"

#include <QKeyEvent>
#include <QTimer>

CDlgProgress::CDlgProgress(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_nTotal(0), m_pExportFile(nullptr), m_pTimer(new QTimer(this)), m_nMode(0), m_bFile(false),
      ui(new Ui::CDlgProgress)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font3);
    setFixedSize(CScreenSize::Width() / 2, CScreenSize::Height() / 5);
    m_pTimer->setSingleShot(true);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgProgress::OnTimer);
}

CDlgProgress::~CDlgProgress()
{
    delete ui;
}

QString CDlgProgress::ModalText() const
{
    return ui->lbShow->text();
}

// Besides counting, this fills m_vecDirInfo, from which ExportAllPro takes its names and counts.
// Entries are appended and not cleared, so it may run only once for each dialog.
int CDlgProgress::GetFilesTotal()
{
    int total = 0;
    if (!m_pExportFile)
        return 0;
    for (const QString& name : m_pExportFile->m_vecProject) {
        DirInfo info;
        info.strName = name;
        info.nCount = CFileStore::ExportFiles(CFileStore::ProjectDir(name)).size();
        m_vecDirInfo.append(info);
        total += info.nCount;
    }
    return total;
}

int CDlgProgress::GetPileTotal()
{
    return CFileStore::ExportFiles(CFileStore::ProjectDir(m_strName)).size();
}

// The whole list: mode 3 for the files of the open project, mode 1 for all projects. Two projects
// with 3 and 4 files give a range of 0 to 7.
int CDlgProgress::SetInit()
{
    if (m_bFile) {
        m_nMode = 3;
        m_nTotal = m_pExportFile ? m_pExportFile->m_vecFile.size() : 0;
    } else {
        m_nMode = 1;
        m_nTotal = GetFilesTotal();
    }
    ui->pBarProgress->setRange(0, m_nTotal);
    return Run();
}

// A single entry: mode 4 for a file, mode 2 for a project. The bar has one step more than there
// are files, so 12 files give 0 to 13.
int CDlgProgress::SetInit(QString pi, QString path)
{
    m_strName = pi;
    m_strPath = path;
    if (m_bFile) {
        m_nMode = 4;
        m_nTotal = 1;
        ui->pBarProgress->setRange(0, 2);
    } else {
        m_nMode = 2;
        m_nTotal = GetPileTotal();
        ui->pBarProgress->setRange(0, m_nTotal + 1);
    }
    return Run();
}

int CDlgProgress::Run()
{
    ui->pBarProgress->setValue(0);
    // The job must not start before exec, since its closing accept would then have no loop to end.
    // The 100 ms also give the dialog time to be painted before the job blocks the thread.
    m_pTimer->start(100);
    return exec();
}

void CDlgProgress::OnTimer()
{
    m_pTimer->stop();
    switch (m_nMode) {
    case 1:
        ExportAllPro();
        break;
    case 2:
        ExportAPro();
        break;
    case 3:
        ExportAllFile();
        break;
    case 4:
        ExportAFile();
        break;
    default:
        // No job was chosen; closing the dialog keeps exec from waiting for ever.
        accept();
        break;
    }
}

void CDlgProgress::RunExport(const std::function<void(CUsbExport&)>& job)
{
    // The stick is declared before the exporter that uses it, so it is destroyed after it.
    CUsbStick stick;
    CUsbExport exporter(stick);
    // The export waits for this answer; true means that the existing copy is to be written again.
    exporter.m_ask = [](bool project, const QString& name) {
        const QString text = project ? tr("工程 %1 已存在，确定要重新导出吗？").arg(name)
                                     : tr("桩文件 %1 已存在，确定要重新导出吗？").arg(name);
        CDlgMsgQuestion question(gCtrlInfo.m_iCurExp, text, true);
        return question.exec() == 1;
    };
    // Capturing the exporter by reference holds because the exporter and the job live within this
    // call.
    exporter.m_progress = [this, &exporter](int step, const QString& project, const QString& file,
                                            int value) {
        switch (step) {
        case CUsbExport::STEP_PROJECT:
            SetValue(value, tr("正在导出工程：/dev/sda1/%1").arg(project));
            break;
        case CUsbExport::STEP_FILE:
            SetValue(value, tr("正在导出：%1/%2").arg(project, file));
            break;
        case CUsbExport::STEP_ONE_FILE:
            SetValue(value, tr("正在导出文件：/dev/sda1/%1/%2").arg(project, file));
            break;
        default:
            // The last line says what happened; it never says complete after
            // a failure.
            if (exporter.Report().Failing())
                SetValue(value, tr("导出失败"));
            else
                SetValue(value, step == CUsbExport::STEP_DONE ? tr("导出完成") : tr("导出完成！"));
            break;
        }
    };
    job(exporter);
    // Copied before the exporter goes out of scope; the caller reads it after exec has returned.
    m_report = exporter.Report();
    accept();
}

void CDlgProgress::ExportAllPro()
{
    RunExport([this](CUsbExport& e) {
        QStringList names;
        QList<int> counts;
        // The two lists run in parallel: counts[i] belongs to names[i].
        for (const DirInfo& info : m_vecDirInfo) {
            names << info.strName;
            counts << info.nCount;
        }
        e.ExportAllProjects(names, counts);
    });
}

void CDlgProgress::ExportAPro()
{
    RunExport([this](CUsbExport& e) { e.ExportProject(m_strName, m_strPath); });
}

void CDlgProgress::ExportAllFile()
{
    RunExport([this](CUsbExport& e) {
        // Without an owner there is no list, and nothing is exported.
        if (m_pExportFile)
            e.ExportFiles(m_pExportFile->m_strProject, m_pExportFile->m_vecFile.toList());
    });
}

void CDlgProgress::ExportAFile()
{
    RunExport([this](CUsbExport& e) {
        const QString project = m_pExportFile ? m_pExportFile->m_strProject : QString();
        e.ExportFile(project, m_strPath);
    });
}

void CDlgProgress::SetValue(int value, QString str)
{
    // An empty text keeps the line shown before and moves only the bar.
    if (!str.isEmpty())
        ui->lbShow->setText(str);
    ui->pBarProgress->setValue(value);
    // The export blocks the event loop: paint the step now so that it is
    // seen while its copy runs.
    ui->lbShow->repaint();
    ui->pBarProgress->repaint();
}

void CDlgProgress::SetValue(int value)
{
    SetValue(value, QString());
}

void CDlgProgress::keyPressEvent(QKeyEvent* event)
{
    // An export cannot be broken off half-way: Escape is ignored.
    if (event->key() == Qt::Key_Escape)
        return;
    CModalDialog::keyPressEvent(event);
}
