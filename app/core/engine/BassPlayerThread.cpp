/*
 * Plays one source at a time through the BASS layer and caches a URL song once its download is
 * complete. Setting a source first frees the old stream, then opens a local file, a cached copy in
 * memory or a network stream, and gives the callbacks a ticket with the stream's generation. The
 * callbacks compare that number with the present one under m_lock, update the download state there
 * and emit their signals after unlocking. Playback calls use the handle without the lock, so no
 * source may be set while one of them runs.
 */
#include "app/core/engine/BassPlayerThread.h"

#include "app/core/engine/MusicCacheMgr.h"
#include "app/core/AtomicWrite.h"

#include <QMutexLocker>
#include <QSaveFile>

#include <cstring>

namespace {

const DWORD kSlideMs = 500;
const DWORD kNetTimeoutMs = 5000;

// BASS's error value, a QWORD of all ones, becomes -1 here, so the "> 0" tests in progressLocked
// reject it.
qint64 asSigned(QWORD value)
{
    return static_cast<qint64>(value);
}

} // namespace

BassPlayerThread::BassPlayerThread(QObject *parent)
    : QThread(parent)
    , m_cache(MusicCacheMgr::getMusCacheMgrPtr())
{
    // Both run synchronously in the caller's thread.
    connect(this, &BassPlayerThread::signalPlay, this, &BassPlayerThread::slotPlay, Qt::DirectConnection);
    connect(this, &BassPlayerThread::signalSetSource, this, &BassPlayerThread::slotSetSource, Qt::DirectConnection);
}

BassPlayerThread::~BassPlayerThread()
{
    // Free the stream before the memory block that it may be playing from.
    releaseStream();
}

// ---- operations

void BassPlayerThread::slotPlay()
{
    // A slide starts from the present level, so at volume 0 the level is first forced to 0; a new
    // stream, which starts at full level, would otherwise be heard fading out.
    if (m_volume == 0.0)
        BASS_ChannelSetAttribute(m_handle, BASS_ATTRIB_VOL, 0);
    BASS_ChannelSlideAttribute(m_handle, BASS_ATTRIB_VOL, float(m_volume), kSlideMs);
    // FALSE keeps the present position, so playing after a pause resumes instead of starting over.
    if (!BASS_ChannelPlay(m_handle, FALSE))
        emit stateChanged(ErrorState, PlayingState);
}

void BassPlayerThread::pause()
{
    BASS_ChannelSlideAttribute(m_handle, BASS_ATTRIB_VOL, 0, kSlideMs);
    BASS_ChannelPause(m_handle);
}

void BassPlayerThread::stop()
{
    // Keeps the source URL and the download buffer until the next source.
    BASS_ChannelSlideAttribute(m_handle, BASS_ATTRIB_VOL, 0, kSlideMs);
    BASS_ChannelStop(m_handle);
    BASS_StreamFree(m_handle);
    // Last, because a cached song's stream reads from this block until it is freed.
    m_memoryBlock.clear();
}

void BassPlayerThread::setVolume(qreal volume)
{
    // Slides even when the value is unchanged, which brings back a level that pause took to 0;
    // only a real change is stored and signalled.
    BASS_ChannelSlideAttribute(m_handle, BASS_ATTRIB_VOL, float(volume), kSlideMs);
    if (volume != m_volume) {
        m_volume = volume;
        emit volumeChanged(volume);
    }
}

int BassPlayerThread::errorType()
{
    // Judges the latest layer call only; a further call in between replaces the code.
    return BASS_ErrorGetCode() != BASS_OK ? 1 : 0;
}

EngineState BassPlayerThread::state()
{
    switch (BASS_ChannelIsActive(m_handle)) {
    case BASS_ACTIVE_STOPPED: return StoppedState;
    case BASS_ACTIVE_PLAYING: return PlayingState;
    case BASS_ACTIVE_STALLED: return BufferingState;
    case BASS_ACTIVE_PAUSED: return PausedState;
    default: return ErrorState;
    }
}

int BassPlayerThread::currentTime()
{
    const double seconds = BASS_ChannelBytes2Seconds(m_handle, BASS_ChannelGetPosition(m_handle, BASS_POS_BYTE));
    const int ms = int(seconds * 1000);
    // BASS gives a negative number of seconds on failure, so -1.0 becomes -1000 and is reported as
    // 0.
    return ms < 0 ? 0 : ms;
}

qreal BassPlayerThread::volume() const
{
    return m_volume;
}

