#pragma once

#include <QString>

// Where the Wi-Fi set-up finds its card: the wireless interface and the
// driver module that the scan button loads when the interface is missing.
// Settings with the instrument's defaults ("ra0", "rt3070sta.ko" in the
// program's working directory); both become single command arguments, so a
// value that a tool could read as an option or as several words is refused
// and the previous value kept.
class CWifiSettings
{
public:
    static QString InterfaceName();
    // true when taken: 1-15 characters, none of them a blank, '/', ':' or a
    // control character, not starting with '-'.
    static bool SetInterfaceName(const QString& name);

    static QString ModulePath();
    // true when taken: not empty, not starting with '-', no control characters.
    static bool SetModulePath(const QString& path);

    // Both back to the defaults.
    static void Reset();
};
