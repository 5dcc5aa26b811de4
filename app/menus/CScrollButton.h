#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

// The arrow button at the top or bottom of a panel taller than the desktop.
// It reports holding and letting go; the panel scrolls while it is held.
class CScrollButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CScrollButton(QWidget *parent = nullptr);
    ~CScrollButton() override;

    void setBGPic(QString arrow, QString background);

    // 0 normal, 1 pressed (or focused when not pressed), -1 at its limit.
    void setArrowState(int state, bool pressed);

signals:
    void sendStartScroll();
    void sendStopScroll();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void centreArrow();

    QLabel *m_arrow;
    QString m_arrowPicture;
    QString m_backgroundPicture;
};
