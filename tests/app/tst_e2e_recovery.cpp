// The program killed in the middle of a loading stage and started again: a
// child process runs the program's screens (start screen, wizard, start,
// live upload) until the second stage is under way and then dies of SIGKILL,
// as at a power cut; a second child starts from the start screen, whose
// recovery networks the box, reads the test file back and resumes the test,
// and the upload resumes from its cursors. The platform runs here, across
// both lives of the program.
#include "E2eRoad.h"

#include <QDirIterator>
#include <QProcess>

#include <csignal>
#include <cstdio>

using namespace E2e;
using namespace WholeTest;

namespace {

const char* const kRole = "ZEV_E2E_ROLE";

WholeTest::SPlan Plan()
{
    WholeTest::SPlan p;
    p.first = 400;
    p.step = 400;
    p.max = 800;
    p.xieLevels = 2;
    return p;
}

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The first life: a test set up and started from the screens, uploaded live,
// run until the second stage holds records that the window's tick has saved;
// then it goes on until it is killed.
int FirstLife(Road& road)
{
    road.plan = Plan();
    road.pile = QStringLiteral("K1");
    // Automatic recovery is on in the basic settings.
    road.shapeTest = [](CZEVExp* t) { t->m_SetBasic.m_bAutoRecover = true; };
    int code = 1;
    road.onAcquisition = [&](CDlgMain*) {
        if (!road.RunUntilStarted(0) || !road.StartUpload(0))
            return Say(QStringLiteral("FAIL the test did not start"));
        CZEVExp* t = pZEVExp[0];
        auto secondStage = [t] {
            int held = 0;
            for (const Data_Struct& d : Store(t))
                held += d.fKongZai > 799 ? 1 : 0;
            return held >= 3;
        };
        if (!road.Run(secondStage, 12LL * 3600 * 1000))
            return Say(QStringLiteral("FAIL the second stage was not reached"));
        // Two saves of the tick (every two minutes) later.
        road.Run([] { return false; }, 250 * 1000);
        Say(QStringLiteral("MIDSTAGE"));
        road.Run([] { return false; }, 3600 * 1000);
        code = 2; // not killed
    };
    road.StartScreen(QStringLiteral("btnSample"));
    return code;
}

// The second life: the start screen finds the interrupted test and the main
// window recovers it; it runs to its end, with its upload.
int SecondLife(Road& road)
{
    road.applyPlan = false;
    int code = 1;
    road.onAcquisition = [&](CDlgMain*) {
        CZEVExp* t = pZEVExp[0];
        if (!t || !road.RunUntilStarted(0, 60 * 1000))
            return Say(QStringLiteral("FAIL the test was not resumed"));
        if (!t->m_bRecover)
            return Say(QStringLiteral("FAIL the test is not a recovered one"));
        GPRSWorkThread* upload = t->m_pGPRSWorkThread;
        if (!road.Run([upload] { return upload->isRunning(); }, 10 * 60 * 1000))
            return Say(QStringLiteral("FAIL the upload did not resume"));
        if (!road.RunUntilClosed(0))
            return Say(QStringLiteral("FAIL the resumed test did not end"));
        if (!road.Run([upload] { return !upload->isRunning(); }, 3600 * 1000))
            return Say(QStringLiteral("FAIL the upload did not end"));
        Say(QStringLiteral("ENDED %1").arg(Store(t).size()));
        code = 0;
    };
    road.StartScreen(QString());
    if (code == 0 && !road.unusual.isEmpty())
        Say(QStringLiteral("FAIL unexpected dialogs: ") + road.unusual.join(QStringLiteral(", ")));
    return code == 0 && road.unusual.isEmpty() ? 0 : 1;
}

int Child(const QString& role)
{
    Road::Options o;
    o.root = qEnvironmentVariable("ZEV_E2E_ROOT");
    o.platformPort = qEnvironmentVariableIntValue("ZEV_E2E_PORT");
    const QString start = qEnvironmentVariable("ZEV_E2E_START");
    if (!start.isEmpty())
        o.start = QDateTime::fromString(start, Qt::ISODate);
    Road road(o);
    return role == QLatin1String("first") ? FirstLife(road) : SecondLife(road);
}

QString TestFile(const QString& root)
{
    QDirIterator it(root + QStringLiteral("/opt/ZEV-FILE"), {QStringLiteral("PileK1*")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!f.contains(QStringLiteral("_Bak")))
            return f;
    }
    return QString();
}

} // namespace

class TestE2eRecovery : public QObject
{
    Q_OBJECT

private slots:
    void killedMidStage_recoveredFromTheStartScreen_nothingLost();

private:
    // Runs a life of the program; its output in out.
    bool Life(QProcess& p, const QString& role, const QString& root, int port, const QString& start);
};

