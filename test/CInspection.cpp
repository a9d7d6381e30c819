/*
 * Turns the JSON text of an inspection order into a road form, or a bridge form with a list of
 * piles, and writes it out again as display text. Parse() checks the text with ParseWhole and
 * hands the tree to Parse(root), which fills the forms through tables of keys and members.
 * m_bRoad, set while parsing, decides which form the text and getter methods read, so an order has
 * to be parsed before they are used. For a bridge, m_nPileIndex picks the pile whose own values go
 * before those of the form.
 */
#include "CInspection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

#include <cjson/cJSON.h>

#include <cstdio>
#include <cstring>

namespace {

using Road = _INSPECTINO_ROAD;
using Bridge = _INSPECTINO_BRIDGE;
using Pile = _PILELIST_ITEM;

// Ties a JSON key to the QString member it fills. The tables built from it drive both reading and
// ToString, so a new field needs only one more entry.
template <typename T> struct Field
{
    const char* key;
    QString T::*member;
};

// The reading order of each form.
const Field<Road> kRoadFields[] = {
    {"id", &Road::id},
    {"number", &Road::number},
    {"applyTime", &Road::applyTime},
    {"startMile", &Road::startMile},
    {"endMile", &Road::endMile},
    {"pileCount", &Road::pileCount},
    {"applyMethod", &Road::applyMethod},
    {"pileNum", &Road::pileNum},
    {"applicantName", &Road::applicantName},
    {"applicantTel", &Road::applicantTel},
    {"stressType", &Road::stressType},
    {"pileDiameter", &Road::pileDiameter},
    {"desPileLength", &Road::desPileLength},
    {"holeMethod", &Road::holeMethod},
    {"concreteStrength", &Road::concreteStrength},
    {"desVolume", &Road::desVolume},
    {"receiver", &Road::receiver},
    {"constructionOrg", &Road::constructionOrg},
    {"supervisionOrg", &Road::supervisionOrg},
    {"designOrg", &Road::designOrg},
    {"inspectionOrg", &Road::inspectionOrg},
    {"sectId", &Road::sectId},
    {"sectName", &Road::sectName},
    {"siteId", &Road::siteId},
    {"siteName", &Road::siteName},
};

// ToString writes its lines in this order too, so moving an entry moves its line in that text.
const Field<Bridge> kBridgeFields[] = {
    {"id", &Bridge::id},
    {"number", &Bridge::number},
    {"applyTime", &Bridge::applyTime},
    {"structName", &Bridge::structName},
    {"pierNum", &Bridge::pierNum},
    {"centerMile", &Bridge::centerMile},
    {"applyMethod", &Bridge::applyMethod},
    {"pileNum", &Bridge::pileNum},
    {"applicantName", &Bridge::applicantName},
    {"applicantTel", &Bridge::applicantTel},
    {"stressType", &Bridge::stressType},
    {"pileDiameter", &Bridge::pileDiameter},
    {"desPileLength", &Bridge::desPileLength},
    {"holeMethod", &Bridge::holeMethod},
    {"concreteStrength", &Bridge::concreteStrength},
    {"desVolume", &Bridge::desVolume},
    {"receiver", &Bridge::receiver},
    {"constructionOrg", &Bridge::constructionOrg},
    {"supervisionOrg", &Bridge::supervisionOrg},
    {"designOrg", &Bridge::designOrg},
    {"inspectionOrg", &Bridge::inspectionOrg},
    {"sectId", &Bridge::sectId},
    {"sectName", &Bridge::sectName},
    {"siteId", &Bridge::siteId},
    {"siteName", &Bridge::siteName},
};

// Read for each element of "pileList"; ToString does not go through this table.
const Field<Pile> kPileFields[] = {
    {"pileId", &Pile::pileId},       {"pileNo", &Pile::pileNo},
    {"date", &Pile::date},           {"desPileLength", &Pile::desPileLength},
    {"desVolume", &Pile::desVolume}, {"pileBottomH", &Pile::pileBottomH},
    {"pileTopH", &Pile::pileTopH},   {"actualvolume", &Pile::actualvolume},
};

// The results of ValueFromKey are dropped: a key that is absent leaves its member as it was, so
// the caller passes a fresh object when old values must not show through. N comes from the array
// itself, so no count has to be kept in step.
template <typename T, size_t N> void ReadFields(cJSON* object, const Field<T> (&fields)[N], T& into)
{
    for (const Field<T>& f : fields)
        CInspection::ValueFromKey(object, f.key, into.*(f.member));
}

const QString kCrLf = QStringLiteral("\r\n");
const QString kVolumeUnit = QStringLiteral("m^3");

// What may follow the order's JSON: blanks, and NULs (a reply may carry the
// end of a C string).
bool EndsText(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

} // namespace

CInspection::CInspection() = default;

// Returns 1 when the key exists, even if its value ends up as an empty text, and 0 otherwise. On
// 0, out keeps what it held, so a caller that reuses a string clears it first.
int CInspection::ValueFromKey(cJSON* object, const char* key, QString& out)
{
    // No parse stands behind a null object here, so there is no position
    // to show (cJSON's own one may point into text long freed).
    if (!object) {
        std::printf("Error before: [%s]\n", "");
        return 0;
    }
    // A value that is not an object has no keys (cJSON would otherwise walk
    // an array's elements as if they were members).
    if (!cJSON_IsObject(object) || !key)
        return 0;
    // cJSON_GetObjectItem ignores case and gives the first match, so a member "ID" also answers
    // for "id".
    cJSON* item = cJSON_GetObjectItem(object, key);
    if (!item)
        return 0;
    // Stays empty for a value that is neither number nor string, such as null or a nested object.
    QString text;
    if (cJSON_IsNumber(item))
        text = QString::number(item->valueint);
    else if (cJSON_IsString(item) && item->valuestring)
        text = QString::fromUtf8(item->valuestring);
    // These three ids do not come out empty once their key is present: for "sectId":"" or
    // "sectId":null cJSON holds valueint 0, so the text becomes "0".
    if (text.isEmpty() &&
        (!std::strcmp(key, "id") || !std::strcmp(key, "sectId") || !std::strcmp(key, "siteId")))
        text = QString::number(item->valueint);
    out = text;
    return 1;
}

// Returns a tree the caller must free with cJSON_Delete, or nullptr with errorAt set to the byte
// offset where reading stopped. A null or empty text gives nullptr and offset 0.
cJSON* CInspection::ParseWhole(const char* text, int length, int* errorAt)
{
    if (errorAt)
        *errorAt = 0;
    if (!text || length <= 0)
        return nullptr;
    // The JSON is read as a C string, up to its first NUL: cJSON would take a
    // NUL between tokens for white space and cut a string at it, so that
    // {"number":"A\0B"} would pass as order "A". Only blanks and NULs may
    // stand behind the first NUL, as behind the JSON itself.
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', static_cast<size_t>(length)));
    // For {"a":1} followed by two NULs, length is 9 and json is 7: cJSON sees the seven bytes, and
    // the loop below steps over the other two.
    const int json = nul ? int(nul - text) : length;
    const char* end = text;
    // The false lets cJSON stop after the first complete value instead of failing on what follows;
    // end then marks that place for the check below. A text that starts with a NUL has nothing to
    // parse and fails at offset 0.
    cJSON* root =
        json > 0 ? cJSON_ParseWithLengthOpts(text, static_cast<size_t>(json), &end, false) : nullptr;
    const char* stop = text + length;
    // cJSON sets end on failure too, to where it gave up.
    if (!end || end < text || end > stop)
        end = text;
    if (root) {
        // Runs to stop, the end of the whole text, and not just to the first NUL. With
        // {"a":1}{"b":2} it halts at offset 7, so the tree is freed and 7 is reported.
        while (end < stop && EndsText(*end))
            ++end;
        // Whatever else follows the JSON (a second order, garbage) makes the
        // text no order.
        if (end == stop)
            return root;
        cJSON_Delete(root);
    }
    if (errorAt)
        *errorAt = int(end - text);
    return nullptr;
}

namespace {

// m_strJson parsed as one object, released with the holder; after a failed
// parse, the text from where the parse stopped.
struct ParsedText
{
    // The member initialisers for errorAt and root run before this body, so the values set here
    // stand.
    explicit ParsedText(const QString& json) : bytes(json.toUtf8())
    {
        root = CInspection::ParseWhole(bytes.constData(), bytes.size(), &errorAt);
    }
    // cJSON_Delete accepts null, so a failed parse needs no special case.
    ~ParsedText() { cJSON_Delete(root); }
    // A copy would free the same tree a second time.
    ParsedText(const ParsedText&) = delete;
    ParsedText& operator=(const ParsedText&) = delete;
    // Points into bytes, so it is good only while the holder lives. errorAt is at most the size of
    // bytes, where QByteArray keeps a closing NUL, so the result is at worst an empty string.
    const char* ErrorText() const { return bytes.constData() + errorAt; }
    const QByteArray bytes;
    int errorAt = 0;
    cJSON* root = nullptr;
};

} // namespace

// Parses m_strJson anew on each call. To read many fields, Parse(root) does it with a single
// parse.
int CInspection::ValueFromKey(const char* key, QString& out) const
{
    ParsedText parsed(m_strJson);
    if (!parsed.root) {
        std::printf("Error before: [%s]\n", parsed.ErrorText());
        return 0;
    }
    return ValueFromKey(parsed.root, key, out);
}

// Returns 1 when the key exists, whatever the type of its value; on 0, out is left alone.
int CInspection::ValueFromKey(const char* key, int& out) const
{
    ParsedText parsed(m_strJson);
    if (!parsed.root) {
        qDebug() << "NUll";
        return 0;
    }
    cJSON* item = cJSON_IsObject(parsed.root) && key ? cJSON_GetObjectItem(parsed.root, key) : nullptr;
    if (!item)
        return 0;
    out = item->valueint;
    return 1;
}

// Chooses the form by whether the key "pierNum" exists, even with an empty value, whereas
// Parse(root) goes by the pile list. Nothing is cleared first, so fields whose keys are absent
// keep their earlier values, and the pile list is not touched.
int CInspection::ParseNew()
{
    QString pier;
    if (ValueFromKey("pierNum", pier)) {
        m_bRoad = 0;
        for (const auto& f : kBridgeFields)
            ValueFromKey(f.key, m_bridge.*(f.member));
    } else {
        m_bRoad = 1;
        for (const auto& f : kRoadFields)
            ValueFromKey(f.key, m_road.*(f.member));
    }
    return 1;
}

// Fills no member and only logs. The type of the second argument picks the overload: text for
// structName, int for id.
int CInspection::ParseDemo() const
{
    qDebug() << "Json:" << m_strJson;
    QString structName;
    int id = 0;
    if (ValueFromKey("structName", structName) && ValueFromKey("id", id))
        qDebug() << structName << id;
    else
        qDebug() << "parse failed";
    return 1;
}

// On false no member has been changed, so an order read earlier is still there: the forms and the
// list are cleared only in Parse(root), after both checks have passed.
bool CInspection::Parse()
{
    // cJSON reads bytes: UTF-8 carries every character the order may hold.
    const QByteArray bytes = m_strJson.toUtf8();
    qDebug() << "jsonArray:" << bytes.size();
    // The error position is this parse's own, taken while its text lives.
    int errorAt = 0;
    cJSON* root = ParseWhole(bytes.constData(), bytes.size(), &errorAt);
    if (!root) {
        std::printf("ParseNew Error before: [%s]\n", bytes.constData() + errorAt);
        return false;
    }
    // The order is one object; anything else carries no order at all.
    if (!cJSON_IsObject(root)) {
        std::printf("ParseNew Error before: [%s]\n", "not an object");
        cJSON_Delete(root);
        return false;
    }
    Parse(root);
    // The values were copied into QStrings, so nothing points into the tree any more.
    cJSON_Delete(root);
    return true;
}

// Leaves root to the caller. Everything is emptied first because absent keys do not overwrite, and
// the piles are read before the form because their number decides it: "pileList":[] or no list
// makes a road order, one element is enough for a bridge.
int CInspection::Parse(cJSON* root)
{
    m_road = _INSPECTINO_ROAD();
    m_bridge = _INSPECTINO_BRIDGE();
    m_pileList.clear();
    ParsePileList(root);
    // Without this, an order that has no "time" would show the time of the one before.
    m_strTime.clear();
    ValueFromKey(root, "time", m_strTime);
    if (m_pileList.isEmpty()) {
        m_bRoad = 1;
        ReadFields(root, kRoadFields, m_road);
    } else {
        m_bRoad = 0;
        ReadFields(root, kBridgeFields, m_bridge);
    }
    return 1;
}

// Appends to m_pileList without clearing it; Parse(root) does that beforehand. Returns 0 when
// there is no list to read, 1 for an array, even an empty one.
int CInspection::ParsePileList(cJSON* root)
{
    if (!root) {
        std::printf("ParsePileList Error before: [%s]\n", "");
        return 0;
    }
    cJSON* list = cJSON_IsObject(root) ? cJSON_GetObjectItem(root, "pileList") : nullptr;
    if (!list)
        return 0;
    // Only an array lists piles; another value is read as no list.
    if (!cJSON_IsArray(list))
        return 0;
    const int count = cJSON_GetArraySize(list);
    qDebug() << "pileList size:" << count;
    // One walk along the elements: looking each up by its position would
    // walk the list again for every pile.
    int i = 0;
    for (cJSON* element = list->child; element; element = element->next, ++i) {
        // A new pile for each element, so an absent key cannot take over the value of the pile
        // before. An element that is not an object still adds an unfilled pile, which keeps list
        // positions equal to array positions.
        _PILELIST_ITEM pile;
        ReadFields(element, kPileFields, pile);
        qDebug() << QStringLiteral("pileId-%1:").arg(i + 1) << pile.pileId;
        m_pileList.append(pile);
    }
    return 1;
}

// Each line is preceded by its break, so the text begins with one: "\r\nid:5\r\nnumber:A1" and so
// on. Values are the raw ones, with no pile's own values put in.
QString CInspection::ToString() const
{
    QString text;
    if (m_bRoad) {
        for (const auto& f : kRoadFields)
            text += kCrLf + QLatin1String(f.key) + QLatin1Char(':') + m_road.*(f.member);
    } else {
        for (const auto& f : kBridgeFields)
            text += kCrLf + QLatin1String(f.key) + QLatin1Char(':') + m_bridge.*(f.member);
    }
    return text;
}

namespace {

// The lines both forms show, around the ones of their own.
template <typename Form> void OrderHead(QStringList& lines, const Form& f)
{
    // Compiles for both forms because they name these members alike; renaming one in a single form
    // breaks the build.
    lines << CInspection::tr("报检单ID:") + f.id << CInspection::tr("报检单编号:") + f.number
          << CInspection::tr("报检时间:") + f.applyTime;
}

// Method and length are passed in because they are not plain form fields: the method is a code
// turned into words, and the length may come from the selected pile.
template <typename Form>
void OrderBody(QStringList& lines, const Form& f, const QString& method, const QString& length)
{
    lines << CInspection::tr("报检检测方法:") + method << CInspection::tr("报检根数:") + f.pileNum
          << CInspection::tr("报检员:") + f.applicantName << CInspection::tr("报检员电话:") + f.applicantTel
          << CInspection::tr("受力类型:") + f.stressType << CInspection::tr("设计桩径(m):") + f.pileDiameter
          << CInspection::tr("设计桩长(m):") + length << CInspection::tr("成孔方式:") + f.holeMethod
          << CInspection::tr("混凝土强度等级:") + f.concreteStrength;
}

// The volume is passed in because a bridge may take it from the selected pile.
template <typename Form> void OrderOffice(QStringList& lines, const Form& f, const QString& volume)
{
    lines << CInspection::tr("设计浇筑方量(") + kVolumeUnit + QStringLiteral("):") + volume
          << CInspection::tr("受理人:") + f.receiver << CInspection::tr("标段ID:") + f.sectId
          << CInspection::tr("标段名称:") + f.sectName << CInspection::tr("工点ID:") + f.siteId
          << CInspection::tr("工点名称:") + f.siteName;
}

} // namespace

// The lines special to each form stand between the shared head and body. For a bridge the text
// depends on m_nPileIndex through the pile length, so it has to be built again when the selection
// changes.
QString CInspection::ToStringL() const
{
    QStringList lines;
    if (m_bRoad) {
        OrderHead(lines, m_road);
        lines << tr("开始里程:") + m_road.startMile << tr("结束里程:") + m_road.endMile
              << tr("桩的总数量:") + m_road.pileCount;
        OrderBody(lines, m_road, GetStrApplyMethod(), GetDesPileLength());
    } else {
        OrderHead(lines, m_bridge);
        lines << tr("构筑物名称:") + m_bridge.structName << tr("墩号:") + m_bridge.pierNum
              << tr("墩身中心里程:") + m_bridge.centerMile;
        OrderBody(lines, m_bridge, GetStrApplyMethod(), GetDesPileLength());
    }
    return lines.join(kCrLf);
}

QString CInspection::ToStringR() const
{
    QStringList lines;
    if (m_bRoad) {
        OrderOffice(lines, m_road, m_road.desVolume);
        return lines.join(kCrLf);
    }
    const _PILELIST_ITEM* pile = SelectedPile();
    // The pile's own volume wins when it has one: with "12.5" in the pile and "30" in the form,
    // 12.5 is shown; with an empty pile value, 30 is.
    OrderOffice(lines, m_bridge, pile && !pile->desVolume.isEmpty() ? pile->desVolume : m_bridge.desVolume);
    // Without a selected pile these lines are left out altogether, not shown empty.
    if (pile) {
        lines << tr("桩ID:") + pile->pileId << tr("桩号:") + pile->pileNo << tr("浇筑日期:") + pile->date
              << tr("桩底标高:") + pile->pileBottomH << tr("桩顶标高:") + pile->pileTopH
              << tr("实际浇筑方量(") + kVolumeUnit + QStringLiteral("):") + pile->actualvolume;
    }
    return lines.join(kCrLf);
}

// Gives the order's number, not the id field of the form.
QString CInspection::GetId() const
{
    return m_bRoad ? m_road.number : m_bridge.number;
}

// Empty for a road order and for a position outside the list, so callers need not check the range.
QString CInspection::GetPileNo(int i) const
{
    if (m_bRoad || i < 0 || i >= m_pileList.size())
        return QString();
    return m_pileList.at(i).pileNo;
}

// Pier "3" and pile "12" give "3-12"; with no pier number the dash is dropped too, giving "12".
QString CInspection::GetPierPileNo() const
{
    QString designation = m_bridge.pierNum;
    if (!designation.isEmpty())
        designation += QLatin1Char('-');
    return designation + GetPileNo();
}

QString CInspection::GetDesPileLength() const
{
    if (m_bRoad)
        return m_road.desPileLength;
    const _PILELIST_ITEM* pile = SelectedPile();
    if (pile && !pile->desPileLength.isEmpty())
        return pile->desPileLength;
    return m_bridge.desPileLength;
}

// Returns 1 when the number is acceptable. With no list to compare against, any number passes;
// otherwise it must match exactly, so "p1" is refused where the list has "P1".
int CInspection::CheckPileNo(const QString& pileNo) const
{
    if (m_bRoad || m_pileList.isEmpty())
        return 1;
    for (const _PILELIST_ITEM& pile : m_pileList) {
        if (pile.pileNo == pileNo)
            return 1;
    }
    return 0;
}

// A code outside "1" to "4", or an empty one, is returned unchanged, so an unexpected value still
// shows as it came.
QString CInspection::GetStrApplyMethod() const
{
    const QString code = ApplyMethod();
    if (code == QLatin1String("1"))
        return tr("低应变反射波法");
    if (code == QLatin1String("2"))
        return tr("高应变反射波法");
    if (code == QLatin1String("3"))
        return tr("声波透射法");
    if (code == QLatin1String("4"))
        return tr("抗压静载试验");
    return code;
}

// The index is checked at each use because a new parse can leave a shorter list behind it. The
// pointer leads into m_pileList and must not be kept once the list changes; nullptr makes the
// callers fall back to the form's values.
const _PILELIST_ITEM* CInspection::SelectedPile() const
{
    if (m_nPileIndex < 0 || m_nPileIndex >= m_pileList.size())
        return nullptr;
    return &m_pileList.at(m_nPileIndex);
}
