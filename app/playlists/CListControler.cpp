/*
 * Takes list requests by name, finds the model behind the name and forwards the call. Favourites
 * requests must first pass m_loggedIn, which GetLoginData sets and Logout clears. Songs from
 * service pages take another path: AddSongEvent and AddSongListEvent filter and convert them,
 * append them to the local list and then announce them. Signals from the login object, the web
 * page and the favourites manager are wired up here, so a logout from the player and one from a
 * page end in the same slot.
 */
#include "app/playlists/CListControler.h"

#include "app/online/CWebPage.h"
#include "app/online/LoginCtroller.h"
#include "app/playlists/FavoriteListModelMgr.h"
#include "app/playlists/ListModel.h"
#include "app/playlists/RandomListModel.h"
#include "app/playlists/StreamSource.h"

namespace {
const QString kLocalList = QStringLiteral("def");
const QString kWebList = QStringLiteral("web");
} // namespace

CListControler *CListControler::instance = nullptr;

// Creates the controller on the first call and hands out the same object afterwards. instance is
// set only once the constructor has returned, so nothing the constructor runs may call
// GetCtrlInstance: it would start a second construction.
CListControler *CListControler::GetCtrlInstance()
{
    if (!instance)
        instance = new CListControler;
    return instance;
}

// The web page is not made here; m_webPage stays null until AttachWebPage runs. The favourites
// manager's signals are joined to signals of the same name on this object, so listeners need to
// know only this class.
CListControler::CListControler()
    : QObject(nullptr)
{
    Harmovo::registerCoreMetaTypes();
    m_loginCtrl = LoginCtroller::GetLoginCtrIns();
    m_randModel = new RandomListModel;
    m_favMgr = FavoriteListModelMgr::GetInsCollModMgr();

    connect(m_randModel, &RandomListModel::NewRandMusicLst, this, &CListControler::RecRandMusicLst);
    connect(m_randModel, &RandomListModel::NetwkError, this, &CListControler::NetwkError);
    connect(m_loginCtrl, &LoginCtroller::LoginData, this, &CListControler::GetLoginData);
    connect(m_loginCtrl, &LoginCtroller::LogoutFromPlayer, this, &CListControler::Logout);
    // A refused or failed attempt leaves nobody logged in.
    connect(m_loginCtrl, &LoginCtroller::PasswdErr, this, &CListControler::loginFailed);
    connect(m_loginCtrl, &LoginCtroller::LoginFail, this, &CListControler::loginFailed);
    // WebLogout is both relayed and acted on: the page's signal re-emits this one, and this
    // connection runs Logout.
    connect(this, &CListControler::WebLogout, this, &CListControler::Logout);
    connect(m_favMgr, &FavoriteListModelMgr::DiffList, this, &CListControler::DiffList);
    connect(m_favMgr, &FavoriteListModelMgr::DownldSucc, this, &CListControler::DownldSucc);
    connect(m_favMgr, &FavoriteListModelMgr::DownldFail, this, &CListControler::DownldFail);
    connect(m_favMgr, &FavoriteListModelMgr::UploadSucc, this, &CListControler::UploadSucc);
    connect(m_favMgr, &FavoriteListModelMgr::UploadFail, this, &CListControler::UploadFail);
    connect(m_favMgr, &FavoriteListModelMgr::NoServerData, this, &CListControler::NoServerData);
}

// The early return keeps the connections from being made twice, which would add each page song
// twice.
CWebPage *CListControler::AttachWebPage()
{
    if (m_webPage)
        return m_webPage;
    m_webPage = CWebPage::sharedPage();
    connect(m_webPage, &CWebPage::AddSong, this, &CListControler::AddSongEvent);
    connect(m_webPage, &CWebPage::AddSongList, this, &CListControler::AddSongListEvent);
    connect(m_webPage, &CWebPage::WebLogin, this, &CListControler::WebLogin);
    connect(m_webPage, &CWebPage::WebLogout, this, &CListControler::WebLogout);
    return m_webPage;
}

ListModel *CListControler::localModel() const
{
    return m_favMgr->GetPlayListModel();
}

