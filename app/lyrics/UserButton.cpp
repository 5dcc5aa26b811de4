/*
 * Stacks a hover picture over a picture button and shows or hides it as the pointer enters or
 * leaves. Because the mouse passes through the upper picture, a press reaches the button, whose
 * click goes out as sendClicked.
 */
#include "app/lyrics/UserButton.h"

#include "app/core/BundlePaths.h"
#include "ui_UserButton.h"

namespace {

// The quotes let the path hold spaces or brackets.
QString borderImage(const QString &file)
{
    return QStringLiteral("border-image:url(\"%1\");").arg(file);
}

} // namespace

UserButton::UserButton(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::UserButton)
{
    ui->setupUi(this);
    resize(23, 20);
    const QString folder = BundlePaths::thirdPartyDir() + QStringLiteral("/DeskTopLyrics/");
    ui->pushButton->setStyleSheet(borderImage(folder + QStringLiteral("he.png")));
    ui->bg_label->setStyleSheet(borderImage(folder + QStringLiteral("hi.png")));
    // The hover picture lies over the button; clicks go through it.
    ui->bg_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->bg_label->hide();
}

UserButton::~UserButton()
{
    delete ui;
}

// Replaces the normal picture; the hover picture keeps the one from the constructor.
void UserButton::setIcon(const QString &path)
{
    ui->pushButton->setStyleSheet(borderImage(path));
}

// Linked by its name in setupUi, so it must match the button's name.
void UserButton::on_pushButton_clicked()
{
    emit sendClicked();
}

void UserButton::enterEvent(QEvent *event)
{
    ui->bg_label->show();
    QWidget::enterEvent(event);
}

void UserButton::leaveEvent(QEvent *event)
{
    ui->bg_label->hide();
    QWidget::leaveEvent(event);
}

void UserButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi may put the form's text back, which would be drawn over the picture.
        ui->pushButton->setText(QString());
    }
    QWidget::changeEvent(event);
}
