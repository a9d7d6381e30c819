// The Wi-Fi scanner: the walker of the driver's scan events (networks, hidden
// and unreadable names, the WPA/RSN elements, quality) and the driver layer's
// trigger, waits, retries and buffer growth on a scripted driver.
#include "CWifiScanDriver.h"
#include "CWifiScanWalker.h"
#include "iwlist.h"
#include "ScanEvents.h"

#include <QFile>
#include <QTemporaryFile>
#include <QtTest>

#include <iwlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kMacA = QByteArray::fromHex("001122334455");
const QByteArray kMacB = QByteArray::fromHex("66778899AABB");
const QByteArray kMacC = QByteArray::fromHex("0A0B0C0D0E0F");

// Output of one walk. The records start zeroed, so a flag or a name found afterwards was put there
// by the walker.
struct Table
{
    Wifi_Info_Struct records[WifiInfoMax];
    // No walk yields -1, so comparing with 0 after an empty stream shows that the walker did write
    // the count.
    int total = -1;

    Table() { std::memset(records, 0, sizeof records); }
    // With the default maximum of 100 a quality comes out unchanged as its percentage, which lets
    // the tests compare iQuality with the number they put into the event.
    int Walk(const QByteArray& bytes, int maxQuality = 100, int weVersion = 22)
    {
        return CWifiScanWalker::Walk(bytes.constData(), bytes.size(), weVersion, maxQuality, records,
                                     WifiInfoMax, total);
    }
};

Wifi_Info_Struct Flags(const QByteArray& elements)
{
    // Runs the element parser alone on a zeroed record, without any event around the bytes, so
    // each flag that is set comes from the elements.
    Wifi_Info_Struct record;
    std::memset(&record, 0, sizeof record);
    CWifiScanWalker::ParseGenericElements(reinterpret_cast<const unsigned char*>(elements.constData()),
                                          elements.size(), record);
    return record;
}

// A driver that answers from a script: range, trigger result, and one read
// result per read (the last repeats). It records the waits and the buffer
// sizes it was given.
class ScriptedDriver : public CWifiScanDriver
{
public:
    struct ReadAnswer
    {
        int error;       // 0, EAGAIN, E2BIG, ...
        int wanted;      // with E2BIG: the size asked for
        QByteArray data; // with 0: the results (must fit the buffer)
    };

    int openResult = 0;
    int rangeResult = 0;
    int weVersion = 22;
    int maxQuality = 100;
    int triggerError = 0;
    QVector<ReadAnswer> reads;
    // Sizes are appended one per read, and their count also picks the answer for the next read.
    QVector<int> sizes;
    QVector<int> waits;
    QVector<int> waitErrors; // consumed one per wait, then 0
    int triggers = 0;

    int Open() override { return openResult; }
    void Close() override {}
    int GetRange(const char*, int* we, int* maxQ) override
    {
        *we = weVersion;
        *maxQ = maxQuality;
        return rangeResult;
    }
    int Trigger(const char*, const QByteArray&) override
    {
        ++triggers;
        return triggerError;
    }
    int Read(const char*, char* buffer, int size, int* length) override
    {
        sizes << size;
        // This read's size is already recorded, so its index is sizes.size() - 1. With two answers
        // the first read takes number 0, the second number 1, and a third stays at number 1. An
        // empty script answers with success and no data.
        const ReadAnswer a =
            reads.isEmpty() ? ReadAnswer{0, 0, {}} : reads[qMin(sizes.size() - 1, reads.size() - 1)];
        // The wanted size is passed on even when it is 0, which plays a driver that reports a
        // short buffer without saying how much it needs.
        if (a.error == E2BIG) {
            *length = a.wanted;
            return E2BIG;
        }
        if (a.error)
            return a.error;
        // Scripted data larger than the buffer is answered like a real short buffer, with the
        // needed size, so the copy below stays inside what the caller gave. Such a read still uses
        // up its answer.
        if (a.data.size() > size) {
            *length = a.data.size();
            return E2BIG;
        }
        std::memcpy(buffer, a.data.constData(), size_t(a.data.size()));
        *length = a.data.size();
        return 0;
    }
    // Only notes the time and returns at once, so tests of many retries finish without sleeping.
    // Without scripted errors each wait succeeds.
    int Wait(int usec) override
    {
        waits << usec;
        return waitErrors.isEmpty() ? 0 : waitErrors.takeFirst();
    }
};

// Puts a driver in place for iwlist_scan(), which takes no driver argument. Declare it after the
// driver: locals are destroyed in reverse order, so the pointer is cleared while the driver still
// exists.
struct DriverInstall
{
    explicit DriverInstall(CWifiScanDriver* d) { CWifiScanDriver::Set(d); }
    ~DriverInstall() { CWifiScanDriver::Set(nullptr); }
};