ListModel *CListControler::listModel(const QString &name) const
{
    if (name == kLocalList)
        return localModel();
    if (name == kWebList)
        return m_randModel;
    return nullptr;
}

// GetCollectLstName does more than look: it rebuilds the manager's name cache, which GetMusicModel
// then consults. The login test stands first, so lists the manager still holds after a logout stay
// out of reach.
ListModel *CListControler::favModel(const QString &name) const
{
    if (!m_loggedIn || !m_favMgr->GetCollectLstName().contains(name))
        return nullptr;
    return m_favMgr->GetMusicModel(name);
}

// The local and free-listen lists ------------------------------------------

void CListControler::InsertNode(const QString &name, const MB::MusicInfor &song, int row)
{
    if (name == kLocalList) {
        if (ListModel *model = localModel())
            model->InsOneSong(song, row);
    }
    // Runs for whatever name was given, even when nothing was inserted above: the current and
    // selected rows of the favourites are dropped.
    if (m_loggedIn)
        m_favMgr->ClearStates();
}

void CListControler::InsertList(const QString &name, const QList<MB::MusicInfor> &songs, int row,
                                ListModel::InsertSelection selection)
{
    if (songs.isEmpty())
        return;
    if (name == kLocalList) {
        if (ListModel *model = localModel())
            model->InsMulSong(songs, row, selection);
    }
    // Unlike InsertNode, only a batch whose first song is flagged as playing clears the
    // favourites' rows. The isEmpty test above is what makes first() valid.
    if (m_loggedIn && songs.first().playing)
        m_favMgr->ClearStates();
}

// An unknown name gives a null model and the request is dropped silently; the operations from here
// to UpdateMusicLength all work this way.
void CListControler::DelNode(const QString &name, int mode, int row)
{
    if (ListModel *model = listModel(name))
        model->DelOneSong(mode, row);
}

void CListControler::DelList(const QString &name, const QList<int> &rows)
{
    if (ListModel *model = listModel(name))
        model->DelMulSong(rows);
}

void CListControler::MoveItem(const QString &name, int from, int to)
{
    if (ListModel *model = listModel(name))
        model->MoveItem(from, to);
}

void CListControler::MoveListItem(const QString &name, const QList<int> &rows, int to)
{
    if (ListModel *model = listModel(name))
        model->MoveMulItem(rows, to);
}

void CListControler::SortList(const QString &name, int mode)
{
    if (ListModel *model = listModel(name))
        model->SortMusic(mode);
}

void CListControler::CurrentPlay(const QString &name, int row)
{
    if (ListModel *model = listModel(name))
        model->CurrentPlay(row);
}

void CListControler::SetErrorMusic(const QString &name, int row)
{
    if (ListModel *model = listModel(name))
        model->SetErrorMusic(row);
}

void CListControler::UpdateMusicLength(const QString &name, int row, long length)
{
    // The length arrives as long and is narrowed, so it must fit in an int.
    if (ListModel *model = listModel(name))
        model->UpdateMusicLength(row, int(length));
}

// One remembered row serves both lists. If "def" answered 4 and "web" then 2, an unknown name
// answers 2; before any answer it is -1. The member is mutable because this const method updates
// it.
int CListControler::GetCurrentIndex(const QString &name) const
{
    if (ListModel *model = listModel(name))
        m_lastCurrentIndex = model->GetCurrentIndex();
    return m_lastCurrentIndex;
}

void CListControler::SetSelectedList(const QString &name, const QList<int> &rows)
{
    if (ListModel *model = listModel(name))
        model->SetSelectedList(rows);
}

QList<int> CListControler::GetSelectedList(const QString &name)
{
    ListModel *model = listModel(name);
    return model ? model->GetSelectedList() : QList<int>();
}

// out keeps its old content when the name is unknown, whereas GetFavSongList empties it first.
void CListControler::GetSongList(QList<MB::MusicInfor> &out, const QString &name)
{
    if (ListModel *model = listModel(name))
        out = model->GetMusicList();
}

// Only the local list is examined. For any other name this answers true at once, while
// hasErrorMusic answers false; a missing local model gives false in both.
bool CListControler::hasSameMusic(const QString &name)
{
    if (name != kLocalList)
        return true;
    ListModel *model = localModel();
    return model && model->hasSameMusic();
}

