/*
 * Qt's D-Bus layer exposes these classes through their meta-objects: Q_CLASSINFO gives the
 * interface name, and the properties, public slots and signals become its members, so their names
 * and argument types are the bus protocol. READ functions run at the moment a client asks. No
 * property has a NOTIFY signal; PlatformMediaControls builds the change message itself from the
 * player adaptor's getters.
 */
#pragma once

// The two MPRIS interfaces of the media controls' bus object: the player's
// identity with raise and quit, and the player with its commands and state.
// Both only relay to PlatformMediaControls, which holds the state.

#include "platform/dock/PlatformMediaControls.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

// Answers with fixed values; only its two slots reach the controls.
class MediaRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    // The controls become the parent and owner. Qt finds adaptors among the children of the
    // exported object, so an adaptor must be created on the heap as such a child.
    explicit MediaRootAdaptor(PlatformMediaControls *controls);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    PlatformMediaControls *m_controls;
};

// Several properties share a getter: MinimumRate and MaximumRate both read rate(), which pins the
// rate to 1.0, and the go, play and pause abilities all follow hasSongs(). CanSeek has its own
// test, since it depends on the current song.
class MediaPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ hasSongs)
    Q_PROPERTY(bool CanGoPrevious READ hasSongs)
    Q_PROPERTY(bool CanPlay READ hasSongs)
    Q_PROPERTY(bool CanPause READ hasSongs)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MediaPlayerAdaptor(PlatformMediaControls *controls);

    QString playbackStatus() const;
    QString loopStatus() const;
    void setLoopStatus(const QString &status);
    double rate() const { return 1.0; }
    // Only 0 has an effect, as a pause; after a write of 1.5 the rate still reads 1.0.
    void setRate(double rate);
    bool shuffle() const;
    void setShuffle(bool shuffle);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const;
    bool hasSongs() const;
    bool canSeek() const;
    bool canControl() const { return true; }

    static QString playbackText(PlatformMediaControls::Playback playback);
    // setLoopStatus() searches these texts for its way back to the enum, so each loop value needs
    // a text of its own.
    static QString loopText(PlatformMediaControls::Loop loop);

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    // The call's message comes along for the refusal's error reply.
    void OpenUri(const QString &uri, const QDBusMessage &call);

signals:
    // The new absolute position in microseconds, not the distance jumped.
    void Seeked(qlonglong position);

private:
    PlatformMediaControls *m_controls;
};
