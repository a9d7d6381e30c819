// The demo's own tools: every system command the program runs under the
// demo's root is answered in-process and logged, and none is started on the
// machine; the USB stick is a folder under the root.
#include "CCommandRunner.h"
#include "CDemoRunner.h"
#include "CPaths.h"
#include "CUsbStick.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The names the program runs, and a few it must never start.
const char* const kTrapped[] = {"date",       "hwclock", "sync",   "mknod", "insmod",
                                "ifconfig",   "iwpriv",  "udhcpc", "ps",    "mount",
                                "mountpoint", "umount",  "cp",     "rm",    "sh"};

// Missing parent folders are made first, so a test can name a deep path in a fresh root. An
// existing file is overwritten. A short write counts as a failure, and the execute bit is added to
// the existing permissions only after the file is closed.
bool WriteFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return !executable || f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A missing or unreadable file gives an empty array, the same as an empty file. Comparing with
// non-empty bytes therefore also proves that the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The trap folder and the changed search path last for the whole run, while init() and cleanup()
// give each test, and each data row, its own root and runner.
class TestDemoRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void tools_answeredAndLogged_noneStarted_data();
    void tools_answeredAndLogged_noneStarted();
    void ps_listsTheDhcpClientOnceStarted();
    void usbStick_mountCopyRelease();
    void mountTable_rootWithBlanks();
    void copy_outsideTheRoot_refused();
    void copy_ontoItself_refusedAndKept();
    void installedProgram_startedInsideTheDemo();

