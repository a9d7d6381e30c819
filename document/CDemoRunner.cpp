/*
 * Answers operating-system commands for the demo with simulated results confined to one root
 * folder, and appends a line on what happened to a log. A command enters through Run, which either
 * starts a real program under the root or picks a handler by tool name. The mount, mountpoint and
 * umount handlers share one text table under the root, so their state lives on disk and not in the
 * object, while the DHCP flag is held in memory. Run holds the mutex around the handlers and Log,
 * which take no lock themselves and rely on it.
 */
#include "CDemoRunner.h"

#include "CClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

namespace {

// util-linux's exit code for a mount, unmount or mount point that failed.
const int kMountFailed = 32;
// The exit code a shell gives for a command it cannot find, so a refused program looks to the
// caller like a missing one.
const int kNotRun = 127;

// Builds a finished result. The struct's own default of -1 means "could not start", so a simulated
// tool has to set its code explicitly even on success.
CCommandRunner::Result Done(int code, const QByteArray& output = QByteArray(),
                            const QByteArray& errors = QByteArray())
{
    CCommandRunner::Result r;
    r.exitCode = code;
    r.output = output;
    r.errors = errors;
    return r;
}

// Makes a relative path absolute against the current folder, then resolves "." and ".." in the
// text. The path need not exist, which lets a copy target be checked before it is created.
QString Clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether path is folder or lies below it, after "." and ".." are resolved.
bool Within(const QString& path, const QString& folder)
{
    // An empty path would otherwise resolve to the current folder and could pass as lying inside.
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = Clean(path);
    const QString f = Clean(folder);
    // The slash is part of the prefix so that a sibling sharing the name's start is kept out: with
    // folder "/demo", "/demo/usb" matches but "/demo2/usb" does not.
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

// A path as a field of the mount table, which separates its fields by blanks:
// blanks and the like are written as octal escapes, as the system's own does.
QString MountField(const QString& path)
{
    QString field = path;
    // The backslash has to go first, since the later replacements insert backslashes of their own.
    // "a b" becomes "a\040b"; escaping the backslash last would turn that into "a\134040b".
    field.replace(QLatin1Char('\\'), QLatin1String("\\134"));
    field.replace(QLatin1Char(' '), QLatin1String("\\040"));
    field.replace(QLatin1Char('\t'), QLatin1String("\\011"));
    field.replace(QLatin1Char('\n'), QLatin1String("\\012"));
    return field;
}

// The arguments that are no options; "-t TYPE" and "-o OPTIONS" take their value.
QStringList Operands(const QStringList& args, bool* recursive = nullptr)
{
    QStringList out;
    bool onlyOperands = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A lone "-" counts as an operand, and after "--" so does everything else, even words that
        // begin with a dash.
        if (onlyOperands || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            out << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            onlyOperands = true;
            continue;
        }
        // Skips the option's value, so "-t vfat /dev/sda1 /mnt" yields two operands and not three.
        if (a == QLatin1String("-t") || a == QLatin1String("-o"))
            ++i;
        // Short options may be bundled, as in "-rf", so the letters are searched for anywhere in
        // the word. Long options are left out because names such as "--parents" contain the same
        // letters. The flag is only ever raised here; the caller must start it at false.
        if (recursive && !a.startsWith(QLatin1String("--")) &&
            (a.contains(QLatin1Char('r')) || a.contains(QLatin1Char('R')) || a.contains(QLatin1Char('a'))))
            *recursive = true;
    }
    return out;
}

// Formats an argument for the log line; the programs themselves receive their arguments unquoted.
// An empty argument is written as a pair of quotes so that it stays visible.
QString Quoted(const QString& arg)
{
    if (!arg.isEmpty() && !arg.contains(QLatin1Char(' ')) && !arg.contains(QLatin1Char('"')))
        return arg;
    QString q = arg;
    q.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Copies one file over an existing one if need be. A folder as target is refused, because the
// callers have already worked out the full target name.
bool CopyFile(const QString& from, const QString& to)
{
    const QFileInfo target(to);
    if (target.isDir())
        return false;
    // A file onto itself: removing the target first would lose it.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(from).canonicalFilePath())
        return false;
    // QFile::copy does not overwrite, so an old target has to be gone first. If it cannot be
    // removed, the copy below fails and reports it.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    // As "cp -a": the copy keeps the source's modification time.
    QFile copy(to);
    // Setting the time needs an open file, and ReadWrite opens it without truncating the contents.
    // If it cannot be opened the copy still counts as done, with a new time.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

// Merges the source folder into the target, creating the target when missing and replacing files
// of the same name. Files found just in the target stay.
bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // A link to a folder is handed to CopyFile and not descended into, so a link pointing back
        // up the tree cannot make the recursion endless. The call stands before "&& ok" so that
        // one failed entry does not stop the rest from being copied.
        if (entry.isDir() && !entry.isSymLink())
            ok = CopyTree(entry.filePath(), target) && ok;
        else
            ok = CopyFile(entry.filePath(), target) && ok;
    }
    return ok;
}

} // namespace

