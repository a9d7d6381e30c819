#pragma once

#include "CModalDialog.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The common face of the stand-ins for windows that are not built yet: a
// full-screen page with a heading, a line saying what is missing and a row of
// keys. A stand-in does nothing of the real window's work.
class CStandInDialog : public CModalDialog
{
    Q_OBJECT

public:
    CStandInDialog(const QString& objectName, const QString& title, const QString& note,
                   QWidget* parent = nullptr);

    QString ModalText() const override;

protected:
    // A key in the bottom row, by object name.
    QPushButton* AddKey(const QString& objectName, const QString& text);

private:
    QLabel* m_pTitle;
    QLabel* m_pNote;
    QHBoxLayout* m_pKeys;
};
