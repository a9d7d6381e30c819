// libFuzzer entry points for every reader of outside input: the data-box,
// radio, terminal and GPS decoders, the line framer, and the readers of the
// settings, address-book, test, sensor, calibration, software and recovery
// files; the inspection order and the reply that carries it, the judgement of
// an upload reply, the assistant link's replies and task walk (these three
// keep their state from parse to parse and input to input, as the program does),
// the Wi-Fi scan walker, "wifi.ini" and "Passwords.ini". Built once per target with ZEV_FUZZ_<name> defined
// (tests/fuzz/CMakeLists.txt); each gets the input in a buffer of exactly its size, so an over-read is caught
// by AddressSanitizer.
#include "_RF_NODE_STAT_S.h"
#include "BiaoDing_Struct.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CMyPack.h"
#include "CSensorFiles.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "TestRoot.h"

#include <QByteArray>
#include <QFile>
#include <QMessageLogContext>
#include <QString>
#include <QVector>

#if defined(ZEV_FUZZ_inspection) || defined(ZEV_FUZZ_inspectionreply)
#include "CInspection.h"
#endif
#if defined(ZEV_FUZZ_assistant)
#include "CAssistantPack.h"
#include "QAssitantLoadCtrl.h"
#endif
#if defined(ZEV_FUZZ_wifiscan)
#include "CWifiScanWalker.h"
#endif
#if defined(ZEV_FUZZ_wifiini)
#include "CWifiIni.h"
#endif
#if defined(ZEV_FUZZ_passwords)
#include "CPasswordSetting.h"
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TestRoot* gRoot = nullptr;
CZEVExp* gExp = nullptr;
// Not every target uses all of these.
[[maybe_unused]] CMyPack gPack;

[[maybe_unused]] void WriteFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
}

[[maybe_unused]] QString Scratch(const char* name)
{
    return gRoot->AppDir() + QLatin1Char('/') + QLatin1String(name);
}

// The readers' console lines (a line per pile, per refused frame) would fill
// the run's log at every input; only critical and fatal messages are kept.
QtMessageHandler gLoud = nullptr;