bool CListControler::hasErrorMusic(const QString &name)
{
    if (name != kLocalList)
        return false;
    ListModel *model = localModel();
    return model && model->hasErrorMusic();
}

void CListControler::RandMusicList(const QString &color, int count)
{
    // The songs do not come back as a result but through NewRandMusicLst, RecRandMusicLst and then
    // UpdateRandList; a failure is reported by NetwkError.
    m_randModel->DownloadMusLst(color, count);
}

// The favourite lists --------------------------------------------------------

void CListControler::InsertFavNode(const QString &name, const MB::MusicInfor &song, int row)
{
    ListModel *model = favModel(name);
    // A single song needs a title to get into a favourite list; InsertFavList makes no such test
    // on its songs.
    if (model && !song.Title.isEmpty())
        model->InsOneSong(song, row);
}

void CListControler::InsertFavList(const QString &name, const QList<MB::MusicInfor> &songs, int row)
{
    if (ListModel *model = favModel(name))
        model->InsMulSong(songs, row);
}

void CListControler::DelFavNode(const QString &name, int mode, int row)
{
    if (ListModel *model = favModel(name))
        model->DelOneSong(mode, row);
}

void CListControler::DelFavList(const QString &name, const QList<int> &rows)
{
    if (ListModel *model = favModel(name))
        model->DelMulSong(rows);
}

void CListControler::MoveFavItem(const QString &name, int from, int to)
{
    if (ListModel *model = favModel(name))
        model->MoveItem(from, to);
}

void CListControler::MoveFavListItem(const QString &name, const QList<int> &rows, int to)
{
    if (ListModel *model = favModel(name))
        model->MoveMulItem(rows, to);
}

void CListControler::SortFavList(const QString &name, int mode)
{
    if (ListModel *model = favModel(name))
        model->SortMusic(mode);
}

void CListControler::CurrentFavPlay(const QString &name, int row)
{
    if (ListModel *model = favModel(name))
        model->CurrentPlay(row);
}

void CListControler::SetErrorFavMusic(const QString &name, int row)
{
    if (ListModel *model = favModel(name))
        model->SetErrorMusic(row);
}

void CListControler::UpdateFavMusicLength(const QString &name, int row, long length)
{
    if (ListModel *model = favModel(name))
        model->UpdateMusicLength(row, int(length));
}

// Answers -1 without a model; no earlier row is remembered as in GetCurrentIndex.
int CListControler::GetFavCurrentIndex(const QString &name) const
{
    ListModel *model = favModel(name);
    return model ? model->GetCurrentIndex() : -1;
}

void CListControler::SetFavSelectedList(const QString &name, const QList<int> &rows)
{
    if (ListModel *model = favModel(name))
        model->SetSelectedList(rows);
}

QList<int> CListControler::GetFavSelectedList(const QString &name)
{
    ListModel *model = favModel(name);
    return model ? model->GetSelectedList() : QList<int>();
}

bool CListControler::hasFavErrorMusic(const QString &name)
{
    ListModel *model = favModel(name);
    return model && model->hasErrorMusic();
}

bool CListControler::hasFavSameMusic(const QString &name)
{
    ListModel *model = favModel(name);
    return model && model->hasSameMusic();
}

void CListControler::GetFavSongList(QList<MB::MusicInfor> &out, const QString &name)
{
    // A logged-out user or an unknown name must leave an empty list, not songs from an earlier
    // call.
    out.clear();
    if (favModel(name))
        out = m_favMgr->GetMusicList(name);
}

void CListControler::CreateNewList(const QString &name)
{
    // The name test also refreshes the manager's cache, against which CreateList checks the name
    // again.
    if (m_loggedIn && !m_favMgr->GetCollectLstName().contains(name))
        m_favMgr->CreateList(name);
}

void CListControler::DelCollectList(const QString &name)
{
    if (m_loggedIn)
        m_favMgr->DelList(name);
}

bool CListControler::ChangeListName(const QString &oldName, const QString &newName)
{
    if (!m_loggedIn)
        return false;
    // Equal names count as success without asking whether such a list exists.
    if (oldName == newName)
        return true;
    return m_favMgr->ChangeListName(oldName, newName);
}

