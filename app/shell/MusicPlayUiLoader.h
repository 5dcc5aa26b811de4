#pragma once

// The half of the skin host that holds the skins. It creates the full-size
// and the compact skin by class name through the form loader, shows the
// current song, length, position, available part, volume and play state on
// them, runs the one-second position timer with its stall rule, and relays
// the skins' buttons as its own signals. MusicPlayUiControl owns it, calls
// it and connects its signals to the player back-end.

#include "app/core/MusicRecords.h"
#include "interfaces/LRCSentenceNode.h"
#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class PlayEngineBaseClass;
class QTimer;
class QWidget;

class MusicPlayUiLoader : public QObject
{
    Q_OBJECT

public:
    // The position timer's interval.
    static constexpr int kPositionTickMs = 1000;
    // A playing song whose position has not moved for more than this many
    // consecutive ticks has ended (a stalled stream, a stream that never starts).
    static constexpr int kStallTicks = 15;
    // The full-size skin shows the song's picture at this size.
    static constexpr int kPictureSide = 55;

    // The product name, shown as the title when playback stops and as the
    // user name before anyone logs in.
    static QString productName();

    // Shows the skin-load error box (title, text) on the parent. Tests
    // replace it so that no user is needed; an empty prompt restores the box.
    using ErrorPrompt = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
    static void setErrorPrompt(ErrorPrompt prompt);

    explicit MusicPlayUiLoader(QObject *parent = nullptr);
    // Deletes the compact skin, a top-level window that nothing else owns.
    ~MusicPlayUiLoader() override;

    // Create the full-size or the compact skin, replacing the one loaded
    // before. A skin that cannot be created shows the error box and ends
    // the program with a failure status.
    QWidget *LoadUi(const QString &className, QWidget *parent);
    QWidget *LoadMiniUi(const QString &className, QWidget *parent);

    // Attaches a loaded skin to the engine: pushes length, available part,
    // play state, volume and position, then connects the skin's signals.
    void SetPhonon(PlayEngineBaseClass *engine, QWidget *skin);

    // True plays the engine and starts the timer; false stops the timer.
    // Both skins then show the state.
    void SetPlayFlag(bool play);
    // Back to the stopped display: the product name as title, no song.
    void InitInfo();
    // Resets the full-size skin's song display.
    void InitUiInfo();
    // 100 refreshes the full-size skin, 101 the compact skin, with the
    // volume, play state and position (after a mode switch).
    void InitInUiInfo(int which, const MusicInfoNode &node);
    // v > 0 sets v, 0 mutes, below 0 restores the last non-zero volume;
    // nothing when the engine already has v.
    void SetVolume(qreal v);
    // Steps the engine's volume, clamped to 0..1, on engine and skins.
    void PlusMinusVolume(float step);
    // The part of the song that has arrived, in ms.
    qint64 DownLoadTime() const;
    // A local file has arrived whole.
    void setLocalMusic();
    // Shows a position on the compact skin.
    void SetMiniModeTime(int ms);

    QuzoPlayerUibaseClass *playerUi() const { return m_playerUi; }
    QuzoPlayerUibaseClass *miniUi() const { return m_miniUi; }

public slots:
    void SlotLrcContent(const QList<LRCSentenceNode> &sentences, const QString &songId, int offset);
    void SetUserName(const QString &name);
    void setPix(const QPixmap &picture);
    void setMusicInfo(const MusicInfoNode &node);
    void InitMiniInfo();
    // Whether the lyrics panel is shown (a slot, despite its name).
    void SignalMiniWidgetLyricsStatus(bool shown);
    // Play or pause from a skin or from the desktop lyrics' play button.
    void Play(bool play);
    // The engine's download progress in percent.
    void SetDownLoadValue(int percent);
    // The compact play list; every compact skin loaded from now on gets it too.
    void setMiniList(QWidget *widget);

signals:
    void Finish();
    void Tick(qint64 ms);
    void TotalTimeChange(qint64 ms);
    void BufferStatus(int kind, int ms);
    void PlayPause(int status, int ms);
    void SetSilent(bool mute);
    void NextMusic();
    void preMusic();
    void Lyrics();
    void Skin();
    void openViewList();
    void MusiclibButtom();
    void Menu();
    void Minimize();
    void Mini();
    void Close();
    void Search(const QString &text);

private slots:
    // The length shown is always the engine's; the argument is not used.
    void setTotalTime(qint64 ms, bool notify = true);
    // A seek from a skin.
    void setCurrentTime(qint64 ms);
    // A volume from a skin.
    void setMidiaVolume(qreal v);
    // One tick of the position timer.
    void GetMusicTime();

private:
    QuzoPlayerUibaseClass *createSkin(const QString &className, QWidget *parent, const QString &errorText);
    void connectSkin(QuzoPlayerUibaseClass *skin);
    void setSkinsVolume(qreal level);
    qint64 engineLength() const;
    int enginePosition() const;

    PlayEngineBaseClass *m_engine = nullptr;
    QTimer *m_timer;
    QPointer<QuzoPlayerUibaseClass> m_playerUi;
    QPointer<QuzoPlayerUibaseClass> m_miniUi;
    QPointer<QWidget> m_miniList;
    int m_downloadPercent = 0;
    qint64 m_lastTime = 0;
    int m_stallCount = 0;
    bool m_limitWatch = true;
    MusicInfoNode m_currentSong;
    bool m_playFlag = false;
    QString m_userName;
    float m_lastVolume = 0.7f;
};
