#pragma once

#include <QObject>
#include <QString>

class QTimer;

// Where the program's keys are on the screen, for a walk that works the
// program from outside with real pointer events: with ZEV_WIDGET_MAP naming a
// file, the program rewrites that file (whole, by rename) a moment after any
// window or widget was shown, hidden, moved, resized, enabled or changed its
// text, with one line per shown window, key, tab, input field and status text,
// in screen coordinates. Without the variable nothing is installed.
//
// Lines (fields separated by tabs; tabs and line breaks in texts become
// spaces and "\n"):
//     seq     <n>                        counts the rewrites
//     modal   <class> <shown 0|1>        the modal window, or "modal none"
//     window  <class> <name> <x> <y> <w> <h> <active 0|1> <title>
//     page    <class> <its page's number> <ms left of that page's touch guard>
//                                        (CTouchCatcher; only where one is installed)
//     key     <window class> <name> <x> <y> <w> <h> <enabled 0|1> <down 0|1> <text>
//             <ms left of the key's own touch guard after its look changed>
//     tab     <window class> <tab widget> <index> <x> <y> <w> <h> <current 0|1> <text>
//     edit    <window class> <name> <x> <y> <w> <h> <text (a password masked)>
//     label   <window class> <name> <text>
class CWidgetMap : public QObject
{
    Q_OBJECT

public:
    // Installs the map when the environment asks for it.
    static void InstallFromEnvironment();

    explicit CWidgetMap(const QString& path, QObject* parent = nullptr);

    // The map as it is now.
    static QString Describe(int sequence);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write();

    QString m_strPath;
    QTimer* m_pTimer;
    int m_nSequence = 0;
};
