#pragma once

// The one entry to the song lists. Operations name their list: "def" is the
// local list, "web" the free-listen list, and the Fav operations take one of
// the logged-in user's favourite lists by its name. It holds the logged-in
// state that gates every favourites operation, passes logins and logouts to
// the shared web page, and appends the songs that service pages add to the
// local list.

#include "app/core/MusicRecords.h"
#include "app/online/WebMusicInfor.h"
#include "app/playlists/ListModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

class CWebPage;
class FavoriteListModelMgr;
class LoginCtroller;
class RandomListModel;

class CListControler : public QObject
{
    Q_OBJECT
public:
    static CListControler *GetCtrlInstance();
    // The shared web page, made here on the first call and connected: its
    // pages add songs and ask for the login window. The program makes it
    // once its first window is up; a login or logout makes it sooner.
    CWebPage *AttachWebPage();

    // The local and free-listen lists.
    void InsertNode(const QString &name, const MB::MusicInfor &song, int row);
    void InsertList(const QString &name, const QList<MB::MusicInfor> &songs, int row,
                    ListModel::InsertSelection selection = ListModel::InsertSelection::AllAdded);
    void DelNode(const QString &name, int mode, int row);
    void DelList(const QString &name, const QList<int> &rows);
    void MoveItem(const QString &name, int from, int to);
    void MoveListItem(const QString &name, const QList<int> &rows, int to);
    void SortList(const QString &name, int mode);
    void CurrentPlay(const QString &name, int row);
    void SetErrorMusic(const QString &name, int row);
    void UpdateMusicLength(const QString &name, int row, long length);
    // The list's current row; for any other name the row last answered.
    int GetCurrentIndex(const QString &name) const;
    void SetSelectedList(const QString &name, const QList<int> &rows);
    QList<int> GetSelectedList(const QString &name);
    void GetSongList(QList<MB::MusicInfor> &out, const QString &name);
    bool hasSameMusic(const QString &name);
    bool hasErrorMusic(const QString &name);
    void RandMusicList(const QString &color, int count);

    // The favourite lists, only while a user is logged in.
    void InsertFavNode(const QString &name, const MB::MusicInfor &song, int row);
    void InsertFavList(const QString &name, const QList<MB::MusicInfor> &songs, int row);
    void DelFavNode(const QString &name, int mode, int row);
    void DelFavList(const QString &name, const QList<int> &rows);
    void MoveFavItem(const QString &name, int from, int to);
    void MoveFavListItem(const QString &name, const QList<int> &rows, int to);
    void SortFavList(const QString &name, int mode);
    void CurrentFavPlay(const QString &name, int row);
    void SetErrorFavMusic(const QString &name, int row);
    void UpdateFavMusicLength(const QString &name, int row, long length);
    int GetFavCurrentIndex(const QString &name) const;
    void SetFavSelectedList(const QString &name, const QList<int> &rows);
    QList<int> GetFavSelectedList(const QString &name);
    bool hasFavErrorMusic(const QString &name);
    bool hasFavSameMusic(const QString &name);
    void GetFavSongList(QList<MB::MusicInfor> &out, const QString &name);
    void CreateNewList(const QString &name);
    void DelCollectList(const QString &name);
    // False while nobody is logged in or when the list could not take the
    // new name.
    bool ChangeListName(const QString &oldName, const QString &newName);
    void MoveMusicName(int from, int to);
    void ListCMD(int command);
    void UploadList();
    void DownldList();
    QStringList GetCollectionListName();

    // Whether a user is logged in: set by valid login data, cleared by a
    // logout and by a login attempt that failed or was refused.
    bool IsLogin() const { return m_loggedIn; }

    // Copies a page song into a song record; answers its play-now flag.
    bool ConvertWebNode(const WEBBASE::MusicInfor &page, MB::MusicInfor &song);

    RandomListModel *randomListModel() const { return m_randModel; }

signals:
    void AddSong(MB::MusicInfor song, bool play);
    void AddSongList(QList<MB::MusicInfor> songs, bool play);
    void UpdateRandList(QList<MB::MusicInfor> songs);
    void WebLogin();
    void WebLogout();
    void DiffList(QString text, QDateTime serverTime);
    void DownldSucc(QString text);
    void DownldFail(QString text);
    void UploadSucc(QString text);
    void UploadFail(QString text);
    void NoServerData(QString text);
    void NetwkError(QString text);

public slots:
    void RecRandMusicLst(const QList<MB::MusicInfor> &songs);
    void AddSongEvent(const WEBBASE::MusicInfor &page);
    void AddSongListEvent(const QList<WEBBASE::MusicInfor> &pages);
    void GetLoginData(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                      const QByteArray &loginReply);
    void Logout();

private slots:
    void loginFailed();

private:
    CListControler();

    // The local list's model, asked afresh each time; may be null.
    ListModel *localModel() const;
    // "def" or "web" to its model; null for any other name.
    ListModel *listModel(const QString &name) const;
    // A favourite list's model while logged in; null otherwise.
    ListModel *favModel(const QString &name) const;

    CWebPage *m_webPage = nullptr;
    RandomListModel *m_randModel;
    FavoriteListModelMgr *m_favMgr;
    LoginCtroller *m_loginCtrl;
    bool m_loggedIn = false;
    mutable int m_lastCurrentIndex = -1;
    MB::MusicInfor m_converted;
    QList<MB::MusicInfor> m_convertedList;

    static CListControler *instance;
};
