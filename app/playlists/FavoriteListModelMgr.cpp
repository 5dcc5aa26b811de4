/*
 * Holds the user's favourite lists twice: m_local, loaded from files and edited by callers, and
 * m_server, the service's last reply. SetUserInfo must come first, since it loads the files and
 * supplies the account that transfers need. A download ends in GetUserData, which compares both
 * sets and reports success or a difference; ListCMD settles a difference by merging or replacing.
 * Entry 0 of m_local is unnamed and stands for the local list's single model, so favourite i sits
 * in row i + 1. Models are plain pointers, freed through release once neither set refers to them.
 */
#include "app/playlists/FavoriteListModelMgr.h"

#include "app/online/CommMusicList.h"
#include "app/playlists/FavoriteMusicXmlParse.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/SortList.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMddhhmmsszzz");

// Answers the first row with that name, or -1. GetPlayListModel searches with an empty name to
// find the unnamed entry.
int indexOfList(const QList<MB::MusicList> &lists, const QString &name)
{
    for (int i = 0; i < lists.size(); ++i) {
        if (lists.at(i).name == name)
            return i;
    }
    return -1;
}

} // namespace

FavoriteListModelMgr *FavoriteListModelMgr::s_instance = nullptr;

FavoriteListModelMgr *FavoriteListModelMgr::GetInsCollModMgr()
{
    if (!s_instance)
        s_instance = new FavoriteListModelMgr;
    return s_instance;
}

FavoriteListModelMgr::FavoriteListModelMgr()
    : m_comm(new CommMusicList)
    , m_parser(new FavoriteMusicXmlParse)
{
    Harmovo::registerCoreMetaTypes();
    QDir().mkpath(PlayListPaths::folder());

    connect(m_comm, &CommMusicList::RecvUserData, this, &FavoriteListModelMgr::GetUserData);
    connect(m_comm, &CommMusicList::DdError, this, &FavoriteListModelMgr::DownldFail);
    connect(m_comm, &CommMusicList::UploadSucc, this, &FavoriteListModelMgr::UploadSucc);
    connect(m_comm, &CommMusicList::UpError, this, &FavoriteListModelMgr::UploadFail);
    connect(m_comm, &CommMusicList::ServNoData, this, &FavoriteListModelMgr::NoServerData);

    // def.xml exists from now on.
    // The songs are read when first asked for (the play queue asks at start).
    m_defaultModel = new ListModel(QStringLiteral("playList"), PlayListPaths::localListPath(), 0, false);
    // size() is 0 for a missing file as well, so one test covers both a missing and an empty file.
    // The folder must exist before Save, hence mkpath above.
    if (QFileInfo(PlayListPaths::localListPath()).size() <= 0)
        m_defaultModel->Save();

    MB::MusicList local;
    local.user = local.name = QString(QLatin1String(""));
    local.model = m_defaultModel;
    local.index = 0;
    local.isDefault = true;
    m_local.lists.append(local);
}

FavoriteListModelMgr::~FavoriteListModelMgr()
{
    // Several entries can point to one model: the default model also stands in the unnamed entry.
    // The set holds each pointer once, so none is deleted twice.
    QSet<ListModel *> models{m_defaultModel};
    for (const MB::MusicList &list : m_local.lists + m_server.lists)
        models.insert(list.model);
    qDeleteAll(models);
    delete m_parser;
    delete m_comm;
    if (s_instance == this)
        s_instance = nullptr;
}

ListModel *FavoriteListModelMgr::GetPlayListModel() const
{
    const int row = indexOfList(m_local.lists, QString());
    return row < 0 ? nullptr : m_local.lists.at(row).model;
}

// Another login name empties both sets and reads that user's files. The same name only refreshes
// the account data and keeps the models with what they hold in memory.
void FavoriteListModelMgr::SetUserInfo(const Login::UserInfo &user)
{
    const QString folder = PlayListPaths::userFolder(user.loginName);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    if (!m_user)
        m_user.reset(new Login::UserInfo);
    if (m_user->loginName != user.loginName) {
        const QList<MB::MusicList> dropped = m_local.lists + m_server.lists;
        m_local = UserFavorite();
        m_server = UserFavorite();
        // Both sets are emptied before this call, because release spares the models still listed
        // in them.
        release(dropped);
    }
    *m_user = user;
    if (m_local.lists.isEmpty())
        ReadClecList(m_user->loginName);
    keepDefaultListFirst(m_local.lists);
    GetCollectLstName();
}

