#pragma once

// A colour swatch on a small picture: a press opens the colour dialog, and
// a confirmed colour is taken and announced.

#include <QColor>
#include <QPixmap>
#include <QWidget>

class ColorSelectBt : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSelectBt(QWidget *parent = nullptr);

    // Shows the colour without announcing it.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void showColorDialog();

signals:
    void colorChange();

public slots:
    void changeColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    QPixmap m_picture;
};
