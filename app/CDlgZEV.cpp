/*
 * Runs the opening screen: it fits itself to the display, settles the channel count and edition,
 * and launches the other screens from its keys. The constructor does the start-up work in a fixed
 * order, since the version line and the detail columns depend on SENSORNUM and gSoftwareType. It
 * may go straight on to acquisition when recovery asks for it. The keys act on program-wide state,
 * and the version line is rebuilt after those that may change it.
 */
#include "CDlgZEV.h"

#include "ui_CDlgZEV.h"

#include "CAppStart.h"
#include "CClock.h"
#include "CDlgMsgBox.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHardware.h"
#include "CLinkGlobals.h"
#include "CPaths.h"
#include "CScreenLauncher.h"
#include "CScreenSize.h"
#include "CStartRules.h"
#include "CZEVExp.h"

#include <QFile>
#include <QKeyEvent>
#include <QShowEvent>

#include <cstdio>

namespace {

QFont YaHei(int points)
{
    QFont font(QStringLiteral("yaheikr"), points);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

void CDlgZEV::showEvent(QShowEvent* event)
{
    // The geometry is corrected on each show, before the base class handles the event, so the
    // window covers the whole screen whatever was set in between.
    const QRect whole(QPoint(0, 0), CScreenSize::Size());
    if (geometry() != whole)
        setGeometry(whole);
    CModalDialog::showEvent(event);
}

CDlgZEV::CDlgZEV(QWidget* parent) : CModalDialog(parent), ui(new Ui::CDlgZEV)
{
    ui->setupUi(this);

    const QSize screen = CScreenSize::Size();
    showFullScreen();
    // Changing the flags hides a window that is already shown, so it appears again only with the
    // next show.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setGeometry(0, 0, screen.width(), screen.height());
    setFont(YaHei(23));

    // SENSORNUM is program-wide and first follows from the screen width; the columns must be laid
    // out for that same count.
    SENSORNUM = CStartRules::SensorNumForWidth(screen.width());
    CStartRules::ApplyDetailColumns(gCtrlInfo, SENSORNUM);

    for (QWidget* button : {static_cast<QWidget*>(ui->btnBiaoDing), static_cast<QWidget*>(ui->btnFile),
                            static_cast<QWidget*>(ui->btnSample), static_cast<QWidget*>(ui->btnSystem)})
        button->setFont(YaHei(36));
    ui->lb1->hide();
    ui->lb2->hide();
    ui->lb3->hide();
    ui->lb4->hide();

    {
        // The settings files are read through objects of their own, so that
        // nothing of a half-read file stays in the program-wide document.
        CDoc doc;
        doc.m_iCurExp = 0;
        CZEVExp exp(0);
        exp.OpenINIFile(-1);
        // A channel count in the software settings that the detail table has
        // no columns for is refused there (and logged), leaving the width's.
        doc.OpenPublicINIFile();

        ShowVersionLine();
        // The stored level is one lower than the number SetLight takes: 0 is passed on as 1.
        SetLight(doc.m_iLight + 1);

        if (screen.height() > 750)
            ui->verticalSpacer->changeSize(20, 60, QSizePolicy::Minimum, QSizePolicy::Minimum);

        ui->btnLanguage->setText(gLanguage == 1 ? tr("English") : QStringLiteral("中文"));
        ui->btnLanguage->hide();

        // A negative type means that the edition is still undecided. The three counts start at -1,
        // so a probe that fills none of them can be told apart from real values; an edition
        // already set is left alone.
        if (gSoftwareType < 0) {
            int channels = -1, terminal = -1, project = -1;
            const int get1Or3 = doc.Get1Or3();
            const int probe = doc.GetSoftwareVer(channels, terminal, project);
            CStartRules::Edition edition{gSoftwareType, gGPRSType, gGPRSHead};
            edition = CStartRules::InferEdition(edition, get1Or3, probe, channels, terminal, project);
            gSoftwareType = edition.nSoftwareType;
            gGPRSType = edition.nGPRSType;
            gGPRSHead = edition.nGPRSHead;
        }

        // Applied again because the settings read above can bring a channel count of their own,
        // and the version line can change with the edition.
        CStartRules::ApplyDetailColumns(gCtrlInfo, SENSORNUM);
        ShowVersionLine();

        // A non-zero result opens acquisition from inside the constructor, under the same clock
        // and settings checks as a press of the key.
        if (doc.OpenAllRecoverFile(false) != 0)
            on_btnSample_clicked();
    }
}

CDlgZEV::~CDlgZEV()
{
    delete ui;
}

// Besides building the text, this refreshes the firmware version kept in gCtrlInfo and
// m_strHardVar. A software type of 1 decides the model name before the channel count is looked at.
QString CDlgZEV::GetVar()
{
    gCtrlInfo.GetSoftVer();
    const QString firmware = GetFirwareVersion();
    gCtrlInfo.m_strFirmware = firmware;
    m_strHardVar = firmware;

    QString line;
    if (gSoftwareType == 1)
        line = tr("Brevanto VKT-DW5(D)    硬件版本：V%1    软件版本：V%2");
    else if (SENSORNUM == 8)
        line = tr("Brevanto VKT-DW5(C)    硬件版本：V%1    软件版本：V%2");
    else
        line = tr("Brevanto VKT-DW5(A)    硬件版本：V%1    软件版本：V%2");
    m_strVer = line.arg(GetFirwareVersion(), gCtrlInfo.GetSoftVer());
    return m_strVer;
}

void CDlgZEV::ShowVersionLine()
{
    ui->lbShow->setText(GetVar());
    ui->lbShow->setFont(YaHei(14));
}

void CDlgZEV::UpdateTime() {}

void CDlgZEV::on_btnSample_clicked()
{
    // Acquisition is refused while the clock is implausible or a setting is missing. The settings
    // are read from file again before the check, so the latest saved state counts.
    if (!CStartRules::ClockAllowsAcquisition(ZevNow())) {
        CDlgMsgBox box(tr("检测到本机系统时间不对，请先在“系统设置”界面里设置好系统时间!"), -1, 0);
        box.exec();
        return;
    }
    gCtrlInfo.OpenSoftIni();
    const QString missing = gCtrlInfo.CheckSoftIni();
    if (!missing.isEmpty()) {
        CDlgMsgBox box(tr("在系统设置界面") + missing, -1, 0);
        box.exec();
        return;
    }
    CScreenLauncher::RunMainWindow(0);
    ShowVersionLine();
}

void CDlgZEV::on_btnFile_clicked()
{
    // Opens the same main window as acquisition, told apart by the argument, but without the clock
    // and settings checks.
    CScreenLauncher::RunMainWindow(1);
}

void CDlgZEV::on_btnBiaoDing_clicked()
{
    CScreenLauncher::RunCalibration();
}

void CDlgZEV::on_btnLanguage_clicked()
{
    // The language is remembered by whether this file exists; its content does not matter, so it
    // is created empty.
    const QString marker = CPaths::BesideApp(QStringLiteral("EN.lan"));
    if (gLanguage != 0) {
        gLanguage = 0;
        if (QFile::exists(marker))
            QFile::remove(marker);
    } else {
        gLanguage = 1;
        if (!QFile::exists(marker)) {
            QFile file(marker);
            if (file.open(QIODevice::ReadWrite))
                file.close();
        }
    }
    gCtrlInfo.SetFont();
    // The catalogue has to be loaded before the texts are set again, since tr looks them up at
    // that moment. retranslateUi puts back the form's own texts, which is why the language key and
    // the version line are written after it.
    CAppStart::LoadCatalogue();

    ui->retranslateUi(this);
    ui->btnLanguage->setText(gLanguage == 1 ? tr("English") : tr("中文"));
    ShowVersionLine();
}

void CDlgZEV::on_btnFile_pressed() {}

void CDlgZEV::on_btnFile_released() {}

void CDlgZEV::on_btnSystem_clicked()
{
    // Out of its slot before it goes, into it with its sounds: the warning
    // player of an earlier main window may be looking for them.
    delete CZEVExp::TakeFromSlot(0);
    // The new test reads its settings before it enters the slot, so others never find it there
    // half filled.
    CZEVExp* exp = new CZEVExp(0);
    gCtrlInfo.m_iCurExp = 0;
    exp->OpenINIFile(-1);
    CZEVExp::PutInSlot(0, exp);

    bool restoredDefaults = false;
    // The test's settings are saved only after OK without restored defaults, whereas the public
    // settings are saved whatever the result.
    if (CScreenLauncher::RunSystemSettings(restoredDefaults) == 1 && !restoredDefaults)
        exp->SaveINIFile();
    gCtrlInfo.SavePublicINIFile();
    ShowVersionLine();
}

void CDlgZEV::keyPressEvent(QKeyEvent* event)
{
    // Escape would make a QDialog reject and so close the opening screen; accepting the event here
    // stops that.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CModalDialog::keyPressEvent(event);
}