void FavoriteListModelMgr::ReadClecList(const QString &loginName)
{
    QList<MB::MusicList> dropped = m_local.lists;
    m_local.lists.clear();
    m_local.user = loginName;
    QList<MB::MusicList> loaded;
    m_parser->ReadFavoriteData(loginName, loaded);
    SortMusicList(loaded);
    // The loaded lists count as dropped too: keepDefaultListFirst replaces an unnamed loaded entry
    // with one for the default model, which leaves the loaded model without an entry. release then
    // frees that one and spares the rest.
    dropped += loaded;
    for (MB::MusicList &list : loaded) {
        // A later save of the list by its model keeps the order it has.
        list.model->SetIndex(list.index);
        list.model->SetDefault(list.isDefault);
    }
    m_local.lists = loaded;
    keepDefaultListFirst(m_local.lists);
    release(dropped);
    GetCollectLstName();
}

// Leaves exactly one unnamed entry, at row 0. The walk runs from the end so that removeAt does not
// shift rows still to be visited; the unnamed entry nearest the front is read last, so its songs
// remain. Models of removed entries are not freed here; ReadClecList does that through release.
void FavoriteListModelMgr::keepDefaultListFirst(QList<MB::MusicList> &lists)
{
    MB::MusicList local;
    local.user = local.name = QString(QLatin1String(""));
    local.model = m_defaultModel;
    local.index = 0;
    local.isDefault = false;
    // Every unnamed list stands for def.xml; the one default model holds it.
    for (int i = lists.size() - 1; i >= 0; --i) {
        if (lists.at(i).name.isEmpty()) {
            local.songs = lists.at(i).songs;
            lists.removeAt(i);
        }
    }
    lists.prepend(local);
}

// The dropped entries must already be out of m_local and m_server, or their models count as in use
// and survive. A pointer from GetMusicModel is dead once its list was released, so ask for it
// again after a deletion, a reload or a replacement.
void FavoriteListModelMgr::release(const QList<MB::MusicList> &dropped)
{
    QSet<ListModel *> inUse{m_defaultModel};
    for (const MB::MusicList &list : m_local.lists + m_server.lists)
        inUse.insert(list.model);
    QSet<ListModel *> gone;
    for (const MB::MusicList &list : dropped) {
        if (list.model && !inUse.contains(list.model))
            gone.insert(list.model);
    }
    qDeleteAll(gone);
}

// Rebuilds m_names from m_local and returns a reference to that member, not a copy; the next call
// empties and refills the same list.
QStringList &FavoriteListModelMgr::GetCollectLstName()
{
    m_names.clear();
    for (const MB::MusicList &list : qAsConst(m_local.lists)) {
        if (!list.name.isEmpty())
            m_names.append(list.name);
    }
    return m_names;
}

ListModel *FavoriteListModelMgr::GetMusicModel(const QString &name)
{
    // A name must be both in the cache and in m_local. Code that changes m_local.lists therefore
    // has to update m_names or call GetCollectLstName.
    if (!m_names.contains(name))
        return nullptr;
    const int row = indexOfList(m_local.lists, name);
    return row < 0 ? nullptr : m_local.lists.at(row).model;
}

QList<MB::MusicInfor> FavoriteListModelMgr::GetMusicList(const QString &name)
{
    ListModel *model = GetMusicModel(name);
    return model ? model->GetMusicList() : QList<MB::MusicInfor>();
}

