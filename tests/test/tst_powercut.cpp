// Power cuts at every moment of a test's file work: the changes a start, the
// periodic saves, the end and the next test in a new project make to the disk
// are recorded through the atomic-write seam; for every prefix of them the
// disk a cut would leave is built and read back with the program's own
// recovery readers.

#include "BiaoDing_Struct.h"
#include "CAtomicWrite.h"
#include "CDoc.h"
#include "CFileSaveThread.h"
#include "CGlobals.h"
#include "CSensorFiles.h"
#include "CZEVExp.h"
#include "TestRoot.h"
#include "tst_testfile_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtTest>

#include <algorithm>

using namespace TestFileFixture;

namespace {

// A disk that keeps, after a cut, only what was made durable: a file's content
// once the file is synced, an entry of a folder (a new file or folder, a
// rename, a removal) once that folder is synced. A folder whose own entry is
// not durable is lost with everything in it.
class CCutDisk
{
public:
    // What lies below root now counts as durable.
    explicit CCutDisk(const QString& root) : m_root(QDir::cleanPath(root))
    {
        m_nodes.append(SNode{true, {}, {}, {}, {}});
        Snapshot(0, m_root);
    }

    // false for a change to a path the disk does not hold.
    bool Apply(const CAtomicWrite::SOp& op)
    {
        int folder = -1;
        QString name;
        if (op.kind != CAtomicWrite::SOp::SyncFile && op.kind != CAtomicWrite::SOp::SyncFolder &&
            !Split(op.path, folder, name))
            return false;
        switch (op.kind) {
        case CAtomicWrite::SOp::Create:
        case CAtomicWrite::SOp::MakeFolder:
            m_nodes[folder].entries[name] = m_nodes.size();
            m_nodes.append(SNode{op.kind == CAtomicWrite::SOp::MakeFolder, op.bytes, {}, {}, {}});
            return true;
        case CAtomicWrite::SOp::Move: {
            const int node = m_nodes[folder].entries.value(name, -1);
            int target = -1;
            QString targetName;
            if (node < 0 || !Split(op.to, target, targetName))
                return false;
            m_nodes[folder].entries.remove(name);
            m_nodes[target].entries[targetName] = node;
            return true;
        }
        case CAtomicWrite::SOp::Unlink:
        case CAtomicWrite::SOp::RemoveFolder:
            return m_nodes[folder].entries.remove(name) == 1;
        case CAtomicWrite::SOp::SyncFile:
        case CAtomicWrite::SOp::SyncFolder: {
            const int node = Node(op.path);
            if (node < 0 || m_nodes[node].folder != (op.kind == CAtomicWrite::SOp::SyncFolder))
                return false;
            m_nodes[node].durableContent = m_nodes[node].content;
            m_nodes[node].durableEntries = m_nodes[node].entries;
            return true;
        }
        }
        return false;
    }

    // Replaces what lies below the root with the disk after a cut now
    // (durableOnly) or with everything done so far (a killed program).
    void Build(bool durableOnly) const
    {
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
        BuildFolder(0, m_root, durableOnly);
    }

private:
    struct SNode
    {
        bool folder;
        QByteArray content;
        QByteArray durableContent;
        QMap<QString, int> entries;
        QMap<QString, int> durableEntries;
    };

    void Snapshot(int node, const QString& path)
    {
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo& info : entries) {
            QByteArray bytes;
            if (!info.isDir()) {
                QFile f(info.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly))
                    bytes = f.readAll();
            }
            const int child = m_nodes.size();
            m_nodes.append(SNode{info.isDir(), bytes, bytes, {}, {}});
            m_nodes[node].entries[info.fileName()] = child;
            m_nodes[node].durableEntries[info.fileName()] = child;
            if (info.isDir())
                Snapshot(child, info.absoluteFilePath());
        }
    }

    // The folder holding path and the name in it, as things stand now.
    bool Split(const QString& path, int& folder, QString& name) const
    {
        const QString clean = QDir::cleanPath(path);
        if (!clean.startsWith(m_root + QLatin1Char('/')))
            return false;
        QStringList parts = clean.mid(m_root.size() + 1).split(QLatin1Char('/'));
        name = parts.takeLast();
        folder = 0;
        for (const QString& part : parts) {
            folder = m_nodes[folder].entries.value(part, -1);
            if (folder < 0 || !m_nodes[folder].folder)
                return false;
        }
        return true;
    }

    int Node(const QString& path) const
    {
        if (QDir::cleanPath(path) == m_root)
            return 0;
        int folder = -1;
        QString name;
        return Split(path, folder, name) ? m_nodes[folder].entries.value(name, -1) : -1;
    }

    void BuildFolder(int node, const QString& path, bool durableOnly) const
    {
        const SNode& n = m_nodes[node];
        const QMap<QString, int>& entries = durableOnly ? n.durableEntries : n.entries;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QString child = path + QLatin1Char('/') + it.key();
            const SNode& c = m_nodes[it.value()];
            if (c.folder) {
                QDir().mkdir(child);
                BuildFolder(it.value(), child, durableOnly);
            } else {
                QFile f(child);
                if (f.open(QIODevice::WriteOnly))
                    f.write(durableOnly ? c.durableContent : c.content);
            }
        }
    }

    QString m_root;
    QVector<SNode> m_nodes; // 0 is the root
};

