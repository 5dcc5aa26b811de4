/*
 * Splits the descriptor at its colons before any part is decoded, so an encoded colon stays inside
 * its field; the play-at-once flag is read from the raw parts.
 */
#include "app/online/CParseMusic.h"

#include "app/core/DesBase64.h"

#include <QDateTime>
#include <QStringList>

bool CParseMusic::isPlayNow(const QStringList &parts)
{
    for (int i = 1; i < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("T"))
            return true;
    }
    return false;
}

WEBBASE::MusicInfor CParseMusic::GetMusicInfor(const QString &descriptor) const
{
    WEBBASE::MusicInfor song;
    const QStringList parts = descriptor.split(QLatin1Char(':'));
    song.playNow = isPlayNow(parts);
    if (parts.size() < 2 || parts.size() > 9)
        return song;

    // A missing trailing part becomes an empty string: with four parts, text(3) decodes the artist
    // and text(4) returns empty.
    const auto text = [&parts](int index) {
        return index < parts.size() ? DesBase64::UrlCipherText2UrlPlainText(parts.at(index)) : QString();
    };
    song.src = text(0);
    song.title = text(2);
    song.artist = text(3);
    song.album = text(4);
    song.lrcUrl = text(6);
    song.libUrl = text(7);
    song.libID = parts.at(1);
    if (parts.size() > 5) {
        bool ok = false;
        const int length = parts.at(5).toInt(&ok);
        song.length = ok ? length : 0;
    }
    // Stamped with the local time of parsing; the descriptor carries no time.
    song.createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    return song;
}