void FavoriteListModelMgr::CreateList(const QString &name)
{
    if (!m_user || m_names.contains(name))
        return;
    const QString path = PlayListPaths::favouriteListPath(m_user->loginName, name);
    if (path.isEmpty())
        return;
    MB::MusicList list;
    list.user = m_user->loginName;
    list.name = name;
    list.isDefault = true;
    // The new list goes last: with two favourites, at 0 and 1, it gets index 2.
    list.index = m_names.size();
    list.model = new ListModel(name, path, list.index, list.isDefault);
    // GetServerMusicList takes the new model's own songs. GetMusicList could fill an empty model
    // from a file that already has this path.
    m_parser->SaveListMode(list.model->GetServerMusicList(), path, name, list.index, list.isDefault, list.time);
    m_names.append(name);
    m_local.lists.append(list);
}

bool FavoriteListModelMgr::ChangeListName(const QString &oldName, const QString &newName)
{
    // Nothing to change counts as success: an empty new name, or names that differ only in outer
    // spaces, such as "Rock" and "Rock ", leave the list as it was.
    if (newName.isEmpty() || oldName.trimmed() == newName.trimmed())
        return true;
    const int cached = m_names.indexOf(oldName);
    const int row = indexOfList(m_local.lists, oldName);
    if (cached < 0 || row < 0)
        return false;
    // The list takes the new name only together with its file.
    if (!m_local.lists.at(row).model->ChangedListModelName(newName))
        return false;
    // Both copies of the name change together; with only one changed, GetMusicModel would no
    // longer find the list.
    m_names[cached] = newName;
    m_local.lists[row].name = newName;
    return true;
}

void FavoriteListModelMgr::DelList(const QString &name)
{
    const int row = indexOfList(m_local.lists, name);
    if (!m_names.contains(name) || row < 0)
        return;
    // The entry leaves m_local first, so that release finds its model unused. DelFile needs the
    // model and so comes before release.
    const MB::MusicList list = m_local.lists.takeAt(row);
    list.model->DelFile();
    m_names.removeAll(name);
    release({list});
}

void FavoriteListModelMgr::MoveMusicName(int from, int to)
{
    // from and to are positions among the favourites. Moving 0 to 2 shifts rows 1 to 3, and the
    // loop saves positions 0 to 2, the only ones whose index can have changed. With m_local empty
    // the bound is -1 and every move is refused.
    const int favourites = m_local.lists.size() - 1;
    if (from == to || from < 0 || to < 0 || from >= favourites || to >= favourites)
        return;
    m_local.lists.move(from + 1, to + 1);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = qMin(from, to); i <= qMax(from, to); ++i) {
        const MB::MusicList &list = m_local.lists.at(i + 1);
        if (list.name.isEmpty())
            continue;
        list.model->SetIndex(i);
        // GetMusicList lets a model that has not been read yet load its songs, so its file is not
        // rewritten as empty. All files of one move get the same time.
        m_parser->SaveListMode(list.model->GetMusicList(), list.model->GetModelPath(), list.name, i, list.isDefault, now);
    }
    GetCollectLstName();
}

// An index of -1 means no current row. The unnamed entry is skipped, so the local list keeps its
// current and selected rows.
void FavoriteListModelMgr::ClearStates()
{
    for (const MB::MusicList &list : qAsConst(m_local.lists)) {
        if (list.name.isEmpty())
            continue;
        list.model->SetCurrentIndex(-1);
        list.model->SetSelectedList(QList<int>());
    }
}

void FavoriteListModelMgr::SortMusicList(QList<MB::MusicList> &lists)
{
    if (lists.size() < 2)
        return;
    SortList::GetSortMusicList(lists);
}

// Nickname, login name and password must all be present; userId is sent along but not required.
bool FavoriteListModelMgr::canTalkToService() const
{
    return m_user && !m_user->nickName.isEmpty() && !m_user->loginName.isEmpty() && !m_user->password.isEmpty();
}

void FavoriteListModelMgr::UploadList()
{
    if (!canTalkToService())
        return;
    // The files as they are on disk, not the models in memory.
    QByteArray document = m_parser->GetUpdateData(m_user->loginName);
    // The document goes through GetUploadData before it is sent. Since it comes from disk, a
    // change held only in a model is not uploaded until it is saved.
    m_parser->GetUploadData(document);
    m_comm->Upload(m_user->nickName, m_user->loginName, m_user->password, document, m_user->userId);
}

