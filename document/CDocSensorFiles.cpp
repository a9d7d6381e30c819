#include "CDoc.h"

#include "BiaoDing_Struct.h"
#include "CAtomicWrite.h"
#include "CPaths.h"
#include "CSensorFiles.h"

namespace {

// A file in one of the document's folders beside the executable. The name comes
// from the keypad or from a file list and must stay inside that folder. A
// folder made here has its entry synced, so the first file saved into it
// outlasts a power cut once its own write says done.
QString fileInFolder(const QString& folder, const QString& name, const QString& ext)
{
    if (ext.isEmpty() || !CPaths::IsSafeComponent(name) || !CPaths::IsSafeComponent(name + ext))
        return QString();
    const QString dir = CPaths::BesideApp(folder);
    CAtomicWrite::MakeDir(dir);
    return dir + QLatin1Char('/') + name + ext;
}

} // namespace

int CDoc::SaveSensorFile(QString type, QString path, QVector<float> weiYi, QVector<float> pinLv,
                         bool direction)
{
    return CSensorFiles::SaveSensorFile(type, path, weiYi, pinLv, direction);
}

int CDoc::OpenSensorFile(QString path, QVector<float>& weiYi, QVector<float>& pinLv, float& step,
                         int& direction)
{
    return CSensorFiles::OpenSensorFile(path, weiYi, pinLv, step, direction);
}

int CDoc::SaveQianFile(QString path, float a, float b, float c, int n, float d, float e, int kind)
{
    return CSensorFiles::SaveQianFile(path, a, b, c, n, d, e, kind);
}

bool CDoc::OpenQianFile(QString path, float& a, float& b, float& c, int& n, float& d, float& e)
{
    return CSensorFiles::OpenQianFile(path, a, b, c, n, d, e);
}

int CDoc::SaveBiaoDingFile(int kind, QString type, QString path, int rows, int columns,
                           QVector<BiaoDing_Struct>& points, float perValue)
{
    return CSensorFiles::SaveBiaoDingFile(kind, type, path, rows, columns, points, perValue);
}

bool CDoc::OpenBiaoDingFile(int kind, QString path, QVector<BiaoDing_Struct>& points)
{
    return CSensorFiles::OpenBiaoDingFile(kind, path, points);
}

QString CDoc::GetSensorFilePath(QString name)
{
    return fileInFolder(m_strSensorFolder, name, QStringLiteral(".sen"));
}

QString CDoc::GetQianFilePath(QString name, int kind)
{
    return fileInFolder(m_strQianFolder, name,
                        kind == 3   ? QStringLiteral(".lisen")
                        : kind == 0 ? QStringLiteral(".qian")
                                    : QString());
}

QString CDoc::GetBiaoDingFilePath(QString name, int kind)
{
    return fileInFolder(m_strBiaoDingFolder, name, CSensorFiles::BiaoDingExt(kind));
}
