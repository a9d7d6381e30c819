/*
 * Puts its own line edit into the field and answers its release signal by selecting.
 */
#include "MyTDEdit.h"

#include "TDLineEdit.h"

MyTDEdit::MyTDEdit(QWidget* parent) : QDateTimeEdit(parent), m_pLine(new TDLineEdit(this))
{
    setLineEdit(m_pLine);
    connect(m_pLine, &TDLineEdit::mousechick, this, &MyTDEdit::on_Chicked);
}

void MyTDEdit::on_Chicked()
{
    setSelectedSection(currentSection());
}
