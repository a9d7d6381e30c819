/*
 * Tests a table view that keeps its first two rows and columns in place with three overlay views:
 * head, column and corner. The first test uses the widget without a model, the second checks which
 * rows and columns each overlay hides and how its size follows the main view, and the third reads
 * and writes texts and colours through a standard item model. Each model is declared before its
 * view, so it outlives the view.
 */
#include "FreezeTableWidget.h"

#include "TestRoot.h"

#include <QDialog>
#include <QStandardItemModel>
#include <QtTest>

class TestFreezeTable : public QObject
{
    Q_OBJECT

private slots:
    void widgetConstructor_hiddenWithoutModel_destroysCleanly();
    void withModel_overlaysShowFrozenRowsAndColumns();
    void itemTexts_andColours();
};

void TestFreezeTable::widgetConstructor_hiddenWithoutModel_destroysCleanly()
{
    QDialog form;
    // The cast picks the constructor that takes a parent widget instead of a model. The form owns
    // the view and deletes it.
    auto* view = new FreezeTableWidget(static_cast<QWidget*>(&form));
    view->hide();
    QVERIFY(view->HeadView());
    QVERIFY(view->ColView());
    QVERIFY(view->CornerView());
    QCOMPARE(view->HeadView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->CornerView()->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(view->horizontalHeader()->isHidden());
    view->SetType(1);
    view->HideHeaderCols();
    view->SetHeadNoSpan();
    view->SetAllColWidth(40);
    // Without a model the lookups must give null and an empty text rather than fail.
    QVERIFY(view->GetItem(0, 0) == nullptr);
    QCOMPARE(view->GetItemText(0, 0), QString());
    // Destroyed with the form.
}

void TestFreezeTable::withModel_overlaysShowFrozenRowsAndColumns()
{
    QStandardItemModel model(6, 5);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    }
    FreezeTableWidget view(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Rows 0 and 1 are the frozen ones, so row 2 is the first that the head hides; columns work
    // the same way.
    QVERIFY(view.HeadView()->isRowHidden(2));
    QVERIFY(!view.HeadView()->isRowHidden(1));
    QVERIFY(view.ColView()->isColumnHidden(2));
    QVERIFY(view.ColView()->isRowHidden(0));
    QVERIFY(view.ColView()->isRowHidden(1));
    QVERIFY(view.CornerView()->isRowHidden(3));
    QVERIFY(view.CornerView()->isColumnHidden(3));
    const int r0 = view.rowHeight(0);
    QCOMPARE(view.HeadView()->geometry().height(), 2 * r0);
    QCOMPARE(view.CornerView()->geometry().width(), view.columnWidth(0) + view.columnWidth(1));
    view.SetColWidth(0, 70);
    // Resizing a frozen column must resize the corner at once, without another show or layout
    // step.
    QCOMPARE(view.CornerView()->geometry().width(), 70 + view.columnWidth(1));
    view.grab().save(TestArtifactPath(QStringLiteral("freezetable.png")));
}

void TestFreezeTable::itemTexts_andColours()
{
    QStandardItemModel model(3, 3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            model.setItem(r, c, new QStandardItem());
    }
    FreezeTableWidget view(static_cast<QWidget*>(nullptr));
    view.SetModel(&model);
    view.SetItemText(2, 1, QStringLiteral("t"));
    QCOMPARE(view.GetItemText(2, 1), QStringLiteral("t"));
    // The role now holds a number instead of a string, and GetItemText() answers with an empty
    // text.
    model.item(2, 2)->setData(5, Qt::DisplayRole);
    QCOMPARE(view.GetItemText(2, 2), QString());
    view.SetHeadColor(QColor(1, 2, 3), QColor(4, 5, 6));
    QCOMPARE(model.item(1, 2)->background().color(), QColor(1, 2, 3));
    QCOMPARE(model.item(0, 0)->foreground().color(), QColor(4, 5, 6));
    // The head colours reach rows 0 and 1 only, so row 2 still has no brush.
    QCOMPARE(model.item(2, 0)->foreground().style(), Qt::NoBrush);
}

QTEST_MAIN(TestFreezeTable)
#include "tst_freezetable.moc"
