/*
 * Checks typed passwords against salted digests kept in one text file, and replaces those digests
 * on change. Matches and IsFactory go through Stored, which reads and checks the lines; Change and
 * Reset go through Store, which reads the lines again and writes the whole file back. Without a
 * valid line, the factory text held by the instance counts. Stored and Store lock the same
 * non-recursive mutex, so neither may call the other.
 */
#include "CPasswordSetting.h"

#include "CAtomicWrite.h"
#include "CPaths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

// These strings are also the first field of a line in the file, so renaming one cuts it off from a
// password already stored.
const char* const CPasswordSetting::PERMISSION = "Permission";
const char* const CPasswordSetting::SCREEN_LOCK = "ScreenLock";
const char* const CPasswordSetting::DELETE_FILE = "DeleteFile";
const char* const CPasswordSetting::SERVICE = "Service";

namespace {

const char* const kMethod = "pbkdf2-sha256";

// Several screens may change passwords; one rewrite of the file at a time.
QMutex& FileMutex()
{
    static QMutex m;
    return m;
}

QList<QByteArray> FileLines()
{
    QFile f(CPasswordSetting::FilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A password file is a few lines; anything much larger is not one.
    const QByteArray all = f.read(64 * 1024);
    return all.split('\n');
}

} // namespace

CPasswordSetting::CPasswordSetting(const QString& name) : m_strName(name), m_strFactory(Factory(name)) {}

CPasswordSetting::CPasswordSetting(const QString& name, const QString& factory)
    : m_strName(name), m_strFactory(factory)
{
}

QString CPasswordSetting::Factory(const QString& name)
{
    if (name == QLatin1String(PERMISSION) || name == QLatin1String(SCREEN_LOCK))
        return QStringLiteral("907318");
    if (name == QLatin1String(DELETE_FILE))
        return QStringLiteral("580297");
    if (name == QLatin1String(SERVICE))
        return QStringLiteral("3074");
    return QString();
}

QString CPasswordSetting::FilePath()
{
    return CPaths::BesideApp(QStringLiteral("Passwords.ini"));
}

QByteArray CPasswordSetting::Digest(const QString& text, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt, iterations,
                                              DIGEST_BYTES);
}

bool CPasswordSetting::SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Every byte is looked at whatever the first difference; only the
    // lengths (not secret: always DIGEST_BYTES) end it early.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int k = 0; k < a.size(); ++k)
        diff |= (unsigned char)(a[k] ^ b[k]);
    return diff == 0;
}

CPasswordSetting::SEntry CPasswordSetting::Stored() const
{
    SEntry e;
    if (m_strName.isEmpty())
        return e;
    const QByteArray name = m_strName.toUtf8();
    QMutexLocker lock(&FileMutex());
    for (const QByteArray& line : FileLines()) {
        const QList<QByteArray> f = line.trimmed().split(' ');
        // Exactly five fields, split at single spaces: a doubled space makes an empty sixth field
        // and the line is skipped.
        if (f.size() != 5 || f[0] != name || f[1] != kMethod)
            continue;
        bool ok = false;
        const int iterations = f[2].toInt(&ok);
        const QByteArray salt = QByteArray::fromHex(f[3]);
        const QByteArray digest = QByteArray::fromHex(f[4]);
        // Salt needs at least 8 bytes (16 hex digits) and the digest exactly 32; a line that fails
        // is passed over as if it were absent.
        if (!ok || iterations < MIN_ITERATIONS || iterations > MAX_ITERATIONS || salt.size() < 8 ||
            digest.size() != DIGEST_BYTES)
            continue;
        // The loop runs on, so of several valid lines for one name the last counts.
        e.bValid = true;
        e.nIterations = iterations;
        e.salt = salt;
        e.digest = digest;
    }
    return e;
}

bool CPasswordSetting::Store(const SEntry& entry) const
{
    const QByteArray name = m_strName.toUtf8();
    QMutexLocker lock(&FileMutex());
    QByteArray body;
    for (const QByteArray& line : FileLines()) {
        const QByteArray t = line.trimmed();
        // Dropping each line of this name also clears duplicates; lines of other names are kept,
        // even those Stored would pass over.
        if (t.isEmpty() || t.split(' ').value(0) == name)
            continue;
        body += t + '\n';
    }
    if (entry.bValid)
        body += name + ' ' + kMethod + ' ' + QByteArray::number(entry.nIterations) + ' ' +
                entry.salt.toHex() + ' ' + entry.digest.toHex() + '\n';
    return CAtomicWrite::Write(FilePath(), body, QByteArray(), true);
}

bool CPasswordSetting::Matches(const QString& typed) const
{
    const QString text = typed.trimmed();
    SEntry e = Stored();
    if (!e.bValid) {
        if (m_strFactory.isEmpty())
            return false;
        // The factory value goes through the same digest and comparison as a
        // stored one, with a salt of this call.
        e.nIterations = ITERATIONS;
        e.salt.resize(SALT_BYTES);
        // Four 32-bit words fill the 16 bytes; SALT_BYTES must stay a multiple of 4, or its tail
        // would not be filled.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(e.salt.data()), SALT_BYTES / 4);
        e.digest = Digest(m_strFactory, e.salt, e.nIterations);
    }
    return SameBytes(Digest(text, e.salt, e.nIterations), e.digest);
}

bool CPasswordSetting::Change(const QString& password)
{
    const QString text = password.trimmed();
    // The name is written unescaped as a space-separated field, so a space or newline inside it
    // would shift the fields of its line.
    if (text.isEmpty() || m_strName.isEmpty() || m_strName.contains(QLatin1Char(' ')) ||
        m_strName.contains(QLatin1Char('\n')))
        return false;
    // The screen-lock password is six characters, like its factory value.
    if (m_strName == QLatin1String(SCREEN_LOCK) && text.size() != SCREEN_LOCK_LENGTH)
        return false;
    SEntry e;
    e.bValid = true;
    e.nIterations = ITERATIONS;
    e.salt.resize(SALT_BYTES);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(e.salt.data()), SALT_BYTES / 4);
    // The slow derivation is done before Store takes the mutex, so other callers do not wait for
    // it.
    e.digest = Digest(text, e.salt, e.nIterations);
    return Store(e);
}

bool CPasswordSetting::Reset()
{
    // A default entry has bValid false, so Store drops the name's line and adds none.
    return Store(SEntry());
}

bool CPasswordSetting::IsFactory() const
{
    // A stored password equal to the factory text still counts as changed, while a damaged line
    // counts as factory.
    return !Stored().bValid;
}
