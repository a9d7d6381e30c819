#pragma once

// A temporary data directory and USB stick for the file manager's tests.

#include "CCommandRunner.h"
#include "CDlgExportFile.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPaths.h"
#include "CScreenSize.h"
#include "TestRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <sys/time.h>

struct FilesFixture
{
    TestRoot root;
    CRecordingRunner runner;

    FilesFixture()
    {
        CCommandRunner::Set(&runner);
        CScreenSize::Set(QSize(800, 600));
        gCtrlInfo.m_iCurExp = 0;
        QDir().mkpath(DataDir());
    }
    ~FilesFixture()
    {
        CCommandRunner::Set(nullptr);
        CScreenSize::Set(QSize());
    }

    static QString DataDir() { return gCtrlInfo.GetExePath() + "/" + gCtrlInfo.m_strDataFolder; }
    static QString Stick() { return CPaths::Fixed("/mnt"); }

    // The stick's device node and its (empty) mount point.
    static void PlugStick()
    {
        QDir().mkpath(CPaths::Fixed("/dev"));
        QFile node(CPaths::Fixed("/dev/sda1"));
        QVERIFY(node.open(QIODevice::WriteOnly));
        QDir().mkpath(Stick());
    }

    // A file with content, modified minutesAgo before a fixed time.
    static void Put(const QString& path, const QByteArray& content, int minutesAgo = 0)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.flush();
        f.setFileTime(Base().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    }
    static void PutPile(const QString& project, const QString& name, int minutesAgo = 0)
    {
        Put(DataDir() + "/" + project + "/" + name, name.toUtf8(), minutesAgo);
    }
    // A project folder modified minutesAgo (after its files were written).
    static void Touch(const QString& folder, int minutesAgo)
    {
        const qint64 s = Base().addSecs(-60 * minutesAgo).toSecsSinceEpoch();
        struct timeval times[2] = {{time_t(s), 0}, {time_t(s), 0}};
        QCOMPARE(::utimes(QFile::encodeName(folder).constData(), times), 0);
    }
    static QDateTime Base() { return QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)); }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every entry below the root outside the stick.
    QStringList OutsideStick() const
    {
        QStringList out;
        for (const QString& entry : root.Listing()) {
            if (entry != "mnt" && !entry.startsWith("mnt/"))
                out << entry;
        }
        return out;
    }
    // Entries of the stick, relative to it, sorted.
    static QStringList OnStick()
    {
        QStringList out;
        QDir stick(Stick());
        QDirIterator it(Stick(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << stick.relativeFilePath(it.next());
        out.sort();
        return out;
    }
    QStringList Programs() const
    {
        QStringList list;
        for (const CRecordingRunner::Call& c : runner.Calls())
            list << c.program;
        return list;
    }
};

// The manager's enabled key of an entry, or null.
inline QPushButton* Key(CDlgExportFile& manager, const QString& text)
{
    for (QPushButton* key : manager.m_pBtnFile) {
        if (key->text() == text && key->isEnabled())
            return key;
    }
    return nullptr;
}

// The chooser of an entry, answered with one of its keys.
inline void Choose(CDlgExportFile& manager, CModalAnswerer& answers, const QString& entry,
                   const QString& choice)
{
    QPushButton* key = Key(manager, entry);
    QVERIFY2(key, qPrintable(entry));
    answers.PushKeys({choice});
    QTest::mousePress(key, Qt::LeftButton);
}
