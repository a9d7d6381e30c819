/*
 * Records tested piles as empty files, so the file system itself is the store: pile "7" of order
 * "A12" becomes the file "7" in the folder "A12" under the root. Writing, asking and listing build
 * the same path, and the names must pass the plain-name check first.
 */
#include "CInspectionMarkers.h"

#include "CCommandRunner.h"
#include "CPaths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("/2018-InspectionConfig");

// Numbers come from the order server: each must stay one name inside the root.
bool Usable(const QString& pileNo, const QString& orderNo)
{
    return CPaths::IsPlainComponent(pileNo) && CPaths::IsPlainComponent(orderNo);
}

} // namespace

QString CInspectionMarkers::Root()
{
    return CPaths::Fixed(kRoot);
}

void CInspectionMarkers::SetUploaded(const QString& pileNo, const QString& orderNo)
{
    qDebug() << "strPileNo--2:" << pileNo;
    qDebug() << "strID--2:" << orderNo;
    if (!Usable(pileNo, orderNo))
        return;
    const QString folder = Root() + QLatin1Char('/') + orderNo;
    if (!QDir().mkpath(folder))
        return;
    const QString marker = folder + QLatin1Char('/') + pileNo;
    if (QFileInfo::exists(marker))
        return;
    QFile file(marker);
    // NewOnly makes the open fail if the file appeared after the check above, so sync runs only
    // for a marker this call created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.close();
    // Runs after the close, so that the new entry is part of what gets flushed to storage.
    CCommandRunner::Get()->Exec(QStringLiteral("sync"));
}

bool CInspectionMarkers::IsUploaded(const QString& pileNo, const QString& orderNo)
{
    if (!Usable(pileNo, orderNo))
        return false;
    const QString folder = Root() + QLatin1Char('/') + orderNo;
    return QFileInfo(Root()).isDir() && QFileInfo(folder).isDir() &&
           QFileInfo::exists(folder + QLatin1Char('/') + pileNo);
}

QStringList CInspectionMarkers::Uploaded(const QString& orderNo)
{
    if (!CPaths::IsPlainComponent(orderNo))
        return QStringList();
    // Hidden is needed to list names that start with a dot.
    return QDir(Root() + QLatin1Char('/') + orderNo)
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
