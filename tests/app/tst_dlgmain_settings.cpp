/*
 * The tests press the settings button of a real window, edit the CDlgSet it opens and then compare
 * the test's records, its log and, in one case, the files on disk. Build prepares slot 0 and
 * empties its log; a test then sets the state word or the fields its case needs, and RunSet does
 * the press. RunSet queues its answer before the press, because the dialog is opened and closed
 * inside on_btnSet_clicked. What the window did is read back from pZEVExp[0], whose log
 * SettingRows filters down to the rows about changed settings.
 */
#include "DlgMainBench.h"

#include "CDlgSet.h"
#include "CModalAnswerer.h"

#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <functional>

// The settings button on the real window: the set-up dialog is answered by
// editing its record copies and accepting, so the change log, the copy back
// and what is saved are what the window does with them.
class TestDlgMainSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_bench.Open()); }
    void cleanup() { m_bench.Close(); }

    void changeLog_data();
    void changeLog();
    void channelRows_inOrder();
    void cancel_keepsSettings_pileless_losesMasking();
    void viewed_changesButSavesNothing();
    void accepted_keepsBasesMovedWhileOpen();

private:
    using Edit = std::function<void(CDlgSet&)>;
    CZEVExp* Build();
    // Runs the settings button with the dialog edited by edit and accepted (or cancelled).
    void RunSet(const Edit& edit, bool accept = true);
    QList<Log_Struct> SettingRows(CZEVExp* exp) const;

    CDlgMainBench m_bench;
};

// Lets the edits travel through the data table as a QVariant. The type is spelled out because Edit
// is a private alias of the class; both name the same type, so addColumn and QFETCH can use the
// alias.
Q_DECLARE_METATYPE(std::function<void(CDlgSet&)>)

CZEVExp* TestDlgMainSettings::Build()
{
    // Needs the bench opened by init(). The returned record belongs to the slot, so edits through
    // it are seen by the window.
    m_bench.Build(CDlgMain::MODE_ACQUISITION);
    CZEVExp* exp = pZEVExp[0];
    exp->m_SetInit.m_strPile = QStringLiteral("P1");
    exp->m_SetData.m_bZiDingJia = false;
    exp->m_SetData.m_fFirstLoad = 100;
    exp->m_SetData.m_fYaPing = 0.5f;
    exp->m_SetData.m_nQuick = 0;
    // The dialog's init loads the standard's plan into its copies: start
    // from records it leaves as they are, so only the edits differ.
    CDlgSet norm(0, 0);
    norm.m_SetBasic = exp->m_SetBasic;
    norm.m_SetInit = exp->m_SetInit;
    norm.m_SetData = exp->m_SetData;
    norm.m_SetSensor = exp->m_SetSensor;
    norm.m_SetBeep = exp->m_SetBeep;
    norm.m_ExpPara = exp->m_ExpPara;
    norm.init();
    exp->m_SetData = norm.m_SetData;
    exp->m_SetSensor = norm.m_SetSensor;
    exp->m_ExpPara = norm.m_ExpPara;
    exp->m_SetInit = norm.m_SetInit;
    // Set a second time because the records just copied back carry whatever init() put into these
    // fields. The cases count on exactly these values: a first load of 100 edited to 150 is a
    // change, and one of 100.0005 is nearly none.
    exp->m_SetData.m_bZiDingJia = false;
    exp->m_SetData.m_fFirstLoad = 100;
    exp->m_SetData.m_fYaPing = 0.5f;
    exp->m_SetData.m_nQuick = 0;
    // With an empty log the press of the button is the first entry, which changeLog relies on.
    exp->m_Data.m_vecLog.clear();
    return exp;
}

// Both the edit and the closing happen inside the answer, while the window waits in the click. The
// references captured by the answer therefore stay valid until it has run.
void TestDlgMainSettings::RunSet(const Edit& edit, bool accept)
{
    CModalAnswerer answers;
    answers.Push([&](QDialog* d) {
        auto* dlg = qobject_cast<CDlgSet*>(d);
        QVERIFY(dlg);
        edit(*dlg);
        if (accept)
            dlg->accept();
        else
            dlg->reject();
    });
    // The sync wait after a change closes by itself; anything else is refused.
    answers.SetDefault([](QDialog* d) { d->accept(); });
    m_bench.window->on_btnSet_clicked();
    // Without this check a case that expects no rows could pass although no dialog had opened.
    QVERIFY(answers.Seen().size() >= 1);
}

// Keeps the log's order. The entry for the press itself has type 5 and is left out.
QList<Log_Struct> TestDlgMainSettings::SettingRows(CZEVExp* exp) const
{
    QList<Log_Struct> rows;
    for (const Log_Struct& l : exp->m_Data.m_vecLog)
        if (l.nType == 1)
            rows << l;
    return rows;
}

