#include "app/dialogs/TipInfo.h"

#include "app/core/BundlePaths.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int kSide = 200;
const int kTextWidth = 150;

} // namespace

TipInfo::TipInfo(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TipInfo"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kSide, kSide);
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frm"));
    frame->setGeometry(0, 0, kSide, kSide);
    frame->setStyleSheet(QStringLiteral("#frm{border-image: url(%1/Player/cirbg.png);}")
                             .arg(BundlePaths::thirdPartyDir()));
    auto *layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 55, 0, 55);
    m_song = addLabel(QStringLiteral("lbsong"), Qt::AlignHCenter | Qt::AlignBottom);
    m_singer = addLabel(QStringLiteral("lbsonger"), Qt::AlignCenter);
    m_album = addLabel(QStringLiteral("lbspecial"), Qt::AlignCenter);
    m_addTime = addLabel(QStringLiteral("lbadd"), Qt::AlignCenter);
    m_source = addLabel(QStringLiteral("lblib"), Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel *label : {m_song, m_singer, m_album, m_addTime, m_source})
        layout->addWidget(label);
    hide();
}

QLabel *TipInfo::addLabel(const QString &name, Qt::Alignment alignment)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setFixedHeight(18);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("border-image:none; color: rgb(44, 44, 44);"));
    return label;
}

void TipInfo::respSongInfo(QList<QString> &items)
{
    while (items.size() < 5)
        items.append(QString());
    bool empty = true;
    for (const QString &item : qAsConst(items))
        empty = empty && item.isEmpty();
    if (empty) {
        hide();
        return;
    }
    const auto fit = [](QLabel *label, const QString &text) {
        label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, kTextWidth));
    };
    fit(m_song, QStringLiteral("歌曲:") + items.at(0));
    fit(m_singer, QStringLiteral("歌手:") + items.at(1));
    fit(m_album, QStringLiteral("专辑:") + items.at(2));
    fit(m_addTime, items.at(3));
    fit(m_source, items.at(4));
    show();
}

QStringList TipInfo::texts() const
{
    return {m_song->text(), m_singer->text(), m_album->text(), m_addTime->text(), m_source->text()};
}
