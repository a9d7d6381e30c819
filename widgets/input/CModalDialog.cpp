#include "CModalDialog.h"

#include "CModalAnswerer.h"

CModalDialog::CModalDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

int CModalDialog::exec()
{
    int result = 0;
    if (CModalAnswerer::Consult(this, result))
        return result;
    return QDialog::exec();
}

QString CModalDialog::ModalText() const
{
    return windowTitle();
}
