// The program update from a stick: an executable of this machine, signed
// when the instrument holds the maker's key, is installed (over the old one,
// in one rename) and started with its argument list; everything else leaves
// the old program in place.
#include "CCommandRunner.h"
#include "CDlgSetSystem.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CPaths.h"
#include "CProgramUpdate.h"
#include "TestRoot.h"

#include <QPushButton>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {
// An unreadable file and an empty one both give an empty array, so a lost program shows up in the
// comparisons as a mismatch with the expected bytes.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
// A fresh Ed25519 key pair as PEM texts.
void NewKeys(QByteArray& privatePem, QByteArray& publicPem)
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO* priv = BIO_new(BIO_s_mem());
    BIO* pub = BIO_new(BIO_s_mem());
    // No cipher and no passphrase are given, so the private key is written as plain PEM and can be
    // handed to Sign() as it is.
    PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
    PEM_write_bio_PUBKEY(pub, key);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero. The text is
    // therefore copied with its length, before BIO_free() releases the buffer.
    long n = BIO_get_mem_data(priv, &data);
    privatePem = QByteArray(data, int(n));
    n = BIO_get_mem_data(pub, &data);
    publicPem = QByteArray(data, int(n));
    BIO_free(priv);
    BIO_free(pub);
    EVP_PKEY_free(key);
}
} // namespace

