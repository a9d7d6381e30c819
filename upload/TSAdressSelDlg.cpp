/*
 * Shows the address book of the shown test in pages of five rows and passes the chosen name back
 * to the test. The name in EDIT_INPUT is the selection: a row press copies it there, and both
 * Delete and OK work on that text rather than on a row number. Two page counts meet here: m_nPage
 * starts at 1, while RefreshList takes a page starting at 0, so the current page is redrawn with
 * m_nPage - 1.
 */
#include "TSAdressSelDlg.h"

#include "ui_TSAdressSelDlg.h"

#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CGprsPlatforms.h"
#include "CScreenSize.h"
#include "CZEVExp.h"
#include "TSAdressDlg.h"

TSAdressSelDlg::TSAdressSelDlg(QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_nPage(1), ui(new Ui::TSAdressSelDlg)
{
    ui->setupUi(this);
    setGeometry(0, 0, CScreenSize::Width(), CScreenSize::Height());
    InitDlg();
}

TSAdressSelDlg::~TSAdressSelDlg()
{
    delete ui;
}

// Looks the test up afresh on each call. The result is null when the slot is outside 0 to 2 or
// holds no test, and each caller checks for that.
CZEVExp* TSAdressSelDlg::Shown()
{
    const int slot = gCtrlInfo.m_nCurExp;
    return slot >= 0 && slot < 3 ? pZEVExp[slot] : nullptr;
}

void TSAdressSelDlg::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// Preselects the test's current server and draws the first page. m_nPage is left alone, so it must
// be 1 here, as the constructor sets it.
void TSAdressSelDlg::InitDlg()
{
    const CZEVExp* exp = Shown();
    ui->EDIT_INPUT->setText(exp ? GetAdressName(exp->m_nTSAddress) : QString());
    RefreshList(0);
}

// An index outside the book gives an empty string, which lets RefreshList ask for rows past the
// end.
QString TSAdressSelDlg::GetAdressName(int i) const
{
    const CZEVExp* exp = Shown();
    if (!exp || i < 0 || i >= exp->m_vecTSAddress.size())
        return QString();
    return exp->m_vecTSAddress.at(i).strName;
}

QString TSAdressSelDlg::GetAdressInfo(int i) const
{
    const CZEVExp* exp = Shown();
    if (!exp || i < 0 || i >= exp->m_vecTSAddress.size())
        return QString();
    const sTSAddress& e = exp->m_vecTSAddress.at(i);
    return QStringLiteral("%1:%2.%3.%4.%5,%6")
        .arg(CGprsPlatforms::Label(e.nProtocol))
        .arg(e.nIP[0])
        .arg(e.nIP[1])
        .arg(e.nIP[2])
        .arg(e.nIP[3])
        .arg(e.nPort);
}

// Writes all five rows, also those past the end, so that a short page keeps no text of the page
// before. With 7 entries, page 1 fills two rows and blanks three.
void TSAdressSelDlg::RefreshList(int p)
{
    QPushButton* names[] = {ui->BTN_NAME1, ui->BTN_NAME2, ui->BTN_NAME3, ui->BTN_NAME4, ui->BTN_NAME5};
    QPushButton* infos[] = {ui->BTN_DATE1, ui->BTN_DATE2, ui->BTN_DATE3, ui->BTN_DATE4, ui->BTN_DATE5};
    for (int k = 0; k < RowsPerPage; ++k) {
        const int i = RowsPerPage * p + k;
        names[k]->setText(GetAdressName(i));
        infos[k]->setText(GetAdressInfo(i));
    }
}

// k must be 1 to 5. An empty row empties the selection, which OK then refuses and Delete ignores.
void TSAdressSelDlg::PickRow(int k)
{
    QPushButton* names[] = {ui->BTN_NAME1, ui->BTN_NAME2, ui->BTN_NAME3, ui->BTN_NAME4, ui->BTN_NAME5};
    ui->EDIT_INPUT->setText(names[k - 1]->text());
}

void TSAdressSelDlg::on_BTN_NAME1_clicked()
{
    PickRow(1);
}
void TSAdressSelDlg::on_BTN_NAME2_clicked()
{
    PickRow(2);
}
void TSAdressSelDlg::on_BTN_NAME3_clicked()
{
    PickRow(3);
}
void TSAdressSelDlg::on_BTN_NAME4_clicked()
{
    PickRow(4);
}
void TSAdressSelDlg::on_BTN_NAME5_clicked()
{
    PickRow(5);
}
void TSAdressSelDlg::on_BTN_DATE1_clicked()
{
    PickRow(1);
}
void TSAdressSelDlg::on_BTN_DATE2_clicked()
{
    PickRow(2);
}
void TSAdressSelDlg::on_BTN_DATE3_clicked()
{
    PickRow(3);
}
void TSAdressSelDlg::on_BTN_DATE4_clicked()
{
    PickRow(4);
}
void TSAdressSelDlg::on_BTN_DATE5_clicked()
{
    PickRow(5);
}

void TSAdressSelDlg::on_BTN_NEXT_clicked()
{
    const CZEVExp* exp = Shown();
    const int count = exp ? exp->m_vecTSAddress.size() : 0;
    // The next page needs at least one entry: from page 1 that takes 6 entries, and with 10
    // entries page 2 is the last.
    if (RowsPerPage * m_nPage + 1 > count)
        return;
    // The page number before the increment is already the next page's index counted from 0.
    RefreshList(m_nPage);
    ++m_nPage;
}

void TSAdressSelDlg::on_BTN_PREPAGE_clicked()
{
    if (m_nPage <= 1)
        return;
    // Here the decrement comes first: from page 3, m_nPage becomes 2 and index 1 is drawn.
    --m_nPage;
    RefreshList(m_nPage - 1);
}

void TSAdressSelDlg::on_BTN_NEW_clicked()
{
    TSAdressDlg dlg(nullptr);
    if (dlg.exec() == QDialog::Accepted)
        RefreshList(m_nPage - 1);
}

void TSAdressSelDlg::on_BTN_DELETE_clicked()
{
    const QString name = ui->EDIT_INPUT->text();
    if (name.isEmpty())
        return;
    // The maker's own entry stays in every book.
    if (name == QLatin1String("VKT") || name == CGprsPlatforms::Label(0)) {
        Notice(tr("不能删除此项内容！"));
        return;
    }
    CZEVExp* exp = Shown();
    if (!exp)
        return;
    const int slot = gCtrlInfo.m_nCurExp;
    // The book receives the question as a callback and reports whether the entry went.
    const bool deleted = exp->DelTSAdress(name, [slot] {
        CDlgMsgQuestion question(slot, tr("是否删除此选择项?"), false);
        return question.exec() == 1;
    });
    // The deleted name must not stay selected, or OK would pass it to the test.
    if (deleted) {
        RefreshList(m_nPage - 1);
        ui->EDIT_INPUT->clear();
    }
}

void TSAdressSelDlg::on_BTN_OK_clicked()
{
    const QString name = ui->EDIT_INPUT->text();
    if (name.isEmpty()) {
        Notice(tr("输入为空!"));
        return;
    }
    if (CZEVExp* exp = Shown())
        exp->InitTSAdress(name);
    accept();
}

void TSAdressSelDlg::on_BTN_CANCAL_clicked()
{
    reject();
}
