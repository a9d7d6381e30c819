#pragma once

// The real window in acquisition mode with its test 0 adopted by the
// acquisition harness (the simulated field on the virtual clock): the set-up
// and tear-down of the tests that drive the window's controls on a running
// test.
#include "AcqHarness.h"
#include "CDlgMain.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CModalAnswerer.h"
#include "CZEVExp.h"
#include "QueryThread.h"
#include "WarnThread.h"

#include <QStringList>
#include <QtTest>

#include <memory>

struct CRunWindowFixture
{
    std::unique_ptr<CAcqHarness> m_harness;
    CDlgMain* m_pWindow = nullptr;
    WarnThread* m_pPlayer = nullptr;
    CZEVExp* m_pExp = nullptr;

    // thread0, when given, takes the place of test 0's query thread before
    // the harness adopts the test.
    void Build(QueryThread* thread0 = nullptr)
    {
        m_pWarnThread = m_pPlayer;
        CAcqHarness::Options options;
        options.tests = 0;
        m_harness = std::make_unique<CAcqHarness>(options);
        QVERIFY(m_harness->IsValid());
        m_pWarnThread = m_pPlayer;
        gSoftwareType = 0;
        gCtrlInfo.m_bAutoRecover = false;
        {
            CModalAnswerer answers;
            m_pWindow = new CDlgMain(CDlgMain::MODE_ACQUISITION);
        }
        // The window's ticks would run on the wall clock; the tests need none.
        m_pWindow->m_pTimer->stop();
        if (thread0) {
            delete pZEVExp[0]->m_pQueryThread;
            pZEVExp[0]->m_pQueryThread = thread0;
            thread0->m_pExp = pZEVExp[0];
        }
        QVERIFY(m_harness->Adopt(0));
        m_pExp = pZEVExp[0];
        m_pExp->m_SetData.m_fMaxLoad = 1000;
        m_pExp->m_ExpPara.m_nLoadMode = 1;
    }

    // The harness gives test 0 back before the window goes, then goes itself.
    void ReleaseWindow()
    {
        if (m_pWindow) {
            m_harness->Release(0);
            delete m_pWindow;
            m_pWindow = nullptr;
        }
        m_harness.reset();
    }

    QStringList LogTexts() const
    {
        QStringList out;
        for (const Log_Struct& l : m_harness->Log(0))
            out << l.strText;
        return out;
    }
};
