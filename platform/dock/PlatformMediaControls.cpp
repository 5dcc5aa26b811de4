/*
 * Keeps a copy of the player's state and offers it on the session bus as an MPRIS object. State
 * flows out: a setter stores its value and starts a short timer, then announce() compares fresh
 * properties with the last ones announced and broadcasts the differences. Requests flow in from
 * the adaptors, are checked or converted where needed and leave as signals, without altering the
 * state. Nothing is announced until publish() has succeeded; an empty m_busName marks that it has
 * not.
 */
#include "platform/dock/PlatformMediaControls.h"

#include "platform/dock/MediaControlsAdaptors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QTimer>
#include <QUrl>

const QString PlatformMediaControls::kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlatformMediaControls::kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString PlatformMediaControls::kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Song ids live under the program's own path, not under MPRIS's.
const QString kTrackPathPrefix = QStringLiteral("/org/harmovo/track/");
// Milliseconds over which changes are gathered into one announcement.
const int kAnnounceDelayMs = 25;

} // namespace

PlatformMediaControls::PlatformMediaControls(QObject *parent)
    : QObject(parent)
    , m_player(new MediaPlayerAdaptor(this))
    , m_announceTimer(new QTimer(this))
{
    // Needs no member: the parent owns it, and Qt finds it among the children when the object is
    // exported.
    new MediaRootAdaptor(this);
    // A song change passes through a stop and a turn of the event loop:
    // the desktop hears the outcome, not the steps.
    m_announceTimer->setSingleShot(true);
    m_announceTimer->setInterval(kAnnounceDelayMs);
    connect(m_announceTimer, &QTimer::timeout, this, &PlatformMediaControls::announce);
}

PlatformMediaControls::~PlatformMediaControls()
{
    // An empty name means there is nothing to take back: a publish() that found no name has
    // already unregistered the object.
    if (m_busName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_busName);
    bus.unregisterObject(kObjectPath);
}

bool PlatformMediaControls::publish(const QString &name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qWarning("Harmovo: no session bus; media keys and the desktop's media controls do not reach the player");
        return false;
    }
    // The object comes before the name, because clients may call as soon as they see the name and
    // must find the interfaces there. ExportAdaptors shows the adaptors only, not this class's own
    // signals.
    if (!bus.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qWarning("Harmovo: the media controls' object is taken on the session bus: %s",
                 qPrintable(bus.lastError().message()));
        return false;
    }
    const QString base = QStringLiteral("org.mpris.MediaPlayer2.") + name;
    // A taken name is refused rather than queued for, so a second player with process id 4242 ends
    // up as org.mpris.MediaPlayer2.harmovo.instance4242.
    for (const QString &candidate :
         {base, base + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())}) {
        if (bus.registerService(candidate)) {
            m_busName = candidate;
            // The baseline for announce(): later changes are measured against the state at
            // publishing.
            m_announced = playerProperties();
            return true;
        }
    }
    qWarning("Harmovo: no name for the media controls on the session bus: %s", qPrintable(bus.lastError().message()));
    bus.unregisterObject(kObjectPath);
    return false;
}

void PlatformMediaControls::setPlayback(Playback playback)
{
    m_playback = playback;
    scheduleAnnouncement();
}

void PlatformMediaControls::setTrack(const Track &track)
{
    m_track = track;
    scheduleAnnouncement();
}

void PlatformMediaControls::setVolume(double volume)
{
    m_volume = volume;
    scheduleAnnouncement();
}

void PlatformMediaControls::setLoop(Loop loop, bool shuffle)
{
    m_loop = loop;
    m_shuffle = shuffle;
    scheduleAnnouncement();
}

void PlatformMediaControls::setHasSongs(bool hasSongs)
{
    m_hasSongs = hasSongs;
    scheduleAnnouncement();
}

void PlatformMediaControls::setPositionReader(std::function<qint64()> readMs)
{
    m_readPosition = std::move(readMs);
}

void PlatformMediaControls::announceSeek(qint64 ms)
{
    emit seeked(ms * 1000);
}

qint64 PlatformMediaControls::positionMs() const
{
    // The reader is called afresh for each query, so playing on needs no updates here. Without a
    // reader or a song the answer is 0, and a negative reading is raised to 0.
    return m_readPosition && !m_track.key.isEmpty() ? qMax<qint64>(0, m_readPosition()) : 0;
}

