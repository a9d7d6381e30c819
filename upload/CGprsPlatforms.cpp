/*
 * Turns a platform protocol number into its translated label and checks number texts for plain
 * digits, keeping no state; Labels goes through Label, so a position in its list is the protocol
 * number.
 */
#include "CGprsPlatforms.h"

#include <QCoreApplication>

namespace {

// Indexed by protocol number, so the order must stay. The macro only marks the texts; Label
// translates at each call.
const char* const kLabels[CGprsPlatforms::Count] = {
    QT_TRANSLATE_NOOP("CGprsPlatforms", "VKT"),  QT_TRANSLATE_NOOP("CGprsPlatforms", "广西"),
    QT_TRANSLATE_NOOP("CGprsPlatforms", "南京"), QT_TRANSLATE_NOOP("CGprsPlatforms", "安徽"),
    QT_TRANSLATE_NOOP("CGprsPlatforms", "河北"), QT_TRANSLATE_NOOP("CGprsPlatforms", "山西"),
    QT_TRANSLATE_NOOP("CGprsPlatforms", "武汉"), QT_TRANSLATE_NOOP("CGprsPlatforms", "上海"),
    QT_TRANSLATE_NOOP("CGprsPlatforms", "徐州"), QT_TRANSLATE_NOOP("CGprsPlatforms", "淄博"),
    QT_TRANSLATE_NOOP("CGprsPlatforms", "广东")};

} // namespace

QString CGprsPlatforms::Label(int protocol)
{
    if (protocol < 0 || protocol >= Count)
        return QString();
    return QCoreApplication::translate("CGprsPlatforms", kLabels[protocol]);
}

QStringList CGprsPlatforms::Labels()
{
    QStringList out;
    for (int i = 0; i < Count; ++i)
        out << Label(i);
    return out;
}

bool CGprsPlatforms::FixedDigits(const QString& text, int length)
{
    if (text.size() != length)
        return false;
    // Compared by range because QChar::isDigit would also accept digits of other scripts.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
