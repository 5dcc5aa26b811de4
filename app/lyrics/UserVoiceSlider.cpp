/*
 * Shows a volume from 0 to 1 as the width of a bar and turns the pointer's x back into such a
 * volume. Volumes from outside come in through respVolumeChanged, which sends nothing back, so
 * owner and slider cannot call each other in a loop. The user's changes go out through
 * sendCurrentVolumn.
 */
#include "app/lyrics/UserVoiceSlider.h"

#include "app/core/BundlePaths.h"
#include "ui_UserVoiceSlider.h"

#include <QMouseEvent>

UserVoiceSlider::UserVoiceSlider(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserVoiceSlider)
{
    ui->setupUi(this);
    ui->voicebg_label->raise();
    ui->voice_label->raise();
    ui->voice_label->setGeometry(6, 7, BarWidth, 6);
    // As high as the background, so that the bar below y 7 shows and takes
    // presses.
    resize(87, 20);
    // The area that takes presses is kept apart from the bar, whose width shrinks with the volume;
    // otherwise a quiet bar could hardly be grabbed.
    m_area = QRect(6, 7, BarWidth, 6);
    m_volume = 1.0;
}

UserVoiceSlider::~UserVoiceSlider()
{
    delete ui;
}

void UserVoiceSlider::setCHPic(const QString &skinPath)
{
    const QString folder = BundlePaths::skinFolder(skinPath);
    ui->voice_label->setStyleSheet(QStringLiteral("border-image:url(\"%1/mini/voice_bar.png\");").arg(folder));
    ui->voicebg_label->setStyleSheet(QStringLiteral("border-image:url(\"%1/mini/bg07.png\");").arg(folder));
}

// A volume of 0.5 makes the bar 35 pixels wide. Zero empties the bar but leaves m_volume alone, so
// getVolume still gives the level to return to. The height comes from m_area because a release at
// zero sets it to 0.
void UserVoiceSlider::respVolumeChanged(qreal volume)
{
    ui->voice_label->resize(int(volume * BarWidth), m_area.height());
    if (volume > 0)
        m_volume = volume;
}

void UserVoiceSlider::respChStyle(QSize widgetSize, QSize, QSize barSize, QPoint, QPoint barPos, QString,
                                  QString barStyle, QString backgroundStyle)
{
    resize(widgetSize);
    ui->voice_label->resize(barSize);
    ui->voice_label->move(barPos);
    ui->voicebg_label->move(0, 7);
    ui->voice_label->setStyleSheet(barStyle);
    ui->voicebg_label->setStyleSheet(backgroundStyle);
    m_area = QRect(0, 7, BarWidth, 6);
}

void UserVoiceSlider::setVoiceStyle(QString, QString barStyle, QString backgroundStyle)
{
    ui->voice_label->setStyleSheet(barStyle);
    ui->voicebg_label->setStyleSheet(backgroundStyle);
}

// The bar starts at x 6, so x 41 gives 35 pixels and a level of 0.5. The last pixels snap to full:
// x 66 gives 60 of 70, about 0.86, and x 67 gives 1.0. An x of 5 or less is silence.
qreal UserVoiceSlider::levelAt(int x, bool release)
{
    if (x > 66) {
        ui->voice_label->resize(BarWidth, ui->voice_label->height());
        return 1.0;
    }
    if (x > 5) {
        ui->voice_label->resize(x - 6, ui->voice_label->height());
        return qreal(ui->voice_label->width()) / BarWidth;
    }
    ui->voice_label->resize(0, release ? 0 : ui->voice_label->height());
    return 0.0;
}

// A press moves the bar but sends no volume; the first move or the release does that.
void UserVoiceSlider::mousePressEvent(QMouseEvent *event)
{
    if (!m_area.contains(event->pos()))
        return;
    m_dragging = true;
    ui->voice_label->resize(event->pos().x() - 6, ui->voice_label->height());
}

void UserVoiceSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        emit sendCurrentVolumn(levelAt(event->pos().x(), false));
}

void UserVoiceSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_volume = levelAt(event->pos().x(), true);
    emit sendCurrentVolumn(m_volume);
}

void UserVoiceSlider::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->voice_label->clear();
        ui->voicebg_label->clear();
    }
    QWidget::changeEvent(event);
}
