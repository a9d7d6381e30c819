/*
 * Shows an inspection order, lets the user pick one of its piles and answers questions about the
 * confirmed order. The first activation of the window starts the fetch; a received text goes
 * through SetJson, which parses it, marks the piles already tested and fills the picker. From then
 * on the picker's index selects the pile inside the order. A text that parsed is kept in a static
 * member, from which a dialog opened in cached mode shows it again without fetching. Most getters
 * choose between the road and the bridge part of the order.
 */
#include "InspectionDlg.h"

#include "ui_InspectionDlg.h"

#include "CClock.h"
#include "CDlgMsgBox.h"
#include "CDlgSelPageKey.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CInspectionMarkers.h"
#include "CScreenSize.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>

// The last fetched text that parsed, shared by all dialogs: a fetching dialog writes it and a
// cached one reads it.
QString InspectionDlg::g_strJson;
const QString InspectionDlg::m_strInspectionConfigPath = QStringLiteral("/2018-InspectionConfig");
// Static, so the confirmation can still be read after the dialog is gone.
bool InspectionDlg::m_bFinished = false;

namespace {

const char* kIssueTimeFormat = "yyyy-MM-dd HH:mm:ss";
// The length of a time in the format above: 10 for the date, 1 for the space and 8 for the time.
const int kIssueTimeLength = 19;
// The clock is left alone when it is at most this far behind the order.
const qint64 kClockSlackSecs = 300;

} // namespace

InspectionDlg::InspectionDlg(bool bCached, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_bCached(bCached), m_bActivated(false), m_bReceived(false), ui(new Ui::InspectionDlg)
{
    ui->setupUi(this);
    setGeometry(0, 0, CScreenSize::Width(), CScreenSize::Height());
    ui->frame_Json->hide();
    ui->frame_PileList->hide();
    ui->frame_Inspection->show();
    // A cached order is for viewing: it can be neither confirmed nor fetched again, and Cancel is
    // the way out.
    ui->OKButton->setEnabled(!m_bCached);
    ui->GetInspectionButton->setEnabled(!m_bCached);
    ui->PileList_comboBox->installEventFilter(this);
}

InspectionDlg::~InspectionDlg()
{
    delete ui;
}

QString InspectionDlg::ModalText() const
{
    return ui->label_Json_3->text();
}

bool InspectionDlg::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !m_bActivated) {
        // Set first: the fetch lets events through, and a second activation
        // among them must not start a second fetch inside the first.
        m_bActivated = true;
        on_GetInspectionButton_clicked();
    }
    return CModalDialog::event(e);
}

bool InspectionDlg::eventFilter(QObject* watched, QEvent* e)
{
    // Both kinds of press are taken here so that the combo box does not open its own list; the
    // event is swallowed even while the box is disabled.
    if (watched == ui->PileList_comboBox &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        if (ui->PileList_comboBox->isEnabled())
            PickPile();
        return true;
    }
    return CModalDialog::eventFilter(watched, e);
}

