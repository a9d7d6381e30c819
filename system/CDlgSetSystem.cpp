/*
 * Runs the full-screen system settings page: display colours and fonts, clock, backlight, device
 * IDs, upload and software type, factory reset and program update. Fields, swatches and lists are
 * caught by eventFilter, which opens keypads or pickers and changes only the widgets. Most choices
 * reach the globals and the shown test in on_btnOK_clicked, while clock, backlight, instrument
 * number and IDs act at once. ID requests go to a worker thread one at a time, with a timer
 * limiting the wait, and the worker must be stopped before the page closes.
 */
#include "CDlgSetSystem.h"

#include "ui_CDlgSetSystem.h"

#include "BluetoothConfigDlg.h"
#include "CCommandRunner.h"
#include "CDlgColorMsg.h"
#include "CDlgInstType.h"
#include "CDlgKeyChar.h"
#include "CDlgKeyNum.h"
#include "CDlgKeySel.h"
#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CPasswordSetting.h"
#include "CProgramUpdate.h"
#include "CScreenSize.h"
#include "CTouchCatcher.h"
#include "CZEVExp.h"
#include "SetIDWorkThread.h"
#include "TimeDateDlg.h"
#include "WarnThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

namespace {
// The document's edit-field width; the page's fields are half as wide again.
const int kEditWidth = 50;
// Highest value of the progress bar, and where its animation wraps to 0.
const int kBarMax = 5;

// Points into the shown test's own record, so writes through it take effect there. Null when the
// slot is outside 0 to 2 or empty.
CSetDisplay* ShownDisplay()
{
    const int slot = gCtrlInfo.m_nCurExp;
    if (slot < 0 || slot > 2 || !pZEVExp[slot])
        return nullptr;
    return &pZEVExp[slot]->m_SetDisplay;
}

// Empty on success, otherwise the whole command line, which the caller puts into its failure
// message.
QString Run(const QStringList& command)
{
    const int code = CCommandRunner::Get()->Exec(command.first(), command.mid(1));
    return code == 0 ? QString() : command.join(QLatin1Char(' '));
}
} // namespace

