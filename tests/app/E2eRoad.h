#pragma once

// The whole instrument through its screens for the end-to-end runs: the start
// screen opens the real main window, which networks the simulated data box
// and control box, detects the sensors and offers the set-up wizard; an
// operator (the modal answerer's default answer) works every dialog through
// its real keys and keypads. The boxes are the simulated field of the
// acquisition harness on the virtual clock, so a test of hours passes in
// seconds; the monitoring platform is the simulated one on 127.0.0.1.
//
//     E2eRoad road;
//     road.plan.max = 800;
//     road.onAcquisition = [&](CDlgMain* w) { ... road.RunToEnd(0) ... };
//     road.PressStartKey(QStringLiteral("btnSample"));

#include "SlotTests.h"
#include "ui_CDlgMain.h"

#include "AcqHarness.h"
#include "CDlgExportFile.h"
#include "CDlgFileOpt.h"
#include "CDlgMain.h"
#include "CDlgMsgQuestion.h"
#include "CDlgZEV.h"
#include "CGprsPack.h"
#include "CMyGPRS.h"
#include "CMyTable.h"
#include "ConnectThread.h"
#include "CPaths.h"
#include "CScreenSize.h"
#include "CSimPlatform.h"
#include "CTerminalUpload.h"
#include "CThreadStates.h"
#include "DlgMainBench.h"
#include "GPRSWorkThread.h"
#include "SenseThread.h"
#include "tst_wholetest_fixture.h"
#include "WindowInput.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace E2e {

// A key pressed as the answers press theirs: through the window system
// when the road runs with real input.
inline bool Click(QWidget* w, const char* name)
{
    auto* key = w ? w->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    return CModalAnswerer::Press(key);
}

// A touch on a line edit: it takes the focus, which opens its keypad.
inline void Touch(QWidget* page, const char* name)
{
    auto* edit = page->findChild<QLineEdit*>(QLatin1String(name));
    if (!edit)
        return;
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &in);
}

inline QString Cell(const CMyTable* t, int row, int col)
{
    if (row < 1 || row > t->RowCount())
        return QStringLiteral("<none>");
    const ROWTEXT& r = t->Row(row);
    return col >= 1 && col <= r.vecText.size() ? r.vecText[col - 1] : QString();
}

inline bool Shot(QWidget* w, const QString& name)
{
    return w->grab().toImage().save(TestArtifactPath(name), "PNG");
}

inline QVector<Data_Struct> Store(CZEVExp* t)
{
    QMutexLocker lock(&t->m_DataMutex);
    return t->m_Data.m_vecData;
}

inline QVector<Ztable_Struct> Levels(CZEVExp* t)
{
    QMutexLocker lock(&t->m_DataMutex);
    return t->m_Data.m_vecZtable;
}

// Empty when the first upTo readings stand on their rows of the detail
// table, time and (withLoad) level load.
inline QString DetailFollows(const CMyTable* d, const QVector<Data_Struct>& raw, int upTo,
                             bool withLoad = true)
{
    const int timeCol = gCtrlInfo.m_iColOrder[2];
    const int loadCol = gCtrlInfo.m_iColOrder[0];
    for (int i = 0; i < upTo; ++i) {
        if (Cell(d, i + 1, timeCol) != raw[i].strTime.mid(11) ||
            (withLoad && Cell(d, i + 1, loadCol) != QString::number(raw[i].fKongZai + 0.00001, 'f', 0)))
            return QStringLiteral("row %1: %2 %3, store %4 %5")
                .arg(i + 1)
                .arg(Cell(d, i + 1, timeCol), Cell(d, i + 1, loadCol), raw[i].strTime)
                .arg(double(raw[i].fKongZai));
    }
    return QString();
}

