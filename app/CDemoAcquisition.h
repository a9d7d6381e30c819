#pragma once

#include <QString>

class CDemoWalk;
class CZEVExp;
class QDialog;

// The demo walk's test acquisition: answers every window the main window
// opens, the way an operator would: the wired link in the networking dialog,
// OK on the self-check, no second detection, the set-up wizard with the pile
// and project typed (no pre-loading, the start options as they are), then on
// the main window a picture, a few seconds of the running test, its end and
// the saved test file read back with the program's own reader and copied
// into the walk's folder.
class CDemoAcquisition
{
public:
    explicit CDemoAcquisition(CDemoWalk& walk);

    // The modal answerer's answer for any dialog.
    void Answer(QDialog* dialog);
    bool Passed() const { return m_bWindow && m_bPassed; }

private:
    void RunTest(QDialog* window);
    void Wizard(QDialog* wizard);
    bool Started(CZEVExp* exp) const;
    bool Fail(const QString& why);

    CDemoWalk& m_walk;
    bool m_bWindow = false;
    bool m_bPassed = false;
};
