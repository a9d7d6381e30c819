#pragma once

#include <QString>
#include <QTemporaryDir>

// Points the instrument's root and program folder into a fresh temporary folder
// for the life of the object, and restores the previous ones afterwards.
class TestRoot
{
public:
    TestRoot();
    ~TestRoot();

    bool IsValid() const { return m_dir.isValid(); }
    // The temporary folder standing in for "/".
    QString Root() const { return m_dir.path(); }
    // The temporary folder standing in for the executable's folder (Root() + "/opt").
    QString AppDir() const;
    // Every file and folder below the root, relative to it, sorted.
    QStringList Listing() const;

private:
    QTemporaryDir m_dir;
    QString m_oldRoot;
    QString m_oldAppDir;
};

// Where a test saves pictures and other artefacts for a person to look at.
QString TestArtifactPath(const QString& fileName);
