#pragma once

// The half of the skin host that owns the audio engine. It carries out the
// player back-end's commands on the engine, keeps the remembered volume,
// clamps seeks to the part of the song that has arrived, watches the
// engine's state, and reports play status, position, volume and errors back
// to the back-end. The skins are held by its MusicPlayUiLoader.
//
// The controller window keeps it for the whole run and deletes it at
// shutdown, before the application object goes: deleting it stops the
// engine, joins the engine's thread and releases the output device.

#include "app/core/MusicRecords.h"
#include "app/core/engine/PlayEngineBaseClass.h"

#include <QObject>
#include <QSettings>
#include <QString>

class CBassPlayer;
class MusicPlayBE;
class MusicPlayUiLoader;
class QWidget;

class MusicPlayUiControl : public QObject
{
    Q_OBJECT

public:
    // One press of a volume key or wheel step.
    static constexpr float kVolumeStep = 0.1f;
    // Codes of InitUiInfo.
    enum SkinKind { FullSizeSkin = 100, CompactSkin = 101 };

    MusicPlayUiControl(MusicPlayBE *backEnd, QObject *parent = nullptr);
    ~MusicPlayUiControl() override;

    // Create the full-size or the compact skin and attach it to the engine.
    QWidget *LoadUi(const QString &className, QWidget *parent);
    QWidget *LoadMiniUi(const QString &className, QWidget *parent);
    // Refreshes the skin about to be shown (FullSizeSkin or CompactSkin).
    void InitUiInfo(int which);
    // Shows the song on the skins and asks for its artist picture.
    void setMusicInfo(const MusicInfoNode &node);
    int CurrentPhononTime();

    MusicPlayUiLoader *uiLoader() const { return m_uiLoader; }
    PlayEngineBaseClass *engine() const;

public slots:
    // 0 stop, 1 load and play the back-end's song, 2 pause, 5 resume.
    void SetPlayTheCurrentMusic(int command);
    void SetTheCurrentMusic();
    void SetPlayPause();
    void preMusic();
    void NextMusic();
    void Lyrics();
    void StateSolt(EngineState newState, EngineState oldState);
    void SetTheVolume(qreal v);
    void SetSilent(bool mute);
    void PlusMinusVolume(bool up);
    void EmitCurrentPhononTime();

signals:
    void SkinShow();
    void openViewList();

private slots:
    // The engine's volume changed.
    void SetVolume(qreal v);
    // Play or pause from a skin.
    void SlotPlayStatus(int status, int ms);
    // A seek request of the back-end, clamped to the arrived part.
    void setSeek(int ms);

private:
    // Loads the back-end's song into the engine; false when it reported the
    // song unplayable instead.
    bool loadCurrentSong();
    void connectParts();

    MusicPlayUiLoader *m_uiLoader;
    CBassPlayer *m_engine;
    MusicPlayBE *m_backEnd;
    QSettings m_settings;
};