// Joins the hex lines of a fixture into one byte string. A comment line needs its '#' in the first
// column, since that check looks at the untrimmed line; an indented one would be decoded as hex. A
// file that can't be opened gives an empty result, which the caller has to check.
QByteArray ReadHexFixture(const QString& name)
{
    QFile file(QFINDTESTDATA("fixtures/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#'))
            bytes += QByteArray::fromHex(line.trimmed());
    }
    return bytes;
}

// A driver for the console reports: a range record and one answer per
// get-request. Overstating, it claims more list entries, peers and bytes
// than any record or buffer holds.
class ReportDriver : public CWifiScanDriver
{
public:
    bool hasRange = true;
    bool overstating = false;
    // The codes of the requests in the order they came, so a test can tell that a report asked for
    // its own setting and nothing else.
    QVector<int> codes;

    int Open() override { return 0; }
    void Close() override {}
    int GetRange(const char*, int* we, int* maxQ) override
    {
        *we = 22;
        *maxQ = 100;
        return 0;
    }
    int Trigger(const char*, const QByteArray&) override { return 0; }
    int Read(const char*, char*, int, int* length) override
    {
        *length = 0;
        return 0;
    }
    int Wait(int) override { return 0; }
    int GetRangeRecord(const char*, iw_range* r) override
    {
        if (!hasRange)
            return -1;
        // Everything not set below stays zero, including the frequency, bit rate and key size
        // entries behind the first two.
        std::memset(r, 0, sizeof *r);
        r->we_version_compiled = 22;
        r->num_channels = 14;
        // The count is one byte, so 255 is the largest claim it can carry. It exceeds the
        // IW_MAX_FREQUENCIES entries of the array, and a report that trusted it would read past
        // the end.
        r->num_frequency = overstating ? 255 : 2;
        // Frequencies are a mantissa and a power of ten: 2412 with exponent 6 is 2.412 GHz, listed
        // here as channel 1. The second entry, 2.437 GHz, is channel 6 and matches the current
        // frequency given by GetRequest.
        r->freq[0].m = 2412;
        r->freq[0].e = 6;
        r->freq[0].i = 1;
        r->freq[1].m = 2437;
        r->freq[1].e = 6;
        r->freq[1].i = 6;
        r->num_bitrates = overstating ? 255 : 2;
        r->bitrate[0] = 1000000;
        r->bitrate[1] = 54000000;
        r->num_encoding_sizes = overstating ? 255 : 2;
        r->encoding_size[0] = 5;
        r->encoding_size[1] = 13;
        r->max_encoding_tokens = 4;
        r->pmp_flags = IW_POWER_PERIOD;
        r->min_pmp = 100000;
        r->max_pmp = 1000000;
        r->num_txpower = overstating ? 255 : 1;
        r->txpower[0] = 20;
        r->txpower_capa = IW_TXPOW_DBM;
        r->retry_capa = IW_RETRY_LIMIT;
        r->min_retry = 1;
        r->max_retry = 7;
        // The capability bits are spread over an array of words, so the index macro picks the word
        // and the mask macro the bit. The events report has to turn this one bit back into the
        // line for 0x8C01.
        r->event_capa[IW_EVENT_CAPA_INDEX(IWEVQUAL)] |= IW_EVENT_CAPA_MASK(IWEVQUAL);
        r->enc_capa = IW_ENC_CAPA_WPA2 | IW_ENC_CAPA_CIPHER_CCMP;
        r->modul_capa = IW_MODUL_DS | IW_MODUL_OFDM_G;
        r->max_qual.qual = 100;
        return 0;
    }
    int GetRequest(const char*, int code, iwreq* rq) override
    {
        // Noted before the switch, so a request that ends in EOPNOTSUPP is recorded as well.
        codes << code;
        switch (code) {
        case SIOCGIWFREQ:
            rq->u.freq.m = 2437;
            rq->u.freq.e = 6;
            break;
        case SIOCGIWRATE:
            rq->u.bitrate.value = 54000000;
            rq->u.bitrate.fixed = 1;
            break;
        case SIOCGIWENCODE: {
            const unsigned char key[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
            // The caller has to supply the buffer behind the pointer. Five bytes are written in
            // either mode; when overstating, only the length changes, to the largest value its 16
            // bits hold.
            std::memcpy(rq->u.data.pointer, key, sizeof key);
            rq->u.data.length = overstating ? 0xFFFF : sizeof key;
            // The low bits of the flags carry the key index, here 1, which the report shows as
            // "key [1]". The mode is combined into the same field.
            rq->u.data.flags = 1 | IW_ENCODE_RESTRICTED;
            break;
        }
        case SIOCGIWPOWER:
            rq->u.power.disabled = 1;
            break;
        case SIOCGIWTXPOW:
            rq->u.txpower.value = 20;
            rq->u.txpower.fixed = 1;
            rq->u.txpower.flags = IW_TXPOW_DBM;
            break;
        case SIOCGIWRETRY:
            rq->u.retry.value = 7;
            rq->u.retry.flags = IW_RETRY_LIMIT;
            break;
        case SIOCGIWAPLIST: {
            // One address is written, yet the overstating driver claims 1000. The report must
            // limit the count to what its own buffer can hold.
            sockaddr* a = static_cast<sockaddr*>(rq->u.data.pointer);
            a[0].sa_family = ARPHRD_ETHER;
            std::memcpy(a[0].sa_data, kMacA.constData(), 6);
            rq->u.data.length = overstating ? 1000 : 1;
            rq->u.data.flags = 0;
            break;
        }
        case SIOCGIWNAME:
            std::strcpy(rq->u.name, "IEEE 802.11bgn");
            break;
        case SIOCGIWAUTH:
            rq->u.param.value = IW_AUTH_WPA_VERSION_WPA2;
            break;
        case SIOCGIWENCODEEXT: {
            iw_encode_ext* ext = static_cast<iw_encode_ext*>(rq->u.encoding.pointer);
            ext->alg = IW_ENCODE_ALG_CCMP;
            // Only the algorithm and the length are filled in, no key bytes. The report is thus
            // checked on the length it prints: 16, or the limit it applies to 0xFFFF.
            ext->key_len = overstating ? 0xFFFF : 16;
            rq->u.encoding.flags = 2;
            break;
        }
        case SIOCGIWGENIE: {
            // Both arguments are cipher numbers: the group cipher 4 is CCMP, and QByteArray(1, 4)
            // is a list of one byte with the value 4, so one pairwise CCMP. The same call
            // elsewhere in these tests means a plain WPA2 network.
            const QByteArray rsn = Ie::Rsn(4, QByteArray(1, 4));
            std::memcpy(rq->u.data.pointer, rsn.constData(), size_t(rsn.size()));
            rq->u.data.length = overstating ? 0xFFFF : quint16(rsn.size());
            break;
        }
        case SIOCGIWMODUL:
            rq->u.param.value = IW_MODUL_DS | IW_MODUL_OFDM_G;
            break;
        default:
            return EOPNOTSUPP;
        }
        return 0;
    }
};

struct Printed
{
    QByteArray out;
    QByteArray err;
};

// What a call writes to standard output and the error stream.
Printed Capture(const std::function<void()>& call)
{
    Printed p;
    QTemporaryFile out, err;
    // Without both files the call isn't made at all and the result is empty, so a caller that must
    // know whether it ran needs a sign of its own.
    if (!out.open() || !err.open())
        return p;
    // Text still buffered from earlier output would otherwise be written after the switch and show
    // up as output of the call.
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the real descriptors, needed to put them back afterwards. The redirection works on
    // descriptors 1 and 2, so it catches output written through stdio as well as direct writes.
    const int savedOut = ::dup(1);
    const int savedErr = ::dup(2);
    ::dup2(out.handle(), 1);
    ::dup2(err.handle(), 2);
    call();
    // Must come before the descriptors are restored: what stdio still holds at this point would go
    // to the real output and be lacking in the result.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    // The duplicated descriptors share their file position with the temporary files, so after the
    // call it stands behind the written text and reading has to start over from 0.
    out.seek(0);
    err.seek(0);
    p.out = out.readAll();
    p.err = err.readAll();
    return p;
}

// Sets the global isDebug for one scope. The destructor sets false and not the earlier value, so
// an inner switch also ends the effect of an outer one.
struct DebugSwitch
{
    explicit DebugSwitch(bool on) { isDebug = on; }
    ~DebugSwitch() { isDebug = false; }
};

} // namespace

// The walk tests hand bytes straight to the walker and look at a local Table. The scan tests go
// through the driver layer: print_scanning_info() takes its driver as an argument, while
// iwlist_scan() uses the installed one and leaves its results in the globals myInfo and totalInfo.
// Those globals keep their contents from one test to the next.
class TestWifiScan : public QObject
{
    Q_OBJECT

private slots:
    void walk_fixtureOfThreeCells_keepsTwoAndTheUnreadableLast();
    void walk_noEvents_totalZero();
    void walk_oneNetwork_notValidatedEvenWhenEmpty();
    void walk_hiddenMiddleNetwork_replacedByNext();
    void walk_payloadPastTheStreamEnd_readsNothingBeyond();
    void walk_highBitName_replacedByNextOrKeptWhenLast();
    void walk_reusedRecord_startsFromZeroedFlags();
    void walk_overlongNameEvent_dropsItsPayload();
    void walk_eventsBeforeFirstNetwork_changeNothing();
    void walk_payloadRunningPastData_dropped_data();
    void walk_payloadRunningPastData_dropped();
    void scan_resultsCutInAName_nameDropped();
    void walk_moreThan255Networks_stopsAt255();
    void elements_data();
    void elements();
    void quality_data();
    void quality();

    void scan_readyAtOnce_waits250msAndWalks();
    void scan_neverReady_givesUpAfter147Retries();
    void scan_triggerRefusedEperm_reads149Times();
    void scan_triggerBusy_minusOneWithoutRead();
    void scan_resultsOver4096_growsBufferAndWalksSameResults();
    void scan_driverAsksNoSize_doublesUpTo65535();
    void scan_oldDriver_refusedWithoutTrigger();
    void scan_interruptedWait_repeated_otherWaitFailureMinusOne();
    void scan_socketFails_minusOneEmptyTable();
    void commandLookup_data();
    void commandLookup();
    void reports_data();
    void reports();
    void reports_overstatingDriver_heldToTheRecords();
};

void TestWifiScan::walk_fixtureOfThreeCells_keepsTwoAndTheUnreadableLast()
{
    const QByteArray bytes = ReadHexFixture("scan_three_cells.hex");
    // A fixture that wasn't found reads as empty; this stops the test here with a clear cause
    // instead of at the counts below.
    QVERIFY(bytes.size() > 200);
    Table t;
    // The fixture's qualities are relative to 70. A quality of 60 gives 60 * 100 / 70 = 85.7, and
    // the fraction is cut, so 85 is expected.
    t.Walk(bytes, 70);
    QCOMPARE(t.total, 3);
    QCOMPARE(QByteArray(t.records[0].strAddress), QByteArray("00:11:22:33:44:55"));
    QCOMPARE(QByteArray(t.records[0].strEssid), QByteArray("Office"));
    QCOMPARE(int(t.records[0].bEncode), 0);
    QCOMPARE(t.records[0].iQuality, 85); // 60 of 70
    QCOMPARE(int(t.records[0].bWpa2), 0);
    QCOMPARE(QByteArray(t.records[1].strAddress), QByteArray("A0:B1:C2:D3:E4:F5"));
    QCOMPARE(QByteArray(t.records[1].strEssid), QByteArray("Lab WPA2"));
    QCOMPARE(int(t.records[1].bEncode), 1);
    QCOMPARE(int(t.records[1].bWpa2), 1);
    QCOMPARE(int(t.records[1].bCcmp), 1);
    QCOMPARE(int(t.records[1].bTkip), 0);
    QCOMPARE(t.records[1].iQuality, 50);
    // The last cell is kept whatever its name holds.
    QCOMPARE(QByteArray(t.records[2].strEssid), QByteArray::fromHex("B2E2CAD4"));
    QCOMPARE(t.records[2].iQuality, 100);
}

void TestWifiScan::walk_noEvents_totalZero()
{
    Table t;
    QCOMPARE(t.Walk(QByteArray()), 0);
    QCOMPARE(t.total, 0);
}

void TestWifiScan::walk_oneNetwork_notValidatedEvenWhenEmpty()
{
    Table t;
    // The only network is also the last, so no other network can take its record, and it has to
    // stay although its name has no bytes.
    t.Walk(ScanEvents().ap(kMacA).essid(QByteArray(), 0).qual(40).bytes());
    QCOMPARE(t.total, 1);
    QCOMPARE(QByteArray(t.records[0].strEssid), QByteArray());
    QCOMPARE(t.records[0].iQuality, 40);
}

void TestWifiScan::walk_payloadPastTheStreamEnd_readsNothingBeyond()
{
    // The stream ends inside the last event's payload: its name and its
    // elements lie beyond the bytes the driver gave. What follows in memory
    // (here a name and an RSN element) is never read.
    const QByteArray rsn = Ie::Rsn(4, QByteArray(1, 4));
    for (const bool cutName : {false, true}) {
        ScanEvents ev;
        ev.ap(kMacA);
        if (cutName)
            ev.essid("Beyond");
        else
            ev.essid("Inside").genie(rsn);
        const QByteArray memory = ev.bytes();
        // Takes away exactly the last payload: the 6 letters of "Beyond", or the whole RSN
        // element. The event's own header still announces those bytes.
        const int given = memory.size() - (cutName ? 6 : rsn.size());
        Table t;
        // Calls the walker directly because Table::Walk() would pass the full size. The bytes
        // behind the given length are real, well-formed data, so a walker that read on would
        // produce a visible name or WPA2 flag and fail the checks.
        CWifiScanWalker::Walk(memory.constData(), given, 22, 100, t.records, WifiInfoMax, t.total);
        QCOMPARE(t.total, 1);
        QCOMPARE(int(t.records[0].bWpa2), 0);
        QCOMPARE(int(t.records[0].bCcmp), 0);
        QCOMPARE(QByteArray(t.records[0].strEssid), cutName ? QByteArray() : QByteArray("Inside"));
    }
}

void TestWifiScan::walk_hiddenMiddleNetwork_replacedByNext()
{
    Table t;
    ScanEvents ev;
    // The second network has a name of length 0. The third must take over its record, so the total
    // is 2 and not 3, and the quality is the 55 of the third, not the 30 of the second.
    ev.network(kMacA, "Alpha", 80).ap(kMacB).essid(QByteArray(), 0).encode(false).qual(30);
    ev.network(kMacC, "Gamma", 55, true, Ie::Rsn(4, QByteArray(1, 4)));
    t.Walk(ev.bytes());
    QCOMPARE(t.total, 2);
    QCOMPARE(QByteArray(t.records[0].strEssid), QByteArray("Alpha"));
    QCOMPARE(QByteArray(t.records[1].strAddress), QByteArray("0A:0B:0C:0D:0E:0F"));
    QCOMPARE(QByteArray(t.records[1].strEssid), QByteArray("Gamma"));
    QCOMPARE(int(t.records[1].bEncode), 1);
    QCOMPARE(t.records[1].iQuality, 55);
}

void TestWifiScan::walk_highBitName_replacedByNextOrKeptWhenLast()
{
    const QByteArray gb = QByteArray::fromHex("B9ABCBBE"); // two GB2312 characters
    Table middle;
    // The same name is tried in both positions. Followed by another network it loses its record to
    // that one; at the end of the stream nothing follows, and it is kept byte for byte.
    middle.Walk(ScanEvents().network(kMacA, gb, 70).network(kMacB, "Beta", 20).bytes());
    QCOMPARE(middle.total, 1);
    QCOMPARE(QByteArray(middle.records[0].strEssid), QByteArray("Beta"));

    Table last;
    last.Walk(ScanEvents().network(kMacA, "Alpha", 70).network(kMacB, gb, 20).bytes());
    QCOMPARE(last.total, 2);
    QCOMPARE(QByteArray(last.records[1].strEssid), gb);
}

void TestWifiScan::walk_reusedRecord_startsFromZeroedFlags()
{
    // The rejected network had WPA and TKIP; the one in its place is open.
    Table t;
    ScanEvents ev;
    ev.network(kMacA, "Alpha", 70);
    ev.network(kMacB, QByteArray::fromHex("C0C1"), 60, true, Ie::Wpa(2, QByteArray(1, 2)));
    // Built without any elements, so nothing in this network's events would overwrite a WPA or
    // TKIP flag left by the rejected one. The flags can only be 0 if the record was cleared before
    // reuse.
    ev.ap(kMacC).essid("Open").encode(false).qual(50);
    t.Walk(ev.bytes());
    QCOMPARE(t.total, 2);
    QCOMPARE(QByteArray(t.records[1].strEssid), QByteArray("Open"));
    QCOMPARE(int(t.records[1].bWpa), 0);
    QCOMPARE(int(t.records[1].bTkip), 0);
    QCOMPARE(int(t.records[1].bEncode), 0);
}

void TestWifiScan::walk_overlongNameEvent_dropsItsPayload()
{
    // A name event claiming 40 bytes is beyond the standard's 32: the name is
    // dropped, the record counts as unnamed and the next network takes it.
    Table t;
    ScanEvents ev;
    ev.network(kMacA, "Alpha", 70);
    ev.ap(kMacB).essidClaiming(40, QByteArray(40, 'x')).qual(10);
    ev.network(kMacC, "Gamma", 90);
    t.Walk(ev.bytes());
    QCOMPARE(t.total, 2);
    QCOMPARE(QByteArray(t.records[1].strEssid), QByteArray("Gamma"));

    // A 32-byte name is whole.
    Table full;
    full.Walk(ScanEvents().network(kMacA, QByteArray(32, 'n'), 70).bytes());
    // The field is read back as a C string, so this also checks the terminator: 32 characters need
    // 33 bytes in the record.
    QCOMPARE(QByteArray(full.records[0].strEssid), QByteArray(32, 'n'));
}

void TestWifiScan::walk_eventsBeforeFirstNetwork_changeNothing()
{
    Table t;
    // No network has begun when the first three events arrive, so there is no record they could
    // belong to. Neither the name, the quality 99 nor the WPA2 flag may turn up in the network
    // that follows.
    t.Walk(ScanEvents()
               .essid("Ghost")
               .qual(99)
               .genie(Ie::Rsn(4, QByteArray(1, 4)))
               .network(kMacA, "A", 10)
               .bytes());
    QCOMPARE(t.total, 1);
    QCOMPARE(QByteArray(t.records[0].strEssid), QByteArray("A"));
    QCOMPARE(int(t.records[0].bWpa2), 0);
    QCOMPARE(t.records[0].iQuality, 10);
}

void TestWifiScan::walk_payloadRunningPastData_dropped_data()
{
    // The driver filled its buffer to the end: the data stops inside the
    // last event, whose name or element would go on in the bytes behind.
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<int>("cut");
    const QByteArray rsn = Ie::Rsn(4, QByteArray(1, 4));
    // The name has 15 bytes and 10 are cut, so the data ends right behind "Trunc". The name must
    // be dropped as a whole, not kept in its short form.
    QTest::newRow("name") << ScanEvents().ap(kMacB).essid("Trunc" + QByteArray(10, 'X')).bytes() << 10;
    // Four bytes of the element remain: its id, its length and the version. The element parser
    // alone would accept that much and report WPA2, as the rows "rsn version only" and "length
    // byte runs past payload" in elements_data() show, so the event itself has to be dropped
    // before its elements are parsed.
    QTest::newRow("element") << ScanEvents().ap(kMacB).essid("Beta").genie(rsn).bytes() << rsn.size() - 4;
}

void TestWifiScan::walk_payloadRunningPastData_dropped()
{
    QFETCH(QByteArray, events);
    QFETCH(int, cut);
    const QByteArray whole = ScanEvents().network(kMacA, "Alpha", 70).bytes() + events;
    const int length = whole.size() - cut;
    // The buffer keeps the whole stream and only the length passed on is shorter, so a read past
    // the end finds the missing rest and shows up in the checks.
    std::vector<char> buffer(whole.constData(), whole.constData() + whole.size());
    Table t;
    CWifiScanWalker::Walk(buffer.data(), length, 22, 100, t.records, WifiInfoMax, t.total);
    QCOMPARE(t.total, 2);
    QCOMPARE(QByteArray(t.records[0].strEssid), QByteArray("Alpha"));
    QCOMPARE(QByteArray(t.records[1].strAddress), QByteArray("66:77:88:99:AA:BB"));
    // The network itself still counts. Its name is empty where the name was cut, and "Beta" where
    // a complete name came before the cut element; "Trunc" would fail.
    const QByteArray name(t.records[1].strEssid);
    QVERIFY2(name.isEmpty() || name == "Beta", name.constData());
    QCOMPARE(int(t.records[1].bWpa2), 0);
    QCOMPARE(int(t.records[1].bCcmp), 0);
}

void TestWifiScan::scan_resultsCutInAName_nameDropped()
{
    // The whole scan: the driver's results end inside the last name.
    const QByteArray whole =
        ScanEvents().network(kMacA, "Alpha", 70).ap(kMacB).essid("Trunc" + QByteArray(10, 'X')).bytes();
    ScriptedDriver driver;
    // Here the cut bytes are all the driver delivers, and the path runs through the read buffer of
    // iwlist_scan(). The second network stays in the table without a name, since it is the last.
    driver.reads = {{0, 0, whole.left(whole.size() - 10)}};
    DriverInstall install(&driver);
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(totalInfo, 2);
    QCOMPARE(QByteArray(myInfo[1].strEssid), QByteArray());
}

void TestWifiScan::walk_moreThan255Networks_stopsAt255()
{
    ScanEvents ev;
    for (int i = 0; i < 300; ++i) {
        QByteArray mac = QByteArray::fromHex("020000000000");
        // The index goes into the last two bytes, which keeps all 300 addresses different: 254
        // gives 00:FE and 256 gives 01:00.
        mac[4] = char(i >> 8);
        mac[5] = char(i & 0xFF);
        ev.ap(mac).essid("Net" + QByteArray::number(i)).qual(quint8(i % 100));
    }
    Table t;
    t.Walk(ev.bytes());
    // Every name is acceptable, so no record is reused and network i lands in record i. Networks
    // 255 to 299 must neither raise the count nor overwrite the last record.
    QCOMPARE(t.total, 255);
    QCOMPARE(QByteArray(t.records[254].strEssid), QByteArray("Net254"));
    QCOMPARE(QByteArray(t.records[254].strAddress), QByteArray("02:00:00:00:00:FE"));
}

void TestWifiScan::elements_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("flags"); // W WPA, 2 WPA2, C CCMP, T TKIP

    const QByteArray tkip(1, 2), ccmp(1, 4);
    // The first argument is the group cipher and the list holds the pairwise ones. Both count:
    // TKIP for the group and CCMP for the pair set both flags.
    QTest::newRow("rsn group TKIP pairwise CCMP") << Ie::Rsn(2, ccmp) << "2CT";
    QTest::newRow("rsn CCMP only") << Ie::Rsn(4, ccmp) << "2C";
    QTest::newRow("wpa TKIP") << Ie::Wpa(2, tkip) << "WT";
    QTest::newRow("wpa and rsn") << Ie::Wpa(2, tkip) + Ie::Rsn(4, ccmp) << "W2CT";
    // Length 6 covers the OUI, the type and the version, and then the element ends. Ciphers that
    // are not listed count as TKIP, hence the T without any suite in the bytes.
    QTest::newRow("wpa version only") << QByteArray::fromHex("DD060050F2010100") << "WT";
    QTest::newRow("rsn version only") << QByteArray::fromHex("30020100") << "2T";
    // The group cipher is given as CCMP, but the element ends before the pairwise list. That list
    // falls back to TKIP, so both flags are set.
    QTest::newRow("rsn group only, no pairwise count") << QByteArray::fromHex("30060100000FAC04") << "2CT";
    QTest::newRow("wpa other OUI") << QByteArray::fromHex("DD160050F3010100") + QByteArray(16, '\0') << "";
    // The OUI is the same as for WPA and only the type byte behind it differs, so comparing the
    // three OUI bytes would not be enough.
    QTest::newRow("wpa type byte 2") << QByteArray::fromHex("DD160050F2020100") + QByteArray(16, '\0') << "";
    QTest::newRow("wpa too short") << QByteArray::fromHex("DD050050F201") << "";
    QTest::newRow("rsn too short") << QByteArray::fromHex("3001FF") << "";
    // Neither suite starts with 00:0F:AC, so neither sets a cipher. Both are present, though, so
    // the TKIP fallback doesn't apply either and only WPA2 remains.
    QTest::newRow("rsn suite of another prefix")
        << QByteArray::fromHex("300E0100000FAD04010000AB0204") << "2";
    // The group suite is present and sets no flag; the T comes from the absent pairwise list.
    QTest::newRow("rsn WEP group sets nothing") << QByteArray::fromHex("30060100000FAC05") << "2T";
    // The count says 5 suites, but the element has room for one. The list is then ignored
    // altogether: its TKIP suite sets nothing, and the fallback isn't used.
    QTest::newRow("pairwise count beyond element")
        << QByteArray::fromHex("300C0100000FAC040500000FAC02") << "2C";
    // The length byte claims 255 with 12 bytes left. The element is limited to those 12, which
    // hold the CCMP group and one TKIP pairwise suite, so both are found.
    QTest::newRow("length byte runs past payload, cut at its end")
        << QByteArray::fromHex("30FF0100000FAC040100000FAC02") << "2CT";
    // An element of another kind is skipped by its length: 2 header bytes plus 3 bytes of content
    // lead to the RSN element.
    QTest::newRow("unknown element then rsn") << QByteArray::fromHex("0003414243") + Ie::Rsn(4, ccmp) << "2C";
    QTest::newRow("single byte") << QByteArray::fromHex("30") << "";
}

