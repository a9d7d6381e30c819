#include "CMyLabel.h"

#include "CDoc.h"
#include "CGlobals.h"
#include "CZEVExp.h"

#include <QPainter>
#include <QRadialGradient>

CMyLabel::CMyLabel(QWidget* parent) : QLabel(parent), m_bActive(true) {}

void CMyLabel::paintEvent(QPaintEvent* event)
{
    // The frame only: the text is drawn below, inside the box.
    QFrame::paintEvent(event);
    QPainter painter(this);

    QFont font(QStringLiteral("yaheikr"), 15, QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0));

    const int w = width();
    const int h = height();
    const QRect box(QPoint(1, 10), QPoint(w - 2, h - 21));
    const QPointF centre((w - 2) / 2, (h - 21) / 2);
    QRadialGradient gradient(centre, 200, centre);
    gradient.setColorAt(0, QColor(255, 255, 255));
    gradient.setColorAt(1, QColor(0, 0, 0));
    painter.setBrush(QBrush(gradient));
    // A 1-pixel outline covers one pixel beyond a rectangle's size; shrink so
    // the outline lies on the box's own corners.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect stem(QPoint((w - 2) / 2 - 1, h - 20), QPoint((w - 2) / 2, h - 21 + 25));
    painter.drawRect(stem.adjusted(0, 0, -1, -1));

    // Without a shown test (never the case in the main window) the default
    // loading-row colour stands in.
    QColor text(0, 0, 255);
    const int slot = gCtrlInfo.m_nCurExp;
    if (slot >= 0 && slot <= 2 && pZEVExp[slot])
        text = pZEVExp[slot]->m_SetDisplay.m_clrJiaText;
    painter.setPen(m_bActive ? text : QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(box, Qt::AlignCenter, this->text());
}