CDlgSetSystem::CDlgSetSystem(QWidget* parent)
    : CModalDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::CDlgSetSystem)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);

    // 50 × 1.5 gives fields 75 pixels wide.
    const QString width = QString::number(kEditWidth * 1.5);
    // Low screens give up the spacer's height and the background picture.
    if (CScreenSize::Height() <= 750) {
        ui->verticalSpacer->changeSize(0, 2, QSizePolicy::Fixed, QSizePolicy::Fixed);
        setStyleSheet(QStringLiteral("QLineEdit{width:%1px;color:black;}").arg(width));
    } else {
        ui->verticalSpacer->changeSize(20, 70, QSizePolicy::Fixed, QSizePolicy::Fixed);
        setStyleSheet(QStringLiteral("QLineEdit{width:%1px;color:black;}"
                                     "QDialog{border-image:url(:/images/bg.png);}")
                          .arg(width));
    }

    // The time key shows the clock every second and stays the same key.
    ui->btnTime->setProperty(CTouchCatcher::kLiveText, true);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CDlgSetSystem::UpdateTime);
    m_pTimer->start(1000);
    // Fills the key now; the first tick comes only after a second.
    UpdateTime();

    for (int size = 7; size <= 17; ++size) {
        ui->cBoxFont->addItem(QString::number(size));
        ui->cBoxTitleFont->addItem(QString::number(size));
    }
    // Without a shown test the page displays a default-constructed record, and on Return no
    // display settings are stored.
    CSetDisplay shown;
    if (CSetDisplay* display = ShownDisplay())
        shown = *display;
    PaintSwatches(shown);
    // Selected by text, not by index: size 14 sits at index 7. A stored size outside 7 to 17
    // leaves the list unselected.
    ui->cBoxFont->setCurrentIndex(ui->cBoxFont->findText(QString::number(shown.m_nJiaFont)));
    ui->cBoxTitleFont->setCurrentIndex(ui->cBoxTitleFont->findText(QString::number(shown.m_nTitleFont)));
    // A QLabel has no clicked signal, so the filter watches for the mouse press.
    for (QLabel* swatch : Swatches())
        swatch->installEventFilter(this);

    const QString number = gCtrlInfo.GetYQBH();
    if (number.trimmed().isEmpty()) {
        ui->lbYQBH->setText(QStringLiteral("<b><font color=red>") + tr("未设置") +
                            QStringLiteral("</font></b>"));
    } else {
        // A number from a file is shown as it is, never as markup.
        ui->lbYQBH->setTextFormat(Qt::PlainText);
        ui->lbYQBH->setText(number);
    }
    for (QWidget* field : {static_cast<QWidget*>(ui->edNewData), static_cast<QWidget*>(ui->edNewHost),
                           static_cast<QWidget*>(ui->edYQBH), static_cast<QWidget*>(ui->edNewData2)})
        field->installEventFilter(this);
    // Keeps the first focus away from the edit fields, which answer it by opening a keypad.
    ui->btnOK->setFocus();

    ui->pBar->setStyleSheet(QStringLiteral("QProgressBar::chunk {height:7px;margin:0.1px;}"));
    ui->pBar->setRange(0, kBarMax);
    ui->pBar->setValue(0);
    ui->lbShow->hide();
    ui->pBar->hide();
    m_pProcessTimer = new QTimer(this);
    connect(m_pProcessTimer, &QTimer::timeout, this, &CDlgSetSystem::UpdateTimeProcess);

    // Ends a request that gets no answer in time; SetProcess starts and stops it together with the
    // busy state.
    m_pRequestLimit = new QTimer(this);
    m_pRequestLimit->setSingleShot(true);
    connect(m_pRequestLimit, &QTimer::timeout, this, &CDlgSetSystem::OnRequestExpired);
    // Created without a parent, so the destructor has to delete it.
    m_pIDThread = new SetIDWorkThread;
    m_pIDThread->Start();
    connect(m_pIDThread, &SetIDWorkThread::SetValue, this, &CDlgSetSystem::OnValue);

    ui->lbCurVer->setText(tr("当前软件版本：%1").arg(gCtrlInfo.m_strSoftVer));
    ui->gBoxBT->show();
    ui->groupBox_13->setVisible(gSoftwareType == 1);
    ShowLevel();

    ui->cBoxGPRSType->addItems({tr("蓝牙"), QStringLiteral("Wifi"), QStringLiteral("RQ")});
    ui->cBoxGPRSHead->addItems({tr("工程信息1(R)"), tr("工程信息2(C)"), tr("工程信息3(G)")});
    if (Wide())
        ui->cBoxSoftwareType->addItems({tr("1拖1"), tr("1拖3"), tr("铁道"), tr("助手")});
    else
        ui->cBoxSoftwareType->addItems({tr("1拖1"), tr("铁道"), tr("助手")});
    for (QComboBox* list :
         {ui->cBoxFont, ui->cBoxTitleFont, ui->cBoxGPRSType, ui->cBoxGPRSHead, ui->cBoxSoftwareType})
        list->installEventFilter(this);

    gCtrlInfo.OpenSoftIni();
    // The lists had to be filled first, as an index beyond the entries selects nothing. A stored
    // value outside 0 to 2 shows as no selection and is kept on Return.
    ui->cBoxGPRSType->setCurrentIndex(gGPRSType >= 0 && gGPRSType <= 2 ? gGPRSType : -1);
    ui->cBoxGPRSHead->setCurrentIndex(gGPRSHead >= 0 && gGPRSHead <= 2 ? gGPRSHead : -1);
    ui->cBoxSoftwareType->setCurrentIndex(PositionOfSoftwareType(gSoftwareType, Wide()));

    m_bTimePress = false;
    m_nTimeCount = 0;
    ui->btnSet->hide();
    CScreenSize::Fit(this, true);
    // On a screen too narrow for the two columns side by side (800 pixels) the
    // right column (program update, time, restore, display) goes under the
    // left one: the page then scrolls up and down, never sideways, where it
    // cut the update, factory-settings and default keys at the right.
    if (CScreenSize::Overflow(this) > 0) {
        // removeItem takes the column out without deleting it, so the same layout can be added
        // again in row 1.
        ui->gridLayout_20->removeItem(ui->gridLayout_19);
        ui->gridLayout_20->addLayout(ui->gridLayout_19, 1, 0);
    }
    showFullScreen();
}

CDlgSetSystem::~CDlgSetSystem()
{
    delete m_pTimer;
    delete m_pProcessTimer;
    // The worker's own destructor finishes and waits for a worker still running.
    delete m_pIDThread;
    delete ui;
}

bool CDlgSetSystem::Wide() const
{
    // Decides both which software list is filled and how its positions are translated, so the two
    // must use the same answer.
    return CScreenSize::Width() >= 1000;
}

int CDlgSetSystem::SoftwareTypeOfPosition(int position, bool wide)
{
    if (wide)
        return position >= 0 && position <= 3 ? position : -1;
    // The narrow list lacks type 1, so position 1 stands for type 2 and position 2 for type 3.
    static const int narrow[3] = {0, 2, 3};
    return position >= 0 && position <= 2 ? narrow[position] : -1;
}

