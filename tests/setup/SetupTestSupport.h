#pragma once

#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

// Tests in the three slots for the life of the object, in a temporary root.
struct SetupSlots
{
    TestRoot root;
    CZEVExp* saved[3];

    explicit SetupSlots(int count = 1)
    {
        for (int i = 0; i < 3; ++i) {
            saved[i] = pZEVExp[i];
            pZEVExp[i] = i < count ? new CZEVExp(i) : nullptr;
        }
        gCtrlInfo.m_nCurExp = 0;
    }
    ~SetupSlots()
    {
        for (int i = 0; i < 3; ++i) {
            delete pZEVExp[i];
            pZEVExp[i] = saved[i];
        }
    }
    CZEVExp* Test(int slot) const { return pZEVExp[slot]; }
};

// A touch on a line edit: it takes the focus, which is what the pages react to.
inline void TouchEdit(QWidget* page, const QString& name)
{
    QLineEdit* edit = page->findChild<QLineEdit*>(name);
    QVERIFY2(edit, qPrintable(name));
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
}

// A touch on a combo box.
inline void TouchCombo(QWidget* page, const QString& name)
{
    QComboBox* combo = page->findChild<QComboBox*>(name);
    QVERIFY2(combo, qPrintable(name));
    QTest::mousePress(combo, Qt::LeftButton);
    QTest::mouseRelease(combo, Qt::LeftButton);
}

inline void Click(QWidget* page, const QString& name)
{
    QAbstractButton* button = page->findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

inline QString EditText(QWidget* page, const QString& name)
{
    QLineEdit* edit = page->findChild<QLineEdit*>(name);
    return edit ? edit->text() : QStringLiteral("<missing %1>").arg(name);
}

inline QStringList SeenTexts(const CModalAnswerer& answers)
{
    QStringList texts;
    for (const CModalRecord& r : answers.Seen())
        texts << r.strText;
    return texts;
}

inline QStringList SeenClasses(const CModalAnswerer& answers)
{
    QStringList names;
    for (const CModalRecord& r : answers.Seen())
        names << r.strClass;
    return names;
}

// Shows the page, waits for it on screen and saves a picture of it.
inline bool SaveShot(QWidget* page, const QString& fileName)
{
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        return false;
    QTest::qWait(20);
    const bool saved = page->grab().save(TestArtifactPath(fileName), "PNG");
    page->hide();
    return saved;
}
