#pragma once

#include <QString>

// Every fixed place the instrument touches: the folder beside the executable and
// the absolute device and mount paths. On the instrument the root is "/" and the
// program folder is where the executable lies; tests and the demo run move both
// into a temporary folder so that nothing outside it is ever created or opened.
class CPaths
{
public:
    // Prefix for absolute fixed paths ("/dev/ttyS1", "/opt/...", "/mnt", ...).
    static QString Root();
    static void SetRoot(const QString& root);

    // An absolute fixed path moved under the root: Fixed("/dev/ttyS1").
    static QString Fixed(const QString& absolutePath);

    // The folder beside the executable, without a trailing slash. Valid during
    // static initialisation too (read from /proc/self/exe, not from the
    // application object, which does not exist yet).
    static QString AppDir();
    static void SetAppDir(const QString& dir);

    // A file or folder beside the executable: BesideApp("Software.ini").
    static QString BesideApp(const QString& name);

    // A single path component typed by a user or read from a file or a peer:
    // no separators, no "." or "..", no NUL, not empty.
    static bool IsSafeComponent(const QString& name);
    // A name a user gives a folder or file of his own (a project, a pile): a
    // safe component that also holds no control character and does not start
    // with a dot, so that it is neither hidden nor unprintable in a listing.
    static bool IsPlainComponent(const QString& name);
};