// Inverse of SoftwareTypeOfPosition; a change to either list must be made in both. Type 3 gives
// position 3 on a wide screen and 2 on a narrow one.
int CDlgSetSystem::PositionOfSoftwareType(int type, bool wide)
{
    if (wide)
        return type >= 0 && type <= 3 ? type : -1;
    // The narrow list has no three-test entry: a stored three-test variant
    // leaves the list unselected and is kept on Return.
    switch (type) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

// The first command sets date, hour and minute, the second adds the seconds, and the last copies
// the system clock to the hardware clock, so it must follow both. For 14:07:09 the first carries
// 1407 and the second is 14:7:9.
QList<QStringList> CDlgSetSystem::ClockCommands(const QDateTime& t)
{
    const QTime time = t.time();
    return {{QStringLiteral("date"), QStringLiteral("-s"), t.toString(QStringLiteral("MMddhhmmyyyy"))},
            {QStringLiteral("date"), QStringLiteral("-s"),
             QStringLiteral("%1:%2:%3").arg(time.hour()).arg(time.minute()).arg(time.second())},
            {QStringLiteral("hwclock"), QStringLiteral("--systohc")}};
}

// False means cancelled, with typed left untouched, so callers can leave quietly instead of
// reporting a wrong password.
bool CDlgSetSystem::TypePassword(QString& typed)
{
    CDlgKeyChar pad(QString(), tr("密码"), 15);
    pad.SetPasswordMode(true);
    if (pad.exec() != QDialog::Accepted)
        return false;
    typed = pad.m_strText;
    return true;
}

bool CDlgSetSystem::AskServicePassword()
{
    QString typed;
    if (!TypePassword(typed))
        return false;
    if (CPasswordSetting(CPasswordSetting::SERVICE).Matches(typed))
        return true;
    CDlgMsgBox(tr("密码输入不正确！"), 0, 0).exec();
    return false;
}

void CDlgSetSystem::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

// This order is the key between swatches and colours: PaintSwatches and on_btnOK_clicked list the
// eleven record fields in the same order. A swatch added or moved here must be added or moved
// there too.
QList<QLabel*> CDlgSetSystem::Swatches() const
{
    return {ui->lbColorTitleBG,   ui->lbColorTitleText, ui->lbColorGraphBG, ui->lbColorGraphText,
            ui->lbColorGraphLine, ui->lbColorJiaBG1,    ui->lbColorJiaBG2,  ui->lbColorJiaText,
            ui->lbColorXieBG1,    ui->lbColorXieBG2,    ui->lbColorXieText};
}

void CDlgSetSystem::PaintSwatches(const CSetDisplay& d)
{
    const QColor colours[11] = {d.m_clrTitleBg,   d.m_clrTitleText, d.m_clrGraphBg, d.m_clrGraphText,
                                d.m_clrGraphLine, d.m_clrJiaBg1,    d.m_clrJiaBg2,  d.m_clrJiaText,
                                d.m_clrXieBg1,    d.m_clrXieBg2,    d.m_clrXieText};
    const QList<QLabel*> swatches = Swatches();
    // A palette built from one colour uses it for the Window role as well, which is where
    // on_btnOK_clicked reads it back.
    for (int i = 0; i < swatches.size(); ++i)
        swatches[i]->setPalette(QPalette(colours[i]));
}

void CDlgSetSystem::ShowLevel()
{
    ui->gBoxLiangdu->setTitle(tr("亮度级别：%1").arg(gCtrlInfo.m_nLight));
}

// Turns focus on an edit field and presses on a swatch or list into modal keypads and pickers.
// Returning true swallows the event, so a combo box never opens its own drop-down; everything else
// goes to the base class.
bool CDlgSetSystem::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        struct NumField
        {
            QLineEdit* edit;
            const char* name;
            int max;
        };
        // The names are only marked for translation here and are translated by tr() when the
        // keypad opens.
        const NumField fields[3] = {{ui->edNewHost, QT_TR_NOOP("主机ID"), 40},
                                    {ui->edNewData, QT_TR_NOOP("数控盒ID"), 40},
                                    {ui->edNewData2, QT_TR_NOOP("子节点"), 10}};
        for (const NumField& field : fields) {
            if (object != field.edit)
                continue;
            // Moved away before the keypad runs, so that closing it does not return focus to the
            // field and open it again.
            ui->btnOK->setFocus();
            CDlgKeyNum pad(tr(field.name), field.edit->text(), field.edit->mapToGlobal(QPoint(0, 0)), 1,
                           field.max);
            pad.SetLimit(false, 0);
            // Only the field's text changes; Write checks the number when the update key is
            // pressed.
            if (pad.exec() == QDialog::Accepted)
                field.edit->setText(QString::number(pad.m_fValue, 'f', 0));
            return true;
        }
        if (object == ui->edYQBH) {
            ui->btnOK->setFocus();
            CDlgKeyChar pad(ui->edYQBH->text(), tr("仪器编号"), 15);
            if (pad.exec() == QDialog::Accepted)
                ui->edYQBH->setText(pad.m_strText);
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (QLabel* swatch : Swatches()) {
            if (object != swatch)
                continue;
            setFocus();
            CDlgColorMsg picker;
            if (picker.exec() == QDialog::Accepted)
                swatch->setPalette(QPalette(picker.m_color));
            return true;
        }
        // Null for anything but a combo box. A disabled list is passed on to the base class.
        auto* list = qobject_cast<QComboBox*>(object);
        if (list && list->isEnabled() &&
            (list == ui->cBoxFont || list == ui->cBoxTitleFont || list == ui->cBoxGPRSType ||
             list == ui->cBoxGPRSHead || list == ui->cBoxSoftwareType)) {
            OnListTouched(list);
            return true;
        }
    }
    return CModalDialog::eventFilter(object, event);
}