void CListControler::MoveMusicName(int from, int to)
{
    // from and to count the favourite lists alone, from 0; the manager adds one for the unnamed
    // entry in front of them.
    if (m_loggedIn && from != to)
        m_favMgr->MoveMusicName(from, to);
}

void CListControler::ListCMD(int command)
{
    if (m_loggedIn)
        m_favMgr->ListCMD(command);
}

void CListControler::UploadList()
{
    if (m_loggedIn)
        m_favMgr->UploadList();
}

void CListControler::DownldList()
{
    if (m_loggedIn)
        m_favMgr->DownldList();
}

QStringList CListControler::GetCollectionListName()
{
    return m_loggedIn ? m_favMgr->GetCollectLstName() : QStringList();
}

// Songs from the pages, the free-listen list, login and logout --------------

bool CListControler::ConvertWebNode(const WEBBASE::MusicInfor &page, MB::MusicInfor &song)
{
    // The page's two reserved fields are not carried over. playNow becomes the song's playing
    // flag, which AddSongListEvent later reads back from the first song.
    song.Title = page.title;
    song.Artist = page.artist;
    song.Album = page.album;
    song.src = page.src;
    song.lrcUrl = page.lrcUrl;
    song.libUrl = page.libUrl;
    song.libID = page.libID;
    song.length = page.length;
    song.createTime = page.createTime;
    song.playing = page.playNow;
    return page.playNow;
}

void CListControler::AddSongEvent(const WEBBASE::MusicInfor &page)
{
    // A page may only add songs that stream from the web.
    if (!StreamSource::IsStreamSource(page.src))
        return;
    const bool play = ConvertWebNode(page, m_converted);
    // Row -1 appends to the end. The insertion comes before the signal, so listeners find the song
    // already in the list; the signal goes out even if there was no local model.
    if (ListModel *model = localModel())
        model->InsOneSong(m_converted, -1);
    emit AddSong(m_converted, play);
}

// Leaves out songs that do not stream and keeps the rest in the page's order. m_converted is only
// a scratch record here: append copies it, so reusing it does not alter the songs already stored.
void CListControler::AddSongListEvent(const QList<WEBBASE::MusicInfor> &pages)
{
    m_convertedList.clear();
    for (const WEBBASE::MusicInfor &page : pages) {
        if (!StreamSource::IsStreamSource(page.src))
            continue;
        ConvertWebNode(page, m_converted);
        m_convertedList.append(m_converted);
    }
    if (ListModel *model = localModel())
        model->InsMulSong(m_convertedList, -1);
    // The first accepted song decides about playing. With three songs, the first refused and the
    // second marked playNow, the signal carries true; if only the third is marked, it carries
    // false.
    if (!m_convertedList.isEmpty())
        emit AddSongList(m_convertedList, m_convertedList.first().playing);
}

void CListControler::RecRandMusicLst(const QList<MB::MusicInfor> &songs)
{
    emit UpdateRandList(songs);
}

// One empty text is enough for the whole login to be ignored: m_loggedIn keeps the value it had
// and the page is not told.
void CListControler::GetLoginData(const QString &loginName, const QString &nickname, const QString &passwordCipher,
                                  const QByteArray &loginReply)
{
    if (loginName.isEmpty() || nickname.isEmpty() || passwordCipher.isEmpty() || loginReply.isEmpty())
        return;
    // A login can come before the page exists, so it is reached through AttachWebPage and not
    // through m_webPage, which may still be null.
    AttachWebPage()->SetLoginInfo(loginName, nickname, passwordCipher, loginReply);
    m_loggedIn = true;
}

// Closes the favourites by dropping the flag; their lists stay loaded in the manager. ClearStates
// is called on the manager directly and so does not depend on the flag just cleared.
void CListControler::Logout()
{
    AttachWebPage()->Logout();
    m_loggedIn = false;
    m_favMgr->ClearStates();
}

// The test keeps a failed attempt with nobody logged in from reaching Logout, which would create
// the web page just to log it out.
void CListControler::loginFailed()
{
    if (m_loggedIn)
        Logout();
}
