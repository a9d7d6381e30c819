// The map of the program's keys that a walk from outside reads.
#include "CWidgetMap.h"

#include <QLineEdit>
#include <QtTest>
#include <QVBoxLayout>

class TestWidgetMap : public QObject
{
    Q_OBJECT

private slots:
    void fields_showWhatTheScreenShows_neverATypedPassword_data();
    void fields_showWhatTheScreenShows_neverATypedPassword();
};

void TestWidgetMap::fields_showWhatTheScreenShows_neverATypedPassword_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<bool>("clear");
    QTest::newRow("plain") << int(QLineEdit::Normal) << true;
    QTest::newRow("password") << int(QLineEdit::Password) << false;
    QTest::newRow("no echo") << int(QLineEdit::NoEcho) << false;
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
    QVERIFY2(map.contains(QStringLiteral("edit\tQWidget\tEditValue\t")), qPrintable(map));
    QCOMPARE(map.contains(QStringLiteral("s3cr3t")), clear);
}

QTEST_MAIN(TestWidgetMap)
#include "tst_widgetmap.moc"