void CDlgSetSystem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape, skipping the storing of settings and the stopping of the
        // worker; this makes Escape the same as Return.
        on_btnOK_clicked();
        return;
    }
    CModalDialog::keyPressEvent(event);
}

void CDlgSetSystem::OnListTouched(QComboBox* list)
{
    setFocus();
    QString title;
    if (list == ui->cBoxFont)
        title = tr("加/卸载字体大小");
    else if (list == ui->cBoxTitleFont)
        title = tr("表头字体大小");
    else if (list == ui->cBoxGPRSHead)
        title = tr("上传工程类型");
    else if (list == ui->cBoxGPRSType)
        title = tr("上传方式");
    else
        title = tr("软件版本");
    // The two upload lists and the software list need the service password; the two font lists do
    // not.
    const bool guarded = list == ui->cBoxGPRSHead || list == ui->cBoxGPRSType || list == ui->cBoxSoftwareType;
    if (guarded && !AskServicePassword())
        return;

    CDlgKeySel pad(list->mapToGlobal(QPoint(0, 0)), 1, false);
    pad.m_strTitle = title;
    // All 15 keys are set, so unused ones are blank and disabled. Entries fit on the first 12
    // keys: the eleven font sizes use keys 1 to 11.
    for (int key = 1; key <= 15; ++key) {
        const bool used = key <= list->count() && key <= 12;
        pad.m_strItem[key] = used ? list->itemText(key - 1) : QString();
        pad.m_bEnable[key] = used;
    }
    pad.init();
    if (pad.exec() != QDialog::Accepted)
        return;
    // The keypad returns the text, which is looked up again to get the list position.
    const int chosen = list->findText(pad.m_strSel);
    if (chosen < 0)
        return;
    list->setCurrentIndex(chosen);
    if (list == ui->cBoxSoftwareType) {
        const int type = SoftwareTypeOfPosition(chosen, Wide());
        // These software types preselect Wifi and the third upload head; the user can still change
        // both lists before Return. On the narrow list only type 3 does so.
        if (type == 3 || (type == 2 && Wide())) {
            ui->cBoxGPRSType->setCurrentIndex(ui->cBoxGPRSType->findText(QStringLiteral("Wifi")));
            ui->cBoxGPRSHead->setCurrentIndex(2);
        }
    }
}

// Serves both the clock text and the long press on the time key. As ticks come each second, the
// third one after the press arrives between two and three seconds into the hold.
void CDlgSetSystem::UpdateTime()
{
    ui->btnTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (!m_bTimePress)
        return;
    if (++m_nTimeCount >= 3) {
        // Cleared before the password keypad opens, because its event loop keeps this timer
        // ticking and the count would otherwise go on behind it.
        m_bTimePress = false;
        m_nTimeCount = 0;
        AskServiceCode();
    }
}

// Checked by gCtrlInfo.CheckPassword, not by the SERVICE password the lists use. Success opens the
// model dialog in mode 1, with model and switches.
void CDlgSetSystem::AskServiceCode()
{
    QString typed;
    if (!TypePassword(typed))
        return;
    if (!gCtrlInfo.CheckPassword(typed)) {
        Notice(tr("密码输入不正确！"));
        return;
    }
    CDlgInstType model(1);
    model.exec();
}

void CDlgSetSystem::on_btnTime_pressed()
{
    m_nTimeCount = 0;
    m_bTimePress = true;
}

void CDlgSetSystem::on_btnTime_released()
{
    // Letting go before the third tick cancels the hold.
    m_nTimeCount = 0;
    m_bTimePress = false;
}

