// A form taller than the screen: its rows go into a pane that a finger pans,
// its keys and their status line stay on the screen below it; a drag pans
// whether it starts on a key or on a field, a tap still works both.
#include "CScreenSize.h"
#include "TestRoot.h"
#include "WindowInput.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QtTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Twenty rows of a field label and a key, then a row of a status line, a
// progress bar and OK. The first rows also hold a field each, entered on a
// pad the way our forms do it: a line edit or date box opens its pad when it
// takes the focus (and hands the focus back to the form), a pick box when it
// feels the press. Here a pad is a count of the opens.
class CTallForm : public QDialog
{
public:
    CTallForm()
    {
        setFocusPolicy(Qt::StrongFocus);
        auto* text = new QLineEdit;
        text->setObjectName(QStringLiteral("edText"));
        text->setFocusPolicy(Qt::ClickFocus);
        auto* number = new QLineEdit(QStringLiteral("1.0000"));
        number->setObjectName(QStringLiteral("edNumber"));
        auto* pick = new QComboBox;
        pick->setObjectName(QStringLiteral("cbPick"));
        pick->addItems({QStringLiteral("one"), QStringLiteral("two")});
        auto* date = new QDateEdit;
        date->setObjectName(QStringLiteral("edDate"));
        const QList<QWidget*> fields{text, number, pick, date};
        auto* rows = new QVBoxLayout(this);
        for (int i = 0; i < 20; ++i) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("row %1").arg(i)));
            auto* key = new QPushButton(QStringLiteral("key %1").arg(i));
            key->setObjectName(QStringLiteral("key%1").arg(i));
            key->setMinimumHeight(50);
            row->addWidget(key);
            if (i < fields.size()) {
                fields.at(i)->installEventFilter(this);
                row->addWidget(fields.at(i));
            }
            rows->addLayout(row);
        }
        auto* bottom = new QHBoxLayout;
        auto* status = new QVBoxLayout;
        m_status = new QLabel(QStringLiteral("working"));
        status->addWidget(m_status);
        status->addWidget(new QProgressBar);
        bottom->addLayout(status);
        bottom->addStretch();
        m_ok = new QPushButton(QStringLiteral("OK"));
        bottom->addWidget(m_ok);
        rows->addLayout(bottom);
    }
    QLabel* m_status;
    QPushButton* m_ok;
    QStringList m_opened;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && !qobject_cast<QComboBox*>(watched)) {
            m_opened << watched->objectName();
            setFocus(Qt::OtherFocusReason);
            return true;
        }
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            qobject_cast<QComboBox*>(watched)) {
            m_opened << watched->objectName();
            setFocus(Qt::OtherFocusReason);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
};

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysAndStatusStayOnScreen();
    void touchClicksDragPans();
    void fieldOpensOnTapDragPans_data();
    void fieldOpensOnTapDragPans();
    void droppedTouchOnFieldOpensNothing();

private:
    std::unique_ptr<CTallForm> m_form;
    QScrollArea* m_pane = nullptr;
};

void TestScreenFit::init()
{
    CScreenSize::Set(QSize(800, 480));
    m_form = std::make_unique<CTallForm>();
    // Laid out for a screen smaller than the test's display.
    m_form->resize(800, 2000);
    CScreenSize::Fit(m_form.get(), false);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_pane = m_form->findChild<QScrollArea*>(QStringLiteral("scrFitScreen"));
    QVERIFY(m_pane);
}

void TestScreenFit::cleanup()
{
    m_form.reset();
    CScreenSize::Set(QSize());
}

void TestScreenFit::keysAndStatusStayOnScreen()
{
    QVERIFY(QRect(QPoint(0, 0), QSize(800, 480)).contains(QRect(QPoint(0, 0), m_form->size())));
    // OK and the status line beside it are below the pane, on the screen.
    for (QWidget* w : {static_cast<QWidget*>(m_form->m_ok), static_cast<QWidget*>(m_form->m_status)}) {
        QVERIFY2(!m_pane->isAncestorOf(w), qPrintable(w->objectName()));
        QVERIFY(m_form->rect().contains(QRect(w->mapTo(m_form.get(), QPoint(0, 0)), w->size())));
    }
    // The rows scroll up and down only, with a bar a finger hits.
    QVERIFY(m_pane->verticalScrollBar()->maximum() > 0);
    QCOMPARE(m_pane->horizontalScrollBar()->maximum(), 0);
    QVERIFY(m_pane->verticalScrollBar()->width() >= 30);
    QVERIFY(QScroller::hasScroller(m_pane->viewport()));
}

