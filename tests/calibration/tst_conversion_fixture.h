#pragma once

// What the conversion dialogs' tests share: a temporary program folder with
// its jack folder, a test in slot 0 whose progress word can be set, and the
// touches a person makes on fields, lists and keys.
#include "CDoc.h"
#include "CGlobals.h"
#include "CModalAnswerer.h"
#include "CSensorFiles.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

class CConversionFixture
{
public:
    CConversionFixture() : m_bAllow(gbAllow)
    {
        gCtrlInfo.SetFont();
        gCtrlInfo.m_nCurExp = 0;
        m_pSaved = pZEVExp[0];
        pZEVExp[0] = new CZEVExp(0);
        gbAllow = false;
        QDir().mkpath(Folder());
    }
    ~CConversionFixture()
    {
        delete pZEVExp[0];
        pZEVExp[0] = m_pSaved;
        gbAllow = m_bAllow;
    }

    bool IsValid() const { return m_root.IsValid(); }
    QString Folder() const { return m_root.AppDir() + QStringLiteral("/") + gCtrlInfo.m_strQianFolder; }
    QString File(const QString& name) const { return Folder() + QLatin1Char('/') + name; }

    void SetProgress(int word) { pZEVExp[0]->m_ThreadStates.SetState(CThreadStates::KIND_EXP, word, false); }

    // A jack or force-sensor file written secondsAgo seconds ago.
    void Write(const QString& name, float a, float b, float c, int n, float d, float e, int kind,
               int secondsAgo)
    {
        const QString path = File(name);
        QVERIFY(CSensorFiles::SaveQianFile(path, a, b, c, n, d, e, kind) == 1);
        Age(path, secondsAgo);
    }
    void WriteText(const QString& name, const QByteArray& text, int secondsAgo)
    {
        QFile file(File(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        Age(File(name), secondsAgo);
    }
    static void Age(const QString& path, int secondsAgo)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime));
    }

    TestRoot m_root;

private:
    CZEVExp* m_pSaved;
    bool m_bAllow;
};

template <class T> inline T* Widget(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

inline QString Text(QWidget* dialog, const char* name)
{
    return Widget<QLineEdit>(dialog, name)->text();
}

// A touch on a field: it takes the focus, which opens its keypad.
inline void TouchField(QWidget* dialog, const char* name)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(Widget<QWidget>(dialog, name), &focus);
}

// A touch on a list: the press opens its pick pad.
inline void TouchList(QWidget* dialog, const char* name)
{
    QWidget* list = Widget<QWidget>(dialog, name);
    const QPoint centre = list->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, list->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
}

// A touch on a key; a hidden or disabled key cannot be touched.
inline bool Touch(QWidget* dialog, const char* name)
{
    auto* key = Widget<QAbstractButton>(dialog, name);
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

// Types a number into a field through its keypad.
inline void Type(CModalAnswerer& answers, QWidget* dialog, const char* field, const QString& number)
{
    answers.PushNumber(number);
    TouchField(dialog, field);
}

inline QStringList Seen(const CModalAnswerer& answers, const char* className)
{
    QStringList out;
    for (const CModalRecord& r : answers.Seen()) {
        if (r.strClass == QLatin1String(className))
            out << r.strText;
    }
    return out;
}

// The names a pick pad offers, read when it opens; the pad is then cancelled.
inline void PushReadPad(CModalAnswerer& answers, QStringList& names)
{
    answers.Push([&names](QDialog* pad) {
        for (int i = 1; i <= 15; ++i) {
            auto* key = pad->findChild<QAbstractButton*>(QStringLiteral("Btn%1").arg(i));
            if (key && key->isEnabled() && !key->text().isEmpty())
                names << key->text();
        }
        pad->reject();
    });
}

inline bool Shoot(QWidget* dialog, const QString& name)
{
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        return false;
    QTest::qWait(20);
    const bool saved = dialog->grab().save(TestArtifactPath(name), "PNG");
    dialog->hide();
    return saved;
}
