#pragma once

#include "CClock.h"
#include "CDlgMain.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "SlotTests.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QTimer>

#include <memory>

// A warning player whose loop returns at once: the window starts it, and
// requests stay pending for the test to read (nothing sleeps on the test's
// clock).
class CSilentPlayer : public WarnThread
{
protected:
    void run() override {}
};

// The main window alone in a temporary instrument root on a manual clock,
// with the silent player as the program's warning player; its own timer is
// stopped, so the test drives every tick. Open() in init(), Close() in
// cleanup().
struct CDlgMainBench
{
    std::unique_ptr<TestRoot> root;
    std::unique_ptr<CManualClock> clock;
    std::unique_ptr<CDlgMain> window;
    CSilentPlayer player;
    WarnThread* oldPlayer = nullptr;

    bool Open()
    {
        root = std::make_unique<TestRoot>();
        clock = std::make_unique<CManualClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
        CClock::Set(clock.get());
        SENSORNUM = 8;
        gSoftwareType = 0;
        gbJiLiang = false;
        gbDebug = false;
        gbAllowSet = false;
        gbLock = false;
        gCtrlInfo.m_iCurExp = 0;
        gCtrlInfo.m_bAutoRecover = false;
        CScreenSize::Set(QSize(800, 480));
        player.m_bPending = false;
        oldPlayer = m_pWarnThread;
        m_pWarnThread = &player;
        return root->IsValid();
    }

    void Build(int mode)
    {
        CModalAnswerer answers;
        // File viewing opens the file manager at once: closed with OK, the
        // window stays; every other dialog is cancelled.
        answers.SetDefault([](QDialog* d) {
            if (d->objectName() == QLatin1String("CDlgExportFile"))
                d->accept();
            else
                d->reject();
        });
        window = std::make_unique<CDlgMain>(mode);
        window->m_pTimer->stop();
    }

    void Close()
    {
        window.reset();
        player.wait();
        m_pWarnThread = oldPlayer;
        DeleteSlotTests();
        gbAllow = false;
        gbLock = false;
        gbDebug = false;
        gbAllowSet = false;
        CClock::Set(nullptr);
        clock.reset();
        CScreenSize::Set(QSize());
        root.reset();
    }
};
