/*
 * Runs external programs through a replaceable runner. Get() prefers the runner given to Set, then
 * the one given to SetDefault, then a shared one that starts real processes. The recording runner
 * starts nothing: it notes each call and answers from results prepared per program, under one
 * mutex so that threads can share it.
 */
#include "CCommandRunner.h"

#include <QMutexLocker>
#include <QProcess>

#include <atomic>

namespace {

CProcessRunner& processRunner()
{
    static CProcessRunner r;
    return r;
}

std::atomic<CCommandRunner*>& currentRunner()
{
    static std::atomic<CCommandRunner*> r{nullptr};
    return r;
}

std::atomic<CCommandRunner*>& defaultRunner()
{
    static std::atomic<CCommandRunner*> r{nullptr};
    return r;
}

std::atomic<CProcessRunner::Guard>& processGuard()
{
    static std::atomic<CProcessRunner::Guard> g{nullptr};
    return g;
}

} // namespace

CCommandRunner* CCommandRunner::Get()
{
    CCommandRunner* r = currentRunner().load();
    if (r)
        return r;
    r = defaultRunner().load();
    return r ? r : &processRunner();
}

void CCommandRunner::Set(CCommandRunner* runner)
{
    currentRunner().store(runner);
}

void CCommandRunner::SetDefault(CCommandRunner* runner)
{
    defaultRunner().store(runner);
}

void CProcessRunner::SetGuard(Guard guard)
{
    processGuard().store(guard);
}

CCommandRunner::Result CProcessRunner::Run(const QString& program, const QStringList& args, int timeoutMs)
{
    Result result;
    const Guard guard = processGuard().load();
    // A refusal by the guard returns the untouched Result, just as a failed start does, so callers
    // cannot tell the two apart.
    if (guard && !guard(program, args))
        return result;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(5000))
        return result;
    // The limit counts from the successful start. With timeoutMs 2000 a call can therefore block
    // for about 8 seconds: 5 to start, 2 to run and 1 after the kill. Output gathered before a
    // time-out is not returned.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    // A crashed program has no meaningful exit code, so exitCode keeps its initial value while the
    // output is still handed back.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

CCommandRunner::Result CRecordingRunner::Run(const QString& program, const QStringList& args, int)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append({program, args});
    for (const auto& entry : m_results) {
        // Matches the program alone, whatever the arguments; a program without a prepared result
        // succeeds with exit code 0.
        if (entry.first == program)
            return entry.second;
    }
    Result ok;
    ok.exitCode = 0;
    return ok;
}

void CRecordingRunner::SetResult(const QString& program, const Result& result)
{
    QMutexLocker lock(&m_mutex);
    // Replaces an existing entry, because Run stops at the first match and would never reach a
    // second one.
    for (auto& entry : m_results) {
        if (entry.first == program) {
            entry.second = result;
            return;
        }
    }
    m_results.append({program, result});
}

QList<CRecordingRunner::Call> CRecordingRunner::Calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QStringList CRecordingRunner::CallLines() const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    for (const auto& c : m_calls)
        lines << (QStringList{c.program} + c.args).join(QLatin1Char(' '));
    return lines;
}

void CRecordingRunner::Clear()
{
    QMutexLocker lock(&m_mutex);
    // Forgets the calls only; prepared results stay in force.
    m_calls.clear();
}