// The time of day, in seconds, of each record the platform received.
inline QVector<int> PlatformRecordTimes(const CSimPlatform& sim)
{
    QVector<int> out;
    for (const CSimPlatformCore::Packet& p : sim.Packets())
        if (p.kind == QLatin1String("record")) {
            const double day = p.oleTime - std::floor(p.oleTime);
            out << int(std::lround(day * 86400.0)) % 86400;
        }
    return out;
}

inline QVector<int> ReadingTimes(const QVector<Data_Struct>& readings)
{
    QVector<int> out;
    for (const Data_Struct& r : readings)
        out << CGprsPack::ReadingTime(r.strTime, ZevNow()).time().msecsSinceStartOfDay() / 1000;
    return out;
}

// The rig: harness, platform and the operator.
struct Road
{
    // Choices of the operator.
    bool autoUnload = true;
    bool wired = true; // the radio network otherwise (several tests on the line)
    QString pile = QStringLiteral("E2E1");
    QStringList piles; // per slot, where several tests are set up
    WholeTest::SPlan plan;
    // Called with the plan applied to a freshly networked test (cyclic
    // settings, test type, ...), before the wizard copies it.
    std::function<void(CZEVExp*)> shapeTest;
    // The body of each main window, run while it is shown.
    std::function<void(CDlgMain*)> onAcquisition;
    std::function<void(CDlgMain*)> onViewing;
    // The file the viewing window opens.
    QString viewFile;

    CSilentPlayer player;
    std::unique_ptr<CAcqHarness> h;
    std::unique_ptr<CSimPlatform> sim;
    std::unique_ptr<CSimPlatformWifi> wifi;
    std::unique_ptr<CModalAnswerer> answers;
    CMyGPRS* savedGprs = nullptr;
    int oldGprsType = 0;
    CDlgMain* window = nullptr;
    QStringList unusual;   // dialogs the operator did not expect
    QStringList prompts;   // the manual unloading's targets as told
    bool applyPlan = true; // networking gives a new test the plan
    bool realInput = false;
    qint64 m_nLastTick = 0;

