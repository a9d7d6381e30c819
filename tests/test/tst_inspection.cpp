/*
 * Feeds JSON orders to CInspection and checks the record, the printed errors and the texts that
 * come out. Two sample orders serve many of the cases: one with a filled pile list, read as the
 * bridge form (m_bRoad 0), and one without a list, read as the road form (m_bRoad 1). A case puts
 * its text in m_strJson, parses it, then reads the fields, getters or renderings; for a bridge
 * order some of these also depend on m_nPileIndex, which the test sets itself. Rules with many
 * inputs are tables of rows, run through one test body per table.
 */
#include "CInspection.h"
#include "Printed.h"

#include <QtTest>

#include <cjson/cJSON.h>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Parse takes its text from m_strJson, so that is set first. A caller that passes no ok gets the
// record even when the parse failed, and has to notice that from the fields.
CInspection Parsed(const QString& json, bool* ok = nullptr)
{
    CInspection r;
    r.m_strJson = json;
    const bool parsed = r.Parse();
    if (ok)
        *ok = parsed;
    return r;
}

// The lines of what call printed that start with head, the head cut off.
QList<QByteArray> ErrorLines(const QByteArray& head, const std::function<void()>& call)
{
    // The match is on the start of the line, so the head "Error before: " does not pick up lines
    // that begin with "ParseNew Error before: ". The call runs once, inside PrintedBy, and its
    // output is cut into lines afterwards.
    QList<QByteArray> found;
    for (const QByteArray& line : PrintedBy(call).split('\n'))
        if (line.startsWith(head))
            found << line.mid(head.size());
    return found;
}

// Bridge sample, with odd spots that later cases rely on: id is a number and siteId is null, the
// first pile has an empty design length and volume, and the second pile spells its number key
// "PileNo".
const char* kBridge = R"({"time":"2026-12-26 10:00:00","id":17,"number":"BJ-0042","applyTime":"2026-12-25",
 "structName":"大桥","pierNum":"12#","centerMile":"K1+200","applyMethod":"4","pileNum":"2",
 "desPileLength":"30~32","desVolume":"50","receiver":"王","sectId":"3","sectName":"一标","siteId":null,
 "siteName":"工点","pileList":[
  {"pileId":"p1","pileNo":"3","date":"2026-12-01","desPileLength":"","desVolume":"",
   "pileBottomH":"-30","pileTopH":"0","actualvolume":"51"},
  {"pileId":"p2","PileNo":"4","date":"2026-12-02","desPileLength":"28","desVolume":"48",
   "pileBottomH":"-28","pileTopH":"1","actualvolume":"49"}]})";

// Road sample: it has no pileList. The empty id and sectId come out as 0, and the unquoted length
// 12.5 comes out as 12.
const char* kRoad = R"({"time":"2026-12-26 11:00:00","id":"","number":"RD-7","applyTime":"2026-12-20",
 "startMile":"K0","endMile":"K2","pileCount":"40","applyMethod":"7","pileNum":"5","desPileLength":12.5,
 "desVolume":"30","receiver":"李","sectId":"","sectName":"二标","siteId":"9","siteName":"南"})";

} // namespace

// Qt Test runs a slot whose name ends in _data before the slot of the same name, then calls that
// slot once per row. The two names must therefore stay in step when one is renamed.
class TestInspection : public QObject
{
    Q_OBJECT

private slots:
    void valueFromKey_rules_data();
    void valueFromKey_rules();
    void parse_notAnOrder_keepsRecord_data();
    void parse_notAnOrder_keepsRecord();
    void parse_formFollowsPileList_data();
    void parse_formFollowsPileList();
    void parse_roadAfterBridge_keepsNothingOfBridge();
    void pileList_elementNotObject_emptyPile();
    void pileList_long_readWholeInOrder();
    void parse_blanksAfterObject_isAnOrder_data();
    void parse_blanksAfterObject_isAnOrder();
    void parse_failedThenEmpty_positionOfEachParse();
    void renderings_bridgeWithSelectedPile();
    void renderings_roadForm();
    void pileNumbers_checkAndDesignation();
    void applyMethod_texts_data();
    void applyMethod_texts();
    void copy_isDeep();
    void keyByKey_readsOneForm();
};

