/*
 * Keeps a background, a logo and a button placed for the widget's current size, drawing all three
 * with style-sheet pictures and blanking their captions after each translation so that no text
 * lies over the pictures.
 */
#include "app/views/NoSongPromptUI.h"

#include "ui_NoSongPromptUI.h"

#include <QResizeEvent>

namespace {

const int kLogoWidth = 142;
const int kLogoHeight = 153;

} // namespace

NoSongPromptUI::NoSongPromptUI(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NoSongPromptUI)
{
    ui->setupUi(this);
    clearTexts();
    ui->addsong_Btn->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    connect(ui->addsong_Btn, &QPushButton::clicked, this, &NoSongPromptUI::sendAddSong);
}

NoSongPromptUI::~NoSongPromptUI()
{
    delete ui;
}

void NoSongPromptUI::clearTexts()
{
    ui->bg_label->setText(QString());
    ui->flagicon_label->setText(QString());
    ui->addsong_Btn->setText(QString());
}

void NoSongPromptUI::setBGPic(QString folder)
{
    const QString f = folder + QStringLiteral("/Playlist/playlistframe/");
    ui->bg_label->setStyleSheet(QStringLiteral("border-image:url(%1noSong_bg.png);").arg(f));
    ui->flagicon_label->setStyleSheet(QStringLiteral("border-image:url(%1quzo_logo.png);").arg(f));
    const QString gap(8, QLatin1Char(' '));
    // The gap is eight spaces, plain white space to the style-sheet parser; %1 is the picture
    // folder.
    ui->addsong_Btn->setStyleSheet(QStringLiteral("QPushButton{%2border-image:url(%1addsong_nor.png);%2}%2"
                                                  "QPushButton:hover{%2border-image:url(%1addsong_over.png);%2}%2"
                                                  "QPushButton:pressed{%2border-image:url(%1addsong_click.png);%2}")
                                       .arg(f, gap));
}

void NoSongPromptUI::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    ui->bg_label->resize(event->size());
    ui->flagicon_label->resize(kLogoWidth, kLogoHeight);
    // At 300 by 200 the logo lands at x (300 - 142) / 2 = 79; its y would be 23 - 25 = -2, so qMax
    // holds it at 0 and the button goes to y 155.
    const int logoX = qMax(0, (w - kLogoWidth) / 2);
    const int logoY = qMax(0, (h - kLogoHeight) / 2 - 25);
    ui->flagicon_label->move(logoX, logoY);
    ui->addsong_Btn->move((w - ui->addsong_Btn->width()) / 2, logoY + kLogoHeight + 2);
    QWidget::resizeEvent(event);
}

void NoSongPromptUI::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi writes the form's captions back, so they are cleared again straight after
        // it.
        ui->retranslateUi(this);
        clearTexts();
    }
}
