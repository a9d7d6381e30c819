// The map of the program's keys that a walk from outside reads.
#include "CWidgetMap.h"

#include "CClock.h"
#include "CTouchCatcher.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <QVBoxLayout>

// Checks the text that CWidgetMap::Describe gives for windows on screen, one tab-separated line
// per field or key. Each test shows a small window, waits until it is exposed and then looks for
// its line by object name. The field test runs once per echo mode, while the key test drives a
// manual clock to follow the guard time that ends a key's line.
class TestWidgetMap : public QObject
{
    Q_OBJECT

private slots:
    void fields_showWhatTheScreenShows_neverATypedPassword_data();
    void fields_showWhatTheScreenShows_neverATypedPassword();
    void keys_showWhatIsLeftOfTheirTouchGuard();
};

void TestWidgetMap::fields_showWhatTheScreenShows_neverATypedPassword_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<bool>("clear");
    QTest::newRow("plain") << int(QLineEdit::Normal) << true;
    QTest::newRow("password") << int(QLineEdit::Password) << false;
    QTest::newRow("no echo") << int(QLineEdit::NoEcho) << false;
    // This mode shows characters only while the user edits; text put in by setText is masked, so
    // the map must hide it too.
    QTest::newRow("password while typed") << int(QLineEdit::PasswordEchoOnEdit) << false;
}

void TestWidgetMap::fields_showWhatTheScreenShows_neverATypedPassword()
{
    QFETCH(int, echo);
    QFETCH(bool, clear);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("EditValue"));
    edit->setEchoMode(QLineEdit::EchoMode(echo));
    edit->setText(QStringLiteral("s3cr3t"));
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString map = CWidgetMap::Describe(1);
    // The line must be there in every echo mode, or a missing field would pass for a hidden
    // password.
    QVERIFY2(map.contains(QStringLiteral("edit\tQWidget\tEditValue\t")), qPrintable(map));
    QCOMPARE(map.contains(QStringLiteral("s3cr3t")), clear);
}

namespace {

// The map's line of a key, empty when it has none.
QString KeyLine(const QString& name)
{
    // The tab after the name keeps "btnK" from matching a key named "btnK2".
    for (const QString& line : CWidgetMap::Describe(1).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("key\tQWidget\t") + name + QLatin1Char('\t')))
            return line;
    return QString();
}

} // namespace

void TestWidgetMap::keys_showWhatIsLeftOfTheirTouchGuard()
{
    // A walk from outside waits for a key that has just come up or changed
    // as the program's touch guard does.
    CManualClock clock;
    // Set before the window shows, so the guard's start and its remaining time come from the same
    // clock.
    CClock::Set(&clock);
    if (!CTouchCatcher::Installed())
        CTouchCatcher::Install();
    QWidget window;
    auto* key = new QPushButton(QStringLiteral("k"), &window);
    key->setObjectName(QStringLiteral("btnK"));
    (new QVBoxLayout(&window))->addWidget(key);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    clock.Advance(100);
    QString line = KeyLine(QStringLiteral("btnK"));
    QVERIFY2(line.endsWith(QStringLiteral("\tk\t%1").arg(CTouchCatcher::kGuardMs - 100)), qPrintable(line));
    // Now 100 ms past the guard's end: the map gives 0, not -100.
    clock.Advance(CTouchCatcher::kGuardMs);
    line = KeyLine(QStringLiteral("btnK"));
    QVERIFY2(line.endsWith(QStringLiteral("\tk\t0")), qPrintable(line));
    key->setText(QStringLiteral("k2"));
    // setText only schedules a paint; repaint does it at once, and with the clock unmoved the full
    // guard time is back.
    key->repaint();
    line = KeyLine(QStringLiteral("btnK"));
    QVERIFY2(line.endsWith(QStringLiteral("\tk2\t%1").arg(CTouchCatcher::kGuardMs)), qPrintable(line));
    CClock::Set(nullptr);
}

QTEST_MAIN(TestWidgetMap)
#include "tst_widgetmap.moc"