void TestWifiScan::elements()
{
    QFETCH(QByteArray, elements);
    QFETCH(QString, flags);
    const Wifi_Info_Struct r = Flags(elements);
    // The letters are appended in the fixed order W, 2, C, T, so the expected strings in the rows
    // must use that order too.
    QString seen;
    if (r.bWpa)
        seen += 'W';
    if (r.bWpa2)
        seen += '2';
    if (r.bCcmp)
        seen += 'C';
    if (r.bTkip)
        seen += 'T';
    QCOMPARE(seen, flags);
}

void TestWifiScan::quality_data()
{
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("percent");
    QTest::newRow("35 of 70") << 35 << 70 << 50;
    QTest::newRow("99 of 100") << 99 << 100 << 99;
    // 2 * 100 / 3 is 66.7 and gives 66: the percentage is cut, not rounded.
    QTest::newRow("2 of 3 truncated") << 2 << 3 << 66;
    // A driver may report no maximum. The result is then 0, whatever the quality, and no division
    // by zero takes place.
    QTest::newRow("maximum 0") << 50 << 0 << 0;
    QTest::newRow("0 of 94") << 0 << 94 << 0;
}

void TestWifiScan::quality()
{
    QFETCH(int, quality);
    QFETCH(int, maximum);
    QFETCH(int, percent);
    // Each row is checked twice, first on the function and then through a walk, which shows that
    // the walker applies the same conversion. The event stores the quality in one byte, so rows
    // must stay within 0 to 255.
    QCOMPARE(CWifiScanWalker::Quality(quality, maximum), percent);
    Table t;
    t.Walk(ScanEvents().ap(kMacA).essid("Q").qual(quint8(quality)).bytes(), maximum);
    QCOMPARE(t.records[0].iQuality, percent);
}

