#pragma once

// One song that a service page hands over, decoded from its descriptor.

#include <QList>
#include <QMetaType>
#include <QString>

namespace WEBBASE {

struct MusicInfor
{
    QString title;
    QString artist;
    QString album;
    QString src;          // the URL the song plays from
    QString reserved1;
    QString lrcUrl;
    QString libUrl;
    int length = 0;       // as the page states it
    QString libID;
    bool playNow = false; // the page asks for the song to start at once
    QString reserved2;
    QString createTime;   // "yyyyMMddhhmmsszzz", when it was decoded
};

} // namespace WEBBASE

Q_DECLARE_METATYPE(WEBBASE::MusicInfor)
Q_DECLARE_METATYPE(QList<WEBBASE::MusicInfor>)
