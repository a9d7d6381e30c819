#pragma once

#include "BiaoDing_Struct.h"
#include "CModalDialog.h"

#include <QModelIndex>
#include <QString>
#include <QVector>

#include <functional>

class BiaoDingWorkThread;
class CDlgProcess;
class CZEVExp;
class ConnectThread;
class QStandardItemModel;
class SenseThread;
class WarnThread;

namespace Ui {
class CDlgBD;
}

// "标定界面": bench calibration of one sensor kind (0 capacitive-grid, 1
// frequency-type displacement, 2 oil pressure, 3 force) against presets. The
// screen puts a fresh test object into slot 0 and shows it, networks its data
// box, takes one point per Record from the next reading of the calibration
// reading thread, and saves the points as a calibration file (".rs", ".yali",
// ".yl") or, for frequency gauges, a sensor file (".sen"), which it can also
// import into a displacement channel.
//
// It brings its own warning, connect and sensing threads and puts them into
// the program-wide holders while it is open. Leaving finishes and waits for
// them; one that has not ended is never deleted, and neither is the slot-0
// test it may still read: both go once it ends.
class CDlgBD : public CModalDialog
{
    Q_OBJECT

public:
    explicit CDlgBD(int kind, QWidget* parent = nullptr);
    ~CDlgBD() override;

    // The networking-mode question (the link's own dialog, which sits above
    // this screen): 1 wireless, 2 wired, anything else nothing. The program
    // installs it before it opens the calibration menu; without one the
    // screen cannot network.
    using LinkChooser = std::function<int()>;
    static void SetLinkChooser(LinkChooser chooser);
    enum
    {
        LINK_CHOICE_RADIO = 1,
        LINK_CHOICE_WIRED = 2
    };

    // Sensor management's detection sheet, which also sits above this screen:
    // shows the pass's presence flags and values (frequencies when frequency
    // is true), attaches itself to the sensing thread, switches it to repeated
    // passes and runs modally; returns the sheet's exec() result (Accepted:
    // detect again). Without one a detection shows nothing and is done.
    using SenseSheet = std::function<int(bool frequency, const QVector<bool>& present,
                                         const QVector<float>& values, SenseThread* thread)>;
    static void SetSenseSheet(SenseSheet sheet);
    // Sensor management's file browser over the files of extension ext in
    // dir: Accepted with action 1 (open) or 2 (import into the channel) and
    // the chosen file's full path. Without one Open does nothing.
    using FileBrowser = std::function<int(const QString& dir, const QString& title, const QString& ext,
                                          int& action, QString& path)>;
    static void SetFileBrowser(FileBrowser browser);

    QString ModalText() const override;

    void Init();
    void UpdateData();
    void UpdateBtnState();
    int Connect(bool wired, bool quiet);
    int ConnectOK(bool recovering);
    int ConnectFaild(bool recovering);
    void UpdateXiShu();
    int UpdateDataAB();
    void SaveFile();
    float GetWeiYi(float pinlv);

    CDlgProcess* m_pDlgProcess;
    QVector<BiaoDing_Struct> m_vecBD;
    float m_fInit;
    float m_fPer;
    float m_fImportPer;
    BiaoDingWorkThread* m_pBDThread;
    int m_nKind;
    QStandardItemModel* m_pModel;
    int m_nState;
    bool m_bRead;
    bool m_bSave;
    bool m_bState; // forward stroke
    QString m_strFile[16];

    // The screen's own workers (also in the program-wide holders while it is open).
    WarnThread* m_pWarn;
    ConnectThread* m_pConnect;
    SenseThread* m_pSense;

public slots:
    void UndateConnect(int id, bool value);
    void UndateSense(bool value, QVector<bool> tempportstat, QVector<float> tempweiyi);
    void OnBDValue(float value1, float value2, int value3);
    void OnBDErrorMsg(QString msg);
    void UpdateWaring(int, int, bool);
    // Escape takes the return key's path.
    void reject() override;

private slots:
    void on_btnConnet_clicked();
    void on_btnSense_clicked();
    void on_btnSet_clicked();
    void on_btnState_clicked();
    void on_btnRead_clicked();
    void on_btnBack_clicked();
    void on_btnSave_clicked();
    void on_btnOpen_clicked();
    void on_btnRet_clicked();
    void on_tbShow_clicked(const QModelIndex& index);

private:
    CZEVExp* Test() const;
    void Notice(const QString& text);
    bool Ask(const QString& text);
    void SendSensorSet(int tries);
    // Ends the screen's workers; waits for them like the leave does.
    void StopWorkers();
    // Presets and measured values of the points, in order.
    void PointLists(QVector<float>& disp, QVector<float>& freq) const;
    // Sensor file of the points at path; false (with a notice) when not written.
    bool WriteSensorFile(const QString& name, const QString& path);
    // The settings dialog and what it changes (on_btnSet_clicked, with the reading thread at rest).
    void ChangeSettings();
    // A channel's frequency table and the slope of the line through it.
    void SetChannelTable(int channel, const QVector<float>& disp, const QVector<float>& freq);
    void Saved();
    void ImportSensorFile(const QString& path, const QVector<float>& disp, const QVector<float>& freq,
                          float step);
    QString BiaoDingFolder() const;
    QString SensorFolder() const;

    Ui::CDlgBD* ui;
    WarnThread* m_pOldWarn;
    ConnectThread* m_pOldConnect;
    SenseThread* m_pOldSense;
};
