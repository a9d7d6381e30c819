// zev-simphone: the simulated phone application of the assistant link on
// 127.0.0.1, for the demo run. It issues one task to each connection and
// acknowledges every frame; it ends by itself after --seconds.
#include "CSimPhone.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated phone application of the assistant link"));
    parser.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1"),
                            QStringLiteral("port"), QStringLiteral("5555"));
    QCommandLineOption task(QStringLiteral("task"), QStringLiteral("task number"), QStringLiteral("n"),
                            QStringLiteral("7"));
    QCommandLineOption pile(QStringLiteral("pile"), QStringLiteral("pile number"), QStringLiteral("text"),
                            QStringLiteral("A12"));
    QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("run time"), QStringLiteral("s"),
                               QStringLiteral("3600"));
    QCommandLineOption zero(
        QStringLiteral("zero-counter"),
        QStringLiteral("acknowledge with frame counter 0 (read only in resend requests)"));
    parser.addOptions({port, task, pile, seconds, zero});
    parser.process(app);

    CSimPhone phone;
    // The 500 holds the task back half a second after each connection. Text that is no number
    // becomes task 0.
    phone.SetTask(parser.value(task).toInt(), parser.value(pile), 500);
    phone.SetZeroCounter(parser.isSet(zero));
    // Port 0 asks for any free port, so the line printed below takes the number from the phone and
    // not from the option.
    if (!phone.Listen(static_cast<quint16>(parser.value(port).toUInt()))) {
        std::fprintf(stderr, "zev-simphone: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(port)));
        return 1;
    }
    std::printf("zev-simphone: listening on 127.0.0.1:%u\n", phone.Port());
    // Output to a pipe is buffered in blocks. Without the flush, a script waiting for this line
    // would not see it until the program ends.
    std::fflush(stdout);
    // The bound comes before the multiplication: at most 86400 s, or 86400000 ms, which fits an
    // int. Zero, negative or unreadable text gives a run of one second.
    const int runMs = qBound(1, parser.value(seconds).toInt(), 24 * 3600) * 1000;
    QTimer::singleShot(runMs, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    // The phone outlives the event loop, so its record can still be counted here.
    std::printf("zev-simphone: %d frames received\n", int(phone.Frames().size()));
    return rc;
}
