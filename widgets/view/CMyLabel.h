#pragma once

#include <QLabel>

// A status field painted as a small signboard: a shaded box on a short stem,
// the text centred in the box. Active labels show their text in the shown
// test's loading-row text colour, inactive ones in grey.
class CMyLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CMyLabel(QWidget* parent = nullptr);

    bool m_bActive;

protected:
    void paintEvent(QPaintEvent* event) override;
};