void FavoriteListModelMgr::DownldList()
{
    if (!canTalkToService())
        return;
    m_comm->Download(m_user->nickName, m_user->loginName, m_user->password, m_user->userId);
}

// An empty reply leaves m_server as it was. Any other reply replaces it, even one without songs,
// so a later ListCMD works with that reply.
void FavoriteListModelMgr::GetUserData(const QByteArray &reply)
{
    if (!m_user)
        return;
    if (reply.isEmpty()) {
        emit NoServerData();
        return;
    }
    QList<MB::MusicList> lists = m_parser->GetCollectList(m_user->loginName, reply);
    SortMusicList(lists);
    const QList<MB::MusicList> dropped = m_server.lists;
    m_server.lists = lists;
    m_server.user = m_user->loginName;
    // A time that does not fit the format gives an invalid QDateTime, which DiffList would hand on
    // as it is.
    m_server.time = QDateTime::fromString(m_parser->GetDateTime(m_user->loginName, reply), kTimeFormat);
    release(dropped);

    // The service's lists are judged by the songs it sent; an empty list
    // model would otherwise read the local file of the same name.
    if (m_server.lists.isEmpty()
        || (m_server.lists.size() == 1 && m_server.lists.first().name.isEmpty()
            && m_server.lists.first().model->GetServerMusicList().isEmpty())) {
        emit NoServerData();
        return;
    }
    if (m_local.lists.isEmpty())
        Overlay(m_server, m_local);
    if (ListEqu(m_local, m_server))
        emit DownldSucc();
    else
        emit DiffList(QStringLiteral("服务器列表更新于："), m_server.time);
}

// Order plays no part: users, number of lists, names, songs per list and membership are compared.
// A local list of three songs, one of which would not come back, is compared as two. The unnamed
// list counts as well: locally the unnamed list and "A" against only "A" from the service is a
// difference, 2 to 1.
bool FavoriteListModelMgr::ListEqu(const UserFavorite &local, const UserFavorite &server)
{
    if (local.user != server.user || local.lists.size() != server.lists.size())
        return false;
    for (const MB::MusicList &theirs : server.lists) {
        if (indexOfList(local.lists, theirs.name) < 0)
            return false;
    }
    for (const MB::MusicList &theirs : server.lists) {
        const QList<MB::MusicInfor> &serverSongs = theirs.model->GetServerMusicList();
        for (const MB::MusicList &ours : local.lists) {
            if (ours.name != theirs.name)
                continue;
            // A list is judged by what its upload would bring back: local
            // files and page songs never reach the service.
            QList<MB::MusicInfor> localSongs;
            for (const MB::MusicInfor &song : ours.model->GetMusicList()) {
                if (FavoriteMusicXmlParse::ComesBackFromService(song))
                    localSongs.append(song);
            }
            if (localSongs.size() != serverSongs.size())
                return false;
            for (const MB::MusicInfor &song : qAsConst(localSongs)) {
                if (!serverSongs.contains(song))
                    return false;
            }
        }
    }
    return true;
}

// 1 merges the last download into the local lists, 2 replaces them with it; other values do
// nothing.
void FavoriteListModelMgr::ListCMD(int command)
{
    if (command == 1)
        MegerList(m_server, m_local);
    else if (command == 2)
        Overlay(m_server, m_local);
}

// Copies the entry but gives it a new model with the same path and songs. Sharing the server's
// model would let local edits change m_server, which a later ListCMD reads.
MB::MusicList FavoriteListModelMgr::adoptedList(const MB::MusicList &from) const
{
    MB::MusicList list = from;
    list.model = new ListModel(from.name, from.model->GetModelPath(), from.index, from.isDefault);
    list.model->SetPlayList(from.model->GetServerMusicList());
    return list;
}

bool FavoriteListModelMgr::saveList(const MB::MusicList &list)
{
    // The unnamed entry is written by its own model; a named list is written with the index, flag
    // and time of its entry.
    if (list.name.isEmpty())
        return list.model->Save();
    return m_parser->SaveListMode(list.model->GetMusicList(), list.model->GetModelPath(), list.name, list.index,
                                  list.isDefault, list.time);
}