private:
    // Written by the trap scripts alone, so its mere existence proves that a tool was really
    // started.
    QString Ran() const { return m_trap.path() + QStringLiteral("/ran"); }
    QString LogPath() const { return m_trap.path() + QStringLiteral("/commands.log"); }
    // Empty parts are skipped, so the newline that ends the log does not count as an entry, and a
    // missing log gives an empty list.
    QStringList LogLines() const
    {
        return QString::fromLocal8Bit(ReadFile(LogPath())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_trap;
    QByteArray m_oldPath;
    // Root and runner are owned here: init() creates both and cleanup() deletes both.
    TestRoot* m_root = nullptr;
    CDemoRunner* m_runner = nullptr;
};

void TestDemoRunner::initTestCase()
{
    QVERIFY(m_trap.isValid());
    // Every tool on the search path only notes that it was started.
    const QString bin = m_trap.path() + QStringLiteral("/bin");
    // Each script appends its own path and arguments to the file Ran() names. Its first line gives
    // the shell by absolute path, so the trapped "sh" is not what interprets it.
    for (const char* name : kTrapped)
        QVERIFY(WriteFile(bin + QLatin1Char('/') + QLatin1String(name),
                          "#!/bin/sh\necho \"$0 $*\" >> '" + QFile::encodeName(Ran()) + "'\nexit 0\n", true));
    m_oldPath = qgetenv("PATH");
    // The trap folder replaces the search path instead of being put in front of it, so a tool
    // looked up by its bare name can only be found there.
    qputenv("PATH", QFile::encodeName(bin));
}

void TestDemoRunner::cleanupTestCase()
{
    qputenv("PATH", m_oldPath);
}

void TestDemoRunner::init()
{
    // The log lies in the trap folder, which all tests share. Without this removal the line counts
    // would include the commands of earlier tests.
    QFile::remove(LogPath());
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    m_runner = new CDemoRunner(m_root->Root(), LogPath());
    CCommandRunner::Set(m_runner);
}

void TestDemoRunner::cleanup()
{
    // The runner is taken out of its global place before it is deleted, so that place never refers
    // to a freed object.
    CCommandRunner::Set(nullptr);
    delete m_runner;
    delete m_root;
    // Runs after each test and each row, and the failure message shows which tool was started with
    // which arguments.
    QVERIFY2(!QFile::exists(Ran()), ReadFile(Ran()).constData());
}

void TestDemoRunner::tools_answeredAndLogged_noneStarted_data()
{
    // Qt calls a data function before init(), when no root exists yet. A leading '@' therefore
    // stands for the root and is filled in by the test itself.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("date -s") << "date" << QStringList{"-s", "030409002021"} << 0;
    QTest::newRow("date -s time") << "date" << QStringList{"-s", "9:5:0"} << 0;
    QTest::newRow("hwclock") << "hwclock" << QStringList{"--systohc"} << 0;
    QTest::newRow("sync") << "sync" << QStringList() << 0;
    QTest::newRow("mknod") << "mknod" << QStringList{"@/dev/brevantofpga", "c", "201", "0"} << 0;
    QTest::newRow("insmod") << "insmod" << QStringList{"@/opt/rt3070sta.ko"} << 0;
    QTest::newRow("ifconfig") << "ifconfig" << QStringList{"ra0", "up"} << 0;
    QTest::newRow("iwpriv") << "iwpriv" << QStringList{"ra0", "set", "SSID=VKT 1"} << 0;
    QTest::newRow("udhcpc") << "udhcpc" << QStringList{"-b", "-i", "ra0", "-p", "/var/run/udhcpc.pid", "-R"}
                            << 0;
    // 127 is the shell's code for a command that was not found. The trapped rm would have answered
    // 0, so the code alone tells a refusal from a start.
    QTest::newRow("a tool the demo does not know") << "rm" << QStringList{"-rf", "@/opt"} << 127;
    QTest::newRow("a shell") << "sh" << QStringList{"-c", "date -s 0101"} << 127;
    // An absolute path passes the trap folder by, so only the code shows the refusal here: the
    // real shell would return 0 for "true".
    QTest::newRow("a program outside the root") << "/bin/sh" << QStringList{"-c", "true"} << 127;
}

void TestDemoRunner::tools_answeredAndLogged_noneStarted()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    // The arguments are changed in place, hence the reference. "@/opt" loses its first character
    // and becomes the root's path followed by "/opt".
    for (QString& a : args)
        if (a.startsWith(QLatin1Char('@')))
            a = m_root->Root() + a.mid(1);
    QTEST(CCommandRunner::Get()->Exec(program, args), "exitCode");
    const QStringList lines = LogLines();
    // One command gives exactly one log line, also when it is refused with 127.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).contains(QStringLiteral("exit ")) &&
                 lines.at(0).contains(QStringLiteral("  ") + program),
             qPrintable(lines.at(0)));
    // Nothing of the instrument's was made or removed under the root either.
    QVERIFY(!QFileInfo::exists(m_root->Root() + QStringLiteral("/dev/brevantofpga")));
    // The rm row names this very folder, so it would be gone if the command had been carried out.
    QVERIFY(QFileInfo(m_root->AppDir()).isDir());
}

void TestDemoRunner::ps_listsTheDhcpClientOnceStarted()
{
    // The runner keeps state from one command to the next: the DHCP client appears in the list
    // only after its start has been answered. The blank and the newline around the name in the
    // last check make it a whole last column.
    const QByteArray before = CCommandRunner::Get()->Run(QStringLiteral("ps"), {QStringLiteral("-A")}).output;
    QVERIFY(before.startsWith("  PID"));
    QVERIFY(!before.contains("udhcpc"));
    QCOMPARE(CCommandRunner::Get()->Exec(QStringLiteral("udhcpc"), {QStringLiteral("-b")}), 0);
    QVERIFY(CCommandRunner::Get()
                ->Run(QStringLiteral("ps"), {QStringLiteral("-A")})
                .output.contains(" udhcpc\n"));
}

