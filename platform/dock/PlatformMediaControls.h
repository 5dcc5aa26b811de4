#pragma once

// The desktop's media controls on Linux. A Linux desktop has no Dock; its
// media keys, the shell's player controls, lock screens and playerctl reach
// a player through MPRIS 2 on the session bus. This layer offers the player
// there: it knows nothing of the player itself, announces every request as
// a signal and shows what it is told through its setters. Properties that
// change are announced to the desktop once per turn of the event loop.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class MediaPlayerAdaptor;
class QTimer;

class PlatformMediaControls : public QObject
{
    Q_OBJECT
public:
    enum class Playback { Stopped, Playing, Paused };
    enum class Loop { None, Track, Playlist };

    struct Track
    {
        QString key;          // the same key is the same song; empty: no song
        QString title;
        QStringList artists;
        QString album;
        QString localFile;    // a local song's path, else empty
        qint64 lengthMs = 0;  // 0 while unknown
        QString artFile;      // the fetched picture's path, else empty
    };

    // The object path and the two interfaces that the desktop talks to.
    static const QString kObjectPath;
    static const QString kRootInterface;
    static const QString kPlayerInterface;

    explicit PlatformMediaControls(QObject *parent = nullptr);
    ~PlatformMediaControls() override;

    // Offers the player on the session bus as "org.mpris.MediaPlayer2.<name>",
    // or "….<name>.instance<pid>" when that name is taken. Without a session
    // bus it writes one line to standard error and returns false; the
    // setters still work, nobody hears them.
    bool publish(const QString &name = QStringLiteral("harmovo"));
    // The bus name held, or empty.
    QString busName() const { return m_busName; }

    void setPlayback(Playback playback);
    void setTrack(const Track &track);
    void setVolume(double volume);
    void setLoop(Loop loop, bool shuffle);
    // Whether the list being played holds a song: play, pause, next and
    // previous are offered only then.
    void setHasSongs(bool hasSongs);
    // Reads the play position in milliseconds, when the desktop asks for it.
    void setPositionReader(std::function<qint64()> readMs);
    // The position jumped (a seek), not by playing on.
    void announceSeek(qint64 ms);

    // What the desktop is shown.
    Playback playback() const { return m_playback; }
    const Track &track() const { return m_track; }
    double volume() const { return m_volume; }
    Loop loop() const { return m_loop; }
    bool shuffle() const { return m_shuffle; }
    bool hasSongs() const { return m_hasSongs; }
    qint64 positionMs() const;
    // The song's id on the bus: an object path under the program's own.
    QString trackPath() const;
    QVariantMap metadata() const;

    // Requests coming from the adaptors.
    void requestSeekBy(qint64 offsetUs);
    void requestPosition(const QString &trackPath, qint64 positionUs);
    // False for a URI that is not a local file.
    bool requestOpen(const QString &uri);
    void requestVolume(double volume);
    void requestRate(double rate);

signals:
    void raiseRequested();
    void quitRequested();
    void playPauseRequested();
    void playRequested();
    void pauseRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    // A position in the song, in milliseconds, inside the song's length.
    void seekRequested(qint64 ms);
    void openFileRequested(const QString &path);
    void volumeRequested(double volume);
    void loopRequested(PlatformMediaControls::Loop loop);
    void shuffleRequested(bool shuffle);

    // Raised for the player adaptor, which relays it to the bus.
    void seeked(qint64 positionUs);

private:
    // Sends what changed since the last announcement.
    void scheduleAnnouncement();
    void announce();
    QVariantMap playerProperties() const;

    QString m_busName;
    Playback m_playback = Playback::Stopped;
    Track m_track;
    double m_volume = 1.0;
    Loop m_loop = Loop::None;
    bool m_shuffle = false;
    bool m_hasSongs = false;
    std::function<qint64()> m_readPosition;

    MediaPlayerAdaptor *m_player;
    QTimer *m_announceTimer;
    QVariantMap m_announced;
};