void TestWifiScan::scan_readyAtOnce_waits250msAndWalks()
{
    ScriptedDriver driver;
    driver.reads = {{0, 0, ScanEvents().network(kMacA, "Alpha", 70).network(kMacB, "Beta", 35).bytes()}};
    DriverInstall install(&driver);
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(driver.triggers, 1);
    // One wait between trigger and read, and none after it, because the first read already
    // succeeds with the starting buffer of 4096 bytes.
    QCOMPARE(driver.waits, QVector<int>({250000}));
    QCOMPARE(driver.sizes, QVector<int>({4096}));
    QCOMPARE(totalInfo, 2);
    QCOMPARE(QByteArray(myInfo[1].strEssid), QByteArray("Beta"));
}

void TestWifiScan::scan_neverReady_givesUpAfter147Retries()
{
    ScriptedDriver driver;
    driver.reads = {{EAGAIN, 0, {}}};
    DriverInstall install(&driver);
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), -2);
    // The waits add up to 250 ms + 147 * 100 ms = 14.95 s; one more would pass 15 s.
    QCOMPARE(driver.sizes.size(), 148); // the first read and 147 retries
    QCOMPARE(driver.waits.first(), 250000);
    QCOMPARE(driver.waits.count(100000), 147);
    // The table stays as the reset left it.
    InitSearchInfo();
    // Giving up is -2 for print_scanning_info(), yet iwlist_scan() returns 0 here. Its result
    // alone doesn't tell a caller that networks were found; totalInfo has to be looked at.
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(totalInfo, 0);
}

