#pragma once

#include <QString>

// What the file manager needs of the window it opens files into: the main
// window installs itself through this, so that the manager does not depend
// on the program's windows.
class CFileViewer
{
public:
    virtual ~CFileViewer() = default;
    // Loads the test file into the shown slot for viewing.
    virtual void OpenFile(const QString& path) = 0;
    // Lets go of the files it has open before they are deleted.
    virtual void CloseAllFile() = 0;
    // The path of the file it last opened; empty when none.
    virtual QString LastOpenedPath() const = 0;
};