// The same key gives the same path, which lets requestPosition() recognise a stale id. Hashing
// turns a key with any characters into 40 hex digits.
QString PlatformMediaControls::trackPath() const
{
    if (m_track.key.isEmpty())
        return QString();
    // Object path elements take letters, digits and "_" only.
    return kTrackPathPrefix +
        QString::fromLatin1(QCryptographicHash::hash(m_track.key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QVariantMap PlatformMediaControls::metadata() const
{
    QVariantMap data;
    // No song is an empty map. Below, unknown or empty details are left out, while the title is
    // included even when empty.
    if (m_track.key.isEmpty())
        return data;
    data.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackPath())));
    // In microseconds and as a 64-bit integer: 215000 ms becomes 215000000.
    if (m_track.lengthMs > 0)
        data.insert(QStringLiteral("mpris:length"), qlonglong(m_track.lengthMs) * 1000);
    data.insert(QStringLiteral("xesam:title"), m_track.title);
    if (!m_track.artists.isEmpty())
        data.insert(QStringLiteral("xesam:artist"), m_track.artists);
    if (!m_track.album.isEmpty())
        data.insert(QStringLiteral("xesam:album"), m_track.album);
    if (!m_track.localFile.isEmpty())
        data.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(m_track.localFile).toString(QUrl::FullyEncoded));
    if (!m_track.artFile.isEmpty())
        data.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(m_track.artFile).toString(QUrl::FullyEncoded));
    return data;
}

void PlatformMediaControls::requestSeekBy(qint64 offsetUs)
{
    const MediaPlayerAdaptor *player = m_player;
    if (m_playback == Playback::Stopped || !player->canSeek())
        return;
    // In a song of 12000 ms, standing at 10000, an offset of -15000000 gives -5000 and seeks to 0;
    // +5000000 gives 15000 and asks for the next song. Landing exactly on the end is still a seek.
    const qint64 target = positionMs() + offsetUs / 1000;
    // Past the end is the next song; before the start is the start.
    if (target > m_track.lengthMs)
        emit nextRequested();
    else
        emit seekRequested(qMax<qint64>(0, target));
}

void PlatformMediaControls::requestPosition(const QString &trackPath, qint64 positionUs)
{
    const MediaPlayerAdaptor *player = m_player;
    // A stale id (the song changed meanwhile) or a point outside the song
    // is ignored.
    if (m_playback == Playback::Stopped || !player->canSeek() || trackPath != this->trackPath())
        return;
    // Both ends are allowed: 12000 ms accepts 0 to 12000000. Anything outside is dropped, not
    // clamped as in requestSeekBy().
    if (positionUs < 0 || positionUs > m_track.lengthMs * 1000)
        return;
    emit seekRequested(positionUs / 1000);
}

bool PlatformMediaControls::requestOpen(const QString &uri)
{
    // Strict parsing rejects a malformed URI instead of repairing it.
    const QUrl url(uri, QUrl::StrictMode);
    // Only files of this machine: no other scheme, no other host.
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return false;
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return false;
    // Qt counts ":/…" as absolute too, a path into the program's resources.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    emit openFileRequested(QDir::cleanPath(path));
    return true;
}

void PlatformMediaControls::requestVolume(double volume)
{
    // Out-of-range volumes are clamped: 1.4 becomes 1.0 and -0.2 becomes 0.
    emit volumeRequested(qBound(0.0, volume, 1.0));
}

void PlatformMediaControls::requestRate(double rate)
{
    // The rate is fixed at 1; a rate of 0 is a pause, as MPRIS asks.
    if (rate == 0.0)
        emit pauseRequested();
}

void PlatformMediaControls::scheduleAnnouncement()
{
    // A running timer is not restarted, so a steady stream of changes cannot keep putting off the
    // announcement.
    if (!m_busName.isEmpty() && !m_announceTimer->isActive())
        m_announceTimer->start();
}

// Everything of the player that the desktop is told about when it changes:
// the position is read when asked and never announced.
QVariantMap PlatformMediaControls::playerProperties() const
{
    // Reading through the adaptor gives announced values the same form as those a client gets by
    // asking.
    const MediaPlayerAdaptor *player = m_player;
    return {
        {QStringLiteral("PlaybackStatus"), player->playbackStatus()},
        {QStringLiteral("LoopStatus"), player->loopStatus()},
        {QStringLiteral("Shuffle"), player->shuffle()},
        {QStringLiteral("Metadata"), player->metadata()},
        {QStringLiteral("Volume"), player->volume()},
        {QStringLiteral("CanGoNext"), player->hasSongs()},
        {QStringLiteral("CanGoPrevious"), player->hasSongs()},
        {QStringLiteral("CanPlay"), player->hasSongs()},
        {QStringLiteral("CanPause"), player->hasSongs()},
        {QStringLiteral("CanSeek"), player->canSeek()},
    };
}

namespace {

// The metadata with the song id as text: QVariant cannot compare object paths.
QVariant comparable(const QString &name, const QVariant &value)
{
    if (name != QLatin1String("Metadata"))
        return value;
    // Works on a copy, so the map that is sent keeps its object path type.
    QVariantMap data = value.toMap();
    const auto id = data.find(QStringLiteral("mpris:trackid"));
    if (id != data.end())
        *id = id->value<QDBusObjectPath>().path();
    return data;
}

} // namespace

void PlatformMediaControls::announce()
{
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (comparable(it.key(), it.value()) != comparable(it.key(), m_announced.value(it.key())))
            changed.insert(it.key(), it.value());
    }
    m_announced = now;
    // Changes that cancel out within the delay, such as volume 0.5 to 0.8 and back, send nothing.
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed properties with their new values, and the names
    // of properties changed without a value; the last list is empty because each change carries
    // its value.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
