#include "CDoc.h"

#include "CAtomicWrite.h"
#include "CCommandRunner.h"
#include "CGlobals.h"
#include "CPaths.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <utility>

#include <cstdio>
#include <functional>

#include <cjson/cJSON.h>

// The instrument's own small settings files beside the executable: the software
// settings (one JSON text in a data stream), the public settings, the instrument
// number, and the variable file for outside tools. Each file is replaced as a
// whole (written aside, synced, renamed over), so a power cut leaves the old or
// the new file; a writer that could not write says so with 0.

namespace {

const int kStreamVersion = 7; // QDataStream::Qt_4_3

// Largest channel count the detail table has columns for (23 = 8 + 15).
const int kMaxSensorNum = 8;

// These files hold a few short texts; anything bigger is not one of them and
// is not read into memory.
const qint64 kMaxSmallFile = 64 * 1024;

bool writeStreamFile(const QString& path, const std::function<void(QDataStream&)>& body)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    body(out);
    if (out.status() != QDataStream::Ok)
        return false;
    return CAtomicWrite::Write(path, bytes);
}

void syncDisk()
{
    CCommandRunner::Get()->Exec(QStringLiteral("sync"));
}

QString jsonText(QString value)
{
    // The stored texts never hold these two, but an escaped one keeps the
    // file readable if one ever does.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return value;
}

// One field of an object's text, "key":value, with the comma that separates
// it from the next unless it is the last.
QString jsonField(const QString& key, const QString& value, bool last)
{
    QString s = QLatin1Char('"') + key + QStringLiteral("\":") + value;
    if (!last)
        s += QLatin1Char(',');
    return s;
}

cJSON* objectItem(cJSON* object, const QString& key)
{
    if (!object || !cJSON_IsObject(object))
        return nullptr;
    const QByteArray k = key.toLocal8Bit();
    return cJSON_GetObjectItem(object, k.constData());
}

} // namespace

QString CDoc::GetSoftIniPath()
{
    return GetExePath() + QStringLiteral("/Software.ini");
}

QString CDoc::GetWorkingPath()
{
    return GetExePath() + QLatin1Char('/') + m_strPublicIni;
}

QString CDoc::AddJson(QString key, bool value, bool last)
{
    return AddJson(key, value ? 1 : 0, last);
}

QString CDoc::AddJson(QString key, int value, bool last)
{
    return jsonField(key, QString::number(value), last);
}

QString CDoc::AddJson(QString key, QString value, bool last)
{
    return jsonField(key, QLatin1Char('"') + jsonText(value) + QLatin1Char('"'), last);
}

QString CDoc::AddJson(QString key, const char* value, bool last)
{
    return AddJson(key, QString::fromUtf8(value), last);
}

QString CDoc::AddJson(QString key, double value, bool last)
{
    return jsonField(key, QString::number(value, 'g', QLocale::FloatingPointShortest), last);
}

QString CDoc::AddJson(QString key, float value, bool last)
{
    // Shortest text that reads back as the same single.
    QString num;
    for (int prec = 1; prec <= 9; ++prec) {
        num = QString::number(double(value), 'g', prec);
        if (num.toFloat() == value)
            break;
    }
    return jsonField(key, num, last);
}

int CDoc::GetJsonValue(cJSON* object, QString key, int& value)
{
    cJSON* item = objectItem(object, key);
    if (!item)
        return 0;
    value = item->valueint;
    return 1;
}

int CDoc::GetJsonValue(cJSON* object, QString key, bool& value)
{
    cJSON* item = objectItem(object, key);
    if (!item)
        return 0;
    value = cJSON_IsTrue(item) || item->valueint != 0;
    return 1;
}

int CDoc::GetJsonValue(cJSON* object, QString key, double& value)
{
    cJSON* item = objectItem(object, key);
    if (!item)
        return 0;
    value = item->valuedouble;
    return 1;
}

int CDoc::GetJsonValue(cJSON* object, QString key, float& value)
{
    cJSON* item = objectItem(object, key);
    if (!item)
        return 0;
    value = float(item->valuedouble + 0.00001);
    return 1;
}

int CDoc::GetJsonValue(cJSON* object, QString key, QString& value)
{
    cJSON* item = objectItem(object, key);
    // Only a string item has a text; anything else would be a null pointer.
    if (!item || !cJSON_IsString(item) || !item->valuestring)
        return 0;
    value = QString::fromLocal8Bit(item->valuestring);
    return 1;
}

int CDoc::SaveSoftIni()
{
    QString json = QStringLiteral("{");
    json += AddJson(QStringLiteral("Version"), m_strSoftVer, false);
    json += AddJson(QStringLiteral("SENSORNUM"), SENSORNUM, false);
    json += AddJson(QStringLiteral("gGPRSType"), gGPRSType, false);
    json += AddJson(QStringLiteral("gGPRSHead"), gGPRSHead, false);
    json += AddJson(QStringLiteral("gSoftwareType"), gSoftwareType, false);
    json += AddJson(QStringLiteral("gbAllowSet"), gbAllowSet, false);
    json += AddJson(QStringLiteral("gbDebug"), gbDebug, false);
    json += AddJson(QStringLiteral("gbZhuaBao"), gbZhuaBao, true);
    json += QLatin1Char('}');

    const bool ok = writeStreamFile(GetSoftIniPath(), [&](QDataStream& out) { out << json; });
    syncDisk();
    return ok ? 1 : 0;
}

