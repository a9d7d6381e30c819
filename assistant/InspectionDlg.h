#pragma once

#include "CInspection.h"
#include "CModalDialog.h"

#include <QDateTime>
#include <QStringList>

namespace Ui {
class InspectionDlg;
}

// The inspection order (报检单) screen: fetches the current order from the
// Wi-Fi peer through the document on its first activation, shows it, lets the
// user pick the pile of a bridge-pier order and confirm it. In cached mode it
// shows the order last fetched in this run and fetches nothing.
class InspectionDlg : public CModalDialog
{
    Q_OBJECT

public:
    explicit InspectionDlg(bool bCached, QWidget* parent = nullptr);
    ~InspectionDlg() override;

    QString GetStrDateTime() const { return m_inspection.m_strTime; }
    QString GetBJDNum() const { return m_inspection.GetId(); }
    // Leading digits of the pier number, "-", the selected pile's number.
    QString GetPierPileNo() const;
    // Whether the instrument clock should be set from the issue time: not when
    // it is at most five minutes behind it, nor when the time does not read.
    bool IsValidOfDateTime() const;
    static bool IsValidOfDateTime(const QString& issueTime, const QDateTime& now);
    QString GetPileNo() const { return m_inspection.GetPileNo(); }
    // -1 before an order was received, else the method code (0 if no number).
    int GetApplyMethod() const;
    QString GetPierNum() const;
    static bool strIsNumber(const QString& text);
    void UpdateButton(bool enable);
    void MsgBox(const QString& text);
    // Shows an order; false (and no order kept) when the text is no order.
    bool SetJson(const QString& json);
    void reLoadUploadedConfig();

    void SetFinished(bool finished) { m_bFinished = finished; }
    int GetBJDType() const { return m_bReceived ? m_inspection.m_bRoad : -1; }
    int GetBJDTotal() const;
    int GetBJDID() const { return GetStrBJDID().toInt(); }
    QString GetStrBJDID() const
    {
        return m_inspection.m_bRoad ? m_inspection.m_road.id : m_inspection.m_bridge.id;
    }
    double GetPileD() const;
    QString GetConcreteStrength() const;
    QString GetSectName() const;
    QString GetSiteName() const;
    int CheckPileNo(const QString& pileNo) const { return m_inspection.CheckPileNo(pileNo); }
    double GetPileLength() const;

    // Uploaded-pile markers.
    static void SetUploaded(const QString& pileNo, const QString& orderNo);
    static bool IsUploaded(const QString& pileNo, const QString& orderNo);
    void SetUploaded(const QString& pileNo) { SetUploaded(pileNo, m_inspection.GetId()); }
    bool IsUploaded() const { return IsUploaded(GetPileNo(), m_inspection.GetId()); }
    bool IsUploaded(const QString& pileNo) const { return IsUploaded(pileNo, m_inspection.GetId()); }

    QString ModalText() const override;

    CInspection m_inspection;
    QString m_strJson;
    bool m_bCached;
    bool m_bActivated;
    bool m_bReceived;
    QStringList m_listUploaded;

    static QString g_strJson;
    static const QString m_strInspectionConfigPath;
    static bool m_bFinished;

public slots:
    void on_GetInspectionButton_clicked();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void on_PileList_comboBox_currentIndexChanged(int index);
    void on_CancelButton_clicked();
    void on_OKButton_clicked();

private:
    void ShowInfo(const QString& text);
    void ShowRenderings();
    // A press on the pile picker opens the paged pick pad instead of a drop-down.
    void PickPile();

    Ui::InspectionDlg* ui;
};
