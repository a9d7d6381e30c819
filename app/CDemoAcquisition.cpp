#include "CDemoAcquisition.h"

#include "CDemoWalk.h"
#include "CDlgMain.h"
#include "CDlgMsgQuestion.h"
#include "CModalAnswerer.h"
#include "CThreadStates.h"
#include "CZEVExp.h"
#include "QueryThread.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStringList>

namespace {

bool Click(QDialog* dialog, const char* name)
{
    QAbstractButton* key = dialog->findChild<QAbstractButton*>(QLatin1String(name));
    if (!key || key->isHidden() || !key->isEnabled())
        return false;
    key->click();
    return true;
}

void Spin(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

CDemoAcquisition::CDemoAcquisition(CDemoWalk& walk) : m_walk(walk) {}

bool CDemoAcquisition::Fail(const QString& why)
{
    m_walk.Note(QStringLiteral("  acquisition failed: ") + why);
    m_bPassed = false;
    return false;
}

void CDemoAcquisition::Answer(QDialog* dialog)
{
    if (dialog->inherits("CDlgConnect")) {
        // After the detection the same dialog offers the set-up wizard.
        auto* first = dialog->findChild<QAbstractButton*>(QStringLiteral("BtnNoLine"));
        if (first && !first->isHidden() && first->text() == QStringLiteral("开始新试验")) {
            first->click();
            return;
        }
        if (!Click(dialog, "BtnLine"))
            Click(dialog, "BtnNoLine");
        return;
    }
    if (dialog->inherits("CDlgSense")) {
        // The detection's sheet: no second detection.
        Click(dialog, "btnCancel");
        return;
    }
    if (dialog->inherits("CDlgSet")) {
        Wizard(dialog);
        return;
    }
    if (dialog->inherits("CDlgConversion") || dialog->inherits("CDlgSetData") ||
        dialog->inherits("CDlgSetSensor")) {
        // The wizard's pages as they are; the last one's Next starts the test.
        Click(dialog, "btnNext");
        return;
    }
    if (dialog->inherits("CDlgMain")) {
        m_bWindow = true;
        RunTest(dialog);
        Click(dialog, "btnFile");
        return;
    }
    if (dialog->inherits("CDlgStartExpType")) {
        Click(dialog, "btnOK");
        return;
    }
    if (CDlgMsgQuestion* question = qobject_cast<CDlgMsgQuestion*>(dialog)) {
        // No pre-loading in the demo; every other question is confirmed.
        if (question->ModalText().contains(QStringLiteral("预压")))
            Click(dialog, "BtnCancle");
        else
            Click(dialog, "BtnOK");
        return;
    }
    if (!Click(dialog, "BtnOK"))
        dialog->accept();
}

void CDemoAcquisition::Wizard(QDialog* wizard)
{
    // The pile and project typed on the keypads, as the operator does; the
    // other settings as the settings file has them.
    CModalAnswerer* answers = CModalAnswerer::Current();
    if (!answers)
        return;
    const auto type = [wizard, answers](const char* edit, const QString& text) {
        auto* field = wizard->findChild<QLineEdit*>(QLatin1String(edit));
        if (!field)
            return;
        answers->PushText(text);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(field, &in);
    };
    type("edInitPile", QStringLiteral("D1"));
    type("edInitProject", QStringLiteral("DEMO"));
    m_walk.Note(QStringLiteral("  set-up wizard: pile D1 of project DEMO"));
    m_walk.Shot(wizard, QStringLiteral("05-wizard.png"));
    Click(wizard, "btnNext");
    Click(wizard, "btnNext");
}

bool CDemoAcquisition::Started(CZEVExp* exp) const
{
    return exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) == 290 && exp->m_pQueryThread->isRunning();
}

void CDemoAcquisition::RunTest(QDialog* window)
{
    CDlgMain* main = qobject_cast<CDlgMain*>(window);
    CZEVExp* exp = main ? main->ShownExp() : nullptr;
    if (!exp) {
        Fail(QStringLiteral("no test in the main window"));
        return;
    }
    if (!exp->m_ExpParaTmp.m_bConnected) {
        Fail(QStringLiteral("the data box was not networked"));
        return;
    }
    m_walk.Note(QStringLiteral("  networked: box %1").arg(int(exp->m_byAddr)));
    m_walk.Shot(window, QStringLiteral("05-acquisition.png"));

    // The sensor detection runs on; its sheet, the wizard's offer and the
    // wizard follow, and the wizard's last page starts the test.
    QDeadlineTimer wizard(60 * 1000);
    while (!Started(exp) && !wizard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (Started(exp))
        m_walk.Note(QStringLiteral("  started by the wizard"));
    // Without it (a detection that failed), the test is named from the
    // settings file and started from the start key.
    if (!Started(exp) && exp->m_SetInit.m_strPile.isEmpty()) {
        CZEVExp seed(2);
        seed.OpenINIFile(exp->m_nID);
        exp->m_SetInit = seed.m_SetInit;
        m_walk.Note(QStringLiteral("  pile %1 of project %2 from the settings file")
                        .arg(exp->m_SetInit.m_strPile, exp->m_SetInit.m_strProject));
    }
    const int seen = CModalAnswerer::Current() ? CModalAnswerer::Current()->Seen().size() : 0;
    if (!Started(exp) && !Click(window, "btnStart")) {
        Fail(QStringLiteral("the start key is not offered"));
        return;
    }
    QueryThread* thread = exp->m_pQueryThread;
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_RUN) != 290 || !thread->isRunning()) {
        QStringList asked;
        if (CModalAnswerer* answers = CModalAnswerer::Current())
            for (int i = seen; i < answers->Seen().size(); ++i)
                asked << answers->Seen()[i].strClass + QStringLiteral(": ") + answers->Seen()[i].strText;
        Fail(QStringLiteral("the test did not start (") + exp->m_strExpState + QStringLiteral("; ") +
             asked.join(QStringLiteral(" / ")) + QStringLiteral(")"));
        return;
    }
    Spin(6000);
    m_walk.Shot(window, QStringLiteral("05-acquisition-running.png"));

    // Until the finish key of the test controls is built, the test is ended
    // through its thread as that key will: the stop request and the finish
    // flag. The window's end processing saves the test file.
    exp->m_ExpParaTmp.m_bPause = true;
    thread->Finish();
    QDeadlineTimer stop(60 * 1000);
    while ((thread->isRunning() || exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) != 263) &&
           !stop.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (exp->m_ThreadStates.GetState(CThreadStates::KIND_EXP) != 263) {
        Fail(QStringLiteral("the test did not end"));
        return;
    }

    const QString file = exp->GetFilePath(false, false);
    CZEVExp back(2);
    const int read = back.OpenFile(file, true);
    if (read != 0) {
        Fail(QStringLiteral("the program's reader refused the file (%1)").arg(read));
        return;
    }
    const QString copy = QDir(m_walk.Folder()).filePath(QFileInfo(file).fileName());
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) {
        Fail(QStringLiteral("the test file could not be copied"));
        return;
    }
    m_walk.Note(QStringLiteral("  test file %1: %2 readings, %3 log rows")
                    .arg(QFileInfo(copy).fileName())
                    .arg(back.m_Data.m_vecData.size())
                    .arg(back.m_Data.m_vecLog.size()));
    m_bPassed = true;
}
