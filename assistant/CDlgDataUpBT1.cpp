#include "CDlgDataUpBT1.h"

#include "ui_CDlgDataUpBT1.h"

#include "CDlgMsgBox.h"
#include "CDlgMsgQuestion.h"
#include "CDlgSetGPRSBT1.h"
#include "CDoc.h"
#include "CGlobals.h"
#include "CHotspotJoin.h"
#include "CPadPlacement.h"
#include "CZEVExp.h"

#include <QTimer>

#include <memory>

CDlgDataUpBT1::CDlgDataUpBT1(int testSlot, int autoConnect, QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_nResult(-1), m_pTimer(nullptr), m_nExp(testSlot), ui(new Ui::CDlgDataUpBT1), m_bClosed(false)
{
    ui->setupUi(this);
    setFont(gCtrlInfo.m_font1);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFont(gCtrlInfo.m_font3);
    ui->btnGps->hide();
    ui->btnStartGprs->hide();
    ui->btnGprs->setText(tr("连接WIFI"));
    ui->btnUpdateGps->setText(tr("连接服务器"));
    ui->btnPhoto->setText(tr("暂停上传"));
    // Every step stays available whatever the upload's state: the phone may
    // have gone away at any point and the user must be able to start over.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(true);
    // The form's own size: a size from the buttons' hints grows with the
    // fonts and no longer fits above the upload key.
    setFixedSize(size());
    if (autoConnect == 1)
        on_btnGprs_clicked();
}

CDlgDataUpBT1::~CDlgDataUpBT1()
{
    delete m_pTimer;
    delete ui;
}

int CDlgDataUpBT1::exec()
{
    if (m_bClosed)
        return result();
    return CModalDialog::exec();
}

void CDlgDataUpBT1::SetPoint(QPoint point)
{
    // Above the point, twice as high, and kept on a screen too small for that.
    const int h = 2 * height();
    CPadPlacement::Place(this, QRect(point.x(), point.y() - h, width(), h));
}

void CDlgDataUpBT1::Close(int result)
{
    m_nResult = result;
    m_bClosed = true;
    accept();
}

void CDlgDataUpBT1::Notice(const QString& text)
{
    CDlgMsgBox(text, 0, 0).exec();
}

void CDlgDataUpBT1::UpdateTime()
{
    if (m_pTimer)
        m_pTimer->stop();
    on_btnGprs_clicked();
}

void CDlgDataUpBT1::on_btnGprs_clicked()
{
    m_nResult = -1;
    hide();
    if (gCtrlInfo.GetYQBH().trimmed().isEmpty()) {
        Notice(tr("仪器编号为空！请先在配置界面中配置本机的仪器编号！"));
        Close(RESULT_WIFI_FAILED);
        return;
    }
    std::unique_ptr<CHotspotJoin> join(CHotspotJoin::Create());
    join->Join();
    if (join->LinkedName().isEmpty()) {
        Close(RESULT_WIFI_FAILED);
        return;
    }
    gCtrlInfo.m_upLoadPara.m_strPeer = join->GateWay();
    if (CZEVExp* exp = m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr)
        exp->fnAddLog(5, tr("上传设置"), 0, 1);
    Close(RESULT_WIFI_OK);
}

void CDlgDataUpBT1::on_btnUpdateGps_clicked()
{
    CDlgSetGPRSBT1 settings(m_nExp);
    if (settings.exec() == QDialog::Accepted) {
        if (CZEVExp* exp = m_nExp >= 0 && m_nExp < 3 ? pZEVExp[m_nExp] : nullptr) {
            gCtrlInfo.m_upLoadPara.m_strUpText1 = exp->m_SetGPRS.m_strDeviceNo;
            gCtrlInfo.m_upLoadPara.m_strUpText2 = exp->m_SetGPRS.m_strSerialNo;
        }
    }
    // The record counts even when the settings were cancelled: numbers of an
    // earlier run stand.
    const sUpLoad_Para& rec = gCtrlInfo.m_upLoadPara;
    if (!rec.m_strUpText1.isEmpty() && !rec.m_strUpText2.isEmpty()) {
        Close(rec.m_strPeer.isEmpty() ? RESULT_NO_IDS : RESULT_CONNECT);
        return;
    }
    Notice(tr("测试仪编号与流水号不能为空!"));
    Close(RESULT_NO_IDS);
}

void CDlgDataUpBT1::on_btnPhoto_clicked()
{
    Close(RESULT_PAUSE);
}

void CDlgDataUpBT1::on_btnReGprs_clicked()
{
    Close(RESULT_RESUME);
}

void CDlgDataUpBT1::on_btnFinishGprs_clicked()
{
    CDlgMsgQuestion question(m_nExp, tr("确定要结束GPRS吗?"), true);
    if (question.exec() == 1)
        Close(RESULT_END);
}

void CDlgDataUpBT1::on_btnCancel_clicked()
{
    reject();
}

void CDlgDataUpBT1::on_btnGps_clicked()
{
    Close(RESULT_GPS);
}

void CDlgDataUpBT1::on_btnStartGprs_clicked() {}