// The same first load edit, 100 to 150, is tried in four situations: words 257 and 261 without
// readings give no row, while 261 with two readings and 259 without any give one. An empty news
// list means the new values are not compared.
void TestDlgMainSettings::changeLog_data()
{
    QTest::addColumn<int>("testWord");
    QTest::addColumn<int>("readings");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<float>>("news");

    const Edit firstLoad = [](CDlgSet& d) { d.m_SetData.m_fFirstLoad = 150; };
    QTest::newRow("first load, not started") << 257 << 0 << firstLoad << QStringList() << QList<float>();
    QTest::newRow("first load, started without readings")
        << 261 << 0 << firstLoad << QStringList() << QList<float>();
    QTest::newRow("first load, started with readings")
        << 261 << 2 << firstLoad << QStringList{"首级荷载."} << QList<float>{150};
    QTest::newRow("first load, recovered")
        << 259 << 0 << firstLoad << QStringList{"首级荷载."} << QList<float>{150};
    QTest::newRow("float within tolerance")
        << 260 << 0 << Edit([](CDlgSet& d) { d.m_SetData.m_fFirstLoad = 100.0005f; }) << QStringList()
        << QList<float>();
    // Near 0.5 neighbouring floats lie about 6e-8 apart, so adding 2e-7 gives a different number.
    // It must be logged, while the much larger step of 0.0005 on the first load above must not.
    QTest::newRow("masking value beyond its fine tolerance")
        << 260 << 0 << Edit([](CDlgSet& d) { d.m_SetData.m_fYaPing = 0.5f + 2e-7f; })
        << QStringList{"压力屏蔽值."} << QList<float>{0.5f + 2e-7f};
    // Entries left at -1 give no row, and neither does the switch itself: only the loads 100 and
    // 200 are expected, numbered from one.
    QTest::newRow("custom loading on, before the start") << 257 << 0 << Edit([](CDlgSet& d) {
        d.m_SetData.m_bZiDingJia = true;
        for (float& f : d.m_SetData.m_fZiDingJia)
            f = -1;
        d.m_SetData.m_fZiDingJia[0] = 100;
        d.m_SetData.m_fZiDingJia[1] = 200;
    }) << QStringList{"自定义加载1.", "自定义加载2."} << QList<float>{100, 200};
    QTest::newRow("quick loading, always") << 257 << 0 << Edit([](CDlgSet& d) { d.m_SetData.m_nQuick = 1; })
                                           << QStringList{"快速加载开放."} << QList<float>{1};
    // The row texts count from one: index 1 is reported as 2 and index 8 as 9.
    QTest::newRow("record times one row each") << 260 << 0 << Edit([](CDlgSet& d) {
        d.m_SetData.m_nJiaZaiTime[1] += 5;
        d.m_SetData.m_nXieZaiTime[8] += 1;
    }) << QStringList{"加载定时2.", "卸载定时9."}
                                               << QList<float>();
}

void TestDlgMainSettings::changeLog()
{
    QFETCH(int, testWord);
    QFETCH(int, readings);
    QFETCH(Edit, edit);
    QFETCH(QStringList, rows);
    QFETCH(QList<float>, news);
    CZEVExp* exp = Build();
    // Set after Build, so that the state and the readings added below are what the window finds
    // when the button is pressed.
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, testWord, false);
    for (int k = 0; k < readings; ++k)
        exp->m_Data.m_vecData << Data_Struct();
    const float oldFirst = exp->m_SetData.m_fFirstLoad;
    RunSet(edit);
    const QList<Log_Struct> got = SettingRows(exp);
    QStringList texts;
    for (const Log_Struct& l : got)
        texts << l.strText;
    // Compared before got is indexed: equal lists guarantee a row for every entry of news, which
    // is never longer than rows.
    QVERIFY2(texts == rows, qPrintable(texts.join(QLatin1Char('|'))));
    for (int k = 0; k < news.size(); ++k)
        QCOMPARE(got[k].fNew, news[k]);
    if (rows == QStringList{"首级荷载."})
        QCOMPARE(got[0].fOld, oldFirst);
    // Logged or not, the records are copied back.
    CDlgSet probe(0, 0);
    // The edit is applied again to a copy of the returned settings. The edits assign the first
    // load and the quick flag instead of adding to them, so a value that came back stays the same:
    // 150 remains 150. Had the copy back been left out, 100 would meet 150 here. The times edited
    // by addition are not compared.
    probe.m_SetData = exp->m_SetData;
    edit(probe);
    QCOMPARE(exp->m_SetData.m_fFirstLoad, probe.m_SetData.m_fFirstLoad);
    QCOMPARE(exp->m_SetData.m_nQuick, probe.m_SetData.m_nQuick);
    QCOMPARE(exp->m_Data.m_vecLog.first().strText, QStringLiteral("设置"));
    QCOMPARE(exp->m_Data.m_vecLog.first().nType, 5);
}

