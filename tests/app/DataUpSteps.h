#pragma once

// The steps the upload button's end-to-end tests share: the answer that
// clicks a dialog's button, the button's slot itself (the button is enabled
// by the data-box link, which these tests do not make) and running the
// window's events on the virtual clock until a condition holds.
#include "CClock.h"
#include "CDlgMain.h"
#include "CModalAnswerer.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QtTest>

#include <functional>

inline CModalAnswerer::AnswerFn Click(const char* button)
{
    return [button](QDialog* d) { d->findChild<QPushButton*>(QLatin1String(button))->click(); };
}

inline void Press(CDlgMain& w)
{
    QVERIFY(QMetaObject::invokeMethod(&w, "on_btnDataUp_clicked"));
}

inline bool RunUntil(const std::function<bool()>& done, qint64 maxMs)
{
    const qint64 end = ZevMsecs() + maxMs;
    while (ZevMsecs() < end) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        ZevSleep(50);
    }
    QCoreApplication::processEvents();
    return done();
}
