/*
 * Edits a force-sensor conversion record held in m_convYaLi. Init copies the record into the
 * widgets and TakeFields copies them back; in between, the widgets hold the working values, while
 * m_strFile names the sensor file they were recalled from. Fields and lists take no direct input:
 * eventFilter catches focus and mouse presses and opens a keypad or pick pad instead. In compute
 * mode, each accepted force value goes through UpdateData, which refreshes the coefficient field.
 * Accept checks the pairs before it takes the fields and closes the dialog.
 */
#include "CDlgConversionYaLi.h"

#include "ui_CDlgConversionYaLi.h"

#include "CAtomicWrite.h"
#include "CConversionCalc.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgListPad.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>

using CConversionCalc::Text;
using CConversionCalc::Value;

CDlgConversionYaLi::CDlgConversionYaLi(int testIndex, int wizard, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nExpIndex(testIndex), m_nWizard(wizard), ui(new Ui::CDlgConversionYaLi)
{
    ui->setupUi(this);
    QLineEdit* const liLun[10] = {ui->edYa1, ui->edYa2, ui->edYa3, ui->edYa4, ui->edYa5,
                                  ui->edYa6, ui->edYa7, ui->edYa8, ui->edYa9, ui->edYa10};
    QLineEdit* const shiJi[10] = {ui->edMyYa1, ui->edMyYa2, ui->edMyYa3, ui->edMyYa4, ui->edMyYa5,
                                  ui->edMyYa6, ui->edMyYa7, ui->edMyYa8, ui->edMyYa9, ui->edMyYa10};
    for (int i = 0; i < 10; ++i) {
        m_pLiLun[i] = liLun[i];
        m_pShiJi[i] = shiJi[i];
    }

    setFont(gCtrlInfo.m_font1);
    for (QWidget* button : {ui->btnOK, ui->btnCancel, ui->btnLast, ui->btnNext})
        button->setFont(gCtrlInfo.m_font3);
    // Both %1 places take the same width, 2.5 times the layout unit: a unit of 40 gives fields and
    // lists 100 pixels wide.
    setStyleSheet(QStringLiteral("QLineEdit{width:%1px;}QComboBox{width:%1px;}")
                      .arg(QString::number(gCtrlInfo.m_nLayout1 * 2.5)));
    if (m_nWizard) {
        ui->btnOK->hide();
        ui->btnCancel->hide();
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        ui->btnLast->hide();
        ui->btnNext->hide();
        adjustSize();
        setFixedSize(size());
    }
    ui->ed_ADH->setEnabled(false);
    ui->ed_ADL->setEnabled(false);

    for (QLineEdit* field : {ui->ed_ADH, ui->ed_ADL, ui->edMaxValue, ui->edXiShu})
        field->installEventFilter(this);
    for (int i = 0; i < 10; ++i) {
        m_pLiLun[i]->installEventFilter(this);
        m_pShiJi[i]->installEventFilter(this);
    }
    ui->cbNumber->installEventFilter(this);
    ui->cbQianList->installEventFilter(this);
    ui->cBtnHuanSuan->installEventFilter(this);

    // A started test keeps how its coefficient is obtained unless the user holds
    // the edit permission, as its jack conversion keeps its method.
    if (Locked()) {
        ui->cBtnHuanSuan->setEnabled(false);
        ui->btnOK->setEnabled(false);
    }

    // The label is where the focus is parked, so that no field holds it when the dialog opens; a
    // focused field would bring up its keypad at once.
    ui->lb_MaxValue->setFocusPolicy(Qt::ClickFocus);
    FocusAway();
    // This shows the record as constructed. Once the caller has written its own record into
    // m_convYaLi, Init must run again or the widgets keep these first values.
    Init();
}

CDlgConversionYaLi::~CDlgConversionYaLi()
{
    delete ui;
}

QString CDlgConversionYaLi::ModalText() const
{
    return windowTitle();
}

// Must run before a pad opens: when the pad closes, Qt returns the focus to the widget that had
// it, and a field getting it back would open its keypad again.
void CDlgConversionYaLi::FocusAway()
{
    ui->lb_MaxValue->setFocus();
}

bool CDlgConversionYaLi::Locked() const
{
    // Only indexes 0 to 2 are looked up in pZEVExp; any other index, or an empty slot, counts as
    // not locked.
    const CZEVExp* test = (m_nExpIndex >= 0 && m_nExpIndex <= 2) ? pZEVExp[m_nExpIndex] : nullptr;
    if (gbAllow || !test)
        return false;
    const int progress = test->m_ThreadStates.GetState(CThreadStates::KIND_EXP);
    return progress == 260 || progress == 261;
}

void CDlgConversionYaLi::Init()
{
    const CSetConversionYaLi& c = m_convYaLi;
    ui->ed_ADH->setText(Text(c.m_fADH, 0));
    ui->ed_ADL->setText(Text(c.m_fADL, 0));
    ui->cbNumber->clear();
    for (int i = 1; i <= CConversionCalc::MAX_JACKS; ++i)
        ui->cbNumber->addItem(QString::number(i));
    // The list index is the jack count minus one, so 3 jacks select index 2. A count outside 1 to
    // MAX_JACKS selects nothing, which TakeFields turns into 0.
    ui->cbNumber->setCurrentIndex(
        c.m_nQianNum >= 1 && c.m_nQianNum <= CConversionCalc::MAX_JACKS ? c.m_nQianNum - 1 : -1);
    ui->edMaxValue->setText(Text(c.m_fRange, 0));
    ui->edXiShu->setText(Text(c.m_fXiShu, 5));
    ui->cBtnHuanSuan->setChecked(c.m_bHuanSuan);
    for (int i = 0; i < 10; ++i) {
        m_pLiLun[i]->setText(Text(c.m_fLiLun[i], 2));
        m_pShiJi[i]->setText(Text(c.m_fShiJi[i], 2));
    }
    // setChecked() does not emit clicked(), so the handler is called by hand to enable the right
    // fields. It has to come after the pairs are filled in, because in compute mode it
    // recalculates the coefficient from them.
    on_cBtnHuanSuan_clicked();
    SearchFile();
}

void CDlgConversionYaLi::on_cBtnHuanSuan_clicked()
{
    const bool compute = ui->cBtnHuanSuan->isChecked();
    // The coefficient and the pairs exclude each other: either the coefficient is typed, or it
    // follows from the pairs and cannot be edited.
    ui->edXiShu->setEnabled(!compute);
    for (int i = 0; i < 10; ++i) {
        m_pLiLun[i]->setEnabled(compute);
        m_pShiJi[i]->setEnabled(compute);
    }
    UpdateData();
}

// Works from the texts of the fields, not from the record, and writes only the coefficient field;
// the record gets the result with the next TakeFields.
void CDlgConversionYaLi::UpdateData()
{
    if (!ui->cBtnHuanSuan->isChecked())
        return;
    float liLun[10], shiJi[10];
    for (int i = 0; i < 10; ++i) {
        liLun[i] = Value(m_pLiLun[i]->text());
        shiJi[i] = Value(m_pShiJi[i]->text());
    }
    float mean = 0.0f;
    // Without a positive result from ForceMean, the coefficient shown before stays in place.
    if (CConversionCalc::ForceMean(liLun, shiJi, 10, mean) > 0)
        ui->edXiShu->setText(Text(mean, 5));
}

// Returns 1 when the fields may be accepted and 0 after a notice. A typed coefficient needs no
// pairs, so they are checked in compute mode only.
int CDlgConversionYaLi::CheckUI()
{
    if (!ui->cBtnHuanSuan->isChecked())
        return 1;
    float liLun[10], shiJi[10];
    for (int i = 0; i < 10; ++i) {
        liLun[i] = Value(m_pLiLun[i]->text());
        shiJi[i] = Value(m_pShiJi[i]->text());
    }
    // A positive result is the number of the incomplete pair and goes into the notice, a negative
    // one means that no pair was entered, and 0 lets the input pass.
    const int result = CConversionCalc::CheckForcePairs(liLun, shiJi, 10);
    if (result > 0) {
        Notice(tr("请成对输入压力值！第%1组数据不全，请重新输入;").arg(result));
        return 0;
    }
    if (result < 0) {
        Notice(tr("请至少输入一组值！"));
        return 0;
    }
    return 1;
}

void CDlgConversionYaLi::TakeFields()
{
    CSetConversionYaLi& c = m_convYaLi;
    c.m_fADH = Value(ui->ed_ADH->text());
    c.m_fADL = Value(ui->ed_ADL->text());
    c.m_fRange = Value(ui->edMaxValue->text());
    c.m_fXiShu = Value(ui->edXiShu->text());
    // An empty selection has index -1 and is stored as 0 jacks, which Init shows as an empty
    // selection again.
    c.m_nQianNum = ui->cbNumber->currentIndex() + 1;
    c.m_bHuanSuan = ui->cBtnHuanSuan->isChecked();
    for (int i = 0; i < 10; ++i) {
        c.m_fLiLun[i] = Value(m_pLiLun[i]->text());
        c.m_fShiJi[i] = Value(m_pShiJi[i]->text());
    }
}

void CDlgConversionYaLi::Accept()
{
    // The check comes first so that refused input is not copied into the record and the dialog
    // stays open for correction.
    if (CheckUI() == 0)
        return;
    TakeFields();
    accept();
}

void CDlgConversionYaLi::on_btnOK_clicked()
{
    Accept();
}

void CDlgConversionYaLi::on_btnNext_clicked()
{
    Accept();
}

void CDlgConversionYaLi::on_btnCancel_clicked()
{
    reject();
}

void CDlgConversionYaLi::on_btnLast_clicked()
{
    reject();
}

void CDlgConversionYaLi::Notice(const QString& text)
{
    CDlgMsgBox box(text, 0, 0, nullptr);
    box.exec();
}

QString CDlgConversionYaLi::Folder() const
{
    return gCtrlInfo.GetExePath() + QLatin1Char('/') + gCtrlInfo.m_strQianFolder;
}

void CDlgConversionYaLi::SearchFile()
{
    ui->cbQianList->clear();
    // The folder is created before it is listed, so the first use on a new installation finds an
    // empty list and a place to save to.
    CAtomicWrite::MakeDir(Folder());
    ui->cbQianList->addItems(CConversionCalc::ListFiles(Folder(), QStringLiteral(".lisen")));
    SelectModel();
}

void CDlgConversionYaLi::SelectModel()
{
    // findText() gives -1 for a name that is no longer listed, so a deleted sensor file leaves the
    // list without a selection.
    ui->cbQianList->setCurrentIndex(
        m_convYaLi.m_strFile.isEmpty() ? -1 : ui->cbQianList->findText(m_convYaLi.m_strFile));
}

void CDlgConversionYaLi::on_btnSave_clicked()
{
    TakeFields();
    UpdateData();
    CDlgKeyChar pad(QString(), tr("传感器型号"), 40);
    if (pad.exec() != QDialog::Accepted)
        return;
    const QString path = gCtrlInfo.GetQianFilePath(pad.m_strText, 3);
    if (path.isEmpty()) {
        // A model that is not one plain file name would leave the folder.
        Notice(tr("传感器型号无效，不能作为文件名！"));
        return;
    }
    if (QFileInfo::exists(path)) {
        CDlgMsgQuestion ask(m_nExpIndex, tr("此力传感器文件已存在,是否需要进行覆盖吗?确定=覆盖，取消=不覆盖"),
                            true, nullptr);
        if (ask.exec() != 1)
            return;
        // The old file is replaced only by a complete new one (the write is atomic).
    }
    const CSetConversionYaLi& c = m_convYaLi;
    // Only the range, the jack count and the coefficient are stored; the three zeros fill places
    // that a sensor file does not use here. The pairs and the compute setting are not saved, which
    // is why PickFromList switches computing off after a recall.
    if (gCtrlInfo.SaveQianFile(path, c.m_fRange, float(c.m_nQianNum), c.m_fXiShu, 0, 0.0f, 0.0f, 3) != 1) {
        Notice(tr("保存失败，力传感器文件未能写入！"));
        return;
    }
    Notice(tr("保存成功!"));
    SearchFile();
    ui->cbQianList->setCurrentIndex(ui->cbQianList->count() > 0 ? 0 : -1);
}

void CDlgConversionYaLi::EnterField(QLineEdit* field)
{
    QString title;
    float min = 0, max = 0;
    int decimals = 2;
    // True for the twenty theoretical and actual forces; these are the only inputs of the mean, so
    // only they trigger UpdateData at the end.
    const bool pair = field != ui->edMaxValue && field != ui->edXiShu;
    if (field == ui->edMaxValue) {
        title = tr("力传感器量程");
        min = 1;
        max = 100000;
        decimals = 0;
    } else if (field == ui->edXiShu) {
        title = tr("修正系数");
        min = 0.1f;
        max = 100000;
        decimals = 5;
    } else {
        bool liLun = false;
        for (QLineEdit* f : m_pLiLun)
            liLun = liLun || f == field;
        title = liLun ? tr("理论压力") : tr("实际压力");
        // Typed pairs no longer belong to a stored sensor file, so the record stops naming one.
        // This happens before the keypad opens and therefore also when the entry is cancelled.
        m_convYaLi.m_strFile.clear();
        ui->cbQianList->setCurrentIndex(-1);
    }
    FocusAway();
    CDlgKeyNum pad(title, field->text(), field->mapToGlobal(QPoint(0, 0)), min, max, nullptr);
    pad.SetLimit(false, decimals);
    if (pad.exec() != QDialog::Accepted)
        return;
    // The range and the coefficient keep their link to the file until a new value is really
    // accepted.
    if (!pair) {
        m_convYaLi.m_strFile.clear();
        ui->cbQianList->setCurrentIndex(-1);
    }
    field->setText(Text(pad.m_fValue, decimals));
    if (pair)
        UpdateData();
}

void CDlgConversionYaLi::PickFromList(QComboBox* list)
{
    FocusAway();
    const bool sensors = list == ui->cbQianList;
    QString chosen;
    if (!PickOnListPad(list, sensors ? tr("力传感器型号") : tr("千斤顶个数"), sensors ? 3 : 0, chosen)) {
        // Files may have been deleted on the pad.
        if (sensors)
            SearchFile();
        return;
    }
    // Applies to both lists: a jack count picked by hand also means that the values no longer come
    // from the named file.
    m_convYaLi.m_strFile.clear();
    list->setCurrentIndex(list->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (sensors) {
        const QString path = gCtrlInfo.GetQianFilePath(chosen, 3);
        float range = 0, count = 0, xiShu = 0, d = 0, e = 0;
        int n = 0;
        // Every value or none: a damaged file leaves the record as it was.
        const bool read = !path.isEmpty() && QFileInfo(path).isFile() &&
                          gCtrlInfo.OpenQianFile(path, range, count, xiShu, n, d, e);
        // The file holds the count as a float and the conversion cuts off the fraction: 2.0 gives
        // 2 jacks, while 0.5 gives 0 and is refused below.
        const int jacks = int(count);
        if (!read || jacks < 1 || jacks > CConversionCalc::MAX_JACKS) {
            Notice(tr("力传感器文件已损坏或不完整，未调用！"));
            // Lists the folder again and also clears the selection just made, since m_strFile is
            // empty at this point.
            SearchFile();
            return;
        }
        m_convYaLi.m_strFile = chosen;
        m_convYaLi.m_fRange = range;
        m_convYaLi.m_nQianNum = jacks;
        m_convYaLi.m_fXiShu = xiShu;
        // Must be off before Init: in compute mode Init would replace the recalled coefficient
        // with the mean of the pairs still in the record.
        m_convYaLi.m_bHuanSuan = false;
        Init();
    }
    SelectModel();
}

bool CDlgConversionYaLi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        // The ADH and ADL fields are for display only and get no keypad. For the others the event
        // is consumed, so the line edit does not start its own editing.
        if (field && field != ui->ed_ADH && field != ui->ed_ADL) {
            EnterField(field);
            return true;
        }
    }
    // The second press of a quick double click arrives as a double-click event; it is consumed
    // too, otherwise it would reach the list and open its pop-up.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* list = qobject_cast<QComboBox*>(watched);
        if (list) {
            // The list's own pop-up never opens; its pick pad does.
            if (list->isEnabled() && event->type() == QEvent::MouseButtonPress)
                PickFromList(list);
            return true;
        }
    }
    return CModalDialog::eventFilter(watched, event);
}
