// Writes the starting corpus of every fuzz target into <dir>/<target>/: the
// golden frames for the decoders and the framer, and for the file readers the
// files the program's own writers produce (settings, address book, a test file
// with readings and log entries, sensor, calibration and coefficient files,
// the software settings, the working file and a recovery record; the
// assistant link's frames, "wifi.ini" and "Passwords.ini" as the program
// writes them, the simulated phone's tasks and replies, scan-event streams
// and two inspection orders; the simulated platform's and relay's answers to
// the program's own upload packets and order requests).
#include "../link/GoldenFrames.h"
#include "../network/ScanEvents.h"
#include "BiaoDing_Struct.h"
#include "CAssistantPack.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsPack.h"
#include "CLinkGlobals.h"
#include "CMyPack.h"
#include "CPasswordSetting.h"
#include "CSensorFiles.h"
#include "CSimPhone.h"
#include "CSimPlatform.h"
#include "CWifiIni.h"
#include "CZEVExp.h"
#include "Data_Struct.h"
#include "TestRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// Root of the corpus. main sets it once from the first argument before any generator runs, and Put
// builds its paths from it.
QString gOut;

// Inspection orders in both forms, as the platform sends them.
const char* const kBridgeOrder =
    R"({"time":"2026-12-26 10:00:00","id":17,"number":"BJ-0042","structName":"B","pierNum":"12#",)"
    R"("centerMile":"K1+200","applyMethod":"4","pileNum":"2","sectId":"3","siteId":null,)"
    R"("pileList":[{"pileId":"p1","pileNo":"3","date":"2026-12-01","pileTopH":"0"},)"
    R"({"pileId":"p2","PileNo":"4","actualvolume":"49"}]})";
// Unlike the bridge order it has no "pileList", so the inspection target, which asks for that key
// and for pile numbers -1 to 3, also starts from an order without a list.
const char* const kRoadOrder =
    R"({"id":5,"number":"RD-7","startMile":"K0+000","endMile":"K2+500","pileCount":"40"})";

