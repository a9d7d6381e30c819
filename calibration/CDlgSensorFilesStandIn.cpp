/*
 * Lists the files of one folder once, at construction, and turns a button press into an action
 * number and a path. Choose only moves the selection; Take reads it and closes the dialog. After a
 * cancel, m_nAction is still 0 and m_strPath empty.
 */
#include "CDlgSensorFilesStandIn.h"

#include "ui_CDlgSensorFilesStandIn.h"

#include <QDir>
#include <QFileInfo>

CDlgSensorFilesStandIn::CDlgSensorFilesStandIn(int mode, QString dir, QString title, QString ext,
                                               QWidget* parent)
    : CModalDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_nMode(mode),
      m_nAction(0), ui(new Ui::CDlgSensorFilesStandIn), m_strDir(dir)
{
    ui->setupUi(this);
    setWindowTitle(title);
    // The extension comes without its dot: "sen" gives the filter "*.sen" and is the one that
    // shows the import button.
    ui->btnImport->setVisible(ext == QLatin1String("sen"));
    const QFileInfoList files =
        QDir(dir).entryInfoList(QStringList{QStringLiteral("*.") + ext}, QDir::Files, QDir::Time);
    for (const QFileInfo& f : files)
        ui->lstFiles->addItem(f.fileName());
}

CDlgSensorFilesStandIn::~CDlgSensorFilesStandIn()
{
    delete ui;
}

QString CDlgSensorFilesStandIn::ModalText() const
{
    return windowTitle();
}

bool CDlgSensorFilesStandIn::Choose(const QString& fileName)
{
    const QList<QListWidgetItem*> found = ui->lstFiles->findItems(fileName, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    ui->lstFiles->setCurrentItem(found.first());
    return true;
}

void CDlgSensorFilesStandIn::Take(int action)
{
    // With nothing selected the press has no effect and the dialog stays open.
    QListWidgetItem* item = ui->lstFiles->currentItem();
    if (!item)
        return;
    m_nAction = action;
    m_strPath = m_strDir + QLatin1Char('/') + item->text();
    accept();
}

void CDlgSensorFilesStandIn::on_btnOpen_clicked()
{
    Take(1);
}

void CDlgSensorFilesStandIn::on_btnImport_clicked()
{
    Take(2);
}

void CDlgSensorFilesStandIn::on_btnCancel_clicked()
{
    reject();
}
