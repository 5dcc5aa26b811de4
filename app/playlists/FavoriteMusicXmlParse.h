#pragma once

// The favourites document: every list of one user in one XML document,
// <playlists><playlist ...><songs><song .../>...</songs></playlist>...</playlists>,
// with the local list (def.xml) first. It is the body of the upload, the
// reply of the download, and the way a user's lists are loaded at login.

#include "app/playlists/FavoriteLists.h"
#include "app/playlists/MusicXmlParse.h"

#include <QByteArray>
#include <QDomNode>

class FavoriteMusicXmlParse : public MusicXmlParse
{
    Q_OBJECT
public:
    FavoriteMusicXmlParse();

    // The document of the user's lists on disk, def.xml first, then the
    // user's files newest first. Creates the user's folder when missing.
    QByteArray GetUpdateData(const QString &loginName);
    // The same without def.xml; empty when the user has no list file.
    QByteArray GetUserFavData(const QString &loginName);
    // Leaves out the songs that are not uploaded: those with a type other
    // than "LIB". A document that does not parse stays as it is.
    void GetUploadData(QByteArray &document);
    void ProcessUploadList(QDomNode &playlist);
    // Whether a song of a list comes back from the service: the upload
    // carries it (no type in its file, or "LIB") and a reply keeps it (it
    // streams from the web).
    static bool ComesBackFromService(const MB::MusicInfor &song);

    // The root element of a play-list file; null when it cannot be read.
    // A file nested past XmlLimits or larger is also set aside (MoveAside).
    QDomNode ReadOneList(const QString &path);

    // One record per list of a service reply, with a new model on the
    // list's file (nothing is written). Only songs that stream from http or
    // https are taken, and a list whose name cannot become a file inside
    // the user's folder is left out. Empty when the document does not parse.
    QList<MB::MusicList> GetCollectList(const QString &loginName, const QByteArray &document);
    // Fills the record from one playlist element; false (record without a
    // model) when the list name cannot become a file name.
    bool ParsePlayList(const QString &loginName, const QDomNode &playlist, MB::MusicList &record);
    using MusicXmlParse::ParseData;
    QList<MB::MusicInfor> ParseData(const QDomNode &playlist);
    using MusicXmlParse::ParseXmldata;
    void ParseXmldata(const QDomNode &song, MB::MusicInfor &record);
    // The root's "uploadtime"; empty when absent or not parseable.
    QString GetDateTime(const QString &loginName, const QByteArray &document);

    // The lists become the user's lists from disk, songs of every kind.
    void ReadFavoriteData(const QString &loginName, QList<MB::MusicList> &lists);
    // Writes every list to its file; false when a write failed.
    bool SaveCollectList(const QString &loginName, const QList<MB::MusicList> &lists);

private:
    enum class Source { Service, Disk };
    QList<MB::MusicList> collect(const QString &loginName, const QByteArray &document, Source source);
    QByteArray document(const QString &loginName, bool withLocalList);
};
