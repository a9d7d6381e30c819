#pragma once

#include <QDateTimeEdit>

class TDLineEdit;

// The date-time field of the date editor: a touch on a part of it (year, month,
// day, hour, minute, second) selects that whole part, so the digit keys type over it.
class MyTDEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit MyTDEdit(QWidget* parent = nullptr);

    TDLineEdit* TouchLine() const { return m_pLine; }

public slots:
    void on_Chicked();

private:
    TDLineEdit* m_pLine;
};