void CDlgSetSystem::on_btnSet_clicked()
{
    // Hidden for good; kept for the form's connection only.
}

void CDlgSetSystem::on_btnBTSet_clicked()
{
    QString typed;
    if (!TypePassword(typed))
        return;
    if (!CPasswordSetting(CPasswordSetting::SERVICE).Matches(typed)) {
        Notice(tr("操作失败，密码输入不正确！"));
        return;
    }
    BluetoothConfigDlg bluetooth;
    bluetooth.exec();
}

bool CDlgSetSystem::IsBusy() const
{
    // The enabled state of one key doubles as the busy flag; SetProcess switches all six together,
    // so nothing else may enable or disable this key.
    return !ui->btnGetData->isEnabled();
}

void CDlgSetSystem::SetProcess(bool busy)
{
    // Disabling the focused key would make Qt pass the focus on, and an edit field receiving it
    // would open its keypad.
    ui->btnOK->setFocus();
    QPushButton* keys[6] = {ui->btnGetData,    ui->btnGetHost,  ui->btnUpdateData,
                            ui->btnUpdateHost, ui->btnGetData2, ui->btnUpdateData2};
    if (busy) {
        ui->lbShow->show();
        ui->pBar->show();
        m_nProcess = 0;
        ui->pBar->setValue(0);
        m_pProcessTimer->start(200);
        // Runs beside the animation timer and calls OnRequestExpired if no answer has stopped it
        // first.
        m_pRequestLimit->start(REQUEST_LIMIT_MS);
        for (QPushButton* key : keys)
            key->setEnabled(false);
        ui->lbShow->setText(tr("操作正在进行时，请稍候……"));
        return;
    }
    m_pProcessTimer->stop();
    m_pRequestLimit->stop();
    // The bar ends full on failure too; the outcome is told by the text OnValue sets.
    ui->pBar->setValue(kBarMax);
    for (QPushButton* key : keys)
        key->setEnabled(true);
}

void CDlgSetSystem::Read(int kind, QLabel* display)
{
    if (IsBusy())
        return;
    ServeAgain();
    // Recorded before the request goes out, since OnValue drops any answer whose kind is not the
    // pending one.
    m_nPending = kind;
    SetProcess(true);
    m_pIDThread->GetID(kind);
    display->clear();
}

// Refuses empty, non-numeric and out-of-range entries with a notice before any state changes, so a
// refused entry leaves the page idle.
void CDlgSetSystem::Write(int kind, QLineEdit* field, int min, int max)
{
    if (IsBusy())
        return;
    const bool child = kind == SetIDWorkThread::KIND_WRITE_SUBNODE;
    const QString entry = field->text().trimmed();
    if (entry.isEmpty()) {
        Notice(child ? tr("请输入子节点号!") : tr("请输入一个ID值!"));
        return;
    }
    bool ok = false;
    const double number = entry.toDouble(&ok);
    // Checked before the truncation, so that no huge or foreign text becomes
    // an ID on the wire.
    if (!ok || !(number > min - 1.0 && number < max + 1.0)) {
        Notice(child ? tr("输入的值超过范围[1,255]!") : tr("输入的ID值超过范围[0,99999]!"));
        return;
    }
    ServeAgain();
    m_nPending = kind;
    // Kept for OnValue, which shows this text as the current ID once the write has succeeded; the
    // answer's value serves only as the success sign.
    m_strPendingText = QString::number(int(number));
    SetProcess(true);
    m_pIDThread->SetID(kind, int(number));
}

void CDlgSetSystem::ServeAgain()
{
    // A worker left finishing by an earlier expired request serves again.
    if (!m_pIDThread->isRunning() || m_pIDThread->m_bFinish) {
        // Returns at once if the thread has already ended; one still finishing gets up to the
        // request limit before it is started again.
        m_pIDThread->wait(REQUEST_LIMIT_MS);
        m_pIDThread->Start();
    }
}

void CDlgSetSystem::on_btnGetHost_clicked()
{
    Read(SetIDWorkThread::KIND_READ_HOST, ui->lbCurHost);
}

void CDlgSetSystem::on_btnGetData_clicked()
{
    Read(SetIDWorkThread::KIND_READ_BOX, ui->lbCurData);
}

void CDlgSetSystem::on_btnGetData2_clicked()
{
    Read(SetIDWorkThread::KIND_READ_SUBNODE, ui->lbCurData2);
}

void CDlgSetSystem::on_btnUpdateHost_clicked()
{
    Write(SetIDWorkThread::KIND_WRITE_HOST, ui->edNewHost, 0, 99999);
}

void CDlgSetSystem::on_btnUpdateData_clicked()
{
    Write(SetIDWorkThread::KIND_WRITE_BOX, ui->edNewData, 0, 99999);
}

