#pragma once

#include "CModalDialog.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui {
class CDlgSensorFiles;
}
class QPushButton;
class CUsbStick;

// Browser over the files of one folder with one extension, 15 file buttons a
// page. Mode 0 the local sensor store, 1 the mounted USB stick, 2 choosing a
// file for calibration, 3 picking a sensor file for the sensor page.
class CDlgSensorFiles : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSensorFiles(int mode, QString dir, QString title, QString ext, QWidget* parent = nullptr);
    ~CDlgSensorFiles() override;

    void reLayOut();
    void changePage(int page);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The listed names (with extension), newest first.
    const QStringList& Files() const { return m_strFiles; }
    int CurrentPage() const { return m_nCurPage; }
    int PageCount() const { return m_nPageNum; }
    // A press on the file button at page position 0-14.
    void PressFile(int position);

public:
    int m_nAction;
    QString m_strPath;
    QVector<float> m_vecPinLv[16];
    QVector<float> m_vecWeiYi[16];
    QString m_strName;
    QString m_strSensorName[16];
    QString m_strExt;
    float m_fFileStep;
    float m_fStep;
    int m_nMode;

private slots:
    void on_BtnNext_clicked();
    void on_BtnPre_clicked();
    void on_BtnExportAll_clicked();
    void on_BtnDelAll_clicked();
    void on_BtnQuit_clicked();

private:
    QString LocalStore() const;
    // The listed file behind a page position (its real name on disk).
    QString ListedName(int position) const;
    void ImportToChannel(const QString& path, const QString& name);
    void ExportOne(const QString& fileName, const QString& shown);
    void CopyToLocal(const QString& fileName, const QString& shown);
    void DeleteOne(const QString& path);
    bool AskOverwrite(const QString& shown);
    enum
    {
        COPY_DECLINED = -1,
        COPY_FAILED = 0,
        COPY_DONE = 1
    };
    // Copies a listed file into folder, asking first when it is there already.
    int CopyAsking(const QString& fileName, const QString& shown, const QString& folder);
    // The stick present and mounted, or its failure notice shown.
    bool MountForExport(CUsbStick& stick);
    void Notice(const QString& text);
    void keyPressEvent(QKeyEvent* event) override;

    QPushButton* m_pBtn[15];
    int m_nPageBtnNum;
    int m_nPageNum;
    int m_nCurPage;
    QString m_strDir;
    QStringList m_strFiles;
    Ui::CDlgSensorFiles* ui;
};
