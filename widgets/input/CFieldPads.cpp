/*
 * Each pad lives on the stack, starts from the field's present text and blocks in exec() until it
 * is closed.
 */
#include "CFieldPads.h"

#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"

#include <QLineEdit>

void CFieldPads::EditText(QWidget* form, QLineEdit* field, const QString& name, int maxLength)
{
    form->setFocus();
    CDlgKeyChar pad(field->text(), name, maxLength);
    if (pad.exec() == QDialog::Accepted)
        field->setText(pad.m_strText);
}

void CFieldPads::EditNumber(QWidget* form, QLineEdit* field, const QString& name)
{
    form->setFocus();
    CDlgKeyNum pad(name, field->text(), field->mapToGlobal(QPoint(0, 0)), 0, 0);
    pad.SetLimit(false, 4);
    // Fixed notation, padded with zeros: 2.5 is written as 2.5000.
    if (pad.exec() == QDialog::Accepted)
        field->setText(QString::number(pad.m_fValue, 'f', 4));
}