bool TestE2eRecovery::Life(QProcess& p, const QString& role, const QString& root, int port,
                           const QString& start)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kRole), role);
    env.insert(QStringLiteral("ZEV_E2E_ROOT"), root);
    env.insert(QStringLiteral("ZEV_E2E_PORT"), QString::number(port));
    env.insert(QStringLiteral("ZEV_E2E_START"), start);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), QStringList());
    return p.waitForStarted(10000);
}

void TestE2eRecovery::killedMidStage_recoveredFromTheStartScreen_nothingLost()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    CSimPlatform sim(0);
    QVERIFY(sim.Start());

    // First life, killed in the middle of the second stage.
    QProcess first;
    QVERIFY(Life(first, QStringLiteral("first"), root.path(), sim.Port(), QString()));
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("MIDSTAGE") && first.state() == QProcess::Running && waited.elapsed() < 150000) {
        first.waitForReadyRead(1000);
        said += first.readAllStandardOutput();
    }
    QVERIFY2(said.contains("MIDSTAGE"), said.constData());
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    // What the dead program left: its test file as the tick saved it last,
    // and what the platform got.
    const QString file = TestFile(root.path());
    QVERIFY2(!file.isEmpty(), qPrintable(root.path()));
    QVector<Data_Struct> saved;
    {
        CZEVExp back(2);
        QCOMPARE(back.OpenFile(file, true), 0);
        saved = back.m_Data.m_vecData;
    }
    QVERIFY(saved.size() >= 3);
    QVERIFY(saved.last().fKongZai > 799);
    const int before = sim.Packets().size();
    const QVector<int> sentBefore = PlatformRecordTimes(sim);
    QVERIFY(!sentBefore.isEmpty());

    // Second life, on a clock a quarter of an hour after the last record.
    const QDateTime last = QDateTime::fromString(saved.last().strTime, QLatin1String(kFmt));
    QProcess second;
    QVERIFY(Life(second, QStringLiteral("second"), root.path(), sim.Port(),
                 last.addSecs(15 * 60).toString(Qt::ISODate)));
    QVERIFY(second.waitForFinished(240000));
    const QByteArray out = second.readAllStandardOutput();
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, out.constData());
    QVERIFY2(out.contains("ENDED"), out.constData());

    // Nothing recorded before the kill is lost: the resumed test's file
    // begins with every saved reading, and goes on to the end of the test.
    QVector<Data_Struct> final;
    QStringList log;
    {
        CZEVExp back(2);
        QCOMPARE(back.OpenFile(file, true), 0);
        final = back.m_Data.m_vecData;
        for (const Log_Struct& l : back.m_Data.m_vecLog)
            log << l.strText;
    }
    // The file's last row is the live reading of the moment of the save,
    // no record; the resumed test's next reading takes its place.
    const int records = saved.size() - 1;
    QVERIFY(final.size() > saved.size());
    for (int i = 0; i < records; ++i) {
        QCOMPARE(final[i].strTime, saved[i].strTime);
        QCOMPARE(final[i].fKongZai, saved[i].fKongZai);
        QCOMPARE(final[i].fHeZai, saved[i].fHeZai);
    }
    const QVector<SStage> stages = Stages(final);
    QStringList levels;
    for (const SStage& s : stages)
        levels << QString::number(double(s.level));
    QCOMPARE(levels.join(' '), QStringLiteral("400 800 400 80"));
    QVERIFY(QDateTime::fromString(final[records].strTime, QLatin1String(kFmt)) > last);

    // The upload resumed from its cursors: after the restart the platform got
    // no project again and no record from the start again, and in the end it
    // holds every reading.
    QStringList after;
    const QVector<CSimPlatformCore::Packet> packets = sim.Packets();
    for (int i = before; i < packets.size(); ++i)
        after << packets[i].kind;
    QVERIFY(!after.contains(QStringLiteral("project")));
    QCOMPARE(after.last(), QStringLiteral("end"));
    const QVector<int> sent = PlatformRecordTimes(sim);
    const QVector<int> sentAfter = sent.mid(sentBefore.size());
    QVERIFY(!sentAfter.isEmpty());
    QVERIFY(sentAfter.first() != ReadingTimes(final).first());
    for (int t : ReadingTimes(final))
        QVERIFY2(sent.contains(t), qPrintable(QString::number(t)));
    sim.Stop();
}

int main(int argc, char** argv)
{
    ZevPointPerPixel();
    const QString role = qEnvironmentVariable(kRole);
    if (!role.isEmpty()) {
        QApplication app(argc, argv);
        return Child(role);
    }
    QApplication app(argc, argv);
    TestE2eRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_e2e_recovery.moc"
