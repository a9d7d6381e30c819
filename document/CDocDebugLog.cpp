/*
 * Appends timestamped lines to log files, works out an edition from the header of the most
 * recently changed project file, and produces and checks two service codes made from the
 * configured key and the current time. A log write settles its path and bytes first, then opens,
 * appends and closes under m_mutexLog. The probe narrows from project folder to .org file to
 * leading bytes, which GetSoftwareVerFromHeader then matches.
 */
#include "CDoc.h"

#include "CAtomicWrite.h"
#include "CClock.h"
#include "CPaths.h"
#include "CServiceCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTextCodec>

// The debug log, the edition probe and the service access codes.

namespace {

QTextCodec* gb2312()
{
    // The lookup runs once, on first use. If Qt has no GB2312 codec the locale codec stands in, so
    // callers use the pointer without a null check.
    static QTextCodec* codec = [] {
        QTextCodec* c = QTextCodec::codecForName("GB2312");
        return c ? c : QTextCodec::codecForLocale();
    }();
    return codec;
}

} // namespace

QString CDoc::GetDebugFilePath(QString name, bool recovered)
{
    const QString file = name + (recovered ? QStringLiteral("_R") : QString()) + m_strFileExt;
    // The pile number is typed on the keypad or comes from a peer: it names
    // one file in the log folder and nothing else.
    if (name.isEmpty() || !CPaths::IsSafeComponent(file) || !CPaths::IsSafeComponent(m_strDebugFolder))
        return QString();
    return CPaths::Fixed(QStringLiteral("/opt/ZEV-FILE")) + QLatin1Char('/') + m_strDebugFolder +
           QLatin1Char('/') + file;
}

void CDoc::SaveDebugInfo(QString text, QString name, bool recovered)
{
    // Built before the lock: the log lock is held for the append alone and
    // no other lock is taken while it is held.
    const QString path = GetDebugFilePath(name, recovered);
    if (path.isEmpty())
        return;
    const QByteArray line = gb2312()->fromUnicode(
        ZevNow().toString(QStringLiteral("[yyyy/MM/dd hh:mm:ss] ")) + text + QLatin1Char('\n'));

    QMutexLocker lock(&m_mutexLog);
    // Only the last folder level is created, so its parent has to exist. When the folder is
    // already there mkdir returns false, which is ignored.
    QDir().mkdir(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    file.write(line);
    file.flush();
    file.close();
}

// channels and terminalKind are written only when a code matches, so the caller must preset them
// to negative values for an unmatched header to return -1. projectKind is set whenever the prefix
// fits. For example, "VKT-BT8-GD" gives 8, 1 and 3 and returns 1.
int CDoc::GetSoftwareVerFromHeader(const QString& header, int& channels, int& terminalKind, int& projectKind)
{
    if (!header.startsWith(QLatin1String("VKT")) && !header.startsWith(QLatin1String("vkt")))
        return -1;
    const QString after = header.mid(1);
    static const struct
    {
        const char* code;
        int channels;
        int terminal;
    } kCodes[] = {{"BT4", 4, 1}, {"BT8", 8, 1}, {"RQ4", 4, 0}, {"RQ8", 8, 0}};
    for (const auto& c : kCodes) {
        if (after.contains(QLatin1String(c.code), Qt::CaseSensitive)) {
            channels = c.channels;
            terminalKind = c.terminal;
            break;
        }
    }
    if (after.contains(QLatin1String("GD"), Qt::CaseSensitive))
        projectKind = 3;
    else if (after.contains(QLatin1String("CD"), Qt::CaseSensitive))
        projectKind = 2;
    else
        projectKind = 1;
    return channels >= 0 && terminalKind >= 0 ? 1 : -1;
}

int CDoc::GetSoftwareVer(int& channels, int& terminalKind, int& projectKind)
{
    const QString dataDir = GetExePath() + QLatin1Char('/') + m_strDataFolder;
    QDir data(dataDir);
    if (!data.exists()) {
        CAtomicWrite::MakeDir(dataDir);
        return -1;
    }
    // QDir::Time puts the latest modified entry first, so first() is the newest project.
    const QFileInfoList projects = data.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    if (projects.isEmpty())
        return -1;
    QDir project(projects.first().absoluteFilePath());
    const QFileInfoList files =
        project.entryInfoList(QStringList() << QStringLiteral("*.org"), QDir::Files, QDir::Time);
    if (files.isEmpty())
        return -1;
    QFile file(files.first().absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Forty bytes is an upper limit. The text ends at the first NUL, so bytes behind it cannot
    // match a code.
    QByteArray head = file.read(40);
    file.close();
    const int zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    return GetSoftwareVerFromHeader(gb2312()->toUnicode(head), channels, terminalKind, projectKind);
}

QString CDoc::GetPasswordSet1()
{
    return CServiceCode::Code(CServiceCode::ConfiguredKey(), ZevNow(), 1);
}

QString CDoc::GetPasswordSet2()
{
    return CServiceCode::Code(CServiceCode::ConfiguredKey(), ZevNow(), 2);
}

bool CDoc::CheckPassword(QString entry)
{
    const QByteArray key = CServiceCode::ConfiguredKey();
    const QString typed = entry.trimmed();
    if (key.isEmpty() || typed.isEmpty())
        return false;
    // One clock reading serves both codes, so they belong to the same moment.
    const QDateTime now = ZevNow();
    // Both compares always run, so the time taken says nothing about which
    // form (or how much of it) matched.
    const bool one = CServiceCode::Same(typed, CServiceCode::Code(key, now, 1));
    const bool two = CServiceCode::Same(typed, CServiceCode::Code(key, now, 2));
    return one || two;
}
