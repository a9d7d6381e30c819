// Pictures of the field-network dialogs as the instrument shows them, for a
// person to look at; each check makes sure the Chinese texts are drawn in the
// installed Chinese font and not as empty boxes.
#include "CDlgConnect.h"
#include "CDlgID.h"
#include "CDlgSetID.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

// Brings each dialog into a chosen state and hands it to Shoot, which checks the font of a named
// child, shows the dialog and saves its picture. initTestCase prepares what the dialogs rely on:
// the test root, the program font and one experiment with address 3. cleanupTestCase undoes this,
// including the saved gSoftwareType. The pictures themselves are judged by a person.
class TestLinkScreenshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void connect();
    void connectAsQuestion();
    void searchResult();
    void setID();

private:
    void Shoot(QWidget* dialog, const char* label, const QString& name);

    TestRoot* m_root = nullptr;
    int m_nSoftwareType = 0;
};

void TestLinkScreenshots::initTestCase()
{
    m_root = new TestRoot;
    QVERIFY(m_root->IsValid());
    gCtrlInfo.SetFont();
    m_nSoftwareType = gSoftwareType;
    gSoftwareType = 1;
    gCtrlInfo.m_nCurExp = 0;
    pZEVExp[0] = new CZEVExp(0);
    pZEVExp[0]->m_byAddr = 3;
}

void TestLinkScreenshots::cleanupTestCase()
{
    delete pZEVExp[0];
    pZEVExp[0] = nullptr;
    gSoftwareType = m_nSoftwareType;
    gCtrlInfo.m_vecNodeID.clear();
    delete m_root;
}

// label is the object name of a child widget, and the font is checked on that child rather than on
// the dialog. A failed check returns from this helper alone, so callers do nothing after it that
// relies on success.
void TestLinkScreenshots::Shoot(QWidget* dialog, const char* label, const QString& name)
{
    QWidget* text = dialog->findChild<QWidget*>(QLatin1String(label));
    QVERIFY(text);
    QCOMPARE(QFontInfo(text->font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    QVERIFY(QFontMetrics(text->font()).inFont(QChar(0x8282))); // 节
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(20);
    QVERIFY(dialog->grab().save(TestArtifactPath(name), "PNG"));
    const QFileInfo file(TestArtifactPath(name));
    QVERIFY(file.size() > 1000);
}

void TestLinkScreenshots::connect()
{
    CDlgConnect dlg;
    Shoot(&dlg, "lbID", QStringLiteral("CDlgConnect.png"));
}

void TestLinkScreenshots::connectAsQuestion()
{
    CDlgConnect dlg;
    dlg.SetBtnText(QStringLiteral("开始新试验"), QStringLiteral("取消"), QString(), QString());
    Shoot(&dlg, "BtnNoLine", QStringLiteral("CDlgConnect_question.png"));
}

void TestLinkScreenshots::searchResult()
{
    CDlgID dlg;
    // The found addresses have to be in place before OnFinish, after which the child rBtn3 must
    // exist.
    gCtrlInfo.m_vecNodeID = {3, 7};
    dlg.OnFinish();
    Shoot(&dlg, "rBtn3", QStringLiteral("CDlgID.png"));
}

void TestLinkScreenshots::setID()
{
    CDlgSetID dlg;
    dlg.SetProcess(true);
    dlg.UpdateTime();
    dlg.UpdateTime();
    Shoot(&dlg, "label_5", QStringLiteral("CDlgSetID.png"));
    dlg.SetProcess(false);
    // Its worker ends with the dialog.
}

// Widgets need a full application object, so the guiless main will not do here.
QTEST_MAIN(TestLinkScreenshots)
#include "tst_link_screenshots.moc"