QString OpText(const CAtomicWrite::SOp& op)
{
    static const char* const kKinds[] = {"create",      "sync file",     "rename",     "remove",
                                         "make folder", "remove folder", "sync folder"};
    QString text = QLatin1String(kKinds[op.kind]) + QLatin1Char(' ') + QFileInfo(op.path).fileName();
    if (!op.to.isEmpty())
        text += QStringLiteral(" -> ") + QFileInfo(op.to).fileName();
    return text;
}

// What is on the disk for good once each step has returned.
struct SSaved
{
    int readingsA = 0;   // in the first test's last completed save
    bool finalA = false; // the first test's final save done: its file holds it all
    bool endedA = false; // the first test's end done
    int readingsB = 0;   // the second test's
    bool settings = false;
};

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private:
    TestRoot* m_root = nullptr;
    QString m_pathA;
    int m_totalA = 0;
    QString m_pathB;

    static CZEVExp* NewTest(const QString& project, const QString& pile)
    {
        CZEVExp* e = new CZEVExp(0);
        FillFixed(*e);
        e->m_SetInit.m_strProject = project;
        e->m_SetInit.m_strPile = pile;
        delete pZEVExp[0];
        pZEVExp[0] = e;
        return e;
    }

    static void AddReadings(CZEVExp* e, int n)
    {
        for (int i = 0; i < n; ++i) {
            const int k = e->m_Data.m_vecData.size();
            e->m_Data.m_vecData.append(Row(
                100 * k, QStringLiteral("2014-09-29 10:%1:00").arg(k, 2, 10, QLatin1Char('0')), 100 * k, k));
        }
    }

    // A periodic save as the window's tick queues it; the saver is not
    // started, so the job runs here.
    static bool Save(CFileSaveThread& saver, CZEVExp* e, bool bak, bool recover)
    {
        CFileSaveThread::SJob job;
        job.slot = 0;
        job.bak = bak;
        job.path = e->GetFilePath(bak, false);
        job.outcome = e->m_pSaveOutcome;
        if (recover) {
            job.recoverPath = gCtrlInfo.GetRecoverFilePath(0);
            job.recoverBytes = CDoc::RecoverFileBytes(job.path);
        }
        job.image = e->TakeFileImage();
        saver.Queue(std::move(job));
        return !e->m_pSaveOutcome->failed;
    }

    // The readings of each test a start recovers: its recover file names the
    // test file, which is read, or its backup when the file is marked
    // unfinished (-1: neither could be read). The backup is taken only where
    // the window takes it, so a disk this passes passes a wider fallback too.
    static QMap<QString, int> Recovered()
    {
        QMap<QString, int> out;
        gCtrlInfo.OpenAllRecoverFile(true);
        const QVector<CRecoverFile> found = gCtrlInfo.m_vecRecover;
        gCtrlInfo.InitRecoverFile();
        for (const CRecoverFile& r : found) {
            CZEVExp e(r.m_nIndex);
            int result = e.OpenFile(r.m_strPath, true);
            if (result == -2)
                result = e.OpenFile(r.m_strPath, false);
            out[r.m_strPath] = result == 0 ? e.m_Data.m_vecData.size() : -1;
        }
        return out;
    }

    // Empty when the disk as it stands keeps everything saved.
    QString Fault(const SSaved& saved) const
    {
        const QMap<QString, int> found = Recovered();
        for (const QString& path : found.keys()) {
            if (path != m_pathA && path != m_pathB)
                return QStringLiteral("recovers an unknown test ") + path;
        }
        if (saved.endedA && found.contains(m_pathA))
            return QStringLiteral("brings the ended test back");
        if (saved.finalA) {
            // Ending, or ended: the test is closed and kept in its file;
            // recovered or not, the file holds every reading.
            CZEVExp e(1);
            if (e.OpenFile(m_pathA, true) != 0 || e.m_Data.m_vecData.size() != m_totalA)
                return QStringLiteral("the ended test's file does not hold all its readings");
        } else if (saved.readingsA > 0 && found.value(m_pathA, -1) < saved.readingsA) {
            return QStringLiteral("recovers %1 of the first test's %2 saved readings")
                .arg(found.value(m_pathA, -1))
                .arg(saved.readingsA);
        }
        if (saved.readingsB > 0 && found.value(m_pathB, -1) < saved.readingsB)
            return QStringLiteral("recovers %1 of the second test's %2 saved readings")
                .arg(found.value(m_pathB, -1))
                .arg(saved.readingsB);
        if (saved.settings) {
            // A missing file reads as the defaults.
            CZEVExp e(0);
            if (e.OpenINIFile(0) != 1 || (e.m_SetInit.m_strProject != QStringLiteral("工程A") &&
                                          e.m_SetInit.m_strProject != QStringLiteral("P2")))
                return QStringLiteral("the test's settings file is lost");
        }
        return QString();
    }

