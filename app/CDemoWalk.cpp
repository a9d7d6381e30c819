#include "CDemoWalk.h"

#include "CDemoTestRun.h"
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

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

CDemoWalk::CDemoWalk(const QString& folder) : m_strFolder(folder) {}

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

bool CDemoWalk::Press(QWidget* widget, const QString& objectName)
{
    QAbstractButton* key = widget ? widget->findChild<QAbstractButton*>(objectName) : nullptr;
    if (!key)
        return false;
    key->click();
    return true;
}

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
        return [button, picture, key](CDemoWalk& w) {
            CModalAnswerer answers;
            bool shot = false, pressed = false;
            answers.Push([&](QDialog* dialog) {
                shot = w.Shot(dialog, picture);
                pressed = w.Press(dialog, key);
            });
            if (!w.Press(w.m_pScreen, button))
                return false;
            return shot && pressed && answers.Unanswered() == 0;
        };
    };

    QList<Step> steps;
    steps << Step{QStringLiteral("start screen"),
                  [](CDemoWalk& w) { return w.Shot(w.m_pScreen, QStringLiteral("01-start-screen.png")); }};
    steps << Step{QStringLiteral("system settings"),
                  openFrom(QStringLiteral("btnSystem"), QStringLiteral("02-system-settings.png"),
                           QStringLiteral("BtnOK"))};
    steps << Step{QStringLiteral("calibration"),
                  openFrom(QStringLiteral("btnBiaoDing"), QStringLiteral("03-calibration.png"),
                           QStringLiteral("btnQuit"))};
    steps << Step{QStringLiteral("file viewing"),
                  openFrom(QStringLiteral("btnFile"), QStringLiteral("04-file-viewing.png"),
                           QStringLiteral("btnQuit"))};
    // Test acquisition: the main window opens; until it can run a test from
    // its own keys, the short test runs through the core while it is open.
    steps << Step{QStringLiteral("test acquisition"), [](CDemoWalk& w) {
                      CModalAnswerer answers;
                      bool shot = false, pressed = false, tested = false;
                      answers.Push([&](QDialog* dialog) {
                          shot = w.Shot(dialog, QStringLiteral("05-acquisition.png"));
                          CDemoTestRun run;
                          tested = run.Run(6);
                          if (tested) {
                              const QString copy =
                                  QDir(w.Folder()).filePath(QFileInfo(run.m_strFile).fileName());
                              QFile::remove(copy);
                              tested = QFile::copy(run.m_strFile, copy);
                              w.Note(QStringLiteral("  test file %1: %2 readings, %3 log rows")
                                         .arg(QFileInfo(copy).fileName())
                                         .arg(run.m_nReadings)
                                         .arg(run.m_nLogRows));
                          } else {
                              w.Note(QStringLiteral("  short test failed: ") + run.m_strFailure);
                          }
                          pressed = w.Press(dialog, QStringLiteral("btnQuit"));
                      });
                      if (!w.Press(w.m_pScreen, QStringLiteral("btnSample")))
                          return false;
                      return shot && pressed && tested && answers.Unanswered() == 0;
                  }};
    // The interface in English, then back in Chinese, through the language
    // switch of the start screen (its button is hidden on the instrument).
    steps << Step{QStringLiteral("English"), [](CDemoWalk& w) {
                      w.m_pScreen->on_btnLanguage_clicked();
                      const bool ok = w.Shot(w.m_pScreen, QStringLiteral("06-start-screen-en.png"));
                      w.m_pScreen->on_btnLanguage_clicked();
                      return ok;
                  }};
    return steps;
}

int CDemoWalk::Run(CDlgZEV* screen)
{
    m_pScreen = screen;
    QDir().mkpath(m_strFolder);
    Note(QStringLiteral("walk into %1").arg(QDir(m_strFolder).absolutePath()));
    int failed = 0;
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
    QFile report(QDir(m_strFolder).filePath(QStringLiteral("walk.txt")));
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        QTextStream out(&report);
        out.setCodec("UTF-8");
        for (const QString& line : m_lines)
            out << line << '\n';
    }
    return failed == 0 ? 0 : 1;
}
