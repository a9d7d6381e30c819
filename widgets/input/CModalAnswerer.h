#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QDialog;

// One modal dialog that opened while an answerer was installed.
struct CModalRecord
{
    QString strClass;       // class name, e.g. "CDlgMsgBox"
    QString strTitle;       // window title
    QString strText;        // what the dialog says (notice or question text, keypad prompt)
    int nResult = 0;        // what exec() returned
    bool bAnswered = false; // false: nothing was queued for it and it was rejected
    bool bClosed = false;   // the answer closed it (otherwise it was rejected afterwards)
};

// The test seam of every modal dialog (see CModalDialog): while an answerer
// exists, each dialog's exec() does not wait for a person but takes the next
// queued answer, which drives the dialog through its real keys (the same slots
// a touch reaches), and returns the dialog's result. Answers are taken in the
// order the dialogs open, nested ones included: a notice that a keypad opens
// from its OK key takes the answer queued after the keypad's.
//
//     CModalAnswerer answers;                   // installed for this scope
//     answers.PushNumber("12.5");               // the numeric keypad: 1 2 . 5 OK
//     answers.PushAccept();                     // its notice, if it refuses
//     screen.OnEditTouched();                   // opens the keypad
//     QCOMPARE(answers.Seen().size(), 1);
//
// A dialog opened with nothing queued is recorded as unanswered and rejected,
// unless a default answer is set, so a test never hangs on a forgotten dialog.
// An answer that leaves its dialog open (a refused OK without a following
// Cancel) is followed by a reject. GUI thread only; answerers nest (the newest
// one answers).
//
// Keys are pressed by calling them (QAbstractButton::click()) unless a key
// presser is set: then every dialog is first shown and run modally, the
// answer works it from inside its modal wait once it is on the screen (its
// window exposed) and on top of any other modal one, and each key goes
// through the presser, e.g. a press and release on the dialog's window as the window
// system delivers a touch, so the toolkit's modality applies to it.
class CModalAnswerer
{
public:
    using AnswerFn = std::function<void(QDialog* dialog)>;
    // Presses a visible, enabled key; false when the press could not be made.
    using PressFn = std::function<bool(QAbstractButton* key)>;

    CModalAnswerer();
    ~CModalAnswerer();

    // Any answer: a function that works the dialog (click its keys, call its slots).
    void Push(AnswerFn answer);
    // Clicks the dialog's keys by object name, in order ("Btn1", "BtnDot", "BtnOK").
    void PushKeys(const QStringList& keys);
    // The OK key (notice, question, keypads, date editor) or accept().
    void PushAccept();
    // The Cancel key (question, keypads, pick lists, date editor) or reject().
    void PushReject();
    // The question's second OK.
    void PushSecondOk();
    // Numeric keypad: clears it, types the text on its keys ('-' is the sign key,
    // '.' the point key), then OK or Cancel.
    void PushNumber(const QString& text, bool ok = true);
    // Character keypad: clears it, types the text on its keys (switching case as
    // needed, ' ' is the space key), then OK or Cancel.
    void PushText(const QString& text, bool ok = true);
    // Pick pad or paged pick list: the key showing this text (paging as needed).
    void PushPick(const QString& text);
    // Colour picker: presses swatch 1 to 16.
    void PushColor(int swatch);
    // Date editor: shows the value in its field, then OK (or Cancel).
    void PushDateTime(const QDateTime& value, bool ok = true);

    // The answer for dialogs that open with nothing queued (e.g. accept every notice).
    void SetDefault(AnswerFn answer);
    // Presses keys (of the answers and of Press()) through this function and
    // runs each dialog shown and modal; none: keys are clicked directly and
    // dialogs are answered without being shown.
    void SetPresser(PressFn presser);
    // Presses a key as the answers do: through the installed answerer's
    // presser, else click(). False when the key is missing, hidden or disabled.
    static bool Press(QAbstractButton* key);

    const QList<CModalRecord>& Seen() const { return m_records; }
    int Pending() const { return m_queue.size(); }
    int Unanswered() const;

    // Called by CModalDialog::exec(): true when an answerer took the dialog, with
    // the dialog's result in result.
    static bool Consult(QDialog* dialog, int& result);
    static CModalAnswerer* Current();

private:
    CModalAnswerer(const CModalAnswerer&) = delete;
    CModalAnswerer& operator=(const CModalAnswerer&) = delete;

    QList<AnswerFn> m_queue;
    AnswerFn m_default;
    PressFn m_presser;
    QList<CModalRecord> m_records;
    CModalAnswerer* m_pPrevious;
};