// The edits are made in another order than the expected rows, which shows that the order comes
// from the window: direction, then stability use, then offset, then the standard. Index 0 is
// reported as sensor 1 and offset index 1 as 2.
void TestDlgMainSettings::channelRows_inOrder()
{
    CZEVExp* exp = Build();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 260, false);
    RunSet([](CDlgSet& d) {
        d.m_SetSensor.m_fOffset[1] += 0.5f;
        d.m_SetSensor.m_bUsed[0] = !d.m_SetSensor.m_bUsed[0];
        d.m_SetSensor.m_bFangXiang[0] = !d.m_SetSensor.m_bFangXiang[0];
        d.m_SetData.m_nGuiFan = d.m_SetData.m_nGuiFan == 0 ? 1 : 0;
    });
    QStringList texts;
    for (const Log_Struct& l : SettingRows(exp))
        texts << l.strText;
    QVERIFY2(texts == (QStringList{"传感器1方向.", "传感器1判稳状态.", "位移值修订2.", "试验规范."}),
             qPrintable(texts.join(QLatin1Char('|'))));
}

// A pile name of blanks counts as none. Cancelling keeps the first load at 100 instead of 999, yet
// m_nYaPing still drops from 1 to 0.
void TestDlgMainSettings::cancel_keepsSettings_pileless_losesMasking()
{
    CZEVExp* exp = Build();
    exp->m_SetInit.m_strPile = QStringLiteral("  ");
    exp->m_SetData.m_nYaPing = 1;
    gbDebug = true;
    RunSet([](CDlgSet& d) { d.m_SetData.m_fFirstLoad = 999; }, false);
    QCOMPARE(exp->m_SetData.m_fFirstLoad, 100.f);
    QCOMPARE(exp->m_SetData.m_nYaPing, 0);
    // The press is still the last entry, so the cancelled dialog added no setting row after it.
    QCOMPARE(exp->m_Data.m_vecLog.last().strText, QStringLiteral("设置"));
    QVERIFY(gCtrlInfo.m_bPrint);
    gbDebug = false;
}

// With state word 263 the edit reaches the record in memory, but the files below the program's
// folder must keep their bytes. The snapshot is taken after Build, so files written while the
// window opened do not count as changes.
void TestDlgMainSettings::viewed_changesButSavesNothing()
{
    CZEVExp* exp = Build();
    exp->m_ThreadStates.SetState(CThreadStates::KIND_EXP, 263, false);
    QStringList before;
    QDirIterator it(gCtrlInfo.GetExePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        before << it.next();
    QMap<QString, QByteArray> contents;
    for (const QString& p : before) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            contents[p] = f.readAll();
    }
    RunSet([](CDlgSet& d) { d.m_SetData.m_fFirstLoad = 150; });
    QCOMPARE(exp->m_SetData.m_fFirstLoad, 150.f);
    QStringList after;
    QDirIterator again(gCtrlInfo.GetExePath(), QDir::Files, QDirIterator::Subdirectories);
    while (again.hasNext())
        after << again.next();
    // The window's own debug log may grow; no settings file is written.
    for (const QString& p : after) {
        if (p.contains(QStringLiteral("Debug"), Qt::CaseInsensitive) || p.endsWith(QStringLiteral(".txt")))
            continue;
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A file missing from the snapshot is new and fails as well as one whose bytes differ.
        QVERIFY2(contents.contains(p) && contents[p] == f.readAll(), qPrintable(p));
    }
}

// The dialog holds the values from its opening: 10, 10 and true. Copying its whole record back
// would undo the 12.5, 3.5 and false set meanwhile, so those fields must keep the live values
// while m_bProtect comes from the dialog.
void TestDlgMainSettings::accepted_keepsBasesMovedWhileOpen()
{
    CZEVExp* exp = Build();
    exp->m_ExpPara.m_fBase[0] = 10;
    exp->m_ExpPara.m_fRef[0] = 10;
    exp->m_ExpPara.m_bSwitch[1] = true;
    const bool protect = exp->m_ExpPara.m_bProtect;
    RunSet([exp](CDlgSet& d) {
        // While the dialog is open, gauge resetting moves the bases and the
        // bus layer drops a lost channel.
        exp->m_ExpPara.m_fBase[0] = 12.5f;
        exp->m_ExpPara.m_fRef[0] = 3.5f;
        exp->m_ExpPara.m_bSwitch[1] = false;
        d.m_ExpPara.m_bProtect = !d.m_ExpPara.m_bProtect;
    });
    QCOMPARE(exp->m_ExpPara.m_fBase[0], 12.5f);
    QCOMPARE(exp->m_ExpPara.m_fRef[0], 3.5f);
    QVERIFY(!exp->m_ExpPara.m_bSwitch[1]);
    // The dialog's own change of the same record is taken.
    QCOMPARE(exp->m_ExpPara.m_bProtect, !protect);
}

QTEST_MAIN(TestDlgMainSettings)
#include "tst_dlgmain_settings.moc"
