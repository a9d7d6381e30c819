/*
 * Drives the program's screens by pressing their keys in code, takes pictures on the way and
 * reports whether each step worked. BuildSteps() supplies named functions that Run() calls in
 * order, and these use Shot(), Press() and Note() on the shared screen pointer and line list. A
 * step that opens a modal window sets up its answerer before pressing the key, because the press
 * returns only after the window has closed. The collected lines end up in walk.txt.
 */
#include "CDemoWalk.h"

#include "CDemoAcquisition.h"
#include "CDlgZEV.h"
#include "CModalAnswerer.h"
#include "CScreenLauncher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTextStream>

#include <cstdio>

namespace {

// Handling one batch of events can post further ones, such as layout requests and repaints, so
// several passes are made.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

CDemoWalk::CDemoWalk(const QString& folder) : m_strFolder(folder) {}

// A hidden widget is shown first and stays shown. The folder must already exist, which Run()
// ensures. A picture that cannot be saved is noted and gives false; a null widget gives false
// without a note.
bool CDemoWalk::Shot(QWidget* widget, const QString& fileName)
{
    if (!widget)
        return false;
    if (!widget->isVisible())
        widget->show();
    Settle();
    const QString path = QDir(m_strFolder).filePath(fileName);
    const bool ok = widget->grab().save(path, "PNG");
    Note(QStringLiteral("  picture %1%2").arg(fileName, ok ? QString() : QStringLiteral(" NOT WRITTEN")));
    return ok;
}

// True means that the key was found and click() was called; a disabled button ignores the click.
// click() runs the connected slots before it returns, so a window opened modally by the key is
// answered inside this call.
bool CDemoWalk::Press(QWidget* widget, const QString& objectName)
{
    QAbstractButton* key = widget ? widget->findChild<QAbstractButton*>(objectName) : nullptr;
    if (!key)
        return false;
    key->click();
    return true;
}

// Flushed line by line, so the output shows how far the walk has come even if a later step hangs.
void CDemoWalk::Note(const QString& line)
{
    m_lines << line;
    std::printf("WALK %s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

QList<CDemoWalk::Step> CDemoWalk::BuildSteps()
{
    // A window the start screen opens: answered by taking its picture and
    // pressing its key.
    auto openFrom = [](const QString& button, const QString& picture, const QString& key) {
        // The strings are captured by value because the step runs after openFrom() has returned.
        return [button, picture, key](CDemoWalk& w) {
            CModalAnswerer answers;
            bool shot = false, pressed = false;
            // Capturing the locals by reference is sound because the handler runs during the
            // Press() below, while they are still in scope.
            answers.Push([&](QDialog* dialog) {
                shot = w.Shot(dialog, picture);
                pressed = w.Press(dialog, key);
            });
            if (!w.Press(w.m_pScreen, button))
                return false;
            // A picture alone is not enough: with shot true but the key not found, pressed stays
            // false and the step fails.
            return shot && pressed && answers.Unanswered() == 0;
        };
    };

    QList<Step> steps;
    steps << Step{QStringLiteral("start screen"),
                  [](CDemoWalk& w) { return w.Shot(w.m_pScreen, QStringLiteral("01-start-screen.png")); }};
    steps << Step{QStringLiteral("system settings"),
                  openFrom(QStringLiteral("btnSystem"), QStringLiteral("02-system-settings.png"),
                           QStringLiteral("btnOK"))};
    steps << Step{QStringLiteral("calibration"),
                  openFrom(QStringLiteral("btnBiaoDing"), QStringLiteral("03-calibration.png"),
                           QStringLiteral("btnExit"))};
    // File viewing opens the real main window; its own leaving key takes
    // it back.
    steps << Step{QStringLiteral("file viewing"), [](CDemoWalk& w) {
                      CModalAnswerer answers;
                      bool shot = false, pressed = false;
                      // A default answer serves however many dialogs appear. Those other than the
                      // main window are accepted so that they do not block the walk, and they
                      // leave shot and pressed unchanged.
                      answers.SetDefault([&](QDialog* dialog) {
                          if (dialog->inherits("CDlgMain")) {
                              shot = w.Shot(dialog, QStringLiteral("04-file-viewing.png"));
                              pressed = w.Press(dialog, QStringLiteral("btnFile"));
                              return;
                          }
                          dialog->accept();
                      });
                      if (!w.Press(w.m_pScreen, QStringLiteral("btnFile")))
                          return false;
                      return shot && pressed;
                  }};
    // Test acquisition: the main window networks the simulated data box on
    // the wired line, then the test is started from its start key and run
    // for a few seconds.
    steps << Step{QStringLiteral("test acquisition"), [](CDemoWalk& w) {
                      CModalAnswerer answers;
                      CDemoAcquisition run(w);
                      answers.SetDefault([&run](QDialog* dialog) { run.Answer(dialog); });
                      if (!w.Press(w.m_pScreen, QStringLiteral("btnSample")))
                          return false;
                      return run.Passed();
                  }};
    // The interface in English, then back in Chinese, through the language
    // switch of the start screen (its button is hidden on the instrument).
    steps << Step{QStringLiteral("English"), [](CDemoWalk& w) {
                      w.m_pScreen->on_btnLanguage_clicked();
                      // The result is kept until the language has been switched back, so a failed
                      // picture does not leave the later screens in English.
                      const bool ok = w.Shot(w.m_pScreen, QStringLiteral("06-start-screen-en.png"));
                      w.m_pScreen->on_btnLanguage_clicked();
                      return ok;
                  }};
    return steps;
}

int CDemoWalk::Run(CDlgZEV* screen)
{
    // Set before the steps run, since they reach the start screen through this pointer.
    m_pScreen = screen;
    QDir().mkpath(m_strFolder);
    Note(QStringLiteral("walk into %1").arg(QDir(m_strFolder).absolutePath()));
    int failed = 0;
    // A failed step is counted and the walk goes on, so one run reports on every step. With two
    // failures the last line reads "walk done, 2 step(s) failed" and the result is 1.
    for (const Step& step : BuildSteps()) {
        const bool ok = step.fn(*this);
        Settle();
        Note(
            QStringLiteral("%1: %2").arg(step.strName, ok ? QStringLiteral("ok") : QStringLiteral("FAILED")));
        if (!ok)
            ++failed;
    }
    Note(failed == 0 ? QStringLiteral("walk done")
                     : QStringLiteral("walk done, %1 step(s) failed").arg(failed));
    // Written after the last Note(), so the report includes the summary line. It replaces the
    // report of an earlier walk in the same folder.
    QFile report(QDir(m_strFolder).filePath(QStringLiteral("walk.txt")));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&report);
        out.setCodec("UTF-8");
        for (const QString& line : m_lines)
            out << line << '\n';
    }
    return failed == 0 ? 0 : 1;
}