// Stores one seed as <gOut>/<target>/<name>, creating the folder on demand and replacing a file of
// the same name, so names need to be unique only within a target. The target text must equal the
// suffix of a ZEV_FUZZ_ macro in FuzzTargets.cpp. True means that the file opened and accepted the
// whole array.
bool Put(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString dir = gOut + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so callers check the
// writer's own result before reading back what it wrote.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Crosses the frames with the decoders instead of pairing each frame with its own reader, so a
// decoder also starts from well-formed frames of foreign layouts, which lead into its refusal
// paths.
void Frames()
{
    const char* decoders[] = {"full", "quick", "presence", "ad", "judge", "radio", "terminal", "gps"};
    for (const GoldenFrames::Frame& f : GoldenFrames::kFrames) {
        const QByteArray bytes = GoldenFrames::Bytes(f.name);
        for (const char* t : decoders)
            Put(t, QLatin1String(f.name), bytes);
        // The framer takes the link type first: data-box frames on types 0 and
        // 4 (behind "VKT"), the rest on the upload and GPS types.
        for (int type = 0; type < 5; ++type) {
            // The framer target takes this byte modulo 6, so 0 to 4 arrive unchanged as the link
            // type. The count-and-character constructor is needed because type 0 is a zero byte,
            // which a C string could not carry.
            QByteArray in(1, char(type));
            if (type == 4)
                in += "VKT";
            // For example, "F3_mode0_t4" holds 04, then 56 4B 54 for "VKT", then 10 46 05 01 4C
            // 16.
            Put("framer", QStringLiteral("%1_t%2").arg(QLatin1String(f.name)).arg(type), in + bytes);
        }
    }
    const char* texts[] = {GoldenFrames::kGprsSok,   GoldenFrames::kGprsE12,       GoldenFrames::kGprsE66,
                           GoldenFrames::kVezozOk,   GoldenFrames::kVezozDash,     GoldenFrames::kGprmc,
                           GoldenFrames::kGprmcVoid, GoldenFrames::kGprmcSouthWest};
    // Numbers the seeds by position in the list above: text0 is kGprsSok and text5 is kGprmc.
    // Inserting a text in the middle renames those behind it.
    int k = 0;
    for (const char* t : texts) {
        Put("terminal", QStringLiteral("text%1").arg(k), QByteArray(t));
        Put("gps", QStringLiteral("text%1").arg(k), QByteArray(t));
        Put("framer", QStringLiteral("text%1_t1").arg(k), QByteArray(1, char(1)) + t);
        Put("framer", QStringLiteral("text%1_t2").arg(k), QByteArray(1, char(2)) + t);
        ++k;
    }
}

// Fills one experiment, lets the program's writers save it, and copies each resulting file into
// the corpus only if its writer reported success. The experiment stays registered in slot 0 of
// pZEVExp until the end of the function.
void Files(const TestRoot& root)
{
    CZEVExp* exp = new CZEVExp(0);
    pZEVExp[0] = exp;
    exp->m_SetInit.m_strProject = QStringLiteral("P1");
    exp->m_SetInit.m_strPile = QStringLiteral("T1");
    exp->m_SetData.m_fMaxLoad = 1200;
    // The settings target writes its input to this same path before calling OpenINIFile(0), so the
    // seed is a file in the place and form that reader expects.
    if (exp->SaveINIFile() == 1)
        Put("settings", QStringLiteral("written"),
            ReadAll(gCtrlInfo.GetExePath() + QStringLiteral("/ZEVSetU0.ini")));
    if (exp->SaveTSAdressINI() == 1)
        Put("addressbook", QStringLiteral("written"),
            ReadAll(gCtrlInfo.GetExePath() + QStringLiteral("/TSAdress.ini")));

    // The twelve channels not named here are false by aggregate initialisation, which matches the
    // four displacements filled per reading.
    bool on[16] = {true, true, true, true};
    // Makes two load steps of three readings each: r / 3 is integer division, so r 0 to 2 gives
    // 240 and r 3 to 5 gives 480. The times run from 09:00 to 09:25 in steps of five minutes.
    for (int r = 0; r < 6; ++r) {
        Data_Struct d;
        d.fKongZai = 240.0f * (1 + r / 3);
        d.fHeZai = d.fKongZai;
        d.strTime = QStringLiteral("2024-03-01 09:%1:00").arg(r * 5, 2, 10, QLatin1Char('0'));
        for (int ch = 0; ch < 4; ++ch)
            d.fWeiYi[ch] = 0.1f * r + 0.01f * ch;
        exp->fnAddDataBoth(on, d, r % 2 == 0);
    }
    exp->fnAddLog(0, QStringLiteral("start"), 0, 0);
    const QString testFile = root.AppDir() + QStringLiteral("/seed.zev");
    // SaveFile reports success with 0, whereas the other writers called in this function report it
    // with 1.
    if (exp->SaveFile(testFile) == 0)
        Put("testfile", QStringLiteral("written"), ReadAll(testFile));
    if (gCtrlInfo.SaveRecoverFile(0, false) == 1)
        Put("recover", QStringLiteral("written"), ReadAll(gCtrlInfo.GetRecoverFilePath(0)));

    const QString sen = root.AppDir() + QStringLiteral("/seed.sen");
    if (CSensorFiles::SaveSensorFile(QStringLiteral("FREQ"), sen, {0, 2.5f, 5, 7.5f},
                                     {1000, 1100, 1210, 1330}, true) == 1)
        Put("sensorfile", QStringLiteral("written"), ReadAll(sen));
    // Overwrites seed.sen, which is possible only because the first version has already been
    // copied into the corpus. The same holds for any further variant added here: save, read back,
    // then save the next.
    if (CSensorFiles::SaveSensorFile(QStringLiteral("FREQ"), sen, {0, 2.5f, 5}, {1000, 1100, 1210}, false) ==
        1)
        Put("sensorfile", QStringLiteral("reversed"), ReadAll(sen));
    const QString qian = root.AppDir() + QStringLiteral("/seed.qian");
    if (CSensorFiles::SaveQianFile(qian, 1.5f, 2.5f, 0.0315f, 4, 0.000123f, 0.0000456f, 3) == 1)
        Put("qianfile", QStringLiteral("written"), ReadAll(qian));
    QVector<BiaoDing_Struct> points;
    // Numbers start at 1 while the values start at 0; the last point is number 5 with about 40,
    // 40.4 and 39.6, so the three columns differ slightly from the second point on.
    for (int k = 0; k < 5; ++k) {
        BiaoDing_Struct b;
        b.nNo = k + 1;
        b.fValue1 = 10.0f * k;
        b.fValue2 = 10.1f * k;
        b.fValue3 = 9.9f * k;
        b.bValid = true;
        points.append(b);
    }
    const QString bd = root.AppDir() + QStringLiteral("/seed.bd");
    // All three kinds share seed.bd, so each is read back before the next one replaces it. The
    // target opens every input as kinds 0, 1 and 2, so each seed also meets the readers of the
    // other two kinds.
    for (int kind = 0; kind < 3; ++kind) {
        if (CSensorFiles::SaveBiaoDingFile(kind, QStringLiteral("GAUGE"), bd, 5, 3, points, 1.0f) == 1)
            Put("biaodingfile", QStringLiteral("kind%1").arg(kind), ReadAll(bd));
    }
    if (gCtrlInfo.SaveSoftIni() == 1)
        Put("softini", QStringLiteral("written"), ReadAll(gCtrlInfo.GetSoftIniPath()));
    if (gCtrlInfo.SavePublicINIFile() == 1)
        Put("publicini", QStringLiteral("written"), ReadAll(gCtrlInfo.GetWorkingPath()));
    // The slot is cleared before the delete so that the global table never points to a destroyed
    // experiment.
    pZEVExp[0] = nullptr;
    delete exp;
}

// Builds its seeds from encoders and simulated peers without an experiment; it runs between Files
// and Replies, while slot 0 of pZEVExp is empty.
void Newer(const TestRoot& root)
{
    // The inspection target cuts its input at FF FF FF. These texts are plain ASCII and cannot
    // contain that mark, so each seed is parsed as a single piece.
    Put("inspection", QStringLiteral("bridge"), QByteArray(kBridgeOrder));
    Put("inspection", QStringLiteral("road"), QByteArray(kRoadOrder));

    // The assistant link: the program's own heartbeat, the phone's task and
    // its replies, alone and run together as they arrive.
    unsigned char heart[64] = {0};
    // The return value is the frame's length; only that many bytes of the 64 go into the seed.
    const int heartLen = CAssistantPack::Heartbeat(heart);
    const QByteArray task = CSimPhone::TaskFrame(7, QStringLiteral("A12"));
    const QByteArray ok = CSimPhone::Reply(CAssistantPack::KIND_DATA, CAssistantPack::REPLY_OK, 1, 1);
    const QByteArray resend = CSimPhone::Reply(CAssistantPack::KIND_DATA, CAssistantPack::REPLY_RESEND, 2, 2);
    const QByteArray hb = CSimPhone::Reply(CAssistantPack::KIND_HEART, CAssistantPack::REPLY_HEART, 0, 0);
    Put("assistant", QStringLiteral("heartbeat"), QByteArray(reinterpret_cast<const char*>(heart), heartLen));
    // The assistant target cuts the input at its first byte modulo (length + 1). A leading 0
    // therefore makes the first arrival empty and delivers the whole task in the second.
    Put("assistant", QStringLiteral("task"), QByteArray(1, char(0)) + task);
    Put("assistant", QStringLiteral("ok"), ok);
    Put("assistant", QStringLiteral("resend"), resend);
    // The cut counts from the start of the input, leading byte included. With hb.size() + 5 the
    // first arrival holds that byte, the whole heartbeat reply and four bytes of the task, so the
    // task frame spans both arrivals.
    Put("assistant", QStringLiteral("heart_task"), QByteArray(1, char(hb.size() + 5)) + hb + task);
    Put("assistant", QStringLiteral("bad_sum"),
        CSimPhone::Reply(CAssistantPack::KIND_PARA, CAssistantPack::REPLY_OK, 0, 0, false));

    // Scan streams: the driver version and the maximum quality, then the events.
    const QByteArray head("\x08\x64", 2); // version 14 + 8 = 22, quality 100
    ScanEvents ev;
    ev.ap(QByteArray::fromHex("001122334455")).essid("Office").encode(true).qual(70);
    ev.ap(QByteArray::fromHex("66778899AABB")).essid(QByteArray(), 0).encode(false).qual(30);
    ev.ap(QByteArray::fromHex("0A0B0C0D0E0F"))
        .essid("Lab")
        .genie(QByteArray::fromHex("dd160050f20101000050f20401000050f20401000050f202"));
    Put("wifiscan", QStringLiteral("three"), head + ev.bytes());
    // ZEV_SOURCE_DIR has to be a string literal, since it is joined with the path at compile time.
    // If the file cannot be opened, only this seed is left out.
    QFile hex(QStringLiteral(ZEV_SOURCE_DIR "/tests/network/fixtures/scan_three_cells.hex"));
    if (hex.open(QIODevice::ReadOnly)) {
        // Lines starting with '#' must be dropped before decoding: fromHex skips characters that
        // are not hex digits, so the letters a to f in a remark would otherwise turn into event
        // bytes. Blank lines add nothing.
        QByteArray bytes;
        for (const QByteArray& line : hex.readAll().split('\n'))
            if (!line.trimmed().startsWith('#'))
                bytes += QByteArray::fromHex(line.trimmed());
        Put("wifiscan", QStringLiteral("fixture"), head + bytes);
    }

    // wifi.ini and Passwords.ini as the program writes them.
    CWifiIniData wifi;
    wifi.strIniVer = CWifiIni::Tag();
    wifi.vecPsd = {{QStringLiteral("Office"), QStringLiteral("secret12")},
                   {QStringLiteral("Lab"), QString()}};
    wifi.strSsid = QStringLiteral("\"Office\"");
    wifi.strPsd = QStringLiteral("secret12");
    wifi.strAuthMode = QStringLiteral("WPA2PSK");
    wifi.strEncrypType = QStringLiteral("AES");
    wifi.timeReLink = QTime(9, 30);
    Put("wifiini", QStringLiteral("written"), CWifiIni::Encode(wifi));
    // Only the time and the password list are emptied; the network name, its password and the two
    // modes keep their values, so this seed is the same record with those two parts missing.
    wifi.timeReLink = QTime();
    wifi.vecPsd.clear();
    Put("wifiini", QStringLiteral("empty"), CWifiIni::Encode(wifi));
    // Both changes come before the file is read back, so one seed carries two entries. The target
    // asks for four names, hence it meets entries that were set as well as ones that were not.
    CPasswordSetting(QLatin1String(CPasswordSetting::SCREEN_LOCK)).Change(QStringLiteral("123456"));
    CPasswordSetting(QLatin1String(CPasswordSetting::PERMISSION)).Change(QStringLiteral("24680"));
    Put("passwords", QStringLiteral("written"), ReadAll(CPasswordSetting::FilePath()));
    (void)root;
}

// Produces answers by letting the program pack real requests and handing them to the simulated
// peer. It sets up its own experiment in slot 0 because Files has already deleted the one it used.
void Replies()
{
    using Core = CSimPlatformCore;
    using Action = Core::Action;
    CZEVExp* exp = new CZEVExp(0);
    pZEVExp[0] = exp;
    exp->m_SetInit.m_strProject = QStringLiteral("P1");
    exp->m_SetInit.m_strPile = QStringLiteral("T1");
    bool on[16] = {true, true};
    // Three readings at 240, 480 and 720 give the packers below some test data to send.
    for (int r = 0; r < 3; ++r) {
        Data_Struct d;
        d.fKongZai = 240.0f * (r + 1);
        d.fHeZai = d.fKongZai;
        d.strTime = QStringLiteral("2024-03-01 09:%1:00").arg(r * 5, 2, 10, QLatin1Char('0'));
        d.fWeiYi[0] = 0.1f * r;
        exp->fnAddDataBoth(on, d, true);
    }

    // The answers to the order request: the order (or, scripted, one cut
    // short), and the relay's frames that other orders get.
    unsigned char order[16];
    // Order 9 is the inspection request; its golden frame "bt_order9" is nine bytes long, which
    // fits the 16-byte buffer.
    const int orderLen = m_myPack.PackBTOrder(order, 9);
    const QByteArray request(reinterpret_cast<const char*>(order), orderLen);
    int k = 0;
    for (const char* json : {kBridgeOrder, kRoadOrder}) {
        Core peer;
        peer.SetInspection(QString::fromUtf8(json));
        // The peer works through the script one action per answer. The same request sent twice
        // below therefore yields first the full order and then the cut one, and the two calls must
        // stay in that order.
        peer.Script(QStringLiteral("inspection"), {Action{Core::Accept, 0}, Action{Core::Error, 0}});
        Put("inspectionreply", QStringLiteral("order%1").arg(k), peer.Answer(request));
        Put("inspectionreply", QStringLiteral("cut%1").arg(k), peer.Answer(request));
        ++k;
    }
    Put("inspectionreply", QStringLiteral("empty"), Core::InspectionReply(QByteArray()));
    Put("inspectionreply", QStringLiteral("relay"), Core::RelayStatus(1, 0));
    Put("inspectionreply", QStringLiteral("status"), Core::StatusReply(Core::PeerState()));

    // The answers to upload packets the test builds for its platform, from
    // the platform itself and from the relay in front of it. Each seed starts
    // with the platform and the transport's link type and send mode: link
    // type 1 (the upload paths), and link type 0 under send mode 1, where the
    // platform's own rule judges.
    const QVector<Action> serverActions = {Action{Core::Accept, 0}, Action{Core::Error, 4},
                                           Action{Core::Error, 12}, Action{Core::Error, 3},
                                           Action{Core::Garbage, 0}};
    const QVector<Action> relayActions = {Action{Core::Accept, 0}, Action{Core::Error, 9},
                                          Action{Core::PileTaken, 0}};
    // The uploadreply target takes the platform byte modulo 11, so these values pass through
    // unchanged. Platform 0 has no case of its own and is packed by the default branch.
    for (int platform : {0, 2, 3, 7, 8}) {
        exp->m_SetGPRS.m_nProtocol = platform;
        gCtrlInfo.m_nSendMode = 1;
        // Declared inside the loop, so each platform starts from a zeroed buffer and no bytes of
        // the previous packet remain in it.
        unsigned char buf[2048] = {0};
        bool logIncluded = false;
        CGprsPack pack(*exp);
        int len = 0;
        switch (platform) {
        case 2:
            len = pack.PackGPRSDataVezozEv(0, buf, sizeof(buf), logIncluded);
            break;
        case 3:
            len = pack.PackGPRSDataAnHuiTest(buf, sizeof(buf));
            break;
        case 7:
            len = pack.fn_p_SendFileShangHai(buf, sizeof(buf));
            break;
        case 8:
            len = pack.fn_p_SendDataXuZhou(buf, sizeof(buf), 0);
            break;
        default:
            len = pack.PackGPRSFile(buf, sizeof(buf));
            break;
        }
        // A result of zero or less becomes an empty packet. Passing a negative length on would
        // make QByteArray measure the buffer as a C string instead.
        const QByteArray packet(reinterpret_cast<const char*>(buf), len > 0 ? len : 0);
        for (int style : {Core::ServerStyle, Core::RelayStyle}) {
            Core peer(platform, Core::Style(style));
            const QVector<Action>& actions = style == Core::ServerStyle ? serverActions : relayActions;
            peer.Script(QString(), actions);
            // Asks exactly as often as there are scripted actions, so answer a belongs to action
            // a. That index ends the p..._ part of the seed name: with the server's list, 1 stands
            // for error 4 and 4 for the garbage answer.
            for (int a = 0; a < actions.size(); ++a) {
                const QByteArray answer = peer.Answer(packet);
                const QString name = QStringLiteral("p%1_%2%3").arg(platform).arg(style).arg(a);
                // The target splits the second byte into link type (modulo 6) and send mode
                // (divided by 6, modulo 2). Here 1 gives link type 1 and send mode 0.
                Put("uploadreply", name + QStringLiteral("_relaypath"),
                    QByteArray(1, char(platform)) + char(1) + answer);
                // 6 gives link type 0 and send mode 1, so the same answer is judged a second time
                // along the other path.
                Put("uploadreply", name + QStringLiteral("_own"),
                    QByteArray(1, char(platform)) + char(6) + answer);
            }
        }
    }
    // Undoes the global state set for packing: the send mode goes back to 0, and the slot is
    // emptied before its experiment is deleted.
    gCtrlInfo.m_nSendMode = 0;
    pZEVExp[0] = nullptr;
    delete exp;
}

} // namespace

// Returns 2 without a folder argument and 1 if the test root is not valid. The root is created
// before the generators and outlives them, as Files saves its scratch files there. Files and
// Replies both occupy slot 0 of pZEVExp and must run one after the other.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zev_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    TestRoot root;
    if (!root.IsValid())
        return 1;
    Frames();
    Files(root);
    Newer(root);
    Replies();
    return 0;
}
