/*
 * Lists the test files found under the data folder and hands the chosen one on. The constructor
 * reads the list once, so files written later do not appear. Opening either stores the path and
 * accepts, when picking, or passes it to the owner and leaves the dialog open.
 */
#include "CDlgExportFileStandIn.h"

#include "CDlgMain.h"
#include "CDoc.h"
#include "CGlobals.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>

CDlgExportFileStandIn::CDlgExportFileStandIn(int mode, QWidget* parent)
    : CStandInDialog(QStringLiteral("CDlgExportFile"), tr("文件管理"),
                     tr("文件管理尚未完成，仅列出试验文件。"), parent),
      m_nMode(mode), m_pList(new QListWidget(this)), m_files(TestFiles())
{
    m_pList->setObjectName(QStringLiteral("lstFiles"));
    // Rows follow the order of m_files, so a row number is also the index of its path; Select and
    // OnOpen rely on that.
    for (const QString& path : m_files)
        m_pList->addItem(QFileInfo(path).fileName());
    if (!m_files.isEmpty())
        m_pList->setCurrentRow(0);
    layout()->addWidget(m_pList);
    connect(AddKey(QStringLiteral("btnOpen"), tr("打开")), &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(AddKey(QStringLiteral("btnQuit"), tr("退出")), &QPushButton::clicked, this, &QDialog::reject);
}

QStringList CDlgExportFileStandIn::TestFiles()
{
    const QString dataDir = gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strDataFolder;
    QStringList files;
    QDirIterator it(dataDir, {QStringLiteral("Pile*") + gCtrlInfo.m_strFileExt}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The base name drops only the last suffix, so "Pile7_Bak" is left out and "Pile7" stays.
        if (!QFileInfo(path).completeBaseName().endsWith(QLatin1String("_Bak")))
            files << path;
    }
    files.sort();
    return files;
}

bool CDlgExportFileStandIn::Select(const QString& path)
{
    const int row = m_files.indexOf(path);
    if (row < 0)
        return false;
    m_pList->setCurrentRow(row);
    return true;
}

void CDlgExportFileStandIn::OnOpen()
{
    const int row = m_pList->currentRow();
    // With no row selected the path is empty, and a pick then leaves m_strPath empty.
    const QString path = row >= 0 && row < m_files.size() ? m_files[row] : QString();
    if (m_nMode == 1 && m_nPick == 1) {
        m_strPath = path;
        accept();
        return;
    }
    if (m_pOwner && !path.isEmpty())
        m_pOwner->OpenFile(path);
}
