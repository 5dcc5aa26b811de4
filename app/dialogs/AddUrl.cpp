#include "app/dialogs/AddUrl.h"

#include "app/dialogs/PromptProvider.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kScheme = QStringLiteral("http://");

QString buttonStyle(const QString &folder, const QString &name)
{
    const QString base = folder + QStringLiteral("/Playlist/menu/") + name;
    return QStringLiteral("QPushButton{border-image:url(%1_nor.png);}"
                          "QPushButton:hover{border-image:url(%1_over.png);}"
                          "QPushButton:pressed{border-image:url(%1_click.png);}")
        .arg(base);
}

} // namespace

AddUrl::AddUrl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddUrl"));
    resize(340, 195);
    m_background = addLabel(QStringLiteral("bg_label"), QString(), 12, rect());
    addLabel(QStringLiteral("label"), QStringLiteral("输入网络歌曲的相关信息"), 13, QRect(40, 12, 260, 24));
    addLabel(QStringLiteral("networkurl_label"), QStringLiteral("网址:"), 12, QRect(24, 48, 50, 24));
    m_url = addField(QStringLiteral("url_lineEdit"), QRect(74, 48, 242, 24));
    addLabel(QStringLiteral("song_label"), QStringLiteral("歌曲: "), 12, QRect(24, 80, 50, 24));
    m_song = addField(QStringLiteral("song_lineEdit"), QRect(74, 80, 242, 24));
    addLabel(QStringLiteral("singer_label"), QStringLiteral("歌手: "), 12, QRect(24, 112, 50, 24));
    m_singer = addField(QStringLiteral("singer_lineEdit"), QRect(74, 112, 242, 24));
    m_ok = addButton(QStringLiteral("ok_btn"), QRect(68, 148, 96, 36));
    m_cancel = addButton(QStringLiteral("cancel_btn"), QRect(176, 148, 96, 36));
    m_close = addButton(QStringLiteral("close_btn"), QRect(10, 10, 16, 16));
    addLabel(QStringLiteral("addurl_label"), QString(), 13, QRect(40, 36, 260, 10));

    m_ok->setEnabled(false);
    connect(m_url, &QLineEdit::textChanged, this, &AddUrl::on_url_lineEdit_textChanged);
    connect(m_ok, &QPushButton::released, this, &AddUrl::respSelected);
    connect(m_cancel, &QPushButton::released, this, &AddUrl::respSelected);
    connect(m_close, &QPushButton::released, this, &AddUrl::sendClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("添加网络URL"));
    setFocusPolicy(Qt::NoFocus);
}

QLabel *AddUrl::addLabel(const QString &name, const QString &text, int points, const QRect &geometry)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    label->setGeometry(geometry);
    return label;
}

QLineEdit *AddUrl::addField(const QString &name, const QRect &geometry)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(name);
    field->setGeometry(geometry);
    return field;
}

QPushButton *AddUrl::addButton(const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void AddUrl::setCHPic(QString folder)
{
    // A border image: the picture fills the label as the background would,
    // and a folder without it (the bars' first, unresolved one) stays quiet.
    m_background->setStyleSheet(
        QStringLiteral("border-image:url(%1/Playlist/menu/url_bg.png);").arg(folder));
    m_ok->setStyleSheet(buttonStyle(folder, QStringLiteral("ok_url")));
    m_cancel->setStyleSheet(buttonStyle(folder, QStringLiteral("cancel_url")));
    m_close->setStyleSheet(buttonStyle(folder, QStringLiteral("close_url")));
    for (QLineEdit *field : {m_url, m_song, m_singer})
        field->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgb(195,210,212);border-radius:5px;"
                                            "padding:0px 8px;}"));
}

bool AddUrl::isValidUrl(const QString &text)
{
    return text.startsWith(kScheme) && text.trimmed().size() > kScheme.size();
}

void AddUrl::on_url_lineEdit_textChanged(QString text)
{
    m_ok->setEnabled(!text.isEmpty());
}

void AddUrl::clearFields()
{
    m_url->clear();
    m_song->clear();
    m_singer->clear();
}

void AddUrl::respSelected()
{
    if (sender() == m_ok) {
        if (!isValidUrl(m_url->text())) {
            PromptProvider::current()->warning(this, QStringLiteral("URL错误警告"),
                                               QStringLiteral("请输入正确的网络 URL!"));
            return;
        }
        emit sendAddUrl(m_url->text(), m_song->text(), m_singer->text());
    }
    clearFields();
    emit sendClose();
}