void TestDemoRunner::usbStick_mountCopyRelease()
{
    const QString root = m_root->Root();
    // An empty file plays the device node. Removing it near the end of the test plays pulling the
    // stick out.
    QVERIFY(WriteFile(root + QStringLiteral("/dev/sda1"), QByteArray()));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/mnt")));
    QVERIFY(WriteFile(m_root->AppDir() + QStringLiteral("/SensorPara/S1.sen"), "Version  :4.1 \n"));
    CUsbStick stick;
    QVERIFY(stick.IsPresent());
    QVERIFY(stick.MountVerified());
    // This second mount goes to the runner directly, past CUsbStick, to see the runner's own mount
    // table. 32 is the code the system's mount gives for a failed mount.
    const CCommandRunner::Result again =
        CCommandRunner::Get()->Run(QStringLiteral("mount"), {stick.DeviceNode(), stick.MountPoint()});
    QCOMPARE(again.exitCode, 32);
    QVERIFY(again.errors.contains("already mounted"));
    QCOMPARE(
        CCommandRunner::Get()->Exec(QStringLiteral("mountpoint"), {QStringLiteral("-q"), stick.MountPoint()}),
        0);

    // A file and a whole folder onto the stick, and a file back from it.
    QVERIFY(CUsbStick::CopyInto(m_root->AppDir() + QStringLiteral("/SensorPara/S1.sen"), stick.MountPoint()));
    QCOMPARE(ReadFile(stick.MountPoint() + QStringLiteral("/S1.sen")), QByteArray("Version  :4.1 \n"));
    // The folder arrives as a folder of its own, so S1.sen is now on the stick twice: at the top
    // and below SensorPara.
    QVERIFY(CUsbStick::CopyInto(m_root->AppDir() + QStringLiteral("/SensorPara"), stick.MountPoint()));
    QVERIFY(QFile::exists(stick.MountPoint() + QStringLiteral("/SensorPara/S1.sen")));
    // The extra "2" makes this content differ from S1.sen, so the check after the copy cannot be
    // met by the wrong file.
    QVERIFY(WriteFile(stick.MountPoint() + QStringLiteral("/S2.sen"), "Version  :4.1 \n2"));
    QVERIFY(CUsbStick::CopyInto(stick.MountPoint() + QStringLiteral("/S2.sen"),
                                m_root->AppDir() + QStringLiteral("/SensorPara")));
    QCOMPARE(ReadFile(m_root->AppDir() + QStringLiteral("/SensorPara/S2.sen")),
             QByteArray("Version  :4.1 \n2"));

    QVERIFY(stick.Release());
    QCOMPARE(
        CCommandRunner::Get()->Exec(QStringLiteral("mountpoint"), {QStringLiteral("-q"), stick.MountPoint()}),
        32);
    // The stick is already released, so a second umount has nothing to undo and fails.
    QCOMPARE(CCommandRunner::Get()->Exec(QStringLiteral("umount"), {stick.MountPoint()}), 32);
    // A stick pulled out cannot be mounted.
    QVERIFY(QFile::remove(stick.DeviceNode()));
    QVERIFY(!stick.MountVerified());
    // Only four commands are issued here directly. The others come from CUsbStick, so a lower
    // bound is checked and not an exact number.
    QVERIFY(LogLines().size() >= 10);
}

void TestDemoRunner::mountTable_rootWithBlanks()
{
    // A demo built in a folder whose name has a blank still sees its stick.
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/demo root");
    const QString device = root + QStringLiteral("/dev/sda1");
    const QString point = root + QStringLiteral("/mnt point");
    QVERIFY(WriteFile(device, QByteArray()));
    QVERIFY(QDir().mkpath(point));
    // A runner of its own is used because the installed one belongs to m_root. Device and mount
    // point both contain blanks, so a table that split its entries at blanks would miss the match
    // in the queries below.
    CDemoRunner runner(root, LogPath());
    QCOMPARE(runner.Exec(QStringLiteral("mount"), {device, point}), 0);
    QCOMPARE(runner.Exec(QStringLiteral("mountpoint"), {QStringLiteral("-q"), point}), 0);
    QCOMPARE(runner.Exec(QStringLiteral("mount"), {device, point}), 32);
    QCOMPARE(runner.Exec(QStringLiteral("umount"), {point}), 0);
    QCOMPARE(runner.Exec(QStringLiteral("mountpoint"), {QStringLiteral("-q"), point}), 32);
}

