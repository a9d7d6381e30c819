#pragma once

#include "CModalDialog.h"
#include "CUsbExport.h"

#include <QString>
#include <QVector>

namespace Ui {
class CDlgProgress;
}
class CDlgExportFile;
class QTimer;

// The export to the USB stick with its progress: a bar that counts files and
// a line that names the one in hand. The file manager sets m_pExportFile and
// m_bFile, then SetInit() exports every entry it lists (mode 1 all projects,
// mode 3 all files of its project) and SetInit(name, path) one entry (mode 2
// a project, mode 4 a file); either returns when the export has ended, and
// m_report then says what happened. The export runs inside the dialog's
// modal run, started by a short timer so that the dialog is on screen first.
class CDlgProgress : public CModalDialog
{
    Q_OBJECT

public:
    struct DirInfo
    {
        QString strName;
        int nCount = 0;
    };

    explicit CDlgProgress(QWidget* parent = nullptr);
    ~CDlgProgress() override;

    QString ModalText() const override;

    int m_nTotal;
    QString m_strPath;
    QString m_strName;
    CDlgExportFile* m_pExportFile;
    QTimer* m_pTimer;
    int m_nMode;
    bool m_bFile;
    QVector<DirInfo> m_vecDirInfo;
    CUsbExport::SReport m_report;

public slots:
    int SetInit();
    int SetInit(QString pi, QString path);
    void OnTimer();
    void ExportAllPro();
    void ExportAPro();
    void ExportAllFile();
    void ExportAFile();
    void SetValue(int value, QString str);
    void SetValue(int value);

private:
    int GetFilesTotal();
    int GetPileTotal();
    int Run();
    void RunExport(const std::function<void(CUsbExport&)>& job);
    void keyPressEvent(QKeyEvent* event) override;

    Ui::CDlgProgress* ui;
};
