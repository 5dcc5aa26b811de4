#pragma once

// The stream cache: a complete copy of every song that was streamed by URL
// to its end, kept in the data folder's cache/ under the MD5 of the URL.
// One process-wide instance; its operations are serialised by one lock, so
// a load never reads a file that a save (in a download thread) is writing.

#include <QByteArray>
#include <QMutex>
#include <QString>

class MusicCacheMgr
{
public:
    static MusicCacheMgr *getMusCacheMgrPtr();

    bool IsExist(const QString &url);
    bool LoadMusic(const QString &url, QByteArray &out);
    // False for an empty URL or empty data, or when the file could not be written.
    bool SavaMusic(const QString &url, const QByteArray &data);
    // 32 lower-case hexadecimal digits: the MD5 of the URL's UTF-8 bytes.
    static QByteArray cryptFileName(const QString &url);

private:
    MusicCacheMgr() = default;
    Q_DISABLE_COPY(MusicCacheMgr)

    static MusicCacheMgr *pInstance;
    QMutex m_lock;
};