void TestWifiScan::scan_triggerRefusedEperm_reads149Times()
{
    ScriptedDriver driver;
    // EPERM means that this process may not start a scan. Results of an earlier scan may still be
    // readable, so the driver layer goes on to read instead of failing.
    driver.triggerError = EPERM;
    driver.reads = {{EAGAIN, 0, {}}};
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), -2);
    QCOMPARE(driver.waits.first(), 0); // no wait before the first read
    // Without the opening 250 ms there is time for two more retries than after an accepted
    // trigger: 149 * 100 ms = 14.9 s.
    QCOMPARE(driver.waits.count(100000), 149);

    // Left-over results are read without a wait.
    ScriptedDriver leftOver;
    leftOver.triggerError = EPERM;
    leftOver.reads = {{0, 0, ScanEvents().network(kMacA, "Old", 50).bytes()}};
    DriverInstall install(&leftOver);
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(totalInfo, 1);
}

void TestWifiScan::scan_triggerBusy_minusOneWithoutRead()
{
    ScriptedDriver driver;
    // Unlike EPERM, a busy device ends the scan at once, with -1 and before any buffer is offered
    // to the driver.
    driver.triggerError = EBUSY;
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), -1);
    QVERIFY(driver.sizes.isEmpty());
}

void TestWifiScan::scan_resultsOver4096_growsBufferAndWalksSameResults()
{
    ScanEvents ev;
    for (int i = 0; i < 60; ++i) {
        QByteArray mac = QByteArray::fromHex("020000000000");
        mac[5] = char(i);
        ev.network(mac, "Network-" + QByteArray::number(i), 50, true, Ie::Rsn(4, QByteArray(1, 4)));
    }
    const QByteArray results = ev.bytes();
    QVERIFY(results.size() > 4096);
    ScriptedDriver driver;
    // The first answer refuses the buffer and names the exact size. The next read must use that
    // size and not a doubled one, which the comparison of the sizes checks.
    driver.reads = {{E2BIG, results.size(), {}}, {0, 0, results}};
    DriverInstall install(&driver);
    QCOMPARE(iwlist_scan(), 0);
    QCOMPARE(driver.sizes, QVector<int>({4096, results.size()}));
    QCOMPARE(driver.waits.size(), 1); // the second read follows at once
    QCOMPARE(totalInfo, 60);
    QCOMPARE(QByteArray(myInfo[59].strEssid), QByteArray("Network-59"));
}