void TestScreenFit::touchClicksDragPans()
{
    auto* key = m_form->findChild<QPushButton*>(QStringLiteral("key1"));
    QVERIFY(key);
    // A touch on a key clicks it, and the key shows pressed while the finger
    // is down.
    QPoint at;
    QWindow* window = WindowInput::Target(key, &at);
    QVERIFY(window);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(key->isDown());
    QSignalSpy clicked(key, &QAbstractButton::clicked);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicked.count(), 1);

    // A drag that starts on a key pans the rows and clicks nothing.
    QCOMPARE(m_pane->verticalScrollBar()->value(), 0);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 1; step <= 15; ++step)
        QTest::mouseMove(window, at - QPoint(0, 10 * step), 20);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 150));
    QTRY_VERIFY_WITH_TIMEOUT(m_pane->verticalScrollBar()->value() > 50, 5000);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!key->isDown());
}

void TestScreenFit::fieldOpensOnTapDragPans_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("character, click focus") << QStringLiteral("edText");
    QTest::newRow("numeric, strong focus") << QStringLiteral("edNumber");
    QTest::newRow("pick box") << QStringLiteral("cbPick");
    QTest::newRow("date box") << QStringLiteral("edDate");
}

void TestScreenFit::fieldOpensOnTapDragPans()
{
    QFETCH(QString, field);
    auto* w = m_form->findChild<QWidget*>(field);
    QVERIFY(w);
    QVERIFY(m_pane->isAncestorOf(w));
    QPoint at;
    QWindow* window = WindowInput::Target(w, &at);
    QVERIFY(window);

    // A drag that starts on the field pans the rows and opens nothing, not
    // even once the finger is lifted.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(m_form->m_opened, QStringList());
    for (int step = 1; step <= 15; ++step)
        QTest::mouseMove(window, at - QPoint(0, 10 * step), 20);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 150));
    QTRY_VERIFY_WITH_TIMEOUT(m_pane->verticalScrollBar()->value() > 50, 5000);
    QCOMPARE(m_form->m_opened, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(QScroller::scroller(m_pane->viewport())->state() == QScroller::Inactive, 5000);

    // Back at the top, a tap opens the field's pad once, and the focus is
    // where the form put it.
    m_pane->verticalScrollBar()->setValue(0);
    QVERIFY(WindowInput::Touch(w));
    QCOMPARE(m_form->m_opened, QStringList{field});
    QVERIFY(!w->hasFocus());

    // A touch that slides off the field before it is lifted, without
    // panning, is no tap.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    const QPoint beside = w->mapTo(m_form.get(), QPoint(w->width() + 3, w->height() / 2));
    QTest::mouseMove(window, beside);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, beside);
    QCOMPARE(m_form->m_opened, QStringList{field});

    // Fields keep the focus policies they were given.
    QCOMPARE(m_form->findChild<QLineEdit*>(QStringLiteral("edText"))->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(m_form->focusPolicy(), Qt::StrongFocus);
}

namespace {
// Drops the presses a window gets, and their releases are left to come, as
// the touch guard does with a touch made before the page showed.
class CDropPresses : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }
};
} // namespace

void TestScreenFit::droppedTouchOnFieldOpensNothing()
{
    auto* w = m_form->findChild<QWidget*>(QStringLiteral("edNumber"));
    QPoint at;
    QWindow* window = WindowInput::Target(w, &at);
    QVERIFY(window);
    {
        CDropPresses drop;
        window->installEventFilter(&drop);
        QVERIFY(WindowInput::Touch(w));
        window->removeEventFilter(&drop);
    }
    QCOMPARE(m_form->m_opened, QStringList());
    // The next touch is a tap as ever.
    QVERIFY(WindowInput::Touch(w));
    QCOMPARE(m_form->m_opened, QStringList{QStringLiteral("edNumber")});
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
