#pragma once

// What the calibration screens' tests share: a temporary program folder, the
// fonts, the shown slot, and the touches a person makes.
#include "BiaoDingWorkThread.h"
#include "CDlgBD.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <functional>

class CCalibrationFixture
{
public:
    CCalibrationFixture()
    {
        gCtrlInfo.SetFont();
        gCtrlInfo.m_nCurExp = 0;
        m_pSaved = pZEVExp[0];
        pZEVExp[0] = nullptr;
        m_nSensorNum = SENSORNUM;
        SENSORNUM = 8;
    }
    ~CCalibrationFixture()
    {
        delete pZEVExp[0];
        pZEVExp[0] = m_pSaved;
        SENSORNUM = m_nSensorNum;
        gCtrlInfo.m_bBiaoDing = false;
    }

    bool IsValid() const { return m_root.IsValid(); }
    QString AppDir() const { return m_root.AppDir(); }
    QString BiaoDing(const QString& name) const
    {
        return AppDir() + QLatin1Char('/') + gCtrlInfo.m_strBiaoDingFolder + QLatin1Char('/') + name;
    }
    QString Sensor(const QString& name) const
    {
        return AppDir() + QLatin1Char('/') + gCtrlInfo.m_strSensorFolder + QLatin1Char('/') + name;
    }

    static void Click(QWidget* dialog, const char* name)
    {
        QAbstractButton* key = dialog->findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY2(key, name);
        key->click();
    }
    static bool Enabled(QWidget* dialog, const char* name)
    {
        QWidget* w = dialog->findChild<QWidget*>(QLatin1String(name));
        return w && w->isEnabled();
    }
    static QString TextOf(QWidget* dialog, const char* name)
    {
        if (QAbstractButton* b = dialog->findChild<QAbstractButton*>(QLatin1String(name)))
            return b->text();
        if (QLabel* l = dialog->findChild<QLabel*>(QLatin1String(name)))
            return l->text();
        if (QLineEdit* e = dialog->findChild<QLineEdit*>(QLatin1String(name)))
            return e->text();
        return QStringLiteral("<none>");
    }
    // Moves the bench between two readings of the screen's reading thread:
    // the thread ends its reading and stops, what it reported is delivered,
    // the bench moves and the thread reads again. True when a value read
    // after the move is shown.
    static bool MoveBetweenReadings(CDlgBD& bd, const std::function<void()>& move)
    {
        QLabel* value = bd.findChild<QLabel*>(QStringLiteral("lbValue"));
        if (!value)
            return false;
        const bool reading = bd.m_pBDThread->Stop();
        QCoreApplication::sendPostedEvents();
        move();
        value->clear();
        if (reading)
            bd.m_pBDThread->Start(bd.m_nKind);
        return QTest::qWaitFor([value] { return !value->text().isEmpty(); }, 30000);
    }
    // The table's cells, row by row, "|" between cells.
    static QStringList Table(QWidget* dialog)
    {
        QTableView* view = dialog->findChild<QTableView*>(QStringLiteral("tbShow"));
        QStringList rows;
        if (!view || !view->model())
            return rows;
        QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList Headers(QWidget* dialog)
    {
        QTableView* view = dialog->findChild<QTableView*>(QStringLiteral("tbShow"));
        QStringList out;
        for (int c = 0; view && view->model() && c < view->model()->columnCount(); ++c)
            out << view->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The texts of the dialogs an answerer saw, in order.
    static QStringList Texts(const CModalAnswerer& answers)
    {
        QStringList out;
        for (const CModalRecord& r : answers.Seen())
            out << r.strText;
        return out;
    }

private:
    TestRoot m_root;
    CZEVExp* m_pSaved;
    int m_nSensorNum;
};
