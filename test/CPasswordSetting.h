#pragma once

#include <QByteArray>
#include <QString>

// One access password of the instrument (edit permission, screen lock, file
// deletion, service settings): a named setting with a factory value that the
// owner may change. Only a salted PBKDF2-SHA256 digest is ever kept, in
// memory and in the file "Passwords.ini" beside the executable (written
// whole through the atomic writer, readable by its owner alone); the plain
// text is neither stored nor logged. A typed text is trimmed and compared
// digest against digest in time that does not depend on where they differ.
//
//     CPasswordSetting psd(CPasswordSetting::PERMISSION);
//     if (psd.Matches(pad.m_strText)) ...
//     psd.Change(newText);              // persists; false on a write failure
//
// The file holds one line per changed name:
//     <name> pbkdf2-sha256 <iterations> <salt hex> <digest hex>
// A name without a valid line (no file, a damaged line) has its factory value.
// Each call reads the file afresh, so an instance never holds a stale value.
class CPasswordSetting
{
public:
    // The instrument's passwords and their factory values.
    static const char* const PERMISSION;  // edit permission, "907318"
    static const char* const SCREEN_LOCK; // screen lock, "907318"
    static const char* const DELETE_FILE; // file manager deletion, "580297"
    static const char* const SERVICE;     // system settings' service lists, "3074"

    // One of the names above (with its factory value), or any other name
    // with the factory value given.
    explicit CPasswordSetting(const QString& name);
    CPasswordSetting(const QString& name, const QString& factory);

    QString Name() const { return m_strName; }
    // The typed text, trimmed, is the password.
    bool Matches(const QString& typed) const;
    // Stores the new password (trimmed; not empty; a screen-lock password of
    // SCREEN_LOCK_LENGTH characters); false when it breaks that rule or the
    // file could not be written (the old password then stays).
    bool Change(const QString& password);
    // Back to the factory value; false when the file could not be written.
    bool Reset();
    // No changed password is stored for the name.
    bool IsFactory() const;

    static QString FilePath();
    // The factory value of a known name; empty for another.
    static QString Factory(const QString& name);

    // Digest and comparison, public for the tests.
    static QByteArray Digest(const QString& text, const QByteArray& salt, int iterations);
    static bool SameBytes(const QByteArray& a, const QByteArray& b);

    // A line outside MIN_ITERATIONS to MAX_ITERATIONS is damage: a planted
    // count must not make each check take seconds on the instrument (one
    // check of ITERATIONS takes well under a second there), nor may a count
    // far below what this program writes pass for a stored password.
    enum
    {
        ITERATIONS = 10000,
        MIN_ITERATIONS = 1000,
        MAX_ITERATIONS = ITERATIONS,
        SALT_BYTES = 16,
        DIGEST_BYTES = 32,
        SCREEN_LOCK_LENGTH = 6
    };

private:
    struct SEntry
    {
        bool bValid = false;
        int nIterations = 0;
        QByteArray salt;
        QByteArray digest;
    };
    SEntry Stored() const;
    // Rewrites the file with this name's line replaced (entry invalid:
    // removed).
    bool Store(const SEntry& entry) const;

    QString m_strName;
    QString m_strFactory;
};