void CDlgSetSystem::on_btnUpdateData2_clicked()
{
    Write(SetIDWorkThread::KIND_WRITE_SUBNODE, ui->edNewData2, 1, 255);
}

void CDlgSetSystem::OnRequestExpired()
{
    // An answer may have ended the request before this call; then there is nothing left to expire.
    if (!IsBusy())
        return;
    // The worker is told to finish; it is started afresh for the next request
    // and waited for before the page closes.
    m_pIDThread->Finish();
    m_pIDThread->Continue();
    // Reports the failure through the normal answer path, which frees the keys and shows the
    // message for the pending kind. It must come while the page is still busy, or OnValue would
    // ignore it.
    OnValue(m_nPending, -1);
}

// Ends the request under way: frees the keys, then shows the result for its kind. A failed read
// replaces the shown ID with a failure text, while a failed write leaves the shown ID as it was.
void CDlgSetSystem::OnValue(int kind, int value)
{
    // Only the answer to the request under way counts.
    if (!IsBusy() || kind != m_nPending)
        return;
    m_nPending = -1;
    SetProcess(false);
    // 0 is a valid ID, so only negative values mean failure.
    const bool ok = value >= 0;
    const QString red = QStringLiteral("<b><font color=red>%1</font></b>");
    const QString bold = QStringLiteral("<b>%1</b>");
    const QString failedRead = red.arg(tr("获取失败"));
    switch (kind) {
    case SetIDWorkThread::KIND_READ_HOST:
        ui->lbCurHost->setText(ok ? QString::number(value) : failedRead);
        ui->lbShow->setText(ok ? bold.arg(tr("获取主机ID成功!")) : red.arg(tr("获取主机ID失败!")));
        break;
    case SetIDWorkThread::KIND_READ_BOX:
        ui->lbCurData->setText(ok ? QString::number(value) : failedRead);
        ui->lbShow->setText(ok ? bold.arg(tr("获取数控盒ID成功!"))
                               : red.arg(tr("获取数控盒ID失败,请确保有线已连接!")));
        break;
    case SetIDWorkThread::KIND_READ_SUBNODE:
        ui->lbCurData2->setText(ok ? QString::number(value) : failedRead);
        ui->lbShow->setText(ok ? bold.arg(tr("获取数控盒子节点号成功!"))
                               : red.arg(tr("获取子节点号失败,请确保有线已连接!")));
        break;
    case SetIDWorkThread::KIND_WRITE_HOST:
        if (ok)
            ui->lbCurHost->setText(m_strPendingText);
        ui->lbShow->setText(ok ? bold.arg(tr("设置主机ID成功!")) : red.arg(tr("设置主机ID失败,请重试几次!")));
        break;
    case SetIDWorkThread::KIND_WRITE_BOX:
        if (ok)
            ui->lbCurData->setText(m_strPendingText);
        ui->lbShow->setText(ok ? bold.arg(tr("设置数控盒ID成功!"))
                               : red.arg(tr("设置数控盒ID失败,请确保有线已连接!")));
        break;
    case SetIDWorkThread::KIND_WRITE_SUBNODE:
        if (ok)
            ui->lbCurData2->setText(m_strPendingText);
        ui->lbShow->setText(ok ? bold.arg(tr("设置子节点号成功!"))
                               : red.arg(tr("设置子节点号失败,请确保有线已连接!")));
        break;
    default:
        return;
    }
    // Only failures raise the warning, and only when the warning thread exists.
    if (!ok && m_pWarnThread)
        m_pWarnThread->OnWarning(gCtrlInfo.m_nCurExp, 100, 3);
}

// Resets the control settings, puts the default colours and fonts on the page, then clears the ini
// and recovery files. The page's defaults reach the shown test only on Return. The file at the
// working path goes last: if it does not exist the reset counts as done, and only its failed
// removal is reported.
void CDlgSetSystem::on_btnSetDefault_clicked()
{
    CDlgMsgQuestion question(gCtrlInfo.m_nCurExp, tr("确定恢复出厂设置?"), false);
    if (question.exec() != QDialog::Accepted)
        return;
    m_bSetDefault = true;
    gCtrlInfo.SetDefault();
    on_btnDefault_clicked();
    gCtrlInfo.ClearAllIniFile();
    gCtrlInfo.ClearAllRecoverFile();
    const QString publicFile = gCtrlInfo.GetWorkingPath();
    if (!QFile::exists(publicFile)) {
        Notice(tr("已恢复出厂设置!"));
        return;
    }
    if (!QFile::remove(publicFile)) {
        Notice(tr("恢复出厂设置失败!"));
        return;
    }
    Notice(tr("恢复出厂设置成功!"));
}