void TestInspection::valueFromKey_rules_data()
{
    // The column names and types must match the QFETCH calls in the test body. found is the return
    // value: 1 when the key is there, even if its value comes out empty, and 0 when it is not.
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("string unchanged") << R"({"desPileLength":"12.5"})"
                                      << "desPileLength" << 1 << "12.5";
    // A JSON number loses its fraction: 12.5 becomes "12".
    QTest::newRow("number as its integer") << R"({"desPileLength":12.5})"
                                           << "desPileLength" << 1 << "12";
    // The cut goes toward zero, so -3.9 gives "-3" and not "-4".
    QTest::newRow("negative number") << R"({"pileTopH":-3.9})"
                                     << "pileTopH" << 1 << "-3";
    // Null gives an empty text for an ordinary key, while the id keys in the next rows turn null
    // or an empty string into "0".
    QTest::newRow("null number empty") << R"({"number":null})"
                                       << "number" << 1 << "";
    QTest::newRow("id null is 0") << R"({"id":null})"
                                  << "id" << 1 << "0";
    QTest::newRow("id empty string is 0") << R"({"id":""})"
                                          << "id" << 1 << "0";
    QTest::newRow("sectId empty string is 0") << R"({"sectId":""})"
                                              << "sectId" << 1 << "0";
    QTest::newRow("siteId number") << R"({"siteId":44})"
                                   << "siteId" << 1 << "44";
    QTest::newRow("key case ignored") << R"({"PileNo":"7"})"
                                      << "pileNo" << 1 << "7";
    // Both members match once case is ignored; the earlier one in the text wins, even though the
    // later one has the exact spelling.
    QTest::newRow("first match taken") << R"({"pileno":"a","pileNo":"b"})"
                                       << "pileNo" << 1 << "a";
    QTest::newRow("boolean empty") << R"({"receiver":true})"
                                   << "receiver" << 1 << "";
    QTest::newRow("object value empty") << R"({"receiver":{"a":1}})"
                                        << "receiver" << 1 << "";
    QTest::newRow("array value empty") << R"({"receiver":[1]})"
                                       << "receiver" << 1 << "";
    // "unchanged" is what the test body puts in the output beforehand, so this row shows that a
    // missing key leaves the caller's value alone.
    QTest::newRow("missing key") << R"({"other":"x"})"
                                 << "receiver" << 0 << "unchanged";
    // The array holds the key as an element, which does not count as a member name.
    QTest::newRow("not an object") << R"(["receiver","x"])"
                                   << "receiver" << 0 << "unchanged";
    QTest::newRow("Chinese text") << S(R"({"receiver":"张三"})") << "receiver" << 1 << S("张三");
}

void TestInspection::valueFromKey_rules()
{
    QFETCH(QString, json);
    QFETCH(QString, key);
    QFETCH(int, found);
    QFETCH(QString, value);
    const QByteArray bytes = json.toUtf8();
    cJSON* root = cJSON_Parse(bytes.constData());
    QVERIFY(root);
    QString out = "unchanged";
    // The temporary Latin-1 bytes of the key live until the end of this full expression, which
    // covers the call.
    QCOMPARE(CInspection::ValueFromKey(root, key.toLatin1().constData(), out), found);
    QCOMPARE(out, value);
    // The tree from cJSON_Parse belongs to the caller. out is a QString of its own and was
    // compared before this.
    cJSON_Delete(root);
}

