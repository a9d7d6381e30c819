#pragma once

#include <QLineEdit>

// The line edit inside the date field: tells the field after every touch release,
// once the release moved the cursor, so that the touched part can be selected.
class TDLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDLineEdit(QWidget* parent = nullptr);

signals:
    void mousechick();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