void TestWifiScan::scan_driverAsksNoSize_doublesUpTo65535()
{
    ScriptedDriver driver;
    // The one answer repeats, so no buffer is ever large enough, and the wanted size of 0 gives no
    // hint how far to grow.
    driver.reads = {{E2BIG, 0, {}}};
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), -2);
    // Each size doubles the one before, but 32768 would become 65536, which a 16-bit length can't
    // hold, so the last try is 65535. When that is refused too, the scan ends with -2.
    QCOMPARE(driver.sizes, QVector<int>({4096, 8192, 16384, 32768, 65535}));

    // Before version 17 a too-small buffer is a failure.
    ScriptedDriver old;
    old.weVersion = 16;
    // The driver does name a size, 9000, but at version 16 it must not be used: one read, then
    // failure.
    old.reads = {{E2BIG, 9000, {}}};
    QCOMPARE(print_scanning_info(old, "ra0", nullptr, 0), -2);
    QCOMPARE(old.sizes.size(), 1);
}

void TestWifiScan::scan_oldDriver_refusedWithoutTrigger()
{
    ScriptedDriver driver;
    // Version 13 has to be refused after the range query and before the trigger, so the device
    // isn't made to scan for nothing. A failing range query ends the same way.
    driver.weVersion = 13;
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), -1);
    QCOMPARE(driver.triggers, 0);
    ScriptedDriver noRange;
    noRange.rangeResult = -1;
    QCOMPARE(print_scanning_info(noRange, "ra0", nullptr, 0), -1);
}

