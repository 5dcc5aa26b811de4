#pragma once

// The records of the favourite lists: one list with its model, and one
// user's set of lists.

#include "app/core/MusicRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ListModel;

namespace MB {

struct MusicList
{
    QString user;                 // owner's login name; set by CreateList only
    QString name;                 // empty for the default list
    ListModel *model = nullptr;   // the working songs, the file and the play state
    int index = -1;               // order of the list; -1 when a document gives none
    bool isDefault = false;       // the list element's "default" attribute
    QDateTime time = QDateTime::currentDateTime();
    QList<MusicInfor> songs;      // as parsed from a document
};

} // namespace MB

struct UserFavorite
{
    QDateTime time;               // upload time of the server state; null when read from disk
    QString user;                 // login name
    QList<MB::MusicList> lists;
};
