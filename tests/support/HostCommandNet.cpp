// Linked into every test program (zev_add_test): before the first line of a
// test runs, nothing in the process can start one of the machine's own tools.
//  - The default command runner is a recording runner, so a test that never
//    installs a runner of its own (a dialog whose constructor scans for Wi-Fi,
//    say) has its commands recorded and answered with success.
//  - The process runner starts only programs of the build tree or of the
//    temporary folder (the scripts a test writes for itself). Anything else,
//    a bare name or a path such as /usr/sbin/ifconfig, is left unstarted,
//    named on standard error with the test and the test function, and the
//    program ends with kRefusedExit however its tests went. The test pass
//    fails a test whose output holds kMarker.
//  - ZEV_TEST_PID names this process for the stand-in tools on the search
//    path (tests/support/hostnet), which report on this program's output.
// The report is shared with the net against the machine's Wi-Fi driver
// (HostScanNet.cpp, HostNet.h).
#include "CCommandRunner.h"
#include "HostNet.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const kMarker = "ZEV-HOST-COMMAND-REFUSED";
const int kRefusedExit = 70;

std::atomic<bool> g_refused{false};

bool Under(const QString& path, const QString& folder)
{
    const QString top = QDir::cleanPath(folder);
    return !top.isEmpty() && path.startsWith(top + QLatin1Char('/'));
}

// The path the program really is: through every link, since a link in the
// temporary folder may lead to a tool of the machine.
QString Resolved(const QString& program)
{
    const QFileInfo info(program);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString TestName()
{
    QString name = qEnvironmentVariable("ZEV_TEST_NAME");
    if (name.isEmpty())
        name = QString::fromLocal8Bit(program_invocation_short_name);
    const char* function = QTest::currentTestFunction();
    if (function && *function)
        name += QStringLiteral(" (%1)").arg(QString::fromLatin1(function));
    return name;
}

bool AllowOnlyOwnPrograms(const QString& program, const QStringList& args)
{
    if (QFileInfo(program).isAbsolute()) {
        const QString path = Resolved(program);
        if (Under(path, QStringLiteral(ZEV_HOSTNET_BUILD_DIR)) || Under(path, QDir::tempPath()))
            return true;
    }
    const QString command = (QStringList{program} + args).join(QLatin1Char(' '));
    HostNet::Refuse(QStringLiteral("ran '%1' through the process runner; not started. A test runs the "
                                   "instrument's tools through a CRecordingRunner or CDemoRunner.")
                        .arg(command));
    return false;
}

void FailIfRefused()
{
    if (!g_refused)
        return;
    std::fprintf(stderr, "%s: this test program tried to reach a tool or driver of the machine (see above)\n",
                 kMarker);
    // _exit skips the flush of what the tests printed.
    std::fflush(nullptr);
    _exit(kRefusedExit);
}

struct CHostCommandNet
{
    CHostCommandNet()
    {
        // Reachable to the end, so that a thread still running at exit finds it.
        static CRecordingRunner* recorder = new CRecordingRunner;
        CCommandRunner::SetDefault(recorder);
        CProcessRunner::SetGuard(&AllowOnlyOwnPrograms);
        qputenv("ZEV_TEST_PID", QByteArray::number(qint64(getpid())));
        std::atexit(&FailIfRefused);
    }
};

const CHostCommandNet g_net;

} // namespace

void HostNet::Refuse(const QString& deed)
{
    g_refused = true;
    const QByteArray line =
        QStringLiteral("%1: %2 %3\n").arg(QLatin1String(kMarker), TestName(), deed).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // On the test's own thread the test function fails as well; QtTest's
    // record of results is not for other threads.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread() && QTest::currentTestFunction())
        QTest::qFail("reached a tool or driver of the machine (ZEV-HOST-COMMAND-REFUSED above)", __FILE__,
                     __LINE__);
}
