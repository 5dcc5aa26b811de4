#pragma once

// The pop-up volume bar of the in-window desktop-lyrics toolbar: a bar of
// 70 pixels over a background picture. Pressing in the bar's area and
// dragging sets the level by the pointer; the last audible level is kept
// for unmuting.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace Ui {
class UserVoiceSlider;
}

class UserVoiceSlider : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarWidth = 70;

    explicit UserVoiceSlider(QWidget *parent = nullptr);
    ~UserVoiceSlider() override;

    qreal getVolume() const { return m_volume; }
    // The bar and background pictures of a skin folder (its mini/ pictures).
    void setCHPic(const QString &skinPath);

signals:
    void sendCurrentVolumn(qreal volume);
    void sendSilenceClick(bool silent = false);

public slots:
    void respVolumeChanged(qreal volume);
    void respChStyle(QSize widgetSize = QSize(82, 20), QSize unused = QSize(15, 15), QSize barSize = QSize(55, 6),
                     QPoint unusedPoint = QPoint(3, 3), QPoint barPos = QPoint(20, 7), QString unusedStyle = QString(),
                     QString barStyle = QString(), QString backgroundStyle = QString());
    void setVoiceStyle(QString unused = QString(), QString barStyle = QString(), QString backgroundStyle = QString());

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Sets the bar by the pointer's x and returns the level it stands for.
    qreal levelAt(int x, bool release);

    Ui::UserVoiceSlider *ui;
    QRect m_area;
    bool m_dragging = false;
    qreal m_volume = 1.0;
};