void TestInspection::parse_notAnOrder_keepsRecord_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << "number: BJ-1";
    QTest::newRow("cut short") << R"({"number":"X","pileList":[)";
    QTest::newRow("an array") << R"([{"number":"X"}])";
    QTest::newRow("a number") << "5";
    QTest::newRow("empty") << "";
    QTest::newRow("text after the object") << R"({"number":"A"}GARBAGE)";
    QTest::newRow("a second object") << R"({"number":"A"}{"number":"B"})";
    // The length is passed because fromUtf8 would otherwise stop at the NUL: 14 bytes of object,
    // the NUL and the x make 16. A wrong count here would silently turn the row into a different
    // case.
    QTest::newRow("text after a NUL") << QString::fromUtf8("{\"number\":\"A\"}\0x", 16);
    QTest::newRow("a control byte after the object") << "{\"number\":\"A\"}\x01";
    // The JSON ends at its first NUL: one before it or inside it leaves no
    // whole order, even where the bytes around the NUL would parse.
    QTest::newRow("a NUL before the object") << QString::fromUtf8("\0{\"number\":\"A\"}", 15);
    QTest::newRow("a NUL between members") << QString::fromUtf8("{\"number\":\"A\",\0\"id\":5}", 22);
    QTest::newRow("a NUL inside a string") << QString::fromUtf8("{\"number\":\"A\0B\"}", 16);
    QTest::newRow("a NUL before the closing brace") << QString::fromUtf8("{\"number\":\"A\"\0}", 15);
}

void TestInspection::parse_notAnOrder_keepsRecord()
{
    QFETCH(QString, text);
    // Starting from a parsed bridge order makes a partly overwritten record visible: after the
    // refused text, the number, both piles and the form must still be those of the first order.
    CInspection r = Parsed(S(kBridge));
    r.m_strJson = text;
    QVERIFY(!r.Parse());
    QCOMPARE(r.GetId(), QStringLiteral("BJ-0042"));
    QCOMPARE(r.m_pileList.size(), 2);
    QCOMPARE(r.m_bRoad, 0);
}

void TestInspection::parse_formFollowsPileList_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("piles");
    // pierNum is a bridge field, yet the order is read as road: the form follows the pile list
    // alone.
    QTest::newRow("no pileList") << R"({"number":"A","pierNum":"3#"})" << 1 << 0;
    QTest::newRow("empty pileList") << R"({"number":"A","pileList":[]})" << 1 << 0;
    QTest::newRow("pileList not an array") << R"({"number":"A","pileList":{"pileNo":"1"}})" << 1 << 0;
    QTest::newRow("pileList as text") << R"({"number":"A","pileList":"1,2"})" << 1 << 0;
    QTest::newRow("one pile") << R"({"number":"A","pileList":[{"pileNo":"1"}]})" << 0 << 1;
    // Empty objects still count as piles, so two of them make a bridge order with two entries.
    QTest::newRow("key case of pileList") << R"({"number":"A","PILELIST":[{},{}]})" << 0 << 2;
}

void TestInspection::parse_formFollowsPileList()
{
    QFETCH(QString, json);
    QFETCH(int, road);
    QFETCH(int, piles);
    bool ok = false;
    const CInspection r = Parsed(json, &ok);
    QVERIFY(ok);
    QCOMPARE(r.m_bRoad, road);
    QCOMPARE(r.m_pileList.size(), piles);
    QCOMPARE(r.GetId(), QStringLiteral("A"));
    // A road order has no piles, so the pile number of the current selection is empty.
    if (road)
        QCOMPARE(r.GetPileNo(), QString());
}

void TestInspection::parse_roadAfterBridge_keepsNothingOfBridge()
{
    CInspection r = Parsed(S(kBridge));
    // Selects the second pile, an index that points at nothing once the road order has emptied the
    // list. GetPierPileNo must then give an empty text.
    r.m_nPileIndex = 1;
    r.m_strJson = S(kRoad);
    QVERIFY(r.Parse());
    QCOMPARE(r.m_bRoad, 1);
    QCOMPARE(r.m_bridge.pierNum, QString());
    QCOMPARE(r.m_bridge.number, QString());
    QVERIFY(r.m_pileList.isEmpty());
    QCOMPARE(r.GetPierPileNo(), QString());
    // The selection is the dialog's; parsing leaves it.
    QCOMPARE(r.m_nPileIndex, 1);
    QCOMPARE(r.m_strTime, QStringLiteral("2026-12-26 11:00:00"));
    QCOMPARE(r.GetId(), QStringLiteral("RD-7"));
}

