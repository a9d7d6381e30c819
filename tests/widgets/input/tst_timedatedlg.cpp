/*
 * Checks the date and time dialog: the format its mode gives, the moment it starts with, touching
 * and stepping between the parts of its field, typing over them, and what OK and Cancel leave
 * behind. Two values matter throughout: the one being edited in Field(), and the stored one from
 * getDateTime(), which typing alone does not change. A manual clock is installed before each test
 * and taken out after it, so the start value is known. Typing needs a part selected first, by a
 * touch, by the arrow keys or by setSelectedSection().
 */
#include "CClock.h"
#include "CModalAnswerer.h"
#include "CPadPlacement.h"
#include "InputTestSupport.h"
#include "MyTDEdit.h"
#include "TDLineEdit.h"
#include "TimeDateDlg.h"

#include <QLabel>
#include <QtTest>

namespace {

const QDateTime kPreset(QDate(2024, 5, 6), QTime(12, 34, 56));

// A touch on the character at index of the field's text.
void TouchCharacter(MyTDEdit* field, int index)
{
    // The line edit tells only where its cursor is, not where a character is. So the cursor is
    // moved to the index, its rectangle read, and the cursor put back before the press, which must
    // find the field as it was.
    TDLineEdit* line = field->TouchLine();
    const int old = line->cursorPosition();
    line->setCursorPosition(index);
    const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    line->setCursorPosition(old);
    // The cursor stands at the left edge of the character; two pixels to the right of its centre
    // is inside the character and not in the one before it.
    const QPoint at(cursor.center().x() + 2, line->height() / 2);
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier, at);
}

void TypeDigits(TimeDateDlg& dialog, const QString& digits)
{
    // Each digit goes through its key on the dialog: "08" touches Btn0, then Btn8. A failed touch
    // ends this helper only, and the calling test goes on to its own checks.
    for (QChar c : digits) {
        QVERIFY(Touch(&dialog, QStringLiteral("Btn") + c));
        // Lets events queued by one key run before the next digit is touched.
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestTimeDateDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mode_choosesFormatAndTitle_data();
    void mode_choosesFormatAndTitle();
    void startsAtTheClocksNow();
    void fillsTheScreen();
    void touchOnMinutes_selectsThem_andDigitsTypeOver();
    void leftAndRight_stopAtTheEnds_data();
    void leftAndRight_stopAtTheEnds();
    void ok_storesTheTypedValue();
    void stepsWithRight_thenDigits_typeIntoTheSteppedPart();
    void cancel_leavesThePresetValue();
    void range_clampsToTheEditorsYears_data();
    void range_clampsToTheEditorsYears();
    void typedYearOutsideTheRange_cannotBeConfirmed();
    void answerer_setsAndConfirms();

private:
    CManualClock* m_pClock = nullptr;
};

void TestTimeDateDlg::init()
{
    // A fixed moment, different from kPreset in every part, so a test can tell the clock's value
    // from a preset one.
    m_pClock = new CManualClock(QDateTime(QDate(2023, 3, 4), QTime(5, 6, 7)));
    CClock::Set(m_pClock);
}

void TestTimeDateDlg::cleanup()
{
    // The clock is taken out before it is deleted, so CClock is never left with a pointer to a
    // deleted object.
    CClock::Set(nullptr);
    delete m_pClock;
    m_pClock = nullptr;
}

void TestTimeDateDlg::mode_choosesFormatAndTitle_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("sections");
    QTest::newRow("date") << 1 << "yyyy-MM-dd"
                          << "设置日期" << 3;
    QTest::newRow("date and time") << 0 << "yyyy-MM-dd hh:mm:ss"
                                   << "设置时间" << 6;
    // Only mode 1 leaves the time out; 7 stands for the other values and behaves as 0 does.
    QTest::newRow("any other mode") << 7 << "yyyy-MM-dd hh:mm:ss"
                                    << "设置时间" << 6;
}

