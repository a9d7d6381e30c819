// zev-simnet: the field network on a pseudo-terminal, in real time: simulated
// data boxes at several nodes behind the host's radio module and the control
// box's ID frames, for trying the node search, connecting and ID setting.
//
//   zev-simnet [--addr N]... [--link PATH]
//
// Boxes sit at nodes 3 and 7 unless --addr is given (the first one is the box
// on the wire). Prints "SLAVE /dev/pts/N" once the line is up (and links PATH
// to it when given), then reads commands on standard input, one a line:
//   hostid N            radio module ID           boxid N          control-box ID
//   subnode N           control-box sub-node      hostsilent on|off
//   boxsilent on|off    hostbusy N                next N module answers "SV..."
//   boxdata N           next N control-box answers are data frames
//   malformed A none|control|short|long           node A's connect reply
//   silent A on|off     box A answers nothing     state            print the IDs
//   quit
// Without standard input it serves until interrupted.
#include "CPtyPeer.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

bool Command(CSimDevice& field, CSimRadioNet& net, const QStringList& w)
{
    if (w.isEmpty())
        return true;
    const QString cmd = w[0];
    if (cmd == "quit")
        return false;
    if (cmd == "state") {
        std::printf("STATE hostid %u boxid %u subnode %d\n", net.HostID(), net.BoxID(), net.SubNode());
        std::fflush(stdout);
        return true;
    }
    if (w.size() < 2)
        return true;
    const bool on = w[1] == "on";
    const int n = w[1].toInt();
    if (cmd == "hostid")
        net.SetHostID(w[1].toUInt());
    else if (cmd == "boxid")
        net.SetBoxID(w[1].toUInt());
    else if (cmd == "subnode")
        net.SetSubNode(n);
    else if (cmd == "hostsilent")
        net.SetHostSilent(on);
    else if (cmd == "boxsilent")
        net.SetBoxSilent(on);
    else if (cmd == "hostbusy")
        net.SetHostBusyNext(n);
    else if (cmd == "boxdata")
        net.SetBoxDataNext(n);
    else if (cmd == "malformed" && w.size() > 2) {
        const QString s = w[2];
        net.SetMalformed(n, s == "control" ? CSimRadioNet::MalformedControl
                            : s == "short" ? CSimRadioNet::MalformedShort
                            : s == "long"  ? CSimRadioNet::MalformedLong
                                           : CSimRadioNet::MalformedNone);
    } else if (cmd == "silent" && w.size() > 2) {
        const bool silent = w[2] == "on";
        if (!field.Edit(n, [silent](CSimBox& box) { box.m_bSilent = silent; }))
            std::fprintf(stderr, "no box at node %d\n", n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QVector<int> nodes;
    QString link;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--addr")
            nodes.append(args[++i].toInt());
        else if (args[i] == "--link")
            link = args[++i];
    }
    if (nodes.isEmpty())
        nodes = {3, 7};

    CSimDevice field;
    for (int node : nodes)
        if (node >= 1 && node <= 255)
            field.AddBox(node, 0);
    QElapsedTimer timer;
    timer.start();
    CSimRadioNet net([&field](const QByteArray& r, qint64 t) { return field.Handle(r, t); });
    CPtyPeer peer;
    if (!peer.IsValid()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    if (!link.isEmpty() && !peer.LinkAs(link)) {
        std::fprintf(stderr, "cannot link %s\n", qPrintable(link));
        return 1;
    }
    net.Serve(peer, [&timer] { return timer.elapsed(); });
    peer.Start();
    std::printf("SLAVE %s\n", qPrintable(peer.SlaveName()));
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::string line;
    while (!g_bStop && std::getline(std::cin, line)) {
        if (!Command(field, net, QString::fromStdString(line).split(' ', Qt::SkipEmptyParts)))
            return 0;
    }
    while (!g_bStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
