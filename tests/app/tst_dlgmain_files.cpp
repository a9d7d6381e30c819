// The main window with the real file manager: file viewing opens a stored
// test through the manager's keys, and the manual recovery picks one.
#include "DlgMainBench.h"
#include "ui_CDlgMain.h"

#include "CDlgExportFile.h"
#include "CModalAnswerer.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The manager's answer: enter the project, then open the pile file (each
// chooser takes the Open key queued after it).
CModalAnswerer::AnswerFn OpenThrough(const QString& project, const QString& pile)
{
    return [project, pile](QDialog* d) {
        auto* manager = qobject_cast<CDlgExportFile*>(d);
        QVERIFY(manager);
        for (const QString& text : {project, pile}) {
            QPushButton* key = nullptr;
            for (QPushButton* k : manager->m_pBtnFile) {
                if (k->text() == text && k->isEnabled())
                    key = k;
            }
            QVERIFY2(key, qPrintable(text));
            QTest::mousePress(key, Qt::LeftButton);
        }
    };
}

} // namespace

class TestDlgMainFiles : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.Open()); }
    void cleanup() { m_bench.Close(); }

    void viewing_opensFileThroughManager();
    void recovery_picksFileThroughManager();

private:
    // A stored test of four readings in project "P", pile "7".
    QString SaveTest(CZEVExp* exp)
    {
        exp->m_SetInit.m_strProject = QStringLiteral("P");
        exp->m_SetInit.m_strPile = QStringLiteral("7");
        exp->m_Data.m_vecData.clear();
        for (int k = 0; k < 4; ++k) {
            Data_Struct d;
            d.fKongZai = d.fHeZai = 100.f * float(k + 1);
            d.strTime = QStringLiteral("2024-05-06 10:%1:00").arg(k, 2, 10, QLatin1Char('0'));
            exp->m_Data.m_vecData << d;
        }
        const QString path = exp->GetFilePath(false, true);
        if (exp->SaveFile(false) != 0)
            return QString();
        exp->m_Data.ClearAll();
        return path;
    }

    CDlgMainBench m_bench;
};

void TestDlgMainFiles::viewing_opensFileThroughManager()
{
    m_bench.Build(CDlgMain::MODE_VIEWING);
    CDlgMain* w = m_bench.window.get();
    const QString path = SaveTest(w->ShownExp());
    QVERIFY(!path.isEmpty());
    CModalAnswerer answers;
    answers.Push(OpenThrough("P", "Pile7"));
    answers.PushKeys({"BtnOpen"});
    answers.PushKeys({"BtnOpen"});
    answers.SetDefault([](QDialog* d) { d->accept(); });
    QCOMPARE(w->OnBtnFile(), 1);
    QCOMPARE(answers.Seen().first().strClass, QString("CDlgExportFile"));
    QCOMPARE(w->m_strLastOpened, path);
    QCOMPARE(w->ShownExp()->m_Data.m_vecData.size(), 4);
    QCOMPARE(w->ui->lbInfo1->text(), QString("工程名称:P"));
    QVERIFY(!w->m_bQuit);
}

void TestDlgMainFiles::recovery_picksFileThroughManager()
{
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
    CDlgMain* w = m_bench.window.get();
    const QString path = SaveTest(w->ShownExp());
    QVERIFY(!path.isEmpty());
    CModalAnswerer answers;
    answers.Push(OpenThrough("P", "Pile7"));
    answers.PushKeys({"BtnOpen"});
    answers.PushKeys({"BtnOpen"});
    w->on_btnResuseExp_clicked();
    QCOMPARE(answers.Seen().size(), 3);
    QCOMPARE(answers.Unanswered(), 0);
    // Picked, not opened for viewing: the recovery read it.
    QVERIFY(w->m_strLastOpened.isEmpty());
    QCOMPARE(w->ShownExp()->m_Data.m_vecData.size(), 4);
    QVERIFY(w->ShownExp()->m_bRecover);
}

QTEST_MAIN(TestDlgMainFiles)
#include "tst_dlgmain_files.moc"