void TestWifiScan::scan_interruptedWait_repeated_otherWaitFailureMinusOne()
{
    ScriptedDriver driver;
    // Two interrupted waits and one that succeeds make three waits before the read. An
    // interruption is no failure of the scan; any repeat must wait again before it reads.
    driver.waitErrors = {EINTR, EINTR};
    driver.reads = {{0, 0, ScanEvents().network(kMacA, "A", 1).bytes()}};
    QCOMPARE(print_scanning_info(driver, "ra0", nullptr, 0), 0);
    QCOMPARE(driver.waits.size(), 3);

    ScriptedDriver broken;
    // EBADF stands for a wait that can't succeed by repeating, so the scan stops with -1 and
    // doesn't read.
    broken.waitErrors = {EBADF};
    QCOMPARE(print_scanning_info(broken, "ra0", nullptr, 0), -1);
    QVERIFY(broken.sizes.isEmpty());
}

void TestWifiScan::scan_socketFails_minusOneEmptyTable()
{
    ScriptedDriver filled;
    // A first scan puts one network into the global table, so that the failing one has something
    // to clear. Without it, an empty table at the end would prove nothing.
    filled.reads = {{0, 0, ScanEvents().network(kMacA, "A", 1).bytes()}};
    {
        DriverInstall install(&filled);
        iwlist_scan();
    }
    QCOMPARE(totalInfo, 1);
    ScriptedDriver driver;
    driver.openResult = -1;
    DriverInstall install(&driver);
    // Open() fails before any query, and still the old network must be gone: both the count and
    // the first name are reset.
    QCOMPARE(iwlist_scan(), -1);
    QCOMPARE(totalInfo, 0);
    QCOMPARE(myInfo[0].strEssid[0], '\0');
}

void TestWifiScan::commandLookup_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry"); // empty: none
    QTest::newRow("scan") << "scan"
                          << "scanning";
    QTest::newRow("upper case") << "SCANNING"
                                << "scanning";
    // A full match is taken as it is, even if the text is also the beginning of other entries.
    QTest::newRow("exact ap") << "ap"
                              << "ap";
    QTest::newRow("freq") << "freq"
                          << "frequency";
    // Shortened names are accepted only while they are clear. This one fits entries with different
    // handlers, so none is chosen.
    QTest::newRow("ambiguous r") << "r"
                                 << "";
    // Also a shortened name with several matches, but they lead to the same handler, so the choice
    // makes no difference and an entry is returned.
    QTest::newRow("same handler partials") << "acc"
                                           << "accesspoints";
    QTest::newRow("unknown") << "xyz"
                             << "";
}

