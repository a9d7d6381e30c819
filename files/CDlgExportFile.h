#pragma once

#include "CModalDialog.h"

#include <QFileInfo>
#include <QString>
#include <QVector>

namespace Ui {
class CDlgExportFile;
}
class CDlgProgress;
class CFileViewer;
class QPushButton;
class QTimer;

// The manager of the stored test files, full screen, in two levels: the
// project folders of the data directory (level 0) and the test files of one
// project (level 1), 15 entry keys a page filled down the columns, newest
// first. A press on an entry opens the chooser (open, export, delete,
// return); two keys export or delete the whole list of the level. Mode 0
// browses for the main window (Open loads a file and accepts), mode 1 with
// m_bSelectOnly picks a file for manual recovery (its path in
// m_strSelectFile). Holding the Quit key for 3 s on the project list shows
// or hides the debug-log folder. Deleting asks for the delete password and
// never touches the files of a test that is running or paused.
class CDlgExportFile : public CModalDialog
{
    Q_OBJECT

public:
    CDlgExportFile(int mode, QWidget* parent = nullptr);
    ~CDlgExportFile() override;

    void reLayOut();
    void changePage(int page);
    bool eventFilter(QObject* obj, QEvent* event) override;
    // Removes a file, or a folder with everything below it; true when it is
    // gone.
    bool deleteDirectory(QFileInfo info);
    QString ModalText() const override;

    QPushButton* m_pBtnFile[15];
    QVector<QString> m_vecFile;
    QVector<QString> m_vecProject;
    int m_nPageSize;
    int m_nPageCount;
    int m_nCurPage;
    int m_nProjectPage;
    CFileViewer* m_pDlgMain;
    bool m_bSelectOnly;
    QString m_strSelectFile;
    int m_nLevel;
    QString m_strProject;
    int m_nOpenResult;
    int m_nMode;
    bool m_bDebugView;
    bool m_bSortName;
    bool m_bSortTime;
    bool m_bSortSize;
    bool m_bSortReverse;
    QTimer* m_pTimer;

signals:
    void setInit(int total);
    void setValue(int value, QString str);

public slots:
    void on_BtnQuit_released();
    void on_BtnQuit_pressed();
    void on_BtnReturn_clicked();
    void on_BtnByTime_2_clicked();
    void on_BtnByReserve_clicked();
    void on_BtnBySize_clicked();
    void on_BtnByTime_clicked();
    void on_BtnNext_clicked();
    void on_BtnPre_clicked();
    void on_BtnExportAll_clicked();
    void on_BtnDelAll_clicked();
    void on_BtnQuit_clicked();
    void UpdateTime();

private:
    void ClearPage();
    // The chooser for the entry behind the key, and what it answers.
    void PressEntry(int key);
    void OpenEntry(const QString& text, const QString& path);
    void ExportEntry(const QString& text, const QString& path);
    void DeleteEntry(const QString& path);
    // The export notice after a run of the progress dialog.
    void ReportExport(const CDlgProgress& progress);
    // The delete question and the password; true when both were given.
    bool ConfirmDelete(const QString& question);
    bool StickPresent();
    void Notice(const QString& text);
    void keyPressEvent(QKeyEvent* event) override;

    Ui::CDlgExportFile* ui;
};
