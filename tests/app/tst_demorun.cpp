// The demo run headless: scripts/demo.sh on the built tree starts the
// simulated data box and control box on a pty and the program with its
// scripted walk; the walk's pictures and test file must be there, and the
// program's own reader must accept the test file.
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

class tst_DemoRun : public QObject
{
    Q_OBJECT

private slots:
    void headless_walkWritesPicturesAndReadableTestFile();
};

void tst_DemoRun::headless_walkWritesPicturesAndReadableTestFile()
{
    const QString demo = QStringLiteral(ZEV_BUILD_DIR "/test-artifacts/demo-run");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("ZEV_DEMO_DIR"), demo);
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"),
              {QStringLiteral(ZEV_SOURCE_DIR "/scripts/demo.sh"), QStringLiteral(ZEV_BUILD_DIR)});
    QVERIFY(run.waitForFinished(200000));
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());

    const QDir walk(demo + QStringLiteral("/walk"));
    QFile report(walk.filePath(QStringLiteral("walk.txt")));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.contains(QStringLiteral("\nwalk done\n")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("FAILED")), qPrintable(text));
    // The test was set up and started by the wizard after the detection.
    QVERIFY2(text.contains(QStringLiteral("\n  started by the wizard\n")), qPrintable(text));

    const QStringList pictures{
        QStringLiteral("01-start-screen.png"), QStringLiteral("02-system-settings.png"),
        QStringLiteral("03-calibration.png"),  QStringLiteral("04-file-viewing.png"),
        QStringLiteral("05-acquisition.png"),  QStringLiteral("06-start-screen-en.png")};
    for (const QString& name : pictures) {
        const QImage image(walk.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        QVERIFY(image.width() >= 640 && image.height() >= 400);
        // Something was drawn: more than one colour on the picture.
        const QRgb first = image.pixel(0, 0);
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; y += 7)
            for (int x = 0; x < image.width() && !varied; x += 7)
                varied = image.pixel(x, y) != first;
        QVERIFY2(varied, qPrintable(name));
    }

    // The program's reader, on a copy in a folder of its own.
    TestRoot root;
    const QString file = walk.filePath(QStringLiteral("PileD1.org"));
    QVERIFY2(QFile::exists(file), qPrintable(walk.entryList().join(' ')));
    CZEVExp back(0);
    QCOMPARE(back.OpenFile(file, true), 0);
    QCOMPARE(back.m_SetInit.m_strPile, QStringLiteral("D1"));
    QCOMPARE(back.m_SetInit.m_strProject, QStringLiteral("DEMO"));
    QVERIFY(back.m_Data.m_vecData.size() >= 1);
}

QTEST_MAIN(tst_DemoRun)
#include "tst_demorun.moc"