void TestDemoRunner::copy_outsideTheRoot_refused()
{
    QTemporaryDir outside;
    QVERIFY(WriteFile(outside.path() + QStringLiteral("/host.txt"), "host"));
    QVERIFY(WriteFile(m_root->AppDir() + QStringLiteral("/a.txt"), "demo"));
    // Both ends of a copy must lie under the root: first the source is outside, then the target.
    QCOMPARE(CCommandRunner::Get()->Exec(
                 QStringLiteral("cp"),
                 {QStringLiteral("-rfa"), outside.path() + QStringLiteral("/host.txt"), m_root->AppDir()}),
             1);
    QVERIFY(!QFile::exists(m_root->AppDir() + QStringLiteral("/host.txt")));
    QCOMPARE(CCommandRunner::Get()->Exec(
                 QStringLiteral("cp"),
                 {QStringLiteral("-rfa"), m_root->AppDir() + QStringLiteral("/a.txt"), outside.path()}),
             1);
    QVERIFY(!QFile::exists(outside.path() + QStringLiteral("/a.txt")));
    // ".." does not lead out either.
    QCOMPARE(
        CCommandRunner::Get()->Exec(QStringLiteral("cp"), {m_root->AppDir() + QStringLiteral("/a.txt"),
                                                           m_root->Root() + QStringLiteral("/../a.txt")}),
        1);
}

void TestDemoRunner::copy_ontoItself_refusedAndKept()
{
    // As the system's cp: a file onto itself, or a folder into itself, is
    // refused, and the file stays as it was.
    const QString folder = m_root->AppDir() + QStringLiteral("/SensorPara");
    QVERIFY(WriteFile(folder + QStringLiteral("/S1.sen"), "Version  :4.1 \n"));
    // The target is a folder, so the copy would land on folder/S1.sen, which is the source itself.
    // Opening that for writing would empty it, which is why the content is compared afterwards.
    QCOMPARE(CCommandRunner::Get()->Exec(
                 QStringLiteral("cp"), {QStringLiteral("-rfa"), folder + QStringLiteral("/S1.sen"), folder}),
             1);
    QCOMPARE(ReadFile(folder + QStringLiteral("/S1.sen")), QByteArray("Version  :4.1 \n"));
    QCOMPARE(CCommandRunner::Get()->Exec(QStringLiteral("cp"),
                                         {QStringLiteral("-rfa"), folder, folder + QStringLiteral("/inner")}),
             1);
    // The refusal has to come before the target is created, or an empty "inner" would stay behind.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/inner")));
    QCOMPARE(ReadFile(folder + QStringLiteral("/S1.sen")), QByteArray("Version  :4.1 \n"));
}

void TestDemoRunner::installedProgram_startedInsideTheDemo()
{
    // What a program update installs and starts: the instrument's own program.
    const QString program = m_root->AppDir() + QStringLiteral("/ZEV");
    // This program is really run. It strips the file name from its own path and writes its
    // arguments to "started" in its own folder, whatever the working directory is. The unusual
    // code 3 shows that the result comes from the program and not from a ready-made answer.
    QVERIFY(WriteFile(program, "#!/bin/sh\necho \"$@\" > \"${0%/*}/started\"\nexit 3\n", true));
    QCOMPARE(CCommandRunner::Get()->Run(program, {QStringLiteral("-qws")}, 20000).exitCode, 3);
    QCOMPARE(ReadFile(m_root->AppDir() + QStringLiteral("/started")), QByteArray("-qws\n"));
    QVERIFY(LogLines().join(QLatin1Char('\n')).contains(QStringLiteral("started inside the demo")));
}

// Uses a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestDemoRunner)
#include "tst_demorunner.moc"
