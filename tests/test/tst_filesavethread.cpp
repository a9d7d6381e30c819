// The saver thread's queue as its caller, the screen's thread, sees it: a
// save that waits behind a slow one is replaced by a newer save of the same
// file, and the copy it held is let go by the worker, not by the caller.

#include "CAtomicWrite.h"
#include "CFileSaveThread.h"
#include "TestRoot.h"

#include <QFile>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A save of path whose copy of the readings is its only holder: one reading
// stamped with time, which is shared with the caller's string only.
CFileSaveThread::SJob Job(const QString& path, const QString& time, int slot)
{
    CFileSaveThread::SJob job;
    job.slot = slot;
    job.path = path;
    QVector<Data_Struct> readings(1);
    readings[0].strTime = time;
    readings[0].fHeZai = float(slot);
    job.image.records = CSharedRecords(std::make_shared<QMutex>(), readings, QVector<Log_Struct>());
    job.image.order = CAtomicWrite::NextOrder();
    return job;
}

// A string of its own (not shared with a literal's static data).
QString Stamp(int minute)
{
    return QStringLiteral("2014-09-29 10:%1:00").arg(minute, 2, 10, QLatin1Char('0'));
}

// Queues a save of slow (slot 0) and holds the worker inside it until go is
// released; false when the worker never got there.
bool HoldInside(CFileSaveThread& saver, const QString& slow, QSemaphore& go)
{
    auto inside = std::make_shared<QSemaphore>();
    CAtomicWrite::SetBeforeRename([inside, &go, slow](const QString& path) {
        if (path == slow) {
            inside->release();
            go.acquire();
        }
    });
    saver.Queue(Job(slow, Stamp(1), 0));
    return inside->tryAcquire(1, 60 * 1000);
}

} // namespace

class TestFileSaveThread : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_root = std::make_unique<TestRoot>();
        QVERIFY(m_root->IsValid());
    }
    void cleanup()
    {
        CAtomicWrite::SetBeforeRename(nullptr);
        m_root.reset();
    }

    void replacedWhileWaiting_copyLetGoByWorker_newestWritten()
    {
        const QString slow = m_root->AppDir() + QStringLiteral("/slow.org");
        const QString file = m_root->AppDir() + QStringLiteral("/file.org");
        CFileSaveThread saver;
        saver.start();
        QSemaphore go;
        QVERIFY(HoldInside(saver, slow, go));

        const QString older = Stamp(2);
        saver.Queue(Job(file, older, 1));
        CFileSaveThread::SJob newer = Job(file, Stamp(3), 2);
        const QByteArray newest = CZEVExp::FileBytes(newer.image);
        saver.Queue(std::move(newer));
        // The replaced save's copy is still held: the caller did not free it.
        const bool keptByQueue = !older.isDetached();

        // Once the worker is on to the newer save, the older copy is gone.
        std::atomic<int> savedSlot{-1};
        std::atomic<bool> goneBeforeNext{false};
        QSemaphore saved;
        QObject::connect(&saver, &CFileSaveThread::Saved, [&](int slot, bool, bool ok, qulonglong) {
            if (slot == 0)
                return;
            savedSlot = ok ? slot : -2;
            goneBeforeNext = older.isDetached();
            saved.release();
        });
        go.release();
        QVERIFY(saved.tryAcquire(1, 60 * 1000));
        saver.Finish();

        QVERIFY(keptByQueue);
        QVERIFY(goneBeforeNext);
        QCOMPARE(savedSlot.load(), 2); // the older save never ran
        QCOMPARE(ReadAll(file).mid(3), newest.mid(3));
        QCOMPARE(ReadAll(file).left(3), QByteArrayLiteral("VKT"));
        QVERIFY(QFile::exists(slow));
    }

    // Finish takes what is still queued in the caller and lets go of the
    // replaced copies too: nothing is kept once the saver has ended.
    void finishWithReplacedSaves_allLetGo()
    {
        const QString slow = m_root->AppDir() + QStringLiteral("/slow.org");
        const QString file = m_root->AppDir() + QStringLiteral("/file.org");
        CFileSaveThread saver;
        saver.start();
        QSemaphore go;
        QVERIFY(HoldInside(saver, slow, go));
        const QString first = Stamp(2);
        const QString second = Stamp(3);
        const QString last = Stamp(4);
        saver.Queue(Job(file, first, 1));
        saver.Queue(Job(file, second, 1));
        saver.Queue(Job(file, last, 1));
        go.release();
        saver.Finish();
        QVERIFY(first.isDetached());
        QVERIFY(second.isDetached());
        QVERIFY(last.isDetached());
        QVERIFY(ReadAll(file).startsWith("VKT"));
    }

private:
    std::unique_ptr<TestRoot> m_root;
};

QTEST_GUILESS_MAIN(TestFileSaveThread)
#include "tst_filesavethread.moc"
