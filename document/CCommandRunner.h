#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// Runs the instrument's shell tools (date, hwclock, mount, cp, sync, ifconfig,
// iwlist, udhcpc, insmod, mknod, ...). Always a program and its own argument
// list: nothing typed by a user or read from a peer is ever parsed by a shell.
class CCommandRunner
{
public:
    struct Result
    {
        int exitCode = -1; // -1: could not start, crashed or timed out
        QByteArray output; // standard output
        QByteArray errors; // standard error
    };

    virtual ~CCommandRunner() = default;
    virtual Result Run(const QString& program, const QStringList& args, int timeoutMs = 30000) = 0;

    // Convenience: the exit code only.
    int Exec(const QString& program, const QStringList& args = {}, int timeoutMs = 30000)
    {
        return Run(program, args, timeoutMs).exitCode;
    }

    // The runner in use: the one installed, else the default.
    static CCommandRunner* Get();
    // Installs a runner; nullptr restores the default. The caller keeps ownership.
    static void Set(CCommandRunner* runner);
    // The runner Get() falls back to: the process runner unless the process
    // chose another before its first command (the test harness does, so that
    // a test that forgets its own runner still starts nothing on the
    // machine). nullptr restores the process runner. The caller keeps
    // ownership for the life of the process.
    static void SetDefault(CCommandRunner* runner);
};

class CProcessRunner : public CCommandRunner
{
public:
    // Asked before every start: false leaves the program unstarted and the
    // result "could not start" (-1). Called on the caller's thread.
    using Guard = bool (*)(const QString& program, const QStringList& args);

    Result Run(const QString& program, const QStringList& args, int timeoutMs = 30000) override;

    // One guard for every process runner of the process; nullptr: none.
    static void SetGuard(Guard guard);
};

// Records each command instead of running it; answers from a script of results
// keyed by program name (the default answer is success with no output).
class CRecordingRunner : public CCommandRunner
{
public:
    struct Call
    {
        QString program;
        QStringList args;
    };

    Result Run(const QString& program, const QStringList& args, int timeoutMs = 30000) override;

    void SetResult(const QString& program, const Result& result);
    QList<Call> Calls() const;
    // "program arg1 arg2" per call, for compact assertions.
    QStringList CallLines() const;
    void Clear();

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QList<QPair<QString, Result>> m_results;
};
