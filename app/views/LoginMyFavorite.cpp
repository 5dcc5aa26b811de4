/*
 * Shows a background, a prompt picture and a login button, all drawn through style sheets, and
 * passes a click on the button on as sendLogin. Construction and each resize run the same layout
 * for the given size. The form's texts are emptied after setup and after each translation, so that
 * only the pictures show.
 */
#include "app/views/LoginMyFavorite.h"

#include "ui_LoginMyFavorite.h"

#include <QDir>
#include <QResizeEvent>

LoginMyFavorite::LoginMyFavorite(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LoginMyFavorite)
{
    ui->setupUi(this);
    clearTexts();
    ui->bg_label->move(0, 0);
    ui->bg_label->resize(size());
    layoutChildren(size());
    connect(ui->login_btn, &QPushButton::clicked, this, &LoginMyFavorite::sendLogin);
}

LoginMyFavorite::~LoginMyFavorite()
{
    delete ui;
}

void LoginMyFavorite::clearTexts()
{
    ui->bg_label->setText(QString());
    ui->flagicon_label->setText(QString());
    ui->login_btn->setText(QString());
}

void LoginMyFavorite::setCHPic(QString folder)
{
    // The last slash is added after cleanPath, which would strip it. The folder /opt/app gives
    // /opt/Resources/3rd/Playlist/login/.
    const QString f = QDir::cleanPath(folder + QStringLiteral("/../Resources/3rd")) + QStringLiteral("/Playlist/login/");
    ui->bg_label->setStyleSheet(QStringLiteral("border-image:url(%1login_bg.png);").arg(f));
    ui->login_btn->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1login_nor.png);}"
                                                "QPushButton:hover{border-image:url(%1login_over.png);}"
                                                "QPushButton:pressed{border-image:url(%1login_click.png);}")
                                     .arg(f));
    ui->flagicon_label->setStyleSheet(QStringLiteral("border-image:url(%1login_prompt.png);").arg(f));
}

void LoginMyFavorite::layoutChildren(QSize size)
{
    const double w = size.width();
    const double h = size.height();
    const QSize button = ui->login_btn->size();
    const QSize prompt = ui->flagicon_label->size();
    // In a height of 300 a button 30 high gets y 145, ten below the middle, and a prompt 60 high
    // gets y 65, leaving 20 between them.
    const double buttonY = (h - button.height()) / 2 + 10;
    ui->login_btn->move(int((w - button.width()) / 2), int(buttonY));
    ui->flagicon_label->move(int((w - prompt.width()) / 2), int(buttonY - prompt.height() - 20));
}

void LoginMyFavorite::resizeEvent(QResizeEvent *event)
{
    ui->bg_label->resize(event->size());
    layoutChildren(event->size());
    QWidget::resizeEvent(event);
}

void LoginMyFavorite::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi writes the form's texts back, so they are emptied after it, not before.
        clearTexts();
    }
}
