#pragma once

#include "CStandInDialog.h"

#include <QString>
#include <QStringList>

class CDlgMain;
class QListWidget;

// Stand-in for the test-file manager until it is built: the list of test
// files in the data directory and its project folders, "打开" and "退出".
// Mode 0 browses (opening calls the owner's OpenFile); mode 1 with m_nPick 1
// picks a file for manual recovery and leaves its full path in m_strPath.
class CDlgExportFileStandIn : public CStandInDialog
{
    Q_OBJECT

public:
    CDlgExportFileStandIn(int mode, QWidget* parent = nullptr);

    // Test files ("Pile*" with the document's extension, no "_Bak" copies),
    // full paths, sorted.
    static QStringList TestFiles();
    // Selects the row of a file by its path; false when it is not listed.
    bool Select(const QString& path);

    CDlgMain* m_pOwner = nullptr;
    int m_nMode;
    int m_nPick = 0;
    QString m_strPath;

private:
    void OnOpen();

    QListWidget* m_pList;
    QStringList m_files;
};