// The root is cleaned once here, so Inside and MtabPath do not depend on a later change of the
// current folder.
CDemoRunner::CDemoRunner(const QString& root, const QString& logPath)
    : m_strRoot(Clean(root)), m_strLog(logPath)
{
}

bool CDemoRunner::Inside(const QString& path) const
{
    return Within(path, m_strRoot);
}

QString CDemoRunner::MtabPath() const
{
    return m_strRoot + QStringLiteral("/etc/mtab");
}

// Reads the table afresh on each call. A table that is absent or unreadable gives an empty list,
// which the callers take as nothing mounted. Blank pieces are dropped because the final newline
// leaves one after the split.
QStringList CDemoRunner::MountLines() const
{
    QFile file(MtabPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QString::fromLocal8Bit(line);
    return lines;
}

// Replaces the whole table. QSaveFile writes to a temporary file that takes the real name at
// commit, so a reader sees the old table or the new one, and an earlier write error makes commit
// return false.
bool CDemoRunner::WriteMountLines(const QStringList& lines) const
{
    QDir().mkpath(QFileInfo(MtabPath()).absolutePath());
    QSaveFile file(MtabPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        file.write(line.toLocal8Bit() + '\n');
    return file.commit();
}

// Compares in the form the table stores, cleaned and escaped, since a raw path with a blank would
// be split over two fields. Either the device or the mount point matches, which lets umount accept
// both.
int CDemoRunner::MountedAt(const QStringList& lines, const QString& path) const
{
    const QString p = MountField(Clean(path));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(' '));
        if (fields.size() >= 2 && (fields.at(0) == p || fields.at(1) == p))
            return i;
    }
    return -1;
}

// Mounting changes nothing but the table; no file system is attached. Wrong usage gives 1, a
// refused or failed mount gives 32.
CCommandRunner::Result CDemoRunner::Mount(const QStringList& args)
{
    const QStringList operands = Operands(args);
    if (operands.size() != 2)
        return Done(1, {}, "mount: the demo mounts a device on a folder only\n");
    const QString device = Clean(operands.at(0));
    const QString point = Clean(operands.at(1));
    if (!Inside(device) || !Inside(point))
        return Done(kMountFailed, {}, "mount: outside the demo's root\n");
    if (!QFileInfo::exists(device))
        return Done(
            kMountFailed, {},
            QStringLiteral("mount: %1: special device does not exist.\n").arg(operands.at(0)).toLocal8Bit());
    if (!QFileInfo(point).isDir())
        return Done(
            kMountFailed, {},
            QStringLiteral("mount: %1: mount point does not exist.\n").arg(operands.at(1)).toLocal8Bit());
    QStringList lines = MountLines();
    // Checks both names so that a folder holds one device and a device sits in one place; Umount
    // removes a single line and counts on that.
    if (MountedAt(lines, point) >= 0 || MountedAt(lines, device) >= 0)
        return Done(kMountFailed, {},
                    QStringLiteral("mount: %1: %2 already mounted on %1.\n")
                        .arg(operands.at(1), operands.at(0))
                        .toLocal8Bit());
    // The type is written as vfat whatever "-t" asked for.
    lines << MountField(device) + QLatin1Char(' ') + MountField(point) + QStringLiteral(" vfat rw 0 0");
    if (!WriteMountLines(lines))
        return Done(kMountFailed, {}, "mount: the demo's mount table cannot be written\n");
    return Done(0);
}

