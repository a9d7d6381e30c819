#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

struct cJSON;

// A road-section order: a stretch of road by mileage, no pile list.
struct _INSPECTINO_ROAD
{
    QString id, number, applyTime, startMile, endMile, applyMethod, pileNum, pileCount, applicantName,
        applicantTel, stressType, pileDiameter, desPileLength, holeMethod, concreteStrength, desVolume,
        receiver, constructionOrg, supervisionOrg, designOrg, inspectionOrg, sectId, sectName, siteId,
        siteName;
};

// A bridge-pier order: a structure, a pier and its piles.
struct _INSPECTINO_BRIDGE
{
    QString id, number, applyTime, structName, pierNum, centerMile, applyMethod, pileNum, applicantName,
        applicantTel, stressType, pileDiameter, desPileLength, holeMethod, concreteStrength, desVolume,
        receiver, constructionOrg, supervisionOrg, designOrg, inspectionOrg, sectId, sectName, siteId,
        siteName;
    // Reserved: nothing fills or reads them, copies carry them.
    QString reserved1, reserved2, reserved3, reserved4, reserved5, reserved6;
};

// One pile of a bridge-pier order.
struct _PILELIST_ITEM
{
    QString pileId, pileNo, date, desPileLength, desVolume, pileBottomH, pileTopH, actualvolume;
};

// One inspection order bound to a test: the JSON text it came from, the order's
// fields in the road-section or the bridge-pier form, and the selected pile.
// It does no input or output; the order dialog fills it, the upload set-up
// copies it into the test.
class CInspection
{
    Q_DECLARE_TR_FUNCTIONS(CInspection)

public:
    CInspection();

    // An order is attached once a text of at least two characters was given.
    bool IsAttached() const { return m_strJson.trimmed().size() >= 2; }

    void SetDefault() {}
    // length bytes of text parsed as JSON that ends the text (only blanks
    // and NULs may follow it, and no NUL stands inside it); nullptr for
    // anything else, with *errorAt (when given) the offset in text where the
    // parse stopped. The caller releases the tree with cJSON_Delete. Every
    // reader of an order's text uses it.
    static cJSON* ParseWhole(const char* text, int length, int* errorAt = nullptr);
    // Parses m_strJson. False when it is not a JSON object; the record then
    // keeps what it held.
    bool Parse();
    // Fills the record from a parsed object; both forms and the pile list are
    // emptied first, so nothing of an earlier order survives. Always 1.
    int Parse(cJSON* root);
    // Fills m_pileList from the array "pileList": 1 when it was there.
    int ParsePileList(cJSON* root);
    // One value as text: a number as its integer, a string as itself,
    // anything else empty ("id", "sectId" and "siteId" then read as their
    // integer). 1 when the key was there (names compared without regard to
    // case), else 0 and out unchanged.
    static int ValueFromKey(cJSON* object, const char* key, QString& out);
    // The same on m_strJson parsed anew for the one key.
    int ValueFromKey(const char* key, QString& out) const;
    // The key's integer value: 1 when found.
    int ValueFromKey(const char* key, int& out) const;
    // Reads one form key by key, the form told by whether "pierNum" is
    // there; neither the pile list nor the time. Always 1.
    int ParseNew();
    // Prints the text and two of its values to the debug output. Always 1.
    int ParseDemo() const;

    // The 25 fields of the current form, each as CR LF, key, ":" and value.
    QString ToString() const;
    QString ToStringL() const;
    QString ToStringR() const;

    // The order number ("number"), which names the order for markers and upload.
    QString GetId() const;
    QString GetPileNo(int i) const;
    QString GetPileNo() const { return GetPileNo(m_nPileIndex); }
    // Pier number as given, "-", the selected pile's number.
    QString GetPierPileNo() const;
    QString GetDesPileLength() const;
    // 1 when the order has no pile list or a pile has that number.
    int CheckPileNo(const QString& pileNo) const;
    QString GetStrApplyMethod() const;
    // The current form's "applyMethod".
    QString ApplyMethod() const { return m_bRoad ? m_road.applyMethod : m_bridge.applyMethod; }
    // The selected pile, or nullptr when none is.
    const _PILELIST_ITEM* SelectedPile() const;

    QString m_strJson;
    int m_bRoad = 0;
    int m_nPileIndex = 0;
    _INSPECTINO_ROAD m_road;
    _INSPECTINO_BRIDGE m_bridge;
    QVector<_PILELIST_ITEM> m_pileList;
    QString m_strTime; // issue time, "yyyy-MM-dd HH:mm:ss"
};
