/*
 * Checks which path CDoc gives for a typed name and whether its save and open calls work on such
 * paths. Each test function or row starts with a fresh TestRoot and CDoc. In paths(), the row's
 * "which" picks the method and its "kind" the extension, and an empty expected path means the
 * input must be refused. The last test saves three sorts of file and reads them back through one
 * document.
 */
#include "BiaoDing_Struct.h"
#include "CDoc.h"
#include "TestRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <memory>

// The document's own members: file names from the keypad or a file list become
// files in the folders beside the executable, and nowhere else.
class TestSensorFilePaths : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void paths_data();
    void paths();
    void members_writeAndReadThroughDocument();

private:
    std::unique_ptr<TestRoot> m_root;
    std::unique_ptr<CDoc> m_doc;
};

void TestSensorFilePaths::init()
{
    // The root goes first so that it is in place while the document is constructed; cleanup()
    // takes them down in reverse.
    m_root.reset(new TestRoot);
    m_doc.reset(new CDoc);
}

void TestSensorFilePaths::cleanup()
{
    m_doc.reset();
    m_root.reset();
}

void TestSensorFilePaths::paths_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // relative to the program folder, empty when refused

    QTest::newRow("sensor") << "sen"
                            << "GA-01" << 0 << "SensorPara/GA-01.sen";
    QTest::newRow("sensor chinese") << "sen" << QStringLiteral("位移1") << 0
                                    << QStringLiteral("SensorPara/位移1.sen");
    QTest::newRow("jack") << "qian"
                          << "J1" << 0 << "QianPara/J1.qian";
    QTest::newRow("force sensor") << "qian"
                                  << "F1" << 3 << "QianPara/F1.lisen";
    // For "qian", kind 0 gives .qian and kind 3 gives .lisen, while kind 1 must yield an empty
    // path.
    QTest::newRow("conversion kind 1 refused") << "qian"
                                               << "F1" << 1 << "";
    QTest::newRow("calibration grid") << "bd"
                                      << "c" << 0 << "BiaoDingPara/c.rs";
    QTest::newRow("calibration frequency") << "bd"
                                           << "c" << 1 << "BiaoDingPara/c.tp";
    QTest::newRow("calibration pressure") << "bd"
                                          << "c" << 2 << "BiaoDingPara/c.yali";
    QTest::newRow("calibration force") << "bd"
                                       << "c" << 3 << "BiaoDingPara/c.yl";
    QTest::newRow("calibration kind 4 refused") << "bd"
                                                << "c" << 4 << "";
    QTest::newRow("slash refused") << "sen"
                                   << "../Software" << 0 << "";
    QTest::newRow("backslash refused") << "bd"
                                       << "a\\b" << 0 << "";
    QTest::newRow("dot-dot refused") << "qian"
                                     << ".." << 0 << "";
    QTest::newRow("empty refused") << "sen"
                                   << "" << 0 << "";
    // Built from pieces because a plain literal would end at its NUL; this name has three
    // characters.
    QTest::newRow("NUL refused") << "sen" << QString("a") + QChar(0) + "b" << 0 << "";
}

void TestSensorFilePaths::paths()
{
    QFETCH(QString, which);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    // Sensor files have one extension, so "kind" is ignored for "sen" rows.
    const QString got = which == "sen"    ? m_doc->GetSensorFilePath(name)
                        : which == "qian" ? m_doc->GetQianFilePath(name, kind)
                                          : m_doc->GetBiaoDingFilePath(name, kind);
    if (expected.isEmpty()) {
        QVERIFY2(got.isEmpty(), qPrintable(got));
        return;
    }
    QCOMPARE(got, m_root->AppDir() + "/" + expected);
    // The test makes no folder itself, yet the folder must already exist for a save to succeed.
    QVERIFY(QFileInfo(got).dir().exists());
}

void TestSensorFilePaths::members_writeAndReadThroughDocument()
{
    const QString sen = m_doc->GetSensorFilePath("S");
    QCOMPARE(m_doc->SaveSensorFile("T", sen, {0, 2.5f}, {1000, 1200}, true), 1);
    QVector<float> w, f;
    float step = 0;
    int dir = 0;
    QCOMPARE(m_doc->OpenSensorFile(sen, w, f, step, dir), 1);
    QCOMPARE(f, QVector<float>({1000, 1200}));

    const QString qian = m_doc->GetQianFilePath("J", 0);
    // The fourth number, 4, is the one read back into the int n, between the floats.
    QCOMPARE(m_doc->SaveQianFile(qian, 1, 2, 3, 4, 5, 6, 0), 1);
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    int n = 0;
    QVERIFY(m_doc->OpenQianFile(qian, a, b, c, n, d, e));
    QCOMPARE(n, 4);

    QVector<BiaoDing_Struct> pts(3);
    for (int k = 0; k < 3; ++k) {
        pts[k].fValue1 = k;
        pts[k].fValue2 = k + 0.5f;
    }
    const QString rs = m_doc->GetBiaoDingFilePath("B", 0);
    QCOMPARE(m_doc->SaveBiaoDingFile(0, "T", rs, 3, 2, pts, 2.5f), 1);
    QVector<BiaoDing_Struct> back;
    QVERIFY(m_doc->OpenBiaoDingFile(0, rs, back));
    QCOMPARE(back.size(), 3);
    QCOMPARE(back[2].fValue2, 2.5f);
    // The test sets no numbers on the points; the one at index 2 must read back as number 3.
    QCOMPARE(back[2].nNo, 3);
}

QTEST_GUILESS_MAIN(TestSensorFilePaths)
#include "tst_sensorfiles_paths.moc"
