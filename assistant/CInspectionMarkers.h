#pragma once

#include <QString>
#include <QStringList>

// The markers of piles that were tested and uploaded: under the root
// "/2018-InspectionConfig", one folder per order number holding one empty file
// per marked pile. Markers persist across runs and are never deleted.
class CInspectionMarkers
{
public:
    // The marker root under the path root.
    static QString Root();
    // Writes the marker (and runs "sync" once when it is new). Nothing is
    // written when either number is empty or not a single plain name.
    static void SetUploaded(const QString& pileNo, const QString& orderNo);
    static bool IsUploaded(const QString& pileNo, const QString& orderNo);
    // The names found in the order's folder (empty without a folder).
    static QStringList Uploaded(const QString& orderNo);
};