CCommandRunner::Result CDemoRunner::MountPoint(const QStringList& args)
{
    const QStringList operands = Operands(args);
    const bool quiet = args.contains(QStringLiteral("-q"));
    if (operands.size() != 1)
        return Done(1, {}, "mountpoint: one folder\n");
    // A path outside the root is reported as not mounted, without reading the table.
    const bool mounted = Inside(operands.at(0)) && MountedAt(MountLines(), operands.at(0)) >= 0;
    if (quiet)
        return Done(mounted ? 0 : kMountFailed);
    return Done(mounted ? 0 : kMountFailed,
                (operands.at(0) +
                 (mounted ? QStringLiteral(" is a mountpoint\n") : QStringLiteral(" is not a mountpoint\n")))
                    .toLocal8Bit());
}

CCommandRunner::Result CDemoRunner::Umount(const QStringList& args)
{
    const QStringList operands = Operands(args);
    if (operands.size() != 1)
        return Done(1, {}, "umount: one mount point or device\n");
    QStringList lines = MountLines();
    const int at = Inside(operands.at(0)) ? MountedAt(lines, operands.at(0)) : -1;
    if (at < 0)
        return Done(kMountFailed, {},
                    QStringLiteral("umount: %1: not mounted.\n").arg(operands.at(0)).toLocal8Bit());
    lines.removeAt(at);
    if (!WriteMountLines(lines))
        return Done(kMountFailed, {}, "umount: the demo's mount table cannot be written\n");
    return Done(0);
}

// Mirrors cp's rule for targets: into an existing folder under the source's own name, otherwise
// onto the given name. A failed source adds a line to the errors and the remaining ones are still
// tried; one failure is enough for exit code 1.
CCommandRunner::Result CDemoRunner::Copy(const QStringList& args)
{
    bool recursive = false;
    const QStringList operands = Operands(args, &recursive);
    if (operands.size() < 2)
        return Done(1, {}, "cp: missing file operand\n");
    const QString target = operands.last();
    // Checks all operands, the target included, before the first copy, so a refused command leaves
    // no partial result.
    for (const QString& path : operands)
        if (!Inside(path))
            return Done(
                1, {},
                QStringLiteral("cp: %1: outside the demo's root, not copied\n").arg(path).toLocal8Bit());
    const bool intoFolder = QFileInfo(target).isDir();
    if (operands.size() > 2 && !intoFolder)
        return Done(1, {}, QStringLiteral("cp: target '%1' is not a directory\n").arg(target).toLocal8Bit());
    QByteArray errors;
    for (int i = 0; i + 1 < operands.size(); ++i) {
        const QFileInfo source(operands.at(i));
        const QString to = intoFolder ? QDir(target).filePath(source.fileName()) : QDir::cleanPath(target);
        bool ok;
        if (!source.exists()) {
            ok = false;
        } else if (source.isDir()) {
            // A folder into itself would never end.
            ok = recursive && !Within(to, source.filePath()) && CopyTree(source.filePath(), to);
        } else {
            ok = CopyFile(source.filePath(), to);
        }
        if (!ok)
            errors += QStringLiteral("cp: cannot copy '%1' to '%2'\n").arg(operands.at(i), to).toLocal8Bit();
    }
    return Done(errors.isEmpty() ? 0 : 1, {}, errors);
}

CCommandRunner::Result CDemoRunner::Ps() const
{
    // Lists the running process under its real id, padded to five places to line up with the
    // heading.
    QByteArray out = "  PID TTY          TIME CMD\n"
                     "    1 ?        00:00:01 init\n";
    out +=
        QStringLiteral("%1 ?        00:00:00 ZEV\n").arg(QCoreApplication::applicationPid(), 5).toLocal8Bit();
    if (m_bDhcp)
        out += "  812 ?        00:00:00 udhcpc\n";
    return Done(0, out);
}

