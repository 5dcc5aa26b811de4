#pragma once

// The free-listen list: the songs the service offers for free listening,
// kept in web.xml with every field of each song. It is filled only from the
// service, or from web.xml when a request fails before any list arrived;
// every new list replaces the old one whole.

#include "app/playlists/ListModel.h"

class CThreadMgr;

class RandomListModel : public ListModel
{
    Q_OBJECT
public:
    RandomListModel();

    // playlist/web.xml.
    static QString randlistPath();

    // Asks the service for count songs of the genre; the answer arrives
    // later through NewRandMusicLst (and NetwkError when it failed).
    int DownloadMusLst(const QString &color, int count);
    // The songs become the contents of web.xml; nothing is signalled or saved.
    void ReadRandMusicLst();

    using ListModel::SetPlayList;
    // Replaces the songs (name is not used) and saves when there are any.
    virtual void SetPlayList(const QString &name, const QList<MB::MusicInfor> &songs);

    // The list as it stands; never read from the file.
    QList<MB::MusicInfor> &GetMusicList() override;
    // Sorts and saves also a list of fewer than two songs.
    const QList<MB::MusicInfor> &SortMusic(int mode) override;
    // As a song list's, but the played song keeps its index.
    void CurrentPlay(int row) override;

    // The whole list in the full-record form of web.xml.
    bool Save() override;

protected:
    // The list is short: it is written at once.
    void saveEdit() override { Save(); }

signals:
    void NewRandMusicLst(QList<MB::MusicInfor> songs);
    void NetwkError(QString text);

private slots:
    void RandMusicLst(const QList<MB::MusicInfor> &songs);
    void SlotNetwkError(const QString &text);

private:
    CThreadMgr *m_threadMgr;
};