void TestInspection::pileList_elementNotObject_emptyPile()
{
    const CInspection r = Parsed(R"({"pileList":[5,"x",{"pileNo":"9"}]})");
    // Elements that are not objects keep their place as empty piles. Dropping them would move pile
    // "9" from index 2 to 0 and shift any selection by index.
    QCOMPARE(r.m_pileList.size(), 3);
    QCOMPARE(r.GetPileNo(0), QString());
    QCOMPARE(r.m_pileList.at(1).pileId, QString());
    QCOMPARE(r.GetPileNo(2), QStringLiteral("9"));
    // Index 3 is one past the end and -1 lies before the start; both give an empty text.
    QCOMPARE(r.GetPileNo(3), QString());
    QCOMPARE(r.GetPileNo(-1), QString());
}

void TestInspection::pileList_long_readWholeInOrder()
{
    QString json = QStringLiteral(R"({"number":"LONG","pileList":[)");
    const int count = 3000;
    // arg replaces both %1 marks in the piece, so pile 1234 gets the id "p1234" and the number
    // "1234".
    for (int i = 0; i < count; ++i)
        json += QStringLiteral(R"({"pileId":"p%1","pileNo":"%1"},)").arg(i);
    // Removes the comma after the last pile, which would make the array invalid JSON.
    json.chop(1);
    json += "]}";
    const CInspection r = Parsed(json);
    QCOMPARE(r.m_pileList.size(), count);
    QCOMPARE(r.m_pileList.first().pileNo, QStringLiteral("0"));
    QCOMPARE(r.m_pileList.at(1234).pileId, QStringLiteral("p1234"));
    QCOMPARE(r.m_pileList.last().pileNo, QString::number(count - 1));
}

void TestInspection::parse_blanksAfterObject_isAnOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("white space") << QStringLiteral("{\"number\":\"W-1\"} \r\n\t");
    // A reply may end its text as a C string.
    QTest::newRow("a NUL") << QString::fromUtf8("{\"number\":\"W-1\"}\0", 17);
    // The object takes 16 bytes, followed by a NUL, a blank, two NULs and a line feed: 21 in all.
    // NULs and blanks may be mixed after the object, whereas a NUL followed by other text makes
    // the parse fail.
    QTest::newRow("NULs and blanks") << QString::fromUtf8("{\"number\":\"W-1\"}\0 \0\0\n", 21);
    QTest::newRow("blanks, then a NUL") << QString::fromUtf8("{\"number\":\"W-1\"}\r\n\0", 19);
}

void TestInspection::parse_blanksAfterObject_isAnOrder()
{
    QFETCH(QString, text);
    bool ok = false;
    const CInspection r = Parsed(text, &ok);
    QVERIFY(ok);
    QCOMPARE(r.GetId(), QStringLiteral("W-1"));
}

void TestInspection::parse_failedThenEmpty_positionOfEachParse()
{
    // Each failure names where its own text stopped, never a place in the
    // text of an earlier parse (gone by then: AddressSanitizer sees a read
    // of freed memory).
    const QByteArray cut("\x01{\"a\":");
    CInspection r;
    r.m_strJson = QString::fromUtf8(cut);
    QList<QByteArray> lines = ErrorLines("ParseNew Error before: ", [&] { QVERIFY(!r.Parse()); });
    QCOMPARE(lines.size(), 1);
    // The place is printed between square brackets; a size above 2 means that there is some text
    // inside them.
    QVERIFY(lines[0].startsWith('[') && lines[0].endsWith(']') && lines[0].size() > 2);
    // With the brackets taken off, the rest must be a tail of this very input. The exact stopping
    // place is left open.
    QVERIFY2(cut.endsWith(lines[0].mid(1, lines[0].size() - 2)), lines[0].constData());

    r.m_strJson.clear();
    lines = ErrorLines("ParseNew Error before: ", [&] { QVERIFY(!r.Parse()); });
    // With an empty text nothing remains after the stopping place, so the brackets are empty. A
    // leftover position from the cut text would show up between them.
    QCOMPARE(lines, QList<QByteArray>{"[]"});
    QString value = QStringLiteral("kept");
    // This overload parses m_strJson itself and reports under its own head, without "ParseNew". On
    // failure it returns 0 and leaves value as it was.
    lines = ErrorLines("Error before: ", [&] { QCOMPARE(r.ValueFromKey("id", value), 0); });
    QCOMPARE(lines, QList<QByteArray>{"[]"});
    QCOMPARE(value, QStringLiteral("kept"));

    r.m_strJson = QStringLiteral("{\"number\":\"A\"}GARBAGE");
    lines = ErrorLines("ParseNew Error before: ", [&] { QVERIFY(!r.Parse()); });
    QCOMPARE(lines, QList<QByteArray>{"[GARBAGE]"});
    // The key "number" is in the object, but the text behind the object makes the whole lookup
    // fail, so value still holds "kept".
    lines = ErrorLines("Error before: ", [&] { QCOMPARE(r.ValueFromKey("number", value), 0); });
    QCOMPARE(lines, QList<QByteArray>{"[GARBAGE]"});
    QCOMPARE(value, QStringLiteral("kept"));
}

