#pragma once

#include <QString>
#include <QVector>

struct BiaoDing_Struct;

// Text formats of the sensor files (".sen"), the jack and force-sensor files
// (".qian", ".lisen") and the calibration files (".rs", ".tp", ".yali", ".yl").
// Pure functions on paths; the document's members of the same names call them.
//
// Writers replace the file atomically (temporary file beside it, flush, fsync,
// rename, folder fsync: CAtomicWrite) and return 1 when the file was written,
// 0 when it could not be.
// Readers take at most MAX_FILE_BYTES; a larger file is not one of ours.
class CSensorFiles
{
public:
    enum
    {
        MAX_FILE_BYTES = 4 * 1024 * 1024
    };

    // Sensor file, format 4.1. direction false writes both lists in reverse order.
    static int SaveSensorFile(QString type, QString path, QVector<float> weiYi, QVector<float> pinLv,
                              bool direction);
    // 1 read; -1 no usable version line, a negative version, an older-format
    // file without points, or a value in the lists that is no finite number; -2 not readable, version 6 or
    // above, or an empty list. The outputs change only on success.
    static int OpenSensorFile(QString path, QVector<float>& weiYi, QVector<float>& pinLv, float& step,
                              int& direction);

    // Jack (kind 0) or force-sensor (kind 3) conversion file: six values.
    static int SaveQianFile(QString path, float a, float b, float c, int n, float d, float e, int kind);
    // true when six values followed the last "Qian_Para:" line; values are set
    // as they are read, so a short file leaves those read so far changed.
    static bool OpenQianFile(QString path, float& a, float& b, float& c, int& n, float& d, float& e);

    // Calibration file with the first rows points (at most the list's length) and
    // the first columns values (1 to 3) of each.
    static int SaveBiaoDingFile(int kind, QString type, QString path, int rows, int columns,
                                const QVector<BiaoDing_Struct>& points, float perValue);
    // true when the file has a "Sensor_Para:" line; the list is replaced by the
    // points after it. false (list unchanged) when the file cannot be read.
    static bool OpenBiaoDingFile(int kind, QString path, QVector<BiaoDing_Struct>& points);

    // Extension of a calibration file of kind 0-3 (".rs", ".tp", ".yali", ".yl"), empty for others.
    static QString BiaoDingExt(int kind);
};
