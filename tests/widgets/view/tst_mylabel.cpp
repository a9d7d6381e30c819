/*
 * Renders CMyLabel offscreen and checks single pixels or counts coloured ones, so layout and text
 * colour are tested without a reference image. Qt Test calls init() and cleanup() around each test
 * slot, giving every test a new TestRoot and a new entry in slot 0 of the global pZEVExp. Tests
 * set the text colour through that entry, then build, size and grab a label.
 */
#include "CMyLabel.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QImage>
#include <QtTest>

namespace {
// Pixels that are clearly coloured (the gradient and the outline are grey).
int Coloured(const QImage& img, const QRect& area)
{
    // Both edges count, since QRect::right() and bottom() are the last pixels inside. Grey has
    // equal channels, and the margin of 40 ignores slight tints: (255, 200, 200) differs by 55 and
    // counts, (255, 220, 220) does not.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - c.green()) > 40 || qAbs(c.red() - c.blue()) > 40)
                ++n;
        }
    }
    return n;
}

QImage Paint(CMyLabel& label, const QString& png = QString())
{
    // RGB32 makes every pixel opaque; QColor's comparison includes alpha, so the exact black
    // checks depend on it.
    const QImage img = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!png.isEmpty())
        img.save(TestArtifactPath(png));
    return img;
}
} // namespace

class TestMyLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fortyHigh_boxTenToNineteen_stemFromTwenty();
    void active_usesLoadingRowTextColour();
    void inactive_isGreyWhateverTheColour();
    void noShownTest_paintsWithDefaultColour();

private:
    TestRoot* m_root = nullptr;
};

void TestMyLabel::init()
{
    m_root = new TestRoot;
    pZEVExp[0] = new CZEVExp(0);
    gCtrlInfo.m_nCurExp = 0;
}

void TestMyLabel::cleanup()
{
    // Deleted in reverse order of creation. A test may already have deleted the entry, provided it
    // left the pointer null.
    delete pZEVExp[0];
    pZEVExp[0] = nullptr;
    delete m_root;
    m_root = nullptr;
}

void TestMyLabel::fortyHigh_boxTenToNineteen_stemFromTwenty()
{
    CMyLabel label;
    label.resize(60, 40);
    QVERIFY(label.m_bActive);
    const QImage img = Paint(label, QStringLiteral("mylabel_40.png"));
    const QColor black(0, 0, 0);
    // Box outline: (1, 10) to (58, 19).
    QCOMPARE(img.pixelColor(1, 15), black);
    QCOMPARE(img.pixelColor(58, 15), black);
    QCOMPARE(img.pixelColor(30, 10), black);
    QCOMPARE(img.pixelColor(30, 19), black);
    QVERIFY(img.pixelColor(30, 9) != black);
    QVERIFY(img.pixelColor(59, 15) != black);
    // Stem: columns 28 and 29 from y = 20 to the bottom edge.
    QCOMPARE(img.pixelColor(28, 20), black);
    QCOMPARE(img.pixelColor(29, 39), black);
    QVERIFY(img.pixelColor(27, 30) != black);
    QVERIFY(img.pixelColor(30, 30) != black);
    QVERIFY(img.pixelColor(10, 30) != black);
}

void TestMyLabel::active_usesLoadingRowTextColour()
{
    pZEVExp[0]->m_SetDisplay.m_clrJiaText = QColor(255, 0, 0);
    CMyLabel label;
    label.setText(QStringLiteral("WWWW"));
    label.resize(120, 60);
    const QImage img = Paint(label, QStringLiteral("mylabel_active_red.png"));
    // Strictly inside the outline, taking the margins of the 60 x 40 case: that puts the outline
    // at (1, 10) to (118, 39).
    const QRect box(QPoint(2, 11), QPoint(117, 38));
    QVERIFY(Coloured(img, box) > 0);
    int red = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Stricter than Coloured(): red must lead both other channels, so blue or green text
            // would fail here.
            if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                ++red;
        }
    }
    QVERIFY(red > 0);
}

void TestMyLabel::inactive_isGreyWhateverTheColour()
{
    pZEVExp[0]->m_SetDisplay.m_clrJiaText = QColor(255, 0, 0);
    CMyLabel label;
    label.setText(QStringLiteral("WWWW"));
    label.resize(120, 60);
    label.m_bActive = false;
    const QImage img = Paint(label, QStringLiteral("mylabel_inactive.png"));
    QCOMPARE(Coloured(img, QRect(QPoint(0, 0), QPoint(119, 59))), 0);
}

void TestMyLabel::noShownTest_paintsWithDefaultColour()
{
    delete pZEVExp[0];
    // Must be null before cleanup() runs, or the entry would be deleted twice.
    pZEVExp[0] = nullptr;
    CMyLabel label;
    label.setText(QStringLiteral("WWWW"));
    label.resize(120, 60);
    const QImage img = Paint(label);
    int blue = 0;
    for (int y = 11; y <= 38; ++y) {
        for (int x = 2; x <= 117; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.blue() > c.red() + 40)
                ++blue;
        }
    }
    QVERIFY(blue > 0);
}

QTEST_MAIN(TestMyLabel)
#include "tst_mylabel.moc"
