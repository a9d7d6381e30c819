// zev-simplatform [--platform N] [--port P] [--server] [--seconds S]
//                 [--fault KIND:ACTION[:CODE] ...] [--inspection FILE]
//
// Serves the simulated monitoring platform (relay answers unless --server) on
// 127.0.0.1 for the demo run, printing one line per packet, until it is
// stopped or S seconds (default 3600) have passed. ACTION is one of accept,
// silent, error, garbage, drop, pile; KIND is project, update, record, log,
// end, inspection or any. FILE holds the JSON of the inspection order that
// answers order 9 (UTF-8).

#include "CSimPlatform.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> gStop{false};

// Only sets an atomic flag, because printing or stopping the server is not allowed inside a signal
// handler. The loop in main looks at the flag every 100 ms and does the shutdown itself.
void OnSignal(int)
{
    gStop = true;
}

// Takes what follows the kind, so "error:7" gives Error with code 7. A missing or non-numeric code
// becomes 0, and an unknown name returns false with action left untouched.
bool ParseAction(const QString& text, CSimPlatformCore::Action& action)
{
    // The order must match ActionType, since the index found is cast straight to the enum:
    // "garbage" is at index 3 and Garbage has the value 3.
    static const QStringList names = {"accept", "silent", "error", "garbage", "drop", "pile"};
    const QStringList parts = text.split(':');
    const int type = names.indexOf(parts.value(0));
    if (type < 0)
        return false;
    action.type = static_cast<CSimPlatformCore::ActionType>(type);
    action.code = parts.value(1).toInt();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int platform = 0;
    int port = 0;
    int seconds = 3600;
    bool server = false;
    QString inspection;
    QVector<QPair<QString, CSimPlatformCore::Action>> faults;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        // value() gives an empty string past the end, so this read needs no check of its own. An
        // option that lacks its value fails the size test in its branch and ends at the usage
        // text.
        const QString next = args.value(i + 1);
        if (a == "--platform" && i + 1 < args.size()) {
            platform = next.toInt();
            ++i;
        } else if (a == "--port" && i + 1 < args.size()) {
            port = next.toInt();
            ++i;
        } else if (a == "--seconds" && i + 1 < args.size()) {
            // A text that is no number reads as 0 and is raised to 1 second; the upper bound is
            // one day.
            seconds = qBound(1, next.toInt(), 24 * 3600);
            ++i;
        } else if (a == "--inspection" && i + 1 < args.size()) {
            QFile file(next);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(next));
                return 2;
            }
            inspection = QString::fromUtf8(file.read(64 * 1024));
            ++i;
        } else if (a == "--server") {
            server = true;
        } else if (a == "--fault" && i + 1 < args.size()) {
            // Only the first colon separates the kind, so "record:error:5" becomes the kind
            // "record" and the action text "error:5".
            const int colon = next.indexOf(':');
            CSimPlatformCore::Action action;
            if (colon < 0 || !ParseAction(next.mid(colon + 1), action)) {
                std::fprintf(stderr, "bad fault: %s\n", qPrintable(next));
                return 2;
            }
            QString kind = next.left(colon);
            // The empty kind is what Script takes as "any packet".
            faults.append({kind == "any" ? QString() : kind, action});
            ++i;
        } else {
            std::fprintf(stderr, "usage: zev-simplatform [--platform N] [--port P] [--server] [--seconds S] "
                                 "[--fault KIND:ACTION[:CODE]] [--inspection FILE]\n");
            return 2;
        }
    }

    CSimPlatform sim(platform, server ? CSimPlatformCore::ServerStyle : CSimPlatformCore::RelayStyle);
    sim.SetInspection(inspection);
    // Scripted before Start, so the very first packet already meets the faults. Each list holds
    // one action and therefore covers one packet.
    for (const auto& f : faults)
        sim.Script(f.first, {f.second});
    if (!sim.Start(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Port() rather than the argument, because port 0 lets the system choose. The flush lets a
    // program reading through a pipe learn the port at once.
    std::printf("listening on 127.0.0.1:%d\n", sim.Port());
    std::fflush(stdout);

    int shown = 0;
    // The steady clock keeps the run length right even when the system time is set meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!gStop && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A copy of the list so far; shown is the index of the first packet not yet printed, which
        // holds because nothing here clears the list.
        const auto packets = sim.Packets();
        for (; shown < packets.size(); ++shown) {
            const auto& p = packets.at(shown);
            std::printf("%s %d bytes %s%s\n", qPrintable(p.kind), p.bytes.size(), p.ok ? "ok" : "BAD ",
                        qPrintable(p.problem));
        }
        std::fflush(stdout);
    }
    sim.Stop();
    return 0;
}