void TestInspection::renderings_bridgeWithSelectedPile()
{
    CInspection r = Parsed(S(kBridge));
    QCOMPARE(r.m_bRoad, 0);
    // The numeric id 17 becomes text, and the null siteId becomes "0".
    QCOMPARE(r.m_bridge.id, QStringLiteral("17"));
    QCOMPARE(r.m_bridge.siteId, QStringLiteral("0"));
    r.m_nPileIndex = 1;
    const QString left = r.ToStringL();
    QVERIFY(
        left.startsWith(S("报检单ID:17\r\n报检单编号:BJ-0042\r\n报检时间:2026-12-25\r\n构筑物名称:大桥\r\n"
                          "墩号:12#\r\n墩身中心里程:K1+200\r\n报检检测方法:抗压静载试验\r\n")));
    // The selected second pile has its own length, 28, which is shown instead of the order's
    // "30~32".
    QVERIFY(left.contains(S("\r\n设计桩长(m):28\r\n")));
    // Lines are joined with CR LF and the last has none after it, so 14 breaks mean 15 lines.
    QCOMPARE(left.count("\r\n"), 14);
    QCOMPARE(r.ToStringR(), S("设计浇筑方量(m^3):48\r\n受理人:王\r\n标段ID:3\r\n标段名称:一标\r\n工点ID:0\r\n"
                              "工点名称:工点\r\n桩ID:p2\r\n桩号:4\r\n浇筑日期:2026-12-02\r\n桩底标高:-28\r\n"
                              "桩顶标高:1\r\n实际浇筑方量(m^3):49"));
    // The first pile's empty length and volume fall back on the order's.
    r.m_nPileIndex = 0;
    QCOMPARE(r.GetDesPileLength(), QStringLiteral("30~32"));
    QVERIFY(r.ToStringR().startsWith(S("设计浇筑方量(m^3):50\r\n")));
    // No pile selected: the six order lines only.
    r.m_nPileIndex = 2;
    // Index 2 is just past the two piles. Five breaks separate the six lines that remain, and the
    // pile's own lines are left out.
    QCOMPARE(r.ToStringR().count("\r\n"), 5);
    QCOMPARE(r.GetPileNo(), QString());
}

void TestInspection::renderings_roadForm()
{
    const CInspection r = Parsed(S(kRoad));
    QCOMPARE(r.m_bRoad, 1);
    // Members that the order lacks keep their label with nothing after the colon, so the number of
    // lines does not depend on the input. Method 7 has no text and is shown as its code.
    QCOMPARE(r.ToStringL(),
             S("报检单ID:0\r\n报检单编号:RD-7\r\n报检时间:2026-12-20\r\n开始里程:K0\r\n结束里程:K2\r\n"
               "桩的总数量:40\r\n报检检测方法:7\r\n报检根数:5\r\n报检员:\r\n报检员电话:\r\n"
               "受力类型:\r\n设计桩径(m):\r\n设计桩长(m):12\r\n成孔方式:\r\n混凝土强度等级:"));
    QCOMPARE(r.ToStringR(),
             S("设计浇筑方量(m^3):30\r\n受理人:李\r\n标段ID:0\r\n标段名称:二标\r\n工点ID:9\r\n工点名称:南"));
    // Unlike the other two renderings, ToString opens with a line break and labels the values with
    // the JSON key names.
    QVERIFY(r.ToString().startsWith("\r\nid:0\r\nnumber:RD-7\r\napplyTime:2026-12-20\r\nstartMile:K0"));
}