qint64 BassPlayerThread::totalTime()
{
    bool changed;
    qint64 length;
    quint64 stream;
    {
        // The length and the generation are copied under one lock so that they belong together.
        // The signal waits until the lock is released: a directly connected receiver calling
        // currentStream would otherwise deadlock, as QMutex is not recursive.
        QMutexLocker lock(&m_lock);
        changed = refreshTotalTimeLocked();
        length = m_totalTime;
        stream = m_generation;
    }
    if (changed)
        emit totalTimeChanged(stream, length);
    return length;
}

quint64 BassPlayerThread::currentStream()
{
    QMutexLocker lock(&m_lock);
    return m_generation;
}

bool BassPlayerThread::hasStream()
{
    QMutexLocker lock(&m_lock);
    return m_handle != 0;
}

void BassPlayerThread::setSeek(int ms)
{
    // The floating-point divisor keeps the fraction: 1500 ms seeks to 1.5 s, where integer
    // division would give 1 s.
    BASS_ChannelSetPosition(m_handle, BASS_ChannelSeconds2Bytes(m_handle, ms / 1000.0), BASS_POS_BYTE);
}

void BassPlayerThread::seek(int ms)
{
    setSeek(ms);
}

bool BassPlayerThread::SaveData(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Comparing the sizes catches a short write as well as the -1 of a failed one.
    return commitChecked(file, file.write(data) == data.size());
}

// ---- set source

void BassPlayerThread::slotSetSource(QString source)
{
    // Comes first even for an empty source, which thereby just unloads the stream. It also
    // advances the generation that newTicket copies next.
    releaseStream();
    if (source.isEmpty())
        return;

    // Made before the stream, since DownloadPROC can run with it before BASS_StreamCreateURL has
    // returned.
    StreamTicket *ticket = newTicket();
    HSTREAM handle = 0;
    // A leading slash marks a local file; anything else is taken as a URL and looked up in the
    // cache first.
    if (source.startsWith(QLatin1Char('/'))) {
        const QByteArray path = source.toUtf8();
        handle = BASS_StreamCreateFile(FALSE, path.constData(), 0, 0, 0);
    } else {
        // The loaded copy is the memory block the stream plays from.
        if (m_cache->IsExist(source) && m_cache->LoadMusic(source, m_memoryBlock)) {
            const HSTREAM cached = BASS_StreamCreateFile(TRUE, m_memoryBlock.constData(), 0,
                                                         QWORD(m_memoryBlock.size()), 0);
            // The error test below sees the result of this call. If the open failed, the handle is
            // 0 and setting the sync fails as well, so one test covers both steps.
            setEndSync(cached, ticket);
            if (BASS_ErrorGetCode() == BASS_OK) {
                {
                    QMutexLocker lock(&m_lock);
                    m_handle = cached;
                }
                // Nothing is downloaded for a cached song, so its buffer level is full at once.
                emit bufferStatus(ticket->generation, 100);
                return;
            }
            // A copy that cannot be decoded: stream the URL again.
            BASS_StreamFree(cached);
            m_memoryBlock.clear();
        }
        {
            // Set before the stream is created: a download thread reads it in progressLocked as
            // the key for the cache.
            QMutexLocker lock(&m_lock);
            m_sourceUrl = source;
        }
        BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, kNetTimeoutMs);
        handle = BASS_StreamCreateURL(source.utf16(), 0, BASS_UNICODE, &BassPlayerThread::DownloadPROC, ticket);
    }

    Progress progress;
    progress.stream = ticket->generation;
    {
        QMutexLocker lock(&m_lock);
        m_handle = handle;
        // The download may have gone on, or even ended, while the stream was
        // being created: report it now that the stream is known.
        if (handle && m_progressDeferred) {
            m_progressDeferred = false;
            // Passing m_downloadEnded on lets a download that finished before the handle was known
            // still report its length and reach the cache.
            progress = progressLocked(m_downloadEnded);
            progress.stream = ticket->generation;
        }
    }
    setEndSync(handle, ticket);
    emitProgress(progress);
}

void BassPlayerThread::releaseStream()
{
    HSTREAM old;
    {
        QMutexLocker lock(&m_lock);
        ++m_generation;  // whatever the old stream still reports is now stale
        m_downloadBuffer.clear();
        m_fileLength = 0;
        m_lastPercent = 0;
        m_progressDeferred = false;
        m_downloadEnded = false;
        old = m_handle;
        m_handle = 0;
    }
    // Outside the lock: freeing waits for a callback of the old stream that
    // is running, and such a callback takes the lock.
    BASS_ChannelStop(old);
    BASS_StreamFree(old);
    // The ticket must outlive the stream, because a running callback reads it until the free has
    // returned.
    m_ticket.reset();
    m_memoryBlock.clear();
}