// Finish sets the end and Continue follows so that the worker can go on to it, the same pair as in
// OnRequestExpired. False means the thread was still running after the limit, and the page must
// then stay open.
bool CDlgSetSystem::StopWorker()
{
    m_pIDThread->Finish();
    m_pIDThread->Continue();
    m_pIDThread->quit();
    return m_pIDThread->wait(REQUEST_LIMIT_MS);
}

void CDlgSetSystem::UpdateTimeProcess()
{
    // Runs 0 to 5 and starts over, six steps of 200 ms or 1.2 s a round; it shows activity, not
    // progress.
    m_nProcess = m_nProcess >= kBarMax ? 0 : m_nProcess + 1;
    ui->pBar->setValue(m_nProcess);
}

void CDlgSetSystem::on_btnTime_clicked()
{
    // Ends any hold count, so the service password cannot appear while the date editor is open.
    m_bTimePress = false;
    m_nTimeCount = 0;
    TimeDateDlg editor(nullptr, 0);
    editor.setDateTime(QDateTime::currentDateTime());
    if (editor.exec() != QDialog::Accepted)
        return;
    QStringList failed;
    // All commands run even after one fails, and the failed ones are listed together in one
    // notice.
    for (const QStringList& command : ClockCommands(editor.getDateTime())) {
        const QString failure = Run(command);
        if (!failure.isEmpty())
            failed << failure;
    }
    if (!failed.isEmpty())
        Notice(tr("时间设置失败: %1").arg(failed.join(QStringLiteral("; "))));
}

void CDlgSetSystem::on_btnAdd_clicked()
{
    // At the top the level is only pinned to 9, without touching the label or the light.
    if (gCtrlInfo.m_nLight > 8) {
        gCtrlInfo.m_nLight = 9;
        return;
    }
    ++gCtrlInfo.m_nLight;
    ShowLevel();
    // The light takes the level plus one: stepping from 8 to 9 calls SetLight(10), and stepping
    // down from 2 to 1 in on_btnMinus_clicked calls SetLight(2).
    SetLight(gCtrlInfo.m_nLight + 1);
}

void CDlgSetSystem::on_btnMinus_clicked()
{
    if (gCtrlInfo.m_nLight < 2) {
        gCtrlInfo.m_nLight = 1;
        return;
    }
    --gCtrlInfo.m_nLight;
    ShowLevel();
    SetLight(gCtrlInfo.m_nLight + 1);
}

void CDlgSetSystem::on_btnYQBH_clicked()
{
    const QString number = ui->edYQBH->text().trimmed();
    // The "not set" wording is refused as well, since a number with that text would look like a
    // missing one.
    if (number.isEmpty() || number == tr("未设置")) {
        Notice(tr("请输入一个仪器编号!"));
        return;
    }
    if (gCtrlInfo.SaveYQBH(number) == 0) {
        Notice(tr("仪器编号保存失败!"));
        return;
    }
    // The label may still be set for the red "not set" markup from the constructor; the typed
    // number must appear literally.
    ui->lbYQBH->setTextFormat(Qt::PlainText);
    ui->lbYQBH->setText(number);
    Notice(tr("更新仪器编号成功!"));
}

// Changes only the widgets; the shown test receives the defaults on Return.
void CDlgSetSystem::on_btnDefault_clicked()
{
    CSetDisplay defaults;
    defaults.SetDefault();
    PaintSwatches(defaults);
    ui->cBoxFont->setCurrentIndex(ui->cBoxFont->findText(QStringLiteral("14")));
    ui->cBoxTitleFont->setCurrentIndex(ui->cBoxTitleFont->findText(QStringLiteral("14")));
}

