#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The two service access codes that open the instrument-model and
// service-switch dialog. Each is an HMAC-SHA256 of the date and hour under the
// instrument's service key, shown as 6-8 (form 1) or 8-11 (form 2) decimal
// digits; the length also follows the date and hour. Service staff compute the
// codes with the "servicecode" tool from the same key.
//
// The key is a setting, never part of the program: the INI file
// "Service.ini" beside the executable, entry "Key" in group "Service" (any
// text; at least 8 bytes). Without it no code exists and nothing matches. The
// codes and the key are never logged or stored.
class CServiceCode
{
public:
    // form 1 or 2; empty for an empty key or another form.
    static QString Code(const QByteArray& key, const QDateTime& at, int form);
    // The configured key, empty when none (or a shorter one) is set.
    static QByteArray ConfiguredKey();
    static QString KeyFilePath();
    // Equal texts, compared in time that does not depend on where they differ.
    static bool Same(const QString& a, const QString& b);
};
