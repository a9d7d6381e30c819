#pragma once

// The field network of the networking dialogs' tests: a pty standing in for
// "/dev/ttyS1" with the simulated radio module, control box and data boxes at
// nodes 3 and 7, the FPGA device recording its requests, real time 25 times
// faster, and up to three tests in the slots of pZEVExp.
#include "CDoc.h"
#include "CFpgaDevice.h"
#include "CGlobals.h"
#include "CInputServices.h"
#include "CLinkGlobals.h"
#include "CPtyPeer.h"
#include "CRecordingFpga.h"
#include "CSimDevice.h"
#include "CSimRadioNet.h"
#include "CZEVExp.h"
#include "QCom.h"
#include "TestClocks.h"
#include "TestRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QList>
#include <QPair>
#include <QWidget>

inline QWidget* Child(QWidget* dialog, const char* name)
{
    return dialog->findChild<QWidget*>(QLatin1String(name));
}

// A touch on a key (a disabled or hidden key cannot be touched).
inline bool Touch(QWidget* dialog, const char* name)
{
    auto* key = qobject_cast<QAbstractButton*>(Child(dialog, name));
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

// What a touch on a field does: it takes the focus (and opens its keypad).
inline void TouchField(QWidget* dialog, const char* name)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(Child(dialog, name), &focus);
}

class CNetFixture
{
public:
    CNetFixture() : m_clock(25), m_net([this](const QByteArray& r, qint64 t) { return m_field.Handle(r, t); })
    {
        CClock::Set(&m_clock);
        fdgpmc = 3;
        m_field.AddBox(3);
        m_field.AddBox(7);
        m_bPeer = m_peer.IsValid() && m_peer.LinkAs(QStringLiteral("/dev/ttyS1"));
        m_net.Serve(m_peer, [] { return ZevMsecs(); });
        m_peer.Start();
        for (int i = 0; i < 3; ++i) {
            m_saved[i] = pZEVExp[i];
            pZEVExp[i] = nullptr;
        }
        m_nSoftwareType = gSoftwareType;
        gSoftwareType = 1;
        gCtrlInfo.m_nCurExp = 0;
        gCtrlInfo.m_vecNodeID.clear();
        gCtrlInfo.SetFont();
        CInputServices::SetBeepHook([this](int tone, int ms) { m_beeps.append(qMakePair(tone, ms)); });
    }

    ~CNetFixture()
    {
        CInputServices::SetBeepHook({});
        m_peer.Stop();
        delete myDataCom;
        myDataCom = nullptr;
        delete myInistCom;
        myInistCom = nullptr;
        for (int i = 0; i < 3; ++i) {
            delete pZEVExp[i];
            pZEVExp[i] = m_saved[i];
        }
        gSoftwareType = m_nSoftwareType;
        gCtrlInfo.m_nCurExp = 0;
        gCtrlInfo.m_vecNodeID.clear();
        fdgpmc = -1;
        CClock::Set(nullptr);
    }

    bool IsValid() const { return m_root.IsValid() && m_bPeer; }

    // A test in slot with its data box at node address.
    CZEVExp* AddTest(int slot, int address)
    {
        pZEVExp[slot] = new CZEVExp(slot);
        pZEVExp[slot]->m_byAddr = (unsigned char)address;
        return pZEVExp[slot];
    }

    // An open data-box line with short waits, as a window leaves it after a
    // connect; the search uses it as it is.
    void UseShortDataCom()
    {
        myDataCom = new QCom;
        myDataCom->SetType(0);
        myDataCom->m_time.SetTime(5, 5);
        myDataCom->OpenPort("/dev/ttyS1", 9600);
    }

    TestRoot m_root;
    CFastClock m_clock;
    CRecordingFpga m_fpga;
    CSimDevice m_field;
    CSimRadioNet m_net;
    CPtyPeer m_peer;
    QList<QPair<int, int>> m_beeps;

private:
    bool m_bPeer = false;
    CZEVExp* m_saved[3] = {};
    int m_nSoftwareType = 0;
};