void TestTimeDateDlg::mode_choosesFormatAndTitle()
{
    QFETCH(int, mode);
    QFETCH(QString, format);
    QFETCH(QString, title);
    QFETCH(int, sections);
    TimeDateDlg dialog(nullptr, mode);
    QCOMPARE(dialog.Field()->displayFormat(), format);
    QCOMPARE(dialog.Field()->sectionCount(), sections);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lbTitle"))->text(), title);
    QCOMPARE(dialog.Field()->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QCOMPARE(dialog.Field()->height(), 60);
}

void TestTimeDateDlg::startsAtTheClocksNow()
{
    TimeDateDlg dialog(nullptr, 0);
    // The stored value and the field both start at the manual clock's moment, without any
    // setDateTime().
    QCOMPARE(dialog.getDateTime(), QDateTime(QDate(2023, 3, 4), QTime(5, 6, 7)));
    QCOMPARE(dialog.Field()->dateTime(), QDateTime(QDate(2023, 3, 4), QTime(5, 6, 7)));
    QVERIFY(KeyOf(&dialog, "BtnCurTime")->isHidden());
}

void TestTimeDateDlg::fillsTheScreen()
{
    const QRect screen = CPadPlacement::Screen();
    TimeDateDlg dialog(nullptr, 0);
    QCOMPARE(dialog.geometry(), QRect(0, 0, screen.width(), screen.height()));
    QCOMPARE(KeyOf(&dialog, "BtnOK")->height(), 80);
    QCOMPARE(KeyOf(&dialog, "BtnOK")->text(), QStringLiteral("  确定  "));
    // A key that took the focus when touched would pull it away from the field in the middle of
    // typing.
    QCOMPARE(KeyOf(&dialog, "Btn5")->focusPolicy(), Qt::NoFocus);
}

void TestTimeDateDlg::touchOnMinutes_selectsThem_andDigitsTypeOver()
{
    TimeDateDlg dialog(nullptr, 0);
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // "2024-05-06 12:34:56": the minutes are characters 14 and 15.
    TouchCharacter(dialog.Field(), 14);
    // The touch must select the whole part, not just set the cursor: with "34" selected, the first
    // digit replaces it instead of being put in between.
    QCOMPARE(dialog.Field()->currentSection(), QDateTimeEdit::MinuteSection);
    QCOMPARE(dialog.Field()->TouchLine()->selectedText(), QStringLiteral("34"));
    TypeDigits(dialog, QStringLiteral("45"));
    QCOMPARE(dialog.Field()->time().minute(), 45);
    // The hours show that the digits stayed within the touched part.
    QCOMPARE(dialog.Field()->time().hour(), 12);
}

void TestTimeDateDlg::leftAndRight_stopAtTheEnds_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lastSection");
    // The section is stored as an int because the column is one; the test casts currentSection()
    // the same way.
    QTest::newRow("date ends at the day") << 1 << int(QDateTimeEdit::DaySection);
    QTest::newRow("date and time end at the seconds") << 0 << int(QDateTimeEdit::SecondSection);
}

void TestTimeDateDlg::leftAndRight_stopAtTheEnds()
{
    QFETCH(int, mode);
    QFETCH(int, lastSection);
    TimeDateDlg dialog(nullptr, mode);
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MyTDEdit* field = dialog.Field();
    field->setCurrentSectionIndex(0);
    // Already at the year, Left must stay there and not wrap round to the last part.
    QVERIFY(Touch(&dialog, "BtnLeft"));
    QCOMPARE(field->currentSectionIndex(), 0);
    QCOMPARE(field->currentSection(), QDateTimeEdit::YearSection);
    // Eight steps are more than either mode needs, 2 for the date and 5 for the date and time, so
    // the surplus ones push against the end.
    for (int i = 0; i < 8; ++i)
        QVERIFY(Touch(&dialog, "BtnRight"));
    QCOMPARE(int(field->currentSection()), lastSection);
    // The day and the seconds are both two characters, so this shows that the last part is still
    // selected in either mode.
    QCOMPARE(field->TouchLine()->selectedText().size(), 2);
    QVERIFY(Touch(&dialog, "BtnLeft"));
    // One step back from the end is index 1, the month, with 3 parts, and index 4, the minutes,
    // with 6.
    QCOMPARE(field->currentSectionIndex(), field->sectionCount() - 2);
}

void TestTimeDateDlg::ok_storesTheTypedValue()
{
    TimeDateDlg dialog(nullptr, 0);
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    MyTDEdit* field = dialog.Field();
    // Year, month and day are 0 to 2. Making the part current does not select its text, so the
    // next line does, for the digits to replace it.
    field->setCurrentSectionIndex(3); // hours
    field->setSelectedSection(QDateTimeEdit::HourSection);
    TypeDigits(dialog, QStringLiteral("08"));
    QCOMPARE(dialog.getDateTime(), kPreset); // nothing stored before OK
    QVERIFY(Touch(&dialog, "BtnOK"));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Only the hour differs from the preset, 12 having become 8.
    QCOMPARE(dialog.getDateTime(), QDateTime(QDate(2024, 5, 6), QTime(8, 34, 56)));
}

