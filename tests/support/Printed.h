#pragma once

// What a call prints to the standard output (printf and QtTest's own lines
// alike), caught through a temporary file put in place of descriptor 1.
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <unistd.h>

inline QByteArray PrintedBy(const std::function<void()>& call)
{
    QTemporaryFile file;
    if (!file.open())
        return QByteArrayLiteral("<no temp file>");
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    call();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}
