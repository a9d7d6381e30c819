/*
 * Saves and loads three kinds of sensor text file, each with a few header lines followed by a
 * list. The savers collect lines that go out in one atomic write; the loaders split a size-limited
 * file back into lines and look for the marker that opens the data. Values after a marker carry no
 * names, so their meaning rests on order or column number, and saver and loader must change
 * together. Text that does not parse as a number becomes 0, so one garbled entry does not by
 * itself fail a load.
 */
#include "CSensorFiles.h"

#include "BiaoDing_Struct.h"
#include "CAtomicWrite.h"
#include "CClock.h"

#include <QFile>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <cmath>

namespace {

const char* const kCrLf = "\r\n";

QTextCodec* fileCodec()
{
    // The instrument's texts are GB2312; without that codec the locale's is used.
    static QTextCodec* codec = QTextCodec::codecForName("GB2312");
    return codec ? codec : QTextCodec::codecForLocale();
}

QString saveTimeLine()
{
    return QStringLiteral("Save_Time:") + ZevNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Writes the lines, each ended by CR LF, over the file at path in one atomic step.
int writeLines(const QString& path, const QStringList& lines)
{
    // CDoc's path getters return an empty path for a refused name or kind, which ends here as a
    // failed save.
    if (path.isEmpty())
        return 0;
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String(kCrLf);
    return CAtomicWrite::Write(path, fileCodec()->fromUnicode(text)) ? 1 : 0;
}

// Reads the whole file as lines (line ends removed, not trimmed). false when the
// file cannot be opened or is larger than any file of ours.
bool readLines(const QString& path, QStringList& lines)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > CSensorFiles::MAX_FILE_BYTES)
        return false;
    // Asks for one byte more than the limit, so a file that grew after the size check, or reports
    // a size of 0, is still caught.
    const QByteArray bytes = file.read(CSensorFiles::MAX_FILE_BYTES + 1);
    if (bytes.size() > CSensorFiles::MAX_FILE_BYTES)
        return false;
    const QString text = fileCodec()->toUnicode(bytes);
    lines.clear();
    int start = 0;
    // Blank lines stay in the list because the sensor loader uses them as list ends. A final line
    // feed adds no extra empty line.
    while (start < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return true;
}

// A line that is not a number reads as 0.
float number(const QString& text)
{
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    return ok ? v : 0.0f;
}

// Integer part of a value read from a file, kept inside the int range.
int truncated(float v)
{
    // NaN would pass both range tests below, and converting it to int is undefined.
    if (std::isnan(v))
        return 0;
    // This is the largest float below 2^31, so every float from here up gives the int maximum.
    if (v >= 2147483520.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return int(v);
}

QString fixed(float v, int decimals)
{
    return QString::number(double(v), 'f', decimals);
}

} // namespace

int CSensorFiles::SaveSensorFile(QString type, QString path, QVector<float> weiYi, QVector<float> pinLv,
                                 bool direction)
{
    // The vectors are copies, so the caller's order is untouched. The file holds the reversed
    // order with Sensor_Dire 0, and the loader returns that order as stored instead of turning it
    // back.
    if (!direction) {
        std::reverse(weiYi.begin(), weiYi.end());
        std::reverse(pinLv.begin(), pinLv.end());
    }
    QStringList lines;
    lines << QStringLiteral("Sensor_Para_Format:") << saveTimeLine() << QStringLiteral("Version  :4.1 ")
          << QStringLiteral("SEN_TYPE :") + type
          << QStringLiteral("Sensor_Size:") + QString::number(pinLv.size());
    // The step is the difference of neighbouring entries, so a reversed table gets a negative one:
    // 5, 2.5, 0 is saved as -2.5.
    if (weiYi.size() >= 3)
        lines << QStringLiteral("Sensor_Move:") + fixed(weiYi[2] - weiYi[1], 1);
    else if (weiYi.size() == 2)
        lines << QStringLiteral("Sensor_Move:") + fixed(weiYi[1] - weiYi[0], 1);
    else
        lines << QStringLiteral("Sensor_Move:2.5");
    lines << QStringLiteral("Sensor_Dire:") + QString::number(direction ? 1 : 0) << QString()
          << QStringLiteral("Sensor_WeiYi:");
    for (float w : weiYi)
        lines << fixed(w, 2);
    lines << QString() << QStringLiteral("Sensor_PinLv:");
    for (float p : pinLv)
        lines << fixed(p, 0);
    return writeLines(path, lines);
}

// Returns 1 on success, -2 for a file that cannot be read, a version of 6 or more or an empty
// list, and -1 for malformed content. The output arguments are written only on success.
int CSensorFiles::OpenSensorFile(QString path, QVector<float>& weiYi, QVector<float>& pinLv, float& step,
                                 int& direction)
{
    QStringList lines;
    if (!readLines(path, lines))
        return -2;
    if (lines.size() < 3)
        return -1;
    const QString versionLine = lines[2].trimmed();
    if (!versionLine.startsWith(QLatin1String("Version")))
        return -1;
    // The number starts after the ten characters of "Version  :". Text that is no number gives 0,
    // which leads to the keyed format below, not the older one.
    const float version = number(versionLine.mid(10));
    if (version < 0)
        return -1;
    if (!(version < 6)) // also an infinite version
        return -2;

    QVector<float> w;
    QVector<float> p;
    float fileStep = -1.0f;
    int fileDir = 1;
    if (version > 0.9f && version <= 3) {
        // Older format: frequencies only, at most 21 after "Sensor_Para:".
        bool open = false;
        for (int i = 3; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line == QLatin1String("Sensor_Para:")) {
                open = true;
                w.clear();
                p.clear();
                continue;
            }
            // Each line after the header takes a place, blank ones included as 0. Positions are
            // made up in steps of 2.5, so 21 frequencies run from 0 to 50.
            if (open && p.size() < 21) {
                p.append(number(line));
                w.append(w.isEmpty() ? 0.0f : w.last() + 2.5f);
            }
        }
        if (!open || p.isEmpty())
            return -1;
        fileStep = 2.5f;
        fileDir = 1;
    } else {
        enum
        {
            NONE,
            WEIYI,
            PINLV
        } list = NONE;
        for (int i = 3; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            const QString head = line.left(11);
            // The stored size is skipped, as the lists' own lengths decide. For the other keys the
            // value begins at character 12, after the colon.
            if (head == QLatin1String("Sensor_Size")) {
                continue;
            } else if (head == QLatin1String("Sensor_Dire")) {
                // Only whether the integer part is zero matters.
                fileDir = std::fabs(number(line.mid(12))) >= 1.0f ? 1 : 0;
            } else if (head == QLatin1String("Sensor_Move")) {
                fileStep = number(line.mid(12));
            } else if (line.isEmpty()) {
                // A blank line closes the current list, so stray text after it is not taken as a
                // value.
                list = NONE;
            } else if (line == QLatin1String("Sensor_WeiYi:")) {
                list = WEIYI;
            } else if (line == QLatin1String("Sensor_PinLv:")) {
                list = PINLV;
            } else if (list == WEIYI) {
                w.append(number(line));
            } else if (list == PINLV) {
                p.append(number(line));
            }
        }
    }
    if (w.isEmpty() || p.isEmpty())
        return -2;
    // "nan" and "inf" read as numbers; in a calibration table they are damage.
    auto finite = [](const QVector<float>& v) {
        return std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); });
    };
    if (!finite(w) || !finite(p) || !std::isfinite(fileStep))
        return -1;

    // Negative means either that no step was read or that the table descends. The first two
    // positions then supply it: 5.00 and 2.50 give -2.5.
    if (fileStep < 0 && w.size() >= 2)
        fileStep = w[1] - w[0];
    QVector<float> outW;
    outW.reserve(p.size());
    // The result has one position per frequency: surplus positions are dropped and lacking ones
    // continued by the step. Positions 0 and 2.5 with four frequencies and step 2.5 become 0, 2.5,
    // 5, 7.5. Since w is not empty, the first pass takes w[0] and last() always has an element.
    for (int i = 0; i < p.size(); ++i)
        outW.append(i < w.size() ? w[i] : outW.last() + fileStep);
    weiYi = outW;
    pinLv = p;
    step = fileStep;
    direction = fileDir != 0 ? 1 : 0;
    return 1;
}

