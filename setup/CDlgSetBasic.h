#pragma once

#include "CExpPara.h"
#include "CModalDialog.h"
#include "CSetBasic.h"

class CDlgSet;
class QKeyEvent;

namespace Ui {
class CDlgSetBasic;
}

// How a test's load is controlled: protection switch, control device, loading
// mode and automatic recovery. The opener sets m_pOwner, fills the two copies
// and calls Init(); OK writes the choices into the owner's copies.
class CDlgSetBasic : public CModalDialog
{
    Q_OBJECT

public:
    CDlgSetBasic(int testSlot, int mode, QWidget* parent = nullptr);
    ~CDlgSetBasic() override;

    void Init();

public:
    int m_nExp;
    CSetBasic m_SetBasic;
    CExpPara m_ExpPara;
    CDlgSet* m_pOwner;
    int m_nMode;

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_btnDefault_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillTable();

    Ui::CDlgSetBasic* ui;
};