// Apart from the file-name case, the cases press the dialog's update button and judge the outcome
// by the notices the answerer has seen, the bytes at the installed path and the command lines the
// runner recorded. init() lays out a new root with a device, a key and an old program before each
// data row; a case then puts an update on the stick and may break one condition. Answers are
// queued before the click, because the click returns only after the modal boxes have closed.
class TestProgramUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One key pair serves the whole run; init() writes its public half into each new root, so
        // signatures made with m_private match the installed key.
        NewKeys(m_private, m_public);
        QVERIFY(m_public.startsWith("-----BEGIN PUBLIC KEY-----"));
        // The running test executable serves as the update, since it is sure to be a program of
        // this machine. The check sees just its first 64 bytes.
        m_native = ReadAll(QCoreApplication::applicationFilePath());
        QVERIFY(CProgramUpdate::IsNativeExecutable(m_native.left(64)));
    }
    void init()
    {
        // The root comes first because the folders and files below are laid out for it. The runner
        // is a member that outlives the case, so its record is cleared too; otherwise the exact
        // comparisons of command lines would include calls of an earlier row.
        m_root.reset(new TestRoot);
        CCommandRunner::Set(&m_runner);
        m_runner.Clear();
        QVERIFY(QDir().mkpath(CPaths::Fixed(QStringLiteral("/dev"))));
        QVERIFY(QDir().mkpath(CPaths::Fixed(QStringLiteral("/mnt"))));
        QVERIFY(QDir().mkpath(CPaths::AppDir()));
        // An empty file is enough to make the device exist; missingDeviceOrFile() deletes it to
        // get the notice about a device not found.
        QVERIFY(WriteAll(CPaths::Fixed(QStringLiteral("/dev/sda1")), QByteArray()));
        // With this key in place an update needs a signature. withoutKey() removes it to reach the
        // other rule.
        QVERIFY(WriteAll(CProgramUpdate::PublicKeyPath(), m_public));
        // The text differs from m_native, so reading it back proves that the installed program was
        // not touched.
        QVERIFY(WriteAll(CProgramUpdate::InstalledPath(), "old program"));
        // Eight channels with software type 0 give the model file name ZU5V, the name most cases
        // put on the stick.
        SENSORNUM = 8;
        gSoftwareType = 0;
    }
    // Runs after a failed case as well. The runner is detached and the globals return to 8 and 0,
    // because fileName() changes them.
    void cleanup()
    {
        CCommandRunner::Set(nullptr);
        m_root.reset();
        SENSORNUM = 8;
        gSoftwareType = 0;
    }

    // The three-test software is named ZO5Z at 4 channels; with one test the channel count
    // decides, 4 giving VO5V and 8 giving ZU5V.
    void fileName_data()
    {
        QTest::addColumn<int>("software");
        QTest::addColumn<int>("sensors");
        QTest::addColumn<QString>("name");
        QTest::newRow("three tests, 4 channels") << 1 << 4 << "ZO5Z";
        QTest::newRow("one test, 4 channels") << 0 << 4 << "VO5V";
        QTest::newRow("one test, 8 channels") << 0 << 8 << "ZU5V";
    }
    void fileName()
    {
        QFETCH(int, software);
        QFETCH(int, sensors);
        QFETCH(QString, name);
        gSoftwareType = software;
        SENSORNUM = sensors;
        QCOMPARE(CProgramUpdate::FileName(), name);
    }

    // The update is accepted under the model's file name and under the program's own name, each
    // with its signature beside it.
    void signedProgramInstalledAndStarted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("model file") << "ZU5V";
        QTest::newRow("program's own name") << "ZEV";
    }
    void signedProgramInstalledAndStarted()
    {
        QFETCH(QString, name);
        // The files go straight into the mount folder before the click, since the mount command is
        // merely recorded and brings in no files.
        PutOnStick(name, m_native, CProgramUpdate::Sign(m_native, m_private));
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept(); // the question
        answers.PushAccept(); // the completion notice
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        // Entry 0 is the question and entry 1 the notice that follows the work, so at(1) is the
        // outcome of the update.
        QCOMPARE(answers.Seen().at(1).strText,
                 QStringLiteral("更新已完成，建议重新启动仪器！ 现在可以点击电源按钮重新启动仪器了！"));
        QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), m_native);
        // The stick's copy was written as an ordinary file without execute permission, so the
        // update itself must have set it.
        QVERIFY(QFileInfo(CProgramUpdate::InstalledPath()).isExecutable());
        // The copy is built beside the program under ".new"; a completed rename leaves nothing at
        // that name.
        QVERIFY(!QFile::exists(CProgramUpdate::InstalledPath() + ".new"));
        const QString dev = CPaths::Fixed(QStringLiteral("/dev/sda1"));
        const QString mnt = CPaths::Fixed(QStringLiteral("/mnt"));
        // The whole sequence is compared, so order counts: the mount is checked before the program
        // is taken, and sync comes before the start. A successful run has no umount in it.
        QCOMPARE(m_runner.CallLines(),
                 QStringList({"mount " + dev + " " + mnt, "mountpoint -q " + mnt, QStringLiteral("sync"),
                              CProgramUpdate::InstalledPath() + " -qws"}));
    }

    // A mount reported as done that left "/mnt" the instrument's own folder:
    // a signed program lying there is not taken for the update.
    void mountNotMadeStopsUpdate()
    {
        PutOnStick(QStringLiteral("ZU5V"), m_native, CProgramUpdate::Sign(m_native, m_private));
        // Only mountpoint reports failure here; mount itself still succeeds, so the refusal must
        // come from the second check.
        CCommandRunner::Result plainFolder;
        plainFolder.exitCode = 1;
        m_runner.SetResult(QStringLiteral("mountpoint"), plainFolder);
        // A failed QCOMPARE returns from the case at once. The destructor still runs then, so the
        // shared runner does not carry the failing mountpoint into later cases.
        struct Restore
        {
            CRecordingRunner& runner;
            ~Restore() { runner.SetResult(QStringLiteral("mountpoint"), CCommandRunner::Result{0, {}, {}}); }
        } restore{m_runner};
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        answers.PushAccept();
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("更新程序失败, 无法打开U盘!"));
        const QString mnt = CPaths::Fixed(QStringLiteral("/mnt"));
        // Nothing was mounted, so the list ends at the check: no umount, no sync and no start.
        QCOMPARE(m_runner.CallLines(),
                 QStringList({"mount " + CPaths::Fixed(QStringLiteral("/dev/sda1")) + " " + mnt,
                              "mountpoint -q " + mnt}));
        QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), QByteArray("old program"));
    }

    // The three signature faults share one notice, while a link, a foreign program and an
    // unreadable key each have their own.
    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice");
        const QString bad = QStringLiteral("更新程序的签名无效，程序未更新!");
        QTest::newRow("unsigned") << "unsigned" << bad;
        QTest::newRow("tampered") << "tampered" << bad;
        QTest::newRow("other key") << "other key" << bad;
        QTest::newRow("linked") << "linked"
                                << "更新程序不是一个普通文件，程序未更新!";
        QTest::newRow("foreign") << "foreign"
                                 << "更新程序不是本仪器的程序，程序未更新!";
        QTest::newRow("unreadable key") << "unreadable key"
                                        << "仪器中的验证密钥无法读取，程序未更新!";
    }
    // Every row starts from a valid program with a valid signature and spoils one thing, so the
    // notice can be traced to that one check.
    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        QByteArray program = m_native;
        QByteArray signature = CProgramUpdate::Sign(program, m_private);
        if (kind == "unsigned") {
            // PutOnStick() writes no ".sig" at all for an empty signature.
            signature.clear();
        } else if (kind == "tampered") {
            // One bit in the middle is flipped after signing. The size and the start of the file
            // stay the same, so the signature alone can reveal the change.
            program[program.size() / 2] = char(program[program.size() / 2] ^ 1);
        } else if (kind == "other key") {
            QByteArray otherPrivate, otherPublic;
            NewKeys(otherPrivate, otherPublic);
            // The signature is correct in itself, but it belongs to a key pair whose public half
            // is not on the instrument.
            signature = CProgramUpdate::Sign(program, otherPrivate);
        } else if (kind == "foreign") {
            program[18] = char(program[18] ^ 0x40); // another machine
            // The changed program is signed again, so it passes the signature check and is refused
            // for its machine alone.
            signature = CProgramUpdate::Sign(program, m_private);
        } else if (kind == "unreadable key") {
            // A key that lies there but cannot be read still asks for a signature.
            QVERIFY(QFile::remove(CProgramUpdate::PublicKeyPath()));
            // A folder takes the key's place: the path exists but cannot be read as a file. This
            // must not count as an instrument without a key, which would accept unsigned programs.
            QVERIFY(QDir().mkpath(CProgramUpdate::PublicKeyPath()));
        }
        // The target's bytes and signature are good; the link itself is the reason for the
        // refusal.
        if (kind == "linked") {
            const QString real = m_root->Root() + "/elsewhere";
            QVERIFY(WriteAll(real, program));
            QVERIFY(QFile::link(real, CPaths::Fixed("/mnt/ZU5V")));
            QVERIFY(WriteAll(CPaths::Fixed("/mnt/ZU5V.sig"), signature));
        } else {
            PutOnStick(QStringLiteral("ZU5V"), program, signature);
        }
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        answers.PushAccept();
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(answers.Seen().at(1).strText, notice);
        QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), QByteArray("old program"));
        QVERIFY(!m_runner.CallLines().join('\n').contains("-qws"));
        // After a refusal the stick is released, so umount must be the last command.
        QVERIFY(m_runner.CallLines().last().startsWith("umount"));
    }

    // An instrument without the maker's key takes the program file of the
    // stick's root as shipped, with no signature, once it is a plain
    // executable of this machine; it is installed in one rename and started.
    void withoutKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice"); // empty: installed and started
        QTest::newRow("model file") << "ZU5V" << QString();
        QTest::newRow("program's own name") << "ZEV" << QString();
        QTest::newRow("foreign") << "foreign"
                                 << "更新程序不是本仪器的程序，程序未更新!";
        QTest::newRow("linked") << "linked"
                                << "更新程序不是一个普通文件，程序未更新!";
    }
    void withoutKey()
    {
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        QVERIFY(QFile::remove(CProgramUpdate::PublicKeyPath()));
        QByteArray program = m_native;
        if (kind == "foreign")
            program[18] = char(program[18] ^ 0x40); // another machine
        if (kind == "linked") {
            const QString real = m_root->Root() + "/elsewhere";
            QVERIFY(WriteAll(real, program));
            QVERIFY(QFile::link(real, CPaths::Fixed("/mnt/ZU5V")));
        } else {
            // The row's kind is used as a file name only for ZEV; "foreign" goes under ZU5V. The
            // empty signature keeps a ".sig" file off the stick.
            PutOnStick(kind == "ZEV" ? kind : QStringLiteral("ZU5V"), program, QByteArray());
        }
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept(); // the question
        answers.PushAccept(); // the notice
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        QCOMPARE(answers.Seen().size(), 2);
        const QString mnt = CPaths::Fixed(QStringLiteral("/mnt"));
        const QString mount = "mount " + CPaths::Fixed(QStringLiteral("/dev/sda1")) + " " + mnt;
        if (notice.isEmpty()) {
            QCOMPARE(answers.Seen().at(1).strText,
                     QStringLiteral("更新已完成，建议重新启动仪器！ 现在可以点击电源按钮重新启动仪器了！"));
            QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), m_native);
            QVERIFY(QFileInfo(CProgramUpdate::InstalledPath()).isExecutable());
            QVERIFY(!QFile::exists(CProgramUpdate::InstalledPath() + ".new"));
            QCOMPARE(m_runner.CallLines(), QStringList({mount, "mountpoint -q " + mnt, QStringLiteral("sync"),
                                                        CProgramUpdate::InstalledPath() + " -qws"}));
        } else {
            QCOMPARE(answers.Seen().at(1).strText, notice);
            QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), QByteArray("old program"));
            // A refusal runs exactly mount, check and umount; no sync is needed because nothing
            // was written.
            QCOMPARE(m_runner.CallLines(), QStringList({mount, "mountpoint -q " + mnt, "umount " + mnt}));
        }
    }

    void failedCopyKeepsOldProgram()
    {
        // The update is valid in every respect, so the blocked copy is the only cause of failure.
        // The folder placed at ".new" is not empty, so simply deleting that name would not clear
        // the way.
        PutOnStick(QStringLiteral("ZU5V"), m_native, CProgramUpdate::Sign(m_native, m_private));
        // The place of the new copy is taken by a folder: the copy cannot be written.
        QVERIFY(QDir().mkpath(CProgramUpdate::InstalledPath() + ".new/x"));
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        answers.PushAccept();
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        QCOMPARE(answers.Seen().at(1).strText, QStringLiteral("更新程序复制失败，原程序保持不变!"));
        QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), QByteArray("old program"));
        QVERIFY(!m_runner.CallLines().join('\n').contains("-qws"));
    }

    // A failing sync or umount is reported, never followed by a success notice or a start.
    void failedSyncOrUnmountReported_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("signedFile");
        QTest::addColumn<QString>("notice");
        // This is the row with a valid update: the rename is done, but without a good sync neither
        // success nor a start may follow.
        QTest::newRow("sync after the rename") << "sync" << true << "更新程序未能写入磁盘，请重新更新程序!";
        // The umount failure is added as a second line, so the reason for the refusal is not lost.
        QTest::newRow("umount after a refusal")
            << "umount" << false << "更新程序的签名无效，程序未更新!\nU盘未能卸载!";
        QTest::newRow("umount with no file")
            << "umount" << false
            << "设备中找不到更新程序ZU5V,请确保设备根目录下存在名为ZU5V的文件!"
               "\nU盘未能卸载!";
    }
    void failedSyncOrUnmountReported()
    {
        QFETCH(QString, failing);
        QFETCH(bool, signedFile);
        QFETCH(QString, notice);
        // Three stick contents come from two columns and the row's name: a signed file, an
        // unsigned file, or none for the row whose name contains "no file".
        if (signedFile)
            PutOnStick(QStringLiteral("ZU5V"), m_native, CProgramUpdate::Sign(m_native, m_private));
        else if (!QString(QTest::currentDataTag()).contains("no file"))
            PutOnStick(QStringLiteral("ZU5V"), m_native, QByteArray());
        CCommandRunner::Result failed;
        failed.exitCode = 1;
        m_runner.SetResult(failing, failed);
        // The runner outlives this case: the command succeeds again afterwards, pass or fail.
        struct Restore
        {
            CRecordingRunner& runner;
            QString program;
            ~Restore()
            {
                CCommandRunner::Result ok;
                ok.exitCode = 0;
                runner.SetResult(program, ok);
            }
        } restore{m_runner, failing};
        CDlgSetSystem dialog;
        CModalAnswerer answers;
        answers.PushAccept();
        answers.PushAccept();
        dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
        QCOMPARE(answers.Seen().size(), 2);
        QCOMPARE(answers.Seen().at(1).strText, notice);
        QVERIFY(!m_runner.CallLines().join('\n').contains("-qws"));
        // The button shows its normal caption again after the failure.
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->text(),
                 QStringLiteral("更新"));
    }

    // One dialog is used for three clicks: declined, no file on the stick, and no device. Seen()
    // keeps growing over them, so the later checks read last().
    void missingDeviceOrFile()
    {
        CModalAnswerer answers;
        {
            CDlgSetSystem dialog;
            answers.PushReject(); // No: not even the mount
            dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
            QVERIFY(m_runner.CallLines().isEmpty());

            answers.PushAccept();
            answers.PushAccept();
            dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
            QCOMPARE(answers.Seen().last().strText,
                     QStringLiteral("设备中找不到更新程序ZU5V,请确保设备根目录下存在名为ZU5V的文件!"));
            // The mount succeeded and only the file was absent, so the stick still has to be
            // released.
            QCOMPARE(m_runner.CallLines().last(), "umount " + CPaths::Fixed("/mnt"));

            QVERIFY(QFile::remove(CPaths::Fixed("/dev/sda1")));
            // Clearing the record makes the empty list below speak for the third click alone:
            // without a device not even mount is tried.
            m_runner.Clear();
            answers.PushAccept();
            answers.PushAccept();
            dialog.findChild<QPushButton*>(QStringLiteral("btnUpdateProgram"))->click();
            QCOMPARE(answers.Seen().last().strText, QStringLiteral("更新程序失败, 找不到设备!"));
            QVERIFY(m_runner.CallLines().isEmpty());
        }
        QCOMPARE(ReadAll(CProgramUpdate::InstalledPath()), QByteArray("old program"));
    }

private:
    void PutOnStick(const QString& name, const QByteArray& program, const QByteArray& signature)
    {
        const QString path = CPaths::Fixed("/mnt/") + name;
        QVERIFY(WriteAll(path, program));
        if (!signature.isEmpty())
            QVERIFY(WriteAll(path + ".sig", signature));
    }

    // One runner serves all cases, so a result set with SetResult() has to be put back by the case
    // that set it.
    CRecordingRunner m_runner;
    QScopedPointer<TestRoot> m_root;
    QByteArray m_private;
    QByteArray m_public;
    QByteArray m_native;
};

QTEST_MAIN(TestProgramUpdate)
#include "tst_programupdate.moc"
