/*
 * Lets the user enter a network song's address, title and singer, and passes them on through
 * sendAddUrl. OK and cancel both end in respSelected(), which checks the address for OK only, then
 * empties the fields and emits sendClose. The window does not hide itself here: the receiver of
 * sendClose has to act. Pictures come from setCHPic(), which the owner calls with the skin folder.
 */
#include "app/dialogs/AddUrl.h"

#include "app/dialogs/PromptProvider.h"
#include "app/dialogs/WindowShape.h"
#include "ui_AddUrl.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

AddUrl::AddUrl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_AddUrl)
{
    ui->setupUi(this);
    ui->bg_label->lower();
    // The form's 12 and 13 points are Mac points, where a point is a pixel.
    for (QLabel *label : {ui->label, ui->addurl_label, ui->networkurl_label, ui->song_label, ui->singer_label}) {
        QFont font = label->font();
        // Takes the point number as pixels: 12 points become 12 pixels, where 96 dpi would make
        // them 16.
        font.setPixelSize(font.pointSize());
        label->setFont(font);
    }
    ui->ok_btn->setEnabled(false);
    for (QPushButton *button : {ui->ok_btn, ui->cancel_btn}) {
        button->resize(96, 36);
        // The caption is removed so that no text is drawn over the pictures from setCHPic().
        button->setText(QString());
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(ui->ok_btn, &QPushButton::released, this, &AddUrl::respSelected);
    connect(ui->cancel_btn, &QPushButton::released, this, &AddUrl::respSelected);
    // Closing this way skips respSelected(), so typed text is still there at the next show.
    connect(ui->close_btn, &QPushButton::released, this, &AddUrl::sendClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("添加网络URL"));
    setFocusPolicy(Qt::NoFocus);
}

AddUrl::~AddUrl()
{
    delete ui;
}

void AddUrl::setCHPic(QString skinFolder)
{
    const QString menu = skinFolder + QStringLiteral("/Playlist/menu/");
    // A border image fills the label as the background would, and the tool
    // bars' first, unresolved folder draws nothing without a warning.
    ui->bg_label->setStyleSheet(QStringLiteral("border-image:url(%1url_bg.png);").arg(menu));
    using WindowShape::pictureButtonStyle;
    ui->ok_btn->setStyleSheet(pictureButtonStyle(menu, QStringLiteral("ok_url_nor.png"), QStringLiteral("ok_url_over.png"),
                                                 QStringLiteral("ok_url_click.png")));
    ui->cancel_btn->setStyleSheet(pictureButtonStyle(menu, QStringLiteral("cancel_url_nor.png"),
                                                     QStringLiteral("cancel_url_over.png"),
                                                     QStringLiteral("cancel_url_click.png")));
    ui->close_btn->setStyleSheet(pictureButtonStyle(menu, QStringLiteral("close_url_nor.png"),
                                                    QStringLiteral("close_url_over.png"),
                                                    QStringLiteral("close_url_click.png")));
    for (QLineEdit *field : {ui->url_lineEdit, ui->song_lineEdit, ui->singer_lineEdit})
        field->setStyleSheet(QStringLiteral("border:1px solid rgb(195, 210, 212);border-radius:5px;padding:0 8px;"));
}

// setupUi() connects this slot by its name, so renaming the slot or the field silently breaks the
// link. Any text enables OK; the address itself is checked on release.
void AddUrl::on_url_lineEdit_textChanged(const QString &text)
{
    ui->ok_btn->setEnabled(!text.isEmpty());
}

bool AddUrl::isValidUrl(const QString &text)
{
    static const QString scheme = QStringLiteral("http://");
    return text.startsWith(scheme) && text.trimmed().size() > scheme.size();
}

void AddUrl::respSelected()
{
    // Relies on sender(), so this works only when called through a button's signal.
    if (sender() == ui->ok_btn) {
        if (!isValidUrl(ui->url_lineEdit->text())) {
            PromptProvider::current()->warning(this, QStringLiteral("URL错误警告"),
                                               QStringLiteral("请输入正确的网络 URL!"));
            // Returns before the clearing, so the window stays open with the text ready to
            // correct.
            return;
        }
        emit sendAddUrl(ui->url_lineEdit->text(), ui->song_lineEdit->text(), ui->singer_lineEdit->text());
    }
    ui->url_lineEdit->clear();
    ui->song_lineEdit->clear();
    ui->singer_lineEdit->clear();
    emit sendClose();
}

void AddUrl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shaped on every show from the current size, leaving out the last two pixels at the right and
    // bottom.
    WindowShape::setRounded(this, QRect(0, 0, width() - 2, height() - 2), 17);
}

void AddUrl::mousePressEvent(QMouseEvent *event)
{
    // m_drag carries the drag from press through move to release, so the three handlers must stay
    // together.
    m_drag.press(this, event);
}

void AddUrl::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void AddUrl::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release(this);
}

void AddUrl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
