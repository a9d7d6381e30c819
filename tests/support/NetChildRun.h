#pragma once

// A child run of the test program itself (its first argument --net-child),
// for the tests of the host net: what the net refuses is reported on the
// child's output, which would otherwise fail the test that checks it.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ChildRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs this program with --net-child and args, named childName for the net's
// reports; exitCode stays -1 when the child did not end by itself.
inline ChildRun RunNetChild(const char* childName, const QStringList& args)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZEV_TEST_NAME"), QLatin1String(childName));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--net-child")} + args);
    ChildRun run;
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}