private slots:
    void init()
    {
        m_root = new TestRoot;
        QVERIFY(m_root->IsValid());
        gSoftwareType = 0;
    }
    void cleanup()
    {
        CAtomicWrite::SetRecorder(nullptr);
        CAtomicWrite::SetFault(-1);
        delete pZEVExp[0];
        pZEVExp[0] = nullptr;
        gCtrlInfo.InitRecoverFile();
        delete m_root;
        m_root = nullptr;
    }

    void cutAnywhere_noSavedReadingLost_endedTestStaysEnded()
    {
        CCutDisk disk(m_root->Root());
        QVector<CAtomicWrite::SOp> ops;
        CAtomicWrite::SetRecorder([&](const CAtomicWrite::SOp& op) { ops.append(op); });
        // From ops index first on, saved holds.
        QVector<QPair<int, SSaved>> steps;
        SSaved saved;
        auto done = [&]() { steps.append(qMakePair(ops.size(), saved)); };
        done();

        // The start of a test in a new project: the data folder and the
        // project folder are made with the recover file.
        CZEVExp* a = NewTest(QStringLiteral("工程A"), QStringLiteral("12"));
        m_pathA = a->GetFilePath(false, false);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
        QCOMPARE(a->SaveINIFile(), 1);
        saved.settings = true;
        done();

        CFileSaveThread saver;
        for (int round = 1; round <= 4; ++round) {
            AddReadings(a, 3);
            QVERIFY(Save(saver, a, false, true));
            saved.readingsA = a->m_Data.m_vecData.size();
            done();
            if (round % 2 == 0) {
                QVERIFY(Save(saver, a, true, false));
                done();
            }
        }

        // The end: the final save, then the backup and the recover file go.
        AddReadings(a, 2);
        m_totalA = a->m_Data.m_vecData.size();
        QCOMPARE(a->SaveFile(false), 0);
        saved.readingsA = m_totalA;
        saved.finalA = true;
        done();
        QCOMPARE(a->DeleteBakFile(), 1);
        QCOMPARE(gCtrlInfo.ClearRecoverFile(0), 1);
        saved.endedA = true;
        done();

        // The next test, in another new project whose folder the saver makes.
        CZEVExp* b = NewTest(QStringLiteral("P2"), QStringLiteral("3"));
        m_pathB = b->GetFilePath(false, false);
        QCOMPARE(b->SaveINIFile(), 1);
        AddReadings(b, 2);
        QVERIFY(Save(saver, b, false, true));
        saved.readingsB = 2;
        done();
        CAtomicWrite::SetRecorder(nullptr);
        QVERIFY(ops.size() > 60);

        int step = 0;
        for (int k = 0; k <= ops.size(); ++k) {
            if (k > 0)
                QVERIFY2(disk.Apply(ops[k - 1]), qPrintable(OpText(ops[k - 1])));
            while (step + 1 < steps.size() && steps[step + 1].first <= k)
                ++step;
            for (const bool durableOnly : {true, false}) {
                disk.Build(durableOnly);
                const QString fault = Fault(steps[step].second);
                const QString at =
                    k == 0 ? QStringLiteral("before the first change")
                           : QStringLiteral("after change %1 (%2)").arg(k).arg(OpText(ops[k - 1]));
                QVERIFY2(
                    fault.isEmpty(),
                    qPrintable(
                        QStringLiteral("%1 %2: %3").arg(durableOnly ? "a power cut" : "a kill", at, fault)));
            }
        }
        qInfo("%d changes, %d disks read back", int(ops.size()), 2 * int(ops.size() + 1));
    }

    // The first calibration, sensor or jack file of an instrument also makes
    // its folder beside the program: once the save has said done, a cut
    // leaves the file whole, folder entry and all.
    void firstFileOfItsFolder_keptByACutAfterItsSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("calibration file") << QStringLiteral("calibration");
        QTest::newRow("sensor file") << QStringLiteral("sensor");
        QTest::newRow("jack file") << QStringLiteral("jack");
    }
    void firstFileOfItsFolder_keptByACutAfterItsSave()
    {
        QFETCH(QString, kind);
        CCutDisk disk(m_root->Root());
        QVector<CAtomicWrite::SOp> ops;
        CAtomicWrite::SetRecorder([&](const CAtomicWrite::SOp& op) { ops.append(op); });
        QString path;
        int saved = 0;
        if (kind == QStringLiteral("calibration")) {
            QVector<BiaoDing_Struct> points(3);
            for (int k = 0; k < 3; ++k) {
                points[k].fValue1 = 10.0f * k;
                points[k].fValue2 = 100.0f * k;
                points[k].fValue3 = 100.0f * k + 1;
            }
            path = gCtrlInfo.GetBiaoDingFilePath(QStringLiteral("BD1"), 0);
            saved = gCtrlInfo.SaveBiaoDingFile(0, QStringLiteral("BD1"), path, 3, 3, points, 0.5f);
        } else if (kind == QStringLiteral("sensor")) {
            path = gCtrlInfo.GetSensorFilePath(QStringLiteral("S1"));
            saved =
                gCtrlInfo.SaveSensorFile(QStringLiteral("S1"), path, {0, 5, 10}, {1500, 1600, 1700}, true);
        } else {
            path = gCtrlInfo.GetQianFilePath(QStringLiteral("Q1"), 0);
            saved = gCtrlInfo.SaveQianFile(path, 1, 2, 3, 4, 5, 6, 0);
        }
        CAtomicWrite::SetRecorder(nullptr);
        QCOMPARE(saved, 1);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        written.close();
        QVERIFY(!bytes.isEmpty());
        // A change in a folder the disk never saw made is one a cut loses.
        for (const CAtomicWrite::SOp& op : ops)
            QVERIFY2(disk.Apply(op),
                     qPrintable(OpText(op) + QStringLiteral(": its folder was never made durable")));
        // The folder was new: made by this save, not left by the root.
        QVERIFY(std::any_of(ops.cbegin(), ops.cend(), [&](const CAtomicWrite::SOp& op) {
            return op.kind == CAtomicWrite::SOp::MakeFolder && op.path == QFileInfo(path).absolutePath();
        }));
        disk.Build(true);
        QFile kept(path);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(QFileInfo(path).fileName() + " lost by a cut"));
        QCOMPARE(kept.readAll(), bytes);
    }

    // A folder that cannot be synced leaves the change undecided: each call
    // that rests on it says it failed.
    void folderNotSynced_callRefused()
    {
        CZEVExp* e = NewTest(QStringLiteral("P1"), QStringLiteral("1"));
        QCOMPARE(e->SaveFile(false), 0);
        QCOMPARE(e->SaveFile(true), 0);
        QCOMPARE(gCtrlInfo.SaveRecoverFile(0, false), 1);
        const QString sensor = m_root->AppDir() + QStringLiteral("/a.sen");

        CAtomicWrite::SetFault(CAtomicWrite::StepSyncFolder);
        AddReadings(e, 2);
        QCOMPARE(e->SaveFile(false), -1);
        QVERIFY(e->m_pSaveOutcome->failed);
        QCOMPARE(e->SaveINIFile(), 0);
        QCOMPARE(CSensorFiles::SaveQianFile(sensor, 1, 2, 3, 4, 5, 6, 0), 0);
        QCOMPARE(e->DeleteBakFile(), 0);
        QCOMPARE(gCtrlInfo.ClearRecoverFile(0), 0);
        // A new project folder whose entry did not become durable is not
        // left to be taken as made.
        CZEVExp* n = NewTest(QStringLiteral("New"), QStringLiteral("2"));
        QCOMPARE(n->SaveFile(false), -1);
        QVERIFY(!QFileInfo::exists(QFileInfo(n->GetFilePath(false, false)).absolutePath()));

        CAtomicWrite::SetFault(-1);
        QCOMPARE(n->SaveFile(false), 0);
        QVERIFY(QFileInfo::exists(n->GetFilePath(false, false)));
        QCOMPARE(CSensorFiles::SaveQianFile(sensor, 1, 2, 3, 4, 5, 6, 0), 1);
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
