/*
 * Turns a configured key and a caller's time into a decimal code, and compares two texts. No state
 * is kept: the key is looked up on each call, and a missing or short one comes back empty, which
 * yields an empty code.
 */
#include "CServiceCode.h"

#include "CPaths.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QSettings>
#include <QtEndian>

namespace {

const int kMinKeyBytes = 8;

} // namespace

QString CServiceCode::Code(const QByteArray& key, const QDateTime& at, int form)
{
    if (key.isEmpty() || (form != 1 && form != 2) || !at.isValid())
        return QString();
    const QDate date = at.date();
    const int hour = at.time().hour();
    // Minutes are left out, so a code holds for the whole clock hour; the form number keeps the
    // two codes distinct.
    const QByteArray message = QByteArrayLiteral("ZEV-SERVICE-") + QByteArray::number(form) + '-' +
                               at.toString(QStringLiteral("yyyyMMddhh")).toLatin1();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
    // Day 15 at 14h gives 29 % 3 = 2, so form 1 has 8 digits.
    const int digits = form == 1 ? 6 + (date.day() + hour) % 3 : 8 + (date.month() + hour) % 4;
    quint64 modulus = 1;
    for (int k = 0; k < digits; ++k)
        modulus *= 10;
    // Big-endian reading of the first eight bytes gives the same number on every host.
    const quint64 value = qFromBigEndian<quint64>(mac.constData()) % modulus;
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

QString CServiceCode::KeyFilePath()
{
    return CPaths::BesideApp(QStringLiteral("Service.ini"));
}

QByteArray CServiceCode::ConfiguredKey()
{
    QSettings settings(KeyFilePath(), QSettings::IniFormat);
    const QByteArray key = settings.value(QStringLiteral("Service/Key")).toString().toUtf8();
    return key.size() >= kMinKeyBytes ? key : QByteArray();
}

bool CServiceCode::Same(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const int n = qMax(x.size(), y.size());
    // Starting from the lengths keeps a trailing NUL from matching the zero padding below.
    unsigned diff = unsigned(x.size() ^ y.size());
    for (int i = 0; i < n; ++i) {
        const unsigned cx = i < x.size() ? uchar(x.at(i)) : 0u;
        const unsigned cy = i < y.size() ? uchar(y.at(i)) : 0u;
        diff |= cx ^ cy;
    }
    return diff == 0;
}
