#pragma once

#include "CModalDialog.h"

#include <QColor>

class QLabel;

namespace Ui {
class CDlgColorMsg;
}

// The colour choice of the display settings: sixteen fixed swatches; a press on
// one picks its colour and closes at once. After an accepted close the caller
// reads m_color (invalid when nothing was picked).
class CDlgColorMsg : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgColorMsg(QWidget* parent = nullptr);
    ~CDlgColorMsg() override;

    bool eventFilter(QObject* object, QEvent* event) override;

    // Swatch 1 to 16 of the form, row by row.
    QLabel* Swatch(int number) const;

public:
    QColor m_color;

private:
    Ui::CDlgColorMsg* ui;
};
