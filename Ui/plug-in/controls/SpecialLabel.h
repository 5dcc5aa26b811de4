#pragma once

// A label that reports every mouse press, whatever the button.

#include <QLabel>

class SpecialLabel : public QLabel
{
    Q_OBJECT
public:
    explicit SpecialLabel(QWidget *parent = nullptr);

signals:
    void change();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
