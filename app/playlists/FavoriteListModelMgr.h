#pragma once

// The owner of the local list (def.xml) and of the logged-in user's
// favourite lists (playlist/<login>/<list>.xml). It creates, renames,
// deletes and reorders favourite lists, uploads them all as one document,
// downloads the service's copy, compares it with the lists in use, and on
// the user's choice merges it into them or overwrites them with it.

#include "app/online/UserInfo.h"
#include "app/playlists/FavoriteLists.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CommMusicList;
class FavoriteMusicXmlParse;
class ListModel;

class FavoriteListModelMgr : public QObject
{
    Q_OBJECT
public:
    // The process's one manager, created on the first call.
    static FavoriteListModelMgr *GetInsCollModMgr();
    // A manager of its own; the program uses the one above.
    FavoriteListModelMgr();
    ~FavoriteListModelMgr() override;

    // The default list's model; never null.
    ListModel *GetPlayListModel() const;

    // Login: the user's lists are loaded unless the same login name was
    // logged in before in this run, when the lists in memory are kept.
    void SetUserInfo(const Login::UserInfo &user);
    // Reloads the local lists from the user's files.
    void ReadClecList(const QString &loginName);

    // The names of the favourite lists, rebuilt from the lists in use.
    QStringList &GetCollectLstName();
    ListModel *GetMusicModel(const QString &name);
    QList<MB::MusicInfor> GetMusicList(const QString &name);

    // A new empty list and its file; nothing when the name is taken or
    // cannot become a file name, or nobody is logged in.
    void CreateList(const QString &name);
    // True also when nothing needed to change (empty or equal new name);
    // false when the list is unknown or its file cannot be renamed, and then
    // the list keeps its old name.
    bool ChangeListName(const QString &oldName, const QString &newName);
    void DelList(const QString &name);
    // Positions among the favourite lists, 0-based; the files of the moved
    // range are rewritten with their new indices.
    void MoveMusicName(int from, int to);
    // Every favourite list forgets its current row and its selection.
    void ClearStates();
    static void SortMusicList(QList<MB::MusicList> &lists);

    void UploadList();
    void DownldList();

    static bool ListEqu(const UserFavorite &local, const UserFavorite &server);
    // 1 merges the downloaded lists into the local ones, 2 overwrites them.
    void ListCMD(int command);
    void MegerList(const UserFavorite &server, UserFavorite &local);
    void MegeMusicList(const MB::MusicList &from, MB::MusicList &into);
    void Overlay(const UserFavorite &server, UserFavorite &local);

    // What a test looks at.
    const UserFavorite &localFavorites() const { return m_local; }
    const UserFavorite &serverFavorites() const { return m_server; }
    const Login::UserInfo *userInfo() const { return m_user.get(); }
    CommMusicList *serviceClient() const { return m_comm; }

signals:
    void DiffList(QString text, QDateTime serverTime);
    void DownldSucc(QString text = QStringLiteral("列表下载成功"));
    void UploadSucc(QString text = QStringLiteral("列表上传成功"));
    void DownldFail(QString text);
    void UploadFail(QString text);
    void NoServerData(QString text = QStringLiteral("服务器没有数据"));

public slots:
    void GetUserData(const QByteArray &reply);

private:
    bool canTalkToService() const;
    // Writes one list to its own file.
    bool saveList(const MB::MusicList &list);
    // A list of the user with a model of its own on the user's file.
    MB::MusicList adoptedList(const MB::MusicList &from) const;
    // The first unnamed list stands first and carries the default model.
    void keepDefaultListFirst(QList<MB::MusicList> &lists);
    // Deletes the models that no list refers to any more.
    void release(const QList<MB::MusicList> &dropped);

    QStringList m_names;
    UserFavorite m_local;
    UserFavorite m_server;
    std::unique_ptr<Login::UserInfo> m_user;
    CommMusicList *m_comm;
    FavoriteMusicXmlParse *m_parser;
    ListModel *m_defaultModel;

    static FavoriteListModelMgr *s_instance;
};