void TestTimeDateDlg::stepsWithRight_thenDigits_typeIntoTheSteppedPart()
{
    // The field has not been touched, so it has no focus when the first digit comes.
    TimeDateDlg dialog(nullptr, 1);
    // The preset month is 05, so the 11 expected below can only come from the typing.
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.Field()->hasFocus());
    QVERIFY(Touch(&dialog, "BtnRight"));
    QCOMPARE(dialog.Field()->currentSection(), QDateTimeEdit::MonthSection);
    // Both digits must land in the month that Right stepped to. If the field went back to its
    // first part on getting the focus with the first digit, the year would change instead.
    TypeDigits(dialog, QStringLiteral("11"));
    QVERIFY(Touch(&dialog, "BtnOK"));
    QCOMPARE(dialog.getDateTime().date(), QDate(2024, 11, 6));
}

void TestTimeDateDlg::cancel_leavesThePresetValue()
{
    TimeDateDlg dialog(nullptr, 0);
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Field()->setCurrentSectionIndex(0);
    dialog.Field()->setSelectedSection(QDateTimeEdit::YearSection);
    TypeDigits(dialog, QStringLiteral("2030"));
    // Makes sure the typing did reach the field. Without this, the preset value would also survive
    // a Cancel when nothing had been edited.
    QCOMPARE(dialog.Field()->date().year(), 2030);
    QVERIFY(Touch(&dialog, "BtnCancel"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.getDateTime(), kPreset);
}

void TestTimeDateDlg::range_clampsToTheEditorsYears_data()
{
    QTest::addColumn<QDateTime>("preset");
    QTest::addColumn<QDateTime>("confirmed");
    // The whole moment is moved to the nearest end of the range, not just its year: 23:00 on the
    // last day of 1999 becomes midnight on the first day of 2000, and the time is not kept.
    QTest::newRow("before 2000") << QDateTime(QDate(1999, 12, 31), QTime(23, 0, 0))
                                 << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0));
    QTest::newRow("after 2100") << QDateTime(QDate(2101, 1, 1), QTime(0, 0, 0))
                                << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59));
    // Both ends belong to the range and must come through unchanged.
    QTest::newRow("first moment") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))
                                  << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0));
    QTest::newRow("last moment") << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59))
                                 << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59));
}

void TestTimeDateDlg::range_clampsToTheEditorsYears()
{
    QFETCH(QDateTime, preset);
    QFETCH(QDateTime, confirmed);
    CModalAnswerer answers;
    // The answer has to be waiting before exec() blocks. It confirms without typing, so any change
    // to the value comes from the dialog itself.
    answers.PushAccept();
    TimeDateDlg dialog(nullptr, 0);
    dialog.setDateTime(preset);
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getDateTime(), confirmed);
}

void TestTimeDateDlg::typedYearOutsideTheRange_cannotBeConfirmed()
{
    TimeDateDlg dialog(nullptr, 1);
    dialog.setDateTime(kPreset);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Field()->setCurrentSectionIndex(0);
    dialog.Field()->setSelectedSection(QDateTimeEdit::YearSection);
    TypeDigits(dialog, QStringLiteral("1999"));
    QVERIFY(Touch(&dialog, "BtnOK"));
    // The test leaves open how the dialog deals with 1999, whether it keeps the preset or stores
    // another date; it asks only that the stored date is within the range. The date is printed if
    // it is not.
    const QDate date = dialog.getDateTime().date();
    QVERIFY2(date >= QDate(2000, 1, 1) && date <= QDate(2100, 12, 31), qPrintable(date.toString()));
}

void TestTimeDateDlg::answerer_setsAndConfirms()
{
    CModalAnswerer answers;
    const QDateTime value(QDate(2025, 1, 2), QTime(3, 4, 5));
    answers.PushDateTime(value);
    // Answers are used in the order they were pushed, one for each exec(). The false makes this
    // second one end in a cancel, so its 2030 must not be stored.
    answers.PushDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0, 0)), false);
    TimeDateDlg dialog(nullptr, 0);
    QCOMPARE(dialog.exec(), 1);
    QCOMPARE(dialog.getDateTime(), value);
    TimeDateDlg cancelled(nullptr, 0);
    // Nothing was preset, so this is the manual clock's moment, and the cancelled dialog must
    // still hold it.
    const QDateTime before = cancelled.getDateTime();
    QCOMPARE(cancelled.exec(), 0);
    QCOMPARE(cancelled.getDateTime(), before);
}

QTEST_MAIN(TestTimeDateDlg)
#include "tst_timedatedlg.moc"
