/*
 * Serves the calls that page script makes: most become signals for the program, while login and
 * software data are returned as maps. Song and download texts are first turned into records, and
 * those without a usable address are dropped before a signal goes out. Downloads also need the
 * installed PageDownloads, which decodes the text and asks the user for a folder. The login map
 * changes only through SetUserInfo and ClearUserInfo, the latter also run by a page's logout.
 */
#include "app/online/JSObject.h"

#include "app/housekeeping/LogCenter.h"
#include "app/online/MVDialog.h"
#include "app/online/PageDownloads.h"
#include "app/online/WebHosts.h"

#include <QScopedValueRollback>
#include <QStringList>

namespace {

// Returns a reference to the function's static pointer, so install() can assign through it and
// instance() reads the same one. Nothing here deletes the object; it must outlive its use or be
// replaced by install(nullptr).
PageDownloads *&installedDownloads()
{
    static PageDownloads *downloads = nullptr;
    return downloads;
}

// Bytes handed to a page, as text up to the first zero byte.
QString pageText(const QByteArray &bytes)
{
    // For example, the bytes "1.2", zero, "x" give the text "1.2". Without a zero byte the whole
    // array is converted.
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

PageDownloads *PageDownloads::instance()
{
    return installedDownloads();
}

void PageDownloads::install(PageDownloads *downloads)
{
    installedDownloads() = downloads;
}

JSObject::JSObject(QObject *parent)
    : PageBridge(parent)
{
    // Signals delivered through a queued connection need their argument types registered, so this
    // happens before the object can emit.
    qRegisterMetaType<WEBBASE::MusicInfor>("WEBBASE::MusicInfor");
    qRegisterMetaType<QList<WEBBASE::MusicInfor>>("QList<WEBBASE::MusicInfor>");
    qRegisterMetaType<QList<DownloadMusicTask>>("QList<DownloadMusicTask>");
    if (PageDownloads *downloads = PageDownloads::instance())
        downloads->prepare();
}

bool JSObject::DownloadSong(const QString &text)
{
    PageDownloads *downloads = PageDownloads::instance();
    // The dialog's wait runs a local event loop: a page timer or another
    // frame may call again meanwhile, and must not take over the choice.
    if (!downloads || m_choosingLocation || downloads->isAsking())
        return false;
    // Filtered before the dialog opens, so the user is not asked for a folder when no task has a
    // web address.
    QList<DownloadMusicTask> tasks;
    for (const DownloadMusicTask &task : downloads->decode(text)) {
        if (WebHosts::isWebUrl(QUrl(task.url)))
            tasks << task;
    }
    if (tasks.isEmpty())
        return false;

    // Resets the flag on each way out, including the returns after a cancelled dialog. A flag left
    // set would refuse all later downloads.
    const QScopedValueRollback<bool> choosing(m_choosingLocation, true);
    if (tasks.size() == 1) {
        // A reference into the list: the folder and name set below are part of what the signal
        // carries.
        DownloadMusicTask &task = tasks.first();
        QString name;
        const QString folder = downloads->chooseForSong(task.artist, task.title, &name);
        if (folder.isEmpty())
            return false;
        task.dir = folder;
        task.filename = name;
    } else {
        const QString folder = downloads->chooseForSongs(tasks.size());
        if (folder.isEmpty())
            return false;
        // Several songs share the one chosen folder, and each file name comes from the song's
        // title and artist rather than from the user.
        for (DownloadMusicTask &task : tasks) {
            task.dir = folder;
            task.filename = downloads->songFileName(task.title, task.artist);
        }
    }
    emit SignalAddDownloadTasks(tasks);
    return true;
}

void JSObject::SetUserInfo(const QString &loginName, const QString &nickName, const QString &passKey,
                           const QByteArray &loginData)
{
    QVariantMap user;
    user.insert(QStringLiteral("UserName"), nickName);
    user.insert(QStringLiteral("LoginName"), loginName);
    user.insert(QStringLiteral("PassKey"), passKey);
    user.insert(QStringLiteral("LoginData"), pageText(loginData));
    m_userInfo = user;
}

void JSObject::ClearUserInfo()
{
    m_userInfo = QVariantMap();
}

void JSObject::AddSong(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(' '));
    // Text without a space, even empty text, splits into one item. A trailing space already makes
    // two, the second empty, and so takes the list path below.
    if (items.size() == 1) {
        m_song = m_parser.GetMusicInfor(text);
        // A single song needs both an id and a source, while the list below asks only for a
        // source.
        if (!m_song.libID.isEmpty() && !m_song.src.isEmpty())
            emit AddSong(m_song);
        return;
    }
    // Emptied first, or the songs of the previous call would be sent again.
    m_songList.clear();
    for (const QString &item : items) {
        const WEBBASE::MusicInfor song = m_parser.GetMusicInfor(item);
        if (!song.src.isEmpty())
            m_songList.append(song);
    }
    if (!m_songList.isEmpty())
        emit AddSongList(m_songList);
}

void JSObject::QUZO_BeginLogin()
{
    emit WebLogin();
}

void JSObject::QUZO_Logout()
{
    // Cleared before the signal, so a page or handler that asks for the user during the logout
    // gets an empty map.
    ClearUserInfo();
    emit WebLogOut();
}

QVariantMap JSObject::QUZO_GetLoginUserInfo()
{
    return m_userInfo;
}

QVariantMap JSObject::QUZO_GetSoftInfo()
{
    m_softInfo.clear();
    m_softInfo.insert(QStringLiteral("version"), pageText(LogCenter::GetAppVersion()));
    m_softInfo.insert(QStringLiteral("installuuid"), pageText(LogCenter::GetInstallUUID()));
    m_softInfo.insert(QStringLiteral("adtag"), pageText(LogCenter::GetAdTag()));
    return m_softInfo;
}

void JSObject::QUZO_ShowPage(const QString &name)
{
    emit SignalShowPage(name);
}

void JSObject::QUZO_OpenMVWindow(const QString &title, const QString &url, const QVariantMap &size,
                                 const QVariantMap &, const QVariantMap &)
{
    const QUrl address(url);
    // Checked before the window is fetched, so a refused address leaves a video that is already
    // showing untouched.
    if (!WebHosts::isWebUrl(address))
        return;
    MVDialog *window = MVDialog::getMvDialog();
    window->load(address);
    window->setSize(sizeOf(size));
    window->setTitle(title);
    window->show();
}
