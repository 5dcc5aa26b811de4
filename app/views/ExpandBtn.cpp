/*
 * Draws a two-pixel vertical bar as a stretched picture on one label and turns a drag with a held
 * button into horizontal distances. A press stores the pointer position in the bar's own
 * coordinates, and each move sends the difference from it through sendDrag; the bar leaves its own
 * position to the receiver.
 */
#include "app/views/ExpandBtn.h"

#include "ui_ExpandBtn.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>

ExpandBtn::ExpandBtn(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ExpandBtn)
{
    ui->setupUi(this);
    resize(2, 180);
    ui->rect_label->setGeometry(0, 0, 2, 180);
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::NoFocus);
}

ExpandBtn::~ExpandBtn()
{
    delete ui;
}

void ExpandBtn::setCHPic(QString folder)
{
    // Kept because resizeEvent builds its own picture path from the same folder.
    m_picPath = folder;
    ui->rect_label->setStyleSheet(QStringLiteral("border-image:url(") + folder
                                  + QStringLiteral("/Playlist/playlistframe/seperate_line.png);"));
    setStyleSheet(QStringLiteral("border:none;"));
}

void ExpandBtn::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void ExpandBtn::mouseMoveEvent(QMouseEvent *event)
{
    // Without mouse tracking moves arrive only while a button is held. The
    // panel moves the bar under the pointer after each report, so each
    // report is the movement since the one before.
    setCursor(Qt::SizeHorCursor);
    // Pressed at x 1 with the pointer now at x 6, this sends 5. Once the bar has been shifted by 5
    // the pointer is at x 1 again, so m_pressPos must not be updated here.
    emit sendDrag(float(event->pos().x() - m_pressPos.x()));
    QWidget::mouseMoveEvent(event);
}

void ExpandBtn::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(event);
}

void ExpandBtn::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    setCursor(Qt::SizeHorCursor);
}

void ExpandBtn::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void ExpandBtn::resizeEvent(QResizeEvent *event)
{
    ui->rect_label->resize(2, event->size().height());
    ui->rect_label->setStyleSheet(QStringLiteral("border-image:url(") + m_picPath + QStringLiteral("/main/line.png);"));
}

void ExpandBtn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
