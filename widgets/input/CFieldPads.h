#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The keypads a form opens when one of its fields takes the focus. The focus
// first moves to the form itself, so that the next touch on the same field
// opens its pad again; an accepted pad writes into the field, a cancelled one
// leaves it as it was.
class CFieldPads
{
public:
    // The character keyboard, titled with the field's name, at most maxLength long.
    static void EditText(QWidget* form, QLineEdit* field, const QString& name, int maxLength);
    // The number pad over the field, without limits, written back with four decimals.
    static void EditNumber(QWidget* form, QLineEdit* field, const QString& name);
};
