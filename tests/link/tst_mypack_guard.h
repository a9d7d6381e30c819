#pragma once

#include <QByteArray>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

// Places a frame so that its last byte is the last readable byte of a page:
// the page behind it cannot be read, so a decoder that reads one byte past the
// frame crashes the test instead of reading stale memory.
class CGuardedFrame
{
public:
    CGuardedFrame()
    {
        m_page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 2 * m_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        m_base = static_cast<unsigned char*>(p);
        if (mprotect(m_base + m_page, m_page, PROT_NONE) != 0) {
            munmap(m_base, 2 * m_page);
            m_base = nullptr;
        }
    }
    ~CGuardedFrame()
    {
        if (m_base)
            munmap(m_base, 2 * m_page);
    }
    CGuardedFrame(const CGuardedFrame&) = delete;
    CGuardedFrame& operator=(const CGuardedFrame&) = delete;

    bool IsValid() const { return m_base != nullptr; }

    // The first n bytes of frame (n at most the frame's and the page's size),
    // ending at the guard page.
    const unsigned char* Place(const QByteArray& frame, int n)
    {
        if (n < 0)
            n = 0;
        if (n > frame.size())
            n = frame.size();
        unsigned char* dst = m_base + m_page - static_cast<size_t>(n);
        std::memcpy(dst, frame.constData(), static_cast<size_t>(n));
        return dst;
    }
    const unsigned char* Place(const QByteArray& frame) { return Place(frame, frame.size()); }

private:
    size_t m_page = 0;
    unsigned char* m_base = nullptr;
};
