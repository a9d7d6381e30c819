#pragma once

#include <QDialog>

class QEventLoop;

// Base of every modal dialog of the instrument. exec() first asks the modal
// answerer (CModalAnswerer.h): while a test has one installed, the dialog is
// answered by the test through its real keys instead of waiting for a person.
// Without an answerer exec() runs the dialog modally (RunModal()).
//
// A dialog is application-modal only while exec() runs it and it is shown:
// hiding it or ending it takes it off the toolkit's modal stack at once, and
// one shown again later with show() (a wait kept as a member, say) has its
// own modality, not the finished exec()'s. QDialog::exec() would change the
// window's modality after a re-show inside its loop while the window is up,
// which leaves a hidden window that still blocks every other window's input.
// A dialog that hides itself for a page of its own steps aside instead
// (StepAside()): its exec() goes on, and shown again it is the modal window.
class CModalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CModalDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CModalDialog() override;

    int exec() override;
    void setVisible(bool visible) override;

    // The text a person reads on the dialog (the notice or question, the keypad's
    // prompt); what the answerer records. Never a typed password.
    virtual QString ModalText() const;

    // True while exec() waits for this dialog to end.
    bool IsRunningModal() const { return m_pLoop != nullptr; }

protected:
    friend class CModalAnswerer;
    // A dialog that leaves part of the screen free is edged with a window
    // frame: the instrument's window system draws none, and a notice would
    // otherwise run into the page behind it.
    void paintEvent(QPaintEvent* event) override;
    // Shows the dialog application-modal (or window-modal, when it was made so)
    // and waits until it is ended or hidden; returns its result. Its modality
    // is changed only while it is hidden.
    int RunModal();
    // Hides the dialog while a page of its own is up, without ending exec():
    // it keeps its modality, so showing it again puts it back on top of the
    // modal stack and its exec() returns only when it is ended. Hidden, it is
    // on no modal stack.
    void StepAside();

private:
    QEventLoop* m_pLoop = nullptr;
    // The modality the dialog has outside RunModal().
    Qt::WindowModality m_ownModality = Qt::NonModal;
};
