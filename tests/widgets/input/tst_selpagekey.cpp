/*
 * Checks a paged list of entries: how many pages a list takes, what the keys of a page show, how a
 * choice or a refusal ends the dialog, and where it is placed. Entries makes lists whose text
 * gives the position, GB1 for the first, so a key's text tells which entry landed on it. Some
 * tests only construct the list and read its public members; others show it and touch its keys, or
 * run exec() with an answer queued beforehand in a CModalAnswerer.
 */
#include "CDlgSelPageKey.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Counts from 1, so entry GBn sits at index n - 1. A count of 0 gives an empty list.
QVector<QString> Entries(int count)
{
    QVector<QString> items;
    for (int i = 1; i <= count; ++i)
        items << QStringLiteral("GB%1").arg(i);
    return items;
}

QString PageLabel(QWidget* list)
{
    return list->findChild<QLabel*>(QStringLiteral("lbPageShow"))->text();
}

// Goes through the entry keys in m_pBtn only; the previous, next and quit keys are looked up by
// name and are not part of the count.
int EnabledKeys(const CDlgSelPageKey& list)
{
    int count = 0;
    for (QPushButton* key : list.m_pBtn)
        count += key->isEnabled() ? 1 : 0;
    return count;
}

} // namespace

class TestSelPageKey : public QObject
{
    Q_OBJECT

private slots:
    void pages_byEntryCount_data();
    void pages_byEntryCount();
    void nextAndPrevious_walkThePages();
    void lastPage_showsTheRemainderAndBlanks();
    void reverseOrder_showsTheLastFirst();
    void entry_isShownAndChosenTrimmed();
    void quit_rejectsWithNoChoice();
    void emptyList_offersNothing();
    void size_andPlacement();
    void answerer_pagesToTheEntry();
};

void TestSelPageKey::pages_byEntryCount_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    // QtTest stores a plain string literal in a row as a QString, which is why the literals below
    // fit this column.
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("nextEnabled");
    QTest::addColumn<int>("enabledKeys");
    // Pages are the entries divided by 14, rounded up: 28 / 14 is exactly 2, while 29 leaves one
    // over and needs a third. The rows sit on both sides of these edges. The enabled keys are
    // those of page 1, so they stop at 14.
    QTest::newRow("one") << 1 << 1 << "1/1" << false << 1;
    QTest::newRow("fourteen fill one page") << 14 << 1 << "1/1" << false << 14;
    QTest::newRow("fifteen need two") << 15 << 2 << "1/2" << true << 14;
    QTest::newRow("twenty-nine need three") << 29 << 3 << "1/3" << true << 14;
    QTest::newRow("twenty-eight need two") << 28 << 2 << "1/2" << true << 14;
}

void TestSelPageKey::pages_byEntryCount()
{
    QFETCH(int, entries);
    QFETCH(int, pages);
    QFETCH(QString, label);
    QFETCH(bool, nextEnabled);
    QFETCH(int, enabledKeys);
    CDlgSelPageKey list(Entries(entries), QPoint(), true);
    QCOMPARE(list.m_nPageSize, 14);
    QCOMPARE(list.m_nPageCount, pages);
    QCOMPARE(list.m_nCurPage, 1);
    QCOMPARE(PageLabel(&list), label);
    QVERIFY(!KeyOf(&list, "BtnPre")->isEnabled());
    QCOMPARE(KeyOf(&list, "BtnNext")->isEnabled(), nextEnabled);
    QCOMPARE(EnabledKeys(list), enabledKeys);
}

void TestSelPageKey::nextAndPrevious_walkThePages()
{
    CDlgSelPageKey list(Entries(29), QPoint(), true);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(Touch(&list, "BtnNext"));
    QCOMPARE(PageLabel(&list), QStringLiteral("2/3"));
    QVERIFY(KeyOf(&list, "BtnPre")->isEnabled());
    QVERIFY(KeyOf(&list, "BtnNext")->isEnabled());
    // Page 2 starts after the 14 entries of page 1, so its first key shows the 15th.
    QCOMPARE(list.m_pBtn[0]->text(), QStringLiteral("GB15"));
    QVERIFY(Touch(&list, "BtnNext"));
    QCOMPARE(PageLabel(&list), QStringLiteral("3/3"));
    // Two full pages take 28 of the 29 entries, which leaves one for page 3.
    QCOMPARE(EnabledKeys(list), 1);
    QCOMPARE(list.m_pBtn[0]->text(), QStringLiteral("GB29"));
    QVERIFY(!KeyOf(&list, "BtnNext")->isEnabled());
    // Touch still returns true on a disabled key, so its result does not tell whether the key
    // acted; the page number does.
    QVERIFY(Touch(&list, "BtnNext")); // disabled: stays
    QCOMPARE(list.m_nCurPage, 3);
    QVERIFY(Touch(&list, "BtnPre"));
    QVERIFY(Touch(&list, "BtnPre"));
    QCOMPARE(PageLabel(&list), QStringLiteral("1/3"));
    QVERIFY(!KeyOf(&list, "BtnPre")->isEnabled());
    // Back on page 1 the last key must be filled again, after page 3 had left it blank.
    QCOMPARE(list.m_pBtn[13]->text(), QStringLiteral("GB14"));
}

