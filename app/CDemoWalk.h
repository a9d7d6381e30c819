#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDlgZEV;
class QWidget;

// The scripted walk of the demo run: with no display, the program shows that
// it works by going through its screens by itself, saving a picture of each
// and the test file of a short test into one folder, and a line per step into
// "walk.txt" there. Only the demo run asks for it (ZEV_DEMO_WALK names the
// folder); without it the program never walks.
//
// Each step is a name and a function; BuildSteps() lists them in order, so a
// screen joins the walk with one more entry there. A step presses the screens'
// real keys; the windows it opens are answered through the modal answerer,
// which also takes their pictures.
class CDemoWalk
{
public:
    explicit CDemoWalk(const QString& folder);

    bool IsActive() const { return !m_strFolder.isEmpty(); }
    QString Folder() const { return m_strFolder; }

    // Runs every step on the shown start screen; 0 when all passed, else 1.
    int Run(CDlgZEV* screen);

    // ---- what steps use ----
    // Saves a picture of the widget as it is on screen now; false when it
    // could not be written.
    bool Shot(QWidget* widget, const QString& fileName);
    // Presses a key of the widget by object name; false when it has none.
    bool Press(QWidget* widget, const QString& objectName);
    // One line of the walk's report.
    void Note(const QString& line);

    CDlgZEV* m_pScreen = nullptr;

private:
    struct Step
    {
        QString strName;
        std::function<bool(CDemoWalk&)> fn;
    };
    QList<Step> BuildSteps();

    QString m_strFolder;
    QStringList m_lines;
};