BassPlayerThread::StreamTicket *BassPlayerThread::newTicket()
{
    QMutexLocker lock(&m_lock);
    // m_ticket keeps ownership; the returned pointer is valid until the next releaseStream or
    // newTicket.
    m_ticket.reset(new StreamTicket{this, m_generation});
    return m_ticket.get();
}

void BassPlayerThread::setEndSync(HSTREAM handle, StreamTicket *ticket)
{
    // BASS removes a one-time sync once it has fired, so this sync reports the end once.
    BASS_ChannelSetSync(handle, BASS_SYNC_END | BASS_SYNC_ONETIME, 0, &BassPlayerThread::SyncPROC, ticket);
}

// ---- callbacks

void BassPlayerThread::SyncPROC(HSYNC, DWORD, DWORD, void *user)
{
    const auto *ticket = static_cast<StreamTicket *>(user);
    ticket->engine->onEnd(ticket->generation);
}

void BassPlayerThread::DownloadPROC(const void *buffer, DWORD length, void *user)
{
    const auto *ticket = static_cast<StreamTicket *>(user);
    ticket->engine->onDownload(ticket->generation, buffer, length);
}

void BassPlayerThread::onEnd(quint64 generation)
{
    {
        QMutexLocker lock(&m_lock);
        // Drops the end of a replaced stream. The source can still change between the unlock and
        // the emit, which is why the signals carry the generation too.
        if (generation != m_generation)
            return;
    }
    emit streamEnded(generation);
    emit bufferStatus(generation, 100);
}

void BassPlayerThread::onDownload(quint64 generation, const void *buffer, DWORD length)
{
    Progress progress;
    {
        QMutexLocker lock(&m_lock);
        if (generation != m_generation)
            return;
        // BASS passes a null buffer when the download has ended.
        if (buffer)
            m_downloadBuffer.append(static_cast<const char *>(buffer), int(length));
        else
            m_downloadEnded = true;
        // Without a handle the file positions cannot be queried. The bytes are already kept, and
        // slotSetSource makes up the report once it has the handle.
        if (m_handle == 0) {
            m_progressDeferred = true;
            return;
        }
        progress = progressLocked(buffer == nullptr);
        progress.stream = generation;
    }
    emitProgress(progress);
}

BassPlayerThread::Progress BassPlayerThread::progressLocked(bool downloadEnded)
{
    Progress progress;
    if (downloadEnded) {
        progress.lengthChanged = refreshTotalTimeLocked();
        progress.length = m_totalTime;
    }
    m_fileLength = asSigned(BASS_StreamGetFilePosition(m_handle, BASS_FILEPOS_END));
    const qint64 buffered = asSigned(BASS_StreamGetFilePosition(m_handle, BASS_FILEPOS_BUFFER));
    qint64 percent = 0;
    // Truncated to a whole percent: 3,000,000 of 4,000,000 bytes give 75, and 3,016,000 still give
    // 75, so no second report goes out. An unknown length leaves 0.
    if (m_fileLength > 0 && buffered > 0)
        percent = qint64(double(buffered) * 100.0 / double(m_fileLength));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        progress.percentChanged = true;
        progress.percent = int(percent);
    }
    if (!downloadEnded)
        return progress;
    // Only a complete download is cached.
    if (percent == 100 && m_fileLength > 0 && m_downloadBuffer.size() >= m_fileLength) {
        // QByteArray shares its data, so this takes a reference, and the clear below leaves the
        // song intact for emitProgress. A download that stopped at 75 percent skips this step, and
        // its bytes are dropped.
        progress.completeSong = m_downloadBuffer;
        progress.url = m_sourceUrl;
    }
    m_downloadBuffer.clear();
    return progress;
}

bool BassPlayerThread::refreshTotalTimeLocked()
{
    const double seconds = BASS_ChannelBytes2Seconds(m_handle, BASS_ChannelGetLength(m_handle, BASS_POS_BYTE));
    // Whole milliseconds, with a failed query counted as 0. The caller learns of a change through
    // the result and emits the signal itself, since the lock is held here.
    qint64 length = qint64(seconds * 1000);
    if (length < 0)
        length = 0;
    if (length == m_totalTime)
        return false;
    m_totalTime = length;
    return true;
}

// Call without m_lock: receivers may run directly inside the emits, and SavaMusic writes a whole
// file, during which the lock would hold up other threads. An empty completeSong means there is
// nothing to cache.
void BassPlayerThread::emitProgress(const Progress &progress)
{
    if (progress.lengthChanged)
        emit totalTimeChanged(progress.stream, progress.length);
    if (progress.percentChanged)
        emit bufferStatus(progress.stream, progress.percent);
    if (!progress.completeSong.isEmpty())
        m_cache->SavaMusic(progress.url, progress.completeSong);
}