void TestSelPageKey::lastPage_showsTheRemainderAndBlanks()
{
    CDlgSelPageKey list(Entries(15), QPoint(), true);
    // Page numbers count from 1, so 2 is the last page here.
    list.ChangePage(2);
    QCOMPARE(PageLabel(&list), QStringLiteral("2/2"));
    QCOMPARE(list.m_pBtn[0]->text(), QStringLiteral("GB15"));
    QVERIFY(list.m_pBtn[0]->isEnabled());
    // Keys left over on a short page must be both blank and disabled, so no text of page 1 stays
    // behind and none can be chosen.
    for (int k = 1; k < 14; ++k) {
        QCOMPARE(list.m_pBtn[k]->text(), QString());
        QVERIFY(!list.m_pBtn[k]->isEnabled());
    }
    QVERIFY(!KeyOf(&list, "BtnNext")->isEnabled());
    QVERIFY(KeyOf(&list, "BtnPre")->isEnabled());
}

void TestSelPageKey::reverseOrder_showsTheLastFirst()
{
    // False as the last argument turns the order round; the other tests pass true and get the
    // order of the vector.
    CDlgSelPageKey list({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QPoint(), false);
    QCOMPARE(list.m_pBtn[0]->text(), QStringLiteral("C"));
    QCOMPARE(list.m_pBtn[1]->text(), QStringLiteral("B"));
    QCOMPARE(list.m_pBtn[2]->text(), QStringLiteral("A"));
}

void TestSelPageKey::entry_isShownAndChosenTrimmed()
{
    // The spaces around the first entry must be gone both on the key and in the choice, so a
    // caller comparing m_strSel with its own untrimmed text would find no match.
    CDlgSelPageKey list({QStringLiteral("  JGJ106-2014 "), QStringLiteral("GB50007-2011")}, QPoint(), true);
    QCOMPARE(list.m_pBtn[0]->text(), QStringLiteral("JGJ106-2014"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Key names count from 1: BtnSel1 is m_pBtn[0].
    QVERIFY(Touch(&list, "BtnSel1"));
    QCOMPARE(list.result(), int(QDialog::Accepted));
    QCOMPARE(list.m_strSel, QStringLiteral("JGJ106-2014"));
}

void TestSelPageKey::quit_rejectsWithNoChoice()
{
    CModalAnswerer answers;
    // Queued before exec(), which does not return until the dialog is answered.
    answers.PushReject();
    CDlgSelPageKey list(Entries(3), QPoint(), true);
    QCOMPARE(list.exec(), 0);
    QCOMPARE(list.m_strSel, QString());
}

void TestSelPageKey::emptyList_offersNothing()
{
    CDlgSelPageKey list(QVector<QString>(), QPoint(), true);
    // An empty list has 0 pages, not one blank page. Only quitting is left to the user.
    QCOMPARE(list.m_nPageCount, 0);
    QCOMPARE(EnabledKeys(list), 0);
    for (QPushButton* key : list.m_pBtn)
        QCOMPARE(key->text(), QString());
    QVERIFY(!KeyOf(&list, "BtnPre")->isEnabled());
    QVERIFY(!KeyOf(&list, "BtnNext")->isEnabled());
    QVERIFY(KeyOf(&list, "BtnQuit")->isEnabled());
}

void TestSelPageKey::size_andPlacement()
{
    const QRect screen = CPadPlacement::Screen();
    const int W = screen.width();
    const int H = screen.height();
    CDlgSelPageKey list(Entries(3), QPoint(W - 10, H - 10), true);
    // On an 800 x 480 screen the width is 1600 / 3 + 66 = 533 + 66 = 599, with integer division,
    // and the height is 240.
    QCOMPARE(list.size(), QSize(2 * W / 3 + 66, H / 2));
    // Asked for near the bottom right corner, the list is moved back on to the screen: flush with
    // the right edge and 15 pixels clear of the bottom. At 800 x 480 that is x = 201 and y = 480 -
    // 255 = 225.
    QCOMPARE(list.pos(), QPoint(W - list.width(), H - (H / 2 + 15)));
    CDlgSelPageKey free(Entries(3), QPoint(5, 7), true);
    // A point that leaves enough room is taken as it is.
    QCOMPARE(free.pos(), QPoint(5, 7));
}

void TestSelPageKey::answerer_pagesToTheEntry()
{
    CModalAnswerer answers;
    answers.PushPick(QStringLiteral("GB27"));
    CDlgSelPageKey list(Entries(29), QPoint(), true);
    QCOMPARE(list.exec(), 1);
    QCOMPARE(list.m_strSel, QStringLiteral("GB27"));
    // Page 2 holds entries 15 to 28, so GB27 is reached with one page turn.
    QCOMPARE(list.m_nCurPage, 2);
}

QTEST_MAIN(TestSelPageKey)
#include "tst_selpagekey.moc"
