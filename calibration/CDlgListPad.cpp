/*
 * Offers a list's entries on a modal pad and returns the picked text; the list's selection stays
 * unchanged.
 */
#include "CDlgListPad.h"

#include "CDlgKeySel.h"

#include <QComboBox>

bool PickOnListPad(QComboBox* list, const QString& title, int kind, QString& chosen)
{
    CDlgKeySel pad(list->mapToGlobal(QPoint(0, 0)), 1, false, nullptr);
    pad.m_strTitle = title;
    // Pad entries count from 1: row 0 goes to m_strItem[1], row 8 to m_strItem[9].
    for (int i = 0; i < list->count() && i < 9; ++i)
        pad.m_strItem[i + 1] = list->itemText(i);
    if (kind != 0)
        pad.SetType(kind);
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return false;
    chosen = pad.m_strSel;
    return true;
}