int CSensorFiles::SaveQianFile(QString path, float a, float b, float c, int n, float d, float e, int kind)
{
    QStringList lines;
    // The loader tells the six values apart by position alone, so their order is part of the
    // format. Kind 3 needs a third value with five decimals instead of two.
    lines << QStringLiteral("Qian_Para_Format:") << saveTimeLine() << QStringLiteral("Version  :3.0 ")
          << QStringLiteral("Qian_Para:") << fixed(a, 2) << fixed(b, 2) << fixed(c, kind == 3 ? 5 : 2)
          << QString::number(n) << fixed(d, 6) << fixed(e, 7);
    return writeLines(path, lines);
}

bool CSensorFiles::OpenQianFile(QString path, float& a, float& b, float& c, int& n, float& d, float& e)
{
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    bool seen = false;
    int count = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("Qian_Para:")) {
            seen = true;
            count = 0;
            continue;
        }
        // Only the six lines after the marker count, and a blank one among them reads as 0. A
        // repeated marker starts the count again.
        if (!seen || count >= 6)
            continue;
        const float v = number(line);
        switch (count) {
        case 0:
            a = v;
            break;
        case 1:
            b = v;
            break;
        case 2:
            c = v;
            break;
        case 3:
            n = truncated(v);
            break;
        case 4:
            d = v;
            break;
        case 5:
            e = v;
            break;
        }
        ++count;
    }
    // Values are stored as they are met, so after false the arguments may already hold part of the
    // file.
    return seen && count == 6;
}

