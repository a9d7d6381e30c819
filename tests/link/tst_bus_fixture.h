#pragma once

// A test in slot 0 on a data-box line with simulated boxes: in-process on a
// manual clock (CSimDataCom) or on a pseudo-terminal in real time
// (CSimPtyServer with the program's own QCom). Packet capture is on, so every
// raise of warning 3 leaves one "Com Link Error!" line in the test's debug log:
// that is how the tests count them, since the player drops requests while one
// is pending.
#include "CClock.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CLinkGlobals.h"
#include "CSimDataCom.h"
#include "CSimDevice.h"
#include "CSimPtyServer.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "TestRoot.h"
#include "WarnThread.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextCodec>

#include <memory>

class CBusFixture
{
public:
    enum Line
    {
        InProcess,
        Pty
    };

    explicit CBusFixture(Line line = InProcess, double speed = 1.0)
    {
        QDir().mkpath(m_root.Root() + QStringLiteral("/opt/ZEV-FILE"));
        m_oldCom = myDataCom;
        m_oldWarn = m_pWarnThread;
        m_pWarnThread = &m_player;
        gbZhuaBao = true;
        gbJiLiang = false;
        SENSORNUM = 8;
        gCtrlInfo.m_nCurExp = 0;
        for (auto& slot : pZEVExp)
            slot = nullptr;
        m_pExp = new CZEVExp(0);
        pZEVExp[0] = m_pExp;
        m_pExp->m_byAddr = 3;
        m_pExp->m_SetInit.m_strPile = QStringLiteral("T1");
        for (int ch = 0; ch < 4; ++ch)
            m_pExp->m_ExpPara.m_bSwitch[ch] = true;

        if (line == InProcess) {
            m_clock = std::make_unique<CManualClock>();
            CClock::Set(m_clock.get());
            m_field.AddBox(3, ZevMsecs());
            m_sim = std::make_unique<CSimDataCom>(&m_field);
            m_sim->OpenPort("/dev/ttyS1", 9600);
            myDataCom = m_sim.get();
        } else {
            m_field.AddBox(3, 0);
            m_server = std::make_unique<CSimPtyServer>(&m_field, speed);
            m_server->LinkAs(QStringLiteral("/dev/ttyS1"));
            m_server->Start();
            m_com = std::make_unique<QCom>();
            m_com->m_nLinkType = 0;
            m_com->OpenPort("/dev/ttyS1", 9600);
            // Short waits keep the real-time tests quick; the box answers at once.
            m_com->m_time.SetTime(30, 10);
            myDataCom = m_com.get();
        }
    }

    ~CBusFixture()
    {
        myDataCom = m_oldCom;
        m_pWarnThread = m_oldWarn;
        if (m_server)
            m_server->Stop();
        pZEVExp[0] = nullptr;
        delete m_pExp;
        if (m_clock)
            CClock::Set(nullptr);
        gbZhuaBao = false;
    }

    bool IsValid() const { return m_root.IsValid() && myDataCom && myDataCom->IsOpen(); }

    // Lines of the test's debug log, without their time stamps.
    QStringList LogLines() const
    {
        QFile f(m_root.Root() + QStringLiteral("/opt/ZEV-FILE/[VKT-BREVANTO]/T1.org"));
        QStringList lines;
        // The log is written in GB2312.
        QTextCodec* gb2312 = QTextCodec::codecForName("GB2312");
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            QString line = gb2312 ? gb2312->toUnicode(raw) : QString::fromUtf8(raw);
            const int cut = line.indexOf(QStringLiteral("] "));
            if (line.startsWith('[') && cut > 0)
                line = line.mid(cut + 2);
            if (!line.isEmpty())
                lines << line;
        }
        return lines;
    }
    int Warnings3() const { return LogLines().filter(QStringLiteral("Com Link Error!")).size(); }

    // Runs fn on box 3.
    template <typename Fn> void Box(Fn fn)
    {
        m_field.Edit(3, [&](CSimBox& b) { fn(b); });
    }

    // Full reading as the acquisition loop makes it.
    int Full(bool alarm = true, bool filter = true)
    {
        return m_pExp->myCombo(m_presence, m_values, m_raw, m_load, m_pressure, m_ad, filter, false, alarm);
    }

    TestRoot m_root;
    std::unique_ptr<CManualClock> m_clock;
    CSimDevice m_field;
    std::unique_ptr<CSimDataCom> m_sim;
    std::unique_ptr<CSimPtyServer> m_server;
    std::unique_ptr<QCom> m_com;
    WarnThread m_player;
    CZEVExp* m_pExp = nullptr;
    QCom* m_oldCom = nullptr;
    WarnThread* m_oldWarn = nullptr;

    bool m_presence[16] = {};
    float m_values[16] = {};
    float m_raw[16] = {};
    float m_load = 0;
    float m_pressure = 0;
    int m_ad = 0;
};
