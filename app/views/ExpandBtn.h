#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

namespace Ui {
class ExpandBtn;
}

// The thin bar between the list-name column and the favourites table. The
// user drags it sideways; it only reports how far the pointer has moved
// from where it was pressed, and the panel moves it and its neighbours.
class ExpandBtn : public QWidget
{
    Q_OBJECT

public:
    explicit ExpandBtn(QWidget *parent = nullptr);
    ~ExpandBtn() override;

    void setCHPic(QString folder);

signals:
    void sendDrag(float dx);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::ExpandBtn *ui;
    QPoint m_pressPos;
    QString m_picPath;
};
