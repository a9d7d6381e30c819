#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <thread>

// A monitoring platform and the hand-held relay in front of it, for tests and
// the demo run: our own test equipment, never part of the instrument's program.
//
// It cuts the upload stream into packets (the maker's header with its length,
// the Nanjing text record, the Shanghai end lead 2C 00 00 00, bare regional
// bodies), checks each (length, 0x46 and the 8-bit sum of the maker's layout,
// the text markers of the regional records), names it (project, update,
// record, log, end, test) and answers as the platform's peer does:
//   relay style   "VKT" 10 00 status detail sum 16 (upload methods 0 and 1);
//   server style  the platform's own answer: the 28-byte "VKT ... SOK ... F"
//                 reply of the maker's family (Xuzhou too), the Nanjing text,
//                 00 00 for Anhui, "OK" in UTF-16 for Shanghai.
// It also answers the relay's order frames ("VKT" 10 order 00 00 sum 16): order 9
// asks for the current inspection order, answered "VKT" 68 L 68 09 00 and the
// order's JSON in UTF-8 (L is the text's length plus 2); other orders get the
// relay's status frame.
// As the hand-held transfer program it also takes the relay's long frames
// ("VKT" 68 L L 68 command 00 data sum 16): the server frame (command 82,
// "server"), the information frame (command 81, "info"), and answers the
// status order (order 4, "status") with its status reply (link, network, GPS
// fix, position, card); an error code answers these with the relay status
// frame of that status (0 a faulty frame, 5, 7, 8 the peer's refusals).
// Faults are scripted per packet kind (or for any packet): silence, an error
// code (for an inspection request: a text that is not JSON), garbage, a dropped
// connection, the pile number refused.
//
// The core (Frame, Answer, the records) is used by the TCP server below and,
// through CPtyPeer's framer and responder, on a pty for the serial method.
class CSimPlatformCore
{
public:
    enum Style
    {
        RelayStyle,
        ServerStyle
    };

    enum ActionType
    {
        Accept,
        Silent,
        Error,    // own family "E<code>", relay detail <code>, the regional platforms' refusals
        Garbage,  // bytes no decoder accepts
        Drop,     // close the connection without an answer (TCP only; silence on a pty)
        PileTaken // relay status 0x20
    };

    struct Action
    {
        ActionType type = Accept;
        int code = 0;
    };

    struct Packet
    {
        QByteArray bytes;
        // "project", "project2", "update", "record", "log", "end", "test",
        // "inspection" (order 9), "status" (order 4), "order" (another order
        // frame), "server", "info", "?"
        QString kind;
        bool ok = false; // every check passed
        QString problem; // the first check that failed
        int platform = -1;
        int mode = 0;       // record mode byte of the maker's layout
        double oleTime = 0; // reading time of a maker's record
        int level = 0;      // level and record numbers of a maker's record
        int record = 0;
        QString text; // the regional record's text (decoded)
        QString pile; // pile number field of the maker's header
        ActionType answered = Accept;
        int order = -1; // the order code of an order frame
        // The texts of a long relay frame: the server frame's address and
        // port, the information frame's device, serial, project and pile.
        QStringList fields;
    };

    // What the status reply reports.
    struct PeerState
    {
        int link = 1;
        int network = 1;
        int gps = 0;
        int card = 1;
        float longitude = 0;
        float latitude = 0;
    };

    explicit CSimPlatformCore(int platform = 0, Style style = RelayStyle);

    void SetPlatform(int platform);
    void SetStyle(Style style);
    // The next packets of that kind ("" any kind) get these actions in turn;
    // once they are used up, the default action answers.
    void Script(const QString& kind, const QVector<Action>& actions);
    void SetDefault(const Action& action);
    // The inspection order that answers order 9 (JSON text).
    void SetInspection(const QString& json);
    void SetPeerState(const PeerState& state);
    // Runs for every packet as it is answered (in the serving thread, with
    // the core locked: it must not call the core).
    void SetObserver(const std::function<void(const Packet&)>& observer);

    // Length of a whole packet at the start of buffered, 0 when more bytes
    // are needed, -n to drop n bytes of noise. Bare bodies without a shape
    // of their own give 0; the server takes them after a quiet gap.
    int Frame(const QByteArray& buffered) const;
    // Records and checks the packet; the answer (empty: none). drop is set
    // when the connection is to be closed.
    QByteArray Answer(const QByteArray& packet, bool* drop = nullptr);

    QVector<Packet> Packets() const;
    // Kinds of the packets received, in order.
    QStringList Kinds() const;
    void Clear();

    // Answers a platform would give.
    static QByteArray RelayStatus(int status, int detail);
    static QByteArray ServerReply(const QByteArray& code);
    // The answer to order 9 carrying text (UTF-8).
    static QByteArray InspectionReply(const QByteArray& text);
    // The status reply to order 4.
    static QByteArray StatusReply(const PeerState& state);

private:
    Packet Inspect(const QByteArray& bytes) const;
    void InspectRegional(Packet& p, const QByteArray& body) const;
    void InspectLong(Packet& p, const QByteArray& b) const;
    QByteArray Reply(const Packet& p, const Action& a) const;

    mutable QMutex m_mutex;
    int m_platform;
    Style m_style;
    QMap<QString, QVector<Action>> m_script;
    Action m_default;
    QVector<Packet> m_packets;
    QString m_inspection;
    PeerState m_peer;
    std::function<void(const Packet&)> m_observer;
};

// The platform (or relay) on a TCP port of 127.0.0.1. One thread serves one
// connection at a time, in bounded polls, until Stop().
class CSimPlatform : public CSimPlatformCore
{
public:
    explicit CSimPlatform(int platform = 0, Style style = RelayStyle);
    ~CSimPlatform();

    // Listens on 127.0.0.1:port (0: any free port) and starts the thread.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return m_port; }
    // Connections accepted so far.
    int Connections() const { return m_connections.load(); }
    // Quiet gap that ends a bare body (real ms).
    void SetQuietMs(int ms) { m_quietMs = ms; }
    // Nothing more comes from the platform unless the client sends: no
    // connection waits to be taken, the one served has its input read and
    // answered, and the client's side holds every answer. For test clocks
    // that judge a silence by what the peer does, not by real time.
    bool Idle() const;

private:
    void Serve();
    void ServeClient(int fd);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_quietMs{30};
    std::atomic<int> m_served{-1};
    std::atomic<bool> m_working{false};
    std::thread m_thread;
};

// The Wi-Fi re-join of the document's upload exchange, pointed at the
// simulated relay: the gateway is 127.0.0.1 and the port the platform's.
// Installed while the object lives.
class CSimPlatformWifi
{
public:
    explicit CSimPlatformWifi(int port);
    ~CSimPlatformWifi();
    int ReLinks() const;
};
