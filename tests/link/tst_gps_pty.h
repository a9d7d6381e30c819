#pragma once

// A pseudo-terminal standing in for a serial device: both sides raw (without
// that the line discipline would buffer and echo frames), the device side
// reachable under a fixed path of the test root. The test plays the peer on
// the controlling side, directly or from a thread of its own.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class TestPty
{
public:
    // linkPath: where the program will open the device (already under the root).
    explicit TestPty(const QString& linkPath) : m_link(linkPath)
    {
        char name[256] = {0};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        MakeRaw(m_master);
        MakeRaw(m_slave);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_slaveName = QString::fromLocal8Bit(name);
        QFile::remove(m_link);
        m_ok = QFile::link(m_slaveName, m_link);
    }

    ~TestPty()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
        QFile::remove(m_link);
    }

    bool IsValid() const { return m_ok; }
    int Master() const { return m_master; }

    void Write(const QByteArray& bytes)
    {
        int done = 0;
        while (done < bytes.size()) {
            const ssize_t w = ::write(m_master, bytes.constData() + done, bytes.size() - done);
            if (w > 0)
                done += int(w);
            else if (w < 0 && errno != EAGAIN && errno != EINTR)
                return;
            else
                WaitFor(POLLOUT, 10);
        }
    }

    // What arrived within waitMs (returns early once something came and the
    // line has been quiet for 20 ms).
    QByteArray Read(int waitMs)
    {
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < waitMs) {
            if (!WaitFor(POLLIN, out.isEmpty() ? 10 : 20)) {
                if (!out.isEmpty())
                    break;
                continue;
            }
            char buf[512];
            const ssize_t r = ::read(m_master, buf, sizeof(buf));
            if (r > 0)
                out.append(buf, int(r));
        }
        return out;
    }

private:
    static void MakeRaw(int fd)
    {
        termios tio;
        if (::tcgetattr(fd, &tio) != 0)
            return;
        ::cfmakeraw(&tio);
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        ::tcsetattr(fd, TCSANOW, &tio);
    }

    bool WaitFor(short events, int ms)
    {
        pollfd p{m_master, events, 0};
        return ::poll(&p, 1, ms) > 0 && (p.revents & events);
    }

    QString m_link;
    QString m_slaveName;
    int m_master = -1;
    int m_slave = -1;
    bool m_ok = false;
};
