// zev-simdevice: the simulated data boxes and control box on a pseudo-terminal,
// in real time, for serial tests and the demo run.
//
//   zev-simdevice [--addr N]... [--root DIR] [--link PATH] [--speed F] [--gauges N] [--force]
//
// Prints "SLAVE /dev/pts/N" once the line is up (and links PATH, taken under
// the path root DIR, to it when given; an existing file that is not a link,
// such as a real serial device, is never replaced), then reads commands on
// standard input, one a line:
//   silent A on|off     box A answers nothing        silentnext A N   next N unanswered
//   garble A N          next N answers garbled        short A N        next N cut short
//   foreign A N         next N carry another address  restart A        box restart
//   lost A CH on|off    channel CH reported absent    ahead A CH F     gauge CH runs ahead by F
//   over A CH MM        gauge CH moved by MM          battery A L      battery level L
//   line on|off         the whole line silent         state A          print the box's state
//   late MS             every answer MS late (0: at once); each late answer prints
//                       "LATE <request in hex> heard T1 answered T2", T in ms of the
//                       system's monotonic clock
//   quit
// Without standard input it serves until interrupted.
#include "CPaths.h"
#include "CSimDevice.h"
#include "CSimPtyServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_bStop{false};

void OnSignal(int)
{
    g_bStop = true;
}

bool Command(CSimDevice& field, CSimPtyServer& server, const QStringList& w)
{
    if (w.isEmpty())
        return true;
    const QString cmd = w[0];
    if (cmd == "quit")
        return false;
    if (cmd == "line" && w.size() >= 2) {
        field.SetLineSilent(w[1] == "off");
        return true;
    }
    if (cmd == "late" && w.size() >= 2) {
        server.SetLateMs(w[1].toInt());
        return true;
    }
    if (w.size() < 2)
        return true;
    const int a = w[1].toInt();
    const int n = w.size() > 2 ? w[2].toInt() : 0;
    const bool on = w.size() > 3 ? w[3] == "on" : (w.size() > 2 && w[2] == "on");
    bool found = field.Edit(a, [&](CSimBox& box) {
        if (cmd == "silent")
            box.m_bSilent = on;
        else if (cmd == "silentnext")
            box.m_nSilentNext = n;
        else if (cmd == "garble")
            box.m_nGarbledNext = n;
        else if (cmd == "short")
            box.m_nShortNext = n;
        else if (cmd == "foreign")
            box.m_nForeignNext = n;
        else if (cmd == "restart")
            box.Restart();
        else if (cmd == "lost")
            box.SetLost(n, on);
        else if (cmd == "ahead" && w.size() > 3)
            box.SetRunAhead(n, w[3].toDouble());
        else if (cmd == "over" && w.size() > 3)
            box.SetOverTravel(n, w[3].toDouble());
        else if (cmd == "battery")
            box.SetBattery(n);
        else if (cmd == "state") {
            box.Advance(server.DeviceMsecs());
            std::printf("STATE %d value %.1f setpoint %.1f pump %d settle", a, box.Value(), box.SetPoint(),
                        box.PumpState());
            for (int k = 1; k <= 4; ++k)
                std::printf(" %.3f", box.Settlement(k));
            std::printf("\n");
        }
    });
    if (!found)
        std::printf("NOBOX %d\n", a);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    QList<int> addresses;
    QString link;
    double speed = 1.0;
    int gauges = 4;
    bool force = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == "--addr") {
            addresses << next.toInt();
            ++i;
        } else if (a == "--root") {
            CPaths::SetRoot(next);
            ++i;
        } else if (a == "--link") {
            link = next;
            ++i;
        } else if (a == "--speed") {
            speed = next.toDouble();
            ++i;
        } else if (a == "--gauges") {
            gauges = qBound(0, next.toInt(), 12);
            ++i;
        } else if (a == "--force") {
            force = true;
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    if (addresses.isEmpty())
        addresses << 3;

    CSimDevice field;
    for (int address : addresses) {
        CSimBox::Config config;
        config.address = address;
        config.boxId = 0x00001230u + (quint32)address;
        // A real pump stops a little past its set-point: 4 units at the
        // loading rate of 20 a second.
        config.stopLagSeconds = 0.2;
        for (int k = 0; k < CSimBox::GAUGES; ++k)
            config.fitted[k] = k < gauges;
        if (force) {
            config.oil[0] = false;
            config.force[0] = true;
        }
        field.AddBox(config, 0);
    }

    CSimPtyServer server(&field, speed);
    server.SetLateObserver([](const QByteArray& request, qint64 heard, qint64 answered) {
        std::printf("LATE %s heard %lld answered %lld\n", request.toHex().constData(), (long long)heard,
                    (long long)answered);
        std::fflush(stdout);
    });
    if (!server.IsValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    if (!link.isEmpty()) {
        const QFileInfo target(CPaths::Fixed(link));
        if (target.exists() && !target.isSymLink()) {
            std::fprintf(stderr, "refusing to replace %s\n", qPrintable(target.filePath()));
            return 1;
        }
    }
    if (!link.isEmpty() && !server.LinkAs(link)) {
        std::fprintf(stderr, "cannot link %s\n", qPrintable(link));
        return 1;
    }
    server.Start();
    std::printf("SLAVE %s\n", qPrintable(server.SlaveName()));
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::string line;
    while (!g_bStop && std::getline(std::cin, line)) {
        if (!Command(field, server, QString::fromStdString(line).simplified().split(' ', Qt::SkipEmptyParts)))
            g_bStop = true;
    }
    while (!g_bStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    // The link goes with the line it pointed at.
    if (!link.isEmpty()) {
        const QString path = CPaths::Fixed(link);
        if (QFileInfo(path).isSymLink() && QFileInfo(path).symLinkTarget() == server.SlaveName())
            QFile::remove(path);
    }
    return 0;
}