bool CDoc::OpenSoftIni()
{
    QFile file(GetSoftIniPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSmallFile)
        return false;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    QString text;
    in >> text;
    file.close();
    if (in.status() != QDataStream::Ok || text.isEmpty())
        return false;

    const QByteArray raw = text.toLocal8Bit();
    cJSON* root = cJSON_ParseWithLength(raw.constData(), size_t(raw.size()));
    if (!root)
        return false;
    if (!cJSON_IsObject(root)) {
        cJSON_Delete(root);
        return false;
    }

    // Only the two channel counts the screens and the detail table are laid
    // out for are taken; any other leaves the count the screen width gave
    // (a larger one would run past the column tables).
    int sensorNum = SENSORNUM;
    if (GetJsonValue(root, QStringLiteral("SENSORNUM"), sensorNum)) {
        if (sensorNum == 4 || sensorNum == kMaxSensorNum) {
            SENSORNUM = sensorNum;
        } else {
            printf("Software.ini: SENSORNUM %d refused, keeping %d\n", sensorNum, SENSORNUM);
            fflush(stdout);
        }
    }
    GetJsonValue(root, QStringLiteral("gGPRSType"), gGPRSType);
    GetJsonValue(root, QStringLiteral("gGPRSHead"), gGPRSHead);
    GetJsonValue(root, QStringLiteral("gSoftwareType"), gSoftwareType);
    printf("====22 %d ====\n", gSoftwareType);
    for (auto sw : {std::make_pair("gbAllowSet", &gbAllowSet), std::make_pair("gbDebug", &gbDebug),
                    std::make_pair("gbZhuaBao", &gbZhuaBao)}) {
        bool value = sw.second->load();
        if (GetJsonValue(root, QString::fromLatin1(sw.first), value))
            sw.second->store(value);
    }
    cJSON_Delete(root);

    GetSoftVer();
    return true;
}

QString CDoc::CheckSoftIni()
{
    if (gGPRSType < 0)
        return QCoreApplication::translate("QObject", "请选择一个上传方式!");
    if (gGPRSHead < 0)
        return QCoreApplication::translate("QObject", "请选择一个工程类型!");
    if (gSoftwareType < 0)
        return QCoreApplication::translate("QObject", "请选择一个软件版本!");
    return QString();
}

int CDoc::SavePublicINIFile()
{
    const bool ok = writeStreamFile(GetWorkingPath(), [&](QDataStream& out) {
        out << m_strIniVer;
        out << m_bShowPile << m_bShowID << m_bShowExp << m_bShowWarn << m_bShowGPRS << m_bShowKongZai
            << m_bShowHeZai << m_bShowYouYa;
        out << qint32(m_nLight);
    });
    const int soft = SaveSoftIni();
    return ok && soft == 1 ? 1 : 0;
}

int CDoc::OpenPublicINIFile()
{
    CAtomicWrite::MakeDir(GetExePath() + QLatin1Char('/') + m_strDataFolder);
    OpenSoftIni();

    QFile file(GetWorkingPath());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    QString ver;
    in >> ver;
    if (in.status() != QDataStream::Ok || ver != m_strIniVer) {
        // Another format (or no readable version at all): the next save
        // writes the current one.
        file.close();
        QFile::remove(GetWorkingPath());
        return -1;
    }
    bool sw[8];
    for (bool& b : sw)
        in >> b;
    qint32 light = 0;
    in >> light;
    file.close();
    // A file cut short or with a backlight level the hardware has no step for
    // changes nothing.
    if (in.status() != QDataStream::Ok || light < 0 || light > 9)
        return 0;
    m_bShowPile = sw[0];
    m_bShowID = sw[1];
    m_bShowExp = sw[2];
    m_bShowWarn = sw[3];
    m_bShowGPRS = sw[4];
    m_bShowKongZai = sw[5];
    m_bShowHeZai = sw[6];
    m_bShowYouYa = sw[7];
    m_nLight = light;
    return 1;
}

int CDoc::SaveYQBH(QString number)
{
    const bool ok = writeStreamFile(GetExePath() + QStringLiteral("/inst.inst"),
                                    [&](QDataStream& out) { out << number; });
    return ok ? 1 : 0;
}

QString CDoc::GetYQBH()
{
    QFile file(GetExePath() + QStringLiteral("/inst.inst"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSmallFile)
        return QString();
    if (file.size() == 0)
        return QStringLiteral("");
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    QString number;
    in >> number;
    if (in.status() != QDataStream::Ok)
        return QString();
    return number;
}

int CDoc::SaveVarFile()
{
    const bool ok = writeStreamFile(CPaths::Fixed(QStringLiteral("/opt/DWVAR.ini")), [&](QDataStream& out) {
        out << m_strModel << m_strSoftVer << m_strHardVer;
    });
    return ok ? 1 : 0;
}
