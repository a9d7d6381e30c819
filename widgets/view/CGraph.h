#pragma once

#include "CGraphGeometry.h"
#include "Dot_Struct.h"
#include "GraphSource_Struct.h"
#include "Ztable_Struct.h"

#include <QFont>
#include <QRect>
#include <QVector>
#include <QWidget>

class QPainter;

// The painted curve widget of the main acquisition window. Each instance draws
// one kind of curve of the shown test, every time Qt asks it to paint:
// 0 Q-s (horizontal test: load-time-displacement or Y0-H), 1 s-lgQ (horizontal
// test: displacement gradient), 2 s-lgt per load stage, 3 combined Q-s and
// 4 combined s-lgt of a self-balanced test.
class CGraph : public QWidget
{
    Q_OBJECT

public:
    explicit CGraph(QWidget* parent = nullptr);

    void SetType(int kind);
    void SetShow(bool on);
    QFont GetFont();

    // Read-only views for the main window and for checks.
    int GetType() const { return m_iType; }
    bool IsShown() const { return m_bShow; }
    const QVector<Dot_Struct>& DotsQs() const { return m_dotQs; }
    const QVector<Dot_Struct>& DotsLgQ() const { return m_dotLgQ; }
    const QVector<Dot_Struct>& DotsSt() const { return m_dotSt; }
    const QVector<Dot_Struct>& DotsSt2() const { return m_dotSt2; }
    const QVector<Dot_Struct>& DotsQs2() const { return m_dotQs2; }
    const QVector<Dot_Struct>& DotsComb() const { return m_dotComb; }
    const QVector<Dot_Struct>& DotsCombSt() const { return m_dotCombSt; }
    const QVector<float>& StageTimes() const { return m_fStageTime; }
    QRect PlotRect() const { return m_rcPlot; }
    int XLen() const { return m_iXLen; }
    int YLen() const { return m_iYLen; }
    float TopX() const { return m_fTopX; }
    float TopY() const { return m_fTopY; }

    // A text the last paint drew on the axes: a tick label or an axis title.
    // Tick labels that would run into a title, another label or the widget's
    // edge are left out, so these never overlap.
    struct Label
    {
        QRect rect;
        QString text;
        bool bTitle;
    };
    const QVector<Label>& Labels() const { return m_labels; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum Layout
    {
        LayoutUplift,
        LayoutBalanced,
        LayoutOrdinary
    };

    // Copies what the paint needs of the shown test under its data lock.
    GraphSource_Struct TakeSource() const;
    void ClearLists();

    void SetGraphData1();
    void SetGraphData2();
    void SetGraphData3();
    void SetGraphData4();
    void SetGraphData5();
    int InitMaxXY1();
    int InitMaxXY2();
    int InitMaxXY3();
    int InitMaxXY4();
    int InitMaxXY5();
    void DrawGraph1(QPainter* p);
    void DrawGraph2(QPainter* p);
    void DrawGraph3(QPainter* p);
    void DrawGraph4(QPainter* p);
    void DrawGraph5(QPainter* p);

    void DrawCyclic(QPainter* p);
    void DrawGradient(QPainter* p);
    // Frame of the balanced layout: sets the Y length of the two half axes and
    // gives the middle line.
    int DrawBalancedFrame(QPainter* p);
    // Frame of the one-sided layouts: sets the Y length, draws the X axis on
    // axisY and the Y axis growing from it in dir with its ticks, and the Y
    // title at the Y axis's far end. The axes take the pen the caller has set.
    void DrawSideFrame(QPainter* p, int axisY, int dir, const QString& yTitle);

    // Pieces shared by the kinds.
    Layout GetLayout() const;
    bool IsHorizontal() const { return m_src.nExpType == 10; }
    float Area() const;
    float ShownX(float load) const;
    QString LoadUnitText(const char* kn, const char* kpa) const;
    void ScanMax(const QVector<Dot_Struct>& dots, bool loadX, const QVector<Dot_Struct>* second);
    void SetTimeMarks();
    void BuildStageTimes();
    int Direction() const;
    void PenLine(QPainter* p) const;
    void PenText(QPainter* p) const;
    void DrawXAxis(QPainter* p, int axisY) const;
    void DrawYAxis(QPainter* p, int fromY, int endY, int dir) const;
    void DrawYTicks(QPainter* p, int origin, int dir, int yLen, int count, int decimals) const;
    void DrawLoadTicks(QPainter* p, const QVector<Dot_Struct>& dots, int axisY, int tickDir, int labelY,
                       bool centreZero) const;
    void DrawLogTimeTicks(QPainter* p, int xLen, int axisY, int tickDir, int labelY, bool centreZero) const;
    void DrawDecadeTicks(QPainter* p, int axisY, int tickDir, int labelY, bool centreZero) const;
    void DrawZeroLeft(QPainter* p, int y, const QString& text) const;
    void DrawMarker(QPainter* p, int x, int y) const;
    void DrawLinearCurve(QPainter* p, const QVector<Dot_Struct>& dots, int originY, int dir, bool logX,
                         int count);
    void DrawStageCurve(QPainter* p, const QVector<Dot_Struct>& dots, int originY, int dir, bool combined);
    QString StageLabel(int reading, bool combined) const;

    int m_iType;
    bool m_bShow;
    QVector<Dot_Struct> m_dotQs;
    QVector<Dot_Struct> m_dotLgQ;
    QVector<Dot_Struct> m_dotSt;
    QVector<float> m_fStageTime;
    QVector<Dot_Struct> m_dotQs2;
    QVector<Dot_Struct> m_dotSt2;
    QVector<Dot_Struct> m_dotComb;
    QVector<Dot_Struct> m_dotCombSt;
    QVector<Ztable_Struct> m_zComb;
    bool m_bSensorUp;
    int m_iXLen;
    int m_iYLen;
    int m_iTicks;
    float m_fMaxX;
    float m_fMaxY;
    float m_fTopX;
    float m_fTopY;
    float m_fTimeMark[11];
    int m_iArrowW;
    int m_iArrowL;
    float m_fRecTime[CGraphGeometry::kRecTimes];
    float m_fXFrac;
    float m_fYFrac;
    QRect m_rcPlot;
    int m_iLoadCount;

    // The shown test's data of the running paint.
    GraphSource_Struct m_src;

    // Axis texts: a title is drawn whole at once, moved inside the widget
    // where needed; tick labels wait for the end of the paint, where each
    // one that collides with what is placed already is left out.
    void DrawTitle(QPainter* p, int x, int baseline, const QString& text) const;
    void DrawTick(QPainter* p, int x, int baseline, const QString& text) const;
    void DrawTickIn(QPainter* p, const QRect& box, const QString& text) const;
    void DrawPendingTicks(QPainter* p) const;
    mutable QVector<Label> m_labels;
    mutable QVector<Label> m_pendingTicks;
};