void TestInspection::pileNumbers_checkAndDesignation()
{
    CInspection r = Parsed(S(kBridge));
    r.m_nPileIndex = 0;
    // The designation is the pier number, a hyphen and the selected pile's number: "12#" and "3"
    // give "12#-3".
    QCOMPARE(r.GetPierPileNo(), S("12#-3"));
    QCOMPARE(r.CheckPileNo("3"), 1);
    // Pile 4 is accepted while pile 3 is selected: the check looks through the whole list, not
    // just at the selection.
    QCOMPARE(r.CheckPileNo("4"), 1);
    // Compared as texts, exactly.
    QCOMPARE(r.CheckPileNo("03"), 0);
    QCOMPARE(r.CheckPileNo(" 3"), 0);
    QCOMPARE(r.CheckPileNo("5"), 0);
    const CInspection road = Parsed(S(kRoad));
    // A road order has no list to check against, so a number is accepted as it is.
    QCOMPARE(road.CheckPileNo("anything"), 1);
}

void TestInspection::applyMethod_texts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << "1" << S("低应变反射波法");
    QTest::newRow("2") << "2" << S("高应变反射波法");
    QTest::newRow("3") << "3" << S("声波透射法");
    QTest::newRow("4") << "4" << S("抗压静载试验");
    QTest::newRow("7 itself") << "7"
                              << "7";
    // The code is matched as text, not as a number: "04" does not become method 4 and is shown
    // unchanged.
    QTest::newRow("04 itself") << "04"
                               << "04";
}

void TestInspection::applyMethod_texts()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    const CInspection r = Parsed(QStringLiteral(R"({"applyMethod":"%1"})").arg(code));
    QCOMPARE(r.GetStrApplyMethod(), text);
}

void TestInspection::copy_isDeep()
{
    CInspection a = Parsed(S(kBridge));
    a.m_nPileIndex = 1;
    // kBridge has no such member, so the field is set by hand to show that the copy carries it
    // too.
    a.m_bridge.reserved3 = "r";
    CInspection b;
    b = a;
    // Changes the source after the assignment; shared storage would let these edits appear in b.
    a.m_pileList[1].pileNo = "changed";
    a.m_bridge.pierNum = "changed";
    // Reading "4" without an index also proves that the selection, 1, was copied, since index 0
    // would give "3".
    QCOMPARE(b.GetPileNo(), QStringLiteral("4"));
    QCOMPARE(b.m_bridge.pierNum, S("12#"));
    QCOMPARE(b.m_bridge.reserved3, QStringLiteral("r"));
    QCOMPARE(b.m_strJson, S(kBridge));
    QCOMPARE(b.m_strTime, QStringLiteral("2026-12-26 10:00:00"));
}

void TestInspection::keyByKey_readsOneForm()
{
    CInspection r;
    r.m_strJson = S(kBridge);
    QString number;
    // No parse has been run on r; the lookup works from m_strJson directly, and it ignores the
    // case of the key.
    QCOMPARE(r.ValueFromKey("NUMBER", number), 1);
    QCOMPARE(number, QStringLiteral("BJ-0042"));
    int id = 0;
    QCOMPARE(r.ValueFromKey("id", id), 1);
    QCOMPARE(id, 17);
    QCOMPARE(r.ValueFromKey("absent", id), 0);
    QCOMPARE(r.ParseNew(), 1);
    QCOMPARE(r.m_bRoad, 0);
    QCOMPARE(r.m_bridge.pierNum, S("12#"));
    // ParseNew fills the order's fields but leaves the piles and the time empty, although kBridge
    // has both. Callers that need those use Parse.
    QVERIFY(r.m_pileList.isEmpty());
    QCOMPARE(r.m_strTime, QString());
    r.m_strJson = "not json";
    QCOMPARE(r.ValueFromKey("id", id), 0);
    // Returns 1 even though m_strJson is not JSON at this point, so its result says nothing about
    // that text.
    QCOMPARE(r.ParseDemo(), 1);
}

// Builds a main around QCoreApplication, so the test needs no display. The moc file is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestInspection)
#include "tst_inspection.moc"