int CSensorFiles::SaveBiaoDingFile(int kind, QString type, QString path, int rows, int columns,
                                   const QVector<BiaoDing_Struct>& points, float perValue)
{
    // Never more rows than the list holds.
    rows = qBound(0, rows, points.size());
    const int decimals = kind == 0 ? 2 : 0;
    QStringList lines;
    lines << QStringLiteral("Sensor_Para_Format:") + QString::number(kind) << saveTimeLine()
          << QStringLiteral("Version  :3.0 ") << QStringLiteral("PerValue :") + fixed(perValue, 2)
          << QStringLiteral("SEN_TYPE :") + type << QString() << QStringLiteral("Sensor_Para:");
    for (int r = 0; r < rows; ++r) {
        const BiaoDing_Struct& pt = points[r];
        // Each value is followed by its column number between hash signs. Kind 0 with two columns
        // and the values 1.5 and 200 gives "1.50#1#200.00#2#".
        QString line = fixed(pt.fValue1, decimals) + QLatin1String("#1#");
        if (columns >= 2)
            line += fixed(pt.fValue2, decimals) + QLatin1String("#2#");
        if (columns >= 3)
            line += fixed(pt.fValue3, decimals) + QLatin1String("#3#");
        lines << line;
    }
    return writeLines(path, lines);
}

bool CSensorFiles::OpenBiaoDingFile(int kind, QString path, QVector<BiaoDing_Struct>& points)
{
    Q_UNUSED(kind);
    QStringList lines;
    if (!readLines(path, lines))
        return false;
    // An unreadable file leaves points as it was; a file without the marker leaves it empty and
    // returns false.
    points.clear();
    // Kept across rows, so a column missing from a line repeats the value of the row before, and
    // one that never appears stays 0.
    float values[3] = {0, 0, 0};
    int counter = 0;
    bool open = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (!open) {
            open = line == QLatin1String("Sensor_Para:");
            continue;
        }
        int from = 0;
        for (int k = 1;; ++k) {
            const QString marker = QLatin1Char('#') + QString::number(k) + QLatin1Char('#');
            const int at = line.indexOf(marker, from);
            if (at < 0)
                break;
            // The value is the text between the previous marker and this one. In
            // "1.50#1#200.00#2#" the first marker is at 4, the search resumes at 7, and the second
            // at 13 yields 200.00. Columns past the third are stepped over without being stored.
            const float v = number(line.mid(from, at - from));
            if (k <= 3)
                values[k - 1] = v;
            from = at + marker.size();
        }
        BiaoDing_Struct pt;
        pt.nNo = ++counter;
        pt.fValue1 = values[0];
        pt.fValue2 = values[1];
        pt.fValue3 = values[2];
        pt.bValid = true;
        points.append(pt);
    }
    // A marker with no rows after it still counts as success, with an empty list.
    return open;
}

QString CSensorFiles::BiaoDingExt(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral(".rs");
    case 1:
        return QStringLiteral(".tp");
    case 2:
        return QStringLiteral(".yali");
    case 3:
        return QStringLiteral(".yl");
    default:
        // An unknown kind has no extension, and CDoc then returns an empty path instead of a file
        // name.
        return QString();
    }
}