// Stores the page and closes it, in an order that matters. A request under way blocks it first,
// then the choices go to the shown test and the globals, then CheckSoftIni may still keep the page
// open. The worker is stopped only after that check, so a page that stays open because of it can
// still send ID requests.
void CDlgSetSystem::on_btnOK_clicked()
{
    if (IsBusy()) {
        Notice(tr("操作正在进行中，无法退出!"));
        return;
    }
    if (CSetDisplay* d = ShownDisplay()) {
        QColor* fields[11] = {&d->m_clrTitleBg,   &d->m_clrTitleText, &d->m_clrGraphBg, &d->m_clrGraphText,
                              &d->m_clrGraphLine, &d->m_clrJiaBg1,    &d->m_clrJiaBg2,  &d->m_clrJiaText,
                              &d->m_clrXieBg1,    &d->m_clrXieBg2,    &d->m_clrXieText};
        const QList<QLabel*> swatches = Swatches();
        // Reads each swatch's Window colour back into the field at the same position.
        for (int i = 0; i < swatches.size(); ++i)
            *fields[i] = swatches[i]->palette().color(QPalette::Window);
        d->m_nTitleFont = static_cast<int>(ui->cBoxTitleFont->currentText().toDouble());
        d->m_nJiaFont = static_cast<int>(ui->cBoxFont->currentText().toDouble());
        // One list serves both sizes, so the unloading font always follows the loading font.
        d->m_nXieFont = d->m_nJiaFont;
    }
    const int method = ui->cBoxGPRSType->currentIndex();
    // No selection is -1, which keeps the stored value; the same holds for the upload head and the
    // software type below.
    if (method >= 0 && method <= 2)
        gGPRSType = method;
    const int head = ui->cBoxGPRSHead->currentIndex();
    if (head >= 0 && head <= 2)
        gGPRSHead = head;
    const int type = SoftwareTypeOfPosition(ui->cBoxSoftwareType->currentIndex(), Wide());
    if (type >= 0)
        gSoftwareType = type;

    const QString missing = gCtrlInfo.CheckSoftIni();
    if (!missing.isEmpty()) {
        Notice(missing);
        return;
    }
    if (!StopWorker()) {
        Notice(tr("操作正在进行中，无法退出!"));
        return;
    }
    SetInistType(1);
    // Return is the page's only way out: a failed write is told, and the page
    // closes all the same.
    if (gCtrlInfo.SaveSoftIni() == 0)
        Notice(tr("软件设置保存失败!"));
    accept();
}

// Goes through mount, find, check and install, and each failure ends the update with its own
// notice. Check must pass before Install is called, so a file it refuses is never installed.
void CDlgSetSystem::on_btnUpdateProgram_clicked()
{
    CDlgMsgQuestion question(gCtrlInfo.m_nCurExp, tr("确定要更新程序吗? 如果确定，请确保插入了U盘! "), false);
    if (question.exec() != QDialog::Accepted)
        return;
    CProgramUpdate update;
    CProgramUpdate::Result result = update.Mount();
    if (result == CProgramUpdate::NO_DEVICE) {
        Notice(tr("更新程序失败, 找不到设备!"));
        return;
    }
    if (result == CProgramUpdate::MOUNT_FAILED) {
        Notice(tr("更新程序失败, 无法打开U盘!"));
        return;
    }
    const QString name = CProgramUpdate::FileName();
    const QString stuck = QStringLiteral("\n") + tr("U盘未能卸载!");
    if (update.Find() != CProgramUpdate::OK) {
        // The notice adds a line when the USB stick is still mounted, so the user knows before
        // pulling it out.
        Notice(tr("设备中找不到更新程序") + name + tr(",请确保设备根目录下存在名为") + name + tr("的文件!") +
               (update.Unmounted() ? QString() : stuck));
        return;
    }
    result = update.Check();
    if (result != CProgramUpdate::OK) {
        QString why;
        switch (result) {
        case CProgramUpdate::NO_KEY:
            why = tr("仪器中的验证密钥无法读取，程序未更新!");
            break;
        case CProgramUpdate::NO_SIGNATURE:
        case CProgramUpdate::BAD_SIGNATURE:
            why = tr("更新程序的签名无效，程序未更新!");
            break;
        case CProgramUpdate::FOREIGN:
            why = tr("更新程序不是本仪器的程序，程序未更新!");
            break;
        default:
            why = tr("更新程序不是一个普通文件，程序未更新!");
            break;
        }
        // A refused file still has its stick unmounted here; a failure to do so is added to the
        // reason.
        Notice(update.Unmount() ? why : why + stuck);
        return;
    }
    ui->btnUpdateProgram->setText(tr("更新中……"));
    // Paints the "updating" text before Install occupies this thread.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    result = update.Install();
    if (result == CProgramUpdate::SYNC_FAILED) {
        // The new program is in place but may not survive a power cut: no
        // success notice and no start; the update can be run again.
        ui->btnUpdateProgram->setText(tr("更新"));
        Notice(tr("更新程序未能写入磁盘，请重新更新程序!"));
        return;
    }
    if (result != CProgramUpdate::OK) {
        ui->btnUpdateProgram->setText(tr("更新"));
        Notice(tr("更新程序复制失败，原程序保持不变!"));
        return;
    }
    ui->btnUpdateProgram->setText(tr("更新完成"));
    Notice(tr("更新已完成，建议重新启动仪器！ 现在可以点击电源按钮重新启动仪器了！"));
    // The page disappears, the new program is started, and only then is this one's event loop told
    // to end. This point is reached only when Install returned OK.
    hide();
    update.StartNew();
    QCoreApplication::exit(0);
}