void Quiet(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    if (gLoud)
        gLoud(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The texts of an input that several parses in a row take, as the program
// parses one text after another in one process: the input cut at each
// kNextPiece. Every piece is a buffer of exactly its size.
[[maybe_unused]] const unsigned char kNextPiece[] = {0xff, 0xff, 0xff};

[[maybe_unused]] std::vector<std::vector<unsigned char>> Pieces(const uint8_t* data, size_t size)
{
    std::vector<std::vector<unsigned char>> pieces;
    const size_t mark = sizeof(kNextPiece);
    size_t from = 0;
    for (size_t i = 0; i + mark <= size; ++i) {
        if (std::memcmp(data + i, kNextPiece, mark) == 0) {
            pieces.emplace_back(data + from, data + i);
            i += mark - 1;
            from = i + 1;
        }
    }
    pieces.emplace_back(data + from, data + size);
    return pieces;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    gLoud = qInstallMessageHandler(Quiet);
    gRoot = new TestRoot;
    gExp = new CZEVExp(0);
    pZEVExp[0] = gExp;
    gCtrlInfo.m_nCurExp = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const unsigned char* p = data;
    const int n = int(size);
    (void)p;
    (void)n;
#if defined(ZEV_FUZZ_full)
    bool presence[16], oil[2], force[2];
    int types[12], ad = 0;
    float disp[16], raw[16], oilV[2], forceV[2], load = 0, pressure = 0;
    gPack.UnpackMSG(p, n, presence, oil, force, types, disp, raw, oilV, forceV, load, pressure, ad,
                    n % 2 == 0, false, &gCtrlInfo, gExp);
#elif defined(ZEV_FUZZ_quick)
    bool oil[2], force[2];
    int ad = 0;
    float oilV[2], forceV[2], load = 0, pressure = 0;
    gPack.UnpackMSG(p, n, oil, force, oilV, forceV, load, pressure, ad, false, false, &gCtrlInfo, gExp);
#elif defined(ZEV_FUZZ_presence)
    bool presence[16], oil[2], force[2];
    int types[12];
    gPack.UnpackMSG(p, n, presence, oil, force, types, &gCtrlInfo);
#elif defined(ZEV_FUZZ_ad)
    int upper = 0, lower = 0;
    gPack.UnpackMSG(p, n, upper, lower);
#elif defined(ZEV_FUZZ_judge)
    int addr = -1;
    bool restarted = false;
    gPack.judgeMsg(p, n, addr, gExp, &restarted);
    gPack.judgeMsg(p, n, addr, nullptr);
#elif defined(ZEV_FUZZ_radio)
    _RF_NODE_STAT_S record{};
    int id = 0, sub = 0;
    gPack.UnPackConnect(p, n, record);
    gPack.UnPackHostID(p, n, id);
    gPack.UnPackHostWrite(p, n);
    gPack.UnPackBoxID(p, n, id);
    gPack.UnPackBoxAck(p, n, &sub);
#elif defined(ZEV_FUZZ_terminal)
    int verdict = 0;
    gPack.UnPackBT(p, n, &gCtrlInfo);
    gPack.UnPackRelayState(p, n, true, verdict);
    gPack.UnPackRelayState(p, n, false, verdict);
    gPack.UnpackGprs(p, n);
    gPack.UnpackGprsVezozEv(p, n);
    gPack.UnpackGprsP3(p, n);
    gPack.UnpackGprsP7(p, n);
#elif defined(ZEV_FUZZ_gps)
    double a = 0, b = 0;
    gPack.UnPackGps(p, n, a, b);
    gPack.UnPackGpsNew(p, n, a, b);
#elif defined(ZEV_FUZZ_framer)
    // First byte: the link type; the rest is the byte stream of the line.
    if (n < 1)
        return 0;
    static QCom com;
    com.m_nLinkType = p[0] % 6;
    com.Init(&com.m_pool, 0);
    for (int i = 1; i < n; ++i)
        com.PacketProcess(&com.m_pool, p[i]);
#elif defined(ZEV_FUZZ_settings)
    WriteFile(gCtrlInfo.GetExePath() + QStringLiteral("/ZEVSetU0.ini"), data, size);
    gExp->OpenINIFile(0);
#elif defined(ZEV_FUZZ_addressbook)
    WriteFile(gCtrlInfo.GetExePath() + QStringLiteral("/TSAdress.ini"), data, size);
    gExp->LoadTSAdressINI();
#elif defined(ZEV_FUZZ_testfile)
    const QString path = Scratch("fuzz.zev");
    WriteFile(path, data, size);
    std::unique_ptr<CZEVExp> exp(new CZEVExp(1));
    exp->OpenFile(path, true);
#elif defined(ZEV_FUZZ_sensorfile)
    const QString path = Scratch("fuzz.sen");
    WriteFile(path, data, size);
    QVector<float> w, f;
    float step = 0;
    int dir = 0;
    CSensorFiles::OpenSensorFile(path, w, f, step, dir);
#elif defined(ZEV_FUZZ_qianfile)
    const QString path = Scratch("fuzz.qian");
    WriteFile(path, data, size);
    float a, b, c, d, e;
    int k;
    CSensorFiles::OpenQianFile(path, a, b, c, k, d, e);
#elif defined(ZEV_FUZZ_biaodingfile)
    const QString path = Scratch("fuzz.bd");
    WriteFile(path, data, size);
    QVector<BiaoDing_Struct> points;
    for (int kind = 0; kind < 3; ++kind)
        CSensorFiles::OpenBiaoDingFile(kind, path, points);
#elif defined(ZEV_FUZZ_softini)
    WriteFile(gCtrlInfo.GetSoftIniPath(), data, size);
    gCtrlInfo.OpenSoftIni();
#elif defined(ZEV_FUZZ_publicini)
    WriteFile(gCtrlInfo.GetWorkingPath(), data, size);
    gCtrlInfo.OpenPublicINIFile();
#elif defined(ZEV_FUZZ_recover)
    WriteFile(gCtrlInfo.GetRecoverFilePath(0), data, size);
    gCtrlInfo.OpenRecoverFile(0);
#elif defined(ZEV_FUZZ_inspection)
    // The order texts as the platform's replies carry them, read one after
    // another into one record (kept from input to input, as a record is parsed
    // again and keeps what it held when a text is no order), by the order's
    // parser and every accessor the dialogs and the upload use.
    static CInspection order;
    for (const std::vector<unsigned char>& piece : Pieces(data, size)) {
        order.m_strJson = QString::fromUtf8(reinterpret_cast<const char*>(piece.data()), int(piece.size()));
        order.Parse();
        order.ParseNew();
        (void)order.ToString();
        (void)order.ToStringL();
        (void)order.ToStringR();
        (void)order.GetId();
        for (int i = -1; i < 4; ++i)
            (void)order.GetPileNo(i);
        QString text;
        int value = 0;
        order.ValueFromKey("pileList", text);
        order.ValueFromKey("id", value);
    }
#elif defined(ZEV_FUZZ_inspectionreply)
    // The peer's answers to order requests, one after another. What the
    // reading hands on as orders, the order's parser must take as one, and the
    // dialog's record (kept from input to input) takes it over; nothing else
    // hands on text.
    static CInspection shown;
    for (const std::vector<unsigned char>& piece : Pieces(data, size)) {
        QString text;
        const int verdict = CDoc::ReadInspectionReply(piece.data(), int(piece.size()), text);
        if (verdict != 1 && !text.isEmpty())
            std::abort();
        if (verdict == 1 && !text.isEmpty()) {
            CInspection order;
            order.m_strJson = text;
            if (!order.Parse())
                std::abort();
            shown = order;
            (void)shown.ToStringL();
            (void)shown.ToStringR();
        }
    }
#elif defined(ZEV_FUZZ_uploadreply)
    // The answer to an upload packet. The first byte picks the test's
    // platform, the second the transport's link type and the send mode; the
    // rest is the reply, in a buffer of exactly its size. A reply that came is
    // never taken for none.
    if (n < 2)
        return 0;
    const std::vector<unsigned char> reply(p + 2, p + n);
    bool understood = true;
    const int verdict = CDoc::JudgeUploadReply(reply.data(), int(reply.size()), p[1] % 6, (p[1] / 6) % 2,
                                               p[0] % 11, understood);
    if (!reply.empty() && verdict == -1)
        std::abort();
    if (!understood && verdict != CDoc::ReplyNotUnderstood)
        std::abort();
#elif defined(ZEV_FUZZ_assistant)
    // Replies to frames sent, and the bytes that arrive before a task is
    // issued, cut in two at the first byte so that a frame spans two arrivals.
    (void)CAssistantPack::ReadReply(p, n);
    const QByteArray bytes(reinterpret_cast<const char*>(p), n);
    const CAssistantPack::TaskScan scan = CAssistantPack::FindTask(bytes);
    if (scan.bFound && scan.nAt >= 0 && scan.nAt + 22 <= n) {
        (void)CAssistantPack::TaskNumber(p + scan.nAt);
        (void)CAssistantPack::TaskPile(p + scan.nAt);
    }
    // One controller walks the arrivals of every input in turn, as the
    // program's walks arrival after arrival until a task is issued; the walk
    // starts afresh only then, as a new transfer does.
    static QAssitantLoadCtrl* ctrl = new QAssitantLoadCtrl;
    if (ctrl->m_bTaskIssued)
        ctrl->Init();
    const int cut = n > 0 ? p[0] % (n + 1) : 0;
    ctrl->OnReadyRead(bytes.left(cut));
    ctrl->OnReadyRead(bytes.mid(cut));
#elif defined(ZEV_FUZZ_wifiscan)
    // The driver's event stream in a buffer of exactly its size; the first
    // two bytes are the driver's version (14 and above, as the scan accepts
    // them) and maximum quality.
    if (n < 2)
        return 0;
    std::vector<char> stream(p + 2, p + n);
    static Wifi_Info_Struct table[64];
    std::memset(table, 0, sizeof(table));
    int total = 0;
    CWifiScanWalker::Walk(stream.data(), int(stream.size()), 14 + p[0] % 18, p[1], table, 64, total);
    Wifi_Info_Struct record{};
    CWifiScanWalker::ParseGenericElements(p, n, record);
#elif defined(ZEV_FUZZ_wifiini)
    CWifiIniData decoded;
    CWifiIni::Decode(QByteArray(reinterpret_cast<const char*>(p), n), decoded);
    const QString path = Scratch("wifi.ini");
    WriteFile(path, data, size);
    CWifiIniData loaded;
    CWifiIni::Load(path, loaded);
#elif defined(ZEV_FUZZ_passwords)
    // Only whether a valid line is there: a digest of a planted line costs up
    // to the reader's iteration cap, by design.
    WriteFile(CPasswordSetting::FilePath(), data, size);
    for (const char* name : {CPasswordSetting::PERMISSION, CPasswordSetting::SCREEN_LOCK,
                             CPasswordSetting::DELETE_FILE, CPasswordSetting::SERVICE})
        (void)CPasswordSetting(QLatin1String(name)).IsFactory();
#else
#error "define one ZEV_FUZZ_<target>"
#endif
    return 0;
}
