/*
 * Asks for a download folder, and on request a file name, and reports the choice through answered.
 * A setInfo call prepares the question and clears m_answered; from then on answer lets a single
 * reply through. The decide button replies with cleaned values and may store the folder for later,
 * while cancelling and closing reply with two empty strings. Closing only hides the dialog, so
 * another setInfo can use it again.
 */
#include "app/downloads/DownLoadPathSelect.h"

#include "app/core/BundlePaths.h"
#include "app/core/SettingsStore.h"
#include "app/dialogs/PromptProvider.h"
#include "ui_DownLoadPathSelect.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QSettings>

namespace {

const QSize kSize(338, 193);
const int kCornerRadius = 17;
const int kDragStrip = 40;
// The smallest y a drag can give the dialog.
const int kHighestTop = 19;

QString pictureUrl(const QString &name)
{
    return QStringLiteral("border-image: url(") + BundlePaths::path(QStringLiteral("Resources/3rd/download/") + name)
        + QStringLiteral(");");
}

QString buttonStyle(const QString &normal, const QString &over, const QString &click)
{
    return QStringLiteral("QPushButton {") + pictureUrl(normal) + QStringLiteral("}")
        + QStringLiteral("QPushButton:hover {") + pictureUrl(over) + QStringLiteral("}")
        + QStringLiteral("QPushButton:pressed {") + pictureUrl(click) + QStringLiteral("}");
}

} // namespace

DownLoadPathSelect::DownLoadPathSelect(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_DownLoadPathSelect)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(kSize);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(kSize)), kCornerRadius, kCornerRadius);
    // The mask cuts the corners off the frameless window; QRegion takes an integer polygon, so the
    // curves are flattened to points first.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    // The pictures lie in the bundle, so their styles are set here.
    ui->frm->setStyleSheet(QStringLiteral("QFrame#frm{") + pictureUrl(QStringLiteral("t_bg.png")) + QStringLiteral("}"));
    ui->pBclose->setStyleSheet(buttonStyle(QStringLiteral("home_11_nor.png"), QStringLiteral("home_11_over.png"),
                                           QStringLiteral("home_11_click.png")));
    ui->pBpath->setStyleSheet(buttonStyle(QStringLiteral("b01.png"), QStringLiteral("b02.png"), QStringLiteral("b03.png")));
    // The generated pictures carry no caption; the buttons say what they do.
    ui->pBdecide->setStyleSheet(buttonStyle(QStringLiteral("t01_nor.png"), QStringLiteral("t01_over.png"),
                                            QStringLiteral("t01_click.png")));
    ui->pBcancel->setStyleSheet(buttonStyle(QStringLiteral("t02_nor.png"), QStringLiteral("t02_over.png"),
                                            QStringLiteral("t02_click.png")));

    connect(ui->pBcancel, &QPushButton::clicked, this, &DownLoadPathSelect::revCancel);
    connect(ui->pBclose, &QPushButton::clicked, this, &DownLoadPathSelect::revCancel);
    connect(ui->pBdecide, &QPushButton::clicked, this, &DownLoadPathSelect::revDecide);
    connect(ui->pBpath, &QPushButton::clicked, this, &DownLoadPathSelect::revPathSelect);
}

DownLoadPathSelect::~DownLoadPathSelect()
{
    delete ui;
}

QComboBox *DownLoadPathSelect::folderBox() const { return ui->cBpath; }
QLineEdit *DownLoadPathSelect::nameEdit() const { return ui->lEfileName; }
QCheckBox *DownLoadPathSelect::defaultBox() const { return ui->check; }
QPushButton *DownLoadPathSelect::acceptButton() const { return ui->pBdecide; }
QPushButton *DownLoadPathSelect::cancelButton() const { return ui->pBcancel; }
QPushButton *DownLoadPathSelect::closeButton() const { return ui->pBclose; }
QPushButton *DownLoadPathSelect::chooseButton() const { return ui->pBpath; }

QString DownLoadPathSelect::withoutTrailingSlashes(QString folder)
{
    // Drops each slash at the end: "D:/Music//" becomes "D:/Music".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString DownLoadPathSelect::withoutMp3(QString name)
{
    // Ignores case and cuts one extension only: "Song.MP3" becomes "Song", "a.mp3.mp3" becomes
    // "a.mp3".
    if (name.right(4).toLower() == QLatin1String(".mp3"))
        name.chop(4);
    return name;
}

void DownLoadPathSelect::setInfo(const QString &folder)
{
    m_answered = false;
    ui->cBpath->setEditText(withoutTrailingSlashes(folder));
    // Hiding the name field also makes revDecide reply with an empty name.
    ui->lbfilename->hide();
    ui->lEfileName->hide();
    show();
}

// Asks for the name too. Unlike the overload with the folder alone, this one does not call show().
void DownLoadPathSelect::setInfo(const QString &folder, const QString &name)
{
    m_answered = false;
    ui->cBpath->setEditText(withoutTrailingSlashes(folder));
    ui->lbfilename->show();
    ui->lEfileName->show();
    ui->lEfileName->setText(name);
}

void DownLoadPathSelect::answer(const QString &folder, const QString &name)
{
    if (m_answered)
        return;
    // Set before the signal goes out, so a slot that closes the dialog causes no second reply.
    m_answered = true;
    emit answered(folder, name);
}

void DownLoadPathSelect::revPathSelect()
{
    ui->cBpath->setEditText(PromptProvider::current()->chooseFolder(this));
}

void DownLoadPathSelect::revDecide()
{
    const QString folder = withoutTrailingSlashes(ui->cBpath->currentText());
    // The settings change only when the box is ticked, and an empty folder leaves the stored
    // SaveDir as it was.
    if (ui->check->isChecked()) {
        QSettings settings = SettingsStore::open();
        if (!folder.isEmpty())
            settings.setValue(QStringLiteral("Download/SaveDir"), folder);
        settings.setValue(QStringLiteral("Download/Default"), true);
    }
    // isVisibleTo tells whether setInfo hid the field, even while the dialog itself is off the
    // screen.
    answer(folder, ui->lEfileName->isVisibleTo(this) ? withoutMp3(ui->lEfileName->text()) : QString());
    // Must follow answer: close() leads to closeEvent, which would otherwise reply first with
    // empty strings, as a cancel.
    close();
}

void DownLoadPathSelect::revCancel()
{
    answer(QString(), QString());
    close();
}

// A close that bypasses the buttons (the window manager, a shortcut) is a cancel.
void DownLoadPathSelect::closeEvent(QCloseEvent *event)
{
    answer(QString(), QString());
    hide();
    // Refusing the event keeps Qt from treating the widget as closed, which would delete it if
    // delete-on-close were set.
    event->ignore();
}

void DownLoadPathSelect::mousePressEvent(QMouseEvent *event)
{
    // Presses with y from 0 to 39 start a drag; those further down do not.
    if (event->pos().y() < kDragStrip) {
        m_dragging = true;
        m_dragPoint = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void DownLoadPathSelect::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        QPoint to = event->globalPos() - m_dragPoint;
        // Gripped at y 10 with the pointer at y 20, the dialog would go to 10 and is held at 19.
        to.setY(qMax(to.y(), kHighestTop));
        move(to);
    }
    raise();
    QWidget::mouseMoveEvent(event);
}

void DownLoadPathSelect::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    raise();
    QWidget::mouseReleaseEvent(event);
}
