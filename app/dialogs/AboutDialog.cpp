#include "app/dialogs/AboutDialog.h"

#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/WebLink.h"
#include "app/dialogs/WindowShape.h"
#include "ui_AboutDialog.h"

#include <QEvent>
#include <QMouseEvent>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_AboutDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    // A missing picture leaves the button bare; it still closes the box.
    const QString folder = BundlePaths::thirdPartyDir() + QStringLiteral("/About/");
    ui->pushButton->setStyleSheet(WindowShape::pictureButtonStyle(folder, QStringLiteral("home_11_nor.png"),
                                                                  QStringLiteral("home_11_over.png"),
                                                                  QStringLiteral("home_11_click.png")));
    connect(ui->pushButton, &QPushButton::clicked, this, &QDialog::accept);

    // The web site is the installation's service, as the menu bar's
    // web-site item opens it.
    const QString host = InstallationConfig::instance().serviceHost();
    ui->label_url->setText(QStringLiteral("<a href=\"%1\" style=\"color: rgb(101, 127, 147);\">%2</a>")
                               .arg(host.toHtmlEscaped(), host.toHtmlEscaped()));
    ui->label_url->setTextFormat(Qt::RichText);
    // The link goes to the browser only as a web address, like every other.
    ui->label_url->setOpenExternalLinks(false);
    connect(ui->label_url, &QLabel::linkActivated, this, [](const QString &link) { WebLink::open(link); });

    // The form's 12-point captions were measured at 72 dpi, a point a pixel;
    // at the desktop's 96 dpi they would overflow their fixed boxes.
    for (QLabel *label : {ui->label_3, ui->label_2}) {
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
    }

    // Presses on the picture reach the dialog, which drags itself.
    ui->label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

void AboutDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void AboutDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