    struct Options
    {
        int softwareType = 0; // 0 one test, 1 three tests
        QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0));
        QString root;          // instrument root kept by the caller ("": a fresh one)
        int platformPort = 0;  // a platform the caller runs (0: the road's own)
        bool realInput = true; // dialogs shown, keys pressed through the window system
    };

    Road() : Road(Options()) {}
    explicit Road(const Options& o)
    {
        m_pWarnThread = &player;
        CAcqHarness::Options options;
        options.tests = 0;
        options.start = o.start;
        h = std::make_unique<CAcqHarness>(options);
        m_pWarnThread = &player;
        if (!o.root.isEmpty()) {
            CPaths::SetRoot(o.root);
            QDir().mkpath(o.root + QStringLiteral("/opt"));
            CPaths::SetAppDir(o.root + QStringLiteral("/opt"));
        }
        const QString root = CPaths::Root();
        CScreenSize::Set(QSize(800, 480));
        QDir().mkpath(root + QStringLiteral("/opt/ZEV-FILE"));
        gCtrlInfo.m_strDataPath = root + QStringLiteral("/opt/ZEV-FILE");
        gCtrlInfo.m_bAutoRecover = false;
        gbLock = false;
        gbJiLiang = false;
        for (int s = 0; s < 3; ++s)
            CZEVExp::TakeFromSlot(s);
        // The software settings as the system settings page writes them.
        oldGprsType = gGPRSType;
        gSoftwareType = o.softwareType;
        gGPRSType = 1;
        gGPRSHead = 0;
        gCtrlInfo.SaveSoftIni();
        gSoftwareType = -1;

        int port = o.platformPort;
        if (port <= 0) {
            sim = std::make_unique<CSimPlatform>(0);
            sim->Start();
            port = sim->Port();
        }
        wifi = std::make_unique<CSimPlatformWifi>(port);
        savedGprs = myGprsCom;
        myGprsCom = new CMyGPRS;
        myGprsCom->SetMyGPRSType(CMyGPRS::TypeTcp);
        myGprsCom->InitMyGPRS();
        myGprsCom->SetIPAndPort(QStringLiteral("127.0.0.1"), port);
        gCtrlInfo.m_nSendMode = 0;

        answers = std::make_unique<CModalAnswerer>();
        answers->SetDefault([this](QDialog* d) { Operate(d); });
        // With realInput every dialog is shown and modal, and its keys are
        // pressed through its window, as a touch arrives.
        realInput = o.realInput;
        if (realInput)
            WindowInput::Use(*answers);
    }

    ~Road()
    {
        for (int s = 0; s < 3; ++s)
            if (h)
                h->Release(s);
        answers.reset();
        for (CZEVExp* t : pZEVExp) {
            if (t && t->m_pGPRSWorkThread && t->m_pGPRSWorkThread->isRunning()) {
                t->m_pGPRSWorkThread->Finish();
                h->RunUntil([t] { return !t->m_pGPRSWorkThread->isRunning(); }, 600 * 1000);
            }
        }
        DeleteSlotTests();
        h.reset();
        delete myGprsCom;
        myGprsCom = savedGprs;
        gGPRSType = oldGprsType;
        wifi.reset();
        if (sim)
            sim->Stop();
        CScreenSize::Set(QSize());
        gbLock = false;
        gCtrlInfo.m_bAutoRecover = false;
    }

    // Builds the start screen (its recovery may open the main window at once)
    // and presses one of its keys; an empty key only builds it.
    void StartScreen(const QString& key)
    {
        CDlgZEV screen;
        if (!key.isEmpty())
            screen.findChild<QAbstractButton*>(key)->click();
    }

    static QString ModalTextOf(QDialog* d)
    {
        const auto* modal = qobject_cast<CModalDialog*>(d);
        return modal ? modal->ModalText() : d->windowTitle();
    }

    // The operator's hand on each dialog.
    void Operate(QDialog* d)
    {
        const QString cls = QString::fromLatin1(d->metaObject()->className());
        // Up and the one that takes touches; no hidden window blocks it.
        if (realInput && (!d->isVisible() || QApplication::activeModalWidget() != d))
            unusual << QStringLiteral("%1 \"%2\" is not the shown modal window (shown %3, modal %4)")
                           .arg(cls, ModalTextOf(d))
                           .arg(d->isVisible())
                           .arg(QString::fromLatin1(
                               QApplication::activeModalWidget()
                                   ? QApplication::activeModalWidget()->metaObject()->className()
                                   : "none"));
        NoteModalFault();
        if (auto* w = qobject_cast<CDlgMain*>(d)) {
            window = w;
            // Its tick is played on the clock's seconds (Run).
            w->m_pTimer->stop();
            m_nLastTick = ZevMsecs() / 1000;
            const auto& body = w->m_iMode == CDlgMain::MODE_VIEWING ? onViewing : onAcquisition;
            if (body)
                body(w);
            // The window deletes its tests when it closes: the harness lets
            // go of them first.
            for (int s = 0; s < 3; ++s)
                h->Release(s);
            Click(d, "btnFile"); // back to the start screen (confirmed below)
            window = nullptr;
            return;
        }
        if (cls == QLatin1String("CDlgConnect")) {
            auto* first = d->findChild<QAbstractButton*>(QStringLiteral("BtnNoLine"));
            if (first && first->text() == QStringLiteral("开始新试验")) {
                CModalAnswerer::Press(first);
                return;
            }
            Network(gCtrlInfo.m_iCurExp);
            // The wired link where chosen and offered, else the radio.
            if (!wired || !Click(d, "BtnLine"))
                Click(d, "BtnNoLine");
            return;
        }
        if (cls == QLatin1String("CDlgAutoCheck")) {
            h->Clock().Register(m_pSenseThread);
            d->accept();
            return;
        }
        if (cls == QLatin1String("CDlgSense")) {
            d->reject(); // no second detection
            return;
        }
        if (cls == QLatin1String("CDlgSet")) {
            Wizard(d);
            return;
        }
        if (auto* q = qobject_cast<CDlgMsgQuestion*>(d)) {
            // The recovery of an interrupted test networks its box at once.
            if (q->ModalText().contains(QStringLiteral("未完成的试验")))
                Network(gCtrlInfo.m_iCurExp);
            // No pre-loading; every other question is confirmed.
            if (q->ModalText().contains(QStringLiteral("预压")))
                Click(d, "BtnCancle");
            else
                Click(d, "BtnOK");
            return;
        }
        if (cls == QLatin1String("CDlgStartExpType")) {
            Click(d, "btnOK");
            return;
        }
        if (cls == QLatin1String("CDlgEnterXieZai")) {
            Click(d, autoUnload ? "rBtnAuto" : "rBtnHandle");
            Click(d, "btnOK");
            return;
        }
        if (auto* files = qobject_cast<CDlgExportFile*>(d)) {
            // Into the test's project, then its pile, each opened through the
            // operation chooser; without a file to view the manager is left.
            const QFileInfo info(viewFile);
            if (viewFile.isEmpty() || !PressKey(files, info.dir().dirName()) ||
                !PressKey(files, info.completeBaseName()))
                d->reject();
            return;
        }
        if (qobject_cast<CDlgFileOpt*>(d)) {
            Click(d, "BtnOpen");
            return;
        }
        const auto* modal = qobject_cast<CModalDialog*>(d);
        const QString text = modal ? modal->ModalText() : QString();
        // Told a new target in a manual unloading, the operator opens the
        // pump's return valve; the box stops at the target it was sent.
        if (text.startsWith(QStringLiteral("当前控载值为"))) {
            prompts << text;
            WholeTest::OpenValve(*h, gCtrlInfo.m_iCurExp);
        }
        if (cls != QLatin1String("CDlgMsgBox") && cls != QLatin1String("CDlgPumpStates"))
            unusual << cls + QStringLiteral(": ") + text;
        if (!Click(d, "BtnOK") && !Click(d, "btnOK"))
            d->accept();
    }

    // Presses the manager's entry key with this text; false when none shows it.
    static bool PressKey(CDlgExportFile* files, const QString& text)
    {
        for (QPushButton* key : files->m_pBtnFile) {
            if (key->text() == text && key->isEnabled()) {
                QTest::mousePress(key, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    // The networking dialog of a slot: its test gets its box in the field
    // (box address 3 + slot) and the plan; the threads the window starts for
    // it are served by the clock.
    void Network(int slot)
    {
        if (slot >= 0 && slot < 3 && pZEVExp[slot] && !h->Exp(slot)) {
            h->Adopt(slot);
            CZEVExp* t = pZEVExp[slot];
            ServeFromStart(t->m_pQueryThread);
            ServeFromStart(t->m_pGPRSWorkThread);
            if (applyPlan) {
                WholeTest::ApplyPlan(t, plan);
                t->m_SetData.m_nDecimals = 2;
                if (shapeTest)
                    shapeTest(t);
            }
        }
        h->Clock().Register(m_pConnectThread);
    }

    // A thread the window starts is served by the clock from its first
    // instruction to its end: it registers itself as it starts. (Served
    // before its start, it would hold the clock while the window still talks
    // to the box; served later, it could already be blocked on the line's
    // lock where the clock does not see it.)
    void ServeFromStart(QThread* thread)
    {
        if (!thread)
            return;
        CVirtualClock* clock = &h->Clock();
        QObject::connect(
            thread, &QThread::started, thread, [clock] { clock->RegisterCurrent(); }, Qt::DirectConnection);
        QObject::connect(
            thread, &QThread::finished, thread, [clock] { clock->UnregisterCurrent(); },
            Qt::DirectConnection);
    }

    // The new-test wizard: the pile typed on its keypad, the jack's formula
    // typed on the conversion page (the simulated box's: 1 kN on one AD
    // count), every page passed with its own Next, the last one's "开始实验"
    // starting the test. Each page queues the answers of the keypads it opens
    // before the next page's.
    void Wizard(QDialog* d)
    {
        const int slot = gCtrlInfo.m_iCurExp;
        answers->PushText(slot >= 0 && slot < piles.size() ? piles[slot] : pile);
        Touch(d, "edInitPile");
        answers->Push([this](QDialog* conversion) {
            auto* formula = conversion->findChild<QAbstractButton*>(QStringLiteral("cBtnC1"));
            if (formula && !formula->isChecked())
                CModalAnswerer::Press(formula);
            answers->PushNumber(QStringLiteral("0.025"));
            Touch(conversion, "ed_C1_A");
            answers->PushNumber(QStringLiteral("0.015"));
            Touch(conversion, "ed_C1_B");
            auto next = [](QDialog* page) { Click(page, "btnNext"); };
            answers->Push(next); // load plan
            answers->Push(next); // sensors: start
            Click(conversion, "btnNext");
        });
        Click(d, "btnNext"); // information -> standard
        Click(d, "btnNext"); // standard -> the pages above
    }

    // The harness's steps with the shown window's one-second tick played on
    // each second of the clock, until done() holds or maxMs passed.
    // The window is not painted meanwhile (a test of hours adds thousands of
    // readings); its tables follow every one, and the pictures are taken
    // between runs.
    bool Run(const std::function<bool()>& done, qint64 maxMs)
    {
        QPointer<CDlgMain> shown = window;
        if (shown)
            shown->setUpdatesEnabled(false);
        const bool ok = RunSteps(done, maxMs);
        if (shown)
            shown->setUpdatesEnabled(true);
        return ok;
    }

    // A hidden window that is modal, noted once per kind.
    void NoteModalFault()
    {
        const QString fault = WindowInput::ModalFault();
        if (!fault.isEmpty() && !unusual.contains(fault))
            unusual << fault;
    }

    bool RunSteps(const std::function<bool()>& done, qint64 maxMs)
    {
        return h->RunUntil(
            [&] {
                NoteModalFault();
                const qint64 now = ZevMsecs() / 1000;
                while (window && m_nLastTick < now) {
                    ++m_nLastTick;
                    window->UpdateTime();
                }
                return done();
            },
            maxMs);
    }

    // Until the wizard has started the slot's test.
    bool RunUntilStarted(int slot, qint64 maxMs = 10 * 60 * 1000)
    {
        return Run(
            [slot] {
                CZEVExp* t = pZEVExp[slot];
                return t && t->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 290 &&
                       t->m_pQueryThread->isRunning();
            },
            maxMs);
    }

    // Until the slot's test has ended and the window closed it (its file
    // saved).
    bool RunUntilClosed(int slot, qint64 maxMs = 48LL * 3600 * 1000)
    {
        CZEVExp* t = pZEVExp[slot];
        return t && Run([t] { return !t->m_pQueryThread->isRunning(); }, maxMs) &&
               Run([t] { return t->m_ThreadStates.GetState(CThreadStates::KIND_EXP) == 263; }, 60 * 1000);
    }

    // The upload of a running test to the platform, as the upload menu's
    // "upload" starts it.
    bool StartUpload(int slot)
    {
        CZEVExp* t = pZEVExp[slot];
        t->m_SetGPRS.m_nProtocol = 0;
        t->m_SetGPRS.m_strDeviceNo = QStringLiteral("DEV%1").arg(slot + 1);
        t->m_SetGPRS.m_strSerialNo = QStringLiteral("SN000%1").arg(slot + 1);
        t->m_nGprsEnd = 1;
        return CTerminalUpload::StartUpload(
                   *t, [](int, const QString&, bool) {}, [](const QString&) {}) == CTerminalUpload::Started;
    }
};

} // namespace E2e
