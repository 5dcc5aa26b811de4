#pragma once

// What the tests of adding, moving, favourites and login share: the
// back-end wired to a play queue and a panel as the controller window wires
// them, logins against the local service the way the controller window
// reports them, scripted prompts and generated audio files.

#include "app/core/DesBase64.h"
#include "app/dialogs/PromptProvider.h"
#include "app/online/LoginCtroller.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/PlayListPaths.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "tests/backends/BackendTestSupport.h"
#include "tests/online/OnlineTestSupport.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace AddMoveTest {

using BackendTest::FakePlayQueue;
using BackendTest::QueueEvent;
using BackendTest::titlesOf;

inline CListControler *ctl()
{
    return CListControler::GetCtrlInstance();
}

inline QList<MB::MusicInfor> listSongs(const QString &name)
{
    QList<MB::MusicInfor> songs;
    ctl()->GetSongList(songs, name);
    return songs;
}

inline QList<MB::MusicInfor> favSongs(const QString &name)
{
    QList<MB::MusicInfor> songs;
    ctl()->GetFavSongList(songs, name);
    return songs;
}

// A song of the user's music folder (the file need not exist).
inline MB::MusicInfor localSong(const QString &title)
{
    MB::MusicInfor song;
    song.Title = title;
    song.Artist = QStringLiteral("Singer");
    song.src = QDir::homePath() + QStringLiteral("/Music/") + title + QStringLiteral(".mp3");
    song.type = QStringLiteral("LOC");
    song.createTime = QStringLiteral("20240102030405006");
    song.length = 180000;
    return song;
}

inline QList<MB::MusicInfor> localSongs(const QString &prefix, int count)
{
    QList<MB::MusicInfor> songs;
    for (int i = 0; i < count; ++i)
        songs << localSong(prefix + QString::number(i));
    return songs;
}

// The panel and the favourites name list as the views will be: the tab the
// back-end asks for is clicked at once, a login reads the names, and what
// the name list is told is kept.
class ListPanel : public BackendTest::FakePanel
{
    Q_OBJECT
public:
    explicit ListPanel(MainLabelBE *backEnd)
        : FakePanel(backEnd)
        , m_be(backEnd)
    {
        connect(m_be, SIGNAL(SignalLogin(bool)), this, SLOT(respSetLoggedIn(bool)));
        connect(m_be, SIGNAL(SignalFavoriteList(QStringList)), this, SLOT(respSetFavoriteList(QStringList)));
        connect(m_be, SIGNAL(SignalFavItemSelected(int)), this, SLOT(respRestoreLastSelectedList(int)));
        connect(m_be, SIGNAL(SignalFavNameEditStatus(int)), this, SLOT(respSelectionAndEditItem(int)));
        connect(m_be, SIGNAL(SignalDelFavoriteName(int)), this, SLOT(respDeleteList(int)));
    }

    QStringList names;
    int selectedName = -1;
    int editing = -1;
    QList<int> deleted;

public slots:
    void respSetLoggedIn(bool) { names = m_be->ListNameList(); }
    void respSetFavoriteList(const QStringList &list) { names = list; }
    void respRestoreLastSelectedList(int index) { selectedName = index; }
    void respSelectionAndEditItem(int index) { editing = index; }
    void respDeleteList(int index) { deleted << index; }

private:
    MainLabelBE *m_be;
};

struct Rig
{
    MainLabelBE be;
    FakePlayQueue queue{&be};
    ListPanel panel{&be};

    // What a play queue does when its in-order list has played to its end.
    void listEnded()
    {
        be.SlotBEPlay(queue.current, MainLabelBE::MarkStopped);
        if (be.isAutoSwapList())
            be.SlotBESwapMusicList();
    }
};

inline std::unique_ptr<Rig> startRig()
{
    std::unique_ptr<Rig> rig(new Rig);
    rig->be.InitStatus();
    return rig;
}

// Answers every prompt on the user's behalf: message texts and dialog
// titles are kept; a dialog is answered with `answer` (a slot name of it).
class ScriptedPrompts : public PromptProvider
{
public:
    QStringList messages;
    QStringList dialogs;
    std::function<void(QDialog *)> answer;

    void message(QWidget *, const QString &text) override { messages << text; }
    void runModal(QDialog *dialog) override
    {
        dialogs << dialog->windowTitle();
        if (answer)
            answer(dialog);
    }
};

// Accounts on the local service, logged in and out the way the controller
// window reports it to the back-end.
class Accounts
{
public:
    explicit Accounts(OnlineTest::Service &service)
        : m_service(service)
    {
    }

    // A new account each time, so that no lists of an earlier case remain.
    QString fresh()
    {
        const QString name = QStringLiteral("user%1").arg(++m_count);
        m_service.protocol.addAccount({name.toStdString(), cipher().toStdString(), "Nick", "7"});
        return name;
    }

    static bool logIn(MainLabelBE &be, const QString &name, bool autoLogin = false)
    {
        LoginCtroller *login = LoginCtroller::GetLoginCtrIns();
        QSignalSpy succeeded(login, &LoginCtroller::LoginSucc);
        login->Login(name, QStringLiteral("pw"), true, autoLogin);
        if (!succeeded.wait(5000))
            return false;
        be.SetAutoLogin(login->IsAutoLogin(name));
        be.SetLogin(true);
        return ctl()->IsLogin();
    }

    static void logOut(MainLabelBE &be)
    {
        ctl()->Logout();
        be.SetLogout(true);
    }

    static QString cipher() { return DesBase64::PlainText2CipherText(QStringLiteral("pw")); }

private:
    OnlineTest::Service &m_service;
    int m_count = 0;
};

// A short tone with a title and an artist tag, made by ffmpeg.
inline bool makeSong(const QString &path, const QString &title, const QString &artist)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int status = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
         QStringLiteral("-metadata"), QStringLiteral("title=") + title, QStringLiteral("-metadata"),
         QStringLiteral("artist=") + artist, QStringLiteral("-id3v2_version"), QStringLiteral("3"), path});
    return status == 0 && QFileInfo(path).isFile();
}

} // namespace AddMoveTest
