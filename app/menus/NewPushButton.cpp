/*
 * Draws a button as a style-sheet border image on one label that fills the widget. Setting a
 * picture name installs the normal, hover and pressed rules together; the mouse handlers then
 * replace them with a single picture for the current state. A left release emits the click.
 */
#include "app/menus/NewPushButton.h"

#include "ui_NewPushButton.h"

#include <QEvent>
#include <QMouseEvent>

NewPushButton::NewPushButton(QString picName, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NewPushButton)
{
    ui->setupUi(this);
    resize(70, 20);
    // Sized by hand because a hidden widget gets its resize event only once it is shown.
    ui->bg_label->setGeometry(0, 0, width(), height());
    ui->bg_label->clear();
    respChangePic(picName);
}

NewPushButton::NewPushButton(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::NewPushButton)
{
    ui->setupUi(this);
    resize(85, 25);
    ui->bg_label->setGeometry(0, 0, width(), height());
    ui->bg_label->clear();
}

NewPushButton::~NewPushButton()
{
    delete ui;
}

QString NewPushButton::pictureBase() const
{
    // "skin/play_nor" gives "skin/play"; a name without an underscore is used whole.
    const int underscore = m_picName.lastIndexOf(QLatin1Char('_'));
    return underscore < 0 ? m_picName : m_picName.left(underscore);
}

void NewPushButton::respChangePic(QString picName)
{
    m_picName = picName;
    const QString base = pictureBase();
    // The plain QLabel rule may stand last, since a selector with a state is more specific and
    // still wins.
    ui->bg_label->setStyleSheet(QStringLiteral("QLabel:hover{border-image:url(%1_over.png);}"
                                               "QLabel:pressed{border-image:url(%1_click.png);}"
                                               "QLabel{border-image:url(%1_nor.png);}").arg(base));
}

void NewPushButton::showOnly(const char *state)
{
    ui->bg_label->setStyleSheet(QStringLiteral("QLabel{border-image:url(%1_%2.png);}").arg(pictureBase(), QLatin1String(state)));
}

void NewPushButton::mousePressEvent(QMouseEvent *)
{
    // The base handler is not called, as it would ignore the press and let it pass to the parent.
    showOnly("click");
}

void NewPushButton::mouseMoveEvent(QMouseEvent *)
{
    // Without mouse tracking moves arrive only while a button is held.
    showOnly("over");
}

void NewPushButton::mouseReleaseEvent(QMouseEvent *event)
{
    showOnly("nor");
    // A press on the button makes a click wherever it is let go.
    if (event->button() == Qt::LeftButton)
        emit sendClicked();
    QWidget::mouseReleaseEvent(event);
}

void NewPushButton::resizeEvent(QResizeEvent *)
{
    ui->bg_label->resize(size());
}

void NewPushButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Retranslating can put the form's label text back over the picture.
        ui->bg_label->clear();
    }
}
