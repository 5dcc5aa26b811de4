#include "app/downloads/DownLoadPathSelect.h"

#include "app/core/BundlePaths.h"
#include "app/core/SettingsStore.h"
#include "app/dialogs/PromptProvider.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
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

QPushButton *pictureButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &normal,
                           const QString &over, const QString &click)
{
    QPushButton *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(buttonStyle(normal, over, click));
    return button;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QPoint &at)
{
    QLabel *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: rgb(17, 17, 17);"));
    l->adjustSize();
    l->move(at);
    return l;
}

} // namespace

DownLoadPathSelect::DownLoadPathSelect(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(kSize);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(kSize)), kCornerRadius, kCornerRadius);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    frm = new QFrame(this);
    frm->setObjectName(QStringLiteral("frm"));
    frm->setGeometry(QRect(QPoint(0, 0), kSize));
    frm->setStyleSheet(QStringLiteral("QFrame#frm{") + pictureUrl(QStringLiteral("t_bg.png")) + QStringLiteral("}"));

    pBclose = pictureButton(frm, QStringLiteral("pBclose"), QRect(15, 0, 33, 28), QStringLiteral("home_11_nor.png"),
                            QStringLiteral("home_11_over.png"), QStringLiteral("home_11_click.png"));
    lbtitle = new QLabel(QStringLiteral("选择下载路径"), frm);
    lbtitle->setObjectName(QStringLiteral("lbtitle"));
    lbtitle->setStyleSheet(QStringLiteral("color: white;"));
    lbtitle->setAlignment(Qt::AlignCenter);
    lbtitle->setGeometry(100, 5, 138, 20);
    lbpath = label(frm, QStringLiteral("lbpath"), QStringLiteral("保存到"), QPoint(18, 56));
    cBpath = new QComboBox(frm);
    cBpath->setObjectName(QStringLiteral("cBpath"));
    cBpath->setEditable(true);
    cBpath->setGeometry(60, 54, 195, 22);
    pBpath = pictureButton(frm, QStringLiteral("pBpath"), QRect(254, 52, 57, 27), QStringLiteral("b01.png"),
                           QStringLiteral("b02.png"), QStringLiteral("b03.png"));
    pBpath->setText(QStringLiteral("选择"));
    lbfilename = label(frm, QStringLiteral("lbfilename"), QStringLiteral("文件名"), QPoint(18, 93));
    lEfileName = new QLineEdit(frm);
    lEfileName->setObjectName(QStringLiteral("lEfileName"));
    lEfileName->setGeometry(63, 89, 247, 21);
    check = new QCheckBox(QStringLiteral("设置为默认保存路径"), frm);
    check->setObjectName(QStringLiteral("check"));
    check->setStyleSheet(QStringLiteral("color: rgb(57, 57, 57);"));
    check->adjustSize();
    check->move(18, 120);
    // The generated pictures carry no caption; the buttons say what they do.
    pBdecide = pictureButton(frm, QStringLiteral("pBdecide"), QRect(70, 141, 90, 30), QStringLiteral("t01_nor.png"),
                             QStringLiteral("t01_over.png"), QStringLiteral("t01_click.png"));
    pBdecide->setText(QStringLiteral("确定"));
    pBcancel = pictureButton(frm, QStringLiteral("pBcancel"), QRect(173, 141, 90, 30), QStringLiteral("t02_nor.png"),
                             QStringLiteral("t02_over.png"), QStringLiteral("t02_click.png"));
    pBcancel->setText(QStringLiteral("取消"));

    connect(pBcancel, &QPushButton::clicked, this, &DownLoadPathSelect::revCancel);
    connect(pBclose, &QPushButton::clicked, this, &DownLoadPathSelect::revCancel);
    connect(pBdecide, &QPushButton::clicked, this, &DownLoadPathSelect::revDecide);
    connect(pBpath, &QPushButton::clicked, this, &DownLoadPathSelect::revPathSelect);
}

QString DownLoadPathSelect::withoutTrailingSlashes(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString DownLoadPathSelect::withoutMp3(QString name)
{
    if (name.right(4).toLower() == QLatin1String(".mp3"))
        name.chop(4);
    return name;
}

void DownLoadPathSelect::setInfo(const QString &folder)
{
    m_answered = false;
    cBpath->setEditText(withoutTrailingSlashes(folder));
    lbfilename->hide();
    lEfileName->hide();
    show();
}

void DownLoadPathSelect::setInfo(const QString &folder, const QString &name)
{
    m_answered = false;
    cBpath->setEditText(withoutTrailingSlashes(folder));
    lbfilename->show();
    lEfileName->show();
    lEfileName->setText(name);
}

void DownLoadPathSelect::answer(const QString &folder, const QString &name)
{
    if (m_answered)
        return;
    m_answered = true;
    emit answered(folder, name);
}

void DownLoadPathSelect::revPathSelect()
{
    cBpath->setEditText(PromptProvider::current()->chooseFolder(this));
}

void DownLoadPathSelect::revDecide()
{
    const QString folder = withoutTrailingSlashes(cBpath->currentText());
    if (check->isChecked()) {
        QSettings settings = SettingsStore::open();
        if (!folder.isEmpty())
            settings.setValue(QStringLiteral("Download/SaveDir"), folder);
        settings.setValue(QStringLiteral("Download/Default"), true);
    }
    answer(folder, lEfileName->isVisibleTo(this) ? withoutMp3(lEfileName->text()) : QString());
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
    event->ignore();
}

void DownLoadPathSelect::mousePressEvent(QMouseEvent *event)
{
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
