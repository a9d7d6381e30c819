#include "CWifiIni.h"

#include "CAtomicWrite.h"
#include "CPaths.h"

#include <QDataStream>
#include <QFile>

namespace {

// A whole file is a few kilobytes; anything far larger is not ours.
const qint64 kMaxFileBytes = 1 << 20;
const quint32 kNullTime = 0xFFFFFFFFu;
const quint32 kMsecsPerDay = 86400000u;

// The modes a join stores: the first dialog's words, or nothing (the second
// dialog may leave them empty).
bool KnownAuthMode(const QString& mode)
{
    return mode.isEmpty() || mode == QLatin1String("WPAPSK") || mode == QLatin1String("WPA2PSK");
}

bool KnownEncrypType(const QString& type)
{
    return type.isEmpty() || type == QLatin1String("TKIP") || type == QLatin1String("AES");
}

} // namespace

QString CWifiIni::Tag()
{
    return QStringLiteral("1.0.00617");
}

QString CWifiIni::Path()
{
    return CPaths::BesideApp(QStringLiteral("wifi.ini"));
}

QByteArray CWifiIni::Encode(const CWifiIniData& data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    const int count = qMin(data.vecPsd.size(), int(MaxEntries));
    out << data.strIniVer << qint32(count);
    for (int i = 0; i < count; ++i)
        out << data.vecPsd[i].strSsid << data.vecPsd[i].strPsd;
    out << data.strSsid << data.strPsd << data.strAuthMode << data.strEncrypType;
    out << (data.timeReLink.isValid() ? quint32(data.timeReLink.msecsSinceStartOfDay()) : kNullTime);
    return bytes;
}

bool CWifiIni::Decode(const QByteArray& bytes, CWifiIniData& data)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_0);
    QString tag;
    in >> tag;
    if (in.status() != QDataStream::Ok || tag != data.strIniVer)
        return false;
    qint32 count = -1;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MaxEntries)
        return false;
    CWifiIniData read = data;
    read.vecPsd.clear();
    for (qint32 i = 0; i < count; ++i) {
        Wifi_Psd_Struct entry;
        in >> entry.strSsid >> entry.strPsd;
        if (in.status() != QDataStream::Ok)
            return false;
        // A network is listed once (a new password replaces the old one):
        // two entries of one name are not a file this program wrote.
        for (const Wifi_Psd_Struct& earlier : read.vecPsd) {
            if (earlier.strSsid == entry.strSsid)
                return false;
        }
        read.vecPsd.append(entry);
    }
    quint32 time = kNullTime;
    in >> read.strSsid >> read.strPsd >> read.strAuthMode >> read.strEncrypType >> time;
    if (in.status() != QDataStream::Ok)
        return false;
    if ((time != kNullTime && time >= kMsecsPerDay) || !KnownAuthMode(read.strAuthMode) ||
        !KnownEncrypType(read.strEncrypType))
        return false;
    read.timeReLink = time == kNullTime ? QTime() : QTime::fromMSecsSinceStartOfDay(int(time));
    data = read;
    return true;
}

int CWifiIni::Load(const QString& path, CWifiIniData& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Missing;
    const QByteArray bytes = file.size() <= kMaxFileBytes ? file.read(kMaxFileBytes) : QByteArray();
    const bool ok = file.error() == QFileDevice::NoError && Decode(bytes, data);
    file.close();
    if (ok)
        return Loaded;
    // A file of another format, or a damaged one, is not read again: the next
    // save writes a whole new one.
    QFile::remove(path);
    return Refused;
}

bool CWifiIni::Save(const QString& path, const CWifiIniData& data)
{
    return CAtomicWrite::Write(path, Encode(data), QByteArray(), true);
}