CCommandRunner::Result CDemoRunner::Run(const QString& program, const QStringList& args, int timeoutMs)
{
    // The program an update installed is the instrument's own, inside the
    // demo: it runs as the instrument runs it, with the demo's environment.
    if (QFileInfo(program).isAbsolute()) {
        if (!Inside(program) || !QFileInfo(program).isExecutable()) {
            const Result refused = Done(kNotRun, {}, "not a program of the demo: not started\n");
            QMutexLocker lock(&m_mutex);
            Log(program, args, refused, QStringLiteral("outside the demo: not started"));
            return refused;
        }
        {
            // This block ends before the program starts, releasing the mutex, so other threads'
            // commands are not held up while it runs. Logging the start separately leaves a trace
            // even if the program does not return; the exit code 0 in this line is not the
            // program's.
            QMutexLocker lock(&m_mutex);
            Log(program, args, Done(0), QStringLiteral("started inside the demo"));
        }
        CProcessRunner process;
        const Result ended = process.Run(program, args, timeoutMs);
        QMutexLocker lock(&m_mutex);
        Log(program, args, ended, QStringLiteral("ended"));
        return ended;
    }

    // Held until the return, so reading, changing and rewriting the mount table cannot interleave
    // with another thread's command. The mutex is not recursive: nothing called below may lock it
    // again.
    QMutexLocker lock(&m_mutex);
    const QString tool = program;
    Result result;
    QString note;
    if (tool == QLatin1String("date")) {
        if (args.contains(QStringLiteral("-s"))) {
            result = Done(0);
            note = QStringLiteral("the demo keeps the host's clock");
        } else {
            result = Done(0, ZevNow().toString(QStringLiteral("ddd MMM d hh:mm:ss yyyy\n")).toLocal8Bit());
        }
    } else if (tool == QLatin1String("hwclock")) {
        result = Done(0);
        note = QStringLiteral("the demo keeps the host's clock");
    } else if (tool == QLatin1String("sync")) {
        result = Done(0);
    } else if (tool == QLatin1String("mknod")) {
        result = Done(0);
        note = QStringLiteral("no device node in the demo");
    } else if (tool == QLatin1String("insmod") || tool == QLatin1String("ifconfig") ||
               tool == QLatin1String("iwpriv")) {
        result = Done(0);
        note = QStringLiteral("the demo has no Wi-Fi interface");
    } else if (tool == QLatin1String("udhcpc")) {
        // Stays set for the life of this object, so later ps calls keep listing the client.
        m_bDhcp = true;
        result = Done(0);
        note = QStringLiteral("the demo has no Wi-Fi interface");
    } else if (tool == QLatin1String("ps")) {
        result = Ps();
    } else if (tool == QLatin1String("mount")) {
        result = Mount(args);
    } else if (tool == QLatin1String("mountpoint")) {
        result = MountPoint(args);
    } else if (tool == QLatin1String("umount")) {
        result = Umount(args);
    } else if (tool == QLatin1String("cp")) {
        result = Copy(args);
    } else {
        result = Done(kNotRun, {}, QStringLiteral("%1: not a tool of the demo\n").arg(tool).toLocal8Bit());
        note = QStringLiteral("not simulated: not run");
    }
    // A failing tool's error text becomes the log note, unless a branch has set its own. Trimming
    // removes the closing newline, which would otherwise split the log line.
    if (note.isEmpty() && !result.errors.isEmpty())
        note = QString::fromLocal8Bit(result.errors).trimmed();
    Log(tool, args, result, note);
    return result;
}

void CDemoRunner::Log(const QString& program, const QStringList& args, const Result& result,
                      const QString& note)
{
    QStringList words{Quoted(program)};
    for (const QString& a : args)
        words << Quoted(a);
    // The code is padded to three places to keep the commands aligned, so 32 appears as "exit
    // 32".
    QString line = ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) +
                   QStringLiteral("  exit %1  ").arg(result.exitCode, 3) + words.join(QLatin1Char(' '));
    if (!note.isEmpty())
        line += QStringLiteral("  # ") + note;
    QFile file(m_strLog);
    // Opened and closed per line. If the log cannot be opened the line is lost, but the command's
    // result is not affected.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toLocal8Bit() + '\n');
}
