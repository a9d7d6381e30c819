#pragma once

#include "CModalDialog.h"

#include <QColor>

class CDlgSet;
class QComboBox;
class QKeyEvent;
class QLabel;

namespace Ui {
class CDlgSetDisplay;
}

// Which optional detail-table columns, battery indicator and log table the
// main window shows, the test's colours, font sizes and interface style, and
// the owner's displacement decimals and power saving. OK writes the document's
// flags and the test's display record at once; decimals and power saving go
// into the owner's copies.
class CDlgSetDisplay : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        SWATCHES = 11,
        FONT_MIN = 7,
        FONT_MAX = 17
    };

    explicit CDlgSetDisplay(int slot, QWidget* parent = nullptr);
    ~CDlgSetDisplay() override;

    void init();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Applies a stored interface style to the application. Qt 5 offers only
    // the Windows and Fusion styles: 0 is Windows, the three others (Motif,
    // Cde, Plastique, which it no longer has) become Fusion. false when the
    // style could not be made.
    static bool ApplyStyle(int stored);
    // The application style a stored value stands for.
    static QString StyleName(int stored);

public:
    int m_nExp;
    CDlgSet* m_pOwner;

public slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnDefault_clicked();
    void on_bCheckShengDian_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Settlement columns of the first group: S + 6, S + 7, S + 8.
    static int Sensors();
    QLabel* Swatch(int field) const;
    static void Paint(QLabel* swatch, const QColor& colour);
    static void SelectFont(QComboBox* combo, int size);
    void PickColour(QLabel* swatch);
    void PickFont(QComboBox* combo);
    void EnterIdleTime();

    Ui::CDlgSetDisplay* ui;
};
