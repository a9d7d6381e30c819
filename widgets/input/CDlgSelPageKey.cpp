/*
 * Deals a list of strings out over fourteen fixed keys, a page at a time, and returns the text of
 * the key touched. The constructor orders the list, counts the pages, fills page 1, then sizes and
 * places the window. The page keys go through ChangePage, which rewrites the key texts; Choose
 * reads its result back from those texts, so the caller gets what the key shows.
 */
#include "CDlgSelPageKey.h"

#include "ui_CDlgSelPageKey.h"

#include "CPadPlacement.h"

#include <QLayout>

CDlgSelPageKey::CDlgSelPageKey(QVector<QString> items, QPoint point, bool keepOrder, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(new Ui::CDlgSelPageKey), m_nPageSize(14), m_nPageCount(0), m_nCurPage(1)
{
    // setupUi also connects the on_..._clicked slots by name, so renaming a slot or its key breaks
    // the link without a compile error.
    ui->setupUi(this);
    setWindowTitle(QString());
    if (keepOrder) {
        m_vecItem = items;
    } else {
        // Last entry first: A, B, C is shown as C, B, A.
        for (int i = items.size() - 1; i >= 0; --i)
            m_vecItem.append(items.at(i));
    }

    QPushButton* const keys[14] = {ui->BtnSel1,  ui->BtnSel2,  ui->BtnSel3,  ui->BtnSel4, ui->BtnSel5,
                                   ui->BtnSel6,  ui->BtnSel7,  ui->BtnSel8,  ui->BtnSel9, ui->BtnSel10,
                                   ui->BtnSel11, ui->BtnSel12, ui->BtnSel13, ui->BtnSel14};
    for (int i = 0; i < 14; ++i)
        m_pBtn[i] = keys[i];
    // Rounded up: 28 entries make 2 pages, 29 make 3, and an empty list makes 0.
    m_nPageCount = m_vecItem.size() / m_nPageSize + (m_vecItem.size() % m_nPageSize != 0 ? 1 : 0);

    // Needs the list, the key array and the page count set above.
    ChangePage(1);

    const QRect screen = CPadPlacement::Screen();
    const int width = screen.width();
    const int height = screen.height();
    // Half the screen high, but never lower than its five rows of keys need
    // (on a 480-pixel screen half of it cuts the last row).
    const int rows = layout() ? qMin(height, layout()->minimumSize().height()) : 0;
    setFixedHeight(qMax(height / 2, rows));
    setFixedWidth(2 * width / 3 + 66);

    int x = point.x();
    int y = point.y();
    // Shifts left just enough to fit: on an 800-pixel screen the window is 533 + 66 = 599 wide, so
    // x = 300 becomes 201.
    if (this->width() > width - x)
        x = width - this->width();
    // Keeps 15 pixels free below the window, unless that would push its top edge off the screen.
    if (height - y < this->height() + 15)
        y = qMax(0, height - (this->height() + 15));
    CPadPlacement::Place(this, QRect(x, y, this->width(), this->height()));
}

CDlgSelPageKey::~CDlgSelPageKey()
{
    delete ui;
}

QString CDlgSelPageKey::ModalText() const
{
    return ui->lbPageShow->text();
}

void CDlgSelPageKey::ChangePage(int page)
{
    // A page out of range leaves the entries as they are; the page keys and counter are still
    // refreshed.
    if (page >= 1 && page <= m_nPageCount) {
        m_nCurPage = page;
        for (int k = 1; k <= 14; ++k) {
            // Page 2, key 3 gives 14 + 3 - 1 = 16, the seventeenth entry.
            const int i = (page - 1) * m_nPageSize + k - 1;
            if (i < m_vecItem.size()) {
                m_pBtn[k - 1]->setText(m_vecItem.at(i).trimmed());
                m_pBtn[k - 1]->setEnabled(true);
            } else {
                m_pBtn[k - 1]->setText(QString());
                m_pBtn[k - 1]->setEnabled(false);
            }
        }
    } else if (m_nPageCount == 0) {
        // Nothing to choose: no key may offer the form's sample texts.
        for (QPushButton* key : m_pBtn) {
            key->setText(QString());
            key->setEnabled(false);
        }
    }

    // An empty list stays on page 1 of 0, which turns both page keys off here.
    if (m_nCurPage == 1) {
        ui->BtnPre->setEnabled(false);
        ui->BtnNext->setEnabled(m_nPageCount > 1);
    } else if (m_nCurPage == m_nPageCount) {
        ui->BtnNext->setEnabled(false);
        ui->BtnPre->setEnabled(true);
    } else {
        ui->BtnPre->setEnabled(true);
        ui->BtnNext->setEnabled(true);
    }
    ui->lbPageShow->setText(QStringLiteral("%1/%2").arg(m_nCurPage).arg(m_nPageCount));
}

void CDlgSelPageKey::Choose(int key)
{
    // Keys without an entry are disabled, so a touch cannot choose a blank.
    m_strSel = m_pBtn[key - 1]->text().trimmed();
    accept();
}

void CDlgSelPageKey::on_BtnSel1_clicked()
{
    Choose(1);
}
void CDlgSelPageKey::on_BtnSel2_clicked()
{
    Choose(2);
}
void CDlgSelPageKey::on_BtnSel3_clicked()
{
    Choose(3);
}
void CDlgSelPageKey::on_BtnSel4_clicked()
{
    Choose(4);
}
void CDlgSelPageKey::on_BtnSel5_clicked()
{
    Choose(5);
}
void CDlgSelPageKey::on_BtnSel6_clicked()
{
    Choose(6);
}
void CDlgSelPageKey::on_BtnSel7_clicked()
{
    Choose(7);
}
void CDlgSelPageKey::on_BtnSel8_clicked()
{
    Choose(8);
}
void CDlgSelPageKey::on_BtnSel9_clicked()
{
    Choose(9);
}
void CDlgSelPageKey::on_BtnSel10_clicked()
{
    Choose(10);
}
void CDlgSelPageKey::on_BtnSel11_clicked()
{
    Choose(11);
}
void CDlgSelPageKey::on_BtnSel12_clicked()
{
    Choose(12);
}
void CDlgSelPageKey::on_BtnSel13_clicked()
{
    Choose(13);
}
void CDlgSelPageKey::on_BtnSel14_clicked()
{
    Choose(14);
}

void CDlgSelPageKey::on_BtnPre_clicked()
{
    ChangePage(m_nCurPage - 1);
}

void CDlgSelPageKey::on_BtnNext_clicked()
{
    ChangePage(m_nCurPage + 1);
}

void CDlgSelPageKey::on_BtnQuit_clicked()
{
    reject();
}
