/*
 * Logs requests under one mutex instead of passing them to a driver, and lets reads take their
 * values from a per-number script with its own cursor. Writes and reads share one log, so their
 * order across threads is kept.
 */
#include "CRecordingFpga.h"

CRecordingFpga::CRecordingFpga(bool install) : m_bInstalled(install)
{
    if (install)
        CFpgaDevice::Set(this);
}

CRecordingFpga::~CRecordingFpga()
{
    // A device installed after this one must stay in use, so the pointer is cleared only while it
    // still names this object.
    if (m_bInstalled && CFpgaDevice::Get() == this)
        CFpgaDevice::Set(nullptr);
}

int CRecordingFpga::Write(int fd, int number, int value)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append({WriteRequest(number), number, false, value, fd});
    return m_nResult;
}

int CRecordingFpga::Read(int fd, int number, int* value)
{
    QMutexLocker lock(&m_mutex);
    int answer = 0;
    const QVector<int> answers = m_answers.value(number);
    if (!answers.isEmpty()) {
        const int next = m_next.value(number, 0);
        // The cursor runs on past the end: with {135, 134} the third read has next = 2, held to
        // index 1, and answers 134.
        answer = answers.at(qMin(next, answers.size() - 1));
        m_next[number] = next + 1;
    }
    if (value)
        *value = answer;
    m_calls.append({ReadRequest(number), number, true, answer, fd});
    return m_nResult;
}

void CRecordingFpga::SetAnswers(int number, const QVector<int>& answers)
{
    QMutexLocker lock(&m_mutex);
    m_answers[number] = answers;
    m_next[number] = 0;
}

void CRecordingFpga::SetResult(int result)
{
    QMutexLocker lock(&m_mutex);
    m_nResult = result;
}

QVector<CRecordingFpga::Call> CRecordingFpga::Calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QVector<QPair<int, int>> CRecordingFpga::Writes() const
{
    QMutexLocker lock(&m_mutex);
    QVector<QPair<int, int>> writes;
    for (const Call& call : m_calls) {
        if (!call.read)
            writes.append(qMakePair(call.number, call.value));
    }
    return writes;
}

void CRecordingFpga::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
    m_next.clear();
}
