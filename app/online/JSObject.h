#pragma once

// The shared page's bridge, reached by the service's frames as "Vantor":
// page script adds songs, asks for the login window, logs out, reads the
// login data and the software's identification, switches the portal page
// and opens music videos. The program sets and clears the login data
// through plain methods, out of the pages' reach.

#include "app/online/CParseMusic.h"
#include "app/online/PageBridge.h"
#include "app/online/WebMusicInfor.h"
#include "app/downloads/DownloadMusicTask.h"

#include <QList>
#include <QVariantMap>

class JSObject : public PageBridge
{
    Q_OBJECT
public:
    explicit JSObject(QObject *parent = nullptr);

    // After a login; the pages then read these four values.
    void SetUserInfo(const QString &loginName, const QString &nickName, const QString &passKey,
                     const QByteArray &loginData);
    // After a logout; the pages then read no user data.
    void ClearUserInfo();

    QVariantMap userInfo() const { return m_userInfo; }

signals:
    void AddSongList(QList<WEBBASE::MusicInfor> songs);
    void AddSong(WEBBASE::MusicInfor song);
    void WebLogin();
    void WebLogOut();
    void PausePlaying();
    void SignalShowPage(QString name);
    // Songs a page asks to download, with their folders and file names.
    void SignalAddDownloadTasks(QList<DownloadMusicTask> tasks);

public slots:
    // One descriptor, or several separated by single spaces.
    void AddSong(const QString &text);
    // Download descriptors separated by single spaces; true when tasks were
    // queued. A call while the save-location dialog waits changes nothing.
    bool DownloadSong(const QString &text);
    void QUZO_BeginLogin();
    void QUZO_Logout();
    QVariantMap QUZO_GetLoginUserInfo();
    QVariantMap QUZO_GetSoftInfo();
    void QUZO_ShowPage(const QString &name);
    void QUZO_ShowPage(const QString &, const QString &) {}
    // Opens the music-video window on an http or https address.
    void QUZO_OpenMVWindow(const QString &title, const QString &url, const QVariantMap &size,
                           const QVariantMap &, const QVariantMap &);
    void QUZO_PausePlaying() { emit PausePlaying(); }

private:
    QList<WEBBASE::MusicInfor> m_songList;
    WEBBASE::MusicInfor m_song;
    QVariantMap m_userInfo;
    QVariantMap m_softInfo;
    CParseMusic m_parser;
    bool m_choosingLocation = false;
};
