#pragma once

#include <QDialog>

// Base of every modal dialog of the instrument. exec() first asks the modal
// answerer (CModalAnswerer.h): while a test has one installed, the dialog is
// answered by the test through its real keys instead of waiting for a person.
// Without an answerer exec() is QDialog::exec().
class CModalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CModalDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int exec() override;

    // The text a person reads on the dialog (the notice or question, the keypad's
    // prompt); what the answerer records. Never a typed password.
    virtual QString ModalText() const;
};
