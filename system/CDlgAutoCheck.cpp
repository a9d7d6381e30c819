/*
 * Steps through three sensor checks on one timer and closes by itself. A single pair of readings,
 * taken in the first checking phase, feeds all three results; later steps only evaluate the stored
 * flags. UpdateTime alternates between the checking and result phases, and UpdateShow restarts the
 * timer for the next one. Results appear about one, three and five seconds after the reading, and
 * the dialog closes two seconds after the last.
 */
#include "CDlgAutoCheck.h"

#include "ui_CDlgAutoCheck.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CInputServices.h"
#include "CZEVExp.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
// Null when the current slot is outside 0 to 2 or holds no test; callers must check for it.
CZEVExp* ShownTest()
{
    const int slot = gCtrlInfo.m_nCurExp;
    return slot >= 0 && slot <= 2 ? pZEVExp[slot] : nullptr;
}

QString Blue(const QString& text)
{
    return QStringLiteral("<b><font color=blue>      %1</font></b>").arg(text);
}

QString Red(const QString& text)
{
    return QStringLiteral("<b><font color=red>      %1</font></b>").arg(text);
}
} // namespace

CDlgAutoCheck::CDlgAutoCheck(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::CDlgAutoCheck)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgAutoCheck::UpdateTime);
    ui->lbShow1->setText(tr("> 正在检测油压传感器的连接，请稍候……"));
    // Shown before the first step, because that step takes the readings inside the constructor and
    // the user should see the dialog meanwhile.
    show();
    UpdateShow(1, false);
}

CDlgAutoCheck::~CDlgAutoCheck()
{
    delete m_pTimer;
    delete ui;
}

// The constructor has already shown "checking" for step 1, so the first tick flips to its result
// and only then advances to step 2. The next tick shows "checking" for step 2, and so on. The step
// after result 3 is never displayed because m_bFinish is tested first.
void CDlgAutoCheck::UpdateTime()
{
    if (m_bFinish) {
        m_pTimer->stop();
        accept();
        return;
    }
    m_bResult = !m_bResult;
    UpdateShow(m_nStep, m_bResult);
    if (m_bResult)
        ++m_nStep;
}

void CDlgAutoCheck::UpdateShow(int step, bool result)
{
    QLabel* checking[3] = {ui->lbShow1, ui->lbShow2, ui->lbShow3};
    QLabel* results[3] = {ui->lb1, ui->lb2, ui->lb3};
    if (step < 1 || step > 3)
        return;
    if (!result) {
        static const char* const texts[3] = {QT_TR_NOOP("> 正在检测油压传感器的连接，请稍候……"),
                                             QT_TR_NOOP("> 正在检测压力传感器的连接，请稍候……"),
                                             QT_TR_NOOP("> 正在检测位移传感器的连接，请稍候……")};
        checking[step - 1]->setText(tr(texts[step - 1]));
        checking[step - 1]->show();
        if (step == 1) {
            // Lets the new text be painted before the readings occupy this thread.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // Stays negative when there is no test to read, so every later result reports a failed
            // reading.
            m_nResult = -1;
            if (CZEVExp* test = ShownTest()) {
                // Both readings fill the one connected array: the full
                // reading's flags are the later word.
                float displacements[20] = {};
                float raw[20] = {};
                float load = 0;
                float pressure = 0;
                int ad = 0;
                test->myCombo(m_bConnect);
                m_nResult =
                    test->myCombo(m_bConnect, displacements, raw, load, pressure, ad, false, false, true);
            }
        }
        m_pTimer->start(1000);
        return;
    }

    m_pTimer->stop();
    const CZEVExp* test = ShownTest();
    const bool* flags = test ? test->m_ExpParaTmp.m_bSenseOpt : nullptr;
    QString text;
    bool ok = false;
    // Also keeps the null flags pointer from being used in the branches below.
    if (m_nResult < 0 || !test) {
        text = Red(tr("获取失败"));
    } else if (step == 1 || step == 2) {
        // Step 1 reads flags 0 and 1 for the oil-pressure sensors, step 2 reads flags 2 and 3 for
        // the pressure sensors. One connected sensor of the pair is enough for a good result.
        const bool first = flags[step == 1 ? 0 : 2];
        const bool second = flags[step == 1 ? 1 : 3];
        ok = first || second;
        if (step == 1) {
            text = first && second ? Blue(tr("1#、2#油压传感器连接正常"))
                   : first         ? Blue(tr("1#油压传感器连接正常"))
                   : second        ? Blue(tr("2#油压传感器连接正常"))
                                   : Red(tr("油压传感器未连接或连接异常"));
        } else {
            text = first && second ? Blue(tr("1#、2#压力传感器连接正常"))
                   : first         ? Blue(tr("1#压力传感器连接正常"))
                   : second        ? Blue(tr("2#压力传感器连接正常"))
                                   : Red(tr("压力传感器未连接或连接异常"));
        }
    } else {
        QString list;
        // The cap of 16 keeps the loop inside the 20 entries of m_bConnect whatever SENSORNUM
        // holds.
        const int channels = qBound(0, SENSORNUM, 16);
        for (int i = 0; i < channels; ++i) {
            // Channels are numbered from 1 for the user: entries 0 and 2 set give "1# 3# ".
            if (m_bConnect[i])
                list += QStringLiteral("%1# ").arg(i + 1);
        }
        ok = !list.isEmpty();
        text = ok ? Blue(tr("%1位移传感器连接正常").arg(list)) : Red(tr("位移传感器未连接或连接异常"));
    }
    results[step - 1]->setText(text);
    results[step - 1]->show();
    SetMyBeep(ok);
    if (step == 3)
        m_bFinish = true;
    m_pTimer->start(step == 3 ? 2000 : 1000);
}

// One short sound for a good result, three longer ones with pauses between them for a bad one.
// Silent without a test or when the first sound entry is off.
void CDlgAutoCheck::SetMyBeep(bool ok)
{
    const CZEVExp* test = ShownTest();
    if (!test || !test->m_SetBeep.m_Entry[0].m_bOn)
        return;
    if (ok) {
        CInputServices::Beep(3000, 100);
        return;
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            MySleep(100);
        CInputServices::Beep(3000, 500);
    }
}