// Offers the combo box's texts on a selection pad and maps the chosen text back to an index.
// Setting that index fires the index-changed slot, which moves the order to the pile and redraws
// it. Closing the pad without a choice changes nothing.
void InspectionDlg::PickPile()
{
    QComboBox* box = ui->PileList_comboBox;
    QVector<QString> items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    if (items.isEmpty())
        return;
    CDlgSelPageKey pad(items, box->mapToGlobal(box->rect().center()), true);
    if (pad.exec() != 1)
        return;
    const int position = box->findText(pad.m_strSel, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (position >= 0)
        box->setCurrentIndex(position);
}

// Replaces the order's two text columns with one message; SetJson brings the columns back when an
// order parses.
void InspectionDlg::ShowInfo(const QString& text)
{
    ui->label_Inspection_L->hide();
    ui->label_Inspection_R->hide();
    ui->PileList_Label->clear();
    ui->label_Info->setText(text);
    ui->label_Info->show();
}

void InspectionDlg::on_GetInspectionButton_clicked()
{
    if (m_bCached) {
        if (!g_strJson.isEmpty() && SetJson(g_strJson)) {
            m_bReceived = true;
        } else {
            ShowInfo(tr("未接收报检单."));
            m_bReceived = false;
        }
        return;
    }

    // The buttons stay off during the fetch because events are handled meanwhile, and a click
    // could start a second fetch or close the dialog.
    UpdateButton(false);
    ShowInfo(tr("正在接收报检单..."));
    // Lets the message be painted before the fetch holds up this function.
    QCoreApplication::processEvents();
    QString text;
    const int result = gCtrlInfo.GetInspection(text);
    if (result == 1 && SetJson(text)) {
        // Stored only after parsing succeeded, so a failed fetch leaves the earlier text for
        // cached dialogs.
        g_strJson = text;
        m_bReceived = true;
    } else {
        ui->frame_PileList->hide();
        ShowInfo(tr("接收报检单失败."));
        // The OK button is enabled again below even after a failure; this flag makes
        // GetApplyMethod return -1, and so OK refuses.
        m_bReceived = false;
    }
    UpdateButton(true);
}

bool InspectionDlg::SetJson(const QString& json)
{
    m_strJson = json;
    ui->frame_Json->hide();
    ui->frame_Inspection->show();
    // Parsed into a local object first, so that a half-read order does not reach m_inspection.
    CInspection parsed;
    parsed.m_strJson = json;
    if (!parsed.Parse()) {
        // A text that is no order leaves no order behind, so that an earlier
        // one cannot be confirmed under it.
        m_inspection = CInspection();
        reLoadUploadedConfig();
        return false;
    }
    m_inspection = parsed;
    // Must come after the new order is in place, whose number it uses, and before the picker is
    // filled, which looks up the marks.
    reLoadUploadedConfig();
    ui->PileList_Label->setText(tr("桩的总数量:%1").arg(m_inspection.m_pileList.size()));

    {
        // Refilling the picker must not move the selection pile by pile.
        const QSignalBlocker block(ui->PileList_comboBox);
        for (int i = ui->PileList_comboBox->count() - 1; i >= 0; --i)
            ui->PileList_comboBox->removeItem(i);
        // Items are added in the order of the pile list, so an index in the picker is also the
        // index of the pile. The suffix for tested piles is display text only.
        for (const _PILELIST_ITEM& pile : m_inspection.m_pileList) {
            QString item = pile.pileNo;
            if (!pile.pileNo.isEmpty() && m_listUploaded.contains(pile.pileNo))
                item += tr("(已检测)");
            ui->PileList_comboBox->addItem(item);
        }
        ui->PileList_comboBox->setCurrentIndex(m_inspection.m_pileList.isEmpty() ? -1 : 0);
    }
    ui->label_Inspection_L->show();
    ui->label_Inspection_R->show();
    ui->label_Info->hide();
    // Set by hand because the blocked signals kept the index slot from running.
    m_inspection.m_nPileIndex = 0;
    ShowRenderings();
    // A road order has no pile to pick, so the picker is hidden.
    ui->frame_PileList->setVisible(!m_inspection.m_bRoad);
    return true;
}

void InspectionDlg::ShowRenderings()
{
    ui->label_Inspection_L->setText(m_inspection.ToStringL());
    ui->label_Inspection_R->setText(m_inspection.ToStringR());
}

void InspectionDlg::on_PileList_comboBox_currentIndexChanged(int index)
{
    m_inspection.m_nPileIndex = index;
    ShowRenderings();
}

void InspectionDlg::on_CancelButton_clicked()
{
    reject();
}

void InspectionDlg::on_OKButton_clicked()
{
    // Only method code 4 passes. The -1 for no received order and the 0 for an unreadable code are
    // refused here too.
    if (GetApplyMethod() != 4) {
        MsgBox(tr("当前报检检测方法与仪器类型不相符!!!"));
        return;
    }
    // This is only a notice: a pile already marked as tested can still be confirmed.
    if (IsUploaded())
        MsgBox(tr("桩号已检测!"));
    if (!m_inspection.m_bRoad && GetPileNo().isEmpty()) {
        MsgBox(tr("桩号为空!"));
        return;
    }
    m_bFinished = true;
    accept();
}

void InspectionDlg::UpdateButton(bool enable)
{
    ui->CancelButton->setEnabled(enable);
    ui->OKButton->setEnabled(enable);
    ui->GetInspectionButton->setEnabled(enable);
}

void InspectionDlg::MsgBox(const QString& text)
{
    CDlgMsgBox box(text, 0, 0, nullptr);
    box.exec();
}

// Returns the leading digits 0 to 9 of a bridge order's pier number: "12A" gives "12", while "A12"
// gives an empty string, as does a road order.
QString InspectionDlg::GetPierNum() const
{
    if (m_inspection.m_bRoad)
        return QString();
    const QString& pier = m_inspection.m_bridge.pierNum;
    int n = 0;
    while (n < pier.size() && pier.at(n) >= QLatin1Char('0') && pier.at(n) <= QLatin1Char('9'))
        ++n;
    return pier.left(n);
}

// Joins pier and pile with a dash: pier "12A" and pile "3" give "12-3". Without pier digits the
// pile number stands alone.
QString InspectionDlg::GetPierPileNo() const
{
    QString designation = GetPierNum();
    if (!designation.isEmpty())
        designation += QLatin1Char('-');
    return designation + GetPileNo();
}

// True for exactly one digit: "7" passes, "12" and an empty text do not.
bool InspectionDlg::strIsNumber(const QString& text)
{
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// Returns -1 when no order was received, 0 when the code does not read as a decimal number, and
// otherwise the code itself.
int InspectionDlg::GetApplyMethod() const
{
    if (!m_bReceived)
        return -1;
    bool ok = false;
    const int code = m_inspection.ApplyMethod().toInt(&ok, 10);
    return ok ? code : 0;
}

bool InspectionDlg::IsValidOfDateTime() const
{
    return IsValidOfDateTime(m_inspection.m_strTime, ZevNow());
}

bool InspectionDlg::IsValidOfDateTime(const QString& issueTime, const QDateTime& now)
{
    if (issueTime.size() < kIssueTimeLength)
        return false;
    const QDateTime issued = QDateTime::fromString(issueTime, QLatin1String(kIssueTimeFormat));
    qDebug() << "curtime:" << now.toString(QLatin1String(kIssueTimeFormat));
    qDebug() << "appTime:" << issued.toString(QLatin1String(kIssueTimeFormat));
    // A time that does not read says nothing about the clock.
    if (!issued.isValid())
        return false;
    if (issued < now)
        return true;
    // Reached when the order is not older than the clock. An order at 10:10:00 against a clock at
    // 10:04:00 is 360 seconds ahead and gives true; against 10:06:00 it is 240 ahead and gives
    // false.
    return issued.toSecsSinceEpoch() - now.toSecsSinceEpoch() > kClockSlackSecs;
}

// A road order carries its pile count as text, which counts as 0 when it does not read as a whole
// number; a bridge order's count is the length of its pile list.
int InspectionDlg::GetBJDTotal() const
{
    if (m_inspection.m_bRoad)
        return m_inspection.m_road.pileNum.toInt();
    return m_inspection.m_pileList.size();
}

double InspectionDlg::GetPileD() const
{
    return (m_inspection.m_bRoad ? m_inspection.m_road.pileDiameter : m_inspection.m_bridge.pileDiameter)
        .toDouble();
}

QString InspectionDlg::GetConcreteStrength() const
{
    return m_inspection.m_bRoad ? m_inspection.m_road.concreteStrength
                                : m_inspection.m_bridge.concreteStrength;
}

QString InspectionDlg::GetSectName() const
{
    return m_inspection.m_bRoad ? m_inspection.m_road.sectName : m_inspection.m_bridge.sectName;
}

QString InspectionDlg::GetSiteName() const
{
    return m_inspection.m_bRoad ? m_inspection.m_road.siteName : m_inspection.m_bridge.siteName;
}

double InspectionDlg::GetPileLength() const
{
    QString length = m_inspection.GetDesPileLength();
    const int tilde = length.indexOf(QLatin1Char('~'));
    // A range counts by its lower end: "20~25" gives 20. A tilde in first place is not cut off,
    // and the text then converts to 0.
    if (tilde > 0)
        length = length.left(tilde);
    return length.toDouble();
}

void InspectionDlg::reLoadUploadedConfig()
{
    // Cleared first, so that an order without a number does not keep the marks of the one before
    // it.
    m_listUploaded.clear();
    const QString orderNo = m_inspection.GetId();
    if (!orderNo.isEmpty())
        m_listUploaded = CInspectionMarkers::Uploaded(orderNo);
}

void InspectionDlg::SetUploaded(const QString& pileNo, const QString& orderNo)
{
    CInspectionMarkers::SetUploaded(pileNo, orderNo);
}

bool InspectionDlg::IsUploaded(const QString& pileNo, const QString& orderNo)
{
    return CInspectionMarkers::IsUploaded(pileNo, orderNo);
}
