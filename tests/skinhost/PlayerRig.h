#pragma once

// The player as the controller window puts it together: the player and
// playlist back-ends, the skin host with the real engine on the null
// output and the recording test skins, the lyrics back-end and the play
// queue, connected and started the same way.

#include "app/core/engine/PlayEngineBaseClass.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/housekeeping/LogManager.h"
#include "tests/common/UsageLogQueue.h"
#include "app/lyrics/LyricsBE.h"
#include "app/playlists/CListControler.h"
#include "app/playlists/backend/MainLabelBE.h"
#include "app/shell/MusicPlayUiControl.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "app/shell/UIControlShare.h"
#include "tests/skinhost/SkinHostTestSupport.h"

#include <QDir>
#include <QWidget>

#include <memory>

namespace SkinHostTest {

inline CListControler *lists()
{
    return CListControler::GetCtrlInstance();
}

// A local song; a path that names no file makes an unplayable one.
inline MB::MusicInfor localSong(const QString &path, const QString &title = QString())
{
    MB::MusicInfor song;
    song.src = path;
    song.Title = title;
    song.type = QStringLiteral("LOC");
    song.createTime = QStringLiteral("20240102030405006");
    return song;
}

inline QString missingFile(int i)
{
    return QDir::homePath() + QStringLiteral("/gone/%1.mp3").arg(i);
}

// The local list becomes exactly these songs.
inline void setLocalList(const QList<MB::MusicInfor> &songs)
{
    lists()->DelNode(QStringLiteral("def"), 4, -1);
    lists()->InsertList(QStringLiteral("def"), songs, -1);
}

inline QList<MB::MusicInfor> localList()
{
    QList<MB::MusicInfor> songs;
    lists()->GetSongList(songs, QStringLiteral("def"));
    return songs;
}

// The usage events of one kind recorded so far.
inline int eventCount(const QString &option)
{
    int count = 0;
    for (const LogData &event : HarmovoTest::recordedEvents())
        count += event.option == option;
    return count;
}

class PlayerRig
{
public:
    enum Skins { WithSkins, WithoutSkins };

    // fullSkin, miniSkin: other skin classes than the recording test skin
    // (a benchmark plays through the shipped ones).
    explicit PlayerRig(Skins skins = WithSkins, const QString &fullSkin = skinClass(),
                       const QString &miniSkin = skinClass())
        : control(new MusicPlayUiControl(&playBE))
    {
        if (skins == WithSkins) {
            full = qobject_cast<QuzoPlayerUibaseClass *>(control->LoadUi(fullSkin, &window));
            mini = qobject_cast<QuzoPlayerUibaseClass *>(control->LoadMiniUi(miniSkin, nullptr));
        }
        queue.SetMusicPlayBEPointer(&playBE);
        queue.SetMainLabelBEPointer(&playlists);
        queue.SetLyricsBEPointer(&lyrics);
        queue.SetMiniWindowPointer(mini);
        queue.InitSignalSlots();
        playlists.InitStatus();
    }

    ~PlayerRig()
    {
        // As at shutdown: the skin host goes first, joining the engine.
        control.reset();
    }

    PlayEngineBaseClass *engine() const { return control->engine(); }
    MusicPlayUiLoader *skins() const { return control->uiLoader(); }
    void tick() const { QMetaObject::invokeMethod(skins(), "GetMusicTime"); }
    QString playingSource() const { return playBE.CurrentMusicInfo().src; }

    QWidget window;
    MusicPlayBE playBE;
    MainLabelBE playlists;
    std::unique_ptr<MusicPlayUiControl> control;
    LyricsBE lyrics;
    UIControlShare queue;
    QuzoPlayerUibaseClass *full = nullptr;
    QuzoPlayerUibaseClass *mini = nullptr;
};

} // namespace SkinHostTest