void TestWifiScan::commandLookup()
{
    QFETCH(QString, command);
    QFETCH(QString, entry);
    const iwlist_entry* found = find_command(command.toLatin1().constData());
    // No match becomes a null QString, which compares equal to the empty text in the rows.
    QCOMPARE(found ? QString::fromLatin1(found->cmd) : QString(), entry);
}

void TestWifiScan::reports_data()
{
    QTest::addColumn<QString>("command");
    // The one request code that the report is expected to send, compared with what ReportDriver
    // recorded.
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("report");  // a line of the report
    QTest::addColumn<QString>("missing"); // the line without a range record
    // Channel 06 isn't part of the driver's answer to the request: 2437 with exponent 6 is 2.437
    // GHz, and the number comes from the matching entry in the range record.
    QTest::newRow("frequency") << "channel" << int(SIOCGIWFREQ) << "Channel 06 : 2.437 GHz"
                               << "ra0       no frequency information.";
    QTest::newRow("bit rate") << "bitrate" << int(SIOCGIWRATE) << "Current Bit Rate=54 Mb/s"
                              << "ra0       no bit-rate information.";
    // The five key bytes 11 22 33 44 55 are printed in groups of two, which leaves the last one
    // alone.
    QTest::newRow("keys") << "keys" << int(SIOCGIWENCODE) << "Current key [1] : 1122-3344-55"
                          << "ra0       no encryption key information.";
    QTest::newRow("power") << "power" << int(SIOCGIWPOWER) << "Current mode:off"
                           << "ra0       no power management information.";
    QTest::newRow("txpower") << "txpower" << int(SIOCGIWTXPOW) << "Current Tx-Power=20 dBm"
                             << "ra0       no transmit-power information.";
    QTest::newRow("retry") << "retry" << int(SIOCGIWRETRY) << "Current limit:7"
                           << "ra0       no retry limit/lifetime information.";
    QTest::newRow("peers") << "peers" << int(SIOCGIWAPLIST) << "    00:11:22:33:44:55"
                           << "ra0       no peer/access-point information.";
    QTest::newRow("events") << "event" << int(SIOCGIWNAME) << "0x8C01 : Link quality"
                            << "ra0       no event capability information.";
    QTest::newRow("auth") << "auth" << int(SIOCGIWAUTH) << "Current WPA version : WPA2"
                          << "ra0       no authentication information.";
    QTest::newRow("wpa keys") << "wpakeys" << int(SIOCGIWENCODEEXT) << "Current key [2] : CCMP, 16 bytes"
                              << "ra0       no WPA key information.";
    QTest::newRow("generic elements") << "genie" << int(SIOCGIWGENIE) << "WPA:0 WPA2:1 CCMP:1 TKIP:0"
                                      << "ra0       no generic element information.";
    QTest::newRow("modulation") << "modulation" << int(SIOCGIWMODUL) << "Current modulations : DS OFDMg"
                                << "ra0       no modulation information.";
}

void TestWifiScan::reports()
{
    QFETCH(QString, command);
    QFETCH(int, request);
    QFETCH(QString, report);
    QFETCH(QString, missing);
    const iwlist_entry* entry = find_command(command.toLatin1().constData());
    QVERIFY(entry);
    for (bool debug : {true, false}) {
        DebugSwitch on(debug);
        ReportDriver driver;
        // A value the handlers aren't expected to return, so a 0 afterwards shows that the call
        // was really made and not skipped by Capture().
        int result = 99;
        const Printed p = Capture([&] { result = entry->fn(driver, "ra0", nullptr, 0); });
        QCOMPARE(result, 0);
        // Holds with debug output on and off: the switch silences the report, but the driver is
        // asked all the same, and exactly once.
        QCOMPARE(driver.codes, QVector<int>({request}));
        QCOMPARE(p.err, QByteArray());
        if (debug)
            QVERIFY2(p.out.contains(report.toLatin1()), p.out.constData());
        else
            QCOMPARE(p.out, QByteArray());

        ReportDriver none;
        none.hasRange = false;
        const Printed q = Capture([&] { result = entry->fn(none, "ra0", nullptr, 0); });
        QCOMPARE(result, -1);
        QCOMPARE(q.out, QByteArray());
        // The message goes to the error stream in both debug modes, followed by an empty line,
        // while standard output stays empty.
        QCOMPARE(q.err, missing.toLatin1() + "\n\n");
    }
}

void TestWifiScan::reports_overstatingDriver_heldToTheRecords()
{
    DebugSwitch on(true);
    ReportDriver driver;
    driver.overstating = true;
    QByteArray all;
    QVector<iwlist_handler> done;
    // The command table ends with an entry whose cmd is null.
    for (const iwlist_entry* entry = iwlist_cmds; entry->cmd; ++entry) {
        // Several names share a handler, and each handler may run only once, or the channel lines
        // counted below would appear more than once. The scan handler is left out because it
        // prints no such report.
        if (entry->fn == print_scanning_info || done.contains(entry->fn))
            continue;
        done << entry->fn;
        const Printed p = Capture([&] { entry->fn(driver, "ra0", nullptr, 0); });
        all += p.out;
    }
    // The driver claimed 1000 peers; 64 is the most the report may accept.
    QVERIFY(all.contains("64 peers/access-points in range"));
    // One line for each entry the array really has, instead of the 255 claimed. Entries behind the
    // first two are zero but are still listed.
    QCOMPARE(all.count("          Channel "), IW_MAX_FREQUENCIES);
    QVERIFY(all.contains("Current key [2] : CCMP, 64 bytes"));
    // The claimed 0xFFFF bytes must come down to the largest block of generic elements the
    // wireless headers allow.
    QVERIFY(all.contains(QByteArray::number(IW_GENERIC_IE_MAX) + " bytes of generic elements"));
}

QTEST_GUILESS_MAIN(TestWifiScan)
#include "tst_wifiscan.moc"