void FavoriteListModelMgr::MegerList(const UserFavorite &server, UserFavorite &local)
{
    // Before the user's first download m_server carries no user name, so the names differ and
    // nothing is touched.
    if (server.user != local.user)
        return;
    // Local "A" with songs 1 and 2 and the service's "A" with 2 and 3 give 1, 2, 3; a list "B"
    // unknown here is added. A merge removes nothing.
    for (const MB::MusicList &theirs : server.lists) {
        const int row = indexOfList(local.lists, theirs.name);
        if (row >= 0)
            MegeMusicList(theirs, local.lists[row]);
        else
            local.lists.append(adoptedList(theirs));
    }
    // Saves all local lists, including those the service did not mention.
    for (const MB::MusicList &list : qAsConst(local.lists))
        saveList(list);
    GetCollectLstName();
}

void FavoriteListModelMgr::MegeMusicList(const MB::MusicList &from, MB::MusicList &into)
{
    if (from.name != into.name)
        return;
    QList<MB::MusicInfor> songs = into.model->GetMusicList();
    for (const MB::MusicInfor &song : from.model->GetServerMusicList()) {
        // The test runs against the growing result, so a song the service sent twice is added
        // once. Local songs keep their places in front.
        if (!songs.contains(song))
            songs.append(song);
    }
    into.model->SetPlayList(songs);
}

void FavoriteListModelMgr::Overlay(const UserFavorite &server, UserFavorite &local)
{
    if (server.user != local.user)
        return;
    keepDefaultListFirst(local.lists);

    // The service's lists are written first, each file replaced atomically;
    // local lists go only once all of them are stored, and the local list
    // stays (with its songs when the service sent none).
    bool written = true;
    bool haveDefault = false;
    // keepDefaultListFirst has just made sure that a first entry exists. The new set starts with
    // it, so the unnamed entry stays at row 0.
    QList<MB::MusicList> lists{local.lists.first()};
    for (const MB::MusicList &theirs : server.lists) {
        if (theirs.name.isEmpty()) {
            if (haveDefault)
                continue;
            haveDefault = true;
            lists.first().songs = theirs.songs;
            m_defaultModel->SetPlayList(theirs.model->GetServerMusicList());
            // Save stands left of && so that it runs even after an earlier failure; written then
            // stays false. The same holds for saveList below.
            written = m_defaultModel->Save() && written;
            continue;
        }
        // If the service sent a name twice, the first list wins, as with unnamed lists above.
        if (indexOfList(lists, theirs.name) >= 0)
            continue;
        const int row = indexOfList(local.lists, theirs.name);
        MB::MusicList list;
        if (row >= 0) {
            // A known list keeps its model object, so pointers already handed out stay valid; its
            // songs and settings are replaced.
            list = local.lists.at(row);
            list.index = theirs.index;
            list.isDefault = theirs.isDefault;
            list.time = theirs.time;
            list.songs = theirs.songs;
            list.model->SetPlayList(theirs.model->GetServerMusicList());
            list.model->SetIndex(list.index);
            list.model->SetDefault(list.isDefault);
        } else {
            list = adoptedList(theirs);
        }
        written = saveList(list) && written;
        lists.append(list);
    }

    QList<MB::MusicList> dropped;
    for (const MB::MusicList &ours : qAsConst(local.lists)) {
        if (ours.name.isEmpty() || indexOfList(lists, ours.name) >= 0)
            continue;
        // Take local "A" and "B" against "B" and "C" from the service. "B" is overwritten and "C"
        // adopted; "A" loses its file and entry if all saves worked, and otherwise stays, behind
        // the others.
        if (written) {
            ours.model->DelFile();
            dropped.append(ours);
        } else {
            lists.append(ours);
        }
    }
    local.lists = lists;
    local.user = server.user;
    local.time = server.time;
    // Must follow the assignment to local.lists: both callers pass m_local, which release searches
    // for models still in use.
    release(dropped);
    GetCollectLstName();
}
