#pragma once

#include "CDlgMain.h"
#include "CFileViewer.h"

// The main window as the file manager's viewer: opening a file loads it into
// the shown slot.
class CMainFileViewer : public CFileViewer
{
public:
    explicit CMainFileViewer(CDlgMain* window) : m_pWindow(window) {}
    void OpenFile(const QString& path) override { m_pWindow->OpenFile(path); }
    void CloseAllFile() override { m_pWindow->CloseAllFile(); }
    QString LastOpenedPath() const override { return m_pWindow->m_strLastOpened; }

private:
    CDlgMain* m_pWindow;
};
