#pragma once

#include "CModalDialog.h"

namespace Ui {
class CDlgShowStatesSet;
}

// Which rows the test-state panel shows: the document's eight display flags
// (pile, node, test, warning, upload, control load, load, oil pressure). OK
// writes them and accepts; the caller saves them. Pile and node are shown
// but not changed here.
class CDlgShowStatesSet : public CModalDialog
{
    Q_OBJECT

public:
    enum
    {
        FLAGS = 8
    };

    explicit CDlgShowStatesSet(QWidget* parent = nullptr);
    ~CDlgShowStatesSet() override;

    // The document's display flag of an item, in the order above.
    static bool& Flag(int item);

private slots:
    void on_BtnOK_clicked();

private:
    Ui::CDlgShowStatesSet* ui;
};
