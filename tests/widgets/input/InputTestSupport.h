#pragma once

#include "CInputServices.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QTest>

#include "TestRoot.h"

// Stands tests of its own behind the three slots for the life of the object.
struct FakeSlots
{
    CInputServices::SlotState states[3];

    FakeSlots()
    {
        CInputServices::SetSlotProvider([this](int slot) { return states[slot]; });
    }
    ~FakeSlots() { CInputServices::SetSlotProvider({}); }
};

// Records every beep instead of sounding it.
struct BeepCounter
{
    QList<QPair<int, int>> beeps;

    BeepCounter()
    {
        CInputServices::SetBeepHook([this](int tone, int ms) { beeps.append(qMakePair(tone, ms)); });
    }
    ~BeepCounter() { CInputServices::SetBeepHook({}); }
};

inline QAbstractButton* KeyOf(QWidget* dialog, const QString& name)
{
    return dialog->findChild<QAbstractButton*>(name);
}

// A touch on a key of a shown dialog; fails the test when the key is missing.
inline bool Touch(QWidget* dialog, const QString& name)
{
    QAbstractButton* key = KeyOf(dialog, name);
    if (!key)
        return false;
    QTest::mouseClick(key, Qt::LeftButton);
    return true;
}

// Shows the dialog, waits for it on screen and saves a picture of it.
inline bool SaveShot(QWidget* dialog, const QString& fileName)
{
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return false;
    QTest::qWait(20);
    return dialog->grab().save(TestArtifactPath(fileName), "PNG");
}
